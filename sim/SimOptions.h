#pragma once
// The simulator's command line: where it listens, which customer file it serves, which
// protocol generation its serial line speaks, and the faults it is told to commit.

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tlm::sim {

// Misbehaviour on command. Counts run down as the faults are committed.
struct SimFaults {
    QSet<int> dropReply;           // drop-reply:ID — no answer at all to message ID
    QHash<int, int> delayReplyMs;  // delay-reply:ID:MS — answer message ID after MS ms
    int corruptChecksum = 0;       // corrupt-checksum:COUNT — the next COUNT frames sent
    int cutAfterBlocks = -1;       // cut-after-blocks:N — cut the line after N data blocks
    int cutAfterTables = -1;       // cut-after-tables:N — cut the line as the tool begins to
                                   // upload a table after N tables it uploaded whole
    QHash<int, int> busy;          // busy:ID:COUNT — the next COUNT requests of ID answer busy
    QSet<int> noMmc;               // no-mmc:ID — message ID answers "no such MMC"
    QSet<int> emptyReply;          // empty-reply:ID — message ID answers "done" with no data
    bool denyLogon = false;        // deny-logon — the link on is denied
    bool otherUser = false;        // other-user[:A.B.C.D] — another tool is linked
    QString otherUserAddress = QStringLiteral("10.0.0.7");
    QString dialReply;             // dial-reply:TEXT — the modem answers a dial with TEXT
};

struct SimConfig {
    QString dbPath;
    bool tcp = true;  // listen on TCP (when --listen is given or no serial device)
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 5000;
    quint16 takeoverPort = 5200;
    quint16 filePort = 5003;
    QString serialDevice;
    // --pty LINK: the serial side on a pty pair the simulator makes itself, the tool's end
    // linked at LINK (instead of --serial: no relay between the two ends).
    QString ptyLink;
    // --line-dump DIR: every byte that crosses the serial line, appended to
    // DIR/tool-to-system.raw and DIR/system-to-tool.raw.
    QString lineDumpDir;
    bool newGeneration = false;
    bool modem = false;
    int modemRate = 19200;
    // The rate of the serial line in baud (--line-rate): bytes cross it, both ways, no
    // faster than rate / 10 per second. 0: as fast as the device takes them.
    int lineRate = 0;
    SimFaults faults;
    int delayMs = 0;
    QString programDir;
    QString passcode;  // null: the passcode of the customer file's table 20000
    int systemKind = -1;     // -1: from db_info
    int country = -1;        // -1: from db_info
    int lockOutLimit = -1;   // -1: from table 20000 (255 = not set)
    bool verbose = false;
    bool ignoreStdin = false;
};

// Parses one fault given on the command line into faults; false with a reason when it is not one.
bool ParseFault(const QString& faultText, SimFaults* faults, QString* error);
// Parses the arguments (args[0] is the program). False with a reason, or with the help
// text in *error and *helpShown true for --help.
bool ParseSimArguments(const QStringList& args, SimConfig* config, QString* error,
                       bool* helpShown = nullptr);

}  // namespace tlm::sim

#pragma once
// The bulk download and upload run behind the item selection: every entry of the
// transfer list is requested from the system or sent to it while the progress window
// shows the list, the position and the progress; the run ends with a summary of the
// elapsed time and returns the main window to the on-line state with the work database.
//
// A download goes into a copy of the customer file beside it, which replaces the file
// only when the run completes: a cancelled or failed run leaves the file as it was and
// says so, and leaves no copy behind. A reply without data leaves its table as it was. A
// table that arrived but could not be stored makes the download incomplete: it is named,
// and the file is replaced only when the user chooses to keep the tables that did arrive
// (the file then keeps that table's old rows); otherwise it stays as it was. The file
// keeps its permissions and group. A lost connection or a failed exchange ends the run as
// a failure; a table the system refused (or was busy for) is named in the summary. An
// upload cut short by the link says how many tables the system took before it stopped. An
// upload gives the position codes first, middle and last to the tables actually sent, and
// a table that can't be encoded stops the run before anything is sent.

#include "transfer/TransferList.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace tlm {

// How a run ended.
enum class BulkOutcome {
    Completed,   // the summary was shown
    Cancelled,   // Cancel in the selection dialog or in the progress window
    Failed,      // the link failed: it was taken down (main window state 3)
    NotStarted,  // nothing was sent, or the file was left as it was: a table couldn't be
                 // encoded, the download's copy couldn't be made or couldn't replace the file,
                 // or the user chose not to keep an incomplete download
    Verified,    // handed over to the verified upload
};

// True while the port of the link is open (the TCP connection stands, or the serial port
// is open): a transfer can only start then.
bool LinkIsUp();

// The run after the selection dialog closed: button 0 runs the transfer of gTransferMode
// (1 upload, 2 download), button 1 is Cancel.
BulkOutcome RunBulkTransfer(int button);

// The summary: the prompt of the direction (upload 2260, download 2262, an incomplete
// download 2486), a line break, text 2310 and " [ minutes : seconds ]" of the whole
// seconds of elapsedMs; then the tables not received (they arrived but could not be
// stored), those the system refused and those not sent, when there are any.
QString BulkSummaryText(std::uint8_t transferMode, qint64 elapsedMs,
                        const QStringList& refused = {}, const QStringList& notSent = {},
                        const QStringList& notReceived = {});

// The message of an upload the link cut short (gLinkState tells why): the link's reason,
// how many of the tables that travel the system took whole, and that it may now hold only
// part of the file; *title gets its title.
QString UploadCutShortText(int sent, int total, QString* title);

}  // namespace tlm

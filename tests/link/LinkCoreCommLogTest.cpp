// The communication log: off unless the user turns it on; its header and entry layout;
// the data of passcode-bearing messages masked; no log of a LAN link.

#include "link/support/LinkCoreFixture.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace tlm::test {
namespace {

// Checks the communication log through the file it leaves on disk: a test sets the link globals,
// opens the log, writes entries as sent (0) or received (1), closes it and reads the text back.
// The globals have to be set before OpenCommLog, which takes the header's telephone number from
// them there and then. SetUp and TearDown both remove the file, so no test reads another's
// entries.
class LinkCoreCommLogTest : public LinkCoreFixture {
protected:
    void SetUp() override
    {
        LinkCoreFixture::SetUp();
        QFile::remove(CommLogPath());
        // This flag alone makes no log: a test that wants one also calls SaveCommLogWanted(true).
        gCommLogOn = true;
        gLinkKind = 0;
        gComPort = 3;
        gBaudRate = 19200;
    }
    void TearDown() override
    {
        // Closed before the removal, as Windows normally refuses to delete a file that is still
        // open. The tests close the log themselves, so this is a second close.
        CloseCommLog();
        QFile::remove(CommLogPath());
        LinkCoreFixture::TearDown();
    }
    static QByteArray ReadLog()
    {
        // A missing file reads the same as an empty one, so a test that compares two logs must
        // first check that there is something to compare.
        QFile f(CommLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray Bytes(int n, int first = 0)
{
    QByteArray d;
    for (int i = 0; i < n; ++i)
        d.append(char((first + i) & 0xFF));
    return d;
}

// Turns a stamp such as (09:41)S into (TT:TT)S, so the result does not depend on the clock; \3
// keeps the direction letter.
QByteArray Unstamp(const QByteArray& log)
{
    QString text = QString::fromLatin1(log);
    text.replace(QRegularExpression(QStringLiteral("\\((\\d\\d):(\\d\\d)\\)([SR]) : ")),
                 QStringLiteral("(TT:TT)\\3 : "));
    return text.toLatin1();
}

TEST_F(LinkCoreCommLogTest, OffUnlessTheUserTurnsItOn)
{
    OpenCommLog();
    WriteCommLog(0, QByteArray(1, char(ENQ)));
    CloseCommLog();
    EXPECT_FALSE(QFile::exists(CommLogPath()));
}

TEST_F(LinkCoreCommLogTest, HeaderAndEntryLayout)
{
    SaveCommLogWanted(true);
    OpenCommLog();
    WriteCommLog(0, QByteArray(1, char(ENQ)));
    WriteCommLog(1, QByteArray("\x0A\xFF", 2));
    WriteCommLog(0, Bytes(32));
    // 85 bytes take three rows, 32 + 32 + 21, while the 32 bytes above fill one row exactly and
    // must leave no empty row behind.
    WriteCommLog(1, Bytes(85, 0x40));
    CloseCommLog();

    const QByteArray rule(77, '-');
    // Continuation rows start under the first byte: the stamp, letter and colon before it are 11
    // characters wide.
    const QByteArray indent(11, ' ');
    auto hex = [](int n, int first) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += QByteArray::number((first + i) & 0xFF, 16).rightJustified(2, '0').toUpper() + ' ';
        return out;
    };
    const QByteArray expected =
        rule + "\r\n" + "1, Link ==> " + Lang(6044).toLatin1() + " : COM 3 - 19200.8.None.1\r\n" +
        "2, Date ==> " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\r\n" +
        rule + "\r\n\r\n" +
        "(TT:TT)S : 05 \r\n" +
        "(TT:TT)R : 0A FF \r\n" +
        "(TT:TT)S : " + hex(32, 0) + "\r\n" +
        "(TT:TT)R : " + hex(32, 0x40) + "\r\n" + indent + hex(32, 0x60) + "\r\n" + indent + hex(21, 0x80) + "\r\n";
    EXPECT_EQ(Unstamp(ReadLog()), expected);
}

TEST_F(LinkCoreCommLogTest, ModemHeaderAndMaskedPasscodes)
{
    SaveCommLogWanted(true);
    gLinkKind = 1;
    const QString telNo = gRemoteTelNo;
    gRemoteTelNo = QStringLiteral("0123456789");
    OpenCommLog();
    // The header already holds the number, so the old one is put back before a check can end the
    // test.
    gRemoteTelNo = telNo;
    // A link reply whose data carry the system's information with its passcode.
    QByteArray reply;
    BuildRequestMsg(reply, MSG_ID_LINK, 1, 4, STATUS_DONE);
    reply.replace(MsgByte::data, 4, "1234");
    const QByteArray frame = BuildSerialFrame(reply);
    WriteCommLog(1, frame);
    CloseCommLog();
    const QByteArray log = ReadLog();
    EXPECT_TRUE(log.contains("1, Link ==> " + Lang(6045).toLatin1() + " : 0123456789\r\n"));
    EXPECT_FALSE(log.contains("31 32 33 34"));
    // The header stays readable; data and checksum are masked; ETX ends the frame.
    EXPECT_TRUE(log.contains("R : 02 00 50 01 FE FF F0 00 01 04 E1 ** ** "));
    // The frame has 85 bytes, 3 + 80 + 2, so its end stands in the third row: the masked checksum,
    // then ETX.
    EXPECT_TRUE(log.contains("** 03 \r\n"));
}

// Station passcodes (2), tenant passcodes (135), authorisation codes (150), the system
// password (96) and the SIP password of the VoIP settings (244: a text of 8361, byte columns
// of 8362) travel in the data of their messages, sent and received; their neighbours carry
// no secret and stay readable.
TEST_F(LinkCoreCommLogTest, SecretMessagesMaskedByTheirIdInBothDirections)
{
    struct Case {
        std::uint8_t msgId;
        bool masked;
    };
    const Case cases[] = {{2, true},   {135, true},  {150, true},  {96, true},  {244, true},
                          {1, false},  {3, false},   {134, false}, {136, false}, {243, false}, {245, false}};
    SaveCommLogWanted(true);
    OpenCommLog();
    for (const std::uint8_t direction : {0, 1}) {
        for (const Case& c : cases) {
            QByteArray msg;
            BuildRequestMsg(msg, c.msgId, 1, 4, STATUS_DONE);
            msg.replace(MsgByte::data, 4, "1234");
            WriteCommLog(direction, BuildSerialFrame(msg));
        }
    }
    CloseCommLog();
    // An entry's stamp opens with a bracket, so the split keeps the entry and its continuation
    // rows in one piece.
    const QList<QByteArray> entries = ReadLog().split('(');
    for (const char* direction : {"S", "R"}) {
        for (const Case& c : cases) {
            const QByteArray head = QByteArray(direction) + " : 02 00 50 01 " +
                                    QByteArray::number(c.msgId, 16).rightJustified(2, '0').toUpper() +
                                    " FF F0 00 01 04 E1 ";
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const QByteArray& e) { return e.contains(head); });
            ASSERT_NE(entry, entries.end()) << direction << int(c.msgId);
            // Both forms are checked, so an entry whose data were left out altogether would fail
            // too: masked means no digits and four pairs of stars, readable the reverse.
            EXPECT_EQ(entry->contains(head + "31 32 33 34 "), !c.masked) << direction << int(c.msgId);
            EXPECT_EQ(entry->contains(head + "** ** ** ** "), c.masked) << direction << int(c.msgId);
        }
    }
}

TEST_F(LinkCoreCommLogTest, ALanLinkMakesNoLog)
{
    SaveCommLogWanted(true);
    OpenCommLog();
    WriteCommLog(0, QByteArray(1, char(ENQ)));
    CloseCommLog();
    const QByteArray serialLog = ReadLog();
    ASSERT_FALSE(serialLog.isEmpty());

    gLinkKind = 2;
    OpenCommLog();
    WriteCommLog(0, QByteArray(1, char(ENQ)));
    CloseCommLog();
    // The serial log is still there byte for byte: the LAN link neither emptied it nor added its
    // own header or entry.
    EXPECT_EQ(ReadLog(), serialLog);
}

}  // namespace
}  // namespace tlm::test

// The evaluation of the system's link messages (system kinds, system information, refusals,
// forced log-off), the other-user question, the read lists and the idle lock-out.

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/Supervision.h"
#include "support/AppFixture.h"

#include <QTimer>

namespace tlm::test {
namespace {

// An 80-byte message 254 with the given sub, status and data bytes.
QByteArray LinkReply(std::uint8_t sub, std::uint8_t status, const QByteArray& data = {})
{
    QByteArray message;
    // This sets the message up with its sequence number, data length and status. The sub and the
    // data are put in afterwards, and the data has to fit the message's data area, as the loop
    // copies it unchecked.
    BuildRequestMsg(message, MSG_ID_LINK, 1, static_cast<std::uint8_t>(data.size()), status);
    message[MsgByte::sub] = static_cast<char>(sub);
    for (int i = 0; i < data.size(); ++i)
        message[MsgByte::data + i] = data[i];
    return message;
}

// A system-information record: kind code, software 3.05, country 1, passcode, lock-out
// ticks 3, data version 3.05, mode flag 0.
QByteArray SystemInfo(std::uint8_t kindCode, const QByteArray& passcode)
{
    QByteArray record;
    record.append(static_cast<char>(kindCode));
    record.append(char(3)).append(char(5)).append(char(1));
    // Pads with blanks or cuts to exactly four characters, so the passcode fills bytes 4 to 7 and
    // the lock-out ticks stay at byte 8 of the 12-byte record.
    record.append(passcode.leftJustified(4, ' ', true));
    record.append(char(3)).append(char(3)).append(char(5)).append(char(0));
    return record;
}

// The link code works on globals and on the open customer database, so both are put into a known
// state before each test, with the link off-line and the old generation on the serial line.
class LinkOnReplyTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gNewProtocol = false;
        gLinkKind = 0;
        gSystemKind = 30;
        gLinkState = LINK_STATE_OK;
        gRxBuffer.clear();
        ForgetLinkedSystemPasscode();
        ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
    }
    void TearDown() override
    {
        // The hooks set by the tests hold a reference to a local list that is gone by now, so the
        // hook is removed before anything else runs.
        gServiceCallHook = nullptr;
        ForgetLinkedSystemPasscode();
        gCustomerDb.Close();
        AppFixture::TearDown();
    }
};

TEST_F(LinkOnReplyTest, SystemKindCodesAndNibbles)
{
    struct Code {
        std::uint8_t code;
        std::uint8_t kind;
    };
    // Two codes can give the same kind, as 99 and 163 both give 33, and codes such as 200 and 0
    // come back unchanged. A code must be converted just once: 163 gives 33, but 33 taken as a
    // code gives 6.
    for (const Code c : {Code{16, 1}, Code{19, 4}, Code{67, 16}, Code{99, 33}, Code{115, 37},
                         Code{144, 21}, Code{160, 30}, Code{163, 33}, Code{179, 37},
                         Code{200, 200}, Code{0, 0}, Code{33, 6}})
        EXPECT_EQ(SystemKindFromCode(c.code), c.kind) << int(c.code);

    struct Nibble {
        std::uint8_t nibble;
        bool known;
        std::uint8_t kind;
    };
    for (const Nibble n : {Nibble{1, true, 1}, Nibble{2, true, 5}, Nibble{3, true, 18},
                           Nibble{4, true, 17}, Nibble{5, false, 99}, Nibble{0, false, 99}}) {
        // The preset 99 shows that an unknown nibble leaves the caller's value alone.
        std::uint8_t kind = 99;
        EXPECT_EQ(SystemKindFromNibble(n.nibble, &kind), n.known) << int(n.nibble);
        EXPECT_EQ(kind, n.kind) << int(n.nibble);
    }
}

TEST_F(LinkOnReplyTest, OldGenerationReplyStoresTheKindAndKeepsThePasscodeInMemoryOnly)
{
    QStringList calls;
    gServiceCallHook = [&calls](const QString& call) { calls << call; };
    QByteArray reply = LinkReply(SUB_LINK_ON, STATUS_DONE, SystemInfo(163, "4711"));
    // The reply is passed as a variable because the handler overwrites the passcode inside it.
    HandleLinkReply(reply);

    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    ASSERT_EQ(gRxBuffer.size(), 12);
    // Code 163 has already become kind 33 in the buffer, so the decoder stores the kind and not
    // the code.
    EXPECT_EQ(std::uint8_t(gRxBuffer[0]), 33);
    EXPECT_EQ(LinkedSystemPasscode(), QStringLiteral("4711"));
    // Neither the record handed to the decoder nor the message holds the passcode.
    EXPECT_EQ(gRxBuffer.mid(4, 4), QByteArray(4, char(0xFF)));
    EXPECT_EQ(reply.mid(MsgByte::data + 4, 4), QByteArray(4, char(0xFF)));
    EXPECT_FALSE(reply.contains("4711"));

    // The stored system information never holds it either.
    Recordset info = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"20000\""));
    ASSERT_TRUE(info.IsOpen());
    ASSERT_EQ(info.RecordCount(), 1);
    info.MoveFirst();
    // Column 0 holds the converted kind and column 5 the lock-out ticks. Column 4, the passcode,
    // has to stay blank.
    EXPECT_EQ(info.Int(0), 33);
    EXPECT_EQ(info.Int(5), 3);
    EXPECT_TRUE(info.Text(4).trimmed().isEmpty()) << qPrintable(info.Text(4));

    // A code the table doesn't list is stored unchanged; an unset passcode is "".
    reply = LinkReply(SUB_LINK_ON, STATUS_DONE, SystemInfo(200, QByteArray(4, char(0xFF))));
    HandleLinkReply(reply);
    EXPECT_EQ(std::uint8_t(gRxBuffer[0]), 200);
    // The 4711 of the first reply must be gone too, so a system without a passcode doesn't inherit
    // an older one.
    EXPECT_EQ(LinkedSystemPasscode(), QString());
}

TEST_F(LinkOnReplyTest, OldGenerationOutcomes)
{
    struct Case {
        std::uint8_t status;
        int dataLength;
        std::uint8_t state;
    };
    // The first three are refusals by status. The last reports success but has no data, and
    // without a record the link-on counts as failed.
    for (const Case c : {Case{STATUS_NO_MMC, 12, LINK_STATE_NO_MMC},
                         Case{STATUS_DENIED, 12, LINK_STATE_DENIED},
                         Case{STATUS_OTHER_USER, 4, LINK_STATE_OTHER_USER},
                         Case{STATUS_DONE, 0, LINK_STATE_FAILED}}) {
        gLinkState = LINK_STATE_OK;
        // A marker that no reply contains, so an outcome that touched the buffer shows up.
        gRxBuffer = "untouched";
        QByteArray reply = LinkReply(SUB_LINK_ON, c.status, QByteArray(c.dataLength, char(16)));
        HandleLinkReply(reply);
        EXPECT_EQ(gLinkState, c.state) << int(c.status);
        EXPECT_EQ(gRxBuffer, QByteArray("untouched")) << int(c.status);
    }

    // A data length beyond the message's data area is never trusted.
    QByteArray reply = LinkReply(SUB_LINK_ON, STATUS_DONE, SystemInfo(163, "4711"));
    // Status and record are good here, so the failure can come only from the length of 200, which
    // is more than the 72-byte data area.
    reply[MsgByte::data_len] = char(200);
    gRxBuffer = "untouched";
    HandleLinkReply(reply);
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    EXPECT_EQ(gRxBuffer, QByteArray("untouched"));

    // A short message is no link reply.
    QByteArray shortMessage = reply.left(20);
    // The cut message still has the bad length in it. If it were evaluated, the state would turn
    // to failed again instead of staying at OK.
    gLinkState = LINK_STATE_OK;
    HandleLinkReply(shortMessage);
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
}

TEST_F(LinkOnReplyTest, NewGenerationReplySetsOnlyTheKind)
{
    gNewProtocol = true;
    // The high half of the status is the kind's nibble: 0x21 gives nibble 2, which is kind 5.
    QByteArray reply = LinkReply(SUB_LINK_ON, 0x21);
    HandleLinkReply(reply);
    EXPECT_EQ(gSystemKind, 5);
    reply = LinkReply(SUB_LINK_ON, 0x51);
    HandleLinkReply(reply);
    // Nibble 5 is unknown, so the 5 seen here is the kind kept from the reply before.
    EXPECT_EQ(gSystemKind, 5);
    EXPECT_TRUE(gRxBuffer.isEmpty());

    // The LAN speaks the old generation whatever the serial line left behind.
    gLinkKind = 2;
    // gNewProtocol is still true at this point. Even so the record is read in the old way, and
    // code 16 becomes kind 1.
    reply = LinkReply(SUB_LINK_ON, STATUS_DONE, SystemInfo(16, "1234"));
    HandleLinkReply(reply);
    EXPECT_EQ(std::uint8_t(gRxBuffer[0]), 1);
    EXPECT_EQ(LinkedSystemPasscode(), QStringLiteral("1234"));
}

TEST_F(LinkOnReplyTest, LogOffFromTheSystem)
{
    // Not on-line: ignored.
    QByteArray logOff = LinkReply(SUB_LINK_OFF, STATUS_LAST_BLOCK);
    HandleLinkReply(logOff);
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(gCustomerDb.IsOpen());

    // On-line: the link ends, the user is told, the state is "dropped".
    gOnLine = true;
    // Set so that the check at the end can show the log-off wipes it.
    SetLinkedSystemPasscode(QStringLiteral("4711"));
    QStringList calls;
    gServiceCallHook = [&calls](const QString& call) { calls << call; };
    HandleLinkReply(logOff);
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gLinkState, LINK_STATE_DROPPED);
    EXPECT_TRUE(calls.contains(QStringLiteral("LinkOff")));
    ASSERT_TRUE(BoxShown(2279));
    EXPECT_EQ(Boxes().last().title, Lang(2280));
    EXPECT_EQ(gMainState, 3);
    // Ending the link closes the database that was left open by the ignored log-off above.
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_EQ(LinkedSystemPasscode(), QString());
}

TEST_F(LinkOnReplyTest, OtherUserQuestionAndReadLists)
{
    // The four data bytes are the other user's network address in reading order, printed as
    // decimal numbers: 0x0a as 10 and 0x07 as 7. The length is given because the string contains
    // zero bytes.
    QByteArray notice = LinkReply(SUB_LINK_ON, STATUS_OTHER_USER, QByteArray("\x0a\x00\x00\x07", 4));
    EXPECT_EQ(OtherUserPrompt(notice),
              QStringLiteral("Another user is using Tarrowline Manager.(10.0.0.7)\n"
                             "Do you want to continue?"));

    // The vectors are compared in order, so the sequence in which the messages are read counts as
    // well as their numbers.
    EXPECT_EQ(LinkOnReadList(SUPER), (QVector<std::uint8_t>{141}));
    EXPECT_EQ(LinkOnReadList(ADMIN), (QVector<std::uint8_t>{135, 96, 103, 121, 141}));
}

TEST_F(LinkOnReplyTest, PasscodeTakenFromTheRecord)
{
    struct Case {
        QByteArray record;
        QString passcode;
    };
    // Blanks at the ends and 0xFF bytes are dropped, but a blank inside stays. The literals are
    // split because a hex escape would otherwise take in the digits after it. A cut record gives
    // what is left of its passcode, and one that ends before byte 4 gives an empty string.
    const Case cases[] = {
        {SystemInfo(160, "12 4"), QStringLiteral("12 4")},
        {SystemInfo(160, " 99 "), QStringLiteral("99")},
        {SystemInfo(160, QByteArray("\xff" "12\xff", 4)), QStringLiteral("12")},
        {QByteArray("\xa0\x03\x05\x01" "45", 6), QStringLiteral("45")},  // a cut record
        {QByteArray("\xa0\x03", 2), QString()},
    };
    for (const Case& c : cases) {
        // The call blanks the passcode in the record it is given, so it works on a copy and the
        // original stays for comparison.
        QByteArray record = c.record;
        EXPECT_EQ(TakePasscodeFromSystemInfo(record), c.passcode) << c.record.toHex().constData();
        EXPECT_EQ(record.size(), c.record.size());
        // Checks just the passcode bytes that exist: 4 and 5 in the 6-byte record, none in the
        // 2-byte one. The size and the first four bytes must not change.
        for (int i = 4; i < std::min<int>(8, record.size()); ++i)
            EXPECT_EQ(std::uint8_t(record[i]), 0xFF) << i;
        EXPECT_EQ(record.left(4), c.record.left(4));
    }
}

// ---- Idle lock-out ------------------------------------------------------------------------

class LinkOnLockOutTest : public LinkOnReplyTest {
protected:
    void SetUp() override
    {
        LinkOnReplyTest::SetUp();
        // This has to follow the base SetUp, which sets the link off-line.
        gOnLine = true;
        gLockOutTicks = 0;
        // The interval is far longer than a test takes, so the timer doesn't fire by itself and
        // the tests call its handler directly. It is started so that isActive can show whether the
        // handler stopped it.
        m_timer.setInterval(60000);
        m_timer.start();
    }
    void TearDown() override
    {
        gLockOutLimit = 0;
        gLockOutTicks = 0;
        LinkOnReplyTest::TearDown();
    }
    QTimer m_timer;
};

TEST_F(LinkOnLockOutTest, LinkEndsAtTheLimit)
{
    // Ticks 1 and 2 are just counted. The third reaches the limit: the counter goes back to 0, the
    // timer stops and the link ends with one box.
    gLockOutLimit = 3;
    tmrLockOut_Timer(m_timer);
    tmrLockOut_Timer(m_timer);
    EXPECT_EQ(gLockOutTicks, 2);
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(Boxes().isEmpty());
    tmrLockOut_Timer(m_timer);
    EXPECT_EQ(gLockOutTicks, 0);
    EXPECT_FALSE(m_timer.isActive());
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(BoxShown(2279));
    EXPECT_EQ(Boxes().last().title, Lang(2280));
}

TEST_F(LinkOnLockOutTest, NoLockOutAtLimitZeroNorDuringAnExchange)
{
    gLockOutLimit = 0;
    // A limit of 0 means no lock-out, however long the link is idle. The 300 calls go past what an
    // 8-bit count could hold.
    for (int i = 0; i < 300; ++i)
        tmrLockOut_Timer(m_timer);
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(m_timer.isActive());
    EXPECT_TRUE(Boxes().isEmpty());

    gLockOutLimit = 1;
    {
        // While the guard lives, a tick is not even counted, so a long exchange uses up none of
        // the idle time.
        LinkBusyGuard busy;
        tmrLockOut_Timer(m_timer);
        EXPECT_EQ(gLockOutTicks, 0);
        EXPECT_TRUE(gOnLine);
    }
    // The guard is gone, and the first tick that counts reaches the limit of 1.
    tmrLockOut_Timer(m_timer);
    EXPECT_FALSE(gOnLine);
    EXPECT_TRUE(BoxShown(2279));
}

TEST_F(LinkOnLockOutTest, KeepAliveStartsNothingDuringAnExchange)
{
    // Inside another exchange nothing goes out, and the timer runs on.
    LinkBusyGuard busy;
    tmrAlive_Timer(m_timer);
    EXPECT_TRUE(m_timer.isActive());
    EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
}  // namespace tlm::test

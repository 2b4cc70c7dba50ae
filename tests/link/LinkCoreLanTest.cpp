// The LAN link against a scripted system on a loopback port: connect, the reply receiver,
// lost connections and silence, the dump request, and upload blocks.

#include "link/support/LinkCoreFixture.h"
#include "link/support/LinkCoreSystemSide.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tlm::test {
namespace {

using Answer = LinkCoreTcpSystem::Answer;

QByteArray Data(int n, int first = 0)
{
    QByteArray d;
    for (int i = 0; i < n; ++i)
        d.append(char((first + i) & 0xFF));
    return d;
}

class LinkCoreLanTest : public LinkCoreFixture {
protected:
    void SetUp() override
    {
        LinkCoreFixture::SetUp();
        gLinkKind = 2;
        Connect();
    }
    void Connect()
    {
        ASSERT_TRUE(LinkPort::Instance().OpenTcp(QStringLiteral("127.0.0.1"), m_system.Port()));
        gWaitDone = false;
        StartMsgWait();
        WaitLanConnect();
        ASSERT_EQ(gLinkState, LINK_STATE_OK);
        ASSERT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CONNECTED);
    }
    static void Settle(int ms = 50)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    LinkCoreTcpSystem m_system;
};

TEST_F(LinkCoreLanTest, ReplyBlocksAcrossArrivals)
{
    // Two blocks delivered as 50 + 110 bytes, with a stray block (unexpected seq) between.
    m_system.responder = [](const QByteArray&) {
        const QByteArray bytes = LinkCoreBlock(144, 1, 0xFF, Data(72)) +
                                 LinkCoreBlock(144, 5, 0xFF, Data(72, 200)) +
                                 LinkCoreBlock(144, 2, 0xEF, Data(8, 72));
        return Answer{{bytes.left(50), bytes.mid(50, 110), bytes.mid(160)}};
    };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gRxBuffer, Data(80));
    EXPECT_EQ(gRxDataCount, 80);
    Settle();
    ASSERT_EQ(m_system.received.size(), 2);
    QByteArray request;
    BuildRequestMsg(request, 144, 1, 0, 0xEF);
    EXPECT_EQ(m_system.received[0], request);
    QByteArray ack;
    BuildRequestMsg(ack, 144, 1, 0, 0xE1);
    EXPECT_EQ(m_system.received[1], ack);  // always the old generation's acknowledgement
}

TEST_F(LinkCoreLanTest, StatusRepliesAndUntrustedBlocks)
{
    struct Case {
        const char* name;
        QByteArray reply;
        std::uint8_t state;
        QByteArray stored;
    };
    QByteArray tooLong = LinkCoreBlock(144, 1, 0xEF, Data(72));
    tooLong[MsgByte::data_len] = char(73);
    const Case cases[] = {
        {"no such MMC", LinkCoreBlock(144, 1, 0xE0), LINK_STATE_NO_MMC, {}},
        {"denied", LinkCoreBlock(144, 1, 0xE2), LINK_STATE_DENIED, {}},
        {"busy", LinkCoreBlock(144, 1, 0xE3), LINK_STATE_BUSY, {}},
        // A block claiming 73 data bytes is dropped; the good one behind it is taken.
        {"too long, then good", tooLong + LinkCoreBlock(144, 1, 0xEF, Data(4)), LINK_STATE_OK, Data(4)},
        {"other message id", LinkCoreBlock(99, 1, 0xEF, Data(4)) + LinkCoreBlock(144, 1, 0xE1), LINK_STATE_OK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRxBuffer.clear();
        m_system.responder = [&c](const QByteArray&) { return Answer{{c.reply}}; };
        const int boxes = BoxCount();
        RequestMsg(144, 255, QString());
        EXPECT_EQ(gLinkState, c.state);
        EXPECT_EQ(gRxBuffer, c.stored);
        if (c.stored.isEmpty())
            EXPECT_EQ(BoxCount(), boxes);  // no box, and nothing for the decoder
        EXPECT_FALSE(MsgWaitActive());  // the reply wait ends with its reply
    }
}

TEST_F(LinkCoreLanTest, AnArrivalOutsideAWaitLeavesTheOutcomeAlone)
{
    // The reply ends with its status; a late block behind it starts no reply wait that
    // could later turn the outcome into a failure.
    m_system.responder = [](const QByteArray&) {
        return Answer{{LinkCoreBlock(144, 1, 0xE1), LinkCoreBlock(144, 2, 0xFF, "late")}};
    };
    RequestMsg(144, 255, QString());
    Settle(100);
    EXPECT_FALSE(MsgWaitActive());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
}

TEST_F(LinkCoreLanTest, LostConnectionAndSilence)
{
    // Cut in mid-reply: state 5 with its warning.
    m_system.responder = [](const QByteArray&) {
        return Answer{{LinkCoreBlock(144, 1, 0xFF, Data(72))}, true};
    };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_LOST);
    EXPECT_EQ(Boxes().last().text, Lang(2227) + "\n" + Lang(9191));
    EXPECT_EQ(Boxes().last().title, Lang(2228));
    // Not connected at all: the same, at once.
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_LOST);

    // Silence after the request: the reply wait runs out, state 0 with its error.
    Connect();
    m_system.responder = [](const QByteArray&) { return Answer{}; };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    EXPECT_EQ(Boxes().last().text, Lang(2309));
    EXPECT_EQ(Boxes().last().title, Lang(2308));
}

TEST_F(LinkCoreLanTest, LinkOffReturnsAtOnceAndTheDumpRequestCarriesItsAddress)
{
    m_system.responder = [](const QByteArray&) { return Answer{}; };
    const int boxes = BoxCount();
    RequestMsg(MSG_ID_LINK, SUB_LINK_OFF, QString());
    // No reply is awaited: a wait for the silent system would have ended in state 0.
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_FALSE(MsgWaitActive());
    EXPECT_EQ(BoxCount(), boxes);
    Settle();
    ASSERT_EQ(m_system.received.size(), 1);
    EXPECT_EQ(m_system.received[0].left(8), QByteArray("\x01\xFE\x00\xF0\x00\x01\x00\xEF", 8));

    struct Case {
        std::int16_t version;
        const char* text;
        QByteArray header;
        QByteArray data;
    };
    const Case cases[] = {
        {214, "043F0000", QByteArray("\x01\xED\xFF\xF0\x00\x01\x08\xEF", 8), QByteArray("043F0000")},
        {213, "043F00", QByteArray("\x01\xED\xFF\xF0\x00\x01\x06\xEF", 8), QByteArray("043F00")},
    };
    m_system.responder = [](const QByteArray&) { return Answer{{LinkCoreBlock(237, 1, 0xE1)}}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        gDbVersion = c.version;
        m_system.received.clear();
        RequestMsg(MSG_ID_MEMORY_DUMP, 255, QString::fromLatin1(c.text));
        ASSERT_EQ(m_system.received.size(), 1);
        const QByteArray& sent = m_system.received[0];
        EXPECT_EQ(sent.left(8), c.header);
        EXPECT_EQ(sent.mid(8, c.data.size()), c.data);
        EXPECT_EQ(sent.mid(8 + c.data.size()), QByteArray(72 - c.data.size(), char(0xFF)));
    }
}

TEST_F(LinkCoreLanTest, UploadBlocksWaitForEachAcknowledgement)
{
    gUploadImage = Data(250);
    gUploadLength = 250;
    m_system.responder = [](const QByteArray& block) {
        return Answer{{LinkCoreBlock(MsgByteAt(block, 1), 1, 0xE1)}};
    };
    SendUploadImage(12, UPLOAD_FIRST, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    ASSERT_EQ(m_system.received.size(), 4);
    EXPECT_EQ(m_system.received[3].left(8), QByteArray("\x01\x0C\xFF\xF2\x00\x04\x28\xEF", 8));

    // The system refuses: each block is tried ten times, then the failure is reported.
    SetComm(kSettingTimerScale, QStringLiteral("1"));
    m_system.received.clear();
    m_system.responder = [](const QByteArray& block) {
        return Answer{{LinkCoreBlock(MsgByteAt(block, 1), 1, 0xE2)}};
    };
    SendUploadImage(12, UPLOAD_FIRST, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_DENIED);
    EXPECT_EQ(m_system.received.size(), 10);
    EXPECT_EQ(Boxes().last().text, Lang(2300));

    // No answer at all: failed, never success.
    m_system.received.clear();
    m_system.responder = [](const QByteArray&) { return Answer{}; };
    SendUploadImage(12, UPLOAD_FIRST, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    EXPECT_EQ(m_system.received.size(), 10);
    EXPECT_EQ(Boxes().last().title, Lang(2301));

    // Data blocks of the table (the system took the block for a request): no acknowledgement,
    // and never taken as one; the tool acknowledges none of them.
    m_system.received.clear();
    m_system.responder = [](const QByteArray& block) {
        const std::uint8_t id = MsgByteAt(block, 1);
        return Answer{{LinkCoreBlock(id, 1, 0xFF, Data(70)), LinkCoreBlock(id, 2, 0xEF, Data(10))}};
    };
    SendUploadImage(12, UPLOAD_FIRST, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    ASSERT_EQ(m_system.received.size(), 10);
    for (const QByteArray& sent : m_system.received)
        EXPECT_EQ(sent.left(8), QByteArray("\x01\x0C\xFF\xF2\x00\x01\x46\xFF", 8));
}

}  // namespace
}  // namespace tlm::test

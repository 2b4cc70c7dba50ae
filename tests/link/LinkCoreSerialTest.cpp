// The serial line against a scripted system on a socat pty pair: the primitives, the
// request and reply exchange in both generations, and upload blocks.

#include "link/support/LinkCoreFixture.h"
#include "link/support/LinkCoreSystemSide.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tlm::test {
namespace {

using Out = LinkCoreSerialSystem::Out;

// Returns n bytes that count up from first and wrap after 255. Because the values run on,
// Data(72), Data(72, 72) and Data(6, 144) joined together equal Data(150), so one comparison shows
// a lost, repeated or swapped block.
QByteArray Data(int n, int first = 0)
{
    QByteArray d;
    for (int i = 0; i < n; ++i)
        d.append(char((first + i) & 0xFF));
    return d;
}

// Each test gets a fresh pty pair: the tool's LinkPort holds one end, and m_system plays the
// linked system on the other. A test scripts the system through its responder and switches, calls
// the link code, then checks what the system received and what state the globals are in.
class LinkCoreSerialTest : public LinkCoreFixture {
protected:
    void SetUp() override
    {
        LinkCoreFixture::SetUp();
        ASSERT_TRUE(m_pty.Ok()) << "socat made no pty pair";
        // Port 1 has to point at the tool's end of the pair before OpenSerial is called, since
        // that call is given just the port number and no path.
        SetComm(SerialDeviceSettingName(1), m_pty.Tool());
        gLinkKind = 0;
        m_system = std::make_unique<LinkCoreSerialSystem>(m_pty.System());
        ASSERT_TRUE(m_system->Ok());
        QString error;
        ASSERT_TRUE(LinkPort::Instance().OpenSerial(1, 19200, &error)) << qPrintable(error);
    }
    void TearDown() override
    {
        // The port is closed first, while the system still holds its end of the pair. The pair
        // itself goes last, when the fixture's members are destroyed.
        LinkPort::Instance().Close();
        m_system.reset();
        LinkCoreFixture::TearDown();
    }
    // Lets the system's side take what is on its way.
    static void Settle(int ms = 100)
    {
        // Runs the event loop for the full time instead of sleeping, because a sleep would keep Qt
        // handlers in this thread from running. It does not return early when the expected bytes
        // are in, so each call costs the whole time.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    LinkCorePtyPair m_pty;
    std::unique_ptr<LinkCoreSerialSystem> m_system;
};

TEST_F(LinkCoreSerialTest, ReceivingAFrameAnswersAckOrNak)
{
    QByteArray payload;
    const QByteArray good = BuildSerialFrame(LinkCoreBlock(144, 1, 0xEF, "AB"));
    QByteArray badSum = good;
    // The checksum is the last byte but one, just before ETX. XOR with 1 is certain to change it,
    // whatever its value was.
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] ^ 0x01);
    QByteArray noEtx = good;
    noEtx[noEtx.size() - 1] = 0x04;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
    };
    // The garbage includes 0x06, the code of ACK itself, which must be skipped like other noise.
    // The explicit length 3 is needed because the string starts with a zero byte. The last case
    // stops after 20 bytes, so the receiver has to give up by time.
    const Case cases[] = {
        {"garbage, then a good frame", QByteArray("\x00\x11\x06", 3) + good, true},
        {"bad checksum", badSum, false},
        {"no ETX", noEtx, false},
        {"silence in mid-frame", good.left(20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the comparison below sees the answer to this case alone.
        m_system->allBytes.clear();
        m_system->WriteRaw(c.bytes);
        payload.clear();
        EXPECT_EQ(ReceiveSerialFrame(payload), c.ok);
        Settle();
        // Exactly one byte may go back. A NAK for the garbage ahead of the ACK for the good frame
        // would fail here.
        EXPECT_EQ(m_system->allBytes, QByteArray(1, char(c.ok ? ACK : NAK)));
        if (c.ok)
            EXPECT_EQ(payload, LinkCoreBlock(144, 1, 0xEF, "AB"));
    }
}

TEST_F(LinkCoreSerialTest, SendingAFrameAndTheBid)
{
    QByteArray request;
    BuildGenerationRequest(request, 144, SUB_NONE, 0, false);
    EXPECT_TRUE(SendSerialFrame(request));
    Settle();
    ASSERT_EQ(m_system->received.size(), 1);
    // The system stores the message with its framing taken off, so it can be compared with the
    // request as it was built.
    EXPECT_EQ(m_system->received[0], request);

    // A refused frame costs one attempt; the next one bids again.
    m_system->nakFrames = 1;
    m_system->bidsSeen = 0;
    EXPECT_TRUE(SendSerialFrame(request));
    // The first bid leads to the frame that is refused, the second to the frame that is taken.
    EXPECT_EQ(m_system->bidsSeen, 2);

    // Unanswered bids: the link-off message counts as sent, any other does not.
    m_system->answerBids = false;
    QByteArray off;
    BuildGenerationRequest(off, MSG_ID_LINK, SUB_LINK_OFF, 0, false);
    EXPECT_TRUE(SendSerialFrame(off));
    EXPECT_FALSE(SendSerialFrame(request));
}

TEST_F(LinkCoreSerialTest, OldGenerationReplyInBlocks)
{
    // The responder also sees the tool's own acknowledgement. It must answer that with nothing, or
    // the three blocks would go out a second time.
    m_system->responder = [](const QByteArray& p) -> QList<Out> {
        if (MsgByteAt(p, MsgByte::status) == BLOCK_ACK_OLD)
            return {};
        // Status 0xFF says that more blocks follow and 0xEF marks the last one. The data is 72 +
        // 72 + 6 = 150 bytes.
        return {LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 1, 0xFF, Data(72))),
                LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 2, 0xFF, Data(72, 72))),
                LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 3, 0xEF, Data(6, 144)))};
    };
    const int boxes = BoxCount();
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gRxBuffer, Data(150));
    Settle();
    // The request and a single acknowledgement: the old generation confirms the reply as a whole
    // after its last block, not block by block.
    ASSERT_EQ(m_system->received.size(), 2);
    QByteArray request;
    BuildRequestMsg(request, 144, 1, 0, 0xEF);
    EXPECT_EQ(m_system->received[0], request);
    QByteArray ack;
    BuildRequestMsg(ack, 144, 1, 0, 0xE1);
    EXPECT_EQ(m_system->received[1], ack);
    // The decoder had data to store (it reports that message 144 has no table here).
    EXPECT_GE(BoxCount(), boxes);
}

TEST_F(LinkCoreSerialTest, NewGenerationAcknowledgesEvery24thAndTheLastBlock)
{
    gNewProtocol = true;
    m_system->responder = [](const QByteArray& p) -> QList<Out> {
        if (MsgByteAt(p, MsgByte::status) == BLOCK_ACK_NEW)
            return {};
        QList<Out> out;
        // Block seq carries the two bytes 2*seq and 2*seq + 1: block 1 holds 2 and 3, block 25
        // holds 50 and 51. With 52 and 53 in the closing block, 26 blocks make the 52 bytes of
        // Data(52, 2).
        for (int seq = 1; seq <= 25; ++seq) {
            out << LinkCoreSerialSystem::Frame(LinkCoreBlock(144, seq, 0xFF, Data(2, seq * 2)));
            out.last().holdAfter = seq == 24;  // the tool acknowledges block 24 first
        }
        // In the new generation sequence number 0 marks the last block, while the status stays
        // 0xFF.
        out << LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 0, 0xFF, Data(2, 52)));
        return out;
    };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gRxBuffer, Data(52, 2));
    Settle();
    QByteArray ack;
    BuildRequestMsg(ack, 144, 0, 0, 1);
    // The request, the acknowledgement after block 24 and the one after the closing block. The two
    // acknowledgements are the same message, so one expected value serves for both.
    ASSERT_EQ(m_system->received.size(), 3);
    EXPECT_EQ(m_system->received[0].mid(4, 4), QByteArray("\x00\x00\x00\xFF", 4));
    EXPECT_EQ(m_system->received[1], ack);
    EXPECT_EQ(m_system->received[2], ack);
}

TEST_F(LinkCoreSerialTest, TheLinkOnReplyDecidesTheGeneration)
{
    struct Case {
        std::uint8_t status;
        bool newProtocol;
    };
    for (const Case c : {Case{0xE1, false}, Case{0x21, true}}) {
        SCOPED_TRACE(int(c.status));
        // The exchange clears this flag, as checked below, so it has to be set again for each
        // pass.
        gFirstReply = true;
        // Starts from the opposite generation, so a reply that changed nothing would fail the
        // test.
        gNewProtocol = !c.newProtocol;
        m_system->responder = [&c](const QByteArray&) -> QList<Out> {
            QByteArray reply = LinkCoreBlock(MSG_ID_LINK, 1, c.status, QByteArray(9, char(0xFF)));
            reply[MsgByte::sub] = char(SUB_LINK_ON);
            return {LinkCoreSerialSystem::Frame(reply)};
        };
        RequestMsg(MSG_ID_LINK, SUB_LINK_ON, QString());
        EXPECT_EQ(gNewProtocol, c.newProtocol);
        EXPECT_FALSE(gFirstReply);
    }
}

TEST_F(LinkCoreSerialTest, StatusRepliesAndRetries)
{
    struct Case {
        const char* name;
        QList<QList<std::uint8_t>> replies;  // status of the reply to each request, in turn
        std::uint8_t state;
        int requests;
    };
    const Case cases[] = {
        {"no such MMC", {{0xE0}}, LINK_STATE_NO_MMC, 1},
        {"denied", {{0xE2}}, LINK_STATE_DENIED, 1},
        {"done without data", {{0xE1}}, LINK_STATE_OK, 1},
        {"busy, then done", {{0xE3}, {0xE1}}, LINK_STATE_OK, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_system->received.clear();
        int turn = 0;
        m_system->responder = [&](const QByteArray&) -> QList<Out> {
            // QList::value gives an empty list past the end, so a request beyond the scripted ones
            // meets silence. In the busy case request 0 gets 0xE3, is sent again, and request 1
            // gets 0xE1.
            const auto statuses = c.replies.value(turn++);
            QList<Out> out;
            for (std::uint8_t s : statuses)
                out << LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 1, s));
            return out;
        };
        const int boxes = BoxCount();
        RequestMsg(144, 255, QString());
        EXPECT_EQ(gLinkState, c.state);
        EXPECT_EQ(m_system->received.size(), c.requests);
        EXPECT_EQ(BoxCount(), boxes);  // no box, and nothing for the decoder
    }
}

TEST_F(LinkCoreSerialTest, ACorruptedBlockIsSentAgain)
{
    m_system->responder = [](const QByteArray& p) -> QList<Out> {
        if (MsgByteAt(p, MsgByte::status) == BLOCK_ACK_OLD)
            return {};
        Out first = LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 1, 0xFF, Data(10)));
        // firstTry holds the bytes for the first attempt and frame those for the repeat. Only the
        // checksum of the first attempt is damaged, so the repeat after the NAK is good.
        first.firstTry = first.frame;
        first.firstTry[first.firstTry.size() - 2] = char(first.firstTry[first.firstTry.size() - 2] ^ 0x5A);
        return {first, LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 2, 0xEF, Data(5, 10)))};
    };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gRxBuffer, Data(15));
    // NAK for the damaged try, ACK for its repeat, ACK for block 2. Later bytes are left out of
    // the comparison.
    EXPECT_EQ(m_system->answers.left(3), QByteArray("\x15\x06\x06"));
}

TEST_F(LinkCoreSerialTest, UntrustedLengthsAndSilenceEndInFailureStates)
{
    // A block claiming more data than a message holds is refused; the good block sent
    // after it is taken.
    m_system->responder = [](const QByteArray& p) -> QList<Out> {
        if (MsgByteAt(p, MsgByte::status) == BLOCK_ACK_OLD)
            return {};
        QByteArray bad = LinkCoreBlock(144, 1, 0xEF, Data(72, 100));
        // The length is changed before the frame is built, so the checksum fits and the refusal
        // can come only from the length. The data starts at 100, so none of it could pass for the
        // Data(3) of the good block.
        bad[MsgByte::data_len] = char(200);
        return {LinkCoreSerialSystem::Frame(bad),
                LinkCoreSerialSystem::Frame(LinkCoreBlock(144, 1, 0xEF, Data(3)))};
    };
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gRxBuffer, Data(3));

    // Silence after the request: sent again, ten times in all; state 6 and no box.
    m_system->received.clear();
    m_system->responder = [](const QByteArray&) { return QList<Out>{}; };
    const int boxes = BoxCount();
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_BUSY);
    EXPECT_EQ(m_system->received.size(), 10);
    EXPECT_EQ(BoxCount(), boxes);

    // No answer to the bid: the request is not taken.
    m_system->answerBids = false;
    RequestMsg(144, 255, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    EXPECT_EQ(BoxCount(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, Lang(2309));
    EXPECT_EQ(Boxes().last().title, Lang(2308));
}

TEST_F(LinkCoreSerialTest, UploadBlocksAreAcknowledgedOneByOne)
{
    gUploadImage = Data(250);
    gUploadLength = 250;
    int wrongPart = 1;
    m_system->responder = [&wrongPart](const QByteArray& block) -> QList<Out> {
        // A proper acknowledgement names the same message and the same part as the block it
        // answers.
        QByteArray ack = LinkCoreBlock(MsgByteAt(block, 1), 1, 0xE1);
        ack[MsgByte::sub] = block[MsgByte::sub];
        if (wrongPart > 0) {  // an answer for another part: the block goes again
            --wrongPart;
            ack[MsgByte::sub] = char(3);
        }
        return {LinkCoreSerialSystem::Frame(ack)};
    };
    SendUploadImage(12, UPLOAD_ONLINE, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    // Seven whole records of 10 fit into a 72-byte block, so 250 bytes need four blocks of 70, 70,
    // 70 and 40. The fifth message is the repeat of the first block.
    ASSERT_EQ(m_system->received.size(), 5);
    EXPECT_EQ(m_system->received[0], m_system->received[1]);
    QList<int> lengths;
    // Skips the first entry, which is the block that had to be repeated.
    for (const QByteArray& b : m_system->received.mid(1))
        lengths << MsgByteAt(b, MsgByte::data_len);
    EXPECT_EQ(lengths, (QList<int>{70, 70, 70, 40}));

    // Acknowledged frames but no acknowledgement message: failed, with its box.
    m_system->received.clear();
    m_system->responder = [](const QByteArray&) { return QList<Out>{}; };
    SendUploadImage(12, UPLOAD_ONLINE, 10);
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    // A block without its acknowledgement message is given up after ten messages, the same count
    // as for an unanswered request.
    EXPECT_EQ(m_system->received.size(), 10);
    EXPECT_EQ(Boxes().last().text, Lang(2300));
    EXPECT_EQ(Boxes().last().title, Lang(2301));
}

}  // namespace
}  // namespace tlm::test

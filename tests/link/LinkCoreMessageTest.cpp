// The 80-byte message, the serial frame and the frame reader, byte for byte.

#include "link/LinkMessage.h"
#include "link/SerialFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace tlm {
namespace {

// Checks the link's wire format in memory, without a port. The message builders fill an 80-byte
// message, BuildSerialFrame puts STX and a two-byte length before it and a checksum and ETX behind
// it, and SerialFrameReader takes such a frame back byte by byte and hands out the payload.
// Expected bytes are written out by hand, so a builder and a reader that share the same mistake
// would still be caught.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray LinkOnRequestOld()
{
    QByteArray msg;
    BuildGenerationRequest(msg, MSG_ID_LINK, SUB_LINK_ON, 0, /*newProtocol=*/false);
    return msg;
}

TEST(LinkCoreMessageTest, RequestMessageLayout)
{
    QByteArray msg;
    // The two bytes of 0x1234 differ, so a swapped order would show: the high byte goes first.
    BuildRequestMsg(msg, 144, 0x1234, 6, STATUS_LAST_BLOCK);
    ASSERT_EQ(msg.size(), MSG_SIZE);
    EXPECT_EQ(msg.left(8), Bytes({0x01, 144, 0xFF, 0xF0, 0x12, 0x34, 6, 0xEF}));
    // The length 6 does not shorten the message: all 72 data bytes are there, filled with 0xFF
    // until a caller writes over them.
    EXPECT_EQ(msg.mid(8), QByteArray(72, char(0xFF)));

    // The header builder leaves the data alone.
    msg[8] = 'A';
    BuildMsgHeader(msg, 12, 1, 0xF2, 0x0102, 70, 0xFF);
    EXPECT_EQ(msg.left(9), Bytes({0x01, 12, 1, 0xF2, 0x01, 0x02, 70, 0xFF, 'A'}));
    EXPECT_EQ(msg.size(), MSG_SIZE);
}

TEST(LinkCoreMessageTest, GenerationRequests)
{
    struct Case {
        bool newProtocol;
        std::uint8_t id, sub;
        QByteArray header;
    };
    // The generations differ in the last header bytes: the old one sends sequence 1 with status
    // 0xEF, the new one sequence 0 with 0xFF.
    const std::vector<Case> cases = {
        {false, MSG_ID_LINK, SUB_LINK_ON, Bytes({1, 0xFE, 1, 0xF0, 0, 1, 0, 0xEF})},
        {true, MSG_ID_LINK, SUB_LINK_ON, Bytes({1, 0xFE, 1, 0xF0, 0, 0, 0, 0xFF})},
        {false, MSG_ID_LINK, SUB_LINK_OFF, Bytes({1, 0xFE, 0, 0xF0, 0, 1, 0, 0xEF})},
        {true, MSG_ID_KEEP_ALIVE, SUB_NONE, Bytes({1, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0xFF})},
    };
    for (const Case& c : cases) {
        QByteArray msg;
        BuildGenerationRequest(msg, c.id, c.sub, 0, c.newProtocol);
        EXPECT_EQ(msg.left(8), c.header) << int(c.id) << " new=" << c.newProtocol;
    }
    EXPECT_EQ(BlockAckSeq(false), 1);
    EXPECT_EQ(BlockAckStatus(false), 0xE1);
    EXPECT_EQ(BlockAckSeq(true), 0);
    EXPECT_EQ(BlockAckStatus(true), 1);

    QByteArray off;
    BuildGenerationRequest(off, MSG_ID_LINK, SUB_LINK_OFF, 0, true);
    EXPECT_TRUE(IsLinkOffMessage(off));
    // Link on carries the same message id 0xFE, so the id alone must not count as link off.
    EXPECT_FALSE(IsLinkOffMessage(LinkOnRequestOld()));
}

TEST(LinkCoreMessageTest, ReceivedStatusClassification)
{
    struct Case {
        std::uint8_t raw;
        bool newProtocol;
        ReplyStatus expected;
    };
    const std::vector<Case> cases = {
        {0xE0, false, ReplyStatus::NoMmc},  {0xE1, false, ReplyStatus::Done},
        {0xE2, false, ReplyStatus::Denied}, {0xE3, false, ReplyStatus::Busy},
        {0xEF, false, ReplyStatus::Data},   {0xFF, false, ReplyStatus::Data},
        // Old generation keeps the whole byte: 0x21 is data, not "done".
        {0x21, false, ReplyStatus::Data},
        // New generation reads the low nibble: family 2 with result 1 is "done".
        {0x21, true, ReplyStatus::Done},    {0x30, true, ReplyStatus::NoMmc},
        {0xE2, true, ReplyStatus::Denied},  {0x03, true, ReplyStatus::Busy},
        {0xFF, true, ReplyStatus::Data},
    };
    // The raw byte is first reduced by generation, then classified: for the new one 0x30 leaves 0,
    // no MMC, and 0xFF leaves 0x0F, which is data.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyReplyStatus(ReceivedStatus(c.raw, c.newProtocol)), c.expected)
            << std::hex << int(c.raw) << " new=" << c.newProtocol;
}

TEST(LinkCoreMessageTest, MessageReaderRefusesUntrustedLengths)
{
    QByteArray msg;
    BuildRequestMsg(msg, 12, 3, 72, 0xFF);
    LinkMessageHeader h;
    QByteArray data;
    ASSERT_TRUE(ReadLinkMessage(msg, &h, &data));
    EXPECT_EQ(h.msg_id, 12);
    EXPECT_EQ(h.seq, 3);
    EXPECT_EQ(data.size(), 72);

    // 72 is the most that fits behind the 8 header bytes; 73 would reach one byte past the 80 of
    // the message.
    msg[MsgByte::data_len] = char(73);
    EXPECT_FALSE(ReadLinkMessage(msg, &h, &data));
    EXPECT_FALSE(ReadLinkMessage(msg.left(79), &h, &data));
    EXPECT_FALSE(ReadMsgHeader(msg.left(7)).has_value());
    // Three bytes end before the sequence at offsets 4 and 5, and the answer is 0.
    EXPECT_EQ(MsgSeq(QByteArray(3, 'x')), 0);
}

TEST(LinkCoreMessageTest, FirstLinkOnFrameOnTheLine)
{
    const QByteArray frame = BuildSerialFrame(LinkOnRequestOld());
    QByteArray expected = Bytes({0x02, 0x00, 0x50, 0x01, 0xFE, 0x01, 0xF0, 0x00, 0x01, 0x00, 0xEF});
    expected += QByteArray(72, char(0xFF));
    expected += Bytes({0xB0, 0x03});
    EXPECT_EQ(frame, expected);
    EXPECT_TRUE(CheckFrameChecksum(frame, frame.size()));
}

TEST(LinkCoreMessageTest, ChecksumCoversTheLengthBytes)
{
    const QByteArray frame = BuildSerialFrame(Bytes({0x01, 0xFE, 0x01, 0xF0}));
    // The checksum here is the exclusive or of length and payload, without STX: 00 ^ 04 ^ 01 ^ FE
    // ^ 01 ^ F0 = 0A. Without the length bytes it would be 0E.
    EXPECT_EQ(frame, Bytes({0x02, 0x00, 0x04, 0x01, 0xFE, 0x01, 0xF0, 0x0A, 0x03}));
    EXPECT_EQ(CalcFrameChecksum(frame, frame.size()), 0x0A);
    QByteArray bad = frame;
    bad[7] = 0x0B;
    EXPECT_FALSE(CheckFrameChecksum(bad, bad.size()));
    // Four bytes are fewer than the five of an empty frame, the smallest there is, so the check
    // fails.
    EXPECT_FALSE(CheckFrameChecksum(frame, 4));
    EXPECT_EQ(BuildSerialFrame({}), Bytes({0x02, 0x00, 0x00, 0x00, 0x03}));
}

using R = SerialFrameReader::Result;

// Keeps the result of each byte, so a test can see when an outcome came as well as what it was.
// The reader carries its state from one call to the next.
std::vector<R> FeedAll(SerialFrameReader& reader, const QByteArray& bytes)
{
    std::vector<R> results;
    for (char c : bytes)
        results.push_back(reader.Feed(static_cast<std::uint8_t>(c)));
    return results;
}

TEST(LinkCoreMessageTest, FrameReaderOutcomes)
{
    const QByteArray good = BuildSerialFrame(LinkOnRequestOld());
    QByteArray noEtx = good;
    noEtx[noEtx.size() - 1] = 0x04;
    QByteArray badSum = good;
    // ETX stays correct, so the checksum is the one thing wrong with this frame; noEtx is the
    // reverse case.
    badSum[badSum.size() - 2] = char(0xB1);
    struct Case {
        const char* name;
        QByteArray bytes;
        R last;
    };
    // The two length cases stop at the second length byte, before any payload: 0x0201 is 513, and
    // 0x8000 would be negative in a signed 16-bit number.
    const std::vector<Case> cases = {
        {"good", good, R::Frame},
        {"garbage before STX", Bytes({0x00, 0x06, 0xFF}) + good, R::Frame},
        {"no ETX", noEtx, R::BadEnd},
        {"bad checksum", badSum, R::BadChecksum},
        {"empty payload", Bytes({0x02, 0x00, 0x00, 0x00, 0x03}), R::Frame},
        {"length beyond bound", Bytes({0x02, 0x02, 0x01}), R::TooLong},
        {"length 0x8000", Bytes({0x02, 0x80, 0x00}), R::TooLong},
    };
    for (const Case& c : cases) {
        SerialFrameReader reader;
        const std::vector<R> results = FeedAll(reader, c.bytes);
        EXPECT_EQ(results.back(), c.last) << c.name;
        // An outcome may come with the last byte and no sooner; garbage before STX counts as
        // NeedMore, not as an error.
        for (std::size_t i = 0; i + 1 < results.size(); ++i)
            EXPECT_EQ(results[i], R::NeedMore) << c.name << " byte " << i;
    }

    SerialFrameReader reader;
    FeedAll(reader, Bytes({0x09}) + good);
    EXPECT_EQ(reader.Payload(), LinkOnRequestOld());
    EXPECT_EQ(reader.Frame(), good);

    // After a refused frame the reader looks for the next STX.
    FeedAll(reader, noEtx);
    // The same reader is used on purpose: nothing of the refused frame may be left in the payload
    // of the next.
    EXPECT_EQ(FeedAll(reader, good).back(), R::Frame);
    EXPECT_EQ(reader.Payload(), LinkOnRequestOld());
}

}  // namespace
}  // namespace tlm

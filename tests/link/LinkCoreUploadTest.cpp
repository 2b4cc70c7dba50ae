// How an upload image is cut into blocks: whole short records per block, long records in
// parts counted down to 0, and the last block of each generation.

#include "core/Services.h"
#include "link/Link.h"

#include <gtest/gtest.h>

#include <vector>

namespace tlm {
namespace {

// The four header values that tell how a block was cut: data length, part, sequence number and
// status.
struct Shape {
    int length;
    int part;
    int seq;
    int status;
};

std::vector<Shape> Shapes(const QList<QByteArray>& blocks)
{
    std::vector<Shape> out;
    for (const QByteArray& b : blocks)
        out.push_back({MsgByteAt(b, MsgByte::data_len), MsgByteAt(b, MsgByte::sub), MsgSeq(b),
                       MsgByteAt(b, MsgByte::status)});
    return out;
}

// The vector comparison in EXPECT_EQ needs this operator, and GoogleTest calls PrintTo to show a
// Shape when it fails.
bool operator==(const Shape& a, const Shape& b)
{
    return a.length == b.length && a.part == b.part && a.seq == b.seq && a.status == b.status;
}

void PrintTo(const Shape& s, std::ostream* os)
{
    *os << "{" << s.length << ", part " << s.part << ", seq " << s.seq << ", status " << s.status << "}";
}

// The bytes count up and wrap after 255, so blocks joined in the wrong order don't match the
// image.
QByteArray Image(int n)
{
    QByteArray d;
    for (int i = 0; i < n; ++i)
        d.append(char(i & 0xFF));
    return d;
}

TEST(LinkCoreUploadTest, BlockShapes)
{
    struct Case {
        const char* name;
        int recordLength;
        int imageLength;
        bool newProtocol;
        std::vector<Shape> shapes;
    };
    // A record of up to 72 bytes goes out whole with part 0xFF, as many to a block as fit: 7
    // records of 10 make 70. A longer record is split and its part number falls to 0: 216 gives 3,
    // 2, 0, while 144 gives 2, 0. The old generation closes with status 0xEF, the new one with
    // sequence number 0. An empty image still gives one closing block.
    const std::vector<Case> cases = {
        {"25 records of 10, old", 10, 250, false,
         {{70, 0xFF, 1, 0xFF}, {70, 0xFF, 2, 0xFF}, {70, 0xFF, 3, 0xFF}, {40, 0xFF, 4, 0xEF}}},
        {"25 records of 10, new", 10, 250, true,
         {{70, 0xFF, 1, 0xFF}, {70, 0xFF, 2, 0xFF}, {70, 0xFF, 3, 0xFF}, {40, 0xFF, 0, 0xFF}}},
        {"records of 72", 72, 216, false,
         {{72, 0xFF, 1, 0xFF}, {72, 0xFF, 2, 0xFF}, {72, 0xFF, 3, 0xEF}}},
        {"two records of 100", 100, 200, false,
         {{72, 1, 1, 0xFF}, {28, 0, 2, 0xFF}, {72, 1, 3, 0xFF}, {28, 0, 4, 0xEF}}},
        {"a record of 144 skips part 1", 144, 288, true,
         {{72, 2, 1, 0xFF}, {72, 0, 2, 0xFF}, {72, 2, 3, 0xFF}, {72, 0, 0, 0xFF}}},
        {"a record of 216", 216, 216, false, {{72, 3, 1, 0xFF}, {72, 2, 2, 0xFF}, {72, 0, 3, 0xEF}}},
        {"empty table", 10, 0, false, {{0, 0xFF, 1, 0xEF}}},
        {"one block of 60, old", 12, 60, false, {{60, 0xFF, 1, 0xEF}}},
        {"one block of 60, new", 12, 60, true, {{60, 0xFF, 0, 0xFF}}},
        {"one long record that fits", 100, 60, false, {{60, 0, 1, 0xEF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray image = Image(c.imageLength);
        const QList<QByteArray> blocks =
            PlanUploadBlocks(12, UPLOAD_ONLINE, static_cast<std::uint8_t>(c.recordLength), image, c.newProtocol);
        EXPECT_EQ(Shapes(blocks), c.shapes);
        // Every block is a full message that carries the next bytes of the image.
        QByteArray joined;
        for (const QByteArray& b : blocks) {
            ASSERT_EQ(b.size(), MSG_SIZE);
            EXPECT_EQ(MsgByteAt(b, MsgByte::msg_id), 12);
            EXPECT_EQ(MsgByteAt(b, MsgByte::mode), UPLOAD_ONLINE);
            const int n = MsgByteAt(b, MsgByte::data_len);
            joined += b.mid(MsgByte::data, n);
            // What the data leaves free must be filled with 0xFF, so a block of 40 bytes ends in
            // 32 of them.
            EXPECT_EQ(b.mid(MsgByte::data + n), QByteArray(MSG_DATA_SIZE - n, char(0xFF)));
        }
        EXPECT_EQ(joined, image);
    }
}

TEST(LinkCoreUploadTest, AnImageBeyondTheBlockCountIsRefused)
{
    // With records of 1 byte a block is filled to its 72 bytes, so this image just fits the
    // largest block count.
    EXPECT_EQ(PlanUploadBlocks(12, UPLOAD_ONLINE, 1, Image(72 * MAX_UPLOAD_BLOCKS), false).size(),
              MAX_UPLOAD_BLOCKS);
    // One byte more would need another block. The result is then an empty list, not an image cut
    // short.
    EXPECT_TRUE(PlanUploadBlocks(12, UPLOAD_ONLINE, 1, Image(72 * MAX_UPLOAD_BLOCKS + 1), false).isEmpty());
}

}  // namespace
}  // namespace tlm

// How the simulator cuts a table image into reply blocks, the codes it reports at link on,
// and its command line.

#include "sim/SimOptions.h"
#include "sim/SimSession.h"
#include "sim/SimSystem.h"

#include <gtest/gtest.h>

namespace tlm::sim {
namespace {

// Checks three parts of the simulator by direct calls, without starting it: the cutting of a table
// image into 80-byte blocks, the codes reported at link on, and the reading of the command line.
// For the blocks, a patterned image is cut and each block is reduced to the header values under
// test, so that an expected block is one short row. The data bytes are checked apart from that, by
// joining them again and comparing the result with the image.
struct BlockShape {
    int dataLen;
    int part;
    int seq;
    int status;
};

// Reads the header by position: part in byte 2, sequence number in bytes 4 and 5 with the high
// byte first, data length in byte 6, status in byte 7. The casts matter because char may be
// signed, and 0xFF would then read as -1.
std::vector<BlockShape> Shapes(const QVector<QByteArray>& blocks)
{
    std::vector<BlockShape> shapes;
    for (const QByteArray& b : blocks) {
        EXPECT_EQ(b.size(), 80);
        shapes.push_back({std::uint8_t(b[6]), std::uint8_t(b[2]), std::uint8_t(b[4]) << 8 | std::uint8_t(b[5]),
                          std::uint8_t(b[7])});
    }
    return shapes;
}

// EXPECT_EQ needs this to compare the vectors of shapes.
bool operator==(const BlockShape& a, const BlockShape& b)
{
    return a.dataLen == b.dataLen && a.part == b.part && a.seq == b.seq && a.status == b.status;
}

// GoogleTest finds this through the argument's namespace and prints a mismatch with it, so it has
// to stay in the namespace of BlockShape.
void PrintTo(const BlockShape& s, std::ostream* os)
{
    *os << "{len " << s.dataLen << " part " << s.part << " seq " << s.seq << " status " << s.status << "}";
}

// The bytes run from 0 to 250 and start over, so none equals the 0xFF that fills up a block. As
// 251 shares no factor with 70 or 72, neighbouring full blocks differ and a swapped or repeated
// one shows.
QByteArray Image(int bytes)
{
    QByteArray image(bytes, 0);
    for (int i = 0; i < bytes; ++i)
        image[i] = char(i % 251);
    return image;
}

TEST(SimBlocksTest, BlockShapes)
{
    struct Case {
        const char* name;
        int bytes;
        int recordLength;
        bool newGeneration;
        std::vector<BlockShape> shapes;
    };
    // A block holds up to 72 data bytes but whole records where they fit: 7 of 10 bytes make 70. A
    // longer record is split, and the part value counts the full 72-byte pieces still to come,
    // this one included, with 0 on its last piece: 216 bytes give 3, 2, 0 and 100 bytes give 1, 0.
    // The old generation marks the last block by status 0xEF, the new one by sequence number 0. An
    // empty table still yields one block.
    const std::vector<Case> cases = {
        {"25 records of 10, old", 250, 10, false,
         {{70, 0xFF, 1, 0xFF}, {70, 0xFF, 2, 0xFF}, {70, 0xFF, 3, 0xFF}, {40, 0xFF, 4, 0xEF}}},
        {"25 records of 10, new", 250, 10, true,
         {{70, 0xFF, 1, 0xFF}, {70, 0xFF, 2, 0xFF}, {70, 0xFF, 3, 0xFF}, {40, 0xFF, 0, 0xFF}}},
        {"records of 72", 144, 72, false, {{72, 0xFF, 1, 0xFF}, {72, 0xFF, 2, 0xEF}}},
        {"two records of 100", 200, 100, false,
         {{72, 1, 1, 0xFF}, {28, 0, 2, 0xFF}, {72, 1, 3, 0xFF}, {28, 0, 4, 0xEF}}},
        {"a record of 144", 144, 144, false, {{72, 2, 1, 0xFF}, {72, 0, 2, 0xEF}}},
        {"a record of 216, new", 216, 216, true, {{72, 3, 1, 0xFF}, {72, 2, 2, 0xFF}, {72, 0, 0, 0xFF}}},
        {"one block of 60", 60, 12, false, {{60, 0xFF, 1, 0xEF}}},
        {"one block of 60, new", 60, 12, true, {{60, 0xFF, 0, 0xFF}}},
        {"an empty table", 0, 10, false, {{0, 0xFF, 1, 0xEF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray image = Image(c.bytes);
        const QVector<QByteArray> blocks = ReplyBlocks(42, image, c.recordLength, c.newGeneration);
        EXPECT_EQ(Shapes(blocks), c.shapes);
        // Every block is message 42 of class 1, its data bytes follow on, 0xFF behind them.
        QByteArray joined;
        for (const QByteArray& b : blocks) {
            EXPECT_EQ(std::uint8_t(b[0]), 1);
            EXPECT_EQ(std::uint8_t(b[1]), 42);
            const int len = std::uint8_t(b[6]);
            joined.append(b.mid(8, len));
            EXPECT_EQ(b.mid(8 + len), QByteArray(72 - len, char(0xFF)));
        }
        EXPECT_EQ(joined, image);
    }
}

TEST(SimBlocksTest, ManyBlocksCountOnPast255)
{
    // Block 300 is 0x012C, so the high byte is 1 and the low byte 44.
    const QVector<QByteArray> blocks = ReplyBlocks(7, Image(300 * 72), 72, false);
    ASSERT_EQ(blocks.size(), 300);
    EXPECT_EQ(std::uint8_t(blocks[299][4]), 1);
    EXPECT_EQ(std::uint8_t(blocks[299][5]), 300 - 256);
}

TEST(SimBlocksTest, LinkOnCodes)
{
    // Kind -> wire code, the inverse of the tool's map; a kind without a code goes as it is.
    EXPECT_EQ(SystemKindCode(33), 163);
    EXPECT_EQ(SystemKindCode(30), 160);
    // The distance of 130 that fits 30 and 33 doesn't hold here: it would give 167.
    EXPECT_EQ(SystemKindCode(37), 179);
    EXPECT_EQ(SystemKindCode(1), 16);
    EXPECT_EQ(SystemKindCode(200), 200);
    // Family nibbles of the new generation.
    EXPECT_EQ(SystemFamilyNibble(5), 2);
    EXPECT_EQ(SystemFamilyNibble(17), 4);
    EXPECT_EQ(SystemFamilyNibble(30), 0);
    // Data version -> the value the system reports (bytes 9 and 10).
    EXPECT_EQ(SystemVersionValue(305), 153);
    EXPECT_EQ(SystemVersionValue(306), 154);
    EXPECT_EQ(SystemVersionValue(303), 151);
    // Versions 303, 305 and 306 are reported less 152, but older ones don't follow that: 210 would
    // give 58.
    EXPECT_EQ(SystemVersionValue(210), 139);
    EXPECT_EQ(SystemVersionValue(100), 133);
}

TEST(SimBlocksTest, CommandLine)
{
    SimConfig config;
    QString error;
    ASSERT_TRUE(ParseSimArguments({"tlm-sim", "--db", "x.tlm", "--listen", "127.0.0.1:0", "--takeover-port", "0",
                                   "--fault", "busy:141:2", "--fault", "delay-reply:96:500", "--fault",
                                   "other-user:10.1.2.3", "--fault", "corrupt-checksum:3", "--generation", "new"},
                                  &config, &error))
        << qPrintable(error);
    EXPECT_TRUE(config.tcp);
    // Port 0 asks the operating system for a free port, so it must come through as given. The file
    // port isn't on this line and keeps its default.
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.takeoverPort, 0);
    EXPECT_EQ(config.filePort, 5003);
    EXPECT_TRUE(config.newGeneration);
    EXPECT_EQ(config.faults.busy.value(141), 2);
    EXPECT_EQ(config.faults.delayReplyMs.value(96), 500);
    EXPECT_TRUE(config.faults.otherUser);
    EXPECT_EQ(config.faults.otherUserAddress, "10.1.2.3");
    EXPECT_EQ(config.faults.corruptChecksum, 3);

    // A serial line alone opens no TCP port.
    SimConfig serial;
    ASSERT_TRUE(ParseSimArguments({"tlm-sim", "--db", "x", "--serial", "/dev/null", "--modem"}, &serial, &error));
    EXPECT_FALSE(serial.tcp);
    EXPECT_TRUE(serial.modem);
    // Nor does a pty pair of its own.
    SimConfig pty;
    ASSERT_TRUE(ParseSimArguments({"tlm-sim", "--db", "x", "--pty", "/tmp/end", "--modem", "--line-dump", "/tmp"}, &pty,
                                  &error));
    EXPECT_FALSE(pty.tcp);
    EXPECT_TRUE(pty.modem);
    EXPECT_EQ(pty.ptyLink, "/tmp/end");
    EXPECT_EQ(pty.lineDumpDir, "/tmp");

    // In order: no database, a message number beyond one byte, an unknown fault, an address
    // without a port, an unknown generation, a modem without a line, two lines at once, and a
    // passcode of five digits.
    for (const QStringList& bad : {QStringList{"tlm-sim"}, QStringList{"tlm-sim", "--db", "x", "--fault", "busy:300:1"},
                                   QStringList{"tlm-sim", "--db", "x", "--fault", "explode"},
                                   QStringList{"tlm-sim", "--db", "x", "--listen", "nowhere"},
                                   QStringList{"tlm-sim", "--db", "x", "--generation", "middle"},
                                   QStringList{"tlm-sim", "--db", "x", "--modem"},
                                   QStringList{"tlm-sim", "--db", "x", "--serial", "/dev/null", "--pty", "/tmp/end"},
                                   QStringList{"tlm-sim", "--db", "x", "--passcode", "12345"}}) {
        SCOPED_TRACE(qPrintable(bad.join(' ')));
        SimConfig c;
        EXPECT_FALSE(ParseSimArguments(bad, &c, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
}  // namespace tlm::sim

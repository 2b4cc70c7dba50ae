// The simulator's serial side over a pty pair, seen from a bare port: bids and frames in
// both generations, damaged frames, the checksum fault, program-file payloads, and the
// modem stand-in's AT dialogue.

#include "sim/SimTestClient.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tlm::test {
namespace {

class SimSerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = SimProcess::MakeCustomerFile(m_dir.path());
        ASSERT_FALSE(m_db.isEmpty());
    }

    void StartAndOpen(const QStringList& args = {})
    {
        ASSERT_TRUE(m_sim.StartSerial(m_db, args)) << qPrintable(m_sim.LastError());
        ASSERT_TRUE(m_port.Open(m_sim.ToolDevice()));
    }

    // The next non-empty line from the modem.
    QByteArray ModemLine()
    {
        for (int i = 0; i < 4; ++i) {
            const QByteArray line = m_port.ReadUntil('\n').trimmed();
            if (!line.isEmpty())
                return line;
        }
        return {};
    }

    QTemporaryDir m_dir;
    QString m_db;
    SimProcess m_sim;
    SerialTestPort m_port;
};

TEST_F(SimSerialTest, LinkOnOldGeneration)
{
    StartAndOpen({"--passcode", "4321"});
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(254, 1))) << qPrintable(m_sim.Log());
    const QByteArray frame = m_port.ReadFrameAfterBid();
    ASSERT_EQ(frame.size(), 85) << qPrintable(m_sim.Log());
    EXPECT_EQ(Hex(frame.left(23)), "02 00 50 01 fe 01 f0 00 01 0c e1 a0 03 05 01 34 33 32 31 ff 01 35 ff");
    EXPECT_EQ(frame, SerialTestPort::Frame(frame.mid(3, 80)));  // checksum and ETX
    EXPECT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kAck)));
}

TEST_F(SimSerialTest, LinkOnNewGenerationCarriesTheFamilyInTheStatus)
{
    StartAndOpen({"--generation", "new", "--system-kind", "5"});
    // The tool's first request may still be in the old generation's form.
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(254, 1)));
    const QByteArray reply = m_port.ReceiveFrame();
    ASSERT_EQ(reply.size(), 80) << qPrintable(m_sim.Log());
    EXPECT_EQ(Hex(reply.left(8)), "01 fe 01 f0 00 00 0c 21");

    // Later answers use the new generation's codes: a table it has not answers seq 0, low nibble 0.
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(141, 0xFF, true)));
    const QByteArray noMmc = m_port.ReceiveFrame();
    ASSERT_EQ(noMmc.size(), 80);
    EXPECT_EQ(std::uint8_t(noMmc[5]), 0);
    EXPECT_EQ(std::uint8_t(noMmc[7]) & 0x0F, 0);
}

TEST_F(SimSerialTest, DamagedFramesAreAnsweredNak)
{
    StartAndOpen();
    const QByteArray good = SerialTestPort::Frame(RequestBytes(255));
    QByteArray badChecksum = good;
    badChecksum[good.size() - 2] = char(badChecksum[good.size() - 2] ^ 1);
    QByteArray noEtx = good;
    noEtx[good.size() - 1] = 0x04;
    for (const QByteArray& bad : {badChecksum, noEtx}) {
        ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kEnq)));
        ASSERT_EQ(m_port.ReadByte(), SerialTestPort::kAck);
        ASSERT_TRUE(m_port.Write(bad));
        EXPECT_EQ(m_port.ReadByte(), SerialTestPort::kNak);
    }
    // Garbage before STX is skipped; the good frame is taken and the keep-alive answered.
    ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kEnq)));
    ASSERT_EQ(m_port.ReadByte(), SerialTestPort::kAck);
    ASSERT_TRUE(m_port.Write(QByteArray("\x11\x22", 2) + good));
    EXPECT_EQ(m_port.ReadByte(), SerialTestPort::kAck);
    const QByteArray reply = m_port.ReceiveFrame();
    ASSERT_EQ(reply.size(), 80);
    EXPECT_EQ(Hex(reply.left(8)), "01 ff ff f0 00 01 00 e1");
}

TEST_F(SimSerialTest, CorruptedFramesAreSentAgainAfterNak)
{
    StartAndOpen({"--fault", "corrupt-checksum:2"});
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(254, 1)));
    for (int i = 0; i < 2; ++i) {
        const QByteArray frame = m_port.ReadFrameAfterBid();
        ASSERT_EQ(frame.size(), 85);
        EXPECT_NE(frame, SerialTestPort::Frame(frame.mid(3, 80)));
        ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kNak)));
    }
    const QByteArray reply = m_port.ReceiveFrame();
    ASSERT_EQ(reply.size(), 80);
    EXPECT_EQ(std::uint8_t(reply[7]), 0xE1);
}

TEST_F(SimSerialTest, ProgramFileMessagesReachTheFileStorage)
{
    StartAndOpen();
    ASSERT_TRUE(m_port.SendFrame(QByteArray::fromHex("fa12ffff0001ffef")));
    const QByteArray record = m_port.ReceiveFrame();
    ASSERT_EQ(record.size(), 172) << qPrintable(m_sim.Log());
    EXPECT_EQ(std::uint8_t(record[1]), 18);
    EXPECT_EQ(std::uint8_t(record[7]), 0xEF);
}

TEST_F(SimSerialTest, ModemDialogue)
{
    StartAndOpen({"--modem"});
    // Before the dial nothing but AT commands is understood: a bid goes unanswered.
    for (const char* command : {"ATZ0", "ATS6=0", "ATQ0V1E0"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(m_port.Write(QByteArray(command) + "\r\n"));
        EXPECT_EQ(ModemLine(), "OK");
    }
    ASSERT_TRUE(m_port.Write("ATDT0123,45\r\n"));
    EXPECT_EQ(ModemLine(), "CONNECT 19200");

    ASSERT_TRUE(m_port.SendFrame(RequestBytes(254, 1))) << qPrintable(m_sim.Log());
    EXPECT_EQ(m_port.ReceiveFrame().size(), 80);

    // The escape with its guard times, then hanging up.
    m_port.ReadByte(600);
    ASSERT_TRUE(m_port.Write("+++"));
    EXPECT_EQ(ModemLine(), "OK");
    ASSERT_TRUE(m_port.Write("ATH\r\n"));
    EXPECT_EQ(ModemLine(), "OK");
}

TEST_F(SimSerialTest, ModemHangsUpAfterTheLogOff)
{
    StartAndOpen({"--modem"});
    ASSERT_TRUE(m_port.Write("ATDT1\r\n"));
    ASSERT_EQ(ModemLine(), "CONNECT 19200");
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(254, 0)));
    EXPECT_EQ(ModemLine(), "NO CARRIER");
    ASSERT_TRUE(m_port.Write("ATZ0\r\n"));
    EXPECT_EQ(ModemLine(), "OK");
}

TEST_F(SimSerialTest, ModemDialFault)
{
    StartAndOpen({"--modem", "--fault", "dial-reply:BUSY"});
    ASSERT_TRUE(m_port.Write("ATDT1\r\n"));
    EXPECT_EQ(ModemLine(), "BUSY");
    // Still in command mode.
    ASSERT_TRUE(m_port.Write("AT\r\n"));
    EXPECT_EQ(ModemLine(), "OK");
}

}  // namespace
}  // namespace tlm::test

// The simulator's serial side over a pty pair, seen from a bare port: bids and frames in
// both generations, damaged frames, the checksum fault, program-file payloads, and the
// modem stand-in's AT dialogue.

#include "sim/SimTestClient.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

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
    // A length beyond any message is refused as soon as it is read.
    const QByteArray tooLong = QByteArray::fromHex("028000");
    for (const QByteArray& bad : {badChecksum, noEtx, tooLong}) {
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

// A paced line carries no byte faster than its rate, either way: every byte this end reads
// reaches it no sooner than what it answers was written here, plus the line time of that
// and of every byte between. The answers come at once, so only the rate holds them back.
TEST_F(SimSerialTest, APacedLineCarriesNoByteFasterThanItsRate)
{
    constexpr int kBaud = 4800;
    StartAndOpen({"--line-rate", QString::number(kBaud)});
    using Clock = std::chrono::steady_clock;
    const auto lineTime = [](int bytes) { return std::chrono::duration<double, std::nano>(bytes * 1e10 / kBaud); };
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double, std::nano>(Clock::now() - t); };

    // The tool's bid: the ENQ crosses, then the ACK.
    const Clock::time_point bid = Clock::now();
    ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kEnq)));
    ASSERT_EQ(m_port.ReadByte(), SerialTestPort::kAck);
    EXPECT_GE(since(bid), lineTime(2));

    // The tool's frame, written at once: all of it crosses before the ACK can.
    const QByteArray frame = SerialTestPort::Frame(RequestBytes(254, 1));
    const Clock::time_point sent = Clock::now();
    ASSERT_TRUE(m_port.Write(frame));
    ASSERT_EQ(m_port.ReadByte(), SerialTestPort::kAck) << qPrintable(m_sim.Log());
    EXPECT_GE(since(sent), lineTime(int(frame.size()) + 1));
    ASSERT_EQ(m_port.ReadByte(), SerialTestPort::kEnq);
    EXPECT_GE(since(sent), lineTime(int(frame.size()) + 2));

    // The system's frame after the bid's ACK: byte k no sooner than k + 2 byte times.
    const Clock::time_point acked = Clock::now();
    ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kAck)));
    QByteArray reply;
    while (reply.size() < 85) {
        const int b = m_port.ReadByte();
        ASSERT_GE(b, 0) << "after " << reply.size() << " bytes";
        EXPECT_GE(since(acked), lineTime(int(reply.size()) + 2)) << "byte " << reply.size();
        reply.append(char(b));
    }
    EXPECT_EQ(reply, SerialTestPort::Frame(reply.mid(3, 80)));
    EXPECT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kAck)));
}

// The simulator's own pty pair: the tool's end at the link, raw, still there after the
// tool closed it once; with --line-dump every byte of each way is in its file, in order.
TEST_F(SimSerialTest, OwnPtyPairDumpsEveryByteOfTheLine)
{
    const QString link = m_dir.filePath(QStringLiteral("tool-end"));
    QProcess sim;
    sim.start(SimProcess::Program(), {"--db", m_db, "--pty", link, "--line-dump", m_dir.path()});
    ASSERT_TRUE(sim.waitForStarted(5000));
    while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
    }
    ASSERT_EQ(sim.readLine().trimmed(), "READY") << sim.readAllStandardError().constData();

    const QByteArray enq(1, SerialTestPort::kEnq), ack(1, SerialTestPort::kAck);
    QByteArray fromTool, toTool;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        SerialTestPort port;
        ASSERT_TRUE(port.Open(link));
        ASSERT_TRUE(port.SendFrame(RequestBytes(255)));
        const QByteArray reply = port.ReceiveFrame();
        ASSERT_EQ(reply.size(), 80);
        fromTool += enq + SerialTestPort::Frame(RequestBytes(255)) + ack + ack;
        toTool += ack + ack + enq + SerialTestPort::Frame(reply);
    }
    sim.closeWriteChannel();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().constData();
    EXPECT_FALSE(QFile::exists(link));

    const auto dump = [this](const char* name) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(Hex(dump("tool-to-system.raw")), Hex(fromTool));
    EXPECT_EQ(Hex(dump("system-to-tool.raw")), Hex(toTool));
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

TEST_F(SimSerialTest, LongReplyNewGeneration)
{
    ASSERT_TRUE(FillNumberingPlan(m_db, 200));  // 28 blocks of 70 bytes and one of 40
    StartAndOpen({"--generation", "new"});
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(118, 0xFF, true)));
    QByteArray data;
    for (int k = 1; k <= 24; ++k) {
        const QByteArray block = m_port.ReceiveFrame();
        ASSERT_EQ(block.size(), 80) << k << qPrintable(m_sim.Log());
        EXPECT_EQ(Hex(block.left(8)), Hex(MessageBytes(118, 0xFF, 0xF0, k, 0xFF).left(6)) + " 46 ff");
        data += block.mid(8, 70);
    }
    // The system waits for the acknowledgement of block 24 before it bids again.
    EXPECT_EQ(m_port.ReadByte(300), -1);
    ASSERT_TRUE(m_port.SendFrame(AckBytes(118, true)));
    for (int k = 25; k <= 29; ++k) {
        const QByteArray block = m_port.ReceiveFrame();
        ASSERT_EQ(block.size(), 80) << k;
        data += block.mid(8, std::uint8_t(block[6]));
        if (k == 29) {
            EXPECT_EQ(Hex(block.left(8)), "01 76 ff f0 00 00 28 ff");  // the last: seq 0
        }
    }
    EXPECT_EQ(data.size(), 2000);
    ASSERT_TRUE(m_port.SendFrame(AckBytes(118, true)));
}

TEST_F(SimSerialTest, UploadAcknowledgementsEchoTheBlock)
{
    StartAndOpen({"--generation", "new"});
    const QByteArray image = QByteArray::fromHex("0001") + "301 301 ";
    // The acknowledgement repeats the message id and byte 2 and carries status 1.
    ASSERT_TRUE(m_port.SendFrame(MessageBytes(118, 1, 0xF1, 1, 0xFF, image.left(6))));
    EXPECT_EQ(Hex(m_port.ReceiveFrame().left(8)), "01 76 01 f0 00 00 00 01");
    ASSERT_TRUE(m_port.SendFrame(MessageBytes(118, 0, 0xF1, 0, 0xFF, image.mid(6))));
    EXPECT_EQ(Hex(m_port.ReceiveFrame().left(8)), "01 76 00 f0 00 00 00 01") << qPrintable(m_sim.Log());
    Database db;
    ASSERT_TRUE(db.Open(m_db, true));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 1")).toString().trimmed(),
              "301");
}

TEST_F(SimSerialTest, ACutLineFallsSilent)
{
    ASSERT_TRUE(FillNumberingPlan(m_db, 50));
    StartAndOpen({"--fault", "cut-after-blocks:2"});
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(118)));
    EXPECT_EQ(m_port.ReceiveFrame().size(), 80);
    EXPECT_EQ(m_port.ReceiveFrame().size(), 80);
    EXPECT_EQ(m_port.ReadByte(500), -1);
    // Not even a bid is answered any more.
    ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kEnq)));
    EXPECT_EQ(m_port.ReadByte(500), -1);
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
    // Back in command mode: a bid is no longer answered, a command is.
    m_port.ReadByte(300);
    ASSERT_TRUE(m_port.Write(QByteArray(1, SerialTestPort::kEnq)));
    EXPECT_EQ(m_port.ReadByte(300), -1);
    ASSERT_TRUE(m_port.Write("ATZ0\r\n"));
    EXPECT_EQ(ModemLine(), "OK");
}

TEST_F(SimSerialTest, ACutCallEndsWithNoCarrier)
{
    ASSERT_TRUE(FillNumberingPlan(m_db, 50));
    StartAndOpen({"--modem", "--fault", "cut-after-blocks:1"});
    ASSERT_TRUE(m_port.Write("ATDT1\r\n"));
    ASSERT_EQ(ModemLine(), "CONNECT 19200");
    ASSERT_TRUE(m_port.SendFrame(RequestBytes(118)));
    EXPECT_EQ(m_port.ReceiveFrame().size(), 80);
    EXPECT_EQ(ModemLine(), "NO CARRIER");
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

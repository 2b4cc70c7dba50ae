// The simulator over TCP, seen from a bare socket: link on and its system information,
// data requests, uploads, the other user and the take-over, and the faults.

#include "sim/SimTestClient.h"
#include "support/SimProcess.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tlm::test {
namespace {

class SimTcpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = SimProcess::MakeCustomerFile(m_dir.path());
        ASSERT_FALSE(m_db.isEmpty());
    }

    void FillNumberingPlan(int count) { ASSERT_TRUE(tlm::test::FillNumberingPlan(m_db, count)); }

    // The rows of table 724 as "port:number" texts.
    QStringList NumberingPlanRows()
    {
        Database db;
        EXPECT_TRUE(db.Open(m_db, true));
        QStringList rows;
        db.ReadRows(QStringLiteral("SELECT port_no, tenant1_no FROM \"724\" ORDER BY rowid"), {},
                    [&](const QueryRow& row) { rows << row.Text(0) + ":" + row.Text(1).trimmed(); });
        return rows;
    }

    // Reads data blocks until one with status 0xEF or until count blocks; their data joined.
    QByteArray ReadBlocks(int count, QVector<QByteArray>* blocks)
    {
        QByteArray data;
        for (int i = 0; i < count; ++i) {
            const QByteArray block = m_client.ReadMessage();
            if (block.size() != 80)
                break;
            blocks->append(block);
            data.append(block.mid(8, std::uint8_t(block[6])));
            if (std::uint8_t(block[7]) == 0xEF)
                break;
        }
        return data;
    }

    // Starts the simulator and connects a client to its main port.
    void StartAndConnect(const QStringList& args = {})
    {
        ASSERT_TRUE(m_sim.Start(m_db, args)) << qPrintable(m_sim.LastError());
        ASSERT_TRUE(m_client.Connect(m_sim.Port())) << qPrintable(m_sim.Log());
    }

    QTemporaryDir m_dir;
    QString m_db;
    SimProcess m_sim;
    SimTestClient m_client;
};

TEST_F(SimTcpTest, LinkOnAnswersWithTheSystemInformation)
{
    StartAndConnect({"--passcode", "1234", "--lockout-limit", "3", "--system-kind", "33", "--country", "7"});
    ASSERT_TRUE(m_client.Send(RequestBytes(254, 1)));
    const QByteArray reply = m_client.ReadMessage();
    ASSERT_EQ(reply.size(), 80) << qPrintable(m_sim.Log());
    // 254, sub 1, accepted (old codes on the LAN), 12 data bytes: kind code 163 (kind 33),
    // version 3.05, country 7, passcode, lock-out 3, version value 1/53, mode flag unset.
    EXPECT_EQ(Hex(reply.left(20)), "01 fe 01 f0 00 01 0c e1 a3 03 05 07 31 32 33 34 03 01 35 ff");
    EXPECT_EQ(reply.mid(20), QByteArray(60, char(0xFF)));
}

TEST_F(SimTcpTest, WithoutPasscodeTheRecordLeavesItUnset)
{
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(RequestBytes(254, 1)));
    const QByteArray reply = m_client.ReadMessage();
    ASSERT_EQ(reply.size(), 80);
    // The template's header: kind 30 (code 160), country 1, version 3.05.
    EXPECT_EQ(Hex(reply.mid(8, 12)), "a0 03 05 01 ff ff ff ff ff 01 35 ff");
}

TEST_F(SimTcpTest, TheFilesSystemTableGivesVersionPasscodeLockOutAndMode)
{
    {
        Database db;
        ASSERT_TRUE(db.Open(m_db));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"20000\" VALUES (34, 4, 2, 9, ' 987', 5, 1, 53, 1)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET system_id = 35, country_id = 2, major = 3, minor = 3")));
    }
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(RequestBytes(254, 1)));
    const QByteArray reply = m_client.ReadMessage();
    ASSERT_EQ(reply.size(), 80);
    // Kind and country from db_info (35 -> code 177, 2), data version 3.03 -> value 151;
    // software version, passcode, lock-out and mode flag from table 20000.
    EXPECT_EQ(Hex(reply.mid(8, 12)), "b1 04 02 02 39 38 37 20 05 01 33 01");
}

TEST_F(SimTcpTest, RefusalsOfTheLinkOn)
{
    struct Case {
        const char* fault;
        int status;
    };
    for (const Case& c : {Case{"deny-logon", 0xE2}, Case{"other-user", 0xEA}, Case{"busy:254:1", 0xE3},
                          Case{"no-mmc:254", 0xE0}}) {
        SCOPED_TRACE(c.fault);
        m_client.Close();
        StartAndConnect({"--fault", c.fault});
        if (QString::fromLatin1(c.fault) == QLatin1String("other-user"))
            ASSERT_EQ(m_client.ReadMessage().size(), 80);  // the notice on connecting
        ASSERT_TRUE(m_client.Send(RequestBytes(254, 1)));
        const QByteArray reply = m_client.ReadMessage();
        ASSERT_EQ(reply.size(), 80);
        EXPECT_EQ(std::uint8_t(reply[1]), 254);
        EXPECT_EQ(std::uint8_t(reply[7]), c.status);
    }
}

TEST_F(SimTcpTest, ATableTheSystemHasNotAnswersNoMmc)
{
    StartAndConnect({"--fault", "no-mmc:141"});
    ASSERT_TRUE(m_client.Send(RequestBytes(141)));
    const QByteArray reply = m_client.ReadMessage();
    ASSERT_EQ(reply.size(), 80);
    EXPECT_EQ(Hex(reply.left(8)), "01 8d ff f0 00 01 00 e0");
}

TEST_F(SimTcpTest, AnEmptyReplyIsTheDoneStatusAlone)
{
    // The numbering plan has rows, but the answer carries none of them.
    FillNumberingPlan(20);
    StartAndConnect({"--fault", "empty-reply:118"});
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    const QByteArray reply = m_client.ReadMessage();
    ASSERT_EQ(reply.size(), 80);
    EXPECT_EQ(Hex(reply.left(8)), "01 76 ff f0 00 01 00 e1");
    // Other messages are answered as ever.
    ASSERT_TRUE(m_client.Send(RequestBytes(145)));
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[1]), 145);
}

TEST_F(SimTcpTest, ALongReplyWaitsForTheAcknowledgementEvery24Blocks)
{
    FillNumberingPlan(200);  // 2000 bytes: 28 blocks of 70 and one of 40
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    QVector<QByteArray> blocks;
    QByteArray data = ReadBlocks(24, &blocks);
    ASSERT_EQ(blocks.size(), 24) << qPrintable(m_sim.Log());
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(Hex(blocks[k].left(8)), Hex(MessageBytes(118, 0xFF, 0xF0, k + 1, 0xFF).left(6)) + " 46 ff");
    }
    // Nothing more before the acknowledgement.
    EXPECT_TRUE(m_client.ReadMessage(300).isEmpty());
    ASSERT_TRUE(m_client.Send(AckBytes(118)));
    data += ReadBlocks(10, &blocks);
    ASSERT_EQ(blocks.size(), 29);
    EXPECT_EQ(Hex(blocks.last().left(8)), "01 76 ff f0 00 1d 28 ef");
    ASSERT_EQ(data.size(), 2000);
    // Record 1: port 1 as a word, then the number texts.
    EXPECT_EQ(Hex(data.left(10)), "00 01 32 30 31 20 32 30 31 20");
    EXPECT_EQ(Hex(data.mid(1990, 6)), "00 c8 34 30 30 20");
    // After the last block's acknowledgement the next request is answered as usual.
    ASSERT_TRUE(m_client.Send(AckBytes(118)));
    ASSERT_TRUE(m_client.Send(RequestBytes(255)));
    EXPECT_EQ(Hex(m_client.ReadMessage().left(8)), "01 ff ff f0 00 01 00 e1");
}

TEST_F(SimTcpTest, AMemoryDumpStartsAtTheAddressAsked)
{
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(MessageBytes(237, 0xFF, 0xF0, 1, 0xEF, QByteArray("00001A00"))));
    // A page of 1024 bytes: 32 records, each its address and 32 bytes as 64 hex digits.
    QVector<QByteArray> blocks;
    QByteArray data = ReadBlocks(24, &blocks);
    ASSERT_TRUE(m_client.Send(AckBytes(237)));  // the acknowledgement every 24 blocks
    data += ReadBlocks(8, &blocks);
    ASSERT_EQ(data.size(), 32 * 72) << qPrintable(m_sim.Log());
    EXPECT_EQ(data.left(8), QByteArray("00001A00"));
    EXPECT_EQ(data.mid(8, 2), QByteArray::number(0x1A00 * 7 % 251, 16).rightJustified(2, '0').toUpper());
    EXPECT_EQ(data.mid(70, 2), QByteArray::number((0x1A00 + 31) * 7 % 251, 16).rightJustified(2, '0').toUpper());
    EXPECT_EQ(data.mid(72, 8), QByteArray("00001A20"));
    EXPECT_EQ(data.mid(31 * 72, 8), QByteArray("00001DE0"));
    for (int r = 0; r < 32; ++r) {
        const QByteArray bytes = data.mid(r * 72 + 8, 64);
        for (const char c : bytes)
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << "record " << r << ": " << bytes.constData();
    }
}

TEST_F(SimTcpTest, ANewRequestDropsAnAnswerWaitingForItsAcknowledgement)
{
    FillNumberingPlan(200);
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    QVector<QByteArray> blocks;
    ReadBlocks(24, &blocks);
    ASSERT_EQ(blocks.size(), 24);
    ASSERT_TRUE(m_client.Send(RequestBytes(141)));
    const QByteArray reply = m_client.ReadMessage();
    EXPECT_EQ(std::uint8_t(reply[1]), 141);
    EXPECT_EQ(std::uint8_t(reply[7]), 0xEF);
}

TEST_F(SimTcpTest, UploadBlocksAreAcknowledgedAndStored)
{
    FillNumberingPlan(3);
    StartAndConnect();
    // 25 records of 10 bytes in blocks of 70, 70, 70 and 40; the first block comes twice (its
    // acknowledgement was lost) and is taken once.
    QByteArray image;
    for (int port = 1; port <= 25; ++port)
        image += QByteArray(1, 0) + char(port) + "5" + QByteArray::number(port).rightJustified(2, '0') + "     ";
    ASSERT_EQ(image.size(), 250);
    const QVector<QByteArray> blocks{
        MessageBytes(118, 0xFF, 0xF1, 1, 0xFF, image.mid(0, 70)),
        MessageBytes(118, 0xFF, 0xF1, 1, 0xFF, image.mid(0, 70)),
        MessageBytes(118, 0xFF, 0xF1, 2, 0xFF, image.mid(70, 70)),
        MessageBytes(118, 0xFF, 0xF1, 3, 0xFF, image.mid(140, 70)),
        MessageBytes(118, 0xFF, 0xF1, 4, 0xEF, image.mid(210, 40)),
    };
    for (const QByteArray& block : blocks) {
        ASSERT_TRUE(m_client.Send(block));
        EXPECT_EQ(Hex(m_client.ReadMessage().left(8)), "01 76 ff f0 00 01 00 e1") << qPrintable(m_sim.Log());
    }
    const QStringList rows = NumberingPlanRows();
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows.first(), "1:501");
    EXPECT_EQ(rows.last(), "25:525");
}

TEST_F(SimTcpTest, AnUploadTheSystemCannotStoreEndsWithNoMmc)
{
    // Message 99's table (432) is not in the system's file: the blocks are taken, the last
    // one refused.
    {
        Database db;
        ASSERT_TRUE(db.Open(m_db));
        ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE IF EXISTS \"432\"")));
    }
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(MessageBytes(99, 0xFF, 0xF2, 1, 0xFF, QByteArray(72, 'x'))));
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[7]), 0xE1);
    ASSERT_TRUE(m_client.Send(MessageBytes(99, 0xFF, 0xF2, 2, 0xEF, QByteArray(8, 'x'))));
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[7]), 0xE0);
}

TEST_F(SimTcpTest, AnotherToolIsToldAndCanTakeOver)
{
    StartAndConnect();
    ASSERT_TRUE(m_client.Send(RequestBytes(254, 1)));
    ASSERT_EQ(std::uint8_t(m_client.ReadMessage()[7]), 0xE1);

    // A second tool gets the notice with the first one's address.
    SimTestClient second;
    ASSERT_TRUE(second.Connect(m_sim.Port()));
    EXPECT_EQ(Hex(second.ReadMessage().left(12)), "01 fe ff f0 00 01 04 ea 7f 00 00 01");
    second.Close();

    // It takes over on the take-over port: the first is logged off by the system.
    SimTestClient takeover;
    ASSERT_TRUE(takeover.Connect(m_sim.TakeoverPort()));
    ASSERT_TRUE(takeover.Send(RequestBytes(254, 0)));
    EXPECT_EQ(Hex(m_client.ReadMessage().left(8)), "01 fe 00 f0 00 01 00 ef");
    ASSERT_TRUE(takeover.Send(RequestBytes(254, 1)));
    EXPECT_EQ(std::uint8_t(takeover.ReadMessage()[7]), 0xE1);
}

TEST_F(SimTcpTest, ASimulatedOtherUserLeavesAtTheTakeOver)
{
    StartAndConnect({"--fault", "other-user"});
    EXPECT_EQ(Hex(m_client.ReadMessage().left(12)), "01 fe ff f0 00 01 04 ea 0a 00 00 07");
    m_client.Close();
    SimTestClient takeover;
    ASSERT_TRUE(takeover.Connect(m_sim.TakeoverPort()));
    ASSERT_TRUE(takeover.Send(RequestBytes(254, 0)));
    ASSERT_TRUE(takeover.Send(RequestBytes(254, 1)));
    EXPECT_EQ(std::uint8_t(takeover.ReadMessage()[7]), 0xE1);
    // A tool that connects later hears of the one linked now.
    ASSERT_TRUE(m_client.Connect(m_sim.Port()));
    EXPECT_EQ(Hex(m_client.ReadMessage().mid(7, 5)), "ea 7f 00 00 01");
}

TEST_F(SimTcpTest, BusyAnswersRunOutThenTheRequestIsServed)
{
    StartAndConnect({"--fault", "busy:141:2"});
    for (int status : {0xE3, 0xE3, 0xEF}) {
        ASSERT_TRUE(m_client.Send(RequestBytes(141)));
        const QByteArray reply = m_client.ReadMessage();
        ASSERT_EQ(reply.size(), 80);
        EXPECT_EQ(std::uint8_t(reply[7]), status);
    }
}

TEST_F(SimTcpTest, DroppedAndDelayedReplies)
{
    StartAndConnect({"--fault", "drop-reply:141", "--fault", "delay-reply:118:1500"});
    ASSERT_TRUE(m_client.Send(RequestBytes(141)));
    EXPECT_TRUE(m_client.ReadMessage(500).isEmpty());
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    EXPECT_TRUE(m_client.ReadMessage(300).isEmpty());
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[1]), 118);
    // Other messages are answered at once.
    ASSERT_TRUE(m_client.Send(RequestBytes(255)));
    EXPECT_EQ(m_client.ReadMessage(1000).size(), 80);
}

TEST_F(SimTcpTest, TheLineIsCutAfterTheGivenBlocks)
{
    FillNumberingPlan(50);  // 8 blocks
    StartAndConnect({"--fault", "cut-after-blocks:3"});
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    QVector<QByteArray> blocks;
    ReadBlocks(8, &blocks);
    EXPECT_EQ(blocks.size(), 3);
    EXPECT_TRUE(m_client.WaitClosed());
    // The fault is used up: a new connection gets whole replies.
    ASSERT_TRUE(m_client.Connect(m_sim.Port()));
    ASSERT_TRUE(m_client.Send(RequestBytes(118)));
    blocks.clear();
    EXPECT_EQ(ReadBlocks(8, &blocks).size(), 500) << qPrintable(m_sim.Log());
}

TEST_F(SimTcpTest, MessagesSplitOrJoinedOnTheWire)
{
    StartAndConnect();
    // One message in two pieces, then two messages in one piece.
    const QByteArray keepAlive = RequestBytes(255);
    ASSERT_TRUE(m_client.Send(keepAlive.left(30)));
    EXPECT_TRUE(m_client.ReadMessage(200).isEmpty());
    ASSERT_TRUE(m_client.Send(keepAlive.mid(30)));
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[1]), 255);
    ASSERT_TRUE(m_client.Send(RequestBytes(255) + RequestBytes(141)));
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[1]), 255);
    EXPECT_EQ(std::uint8_t(m_client.ReadMessage()[1]), 141);
}

TEST_F(SimTcpTest, TheProgramFilePortAnswersTheList)
{
    StartAndConnect();
    SimTestClient files;
    ASSERT_TRUE(files.Connect(m_sim.FilePort()));
    ASSERT_TRUE(files.Send(QByteArray::fromHex("fa12ffff0001ffef")));
    const QByteArray record = files.Read(172);
    ASSERT_EQ(record.size(), 172) << qPrintable(m_sim.Log());
    EXPECT_EQ(std::uint8_t(record[1]), 18);
    EXPECT_EQ(std::uint8_t(record[7]), 0xEF);
}

}  // namespace
}  // namespace tlm::test

// The simulator over TCP, seen from a bare socket: link on and its system information,
// data requests, uploads, the other user and the take-over, and the faults.

#include "sim/SimTestClient.h"
#include "support/SimProcess.h"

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

}  // namespace
}  // namespace tlm::test

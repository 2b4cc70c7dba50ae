// The verified upload end to end against the simulated system over loopback TCP: the tables
// go up, come back through the link into the work database and read "Same"; a refused table
// and a connection cut mid-reply. Timers are scaled down and a watchdog ends a hung run.

#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "platform/Database.h"
#include "support/AppFixture.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"
#include "transfer/TransferList.h"
#include "transfer/Verify.h"
#include "transfer/VerifyWindowStandIn.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Vf42");
constexpr int kPorts = 120;  // 120 records of 6 bytes: a reply of 10 blocks

class VerifySimTest : public AppFixture, public ProgressWindow {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gServiceCallHook = nullptr;
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingTimerScale, QStringLiteral("5"));
        m_simFile = SimProcess::MakeCustomerFile(UserDir());
        ASSERT_FALSE(m_simFile.isEmpty());
        m_file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(QFile::copy(TemplatePath(true), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        SeedFile();
        m_log = UserDir() + QStringLiteral("/Verify.txt");
        gVerifyLogPath = m_log;
        gCommLogOn = false;
        gOnLine = false;
        gNewProtocol = false;
        gFirstReply = true;
    }
    void TearDown() override
    {
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        m_sim.Stop();
        gVerifyLogPath.clear();
        gLinkKind = 0;
        gIpAddr.clear();
        gOnLine = false;
        ForgetLinkedSystemPasscode();
        AppFixture::TearDown();
    }

    void SeedFile()
    {
        Database db;
        ASSERT_TRUE(db.Open(m_file));
        ASSERT_TRUE(db.BeginTransaction());
        for (int slot = 0; slot < 3; ++slot)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, ?, ?, 0, 0, 0)"), {slot, 10 + slot}));
        for (int port = 0; port < kPorts; ++port)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 1, 0, ?, ?)"), {port, port / 16, port % 16}));
        // Tenant passcodes of the file's own in place of the template's default ones.
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"201\" WHERE tenant_no IN (1, 2)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, 'Ab12'), (2, '3456')")));
        // A station pair left all unset: its Nulls come back as the unset values.
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"217\" DEFAULT VALUES")));
        // Unset options travel as 255.
        const QStringList options = db.ColumnNames(QStringLiteral("860"));
        for (int i = 0; i < 36; ++i) {
            const QString column = Database::QuoteIdentifier(options[i]);
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"860\" SET %1 = 255 WHERE %1 IS NULL").arg(column)));
        }
        ASSERT_TRUE(db.Commit());
    }

    // Linked to the simulator over TCP, on-line with the work database, then the file made
    // current for the upload.
    void LinkToSim(const QStringList& faults)
    {
        QStringList args{QStringLiteral("--passcode"), kPasscode, QStringLiteral("--system-kind"), QStringLiteral("30"),
                         QStringLiteral("--country"), QStringLiteral("1")};
        for (const QString& fault : faults)
            args << QStringLiteral("--fault") << fault;
        ASSERT_TRUE(m_sim.Start(m_simFile, args)) << qPrintable(m_sim.LastError());
        const QString section = SettingsKey(kSectionCommSetup);
        SaveRegString(RegRoot::LocalMachine, section, kSettingTcpPort, QString::number(m_sim.Port()));
        SaveRegString(RegRoot::LocalMachine, section, kSettingTakeoverPort, QString::number(m_sim.TakeoverPort()));
        gLinkKind = 2;
        gIpAddr = QStringLiteral("127.0.0.1");
        ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
        ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
        gOnLine = true;
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        gCustomerDb.Close();
        ASSERT_TRUE(gCustomerDb.Open(m_file));
        gDbPath = m_file;
        gTransferMode = 1;
        TreeItem tenants;
        tenants.msg_id = 135;
        tenants.mmc_no = 201;
        tenants.text = QStringLiteral("201 : Tenants");
        tenants.selected = 255;
        gSelectItems = {tenants};
    }

    SimProcess m_sim;
    QString m_simFile;
    QString m_file;
    QString m_log;
};

TEST_F(VerifySimTest, TablesSentToTheSystemComeBackTheSame)
{
    Watchdog watchdog(std::chrono::seconds(90));
    LinkToSim({});
    UploadAndVerify(Controls());

    // 144 cards, 145 ports, 118 plan (empty in the file), 141 options, 18 station pairs,
    // 135 tenants.
    ASSERT_EQ(gTransferList, (QVector<std::uint8_t>{144, 145, 118, 141, 18, 135})) << qPrintable(m_sim.Log());
    EXPECT_EQ(Result(0), QStringLiteral("Same"));
    EXPECT_EQ(Result(1), QStringLiteral("Same"));
    EXPECT_EQ(Result(2), QStringLiteral("No Data"));
    EXPECT_EQ(Result(3), QStringLiteral("Same"));
    EXPECT_EQ(Result(4), QStringLiteral("Same"));
    EXPECT_EQ(Result(5), QStringLiteral("Same"));
    QFile log(m_log);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[Msg ID : 135][MMC No : 0201] Verifying result is same.\r\n"));
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(gMainState, 4);
    EXPECT_EQ(cmdCancel->text(), QStringLiteral("Close"));

    // The work database holds what the system gave back.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"9991\"")).toInt(), kPorts);
}

TEST_F(VerifySimTest, ATableTheSystemWontGiveBackIsNotSame)
{
    Watchdog watchdog(std::chrono::seconds(90));
    LinkToSim({QStringLiteral("no-mmc:135")});
    UploadAndVerify(Controls());
    EXPECT_EQ(Result(5), QStringLiteral("Not Same")) << qPrintable(m_sim.Log());
    EXPECT_EQ(Result(0), QStringLiteral("Same"));
    EXPECT_TRUE(gOnLine);
}

TEST_F(VerifySimTest, AConnectionCutMidReplyTakesTheLinkDownWithoutALog)
{
    Watchdog watchdog(std::chrono::seconds(90));
    LinkToSim({QStringLiteral("cut-after-blocks:3")});
    UploadAndVerify(Controls());
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
    EXPECT_FALSE(QFile::exists(m_log));
    EXPECT_EQ(cmdCancel->text(), QStringLiteral("Close"));
    ASSERT_NE(grdStatus->item(2, 2), nullptr);
    EXPECT_EQ(grdStatus->item(2, 2)->text(), QStringLiteral("Failed"));
    EXPECT_EQ(lblLoad->text(), Lang(2492));
}

}  // namespace
}  // namespace tlm::test

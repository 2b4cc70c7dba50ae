// Tables that travel under an id another table uses on other system kinds (6011, 7141 and
// 7261 on kinds 17 and 18, in place of 601, 714 and 726), and table 758 with its byte map,
// against the simulated system over loopback TCP: each comes down into the work database
// as the system holds it, goes up from a file with a change, and the verification reads
// "Same" for it. A watchdog ends a hung run.

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkMessage.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "platform/Database.h"
#include "support/AppFixture.h"
#include "support/FullConfiguration.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"
#include "transfer/Verify.h"
#include "transfer/VerifyWindowStandIn.h"

#include <QFile>

#include <algorithm>
#include <chrono>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Sh41");

struct Case {
    int kind;
    QVector<int> tables;  // what travels, each under its own item's id
    // The installation covers the kind (its log-in reads have record maps there): linked
    // on by the Link menu's road. Otherwise only the link-on message is exchanged, as far
    // as a transfer needs it.
    bool covered;
};

class SharedIdsSimTest : public AppFixture, public ProgressWindow {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gServiceCallHook = nullptr;
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingTimerScale, QStringLiteral("5"));
        gVerifyLogPath = UserDir() + QStringLiteral("/Verify.txt");
        gUserMode = SUPER;
        gCommLogOn = false;
        gOnLine = false;
        gNewProtocol = false;
        gFirstReply = true;
        gCountryId = 1;
        gDbVersion = 305;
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
        gTransferMode = 0;
        ForgetLinkedSystemPasscode();
        AppFixture::TearDown();
    }

    // The rows of a table, each as its column values in column order.
    static QVector<QStringList> Rows(Database& db, int table)
    {
        QVector<QStringList> rows;
        const QString name = Database::QuoteIdentifier(QString::number(table));
        db.ReadRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(name), {}, [&rows](const QueryRow& r) {
            QStringList row;
            for (int c = 0; c < r.FieldCount(); ++c)
                row << r.Value(c).toString();
            rows << row;
        });
        return rows;
    }

    // The tree items of the tables for an upload, in list order.
    static QVector<TreeItem> Items(const QVector<int>& tables)
    {
        QVector<TreeItem> all;
        QVector<TreeItem> items;
        if (!MakeTreeItemList(4, all))
            return items;
        for (const TreeItem& item : all) {
            if (tables.contains(item.mmc_no))
                items << item;
        }
        for (int i = 0; i < items.size(); ++i)
            items[i].index = std::uint16_t(i);
        return items;
    }

    // The system holds a few rows in each table of the case; linked on to it with the work
    // database current.
    void LinkToSystem(const Case& c)
    {
        gSystemKind = std::uint8_t(c.kind);
        std::vector<ConfigTable> tables = ConfigurationTables(
            [](Database& layout, int mmc) { return SizeByFirstColumn(layout, mmc, 6, 4, 3); });
        std::erase_if(tables, [&c](const ConfigTable& t) { return !c.tables.contains(t.row.mmcNo); });
        ASSERT_EQ(int(tables.size()), c.tables.size()) << "a table of the case has no record map on kind " << c.kind;
        m_simFile = UserDir() + QStringLiteral("/system.tlm");
        QString error;
        ASSERT_TRUE(FillConfiguration(m_simFile, tables, &error)) << qPrintable(error);

        const QStringList args{QStringLiteral("--passcode"), kPasscode, QStringLiteral("--system-kind"),
                               QString::number(c.kind), QStringLiteral("--country"), QStringLiteral("1")};
        ASSERT_TRUE(m_sim.Start(m_simFile, args)) << qPrintable(m_sim.LastError());
        const QString section = SettingsKey(kSectionCommSetup);
        SaveRegString(RegRoot::LocalMachine, section, kSettingTcpPort, QString::number(m_sim.Port()));
        SaveRegString(RegRoot::LocalMachine, section, kSettingTakeoverPort, QString::number(m_sim.TakeoverPort()));
        gLinkKind = 2;
        gIpAddr = QStringLiteral("127.0.0.1");
        ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
        gCustomerDb.Close();
        ASSERT_TRUE(gCustomerDb.Open(WorkDatabasePath()));
        if (c.covered) {
            ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
        } else {
            ASSERT_TRUE(OpenLinkPort());
            RequestMsg(MSG_ID_LINK, SUB_LINK_ON, QString());
            ASSERT_EQ(gLinkState, LINK_STATE_OK) << qPrintable(m_sim.Log());
        }
        gSystemKind = std::uint8_t(c.kind);
        gOnLine = true;
        gCountryId = 1;
        gDbVersion = 305;
    }

    void RoundTrip(const Case& c)
    {
        LinkToSystem(c);
        if (HasFatalFailure())
            return;

        // Down: each table under its item's id, into the work database.
        const QVector<TreeItem> items = Items(c.tables);
        ASSERT_EQ(items.size(), c.tables.size());
        Database system;
        ASSERT_TRUE(system.Open(m_simFile, true));
        for (const TreeItem& item : items) {
            SCOPED_TRACE(testing::Message() << "MMC " << item.mmc_no << " under " << int(item.msg_id));
            RequestMsg(item.msg_id, 255, QString());
            ASSERT_EQ(gLinkState, LINK_STATE_OK) << qPrintable(m_sim.Log());
            const QVector<QStringList> received = Rows(gCustomerDb, item.mmc_no);
            EXPECT_FALSE(received.isEmpty());
            EXPECT_EQ(received, Rows(system, item.mmc_no));
        }
        system.Close();

        // Up from a file holding what came down, one value changed in each table, with
        // verification.
        const QString file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(QFile::copy(WorkDatabasePath(), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            Database db;
            ASSERT_TRUE(db.Open(file));
            for (const int table : c.tables) {
                const QString name = Database::QuoteIdentifier(QString::number(table));
                const QString column = Database::QuoteIdentifier(db.ColumnNames(QString::number(table)).at(2));
                ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET %2 = 7").arg(name, column)));
            }
        }
        gCustomerDb.Close();
        ASSERT_TRUE(gCustomerDb.Open(file));
        gDbPath = file;
        gTransferMode = 1;
        gSelectItems = items;
        UploadAndVerify(Controls());
        EXPECT_TRUE(gOnLine);

        const QVector<std::uint8_t>& ids = VerifyTransferList();
        Database fileDb;
        ASSERT_TRUE(fileDb.Open(file, true));
        ASSERT_TRUE(system.Open(m_simFile, true));
        for (const TreeItem& item : items) {
            SCOPED_TRACE(testing::Message() << "MMC " << item.mmc_no << " under " << int(item.msg_id));
            const auto at = std::find(ids.begin(), ids.end(), item.msg_id);
            ASSERT_NE(at, ids.end());
            EXPECT_EQ(Result(int(at - ids.begin())), QStringLiteral("Same")) << qPrintable(m_sim.Log());
            const QVector<QStringList> sent = Rows(fileDb, item.mmc_no);
            EXPECT_EQ(sent.first().at(2), QStringLiteral("7"));
            EXPECT_EQ(Rows(system, item.mmc_no), sent);
        }
        QFile log(gVerifyLogPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        for (const TreeItem& item : items)
            EXPECT_TRUE(text.contains(QStringLiteral("[MMC No : %1] Verifying result is same.")
                                          .arg(item.mmc_no, 4, 10, QLatin1Char('0'))
                                          .toLatin1()))
                << item.mmc_no;
    }

    SimProcess m_sim;
    QString m_simFile;
};

TEST_F(SharedIdsSimTest, StandInsOfKind18TravelUnderTheIdsOfTheTablesTheyReplace)
{
    Watchdog watchdog(std::chrono::seconds(90));
    RoundTrip({18, {6011, 7141, 7261}, false});
}

TEST_F(SharedIdsSimTest, Table758TravelsByItsByteMap)
{
    Watchdog watchdog(std::chrono::seconds(90));
    RoundTrip({30, {758}, true});
}

}  // namespace
}  // namespace tlm::test

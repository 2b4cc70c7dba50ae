// A bulk download's decoding: replies go into the file in the order they came, at the
// link's waits, a reply that comes meanwhile queued behind them; a table that can't be
// stored is kept for the run to name without a message; nothing is in the file before the
// commit.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/RecordDictionary.h"

#include <QCoreApplication>
#include <QFile>

namespace tlm {
namespace {

class DownloadDecodingTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gServiceCallHook = nullptr;
        m_file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), m_file));
        ASSERT_TRUE(gCustomerDb.Open(m_file)) << qPrintable(gCustomerDb.LastError());
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, kDevices, &m_devices));
        ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, kPlan, &m_plan));
    }

    // The reply to msgId, as the link hands it over after its last block.
    static void Reply(std::uint8_t msgId, const QByteArray& data)
    {
        gRxBuffer = data;
        DecodeReceivedTable(msgId, std::int32_t(data.size()));
    }
    static int Count(Database& db, const QString& table)
    {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::QuoteIdentifier(table))).toInt();
    }
    // Rows of the table as the file holds them, read through a connection of its own.
    int CountInFile(const QString& table) const
    {
        Database file;
        return file.Open(m_file, true) ? Count(file, table) : -1;
    }

    static constexpr std::uint8_t kDevices = 145;  // table 9991
    static constexpr std::uint8_t kPlan = 118;     // table 724
    QString m_file;
    DictionaryRow m_devices;
    DictionaryRow m_plan;
};

TEST_F(DownloadDecodingTest, RepliesGoInInTheirOrderAtTheLinksWaits)
{
    DownloadDecoding download(gCustomerDb);
    ASSERT_EQ(DownloadDecoding::Current(), &download);

    // A reply waits for the link's next wait (a turn of the event loop).
    Reply(kDevices, QByteArray(3 * m_devices.recordLength, '\x01'));
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 3);

    // Two replies in a row: neither holds the link up, and they go in in their order
    // (the table ends as the second left it).
    Reply(kDevices, QByteArray(2 * m_devices.recordLength, '\x02'));
    Reply(kDevices, QByteArray(4 * m_devices.recordLength, '\x03'));
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 3);
    download.Finish();
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 4);

    // Nothing is in the file until the commit; then all of it is.
    EXPECT_EQ(CountInFile(QStringLiteral("9991")), 0);
    ASSERT_TRUE(download.Commit());
    EXPECT_EQ(CountInFile(QStringLiteral("9991")), 4);
    EXPECT_TRUE(download.Failures().isEmpty());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(DownloadDecodingTest, ATableThatCannotBeStoredKeepsItsRowsAndIsNamedWithoutAMessage)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (5, 1, '205', '')")));
    ASSERT_TRUE(gCustomerDb.Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"724\" WHEN NEW.port_no = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    {
        DownloadDecoding download(gCustomerDb);
        QByteArray plan;
        for (int port = 0; port < 4; ++port) {
            QByteArray record(m_plan.recordLength, ' ');
            record[0] = 0;
            record[1] = char(port);
            plan += record;
        }
        Reply(kPlan, plan);
        Reply(kDevices, QByteArray(2 * m_devices.recordLength, '\x01'));
        ASSERT_TRUE(download.Commit());
        ASSERT_EQ(download.Failures().size(), 1);
        EXPECT_EQ(download.Failures()[0].msgId, kPlan);
        EXPECT_EQ(download.Failures()[0].mmcNo, 724);
        EXPECT_EQ(download.Failures()[0].outcome.error, CodecOutcome::Error::DatabaseError);
    }
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(DownloadDecoding::Current(), nullptr);
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("724")), 1);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\"")).toString(), QStringLiteral("205"));
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 2);
}

TEST_F(DownloadDecodingTest, ADownloadNotCommittedLeavesTheFileAsItWas)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (7, 1, 0, 0, 0)")));
    {
        DownloadDecoding download(gCustomerDb);
        Reply(kDevices, QByteArray(3 * m_devices.recordLength, '\x01'));
        QCoreApplication::processEvents();
        EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 3);
        // And a reply still waiting is dropped.
        Reply(kDevices, QByteArray(5 * m_devices.recordLength, '\x01'));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(gCustomerDb.InTransaction());
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 1);

    // Without a download in progress a reply goes in at once.
    Reply(kDevices, QByteArray(2 * m_devices.recordLength, '\x01'));
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 2);
}

TEST_F(DownloadDecodingTest, ALargeReplyGoesInOverTurnsTheNextWaitsBehindItAndTheRowsAreTheSame)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (7, 1, 0, 0, 0)")));
    // Records that differ from one another, more than one turn stores.
    const int records = 1001;
    QByteArray devices;
    for (int k = 0; k < records; ++k) {
        QByteArray record(m_devices.recordLength, char(k % 7));
        record[0] = char(k / 256);
        record[1] = char(k % 256);
        devices += record;
    }
    const QString rows = QStringLiteral("SELECT * FROM \"9991\" ORDER BY rowid");
    const auto read = [&](Database& db) {
        QStringList lines;
        db.ReadRows(rows, {}, [&](const QueryRow& r) {
            QStringList values;
            for (int c = 0; c < r.FieldCount(); ++c)
                values << r.Value(c).toString();
            lines << values.join(QLatin1Char('|'));
        });
        return lines;
    };

    // Cut short in the middle of the table: it keeps its row, and nothing stays open.
    {
        DownloadDecoding download(gCustomerDb);
        Reply(kDevices, devices);
        QCoreApplication::processEvents();
        const int partly = Count(gCustomerDb, QStringLiteral("9991"));
        EXPECT_GT(partly, 1);
        EXPECT_LT(partly, records);
    }
    EXPECT_FALSE(gCustomerDb.InTransaction());
    EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), 1);

    {
        DownloadDecoding download(gCustomerDb);
        Reply(kDevices, devices);
        QCoreApplication::processEvents();
        EXPECT_LT(Count(gCustomerDb, QStringLiteral("9991")), records);
        // The next reply waits behind the table, which goes on over the link's waits: the
        // plan's rows come only once every record of the devices is in.
        const int before = Count(gCustomerDb, QStringLiteral("9991"));
        Reply(kPlan, QByteArray(2 * m_plan.recordLength, '\x01'));
        EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), before);
        for (int turn = 0; turn < 10000 && Count(gCustomerDb, QStringLiteral("724")) == 0; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(Count(gCustomerDb, QStringLiteral("724")), 2);
        EXPECT_EQ(Count(gCustomerDb, QStringLiteral("9991")), records);
        ASSERT_TRUE(download.Commit());
        EXPECT_TRUE(download.Failures().isEmpty());
    }
    EXPECT_EQ(CountInFile(QStringLiteral("9991")), records);
    EXPECT_EQ(CountInFile(QStringLiteral("724")), 2);

    // The rows are those of the same reply decoded at once into a copy of the file.
    const QString copy = UserDir() + QStringLiteral("/whole.tlm");
    ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), copy));
    Database whole;
    ASSERT_TRUE(whole.Open(copy));
    ASSERT_TRUE(DecodeMessageImage(whole, kDevices, devices).Ok());
    const QStringList expected = read(whole);
    ASSERT_EQ(expected.size(), records);
    EXPECT_EQ(read(gCustomerDb), expected);
    EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
}  // namespace tlm

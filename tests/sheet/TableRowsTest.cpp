// Customer tables read once into memory and their rows written back (sheet/TableRows.h).
#include "sheet/TableRows.h"

#include "core/mduDefine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tlm {
namespace {

class TableRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(gCustomerDb.Create(m_dir.filePath(QStringLiteral("rows.tlm"))));
        Exec("CREATE TABLE \"709\" (tenant_no INTEGER, entry_no INTEGER, text_2 TEXT DEFAULT 'none')");
    }
    void TearDown() override { gCustomerDb.Close(); }

    static void Exec(const char* sql) { ASSERT_TRUE(gCustomerDb.Execute(QString::fromUtf8(sql))); }

    // The rows of the table as "tenant/entry/text" in table order.
    static QStringList Stored()
    {
        QStringList rows;
        for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT * FROM \"709\" ORDER BY rowid"))) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isValid() ? v.toString() : QStringLiteral("-"));
            rows << values.join(QLatin1Char('/'));
        }
        return rows;
    }

    QTemporaryDir m_dir;
};

TEST_F(TableRowsTest, TenantRowsComeInTableOrderAndTheFirstOfAKeyWins)
{
    Exec("INSERT INTO \"709\" VALUES (1, 3, 'c'), (0, 2, 'b'), (1, 1, 'a'), (1, 3, 'later'), (1, NULL, 'x'),"
         " (1, 'text', 'y')");
    const QVector<TableRow> tenant = TableRecords(709, 1);
    ASSERT_EQ(tenant.size(), 5);
    EXPECT_EQ(ValueAt(tenant.at(0), 2).toString(), "c");
    EXPECT_EQ(ValueAt(tenant.at(2), 2).toString(), "later");
    EXPECT_FALSE(ValueAt(tenant.at(0), 3).isValid());
    EXPECT_FALSE(ValueAt(tenant.at(0), -1).isValid());
    EXPECT_EQ(TableRecords(709).size(), 6);

    const QHash<qint64, TableRow> byEntry = RecordsByKey(tenant, 1);
    EXPECT_EQ(byEntry.keys().size(), 2);  // the Null and the text entry are left out
    EXPECT_EQ(ValueAt(byEntry.value(3), 2).toString(), "c");
    EXPECT_EQ(ValueAt(byEntry.value(1), 2).toString(), "a");

    EXPECT_TRUE(TableRecords(708).isEmpty());  // no such table
}

TEST_F(TableRowsTest, ReplacedRowsGoByPositionOrUnderTheFirstColumnNames)
{
    Exec("INSERT INTO \"709\" VALUES (0, 0, 'keep'), (1, 0, 'old')");
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0, "new"}, {1, 1, "two"}}));
    EXPECT_EQ(Stored(), QStringList({"0/0/keep", "1/0/new", "1/1/two"}));

    // By position a row must fill every column; by name the columns it leaves keep their
    // default, and a row longer than the table fails.
    EXPECT_FALSE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0}}));
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0}}, RowColumns::ByName));
    EXPECT_EQ(Stored(), QStringList({"0/0/keep", "1/0/none"}));
    EXPECT_FALSE(
        ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0, "a", 4}}, RowColumns::ByName));

    // An empty where clause replaces the whole table.
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), {}, {}, {{2, 5, "all"}}));
    EXPECT_EQ(Stored(), QStringList({"2/5/all"}));
    EXPECT_TRUE(InsertRecord(QStringLiteral("709"), {2, 6, "more"}));
    EXPECT_FALSE(InsertRecord(QStringLiteral("709"), {2, 7}));
    EXPECT_EQ(Stored(), QStringList({"2/5/all", "2/6/more"}));
}

}  // namespace
}  // namespace tlm

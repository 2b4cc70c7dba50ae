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

    // By position a row must fill every column; by name the columns it leaves keep what the
    // row it stands for holds (a row added takes their defaults), and a row longer than the
    // table fails.
    EXPECT_FALSE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0}}));
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0}, {1, 2}},
                            RowColumns::ByName));
    EXPECT_EQ(Stored(), QStringList({"0/0/keep", "1/0/new", "1/2/two"}));
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0}, {1, 2}, {1, 3}},
                            RowColumns::ByName));
    EXPECT_EQ(Stored(), QStringList({"0/0/keep", "1/0/new", "1/2/two", "1/3/none"}));
    EXPECT_FALSE(
        ReplaceRows(QStringLiteral("709"), QStringLiteral("tenant_no = ?"), {1}, {{1, 0, "a", 4}}, RowColumns::ByName));

    // An empty where clause replaces the whole table.
    EXPECT_TRUE(ReplaceRows(QStringLiteral("709"), {}, {}, {{2, 5, "all"}}));
    EXPECT_EQ(Stored(), QStringList({"2/5/all"}));
    EXPECT_TRUE(InsertRecord(QStringLiteral("709"), {2, 6, "more"}));
    EXPECT_FALSE(InsertRecord(QStringLiteral("709"), {2, 7}));
    EXPECT_EQ(Stored(), QStringList({"2/5/all", "2/6/more"}));
}

// The rows given are written in place: rows given as they are stored keep their records
// (nothing is written, whatever order the rows come in); a changed row edits a record the
// rows given no longer match, in table order, so that it keeps its place among the rows of
// its key; what is left over is deleted or added.
TEST_F(TableRowsTest, ReplacedRowsAreWrittenInPlace)
{
    Exec("INSERT INTO \"709\" VALUES (1, 0, 'a'), (1, 0, 'a'), (1, 1, NULL), (1, 2, ''), (0, 5, 'other')");
    const auto rowids = [] {
        QStringList ids;
        for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT rowid FROM \"709\" ORDER BY rowid")))
            ids << row.at(0).toString();
        return ids.join(QLatin1Char(','));
    };
    const QString where = QStringLiteral("tenant_no = ?");
    const QStringList before = Stored();
    const QString ids = rowids();

    struct Case {
        const char* what;
        QVector<TableRow> rows;
        QStringList stored;
        bool written;
    };
    const QVariant null;
    const Case cases[] = {
        {"the rows as stored, in another order", {{1, 2, ""}, {1, 0, "a"}, {1, 1, null}, {1, 0, "a"}}, before, false},
        {"an integer given as a real", {{1, 0, "a"}, {1, 0, "a"}, {1.0, 1, null}, {1, 2, ""}}, before,
         false},
        {"the second of two equal rows changed: it stays behind the first",
         {{1, 0, "a"}, {1, 0, "b"}, {1, 1, null}, {1, 2, ""}},
         {"1/0/a", "1/0/b", "1/1/-", "1/2/", "0/5/other"},
         true},
        {"a Null made empty, one row fewer, one more", {{1, 0, "a"}, {1, 1, ""}, {1, 7, "new"}},
         {"1/0/a", "1/1/", "1/7/new", "0/5/other"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quint64 writes = gCustomerDb.TableWrites(QStringLiteral("709"));
        ASSERT_TRUE(ReplaceRows(QStringLiteral("709"), where, {1}, c.rows));
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(gCustomerDb.TableWrites(QStringLiteral("709")) != writes, c.written);
        if (!c.written)
            EXPECT_EQ(rowids(), ids);
    }
    // The rows the where clause does not name are never touched.
    EXPECT_EQ(Stored().last(), "0/5/other");
}

TEST_F(TableRowsTest, RowsInPlaceOrderComeAsSqliteOrdersThem)
{
    // Each case is a table and its rows; the rows read in place order must be those of the
    // ordered query, value for value and type for type.
    struct Case {
        const char* name;
        const char* create;
        const char* insert;
    };
    const Case cases[] = {
        {"whole numbers out of order, places repeated, Nulls, beyond a byte and negative",
         "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT, note TEXT)",
         "INSERT INTO \"752\" VALUES (2, 1, 'a'), (0, 5, 'b'), (2, 1, 'c'), (NULL, 3, 'd'), (0, NULL, 'e'),"
         " (255, 255, 'f'), (-1, 4, 'g'), (0, 5, 'h'), (4294967296, 0, 'i'), (NULL, NULL, 'j'), (1, 0, 'k')"},
        {"already in order", "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT)",
         "INSERT INTO \"752\" VALUES (0, 0), (0, 1), (1, 0), (1, 0)"},
        {"a text place among numbers", "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT)",
         "INSERT INTO \"752\" VALUES (3, 1), ('x', 0), (1, 2), ('07', 1), (NULL, 1)"},
        {"a decimal place", "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT)",
         "INSERT INTO \"752\" VALUES (2, 1), (1.5, 0), (1, 9), (2.0, 0)"},
        {"a blob place", "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT)",
         "INSERT INTO \"752\" VALUES (2, 1), (x'00', 0), (1, 9)"},
        {"the place columns not first", "CREATE TABLE \"752\" (note TEXT, slot_no TINYINT, cabinet_no TINYINT)",
         "INSERT INTO \"752\" VALUES ('a', 1, 2), ('b', 0, 2), ('c', 7, 0), ('d', 0, 2)"},
        {"no rows", "CREATE TABLE \"752\" (cabinet_no TINYINT, slot_no TINYINT)", nullptr},
    };
    const auto shown = [](const QVector<TableRow>& rows) {
        QStringList texts;
        for (const TableRow& row : rows) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isValid() ? QStringLiteral("%1:%2").arg(v.typeName(), v.toString()) : QStringLiteral("-"));
            texts << values.join(QLatin1Char('/'));
        }
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DROP TABLE IF EXISTS \"752\"");
        Exec(c.create);
        if (c.insert)
            Exec(c.insert);
        const QStringList expected =
            shown(ReadTableRows(QStringLiteral("SELECT * FROM \"752\" ORDER BY cabinet_no, slot_no, rowid")));
        EXPECT_EQ(shown(ReadRowsInPlaceOrder(QStringLiteral("752"))), expected);
        EXPECT_EQ(expected.size(), c.insert ? QString::fromUtf8(c.insert).count(QLatin1Char('(')) : 0);
    }
    EXPECT_TRUE(ReadRowsInPlaceOrder(QStringLiteral("753")).isEmpty());  // no such table
}

TEST_F(TableRowsTest, PlaceTextsCountFromOne)
{
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), ""},
        {QVariant(qlonglong(0)), "1"},
        {QVariant(qlonglong(254)), "255"},
        {QVariant(qlonglong(255)), ""},
        // A number beyond a byte shows as an unset one.
        {QVariant(qlonglong(-1)), ""},
        {QVariant(qlonglong(300)), ""},
        {QVariant(qlonglong(256)), ""},
        {QVariant(qlonglong(4294967296)), ""},
        {QVariant(7), "8"},
        {QVariant(QStringLiteral(" 7 ")), "8"},
        {QVariant(QStringLiteral("255")), ""},
        {QVariant(QStringLiteral("x")), ""},
        {QVariant(2.0), "3"},
        {QVariant(QByteArray("\x01")), ""},
    };
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(OneHigherText(stored), text) << stored.toString().toStdString();
}

}  // namespace
}  // namespace tlm

// A query run again on the same connection reuses its compiled statement; what it reads
// must still follow the table as it is now (columns added or dropped, the table replaced,
// by this connection or another one, another file opened under the same object).

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using tlm::Database;
using tlm::Recordset;

namespace {

// Gives the field names in column order, so one comparison checks the number, the order and the
// spelling of the columns.
QStringList Fields(const Recordset& rs)
{
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names << rs.FieldName(i);
    return names;
}

class DatabaseReuseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Kept so that a test can open a second connection on the same file.
        path = dir.filePath(QStringLiteral("reuse.mdb"));
        ASSERT_TRUE(db.Create(path)) << db.LastError().toStdString();
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (1, 'x'), (2, 'y')")));
    }

    QTemporaryDir dir;
    QString path;
    Database db;
};

// Every way a query is run: editable table read, read-only query, table by name, scalar.
TEST_F(DatabaseReuseTest, QueriesFollowColumnsAddedAndDropped)
{
    // The query texts stay the same through the whole test while the table changes under them.
    // LIMIT 5 is more than the two rows present, so it cuts nothing off.
    const QString editable = QStringLiteral("SELECT * FROM t ORDER BY a");
    const QString readOnly = QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 5");
    const auto fieldsOf = [&](const QString& sql) { return Fields(db.OpenQuery(sql)); };

    for (const QString& sql : {editable, readOnly})
        EXPECT_EQ(fieldsOf(sql), (QStringList{"a", "b"})) << sql.toStdString();
    // Opened as "T" while the table is stored as "t": the lookup by name ignores case and must
    // follow the columns as well.
    EXPECT_EQ(Fields(db.OpenTable(QStringLiteral("T"))), (QStringList{"a", "b"}));

    // SELECT * is expanded into columns when a statement is compiled, so a reused statement that
    // wasn't compiled again would still give a and b only.
    ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE t ADD COLUMN c INTEGER DEFAULT 7")));
    for (const QString& sql : {editable, readOnly})
        EXPECT_EQ(fieldsOf(sql), (QStringList{"a", "b", "c"})) << sql.toStdString();
    Recordset rs = db.OpenTable(QStringLiteral("t"));
    EXPECT_EQ(Fields(rs), (QStringList{"a", "b", "c"}));
    // The rows were inserted before column c existed, so they read its default 7.
    EXPECT_EQ(rs.Int(QStringLiteral("C")), 7);
    EXPECT_TRUE(rs.IsEditable());

    // b goes from the middle: c moves from position 2 to 1, which a remembered field position
    // would miss.
    ASSERT_TRUE(db.DropColumn(QStringLiteral("t"), QStringLiteral("b")));
    for (const QString& sql : {editable, readOnly})
        EXPECT_EQ(fieldsOf(sql), (QStringList{"a", "c"})) << sql.toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}

TEST_F(DatabaseReuseTest, ATableDroppedAndMadeAgainIsReadAsItIsNow)
{
    const QString sql = QStringLiteral("SELECT * FROM t");
    ASSERT_EQ(db.OpenQuery(sql).RecordCount(), 2);

    ASSERT_TRUE(db.DropTable(QStringLiteral("t")));
    // The same text has to fail while the table is gone and work again once it is back, so neither
    // outcome may stick to the query.
    Recordset gone = db.OpenQuery(sql);
    EXPECT_FALSE(gone.IsOpen());
    EXPECT_FALSE(db.LastError().isEmpty());

    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (z TEXT)")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES ('only')")));
    Recordset again = db.OpenQuery(sql);
    ASSERT_TRUE(again.IsOpen()) << again.LastError().toStdString();
    // The new table shares nothing with the old one but its name: one column z in place of a and
    // b.
    EXPECT_EQ(Fields(again), QStringList{"z"});
    EXPECT_EQ(again.Text(0), QStringLiteral("only"));
    // Dropping a table a reused statement has read must not be refused as locked.
    EXPECT_TRUE(db.DropTable(QStringLiteral("t"))) << db.LastError().toStdString();
}

TEST_F(DatabaseReuseTest, AChangeByAnotherConnectionIsSeen)
{
    // Run with 1 here and with 2 below: the reused statement must take the new value as well as
    // the new column.
    const QString sql = QStringLiteral("SELECT * FROM t WHERE a = ?");
    ASSERT_EQ(Fields(db.OpenQuery(sql, {1})), (QStringList{"a", "b"}));

    Database other;
    ASSERT_TRUE(other.Open(path));
    ASSERT_TRUE(other.Execute(QStringLiteral("ALTER TABLE t ADD COLUMN extra TEXT")));
    ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE t SET extra = 'new' WHERE a = 2")));
    other.Close();

    // Only the row with a = 2 got a text in extra, so "new" shows that both the value and the
    // column are current.
    Recordset rs = db.OpenQuery(sql, {2});
    EXPECT_EQ(Fields(rs), (QStringList{"a", "b", "extra"}));
    EXPECT_EQ(rs.Text(QStringLiteral("extra")), QStringLiteral("new"));
}

TEST_F(DatabaseReuseTest, AnotherFileOpenedUnderTheSameObjectIsReadFresh)
{
    const QString sql = QStringLiteral("SELECT * FROM t");
    // Two columns in the first file, three in the second: the field count tells which file the
    // query was compiled against.
    ASSERT_EQ(db.OpenQuery(sql).FieldCount(), 2);

    Database second;
    const QString secondPath = dir.filePath(QStringLiteral("second.mdb"));
    ASSERT_TRUE(second.Create(secondPath));
    ASSERT_TRUE(second.Execute(QStringLiteral("CREATE TABLE t (p INTEGER, q INTEGER, r INTEGER)")));
    ASSERT_TRUE(second.Execute(QStringLiteral("INSERT INTO t VALUES (1, 2, 3)")));
    second.Close();

    // Opened without closing db first; the object leaves the first file, and the same query text
    // must now read the second.
    ASSERT_TRUE(db.Open(secondPath));
    Recordset rs = db.OpenQuery(sql);
    EXPECT_EQ(Fields(rs), (QStringList{"p", "q", "r"}));
    EXPECT_EQ(rs.Int(2), 3);

    // A moved database keeps working with what it had compiled.
    Database moved(std::move(db));
    // The row is (1, 2, 3), so q reads 2 through the new owner. The object moved from has no
    // connection left, and a query on it gives a recordset that isn't open.
    EXPECT_EQ(moved.OpenQuery(sql).Int(QStringLiteral("q")), 2);
    EXPECT_FALSE(db.OpenQuery(sql).IsOpen());
}

TEST_F(DatabaseReuseTest, TextsAndFieldNamesReadTheSameEveryTime)
{
    // Besides plain and non-ASCII texts there is a character that takes four bytes in UTF-8 and
    // two code units in a QString, and a null QString, which is stored as empty text and so isn't
    // Null below.
    const QStringList texts = {QStringLiteral("plain"), QStringLiteral("  blanks  "),
                               QStringLiteral("Grüße ÆØÅ"), QStringLiteral("日本"),
                               QString::fromUtf8("\xF0\x9F\x98\x80"), QString()};
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM t")));
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {i, texts.at(i)}));

    // The second pass runs the same query text again, so the values are read once more from a
    // statement already used.
    for (int pass = 0; pass < 2; ++pass) {
        Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM t ORDER BY a"));
        ASSERT_EQ(rs.RecordCount(), texts.size());
        for (int i = 0; i < texts.size(); ++i, rs.MoveNext()) {
            EXPECT_EQ(rs.Text(QStringLiteral("B")), texts.at(i)) << i;
            EXPECT_EQ(rs.Text(QStringLiteral("b")), texts.at(i)) << i;
            EXPECT_FALSE(rs.IsNull(QStringLiteral("b"))) << i;
        }
        // Asked twice so that a lookup that found nothing gives -1 again when it is repeated.
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("missing")), -1);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("missing")), -1);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("A")), 0);
    }
}

}  // namespace

// Texts and blobs stored far longer than kLongestTextRead in a table's text columns: a table
// read gives their first bytes (a text cut on a character boundary), the rest of the row as
// stored, and an Update that does not set such a value to another one leaves it whole in
// the file. Reads whose columns are not of text affinity, or whose file is UTF-16, read
// every value whole.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

using tlm::Database;
using tlm::kLongestTextRead;
using tlm::Recordset;

namespace {

const QString kLong = QString(kLongestTextRead * 3, QLatin1Char('N'));
const QString kShort = QStringLiteral("Reception");

// n, a number; s, a station's name; the value the row's name is read as.
struct Row {
    const char* what;
    QVariant stored;
    QVariant read;
};

// A text of `prefix` ASCII characters followed by the character c repeated past the bound:
// the bound falls inside one of the c's unless its size divides the remaining bytes.
QString MultiByteText(int prefix, const QString& c)
{
    return QString(prefix, QLatin1Char('a')) + c.repeated(kLongestTextRead);
}

// The text a head of the bound holds of MultiByteText: whole characters only.
QString MultiByteHead(int prefix, const QString& c)
{
    const int bytes = int(c.toUtf8().size());
    return QString(prefix, QLatin1Char('a')) + c.repeated((kLongestTextRead - prefix) / bytes);
}

std::vector<Row> Rows()
{
    const QByteArray longBlob(kLongestTextRead + 5, '\x07');
    return {
        {"short text", kShort, kShort},
        {"empty text", QString(QLatin1String("")), QString(QLatin1String(""))},
        {"null", QVariant(), QVariant()},
        {"text of the bound", kLong.left(kLongestTextRead), kLong.left(kLongestTextRead)},
        {"long ASCII text", kLong, kLong.left(kLongestTextRead)},
        {"2-byte character cut", MultiByteText(1, QStringLiteral("\u00e9")), MultiByteHead(1, QStringLiteral("\u00e9"))},
        {"3-byte character cut", MultiByteText(2, QStringLiteral("\uac00")), MultiByteHead(2, QStringLiteral("\uac00"))},
        {"4-byte character cut", MultiByteText(1, QStringLiteral("\U0001F600")),
         MultiByteHead(1, QStringLiteral("\U0001F600"))},
        {"long blob", longBlob, longBlob.left(kLongestTextRead)},
    };
}

class DatabaseLongTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("long.mdb"));
        ASSERT_TRUE(db.Create(path)) << db.LastError().toStdString();
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE \"104\" (n SMALLINT, s VARCHAR(11))")));
        const std::vector<Row> rows = Rows();
        for (int i = 0; i < int(rows.size()); ++i)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (?, ?)"), {i, rows[i].stored}));
    }

    // The bytes the file holds of row n's name.
    qint64 StoredLength(int n)
    {
        return db.Scalar(QStringLiteral("SELECT length(CAST(s AS BLOB)) FROM \"104\" WHERE n = ?"), {n}).toLongLong();
    }

    static void ExpectRowsAsRead(Recordset& rs)
    {
        const std::vector<Row> rows = Rows();
        ASSERT_TRUE(rs.IsOpen()) << rs.LastError().toStdString();
        ASSERT_EQ(rs.RecordCount(), int(rows.size()));
        ASSERT_EQ(rs.FieldCount(), 2);
        EXPECT_EQ(rs.FieldName(1), QStringLiteral("s"));
        int i = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++i) {
            SCOPED_TRACE(rows[i].what);
            EXPECT_EQ(rs.Int(0), i);
            EXPECT_EQ(rs.Value(1), rows[i].read);
            EXPECT_EQ(rs.IsNull(1), !rows[i].read.isValid());
        }
    }

    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseLongTextTest, EveryTableReadGivesTheHeadsOfLongValues)
{
    Recordset table = db.OpenTable(QStringLiteral("104"));
    ExpectRowsAsRead(table);
    Recordset query = db.OpenQuery(QStringLiteral("SELECT * FROM \"104\" WHERE n >= ? ORDER BY n"), {0});
    ExpectRowsAsRead(query);
    Recordset onUse = db.OpenQueryOnUse(QStringLiteral("SELECT * FROM \"104\""));
    ExpectRowsAsRead(onUse);

    // Ordered by the name: by the whole stored values, as SQLite compares them.
    Recordset byName = db.OpenQuery(QStringLiteral("SELECT * FROM \"104\" WHERE n IN (3, 4) ORDER BY s DESC"));
    ASSERT_EQ(byName.RecordCount(), 2);
    byName.MoveFirst();
    EXPECT_EQ(byName.Int(0), 4);

    db.Close();
    Database readOnly;
    ASSERT_TRUE(readOnly.Open(path, true));
    Recordset read = readOnly.OpenTable(QStringLiteral("104"));
    EXPECT_FALSE(read.IsEditable());
    ExpectRowsAsRead(read);
}

TEST_F(DatabaseLongTextTest, AnUpdateLeavesALongValueWholeUnlessItIsChanged)
{
    const qint64 whole = StoredLength(4);
    ASSERT_EQ(whole, kLong.size());
    Recordset rs = db.OpenTable(QStringLiteral("104"), QStringLiteral("n = 4"));
    ASSERT_EQ(rs.RecordCount(), 1);

    // Another field changed; then the head set back as read, twice (after the row was read
    // back by the first Update).
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(0, 40));
    ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("s"), rs.Value(1)));
        ASSERT_TRUE(rs.SetValue(0, 41 + i));
        ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
    }
    EXPECT_EQ(StoredLength(42), whole);
    EXPECT_EQ(rs.Int(0), 42);
    EXPECT_EQ(rs.Text(1), kLong.left(kLongestTextRead));

    // Set to anything else (one character less) it is stored as set.
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(1, kLong.left(kLongestTextRead - 1)));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(StoredLength(42), kLongestTextRead - 1);
    EXPECT_EQ(rs.Text(1), kLong.left(kLongestTextRead - 1));

    // A long value added is read back by its head; set back as read, it stays whole.
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue(0, 50));
    ASSERT_TRUE(rs.SetValue(1, kLong));
    ASSERT_TRUE(rs.Update());
    rs.MoveLast();
    EXPECT_EQ(rs.Text(1), kLong.left(kLongestTextRead));
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(1, rs.Value(1)));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(StoredLength(50), kLong.size());
}

// The number a column of text affinity holds when its file was written under another
// definition, and the texts of a UTF-16 file: both read whole.
TEST(DatabaseLongTextReadsTest, ValuesTheHeadsCannotReadAreReadWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString utf16 = dir.filePath(QStringLiteral("utf16.mdb"));
    const QString retyped = dir.filePath(QStringLiteral("retyped.mdb"));
    const auto run = [](const QString& file, const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(raw);
    };
    const std::string longText = "'" + std::string(kLongestTextRead + 10, 'x') + "'";
    run(utf16, ("PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (s VARCHAR(11)); INSERT INTO t VALUES (" + longText
                + "), ('\xc3\xa9t\xc3\xa9');")
                   .c_str());
    run(retyped, "CREATE TABLE t (s INTEGER); INSERT INTO t VALUES (12), ('ab'), (NULL);"
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE t (s VARCHAR(11))' WHERE name = 't';");

    Database db;
    ASSERT_TRUE(db.Open(utf16));
    Recordset wide = db.OpenTable(QStringLiteral("t"));
    ASSERT_EQ(wide.RecordCount(), 2);
    wide.MoveFirst();
    EXPECT_EQ(wide.Text(0).size(), kLongestTextRead + 10);
    wide.MoveNext();
    EXPECT_EQ(wide.Text(0), QStringLiteral("\u00e9t\u00e9"));

    ASSERT_TRUE(db.Open(retyped));
    Recordset rs = db.OpenTable(QStringLiteral("t"));
    ASSERT_TRUE(rs.IsOpen()) << rs.LastError().toStdString();
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.MoveFirst();
    EXPECT_EQ(rs.Value(0), QVariant(qlonglong(12)));
    rs.MoveNext();
    EXPECT_EQ(rs.Value(0), QVariant(QStringLiteral("ab")));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsNull(0));
}

}  // namespace

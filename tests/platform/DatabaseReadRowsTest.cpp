// Database::ReadRows hands each row of a query over once, with the values a recordset of
// the same query gives; a failing query reports failure and hands nothing over.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using tlm::Database;
using tlm::QueryRow;
using tlm::Recordset;

namespace {

// Each test works on its own new file in its own temporary directory, so tests share no rows and
// can run in any order.
class DatabaseReadRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("rows.mdb")))) << db.LastError().toStdString();
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (n, s TEXT)")));
        // Column n has no declared type, so 2.5 stays a real and ' 7 ' stays text. The blob
        // x'6869' stays a blob even in the TEXT column, because SQLite's column affinity doesn't
        // convert blobs.
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "INSERT INTO t VALUES (3, 'drei'), (1, ''), (NULL, NULL), (2.5, 'zwei\u00e4'), "
            "(' 7 ', x'6869')")));
    }

    // Declared before db because members are destroyed in reverse order: the database closes its
    // file before the directory is removed.
    QTemporaryDir dir;
    Database db;
};

TEST_F(DatabaseReadRowsTest, RowsMatchTheRecordsetOfTheSameQuery)
{
    // Stored rowids start at 1, so binding 1 selects all five rows while still passing a value
    // through the placeholder. ORDER BY keeps both reads in the same order.
    const QString sql = QStringLiteral("SELECT n, s FROM t WHERE rowid >= ? ORDER BY rowid");
    Recordset rs = db.OpenQuery(sql, {1});
    ASSERT_TRUE(rs.IsOpen());
    int rows = 0;
    rs.MoveFirst();
    // The callback moves rs on by one row per call, so rs has to stand on its first row before
    // ReadRows starts.
    ASSERT_TRUE(db.ReadRows(sql, {1}, [&](const QueryRow& row) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(row.FieldCount(), rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " column " << i);
            EXPECT_EQ(row.IsNull(i), rs.IsNull(i));
            EXPECT_EQ(row.Value(i), rs.Value(i));
            EXPECT_EQ(row.Text(i), rs.Text(i));
            // QString compares a null and an empty string as equal, so the check above can't tell
            // Null from ''; this one can.
            EXPECT_EQ(row.Text(i).isNull(), rs.Text(i).isNull());
        }
        // Out of range reads like a Null.
        EXPECT_TRUE(row.IsNull(5));
        EXPECT_FALSE(row.Value(-1).isValid());
        ++rows;
        rs.MoveNext();
    }));
    // Five calls for five inserted rows, and rs at its end, show that neither read had a row more
    // than the other.
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DatabaseReadRowsTest, WholeNumbersAreToldApartFromOtherValues)
{
    QList<bool> integer;
    QList<qint64> numbers;
    ASSERT_TRUE(db.ReadRows(QStringLiteral("SELECT n FROM t ORDER BY rowid"), {},
                            [&](const QueryRow& row) {
                                integer << row.IsInteger(0);
                                numbers << row.Integer(0);
                            }));
    // Only 3 and 1 are stored as integers. NULL, 2.5 and the text ' 7 ' are not, and Integer gives
    // 0 for them, so a 0 alone doesn't prove a stored zero.
    EXPECT_EQ(integer, (QList<bool>{true, true, false, false, false}));
    EXPECT_EQ(numbers, (QList<qint64>{3, 1, 0, 0, 0}));
}

TEST_F(DatabaseReadRowsTest, AFailingQueryHandsNothingOverAndSaysWhy)
{
    int calls = 0;
    EXPECT_FALSE(db.ReadRows(QStringLiteral("SELECT nothing FROM t"), {},
                             [&](const QueryRow&) { ++calls; }));
    EXPECT_FALSE(db.LastError().isEmpty());
    // The placeholder gets no value; this is refused before a row is handed over, rather than run
    // with Null.
    EXPECT_FALSE(db.ReadRows(QStringLiteral("SELECT n FROM t WHERE n = ?"), {},
                             [&](const QueryRow&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    // A Database that was never opened fails the same way, without calling the callback.
    Database closed;
    EXPECT_FALSE(closed.ReadRows(QStringLiteral("SELECT 1"), {}, [&](const QueryRow&) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

}  // namespace

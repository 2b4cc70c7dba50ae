// Database::OpenQueryOnUse: a recordset whose rows are read when first used gives what
// OpenQuery gives for the same query (rows, values, fields, editing), tells whether it has
// rows before reading them, and fails clearly when its database went away before its rows
// were read.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using tlm::Database;
using tlm::Recordset;
using tlm::SqlParams;

namespace {

class DatabaseOnUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("onuse.mdb")))) << db.LastError().toStdString();
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (n, s TEXT, r REAL)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE empty (n)")));
        // Repeated texts (shared between rows), an empty text, Null, a real, a blob.
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "INSERT INTO t VALUES (3, 'same', 1.5), (1, 'same', NULL), (NULL, '', 2), "
            "(2, 'zwei\u00e4', 0.25), (7, x'6869', -1), (8, 'same', 3)")));
    }

    QTemporaryDir dir;
    Database db;
};

// Every row and field of the two recordsets, as each reader sees them.
void ExpectSameRows(Recordset& onUse, Recordset& read)
{
    ASSERT_EQ(onUse.IsOpen(), read.IsOpen());
    EXPECT_EQ(onUse.HasRows(), read.HasRows());
    EXPECT_EQ(onUse.RecordCount(), read.RecordCount());
    EXPECT_EQ(onUse.IsEditable(), read.IsEditable());
    EXPECT_EQ(onUse.TableName(), read.TableName());
    ASSERT_EQ(onUse.FieldCount(), read.FieldCount());
    for (int i = 0; i < read.FieldCount(); ++i)
        EXPECT_EQ(onUse.FieldName(i), read.FieldName(i));
    onUse.MoveFirst();
    read.MoveFirst();
    for (int row = 0; !read.Eof(); ++row, read.MoveNext(), onUse.MoveNext()) {
        ASSERT_FALSE(onUse.Eof());
        for (int i = 0; i < read.FieldCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << row << " field " << i);
            EXPECT_EQ(onUse.Value(i).typeId(), read.Value(i).typeId());
            EXPECT_EQ(onUse.Value(i), read.Value(i));
            EXPECT_EQ(onUse.IsNull(i), read.IsNull(i));
        }
    }
    EXPECT_TRUE(onUse.Eof());
}

TEST_F(DatabaseOnUseTest, GivesWhatOpenQueryGives)
{
    const struct {
        const char* name;
        QString sql;
        SqlParams params;
        bool hasRows;
    } cases[] = {
        {"a whole table (editable)", QStringLiteral("SELECT * FROM t"), {}, true},
        {"a table ordered", QStringLiteral("SELECT * FROM t ORDER BY s, n"), {}, true},
        {"a table's rows with a value", QStringLiteral("SELECT * FROM t WHERE n > ?"), {2}, true},
        {"columns of a table (read only)", QStringLiteral("SELECT s, n FROM t WHERE rowid >= ?"), {2}, true},
        {"one row", QStringLiteral("SELECT * FROM t WHERE n = 8"), {}, true},
        {"no row of a table", QStringLiteral("SELECT * FROM t WHERE n > ?"), {100}, false},
        {"an empty table", QStringLiteral("SELECT * FROM empty"), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recordset onUse = db.OpenQueryOnUse(c.sql, c.params);
        ASSERT_TRUE(onUse.IsOpen()) << onUse.LastError().toStdString();
        EXPECT_EQ(onUse.HasRows(), c.hasRows);
        Recordset read = db.OpenQuery(c.sql, c.params);
        ExpectSameRows(onUse, read);
    }
}

TEST_F(DatabaseOnUseTest, AFailingQueryIsNotOpen)
{
    for (const QString& sql : {QStringLiteral("SELECT * FROM missing"), QStringLiteral("SELECT nothing FROM t"),
                               QStringLiteral("SELECT * FROM t; SELECT * FROM t")}) {
        SCOPED_TRACE(sql.toStdString());
        Recordset rs = db.OpenQueryOnUse(sql);
        EXPECT_FALSE(rs.IsOpen());
        EXPECT_FALSE(rs.HasRows());
        EXPECT_FALSE(rs.LastError().isEmpty());
    }
}

TEST_F(DatabaseOnUseTest, RowsTakenLaterAreEditedAsAnyRead)
{
    {
        Recordset rs = db.OpenQueryOnUse(QStringLiteral("SELECT * FROM t WHERE n = ?"), {2});
        ASSERT_TRUE(rs.HasRows());
        ASSERT_TRUE(rs.Edit()) << rs.LastError().toStdString();
        ASSERT_TRUE(rs.SetValue(QStringLiteral("s"), QStringLiteral("changed")));
        ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT s FROM t WHERE n = 2")).toString(), QStringLiteral("changed"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE s = 'changed'")).toInt(), 1);
}

TEST_F(DatabaseOnUseTest, ClosedOrDroppedBeforeItsRowsAreTaken)
{
    // Dropped unread: the statement goes with it, the database can be written and closed.
    {
        Recordset rs = db.OpenQueryOnUse(QStringLiteral("SELECT * FROM t"));
        ASSERT_TRUE(rs.HasRows());
        rs.Close();
        EXPECT_FALSE(rs.IsOpen());
    }
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE empty"))) << db.LastError().toStdString();

    // Its database closed first: the rows can't be read any more, and it says so.
    Recordset rs = db.OpenQueryOnUse(QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(rs.HasRows());
    db.Close();
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(rs.LastError().isEmpty());
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Value(0).isValid());
}

}  // namespace

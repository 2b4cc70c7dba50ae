// OpenTable and OpenQuery keep the stored names and the columns of the tables they looked
// up. What they keep must follow the schema as it is now, changed through this connection
// or another, also when a rollback has put an older schema version back.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using tlm::Database;
using tlm::Recordset;

namespace {

QStringList Fields(const Recordset& rs)
{
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names << rs.FieldName(i);
    return names;
}

class DatabaseLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("lookups.mdb"));
        ASSERT_TRUE(db.Create(path)) << db.LastError().toStdString();
        Run(db, QStringLiteral("CREATE TABLE Plan (a TEXT, b TEXT)"));
        Run(db, QStringLiteral("INSERT INTO Plan VALUES ('first', 'x'), ('second', 'y')"));
    }

    static void Run(Database& on, const QString& sql)
    {
        ASSERT_TRUE(on.Execute(sql)) << sql.toStdString() << ": " << on.LastError().toStdString();
    }

    qint64 SchemaVersion() { return db.Scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(); }

    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseLookupsTest, StoredNameFollowsTheTableAsItIsNow)
{
    const QString sql = QStringLiteral("SELECT * FROM plan WHERE a = ?");
    EXPECT_EQ(db.OpenQuery(sql, {QStringLiteral("first")}).TableName(), QStringLiteral("Plan"));
    EXPECT_EQ(db.OpenTable(QStringLiteral("PLAN")).TableName(), QStringLiteral("Plan"));

    {
        Database other;
        ASSERT_TRUE(other.Open(path));
        Run(other, QStringLiteral("DROP TABLE Plan"));
        Run(other, QStringLiteral("CREATE TABLE PLAN (a TEXT, b TEXT)"));
        Run(other, QStringLiteral("INSERT INTO PLAN VALUES ('first', 'x')"));
    }
    EXPECT_EQ(db.OpenQuery(sql, {QStringLiteral("first")}).TableName(), QStringLiteral("PLAN"));

    Run(db, QStringLiteral("ALTER TABLE PLAN RENAME TO Other"));
    EXPECT_FALSE(db.OpenQuery(sql, {QStringLiteral("first")}).IsOpen());
    EXPECT_FALSE(db.OpenTable(QStringLiteral("plan")).IsOpen());
    EXPECT_EQ(db.OpenTable(QStringLiteral("other")).TableName(), QStringLiteral("Other"));
    EXPECT_EQ(db.ColumnNames(QStringLiteral("plan")), QStringList());
    EXPECT_EQ(db.ColumnNames(QStringLiteral("other")), (QStringList{"a", "b"}));
}

// A table made again with a column called rowid: an edit must still reach the row it was
// read from, which takes knowing the columns as they are now. Once after a plain change by
// another connection, once after a rollback put the schema version back so that the other
// connection's change ends on the version the rolled-back lookups were read under.
TEST_F(DatabaseLookupsTest, EditsReachTheirRowAfterTheColumnsChanged)
{
    struct Case {
        const char* what;
        bool rollbackFirst;
    };
    for (const Case& c : {Case{"another connection", false}, Case{"a rollback, then another connection", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Run(db, QStringLiteral("DROP TABLE IF EXISTS Plan")));
        ASSERT_NO_FATAL_FAILURE(Run(db, QStringLiteral("CREATE TABLE Plan (a TEXT)")));
        ASSERT_TRUE(db.OpenTable(QStringLiteral("Plan")).IsEditable());
        const qint64 before = SchemaVersion();

        qint64 rolledBack = -1;
        if (c.rollbackFirst) {
            ASSERT_TRUE(db.BeginTransaction());
            Run(db, QStringLiteral("DROP TABLE Plan"));
            Run(db, QStringLiteral("CREATE TABLE Plan (a TEXT, b TEXT)"));
            rolledBack = SchemaVersion();
            EXPECT_EQ(Fields(db.OpenTable(QStringLiteral("Plan"))), (QStringList{"a", "b"}));
            ASSERT_TRUE(db.Rollback());
            ASSERT_EQ(SchemaVersion(), before);
        }
        {
            Database other;
            ASSERT_TRUE(other.Open(path));
            Run(other, QStringLiteral("DROP TABLE Plan"));
            Run(other, QStringLiteral("CREATE TABLE Plan (rowid INTEGER, a TEXT)"));
            // Stored rowids 1 and 2, the column rowid the other way round.
            Run(other, QStringLiteral("INSERT INTO Plan (rowid, a) VALUES (2, 'first'), (1, 'second')"));
        }
        if (c.rollbackFirst) {
            ASSERT_EQ(SchemaVersion(), rolledBack) << "the schema version of the rolled-back lookups";
        }

        Recordset rs = db.OpenTable(QStringLiteral("plan"));
        ASSERT_TRUE(rs.IsEditable()) << rs.LastError().toStdString();
        EXPECT_EQ(Fields(rs), (QStringList{"rowid", "a"}));
        rs.MoveFirst();
        EXPECT_EQ(rs.Text(QStringLiteral("a")), QStringLiteral("first")) << "table order";
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("a"), QStringLiteral("changed")));
        ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT group_concat(a, '/') FROM (SELECT a FROM Plan ORDER BY _rowid_)")),
                  QStringLiteral("changed/second"));
        EXPECT_EQ(db.ColumnNames(QStringLiteral("PLAN")), (QStringList{"rowid", "a"}));
    }
}

}  // namespace

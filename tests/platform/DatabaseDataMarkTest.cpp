// The data mark of a database: equal only while nothing of the file changed, whoever
// changed it; and a file opened as immutable, which nothing may write, until a connection
// of the process opens it for writing.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using tlm::DataMark;
using tlm::Database;

namespace {

// Gives each test a fresh database file in its own temporary directory, with two committed rows in
// t and an empty table spare. One test applies changes to that file and compares the marks taken
// before and after; the others close or copy it and open the result as immutable. The members are
// public because the change functions of the first test reach db and path through a reference to
// this class.
class DatabaseDataMarkTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("mark.mdb"));
        ASSERT_TRUE(db.Create(path)) << db.LastError().toStdString();
        Run(db, QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT)"));
        Run(db, QStringLiteral("INSERT INTO t VALUES (1, 'x'), (2, 'y')"));
        Run(db, QStringLiteral("CREATE TABLE spare (z INTEGER)"));
    }

    // A failed assertion here returns from Run alone, so the calling test carries on with the
    // failure recorded.
    static void Run(Database& on, const QString& sql)
    {
        ASSERT_TRUE(on.Execute(sql)) << sql.toStdString() << ": " << on.LastError().toStdString();
    }

    // Reads the file directly from disk, bypassing the connections; a file that can't be opened
    // gives an empty array.
    QByteArray FileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before db, so it is destroyed after it: the connection is closed before the
    // directory is removed.
    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseDataMarkTest, MarkChangesWithEveryChangeOfTheFile)
{
    struct Case {
        const char* what;
        std::function<void(DatabaseDataMarkTest&)> change;
        bool changed;
    };
    // The cases run in this order on one database, so each works on what the earlier ones left: t
    // must still hold rows for the recordset edit, and spare can be dropped just once.
    const Case cases[] = {
        {"nothing", [](auto&) {}, false},
        {"reads", [](auto& t) { (void)t.db.OpenQuery(QStringLiteral("SELECT * FROM t")); (void)t.db.Scalar(QStringLiteral("SELECT count(*) FROM t")); }, false},
        {"a row written", [](auto& t) { Run(t.db, QStringLiteral("UPDATE t SET b = 'z' WHERE a = 1")); }, true},
        {"a row written through a recordset",
         [](auto& t) {
             tlm::Recordset rs = t.db.OpenTable(QStringLiteral("t"));
             ASSERT_TRUE(rs.Edit());
             ASSERT_TRUE(rs.SetValue(1, QStringLiteral("w")));
             ASSERT_TRUE(rs.Update());
         },
         true},
        {"a transaction rolled back",
         [](auto& t) {
             // The rows end up as they were, yet the mark must differ: equal marks promise
             // unchanged data, but different marks don't prove a change.
             ASSERT_TRUE(t.db.BeginTransaction());
             Run(t.db, QStringLiteral("DELETE FROM t"));
             ASSERT_TRUE(t.db.Rollback());
         },
         true},
        {"a rollback to a savepoint",
         [](auto& t) {
             Run(t.db, QStringLiteral("SAVEPOINT s"));
             Run(t.db, QStringLiteral("ROLLBACK TO SAVEPOINT s"));
             // In SQLite, rolling back to a savepoint leaves it open; the release ends it, so the
             // next case can use the name s again outside a transaction.
             Run(t.db, QStringLiteral("RELEASE SAVEPOINT s"));
         },
         true},
        {"a rollback to a savepoint, kept compiled",
         [](auto& t) {
             ASSERT_TRUE(t.db.ExecuteKept(QStringLiteral("SAVEPOINT s")));
             ASSERT_TRUE(t.db.ExecuteKept(QStringLiteral("ROLLBACK TO SAVEPOINT s")));
             ASSERT_TRUE(t.db.ExecuteKept(QStringLiteral("RELEASE SAVEPOINT s")));
         },
         true},
        {"an empty table dropped", [](auto& t) { ASSERT_TRUE(t.db.DropTable(QStringLiteral("spare"))); }, true},
        {"a commit of another connection",
         [](auto& t) {
             Database other;
             ASSERT_TRUE(other.Open(t.path));
             Run(other, QStringLiteral("INSERT INTO t VALUES (3, 'o')"));
         },
         true},
        {"the file opened again", [](auto& t) { ASSERT_TRUE(t.db.Open(t.path)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a change made by an earlier case doesn't count.
        const DataMark before = db.CurrentDataMark();
        EXPECT_EQ(before, before);
        c.change(*this);
        EXPECT_EQ(db.CurrentDataMark() != before, c.changed);
    }

    // A closed database has no mark that equals any other, not even its own.
    db.Close();
    EXPECT_NE(db.CurrentDataMark(), db.CurrentDataMark());
}

TEST_F(DatabaseDataMarkTest, ImmutableFileIsNeverWrittenAndReadAgainOnceWritable)
{
    // The fixture's connection may write, and while such a connection is open OpenImmutable gives
    // an ordinary one, as the end of this test shows.
    db.Close();
    const QByteArray bytes = FileBytes();
    Database installed;
    ASSERT_TRUE(installed.OpenImmutable(path)) << installed.LastError().toStdString();
    EXPECT_TRUE(installed.IsImmutable());
    EXPECT_TRUE(installed.IsReadOnly());
    EXPECT_EQ(installed.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    // A read of the unchanging file, asked twice (the second time given as kept).
    const QString rowsFrom = QStringLiteral("SELECT * FROM t WHERE a >= ?");
    for (int time = 0; time < 2; ++time) {
        tlm::Recordset rows = installed.OpenQuery(rowsFrom, {1});
        ASSERT_EQ(rows.RecordCount(), 2);
        EXPECT_EQ(rows.FieldCount(), 2);
        EXPECT_FALSE(rows.IsEditable());
        rows.MoveLast();
        EXPECT_EQ(rows.Int(0), 2);
    }
    const DataMark mark = installed.CurrentDataMark();
    EXPECT_EQ(installed.CurrentDataMark(), mark);

    EXPECT_FALSE(installed.Execute(QStringLiteral("UPDATE t SET b = 'no'")));
    EXPECT_FALSE(installed.Execute(QStringLiteral("CREATE TABLE more (x)")));
    EXPECT_FALSE(installed.OpenTable(QStringLiteral("t")).IsEditable());
    // The refused statements must leave no trace: the same bytes as before the opening, and no
    // SQLite rollback journal beside the file.
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));

    // A connection of the process that may write the file: from the next statement on,
    // the file is read the ordinary way, and what is written is seen.
    {
        Database writer;
        ASSERT_TRUE(writer.Open(path));
        Run(writer, QStringLiteral("INSERT INTO t VALUES (3, 'new')"));
        // The same text and parameter as the reads above, which gave 2 rows: an answer kept from
        // then would fail here.
        EXPECT_EQ(installed.OpenQuery(rowsFrom, {1}).RecordCount(), 3);
        EXPECT_EQ(installed.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
        EXPECT_FALSE(installed.IsImmutable());
        EXPECT_NE(installed.CurrentDataMark(), mark);
        const DataMark ordinary = installed.CurrentDataMark();
        Run(writer, QStringLiteral("UPDATE t SET b = 'again' WHERE a = 3"));
        EXPECT_NE(installed.CurrentDataMark(), ordinary);
        // SQLite ignores case in table names, so "T" finds t.
        EXPECT_EQ(installed.OpenTable(QStringLiteral("T")).FieldCount(), 2);

        // Opened while a writer is open: ordinary from the start.
        Database late;
        ASSERT_TRUE(late.OpenImmutable(path));
        EXPECT_FALSE(late.IsImmutable());
        EXPECT_TRUE(late.IsReadOnly());
    }
    // With no writer left, a new opening is immutable again.
    Database again;
    // The block's end has closed writer and late; installed is still open, but being read-only it
    // doesn't prevent an immutable opening.
    ASSERT_TRUE(again.OpenImmutable(path));
    EXPECT_TRUE(again.IsImmutable());
    EXPECT_EQ(again.Scalar(QStringLiteral("SELECT b FROM t WHERE a = 3")), QStringLiteral("again"));
}

// Names that a file: URI would read otherwise; a missing file is not made.
TEST_F(DatabaseDataMarkTest, ImmutableOpensAnyFileName)
{
    // In a URI, "?" starts a query, "#" a fragment and "%20" is a space: unescaped, "p%20q.mdb"
    // would look for "p q.mdb".
    for (const char* name : {"a b.mdb", "q?x=1.mdb", "h#1.mdb", "p%20q.mdb", "ü&ß.mdb"}) {
        SCOPED_TRACE(name);
        const QString copy = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QFile::copy(path, copy));
        Database installed;
        ASSERT_TRUE(installed.OpenImmutable(copy)) << installed.LastError().toStdString();
        // Immutable although db still has the original open for writing: the copy is another file,
        // without a writer.
        EXPECT_TRUE(installed.IsImmutable());
        EXPECT_EQ(installed.Path(), copy);
        EXPECT_EQ(installed.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    }
    Database missing;
    EXPECT_FALSE(missing.OpenImmutable(dir.filePath(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mdb"))));
}

}  // namespace

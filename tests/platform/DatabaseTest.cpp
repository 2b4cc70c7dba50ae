/*
 * Tests Database and Recordset together against a real SQLite file made anew for each test. Most
 * tests change the table through Execute or through a recordset's Edit or AddNew, SetValue and
 * Update, then check it from the other side, with Scalar or a recordset opened afresh, so that
 * what a recordset holds isn't mistaken for what is stored. Where a recordset stands matters
 * throughout: it opens on its first row, and moves, finds and deletes change what the next read
 * sees. Failing calls are tested for their result and often for LastError and the untouched data
 * too.
 */
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using tlm::ColumnDef;
using tlm::Database;
using tlm::Recordset;
using Type = tlm::ColumnDef::Type;

namespace {

// Builds a column in one expression. With Type::Text a size of 20 gives VARCHAR(20) and the
// default 0 gives TEXT. A primary key has to be set on the result afterwards.
ColumnDef Col(const QString& name, Type type, int size = 0, QVariant defaultValue = {})
{
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.size = size;
    c.defaultValue = std::move(defaultValue);
    return c;
}

class DatabaseTest : public ::testing::Test {
protected:
    // Create leaves the new database open, so tests start with a connection to a file without
    // tables.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.mdb"));
        ASSERT_TRUE(db.Create(path)) << db.LastError().toStdString();
    }

    // Table "724" with a key, a text and a number; rows (1,a,10) (2,b,20) (3,c,30).
    void MakeNumbered()
    {
        // The name is all digits, so SQL text has to quote it as "724"; the methods that take a
        // table name get it bare.
        ASSERT_TRUE(db.CreateTable(QStringLiteral("724"),
                                   {Col("id", Type::Long), Col("name", Type::Text, 20),
                                    Col("num", Type::Integer)}))
            << db.LastError().toStdString();
        // For i = 2 the values are 2, 'a' + 1 = 'b' and 20. Later tests rely on num being ten
        // times id.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?)"),
                                   {i, QString(QChar('a' + i - 1)), i * 10}));
    }

    // Walks from the first row whatever the position was and leaves the recordset past its last
    // row, so a caller has to move again before reading a field.
    QStringList Names(Recordset& rs)
    {
        QStringList names;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            names << rs.Text(QStringLiteral("name"));
        return names;
    }

    // Destroyed after db because it is declared first, so the file is closed when the directory is
    // removed.
    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseTest, NumericTableIsCreatedFilledAndWalkedInRowidOrder)
{
    MakeNumbered();
    EXPECT_TRUE(db.TableExists(QStringLiteral("724")));
    EXPECT_EQ(db.TableNames(), QStringList{QStringLiteral("724")});
    EXPECT_EQ(db.ColumnNames(QStringLiteral("724")),
              (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("num")}));

    // Rows stored out of key order still come back in the order they were stored.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"724\" SET id = 0 WHERE id = 3")));
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    ASSERT_TRUE(rs.IsOpen()) << rs.LastError().toStdString();
    EXPECT_TRUE(rs.IsEditable());
    EXPECT_EQ(rs.TableName(), QStringLiteral("724"));
    EXPECT_EQ(rs.RecordCount(), 3);
    // The third row now has id 0, so sorting by id would give c, a, b. The column id is no primary
    // key and so no alias of the rowid; changing it doesn't move the row.
    EXPECT_EQ(Names(rs), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(rs.FieldCount(), 3);  // the rowid is not a field
}

TEST_F(DatabaseTest, TableNamesAreLookedUpWithoutRegardToCase)
{
    // The mixed case is what the table is stored under; the lookups below use other spellings of
    // it.
    ASSERT_TRUE(db.CreateTable(QStringLiteral("Stn_Key"), {Col("k", Type::Long)}));
    EXPECT_TRUE(db.TableExists(QStringLiteral("stn_key")));
    EXPECT_TRUE(db.TableExists(QStringLiteral("STN_KEY")));
    // A name that is only the beginning of a stored one must not match.
    EXPECT_FALSE(db.TableExists(QStringLiteral("stn_ke")));
    Recordset rs = db.OpenTable(QStringLiteral("STN_KEY"));
    ASSERT_TRUE(rs.IsOpen());
    // The recordset reports the stored spelling, not the one it was asked for.
    EXPECT_EQ(rs.TableName(), QStringLiteral("Stn_Key"));
    // The table is still empty: adding a row needs no current row.
    EXPECT_TRUE(rs.AddNew());
    EXPECT_TRUE(rs.SetValue(QStringLiteral("K"), 5));
    EXPECT_TRUE(rs.Update()) << rs.LastError().toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT k FROM stn_key")).toLongLong(), 5);
}

TEST_F(DatabaseTest, MovesPastTheEndsStopAtEofAndBof)
{
    MakeNumbered();
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    // A recordset with rows opens on its first row, at position 0.
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    // Before the first row there is no current row, so a field reads as an invalid value instead
    // of the row left behind.
    EXPECT_FALSE(rs.Value(0).isValid());
    rs.MovePrevious();  // stays before the first row
    // Had the second MovePrevious gone a further step back, this MoveNext would still stand before
    // the first row and not on "a".
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("a"));
    rs.MoveLast();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("c"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the end the position is -1, not the row count of 3.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_FALSE(rs.Value(QStringLiteral("name")).isValid());
    rs.MoveNext();  // stays past the last row
    EXPECT_TRUE(rs.Eof());
    // Going back from the end lands on the last row without skipping it.
    rs.MovePrevious();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("c"));
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("b"));
    rs.SetAbsolutePosition(7);  // out of range: stays
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    // No id is above 100, so the query succeeds without rows. The recordset is open and stands at
    // both ends at once; moves leave it there, and Edit and Delete are refused for want of a row.
    Recordset none = db.OpenTable(QStringLiteral("724"), QStringLiteral("id > ?"), {100});
    ASSERT_TRUE(none.IsOpen());
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.Eof());
    EXPECT_TRUE(none.Bof());
    none.MoveNext();
    none.MovePrevious();
    none.MoveLast();
    EXPECT_TRUE(none.Eof());
    EXPECT_FALSE(none.Value(0).isValid());
    EXPECT_FALSE(none.Edit());
    EXPECT_FALSE(none.Delete());

    // A recordset that was never opened acts like an empty one when read, but AddNew is refused
    // too, as there is no table to add to.
    Recordset closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_TRUE(closed.Eof());
    EXPECT_FALSE(closed.Value(0).isValid());
    EXPECT_FALSE(closed.AddNew());
}

TEST_F(DatabaseTest, FindMovesToMatchesAndKeepsTheRowOnNoMatch)
{
    MakeNumbered();
    // A second "b", so the matches stand at positions 1 and 3 with a row between them.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (4, 'b', 40)")));
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    const auto isB = [](const Recordset& r) { return r.Text(QStringLiteral("name")) == "b"; };
    const auto never = [](const Recordset&) { return false; };

    EXPECT_TRUE(rs.FindFirst(isB));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 2);
    // Starts after the current row; starting on it would find id 2 again and a search loop would
    // never end.
    EXPECT_TRUE(rs.FindNext(isB));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);
    EXPECT_FALSE(rs.FindNext(isB));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);  // unchanged

    // Starts before the current row, so from id 4 it finds id 2. The next call has only "a" left
    // to test and fails without moving.
    EXPECT_TRUE(rs.FindPrevious(isB));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 2);
    EXPECT_FALSE(rs.FindPrevious(isB));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 2);

    EXPECT_TRUE(rs.FindLast(isB));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);
    // Position 2 is neither the first row nor a match, so a failed search that moved the recordset
    // would show.
    rs.SetAbsolutePosition(2);
    EXPECT_FALSE(rs.FindFirst(never));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 2);

    // From past the last row FindPrevious starts at the last row.
    rs.MoveLast();
    // There is no current row here. The last row itself must be tested, or id 4 would be missed
    // and id 2 found.
    rs.MoveNext();
    EXPECT_TRUE(rs.FindPrevious(isB));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);
}

// The keyed finds find what FindFirst and FindNext with the same test find, also after the
// recordset's own edits, additions and deletions changed the rows it indexed.
TEST_F(DatabaseTest, KeyedFindsFollowTheRecordsetsEdits)
{
    MakeNumbered();
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (4, 'b', 20)")));
    // Rows are now (id, num): (1, 10), (2, 20), (3, 30), (4, 20), (5, NULL).
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (5, 'e', NULL)")));
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    // A row with a Null num gives no key at all. Returning a number for it would make it match a
    // search for that number.
    const Recordset::RowKey num = [](const Recordset& r) -> std::optional<qint64> {
        if (r.IsNull(QStringLiteral("num")))
            return std::nullopt;
        return r.Int(QStringLiteral("num"));
    };
    // Collects the ids of all rows with the key. The FindNextKey that ends the loop fails and
    // leaves the recordset on the last match.
    const auto ids = [&rs, num](qint64 value) {
        QVector<qint64> found;
        for (bool f = rs.FindFirstKey(num, value); f && !rs.NoMatch(); f = rs.FindNextKey(num, value))
            found << rs.Int(QStringLiteral("id"));
        return found;
    };
    EXPECT_EQ(ids(20), (QVector<qint64>{2, 4}));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);  // kept on the last match
    rs.SetAbsolutePosition(0);
    EXPECT_FALSE(rs.FindFirstKey(num, 99));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 0);  // unchanged

    // The rows have already been searched by this key, so the edit from 10 to 20 has to show in
    // later searches: id 1 joins the rows found for 20, in table order, and none is left for 10.
    ASSERT_TRUE(rs.FindFirstKey(num, 10));
    ASSERT_TRUE(rs.Edit() && rs.SetValue(QStringLiteral("num"), 20) && rs.Update());
    EXPECT_EQ(ids(20), (QVector<qint64>{1, 2, 4}));
    EXPECT_TRUE(ids(10).isEmpty());

    // The new row is added at the end, so it is found last.
    ASSERT_TRUE(rs.AddNew() && rs.SetValue(0, 6) && rs.SetValue(QStringLiteral("num"), 20) && rs.Update());
    EXPECT_EQ(ids(20), (QVector<qint64>{1, 2, 4, 6}));

    // The matches for 20 are now 1, 2, 4 and 6; the first find stops on id 1 and the second on id
    // 2, which is the row deleted next.
    ASSERT_TRUE(rs.FindFirstKey(num, 20) && rs.FindNextKey(num, 20));
    ASSERT_TRUE(rs.Delete());  // id 2; FindNextKey goes on from the deleted position
    EXPECT_TRUE(rs.FindNextKey(num, 20));
    EXPECT_EQ(rs.Int(QStringLiteral("id")), 4);
    // Searching from the start again must not bring back the deleted id 2.
    EXPECT_EQ(ids(20), (QVector<qint64>{1, 4, 6}));
}

// Rows written through the connection are counted by table, a DELETE of every row too; a
// DROP TABLE still drops the table.
TEST_F(DatabaseTest, TableWritesCountEveryRowWritten)
{
    MakeNumbered();
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE other (a)")));
    const quint64 plan = db.TableWrites(QStringLiteral("724"));
    // The three inserts of MakeNumbered are already counted, one per row.
    EXPECT_EQ(plan, 3u);
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO other VALUES (1)")));
    // Counts are kept by table: a write to another table leaves this one as it was.
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), plan);
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"724\" SET num = 0 WHERE id = 2")));
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), plan + 1);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));
    // One for the UPDATE and three for the deleted rows. SQLite can empty a table for a DELETE
    // without WHERE and skip its update hook for the rows; they have to be counted all the same.
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), plan + 4);
    EXPECT_EQ(db.TableWrites(QStringLiteral("OTHER")), 1u);
    // A view is made and dropped as well, because the drops below have to work while deletes are
    // being counted row by row.
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE VIEW shown AS SELECT * FROM other")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP VIEW shown")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE other")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("other")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("shown")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));  // after the drops, deletes count again
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (9, 'z', 90)")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));
    // The DELETE on the already empty table adds nothing; the insert and the last DELETE add one
    // each, which takes the count from plan + 4 to plan + 6.
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), plan + 6);
}

// A table emptied at once counts its rows as written, as a DELETE of each row does, and
// moves the data mark; a savepoint rolled back brings the rows back; an ordinary DELETE
// afterwards is still counted row by row; a missing table is an error.
TEST_F(DatabaseTest, DeleteAllRowsAtOnceCountsTheRowsAsADeleteOfEachRow)
{
    MakeNumbered();
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE other (a)")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO other VALUES (1)")));
    const quint64 written = db.TableWrites(QStringLiteral("724"));
    const tlm::DataMark before = db.CurrentDataMark();
    // Quotes the name in the SQL, as "724" would otherwise be read as a number.
    const auto count = [&](const char* table) {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table))).toInt();
    };

    int rows = -1;
    // A savepoint opened before the table is emptied, so that the rows can be brought back
    // afterwards.
    ASSERT_TRUE(db.Execute(QStringLiteral("SAVEPOINT emptied")));
    ASSERT_TRUE(db.DeleteAllRowsAtOnce(QStringLiteral("724"), &rows));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(count("724"), 0);
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), written + 3);
    EXPECT_EQ(db.TableWrites(QStringLiteral("other")), 1u);
    // Code that compares marks to learn whether data changed has to notice this way of deleting
    // too.
    EXPECT_NE(db.CurrentDataMark(), before);
    ASSERT_TRUE(db.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT emptied")));
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE ends it.
    ASSERT_TRUE(db.Execute(QStringLiteral("RELEASE SAVEPOINT emptied")));
    EXPECT_EQ(count("724"), 3);

    // The counter of the table written last is found again after a count was added to it.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO other VALUES (2)")));
    // Also called in another case and without the optional row count.
    ASSERT_TRUE(db.DeleteAllRowsAtOnce(QStringLiteral("OTHER")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO other VALUES (3)")));
    // Two inserts, two rows deleted at once and one more insert make 5. The next call deletes the
    // one row left, which makes 6, and the call after it finds none and adds nothing.
    EXPECT_EQ(db.TableWrites(QStringLiteral("other")), 5u);
    ASSERT_TRUE(db.DeleteAllRowsAtOnce(QStringLiteral("other"), &rows));
    ASSERT_TRUE(db.DeleteAllRowsAtOnce(QStringLiteral("other"), &rows));  // none left
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(db.TableWrites(QStringLiteral("other")), 6u);

    // Deletes compiled afterwards still go row by row through the hook.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));
    // 3 at the start, 3 for the emptying and 3 for this DELETE: rolling back to the savepoint
    // brought the rows back but didn't lower the count.
    EXPECT_EQ(db.TableWrites(QStringLiteral("724")), written + 6);
    EXPECT_FALSE(db.DeleteAllRowsAtOnce(QStringLiteral("missing")));
}

TEST_F(DatabaseTest, AddEditDeleteAreWrittenThrough)
{
    MakeNumbered();
    {
        Recordset rs = db.OpenTable(QStringLiteral("724"));
        // Edit b.
        rs.SetAbsolutePosition(1);
        ASSERT_TRUE(rs.Edit());
        EXPECT_TRUE(rs.EditPending());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("bee")));
        // Between Edit and Update the recordset shows the new value, although the table still
        // holds "b".
        EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("bee"));  // pending value
        ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
        EXPECT_FALSE(rs.EditPending());

        // Add d: appended at the end; the current row stays on "bee".
        ASSERT_TRUE(rs.AddNew());
        // While a new row is pending, fields read from it and not from the row "bee", so they have
        // no value yet.
        EXPECT_FALSE(rs.Value(QStringLiteral("name")).isValid());
        ASSERT_TRUE(rs.SetValue(0, 4));
        ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("d")));
        ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
        EXPECT_EQ(rs.RecordCount(), 4);
        EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("bee"));
        rs.MoveLast();
        EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("d"));
        // num was never set for the new row and is stored as Null.
        EXPECT_TRUE(rs.IsNull(QStringLiteral("num")));

        // Delete a: the position stays on the gap, MoveNext goes on to the next row.
        rs.MoveFirst();
        // The deleted row leaves a gap under the current position: no value to read and nothing to
        // edit or delete, yet neither Eof nor Bof. A loop that deletes and then calls MoveNext
        // therefore doesn't skip a row.
        ASSERT_TRUE(rs.Delete()) << rs.LastError().toStdString();
        EXPECT_EQ(rs.RecordCount(), 3);
        EXPECT_FALSE(rs.Eof());
        EXPECT_FALSE(rs.Bof());
        EXPECT_FALSE(rs.Value(0).isValid());
        EXPECT_FALSE(rs.Edit());
        EXPECT_FALSE(rs.Delete());
        rs.MoveNext();
        EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("bee"));

        // Cancelled edits and edits dropped by a move write nothing.
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("lost")));
        // The value held before Edit comes back, and the recordset stays on its row.
        rs.CancelUpdate();
        EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("bee"));
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("lost")));
        rs.MoveNext();
        // A move ends the edit without writing it, so the Update after it has nothing to write and
        // reports failure.
        EXPECT_FALSE(rs.EditPending());
        EXPECT_FALSE(rs.Update());
    }
    // Opened afresh to read what the table holds. "lost" was set twice and must not appear.
    Recordset fresh = db.OpenTable(QStringLiteral("724"));
    EXPECT_EQ(Names(fresh), (QStringList{"bee", "c", "d"}));
}

TEST_F(DatabaseTest, DeletingTheLastRowThenMovingNextReachesEof)
{
    MakeNumbered();
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    rs.MoveLast();
    ASSERT_TRUE(rs.Delete());
    // No row follows the gap, so the move ends past the last row; going back from there finds "b",
    // the last row remaining.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MovePrevious();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("b"));
}

TEST_F(DatabaseTest, UpdateOfAnEditWritesOnlyTheChangedColumns)
{
    MakeNumbered();
    // Read before the change below, so the recordset still holds 10 for num.
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    // Someone else changes num of the first row after the recordset was read.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"724\" SET num = 99 WHERE id = 1")));
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("x")));
    ASSERT_TRUE(rs.Update());
    // Only name was set. Writing the whole held row back would have put the old 10 over the 99.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT num FROM \"724\" WHERE id = 1")).toLongLong(), 99);
    EXPECT_EQ(rs.Int(QStringLiteral("num")), 99);  // the row is read back after the write

    // A row deleted behind the recordset's back cannot be updated.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\" WHERE id = 1")));
    // Edit works on the row held in memory and doesn't notice that it is gone from the table;
    // Update does, and fails instead of reporting a write that changed no row.
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("y")));
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.LastError().isEmpty());
}

TEST_F(DatabaseTest, NullIsKeptApartFromZeroAndEmptyText)
{
    ASSERT_TRUE(db.CreateTable(QStringLiteral("t"),
                               {Col("n", Type::Long), Col("s", Type::Text, 10), Col("b", Type::Blob)}));
    struct Case {
        const char* label;
        QVariant n, s, b;
    };
    // Only an invalid QVariant becomes NULL. A null QString or QByteArray is stored as empty text
    // or an empty blob, the same as one that is empty but not null.
    const Case cases[] = {
        {"nulls", QVariant(), QVariant(), QVariant()},
        {"zero and empty", 0, QString(""), QByteArray("")},
        {"null QString is empty text", 0, QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {c.n, c.s, c.b}))
            << c.label;
    }
    Recordset rs = db.OpenTable(QStringLiteral("t"));
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_TRUE(rs.IsNull(0));
    EXPECT_TRUE(rs.IsNull(1));
    EXPECT_TRUE(rs.IsNull(2));
    // The second argument is what Int returns for Null; with the default of 0 a Null couldn't be
    // told from a stored zero.
    EXPECT_EQ(rs.Int(0, -1), -1);
    EXPECT_EQ(rs.Text(1), QString());
    // Row numbers match the indexes in cases, so the label belongs to the row being read. Both
    // rows must read alike.
    for (int row = 1; row <= 2; ++row) {
        rs.SetAbsolutePosition(row);
        SCOPED_TRACE(cases[row].label);
        // The type is checked apart from the value: an int goes in and a 64-bit integer comes
        // back.
        EXPECT_EQ(rs.Value(0).typeId(), QMetaType::LongLong);
        EXPECT_EQ(rs.Value(0).toLongLong(), 0);
        EXPECT_EQ(rs.Value(1).typeId(), QMetaType::QString);
        EXPECT_TRUE(rs.Value(1).toString().isEmpty());
        EXPECT_EQ(rs.Value(2).typeId(), QMetaType::QByteArray);
        EXPECT_FALSE(rs.IsNull(2));
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE n IS NULL")).toLongLong(), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE s = ''")).toLongLong(), 2);

    // Setting Null through a recordset stores NULL.
    rs.SetAbsolutePosition(1);
    // Row 1 held 0. With the NULL of the first row there are two afterwards.
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(0, QVariant()));
    ASSERT_TRUE(rs.Update());
    EXPECT_TRUE(rs.IsNull(0));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE n IS NULL")).toLongLong(), 2);
}

// The value held for a field, without a copy, in every position a recordset can stand on:
// a row, a pending edit or new row, the ends, a deleted row, and fields that don't exist.
TEST_F(DatabaseTest, ValueRefReadsTheHeldValueWhereverTheRecordsetStands)
{
    MakeNumbered();
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    ASSERT_EQ(rs.RecordCount(), 3);
    const auto name = [&rs] { return rs.ValueRef(1); };
    struct Case {
        const char* label;
        std::function<void()> move;
        QVariant expected;  // of the name field; invalid = Null
    };
    // The cases run in order and each goes on from where the one before it stopped: "edit
    // cancelled" needs the pending edit, and "past the end" first cancels the new row. Reordering
    // them or leaving one out changes what the later ones test.
    const Case cases[] = {
        {"first row", [&] { rs.MoveFirst(); }, QStringLiteral("a")},
        {"last row", [&] { rs.MoveLast(); }, QStringLiteral("c")},
        {"pending edit", [&] { rs.MoveFirst(); rs.Edit(); rs.SetValue(1, QStringLiteral("x")); },
         QStringLiteral("x")},
        {"edit cancelled", [&] { rs.CancelUpdate(); }, QStringLiteral("a")},
        {"new row", [&] { rs.AddNew(); }, QVariant()},
        {"new row given a name", [&] { rs.SetValue(1, QStringLiteral("d")); }, QStringLiteral("d")},
        {"past the end", [&] { rs.CancelUpdate(); rs.MoveLast(); rs.MoveNext(); }, QVariant()},
        {"before the start", [&] { rs.MoveFirst(); rs.MovePrevious(); }, QVariant()},
        {"deleted row", [&] { rs.MoveFirst(); rs.Delete(); }, QVariant()},
        {"row after the deleted one", [&] { rs.MoveNext(); }, QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.move();
        // Checked before the values so that a Null and an empty text can't pass for each other.
        EXPECT_EQ(name().isValid(), c.expected.isValid());
        EXPECT_EQ(name(), c.expected);
        EXPECT_EQ(rs.Value(1), c.expected);
        // The positions just outside 0 to 2 give an invalid value in each of these states.
        EXPECT_FALSE(rs.ValueRef(-1).isValid());
        EXPECT_FALSE(rs.ValueRef(rs.FieldCount()).isValid());
    }
    // A reference taken on a row reads that row's value, the number column as a number.
    rs.MoveFirst();
    const QVariant& num = rs.ValueRef(2);
    EXPECT_EQ(num.typeId(), QMetaType::LongLong);
    // The row with 10 was deleted in the cases above, so MoveFirst passes over it and stands on
    // "b" with 20.
    EXPECT_EQ(num.toLongLong(), 20);
}

TEST_F(DatabaseTest, ValuesAreBoundAndReadBackByType)
{
    // A column without declared type keeps each value's own storage class.
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE any_t (v)")));
    struct Case {
        QVariant in;
        QMetaType::Type outType;
        QVariant out;
    };
    // Booleans come back as 1 and 0, and integers of each width as 64-bit ones; 1 shifted left by
    // 40 doesn't fit in 32 bits. The byte array is given its length of 3 because it contains a
    // zero byte, where text would end.
    const Case cases[] = {
        {true, QMetaType::LongLong, qlonglong(1)},
        {false, QMetaType::LongLong, qlonglong(0)},
        {int(-7), QMetaType::LongLong, qlonglong(-7)},
        {uint(7), QMetaType::LongLong, qlonglong(7)},
        {qlonglong(1) << 40, QMetaType::LongLong, qlonglong(1) << 40},
        {2.5, QMetaType::Double, 2.5},
        {QString::fromUtf8("\xec\x95\x88 text"), QMetaType::QString,
         QString::fromUtf8("\xec\x95\x88 text")},
        {QByteArray("\x00\x01\xff", 3), QMetaType::QByteArray, QByteArray("\x00\x01\xff", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        // Leaves one row in the table at a time, so the Scalar below needs no condition.
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM any_t")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO any_t VALUES (?)"), {c.in}));
        const QVariant out = db.Scalar(QStringLiteral("SELECT v FROM any_t"));
        // QVariant compares numbers of different types by value, so comparing the values alone
        // would let a wrong type through.
        EXPECT_EQ(out.typeId(), c.outType);
        EXPECT_EQ(out, c.out);
    }
    // A type with no stored form is refused, nothing is written.
    EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO any_t VALUES (?)"),
                            {QVariant::fromValue(QVariantList{1, 2})}));
    EXPECT_FALSE(db.LastError().isEmpty());
}

TEST_F(DatabaseTest, ConvenienceReadersFallBackOnNullAndNonNumbers)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (v)")));
    struct Case {
        QVariant stored;
        qint64 asInt;
        QString asText;
    };
    // Int reads text after trimming blanks and rounds a half to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4. The two ends of the 32-bit range are still numbers; 2147483648, one above
    // it, gives the fallback -1. Text gives each value its written form, also where Int has none.
    const Case cases[] = {
        {QVariant(), -1, QString()},
        {12, 12, "12"},
        {QStringLiteral(" 12 "), 12, " 12 "},
        {QStringLiteral("abc"), -1, "abc"},
        {2.5, 2, "2.5"},
        {3.5, 4, "3.5"},
        {qint64(2147483647), 2147483647, "2147483647"},
        {qint64(-2147483648LL), -2147483648LL, "-2147483648"},
        // Beyond 32 bits, beyond any integer, a blob: no number to compute with.
        {qint64(2147483648LL), -1, "2147483648"},
        {std::numeric_limits<qint64>::min(), -1, "-9223372036854775808"},
        {1e300, -1, "1e+300"},
        {QByteArray("12"), -1, "12"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?)"), {c.stored}));
    Recordset rs = db.OpenTable(QStringLiteral("t"));
    // Relies on the table being read in the order of the inserts, as the recordset moves on with
    // the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asText.toStdString());
        EXPECT_EQ(rs.Int(0, -1), c.asInt);
        EXPECT_EQ(rs.Text(0), c.asText);
        rs.MoveNext();
    }
}

TEST_F(DatabaseTest, FieldsByNameIgnoreCaseAndByPosition)
{
    MakeNumbered();
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("NAME")), 1);
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("Num")), 2);
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("missing")), -1);
    EXPECT_EQ(rs.FieldName(0), QStringLiteral("id"));
    // A position without a field gives an empty name; the values at such positions below are
    // invalid.
    EXPECT_EQ(rs.FieldName(9), QString());
    EXPECT_EQ(rs.Value(QStringLiteral("nAmE")), rs.Value(1));
    EXPECT_EQ(rs.Int(2), 10);
    EXPECT_FALSE(rs.Value(3).isValid());
    EXPECT_FALSE(rs.Value(-1).isValid());
    EXPECT_FALSE(rs.Value(QStringLiteral("missing")).isValid());
    ASSERT_TRUE(rs.Edit());
    // Setting an unknown field is refused even though an edit is pending, so a misspelt name shows
    // in the result.
    EXPECT_FALSE(rs.SetValue(QStringLiteral("missing"), 1));
    EXPECT_FALSE(rs.SetValue(3, 1));
}

// A name is looked up by the recordset asking, again and again, whether written in the
// program's text or made at run time, and more names than a recordset keeps at hand.
TEST_F(DatabaseTest, FieldNamesAskedAgainFindTheirOwnRecordsetsColumn)
{
    MakeNumbered();
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE other (num INTEGER, name TEXT)")));
    // Both tables have num and name, but num is at position 2 in one and 0 in the other. A
    // position remembered from the wrong recordset gives a wrong number here.
    Recordset plan = db.OpenTable(QStringLiteral("724"));
    Recordset other = db.OpenTable(QStringLiteral("other"));
    const QString names[] = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
                             QStringLiteral("a5"), QStringLiteral("a6"), QStringLiteral("a7"), QStringLiteral("a8"),
                             QStringLiteral("a9")};
    // Each round looks up the nine missing names before the real ones, so the real ones are found
    // again after many others were asked in between.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const QString& name : names)
            EXPECT_EQ(plan.FieldIndex(name), -1);
        EXPECT_EQ(plan.FieldIndex(QStringLiteral("name")), 1);
        EXPECT_EQ(other.FieldIndex(QStringLiteral("name")), 1);
        EXPECT_EQ(plan.FieldIndex(QStringLiteral("num")), 2);
        EXPECT_EQ(other.FieldIndex(QStringLiteral("num")), 0);
        // Joined at run time, this string has the characters of the literal above but is a
        // different object in memory; the lookup must go by the text.
        EXPECT_EQ(plan.FieldIndex(QStringLiteral("nu") + QStringLiteral("m")), 2);
        EXPECT_EQ(other.FieldIndex(QString(QStringLiteral("NAME")).toLower()), 1);
    }
}

TEST_F(DatabaseTest, ExecuteBindsParametersAndRunsOneStatement)
{
    MakeNumbered();
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\" WHERE num >= ?"), {20}));
    EXPECT_EQ(db.RowsAffected(), 2);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toLongLong(), 1);
    // No row gives an invalid value, as a failure does; the empty LastError is what tells the two
    // apart.
    EXPECT_FALSE(db.Scalar(QStringLiteral("SELECT id FROM \"724\" WHERE id = ?"), {99}).isValid());
    EXPECT_TRUE(db.LastError().isEmpty());

    // Wrong number of values, a second statement, bad SQL: refused, nothing changed.
    EXPECT_FALSE(db.Execute(QStringLiteral("DELETE FROM \"724\" WHERE id = ?")));
    // A value too many is refused like one too few. Each of these statements that names the table
    // would delete rows if it ran, which the count further down would show.
    EXPECT_FALSE(db.Execute(QStringLiteral("DELETE FROM \"724\""), {1}));
    EXPECT_FALSE(db.Execute(QStringLiteral("SELECT 1; DELETE FROM \"724\"")));
    EXPECT_FALSE(db.Execute(QStringLiteral("DELETE FROM nowhere")));
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toLongLong(), 1);
    // Trailing semicolons and comments are fine.
    EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE \"724\" SET num = 1; -- done\n")));
}

// A statement kept compiled runs again and again, sees the schema as it is at each run,
// and fails as Execute fails.
TEST_F(DatabaseTest, ExecuteKeptRunsAgainAfterTheSchemaChanged)
{
    MakeNumbered();
    ASSERT_TRUE(db.BeginTransaction());
    // Each round makes a new table between two runs of the kept statements, so from the second
    // round on they run under a schema other than the one they were compiled for.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(db.ExecuteKept(QStringLiteral("SAVEPOINT kept"))) << qPrintable(db.LastError());
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE \"t%1\" (a)").arg(round)));
        ASSERT_TRUE(db.ExecuteKept(QStringLiteral("DELETE FROM \"724\" WHERE num >= 20")));
        // The first round deletes the rows with 20 and 30. Later rounds find none and must report
        // 0, not the 2 of the earlier run.
        EXPECT_EQ(db.RowsAffected(), round == 0 ? 2 : 0);
        ASSERT_TRUE(db.ExecuteKept(QStringLiteral("RELEASE SAVEPOINT kept")));
    }
    ASSERT_TRUE(db.Commit());
    EXPECT_TRUE(db.TableExists(QStringLiteral("t2")));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toLongLong(), 1);

    // No savepoint is open after the commit, so the statement that worked three times fails now.
    // RowsAffected goes to 0 with it and doesn't keep an earlier count.
    EXPECT_FALSE(db.ExecuteKept(QStringLiteral("RELEASE SAVEPOINT kept")));
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_EQ(db.RowsAffected(), 0);
    EXPECT_FALSE(db.ExecuteKept(QStringLiteral("SELECT 1; DELETE FROM \"724\"")));
    // A failed run doesn't stop later ones; the row with 10 was the last one left.
    EXPECT_TRUE(db.ExecuteKept(QStringLiteral("DELETE FROM \"724\"")));
    EXPECT_EQ(db.RowsAffected(), 1);
}

TEST_F(DatabaseTest, HostileValuesAndNamesStayData)
{
    // The text closes a quoted value and goes on with a statement. If it were pasted into SQL
    // unescaped, table t would be dropped, which the checks at the end would show.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    // The double quote ends a quoted identifier unless it is doubled, so this name tests the
    // quoting of table names.
    const QString oddTable = QStringLiteral("a\"b; DROP TABLE t");
    ASSERT_TRUE(db.CreateTable(QStringLiteral("t"), {Col("s", Type::Text, 50)}));
    // Here the text is a column default. SQLite takes no bound values in CREATE TABLE, so it has
    // to be written into the statement as an escaped literal.
    ASSERT_TRUE(db.CreateTable(oddTable, {Col("c\"q", Type::Text, 0, hostile)}))
        << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?)"), {hostile}));

    Recordset rs = db.OpenTable(QStringLiteral("t"));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue(0, hostile));
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(rs.FindFirst([&](const Recordset& r) { return r.Text(0) == hostile; }));

    Recordset odd = db.OpenTable(oddTable);
    ASSERT_TRUE(odd.IsOpen()) << odd.LastError().toStdString();
    // No field is set, so the row is made entirely of defaults.
    ASSERT_TRUE(odd.AddNew());
    ASSERT_TRUE(odd.Update()) << odd.LastError().toStdString();
    EXPECT_EQ(odd.RecordCount(), 1);
    odd.MoveFirst();
    EXPECT_EQ(odd.Text(QStringLiteral("c\"q")), hostile);  // the default, verbatim

    EXPECT_TRUE(db.TableExists(QStringLiteral("t")));
    EXPECT_TRUE(db.TableExists(oddTable));
    // One row came from Execute and one from the recordset; the value is found by binding it once
    // more.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE s = ?"), {hostile}).toLongLong(), 2);
    // A quote inside the name is doubled and the whole is put in quotes: a"b becomes "a""b".
    EXPECT_EQ(Database::QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST_F(DatabaseTest, ColumnTypesAndDefaults)
{
    struct Case {
        ColumnDef column;
        const char* sqlType;
    };
    // Only a Text column with a size carries it into the SQL type; without one it becomes TEXT, as
    // Memo does.
    const Case cases[] = {
        {Col("i", Type::Integer), "SMALLINT"},  {Col("y", Type::Byte), "TINYINT"},
        {Col("f", Type::Boolean), "BOOLEAN"},   {Col("l", Type::Long), "INTEGER"},
        {Col("d", Type::Double), "DOUBLE"},     {Col("t", Type::Text, 20), "VARCHAR(20)"},
        {Col("u", Type::Text), "TEXT"},         {Col("m", Type::Memo), "TEXT"},
        {Col("b", Type::Blob), "BLOB"},
    };
    QVector<ColumnDef> columns;
    for (const Case& c : cases) {
        EXPECT_EQ(Database::SqlType(c.column), QString::fromLatin1(c.sqlType));
        columns << c.column;
    }
    ASSERT_TRUE(db.CreateTable(QStringLiteral("types"), columns));
    // Asks SQLite itself what it recorded, one row per column in column order, so the rows can be
    // compared with cases one after another.
    Recordset info = db.OpenQuery(QStringLiteral("SELECT name, type FROM pragma_table_info('types')"));
    ASSERT_EQ(info.RecordCount(), int(std::size(cases)));
    EXPECT_FALSE(info.IsEditable());
    for (const Case& c : cases) {
        EXPECT_EQ(info.Text(1), QString::fromLatin1(c.sqlType));
        info.MoveNext();
    }

    ASSERT_TRUE(db.CreateTable(QStringLiteral("defaults"),
                               {Col("id", Type::Long), Col("n", Type::Integer, 0, -3),
                                Col("f", Type::Boolean, 0, true), Col("d", Type::Double, 0, 0.5),
                                Col("s", Type::Text, 10, QStringLiteral("it's"))}));
    // Names only id, so the other four columns have to take their defaults.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO defaults (id) VALUES (1)")));
    Recordset rs = db.OpenTable(QStringLiteral("defaults"));
    EXPECT_EQ(rs.Value(QStringLiteral("n")), QVariant(qlonglong(-3)));
    // The default true is stored as the integer 1, as there is no boolean storage class in SQLite.
    EXPECT_EQ(rs.Value(QStringLiteral("f")), QVariant(qlonglong(1)));
    EXPECT_EQ(rs.Value(QStringLiteral("d")), QVariant(0.5));
    // The apostrophe must be doubled in the SQL literal and come back single.
    EXPECT_EQ(rs.Value(QStringLiteral("s")), QVariant(QStringLiteral("it's")));

    // A table without columns and one with an infinite default are both refused, and the second
    // must not leave a table behind.
    EXPECT_FALSE(db.CreateTable(QStringLiteral("empty"), {}));
    EXPECT_FALSE(db.CreateTable(QStringLiteral("bad"), {Col("d", Type::Double, 0, qInf())}));
    EXPECT_FALSE(db.TableExists(QStringLiteral("bad")));
}

TEST_F(DatabaseTest, SmallintColumnStoresTypedTextAsNumber)
{
    ASSERT_TRUE(db.CreateTable(QStringLiteral("t"), {Col("n", Type::Integer)}));
    Recordset rs = db.OpenTable(QStringLiteral("t"));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue(0, QStringLiteral("12")));
    ASSERT_TRUE(rs.Update());
    // Update of a new row doesn't make it the current one, so the recordset has to move there.
    rs.MoveFirst();
    // SMALLINT has integer affinity, so SQLite turned the text "12" into a number on writing. The
    // recordset shows that number and not the text it was given.
    EXPECT_EQ(rs.Value(0), QVariant(qlonglong(12)));  // what the table holds
}

TEST_F(DatabaseTest, ColumnsAreAddedAndDropped)
{
    MakeNumbered();
    ASSERT_TRUE(db.AddColumn(QStringLiteral("724"), Col("extra", Type::Text, 8, QStringLiteral("-"))))
        << db.LastError().toStdString();
    EXPECT_EQ(db.ColumnNames(QStringLiteral("724")).last(), QStringLiteral("extra"));
    // The row existed before the column was added and takes its default.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT extra FROM \"724\" WHERE id = 2")).toString(),
              QStringLiteral("-"));
    ASSERT_TRUE(db.DropColumn(QStringLiteral("724"), QStringLiteral("num")))
        << db.LastError().toStdString();
    EXPECT_EQ(db.ColumnNames(QStringLiteral("724")),
              (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("extra")}));
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    // Dropping num, the column between name and extra, must leave the rows and their order as they
    // were.
    EXPECT_EQ(Names(rs), (QStringList{"a", "b", "c"}));

    // Dropping a column that is gone and adding one whose name is taken are errors, not calls
    // without effect.
    EXPECT_FALSE(db.DropColumn(QStringLiteral("724"), QStringLiteral("num")));
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_FALSE(db.AddColumn(QStringLiteral("724"), Col("name", Type::Text)));
    ColumnDef key = Col("k", Type::Long);
    // SQLite's ALTER TABLE can't add a primary key column, so this has to fail.
    key.primaryKey = true;
    EXPECT_FALSE(db.AddColumn(QStringLiteral("724"), key));
    // For a table that doesn't exist the list is empty, so callers can't tell it from an error by
    // the result alone.
    EXPECT_TRUE(db.ColumnNames(QStringLiteral("nowhere")).isEmpty());

    ASSERT_TRUE(db.DropTable(QStringLiteral("724")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("724")));
    // A second drop fails, unlike DROP TABLE IF EXISTS.
    EXPECT_FALSE(db.DropTable(QStringLiteral("724")));
    Recordset gone = db.OpenTable(QStringLiteral("724"));
    EXPECT_FALSE(gone.IsOpen());
    EXPECT_FALSE(gone.LastError().isEmpty());
}

TEST_F(DatabaseTest, PrimaryKeysAreKept)
{
    ColumnDef a = Col("a", Type::Integer);
    ColumnDef b = Col("b", Type::Text, 10);
    // Two marked columns make one key together: (1, 'x') is refused the second time, while (1,
    // 'y') is accepted although 1 occurs already.
    a.primaryKey = b.primaryKey = true;
    ASSERT_TRUE(db.CreateTable(QStringLiteral("k"), {a, b, Col("v", Type::Long)}));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO k VALUES (1, 'x', 0)")));
    EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO k VALUES (1, 'x', 1)")));
    EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO k VALUES (1, 'y', 1)")));
}

TEST_F(DatabaseTest, OpeningMissingOrForeignFilesFailsCleanly)
{
    Database other;
    EXPECT_FALSE(other.Open(dir.filePath(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(other.LastError().isEmpty());
    // A failed Open must not leave an empty file behind, which SQLite does when it is allowed to
    // create one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(other.Open(dir.filePath(QStringLiteral("missing.mdb")), true));
    // A directory exists but is no database file.
    EXPECT_FALSE(other.Open(dir.path()));

    const QString garbage = dir.filePath(QStringLiteral("garbage.mdb"));
    // 16 bytes, the zero at the end included, repeated 64 times make 1024 bytes without the header
    // of an SQLite file. The explicit length keeps the zero.
    const QByteArray junk = QByteArray("Standard Jet DB\0", 16).repeated(64);
    {
        // In its own block so that the file is written out and closed before the database tries to
        // open it.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    for (bool readOnly : {false, true}) {
        // SQLite reads the header only when the file is first used, so opening it alone would seem
        // to succeed; Open has to report the failure itself.
        EXPECT_FALSE(other.Open(garbage, readOnly));
        EXPECT_FALSE(other.IsOpen());
        EXPECT_FALSE(other.LastError().isEmpty());
        EXPECT_FALSE(other.TableExists(QStringLiteral("x")));
        // After the failed Open there is no connection, and calls that need one fail instead of
        // writing to the file.
        EXPECT_FALSE(other.Execute(QStringLiteral("CREATE TABLE x (a)")));
        EXPECT_FALSE(other.OpenTable(QStringLiteral("x")).IsOpen());
        EXPECT_FALSE(other.BeginTransaction());
    }
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);  // left as it was
}

TEST_F(DatabaseTest, CreateReplacesAndReadOnlyOpenRefusesWrites)
{
    MakeNumbered();
    // Closed first so that ro is the only connection on the file.
    db.Close();
    EXPECT_FALSE(db.IsOpen());

    Database ro;
    ASSERT_TRUE(ro.Open(path, true)) << ro.LastError().toStdString();
    EXPECT_TRUE(ro.IsReadOnly());
    EXPECT_EQ(ro.Path(), path);
    Recordset rs = ro.OpenTable(QStringLiteral("724"));
    ASSERT_TRUE(rs.IsOpen());
    // A whole table would be editable otherwise; the read-only connection decides here.
    EXPECT_FALSE(rs.IsEditable());
    EXPECT_FALSE(rs.Edit());
    EXPECT_FALSE(ro.Execute(QStringLiteral("DELETE FROM \"724\"")));
    EXPECT_EQ(ro.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toLongLong(), 3);
    ro.Close();

    // The file exists and holds a table; Create starts over with an empty database in its place.
    ASSERT_TRUE(db.Create(path));
    EXPECT_TRUE(db.TableNames().isEmpty());
}

TEST_F(DatabaseTest, RollbackLeavesTheTableAsItWas)
{
    MakeNumbered();
    // Ending a transaction that was never begun is an error.
    EXPECT_FALSE(db.Commit());
    EXPECT_FALSE(db.Rollback());
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.InTransaction());
    // Transactions don't nest, and the refused second one leaves the first running, as the
    // Rollback below still succeeds.
    EXPECT_FALSE(db.BeginTransaction());
    {
        Recordset rs = db.OpenTable(QStringLiteral("724"));
        // The transaction covers an edit and a deletion made through the recordset as well as an
        // insert made through Execute; all three must be undone together.
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("changed")));
        ASSERT_TRUE(rs.Update());
        rs.MoveLast();
        ASSERT_TRUE(rs.Delete());
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (9, 'z', 0)")));
    }
    ASSERT_TRUE(db.Rollback());
    EXPECT_FALSE(db.InTransaction());
    Recordset fresh = db.OpenTable(QStringLiteral("724"));
    EXPECT_EQ(Names(fresh), (QStringList{"a", "b", "c"}));

    // The same kind of change, committed this time, stays: without this the test would pass if
    // nothing were ever written.
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\" WHERE id = 1")));
    ASSERT_TRUE(db.Commit());
    Recordset after = db.OpenTable(QStringLiteral("724"));
    EXPECT_EQ(Names(after), (QStringList{"b", "c"}));
}

TEST_F(DatabaseTest, QueriesAreEditableOnlyWhenTheyReadOneTableWhole)
{
    MakeNumbered();
    ASSERT_TRUE(db.CreateTable(QStringLiteral("other"), {Col("id", Type::Long)}));
    struct Case {
        const char* sql;
        bool editable;
    };
    // A query is editable when it is SELECT * from a single table, whatever stands in its WHERE
    // and ORDER BY. UNION within a subquery or within a quoted text doesn't count against it; at
    // the outer level it does, as do a join, a second table, grouping, an alias and DISTINCT.
    const Case cases[] = {
        {"SELECT * FROM \"724\"", true},
        {"  select *  from \"724\" where name <> ? ;", true},
        {"SELECT * FROM [724] WHERE num > ? ORDER BY num DESC", true},
        {"SELECT * FROM other WHERE id IN (SELECT id FROM \"724\" UNION SELECT ?)", true},
        {"SELECT * FROM \"724\" WHERE name = 'x UNION y' OR num > ?", true},
        {"SELECT id, name FROM \"724\" WHERE num > ?", false},
        {"SELECT * FROM \"724\" JOIN other USING (id) WHERE num > ?", false},
        {"SELECT * FROM \"724\", other WHERE num > ?", false},
        {"SELECT * FROM \"724\" WHERE num > ? UNION SELECT * FROM \"724\"", false},
        {"SELECT * FROM \"724\" WHERE num > ? GROUP BY name", false},
        {"SELECT * FROM \"724\" AS x WHERE num > ?", false},
        {"SELECT DISTINCT * FROM \"724\" WHERE num > ?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromUtf8(c.sql);
        // Binds a 0 for each question mark in the text, so num > ? holds for all three rows.
        Recordset rs = db.OpenQuery(sql, tlm::SqlParams(sql.count(QLatin1Char('?')), 0));
        ASSERT_TRUE(rs.IsOpen()) << rs.LastError().toStdString();
        EXPECT_EQ(rs.IsEditable(), c.editable);
        // The table other is empty, so the queries that join it give no rows; without a current
        // row, Edit and Delete would fail for that reason and prove nothing.
        if (!c.editable && !rs.IsEmpty()) {
            EXPECT_FALSE(rs.Edit());
            EXPECT_FALSE(rs.AddNew());
            EXPECT_FALSE(rs.SetValue(0, 1));
            EXPECT_FALSE(rs.Update());
            EXPECT_FALSE(rs.Delete());
            EXPECT_FALSE(rs.LastError().isEmpty());
        }
    }

    Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM \"724\" WHERE num >= ? ORDER BY num DESC"),
                                {20});
    EXPECT_EQ(Names(rs), (QStringList{"c", "b"}));
    rs.MoveFirst();
    // On the first row, which is "c" because of the descending order. The move before it is needed
    // as Names left the recordset past its end.
    ASSERT_TRUE(rs.Delete());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toLongLong(), 2);

    Recordset bad = db.OpenQuery(QStringLiteral("SELECT * FROM nowhere"));
    EXPECT_FALSE(bad.IsOpen());
    EXPECT_FALSE(bad.LastError().isEmpty());
    // A placeholder without a value is refused here too, rather than compared with Null.
    EXPECT_FALSE(db.OpenQuery(QStringLiteral("SELECT * FROM \"724\" WHERE id = ?")).IsOpen());
}

TEST_F(DatabaseTest, TableWithAColumnNamedRowidStaysEditable)
{
    ASSERT_TRUE(db.CreateTable(QStringLiteral("r"), {Col("rowid", Type::Long), Col("v", Type::Text)}));
    // Both rows have 100 in the column called rowid, which hides SQLite's own rowid under that
    // name. Finding the row to change through that column would hit both rows and give B,B.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO r VALUES (100, 'a'), (100, 'b')")));
    Recordset rs = db.OpenTable(QStringLiteral("r"));
    ASSERT_TRUE(rs.IsEditable());
    // The key by which the recordset finds its rows isn't counted as a field, also when a column
    // bears that name.
    EXPECT_EQ(rs.FieldCount(), 2);
    rs.MoveLast();
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("v"), QStringLiteral("B")));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT group_concat(v, ',') FROM r")).toString(),
              QStringLiteral("a,B"));
}

TEST_F(DatabaseTest, RecordsetOutlivingItsDatabaseFailsCleanly)
{
    MakeNumbered();
    Recordset rs = db.OpenTable(QStringLiteral("724"));
    Database moved = std::move(db);  // recordsets keep working across a move
    ASSERT_TRUE(rs.Edit());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("name"), QStringLiteral("m")));
    // The recordset was opened through db, yet writes through the connection that moved now owns.
    ASSERT_TRUE(rs.Update()) << rs.LastError().toStdString();
    // The object moved from is closed and refuses calls.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Execute(QStringLiteral("SELECT 1")));

    moved.Close();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("m"));  // rows stay readable
    // With the connection closed, the held rows can be read but not changed.
    EXPECT_FALSE(rs.Edit());
    EXPECT_FALSE(rs.Delete());
    EXPECT_FALSE(rs.LastError().isEmpty());

    // Moving a recordset hands over its rows and leaves the source closed and at its end.
    Recordset taken = std::move(rs);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(taken.IsOpen());
}

}  // namespace

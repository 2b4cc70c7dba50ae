// The table rebuild of the conversion, on a small template and customer file made here.

#include "platform/Database.h"
#include "tools/convert/TableRebuild.h"
#include "tools/convert/mduVersionUp.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tlm {
namespace {

using Rows = QVector<QVariantList>;

class ConvertRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_template.Create(m_dir.filePath(QStringLiteral("template.mdb"))));
        ASSERT_TRUE(m_file.Create(m_dir.filePath(QStringLiteral("site.tlm"))));
        // The current layout of table 50: a third column with a default, and one row.
        ASSERT_TRUE(m_template.Execute(QStringLiteral(
            "CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8) DEFAULT 'x', c TINYINT DEFAULT 7)")));
        ASSERT_TRUE(m_template.Execute(QStringLiteral("INSERT INTO \"50\" VALUES (1, 't', 2)")));
        ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE INDEX \"50_a\" ON \"50\" (a)")));
    }

    void Make(const QString& create, const Rows& rows = {})
    {
        ASSERT_TRUE(m_file.Execute(create)) << qPrintable(m_file.LastError());
        for (const QVariantList& row : rows) {
            QStringList marks;
            for (int i = 0; i < row.size(); ++i)
                marks << QStringLiteral("?");
            ASSERT_TRUE(m_file.Execute(QStringLiteral("INSERT INTO \"50\" VALUES (%1)").arg(marks.join(',')),
                                       row.toVector()));
        }
    }

    Rows Read(const QString& table)
    {
        Rows rows;
        m_file.ReadRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(table)), {},
                        [&rows](const QueryRow& r) {
                            QVariantList row;
                            for (int i = 0; i < r.FieldCount(); ++i)
                                row << r.Value(i);
                            rows << row;
                        });
        return rows;
    }

    QTemporaryDir m_dir;
    Database m_template;
    Database m_file;
};

const QVariant kNull;

TEST_F(ConvertRebuildTest, KeepsRowsOverTheRangeAndGivesTheOtherColumnsTheTemplatesValues)
{
    struct Case {
        const char* name;
        QString create;
        Rows before;
        int last;
        Rows after;
    };
    const Case cases[] = {
        // The usual step: the old layout's columns are copied, the new one takes the value
        // of the template's record, as a new file has it; no template row joins a table that
        // existed.
        {"older layout", "CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8))",
         {{5, "u"}, {6, kNull}, {4, ""}}, 1, {{5, "u", 2}, {6, kNull, 2}, {4, "", 2}}},
        // Columns after the range are not copied, whatever the old table holds there.
        {"range shorter than the old layout", "CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8), z TINYINT)",
         {{5, "u", 9}}, 0, {{5, "t", 2}}},
        // A range beyond both layouts copies the positions both have.
        {"range beyond both", "CREATE TABLE \"50\" (a, b, z, w)", {{5, "u", 9, 10}}, 10, {{5, "u", 9}}},
        {"range beyond the old layout", "CREATE TABLE \"50\" (a)", {{8}}, 2, {{8, "t", 2}}},
        {"empty table", "CREATE TABLE \"50\" (a SMALLINT)", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_file.DropTable(QStringLiteral("50"));
        Make(c.create, c.before);
        const RebuildResult result = RebuildTableFromTemplate(m_file, m_template, 50, 0, c.last);
        EXPECT_EQ(result.outcome, RebuildOutcome::Rebuilt) << qPrintable(result.error);
        EXPECT_EQ(Read(QStringLiteral("50")), c.after);
        EXPECT_EQ(TableLayout(m_file, QStringLiteral("50")), TableLayout(m_template, QStringLiteral("50")));
        EXPECT_FALSE(m_file.TableExists(QStringLiteral("50_old")));
        // The template's index of the table comes with it.
        EXPECT_TRUE(m_file.Scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = '50_a'")).isValid());
    }
}

// A template of several rows gives each row of the file the values of its row in the same
// place; a Null there, or a row the template doesn't have, leaves the column's default; a
// template row beyond the file's rows gives nothing.
TEST_F(ConvertRebuildTest, AddedColumnsFollowTheTemplatesRowsInOrder)
{
    ASSERT_TRUE(m_template.Execute(QStringLiteral("INSERT INTO \"50\" VALUES (2, NULL, 3)")));
    struct Case {
        Rows old;
        Rows rebuilt;
    };
    for (const Case& c : {Case{{{5}, {6}, {7}}, {{5, "t", 2}, {6, "x", 3}, {7, "x", 7}}}, Case{{{5}}, {{5, "t", 2}}}}) {
        SCOPED_TRACE(c.old.size());
        m_file.DropTable(QStringLiteral("50"));
        Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT)"), c.old);
        ASSERT_TRUE(RebuildTableFromTemplate(m_file, m_template, 50, 0, 0).Ok());
        EXPECT_EQ(Read(QStringLiteral("50")), c.rebuilt);
    }
}

// What a rebuild takes from the template (the rows of a table it creates, the added columns
// of one it rebuilds) is stored with the template's type and bytes, in columns that force
// no type.
TEST_F(ConvertRebuildTest, TemplateValuesKeepTheTypeTheyAreStoredWith)
{
    ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE TABLE \"60\" (k, i, r, t, b)")));
    ASSERT_TRUE(m_template.Execute(QStringLiteral("INSERT INTO \"60\" VALUES (0, 7, 2.5, '07', x'00ff')")));
    const QString stored = QStringLiteral(
        "SELECT typeof(i) || ' ' || typeof(r) || ' ' || typeof(t) || ' ' || typeof(b) || ' ' || hex(t) || ' ' || hex(b) "
        "FROM \"60\"");
    const QString expected = QStringLiteral("integer real text blob 3037 00FF");

    EXPECT_EQ(RebuildTableFromTemplate(m_file, m_template, 60, 0, 4).outcome, RebuildOutcome::Created);
    EXPECT_EQ(m_file.Scalar(stored).toString(), expected);

    ASSERT_TRUE(m_file.DropTable(QStringLiteral("60")));
    Make(QStringLiteral("CREATE TABLE \"60\" (k)"));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("INSERT INTO \"60\" VALUES (5)")));
    EXPECT_EQ(RebuildTableFromTemplate(m_file, m_template, 60, 0, 0).outcome, RebuildOutcome::Rebuilt);
    EXPECT_EQ(m_file.Scalar(stored).toString(), expected);
    EXPECT_EQ(m_file.Scalar(QStringLiteral("SELECT k FROM \"60\"")).toInt(), 5);
}

TEST_F(ConvertRebuildTest, AMissingTableIsCreatedWithTheTemplatesRows)
{
    // Only the exact number counts: 500 is another table and stays as it was.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE \"500\" (a)")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("INSERT INTO \"500\" VALUES (3)")));
    const RebuildResult result = RebuildTableFromTemplate(m_file, m_template, 50, 0, 1);
    EXPECT_EQ(result.outcome, RebuildOutcome::Created);
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{1, "t", 2}}));
    EXPECT_EQ(Read(QStringLiteral("500")), (Rows{{3}}));
    EXPECT_EQ(TableLayout(m_file, QStringLiteral("50")), TableLayout(m_template, QStringLiteral("50")));
    EXPECT_FALSE(m_file.TableExists(QStringLiteral("50_old")));
}

TEST_F(ConvertRebuildTest, RebuildingAgainKeepsWhatTheFirstRebuildMade)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT)"), {{5}});
    ASSERT_TRUE(RebuildTableFromTemplate(m_file, m_template, 50, 0, 0).Ok());
    ASSERT_TRUE(m_file.Execute(QStringLiteral("UPDATE \"50\" SET b = 'kept', c = 1")));
    ASSERT_TRUE(RebuildTableFromTemplate(m_file, m_template, 50, 0, 2).Ok());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "kept", 1}}));
    // A later step with a shorter range gives the later columns the template's values again.
    ASSERT_TRUE(RebuildTableFromTemplate(m_file, m_template, 50, 0, 1).Ok());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "kept", 2}}));
}

// A rebuild that another rebuild of the same table follows leaves the table where it is
// only when it would make it again as it is: made by an earlier rebuild, no row written and
// no column changed since, a range at least as long (any range for a table that had no rows).
// Otherwise it is made anew, and so moves after the tables made since.
TEST_F(ConvertRebuildTest, ARebuildWithAnotherAheadKeepsTheTableOnlyWhenItWouldMakeItAgainAsItIs)
{
    ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE TABLE \"60\" (a)")));
    struct Case {
        const char* what;
        int firstLast;
        QString between;
        int laterLast;
        Rows rows;
        QStringList order;
        Rows start = {{5, "old", 1}};
    };
    const QStringList kept{QStringLiteral("50"), QStringLiteral("60")};
    const QStringList moved{QStringLiteral("60"), QStringLiteral("50")};
    const QVector<Case> cases{
        {"unchanged, longer range", 1, {}, 2, {{5, "old", 2}}, kept},
        {"unchanged, same range", 2, {}, 2, {{5, "old", 1}}, kept},
        {"unchanged, shorter range", 2, {}, 1, {{5, "old", 2}}, moved},
        {"a row written", 1, QStringLiteral("UPDATE \"50\" SET c = 9"), 1, {{5, "old", 2}}, moved},
        {"a column added", 1, QStringLiteral("ALTER TABLE \"50\" ADD COLUMN d"), 2, {{5, "old", 2}}, moved},
        {"no rows, shorter range", 2, {}, 1, {}, kept, {}},
        {"no rows, a row written", 2, QStringLiteral("INSERT INTO \"50\" (a, b) VALUES (5, 'new')"), 1, {{5, "new", 2}},
         moved, {}},
        {"no rows, a column added", 2, QStringLiteral("ALTER TABLE \"50\" ADD COLUMN d"), 1, {}, moved, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP TABLE IF EXISTS \"50\"")));
        ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP TABLE IF EXISTS \"60\"")));
        Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8), c TINYINT)"), c.start);
        RebuildSchema schema(m_file, m_template);
        ASSERT_TRUE(RebuildTableFromTemplate(schema, 50, 0, c.firstLast).Ok());
        ASSERT_EQ(RebuildTableFromTemplate(schema, 60, 0, 0).outcome, RebuildOutcome::Created);
        if (!c.between.isEmpty()) {
            ASSERT_TRUE(m_file.Execute(c.between));
        }

        EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, c.laterLast, true).outcome, RebuildOutcome::Rebuilt);
        EXPECT_EQ(Read(QStringLiteral("50")), c.rows);
        QStringList order;
        m_file.ReadRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), {},
                        [&order](const QueryRow& row) { order << row.Text(0); });
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(m_file.ColumnNames(QStringLiteral("50")), m_template.ColumnNames(QStringLiteral("50")));
        // A template table without rows names its columns all the same.
        EXPECT_EQ(schema.TemplateColumns(QStringLiteral("60")), QStringList{QStringLiteral("a")});
    }
}

// The last rebuild of a table that the same transaction made, and would make again as it
// is, leaves the file as making the table again leaves it: the same entries of the schema in
// the same order, the same rows. Where that is sure, the table's pages stay and only its
// entries move (the schema version stays that of the table made); else it is made again.
TEST_F(ConvertRebuildTest, ALastRebuildInOneTransactionLeavesTheFileAsMakingTheTableAgain)
{
    ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE TABLE \"60\" (a)")));
    struct Case {
        const char* what;
        Rows start;
        QString before;   // on the file before the transaction
        QString between;  // after the first rebuild and the table made after it
        bool moved;
    };
    const QVector<Case> cases{
        {"rows and an index", {{5, "old", 1}, {6, {}, 2}}, {}, {}, true},
        {"no rows", {}, {}, {}, true},
        {"rows read in between", {{5, "old", 1}}, {}, QStringLiteral("SELECT count(*) FROM \"50\""), true},
        {"statistics kept", {{5, "old", 1}}, QStringLiteral("ANALYZE"), {}, false},
        {"a trigger made in between", {{5, "old", 1}}, {},
         QStringLiteral("CREATE TRIGGER \"50_t\" AFTER DELETE ON \"50\" BEGIN SELECT 1; END"), false},
        {"a row written in between", {{5, "old", 1}}, {}, QStringLiteral("UPDATE \"50\" SET b = 'new'"), false},
    };
    struct Made {
        QStringList entries;
        Rows rows;
        Rows other;
        QString integrity;
        bool versionKept = false;
    };
    int files = 0;
    const auto make = [&](const Case& c, bool oneTransaction) {
        Made made;
        Database file;
        EXPECT_TRUE(file.Create(m_dir.filePath(QStringLiteral("run%1.tlm").arg(++files))));
        EXPECT_TRUE(file.Execute(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8), c TINYINT)")));
        for (const QVariantList& row : c.start) {
            EXPECT_TRUE(file.Execute(QStringLiteral("INSERT INTO \"50\" VALUES (?, ?, ?)"), row.toVector()));
        }
        if (!c.before.isEmpty()) {
            EXPECT_TRUE(file.Execute(c.before));
        }
        EXPECT_TRUE(file.BeginTransaction());
        RebuildSchema schema(file, m_template);
        schema.SetOneTransaction(oneTransaction);
        EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 1, true).outcome, RebuildOutcome::Rebuilt);
        EXPECT_EQ(RebuildTableFromTemplate(schema, 60, 0, 0).outcome, RebuildOutcome::Created);
        if (!c.between.isEmpty()) {
            EXPECT_TRUE(file.Execute(c.between)) << qPrintable(file.LastError());
        }
        const QVariant version = file.Scalar(QStringLiteral("PRAGMA schema_version"));
        EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 2).outcome, RebuildOutcome::Rebuilt);
        made.versionKept = file.Scalar(QStringLiteral("PRAGMA schema_version")) == version;
        EXPECT_TRUE(file.Commit());
        file.ReadRows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"), {},
                      [&made](const QueryRow& row) {
                          made.entries << row.Text(0) + QLatin1Char('|') + row.Text(1) + QLatin1Char('|') + row.Text(2)
                                              + QLatin1Char('|') + row.Text(3);
                      });
        for (const auto& read : {std::pair{"50", &made.rows}, std::pair{"60", &made.other}}) {
            Rows* rows = read.second;
            file.ReadRows(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(read.first)), {},
                          [rows](const QueryRow& r) {
                              QVariantList row;
                              for (int i = 0; i < r.FieldCount(); ++i)
                                  row << r.Value(i);
                              *rows << row;
                          });
        }
        made.integrity = file.Scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        return made;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made again = make(c, false);
        const Made kept = make(c, true);
        EXPECT_FALSE(again.versionKept);
        EXPECT_EQ(kept.versionKept, c.moved);
        EXPECT_EQ(kept.entries, again.entries);
        EXPECT_EQ(kept.rows, again.rows);
        EXPECT_EQ(kept.other, again.other);
        EXPECT_EQ(kept.integrity, QStringLiteral("ok"));
        EXPECT_EQ(again.integrity, QStringLiteral("ok"));
        // The table and its index come after the table made since.
        EXPECT_TRUE(kept.entries.indexOf(QRegularExpression(QStringLiteral("^table\\|50\\|.*")))
                    > kept.entries.indexOf(QRegularExpression(QStringLiteral("^table\\|60\\|.*"))));
    }
}

// The check before the commit reads the schema table as stored: an entry a move wrote with
// a page not its own is refused, though SQLite's integrity check, which follows the schema
// the connection holds, finds nothing wrong in the same transaction.
TEST_F(ConvertRebuildTest, TheCheckBeforeTheCommitRefusesEntriesWrittenWithAPageNotTheirOwn)
{
    ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE TABLE \"60\" (a)")));
    struct Case {
        const char* what;
        QString damage;  // on the schema table after the move; "" for none
    };
    const QVector<Case> cases{
        {"as moved", {}},
        {"the moved table given the root page of the table made since",
         QStringLiteral("UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = '60') "
                        "WHERE name = '50'")},
        {"the moved index given its table's root page",
         QStringLiteral("UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = '50') "
                        "WHERE name = '50_a'")},
        {"the moved table given a page past the file's end",
         QStringLiteral("UPDATE sqlite_master SET rootpage = (SELECT page_count + 3 FROM pragma_page_count) "
                        "WHERE name = '50'")},
        {"the moved index given the schema table's page",
         QStringLiteral("UPDATE sqlite_master SET rootpage = 1 WHERE name = '50_a'")},
    };
    for (const Case& c : cases) {
        for (const bool wholeFile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wholeFile ? ", whole file" : ""));
            ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP TABLE IF EXISTS \"50\"")));
            ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP TABLE IF EXISTS \"60\"")));
            Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8), c TINYINT)"), {{5, "old", 1}});
            ASSERT_TRUE(m_file.BeginTransaction());
            RebuildSchema schema(m_file, m_template);
            schema.SetOneTransaction(true);
            ASSERT_EQ(RebuildTableFromTemplate(schema, 50, 0, 1, true).outcome, RebuildOutcome::Rebuilt);
            ASSERT_EQ(RebuildTableFromTemplate(schema, 60, 0, 0).outcome, RebuildOutcome::Created);
            const QVariant version = m_file.Scalar(QStringLiteral("PRAGMA schema_version"));
            ASSERT_EQ(RebuildTableFromTemplate(schema, 50, 0, 2).outcome, RebuildOutcome::Rebuilt);
            ASSERT_EQ(m_file.Scalar(QStringLiteral("PRAGMA schema_version")), version) << "the entries were not moved";
            if (!c.damage.isEmpty()) {
                ASSERT_TRUE(m_file.Execute(QStringLiteral("PRAGMA writable_schema = ON")));
                ASSERT_TRUE(m_file.Execute(c.damage)) << qPrintable(m_file.LastError());
                ASSERT_TRUE(m_file.Execute(QStringLiteral("PRAGMA writable_schema = OFF")));
                EXPECT_EQ(m_file.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            }
            const QString problem = CheckConvertedCopy(m_file, m_template, schema,
                                                       {QStringLiteral("50"), QStringLiteral("60")}, {}, wholeFile);
            if (c.damage.isEmpty()) {
                EXPECT_EQ(problem, QString());
            } else {
                EXPECT_TRUE(problem.startsWith(QStringLiteral("integrity_check rootpage "))) << qPrintable(problem);
            }
            ASSERT_TRUE(m_file.Rollback());
        }
    }
}

// The rebuilds of one conversion share what they read of the schemas; a table made or
// dropped in between by other statements is seen by the next rebuild.
TEST_F(ConvertRebuildTest, RebuildsSharingTheSchemaSeeTablesMadeOrDroppedBetweenThem)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT)"), {{5}});
    RebuildSchema schema(m_file, m_template);
    ASSERT_TRUE(RebuildTableFromTemplate(schema, 50, 0, 0).Ok());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "t", 2}}));
    // A table the last rebuild made is copied over the template's columns.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("UPDATE \"50\" SET b = 'kept'")));
    ASSERT_TRUE(RebuildTableFromTemplate(schema, 50, 0, 2).Ok());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "kept", 2}}));

    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE \"50_OLD\" (a)")));
    EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 2).outcome, RebuildOutcome::LeftoverOld);
    ASSERT_TRUE(m_file.DropTable(QStringLiteral("50_OLD")));
    EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 2).outcome, RebuildOutcome::Rebuilt);

    ASSERT_TRUE(m_file.DropTable(QStringLiteral("50")));
    EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 2).outcome, RebuildOutcome::Created);
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{1, "t", 2}}));
}

// A table the rebuilds made from the template is known to have the template's columns
// (the final check and the steps rely on it) only until the schema changes otherwise.
TEST_F(ConvertRebuildTest, ATableIsKnownAsTheTemplatesUntilTheSchemaChangesOtherwise)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT)"), {{5}});
    RebuildSchema schema(m_file, m_template);
    EXPECT_FALSE(schema.MadeFromTemplate(QStringLiteral("50")));
    ASSERT_TRUE(RebuildTableFromTemplate(schema, 50, 0, 0).Ok());
    EXPECT_TRUE(schema.MadeFromTemplate(QStringLiteral("50")));
    EXPECT_EQ(schema.TemplateColumns(QStringLiteral("50")), m_file.ColumnNames(QStringLiteral("50")));

    // Rows written leave it so; a column added does not.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("UPDATE \"50\" SET b = 'kept'")));
    EXPECT_TRUE(schema.MadeFromTemplate(QStringLiteral("50")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("ALTER TABLE \"50\" ADD COLUMN d")));
    EXPECT_FALSE(schema.MadeFromTemplate(QStringLiteral("50")));
}

// The columns of the file's tables as the steps ask for them: kept between the rebuilds of
// other tables, read again after a rebuild of the table or any other change of the schema.
TEST_F(ConvertRebuildTest, FileColumnsFollowEveryChangeOfTheTable)
{
    const auto names = [](const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT)"), {{5}});
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE \"60\" (x, y)")));
    ASSERT_TRUE(m_template.Execute(QStringLiteral("CREATE TABLE \"70\" (p, q)")));
    RebuildSchema schema(m_file, m_template);
    EXPECT_EQ(schema.FileColumns(QStringLiteral("50")), names("a"));
    EXPECT_EQ(schema.FileColumns(QStringLiteral("60")), names("x y"));
    EXPECT_EQ(schema.FileColumns(QStringLiteral("70")), QStringList());

    ASSERT_TRUE(RebuildTableFromTemplate(schema, 50, 0, 0).Ok());
    EXPECT_EQ(schema.FileColumns(QStringLiteral("50")), names("a b c"));
    EXPECT_EQ(schema.FileColumns(QStringLiteral("60")), names("x y"));
    ASSERT_TRUE(RebuildTableFromTemplate(schema, 70, 0, 1).Ok());
    EXPECT_EQ(schema.FileColumns(QStringLiteral("70")), names("p q"));

    ASSERT_TRUE(m_file.Execute(QStringLiteral("ALTER TABLE \"60\" ADD COLUMN z")));
    EXPECT_EQ(schema.FileColumns(QStringLiteral("60")), names("x y z"));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("ALTER TABLE \"50\" ADD COLUMN d")));
    EXPECT_EQ(schema.FileColumns(QStringLiteral("50")), names("a b c d"));

    // A rebuild that fails (the template's index name is taken) leaves the table, and its
    // columns, as they were.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE other (a)")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP INDEX \"50_a\"")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE INDEX \"50_a\" ON other (a)")));
    EXPECT_EQ(RebuildTableFromTemplate(schema, 50, 0, 3).outcome, RebuildOutcome::Failed);
    EXPECT_EQ(schema.FileColumns(QStringLiteral("50")), names("a b c d"));
}

// Inside a transaction of the caller's, a failed rebuild undoes itself alone and a good one
// stays the caller's to commit or undo.
TEST_F(ConvertRebuildTest, InsideTheCallersTransactionARebuildIsASavepoint)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8))"), {{5, "u"}});
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE other (a)")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE INDEX \"50_a\" ON other (a)")));
    ASSERT_TRUE(m_file.BeginTransaction());
    ASSERT_TRUE(m_file.Execute(QStringLiteral("INSERT INTO other VALUES (1)")));

    EXPECT_EQ(RebuildTableFromTemplate(m_file, m_template, 50, 0, 1).outcome, RebuildOutcome::Failed);
    EXPECT_TRUE(m_file.InTransaction());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "u"}}));
    EXPECT_EQ(Read(QStringLiteral("other")), (Rows{{1}}));

    ASSERT_TRUE(m_file.Execute(QStringLiteral("DROP INDEX \"50_a\"")));
    ASSERT_TRUE(RebuildTableFromTemplate(m_file, m_template, 50, 0, 1).Ok());
    EXPECT_TRUE(m_file.InTransaction());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "u", 2}}));
    ASSERT_TRUE(m_file.Rollback());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "u"}}));
    EXPECT_EQ(Read(QStringLiteral("other")), Rows{});
}

TEST_F(ConvertRebuildTest, TableLayoutNamesEachColumnWithItsDeclaredType)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, \"b c\" VARCHAR(8) DEFAULT 'x', d, e unsigned  big int)"));
    EXPECT_EQ(TableLayout(m_file, QStringLiteral("50")),
              (QStringList{QStringLiteral("a SMALLINT"), QStringLiteral("b c VARCHAR(8)"), QStringLiteral("d "),
                           QStringLiteral("e unsigned  big int")}));
    EXPECT_EQ(TableLayout(m_file, QStringLiteral("51")), QStringList());
}

TEST_F(ConvertRebuildTest, FailuresLeaveTheTableAsItWas)
{
    Make(QStringLiteral("CREATE TABLE \"50\" (a SMALLINT, b VARCHAR(8))"), {{5, "u"}});
    const QStringList layout = TableLayout(m_file, QStringLiteral("50"));

    // A table left from an earlier, broken rebuild is never overwritten.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE \"50_old\" (a)")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("INSERT INTO \"50_old\" VALUES (99)")));
    EXPECT_EQ(RebuildTableFromTemplate(m_file, m_template, 50, 0, 1).outcome, RebuildOutcome::LeftoverOld);
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "u"}}));
    EXPECT_EQ(Read(QStringLiteral("50_old")), (Rows{{99}}));
    EXPECT_EQ(TableLayout(m_file, QStringLiteral("50")), layout);
    ASSERT_TRUE(m_file.DropTable(QStringLiteral("50_old")));

    // A table the template doesn't have.
    EXPECT_EQ(RebuildTableFromTemplate(m_file, m_template, 51, 0, 1).outcome, RebuildOutcome::NoTemplateTable);
    EXPECT_FALSE(m_file.TableExists(QStringLiteral("51")));

    // A statement that fails after the rename (here the template's index, whose name the
    // file already uses for another table) is rolled back: the old table is back.
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE TABLE other (a)")));
    ASSERT_TRUE(m_file.Execute(QStringLiteral("CREATE INDEX \"50_a\" ON other (a)")));
    const RebuildResult failed = RebuildTableFromTemplate(m_file, m_template, 50, 0, 1);
    EXPECT_EQ(failed.outcome, RebuildOutcome::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(Read(QStringLiteral("50")), (Rows{{5, "u"}}));
    EXPECT_EQ(TableLayout(m_file, QStringLiteral("50")), layout);
    EXPECT_FALSE(m_file.TableExists(QStringLiteral("50_old")));
    EXPECT_FALSE(m_file.InTransaction());
}

}  // namespace
}  // namespace tlm

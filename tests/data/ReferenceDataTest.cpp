// The built reference databases and the builder that makes them (tools/refdb).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the built databases and the program that builds them, through the SQLite C interface. The
// first group opens installed files read-only and compares column names or query results, turned
// into text by ColumnNames and Rows, with fixed lists. The second group, on the RefDbBuilder
// fixture, writes a schema and CSV rows into a temporary directory, starts the builder as a
// separate process and checks its exit code, its error text and the database it leaves. Some
// checks that expect an empty result have a companion count that proves there were rows to check.
const QString kDataDir = QStringLiteral(TLM_DATA_DIR);

// Lets unique_ptr close the connection at the end of the scope, also when an ASSERT returns from a
// test early.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens an existing file only: without the create flag a missing path is an error instead of a new
// empty database. A failure comes back as a null handle, which callers assert on before using it.
SqliteHandle OpenReadOnly(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a connection even when the open fails, and it must be closed as
        // well; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return SqliteHandle(db);
}

// Column names of a table by position (cid), or empty when the table does not exist.
std::vector<std::string> ColumnNames(sqlite3* db, const std::string& table)
{
    std::vector<std::string> names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_xinfo(?) ORDER BY cid", -1, &stmt,
                           nullptr)
        != SQLITE_OK)
        return names;
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

// Rows of a query as text ("NULL" for Null), fields joined by '|'.
std::vector<std::string> Rows(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    // A statement that does not compile becomes a row with the error text, so a check that expects
    // an empty list fails and shows the reason.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (c)
                row += '|';
            // SQL Null comes back as a null pointer and empty text as an empty string, so the row
            // (1, Null, '') reads "1|NULL|".
            const auto* text = sqlite3_column_text(stmt, c);
            row += text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// ---------------------------------------------------------------------------------------
// Layout of the built databases

struct ColumnAt {
    const char* database;
    const char* table;
    // Counted from 0, like cid, so it indexes the list from ColumnNames directly.
    int position;
    const char* column;
};

// Two members of a numbered run pin its offset: field_size_0 at 4 and field_size_254 at 258 both
// give position 4 + n, and type_1 at 2 and type_40 at 41 give n + 1. A column inserted between
// them shifts the later entry and fails the test.
const ColumnAt kFixedPositions[] = {
    {"LangTable", "lang_table", 0, "lang_id"},
    {"LangTable", "lang_table", 1, "english"},
    {"LangTable", "lang_table", 2, "korean"},
    {"LangTable", "lang_table", 3, "german"},
    {"LangTable", "lang_table", 4, "portugal"},
    {"LangTable", "lang_table", 5, "norsk"},
    {"LangTable", "lang_table", 6, "danish"},
    {"LangTable", "lang_table", 7, "dutch"},
    {"LangTable", "lang_table", 8, "italian"},
    {"LangTable", "lang_table", 9, "spanish"},
    {"LangTable", "lang_table", 10, "swedish"},
    {"LangTable", "ver_details", 2, "text_english"},
    {"LangTable", "ver_details", 3, "text_korean"},
    {"SheetInfo", "mmc_text", 1, "text_id"},
    {"SheetInfo", "mmc_text", 2, "caption_text"},
    {"SheetInfo", "mmc_text", 3, "caption_lang_id"},
    {"SheetInfo", "sheet_draw", 1, "combo_flags"},
    {"SheetInfo", "sheet_draw", 2, "fixed_cols"},
    {"SheetInfo", "sheet_draw", 3, "fixed_rows"},
    {"SheetInfo", "sheet_draw", 4, "cols"},
    {"SheetInfo", "sheet_draw", 5, "rows"},
    {"SheetInfo", "sheet_draw", 6, "col_width"},
    {"SheetInfo", "sheet_draw", 7, "row_height"},
    {"SheetInfo", "sheet_draw", 8, "merge_flag"},
    {"SheetInfo", "sheet_draw", 10, "col_width_0"},
    {"SheetInfo", "sheet_draw", 30, "col_width_20"},
    {"SheetInfo", "sheet_draw", 31, "row_height_0"},
    {"SheetInfo", "sheet_draw", 35, "row_height_4"},
    {"SheetInfo", "TREE_TEXT", 0, "msg_id"},
    {"SheetInfo", "TREE_TEXT", 9, "string_id"},
    {"SheetInfo", "db_info", 0, "msg_id"},
    {"SheetInfo", "db_info", 1, "mmc_no"},
    {"SheetInfo", "db_info", 2, "fields_cnt"},
    {"SheetInfo", "db_info", 3, "rec_len"},
    {"SheetInfo", "db_info", 4, "field_size_0"},
    {"SheetInfo", "db_info", 258, "field_size_254"},
    {"SheetInfo", "version_info", 0, "current"},
    {"SheetInfo", "version_info", 1, "version_text"},
    {"SheetInfo", "version_info", 2, "rwq"},
    {"SheetInfo", "version_info", 3, "version_label"},
    {"SheetInfo", "comm_info", 0, "address"},
    {"SheetInfo", "comm_info", 1, "port"},
    {"SheetInfo", "comm_info", 2, "kind"},
    {"SheetInfo", "port_info", 3, "type"},
    {"SheetInfo", "port_info", 4, "start"},
    {"SheetInfo", "port_info", 5, "end"},
    {"SheetInfo", "port_info", 7, "system"},
    {"SheetInfo", "item_info", 1, "id"},
    {"SheetInfo", "item_info", 2, "name"},
    {"SheetInfo", "item_info", 3, "country"},
    {"SheetInfo", "item_info", 4, "System"},
    {"SheetInfo", "item_info", 5, "country_default"},
    {"SheetInfo", "item_info", 6, "Version"},
    {"SheetInfo", "device_define", 0, "device_id"},
    {"SheetInfo", "device_define", 1, "device_name"},
    {"SheetInfo", "device_define", 5, "port"},
    {"SheetInfo", "card_define", 0, "card_id"},
    {"SheetInfo", "card_define", 1, "card_name"},
    {"SheetInfo", "card_define", 2, "port_count"},
    {"SheetInfo", "card_define", 5, "port_device"},
    {"SheetInfo", "excep_info", 1, "list_kind"},
    {"SheetInfo", "excep_info", 2, "list_range"},
    {"SheetInfo", "LineType", 1, "type_cnt"},
    {"SheetInfo", "LineType", 2, "type_1"},
    {"SheetInfo", "LineType", 41, "type_40"},
    {"SheetInfo", "KeyPressEdit", 1, "by_row"},
    {"SheetInfo", "KeyPressEdit", 2, "edit_flags"},
    {"SheetInfo", "KeyPressEdit", 3, "max_len_0"},
    {"SheetInfo", "KeyPressEdit", 42, "max_len_39"},
    {"SheetInfo", "BeforeEdit", 1, "by_row"},
    {"SheetInfo", "BeforeEdit", 2, "edit_flags"},
    {"SheetInfo", "BeforeEdit", 3, "list_param_0"},
    {"SheetInfo", "BeforeEdit", 42, "list_param_39"},
    {"SheetInfo", "AfterEdit", 1, "by_row"},
    {"SheetInfo", "AfterEdit", 2, "edit_flags"},
    {"SheetInfo", "AfterEdit", 3, "check_param_0"},
    {"SheetInfo", "AfterEdit", 42, "check_param_39"},
};

TEST(ReferenceDatabases, ColumnsStandAtTheirFixedPositions)
{
    for (const ColumnAt& c : kFixedPositions) {
        SCOPED_TRACE(std::string(c.database) + "." + c.table + " position "
                     + std::to_string(c.position));
        auto db = OpenReadOnly(kDataDir + "/" + c.database + ".mdb");
        ASSERT_TRUE(db);
        const auto names = ColumnNames(db.get(), c.table);
        // Must be fatal, since the next line indexes the list: position 10 needs at least 11
        // names. A table that does not exist gives 0 names and stops here too.
        ASSERT_GT(static_cast<int>(names.size()), c.position);
        EXPECT_EQ(names[c.position], c.column);
    }
}

TEST(ReferenceDatabases, ItemAndDefaultTablesOfEveryLanguage)
{
    auto db = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(db);
    for (const char* language : {"english", "korea", "danish", "dutch", "italy", "spanish",
                                 "swedish"}) {
        SCOPED_TRACE(language);
        // The full list is compared, so an extra, missing or moved column fails, not only a
        // renamed one.
        EXPECT_EQ(ColumnNames(db.get(), std::string("item_") + language),
                  (std::vector<std::string>{"mmc_no", "text_id", "text", "value", "country",
                                            "System", "Version"}));
        EXPECT_EQ(ColumnNames(db.get(), std::string("default_") + language),
                  (std::vector<std::string>{"mmc_no", "mmc_field_index", "mmc_field_other",
                                            "default_text", "option", "country", "System",
                                            "Version"}));
    }
}

// Every table read through IsRowApplicable carries the three applicability columns.
TEST(ReferenceDatabases, ApplicabilityColumnsPresent)
{
    auto db = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(db);
    for (const char* table : {"item_info", "mmc_text", "sheet_draw", "TREE_TEXT", "card_define",
                              "device_define", "excep_info", "KeyPressEdit", "BeforeEdit",
                              "AfterEdit", "LineType", "db_info"}) {
        SCOPED_TRACE(table);
        const auto names = ColumnNames(db.get(), table);
        for (const char* column : {"country", "System", "Version", "mmc_no"}) {
            if (std::string(column) == "mmc_no"
                && (std::string(table) == "card_define" || std::string(table) == "device_define"))
                continue;
            EXPECT_NE(std::find(names.begin(), names.end(), column), names.end()) << column;
        }
    }
    // port_info's system column holds the group name; only country and Version apply.
    const auto port = ColumnNames(db.get(), "port_info");
    EXPECT_NE(std::find(port.begin(), port.end(), "country"), port.end());
    EXPECT_NE(std::find(port.begin(), port.end(), "Version"), port.end());
}

// Both names that code uses for these columns read the same value.
TEST(ReferenceDatabases, SecondColumnNamesReadTheSameValue)
{
    auto db = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(db);
    // Null on either side makes <> Null, so such a row is not counted; only two filled names that
    // differ are.
    EXPECT_EQ(Rows(db.get(), "SELECT count(*) FROM device_define WHERE name <> device_name"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(Rows(db.get(), "SELECT count(*) FROM card_define WHERE name <> card_name"),
              std::vector<std::string>{"0"});
    // IS NOT treats Null as a value: two Nulls agree, while Null against a number counts as a
    // difference.
    EXPECT_EQ(Rows(db.get(), "SELECT count(*) FROM mmc_text WHERE lang_id IS NOT caption_lang_id"),
              std::vector<std::string>{"0"});
}

// The device codes the trunk sheets write stay trunks, and every key telephone the key
// sheets name is a station type that carries its number of keys.
TEST(ReferenceDatabases, TrunkAndKeysetDeviceCodesDoNotMeet)
{
    auto db = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(db);
    EXPECT_EQ(Rows(db.get(), "SELECT device_id, kind, port FROM device_define "
                             "WHERE device_id IN (18, 24, 30, 32) ORDER BY device_id"),
              (std::vector<std::string>{"18|2|NULL", "24|2|NULL", "30|2|NULL", "32|2|NULL"}));

    // Keyset types: characters 1-3 of country_default the keys, 4-6 the device.
    EXPECT_EQ(Rows(db.get(),
                   "SELECT i.id, i.country_default FROM item_info i WHERE i.mmc_no = 7223 "
                   "AND i.id BETWEEN 320 AND 399 AND NOT EXISTS (SELECT 1 FROM device_define d "
                   "WHERE d.device_id = CAST(substr(i.country_default, 4, 3) AS INTEGER) "
                   "AND d.kind = 1 AND d.port = CAST(substr(i.country_default, 1, 3) AS INTEGER))"),
              std::vector<std::string>{});
    // Without rows in this id range the check above would be empty for the wrong reason. For a
    // country_default starting with "024049" that check would look for device 49 of kind 1 with
    // port 24.
    EXPECT_NE(Rows(db.get(), "SELECT count(*) FROM item_info WHERE mmc_no = 7223 "
                             "AND id BETWEEN 320 AND 399"),
              std::vector<std::string>{"0"});

    // The stations of the key sheet: devices of kind 1 with a key count.
    std::string types;
    // Turns the forty type columns of LineType into rows, one SELECT per column. The type_cnt
    // condition leaves out the slots behind the count, so a row with type_cnt 3 contributes type_1
    // to type_3 and nothing from type_4 on.
    for (int n = 1; n <= 40; ++n) {
        if (n > 1)
            types += " UNION ALL ";
        types += "SELECT type_" + std::to_string(n) + " AS device FROM LineType WHERE mmc_no = 722 "
                 "AND type_cnt >= " + std::to_string(n);
    }
    EXPECT_NE(Rows(db.get(), "SELECT count(*) FROM (" + types + ")"), std::vector<std::string>{"0"});
    // Lists the devices that lack a matching definition. A Null or zero port does not satisfy port
    // > 0, so a kind 1 device without a key count is reported as well.
    EXPECT_EQ(Rows(db.get(), "SELECT t.device FROM (" + types + ") t WHERE NOT EXISTS (SELECT 1 "
                             "FROM device_define d WHERE d.device_id = t.device AND d.kind = 1 "
                             "AND d.port > 0)"),
              std::vector<std::string>{});
}

// Every keyset type (a station type of device_define with a key count) stands in every line
// type that lists one: a station of a type its sheet's list lacks drops out of that sheet.
// The IP phone sheets (840, 846) list the IP keysets only: a digital keyset has no IP record.
TEST(ReferenceDatabases, EveryLineTypeWithAKeysetListsEveryKeyset)
{
    auto db = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(db);
    std::string listed;
    // Unfolds the type columns again, but keeps rowid, because the rule holds for each LineType
    // row by itself: two rows of one MMC may not complete each other's list.
    for (int n = 1; n <= 40; ++n) {
        if (n > 1)
            listed += " UNION ALL ";
        listed += "SELECT rowid AS line, mmc_no, type_" + std::to_string(n) + " AS device FROM LineType "
                  "WHERE type_cnt >= " + std::to_string(n) + " AND mmc_no NOT IN (840, 846)";
    }
    const std::string keysets = "SELECT DISTINCT device_id FROM device_define WHERE kind = 1 AND port > 0";
    std::string ipListed;
    for (int n = 1; n <= 40; ++n) {
        // UNION without ALL drops duplicates here, so a type listed by several rows of the same
        // sheet appears once in the result.
        if (n > 1)
            ipListed += " UNION ";
        ipListed += "SELECT mmc_no || ':' || type_" + std::to_string(n) + " FROM LineType "
                    "WHERE mmc_no IN (840, 846) AND type_cnt >= " + std::to_string(n);
    }
    // The two excluded sheets are held to an exact list instead: each has types 39, 49 and 50 and
    // no other.
    EXPECT_EQ(Rows(db.get(), "SELECT * FROM (" + ipListed + ") ORDER BY 1"),
              (std::vector<std::string>{"840:39", "840:49", "840:50", "846:39", "846:49", "846:50"}));
    const std::string lines = "SELECT DISTINCT line, mmc_no FROM (" + listed + ") WHERE device IN (" + keysets + ")";
    // Guards the next check, which would also be empty if no line listed a keyset.
    EXPECT_NE(Rows(db.get(), "SELECT count(*) FROM (" + lines + ")"), std::vector<std::string>{"0"});
    // Pairs each such line with each keyset and reports the pairs not found in the list. With
    // keysets A and B, a line that lists only A gives one row, its MMC number and B.
    EXPECT_EQ(Rows(db.get(), "SELECT l.mmc_no, k.device_id FROM (" + lines + ") l, (" + keysets + ") k "
                             "WHERE NOT EXISTS (SELECT 1 FROM (" + listed + ") t "
                             "WHERE t.line = l.line AND t.device = k.device_id) ORDER BY l.mmc_no, k.device_id"),
              std::vector<std::string>{});
}

TEST(ReferenceDatabases, SeedSiteAndLanguageFallback)
{
    auto sheetInfo = OpenReadOnly(kDataDir + "/SheetInfo.mdb");
    ASSERT_TRUE(sheetInfo);
    // typeof shows that kind is stored as an integer; as text it would print the same 1.
    EXPECT_EQ(Rows(sheetInfo.get(), "SELECT address, port, kind, typeof(kind) FROM comm_info"),
              std::vector<std::string>{"Simulator (local)|127.0.0.1|1|integer"});

    auto lang = OpenReadOnly(kDataDir + "/LangTable.mdb");
    ASSERT_TRUE(lang);
    EXPECT_EQ(Rows(lang.get(), "SELECT * FROM lang_table WHERE lang_id = 144"),
              std::vector<std::string>{
                  "144|Cancel|Cancel|Cancel|Cancel|Cancel|Cancel|Cancel|Cancel|Cancel|Cancel"});
    // No language column is left empty anywhere.
    EXPECT_EQ(Rows(lang.get(),
                   "SELECT count(*) FROM lang_table WHERE english IS NULL OR korean IS NULL OR "
                   "german IS NULL OR portugal IS NULL OR norsk IS NULL OR danish IS NULL OR "
                   "dutch IS NULL OR italian IS NULL OR spanish IS NULL OR swedish IS NULL"),
              std::vector<std::string>{"0"});
    // count(DISTINCT) skips repeats and Nulls, so the ids 1, 1, 2 give 3 - 2 = 1 and only unique,
    // filled ids give 0.
    EXPECT_EQ(Rows(lang.get(), "SELECT count(*) - count(DISTINCT lang_id) FROM lang_table"),
              std::vector<std::string>{"0"});
}

// ---------------------------------------------------------------------------------------
// The builder

QString BuilderPath()
{
    // The .exe name is used where such a file exists, otherwise the plain name. If neither exists
    // the process does not start and Run returns -1.
    const QString base = QStringLiteral(TLM_BIN_DIR "/tlm-refdb");
    return QFileInfo::exists(base + ".exe") ? base + ".exe" : base;
}

// Gives each test its own directory with a default schema, in which Write places input files and
// Run builds out.mdb. A test writes its input, calls Run and then looks at OutPath. The directory
// is removed with the fixture object, so no test sees the files of another.
class RefDbBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir("rows"));
        Write("schema.sql",
              "CREATE TABLE items (mmc_no INTEGER, text_id SMALLINT, text TEXT,"
              " flag BOOLEAN DEFAULT 0, code TEXT);\n"
              "CREATE TABLE \"724\" (port_no INTEGER, tenant1_no TEXT);\n"
              "CREATE TABLE lang_table (lang_id INTEGER, english TEXT, korean TEXT,"
              " german TEXT);\n");
    }

    // Replaces the whole file if it exists, which lets a test swap the schema from SetUp. The file
    // is closed when the function returns, so its content is written out before Run starts the
    // builder. The assertion leaves only this function and not the calling test.
    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString OutPath() const { return dir_.filePath("out.mdb"); }

    // Runs the builder; returns its exit code and leaves its error text in stderr_.
    int Run()
    {
        QProcess process;
        process.start(BuilderPath(), {"--schema", dir_.filePath("schema.sql"), "--rows",
                                      dir_.filePath("rows"), "--out", OutPath()});
        // Covers a builder that did not start as well as one still running after 30 seconds.
        if (!process.waitForFinished(30000))
            return -1;
        stderr_ = QString::fromUtf8(process.readAllStandardError());
        // A crash also becomes -1, which keeps it apart from the exit code 1 that the rejection
        // tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir_;
    QString stderr_;
};

TEST_F(RefDbBuilder, BuildsRowsInFileOrderWithTypesNullsAndQuoting)
{
    // Mixes columns in another order than the schema, CRLF and LF line ends, a comma, doubled
    // quotes and a line break inside quotes, a negative number and an empty line, which makes no
    // row. The flag column is left out.
    Write("rows/items.csv",
          "text_id,mmc_no,text,code\r\n"
          "2,100,\"Two, with comma\",007\r\n"
          "1,100,\"He said \"\"hi\"\"\",\"\"\n"
          "-5,101,\"line one\nline two\",\n"
          "\n"
          "3,101,,12\n");
    Write("rows/724.csv", "port_no,tenant1_no\n0,201\n1,\n");
    // korean is missing from the header and german is empty for 145, so both ways of leaving a
    // translation out are covered.
    Write("rows/lang_table.csv", "lang_id,english,german\n144,Cancel,Abbrechen\n145,OK,\n");
    ASSERT_EQ(Run(), 0) << stderr_.toStdString();

    auto db = OpenReadOnly(OutPath());
    ASSERT_TRUE(db);
    // Table order is file order; a column left out of the header gets its default;
    // numeric-looking text stays text; unquoted empty is Null, quoted "" the empty text.
    EXPECT_EQ(Rows(db.get(),
                   "SELECT rowid, mmc_no, text_id, typeof(text_id), text, flag, code, typeof(code)"
                   " FROM items ORDER BY rowid"),
              (std::vector<std::string>{
                  "1|100|2|integer|Two, with comma|0|007|text",
                  "2|100|1|integer|He said \"hi\"|0||text",
                  "3|101|-5|integer|line one\nline two|0|NULL|null",
                  "4|101|3|integer|NULL|0|12|text",
              }));
    EXPECT_EQ(Rows(db.get(), "SELECT port_no, tenant1_no, typeof(tenant1_no) FROM \"724\""),
              (std::vector<std::string>{"0|201|text", "1|NULL|null"}));
    // Empty language columns take the English text; given translations stay.
    EXPECT_EQ(Rows(db.get(), "SELECT * FROM lang_table"),
              (std::vector<std::string>{"144|Cancel|Cancel|Abbrechen", "145|OK|OK|OK"}));
    EXPECT_FALSE(QFileInfo::exists(OutPath() + ".building"));
}

// A language's item or default table takes the English rows of every MMC it has no rows
// of its own for; an MMC it does translate keeps only its own rows.
TEST_F(RefDbBuilder, UntranslatedItemTablesTakeEnglishRowsPerMmc)
{
    Write("schema.sql",
          "CREATE TABLE item_english (mmc_no INTEGER, text_id INTEGER, text TEXT);\n"
          "CREATE TABLE item_korea (mmc_no INTEGER, text_id INTEGER, text TEXT);\n"
          "CREATE TABLE item_info (mmc_no INTEGER, id INTEGER, name TEXT);\n"
          "CREATE TABLE default_english (mmc_no INTEGER, default_text TEXT);\n"
          "CREATE TABLE default_korea (mmc_no INTEGER, default_text TEXT);\n");
    // Korean rows exist for 300 only. item_korea therefore keeps KO-Off for 300 without the
    // English Off, and takes both rows of 812, placed behind its own.
    Write("rows/item_english.csv", "mmc_no,text_id,text\n812,0,Korea\n812,1,USA\n300,0,Off\n");
    Write("rows/item_korea.csv", "mmc_no,text_id,text\n300,0,KO-Off\n");
    Write("rows/item_info.csv", "mmc_no,id,name\n724,0,Operator\n");
    Write("rows/default_english.csv", "mmc_no,default_text\n100,None\n");
    ASSERT_EQ(Run(), 0) << stderr_.toStdString();

    auto db = OpenReadOnly(OutPath());
    ASSERT_TRUE(db);
    EXPECT_EQ(Rows(db.get(), "SELECT mmc_no, text_id, text FROM item_korea ORDER BY rowid"),
              (std::vector<std::string>{"300|0|KO-Off", "812|0|Korea", "812|1|USA"}));
    // item_info shares the prefix item_ but is no language table, so it must keep its single row
    // and take none from item_english.
    EXPECT_EQ(Rows(db.get(), "SELECT count(*) FROM item_info"), std::vector<std::string>{"1"});
    EXPECT_EQ(Rows(db.get(), "SELECT * FROM default_korea"), std::vector<std::string>{"100|None"});
}

TEST_F(RefDbBuilder, RejectsMalformedRowsNamingFileAndLine)
{
    struct Case {
        const char* name;
        QByteArray csv;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {"too few fields", "mmc_no,text_id,text\n100,1,A\n100,2\n", "items.csv:3:", "fields"},
        {"too many fields", "mmc_no,text\n100,A\n100,B,C\n", "items.csv:3:", "fields"},
        {"unknown column", "mmc_no,txt\n100,A\n", "items.csv:1:", "unknown column \"txt\""},
        {"unterminated quote", "mmc_no,text\n100,A\n101,\"open\n102,B\n", "items.csv:3:",
         "unterminated"},
        {"text in an integer column", "mmc_no,text\n100,A\n1O1,B\n", "items.csv:3:",
         "not a whole number"},
        {"quoted empty in an integer column", "mmc_no,text\n\"\",A\n", "items.csv:2:",
         "not a whole number"},
        {"integer out of range", "mmc_no,text\n99999999999999999999,A\n", "items.csv:2:",
         "not a whole number"},
        {"text after a closing quote", "mmc_no,text\n100,\"A\"B\n", "items.csv:2:",
         "closing quote"},
        {"column given twice", "mmc_no,text,MMC_NO\n", "items.csv:1:", "twice"},
        {"file without a table", "x\n1\n", "nosuch.csv:1:", "no table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good database from an earlier build must survive a failed build untouched.
        Write("rows/items.csv", "mmc_no,text\n1,old\n");
        // Keeps the cases independent of their order: a file without a table left from an earlier
        // pass would make the good build fail.
        QFile::remove(dir_.filePath("rows/nosuch.csv"));
        ASSERT_EQ(Run(), 0) << stderr_.toStdString();
        QFile before(OutPath());
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray goodBytes = before.readAll();
        before.close();

        // rfind at position 0 tests for a prefix. In the case without a table items.csv stays
        // valid, so only the extra file can cause the failure.
        if (std::string(c.where).rfind("nosuch", 0) == 0)
            Write("rows/nosuch.csv", c.csv);
        else
            Write("rows/items.csv", c.csv);
        // Exactly 1, so a crash or a timeout, both -1, does not pass as a rejection.
        EXPECT_EQ(Run(), 1);
        EXPECT_TRUE(stderr_.contains(QLatin1String(c.where))) << stderr_.toStdString();
        EXPECT_TRUE(stderr_.contains(QLatin1String(c.reason))) << stderr_.toStdString();

        QFile after(OutPath());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), goodBytes);
        EXPECT_FALSE(QFileInfo::exists(OutPath() + ".building"));
    }
}

TEST_F(RefDbBuilder, BrokenSchemaFailsWithoutOutput)
{
    Write("schema.sql", "CREATE TABLE items (mmc_no INTEGER,);\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(stderr_.contains("schema.sql")) << stderr_.toStdString();
    // The directory is new for this test, so a file here could only come from the failed build.
    EXPECT_FALSE(QFileInfo::exists(OutPath()));
    EXPECT_FALSE(QFileInfo::exists(OutPath() + ".building"));
}

}  // namespace

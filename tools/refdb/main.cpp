// tlm-refdb: builds one SQLite database from its schema text and the rows of its tables.
//
//   tlm-refdb --schema <schema.sql> [--schema <more.sql> ...] [--rows <folder> ...] --out <file.mdb>
//
// The schema files hold the CREATE statements of the database, run in the order given. Every <table>.csv in a
// rows folder (folders in the order given) fills the table of that name, and so does every <table>.<part>.csv (a table's
// rows split over several files, loaded in file name order):
//   - UTF-8, RFC 4180 quoting, a header row of column names (any subset of the table's
//     columns, in any order); columns left out get their default or Null;
//   - rows are inserted in file order, which becomes the table (rowid) order;
//   - an unquoted empty field is Null, a quoted "" is the empty text;
//   - INTEGER, SMALLINT, TINYINT, BOOLEAN (any declared type holding "INT", and BOOLEAN
//     or BIT) columns take whole numbers, REAL/FLOAT/DOUBLE columns decimal numbers, every
//     other column keeps the field as text, even when it looks like a number.
// In lang_table every empty language column takes the English text of its row, and every
// item_<language> / default_<language> table takes the English rows of each MMC it has no
// rows of its own for.
//
// With --defaults <folder>, the rules of every <folder>/*.rules (core/DefaultRules.h) that need
// no customer file then add the rows their tables lack (missing key tuples only; rows from
// the CSV files stay).
//
//   tlm-refdb --check-defaults <folder> --against <template.mdb> [--against ...] [--stamp <file>]
//
// checks that every rule's table and columns exist in one of the databases given, and that
// each value fits its column; the stamp file is written when they do.
//
// The database is written to a temporary file beside the output and renamed over it only
// when everything succeeded, so a failed build never leaves a half-built file. Errors are
// reported as "<file>:<line>: <message>" and end the program with exit code 1.

#include "core/DefaultRules.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Thrown inside the builder only; main() turns it into the message and the exit code.
struct BuildError {
    // The complete text for the user, with the place already in front of it: Fail() joins the two,
    // and main() only adds the program name.
    std::string message;
};

// Ends every failed check by throwing, so callers go on without an else branch, and functions that
// return a value need no return after it. An empty where gives the bare message, for errors that
// belong to no single file.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw BuildError{where.empty() ? what : where + ": " + what};
}

// Gives the "file:line" form that Fail() puts in front of a message, for instance rows/a.csv:12.
std::string At(const fs::path& file, long line)
{
    return file.string() + ":" + std::to_string(line);
}

// Reads in binary mode, so line ends reach ParseCsv() exactly as stored. An empty file gives an
// empty string, which LoadCsv() then reports as a missing header row.
std::string ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail(file.string(), "cannot open file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        Fail(file.string(), "cannot read file");
    std::string s = text.str();
    // A UTF-8 byte order mark would otherwise become part of the first column name, which would
    // then match no column, or stand before an opening quote and make it an error.
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF
        && static_cast<unsigned char>(s[1]) == 0xBB && static_cast<unsigned char>(s[2]) == 0xBF)
        s.erase(0, 3);
    return s;
}

using tlm::defaults::Lower;
using tlm::defaults::Upper;

// Doubles each quote inside the name, so a"b becomes "a""b". Table and column names cannot be
// bound as parameters, so each one that is put into SQL text as a variable goes through here.
std::string QuoteIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// ---------------------------------------------------------------------------------------
// CSV reading (RFC 4180)

struct CsvField {
    std::string text;
    // Set even when the text is empty. It is all that tells LoadCsv() whether an empty field means
    // Null or the empty text.
    bool quoted = false;
};

// The line stays that of the first field even when a quoted field runs over several lines, so a
// message about the row points to its start.
struct CsvRecord {
    long line = 0;  // line on which the record starts
    std::vector<CsvField> fields;
};

// Walks the text once with a single index, building one field per turn of the inner loop and one
// record per turn of the outer. For example a,"b ""c""", gives three fields: a, then b "c", then
// an empty unquoted one, because a comma is always followed by another field. The number of fields
// is not checked here but in LoadCsv().
std::vector<CsvRecord> ParseCsv(const fs::path& file, const std::string& data)
{
    std::vector<CsvRecord> records;
    size_t i = 0;
    long line = 1;
    const size_t n = data.size();

    while (i < n) {
        // A line with nothing on it separates nothing: skip it.
        if (data[i] == '\n' || data[i] == '\r') {
            // CR LF counts as one line end; a lone CR or a lone LF is one too. Since blank lines
            // are dropped, a Null row of a one-column file cannot be written as an empty line.
            if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
                ++i;
            ++i;
            ++line;
            continue;
        }

        CsvRecord record;
        record.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            CsvField field;
            if (i < n && data[i] == '"') {
                field.quoted = true;
                // Kept because a missing closing quote swallows the rest of the file: by then the
                // running line number stands at the end, while the mistake is where the quote
                // opened.
                const long quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        Fail(At(file, quoteLine), "unterminated quoted field");
                    const char c = data[i];
                    if (c == '"') {
                        // Two quotes in a row stand for one quote in the text; a single one closes
                        // the field. The look ahead is bounded, so a quote as the last character
                        // of the file closes its field normally.
                        if (i + 1 < n && data[i + 1] == '"') {
                            field.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Only LF is counted inside quotes, so a CR LF there moves the count by one.
                    // Both characters stay in the field text.
                    if (c == '\n')
                        ++line;
                    field.text += c;
                    ++i;
                }
                // After the closing quote only a comma, a line end or the end of the file may
                // follow. Text such as "ab"c, or a space before the comma, is refused rather than
                // joined to the field.
                if (i < n && data[i] != ',' && data[i] != '\n' && data[i] != '\r')
                    Fail(At(file, line), "unexpected character after a closing quote");
            } else {
                // Unquoted text is taken as it stands, with its leading and trailing spaces. An
                // immediate comma or line end leaves the field empty, which later means Null.
                while (i < n && data[i] != ',' && data[i] != '\n' && data[i] != '\r') {
                    if (data[i] == '"')
                        Fail(At(file, line), "quote inside an unquoted field");
                    field.text += data[i];
                    ++i;
                }
            }
            record.fields.push_back(std::move(field));

            // The last record needs no line end. With a comma as the last character this point is
            // reached only after one more empty field has been added.
            if (i >= n) {
                endOfRecord = true;
            } else if (data[i] == ',') {
                ++i;
            } else {  // line end
                if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
                    ++i;
                ++i;
                ++line;
                endOfRecord = true;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

// ---------------------------------------------------------------------------------------
// SQLite helpers

class Db {
public:
    // SQLite usually hands back a handle even when opening fails. It has to be closed here, since
    // the destructor does not run for an object whose constructor throws. A path that does not
    // exist is created as a new database, so callers that want an existing one must check first.
    explicit Db(const fs::path& path)
    {
        if (sqlite3_open_v2(path.string().c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            Fail(path.string(), "cannot create database: " + msg);
        }
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return db_; }
    std::string error() const { return sqlite3_errmsg(db_); }

    // Runs any number of statements separated by semicolons, which lets a whole schema file go
    // through in one call. The message text is copied before its SQLite buffer is freed, because
    // Fail() does not return.
    void exec(const std::string& sql, const std::string& where)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            const std::string text = msg ? msg : error();
            sqlite3_free(msg);
            Fail(where, text);
        }
    }

    // Closes with a check, which the destructor cannot do. SQLite refuses to close while a
    // statement is still open, so every Statement on this database must be gone by now. Clearing
    // the pointer turns the later close in the destructor into a no-op.
    void close()
    {
        if (sqlite3_close(db_) != SQLITE_OK)
            Fail("", "cannot close database: " + error());
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Owns one prepared statement and finalizes it on leaving the scope, also when an error is thrown.
// It must not outlive its Db. SQL that does not compile, for example because it names an unknown
// table, fails in the constructor under the place given.
class Statement {
public:
    Statement(Db& db, const std::string& sql, const std::string& where)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            Fail(where, db.error());
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

enum class ValueKind { Integer, Real, Text };

struct Column {
    std::string name;
    ValueKind kind = ValueKind::Text;
};

// INT is looked for first and anywhere in the type, as SQLite does for its own column affinity:
// SMALLINT is a whole number, and so is FLOATING POINT, because of the INT in POINT. VARCHAR(20),
// DECIMAL and an empty type all end up as text.
ValueKind KindOfDeclaredType(const std::string& declared)
{
    const std::string t = Upper(declared);
    if (t.find("INT") != std::string::npos || t == "BOOLEAN" || t == "BOOL" || t == "BIT")
        return ValueKind::Integer;
    if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos
        || t.find("DOUB") != std::string::npos)
        return ValueKind::Real;
    return ValueKind::Text;
}

// The insertable columns of a table in their declared order (generated columns excluded).
std::vector<Column> TableColumns(Db& db, const std::string& table, const std::string& where)
{
    Statement stmt(db, "SELECT name, type, hidden FROM pragma_table_xinfo(?)", where);
    sqlite3_bind_text(stmt.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<Column> columns;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        // The hidden mark is 0 for ordinary columns; generated ones carry another value and cannot
        // be inserted into.
        if (sqlite3_column_int(stmt.get(), 2) != 0)
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        columns.push_back({name ? name : "", KindOfDeclaredType(type ? type : "")});
    }
    // The loop also ends on an error, so only the final code tells a complete column list from one
    // cut short.
    if (rc != SQLITE_DONE)
        Fail(where, db.error());
    return columns;
}

// Matches without regard to ASCII case and returns the name as the schema spells it. No match
// gives an empty result, and each caller decides whether that is an error or a reason to skip.
std::optional<std::string> FindTable(Db& db, const std::string& name)
{
    Statement stmt(db,
                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                   "COLLATE NOCASE",
                   "");
    sqlite3_bind_text(stmt.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) == SQLITE_ROW)
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    return std::nullopt;
}

// Takes an optional sign and digits, nothing else: +5 gives 5, while a lone minus, 1.0 and a
// number with a space before it are refused. The digits are checked by hand because strtoll skips
// leading white space and stops quietly at the first foreign character.
std::optional<long long> ParseInteger(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    size_t start = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (start == s.size())
        return std::nullopt;
    for (size_t k = start; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(s.c_str(), &end, 10);
    // The digits may still be too many: 9223372036854775808 is one above the largest value and
    // sets ERANGE, where strtoll alone would return the largest value instead.
    if (errno == ERANGE || end != s.c_str() + s.size())
        return std::nullopt;
    return value;
}

// The whole text must be used up, so 1.5x is refused, as is leading white space, which strtod
// would skip. The words inf and nan are valid for strtod and are stopped by the isfinite test;
// 1e400 is stopped as out of range.
std::optional<double> ParseReal(const std::string& s)
{
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Loads one file in three steps: find the table, match the header to its columns, then insert row
// by row through one prepared statement. It opens no transaction itself and relies on the one
// begun in Build(). Any bad row throws and so ends the whole build.
void LoadCsv(Db& db, const fs::path& file)
{
    // "<table>.csv" or "<table>.<part>.csv": a table's rows may be split over several
    // files, loaded in file name order.
    std::string tableName = file.filename().string();
    // The cut is at the first dot, so item_english.02.csv fills item_english. A table with a dot
    // in its own name cannot be filled this way.
    tableName = tableName.substr(0, tableName.find('.'));
    const auto table = FindTable(db, tableName);
    if (!table)
        Fail(At(file, 1), "no table named \"" + tableName + "\" in the schema");

    const std::vector<CsvRecord> records = ParseCsv(file, ReadWholeFile(file));
    if (records.empty())
        Fail(At(file, 1), "missing header row");

    const std::vector<Column> columns = TableColumns(db, *table, At(file, 1));
    std::map<std::string, size_t> byName;
    for (size_t k = 0; k < columns.size(); ++k)
        byName[Lower(columns[k].name)] = k;

    // Header: which table column each field fills.
    const CsvRecord& header = records.front();
    // One entry per header field, in file order, pointing into columns. That vector is not changed
    // after this, so the pointers stay good for the whole load.
    std::vector<const Column*> targets;
    std::vector<bool> used(columns.size(), false);
    for (const CsvField& field : header.fields) {
        const auto found = byName.find(Lower(field.text));
        if (found == byName.end())
            Fail(At(file, header.line),
                 "unknown column \"" + field.text + "\" in table " + *table);
        if (used[found->second])
            Fail(At(file, header.line), "column \"" + field.text + "\" given twice");
        used[found->second] = true;
        targets.push_back(&columns[found->second]);
    }

    // Only the columns named in the header are listed, which is what gives the others their
    // default. For a header a,b on table t this builds INSERT INTO "t" ("a", "b") VALUES (?, ?).
    std::string sql = "INSERT INTO " + QuoteIdentifier(*table) + " (";
    std::string marks;
    for (size_t k = 0; k < targets.size(); ++k) {
        sql += (k ? ", " : "") + QuoteIdentifier(targets[k]->name);
        marks += k ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    Statement insert(db, sql, At(file, header.line));

    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::string where = At(file, record.line);
        if (record.fields.size() != targets.size())
            Fail(where, "expected " + std::to_string(targets.size()) + " fields, found "
                            + std::to_string(record.fields.size()));
        // A statement that has been stepped must be reset before it takes new values; SQLite
        // refuses to bind to it otherwise. Clearing the bindings keeps values of the previous row
        // from staying behind.
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        for (size_t k = 0; k < targets.size(); ++k) {
            const CsvField& field = record.fields[k];
            const Column& column = *targets[k];
            // SQLite numbers its parameters from 1, the fields here count from 0.
            const int index = static_cast<int>(k) + 1;
            // Null is bound explicitly, so an empty field does not get the column's default; for
            // that the column has to be left out of the header. A quoted empty field goes on to
            // the switch, where it is valid only for a text column.
            if (field.text.empty() && !field.quoted) {
                sqlite3_bind_null(insert.get(), index);
                continue;
            }
            switch (column.kind) {
            case ValueKind::Integer: {
                const auto value = ParseInteger(field.text);
                if (!value)
                    Fail(where, "column " + column.name + ": \"" + field.text
                                    + "\" is not a whole number");
                sqlite3_bind_int64(insert.get(), index, *value);
                break;
            }
            case ValueKind::Real: {
                const auto value = ParseReal(field.text);
                if (!value)
                    Fail(where, "column " + column.name + ": \"" + field.text
                                    + "\" is not a number");
                sqlite3_bind_double(insert.get(), index, *value);
                break;
            }
            case ValueKind::Text:
                // The length is passed along, so the text is stored whole without a search for its
                // end. A quoted empty field has a valid pointer and length 0 and is stored as
                // empty text, not as Null.
                sqlite3_bind_text(insert.get(), index, field.text.data(),
                                  static_cast<int>(field.text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            Fail(where, db.error());
    }
}

// Languages without a translation show the English text.
void FillUntranslatedLanguages(Db& db)
{
    // A schema without this table, or whose table has no English column, is accepted and left as
    // it is.
    const auto table = FindTable(db, "lang_table");
    if (!table)
        return;
    const std::vector<Column> columns = TableColumns(db, *table, "lang_table");
    const bool hasEnglish = std::any_of(columns.begin(), columns.end(), [](const Column& c) {
        return Lower(c.name) == "english";
    });
    // The check is needed for the UPDATE below: where no column is called english, SQLite can read
    // the quoted name as a plain string and would write the word itself into every empty text.
    if (!hasEnglish)
        return;
    for (const Column& column : columns) {
        const std::string name = Lower(column.name);
        // The id and the source column are not languages to fill, and columns that hold numbers
        // are left alone even when they are Null.
        if (name == "lang_id" || name == "english" || column.kind != ValueKind::Text)
            continue;
        const std::string q = QuoteIdentifier(column.name);
        db.exec("UPDATE " + QuoteIdentifier(*table) + " SET " + q + " = \"english\" WHERE " + q
                    + " IS NULL OR " + q + " = ''",
                "lang_table");
    }
}

// Item and default texts of an MMC not yet translated into a language show in English.
void FillUntranslatedItemTables(Db& db)
{
    // Goes through the two table families alike. A family without its English table is skipped,
    // since there is nothing to copy from.
    for (const std::string prefix : {"item_", "default_"}) {
        const auto english = FindTable(db, prefix + "english");
        if (!english)
            continue;
        std::vector<std::string> tables;
        {
            // The prefix is compared with substr rather than LIKE, where the underscore would
            // match any character. The names are collected first, and the block finalizes the
            // query before the tables are written to.
            Statement stmt(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                           "lower(substr(name, 1, ?)) = ?",
                           "");
            sqlite3_bind_int(stmt.get(), 1, static_cast<int>(prefix.size()));
            sqlite3_bind_text(stmt.get(), 2, prefix.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt.get()) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
        }
        for (const std::string& table : tables) {
            const std::string lower = Lower(table);
            // The English table must not be copied into itself, and item_info shares the prefix
            // without being one of the language tables.
            if (lower == Lower(*english) || lower == "item_info")
                continue;
            const std::string t = QuoteIdentifier(table);
            // Works per MMC, not per row: if a table has rows for 101 only, it gets all English
            // rows of 102, but nothing is added to 101 even if some of its rows are missing.
            // SELECT * requires both tables to have the same columns in the same order. The Null
            // filter matters because NOT IN over a list holding a Null is never true, and nothing
            // would be copied.
            db.exec("INSERT INTO " + t + " SELECT * FROM " + QuoteIdentifier(*english)
                        + " WHERE mmc_no NOT IN (SELECT mmc_no FROM " + t
                        + " WHERE mmc_no IS NOT NULL)",
                    table);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Factory-default rows

std::optional<std::vector<tlm::defaults::ColumnInfo>> DeclaredColumns(Db& db, const std::string& table)
{
    // A missing table gives an empty optional, which differs from a table with an empty column
    // list. Unlike TableColumns(), the declared type is passed on as text, for the rule code to
    // judge.
    const auto name = FindTable(db, table);
    if (!name)
        return std::nullopt;
    Statement stmt(db, "SELECT name, type, hidden FROM pragma_table_xinfo(?)", table);
    sqlite3_bind_text(stmt.get(), 1, name->c_str(), -1, SQLITE_TRANSIENT);
    std::vector<tlm::defaults::ColumnInfo> columns;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (sqlite3_column_int(stmt.get(), 2) != 0)
            continue;
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        columns.push_back({n ? n : "", t ? t : ""});
    }
    if (rc != SQLITE_DONE)
        Fail(table, db.error());
    return columns;
}

// Lets the rule code work on the database being built: it answers which columns and keys exist and
// inserts the rows it is given. It borrows the Db and keeps a prepared statement open on it, so it
// must be destroyed before the Db is closed; AddDefaultRows() does this by holding it as a local.
class TemplateTarget : public tlm::defaults::RuleTarget {
public:
    explicit TemplateTarget(Db& db) : db_(db) {}

    std::optional<std::vector<tlm::defaults::ColumnInfo>> Columns(const std::string& table) override
    {
        return DeclaredColumns(db_, table);
    }

    std::set<std::vector<long long>> KeyTuples(const std::string& table,
                                               const std::vector<std::string>& keys) override
    {
        // The table must exist, as the result of the lookup is used unchecked. Columns() is the
        // call that can tell a missing table.
        const std::string name = *FindTable(db_, table);
        std::string sql = "SELECT ";
        for (size_t k = 0; k < keys.size(); ++k)
            sql += (k ? ", " : "") + QuoteIdentifier(keys[k]);
        // Without keys the question is just whether the table has any row: the result then holds
        // one empty tuple if it has, and no tuple if it is empty. One row is enough to know.
        if (keys.empty())
            sql += "1";
        sql += " FROM " + QuoteIdentifier(name);
        if (keys.empty())
            sql += " LIMIT 1";
        Statement stmt(db_, sql, table);
        std::set<std::vector<long long>> tuples;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
            std::vector<long long> tuple;
            bool whole = true;
            for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
                // A Null or text in a key column would be read as a number, Null as 0, and pass
                // for a key that is not there. Such a row is left out of the result altogether.
                if (sqlite3_column_type(stmt.get(), k) != SQLITE_INTEGER)
                    whole = false;
                tuple.push_back(sqlite3_column_int64(stmt.get(), k));
            }
            if (whole)
                tuples.insert(tuple);
        }
        return tuples;
    }

    bool Insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<tlm::defaults::Cell>& row) override
    {
        std::string sql = "INSERT INTO " + QuoteIdentifier(*FindTable(db_, table)) + " (";
        std::string marks;
        for (size_t k = 0; k < columns.size(); ++k) {
            sql += (k ? ", " : "") + QuoteIdentifier(columns[k]);
            marks += k ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        // The SQL depends only on the table and its columns, so a run of rows for one table shares
        // a single prepared statement. The text is remembered only after the new statement has
        // compiled.
        if (sql != lastSql_) {
            insert_ = std::make_unique<Statement>(db_, sql, table);
            lastSql_ = sql;
        }
        sqlite3_stmt* stmt = insert_->get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // The cells must come in the order of the columns. Each is bound by the type it holds, a
        // whole number or a text; anything else becomes Null.
        for (size_t k = 0; k < row.size(); ++k) {
            const int index = static_cast<int>(k) + 1;
            if (const auto* n = std::get_if<long long>(&row[k]))
                sqlite3_bind_int64(stmt, index, *n);
            else if (const auto* t = std::get_if<std::string>(&row[k]))
                sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, index);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            Fail(table, db_.error());
        return true;
    }

    // A template holds no ports, cards or file: the groups that need them wait for a file.
    std::vector<long long> Ports(const tlm::defaults::KeySet&) override { return {}; }
    std::vector<tlm::defaults::CardPlace> Cards(const tlm::defaults::KeySet&) override { return {}; }
    long long CardPortCount(const tlm::defaults::CardPlace&) override { return 0; }
    bool Delete(const std::string&, const std::vector<std::string>&, const std::vector<long long>&) override
    {
        return false;  // nothing is taken away from a template
    }
    std::optional<long long> Country() override { return std::nullopt; }
    std::optional<long long> SystemKind() override { return std::nullopt; }

private:
    Db& db_;
    std::string lastSql_;
    std::unique_ptr<Statement> insert_;
};

// Turns errors of the rule reader into BuildError, so main() prints them like any other. The place
// is left empty because the reader's message is passed on unchanged.
std::vector<tlm::defaults::Rule> ReadRules(const fs::path& folder)
{
    if (!fs::is_directory(folder))
        Fail(folder.string(), "not a folder");
    try {
        return tlm::defaults::ReadRulesFolder(folder);
    } catch (const tlm::defaults::RuleError& e) {
        Fail("", e.what());
    }
}

// Has to run after the CSV rows are in, because the keys already present decide which rows are
// added. Its inserts belong to the transaction opened in Build().
void AddDefaultRows(Db& db, const std::vector<tlm::defaults::Rule>& rules)
{
    const std::vector<tlm::defaults::RuleGroup> groups = tlm::defaults::GroupRules(rules);
    TemplateTarget target(db);
    try {
        tlm::defaults::ApplyRules(groups, target, tlm::defaults::Stage::Template);
    } catch (const tlm::defaults::RuleError& e) {
        Fail("", e.what());
    }
}

void CheckDefaults(const fs::path& folder, const std::vector<fs::path>& against,
                   const std::optional<fs::path>& stamp)
{
    const std::vector<tlm::defaults::Rule> rules = ReadRules(folder);
    // Held through pointers so that each Db keeps its address while the vector grows: the
    // functions in layouts capture that address and are called only after the loop.
    std::vector<std::unique_ptr<Db>> dbs;
    std::vector<tlm::defaults::LayoutColumns> layouts;
    for (const fs::path& file : against) {
        // Opening a database creates it when it is missing, so a mistyped path would leave an
        // empty file behind and then be reported as missing tables.
        if (!fs::is_regular_file(file))
            Fail(file.string(), "no such database");
        dbs.push_back(std::make_unique<Db>(file));
        Db* db = dbs.back().get();
        layouts.push_back([db](const std::string& table) { return DeclaredColumns(*db, table); });
    }
    try {
        tlm::defaults::CheckRuleColumns(rules, layouts);
    } catch (const tlm::defaults::RuleError& e) {
        Fail("", e.what());
    }
    // Reached only when the check did not throw. A failed check leaves an earlier stamp file as it
    // was.
    if (stamp) {
        std::ofstream out(*stamp, std::ios::trunc);
        out << rules.size() << " rules checked\n";
        if (!out)
            Fail(stamp->string(), "cannot write file");
    }
}

// Fills a temporary file in a fixed order: schema, CSV rows, English texts, default rows. Each
// step relies on the one before. Rules and folders are checked first, so a mistake there ends the
// build before anything is written.
void Build(const std::vector<fs::path>& schemas, const std::vector<fs::path>& rowFolders,
           const std::optional<fs::path>& defaults, const fs::path& out)
{
    std::vector<tlm::defaults::Rule> rules;
    if (defaults)
        rules = ReadRules(*defaults);

    for (const fs::path& rows : rowFolders)
        if (!fs::is_directory(rows))
            Fail(rows.string(), "not a folder");

    std::error_code ec;
    // An error here is not reported at once; if the folder is really missing, creating the
    // database in it fails with a message.
    if (out.has_parent_path())
        fs::create_directories(out.parent_path(), ec);
    fs::path temp = out;
    // For out.mdb this is out.mdb.building in the same folder, which keeps the final rename within
    // one file system.
    temp += ".building";
    // A file left by an interrupted run would be opened as an existing database, and its tables
    // would clash with the CREATE statements.
    fs::remove(temp, ec);

    try {
        Db db(temp);
        // Gives up crash protection for speed, which costs nothing since an unfinished file is
        // thrown away. It must come before BEGIN, as SQLite does not change the synchronous
        // setting inside a transaction.
        db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", temp.string());
        // One transaction for everything avoids a commit per row. A schema file must therefore not
        // contain a BEGIN of its own, which SQLite refuses inside a transaction.
        db.exec("BEGIN", temp.string());
        for (const fs::path& schema : schemas)
            db.exec(ReadWholeFile(schema), schema.string());

        for (const fs::path& rows : rowFolders) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(rows))
                if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".csv")
                    files.push_back(entry.path());
            // The directory is listed in no fixed order, and the load order becomes the row order.
            // Names compare as text, so t.10.csv comes before t.2.csv; numbered parts need leading
            // zeros.
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files)
                LoadCsv(db, file);
        }
        // Runs only after the last folder: a later one may still bring translations, and an MMC
        // already filled with English rows would then hold both.
        FillUntranslatedLanguages(db);
        FillUntranslatedItemTables(db);
        if (defaults)
            AddDefaultRows(db, rules);
        db.exec("COMMIT", temp.string());
        // Closed by hand so that a failure is noticed, and so that the file is no longer open when
        // it is renamed.
        db.close();
    } catch (...) {
        // The Db went out of scope before this handler runs, so the file is already closed and can
        // be removed. The error itself goes on to main().
        fs::remove(temp, ec);
        throw;
    }

    // Replaces an existing output file. Until this line the previous database is untouched, and if
    // the rename fails only the temporary file is removed.
    fs::rename(temp, out, ec);
    if (ec) {
        fs::remove(temp, ec);
        Fail(out.string(), "cannot replace file: " + ec.message());
    }
}

int Usage()
{
    std::cerr << "usage: tlm-refdb --schema <schema.sql> [--schema <more.sql> ...] [--rows <folder> ...]"
                 " [--defaults <folder>] --out <file>\n"
                 "       tlm-refdb --check-defaults <folder> --against <template.mdb> [--against ...]"
                 " [--stamp <file>]\n";
    // A wrong command line ends with 2, to set it apart from the 1 of a failed build or check.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> schemas;
    std::vector<fs::path> rows;
    std::optional<fs::path> out;
    std::optional<fs::path> defaults;
    std::optional<fs::path> checkDefaults;
    std::vector<fs::path> against;
    std::optional<fs::path> stamp;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // Every option takes a value, so an argument in last place has none and is an error
        // whatever it says. This also makes the reads of the next argument below stay within the
        // list.
        if (k + 1 >= argc)
            return Usage();
        if (arg == "--schema")
            schemas.emplace_back(argv[++k]);
        else if (arg == "--rows")
            rows.emplace_back(argv[++k]);
        else if (arg == "--out")
            out = argv[++k];
        else if (arg == "--defaults")
            defaults = argv[++k];
        else if (arg == "--check-defaults")
            checkDefaults = argv[++k];
        else if (arg == "--against")
            against.emplace_back(argv[++k]);
        else if (arg == "--stamp")
            stamp = argv[++k];
        else
            return Usage();
    }
    // The two modes exclude each other: a check needs at least one database to compare with and
    // takes no schema or output, a build needs a schema and an output and takes no database or
    // stamp. A call without arguments counts as a build without a schema and shows the usage.
    if (checkDefaults ? (against.empty() || !schemas.empty() || out)
                      : (schemas.empty() || !out || !against.empty() || stamp))
        return Usage();

    try {
        if (checkDefaults)
            CheckDefaults(*checkDefaults, against, stamp);
        else
            Build(schemas, rows, defaults, *out);
    } catch (const BuildError& e) {
        // BuildError is not derived from std::exception and needs its own handler. The one below
        // takes what the library throws, such as a file system error while listing a folder.
        std::cerr << "tlm-refdb: error: " << e.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tlm-refdb: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

#include "tools/convert/TableRebuild.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace tlm {

namespace {

QString Quoted(const QString& name)
{
    return Database::QuoteIdentifier(name);
}

// The statement compiled on the connection, without keeping it; null when it fails.
sqlite3_stmt* Prepare(Database& db, const QString& text)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = text.toUtf8();
    if (sqlite3_prepare_v2(db.Handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// Runs a query, handing each row to `row`; false when it fails.
bool Query(Database& db, const QString& text, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* stmt = Prepare(db, text);
    if (!stmt)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// The columns of a table (`from`: its quoted name, with the schema when given) in column
// order, with their declared types ("" for none), as the statement that selects them all
// names them; false when there is no such table. A name without a schema finds a temporary
// table before a table of the file, as SQLite looks names up.
bool ReadColumns(Database& db, const QString& from, QStringList* names, QStringList* types)
{
    if (!db.Handle())
        return false;
    sqlite3_stmt* stmt = Prepare(db, QStringLiteral("SELECT * FROM ") + from);
    if (!stmt)
        return false;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (names)
            *names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        if (types)
            *types << QString::fromUtf8(sqlite3_column_decltype(stmt, i));
    }
    sqlite3_finalize(stmt);
    return true;
}

// The number of rows of a table of the file (`table`: its quoted name); -1 when it can't be
// counted.
qint64 CountRows(Database& db, const QString& table)
{
    qint64 count = -1;
    if (!Query(db, QStringLiteral("SELECT count(*) FROM main.") + table,
               [&count](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); }))
        return -1;
    return count;
}

// A name with its ASCII letters in lower case, as SQLite's NOCASE compares names.
QString AsciiLower(const QString& name)
{
    QString lower = name;
    for (QChar& c : lower) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}

QString SqliteError(Database& db)
{
    return db.Handle() ? QString::fromUtf8(sqlite3_errmsg(db.Handle())) : QString();
}

}  // namespace

// Rows of values as SQLite holds them (type and bytes as stored), read by one statement
// and written again by another: the old rows of a table while it is made again.
class RebuildRowValues {
public:
    RebuildRowValues() = default;
    RebuildRowValues(const RebuildRowValues&) = delete;
    RebuildRowValues& operator=(const RebuildRowValues&) = delete;
    ~RebuildRowValues() { Clear(); }

    // Reads the rows of a table of the database (`table`: its quoted name) that holds rows:
    // the names of its columns (`names`, when the caller knows them already) and, in table
    // order, the values of its columns from..to (those the table has) of every row; none
    // when the range is empty. False when there is no such table or a statement fails.
    bool Read(Database& db, const QString& table, int from, int to, const QStringList* names = nullptr)
    {
        Clear();
        if (names)
            m_names = *names;

        // The statement that reads the rows names the columns.
        sqlite3_stmt* stmt = Prepare(db, QStringLiteral("SELECT * FROM main.") + table + QStringLiteral(" ORDER BY rowid"));
        if (!stmt)
            return false;
        if (!names) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                m_names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        }
        if (m_names.isEmpty() || sqlite3_column_count(stmt) != int(m_names.size())) {
            sqlite3_finalize(stmt);
            return false;
        }
        Range(from, to);
        int rc;
        bool copied = true;
        while (copied && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++m_rows;
            for (int i = 0; copied && i < m_columns; ++i) {
                sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(stmt, from + i));
                copied = value != nullptr;
                if (copied)
                    m_values.push_back(value);
            }
        }
        sqlite3_finalize(stmt);
        return copied && rc == SQLITE_DONE;
    }

    const QStringList& Names() const { return m_names; }
    qint64 Rows() const { return m_rows; }

    // Runs the insert once a row, its parameters bound to the row's kept values in order.
    bool Insert(Database& db, const QString& insert) const
    {
        sqlite3_stmt* stmt = Prepare(db, insert);
        if (!stmt)
            return false;
        bool ok = sqlite3_bind_parameter_count(stmt) == m_columns;
        for (std::size_t at = 0; ok && at < m_values.size(); at += std::size_t(m_columns)) {
            for (int i = 0; ok && i < m_columns; ++i)
                ok = sqlite3_bind_value(stmt, i + 1, m_values[at + std::size_t(i)]) == SQLITE_OK;
            ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        return ok;
    }

private:
    void Range(int from, int to)
    {
        to = std::min(to, int(m_names.size()) - 1);
        m_first = from;
        m_columns = from >= 0 && from <= to ? to - from + 1 : 0;
    }

    void Clear()
    {
        for (sqlite3_value* value : m_values)
            sqlite3_value_free(value);
        m_values.clear();
        m_names.clear();
        m_rows = 0;
        m_columns = 0;
        m_first = 0;
    }

    QStringList m_names;
    qint64 m_rows = 0;
    int m_first = 0;
    int m_columns = 0;
    std::vector<sqlite3_value*> m_values;
};

namespace {

qint64 RowCount(Database& db, const QString& table)
{
    const QVariant count = db.Scalar(QStringLiteral("SELECT count(*) FROM ") + Quoted(table));
    return count.isValid() ? count.toLongLong() : -1;
}

// The quoted names of columns first to last, joined by commas.
QString ColumnList(const QStringList& names, int first, int last)
{
    QStringList quoted;
    for (int i = first; i <= last; ++i)
        quoted << Quoted(names.at(i));
    return quoted.join(QLatin1Char(','));
}

// The template table's rows in table order, each handed to `row` as the statement stepped
// to it (the values of `columns`, a list of them or "*", as stored); `row` returns false to
// stop. False when the table can't be read or `row` stopped.
bool ForEachTemplateRow(Database& templateDb, const QString& table, const QString& columns,
                        const std::function<bool(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* read = Prepare(templateDb, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM main.") + Quoted(table)
                                                 + QStringLiteral(" ORDER BY rowid"));
    if (!read)
        return false;
    int rc;
    bool going = true;
    while (going && (rc = sqlite3_step(read)) == SQLITE_ROW)
        going = row(read);
    sqlite3_finalize(read);
    return going && rc == SQLITE_DONE;
}

// A new table's rows: the template table's, all columns, in table order.
bool InsertTemplateRows(Database& file, Database& templateDb, const QString& table)
{
    // Compiled at the first row, with a value for every column the template's rows have.
    sqlite3_stmt* insert = nullptr;
    int columns = 0;
    const bool inserted = ForEachTemplateRow(templateDb, table, QStringLiteral("*"), [&](sqlite3_stmt* row) {
        if (!insert) {
            columns = sqlite3_column_count(row);
            if (columns <= 0)
                return false;
            insert = Prepare(file, QStringLiteral("INSERT INTO ") + Quoted(table) + QStringLiteral(" VALUES (")
                                       + QStringLiteral("?,").repeated(columns - 1) + QStringLiteral("?)"));
            if (!insert)
                return false;
        }
        bool ok = sqlite3_column_count(row) == columns;
        for (int c = 0; ok && c < columns; ++c)
            ok = sqlite3_bind_value(insert, c + 1, sqlite3_column_value(row, c)) == SQLITE_OK;
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        return ok;
    });
    sqlite3_finalize(insert);
    return inserted;
}

// The columns outside first..lastCopied of the rebuilt table take the non-Null values of the
// template table's rows: the one row of a one-row template (a record) in every row, else
// row by row in table order (a template row beyond the table's rows has none to fill).
bool FillFromTemplateRows(Database& file, Database& templateDb, const QString& table, qint64 rows,
                          const QStringList& columns, int first, int lastCopied)
{
    if (rows < 0)
        return false;
    // Only the template's values of the columns outside the range are read.
    std::vector<int> outside;
    QStringList names;
    for (int c = 0; c < int(columns.size()); ++c) {
        if (c < first || c > lastCopied) {
            outside.push_back(c);
            names << Quoted(columns.at(c));
        }
    }
    if (rows == 0 || outside.empty())
        return true;
    // A row of several is found by its place in table order.
    std::vector<sqlite3_int64> rowids;
    if (rows > 1 && !Query(file, QStringLiteral("SELECT rowid FROM ") + Quoted(table) + QStringLiteral(" ORDER BY rowid"),
                           [&rowids](sqlite3_stmt* row) { rowids.push_back(sqlite3_column_int64(row, 0)); }))
        return false;
    // The updates by the columns they set, each compiled once.
    QHash<QString, sqlite3_stmt*> updates;
    qint64 r = 0;
    const bool filled = ForEachTemplateRow(templateDb, table, names.join(QLatin1Char(',')), [&](sqlite3_stmt* row) {
        if (rows > 1 && r >= qint64(rowids.size()))
            return true;
        QString sets;
        std::vector<int> set;  // of the statement's columns
        for (int i = 0; i < int(outside.size()); ++i) {
            if (sqlite3_column_type(row, i) == SQLITE_NULL)
                continue;
            if (!set.empty())
                sets += QLatin1Char(',');
            sets += names.at(i) + QStringLiteral(" = ?");
            set.push_back(i);
        }
        const qint64 at = r++;
        if (set.empty())
            return true;
        sqlite3_stmt*& stmt = updates[sets];
        if (!stmt) {
            QString update = QStringLiteral("UPDATE ") + Quoted(table) + QStringLiteral(" SET ") + sets;
            if (rows > 1)
                update += QStringLiteral(" WHERE rowid = ?");
            stmt = Prepare(file, update);
            if (!stmt)
                return false;
        }
        bool ok = true;
        for (std::size_t i = 0; ok && i < set.size(); ++i)
            ok = sqlite3_bind_value(stmt, int(i) + 1, sqlite3_column_value(row, set[i])) == SQLITE_OK;
        if (ok && rows > 1)
            ok = sqlite3_bind_int64(stmt, int(set.size()) + 1, rowids[std::size_t(at)]) == SQLITE_OK;
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        return ok;
    });
    for (sqlite3_stmt* stmt : std::as_const(updates))
        sqlite3_finalize(stmt);
    return filled;
}

enum class EntriesMoved { Moved, NotSo, Failed };

// The schema entries of table name as stored (rowid, type, name, tbl_name, rootpage, sql),
// in schema order; null when the read can't be prepared.
sqlite3_stmt* ReadEntriesOf(Database& file, const QByteArray& name)
{
    sqlite3_stmt* read = Prepare(file, QStringLiteral("SELECT rowid, type, name, tbl_name, rootpage, sql "
                                                      "FROM main.sqlite_master WHERE tbl_name = ?1 ORDER BY rowid"));
    if (read && sqlite3_bind_text(read, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        sqlite3_finalize(read);
        return nullptr;
    }
    return read;
}

// Whether the schema entries of table name (type, name, tbl_name, rootpage, sql), in schema
// order, are entries to the value and the type, five values an entry.
bool EntriesAre(Database& file, const QByteArray& name, const std::vector<sqlite3_value*>& entries)
{
    sqlite3_stmt* read = ReadEntriesOf(file, name);
    if (!read)
        return false;
    bool same = true;
    std::size_t at = 0;
    int rc = SQLITE_DONE;
    while (same && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int column = 1; same && column <= 5; ++column, ++at) {
            sqlite3_value* value = at < entries.size() ? entries[at] : nullptr;
            const int type = sqlite3_column_type(read, column);
            same = value && type == sqlite3_value_type(value);
            if (same && type == SQLITE_INTEGER)
                same = sqlite3_column_int64(read, column) == sqlite3_value_int64(value);
            else if (same && type != SQLITE_NULL) {
                const void* stored = sqlite3_column_blob(read, column);
                const int bytes = sqlite3_column_bytes(read, column);
                same = bytes == sqlite3_value_bytes(value)
                       && (bytes == 0 || std::memcmp(stored, sqlite3_value_blob(value), std::size_t(bytes)) == 0);
            }
        }
    }
    sqlite3_finalize(read);
    return same && rc == SQLITE_DONE && at == entries.size();
}

// For a table that a rebuild would make again exactly as it is: its entries in the schema
// (the table's, then its indexes') are taken out and put in again after all the others, in
// their order, with their pages, where dropping the table and making it again from the
// template's statements would put them. NotSo, with nothing changed, unless the entries are
// the template's table and indexes to the letter and nothing else (no trigger, no automatic
// index), and the file keeps neither statistics nor AUTOINCREMENT counters that a drop
// would clear. The file's schema version is left to the caller's transaction, which changed
// it when it made the table.
// The entries are read back once they are in again: the same values in the same order, each
// delete having taken one entry and each insert put one in, or Failed. The schema table is the one place the
// conversion writes without SQLite's own statements, so it is checked where it is written.
EntriesMoved MoveEntriesLast(RebuildSchema& schema, const QString& name, const QString& create)
{
    Database& file = schema.File();
    if (create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        return EntriesMoved::NotSo;
    for (const char* statistics : {"sqlite_stat1", "sqlite_stat2", "sqlite_stat3", "sqlite_stat4"}) {
        if (schema.FileHasTableAnyCase(QLatin1String(statistics)))
            return EntriesMoved::NotSo;
    }
    const QStringList indexes = schema.TemplateIndexes(name);
    const auto text = [](sqlite3_stmt* row, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                                 sqlite3_column_bytes(row, column));
    };

    // The entries as stored (type, name, tbl_name, rootpage, sql), in schema order.
    std::vector<sqlite3_int64> rowids;
    std::vector<sqlite3_value*> entries;
    const auto release = [&entries] {
        for (sqlite3_value* value : entries)
            sqlite3_value_free(value);
    };
    const QByteArray nameUtf8 = name.toUtf8();
    sqlite3_stmt* read = ReadEntriesOf(file, nameUtf8);
    if (!read)
        return EntriesMoved::Failed;
    bool same = true;
    int rc = SQLITE_DONE;
    while (same && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        const qsizetype at = qsizetype(rowids.size());
        const QString type = text(read, 1);
        const bool isNull = sqlite3_column_type(read, 5) == SQLITE_NULL;
        if (at == 0)
            same = type == QLatin1String("table") && text(read, 2) == name && !isNull && text(read, 5) == create;
        else
            same = at <= indexes.size() && type == QLatin1String("index") && !isNull && text(read, 5) == indexes.at(at - 1);
        rowids.push_back(sqlite3_column_int64(read, 0));
        for (int column = 1; same && column <= 5; ++column) {
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(read, column));
            same = value != nullptr;
            if (value)
                entries.push_back(value);
        }
    }
    sqlite3_finalize(read);
    if (same && rc != SQLITE_DONE) {
        release();
        return EntriesMoved::Failed;
    }
    if (!same || rowids.size() != std::size_t(indexes.size()) + 1) {
        release();
        return EntriesMoved::NotSo;
    }

    // A connection in defensive mode may not write the schema.
    sqlite3* db = file.Handle();
    int defensive = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    if (defensive) {
        release();
        return EntriesMoved::NotSo;
    }
    int writable = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, -1, &writable);
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    sqlite3_stmt* remove = Prepare(file, QStringLiteral("DELETE FROM main.sqlite_master WHERE rowid = ?1"));
    sqlite3_stmt* insert = Prepare(file, QStringLiteral("INSERT INTO main.sqlite_master "
                                                        "(type, name, tbl_name, rootpage, sql) VALUES (?1, ?2, ?3, ?4, ?5)"));
    bool moved = remove && insert;
    for (std::size_t i = 0; moved && i < rowids.size(); ++i) {
        moved = sqlite3_bind_int64(remove, 1, rowids[i]) == SQLITE_OK && sqlite3_step(remove) == SQLITE_DONE
                && sqlite3_changes(db) == 1;
        sqlite3_reset(remove);
    }
    for (std::size_t at = 0; moved && at < entries.size(); at += 5) {
        for (int column = 0; moved && column < 5; ++column)
            moved = sqlite3_bind_value(insert, column + 1, entries[at + std::size_t(column)]) == SQLITE_OK;
        moved = moved && sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(remove);
    sqlite3_finalize(insert);
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, writable, nullptr);
    // Each delete took one entry and each insert put one back: the schema holds as many as
    // before, and the table's are read back.
    moved = moved && EntriesAre(file, nameUtf8, entries);
    release();
    return moved ? EntriesMoved::Moved : EntriesMoved::Failed;
}

}  // namespace

QStringList TableLayout(Database& db, const QString& table)
{
    QStringList names, types, layout;
    if (!ReadColumns(db, Quoted(table), &names, &types))
        return layout;
    for (qsizetype i = 0; i < names.size(); ++i)
        layout << names[i] + QLatin1Char(' ') + types[i];
    return layout;
}

RebuildSchema::RebuildSchema(Database& file, Database& templateDb) : m_file(file), m_template(templateDb) {}

void RebuildSchema::ReadTemplate()
{
    if (m_templateRead)
        return;
    m_templateRead = true;
    // A table's statement is kept as stored and turned into text only when it is asked for:
    // a conversion asks for a few of the template's tables.
    const auto text = [](sqlite3_stmt* row, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                                 sqlite3_column_bytes(row, column));
    };
    Query(m_template, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"),
          [this, &text](sqlite3_stmt* row) {
              const char* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
              if (!type)
                  return;
              if (std::strcmp(type, "table") == 0) {
                  const QString name = text(row, 1);
                  if (!m_creates.contains(name)) {
                      m_creates.insert(name, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(row, 3)),
                                                        sqlite3_column_bytes(row, 3)));
                  }
              } else if (std::strcmp(type, "index") == 0 && sqlite3_column_type(row, 3) != SQLITE_NULL) {
                  m_indexes[text(row, 2)] << text(row, 3);
              }
          });
}

QString RebuildSchema::TemplateCreate(const QString& table)
{
    ReadTemplate();
    return QString::fromUtf8(m_creates.value(table));
}

QStringList RebuildSchema::TemplateIndexes(const QString& table)
{
    ReadTemplate();
    return m_indexes.value(table);
}

QStringList RebuildSchema::TemplateColumns(const QString& table)
{
    auto known = m_templateColumns.constFind(table);
    if (known == m_templateColumns.cend()) {
        // The table's own description names the columns without compiling a statement
        // over all of them.
        QStringList names;
        Query(m_template, QStringLiteral("PRAGMA main.table_info(") + Quoted(table) + QLatin1Char(')'),
              [&names](sqlite3_stmt* row) {
                  names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                             sqlite3_column_bytes(row, 1));
              });
        known = m_templateColumns.insert(table, names);
    }
    return known.value();
}

qint64 RebuildSchema::TemplateRowCount(const QString& table)
{
    auto known = m_templateRowCounts.constFind(table);
    if (known == m_templateRowCounts.cend())
        known = m_templateRowCounts.insert(table, CountRows(m_template, Quoted(table)));
    return known.value();
}

qint64 RebuildSchema::FileSchemaVersion()
{
    const QVariant version = m_file.Scalar(QStringLiteral("PRAGMA schema_version"));
    return version.isValid() ? version.toLongLong() : -1;
}

void RebuildSchema::ReadFileIfChanged()
{
    const qint64 version = FileSchemaVersion();
    if (version >= 0 && version == m_fileVersion)
        return;
    m_fileVersion = version;
    m_fileTables.clear();
    m_fileTablesLower.clear();
    m_made.clear();
    m_fileColumns.clear();
    m_file.ReadRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
                    [this](const QueryRow& row) {
                        const QString name = row.Text(0);
                        m_fileTablesLower.insert(AsciiLower(name));
                        m_fileTables.insert(name);
                    });
}

QStringList RebuildSchema::FileTableNames()
{
    ReadFileIfChanged();
    QStringList names;
    names.reserve(m_fileTables.size());
    // SQLite's own names begin with "sqlite_" in any case of its ASCII letters.
    const auto own = [](const QString& name) {
        static constexpr char kOwn[] = "sqlite_";
        if (name.size() < qsizetype(sizeof(kOwn) - 1))
            return false;
        for (qsizetype i = 0; i < qsizetype(sizeof(kOwn) - 1); ++i) {
            char16_t c = name.at(i).unicode();
            if (c >= 'A' && c <= 'Z')
                c = char16_t(c + ('a' - 'A'));
            if (c != char16_t(kOwn[i]))
                return false;
        }
        return true;
    };
    for (const QString& name : std::as_const(m_fileTables)) {
        if (!own(name))
            names << name;
    }
    return names;
}

bool RebuildSchema::FileHasTable(const QString& name)
{
    ReadFileIfChanged();
    return m_fileTables.contains(name);
}

bool RebuildSchema::FileHasTableAnyCase(const QString& name)
{
    ReadFileIfChanged();
    return m_fileTablesLower.contains(AsciiLower(name));
}

QStringList RebuildSchema::FileColumns(const QString& table)
{
    if (MadeFromTemplate(table))
        return TemplateColumns(table);
    const auto known = m_fileColumns.constFind(table);
    if (known != m_fileColumns.cend())
        return known.value();
    const QStringList names = m_file.ColumnNames(table);
    if (!names.isEmpty())
        m_fileColumns.insert(table, names);
    return names;
}

void RebuildSchema::TableMade(const QString& name)
{
    const bool known = m_fileVersion >= 0;
    const QString lower = AsciiLower(name);
    m_fileTables.insert(name);
    m_fileTablesLower.insert(lower);
    m_made.insert(name);
    // SQLite finds a table by its name in any case.
    m_fileColumns.removeIf([&lower](const auto& entry) { return AsciiLower(entry.key()) == lower; });
    if (known)
        m_fileVersion = FileSchemaVersion();
}

bool RebuildSchema::MadeFromTemplate(const QString& name)
{
    ReadFileIfChanged();
    return m_made.contains(name);
}

void RebuildSchema::TableRebuilt(const QString& name, int first, int lastCopied, bool empty)
{
    m_rebuilt.insert(name, {first, lastCopied, m_file.TableWrites(name), empty});
}

bool RebuildSchema::RebuildWouldKeep(const QString& name, int first, int last)
{
    const auto rebuilt = m_rebuilt.constFind(name);
    if (rebuilt == m_rebuilt.cend() || !MadeFromTemplate(name) || m_file.TableWrites(name) != rebuilt->writes)
        return false;
    // A table made without rows and not written since is made again the same, whatever the
    // range.
    if (rebuilt->empty)
        return true;
    // The earlier rebuild gave every column after its range the template's value or the
    // column's default; one over the same first position and at least as far copies its
    // columns and gives the others the same again.
    const int columns = int(TemplateColumns(name).size());
    const int lastCopied = std::min(last, columns - 1);
    return columns > 0 && rebuilt->first == first && rebuilt->lastCopied >= first && lastCopied >= rebuilt->lastCopied;
}

RebuildResult RebuildTableFromTemplate(Database& file, Database& templateDb, long table, int first,
                                       int last)
{
    RebuildSchema schema(file, templateDb);
    return RebuildTableFromTemplate(schema, table, first, last);
}

RebuildResult RebuildTableFromTemplate(RebuildSchema& schema, long table, int first, int last, bool laterRebuild)
{
    Database& file = schema.File();
    const QString name = QString::number(table);
    const QString oldName = name + QStringLiteral("_old");
    RebuildResult result;

    const QString create = schema.TemplateCreate(name);
    if (create.isEmpty() || !create.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
        result.outcome = RebuildOutcome::NoTemplateTable;
        return result;
    }
    if (schema.FileHasTableAnyCase(oldName)) {
        result.outcome = RebuildOutcome::LeftoverOld;
        return result;
    }
    // Only a table of exactly that name is the one to rebuild.
    const bool existed = schema.FileHasTable(name);
    if (laterRebuild && existed && schema.RebuildWouldKeep(name, first, last)) {
        result.outcome = RebuildOutcome::Rebuilt;
        return result;
    }

    // Inside a transaction of the caller's (a whole conversion) the rebuild is a savepoint
    // of it.
    const bool nested = file.InTransaction();
    const auto fail = [&file, &result, nested](const QString& error) {
        result.outcome = RebuildOutcome::Failed;
        result.error = error.isEmpty() ? file.LastError() : error;
        if (nested) {
            file.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_rebuild"));
            file.Execute(QStringLiteral("RELEASE SAVEPOINT table_rebuild"));
        } else {
            file.Rollback();
        }
        return result;
    };
    // The savepoint and its release are compiled once for all the rebuilds.
    if (!(nested ? file.ExecuteKept(QStringLiteral("SAVEPOINT table_rebuild")) : file.BeginTransaction()))
        return fail({});

    // The old rows wait in memory while the table is made again: a rename in the file would
    // make SQLite parse the whole schema again, twice, for every table rebuilt. Column names
    // are read only where rows are copied.
    // A table this transaction made, that the rebuild would make again as it is, only takes
    // the place the new table would have among the file's tables.
    if (existed && nested && schema.OneTransaction() && schema.RebuildWouldKeep(name, first, last)) {
        const EntriesMoved moved = MoveEntriesLast(schema, name, create);
        if (moved == EntriesMoved::Failed)
            return fail(SqliteError(file));
        if (moved == EntriesMoved::Moved) {
            if (!file.ExecuteKept(QStringLiteral("RELEASE SAVEPOINT table_rebuild")))
                return fail({});
            result.outcome = RebuildOutcome::Rebuilt;
            return result;
        }
    }
    qint64 oldRows = 0;
    int lastCopied = -1;
    QStringList newColumns;
    RebuildRowValues oldValues;
    if (existed) {
        oldRows = CountRows(file, Quoted(name));
        if (oldRows < 0)
            return fail(SqliteError(file));
        if (oldRows > 0) {
            // The old layout's column names, its rows in table order and the values of the
            // positions both layouts have (up to last).
            newColumns = schema.TemplateColumns(name);
            if (newColumns.isEmpty())
                return fail(QStringLiteral("no columns"));
            const int lastWanted = std::min(last, int(newColumns.size()) - 1);
            // A table this conversion made has the template's columns.
            if (!oldValues.Read(file, Quoted(name), first, lastWanted,
                                schema.MadeFromTemplate(name) ? &newColumns : nullptr))
                return fail(SqliteError(file));
            oldRows = oldValues.Rows();
            lastCopied = std::min(lastWanted, int(oldValues.Names().size()) - 1);
        }
        if (!file.Execute(QStringLiteral("DROP TABLE main.") + Quoted(name)))
            return fail({});
    }
    // The template's own statement makes the table: its columns are the template's.
    if (!file.Execute(create))
        return fail({});

    if (existed && oldRows > 0) {
        // A table made without rows has none to copy, count or fill.
        bool copied = true;
        if (first >= 0 && first <= lastCopied) {
            copied = oldValues.Insert(file, QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" (")
                                                + ColumnList(newColumns, first, lastCopied) + QStringLiteral(") VALUES (")
                                                + QStringLiteral("?,").repeated(lastCopied - first)
                                                + QStringLiteral("?)"));
            if (!copied)
                return fail(SqliteError(file));
        } else {
            for (qint64 i = 0; copied && i < oldRows; ++i)
                copied = file.Execute(QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" DEFAULT VALUES"));
        }
        if (!copied)
            return fail({});
        if (RowCount(file, name) != oldRows)
            return fail(QStringLiteral("row count"));
        if (!FillFromTemplateRows(file, schema.Template(), name, schema.TemplateRowCount(name), newColumns, first,
                                  lastCopied))
            return fail(SqliteError(file));
    } else if (!existed && schema.TemplateRowCount(name) != 0) {
        // A new table starts with the template's rows.
        if (!InsertTemplateRows(file, schema.Template(), name))
            return fail(SqliteError(file));
    }
    for (const QString& index : schema.TemplateIndexes(name)) {
        if (!file.Execute(index))
            return fail({});
    }
    if (!(nested ? file.ExecuteKept(QStringLiteral("RELEASE SAVEPOINT table_rebuild")) : file.Commit()))
        return fail({});
    schema.TableMade(name);
    if (existed)
        schema.TableRebuilt(name, first, lastCopied, oldRows == 0);
    result.outcome = existed ? RebuildOutcome::Rebuilt : RebuildOutcome::Created;
    return result;
}

}  // namespace tlm

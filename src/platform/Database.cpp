#include "platform/Database.h"
#include "platform/RowWrites.h"
#include "platform/Utf8Text.h"
#include "platform/ValueNumbers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tlm {

// The open connection as recordsets see it. A recordset keeps the link alive, not the
// connection: when its Database is closed or destroyed the handle becomes null and every
// later write of the recordset fails with a clear error instead of touching a freed handle.
// The rows a read of an immutable connection gave (see Database::OpenQuery).
// The key indexes built on the rows of a kept read (Recordset::FindFirstKey), shared by every
// recordset handed the same rows: a key function reads the same thing of the same row every
// time, and a kept read's recordsets are read only, so an index built once holds for all.
struct KeptIndexes {
    std::map<Recordset::RowKey, QHash<qint64, QVector<int>>> byKey;
};

struct KeptRead {
    QStringList fields;
    QVector<QVariant> values;  // a row of `width` values at a time
    qsizetype width = 0;
    int count = 0;
    QString table;  // the table a recordset of one table's rows names (OpenQuery)
    std::shared_ptr<KeptIndexes> indexes;
};

struct DatabaseLink {
    sqlite3* db = nullptr;
    bool readOnly = false;
    // Set on an immutable connection when a connection of the process opens its file for
    // writing: the file may change from now on.
    bool written = false;
    // Rollbacks of the connection: whole transactions (SQLite's rollback hook) and
    // ROLLBACK statements run through Execute (savepoints too, which the hook misses).
    quint64 rollbacks = 0;
    // Rows written through the connection, by table (names in lower case).
    QHash<QString, quint64> tableWrites;
    // The counter of the table written last, as SQLite names it: the rows of one statement
    // come one after another from one table, so most rows find their counter here.
    std::string lastWrittenTable;
    quint64* lastWrittenCount = nullptr;
    // The rows written in the tables whose rows are kept (KeepRowWrites), by table (names in
    // lower case): the writes counted after `start`, the last few hundred.
    struct RowWriteLog {
        quint64 start = 0;
        QVector<RowWrite> writes;
    };
    QHash<QString, RowWriteLog> rowWriteLogs;
    RowWriteLog* lastWrittenLog = nullptr;  // of the table written last; null when not kept
    // The table or view a DROP being compiled drops (for the authorizer).
    std::string dropping;
    // While set, a DELETE of every row being compiled may truncate the table
    // (DeleteAllRowsAtOnce, which counts the rows itself).
    bool truncating = false;
    // The reads of an immutable connection by statement and bound values: its file gives
    // the same rows for as long as it is read so (the installed reference databases, read
    // at every sheet opening). Not used once `written` is set.
    QHash<QString, KeptRead> keptReads;
    // The same, by the text and values OpenQuery was given, before the text is looked at:
    // a query asked again is handed its rows without being parsed, named or compiled.
    QHash<QString, KeptRead> keptQueries;
};

namespace {

constexpr int kBusyTimeoutMs = 5000;

QString SqliteMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database is not open");
}

// Every connection opened gets its own number, never 0.
quint64 NextConnectionNumber()
{
    static std::atomic<quint64> next{0};
    return ++next;
}

void CountRollback(void* link)
{
    ++static_cast<DatabaseLink*>(link)->rollbacks;
}

// Rows of a table kept for RowWritesSince; older ones are dropped all at once.
constexpr qsizetype kKeptRowWrites = 512;

void CountTableWrite(void* link, int operation, const char*, const char* table, sqlite3_int64 rowid)
{
    auto* written = static_cast<DatabaseLink*>(link);
    // One pass over the short name (a std::string comparison measures it first).
    if (!written->lastWrittenCount || std::strcmp(written->lastWrittenTable.c_str(), table) != 0) {
        const QString name = QString::fromUtf8(table).toLower();
        written->lastWrittenTable = table;
        written->lastWrittenCount = &written->tableWrites[name];
        const auto kept = written->rowWriteLogs.find(name);
        written->lastWrittenLog = kept == written->rowWriteLogs.end() ? nullptr : &*kept;
    }
    const quint64 count = ++*written->lastWrittenCount;
    if (DatabaseLink::RowWriteLog* log = written->lastWrittenLog) {
        if (log->writes.size() >= kKeptRowWrites) {
            log->writes.clear();
            log->start = count - 1;
        }
        const RowWrite::Kind kind = operation == SQLITE_INSERT   ? RowWrite::Insert
                                    : operation == SQLITE_DELETE ? RowWrite::Delete
                                                                 : RowWrite::Update;
        log->writes.append(RowWrite{kind, rowid});
    }
}

// The link of an open connection: the argument its update hook was given at Open.
DatabaseLink* LinkOfHandle(sqlite3* db)
{
    if (!db)
        return nullptr;
    void* link = sqlite3_update_hook(db, &CountTableWrite, nullptr);
    sqlite3_update_hook(db, &CountTableWrite, link);
    return static_cast<DatabaseLink*>(link);
}

// A DELETE of every row of a table deletes them one by one, so that the update hook counts
// them (SQLite's truncation of a whole table passes the hook by). The deletes a DROP asks
// about (of the schema's own table, then of the table or view dropped) are let be: there
// the answer would cancel the DROP.
int DeleteRowByRow(void* link, int action, const char* name, const char*, const char*, const char*)
{
    std::string& dropping = static_cast<DatabaseLink*>(link)->dropping;
    switch (action) {
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
        dropping = name ? name : "";
        return SQLITE_OK;
    case SQLITE_DELETE:
        if (!name || std::strncmp(name, "sqlite_", 7) == 0)
            return SQLITE_OK;
        if (dropping == name) {
            dropping.clear();
            return SQLITE_OK;
        }
        return static_cast<DatabaseLink*>(link)->truncating ? SQLITE_OK : SQLITE_IGNORE;
    default:
        return SQLITE_OK;
    }
}

// The files of this process's connections, by canonical path: how many connections may
// write to each, and the immutable connections that read each. An immutable connection
// stops taking its file as unchanged once a connection that may write to it is opened.
class OpenFiles {
public:
    // Never destroyed: databases held in globals are closed after every static object of
    // this file is gone.
    static OpenFiles& Instance()
    {
        static OpenFiles* const files = new OpenFiles;
        return *files;
    }

    bool HasWriter(const QString& file)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_writers.value(file) > 0;
    }

    void AddWriter(const QString& file)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        ++m_writers[file];
        for (const std::weak_ptr<DatabaseLink>& reader : m_immutable.take(file)) {
            if (const std::shared_ptr<DatabaseLink> link = reader.lock())
                link->written = true;
        }
    }

    void RemoveWriter(const QString& file)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (--m_writers[file] <= 0)
            m_writers.remove(file);
    }

    void AddImmutable(const QString& file, const std::shared_ptr<DatabaseLink>& link)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_immutable[file].append(link);
    }

    void RemoveImmutable(const QString& file, const DatabaseLink* link)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_immutable.find(file);
        if (it == m_immutable.end())
            return;
        it->removeIf([link](const std::weak_ptr<DatabaseLink>& reader) {
            const std::shared_ptr<DatabaseLink> open = reader.lock();
            return !open || open.get() == link;
        });
        if (it->isEmpty())
            m_immutable.erase(it);
    }

private:
    std::mutex m_lock;
    QHash<QString, int> m_writers;
    QHash<QString, QVector<std::weak_ptr<DatabaseLink>>> m_immutable;
};

// True when the statement text begins with the word ROLLBACK (any case).
bool StartsWithRollback(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QLatin1String word("ROLLBACK");
    return QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
           && (i + word.size() == sql.size() || !sql.at(i + word.size()).isLetterOrNumber());
}

// The URI SQLite opens a file by as immutable and read only.
QByteArray ImmutableUri(const QString& path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/'));  // a drive letter: file:///C:/...
    return QByteArrayLiteral("file://") + QUrl::toPercentEncoding(absolute, "/:")
           + QByteArrayLiteral("?mode=ro&immutable=1");
}

}  // namespace

namespace detail {

// The table names and column lists OpenTable and OpenQuery looked up, kept per connection
// with the schema version and the rollback count they were read under.
struct SchemaLookups {
    bool stamped = false;
    qint64 schema = 0;
    quint64 rollbacks = 0;
    QHash<QString, QString> tables;        // name as asked -> name as stored
    QHash<QString, QStringList> columns;   // table as asked -> its columns in table order
    // Table as asked -> by column, true for a column of text affinity (filled with columns).
    QHash<QString, QVector<bool>> textColumns;
    int utf8 = -1;  // the file's texts are UTF-8: 1, UTF-16: 0, not asked yet: -1
    // Table as stored -> how its reads take its text columns (null: whole).
    QHash<QString, std::shared_ptr<const TextHeads>> textHeads;

    void Clear()
    {
        stamped = false;
        tables.clear();
        columns.clear();
        textColumns.clear();
        utf8 = -1;
        textHeads.clear();
    }
};

// Prepared statements of one connection kept by their SQL text, so that a query the program
// runs again and again is compiled once. A statement is taken out while in use and given
// back reset, with its bindings cleared; a statement compiled against an older schema is
// compiled again by SQLite on its next step.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache() { Clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    sqlite3_stmt* Take(const QString& sql)
    {
        const auto it = m_statements.find(sql);
        if (it == m_statements.end())
            return nullptr;
        sqlite3_stmt* stmt = it.value();
        m_statements.erase(it);
        return stmt;
    }

    void Give(const QString& sql, sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (m_statements.contains(sql)) {
            sqlite3_finalize(stmt);
            return;
        }
        if (m_statements.size() >= kMaxStatements)
            Clear();
        m_statements.insert(sql, stmt);
    }

    void Clear()
    {
        for (sqlite3_stmt* stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        m_statements.clear();
    }

private:
    static constexpr int kMaxStatements = 48;
    QHash<QString, sqlite3_stmt*> m_statements;
};

// The text of a column: plain ASCII (nearly every text the program stores) is widened
// directly, anything else goes through the UTF-8 decoder.
QString TextFromUtf8(const char* text, int bytes)
{
    QString result(bytes, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (int i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return QString::fromUtf8(text, bytes);
        out[i] = c;
    }
    return result;
}

// True when the UTF-8 text is plain ASCII equal to the string.
bool SameAsciiText(const QString& string, const char* text, int bytes)
{
    if (string.size() != bytes)
        return false;
    const QChar* chars = string.constData();
    for (int i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || chars[i].unicode() != c)
            return false;
    }
    return true;
}

QVariant ColumnValue(sqlite3_stmt* stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        const int bytes = sqlite3_column_bytes(stmt, index);
        if (!text || bytes == 0)
            return QVariant(QString(QLatin1String("")));
        return QVariant(TextFromUtf8(text, bytes));
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        const int bytes = sqlite3_column_bytes(stmt, index);
        if (!blob || bytes == 0)
            return QVariant(QByteArray(""));
        return QVariant(QByteArray(blob, bytes));
    }
    default:
        return QVariant();
    }
}

// One prepared statement, finalized (or given back to its cache) when it goes out of scope.
class Statement {
public:
    Statement() = default;
    ~Statement()
    {
        if (m_cache && m_stmt)
            m_cache->Give(m_sql, m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept
        : m_db(other.m_db),
          m_stmt(std::exchange(other.m_stmt, nullptr)),
          m_cache(std::exchange(other.m_cache, nullptr)),
          m_sql(std::move(other.m_sql))
    {
    }

    // The statement is finalized when it goes, not given back to its cache (which may be
    // gone by then).
    void Uncache() { m_cache = nullptr; }

    // Prepares exactly one statement; a second statement in the text is refused so that a
    // caller's SQL can never smuggle another one in behind it. With a cache, a statement
    // of the same text compiled before is reused, and this one is kept for reuse.
    bool Prepare(sqlite3* db, const QString& sql, QString* error, StatementCache* cache = nullptr)
    {
        m_db = db;
        if (!db) {
            *error = QStringLiteral("database is not open");
            return false;
        }
        if (cache) {
            if (sqlite3_stmt* stmt = cache->Take(sql)) {
                m_stmt = stmt;
                m_cache = cache;
                m_sql = sql;
                return true;
            }
        }
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK) {
            *error = SqliteMessage(db);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return false;
        }
        if (!m_stmt) {
            *error = QStringLiteral("empty statement");
            return false;
        }
        // Whatever follows must be blanks, semicolons or comments: preparing it yields no
        // statement in that case.
        const char* end = text.constData() + text.size();
        while (tail && tail < end) {
            sqlite3_stmt* extra = nullptr;
            const char* next = nullptr;
            const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &extra, &next);
            const bool isStatement = extra != nullptr;
            sqlite3_finalize(extra);
            if (rc != SQLITE_OK || isStatement) {
                *error = QStringLiteral("only one statement may be run at a time");
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                return false;
            }
            if (next == tail)
                break;
            tail = next;
        }
        if (cache) {
            m_cache = cache;
            m_sql = sql;
        }
        return true;
    }

    bool Bind(const SqlParams& params, QString* error)
    {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (expected != params.size()) {
            *error = QStringLiteral("the statement takes %1 values, %2 given")
                         .arg(expected)
                         .arg(params.size());
            return false;
        }
        for (int i = 0; i < params.size(); ++i) {
            if (!BindValue(i + 1, params.at(i), error))
                return false;
        }
        return true;
    }

    bool BindValue(int index, const QVariant& value, QString* error)
    {
        const int rc = BindStatementValue(m_stmt, index, value);
        if (rc == SQLITE_MISUSE) {
            *error = QStringLiteral("value %1 of type %2 cannot be stored")
                         .arg(index)
                         .arg(QString::fromLatin1(value.typeName()));
            return false;
        }
        if (rc != SQLITE_OK) {
            *error = SqliteMessage(m_db);
            return false;
        }
        return true;
    }

    int Step() { return sqlite3_step(m_stmt); }

    int ColumnCount() const { return sqlite3_column_count(m_stmt); }

    QString ColumnName(int i) const
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    }

    QVariant Column(int i) const { return ColumnValue(m_stmt, i); }

    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    StatementCache* m_cache = nullptr;
    QString m_sql;
};

}  // namespace detail

namespace {

using detail::Statement;

// True for a declared column type SQLite gives text affinity: one that names no INT and
// names CHAR, CLOB or TEXT. Such a column holds only texts, blobs and Null.
bool HasTextAffinity(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return false;
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
           || type.contains(QLatin1String("TEXT"));
}

// The bytes of the first n bytes of a UTF-8 text that end on a character boundary: n less
// the lead and continuation bytes of a character the cut left incomplete.
int Utf8Boundary(const char* text, int n)
{
    int start = n;
    while (start > 0 && n - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return n;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > 1 && n - (start - 1) < length ? start - 1 : n;
}

// Picks a name under which the table's rowid can be selected: "rowid" unless a column of
// the table is itself called so. Empty when all three aliases are taken.
QString RowidAlias(const QStringList& columns)
{
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        const QString name = QString::fromLatin1(alias);
        if (!columns.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool IsIdentPart(QChar c)
{
    return IsIdentStart(c) || c.isDigit() || c == QLatin1Char('$');
}

// Reads one identifier at text[pos] (quoted with "", [], `` or bare); returns its name
// and moves pos behind it. Empty when there is none.
QString ReadIdentifier(const QString& text, int& pos)
{
    const int n = int(text.size());
    if (pos >= n)
        return {};
    const QChar open = text.at(pos);
    QChar close;
    if (open == QLatin1Char('"'))
        close = QLatin1Char('"');
    else if (open == QLatin1Char('`'))
        close = QLatin1Char('`');
    else if (open == QLatin1Char('['))
        close = QLatin1Char(']');
    if (!close.isNull()) {
        QString name;
        int i = pos + 1;
        while (i < n) {
            if (text.at(i) == close) {
                if (close != QLatin1Char(']') && i + 1 < n && text.at(i + 1) == close) {
                    name += close;
                    i += 2;
                    continue;
                }
                pos = i + 1;
                return name.isEmpty() ? QString() : name;
            }
            name += text.at(i++);
        }
        return {};
    }
    if (!IsIdentStart(open))
        return {};
    int i = pos;
    while (i < n && IsIdentPart(text.at(i)))
        ++i;
    const QString name = text.mid(pos, i - pos);
    pos = i;
    return name;
}

// What the text after "SELECT * FROM <table>" holds at its top level (outside brackets,
// strings, quoted names and comments).
struct QueryTail {
    bool simple = false;     // nothing, or WHERE ... and/or ORDER BY ... only
    bool hasOrderBy = false;
    QString body;            // the tail without trailing semicolons and blanks
};

QueryTail InspectTail(const QString& tail)
{
    QueryTail result;
    QString body = tail;
    // Trailing semicolons and blanks are dropped; anything after a semicolon that is not
    // blank makes the query not simple.
    QStringList words;
    const int n = int(body.size());
    int depth = 0;
    int end = n;  // where the statement ends (first top-level semicolon)
    for (int i = 0; i < n;) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (body.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && body.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            if (i >= n)
                return result;  // unterminated: leave it to the engine to complain
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && body.at(i + 1) == QLatin1Char('-')) {
            while (i < n && body.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && body.at(i + 1) == QLatin1Char('*')) {
            const int close = int(body.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                return result;
            i = close + 2;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return result;
            ++i;
            continue;
        }
        if (c == QLatin1Char(';') && depth == 0) {
            end = i;
            for (int j = i; j < n; ++j) {
                if (body.at(j) != QLatin1Char(';') && !body.at(j).isSpace())
                    return result;  // a second statement
            }
            break;
        }
        if (IsIdentStart(c)) {
            int j = i;
            while (j < n && IsIdentPart(body.at(j)))
                ++j;
            if (depth == 0)
                words << body.mid(i, j - i).toUpper();
            i = j;
            continue;
        }
        ++i;
    }
    if (depth != 0)
        return result;

    if (!words.isEmpty() && words.first() != QLatin1String("WHERE")
        && words.first() != QLatin1String("ORDER"))
        return result;
    static const QStringList kNotSimple = {
        QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
        QStringLiteral("GROUP"), QStringLiteral("HAVING"),    QStringLiteral("WINDOW"),
        QStringLiteral("LIMIT"), QStringLiteral("OFFSET"),
    };
    for (const QString& word : std::as_const(words)) {
        if (kNotSimple.contains(word))
            return result;
        if (word == QLatin1String("ORDER"))
            result.hasOrderBy = true;
    }
    result.simple = true;
    result.body = body.left(end);
    while (!result.body.isEmpty() && result.body.back().isSpace())
        result.body.chop(1);
    return result;
}

QString SqlLiteral(const QVariant& value, bool* ok)
{
    *ok = true;
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            *ok = false;
            return {};
        }
        QString text = QString::number(d, 'g', 17);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return text;
    }
    case QMetaType::QByteArray:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    default:
        if (value.typeId() != QMetaType::QString && !value.canConvert<QString>()) {
            *ok = false;
            return {};
        }
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
}

bool CanStore(const QVariant& value)
{
    bool ok = false;
    SqlLiteral(value, &ok);
    if (ok)
        return true;
    // Non-finite doubles cannot be written as a literal but can be bound.
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Recordset internals

// The table behind a read whose text columns are read by their heads: each such column is
// selected as typeof() of it, which SQLite answers from the row's header without reading
// the value, and the value is then read through SQLite's incremental reads, no more than
// kLongestTextRead bytes of it. A value megabytes long costs what a short one costs.
struct TextHeads {
    TextHeads(const QString& storedTable, const QString& alias, const QStringList& columns, const QVector<bool>& texts)
        : table(storedTable.toUtf8()), quotedTable(Database::QuoteIdentifier(storedTable)), rowidAlias(alias),
          fields(columns), text(texts)
    {
        QStringList list;
        for (int i = 0; i < fields.size(); ++i) {
            names << fields.at(i).toUtf8();
            const QString column = Database::QuoteIdentifier(fields.at(i));
            list << (text.at(i) ? QStringLiteral("typeof(%1)").arg(column) : column);
        }
        selectList = list.join(QStringLiteral(", "));
    }

    QByteArray table;          // as stored, UTF-8
    QString quotedTable;
    QString rowidAlias;
    QStringList fields;        // the table's columns in table order
    QVector<bool> text;        // by field: read by its head
    QVector<QByteArray> names; // by field, UTF-8
    QString selectList;        // the table's columns, each one read by its head as typeof()
};

// The incremental reads of one read of rows: a handle per column, moved from row to row and
// closed when the read ends.
class HeadReads {
public:
    HeadReads(sqlite3* db, const TextHeads& heads)
        : m_db(db), m_heads(heads), m_blobs(heads.fields.size(), nullptr), m_whole(heads.fields.size())
    {
    }
    ~HeadReads()
    {
        for (sqlite3_blob* blob : m_blobs)
            sqlite3_blob_close(blob);
    }
    HeadReads(const HeadReads&) = delete;
    HeadReads& operator=(const HeadReads&) = delete;

    // The value of a field read by its head, in the row with the rowid, whose typeof() the
    // statement gave: Null, a text (cut on a character boundary) or a blob. *cut tells
    // whether the value holds more than was read; *ok is false when it could not be read.
    QVariant Read(int field, qint64 rowid, const char* type, bool* cut, bool* ok)
    {
        *cut = false;
        *ok = true;
        if (!type || type[0] == 'n')
            return QVariant();
        if (type[0] == 't' || type[0] == 'b') {
            sqlite3_blob*& blob = m_blobs[field];
            const int rc = blob ? sqlite3_blob_reopen(blob, rowid)
                                : sqlite3_blob_open(m_db, "main", m_heads.table.constData(),
                                                    m_heads.names.at(field).constData(), rowid, 0, &blob);
            if (rc == SQLITE_OK) {
                const int size = sqlite3_blob_bytes(blob);
                const int bytes = std::min(size, kLongestTextRead);
                m_buffer.resize(bytes);
                if (bytes == 0 || sqlite3_blob_read(blob, m_buffer.data(), bytes, 0) == SQLITE_OK) {
                    *cut = size > bytes;
                    if (type[0] == 'b')
                        return bytes == 0 ? QByteArray("") : QByteArray(m_buffer.constData(), bytes);
                    const int kept = *cut ? Utf8Boundary(m_buffer.constData(), bytes) : bytes;
                    if (kept == 0)
                        return QString(QLatin1String(""));
                    return detail::TextFromUtf8(m_buffer.constData(), kept);
                }
            }
            // A handle whose move failed can only be closed.
            sqlite3_blob_close(blob);
            blob = nullptr;
        }
        // Read whole: a number kept from an older definition of the column, or a table the
        // incremental reads can't reach.
        detail::Statement& whole = m_whole[field];
        QString error;
        if (!whole.Get()
            && !whole.Prepare(m_db,
                              QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(Database::QuoteIdentifier(m_heads.fields.at(field)),
                                       m_heads.quotedTable, m_heads.rowidAlias),
                              &error)) {
            *ok = false;
            return QVariant();
        }
        sqlite3_reset(whole.Get());
        if (!whole.Bind({QVariant(rowid)}, &error) || whole.Step() != SQLITE_ROW) {
            *ok = false;
            return QVariant();
        }
        return whole.Column(0);
    }

    // Read for the field from the statement's column (its typeof()) in the row with the
    // rowid; the cell (rowid, field) is added to *cuts when it holds the value in part.
    QVariant ReadCell(sqlite3_stmt* stmt, int column, int field, qint64 rowid,
                      std::set<std::pair<qint64, int>>* cuts, bool* ok)
    {
        bool cut = false;
        QVariant value = Read(field, rowid, reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), &cut, ok);
        if (cut)
            cuts->insert({rowid, field});
        return value;
    }

private:
    sqlite3* m_db;
    const TextHeads& m_heads;
    std::vector<sqlite3_blob*> m_blobs;
    std::vector<detail::Statement> m_whole;
    QByteArray m_buffer;
};

// The rows of a read still to be taken (Database::OpenQueryOnUse): its statement, stepped
// to its first row.
struct PendingRead {
    detail::Statement stmt;
    bool withRowid = false;
};

struct Recordset::Impl {
    enum class Mode { None, Edit, Add };

    std::shared_ptr<DatabaseLink> link;
    bool open = false;
    bool editable = false;
    QString table;         // the table's name as stored, when the recordset reads one table
    QString rowidAlias;    // name under which the rowid is selected (editable only)
    QStringList fields;
    // Field names as callers spelled them, with the index they found (-1 = none).
    mutable QHash<QString, int> fieldLookup;
    // The same for names written in the program's text (string literals, whose characters
    // stay where they are for the whole run): known again by where their characters are,
    // without hashing the name.
    struct LiteralName {
        const QChar* chars = nullptr;
        qsizetype size = 0;
        int index = -1;
    };
    mutable QVarLengthArray<LiteralName, 8> literalLookup;
    // The rows' values one after the other, a row of FieldCount values at a time.
    struct Rows {
        QVector<QVariant> values;
        qsizetype width = 0;
        int count = 0;

        int size() const { return count; }
        const QVariant& at(int row, int col) const { return values.at(row * width + col); }
        QVector<QVariant> row(int r) const
        {
            const auto first = values.cbegin() + r * width;
            return QVector<QVariant>(first, first + width);
        }
        void set(int r, const QVector<QVariant>& row)
        {
            for (qsizetype i = 0; i < width; ++i)
                values[r * width + i] = row.value(i);
        }
        void append(const QVector<QVariant>& row)
        {
            for (qsizetype i = 0; i < width; ++i)
                values.append(row.value(i));
            ++count;
        }
        void removeAt(int r)
        {
            values.remove(r * width, width);
            --count;
        }
    };
    Rows rows;
    QVector<qint64> rowids;

    int cur = 0;           // -1 = before the first row, rows.size() = past the last
    bool onDeleted = false;
    bool noMatch = false;

    // The indexes of the keyed finds: by key function, the rows of each key value.
    std::map<RowKey, QHash<qint64, QVector<int>>> keyIndexes;
    // The indexes shared with the other recordsets of the same kept read (see KeptIndexes);
    // null for any other read.
    std::shared_ptr<KeptIndexes> sharedIndexes;

    Mode mode = Mode::None;
    QVector<QVariant> buffer;
    QVector<bool> changed;

    QString lastError;

    // The rest of the rows when they are still to be read; null otherwise.
    std::unique_ptr<PendingRead> pending;

    // The table whose text columns the read takes by their heads; null when read whole.
    std::shared_ptr<const TextHeads> heads;
    // The cells (rowid, field) holding the first kLongestTextRead bytes of a longer value.
    std::set<std::pair<qint64, int>> cutCells;
    void ForgetCuts(qint64 rowid)
    {
        cutCells.erase(cutCells.lower_bound({rowid, std::numeric_limits<int>::min()}),
                       cutCells.upper_bound({rowid, std::numeric_limits<int>::max()}));
    }

    // Reads the rows still to be read, if any.
    void Take()
    {
        if (pending)
            TakePending();
    }
    void TakePending();
    // Appends the rows of the statement, the one it stands on (rc, SQLITE_ROW) and every
    // one after it; the step's last result (SQLITE_DONE when all were read).
    int ReadRows(detail::Statement& stmt, int rc, bool withRowid);

    int Count() const { return int(rows.size()); }
    bool HasCurrent() const { return !onDeleted && cur >= 0 && cur < Count(); }

    bool Fail(const QString& what)
    {
        lastError = what;
        return false;
    }

    // Takes the rows of a kept read, as the read itself gave them.
    void TakeKept(const KeptRead& kept, const std::shared_ptr<DatabaseLink>& from)
    {
        fields = kept.fields;
        rows.values = kept.values;
        rows.width = kept.width;
        rows.count = kept.count;
        table = kept.table;
        sharedIndexes = kept.indexes;
        link = from;
        open = true;
        cur = 0;
    }

    // What a kept read keeps of these rows (read only, so their indexes can be shared).
    KeptRead Kept()
    {
        if (!sharedIndexes)
            sharedIndexes = std::make_shared<KeptIndexes>();
        return KeptRead{fields, rows.values, rows.width, rows.count, table, sharedIndexes};
    }

    sqlite3* Db() const { return link ? link->db : nullptr; }

    bool CheckWritable()
    {
        if (!open)
            return Fail(QStringLiteral("the recordset is not open"));
        if (!editable)
            return Fail(QStringLiteral("the recordset is read only"));
        if (!Db())
            return Fail(QStringLiteral("the database of the recordset is closed"));
        return true;
    }

    void LeaveEdit()
    {
        mode = Mode::None;
        buffer.clear();
        changed.clear();
    }

    // What key reads of the stored row (not of a pending edit); the position is kept.
    std::optional<qint64> KeyOf(const Recordset& self, RowKey key, int row)
    {
        const Mode savedMode = mode;
        const int savedCur = cur;
        const bool savedDeleted = onDeleted;
        mode = Mode::None;
        cur = row;
        onDeleted = false;
        const std::optional<qint64> value = key(self);
        mode = savedMode;
        cur = savedCur;
        onDeleted = savedDeleted;
        return value;
    }

    // The row taken out of, or put into, every key index built, so that a saver's edits
    // and additions keep the indexes without a walk of the rows.
    void Unindex(const Recordset& self, int row)
    {
        for (auto& [key, index] : keyIndexes) {
            const std::optional<qint64> value = KeyOf(self, key, row);
            if (!value)
                continue;
            const auto rows = index.find(*value);
            if (rows == index.end())
                continue;
            const auto at = std::lower_bound(rows->begin(), rows->end(), row);
            if (at != rows->end() && *at == row)
                rows->erase(at);
        }
    }
    void Index(const Recordset& self, int row)
    {
        for (auto& [key, index] : keyIndexes) {
            if (const std::optional<qint64> value = KeyOf(self, key, row)) {
                QVector<int>& rows = index[*value];
                rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
            }
        }
    }

    // Reads the row with the given rowid back from the table, so the recordset shows what
    // the table holds (defaults, stored types); its text columns by their heads as the
    // read took them.
    bool ReadRow(qint64 rowid, QVector<QVariant>* row)
    {
        QString list;
        if (heads) {
            list = heads->selectList;
        } else {
            QStringList columns;
            for (const QString& field : std::as_const(fields))
                columns << Database::QuoteIdentifier(field);
            list = columns.join(QStringLiteral(", "));
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(list, Database::QuoteIdentifier(table), rowidAlias);
        Statement stmt;
        QString error;
        if (!stmt.Prepare(Db(), sql, &error) || !stmt.Bind({QVariant(rowid)}, &error))
            return false;
        if (stmt.Step() != SQLITE_ROW)
            return false;
        row->clear();
        std::optional<HeadReads> reads;
        if (heads)
            reads.emplace(Db(), *heads);
        std::set<std::pair<qint64, int>> cuts;
        for (int i = 0; i < stmt.ColumnCount(); ++i) {
            if (!reads || !heads->text.value(i)) {
                row->append(stmt.Column(i));
                continue;
            }
            bool ok = true;
            row->append(reads->ReadCell(stmt.Get(), i, i, rowid, &cuts, &ok));
            if (!ok)
                return false;
        }
        ForgetCuts(rowid);
        cutCells.merge(cuts);
        return true;
    }

    bool Run(const QString& sql, const SqlParams& params, int* changes = nullptr)
    {
        Statement stmt;
        QString error;
        if (!stmt.Prepare(Db(), sql, &error) || !stmt.Bind(params, &error))
            return Fail(error);
        int rc;
        while ((rc = stmt.Step()) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            return Fail(SqliteMessage(Db()));
        if (changes)
            *changes = sqlite3_changes(Db());
        return true;
    }
};

// ---------------------------------------------------------------------------------------
// Database

int BindStatementValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A non-null pointer keeps an empty array an empty blob rather than Null.
        return sqlite3_bind_blob64(stmt, index, bytes.isEmpty() ? "" : bytes.constData(),
                                   sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        if (value.typeId() != QMetaType::QString && !value.canConvert<QString>())
            return SQLITE_MISUSE;
        const QByteArray text = value.toString().toUtf8();
        // An empty (even a null) QString is stored as "", never as Null.
        return sqlite3_bind_text64(stmt, index, text.isEmpty() ? "" : text.constData(),
                                   sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

Database::Database() = default;

Database::~Database()
{
    Close();
}

Database::Database(Database&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_path(std::move(other.m_path)),
      m_readOnly(std::exchange(other.m_readOnly, false)),
      m_immutable(std::exchange(other.m_immutable, false)),
      m_canonicalPath(std::exchange(other.m_canonicalPath, QString())),
      m_connection(std::exchange(other.m_connection, 0)),
      m_rowsAffected(std::exchange(other.m_rowsAffected, 0)),
      m_lastError(std::move(other.m_lastError)),
      m_link(std::move(other.m_link)),
      m_statements(std::move(other.m_statements)),
      m_lookups(std::move(other.m_lookups))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        Close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_readOnly = std::exchange(other.m_readOnly, false);
        m_immutable = std::exchange(other.m_immutable, false);
        m_canonicalPath = std::exchange(other.m_canonicalPath, QString());
        m_connection = std::exchange(other.m_connection, 0);
        m_rowsAffected = std::exchange(other.m_rowsAffected, 0);
        m_lastError = std::move(other.m_lastError);
        m_link = std::move(other.m_link);
        m_statements = std::move(other.m_statements);
        m_lookups = std::move(other.m_lookups);
    }
    return *this;
}

bool Database::OpenHandle(const QString& path, int flags, bool immutable)
{
    OpenFiles& files = OpenFiles::Instance();
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    QString canonical = QFileInfo(path).canonicalFilePath();  // empty while the file is not made
    // A file that this process may write is read the ordinary way.
    if (immutable && (canonical.isEmpty() || files.HasWriter(canonical)))
        immutable = false;
    QByteArray name = QFile::encodeName(path);
    if (immutable) {
        name = ImmutableUri(path);
        flags |= SQLITE_OPEN_URI;
    }
    // Once, before SQLite's first use: no statistics of its memory. Nothing here reads them,
    // and keeping them takes a global lock and counters on every allocation SQLite makes.
    // (Refused when SQLite is initialised already, which changes nothing else.)
    static const bool noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(noMemoryStatistics);
    sqlite3* db = nullptr;
    // A connection is used by one thread only (the GUI thread), so SQLite's own locking of
    // every call on it is not needed.
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        SetError(QStringLiteral("cannot open %1: %2").arg(path, SqliteMessage(db)));
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    // Whatever SQLite's compiled default, deleted content is overwritten with zeros, so no
    // old passcode or dropped header of a file stays readable in a free page or cell.
    if (!readOnly)
        sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    // Opening is lazy; reading the schema is what finds out whether the file is a database.
    char* message = nullptr;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message)
        != SQLITE_OK) {
        SetError(QStringLiteral("cannot open %1: %2")
                     .arg(path, message ? QString::fromUtf8(message) : SqliteMessage(db)));
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    m_path = path;
    m_readOnly = readOnly;
    m_immutable = immutable;
    m_connection = NextConnectionNumber();
    m_rowsAffected = 0;
    m_link = std::make_shared<DatabaseLink>();
    m_link->db = db;
    m_link->readOnly = m_readOnly;
    m_statements = std::make_unique<detail::StatementCache>();
    m_lookups = std::make_unique<detail::SchemaLookups>();
    sqlite3_rollback_hook(db, &CountRollback, m_link.get());
    sqlite3_update_hook(db, &CountTableWrite, m_link.get());
    sqlite3_set_authorizer(db, &DeleteRowByRow, m_link.get());
    m_canonicalPath = canonical.isEmpty() ? QFileInfo(path).canonicalFilePath() : canonical;
    if (!m_canonicalPath.isEmpty()) {
        if (!m_readOnly)
            files.AddWriter(m_canonicalPath);
        else if (m_immutable)
            files.AddImmutable(m_canonicalPath, m_link);
    }
    return true;
}

void Database::ReadFileOrdinarilyIfWritten()
{
    if (!m_immutable || !m_db || !m_link || !m_link->written || !sqlite3_get_autocommit(m_db))
        return;
    const QString path = m_path;
    Close();
    OpenHandle(path, SQLITE_OPEN_READONLY, false);
}

namespace {

// Why path can't be opened as a database file that exists already; "" when it can be tried.
QString MissingFileError(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("cannot open %1: the file does not exist").arg(path);
    if (!info.isFile())
        return QStringLiteral("cannot open %1: not a file").arg(path);
    return {};
}

}  // namespace

bool Database::Open(const QString& path, bool readOnly)
{
    Close();
    m_lastError.clear();
    if (const QString error = MissingFileError(path); !error.isEmpty()) {
        SetError(error);
        return false;
    }
    return OpenHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

bool Database::OpenImmutable(const QString& path)
{
    Close();
    m_lastError.clear();
    if (const QString error = MissingFileError(path); !error.isEmpty()) {
        SetError(error);
        return false;
    }
    return OpenHandle(path, SQLITE_OPEN_READONLY, true);
}

bool Database::Create(const QString& path)
{
    Close();
    m_lastError.clear();
    if (path.isEmpty()) {
        SetError(QStringLiteral("cannot create a database without a file name"));
        return false;
    }
    // A journal left beside an old file of the same name would be played back into the new
    // one, so it goes with the file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QString::fromLatin1(suffix);
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            SetError(QStringLiteral("cannot create %1: %2 cannot be replaced").arg(path, file));
            return false;
        }
    }
    return OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Database::Close()
{
    if (!m_canonicalPath.isEmpty()) {
        if (!m_readOnly)
            OpenFiles::Instance().RemoveWriter(m_canonicalPath);
        else if (m_immutable)
            OpenFiles::Instance().RemoveImmutable(m_canonicalPath, m_link.get());
        m_canonicalPath.clear();
    }
    if (m_link) {
        m_link->db = nullptr;
        m_link.reset();
    }
    m_statements.reset();
    m_lookups.reset();
    if (m_db) {
        sqlite3_rollback_hook(m_db, nullptr, nullptr);
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_readOnly = false;
    m_immutable = false;
    m_connection = 0;
    m_rowsAffected = 0;
}

bool Database::IsOpen() const
{
    return m_db != nullptr;
}

QString Database::Path() const
{
    return m_path;
}

bool Database::IsReadOnly() const
{
    return m_readOnly;
}

bool Database::IsImmutable() const
{
    return m_immutable;
}

bool Database::Execute(const QString& sql, const SqlParams& params)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    m_rowsAffected = 0;
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, sql, &error) || !stmt.Bind(params, &error)) {
        SetError(error);
        return false;
    }
    // A rollback to a savepoint undoes writes without SQLite's rollback hook; every
    // ROLLBACK is counted (a whole one twice, which does no harm).
    if (m_link && StartsWithRollback(sql))
        ++m_link->rollbacks;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        SetError(SqliteMessage(m_db));
        return false;
    }
    m_rowsAffected = sqlite3_changes(m_db);
    return true;
}

bool Database::ExecuteKept(const QString& sql, const SqlParams& params)
{
    m_rowsAffected = 0;
    // Counted as Execute counts it: a rollback to a savepoint passes no rollback hook.
    if (m_link && StartsWithRollback(sql))
        ++m_link->rollbacks;
    // The kept statements are those of the queries; such a statement gives no rows.
    if (!ReadRows(sql, params, [](const QueryRow&) {}))
        return false;
    m_rowsAffected = sqlite3_changes(m_db);
    return true;
}

int Database::RowsAffected() const
{
    return m_rowsAffected;
}

detail::SchemaLookups* Database::CurrentLookups()
{
    if (!m_db || !m_lookups)
        return nullptr;
    detail::SchemaLookups& lookups = *m_lookups;
    // The schema of an immutable file does not change.
    if (m_immutable)
        return &lookups;
    // The version is read before any lookup it stamps: a change between the two makes the
    // stamp older than the lookups, and they are read again next time.
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, QStringLiteral("PRAGMA schema_version"), &error, m_statements.get())
        || stmt.Step() != SQLITE_ROW) {
        lookups.Clear();
        return nullptr;
    }
    const qint64 schema = sqlite3_column_int64(stmt.Get(), 0);
    if (!lookups.stamped || lookups.schema != schema || lookups.rollbacks != m_link->rollbacks) {
        lookups.Clear();
        lookups.stamped = true;
        lookups.schema = schema;
        lookups.rollbacks = m_link->rollbacks;
    }
    return &lookups;
}

DataMark Database::CurrentDataMark()
{
    ReadFileOrdinarilyIfWritten();
    DataMark mark;
    if (!m_db || !m_link)
        return mark;
    if (!m_immutable) {
        Statement stmt;
        QString error;
        if (!stmt.Prepare(m_db,
                          QStringLiteral("SELECT data_version, schema_version "
                                         "FROM pragma_data_version, pragma_schema_version"),
                          &error, m_statements.get())
            || stmt.Step() != SQLITE_ROW)
            return mark;
        mark.otherCommits = sqlite3_column_int64(stmt.Get(), 0);
        mark.schema = sqlite3_column_int64(stmt.Get(), 1);
    }
    mark.connection = m_connection;
    mark.ownChanges = sqlite3_total_changes64(m_db);
    mark.rollbacks = m_link->rollbacks;
    return mark;
}

DataMark Database::OwnDataMark() const
{
    DataMark mark;
    if (!m_db || !m_link)
        return mark;
    mark.connection = m_connection;
    mark.ownChanges = sqlite3_total_changes64(m_db);
    mark.rollbacks = m_link->rollbacks;
    return mark;
}

quint64 Database::TableWrites(const QString& table) const
{
    return m_link ? m_link->tableWrites.value(table.toLower()) : 0;
}

QString Database::StoredTableName(const QString& table, detail::SchemaLookups* lookups)
{
    if (!m_db)
        return {};
    if (lookups) {
        const auto known = lookups->tables.constFind(table);
        if (known != lookups->tables.constEnd())
            return known.value();
    }
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                     "AND name = ? COLLATE NOCASE"),
                      &error, m_statements.get())
        || !stmt.Bind({table}, &error))
        return {};
    if (stmt.Step() != SQLITE_ROW)
        return {};
    const QString stored = stmt.Column(0).toString();
    if (lookups)
        lookups->tables.insert(table, stored);
    return stored;
}

QStringList Database::TableColumns(const QString& table, detail::SchemaLookups* lookups, QVector<bool>* texts)
{
    if (lookups) {
        const auto known = lookups->columns.constFind(table);
        if (known != lookups->columns.constEnd()) {
            if (texts)
                *texts = lookups->textColumns.value(table);
            return known.value();
        }
    }
    QStringList names;
    QVector<bool> text;
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"),
                      &error, m_statements.get())
        || !stmt.Bind({table}, &error)) {
        SetError(error);
        return names;
    }
    while (stmt.Step() == SQLITE_ROW) {
        names << stmt.Column(0).toString();
        text << HasTextAffinity(stmt.Column(1).toString());
    }
    if (names.isEmpty()) {
        SetError(QStringLiteral("no such table: %1").arg(table));
    } else if (lookups) {
        lookups->columns.insert(table, names);
        lookups->textColumns.insert(table, text);
    }
    if (texts)
        *texts = text;
    return names;
}

bool Database::TextIsUtf8(detail::SchemaLookups* lookups)
{
    if (lookups && lookups->utf8 >= 0)
        return lookups->utf8 == 1;
    Statement stmt;
    QString error;
    const bool utf8 = stmt.Prepare(m_db, QStringLiteral("PRAGMA encoding"), &error, m_statements.get())
                      && stmt.Step() == SQLITE_ROW
                      && stmt.Column(0).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    if (lookups)
        lookups->utf8 = utf8 ? 1 : 0;
    return utf8;
}

std::shared_ptr<const TextHeads> Database::TextHeadsOf(const QString& table, const QString& alias,
                                                       const QStringList& columns, const QVector<bool>& texts,
                                                       detail::SchemaLookups* lookups)
{
    if (lookups) {
        const auto known = lookups->textHeads.constFind(table);
        if (known != lookups->textHeads.cend())
            return *known;
    }
    std::shared_ptr<const TextHeads> heads;
    if (texts.contains(true) && texts.size() == columns.size() && TextIsUtf8(lookups))
        heads = std::make_shared<const TextHeads>(table, alias, columns, texts);
    if (lookups)
        lookups->textHeads.insert(table, heads);
    return heads;
}

Recordset Database::Select(const QString& table, const QString& from, const QString& tail,
                           bool hasOrderBy, const SqlParams& params, detail::SchemaLookups* lookups,
                           bool onUse)
{
    // Editable: the rowid is selected in front of the table's own columns (read only on a
    // read-only connection). A view or a table without rowid cannot be read that way and
    // is read only. The text columns are read by their heads (TextHeads), but on a file
    // read as immutable (the program's own, whose reads are kept).
    if (!m_immutable) {
        QVector<bool> texts;
        const QStringList columns = TableColumns(table, lookups, &texts);
        const QString alias = RowidAlias(columns);
        if (!alias.isEmpty()) {
            std::shared_ptr<const TextHeads> heads = TextHeadsOf(table, alias, columns, texts, lookups);
            QString sql = QStringLiteral("SELECT %1, %2 FROM %3%4")
                              .arg(alias, heads ? heads->selectList : QStringLiteral("*"), from, tail);
            if (!hasOrderBy)
                sql += QStringLiteral("\nORDER BY ") + alias;
            Statement probe;
            QString error;
            if (probe.Prepare(m_db, sql, &error, m_statements.get())) {
                Recordset rs = Read(probe, params, true, onUse, std::move(heads));
                if (rs.d->open) {
                    rs.d->table = table;
                    rs.d->rowidAlias = alias;
                }
                return rs;
            }
        }
    }
    Recordset rs = PrepareAndRead(QStringLiteral("SELECT * FROM %1%2").arg(from, tail), params, onUse);
    if (rs.d->open)
        rs.d->table = table;
    return rs;
}

Recordset Database::PrepareAndRead(const QString& sql, const SqlParams& params, bool onUse)
{
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, sql, &error, m_statements.get())) {
        SetError(error);
        Recordset rs;
        rs.d->lastError = error;
        return rs;
    }
    return Read(stmt, params, false, onUse);
}

namespace {

// At most this many reads are kept per connection; all go at once when it is reached (the
// reference reads of a whole run stay well below it).
constexpr int kMostKeptReads = 4096;

// The key of a kept read: the statement and each value as the SQL literal it binds as (a
// short and a long of the same number read the same rows; the text '5' is not the number 5).
QString KeptReadKey(const QString& sql, const SqlParams& params)
{
    QString key = sql;
    for (const QVariant& value : params) {
        bool ok = false;
        const QString literal = SqlLiteral(value, &ok);
        key += QLatin1Char('\x1f') + (ok ? literal : QStringLiteral("?") + value.toString());
    }
    return key;
}

}  // namespace

// Reads row after row as Database::Read reads them.
int Recordset::Impl::ReadRows(detail::Statement& stmt, int rc, bool withRowid)
{
    const int columns = stmt.ColumnCount();
    const int first = withRowid ? 1 : 0;
    // A text equal to the one above it in its column shares that one's string (reference
    // tables repeat their country and version texts row after row). Each cell is asked its
    // type once and built in place at the end of the values.
    QVector<int> above(columns, -1);  // index in rows.values of the column's last text
    sqlite3_stmt* const raw = stmt.Get();
    QVector<QVariant>& values = rows.values;
    std::optional<HeadReads> reads;
    if (heads && withRowid)
        reads.emplace(sqlite3_db_handle(raw), *heads);
    for (; rc == SQLITE_ROW; rc = stmt.Step()) {
        for (int i = first; i < columns; ++i) {
            if (reads && heads->text.value(i - first)) {
                bool ok = true;
                QVariant value = reads->ReadCell(raw, i, i - first, sqlite3_column_int64(raw, 0), &cutCells, &ok);
                if (!ok)
                    return SQLITE_ERROR;
                if (value.typeId() != QMetaType::QString) {
                    values.emplaceBack(std::move(value));
                    continue;
                }
                if (above[i] >= 0 && values.at(above[i]) == value) {
                    QVariant shared = values.at(above[i]);  // copied before the vector may grow
                    value = std::move(shared);
                }
                above[i] = int(values.size());
                values.emplaceBack(std::move(value));
                continue;
            }
            // The cell's value taken once and read through it: the connection is used by one
            // thread at a time (opened without SQLite's mutex), so the value needs no
            // protection of its own, and each read of it is not a call on the statement.
            sqlite3_value* const cell = sqlite3_column_value(raw, i);
            switch (sqlite3_value_type(cell)) {
            case SQLITE_INTEGER:
                values.emplaceBack(qlonglong(sqlite3_value_int64(cell)));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                const int bytes = sqlite3_value_bytes(cell);
                if (above[i] >= 0 && text) {
                    const QVariant& last = values.at(above[i]);
                    if (detail::SameAsciiText(*static_cast<const QString*>(last.constData()), text, bytes)) {
                        QVariant shared = last;  // copied before the vector may grow
                        above[i] = int(values.size());
                        values.emplaceBack(std::move(shared));
                        break;
                    }
                }
                above[i] = int(values.size());
                if (!text || bytes == 0)
                    values.emplaceBack(QString(QLatin1String("")));
                else
                    values.emplaceBack(detail::TextFromUtf8(text, bytes));
                break;
            }
            case SQLITE_NULL:
                values.emplaceBack();
                break;
            default:
                values.emplaceBack(stmt.Column(i));
                break;
            }
        }
        ++rows.count;
        if (withRowid)
            rowids.append(sqlite3_column_int64(raw, 0));
    }
    return rc;
}

void Recordset::Impl::TakePending()
{
    const std::unique_ptr<PendingRead> read = std::move(pending);
    const int rc = Db() ? ReadRows(read->stmt, SQLITE_ROW, read->withRowid) : SQLITE_MISUSE;
    if (rc == SQLITE_DONE)
        return;
    lastError = Db() ? SqliteMessage(Db()) : QStringLiteral("the database of the recordset is closed");
    open = false;
    editable = false;
    rows.values.clear();
    rows.count = 0;
    rowids.clear();
}

Recordset Database::Read(Statement& stmt, const SqlParams& params, bool withRowid, bool onUse,
                         std::shared_ptr<const TextHeads> heads)
{
    Recordset rs;
    Recordset::Impl& d = *rs.d;
    // An immutable file gives the same rows for the same statement and values for as long
    // as it is read so: such a read is kept, and handed out again without running it.
    const bool keep = !withRowid && !onUse && m_immutable && m_link && !m_link->written;
    QString key;
    if (keep) {
        const char* text = sqlite3_sql(stmt.Get());
        key = KeptReadKey(QString::fromUtf8(text ? text : ""), params);
        const auto kept = m_link->keptReads.constFind(key);
        if (kept != m_link->keptReads.cend()) {
            d.TakeKept(*kept, m_link);
            d.table.clear();
            return rs;
        }
    }
    QString error;
    if (!stmt.Bind(params, &error)) {
        SetError(error);
        d.lastError = error;
        return rs;
    }
    // The columns are taken after the first step: a reused statement compiled against an
    // older schema is compiled again there, and may then have other columns.
    int rc = stmt.Step();
    const int columns = stmt.ColumnCount();
    const int first = withRowid ? 1 : 0;
    if (heads && (!withRowid || columns - first != heads->fields.size())) {
        error = QStringLiteral("the columns of table %1 changed while it was read").arg(QString::fromUtf8(heads->table));
        SetError(error);
        d.lastError = error;
        return rs;
    }
    d.heads = std::move(heads);
    if (d.heads) {
        d.fields = d.heads->fields;
    } else {
        d.fields.reserve(columns - first);
        for (int i = first; i < columns; ++i)
            d.fields << stmt.ColumnName(i);
    }
    d.rows.width = columns - first;
    if (onUse && rc == SQLITE_ROW) {
        // The rows are taken on first use: the statement stays on its first row till then.
        d.link = m_link;
        d.pending = std::make_unique<PendingRead>(PendingRead{std::move(stmt), withRowid});
        d.pending->stmt.Uncache();
        d.open = true;
        d.editable = withRowid && !m_readOnly;
        d.cur = 0;
        return rs;
    }
    rc = d.ReadRows(stmt, rc, withRowid);
    if (rc != SQLITE_DONE) {
        error = SqliteMessage(m_db);
        SetError(error);
        Recordset failed;
        failed.d->lastError = error;
        return failed;
    }
    d.link = m_link;
    d.open = true;
    d.editable = withRowid && !m_readOnly;
    d.cur = 0;
    if (keep) {
        if (m_link->keptReads.size() >= kMostKeptReads)
            m_link->keptReads.clear();
        KeptRead kept = d.Kept();
        kept.table.clear();
        m_link->keptReads.insert(key, std::move(kept));
    }
    return rs;
}

Recordset Database::OpenTable(const QString& table)
{
    return OpenTable(table, QString(), {}, QString());
}

Recordset Database::OpenTable(const QString& table, const QString& where, const SqlParams& params,
                              const QString& orderBy)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    if (!m_db) {
        SetError(QStringLiteral("database is not open"));
        Recordset rs;
        rs.d->lastError = m_lastError;
        return rs;
    }
    detail::SchemaLookups* lookups = CurrentLookups();
    const QString stored = StoredTableName(table, lookups);
    if (stored.isEmpty()) {
        SetError(QStringLiteral("no such table: %1").arg(table));
        Recordset rs;
        rs.d->lastError = m_lastError;
        return rs;
    }
    QString tail;
    if (!where.trimmed().isEmpty())
        tail += QStringLiteral(" WHERE ") + where;
    const bool hasOrderBy = !orderBy.trimmed().isEmpty();
    if (hasOrderBy)
        tail += QStringLiteral("\nORDER BY ") + orderBy;
    return Select(stored, QuoteIdentifier(stored), tail, hasOrderBy, params, lookups);
}

Recordset Database::OpenQuery(const QString& sql, const SqlParams& params)
{
    return Query(sql, params, false);
}

Recordset Database::OpenQueryOnUse(const QString& sql, const SqlParams& params)
{
    return Query(sql, params, true);
}

Recordset Database::Query(const QString& sql, const SqlParams& params, bool onUse)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    if (!m_db) {
        SetError(QStringLiteral("database is not open"));
        Recordset rs;
        rs.d->lastError = m_lastError;
        return rs;
    }

    // An immutable file gives the same rows for the same query and values for as long as
    // it is read so (see Database::Read): a query asked before is handed the rows it gave.
    const bool keep = !onUse && m_immutable && m_link && !m_link->written;
    QString keptKey;
    if (keep) {
        keptKey = KeptReadKey(sql, params);
        const auto kept = m_link->keptQueries.constFind(keptKey);
        if (kept != m_link->keptQueries.cend()) {
            Recordset rs;
            rs.d->TakeKept(*kept, m_link);
            return rs;
        }
    }
    const auto read = [&]() -> Recordset {
        // "SELECT * FROM <table> [WHERE ...] [ORDER BY ...]" reads one table's rows as they are
        // stored and can be edited.
        static const QRegularExpression head(
            QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = head.match(sql);
        if (match.hasMatch()) {
            int pos = int(match.capturedEnd());
            const QString name = ReadIdentifier(sql, pos);
            const bool separated = pos >= sql.size() || sql.at(pos).isSpace()
                                   || sql.at(pos) == QLatin1Char(';')
                                   || sql.at(pos) == QLatin1Char('-')
                                   || sql.at(pos) == QLatin1Char('/');
            if (!name.isEmpty() && separated) {
                const QueryTail tail = InspectTail(sql.mid(pos));
                detail::SchemaLookups* lookups = tail.simple ? CurrentLookups() : nullptr;
                const QString stored = tail.simple ? StoredTableName(name, lookups) : QString();
                if (!stored.isEmpty())
                    return Select(stored, sql.mid(match.capturedEnd(), pos - match.capturedEnd()),
                                  tail.body, tail.hasOrderBy, params, lookups, onUse);
            }
        }

        return PrepareAndRead(sql, params, onUse);
    };
    Recordset rs = read();
    if (keep && rs.d->open && !rs.d->editable) {
        if (m_link->keptQueries.size() >= kMostKeptReads)
            m_link->keptQueries.clear();
        m_link->keptQueries.insert(keptKey, rs.d->Kept());
    }
    return rs;
}

bool Database::ReadRows(const QString& sql, const SqlParams& params,
                        const std::function<void(const QueryRow&)>& row)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    if (!m_db) {
        SetError(QStringLiteral("database is not open"));
        return false;
    }
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, sql, &error, m_statements.get()) || !stmt.Bind(params, &error)) {
        SetError(error);
        return false;
    }
    const QueryRow current(stmt);
    int rc = stmt.Step();
    for (; rc == SQLITE_ROW; rc = stmt.Step())
        row(current);
    if (rc != SQLITE_DONE) {
        SetError(SqliteMessage(m_db));
        return false;
    }
    return true;
}

int QueryRow::FieldCount() const
{
    return m_stmt.ColumnCount();
}

QVariant QueryRow::Value(int index) const
{
    if (index < 0 || index >= m_stmt.ColumnCount())
        return {};
    return m_stmt.Column(index);
}

bool QueryRow::IsNull(int index) const
{
    return index < 0 || index >= m_stmt.ColumnCount()
           || sqlite3_column_type(m_stmt.Get(), index) == SQLITE_NULL;
}

bool QueryRow::IsInteger(int index) const
{
    return index >= 0 && index < m_stmt.ColumnCount()
           && sqlite3_column_type(m_stmt.Get(), index) == SQLITE_INTEGER;
}

qint64 QueryRow::Integer(int index) const
{
    return IsInteger(index) ? sqlite3_column_int64(m_stmt.Get(), index) : 0;
}

QString QueryRow::Text(int index) const
{
    if (index < 0 || index >= m_stmt.ColumnCount())
        return {};
    sqlite3_stmt* stmt = m_stmt.Get();
    if (sqlite3_column_type(stmt, index) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        const int bytes = sqlite3_column_bytes(stmt, index);
        if (!text || bytes == 0)
            return QString(QLatin1String(""));
        return detail::TextFromUtf8(text, bytes);
    }
    const QVariant value = m_stmt.Column(index);
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QVariant Database::Scalar(const QString& sql, const SqlParams& params)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db, sql, &error, m_statements.get()) || !stmt.Bind(params, &error)) {
        SetError(error);
        return {};
    }
    const int rc = stmt.Step();
    if (rc == SQLITE_ROW)
        return stmt.Column(0);
    if (rc != SQLITE_DONE)
        SetError(SqliteMessage(m_db));
    return {};
}

bool Database::TableExists(const QString& table)
{
    m_lastError.clear();
    if (!m_db) {
        SetError(QStringLiteral("database is not open"));
        return false;
    }
    return Scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                 "AND name = ? COLLATE NOCASE"),
                  {table})
        .isValid();
}

QStringList Database::TableNames()
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    QStringList names;
    Statement stmt;
    QString error;
    if (!stmt.Prepare(m_db,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                      &error)) {
        SetError(error);
        return names;
    }
    while (stmt.Step() == SQLITE_ROW)
        names << stmt.Column(0).toString();
    return names;
}

QStringList Database::ColumnNames(const QString& table)
{
    ReadFileOrdinarilyIfWritten();
    m_lastError.clear();
    if (!m_db) {
        SetError(QStringLiteral("database is not open"));
        return {};
    }
    return TableColumns(table, CurrentLookups());
}

bool Database::CreateTable(const QString& table, const QVector<ColumnDef>& columns)
{
    m_lastError.clear();
    if (columns.isEmpty()) {
        SetError(QStringLiteral("table %1 needs at least one column").arg(table));
        return false;
    }
    QStringList parts;
    QStringList keys;
    for (const ColumnDef& column : columns) {
        QString definition;
        if (!ColumnDefinition(column, &definition))
            return false;
        parts << definition;
        if (column.primaryKey)
            keys << QuoteIdentifier(column.name);
    }
    if (!keys.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    return Execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(QuoteIdentifier(table), parts.join(QStringLiteral(", "))));
}

bool Database::AddColumn(const QString& table, const ColumnDef& column)
{
    m_lastError.clear();
    if (column.primaryKey) {
        SetError(QStringLiteral("a key column cannot be added to table %1").arg(table));
        return false;
    }
    QString definition;
    if (!ColumnDefinition(column, &definition))
        return false;
    return Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteIdentifier(table), definition));
}

bool Database::DropColumn(const QString& table, const QString& column)
{
    return Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                       .arg(QuoteIdentifier(table), QuoteIdentifier(column)));
}

bool Database::DropTable(const QString& table)
{
    return Execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(table)));
}

bool Database::BeginTransaction()
{
    m_lastError.clear();
    if (InTransaction()) {
        SetError(QStringLiteral("a transaction is already open"));
        return false;
    }
    return Execute(QStringLiteral("BEGIN"));
}

bool Database::EndTransaction(const QString& statement)
{
    m_lastError.clear();
    if (!InTransaction()) {
        SetError(QStringLiteral("no transaction is open"));
        return false;
    }
    return Execute(statement);
}

bool Database::Commit()
{
    return EndTransaction(QStringLiteral("COMMIT"));
}

bool Database::Rollback()
{
    return EndTransaction(QStringLiteral("ROLLBACK"));
}

bool Database::InTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

QString Database::LastError() const
{
    return m_lastError;
}

sqlite3* Database::Handle() const
{
    return m_db;
}

QString Database::QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Database::SqlType(const ColumnDef& column)
{
    switch (column.type) {
    case ColumnDef::Type::Integer:
        return QStringLiteral("SMALLINT");
    case ColumnDef::Type::Byte:
        return QStringLiteral("TINYINT");
    case ColumnDef::Type::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnDef::Type::Long:
        return QStringLiteral("INTEGER");
    case ColumnDef::Type::Double:
        return QStringLiteral("DOUBLE");
    case ColumnDef::Type::Text:
        return column.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.size)
                               : QStringLiteral("TEXT");
    case ColumnDef::Type::Memo:
        return QStringLiteral("TEXT");
    case ColumnDef::Type::Blob:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

bool Database::ColumnDefinition(const ColumnDef& column, QString* definition)
{
    if (column.name.isEmpty()) {
        SetError(QStringLiteral("a column needs a name"));
        return false;
    }
    *definition = QuoteIdentifier(column.name) + QLatin1Char(' ') + SqlType(column);
    if (column.defaultValue.isValid()) {
        bool ok = false;
        const QString literal = SqlLiteral(column.defaultValue, &ok);
        if (!ok) {
            SetError(QStringLiteral("column %1: the default value cannot be written").arg(column.name));
            return false;
        }
        *definition += QStringLiteral(" DEFAULT ") + literal;
    }
    return true;
}

void Database::SetError(const QString& what)
{
    m_lastError = what;
}

// ---------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset() : d(std::make_unique<Impl>()) {}

Recordset::~Recordset() = default;

// A moved-from recordset is left closed and empty, never without its state.
Recordset::Recordset(Recordset&& other) noexcept : d(std::make_unique<Impl>())
{
    d.swap(other.d);
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        d.swap(other.d);
        other.d = std::make_unique<Impl>();
    }
    return *this;
}

bool Recordset::IsOpen() const
{
    return d->open;
}

bool Recordset::HasRows() const
{
    return d->pending || d->Count() > 0;
}

void Recordset::Close()
{
    QString error = d->lastError;
    d = std::make_unique<Impl>();
    d->lastError = error;
}

QString Recordset::LastError() const
{
    return d->lastError;
}

bool Recordset::IsEditable() const
{
    d->Take();
    return d->open && d->editable;
}

QString Recordset::TableName() const
{
    d->Take();
    return d->table;
}

int Recordset::RecordCount() const
{
    d->Take();
    return d->Count();
}

bool Recordset::Eof() const
{
    d->Take();
    if (d->onDeleted)
        return false;
    return d->Count() == 0 || d->cur >= d->Count();
}

bool Recordset::Bof() const
{
    d->Take();
    if (d->onDeleted)
        return false;
    return d->Count() == 0 || d->cur < 0;
}

void Recordset::MoveFirst()
{
    d->LeaveEdit();
    d->onDeleted = false;
    d->cur = 0;
}

void Recordset::MoveLast()
{
    d->Take();
    d->LeaveEdit();
    d->onDeleted = false;
    d->cur = d->Count() == 0 ? 0 : d->Count() - 1;
}

void Recordset::MoveNext()
{
    d->Take();
    d->LeaveEdit();
    if (d->onDeleted) {
        // The row after the deleted one has moved up into its place.
        d->onDeleted = false;
        return;
    }
    if (d->cur < d->Count())
        ++d->cur;
}

void Recordset::MovePrevious()
{
    d->Take();
    d->LeaveEdit();
    d->onDeleted = false;
    if (d->cur >= 0)
        --d->cur;
    if (d->Count() == 0)
        d->cur = 0;
}

int Recordset::AbsolutePosition() const
{
    d->Take();
    return d->HasCurrent() ? d->cur : -1;
}

void Recordset::SetAbsolutePosition(int row)
{
    d->Take();
    d->LeaveEdit();
    if (row < 0 || row >= d->Count()) {
        d->lastError = QStringLiteral("row %1 is out of range").arg(row);
        return;
    }
    d->onDeleted = false;
    d->cur = row;
}

namespace {
// Puts the recordset's position back unless the search found its row.
struct PositionGuard {
    int& cur;
    bool& onDeleted;
    int savedCur;
    bool savedDeleted;
    bool keep = false;
    PositionGuard(int& c, bool& del) : cur(c), onDeleted(del), savedCur(c), savedDeleted(del) {}
    ~PositionGuard()
    {
        if (!keep) {
            cur = savedCur;
            onDeleted = savedDeleted;
        }
    }
};
}  // namespace

bool Recordset::Search(const Predicate& match, int start, int step)
{
    PositionGuard guard(d->cur, d->onDeleted);
    d->onDeleted = false;
    for (int i = start; i >= 0 && i < d->Count(); i += step) {
        d->cur = i;
        if (match(*this)) {
            guard.keep = true;
            d->noMatch = false;
            return true;
        }
    }
    return false;
}

bool Recordset::FindFirst(const Predicate& match)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    return match && Search(match, 0, +1);
}

bool Recordset::FindNext(const Predicate& match)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    if (!match)
        return false;
    // From a deleted row the next row already sits at the deleted position.
    const int start = d->onDeleted ? d->cur : d->cur + 1;
    return Search(match, std::max(start, 0), +1);
}

bool Recordset::FindLast(const Predicate& match)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    return match && Search(match, d->Count() - 1, -1);
}

bool Recordset::FindPrevious(const Predicate& match)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    return match && Search(match, std::min(d->cur - 1, d->Count() - 1), -1);
}

const QVector<int>& Recordset::RowsWithKey(RowKey key, qint64 value)
{
    static const QVector<int> none;
    auto found = d->keyIndexes.find(key);
    if (found == d->keyIndexes.end() && d->sharedIndexes && !d->editable) {
        // Built before on the same rows of a kept read.
        const auto shared = d->sharedIndexes->byKey.find(key);
        if (shared != d->sharedIndexes->byKey.end())
            found = d->keyIndexes.emplace(key, shared->second).first;
    }
    if (found == d->keyIndexes.end()) {
        QHash<qint64, QVector<int>> index;
        PositionGuard guard(d->cur, d->onDeleted);
        d->onDeleted = false;
        for (int i = 0; i < d->Count(); ++i) {
            d->cur = i;
            if (const std::optional<qint64> k = key(*this))
                index[*k].append(i);
        }
        found = d->keyIndexes.emplace(key, std::move(index)).first;
        if (d->sharedIndexes && !d->editable)
            d->sharedIndexes->byKey.emplace(key, found->second);
    }
    const auto rows = found->second.constFind(value);
    return rows == found->second.cend() ? none : rows.value();
}

bool Recordset::MoveToFirstFrom(const QVector<int>& rows, int start, const Predicate& also)
{
    PositionGuard guard(d->cur, d->onDeleted);
    d->onDeleted = false;
    for (auto next = std::lower_bound(rows.cbegin(), rows.cend(), start); next != rows.cend(); ++next) {
        d->cur = *next;
        if (!also || also(*this)) {
            guard.keep = true;
            d->noMatch = false;
            return true;
        }
    }
    return false;
}

bool Recordset::FindFirstKey(RowKey key, qint64 value, const Predicate& also)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    return key && MoveToFirstFrom(RowsWithKey(key, value), 0, also);
}

bool Recordset::FindNextKey(RowKey key, qint64 value, const Predicate& also)
{
    d->Take();
    d->LeaveEdit();
    d->noMatch = true;
    if (!key)
        return false;
    // From a deleted row the next row already sits at the deleted position.
    const int start = d->onDeleted ? d->cur : d->cur + 1;
    return MoveToFirstFrom(RowsWithKey(key, value), std::max(start, 0), also);
}

bool Recordset::NoMatch() const
{
    d->Take();
    return d->noMatch;
}

int Recordset::FieldCount() const
{
    d->Take();
    return int(d->fields.size());
}

QString Recordset::FieldName(int index) const
{
    d->Take();
    return index >= 0 && index < d->fields.size() ? d->fields.at(index) : QString();
}

int Recordset::FieldIndex(const QString& name) const
{
    d->Take();
    // The first field of the name; names that differ in length never match, whatever
    // their case.
    const auto search = [this, &name] {
        for (int i = 0; i < d->fields.size(); ++i) {
            const QString& field = d->fields.at(i);
            if (field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    const bool literal = !name.data_ptr().isMutable();
    if (literal) {
        for (const Impl::LiteralName& known : std::as_const(d->literalLookup)) {
            if (known.chars == name.constData() && known.size == name.size())
                return known.index;
        }
        // A literal name is kept by where its characters are while there is room: no hash.
        if (d->literalLookup.size() < 8) {
            const int index = search();
            d->literalLookup.append({name.constData(), name.size(), index});
            return index;
        }
    }
    const auto known = d->fieldLookup.constFind(name);
    if (known != d->fieldLookup.constEnd())
        return known.value();
    const int index = search();
    d->fieldLookup.insert(name, index);
    return index;
}

QVariant Recordset::Value(int index) const
{
    return ValueRef(index);
}

const QVariant& Recordset::ValueRef(int index) const
{
    static const QVariant null;
    d->Take();
    if (index < 0 || index >= d->fields.size())
        return null;
    if (d->mode != Impl::Mode::None)
        return index < d->buffer.size() ? d->buffer.at(index) : null;
    if (!d->HasCurrent())
        return null;
    return d->rows.at(d->cur, index);
}

QVariant Recordset::Value(const QString& name) const
{
    d->Take();
    return Value(FieldIndex(name));
}

bool Recordset::IsNull(int index) const
{
    d->Take();
    return !Value(index).isValid();
}

bool Recordset::IsNull(const QString& name) const
{
    d->Take();
    return IsNull(FieldIndex(name));
}

QString Recordset::Text(int index) const
{
    d->Take();
    const QVariant value = Value(index);
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString Recordset::Text(const QString& name) const
{
    d->Take();
    return Text(FieldIndex(name));
}

qint64 Recordset::Int(int index, qint64 fallback) const
{
    d->Take();
    return IntOfValue(Value(index), fallback);
}

qint64 IntOfValue(const QVariant& value, qint64 fallback)
{
    constexpr qint64 kLow = std::numeric_limits<qint32>::min();
    constexpr qint64 kHigh = std::numeric_limits<qint32>::max();
    const auto inRange = [fallback](qint64 whole) { return whole >= kLow && whole <= kHigh ? whole : fallback; };
    // Whole-number conversion rounds half to even, as the old engine's did; a real is
    // compared before it is converted.
    const auto rounded = [fallback](double real) {
        const double whole = std::nearbyint(real);
        return std::isfinite(whole) && whole >= double(kLow) && whole <= double(kHigh) ? qint64(whole) : fallback;
    };
    if (!value.isValid())
        return fallback;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return inRange(value.toLongLong());
    case QMetaType::Double:
        return rounded(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return inRange(whole);
        const double real = text.toDouble(&ok);
        return ok ? rounded(real) : fallback;
    }
    case QMetaType::QByteArray:
        return fallback;
    default: {
        bool ok = false;
        const qint64 whole = value.toLongLong(&ok);
        return ok ? inRange(whole) : fallback;
    }
    }
}

qint64 Recordset::Int(const QString& name, qint64 fallback) const
{
    d->Take();
    return Int(FieldIndex(name), fallback);
}

bool Recordset::AddNew()
{
    d->Take();
    d->lastError.clear();
    if (!d->CheckWritable())
        return false;
    d->mode = Impl::Mode::Add;
    d->buffer = QVector<QVariant>(d->fields.size());
    d->changed = QVector<bool>(d->fields.size(), false);
    return true;
}

bool Recordset::Edit()
{
    d->Take();
    d->lastError.clear();
    if (!d->CheckWritable())
        return false;
    if (!d->HasCurrent())
        return d->Fail(QStringLiteral("there is no current row to edit"));
    d->mode = Impl::Mode::Edit;
    d->buffer = d->rows.row(d->cur);
    d->changed = QVector<bool>(d->fields.size(), false);
    return true;
}

bool Recordset::SetValue(int index, const QVariant& value)
{
    d->Take();
    d->lastError.clear();
    if (!d->CheckWritable())
        return false;
    if (d->mode == Impl::Mode::None)
        return d->Fail(QStringLiteral("a value can only be set after AddNew or Edit"));
    if (index < 0 || index >= d->fields.size())
        return d->Fail(QStringLiteral("field %1 does not exist").arg(index));
    if (!CanStore(value))
        return d->Fail(QStringLiteral("a value of type %1 cannot be stored in field %2")
                           .arg(QString::fromLatin1(value.typeName()), d->fields.at(index)));
    d->buffer[index] = value;
    d->changed[index] = true;
    return true;
}

bool Recordset::SetValue(const QString& name, const QVariant& value)
{
    d->Take();
    const int index = FieldIndex(name);
    if (index < 0) {
        d->lastError = QStringLiteral("field %1 does not exist").arg(name);
        return false;
    }
    return SetValue(index, value);
}

bool Recordset::Update()
{
    d->Take();
    d->lastError.clear();
    if (!d->CheckWritable())
        return false;
    const QString table = Database::QuoteIdentifier(d->table);

    if (d->mode == Impl::Mode::Edit) {
        if (!d->HasCurrent())
            return d->Fail(QStringLiteral("the edited row is gone"));
        const qint64 rowid = d->rowids.at(d->cur);
        QStringList sets;
        SqlParams params;
        for (int i = 0; i < d->fields.size(); ++i) {
            if (!d->changed.at(i))
                continue;
            // A value read by its head and set back as read is no change: the whole value
            // stays stored.
            if (d->cutCells.count({rowid, i}) && d->buffer.at(i) == d->rows.at(d->cur, i))
                continue;
            sets << Database::QuoteIdentifier(d->fields.at(i)) + QStringLiteral(" = ?");
            params << d->buffer.at(i);
        }
        if (sets.isEmpty()) {
            d->LeaveEdit();
            return true;
        }
        params << QVariant(rowid);
        int changes = 0;
        if (!d->Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(table, sets.join(QStringLiteral(", ")), d->rowidAlias),
                    params, &changes))
            return false;
        if (changes == 0)
            return d->Fail(QStringLiteral("the row is no longer in table %1").arg(d->table));
        QVector<QVariant> row;
        if (!d->ReadRow(rowid, &row))
            row = d->buffer;
        d->Unindex(*this, d->cur);
        d->rows.set(d->cur, row);
        d->Index(*this, d->cur);
        d->LeaveEdit();
        return true;
    }

    if (d->mode == Impl::Mode::Add) {
        QStringList columns;
        QStringList marks;
        SqlParams params;
        for (int i = 0; i < d->fields.size(); ++i) {
            if (!d->changed.at(i))
                continue;
            columns << Database::QuoteIdentifier(d->fields.at(i));
            marks << QStringLiteral("?");
            params << d->buffer.at(i);
        }
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        if (!d->Run(sql, params))
            return false;
        const qint64 rowid = sqlite3_last_insert_rowid(d->Db());
        QVector<QVariant> row;
        if (!d->ReadRow(rowid, &row))
            row = d->buffer;
        // A position past the last row stays past the last row.
        const bool atEnd = !d->onDeleted && d->cur >= d->Count();
        d->rows.append(row);
        d->rowids.append(rowid);
        d->Index(*this, d->Count() - 1);
        if (atEnd && d->cur >= 0)
            d->cur = d->Count();
        d->LeaveEdit();
        return true;
    }

    return d->Fail(QStringLiteral("Update without AddNew or Edit"));
}

void Recordset::CancelUpdate()
{
    d->Take();
    d->LeaveEdit();
}

bool Recordset::Delete()
{
    d->Take();
    d->lastError.clear();
    if (!d->CheckWritable())
        return false;
    if (d->mode != Impl::Mode::None)
        return d->Fail(QStringLiteral("finish or cancel the pending edit before deleting"));
    if (!d->HasCurrent())
        return d->Fail(QStringLiteral("there is no current row to delete"));
    int changes = 0;
    if (!d->Run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(Database::QuoteIdentifier(d->table), d->rowidAlias),
                {QVariant(d->rowids.at(d->cur))}, &changes))
        return false;
    if (changes == 0)
        return d->Fail(QStringLiteral("the row is no longer in table %1").arg(d->table));
    d->ForgetCuts(d->rowids.at(d->cur));
    d->rows.removeAt(d->cur);
    d->rowids.removeAt(d->cur);
    d->keyIndexes.clear();
    d->onDeleted = true;
    return true;
}

bool Recordset::EditPending() const
{
    d->Take();
    return d->mode != Impl::Mode::None;
}

// ---- Emptying a table at once -------------------------------------------------------------

bool Database::DeleteAllRowsAtOnce(const QString& table, int* rows)
{
    if (rows)
        *rows = 0;
    sqlite3* handle = Handle();
    DatabaseLink* link = m_link.get();
    if (!handle || !link || IsReadOnly())
        return false;
    // Compiled with the authorizer letting the truncation be (it would make the delete go
    // row by row); never kept for reuse. The authorizer itself stays: setting one makes
    // SQLite compile every statement of the connection again.
    Statement stmt;
    QString error;
    link->truncating = true;
    const bool prepared =
        stmt.Prepare(handle, QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(table)), &error);
    link->truncating = false;
    if (!prepared)
        return false;
    const quint64 counted = TableWrites(table);
    if (stmt.Step() != SQLITE_DONE)
        return false;
    const int deleted = sqlite3_changes(handle);
    // The whole table's truncation passes the update hook by: its rows are counted here
    // (unless SQLite went row by row after all, and the hook counted them).
    if (deleted > 0 && TableWrites(table) == counted) {
        link->tableWrites[table.toLower()] += quint64(deleted);
        link->lastWrittenCount = nullptr;  // the hash may have moved its counters
        link->lastWrittenLog = nullptr;
        link->lastWrittenTable.clear();
    }
    if (rows)
        *rows = deleted;
    return true;
}

void KeepRowWrites(Database& db, const QString& table)
{
    DatabaseLink* link = LinkOfHandle(db.Handle());
    if (!link)
        return;
    const QString name = table.toLower();
    if (link->rowWriteLogs.contains(name))
        return;
    link->rowWriteLogs.insert(name, {link->tableWrites.value(name), {}});
    link->lastWrittenCount = nullptr;  // the hash may have moved the logs
    link->lastWrittenLog = nullptr;
    link->lastWrittenTable.clear();
}

bool RowWritesSince(Database& db, const QString& table, quint64 since, QVector<RowWrite>* writes)
{
    DatabaseLink* link = LinkOfHandle(db.Handle());
    if (!link)
        return false;
    const QString name = table.toLower();
    const auto found = link->rowWriteLogs.find(name);
    if (found == link->rowWriteLogs.end())
        return false;
    DatabaseLink::RowWriteLog& log = *found;
    const quint64 count = link->tableWrites.value(name);
    if (log.start + quint64(log.writes.size()) != count) {
        // Rows counted that the hook did not tell: what is kept starts again from here.
        log.writes.clear();
        log.start = count;
        return false;
    }
    if (since < log.start || since > count)
        return false;
    if (writes)
        *writes = log.writes.mid(qsizetype(since - log.start));
    return true;
}

bool ApplyRowWrites(QVector<qint64>& rowids, const QVector<RowWrite>& writes, QVector<qint64>* written)
{
    written->clear();
    for (const RowWrite& write : writes) {
        const auto at = std::lower_bound(rowids.begin(), rowids.end(), write.rowid);
        const bool held = at != rowids.end() && *at == write.rowid;
        if ((write.kind == RowWrite::Insert) == held)
            return false;
        if (write.kind == RowWrite::Insert)
            rowids.insert(at, write.rowid);
        else if (write.kind == RowWrite::Delete)
            rowids.erase(at);
        if (!written->contains(write.rowid)) {
            if (written->size() == kMostRowWritesFollowed)
                return false;
            written->append(write.rowid);
        }
    }
    return true;
}

}  // namespace tlm

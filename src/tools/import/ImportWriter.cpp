#include "tools/import/ImportWriter.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "platform/Utf8Text.h"
#include "platform/ValueNumbers.h"
#include "sheet/SpeedDialBlocks.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace tlm {

namespace {

constexpr int kNoPort = -32768;

// Device types the text columns of 714 and the speed-dial tables treat apart.
constexpr int kDeviceMoh = 15;
constexpr int kDeviceRingGroup = 101;
constexpr int kDeviceStationGroup = 102;
constexpr int kDevicePilotGroup = 103;

// The LineType row of the speed-dial destinations.
constexpr int kSpeedDestinationTypes = 9;

constexpr int kTextSpecialDestination = 10001;
constexpr int kSpecialDestinationPort = 2000;

QString Quoted(std::int16_t mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

bool KindIn(int kind, int low, int high)
{
    return kind >= low && kind <= high;
}

// The one further port a speed-dial destination may be whatever its device.
std::optional<int> ExtraDestinationPort(int kind)
{
    if (KindIn(kind, 1, 4))
        return 339;
    if (KindIn(kind, 5, 8))
        return 1030;
    if (KindIn(kind, 9, 16))
        return 223;
    if (KindIn(kind, 17, 18))
        return 66;
    if (KindIn(kind, 19, 21))
        return 55;
    if (KindIn(kind, 30, 33))
        return 744;
    if (KindIn(kind, 34, 37))
        return 1624;
    return std::nullopt;
}

// Port of the system's own row of table 606.
int SystemAllocationPort(int kind)
{
    return KindIn(kind, 30, 37) ? 9999 : 999;
}

// CutToByteLength: a text to the byte width of its column, on a character boundary. A text
// of ASCII characters (a byte each) is cut here.
QString CutToWidth(const QString& text, int width)
{
    if (text.isEmpty() || width <= 0
        || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return CutToByteLength(text, width);
    return text.size() <= width ? text : text.left(width);
}

// Cuts a text to the byte width of its column, on a character boundary; "" is Null.
QVariant TextOrNull(const QString& text, int width)
{
    if (text.isEmpty())
        return QVariant();
    return CutToWidth(text, width);
}

// A whole number of a numeric cell text; nothing for a fraction, no number, or a value
// beyond 32 bits.
std::optional<qint64> WholeNumber(const QString& text)
{
    if (!IsNumericText(text))
        return std::nullopt;
    // Mostly a sign and at most nine digits between blanks: read here, as the conversion
    // of the text to a double reads it (exactly, far below 2^53).
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = c + text.size();
    const auto blank = [](char16_t b) { return b == u' ' || (b >= u'\t' && b <= u'\r'); };
    while (c < end && blank(*c))
        ++c;
    while (end > c && blank(end[-1]))
        --end;
    const bool negative = c < end && *c == u'-';
    if (c < end && (*c == u'-' || *c == u'+'))
        ++c;
    if (end - c <= 9 && std::all_of(c, end, [](char16_t d) { return d >= u'0' && d <= u'9'; })) {
        qint64 whole = 0;
        for (; c < end; ++c)
            whole = whole * 10 + (*c - u'0');
        return negative ? -whole : whole;
    }
    const double value = TrimBlanks(text).toDouble();
    if (value != std::trunc(value) || std::fabs(value) > 2147483647.0)
        return std::nullopt;
    return static_cast<qint64>(value);
}

struct StationPort {
    int port = 0;
    int device = 0;
};

// IntOfValue of a stored value, a whole number read as it is.
qint64 WholeOf(const QueryRow& stored, int column, qint64 fallback)
{
    if (!stored.IsInteger(column))
        return IntOfValue(stored.Value(column), fallback);
    const qint64 whole = stored.Integer(column);
    return whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max() ? whole
                                                                                                      : fallback;
}

// A stored value's text, as a recordset gives it.
QString TextOf(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// SQLite's affinity of a declared column type, the two the writer relies on.
bool HasIntegerAffinity(const QString& declared)
{
    return declared.contains(QLatin1String("INT"), Qt::CaseInsensitive);
}

bool HasTextAffinity(const QString& declared)
{
    return !HasIntegerAffinity(declared)
           && (declared.contains(QLatin1String("CHAR"), Qt::CaseInsensitive)
               || declared.contains(QLatin1String("CLOB"), Qt::CaseInsensitive)
               || declared.contains(QLatin1String("TEXT"), Qt::CaseInsensitive));
}

// The declared type and collating sequence of a column of the customer file; false when
// SQLite can't tell them.
bool ColumnMetadata(const QString& table, const QString& column, QString* type, QString* collation)
{
    const char* declared = nullptr;
    const char* sequence = nullptr;
    if (sqlite3_table_column_metadata(gCustomerDb.Handle(), "main", table.toUtf8().constData(),
                                      column.toUtf8().constData(), &declared, &sequence, nullptr, nullptr,
                                      nullptr)
        != SQLITE_OK)
        return false;
    *type = QString::fromUtf8(declared);
    *collation = QString::fromUtf8(sequence);
    return true;
}

// How a key column is compared with the value the writer looks it up by.
enum class KeyKind {
    Integer,   // a whole number against a column of integer affinity
    Text,      // a text against a column of text affinity
};

// The first row, in table order, of each key of one table, with the stored values the
// writer reads: the table is read once a run and kept in step with the run's own writes,
// in place of a query for every preview row. A key is matched as SQLite's "=" matches it:
// when a column's declared type gives another affinity than the one its kind needs (or a
// value column kept in step is no text column), each lookup asks the table as before.
class KeyedRows {
public:
    struct Row {
        qint64 rowid = 0;
        SqlParams values;   // the value columns, as a recordset reads them
    };

    // keyColumns with their kinds, then the value columns; `kept`: the writer changes the
    // value columns and tells it (Inserted, Updated). False when the table can't be read.
    bool Load(std::int16_t mmc, const QStringList& keyColumns, const QVector<KeyKind>& kinds,
              const QStringList& valueColumns, bool kept)
    {
        m_kinds = kinds;
        m_rows.clear();
        QStringList names, where;
        for (const QString& column : keyColumns) {
            names << Database::QuoteIdentifier(column);
            where << Database::QuoteIdentifier(column) + QStringLiteral(" = ?");
        }
        QStringList values;
        for (const QString& column : valueColumns)
            values << Database::QuoteIdentifier(column);
        const QString table = Database::QuoteIdentifier(QString::number(mmc));
        const QString valueList = values.isEmpty() ? QString() : QStringLiteral(", ") + values.join(QLatin1Char(','));
        m_find = QStringLiteral("SELECT rowid%1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                     .arg(valueList, table, where.join(QStringLiteral(" AND ")));
        const QString all = QStringLiteral("SELECT %1%2 FROM %3 ORDER BY rowid")
                                .arg(names.join(QLatin1Char(',')), valueList, table);

        m_inMemory = KeyHolds(kinds);
        for (qsizetype i = 0; m_inMemory && i < keyColumns.size() + valueColumns.size(); ++i) {
            const bool isKey = i < keyColumns.size();
            QString type, collation;
            m_inMemory = ColumnMetadata(QString::number(mmc), isKey ? keyColumns[i] : valueColumns[i - keyColumns.size()],
                                        &type, &collation);
            if (!m_inMemory)
                break;
            if (isKey && kinds[i] == KeyKind::Integer)
                m_inMemory = HasIntegerAffinity(type);
            else if (isKey)
                m_inMemory = HasTextAffinity(type) && collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0;
            else
                m_inMemory = !kept || HasTextAffinity(type);
        }
        if (!m_inMemory)
            return true;
        const int keys = int(keyColumns.size());
        return gCustomerDb.ReadRows(
            QStringLiteral("SELECT rowid, ") + all.mid(7), {}, [this, keys](const QueryRow& stored) {
                SqlParams key;
                for (int i = 0; i < keys; ++i)
                    key << stored.Value(1 + i);
                const std::optional<Key> hash = StoredKey(key);
                if (!hash || m_rows.contains(*hash))
                    return;
                Row row{stored.Integer(0), {}};
                for (int i = 1 + keys; i < stored.FieldCount(); ++i)
                    row.values << stored.Value(i);
                m_rows.insert(*hash, row);
            });
    }

    // The first row of the key (values bound as the writer binds them); false when the
    // table could not be asked.
    bool Find(const SqlParams& key, std::optional<Row>* found)
    {
        found->reset();
        if (m_inMemory) {
            const auto row = m_rows.constFind(BoundKey(key));
            if (row != m_rows.cend())
                *found = row.value();
            return true;
        }
        return gCustomerDb.ReadRows(m_find, key, [found](const QueryRow& stored) {
            Row row{stored.Integer(0), {}};
            for (int i = 1; i < stored.FieldCount(); ++i)
                row.values << stored.Value(i);
            *found = row;
        });
    }

    // From now on each lookup asks the table (the writer adds rows whose key it can't tell).
    void AskEachTime() { m_inMemory = false; }

    // A row the writer added with that key (it had none).
    void Inserted(const SqlParams& key, qint64 rowid, const SqlParams& values)
    {
        if (m_inMemory)
            m_rows.insert(BoundKey(key), Row{rowid, values});
    }

    // The writer stored `values` in the value columns of the key's first row.
    void Updated(const SqlParams& key, const SqlParams& values)
    {
        if (!m_inMemory)
            return;
        const auto row = m_rows.find(BoundKey(key));
        if (row != m_rows.end())
            row->values = values;
    }

private:
    // A key's whole numbers and its text, each in the order of the key's parts of its kind.
    struct Key {
        qint64 numbers[2] = {0, 0};
        QString text;

        bool operator==(const Key& other) const
        {
            return numbers[0] == other.numbers[0] && numbers[1] == other.numbers[1] && text == other.text;
        }
        friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.numbers[0], key.numbers[1], key.text); }
    };

    // Whether a Key holds the parts of `kinds`.
    static bool KeyHolds(const QVector<KeyKind>& kinds)
    {
        return kinds.count(KeyKind::Integer) <= 2 && kinds.count(KeyKind::Text) <= 1;
    }

    Key BoundKey(const SqlParams& key) const
    {
        Key hash;
        int numbers = 0;
        for (qsizetype i = 0; i < key.size() && i < m_kinds.size(); ++i) {
            const QVariant& value = key[i];
            if (m_kinds[i] != KeyKind::Integer)
                hash.text = value.toString();
            else if (value.typeId() == QMetaType::Int)
                hash.numbers[numbers++] = *static_cast<const int*>(value.constData());
            else
                hash.numbers[numbers++] = value.toLongLong();
        }
        return hash;
    }

    // The key of a stored row; nothing when no bound value of the key's kinds equals it
    // (Null, a fraction, a text in a number column, a blob).
    std::optional<Key> StoredKey(const SqlParams& stored) const
    {
        Key hash;
        int numbers = 0;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const QVariant& value = stored[i];
            if (m_kinds[i] == KeyKind::Integer) {
                if (value.typeId() == QMetaType::LongLong) {
                    hash.numbers[numbers++] = value.toLongLong();
                    continue;
                }
                if (value.typeId() != QMetaType::Double)
                    return std::nullopt;
                const double real = value.toDouble();
                if (real != std::trunc(real) || std::fabs(real) > 9007199254740992.0)
                    return std::nullopt;
                hash.numbers[numbers++] = qint64(real);
            } else {
                if (value.typeId() != QMetaType::QString)
                    return std::nullopt;
                hash.text = value.toString();
            }
        }
        return hash;
    }

    QVector<KeyKind> m_kinds;
    QString m_find;
    bool m_inMemory = false;
    QHash<Key, Row> m_rows;
};

// The run's writes, each statement compiled once and run again for every row.
class CompiledWrites {
public:
    CompiledWrites() = default;
    CompiledWrites(const CompiledWrites&) = delete;
    CompiledWrites& operator=(const CompiledWrites&) = delete;
    ~CompiledWrites()
    {
        for (const QHash<QStringList, sqlite3_stmt*>& statements : m_statements) {
            for (sqlite3_stmt* stmt : statements)
                sqlite3_finalize(stmt);
        }
    }

    // What a statement does; with its column list it names the statement.
    enum Kind { Insert, Update, Other, Kinds };

    // Runs the statement known by `kind` and `columns`, compiling the text `sql` gives the
    // first time, with `values` bound in order and then `rowid` when given.
    bool Run(Kind kind, const QStringList& columns, const std::function<QString()>& sql, const SqlParams& values,
             std::optional<qint64> rowid = std::nullopt)
    {
        sqlite3_stmt* stmt = Statement(kind, columns, sql);
        if (!stmt)
            return false;
        const int count = int(values.size()) + (rowid ? 1 : 0);
        bool ok = sqlite3_bind_parameter_count(stmt) == count;
        if (m_texts.size() < values.size())
            m_texts.resize(values.size());
        for (qsizetype i = 0; ok && i < values.size(); ++i)
            ok = Bind(stmt, int(i), values[i]) == SQLITE_OK;
        ok = ok && (!rowid || sqlite3_bind_int64(stmt, count, *rowid) == SQLITE_OK);
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);   // every value is bound again on the next run
        return ok;
    }

    // The rowid of the row the last insert added.
    static qint64 InsertedRowid() { return sqlite3_last_insert_rowid(gCustomerDb.Handle()); }

private:
    // The compiled statement of `kind` and `columns`; the one used last of a kind is
    // checked first (a run mostly writes the same columns row after row).
    sqlite3_stmt* Statement(Kind kind, const QStringList& columns, const std::function<QString()>& sql)
    {
        Last& last = m_last[kind];
        if (last.stmt && last.columns == columns)
            return last.stmt;
        QHash<QStringList, sqlite3_stmt*>& statements = m_statements[kind];
        sqlite3_stmt* stmt = statements.value(columns);
        if (!stmt) {
            sqlite3* db = gCustomerDb.Handle();
            const QByteArray text = sql().toUtf8();
            if (!db || sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK
                || !stmt) {
                sqlite3_finalize(stmt);
                return nullptr;
            }
            statements.insert(columns, stmt);
        }
        last = {columns, stmt};
        return stmt;
    }

    // Binds value `i` as BindStatementValue binds it. Whole numbers directly, and a text
    // of ASCII characters narrowed into a buffer of its own kept for the next row (its
    // UTF-8 bytes are its characters); anything else through BindStatementValue.
    int Bind(sqlite3_stmt* stmt, int i, const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
            return sqlite3_bind_int64(stmt, i + 1, *static_cast<const int*>(value.constData()));
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt, i + 1, *static_cast<const qint64*>(value.constData()));
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(value.constData());
            const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
            const qsizetype size = text.size();
            if (size == 0)
                break;
            QByteArray& bytes = m_texts[i];
            bytes.resize(size);
            char* to = bytes.data();
            for (qsizetype c = 0; c < size; ++c) {
                if (from[c] >= 0x80)
                    return BindStatementValue(stmt, i + 1, value);
                to[c] = char(from[c]);
            }
            // The bytes stay as they are until the statement has run: each run binds
            // every value again before its step.
            return sqlite3_bind_text64(stmt, i + 1, to, sqlite3_uint64(size), SQLITE_STATIC, SQLITE_UTF8);
        }
        default:
            break;
        }
        return BindStatementValue(stmt, i + 1, value);
    }

    struct Last {
        QStringList columns;
        sqlite3_stmt* stmt = nullptr;
    };
    QHash<QStringList, sqlite3_stmt*> m_statements[Kinds];
    Last m_last[Kinds];
    // Per bound value: the UTF-8 bytes of its last ASCII text.
    QVector<QByteArray> m_texts;
};

// The writer's state for one run.
class Writer {
public:
    explicit Writer(ImportRun& run) : m_run(run) {}

    bool Write(std::int16_t mmc)
    {
        switch (mmc) {
        case 104:
        case 404:
        case 405:
            return WritePortTexts(mmc);
        case 105:
            return WriteStationSpeedDial();
        case 705:
            return WriteSystemSpeedDial();
        case 707:
        case 708:
        case 714:
        case 728:
            return WriteWholeTable(mmc);
        default:
            return true;
        }
    }

private:
    // ---- Reading the preview and the numbering plan -------------------------------------

    bool Given(int field) const
    {
        return field < m_run.fieldColumns.size() && m_run.fieldColumns[field] >= 0;
    }

    // The trimmed cell of a field in a preview row; "" when the field has no column.
    QString Cell(int row, int field) const
    {
        if (!Given(field))
            return {};
        return TrimBlanks(m_run.rows->TextMatrix(row, m_run.fieldColumns[field]));
    }

    // The text of a field cut to the byte width of its column ("" is Null); a row whose
    // text was cut is noted, so the closing message can name it.
    QVariant Text(int row, int field, int width)
    {
        const QString text = Cell(row, field);
        const QVariant stored = TextOrNull(text, width);
        if (stored.isValid() && stored.toString().size() < text.size()
            && (m_run.cut.isEmpty() || m_run.cut.last().row != row - FirstRow() + 1))
            m_run.cut.append({row - FirstRow() + 1, Cell(row, 0), ImportSkip::NoNumber});
        return stored;
    }

    int FirstRow() const { return m_run.rows->FixedRows(); }
    int EndRow() const { return m_run.rows->Rows(); }

    // ---- What the run did ----------------------------------------------------------------

    // Before each row: tells the progress; false when the run is to stop.
    bool Continue(int row)
    {
        if (!m_run.progress || m_run.progress(row - FirstRow(), EndRow() - FirstRow()))
            return true;
        m_run.stopped = true;
        return false;
    }

    void Written() { ++m_run.written; }

    // A row not written; a row without a number whose cells are all empty is no row of
    // data and goes unnamed.
    void Skip(int row, ImportSkip reason)
    {
        if (reason == ImportSkip::NoNumber) {
            bool empty = true;
            for (int col = 0; col < m_run.rows->Cols() && empty; ++col)
                empty = TrimBlanks(m_run.rows->TextMatrix(row, col)).isEmpty();
            if (empty)
                return;
        }
        m_run.skipped.append({row - FirstRow() + 1, Cell(row, 0), reason});
    }

    // The first port of 724 with that number in the run's tenant (the row whose stored
    // text equals it, in table order). The import writes no number, so the table is read
    // once per run.
    std::optional<StationPort> FindStation(const QString& number)
    {
        if (number.isEmpty())
            return std::nullopt;
        if (!m_planRead) {
            m_planRead = true;
            const QString sql = QStringLiteral("SELECT port_no, device, %1 FROM \"724\" ORDER BY rowid")
                                    .arg(m_run.tenantIndex == 0 ? QStringLiteral("tenant1_no")
                                                                : QStringLiteral("tenant2_no"));
            const std::optional<bool> read = ReadPlanDirectly(sql);
            if (!read) {
                // A port or device stored otherwise than as a whole number: as the
                // database layer reads it.
                m_planRows.clear();
                if (!gCustomerDb.ReadRows(sql, {}, [this](const QueryRow& stored) {
                        const QVariant text = stored.Value(2);
                        if (text.typeId() != QMetaType::QString)
                            return;
                        std::optional<StationPort>* station = NewPlanNumber(*static_cast<const QString*>(text.constData()));
                        if (station && !stored.IsNull(0))
                            *station = StationPort{static_cast<int>(WholeOf(stored, 0, 0)),
                                                   static_cast<int>(WholeOf(stored, 1, -1))};
                    }))
                    m_planRows.clear();
            } else if (!*read) {
                m_planRows.clear();
            }
        }
        const auto found = m_planRows.constFind(number);
        if (found == m_planRows.cend())
            return std::nullopt;
        return found.value();
    }

    // The slot of a number not met before in the numbering plan; nullptr when a row before
    // held it (the first row of each number counts, even one whose port is Null).
    std::optional<StationPort>* NewPlanNumber(const QString& number)
    {
        const qsizetype known = m_planRows.size();
        std::optional<StationPort>& station = m_planRows[number];
        return m_planRows.size() == known ? nullptr : &station;
    }

    // Reads the numbering plan (port, device, number) straight from its statement while
    // every port and device is a whole number or Null, as nearly always; nothing when one is
    // stored otherwise, false when the read failed.
    std::optional<bool> ReadPlanDirectly(const QString& sql)
    {
        sqlite3* db = gCustomerDb.Handle();
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (!db || sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
            sqlite3_finalize(stmt);
            return false;
        }
        const auto whole = [stmt](int column, qint64 fallback) {
            const qint64 value = sqlite3_column_int64(stmt, column);
            return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max() ? value
                                                                                                              : fallback;
        };
        std::optional<bool> read = true;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int portType = sqlite3_column_type(stmt, 0);
            const int deviceType = sqlite3_column_type(stmt, 1);
            if ((portType != SQLITE_INTEGER && portType != SQLITE_NULL)
                || (deviceType != SQLITE_INTEGER && deviceType != SQLITE_NULL)) {
                read.reset();
                break;
            }
            if (sqlite3_column_type(stmt, 2) != SQLITE_TEXT)
                continue;
            const auto* number = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            const int bytes = sqlite3_column_bytes(stmt, 2);
            std::optional<StationPort>* station =
                NewPlanNumber(!number || bytes == 0 ? QString(QLatin1String("")) : detail::TextFromUtf8(number, bytes));
            if (station && portType == SQLITE_INTEGER)
                *station = StationPort{static_cast<int>(whole(0, 0)),
                                       static_cast<int>(deviceType == SQLITE_INTEGER ? whole(1, -1) : -1)};
        }
        if (read && rc != SQLITE_DONE)
            read = false;
        sqlite3_finalize(stmt);
        return read;
    }

    // The device types of the first LineType row of a number, read once per run.
    const QVector<int>& LineTypes(int number)
    {
        auto found = m_lineTypes.constFind(number);
        if (found != m_lineTypes.constEnd())
            return *found;
        QVector<int> types;
        Recordset rs = gSheetInfoDb.OpenQuery(
            QStringLiteral("SELECT * FROM LineType WHERE mmc_no = ?"), {number});
        if (rs.IsOpen() && !rs.IsEmpty()) {
            const int count = static_cast<int>(rs.Int(1));
            for (int i = 0; i < count && 2 + i < rs.FieldCount(); ++i) {
                if (!rs.IsNull(2 + i))
                    types << static_cast<int>(rs.Int(2 + i));
            }
        }
        return *m_lineTypes.insert(number, types);
    }

    // The port of a station cell whose device the LineType row of `types` lists; nothing,
    // with the reason, otherwise.
    std::optional<int> ListedPort(const QString& number, int types, ImportSkip* why)
    {
        if (number.isEmpty() || !IsNumericText(number)) {
            *why = ImportSkip::NoNumber;
            return std::nullopt;
        }
        const std::optional<StationPort> station = FindStation(number);
        if (!station) {
            *why = ImportSkip::NoStation;
            return std::nullopt;
        }
        if (!LineTypes(types).contains(station->device)) {
            *why = ImportSkip::WrongDevice;
            return std::nullopt;
        }
        return station->port;
    }

    // A speed-dial destination: a port of a listed device type, or the kind's further
    // port; kNoPort otherwise. Nothing when the kind has no further port and the device
    // isn't listed: the column is then left as it is.
    std::optional<int> SpeedDialDestination(const QString& number)
    {
        const std::optional<StationPort> station = FindStation(number);
        if (!station)
            return kNoPort;
        if (LineTypes(kSpeedDestinationTypes).contains(station->device))
            return station->port;
        const std::optional<int> extra = ExtraDestinationPort(gSystemKind);
        if (!extra)
            return std::nullopt;
        return station->port == *extra ? station->port : kNoPort;
    }

    // ---- Asking ---------------------------------------------------------------------------

    // A stored record differs from the row: whether it may be replaced, as the answer so
    // far says or as the user now answers.
    bool MayReplace(const QString& detail)
    {
        if (m_run.answer == kAnswerYesToAll)
            return true;
        if (m_run.answer == kAnswerNoToAll)
            return false;
        m_run.answer = m_run.ask ? m_run.ask(detail, true) : kAnswerNo;
        return m_run.answer == kAnswerYes || m_run.answer == kAnswerYesToAll;
    }

    // ---- Writing ----------------------------------------------------------------------------

    QStringList Columns(std::int16_t mmc, int needed)
    {
        const QStringList columns = gCustomerDb.ColumnNames(QString::number(mmc));
        return columns.size() >= needed ? columns : QStringList();
    }

    bool Insert(std::int16_t mmc, const QStringList& columns, const SqlParams& values)
    {
        return m_writes.Run(CompiledWrites::Insert, columns, [&] {
            QStringList names, marks;
            for (const QString& column : columns) {
                names << Database::QuoteIdentifier(column);
                marks << QStringLiteral("?");
            }
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Quoted(mmc), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }, values);
    }

    bool Update(std::int16_t mmc, qint64 rowid, const QStringList& columns, const SqlParams& values)
    {
        return m_writes.Run(CompiledWrites::Update, columns, [&] {
            QStringList sets;
            for (const QString& column : columns)
                sets << Database::QuoteIdentifier(column) + QStringLiteral(" = ?");
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Quoted(mmc), sets.join(QLatin1Char(',')));
        }, values, rowid);
    }

    // ---- 104, 404, 405: one text per port ----------------------------------------------

    bool WritePortTexts(std::int16_t mmc)
    {
        const QStringList columns = Columns(mmc, 2);
        if (columns.isEmpty())
            return false;
        KeyedRows stored;
        if (!stored.Load(mmc, {columns[0]}, {KeyKind::Integer}, {columns[1]}, true))
            return false;
        const QStringList inserted = {columns[0], columns[1]};
        const QStringList updated = {columns[1]};
        for (int row = FirstRow(); row < EndRow(); ++row) {
            if (!Continue(row))
                return false;
            const QString station = Cell(row, 0);
            ImportSkip why = ImportSkip::NoNumber;
            const std::optional<int> port = ListedPort(station, mmc, &why);
            if (!port) {
                Skip(row, why);
                continue;
            }
            const QVariant text = Text(row, 1, 11);
            const SqlParams key = {*port};
            std::optional<KeyedRows::Row> found;
            if (!stored.Find(key, &found))
                return false;
            if (!found) {
                if (!Insert(mmc, inserted, {*port, text}))
                    return false;
                stored.Inserted(key, CompiledWrites::InsertedRowid(), {text});
                Written();
                continue;
            }
            const QString storedText = TrimBlanks(TextOf(found->values[0]));
            if (!storedText.isEmpty() && storedText != text.toString()) {
                if (!MayReplace(m_run.fieldTitle1 + QStringLiteral(" : ") + station)) {
                    Skip(row, ImportSkip::Kept);
                    continue;
                }
            } else if (!storedText.isEmpty() && m_run.answer == kAnswerNoToAll) {
                Skip(row, ImportSkip::Kept);
                continue;
            }
            if (!Update(mmc, found->rowid, updated, {text}))
                return false;
            stored.Updated(key, {text});
            Written();
        }
        return true;
    }

    // ---- 105: speed-dial entries of a station ----------------------------------------------

    bool WriteStationSpeedDial()
    {
        const std::int16_t mmc = 105;
        const QStringList columns = Columns(mmc, 6);
        if (columns.isEmpty())
            return false;
        // The stored name and digits of each port's entries.
        KeyedRows stored;
        if (!stored.Load(mmc, {columns[0], columns[2]}, {KeyKind::Integer, KeyKind::Integer}, {columns[3], columns[5]},
                         true))
            return false;
        // The columns written: name and digits, the destination when there is one, and the
        // port, the allocation's last number and the speed-dial number of a new entry.
        const QStringList updated[2] = {{columns[3], columns[5]}, {columns[3], columns[5], columns[4]}};
        const QStringList inserted[2] = {updated[0] + QStringList{columns[0], columns[1], columns[2]},
                                         updated[1] + QStringList{columns[0], columns[1], columns[2]}};
        for (int row = FirstRow(); row < EndRow(); ++row) {
            if (!Continue(row))
                return false;
            const QString station = Cell(row, 0);
            ImportSkip why = ImportSkip::NoNumber;
            const std::optional<int> port = ListedPort(station, mmc, &why);
            if (!port) {
                Skip(row, why);
                continue;
            }
            const int last = StationSpeedDialLast(*port);
            const QString numberText = Cell(row, 1);
            const double leading = ReadLeadingNumber(numberText);
            if (leading < 0 || leading > last || leading != std::trunc(leading)) {
                Skip(row, ImportSkip::OutOfRange);
                continue;
            }
            const int number = static_cast<int>(leading);
            const QVariant name = Given(2) ? Text(row, 2, 11) : QVariant();
            const QVariant digits = Text(row, 4, 24);

            const SqlParams key = {*port, number};
            std::optional<KeyedRows::Row> found;
            if (!stored.Find(key, &found))
                return false;
            std::optional<int> destination = kNoPort;
            if (const QString cell = Cell(row, 3); !cell.isEmpty())
                destination = SpeedDialDestination(cell);

            SqlParams values;
            values.reserve(6);
            values << name << digits;
            if (destination)
                values << *destination;
            if (!found) {
                values << *port << last + 1 << number;
                if (!Insert(mmc, inserted[destination ? 1 : 0], values))
                    return false;
                stored.Inserted(key, CompiledWrites::InsertedRowid(), {name, digits});
                Written();
                continue;
            }
            const QString storedName = TrimBlanks(TextOf(found->values[0]));
            const QString storedDigits = TrimBlanks(TextOf(found->values[1]));
            if (m_run.answer == kAnswerNoToAll) {
                Skip(row, ImportSkip::Kept);
                continue;
            }
            if (m_run.answer != kAnswerYesToAll && !storedName.isEmpty()) {
                const bool differs = storedName != name.toString()
                                     || (!storedDigits.isEmpty() && storedDigits != digits.toString());
                if (differs
                    && !MayReplace(m_run.fieldTitle1 + QStringLiteral(" : ") + station
                                   + m_run.fieldTitle2 + QStringLiteral(" : ") + numberText)) {
                    Skip(row, ImportSkip::Kept);
                    continue;
                }
            }
            if (!Update(mmc, found->rowid, updated[destination ? 1 : 0], values))
                return false;
            stored.Updated(key, {name, digits});
            Written();
        }
        return true;
    }

    // Highest speed-dial number of a station's list: its entries as table 105 reads them from
    // the station's 606 row, or the ten of a station without one.
    int StationSpeedDialLast(int port)
    {
        std::optional<KeyedRows::Row> found;
        std::optional<int> entries;
        if (FindAllocation(port, &found) && found)
            entries = StationSpeedDialEntries(found->values[0]);
        return entries.value_or(kStationSpeedDialEntriesWithoutBlocks) - 1;
    }

    // Highest speed-dial number of the system's allocation in table 606, in blocks of ten,
    // read as 606 and 705 read it; `unset` when none is stored or the stored value is
    // unset (255, -32768, a value beyond the byte).
    int SpeedDialLast(int port, int unset)
    {
        std::optional<KeyedRows::Row> found;
        if (!FindAllocation(port, &found) || !found)
            return unset;
        const std::optional<int> blocks = SystemSpeedDialBlocks(found->values[0]);
        return blocks ? *blocks * 10 - 1 : unset;
    }

    // The port's row of table 606 (its allocation), read once a run; false when the table
    // cannot be read.
    bool FindAllocation(int port, std::optional<KeyedRows::Row>* found)
    {
        if (!m_allocationsRead) {
            m_allocationsRead = true;
            // The allocation is the table's second column.
            const QStringList columns = gCustomerDb.ColumnNames(QStringLiteral("606"));
            m_allocationsKnown = columns.size() >= 2
                                 && m_allocations.Load(606, {QStringLiteral("port_no")}, {KeyKind::Integer},
                                                       {columns[1]}, false);
        }
        return m_allocationsKnown && m_allocations.Find({port}, found);
    }

    // ---- 705: the system speed-dial list ------------------------------------------------

    bool WriteSystemSpeedDial()
    {
        const std::int16_t mmc = 705;
        const QStringList columns = Columns(mmc, 5);
        if (columns.isEmpty())
            return false;
        const int limit = SpeedDialLast(SystemAllocationPort(gSystemKind), 199);
        // The stored digits and name of each speed-dial number.
        KeyedRows stored;
        if (!stored.Load(mmc, {columns[1]}, {KeyKind::Integer}, {columns[3], columns[4]}, true))
            return false;
        // The columns written: digits and name, the destination when there is one, and the
        // entry count and the number of a new entry.
        const QStringList updated[2] = {{columns[3], columns[4]}, {columns[3], columns[4], columns[2]}};
        const QStringList inserted[2] = {updated[0] + QStringList{columns[0], columns[1]},
                                         updated[1] + QStringList{columns[0], columns[1]}};
        for (int row = FirstRow(); row < EndRow(); ++row) {
            if (!Continue(row))
                return false;
            const QString key = Cell(row, 0);
            const std::optional<qint64> number = WholeNumber(key);
            if (!number) {
                Skip(row, ImportSkip::NoNumber);
                continue;
            }
            if (*number < 500 || *number > 500 + limit) {
                Skip(row, ImportSkip::OutOfRange);
                continue;
            }
            const QVariant name = Given(1) ? Text(row, 1, 11) : QVariant();
            const QVariant digits = Text(row, 3, 24);
            std::optional<int> destination = kNoPort;
            if (const QString cell = Cell(row, 2); !cell.isEmpty())
                destination = SpeedDialDestination(cell);

            const SqlParams numberKey = {*number};
            std::optional<KeyedRows::Row> found;
            if (!stored.Find(numberKey, &found))
                return false;
            SqlParams values;
            values.reserve(5);
            values << digits << name;
            if (destination)
                values << *destination;
            if (!found) {
                values << limit + 1 << *number;
                if (!Insert(mmc, inserted[destination ? 1 : 0], values))
                    return false;
                stored.Inserted(numberKey, CompiledWrites::InsertedRowid(), {digits, name});
                Written();
                continue;
            }
            const QString storedDigits = TrimBlanks(TextOf(found->values[0]));
            const QString storedName = TrimBlanks(TextOf(found->values[1]));
            if (m_run.answer == kAnswerNoToAll) {
                Skip(row, ImportSkip::Kept);
                continue;
            }
            if (m_run.answer != kAnswerYesToAll && !storedDigits.isEmpty()) {
                const bool differs = storedDigits != digits.toString()
                                     || (!storedName.isEmpty() && storedName != name.toString());
                if (differs && !MayReplace(m_run.fieldTitle1 + QStringLiteral(" : ") + key)) {
                    Skip(row, ImportSkip::Kept);
                    continue;
                }
            }
            if (!Update(mmc, found->rowid, updated[destination ? 1 : 0], values))
                return false;
            stored.Updated(numberKey, {digits, name});
            Written();
        }
        return true;
    }

    // ---- 707, 708, 714, 728: the whole table part at once --------------------------------

    bool WriteWholeTable(std::int16_t mmc)
    {
        const bool perTenant = mmc != 728;
        const QStringList columns = Columns(mmc, mmc == 714 ? 20 : mmc == 707 ? 4 : 3);
        if (columns.isEmpty())
            return false;
        const QString keyColumn = mmc == 714 ? columns[3] : mmc == 728 ? columns[1] : columns[2];
        const QString tenantWhere = perTenant ? QStringLiteral(" WHERE tenant_no = ?") : QString();
        const SqlParams tenantParams =
            perTenant ? SqlParams{m_run.tenantIndex} : SqlParams{};

        const QVariant held = gCustomerDb.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Quoted(mmc), tenantWhere), tenantParams);
        if (!held.isValid())
            return false;
        if (held.toLongLong() > 0) {
            const std::uint8_t answer = m_run.ask ? m_run.ask(QString(), false) : kAnswerNo;
            m_run.answer = answer;
            if (answer == kAnswerYes || answer == kAnswerYesToAll) {
                if (!gCustomerDb.Execute(
                        QStringLiteral("DELETE FROM %1%2").arg(Quoted(mmc), tenantWhere), tenantParams))
                    return false;
            }
        }

        // The part holds at most the entries the renumbering numbers: a new key beyond
        // them is not added.
        const QVariant count = gCustomerDb.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Quoted(mmc), tenantWhere), tenantParams);
        if (!count.isValid())
            return false;
        qint64 entries = count.toLongLong();
        const int limit = ImportEntryLimit(mmc, gSystemKind);
        // The first row of each key (of each tenant).
        KeyedRows stored;
        const bool loaded = perTenant ? stored.Load(mmc, {keyColumn, QStringLiteral("tenant_no")},
                                                    {KeyKind::Text, KeyKind::Integer}, {}, true)
                                      : stored.Load(mmc, {keyColumn}, {KeyKind::Text}, {}, true);
        if (!loaded)
            return false;
        // A new row's tenant goes into the table's second column.
        if (perTenant && columns[1].compare(QLatin1String("tenant_no"), Qt::CaseInsensitive) != 0)
            stored.AskEachTime();

        for (int row = FirstRow(); row < EndRow(); ++row) {
            if (!Continue(row))
                return false;
            QStringList written;
            SqlParams values;
            QString key;
            ImportSkip why = ImportSkip::NoNumber;
            if (!RowValues(mmc, columns, row, &key, &written, &values, &why)) {
                Skip(row, why);
                continue;
            }
            SqlParams findParams = {key};
            if (perTenant)
                findParams << m_run.tenantIndex;
            std::optional<KeyedRows::Row> found;
            stored.Find(findParams, &found);   // a key that can't be looked up is added
            if (found) {
                if (!Update(mmc, found->rowid, written, values))
                    return false;
                Written();
                continue;
            }
            if (limit >= 0 && entries > limit) {
                Skip(row, ImportSkip::PastLimit);
                continue;
            }
            if (perTenant) {
                written << columns[1];
                values << m_run.tenantIndex;
            }
            if (!Insert(mmc, written, values))
                return false;
            stored.Inserted(findParams, CompiledWrites::InsertedRowid(), {});
            Written();
            ++entries;
        }
        return Renumber(mmc, columns[0], keyColumn, tenantWhere, tenantParams);
    }

    // The columns a preview row writes into 707, 708, 714 or 728, with its key as stored;
    // false, with the reason, when the row's key fails its check.
    bool RowValues(std::int16_t mmc, const QStringList& columns, int row, QString* key,
                   QStringList* written, SqlParams* values, ImportSkip* why)
    {
        const QString k = Cell(row, 0);
        *why = ImportSkip::NoNumber;
        switch (mmc) {
        case 707: {
            if (k.isEmpty() || !IsNumericText(k))
                return false;
            if (k.size() < 4) {
                *why = ImportSkip::OutOfRange;
                return false;
            }
            const int width = KindIn(gSystemKind, 5, 8) || KindIn(gSystemKind, 34, 37) ? 10 : 4;
            *key = CutToWidth(k, width);
            int value3 = 0;
            if (Given(1)) {
                const double v = ReadLeadingNumber(Cell(row, 1));
                if (!Cell(row, 1).isEmpty() && v >= 1 && v <= 30)
                    value3 = static_cast<int>(v) - 1;
            }
            *written = {columns[2], columns[3]};
            *values = {*key, value3};
            return true;
        }
        case 708:
            if (k.isEmpty() || !IsNumericText(k))
                return false;
            *key = CutToWidth(k, 12);
            *written = {columns[2]};
            *values = {*key};
            return true;
        case 728:
            if (k.isEmpty() || !IsNumericText(k))
                return false;
            *key = CutToWidth(k, 14);
            *written = {columns[1], columns[2]};
            *values = {*key, Given(1) ? Text(row, 1, 16) : QVariant()};
            return true;
        case 714:
            return DidRowValues(columns, row, key, written, values);
        default:
            return false;
        }
    }

    bool DidRowValues(const QStringList& columns, int row, QString* key, QStringList* written,
                      SqlParams* values)
    {
        static const QRegularExpression digits(QStringLiteral("^[0-9*#]+$"));
        const QString k = Cell(row, 0);
        if (!digits.match(k).hasMatch())
            return false;
        *key = CutToWidth(k, 16);
        *written = {columns[3]};
        *values = {*key};
        // Ring destinations 1-6: field rows 2-7, columns 5-10 and their kinds 11-16.
        for (int i = 1; i <= 6; ++i) {
            std::optional<int> destination = kNoPort;
            int kind = 0;
            if (Given(i)) {
                const QString d = Cell(row, i);
                const std::optional<StationPort> station = FindStation(d);
                if (!station) {
                    kind = d.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 ? 4 : 0;
                } else if (station->device == kDeviceRingGroup) {
                    destination = station->port;
                    kind = 9;
                } else if (station->device == kDeviceStationGroup
                           || station->device == kDevicePilotGroup) {
                    const bool stationGroup = station->device == kDeviceStationGroup;
                    kind = stationGroup ? 2 : 3;
                    const std::optional<int> base =
                        stationGroup ? StationGroupBase(gSystemKind) : GroupPilotBase(gSystemKind);
                    destination = base ? std::optional<int>(station->port - *base) : std::nullopt;
                } else if (LineTypes(714).contains(station->device)) {
                    destination = station->port;
                    kind = 1;
                }
            }
            if (destination) {
                *written << columns[4 + i];
                *values << *destination;
            }
            *written << columns[10 + i];
            *values << kind;
        }
        // Name (field row 8), column 18.
        *written << columns[18];
        *values << (Given(7) ? Text(row, 7, 11) : QVariant());
        // Field row 9, column 17: 1 for "Y".
        *written << columns[17];
        *values << (Given(8) && Cell(row, 8).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? 1 : 0);
        // Destination of column 4 (field row 10): the special destination, or a port of
        // device type 15.
        int port4 = kNoPort;
        if (Given(9) && !Cell(row, 9).isEmpty()) {
            const QString d = Cell(row, 9);
            if (d.compare(GetLangText(kTextSpecialDestination), Qt::CaseInsensitive) == 0) {
                port4 = kSpecialDestinationPort;
            } else {
                const std::optional<StationPort> station = FindStation(d);
                if (station && station->device == kDeviceMoh)
                    port4 = station->port;
            }
        }
        *written << columns[4];
        *values << port4;
        // Field rows 11 and 12: columns 2 and 19, numbers of a byte.
        *written << columns[2] << columns[19];
        *values << ByteOr(row, 10, 0) << ByteOr(row, 11, 1);
        return true;
    }

    // The whole number 0-255 of a field's cell, or the fallback.
    int ByteOr(int row, int field, int fallback) const
    {
        if (!Given(field))
            return fallback;
        const std::optional<qint64> value = WholeNumber(Cell(row, field));
        return value && *value >= 0 && *value <= 255 ? static_cast<int>(*value) : fallback;
    }

    // Entry numbers 0, 1, 2 ... in key order, up to the table's limit.
    bool Renumber(std::int16_t mmc, const QString& entryColumn, const QString& keyColumn,
                  const QString& tenantWhere, const SqlParams& tenantParams)
    {
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3, rowid")
                .arg(Quoted(mmc), tenantWhere, Database::QuoteIdentifier(keyColumn)),
            tenantParams);
        if (!rs.IsOpen())
            return false;
        int last = rs.RecordCount() - 1;
        const int limit = ImportEntryLimit(mmc, gSystemKind);
        if (limit >= 0 && last > limit)
            last = limit;
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                   .arg(Quoted(mmc), Database::QuoteIdentifier(entryColumn));
        rs.MoveFirst();
        for (int i = 0; i <= last && !rs.Eof(); ++i, rs.MoveNext()) {
            if (!m_writes.Run(CompiledWrites::Other, {}, [&update] { return update; }, {i, rs.Int(0)}))
                return false;
        }
        return true;
    }

    ImportRun& m_run;
    CompiledWrites m_writes;
    QHash<int, QVector<int>> m_lineTypes;
    // Table 606, read once: the speed-dial allocation of each port.
    KeyedRows m_allocations;
    bool m_allocationsRead = false;
    bool m_allocationsKnown = false;
    // Table 724's port, device and the run's tenant's number, by row; the row of each number.
    QHash<QString, std::optional<StationPort>> m_planRows;
    bool m_planRead = false;
};

}  // namespace

bool IsNumericText(const QString& text)
{
    // Blanks, a sign, digits with an optional point (at least one digit), an optional
    // exponent, blanks. Only ASCII counts: a blank is a space, tab, line feed, vertical tab,
    // form feed or carriage return, a digit 0-9.
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = c + text.size();
    const auto digits = [&] {
        const char16_t* const from = c;
        while (c < end && digit(*c))
            ++c;
        return c > from;
    };
    while (c < end && blank(*c))
        ++c;
    if (c < end && (*c == u'+' || *c == u'-'))
        ++c;
    bool mantissa = digits();
    if (c < end && *c == u'.') {
        ++c;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (c < end && (*c == u'e' || *c == u'E')) {
        ++c;
        if (c < end && (*c == u'+' || *c == u'-'))
            ++c;
        if (!digits())
            return false;
    }
    while (c < end && blank(*c))
        ++c;
    return c == end;
}

int ImportEntryLimit(std::int16_t mmc, int systemKind)
{
    const int k = systemKind;
    const bool small = KindIn(k, 1, 4) || KindIn(k, 30, 33);
    const bool large = KindIn(k, 5, 8) || KindIn(k, 34, 37);
    const bool middle = KindIn(k, 9, 16);
    const bool tiny = KindIn(k, 17, 21);
    switch (mmc) {
    case 707:
        return small || middle ? 249 : large ? 449 : 29;
    case 708:
        return small || middle ? 499 : large ? 999 : 199;
    case 714:
        if (small)
            return 399;
        if (large)
            return 998;
        if (middle)
            return 499;
        return tiny ? 199 : -1;
    case 728:
        if (small)
            return 399;
        if (large)
            return 1499;
        if (middle)
            return 349;
        return tiny ? 199 : -1;
    default:
        return -1;
    }
}

bool WriteImportTable(std::int16_t mmc, ImportRun& run)
{
    run.answer = kAnswerNo;
    run.written = 0;
    run.skipped.clear();
    run.stopped = false;
    if (!run.rows || !gCustomerDb.IsOpen())
        return false;
    if (!gCustomerDb.BeginTransaction())
        return false;
    run.cut.clear();
    Writer writer(run);
    if (writer.Write(mmc) && gCustomerDb.Commit()) {
        // A row cut and then skipped (kept on the user's word, past a limit) was not written.
        for (const SkippedRow& skipped : run.skipped)
            run.cut.removeIf([&skipped](const SkippedRow& cut) { return cut.row == skipped.row; });
        return true;
    }
    gCustomerDb.Rollback();
    return false;
}

}  // namespace tlm

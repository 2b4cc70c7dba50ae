#include "transfer/RecordCodec.h"

#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"
#include "transfer/FieldCodec.h"

#include <QHash>

#include <sqlite3.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tlm {

namespace {

using K = SegmentKind;
constexpr int kSystemInfoTable = 20000;
constexpr int kSystemInfoPasscodeColumn = 4;
constexpr int kMaxEncodedRecords = 32767;

// One transaction around a table's replacement; a savepoint when the caller already holds
// a transaction. Rolled back unless committed.
class TableTransaction {
public:
    explicit TableTransaction(Database& db) : m_db(db)
    {
        m_nested = db.InTransaction();
        m_open = m_nested ? db.Execute(QStringLiteral("SAVEPOINT table_codec")) : db.BeginTransaction();
    }
    ~TableTransaction()
    {
        if (!m_open)
            return;
        if (m_nested) {
            m_db.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_codec"));
            m_db.Execute(QStringLiteral("RELEASE SAVEPOINT table_codec"));
        } else {
            m_db.Rollback();
        }
    }
    bool IsOpen() const { return m_open; }
    bool Commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        if (m_nested)
            return m_db.Execute(QStringLiteral("RELEASE SAVEPOINT table_codec"));
        if (m_db.Commit())
            return true;
        m_db.Rollback();
        return false;
    }

private:
    Database& m_db;
    bool m_nested = false;
    bool m_open = false;
};

// Device of a port of the dial numbering plan: table 9991's, else the port_info range's,
// else none.
class DeviceFill {
public:
    DeviceFill(Database& db, Database& sheetInfo)
    {
        if (db.TableExists(QStringLiteral("9991"))) {
            db.ReadRows(QStringLiteral("SELECT * FROM \"9991\" ORDER BY rowid"), {}, [this](const QueryRow& r) {
                if (r.FieldCount() < 2)
                    return;
                const std::optional<qint64> port = r.IsInteger(0) ? r.Integer(0) : NumberFromValue(r.Value(0));
                if (!port)
                    return;
                // The first row of a port counts.
                if (*port >= 0 && *port < kDensePorts) {
                    const auto index = std::size_t(*port);
                    if (index >= m_dense.size())
                        m_dense.resize(index + 1);
                    if (!m_dense[index].has_value())
                        m_dense[index] = r.Value(1);
                } else if (!m_ports.contains(*port)) {
                    m_ports.insert(*port, r.Value(1));
                }
            });
        }
        const int family = (gSystemKind >= 30 && gSystemKind <= 33) ? 7 : 8;
        if (!sheetInfo.IsOpen())
            return;
        const QStringList names = sheetInfo.ColumnNames(QStringLiteral("port_info"));
        const int start = int(names.indexOf(QStringLiteral("start")));
        const int end = int(names.indexOf(QStringLiteral("end")));
        if (start < 0 || end < 0 || names.size() < 4)
            return;
        sheetInfo.ReadRows(
            QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? AND cabinet < 200) ORDER BY rowid"),
            {family}, [&](const QueryRow& r) {
                const std::optional<qint64> first = NumberFromValue(r.Value(start));
                const std::optional<qint64> last = NumberFromValue(r.Value(end));
                if (first && last)
                    m_ranges.append({*first, *last, r.Value(3)});
            });
    }

    QVariant DeviceOf(const QVariant& portValue) const { return DeviceOfPort(NumberFromValue(portValue)); }

    QVariant DeviceOfPort(const std::optional<qint64>& port) const
    {
        if (port) {
            if (*port >= 0 && std::size_t(*port) < m_dense.size() && m_dense[std::size_t(*port)].has_value())
                return *m_dense[std::size_t(*port)];
            const auto found = m_ports.constFind(*port);
            if (found != m_ports.constEnd())
                return found.value();
            for (const Range& range : m_ranges) {
                if (range.first <= *port && range.last >= *port)
                    return range.type;
            }
        }
        return qlonglong(kUnsetByte);
    }

private:
    struct Range {
        qint64 first;
        qint64 last;
        QVariant type;
    };
    // Devices of the ports 0-65535 by port number, of any other port by the hash.
    static constexpr qint64 kDensePorts = 65536;
    std::vector<std::optional<QVariant>> m_dense;
    QHash<qint64, QVariant> m_ports;
    QVector<Range> m_ranges;
};

// The compiled inserts of one table: one record alone, and a batch of records at once
// (fewer statement runs, the same rows in the same order). Each is compiled when first
// needed and kept until this goes; finalized then.
class InsertStatements {
public:
    // `head`: "INSERT INTO <table> (<columns>)"; `columns` values a record. Without columns
    // every record is a row of defaults.
    InsertStatements(sqlite3* db, QString head, int columns) : m_db(db), m_head(std::move(head)), m_columns(columns)
    {
        if (m_db && columns > 0) {
            const int variables = sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
            m_batch = std::clamp(std::min(variables, kValuesPerBatch) / columns, 1, kRecordsPerBatch);
        }
    }
    ~InsertStatements()
    {
        sqlite3_finalize(m_many);
        sqlite3_finalize(m_one);
    }
    InsertStatements(const InsertStatements&) = delete;
    InsertStatements& operator=(const InsertStatements&) = delete;

    int Columns() const { return m_columns; }
    // Records the batch statement stores at once.
    int Batch() const { return m_batch; }
    // The statement of `rows` records (1 or Batch()); nullptr (reason in Error()) when it
    // can't be compiled.
    sqlite3_stmt* Statement(int rows)
    {
        sqlite3_stmt*& stmt = rows > 1 ? m_many : m_one;
        if (stmt)
            return stmt;
        if (!m_db) {
            m_error = QStringLiteral("database is not open");
            return nullptr;
        }
        QString sql = m_head;
        if (m_columns == 0) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString marks = QStringLiteral("(?");
            marks += QStringLiteral(",?").repeated(m_columns - 1);
            marks += QLatin1Char(')');
            sql += QStringLiteral(" VALUES ") + marks;
            for (int i = 1; i < rows; ++i)
                sql += QLatin1Char(',') + marks;
        }
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        return stmt;
    }
    QString Error() const { return m_error; }
    sqlite3* Handle() const { return m_db; }

private:
    // At most 16 records and 256 values a statement: beyond that, compiling the statement
    // costs more than its fewer runs save (a download compiles each table's statements
    // anew, on the fresh connection of its copy of the file).
    static constexpr int kRecordsPerBatch = 16;
    static constexpr int kValuesPerBatch = 256;

    sqlite3* m_db = nullptr;
    QString m_head;
    int m_columns = 0;
    int m_batch = 1;
    sqlite3_stmt* m_many = nullptr;
    sqlite3_stmt* m_one = nullptr;
    QString m_error;
};

// The inserts of the decoder for the records of one image: batches of records as long as
// whole batches are left, the last few records one by one. The values are bound straight
// from the image (texts as UTF-8, numbers as integers, as Database binds them).
class RecordInsert {
public:
    // `records` records to store in all. everySlotBound: the caller binds every value slot
    // of every record, so that no value is left from the record before: the values are
    // not set to Null first.
    RecordInsert(InsertStatements& statements, int records, bool everySlotBound = false)
        : m_statements(&statements), m_db(statements.Handle()), m_columns(statements.Columns()),
          m_batch(statements.Batch()), m_clearEachBatch(!everySlotBound)
    {
        // Compiling a batch statement costs about as much as running one record alone
        // once per value; a table of fewer records than that goes one by one, unless the
        // batch statement is compiled already.
        if (records < m_batch * m_columns)
            m_batch = 1;
        Expect(records);
    }
    ~RecordInsert()
    {
        // The statements stay compiled; a batch cut short leaves nothing bound or running.
        if (m_many)
            sqlite3_reset(m_many);
        if (m_one)
            sqlite3_reset(m_one);
    }
    RecordInsert(const RecordInsert&) = delete;
    RecordInsert& operator=(const RecordInsert&) = delete;

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }
    // Records each batch statement stores.
    int Batch() const { return m_batch; }

    // The records left to store are `records` from the next one on (between batches):
    // the statements they need are compiled. False (reason in Error()) when one can't be.
    bool Expect(int records)
    {
        m_left = records;
        if (m_batch > 1 && records >= m_batch && !m_many)
            m_many = m_statements->Statement(m_batch);
        if ((m_batch == 1 || records % m_batch != 0) && !m_one)
            m_one = m_statements->Statement(1);
        m_ready = (m_batch == 1 || records < m_batch || m_many) && ((m_batch > 1 && records % m_batch == 0) || m_one);
        if (!m_ready)
            m_error = m_statements->Error();
        return m_ready;
    }

    // Starts the next record, every value Null (unless every slot is bound anyway).
    void NextRecord()
    {
        if (m_inBatch == 0) {
            m_rows = m_left >= m_batch && m_many ? m_batch : 1;
            m_stmt = m_rows > 1 ? m_many : m_one;
            if (m_clearEachBatch)
                sqlite3_clear_bindings(m_stmt);
        }
        m_offset = m_inBatch * m_columns + 1;
    }
    void SetNull(int slot) { Check(sqlite3_bind_null(m_stmt, m_offset + slot)); }
    void SetInteger(int slot, qint64 value) { Check(sqlite3_bind_int64(m_stmt, m_offset + slot, value)); }
    // A text of UTF-8 bytes; no bytes give the empty text, never Null.
    void SetText(int slot, const char* utf8, int bytes)
    {
        Check(sqlite3_bind_text(m_stmt, m_offset + slot, bytes > 0 ? utf8 : "", bytes, SQLITE_TRANSIENT));
    }
    // A text of UTF-8 bytes that stay where they are, unchanged, until the record's batch
    // is stored (the image being decoded): bound without a copy.
    void SetStableText(int slot, const char* utf8, int bytes)
    {
        Check(sqlite3_bind_text(m_stmt, m_offset + slot, bytes > 0 ? utf8 : "", bytes, SQLITE_STATIC));
    }
    void SetText(int slot, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        SetText(slot, utf8.constData(), int(utf8.size()));
    }
    // Any value as Database binds it.
    void SetValue(int slot, const QVariant& value) { Check(BindStatementValue(m_stmt, m_offset + slot, value)); }

    // Ends the record; stores the batch when it is complete. The records stored (0 while
    // the batch fills), -1 (reason in Error()) when a value could not be bound or the rows
    // not stored.
    int EndRecord()
    {
        if (++m_inBatch < m_rows)
            return 0;
        bool ok = !m_bindFailed;
        if (ok) {
            ok = sqlite3_step(m_stmt) == SQLITE_DONE;
            if (!ok)
                m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        }
        sqlite3_reset(m_stmt);
        m_bindFailed = false;
        m_inBatch = 0;
        m_left -= m_rows;
        return ok ? m_rows : -1;
    }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK && !m_bindFailed) {
            m_bindFailed = true;
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        }
    }

    InsertStatements* m_statements = nullptr;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_many = nullptr;  // m_batch records
    sqlite3_stmt* m_one = nullptr;   // one record
    sqlite3_stmt* m_stmt = nullptr;  // the one being filled
    int m_columns = 0;
    int m_batch = 1;
    int m_left = 0;     // records not stored yet
    int m_rows = 1;     // records of the statement being filled
    int m_inBatch = 0;  // records of it filled so far
    int m_offset = 1;   // parameter number of the first value of the record being filled
    bool m_ready = false;
    bool m_bindFailed = false;
    bool m_clearEachBatch = true;
    QString m_error;
};

// One field of a record: where its bytes lie in the record, how they are read or written,
// and the column (encoding) or the value slot of the insert (decoding) it belongs to.
struct FieldStep {
    int column = 0;
    int slot = 0;
    int offset = 0;
    int width = 0;
    SegmentKind kind = SegmentKind::Byte;
};

// The fields of a layout one by one, in the order its segments give them.
QVector<FieldStep> FieldSteps(const RecordLayout& layout)
{
    QVector<FieldStep> steps;
    for (const ResolvedSegment& s : layout.segments) {
        for (int i = 0; i < s.count; ++i) {
            FieldStep step;
            step.column = s.firstColumn + i;
            step.kind = s.kind;
            step.width = s.width;
            switch (s.kind) {
            case K::Word:
                step.offset = s.position + 2 * i;
                break;
            case K::Text:
            case K::TextAsIs:
            case K::GenericText:
                step.offset = s.position;
                break;
            case K::Byte:
            case K::Char:
            case K::CharOrByte:
                step.offset = s.position + i;
                break;
            }
            steps.append(step);
        }
    }
    return steps;
}

// The value of one field of the record at base, as the decoder stores it; Null when it
// lies outside the image.
QVariant DecodedValue(const ImageReader& reader, int base, const FieldStep& step)
{
    std::uint8_t byte = 0;
    std::int16_t word = 0;
    QByteArray bytes;
    switch (step.kind) {
    case K::Byte:
        if (reader.Byte(base + step.offset, &byte))
            return qlonglong(byte);
        break;
    case K::Word:
        if (reader.Word(base + step.offset, &word))
            return qlonglong(word);
        break;
    case K::Char:
    case K::CharOrByte:
        if (reader.Byte(base + step.offset, &byte))
            return DecodeCharByte(byte);
        break;
    case K::Text:
    case K::TextAsIs:
    case K::GenericText:
        if (reader.Bytes(base + step.offset, step.width, &bytes)) {
            const QString text = DecodeTextBytes(bytes);
            if (text.isEmpty())
                return step.kind == K::GenericText ? QVariant() : QVariant(QStringLiteral(""));
            return text;
        }
        break;
    }
    return {};
}

// Binds one field of the record at base to its slot: the text rule on plain text without
// a detour through QString, anything else as DecodedValue gives it.
void BindDecodedField(RecordInsert& insert, const ImageReader& reader, int base, const FieldStep& step)
{
    std::uint8_t byte = 0;
    std::int16_t word = 0;
    switch (step.kind) {
    case K::Byte:
        if (reader.Byte(base + step.offset, &byte))
            insert.SetInteger(step.slot, byte);
        return;
    case K::Word:
        if (reader.Word(base + step.offset, &word))
            insert.SetInteger(step.slot, word);
        return;
    case K::Char:
    case K::CharOrByte:
        if (!reader.Byte(base + step.offset, &byte))
            return;
        if (byte == ' ' || byte == 0xFF) {
            insert.SetStableText(step.slot, "", 0);
            return;
        }
        if (IsPlainTextByte(byte)) {
            insert.SetStableText(step.slot, reader.Span(base + step.offset, 1), 1);
            return;
        }
        break;
    case K::Text:
    case K::TextAsIs:
    case K::GenericText: {
        const char* data = reader.Span(base + step.offset, step.width);
        if (!data)
            return;
        // Blanks and 0xFF around the text taken off; plain text in between as it is.
        const auto blank = [](char c) { return c == ' ' || std::uint8_t(c) == 0xFF; };
        int first = 0;
        int last = step.width;
        while (first < last && blank(data[first]))
            ++first;
        while (last > first && blank(data[last - 1]))
            --last;
        if (first == last) {
            if (step.kind == K::GenericText)
                insert.SetNull(step.slot);
            else
                insert.SetStableText(step.slot, "", 0);
            return;
        }
        char text[256];
        bool plain = last - first <= int(sizeof text);
        bool asInImage = true;  // no 0xFF within: the image's own bytes are the text
        for (int i = first; i < last && plain; ++i) {
            const auto c = std::uint8_t(data[i]);
            plain = IsPlainTextByte(c) || c == 0xFF;
            asInImage = asInImage && c != 0xFF;
            text[i - first] = c == 0xFF ? ' ' : char(c);
        }
        if (plain && asInImage) {
            insert.SetStableText(step.slot, data + first, last - first);
            return;
        }
        if (plain) {
            insert.SetText(step.slot, text, last - first);
            return;
        }
        break;
    }
    }
    insert.SetValue(step.slot, DecodedValue(reader, base, step));
}

// The byte of a one-character column sent by the byte rule: a stored number 0-255 as
// itself, an empty text as unset, a character (a digit too) as its code, so that what the
// decoder made of a byte goes back as that byte.
std::optional<std::uint8_t> EncodeCharOrByte(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return kUnsetByte;
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return EncodeByteValue(value);
    const QString text = TrimBlanks(value.toString());
    if (text.isEmpty())
        return kUnsetByte;
    const QByteArray bytes = ToLegacyBytes(text);
    if (bytes.size() == 1)
        return std::uint8_t(bytes.at(0));
    return std::nullopt;
}

}  // namespace

QString RecordLayoutProblem(const DictionaryRow& row, CodecDirection direction, int dbVersion)
{
    if (row.mmcNo <= 0 || row.mmcNo > 32767)
        return QStringLiteral("table number %1").arg(row.mmcNo);
    QString problem = DictionaryRowProblem(row);
    if (!problem.isEmpty())
        return problem;
    const RecordLayout layout = ResolveRecordLayout(row, direction, dbVersion);
    if (layout.extent > row.recordLength || layout.stride > row.recordLength || layout.stride <= 0)
        return QStringLiteral("the record layout takes %1 bytes, the record length is %2")
            .arg(std::max(layout.extent, layout.stride))
            .arg(row.recordLength);
    if (direction == CodecDirection::Encode && row.recordLength > 255)
        return QStringLiteral("record length %1 is over 255").arg(row.recordLength);
    return {};
}

namespace {
// Whether a plan made for row a at version va serves row b at version vb: the same table,
// fields, sizes and record length at the same version.
bool SamePlanOf(const DictionaryRow& a, int va, const DictionaryRow& b, int vb)
{
    return va == vb && a.mmcNo == b.mmcNo && a.fieldsCount == b.fieldsCount && a.recordLength == b.recordLength
           && a.fieldSizes == b.fieldSizes;
}
}  // namespace

// What the decoding of one table needs before its first record, for one dictionary row
// and data version.
struct TableDecoder::Plan {
    DictionaryRow row;
    int dbVersion = 0;
    RecordLayout layout;
    // The fields of a record, each with its value slot of the insert.
    QVector<FieldStep> steps;
    // Table 724: the value slot of the device column and the step of the port (-1: none).
    int deviceSlot = -1;
    int portStep = -1;
    QString table;  // emptied whole before the records go in
    std::unique_ptr<InsertStatements> inserts;

    bool Fits(const DictionaryRow& other, int version) const { return SamePlanOf(row, dbVersion, other, version); }
};

TableDecoder::TableDecoder(Database& db, Database& sheetInfo) : m_db(db), m_sheetInfo(sheetInfo) {}

namespace {
// Column lists of tables by the statement that made the table. The statement alone gives a
// table's columns (SQLite rewrites it on every change of them), so a list read once serves
// every table made by the same text, in any file and through any connection: a download
// reads the same tables' columns into a fresh copy of the file at every run.
class ColumnsByCreateText {
public:
    static std::optional<QStringList> Find(const QByteArray& createText)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        const auto found = Lists().constFind(createText);
        if (found == Lists().constEnd())
            return std::nullopt;
        return found.value();
    }
    static void Keep(const QByteArray& createText, const QStringList& columns)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (Lists().size() >= kMostKept)
            Lists().clear();
        Lists().insert(createText, columns);
    }

private:
    // A few versions of every table of a file.
    static constexpr qsizetype kMostKept = 4096;
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QHash<QByteArray, QStringList>& Lists()
    {
        static QHash<QByteArray, QStringList> lists;
        return lists;
    }
};

// What a table's plan holds besides its statements: the layout, the fields and their value
// slots, and the head of its inserts. It follows from the table's create text, the
// dictionary row and the data version alone, so a download, which decodes the same tables
// into a fresh copy of the file at every run, makes it once for the process.
struct PlanShape {
    RecordLayout layout;
    QVector<FieldStep> steps;
    int deviceSlot = -1;
    int portStep = -1;
    QString head;  // "INSERT INTO <table>", with "(<columns>)" unless every column in order
    int columns = 0;
};

class PlanShapes {
public:
    static std::shared_ptr<const PlanShape> Find(const QByteArray& createText, const DictionaryRow& row, int version)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        const auto found = Shapes().constFind(createText);
        if (found == Shapes().constEnd())
            return nullptr;
        for (const Kept& kept : found.value()) {
            if (SamePlanOf(kept.row, kept.version, row, version))
                return kept.shape;
        }
        return nullptr;
    }
    static void Keep(const QByteArray& createText, const DictionaryRow& row, int version,
                     std::shared_ptr<const PlanShape> shape)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (Shapes().size() >= kMostKept)
            Shapes().clear();
        Shapes()[createText].append(Kept{row, version, std::move(shape)});
    }

private:
    struct Kept {
        DictionaryRow row;
        int version = 0;
        std::shared_ptr<const PlanShape> shape;
    };
    static constexpr qsizetype kMostKept = 4096;
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QHash<QByteArray, QVector<Kept>>& Shapes()
    {
        static QHash<QByteArray, QVector<Kept>> shapes;
        return shapes;
    }
};
}  // namespace

const QByteArray* TableDecoder::CreateText(const QString& table)
{
    // A decoder of one table asks the connection: reading every table's statement pays
    // from the second table on.
    if (!m_createTexts && m_columnsAsked++ == 0)
        return nullptr;
    if (!m_createTexts) {
        m_createTexts.emplace();
        sqlite3_stmt* stmt = nullptr;
        if (m_db.Handle()
            && sqlite3_prepare_v2(m_db.Handle(), "SELECT name, sql FROM sqlite_schema WHERE type = 'table'", -1, &stmt,
                                  nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                if (name && sql)
                    m_createTexts->insert(QByteArray(name, sqlite3_column_bytes(stmt, 0)),
                                          QByteArray(sql, sqlite3_column_bytes(stmt, 1)));
            }
        }
        sqlite3_finalize(stmt);
    }
    // A name the schema holds in another spelling is looked up by the connection.
    const auto text = m_createTexts->constFind(table.toUtf8());
    return text == m_createTexts->constEnd() ? nullptr : &text.value();
}

QStringList TableDecoder::ColumnsOf(const QString& table, const QByteArray* createText)
{
    if (!createText)
        return m_db.ColumnNames(table);
    if (std::optional<QStringList> known = ColumnsByCreateText::Find(*createText))
        return *std::move(known);
    const QStringList columns = m_db.ColumnNames(table);
    if (!columns.isEmpty())
        ColumnsByCreateText::Keep(*createText, columns);
    return columns;
}

TableDecoder::~TableDecoder() = default;

namespace {
// Why no table can be decoded by the row at that version ("" when it can).
CodecOutcome PlanRowProblem(const DictionaryRow& row, int dbVersion)
{
    using Error = CodecOutcome::Error;
    CodecOutcome outcome;
    if (row.mmcNo == kSystemInfoTable) {
        // The reply is one record of as many bytes as it has; its fields as far as they
        // fit within it.
        if (row.recordLength < 1 || row.SizesTotal() > row.recordLength) {
            outcome.error = Error::BadDictionaryRow;
            outcome.detail = QStringLiteral("field sizes add up to %1, the reply has %2 bytes")
                                 .arg(row.SizesTotal())
                                 .arg(row.recordLength);
        }
        return outcome;
    }
    outcome.detail = RecordLayoutProblem(row, CodecDirection::Decode, dbVersion);
    if (!outcome.detail.isEmpty())
        outcome.error = Error::BadDictionaryRow;
    return outcome;
}

// The shape of the plan of a sound row for the table of those columns (in table order).
std::shared_ptr<const PlanShape> MakePlanShape(const DictionaryRow& row, int dbVersion, const QString& table,
                                               const QStringList& columnNames)
{
    auto shape = std::make_shared<PlanShape>();
    const bool systemInfo = row.mmcNo == kSystemInfoTable;
    const int columnCount = int(columnNames.size());
    shape->layout = ResolveRecordLayout(row, CodecDirection::Decode, dbVersion);

    // The columns written: those of the layout that the table has, the device of 724, never
    // the system's passcode. Each gets a slot of the insert, in the order first met.
    QVector<int> columns;
    for (FieldStep step : FieldSteps(shape->layout)) {
        if (step.column >= columnCount || (systemInfo && step.column == kSystemInfoPasscodeColumn))
            continue;
        step.slot = int(columns.indexOf(step.column));
        if (step.slot < 0) {
            step.slot = int(columns.size());
            columns.append(step.column);
        }
        shape->steps.append(step);
    }
    const int deviceColumn = 1;
    if (shape->layout.fillDevices && columnCount > deviceColumn && !columns.contains(deviceColumn))
        columns.append(deviceColumn);
    // Every column of the table in table order goes without the list of names, which
    // SQLite would otherwise look up one by one among the table's columns.
    bool everyColumnInOrder = columns.size() == columnCount;
    for (int i = 0; i < columns.size() && everyColumnInOrder; ++i)
        everyColumnInOrder = columns.at(i) == i;
    shape->head = QStringLiteral("INSERT INTO %1").arg(Database::QuoteIdentifier(table));
    if (!columns.isEmpty() && !everyColumnInOrder) {
        QStringList quoted;
        for (int column : std::as_const(columns))
            quoted.append(Database::QuoteIdentifier(columnNames.at(column)));
        shape->head += QStringLiteral(" (%1)").arg(quoted.join(QLatin1Char(',')));
    }
    shape->columns = int(columns.size());

    // Table 724: the device of each record follows its port (the last field of column 0).
    if (shape->layout.fillDevices) {
        shape->deviceSlot = int(columns.indexOf(deviceColumn));
        for (int i = 0; i < shape->steps.size(); ++i) {
            if (shape->steps.at(i).column == 0)
                shape->portStep = i;
        }
    }
    return shape;
}
}  // namespace

CodecOutcome TableDecoder::MakePlan(const DictionaryRow& row, int dbVersion, std::unique_ptr<Plan>* made)
{
    const QString table = row.TableName();
    const QByteArray* createText = CreateText(table);
    // A shape is kept only for a sound row.
    std::shared_ptr<const PlanShape> shape = createText ? PlanShapes::Find(*createText, row, dbVersion) : nullptr;
    CodecOutcome outcome;
    if (!shape) {
        outcome = PlanRowProblem(row, dbVersion);
        if (!outcome.Ok())
            return outcome;
        const QStringList columnNames = ColumnsOf(table, createText);
        if (columnNames.isEmpty()) {
            outcome.error = CodecOutcome::Error::NoTable;
            outcome.detail = QStringLiteral("no table %1").arg(table);
            return outcome;
        }
        shape = MakePlanShape(row, dbVersion, table, columnNames);
        if (createText)
            PlanShapes::Keep(*createText, row, dbVersion, shape);
    }
    auto plan = std::make_unique<Plan>();
    plan->row = row;
    plan->dbVersion = dbVersion;
    plan->layout = shape->layout;
    plan->steps = shape->steps;
    plan->deviceSlot = shape->deviceSlot;
    plan->portStep = shape->portStep;
    plan->table = table;
    plan->inserts = std::make_unique<InsertStatements>(m_db.Handle(), shape->head, shape->columns);
    *made = std::move(plan);
    return outcome;
}

// What a decoding in steps holds between its steps.
struct TableDecoding::State {
    State() : reader(image) {}

    // Ends the decoding: the inserts left, then the table's replacement committed (or, on
    // failure, rolled back: the table keeps its rows).
    void End(bool commit, Database& db)
    {
        insert.reset();
        if (commit && !transaction->Commit()) {
            outcome.error = CodecOutcome::Error::DatabaseError;
            outcome.detail = db.LastError();
            outcome.records = 0;
        }
        transaction.reset();
        done = true;
    }

    // The records that lie whole in the image: Int(size / record length), and only as far
    // as the layout's bytes of a record fit.
    int WholeRecords() const
    {
        const RecordLayout& layout = plan->layout;
        const int size = int(image.size());
        if (size < layout.extent)
            return 0;
        const int count = size / recordLength;
        return layout.stride > 0 ? std::min(count, (size - layout.extent) / layout.stride + 1) : count;
    }

    // Stores the records up to end (not included); false, with the decoding ended and its
    // table's rows kept, when they can't be stored.
    bool StoreUpTo(int end)
    {
        const RecordLayout& layout = plan->layout;
        const QVector<FieldStep>& steps = plan->steps;
        for (; next < end; ++next) {
            const int base = next * layout.stride;
            insert->NextRecord();
            for (const FieldStep& step : steps)
                BindDecodedField(*insert, reader, base, step);
            if (devices) {
                const FieldStep& port = steps.at(plan->portStep);
                std::int16_t word = 0;
                std::uint8_t byte = 0;
                if (port.kind == K::Word && reader.Word(base + port.offset, &word))
                    insert->SetValue(plan->deviceSlot, devices->DeviceOfPort(word));
                else if (port.kind == K::Byte && reader.Byte(base + port.offset, &byte))
                    insert->SetValue(plan->deviceSlot, devices->DeviceOfPort(byte));
                else
                    insert->SetValue(plan->deviceSlot, devices->DeviceOf(DecodedValue(reader, base, port)));
            }
            const int stored = insert->EndRecord();
            if (stored < 0) {
                Fail(insert->Error());
                return false;
            }
            outcome.records += stored;
        }
        return true;
    }

    void Fail(const QString& detail)
    {
        outcome.error = CodecOutcome::Error::DatabaseError;
        outcome.detail = detail;
        outcome.records = 0;
        End(false, *db);
    }

    Database* db = nullptr;
    std::shared_ptr<const TableDecoder::Plan> plan;
    int recordLength = 1;
    QByteArray image;
    const ImageReader reader;  // reads image
    // The devices of 724 as table 9991 held them when the decoding began.
    std::optional<DeviceFill> devices;
    // Every field of a counted record lies within the image, so each step binds its slot;
    // only the device slot of 724 without a port to follow is left to Null.
    bool everySlotBound = false;
    std::optional<TableTransaction> transaction;
    std::optional<RecordInsert> insert;
    bool growing = false;  // the image may still grow (Complete not called yet)
    int recordCount = 0;
    int next = 0;  // the next record to store
    CodecOutcome outcome;
    bool done = false;
};

TableDecoding::TableDecoding(std::unique_ptr<State> state) : m_state(std::move(state)) {}

TableDecoding::~TableDecoding()
{
    // Cut short: the inserts first, then the savepoint rolled back.
    if (m_state) {
        m_state->insert.reset();
        m_state->transaction.reset();
    }
}

bool TableDecoding::Done() const
{
    return m_state->done;
}

int TableDecoding::ValuesPerRecord() const
{
    return m_state->plan ? std::max(1, int(m_state->plan->steps.size())) : 1;
}

const CodecOutcome& TableDecoding::Outcome() const
{
    return m_state->outcome;
}

void TableDecoding::Step(int records)
{
    State& s = *m_state;
    if (s.done || s.growing)
        return;
    const int end = records < 0 ? s.recordCount : std::min(s.recordCount, s.next + records);
    if (s.StoreUpTo(end) && s.next >= s.recordCount)
        s.End(true, *s.db);
}

int TableDecoding::Grow(const QByteArray& image, int records)
{
    State& s = *m_state;
    if (s.done || !s.growing || image.size() < s.image.size())
        return 0;
    s.image = image;
    const int whole = s.WholeRecords();
    if (!s.insert) {
        // The inserts start once the image holds as many records as make a whole image go
        // in batches, so that the records go in the same batches as they would from it.
        InsertStatements& statements = *s.plan->inserts;
        const int batch = statements.Batch();
        if (whole < batch * statements.Columns() || whole < batch)
            return 0;
        s.insert.emplace(statements, whole / batch * batch, s.everySlotBound);
        if (!s.insert->IsReady()) {
            s.Fail(s.insert->Error());
            return 0;
        }
    }
    const int batch = s.insert->Batch();
    const int count = std::min(whole - s.next, std::max(records, batch)) / batch * batch;
    if (count <= 0 || !s.insert->Expect(count)) {
        if (!s.insert->IsReady())
            s.Fail(s.insert->Error());
        return 0;
    }
    const int before = s.next;
    s.StoreUpTo(s.next + count);
    return s.next - before;
}

void TableDecoding::Complete(const QByteArray& image)
{
    State& s = *m_state;
    if (s.done || !s.growing)
        return;
    s.growing = false;
    s.image = image;
    s.recordCount = s.WholeRecords();
    if (s.recordCount < s.next) {
        s.Fail(QStringLiteral("the image is shorter than the records stored"));
        return;
    }
    if (!s.insert)
        s.insert.emplace(*s.plan->inserts, s.recordCount, s.everySlotBound);
    else
        s.insert->Expect(s.recordCount - s.next);
    if (!s.insert->IsReady())
        s.Fail(s.insert->Error());
}

bool TableDecoding::Growing() const
{
    return !m_state->done && m_state->growing;
}

std::unique_ptr<TableDecoding> TableDecoder::BeginGrowing(const DictionaryRow& row, int dbVersion)
{
    using Error = CodecOutcome::Error;
    auto state = std::make_unique<TableDecoding::State>();
    TableDecoding::State& s = *state;
    s.db = &m_db;
    s.recordLength = std::max(1, row.recordLength);
    std::shared_ptr<Plan>& plan = m_plans[row.mmcNo];
    if (!plan || !plan->Fits(row, dbVersion)) {
        plan.reset();
        std::unique_ptr<Plan> made;
        s.outcome = MakePlan(row, dbVersion, &made);
        if (!s.outcome.Ok()) {
            s.done = true;
            return std::unique_ptr<TableDecoding>(new TableDecoding(std::move(state)));
        }
        plan = std::move(made);
    }
    s.plan = plan;

    if (plan->deviceSlot >= 0 && plan->portStep >= 0)
        s.devices.emplace(m_db, m_sheetInfo);
    s.everySlotBound = plan->deviceSlot < 0 || s.devices.has_value();

    s.transaction.emplace(m_db);
    // The table's old rows go at once (counted as written, as a DELETE of each row would).
    if (!s.transaction->IsOpen() || !m_db.DeleteAllRowsAtOnce(plan->table)) {
        s.outcome.error = Error::DatabaseError;
        s.outcome.detail = s.transaction->IsOpen() ? QString::fromUtf8(sqlite3_errmsg(m_db.Handle())) : m_db.LastError();
        s.End(false, m_db);
        return std::unique_ptr<TableDecoding>(new TableDecoding(std::move(state)));
    }
    s.growing = true;
    return std::unique_ptr<TableDecoding>(new TableDecoding(std::move(state)));
}

std::unique_ptr<TableDecoding> TableDecoder::Begin(const DictionaryRow& row, const QByteArray& image, int dbVersion)
{
    std::unique_ptr<TableDecoding> decoding = BeginGrowing(row, dbVersion);
    decoding->Complete(image);
    return decoding;
}

CodecOutcome TableDecoder::Decode(const DictionaryRow& row, const QByteArray& image, int dbVersion)
{
    const std::unique_ptr<TableDecoding> decoding = Begin(row, image, dbVersion);
    decoding->Step(-1);
    return decoding->Outcome();
}

CodecOutcome DecodeRecords(Database& db, Database& sheetInfo, const DictionaryRow& row,
                           const QByteArray& image, int dbVersion)
{
    TableDecoder decoder(db, sheetInfo);
    return decoder.Decode(row, image, dbVersion);
}

QString RecordOrderSql(int mmcNo)
{
    const QString table = Database::QuoteIdentifier(QString::number(mmcNo));
    switch (mmcNo) {
    case 606:
    case 724:
        return QStringLiteral("SELECT * FROM %1 ORDER BY port_no").arg(table);
    case 714:
        return QStringLiteral("SELECT * FROM %1 ORDER BY tenant_no,entry_no").arg(table);
    case 8455:
        return QStringLiteral("SELECT * FROM %1 ORDER BY item_no DESC,wbs_no DESC").arg(table);
    case 997:
        return QStringLiteral("SELECT * FROM %1 WHERE (item = ? AND clear = 1) ORDER BY \"index\"").arg(table);
    default:
        return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table);
    }
}

CodecOutcome EncodeRecords(Database& db, const DictionaryRow& row, int dbVersion, int logItem,
                           QByteArray* image)
{
    using Error = CodecOutcome::Error;
    CodecOutcome outcome;
    image->clear();
    outcome.detail = RecordLayoutProblem(row, CodecDirection::Encode, dbVersion);
    if (!outcome.detail.isEmpty()) {
        outcome.error = Error::BadDictionaryRow;
        return outcome;
    }
    const RecordLayout layout = ResolveRecordLayout(row, CodecDirection::Encode, dbVersion);
    const QVector<FieldStep> steps = FieldSteps(layout);
    const int length = row.recordLength;
    const SqlParams params = row.mmcNo == 997 ? SqlParams{logItem} : SqlParams{};

    QByteArray out;
    const bool read = db.ReadRows(RecordOrderSql(row.mmcNo), params, [&](const QueryRow& r) {
        if (!outcome.Ok())
            return;
        if (outcome.records >= kMaxEncodedRecords) {
            outcome.error = Error::TooManyRecords;
            return;
        }
        const int base = int(out.size());
        out.append(length, '\0');
        ImageWriter writer(out);
        const int fields = r.FieldCount();
        for (const FieldStep& step : steps) {
            const int column = step.column;
            if (column >= fields)
                continue;  // a column the table lacks leaves its bytes 0
            const int at = base + step.offset;
            // Whole numbers and Null straight from the row; any other value by the rules.
            const bool isNull = r.IsNull(column);
            const bool isInteger = !isNull && r.IsInteger(column);
            const qint64 number = isInteger ? r.Integer(column) : 0;
            bool fits = true;
            switch (step.kind) {
            case K::Byte:
                if (isNull || (isInteger && number >= 0 && number <= 255)) {
                    writer.Byte(at, isNull ? kUnsetByte : std::uint8_t(number));
                } else if (const std::optional<std::uint8_t> byte = EncodeByteValue(r.Value(column))) {
                    writer.Byte(at, *byte);
                } else {
                    fits = false;
                }
                break;
            case K::Word:
                if (isNull || (isInteger && number >= 0 && number <= 32767)) {
                    writer.Word(at, isNull ? std::uint16_t(0xFFFF) : std::uint16_t(number));
                } else if (const std::optional<std::uint16_t> word = EncodeWordValue(r.Value(column))) {
                    writer.Word(at, *word);
                } else {
                    fits = false;
                }
                break;
            case K::Char:
            case K::CharOrByte:
                if (isNull || (isInteger && number >= 0 && number <= 255)) {
                    writer.Byte(at, isNull ? kUnsetByte : std::uint8_t(number));
                } else if (const std::optional<std::uint8_t> byte = EncodeCharOrByte(r.Value(column))) {
                    writer.Byte(at, *byte);
                } else {
                    fits = false;
                }
                break;
            case K::Text:
            case K::TextAsIs:
            case K::GenericText:
                writer.Bytes(at, EncodeTextBytes(isNull ? QString() : r.Text(column), step.width,
                                                 step.kind == K::TextAsIs));
                break;
            }
            if (!fits) {
                // The first value that doesn't fit its field stops the encoding.
                outcome.error = Error::ValueOutOfRange;
                outcome.record = outcome.records;
                outcome.column = column;
                outcome.detail = r.Value(column).toString();
                return;
            }
        }
        ++outcome.records;
    });
    if (!read && outcome.Ok()) {
        // A missing table is told apart only when the read fails.
        outcome.detail = db.LastError();
        outcome.error = Error::DatabaseError;
        if (!db.TableExists(row.TableName())) {
            outcome.error = Error::NoTable;
            outcome.detail = QStringLiteral("no table %1").arg(row.mmcNo);
        }
    }
    if (!outcome.Ok()) {
        if (outcome.error != Error::ValueOutOfRange)
            outcome.records = 0;
        return outcome;
    }
    *image = out;
    return outcome;
}

std::int16_t DbVersionFromSystemValue(int value)
{
    if (value <= 133)
        return 200;
    if (value >= 154)
        return 306;
    static const std::int16_t kVersions[] = {
        201, 202, 205, 206, 208, 209, 212, 213,  // 134-141
        214, 214, 214, 214,                      // 142-145
        220, 220,                                // 146-147
        300, 302, 303, 303, 304, 305,            // 148-153
    };
    return kVersions[value - 134];
}

}  // namespace tlm

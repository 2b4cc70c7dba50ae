#include "transfer/RecordCodec.h"

#include "app/mduLogic.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"
#include "transfer/FieldCodec.h"

#include <QHash>

#include <optional>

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
                const std::optional<qint64> port = NumberFromValue(r.Value(0));
                if (port && !m_ports.contains(*port))
                    m_ports.insert(*port, r.Value(1));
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

    QVariant DeviceOf(const QVariant& portValue) const
    {
        if (const std::optional<qint64> port = NumberFromValue(portValue)) {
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
    QHash<qint64, QVariant> m_ports;
    QVector<Range> m_ranges;
};

// The byte of a one-character column sent by the byte rule: a number 0-255 as itself, an
// empty text as unset, any other single character as its code.
std::optional<std::uint8_t> EncodeCharOrByte(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return kUnsetByte;
    if (const std::optional<std::uint8_t> byte = EncodeByteValue(value))
        return byte;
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

CodecOutcome DecodeRecords(Database& db, Database& sheetInfo, const DictionaryRow& row,
                           const QByteArray& image, int dbVersion)
{
    using Error = CodecOutcome::Error;
    CodecOutcome outcome;
    const bool systemInfo = row.mmcNo == kSystemInfoTable;
    if (systemInfo) {
        // The reply is one record of as many bytes as it has; its fields as far as they
        // fit within it.
        if (row.recordLength < 1 || row.SizesTotal() > row.recordLength) {
            outcome.error = Error::BadDictionaryRow;
            outcome.detail = QStringLiteral("field sizes add up to %1, the reply has %2 bytes")
                                 .arg(row.SizesTotal())
                                 .arg(row.recordLength);
            return outcome;
        }
    } else {
        outcome.detail = RecordLayoutProblem(row, CodecDirection::Decode, dbVersion);
        if (!outcome.detail.isEmpty()) {
            outcome.error = Error::BadDictionaryRow;
            return outcome;
        }
    }

    const QString table = row.TableName();
    const QStringList columnNames = db.ColumnNames(table);
    if (columnNames.isEmpty()) {
        outcome.error = Error::NoTable;
        outcome.detail = QStringLiteral("no table %1").arg(table);
        return outcome;
    }
    const int columnCount = int(columnNames.size());
    const RecordLayout layout = ResolveRecordLayout(row, CodecDirection::Decode, dbVersion);

    // The columns written: those of the layout that the table has, the device of 724, never
    // the system's passcode.
    QVector<int> columns;
    for (int column : LayoutColumns(layout)) {
        if (column < columnCount && !(systemInfo && column == kSystemInfoPasscodeColumn))
            columns.append(column);
    }
    const int deviceColumn = 1;
    if (layout.fillDevices && columnCount > deviceColumn && !columns.contains(deviceColumn))
        columns.append(deviceColumn);
    QHash<int, int> slotOfColumn;
    QStringList quoted;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        slotOfColumn.insert(columns.at(i), i);
        quoted.append(Database::QuoteIdentifier(columnNames.at(columns.at(i))));
        marks.append(QStringLiteral("?"));
    }
    const QString quotedTable = Database::QuoteIdentifier(table);
    const QString insert =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedTable, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));

    std::optional<DeviceFill> devices;
    if (layout.fillDevices)
        devices.emplace(db, sheetInfo);

    TableTransaction transaction(db);
    if (!transaction.IsOpen() || !db.Execute(QStringLiteral("DELETE FROM %1").arg(quotedTable))) {
        outcome.error = Error::DatabaseError;
        outcome.detail = db.LastError();
        return outcome;
    }

    const ImageReader reader(image);
    const int recordCount = int(image.size() / row.recordLength);
    SqlParams values(columns.size());
    for (int k = 0; k < recordCount; ++k) {
        const int base = k * layout.stride;
        if (!reader.Fits(base, layout.extent))
            break;  // a record is decoded only when it lies whole in the image
        values.fill(QVariant());
        for (const ResolvedSegment& s : layout.segments) {
            for (int i = 0; i < s.count; ++i) {
                const auto slot = slotOfColumn.constFind(s.firstColumn + i);
                if (slot == slotOfColumn.constEnd())
                    continue;
                QVariant& value = values[slot.value()];
                std::uint8_t byte = 0;
                std::int16_t word = 0;
                QByteArray bytes;
                switch (s.kind) {
                case K::Byte:
                    if (reader.Byte(base + s.position + i, &byte))
                        value = qlonglong(byte);
                    break;
                case K::Word:
                    if (reader.Word(base + s.position + 2 * i, &word))
                        value = qlonglong(word);
                    break;
                case K::Char:
                case K::CharOrByte:
                    if (reader.Byte(base + s.position + i, &byte))
                        value = DecodeCharByte(byte);
                    break;
                case K::Text:
                case K::TextAsIs:
                case K::GenericText:
                    if (reader.Bytes(base + s.position, s.width, &bytes)) {
                        const QString text = DecodeTextBytes(bytes);
                        if (text.isEmpty())
                            value = s.kind == K::GenericText ? QVariant() : QVariant(QStringLiteral(""));
                        else
                            value = text;
                    }
                    break;
                }
            }
        }
        if (devices) {
            const auto slot = slotOfColumn.constFind(deviceColumn);
            const auto port = slotOfColumn.constFind(0);
            if (slot != slotOfColumn.constEnd() && port != slotOfColumn.constEnd())
                values[slot.value()] = devices->DeviceOf(values.at(port.value()));
        }
        if (!db.Execute(insert, values)) {
            outcome.error = Error::DatabaseError;
            outcome.detail = db.LastError();
            return outcome;
        }
        ++outcome.records;
    }
    if (!transaction.Commit()) {
        outcome.error = Error::DatabaseError;
        outcome.detail = db.LastError();
        outcome.records = 0;
    }
    return outcome;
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
    if (!db.TableExists(row.TableName())) {
        outcome.error = Error::NoTable;
        outcome.detail = QStringLiteral("no table %1").arg(row.mmcNo);
        return outcome;
    }
    const RecordLayout layout = ResolveRecordLayout(row, CodecDirection::Encode, dbVersion);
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
        out.append(QByteArray(length, '\0'));
        ImageWriter writer(out);
        const int fields = r.FieldCount();
        const auto fail = [&](int column) {
            outcome.error = Error::ValueOutOfRange;
            outcome.record = outcome.records;
            outcome.column = column;
            outcome.detail = r.Value(column).toString();
        };
        for (const ResolvedSegment& s : layout.segments) {
            for (int i = 0; i < s.count && outcome.Ok(); ++i) {
                const int column = s.firstColumn + i;
                if (column >= fields)
                    continue;  // a column the table lacks leaves its bytes 0
                const QVariant value = r.Value(column);
                switch (s.kind) {
                case K::Byte: {
                    const std::optional<std::uint8_t> byte = EncodeByteValue(value);
                    if (!byte)
                        fail(column);
                    else
                        writer.Byte(base + s.position + i, *byte);
                    break;
                }
                case K::Word: {
                    const std::optional<std::uint16_t> word = EncodeWordValue(value);
                    if (!word)
                        fail(column);
                    else
                        writer.Word(base + s.position + 2 * i, *word);
                    break;
                }
                case K::Char:
                case K::CharOrByte: {
                    const std::optional<std::uint8_t> byte = EncodeCharOrByte(value);
                    if (!byte)
                        fail(column);
                    else
                        writer.Byte(base + s.position + i, *byte);
                    break;
                }
                case K::Text:
                case K::TextAsIs:
                case K::GenericText:
                    writer.Bytes(base + s.position, EncodeTextBytes(value, s.width, s.kind == K::TextAsIs));
                    break;
                }
            }
        }
        if (outcome.Ok())
            ++outcome.records;
    });
    if (!read && outcome.Ok()) {
        outcome.error = Error::DatabaseError;
        outcome.detail = db.LastError();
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

// The legacy .xls reader: the "Workbook" stream of a compound document (CfbFile.h) holds
// BIFF8 records: four bytes of type and length, then the data. The stream opens with the
// workbook globals (the sheet list, the shared strings, up to their end record), followed
// by one substream per sheet, each from its own BOF record to its EOF record; a range is
// read in one pass over its sheet's records, keeping the cells it holds.
//
// Only BIFF8 (the format of 1997 onwards) is read; the older ones and encrypted files are
// refused. Every length is checked against the record and every record against the
// stream.
//
// Strings of one byte per character are UTF-16 with the high byte left out, so Latin-1
// whatever the CODEPAGE record says. A date is a number cell holding its serial in the
// workbook's own date system, which is how it reads: the DATEMODE record changes nothing.

#include "tools/import/CfbFile.h"
#include "tools/import/WorkbookReader.h"

#include <QFile>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

namespace tlm {

namespace {

// The whole file is read into memory; no workbook the import reads comes near this.
constexpr qint64 kMaxFileBytes = 32LL * 1024 * 1024;

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBofGlobals = 0x0005;
constexpr quint16 kBofWorksheet = 0x0010;

enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kBof = 0x0809,
};

struct Record {
    quint16 type = 0;
    QByteArrayView data;
};

// Walks the records of a stream from an offset.
class RecordCursor {
public:
    RecordCursor(const QByteArray& stream, qsizetype offset) : m_stream(&stream), m_at(offset) {}

    // The next record; false at the end of the stream and for a record that runs past it.
    bool Next(Record* record)
    {
        if (m_at < 0 || m_at + 4 > m_stream->size())
            return false;
        const quint16 type = qFromLittleEndian<quint16>(m_stream->constData() + m_at);
        const quint16 length = qFromLittleEndian<quint16>(m_stream->constData() + m_at + 2);
        if (m_at + 4 + length > m_stream->size())
            return false;
        record->type = type;
        record->data = QByteArrayView(m_stream->constData() + m_at + 4, length);
        m_at += 4 + length;
        return true;
    }

    qsizetype Offset() const { return m_at; }

    // The record after a CONTINUE-split one, when it is a CONTINUE: taken and true.
    bool NextContinue(Record* record)
    {
        RecordCursor ahead = *this;
        if (!ahead.Next(record) || record->type != kContinue)
            return false;
        *this = ahead;
        return true;
    }

private:
    const QByteArray* m_stream;
    qsizetype m_at;
};

// Reads the data of a record and of the CONTINUE records after it as one sequence. Numbers
// run on from one record into the next; the characters of a string that run on begin the
// next record with a byte whose bit 0 tells their width anew.
class SegmentReader {
public:
    explicit SegmentReader(QVector<QByteArrayView> segments) : m_segments(std::move(segments)) {}

    bool AtEnd()
    {
        SkipExhausted();
        return m_index >= m_segments.size();
    }

    bool ReadBytes(int count, char* out)
    {
        for (int i = 0; i < count; ++i) {
            SkipExhausted();
            if (m_index >= m_segments.size())
                return false;
            out[i] = m_segments[m_index][m_at++];
        }
        return true;
    }

    template <typename T>
    bool Read(T* value)
    {
        char bytes[sizeof(T)];
        if (!ReadBytes(sizeof(T), bytes))
            return false;
        *value = qFromLittleEndian<T>(bytes);
        return true;
    }

    bool Skip(qint64 count)
    {
        while (count > 0) {
            SkipExhausted();
            if (m_index >= m_segments.size())
                return false;
            const qint64 step = std::min<qint64>(count, m_segments[m_index].size() - m_at);
            m_at += step;
            count -= step;
        }
        return true;
    }

    // Characters, one byte each (UTF-16 without its high byte, so Latin-1) or two.
    bool ReadChars(int count, bool wide, QString* out)
    {
        while (count > 0) {
            if (m_index >= m_segments.size())
                return false;
            if (m_at >= m_segments[m_index].size()) {
                if (++m_index >= m_segments.size() || m_segments[m_index].isEmpty())
                    return false;
                wide = (m_segments[m_index][0] & 1) != 0;
                m_at = 1;
                continue;
            }
            const QByteArrayView segment = m_segments[m_index];
            const qsizetype left = segment.size() - m_at;
            if (wide) {
                const int n = int(std::min<qsizetype>(count, left / 2));
                if (n == 0)
                    return false;  // a character split between records
                for (int i = 0; i < n; ++i)
                    out->append(QChar(qFromLittleEndian<quint16>(segment.data() + m_at + 2 * i)));
                m_at += 2 * n;
                count -= n;
            } else {
                const int n = int(std::min<qsizetype>(count, left));
                out->append(QString::fromLatin1(segment.data() + m_at, n));
                m_at += n;
                count -= n;
            }
        }
        return true;
    }

private:
    void SkipExhausted()
    {
        while (m_index < m_segments.size() && m_at >= m_segments[m_index].size()) {
            ++m_index;
            m_at = 0;
        }
    }

    QVector<QByteArrayView> m_segments;
    qsizetype m_index = 0;
    qsizetype m_at = 0;
};

// A string of a count of the width given, a byte of flags and the characters.
template <typename Count>
bool ReadPlainString(SegmentReader& reader, QString* text)
{
    Count count = 0;
    quint8 flags = 0;
    return reader.Read(&count) && reader.Read(&flags) && reader.ReadChars(count, flags & 1, text);
}

// A shared string: count, flags, the counts of its formatting runs and of its phonetic
// block when the flags tell they follow, the characters, then runs and block, passed over.
bool ReadSharedString(SegmentReader& reader, QString* text)
{
    quint16 count = 0;
    quint8 flags = 0;
    quint16 runs = 0;
    quint32 extended = 0;
    if (!reader.Read(&count) || !reader.Read(&flags))
        return false;
    if ((flags & 0x08) && !reader.Read(&runs))
        return false;
    if ((flags & 0x04) && !reader.Read(&extended))
        return false;
    return reader.ReadChars(count, flags & 1, text) && reader.Skip(4 * qint64(runs))
           && reader.Skip(extended);
}

quint16 U16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}

quint32 U32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

double F64(QByteArrayView data, qsizetype at)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(data.data() + at));
}

// A packed number: bit 1 tells a 30-bit integer from the high 30 bits of a double, bit 0
// that the value is a hundredth of that.
double RkValue(quint32 rk)
{
    const double value = (rk & 2) ? double(std::bit_cast<qint32>(rk) >> 2)
                                  : std::bit_cast<double>(quint64(rk & 0xFFFFFFFCu) << 32);
    return (rk & 1) ? value / 100 : value;
}

// An error value as the cell shows it.
QString ErrorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return {};
    }
}

// The records that give cells their values.
bool IsCellRecord(quint16 type)
{
    switch (type) {
    case kFormula:
    case kMulRk:
    case kRString:
    case kLabelSst:
    case kNumber:
    case kLabel:
    case kBoolErr:
    case kRk:
        return true;
    default:
        return false;
    }
}

QString BoolText(quint8 value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The data of a record and of the CONTINUE records that follow it.
QVector<QByteArrayView> WithContinues(const Record& record, RecordCursor& cursor)
{
    QVector<QByteArrayView> segments{record.data};
    Record next;
    while (cursor.NextContinue(&next))
        segments << next.data;
    return segments;
}

class XlsReader final : public Workbook::Reader {
public:
    bool Open(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
            return false;
        CfbFile compound;
        if (!compound.Open(file.readAll()))
            return false;
        // "Book" is the stream of the older formats, which the BOF record then refuses.
        if (!compound.ReadRootStream(QStringLiteral("Workbook"), &m_stream)
            && !compound.ReadRootStream(QStringLiteral("Book"), &m_stream))
            return false;
        return ReadGlobals();
    }

    QStringList SheetNames() const override { return m_names; }
    int MaxRows() const override { return Workbook::kMaxXlsRows; }
    int MaxCols() const override { return Workbook::kMaxXlsCols; }

    RangeRead ReadRange(const WorkbookRange& range, QVector<QStringList>* cells,
                        const Workbook::Progress& progress) override
    {
        m_range = range;
        m_cells = cells;
        m_refusal = {};
        const bool read = LoadSheet(range.sheet, progress);
        m_cells = nullptr;
        if (m_refusal.status != Workbook::Status::Ok)
            return m_refusal;
        if (!read)
            m_refusal.status = Workbook::Status::NotWorkbook;
        return m_refusal;
    }

private:
    // The BOF record at an offset, of BIFF8 and of the kind given.
    bool ReadBof(RecordCursor& cursor, quint16 kind)
    {
        Record bof;
        return cursor.Next(&bof) && bof.type == kBof && bof.data.size() >= 4
               && U16(bof.data, 0) == kBiff8 && U16(bof.data, 2) == kind;
    }

    bool ReadGlobals()
    {
        RecordCursor cursor(m_stream, 0);
        if (!ReadBof(cursor, kBofGlobals))
            return false;
        Record record;
        while (cursor.Next(&record)) {
            switch (record.type) {
            case kEof:
                return true;
            case kFilePass:
                return false;
            case kBoundSheet: {
                // Offset of the sheet's BOF, visibility, kind (0: worksheet), name.
                if (record.data.size() < 6)
                    return false;
                QString name;
                SegmentReader reader({record.data.sliced(6)});
                if (!ReadPlainString<quint8>(reader, &name))
                    return false;
                if (quint8(record.data[5]) == 0) {
                    m_names << name;
                    m_offsets << U32(record.data, 0);
                }
                break;
            }
            case kSst: {
                SegmentReader reader(WithContinues(record, cursor));
                quint32 total = 0;
                quint32 unique = 0;
                if (!reader.Read(&total) || !reader.Read(&unique))
                    return false;
                // The unique count is trusted only as far as the data goes.
                while (quint32(m_strings.size()) < unique && !reader.AtEnd()) {
                    QString text;
                    if (!ReadSharedString(reader, &text))
                        return false;
                    m_strings << text;
                }
                break;
            }
            default:
                break;
            }
        }
        return false;  // the stream ended without the globals' EOF record
    }

    // Reads the sheet's cell records, keeping the texts of the range's cells. False when
    // the sheet can't be read, or with m_refusal set when a cell of the range is refused or
    // the progress stopped the read.
    bool LoadSheet(int sheet, const Workbook::Progress& progress)
    {
        if (m_offsets[sheet] >= quint64(m_stream.size()))
            return false;
        RecordCursor cursor(m_stream, qsizetype(m_offsets[sheet]));
        if (!ReadBof(cursor, kBofWorksheet))
            return false;
        const auto inRange = [this](quint16 row, quint16 col) {
            return row + 1 >= m_range.top && row + 1 < m_range.top + m_range.rows
                   && col + 1 >= m_range.left && col + 1 < m_range.left + m_range.cols;
        };
        const auto put = [this, &inRange](quint16 row, quint16 col, const QString& text) {
            if (inRange(row, col))
                (*m_cells)[row + 1 - m_range.top][col + 1 - m_range.left] = text;
        };
        // A text of the range's cell, refused when longer than a cell holds.
        const auto putText = [this, &inRange, &put](quint16 row, quint16 col, const QString& text) {
            if (inRange(row, col) && text.size() > Workbook::kMaxCellChars) {
                m_refusal.status = Workbook::Status::BadCell;
                m_refusal.problem.what = Workbook::CellProblem::TextLength;
                m_refusal.problem.cell = Workbook::CellName(row + 1, col + 1);
                return false;
            }
            put(row, col, text);
            return true;
        };
        // A formula's text result comes in the STRING record after it.
        std::optional<std::pair<quint16, quint16>> pendingString;
        int depth = 1;  // an embedded chart is a substream within the sheet's
        Record record;
        int records = 0;
        while (cursor.Next(&record)) {
            if (progress && (++records & 4095) == 0
                && !progress(cursor.Offset(), qint64(m_stream.size()))) {
                m_refusal.status = Workbook::Status::Cancelled;
                return false;
            }
            if (record.type == kBof) {
                ++depth;
                continue;
            }
            if (record.type == kEof) {
                if (--depth == 0)
                    return true;
                continue;
            }
            if (depth != 1)
                continue;
            const QByteArrayView d = record.data;
            if (IsCellRecord(record.type))
                pendingString.reset();
            switch (record.type) {
            case kLabelSst: {
                if (d.size() < 10)
                    return false;
                const quint32 index = U32(d, 6);
                if (!inRange(U16(d, 0), U16(d, 2)))
                    break;
                if (index >= quint32(m_strings.size())) {
                    m_refusal.status = Workbook::Status::BadCell;
                    m_refusal.problem.what = Workbook::CellProblem::SharedText;
                    m_refusal.problem.cell = Workbook::CellName(U16(d, 0) + 1, U16(d, 2) + 1);
                    m_refusal.problem.index = index;
                    return false;
                }
                if (!putText(U16(d, 0), U16(d, 2), m_strings.at(qsizetype(index))))
                    return false;
                break;
            }
            case kLabel:
            case kRString: {
                if (d.size() < 6)
                    return false;
                QString text;
                SegmentReader reader({d.sliced(6)});
                if (!ReadPlainString<quint16>(reader, &text) || !putText(U16(d, 0), U16(d, 2), text))
                    return false;
                break;
            }
            case kNumber:
                if (d.size() < 14)
                    return false;
                put(U16(d, 0), U16(d, 2), Workbook::FormatNumber(F64(d, 6)));
                break;
            case kRk:
                if (d.size() < 10)
                    return false;
                put(U16(d, 0), U16(d, 2), Workbook::FormatNumber(RkValue(U32(d, 6))));
                break;
            case kMulRk: {
                // Row, first column, six bytes (format, value) per cell, last column.
                if (d.size() < 6)
                    return false;
                const quint16 row = U16(d, 0);
                const quint16 first = U16(d, 2);
                const qsizetype count = (d.size() - 6) / 6;
                for (qsizetype i = 0; i < count && first + i < Workbook::kMaxXlsCols; ++i)
                    put(row, quint16(first + i), Workbook::FormatNumber(RkValue(U32(d, 4 + 6 * i + 2))));
                break;
            }
            case kBoolErr:
                if (d.size() < 8)
                    return false;
                put(U16(d, 0), U16(d, 2), d[7] ? ErrorText(quint8(d[6])) : BoolText(quint8(d[6])));
                break;
            case kFormula: {
                // The cached result: a number, or, with 0xFFFF in its last two bytes, a kind
                // in its first byte (0 text, 1 boolean, 2 error, 3 empty text) and a value
                // in its third.
                if (d.size() < 14)
                    return false;
                if (U16(d, 12) != 0xFFFF) {
                    put(U16(d, 0), U16(d, 2), Workbook::FormatNumber(F64(d, 6)));
                } else if (d[6] == 0) {
                    pendingString = std::pair(U16(d, 0), U16(d, 2));
                } else if (d[6] == 1) {
                    put(U16(d, 0), U16(d, 2), BoolText(quint8(d[8])));
                } else if (d[6] == 2) {
                    put(U16(d, 0), U16(d, 2), ErrorText(quint8(d[8])));
                }
                break;
            }
            case kString: {
                QString text;
                SegmentReader reader(WithContinues(record, cursor));
                if (!ReadPlainString<quint16>(reader, &text))
                    return false;
                if (pendingString && !putText(pendingString->first, pendingString->second, text))
                    return false;
                pendingString.reset();
                break;
            }
            default:
                break;
            }
        }
        return false;  // the stream ended inside the sheet
    }

    QByteArray m_stream;
    QStringList m_names;
    QVector<quint32> m_offsets;
    QStringList m_strings;

    // The read in progress.
    WorkbookRange m_range;
    QVector<QStringList>* m_cells = nullptr;
    RangeRead m_refusal;
};

}  // namespace

std::unique_ptr<Workbook::Reader> OpenXlsReader(const QString& path, Workbook::Status* status)
{
    auto reader = std::make_unique<XlsReader>();
    if (!reader->Open(path)) {
        *status = Workbook::Status::NotWorkbook;
        return nullptr;
    }
    return reader;
}

}  // namespace tlm

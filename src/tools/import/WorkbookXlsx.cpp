// The .xlsx reader: the workbook part names the worksheets, its relationships name their
// parts, the shared-string part holds the texts the cells point to. The small parts are
// read whole; a worksheet and the shared strings are parsed as they stream out of the zip
// (QXmlStreamReader on a device that inflates on demand), and only as far as the range
// asks. Elements are told by their local names, so the transitional and the strict
// namespaces read alike.

#include "tools/import/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace tlm {

namespace {

// How often, in bytes of a streamed part, the progress is told.
constexpr qint64 kProgressStep = 256 * 1024;

// The path of a relationship's target, from the folder of the part that holds it.
QString ResolveTarget(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString FolderOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString RelsPathOf(const QString& part)
{
    const QString folder = FolderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
           + name + QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target;
};

// Relationships of a .rels part by id.
QHash<QString, Relationship> ParseRelationships(const QByteArray& xml, const QString& folder)
{
    QHash<QString, Relationship> rels;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = reader.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         ResolveTarget(folder, a.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

// The text of a string item (<si> or <is>) the reader stands on: its <t> texts joined,
// without the phonetic runs (<rPh>). Leaves the reader on the item's end.
QString ReadStringItem(QXmlStreamReader& reader)
{
    QString text;
    const QString itemName = reader.name().toString();
    int phonetic = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (reader.name() == QLatin1String("t") && phonetic == 0)
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("rPh"))
                --phonetic;
            else if (reader.name() == itemName)
                break;
        }
    }
    return text;
}

bool IsRelType(const Relationship& rel, const char* kind)
{
    return rel.type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

// A whole number of digits only, at most `high`; nothing for anything else.
std::optional<qint64> Digits(QStringView text, qint64 high)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    if (value > high)
        return std::nullopt;
    return value;
}

// A cell reference of a sheet part ("AB12", letters in either case) within the limits.
bool ParseCellPosition(QStringView text, int maxRows, int maxCols, int* row, int* col)
{
    qsizetype at = 0;
    qint64 c = 0;
    while (at < text.size() && at < 4) {
        const char16_t ch = QChar(text[at]).toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
        ++at;
    }
    if (at == 0 || at > 3 || c > maxCols)
        return false;
    const std::optional<qint64> r = Digits(text.sliced(at), maxRows);
    if (!r || *r < 1)
        return false;
    *row = int(*r);
    *col = int(c);
    return true;
}

// One part of the zip as a device that inflates it as it is read, up to a bound in bytes.
class ZipPart final : public QIODevice {
public:
    ZipPart(unzFile zip, qint64 limit) : m_zip(zip), m_limit(limit) {}
    ~ZipPart() override { ClosePart(); }

    bool OpenPart(const QString& name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        m_size = qint64(std::min<quint64>(info.uncompressed_size, quint64(std::numeric_limits<qint64>::max())));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        m_partOpen = true;
        return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Closes the part; false when the part was read to its end and its checksum is wrong.
    bool ClosePart()
    {
        bool ok = true;
        if (m_partOpen) {
            ok = unzCloseCurrentFile(m_zip) == UNZ_OK || !m_ended;
            m_partOpen = false;
        }
        if (isOpen())
            close();
        return ok;
    }

    bool isSequential() const override { return true; }
    // The size the zip gives the part.
    qint64 DeclaredSize() const { return m_size; }
    qint64 BytesRead() const { return m_read; }
    bool Damaged() const { return m_damaged; }
    bool BeyondLimit() const { return m_beyond; }

protected:
    // No more bytes (0) at the part's end, and from the moment it is found damaged or
    // beyond its bound: the parser then ends with an error, and the flags tell why.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_damaged || m_beyond || m_ended)
            return 0;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (n < 0) {
            m_damaged = true;
            return 0;
        }
        if (n == 0) {
            m_ended = true;
            return 0;
        }
        m_read += n;
        if (m_read > m_limit) {
            m_beyond = true;
            return 0;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_zip;
    qint64 m_limit;
    qint64 m_size = 0;
    qint64 m_read = 0;
    bool m_partOpen = false;
    bool m_ended = false;
    bool m_damaged = false;
    bool m_beyond = false;
};

// A cell of the range that points to a shared text, and where it goes.
struct SharedCell {
    int row;      // in the range, from 0
    int col;
    qint64 index;
    QString name; // the cell's reference
};

class XlsxReader final : public Workbook::Reader {
public:
    ~XlsxReader() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    bool Open(const QString& path, Workbook::Status* status, QString* tooLargePart)
    {
        *status = Workbook::Status::NotWorkbook;
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            return false;
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        QByteArray xml;
        if (ReadSmallPart(QStringLiteral("_rels/.rels"), &xml) == PartRead::Ok) {
            for (const Relationship& rel : ParseRelationships(xml, QString())) {
                if (IsRelType(rel, "officeDocument"))
                    workbookPart = rel.target;
            }
        }
        const auto fail = [&](PartRead read, const QString& part) {
            if (read == PartRead::TooLarge) {
                *status = Workbook::Status::TooLarge;
                *tooLargePart = part;
            }
            return false;
        };
        if (const PartRead read = ReadSmallPart(workbookPart, &xml); read != PartRead::Ok)
            return fail(read, workbookPart);
        QByteArray relsXml;
        const QString relsPart = RelsPathOf(workbookPart);
        if (const PartRead read = ReadSmallPart(relsPart, &relsXml); read == PartRead::TooLarge)
            return fail(read, relsPart);
        const QHash<QString, Relationship> rels = ParseRelationships(relsXml, FolderOf(workbookPart));

        QXmlStreamReader reader(xml);
        bool sawWorkbook = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            if (reader.name() == QLatin1String("workbook")) {
                sawWorkbook = true;
            } else if (reader.name() == QLatin1String("workbookPr")) {
                const auto flag = a.value(QLatin1String("date1904"));
                m_date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
            } else if (reader.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& attr : a) {
                    if (attr.name() == QLatin1String("id"))
                        id = attr.value().toString();
                }
                const auto rel = rels.constFind(id);
                if (rel == rels.constEnd() || !IsRelType(*rel, "worksheet"))
                    continue;
                m_names << a.value(QLatin1String("name")).toString();
                m_sheetParts << rel->target;
            }
        }
        if (reader.hasError() || !sawWorkbook)
            return false;
        for (const Relationship& rel : rels) {
            if (IsRelType(rel, "sharedStrings")) {
                m_stringsPart = rel.target;
                break;
            }
        }
        // Parts larger than the import reads are refused now, before any work on them.
        for (const QString& part : std::as_const(m_sheetParts)) {
            if (DeclaredSize(part) > Workbook::kMaxSheetPartBytes)
                return fail(PartRead::TooLarge, part);
        }
        if (!m_stringsPart.isEmpty() && DeclaredSize(m_stringsPart) > Workbook::kMaxStringsPartBytes)
            return fail(PartRead::TooLarge, m_stringsPart);
        *status = Workbook::Status::Ok;
        return true;
    }

    QStringList SheetNames() const override { return m_names; }
    int MaxRows() const override { return Workbook::kMaxXlsxRows; }
    int MaxCols() const override { return Workbook::kMaxXlsxCols; }

    RangeRead ReadRange(const WorkbookRange& range, QVector<QStringList>* cells,
                        const Workbook::Progress& progress) override
    {
        m_range = range;
        m_cells = cells;
        m_shared.clear();
        m_progress = progress;
        m_progressTotal = DeclaredSize(m_sheetParts[range.sheet]);
        m_progressBase = 0;
        m_nextProgress = 0;
        RangeRead read = ReadSheet(m_sheetParts[range.sheet]);
        if (read.status == Workbook::Status::Ok && !m_shared.isEmpty())
            read = ReadSharedTexts();
        m_cells = nullptr;
        m_progress = {};
        return read;
    }

private:
    enum class PartRead { Ok, Missing, Damaged, TooLarge };

    // The size the zip's directory gives a part; 0 when it has no such part.
    qint64 DeclaredSize(const QString& name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return 0;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 0;
        return qint64(std::min<quint64>(info.uncompressed_size, quint64(std::numeric_limits<qint64>::max())));
    }

    PartRead ReadSmallPart(const QString& name, QByteArray* data)
    {
        data->clear();
        ZipPart part(m_zip, Workbook::kMaxOtherPartBytes);
        if (!part.OpenPart(name))
            return PartRead::Missing;
        if (part.DeclaredSize() > Workbook::kMaxOtherPartBytes)
            return PartRead::TooLarge;
        *data = part.readAll();
        const bool closed = part.ClosePart();
        if (part.BeyondLimit()) {
            data->clear();
            return PartRead::TooLarge;
        }
        if (part.Damaged() || !closed) {
            data->clear();
            return PartRead::Damaged;
        }
        return PartRead::Ok;
    }

    // Tells the progress when the part has gone on far enough since the last time; false
    // when the read is to stop.
    bool TellProgress(const ZipPart& part)
    {
        if (!m_progress || part.BytesRead() < m_nextProgress)
            return true;
        m_nextProgress = part.BytesRead() + kProgressStep;
        const qint64 total = std::max(m_progressTotal, m_progressBase + part.BytesRead());
        return m_progress(m_progressBase + part.BytesRead(), total);
    }

    static RangeRead Refused(Workbook::CellProblem what, const QString& cell, qint64 index = -1)
    {
        RangeRead read;
        read.status = Workbook::Status::BadCell;
        read.problem.what = what;
        read.problem.cell = cell;
        read.problem.index = index;
        return read;
    }

    // What an ended stream of a part comes to: a part beyond its bound, or damaged.
    static RangeRead PartFailed(const ZipPart& part, const QString& name)
    {
        RangeRead read;
        if (part.BeyondLimit()) {
            read.status = Workbook::Status::TooLarge;
            read.tooLargePart = name;
        } else {
            read.status = Workbook::Status::NotWorkbook;
        }
        return read;
    }

    static RangeRead Cancelled()
    {
        RangeRead read;
        read.status = Workbook::Status::Cancelled;
        return read;
    }

    RangeRead ReadSheet(const QString& name)
    {
        ZipPart part(m_zip, Workbook::kMaxSheetPartBytes);
        if (!part.OpenPart(name))
            return PartFailed(part, name);
        QXmlStreamReader reader(&part);
        const int bottom = m_range.top + m_range.rows - 1;
        const int right = m_range.left + m_range.cols - 1;
        bool inSheetData = false;
        int row = 0;          // the row of the last row element
        int col = 0;          // the column of the last cell element in it
        int tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if ((++tokens & 1023) == 0 && !TellProgress(part))
                return Cancelled();
            if (reader.isEndElement() && reader.name() == QLatin1String("sheetData"))
                break;
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("sheetData")) {
                inSheetData = true;
                continue;
            }
            if (!inSheetData)
                continue;
            if (reader.name() == QLatin1String("row")) {
                const QXmlStreamAttributes a = reader.attributes();
                int next = row + 1;
                if (a.hasAttribute(QLatin1String("r"))) {
                    const QStringView r = a.value(QLatin1String("r"));
                    const std::optional<qint64> number = Digits(r, MaxRows());
                    if (!number || *number < 1)
                        return Refused(Workbook::CellProblem::RowNumber, r.toString());
                    if (*number <= row)
                        return Refused(Workbook::CellProblem::RowOrder, r.toString());
                    next = int(*number);
                } else if (next > MaxRows()) {
                    return Refused(Workbook::CellProblem::RowNumber, QString::number(qint64(row) + 1));
                }
                row = next;
                col = 0;
                if (row > bottom)
                    break;
                if (row < m_range.top)
                    reader.skipCurrentElement();
                continue;
            }
            if (reader.name() != QLatin1String("c") || row < m_range.top)
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            int cellCol = col + 1;
            if (a.hasAttribute(QLatin1String("r"))) {
                const QStringView r = a.value(QLatin1String("r"));
                int cellRow = 0;
                if (!ParseCellPosition(r, MaxRows(), MaxCols(), &cellRow, &cellCol) || cellRow != row
                    || cellCol <= col)
                    return Refused(Workbook::CellProblem::CellPosition, r.toString());
            } else if (cellCol > MaxCols()) {
                return Refused(Workbook::CellProblem::CellPosition, Workbook::CellName(row, cellCol));
            }
            col = cellCol;
            if (col < m_range.left || col > right) {
                reader.skipCurrentElement();
                continue;
            }
            const QString type = a.value(QLatin1String("t")).toString();
            const QString value = ReadCellValue(reader, type);
            const int i = row - m_range.top;
            const int k = col - m_range.left;
            if (type == QLatin1String("s")) {
                const std::optional<qint64> index = Digits(QStringView(value).trimmed(), std::numeric_limits<qint32>::max());
                const QString cell = Workbook::CellName(row, col);
                if (!index)
                    return Refused(Workbook::CellProblem::SharedText, cell);
                m_shared.append({i, k, *index, cell});
            } else {
                (*m_cells)[i][k] = TypedText(value, type);
            }
        }
        if (reader.hasError() || part.Damaged() || part.BeyondLimit() || !part.ClosePart())
            return PartFailed(part, name);
        if (!TellProgress(part))
            return Cancelled();
        m_progressBase = part.BytesRead();
        return {};
    }

    // The texts of the shared strings the range's cells point to, each kept only when a
    // cell asks for it; the part is read up to the highest of them.
    RangeRead ReadSharedTexts()
    {
        qint64 highest = -1;
        QHash<qint64, QString> texts;
        for (const SharedCell& cell : std::as_const(m_shared)) {
            texts.insert(cell.index, QString());
            highest = std::max(highest, cell.index);
        }
        qint64 count = 0;
        if (!m_stringsPart.isEmpty()) {
            ZipPart part(m_zip, Workbook::kMaxStringsPartBytes);
            if (!part.OpenPart(m_stringsPart))
                return PartFailed(part, m_stringsPart);
            m_progressTotal = m_progressBase + part.DeclaredSize();
            m_nextProgress = 0;
            QXmlStreamReader reader(&part);
            int tokens = 0;
            while (!reader.atEnd() && count <= highest) {
                reader.readNext();
                if ((++tokens & 1023) == 0 && !TellProgress(part))
                    return Cancelled();
                if (!reader.isStartElement() || reader.name() != QLatin1String("si"))
                    continue;
                const auto wanted = texts.find(count);
                if (wanted != texts.end())
                    *wanted = ReadStringItem(reader);
                else
                    reader.skipCurrentElement();
                ++count;
            }
            if (reader.hasError() || part.Damaged() || part.BeyondLimit() || !part.ClosePart())
                return PartFailed(part, m_stringsPart);
        }
        // Cells in reading order: the first one that points past the end is named.
        for (const SharedCell& cell : std::as_const(m_shared)) {
            if (cell.index >= count)
                return Refused(Workbook::CellProblem::SharedText, cell.name, cell.index);
            (*m_cells)[cell.row][cell.col] = texts.value(cell.index);
        }
        return {};
    }

    // The text of the <v> (or the inline string) of the cell element the reader stands on;
    // leaves the reader on the cell's end.
    static QString ReadCellValue(QXmlStreamReader& reader, const QString& type)
    {
        QString value;
        QString inlineText;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                if (reader.name() == QLatin1String("v"))
                    value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (reader.name() == QLatin1String("is"))
                    inlineText = ReadStringItem(reader);
                else
                    reader.skipCurrentElement();  // the formula and anything else
            } else if (reader.isEndElement() && reader.name() == QLatin1String("c")) {
                break;
            }
        }
        return type == QLatin1String("inlineStr") ? inlineText : value;
    }

    // The text a cell of a type other than a shared string shows.
    QString TypedText(const QString& value, const QString& type) const
    {
        if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e"))
            return value;
        if (type == QLatin1String("b")) {
            if (value.trimmed().isEmpty())
                return {};
            return value.trimmed() == QLatin1String("0") || value.trimmed() == QLatin1String("false")
                       ? QStringLiteral("False")
                       : QStringLiteral("True");
        }
        if (type == QLatin1String("d")) {
            double serial = 0;
            return DateTextToSerial(value, m_date1904, &serial) ? Workbook::FormatNumber(serial) : value;
        }
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        return ok ? Workbook::FormatNumber(number) : value;
    }

    unzFile m_zip = nullptr;
    bool m_date1904 = false;
    QStringList m_names;
    QStringList m_sheetParts;
    QString m_stringsPart;

    // The read in progress.
    WorkbookRange m_range;
    QVector<QStringList>* m_cells = nullptr;
    QVector<SharedCell> m_shared;
    Workbook::Progress m_progress;
    qint64 m_progressTotal = 0;
    qint64 m_progressBase = 0;
    qint64 m_nextProgress = 0;
};

}  // namespace

std::unique_ptr<Workbook::Reader> OpenXlsxReader(const QString& path, Workbook::Status* status,
                                                 QString* tooLargePart)
{
    auto reader = std::make_unique<XlsxReader>();
    if (!reader->Open(path, status, tooLargePart))
        return nullptr;
    return reader;
}

}  // namespace tlm

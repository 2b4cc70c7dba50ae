// The .xlsx reader: the workbook part names the worksheets, its relationships name their
// parts, the shared-string part holds the texts the cells point to. Parts are read out of
// the zip with minizip, each up to a size bound, and parsed with QXmlStreamReader by local
// element names, so the transitional and the strict namespaces read alike.

#include "tools/import/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVector>
#include <QXmlStreamReader>

#include <unzip.h>

namespace tlm {

namespace {

// No part of a workbook the import reads is near this; a larger one is refused rather
// than read into memory.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;

quint64 CellKey(int row, int col)
{
    return (static_cast<quint64>(row) << 32) | static_cast<quint32>(col);
}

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

class XlsxReader final : public Workbook::Reader {
public:
    ~XlsxReader() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    bool Open(const QString& path)
    {
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            return false;
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        QByteArray xml;
        if (ReadPart(QStringLiteral("_rels/.rels"), &xml)) {
            for (const Relationship& rel : ParseRelationships(xml, QString())) {
                if (IsRelType(rel, "officeDocument"))
                    workbookPart = rel.target;
            }
        }
        if (!ReadPart(workbookPart, &xml))
            return false;
        QByteArray relsXml;
        ReadPart(RelsPathOf(workbookPart), &relsXml);
        const QHash<QString, Relationship> rels =
            ParseRelationships(relsXml, FolderOf(workbookPart));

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
        m_sheets.resize(m_names.size());
        m_loaded.fill(false, m_names.size());
        m_sheetOk.fill(false, m_names.size());
        for (const Relationship& rel : rels) {
            if (IsRelType(rel, "sharedStrings"))
                return ReadSharedStrings(rel.target);
        }
        return true;
    }

    QStringList SheetNames() const override { return m_names; }
    int MaxRows() const override { return Workbook::kMaxXlsxRows; }
    int MaxCols() const override { return Workbook::kMaxXlsxCols; }

    QString CellText(int sheet, int row, int col, bool* parsed) override
    {
        if (!m_loaded[sheet]) {
            m_loaded[sheet] = true;
            m_sheetOk[sheet] = LoadSheet(sheet);
        }
        *parsed = m_sheetOk[sheet];
        return m_sheets[sheet].value(CellKey(row, col));
    }

private:
    bool ReadPart(const QString& name, QByteArray* data)
    {
        data->clear();
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (data->size() + n > kMaxPartBytes) {
                ok = false;
                break;
            }
            data->append(buffer, n);
        }
        // A part whose checksum doesn't match is damaged.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            ok = false;
        if (!ok)
            data->clear();
        return ok;
    }

    bool ReadSharedStrings(const QString& part)
    {
        QByteArray xml;
        if (!ReadPart(part, &xml))
            return false;
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("si"))
                m_strings << ReadStringItem(reader);
        }
        return !reader.hasError();
    }

    bool LoadSheet(int sheet)
    {
        QByteArray xml;
        if (!ReadPart(m_sheetParts[sheet], &xml))
            return false;
        QHash<quint64, QString>& cells = m_sheets[sheet];
        QXmlStreamReader reader(xml);
        int row = 0;
        int col = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("row")) {
                bool ok = false;
                const int r = reader.attributes().value(QLatin1String("r")).toInt(&ok);
                row = ok ? r : row + 1;
                col = 0;
            } else if (reader.name() == QLatin1String("c")) {
                const QXmlStreamAttributes a = reader.attributes();
                int r = 0, c = 0;
                if (Workbook::ParseCellReference(a.value(QLatin1String("r")).toString(),
                                                 MaxRows(), MaxCols(), &r, &c)) {
                    row = r;
                    col = c;
                } else {
                    ++col;
                }
                const QString text = ReadCell(reader, a.value(QLatin1String("t")).toString());
                if (!text.isEmpty() && row >= 1)
                    cells.insert(CellKey(row, col), text);
            }
        }
        if (reader.hasError()) {
            cells.clear();
            return false;
        }
        return true;
    }

    // The text of the cell element the reader stands on, by its type; leaves the reader on
    // the cell's end.
    QString ReadCell(QXmlStreamReader& reader, const QString& type)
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
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            return ok && index >= 0 && index < m_strings.size() ? m_strings[index] : QString();
        }
        if (type == QLatin1String("inlineStr"))
            return inlineText;
        if (type == QLatin1String("str") || type == QLatin1String("e"))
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
            return DateTextToSerial(value, m_date1904, &serial) ? Workbook::FormatNumber(serial)
                                                                : value;
        }
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        return ok ? Workbook::FormatNumber(number) : value;
    }

    unzFile m_zip = nullptr;
    bool m_date1904 = false;
    QStringList m_names;
    QStringList m_sheetParts;
    QStringList m_strings;
    QVector<QHash<quint64, QString>> m_sheets;
    QVector<bool> m_loaded;
    QVector<bool> m_sheetOk;
};

}  // namespace

std::unique_ptr<Workbook::Reader> OpenXlsxReader(const QString& path, Workbook::Status* status)
{
    auto reader = std::make_unique<XlsxReader>();
    if (!reader->Open(path)) {
        *status = Workbook::Status::NotWorkbook;
        return nullptr;
    }
    return reader;
}

}  // namespace tlm

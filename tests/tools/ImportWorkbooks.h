#pragma once
// Workbooks the import tests make for themselves: .xlsx files written with libxlsxwriter
// from a table of cell texts, and zip files of hand-written parts for the forms that
// library doesn't write. The .xls fixtures are files beside the tests (data/*.xls, made by
// data/MakeWorkbooks.py).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

#include <xlsxwriter.h>
#include <zip.h>

namespace tlm::test {

// A sheet given as rows of cell texts; a text that reads as a number is written as a
// number unless it has a leading zero ("0123" stays text), "" leaves the cell empty.
struct SheetCells {
    QString name;
    QVector<QStringList> rows;
};

inline bool WriteXlsx(const QString& path, const QVector<SheetCells>& sheets)
{
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        return false;
    for (const SheetCells& sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QString& text = sheet.rows[r][c];
                if (text.isEmpty())
                    continue;
                bool number = false;
                const double value = text.toDouble(&number);
                const bool leadingZero = text.size() > 1 && text.startsWith(QLatin1Char('0'))
                                         && text[1] != QLatin1Char('.');
                if (number && !leadingZero)
                    worksheet_write_number(ws, r, c, value, nullptr);
                else
                    worksheet_write_string(ws, r, c, text.toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// A zip file of the parts given (name, content), deflated.
inline bool WriteZip(const QString& path, const QVector<std::pair<QString, QByteArray>>& parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), 0);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, content] : parts) {
        ok = ok
             && zipOpenNewFileInZip(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr,
                                    0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
                    == ZIP_OK
             && zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The parts of a minimal .xlsx around one worksheet part of the XML given, with a shared
// string part when strings is not empty.
inline QVector<std::pair<QString, QByteArray>> MinimalXlsxParts(const QByteArray& sheetXml,
                                                                 const QByteArray& strings = {})
{
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!strings.isEmpty())
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
    rels += "</Relationships>";
    QVector<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + sheetXml + "</sheetData></worksheet>"},
    };
    if (!strings.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"),
                      "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          + strings + "</sst>"});
    return parts;
}

// Folder of the committed .xls fixtures.
inline QString XlsFixture(const QString& name)
{
    return QStringLiteral(TLM_SOURCE_DIR "/tests/tools/data/") + name;
}

}  // namespace tlm::test

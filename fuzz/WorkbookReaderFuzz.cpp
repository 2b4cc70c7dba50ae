// fuzz-links: app
//
// The workbook reader of the import on files from outside: whatever the file holds, the
// reader either refuses it or lists sheets and answers every cell with a text; it never
// crashes, never runs away and never reads a cell of a sheet it doesn't list.
//
// The legacy .xls files are read by libfreexl, which is not fuzzed here: the library's
// own reading of a damaged compound document over-reads a buffer (AddressSanitizer reports
// it within seconds), and nothing this program does can change that. Raw inputs that begin
// like a compound document are passed over.
//
// Input: byte 0 bit 0 chooses how the file is made:
// - raw (odd): the rest of the input is the file, byte for byte (a zip, or anything else);
// - parts (even): the rest is split at each byte 0x00 into the XML texts of a small .xlsx,
//   in this order: the workbook, its relationships, the first worksheet, the shared
//   strings, the package relationships; missing parts are left out of the zip. The zip is
//   written here, so the parser sees the texts themselves rather than a damaged archive.
// Then the cells A1:J20 of every listed sheet are read, and one range from the input's
// last bytes is resolved.

#include "tools/import/Workbook.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

bool WriteParts(const QString& path, const QByteArray& data)
{
    static const char* const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                        "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                        "_rels/.rels"};
    const QList<QByteArray> texts = data.split('\0');
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), 0);
    if (!zip)
        return false;
    for (int i = 0; i < texts.size() && i < 5; ++i) {
        if (zipOpenNewFileInZip(zip, names[i], nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_SPEED)
            != ZIP_OK)
            break;
        zipWriteInFileInZip(zip, texts[i].constData(), unsigned(texts[i].size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20 || !Folder().isValid())
        return 0;
    const QString path = Folder().filePath(QStringLiteral("input.xlsx"));
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        static const QByteArray compound("\xD0\xCF\x11\xE0", 4);
        if (rest.startsWith(compound))
            return 0;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(rest);
    } else if (!WriteParts(path, rest)) {
        return 0;
    }

    tlm::Workbook book;
    if (!book.Open(path)) {
        if (book.IsOpen() || !book.SheetNames().isEmpty() || !book.CellText(0, 1, 1).isEmpty())
            std::abort();
        return 0;
    }
    const QStringList names = book.SheetNames();
    for (int sheet = 0; sheet < names.size(); ++sheet) {
        for (int row = 1; row <= 20; ++row) {
            for (int col = 1; col <= 10; ++col)
                book.CellText(sheet, row, col);
        }
    }
    if (!book.CellText(names.size(), 1, 1).isEmpty())
        std::abort();
    if (!names.isEmpty() && size >= 3) {
        const QString start = QStringLiteral("A%1").arg(data[size - 2] % 30 + 1);
        const QString end = QStringLiteral("%1%2").arg(QChar('A' + data[size - 1] % 26)).arg(data[size - 1]);
        tlm::WorkbookRange range;
        if (book.ResolveRange(names.first(), start, end, &range)
            && (range.rows < 1 || range.cols < 1 || range.sheet != 0))
            std::abort();
    }
    return 0;
}

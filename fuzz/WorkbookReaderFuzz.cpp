// fuzz-links: app
// fuzz-options: -rss_limit_mb=1024 -malloc_limit_mb=64
//
// The reader's memory is bounded whatever the file holds (a cell text, a token of the XML,
// the parts read whole): no single allocation comes near 64 MB, so one that does (a cell
// of a hundred megabytes inflated from a small zip, as the seed raw-cell-of-100mb holds)
// fails the run, as does a process that grows past 1 GB under the sanitizers.
//
// The workbook reader of the import on files from outside: whatever the file holds, the
// reader either refuses it or lists sheets and answers every cell with a text; it never
// crashes, never runs away and never reads a cell of a sheet it doesn't list.
//
// Input: byte 0 chooses how the file is made:
// - raw (bit 0 set): the rest of the input is the file, byte for byte (a zip, a compound
//   document, or anything else);
// - parts (bits 0 and 1 clear): the rest is split at each byte 0x00 into the XML texts of
//   a small .xlsx, in this order: the workbook, its relationships, the first worksheet, the
//   shared strings, the package relationships; missing parts are left out of the zip. The
//   zip is written here, so the parser sees the texts themselves rather than a damaged
//   archive;
// - records (bit 0 clear, bit 1 set): the rest is a run of BIFF records (type, length,
//   data; the last one's length cut to what is left), split at the first EOF record into
//   those of the workbook globals and those of one worksheet. Here they get their BOF and
//   EOF records and a BOUNDSHEET record that points at the worksheet, and the stream is
//   put in a compound document: in the mini stream, or with bit 2 set padded to 4096 bytes
//   and in sectors of its own. So the record parser sees records rather than a damaged
//   container.
// Then the cells A1:J20 of every listed sheet are read (whole, or refused with a status and
// nothing read), and one range from the input's last bytes is resolved.

#include "tools/import/Workbook.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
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

QByteArray U16(quint16 v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

QByteArray U32(quint32 v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

QByteArray Record(quint16 type, const QByteArray& data)
{
    return U16(type) + U16(quint16(data.size())) + data;
}

QByteArray Bof(quint16 kind)
{
    return Record(0x0809, U16(0x0600) + U16(kind) + QByteArray(12, '\0'));
}

// The workbook stream around the input's records.
QByteArray WorkbookStream(const QByteArray& input)
{
    QByteArray globals;
    QByteArray sheet;
    bool inSheet = false;
    for (qsizetype at = 0; at + 4 <= input.size();) {
        const quint16 type = qFromLittleEndian<quint16>(input.constData() + at);
        const qsizetype length = std::min<qsizetype>(
            qFromLittleEndian<quint16>(input.constData() + at + 2), input.size() - at - 4);
        const QByteArray record = Record(type, input.mid(at + 4, length));
        at += 4 + length;
        if (type == 0x000A && !inSheet) {
            inSheet = true;
            continue;
        }
        (inSheet ? sheet : globals) += record;
    }
    const QByteArray eof = Record(0x000A, {});
    const QByteArray boundSheet(Record(0x0085, QByteArray(4, '\0') + QByteArray("\0\0\5\0Sheet", 9)));
    const quint32 offset = quint32(Bof(0x0005).size() + globals.size() + boundSheet.size() + eof.size());
    return Bof(0x0005) + globals + boundSheet.left(4) + U32(offset) + boundSheet.mid(8) + eof
           + Bof(0x0010) + sheet + eof;
}

// A compound document (512-byte sectors) of one stream named "Workbook" in the root
// storage: a stream under 4096 bytes goes in the mini stream. Sectors in order: the
// stream's (or the mini stream's, then the mini table's), the directory, the table.
QByteArray CompoundFile(const QByteArray& stream)
{
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    QByteArray body;
    QList<quint32> fat;
    const auto chain = [&](QByteArray bytes) {
        if (bytes.isEmpty())
            return kEnd;
        bytes.append(QByteArray((512 - bytes.size() % 512) % 512, '\0'));
        const quint32 start = quint32(fat.size());
        const quint32 count = quint32(bytes.size() / 512);
        for (quint32 i = 0; i < count; ++i)
            fat << (i + 1 < count ? start + i + 1 : kEnd);
        body += bytes;
        return start;
    };
    const auto entry = [](const char* name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        const QString text = QString::fromLatin1(name);
        for (int i = 0; i < text.size(); ++i)
            e.replace(2 * i, 2, U16(text[i].unicode()));
        e.replace(0x40, 2, U16(quint16(text.size() * 2 + 2)));
        e[0x42] = char(type);
        e.replace(0x44, 12, U32(kFree) + U32(kFree) + U32(child));
        e.replace(0x74, 8, U32(start) + U32(size));
        return e;
    };
    quint32 rootStart = kEnd, rootSize = 0, streamStart = 0, miniFatStart = kEnd;
    if (stream.size() < 4096) {
        QByteArray mini = stream;
        mini.append(QByteArray((64 - mini.size() % 64) % 64, '\0'));
        QByteArray miniFat;
        const quint32 count = quint32(mini.size() / 64);
        for (quint32 i = 0; i < count; ++i)
            miniFat += U32(i + 1 < count ? i + 1 : kEnd);
        rootStart = chain(mini);
        rootSize = quint32(mini.size());
        miniFatStart = chain(miniFat);
    } else {
        streamStart = chain(stream);
    }
    const quint32 dirStart = chain(entry("Root Entry", 5, 1, rootStart, rootSize)
                                   + entry("Workbook", 2, kFree, streamStart, quint32(stream.size()))
                                   + QByteArray(256, '\0'));
    quint32 fatSectors = 1;
    while (quint32(fat.size()) + fatSectors > fatSectors * 128)
        ++fatSectors;
    if (fatSectors > 109)
        return {};
    const quint32 firstFat = quint32(fat.size());
    for (quint32 i = 0; i < fatSectors; ++i)
        fat << 0xFFFFFFFD;
    while (quint32(fat.size()) < fatSectors * 128)
        fat << kFree;
    for (quint32 v : fat)
        body += U32(v);
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0')
                        + U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9) + U16(6) + QByteArray(10, '\0')
                        + U32(fatSectors) + U32(dirStart) + U32(0) + U32(4096) + U32(miniFatStart)
                        + U32(miniFatStart == kEnd ? 0 : 1) + U32(kEnd) + U32(0);
    for (quint32 i = 0; i < 109; ++i)
        header += U32(i < fatSectors ? firstFat + i : kFree);
    return header + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20 || !Folder().isValid())
        return 0;
    const QString path = Folder().filePath(QStringLiteral("input.xlsx"));
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 3) {
        QByteArray bytes = rest;
        if (!(data[0] & 1)) {
            QByteArray stream = WorkbookStream(rest);
            if (data[0] & 4)
                stream.append(QByteArray(std::max<qsizetype>(0, 4096 - stream.size()), '\0'));
            bytes = CompoundFile(stream);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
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
        QVector<QStringList> cells;
        if (book.ReadRange({sheet, 1, 1, 20, 10}, &cells)) {
            if (cells.size() != 20 || cells[0].size() != 10)
                std::abort();
        } else if (!cells.isEmpty() || book.LastStatus() == tlm::Workbook::Status::Ok) {
            std::abort();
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

// The workbook reader: cell texts as the spreadsheet shows them from .xlsx and .xls,
// references and ranges, and files that are no workbook.

#include "tools/import/Workbook.h"

#include "ImportWorkbooks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace tlm::test {
namespace {

// BIFF8 records and the compound document around them, for the forms no writer here makes.

QByteArray U16(quint16 v)
{
    // The bytes are copied in the host's own order. Both formats built here store numbers
    // little-endian, so these helpers fit a little-endian host. The array takes a deep copy, which
    // lets it outlive the parameter.
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

QByteArray U32(quint32 v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

QByteArray F64(double v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 8);
}

QByteArray Rec(quint16 type, const QByteArray& data)
{
    // The length field counts the data alone, not the four header bytes, and is cut to 16 bits, so
    // the data must stay under 65536 bytes. Nothing is split here: a test that wants a CONTINUE
    // record writes it as a second Rec.
    return U16(type) + U16(quint16(data.size())) + data;
}

QByteArray Bof(quint16 kind, quint16 version = 0x0600)
{
    // Sixteen data bytes, so the whole record is 20 bytes long; the offsets in WorkbookStream and
    // in the sheet damage test build on that size. The version is a parameter so that a test can
    // pass 0x0500 and get a stream older than BIFF8.
    return Rec(0x0809, U16(version) + U16(kind) + QByteArray(12, '\0'));
}

const QByteArray kEofRecord = Rec(0x000A, {});

// Row and column from 0, format 0.
QByteArray Cell(quint16 row, quint16 col)
{
    return U16(row) + U16(col) + U16(0);
}

// Characters of one byte each (Latin-1) or of two (UTF-16).
QByteArray Chars(const QString& text, bool wide)
{
    // toLatin1 has no defined result for characters outside Latin-1, so texts such as Korean or
    // Greek must be passed with wide set.
    if (!wide)
        return text.toLatin1();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A string with a count of two bytes, a flags byte and its characters.
QByteArray String16(const QString& text, bool wide = false)
{
    // The count is in characters, not bytes. A wide "ab" gives a count of 2, the flags byte 1 and
    // then four bytes of text.
    return U16(quint16(text.size())) + QByteArray(1, wide ? 1 : 0) + Chars(text, wide);
}

QByteArray Label(quint16 row, quint16 col, const QString& text, bool wide = false)
{
    return Rec(0x0204, Cell(row, col) + String16(text, wide));
}

QByteArray LabelSst(quint16 row, quint16 col, quint32 index)
{
    // The cell holds just a position, counted from 0, in the shared string table of the globals.
    // Nothing here checks it against the table, which lets tests point past its end.
    return Rec(0x00FD, Cell(row, col) + U32(index));
}

QByteArray Number(quint16 row, quint16 col, double value)
{
    return Rec(0x0203, Cell(row, col) + F64(value));
}

QByteArray Rk(quint16 row, quint16 col, quint32 rk)
{
    // A packed number of 32 bits: bit 1 set means the upper 30 bits are a signed integer, clear
    // means they are the top bits of a double, and bit 0 set means the value is divided by 100. So
    // (1234 << 2) | 3 is 1234 / 100, or 12.34.
    return Rec(0x027E, Cell(row, col) + U32(rk));
}

// A formula's cached result as its eight bytes; the formula itself is left empty.
QByteArray Formula(quint16 row, quint16 col, const QByteArray& result)
{
    // After the eight result bytes come two bytes of options, four unused bytes and a formula
    // length of 0, so no formula tokens follow.
    return Rec(0x0006, Cell(row, col) + result + U16(0) + U32(0) + U16(0));
}

QByteArray SpecialResult(quint8 kind, quint8 value = 0)
{
    // Eight bytes laid out as kind, 0, value, three zeros and 0xFFFF. The last two bytes take the
    // place of a double's sign and exponent, which marks the field as no plain number. Kind 0 is a
    // text kept in a following STRING record, 1 a boolean, 2 an error code and 3 an empty text.
    return QByteArray(1, char(kind)) + '\0' + QByteArray(1, char(value)) + QByteArray(3, '\0')
           + U16(0xFFFF);
}

// One sheet as WorkbookStream takes it. The name is written as Latin-1 with a length of one byte,
// so it must fit in both.
struct XlsSheet {
    QString name;
    QByteArray records;   // between the sheet's BOF and EOF
    quint8 kind = 0;      // 0 worksheet, 1 macro sheet, 2 chart
};

// The workbook stream: the globals (BOF, the records given, one BOUNDSHEET per sheet, EOF),
// then each sheet's substream.
QByteArray WorkbookStream(const QVector<XlsSheet>& sheets, const QByteArray& globals = {})
{
    // The sheet bodies are built first because the globals, which stand before them in the stream,
    // have to state where each one begins.
    QVector<QByteArray> bodies;
    for (const XlsSheet& sheet : sheets) {
        // The same kind is coded twice in the stream: as 0, 1 or 2 in the BOUNDSHEET record, and
        // as 0x0010, 0x0040 or 0x0020 in the BOF of the sheet's own substream. Both are derived
        // from the one field so that they agree.
        const quint16 bofKind = sheet.kind == 2 ? 0x0020 : sheet.kind == 1 ? 0x0040 : 0x0010;
        bodies << Bof(bofKind) + sheet.records + kEofRecord;
    }
    // The record holds the offset, a visibility byte, the kind, the name's length, a flags byte of
    // 0 for one-byte characters, and the name. Its size doesn't depend on the offset, which is why
    // it can be measured below with an offset of 0.
    const auto boundSheet = [](const XlsSheet& sheet, quint32 offset) {
        return Rec(0x0085, U32(offset) + QByteArray(1, '\0') + QByteArray(1, char(sheet.kind))
                               + QByteArray(1, char(sheet.name.size())) + QByteArray(1, '\0')
                               + sheet.name.toLatin1());
    };
    // The size of the globals is also the offset of the first sheet's BOF. For one sheet named "S"
    // and no extra records it is 20 for the BOF, 13 for the BOUNDSHEET (4 + 8 + 1) and 4 for the
    // EOF, so that sheet begins at 37.
    qsizetype globalsSize = Bof(0x0005).size() + globals.size() + kEofRecord.size();
    for (const XlsSheet& sheet : sheets)
        globalsSize += boundSheet(sheet, 0).size();
    QByteArray stream = Bof(0x0005) + globals;
    quint32 offset = quint32(globalsSize);
    for (int i = 0; i < sheets.size(); ++i) {
        stream += boundSheet(sheets[i], offset);
        // The bodies are appended below in the same order and without gaps, so adding up their
        // sizes gives the start of the next one. A sheet without records takes 24 bytes, its BOF
        // and EOF.
        offset += quint32(bodies[i].size());
    }
    stream += kEofRecord;
    for (const QByteArray& body : bodies)
        stream += body;
    return stream;
}

// Special values of the allocation table: the first ends a chain, the second marks an unused
// sector. In the directory entries the second also stands for "no sibling" and "no child".
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;

// How CompoundFile arranges the sectors. Tests fill this by position, as in {9, 240}, so the order
// of the members has to stay as it is.
struct CompoundLayout {
    int sectorShift = 9;      // 9: version 3, 512-byte sectors; 12: version 4, 4096
    int minFatSectors = 1;    // more than 109 puts the rest of the list in list sectors
    QString streamName = QStringLiteral("Workbook");
    int unusedSectorsFirst = 0;  // free sectors before the others
};

// A compound document of one stream in the root storage; a stream under 4096 bytes goes
// into the mini stream. Sectors in order: the unused ones, the stream's (or the mini
// stream's and the mini table's), the directory, the allocation table, its list sectors.
QByteArray CompoundFile(const QByteArray& stream, const CompoundLayout& layout = {})
{
    const int sectorBytes = 1 << layout.sectorShift;
    QByteArray body;
    QVector<quint32> fat;
    // Pads the bytes to whole sectors, links these sectors in the table and returns the first
    // one's number. Entry n of fat describes sector n of body, so the two must grow together. With
    // 512-byte sectors and two entries present, 1100 bytes become sectors 2, 3 and 4 with the
    // entries 3, 4 and end of chain. Empty input takes no sector and returns the end mark.
    const auto addChain = [&](QByteArray bytes) -> quint32 {
        if (bytes.isEmpty())
            return kEndOfChain;
        // The outer remainder keeps a length that is already a multiple from gaining a whole
        // sector of padding: for 1024 bytes and 512-byte sectors it is (512 - 0) % 512, or 0.
        bytes.append(QByteArray((sectorBytes - bytes.size() % sectorBytes) % sectorBytes, '\0'));
        const quint32 start = quint32(fat.size());
        const int count = int(bytes.size() / sectorBytes);
        for (int i = 0; i < count; ++i)
            fat << (i + 1 < count ? start + quint32(i) + 1 : kEndOfChain);
        body += bytes;
        return start;
    };
    // One directory entry of 128 bytes. The replacements have the length of what they replace, so
    // the later offsets hold. The name must stay within 31 characters, or it would run into the
    // length field at 0x40.
    const auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
        QByteArray e(128, '\0');
        const QByteArray utf16 = Chars(name, true);
        e.replace(0, utf16.size(), utf16);
        // The length is in bytes and counts the closing null: "Workbook" gives 16 + 2 = 18. An
        // entry without a name, used as filler, has length 0.
        e.replace(0x40, 2, U16(quint16(name.isEmpty() ? 0 : utf16.size() + 2)));
        // Type 5 is the root, 2 a stream and 0 an unused entry. The byte after it is the node's
        // colour in the directory tree, black here.
        e[0x42] = char(type);
        e[0x43] = 1;
        e.replace(0x44, 12, U32(kFree) + U32(kFree) + U32(child));
        e.replace(0x74, 4, U32(start));
        e.replace(0x78, 4, U32(size));
        return e;
    };

    // The unused sectors are added to body and fat alike, which keeps the sector numbers and the
    // table entries in step for all that follows.
    body.fill('\0', qsizetype(layout.unusedSectorsFirst) * sectorBytes);
    fat.fill(kFree, layout.unusedSectorsFirst);
    // The limit must agree with the 4096 written into the header below, since that field tells a
    // reader which of the two places to look in. A stream of exactly 4096 bytes goes into ordinary
    // sectors.
    const bool mini = stream.size() < 4096;
    quint32 rootStart = kEndOfChain, rootSize = 0, streamStart = 0, miniFatStart = kEndOfChain;
    quint32 miniFatSectors = 0;
    if (mini) {
        // The mini stream is cut into units of 64 bytes with a table of their own. A stream of 100
        // bytes is padded to 128 and takes two units, with the entries 1 and end of chain. The
        // stream fills it from the start, so streamStart stays 0, which here is a unit number and
        // not a sector number.
        QByteArray ministream = stream;
        ministream.append(QByteArray((64 - ministream.size() % 64) % 64, '\0'));
        QByteArray miniFat;
        const int count = int(ministream.size() / 64);
        for (int i = 0; i < count; ++i)
            miniFat += U32(i + 1 < count ? quint32(i) + 1 : kEndOfChain);
        // Filled with free marks up to a whole sector before addChain sees it. The zeros addChain
        // pads with would read as links to unit 0.
        while (miniFat.size() % sectorBytes)
            miniFat += U32(kFree);
        // The root entry carries the start and padded size of the mini stream, while the stream's
        // own entry below keeps the true, unpadded size.
        rootStart = addChain(ministream);
        rootSize = quint32(ministream.size());
        miniFatStart = addChain(miniFat);
        miniFatSectors = quint32(miniFat.size() / sectorBytes);
    } else {
        streamStart = addChain(stream);
    }
    // The root's child is 1, the index of the second entry. That entry has no siblings, so the
    // directory tree consists of it alone.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, rootStart, rootSize)
                           + entry(layout.streamName, 2, kFree, streamStart, quint32(stream.size()));
    // Pads with entries of type 0 to a whole sector, which makes four entries in 512 bytes and 32
    // in 4096.
    while (directory.size() % sectorBytes)
        directory += entry({}, 0, kFree, 0, 0);
    const quint32 dirStart = addChain(directory);

    const int perSector = sectorBytes / 4;
    int fatSectors = std::max(1, layout.minFatSectors);
    int difatSectors = 0;
    // The table must also describe its own sectors and the list sectors, so its size depends on
    // itself; it grows by one sector until it covers them. A list sector names perSector - 1 table
    // sectors, as its last slot links to the next one. For 240 table sectors of 512 bytes that is
    // (131 + 126) / 127, or 2 list sectors.
    for (;;) {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + perSector - 2) / (perSector - 1) : 0;
        if (fat.size() + fatSectors + difatSectors <= fatSectors * perSector)
            break;
        ++fatSectors;
    }
    // The table's sectors follow what body holds so far, so their numbers continue from the
    // current size of fat. They are marked with a value of their own instead of being chained, and
    // the list sectors after them with another.
    const quint32 firstFat = quint32(fat.size());
    for (int i = 0; i < fatSectors; ++i)
        fat << 0xFFFFFFFD;
    const quint32 firstDifat = quint32(fat.size());
    for (int i = 0; i < difatSectors; ++i)
        fat << 0xFFFFFFFC;
    while (fat.size() < fatSectors * perSector)
        fat << kFree;
    // The order of writing has to match the numbers given out above: first the table's sectors,
    // then the list sectors.
    for (quint32 v : fat)
        body += U32(v);
    QByteArray difat;
    // The header names the first 109 table sectors, and the rest are named here. With 240 of them,
    // numbers 109 to 235 fill the first 508 bytes of the first list sector.
    for (int i = 109; i < fatSectors; ++i) {
        difat += U32(firstFat + quint32(i));
        // When just the last slot of a list sector is left and more names follow, it takes the
        // number of the next list sector. At 508 bytes the division gives 0, so the link is
        // firstDifat + 1.
        if (difat.size() % sectorBytes == sectorBytes - 4 && i + 1 < fatSectors)
            difat += U32(firstDifat + quint32(difat.size() / sectorBytes) + 1);
    }
    // The rest of the last list sector is filled with free marks, and its last slot ends the
    // chain.
    while (difat.size() % sectorBytes)
        difat += U32(difat.size() % sectorBytes == sectorBytes - 4 ? kEndOfChain : kFree);
    body += difat;

    // The fields must stay in this order, as the damage tests patch them by offset: the
    // directory's start at 0x30, the mini table's at 0x3C, the first list sector at 0x44 and the
    // list of table sectors from 0x4C. The 6 after the sector shift gives the mini stream's units
    // of 64 bytes. The number of directory sectors is filled in for version 4 and is 0 for version
    // 3.
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0')
                        + U16(0x003E) + U16(layout.sectorShift == 12 ? 4 : 3) + U16(0xFFFE)
                        + U16(quint16(layout.sectorShift)) + U16(6) + QByteArray(6, '\0')
                        + U32(layout.sectorShift == 12 ? quint32(directory.size() / sectorBytes) : 0)
                        + U32(quint32(fatSectors)) + U32(dirStart) + U32(0) + U32(4096)
                        + U32(miniFatStart) + U32(miniFatSectors)
                        + U32(difatSectors ? firstDifat : kEndOfChain) + U32(quint32(difatSectors));
    for (int i = 0; i < 109; ++i)
        header += U32(i < fatSectors ? firstFat + quint32(i) : kFree);
    // The fields and the 109 list slots take 76 + 436 = 512 bytes. A version 3 header is then
    // complete, while for version 4 another 3584 zeros follow, so that sector 0 begins at 4096.
    header.append(QByteArray(sectorBytes - header.size(), '\0'));
    return header + body;
}

// Offsets into a version 3 file (512-byte sectors) CompoundFile made.
qsizetype SectorOffset(quint32 sector)
{
    // The header takes up the first 512 bytes and has no sector number, so sector 0 starts at byte
    // 512.
    return (qsizetype(sector) + 1) * 512;
}

quint32 HeaderU32(const QByteArray& file, int at)
{
    // Reads in host order, the counterpart of U32, so a value read here can be written back with
    // SetU32 unchanged.
    return *reinterpret_cast<const quint32*>(file.constData() + at);
}

void SetU32(QByteArray& file, qsizetype at, quint32 value)
{
    // Four bytes replace four, so the file keeps its length and the offsets of everything after
    // them.
    file.replace(at, 4, U32(value));
}

// Sets an entry of the allocation table (in its first sector).
void SetFatEntry(QByteArray& file, quint32 index, quint32 value)
{
    // The header's slot at 0x4C names the first table sector. That sector has 128 entries, so the
    // index has to be below 128.
    SetU32(file, SectorOffset(HeaderU32(file, 0x4C)) + 4 * qsizetype(index), value);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating lets a loop write one case after another under the same name without leftovers of
    // a longer file. The file is closed on return, before a test opens it with Workbook.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Googletest makes a new fixture object for each test, so every test has a directory of its own,
// removed with the object. Tests can therefore use the same file names.
class WorkbookTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Writes the parts as a zip and opens it.
    void OpenParts(Workbook& book, const QVector<std::pair<QString, QByteArray>>& parts)
    {
        // The name is the same for each call. The tests that loop over cases declare their
        // Workbook inside the loop, so the earlier one is gone before the file is written again.
        const QString path = PathOf(QStringLiteral("parts.xlsx"));
        // A failed ASSERT_ leaves this helper, not the test that called it; the test goes on to
        // its own checks. Opening is expected to work even when the sheet's part is broken, since
        // such a part is refused when it is read.
        ASSERT_TRUE(WriteZip(path, parts));
        ASSERT_TRUE(book.Open(path));
    }

    QTemporaryDir m_dir;
};

TEST_F(WorkbookTest, NumbersReadInTheirShortestForm)
{
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double and becomes 0.3 once rounded to 15
    // digits. The switch to an exponent is pinned from both sides: a whole number of 15 digits is
    // written out, while 1e15, which has 16, isn't. Exponents have a sign and at least two digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.0, "12"},
        {12.5, "12.5"},
        {-7.0, "-7"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},                    // 15 significant digits, as shown
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {45352.75, "45352.75"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Workbook::FormatNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(WorkbookTest, CellReferences)
{
    // Letters count in base 26 with A as 1: AB is 26 + 2 = 28, and XFD is 24 * 676 + 6 * 26 + 4 =
    // 16384, the last column of .xlsx. XFE1 and A1048577 lie one step past the two limits. Spaces
    // and a doubled dollar sign are refused, not trimmed.
    const struct {
        const char* text;
        bool ok;
        int row;
        int col;
    } cases[] = {
        {"A1", true, 1, 1},
        {"a1", true, 1, 1},
        {"$B$3", true, 3, 2},
        {"B$3", true, 3, 2},
        {"AB12", true, 12, 28},
        {"XFD1048576", true, 1048576, 16384},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"A", false, 0, 0},
        {"1A", false, 0, 0},
        {" A1", false, 0, 0},
        {"A1 ", false, 0, 0},
        {"A$$1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        int row = 0, col = 0;
        // The limits are arguments because the two formats differ: a column that is fine in .xlsx
        // can lie past the 256 columns of .xls.
        EXPECT_EQ(Workbook::ParseCellReference(QString::fromLatin1(c.text), Workbook::kMaxXlsxRows,
                                               Workbook::kMaxXlsxCols, &row, &col),
                  c.ok)
            << c.text;
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(col, c.col) << c.text;
        }
    }
}

TEST_F(WorkbookTest, XlsxValuesOfEveryKind)
{
    const QString path = PathOf(QStringLiteral("values.xlsx"));
    // libxlsxwriter counts rows and columns from 0 while CellText counts from 1, so what is
    // written at (1, 0) is read back at (2, 1).
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(workbook, "Values");
    workbook_add_worksheet(workbook, "Second sheet");
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm");
    worksheet_write_string(ws, 0, 0, "text", nullptr);
    worksheet_write_number(ws, 0, 1, 12.0, nullptr);
    worksheet_write_number(ws, 0, 2, 12.5, nullptr);
    worksheet_write_boolean(ws, 0, 3, 1, nullptr);
    worksheet_write_boolean(ws, 0, 4, 0, nullptr);
    // The reader is expected to give the serial day number, not the formatted date: 18:00 is three
    // quarters of a day, hence the .75 in 45352.75.
    lxw_datetime when = {2024, 3, 1, 18, 0, 0};
    worksheet_write_datetime(ws, 1, 0, &when, dateFormat);
    // The library stores the result it is given and calculates nothing. The 24 and the "texts"
    // read back below are therefore these arguments, not an evaluation of the formulas.
    worksheet_write_formula_num(ws, 1, 1, "=B1*2", nullptr, 24);
    worksheet_write_formula_str(ws, 1, 2, "=A1&\"s\"", nullptr, "texts");
    worksheet_write_string(ws, 1, 3, "Zo\xC3\xAB", nullptr);
    worksheet_write_string(ws, 2, 0, "0123", nullptr);
    worksheet_write_string(ws, 2, 1, "  padded  ", nullptr);
    // Closing is what writes the file and frees the workbook, so it has to come before Open, and
    // ws and dateFormat must not be used after it.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    Workbook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("Values"), QStringLiteral("Second sheet")}));
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {1, 1, "text"},   {1, 2, "12"},        {1, 3, "12.5"},  {1, 4, "True"},
        {1, 5, "False"},  {2, 1, "45352.75"},  {2, 2, "24"},    {2, 3, "texts"},
        {2, 4, "Zo\xC3\xAB"}, {3, 1, "0123"},  {3, 2, "  padded  "},
        {3, 3, ""},       {9, 9, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(book.CellText(0, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    // Empty cells, an empty sheet and a sheet index past the list all give an empty text and leave
    // the status at Ok. An empty text alone therefore doesn't tell a caller that something went
    // wrong.
    EXPECT_EQ(book.CellText(1, 1, 1), QString());
    EXPECT_EQ(book.CellText(2, 1, 1), QString());  // no such sheet
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
}

TEST_F(WorkbookTest, XlsxInlineStringsOfAConstantMemoryWorkbook)
{
    const QString path = PathOf(QStringLiteral("inline.xlsx"));
    lxw_workbook_options options{};
    // In this mode libxlsxwriter writes texts into the cells as inline strings instead of the
    // shared string table, and drops each row once a later one begins, so cells have to be written
    // row by row.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = nullptr;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(ws, 0, 0, "inline", nullptr);
    worksheet_write_number(ws, 0, 1, 7, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    Workbook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("inline"));
    EXPECT_EQ(book.CellText(0, 1, 2), QStringLiteral("7"));
}

TEST_F(WorkbookTest, XlsxFormsOtherWritersUse)
{
    // Cells without positions follow the one before; rich text joins its runs without the
    // phonetic guide; error values, string results and ISO dates.
    const QByteArray sheet =
        "<row r=\"2\"><c t=\"s\"><v>0</v></c><c><v>5</v></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c>"
        "<c t=\"str\"><f>A2</f><v>from formula</v></c></row>"
        "<row><c t=\"inlineStr\"><is><r><t>in</t></r><r><t xml:space=\"preserve\">line </t></r></is></c>"
        "<c t=\"d\"><v>2024-03-01T18:00:00</v></c><c t=\"s\"><v>7</v></c><c t=\"b\"><v>1</v></c></row>";
    // One shared text in two runs, "Ka" and "mi", which join to "Kami". The text inside rPh is a
    // reading aid and must not show up in the cell.
    const QByteArray strings =
        "<si><r><t>Ka</t></r><r><t>mi</t></r><rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>";
    Workbook book;
    OpenParts(book, MinimalXlsxParts(sheet, strings));
    EXPECT_EQ(book.SheetNames(), QStringList{QStringLiteral("Data")});
    // The positions follow from counting. In row 2 the first two cells are A2 and B2, the third
    // says E2, and the one after it is therefore F2. The next row has no number and becomes 3,
    // with the cells A3 to D3.
    EXPECT_EQ(book.CellText(0, 2, 1), QStringLiteral("Kami"));
    EXPECT_EQ(book.CellText(0, 2, 2), QStringLiteral("5"));
    EXPECT_EQ(book.CellText(0, 2, 5), QStringLiteral("#N/A"));
    EXPECT_EQ(book.CellText(0, 2, 6), QStringLiteral("from formula"));
    EXPECT_EQ(book.CellText(0, 3, 1), QStringLiteral("inline "));
    // An ISO date is turned into the same serial number that a date stored as a number gives, so
    // both kinds read alike.
    EXPECT_EQ(book.CellText(0, 3, 2), QStringLiteral("45352.75"));
    // D3 reads well although C3 in the same row holds a bad index: what is wrong with one cell
    // doesn't spoil its neighbours when a single cell is asked for.
    EXPECT_EQ(book.CellText(0, 3, 4), QStringLiteral("True"));
    // A string index beyond the table is refused, naming the cell.
    EXPECT_EQ(book.CellText(0, 3, 3), QString());
    EXPECT_EQ(book.LastStatus(), Workbook::Status::BadCell);
    EXPECT_EQ(book.CellRefusal().what, Workbook::CellProblem::SharedText);
    EXPECT_EQ(book.CellRefusal().cell, QStringLiteral("C3"));
    EXPECT_EQ(book.CellRefusal().index, 7);
}

// The parts of a minimal .xlsx whose sheet part is the text given, whole.
QVector<std::pair<QString, QByteArray>> PartsWithSheet(const QByteArray& sheetPart, const QByteArray& strings = {})
{
    // MinimalXlsxParts takes the rows alone and wraps them itself. Replacing the finished part
    // instead lets a test choose the XML declaration, a DOCTYPE, the encoding, or an end that is
    // missing.
    auto parts = MinimalXlsxParts({}, strings);
    for (auto& [name, content] : parts) {
        if (name == QLatin1String("xl/worksheets/sheet1.xml"))
            content = sheetPart;
    }
    return parts;
}

// The head leaves sheetData and worksheet open and the tail closes them. A case that drops the
// tail gets a part that is cut off.
const QByteArray kSheetHead = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const QByteArray kSheetTail = "</sheetData></worksheet>";

TEST_F(WorkbookTest, XlsxRowsPastTheRangeStillComeInOrder)
{
    // Read A1:J20: the rows past row 20 are looked at to the end of the sheet, so a row of
    // the range stored after them is not lost, and the refusal names the row as one in the
    // range would be named.
    const QByteArray a1 = "<row r=\"1\"><c r=\"A1\"><v>201</v></c></row>";
    // A start tag left open on purpose: the case adds the attributes and the closing bracket. The
    // character references in them stand for digits, so "&#50;5" is 25 and "&#51;1" is 31.
    const QByteArray prefixed = "<x:row xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ";
    // Gives the part a byte order mark and then two bytes per character in host order, so that its
    // bytes agree with the UTF-16 its declaration names.
    const auto utf16 = [](const QByteArray& text) {
        const QString s = QStringLiteral("\uFEFF") + QString::fromUtf8(text);
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    const struct {
        const char* name;
        QByteArray part;
        Workbook::Status status;
        Workbook::CellProblem what;
        // The row as the refusal names it: as the sheet writes it, so "0025" keeps its zeros, with
        // character references resolved. A row without a number is named by counting, 1048577
        // after row 1048576. It stays empty where no cell or row is to blame.
        QString row;
    } cases[] = {
        {"a row past the range stored before the range's rows",
         kSheetHead + "<row r=\"30\"><c r=\"A30\"><v>8</v></c></row>" + a1 + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("1")},
        {"rows past the range out of order", kSheetHead + a1 + "<row r=\"30\"/><row r=\"25\"/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("25")},
        {"a row back, written with a character reference",
         kSheetHead + a1 + "<row r=\"30\"/>" + prefixed + "r=\"&#50;5\"/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("25")},
        {"a row past the range beyond the last row",
         kSheetHead + a1 + "<row r=\"30\"/><row r=\"1048577\"/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowNumber, QStringLiteral("1048577")},
        {"a row past the last row, counted", kSheetHead + a1 + "<row r=\"1048576\"/><row/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowNumber, QStringLiteral("1048577")},
        {"rows in order past what holds no row",
         kSheetHead + a1 + "<row r=\"30\"/><!-- <row r=\"2\"> --><![CDATA[<row r=\"3\">]]><?pi <row r=\"4\"?>"
             + prefixed + "r=\"&#51;1\" spans='1:2' x='>'/><row/>"
             + "<row r=\"40\"><c r=\"A40\" t=\"inlineStr\"><is><t>&lt;row r=\"5\"&gt;</t></is></c></row>" + kSheetTail,
         Workbook::Status::Ok, Workbook::CellProblem::None, {}},
        // The scanner steps over the one-letter cell elements without reading their names
        // whole: a row under a one-letter prefix is still a row.
        {"a row back, under one-letter prefixes",
         kSheetHead + a1 + "<row r=\"30\"/><c:row xmlns:c=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "r=\"31\"><c:c r=\"A31\"><c:v>1</c:v></c:c></c:row><t:row "
             "xmlns:t=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"26\"/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("26")},
        {"a row back, with leading zeros", kSheetHead + a1 + "<row r=\"30\"/><row r=\"0025\"/>" + kSheetTail,
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("0025")},
        {"a row tag whose '=' stands inside quotes", kSheetHead + a1 + "<row r=\"30\"/><row a\"=\"/>" + kSheetTail,
         Workbook::Status::NotWorkbook, Workbook::CellProblem::None, {}},
        {"a row number in order, then an attribute without a value",
         kSheetHead + a1 + "<row r=\"30\"/><row r=\"31\" spans/>" + kSheetTail,
         Workbook::Status::NotWorkbook, Workbook::CellProblem::None, {}},
        {"a sheet part that ends past the range", kSheetHead + a1 + "<row r=\"30\"><c r=\"A30\"><v>8</v>",
         Workbook::Status::NotWorkbook, Workbook::CellProblem::None, {}},
        {"a row an entity declares",
         "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY late \"<row r='3'/>\">]>"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
             + a1 + "<row r=\"30\"/>&late;" + kSheetTail,
         Workbook::Status::NotWorkbook, Workbook::CellProblem::None, {}},
        {"a part in UTF-16, rows out of order",
         utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
               + a1 + "<row r=\"30\"/><row r=\"25\"/>" + kSheetTail),
         Workbook::Status::BadCell, Workbook::CellProblem::RowOrder, QStringLiteral("25")},
        {"a part in UTF-16, rows in order",
         utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
               + a1 + "<row r=\"30\"/><row r=\"31\"/>" + kSheetTail),
         Workbook::Status::Ok, Workbook::CellProblem::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book;
        OpenParts(book, PartsWithSheet(c.part));
        QVector<QStringList> cells;
        // The range is sheet 0, top 1, left 1, 20 rows and 10 columns, which is A1:J20. The result
        // must be true exactly when the expected status is Ok.
        EXPECT_EQ(book.ReadRange({0, 1, 1, 20, 10}, &cells), c.status == Workbook::Status::Ok);
        EXPECT_EQ(book.LastStatus(), c.status);
        EXPECT_EQ(book.CellRefusal().what, c.what);
        EXPECT_EQ(book.CellRefusal().cell, c.row);
        if (c.status == Workbook::Status::Ok)
            EXPECT_EQ(cells.value(0).value(0), QStringLiteral("201"));
    }
}

TEST_F(WorkbookTest, XlsxCellTextsAndTokensAreBounded)
{
    // Read A1:J20. A cell text longer than a cell holds is refused naming the cell, however
    // it is written; one run of text or markup longer than the parser is given at a time
    // is refused as soon as it is met, naming the cell it lies in, or else the part.
    const int most = Workbook::kMaxCellChars;
    const QByteArray full(most, 'y');
    const QByteArray huge(Workbook::kMaxXmlTokenBytes + 100000, 'y');  // past what is read ahead too
    const auto inlineCell = [](const char* cell, const QByteArray& runs) {
        return "<c r=\"" + QByteArray(cell) + "\" t=\"inlineStr\"><is>" + runs + "</is></c>";
    };
    // Index 1 is the second shared text. Whether the overlong text stands first or second in the
    // table therefore decides whether A2 points to it.
    const QByteArray sharedA2 = "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>";
    // The limit applies to the joined text of a cell. In the first two cases no run alone is
    // longer than the limit, yet most - 1 plus 1 passes and most plus 1 is refused. K1 lies one
    // column past J, so its refusal shows that the parser's own bound holds outside the range too.
    const struct {
        const char* name;
        QByteArray sheet;     // the rows
        QByteArray strings;   // the shared texts
        Workbook::Status status;
        QString cell;         // a BadCell's cell, a TooLarge's part
    } cases[] = {
        {"the longest text, in two runs",
         "<row r=\"1\">" + inlineCell("A1", "<r><t>" + full.left(most - 1) + "</t></r><r><t>y</t></r>") + "</row>", {},
         Workbook::Status::Ok, {}},
        {"one character more, in two runs",
         "<row r=\"1\">" + inlineCell("A1", "<r><t>" + full + "</t></r><r><t>y</t></r>") + "</row>", {},
         Workbook::Status::BadCell, QStringLiteral("A1")},
        {"a formula's text result", "<row r=\"1\"><c r=\"B1\" t=\"str\"><f>A1</f><v>" + full + "y</v></c></row>", {},
         Workbook::Status::BadCell, QStringLiteral("B1")},
        {"a shared text a cell points to", sharedA2, "<si><t>a</t></si><si><t>" + full + "y</t></si>",
         Workbook::Status::BadCell, QStringLiteral("A2")},
        {"a long shared text no cell points to", sharedA2, "<si><t>" + full + "y</t></si><si><t>b</t></si>",
         Workbook::Status::Ok, {}},
        {"one run past the parser's bound, beyond the range's columns",
         "<row r=\"1\">" + inlineCell("K1", "<t>" + huge + "</t>") + "</row>", {},
         Workbook::Status::BadCell, QStringLiteral("K1")},
        {"one run past the parser's bound, in a cell",
         "<row r=\"1\">" + inlineCell("A1", "<t>" + huge + "</t>") + "</row>", {},
         Workbook::Status::BadCell, QStringLiteral("A1")},
        {"one shared text past the parser's bound", sharedA2, "<si><t>" + huge + "</t></si><si><t>b</t></si>",
         Workbook::Status::TooLarge, QStringLiteral("xl/sharedStrings.xml")},
        {"a comment past the parser's bound", "<!--" + huge + "-->" + sharedA2, "<si><t>a</t></si><si><t>b</t></si>",
         Workbook::Status::TooLarge, QStringLiteral("xl/worksheets/sheet1.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book;
        OpenParts(book, MinimalXlsxParts(c.sheet, c.strings));
        QVector<QStringList> cells;
        EXPECT_EQ(book.ReadRange({0, 1, 1, 20, 10}, &cells), c.status == Workbook::Status::Ok);
        EXPECT_EQ(book.LastStatus(), c.status);
        if (c.status == Workbook::Status::BadCell) {
            EXPECT_EQ(book.CellRefusal().what, Workbook::CellProblem::TextLength);
            EXPECT_EQ(book.CellRefusal().cell, c.cell);
        }
        if (c.status == Workbook::Status::TooLarge)
            EXPECT_EQ(book.TooLargePart(), c.cell);
        if (c.status == Workbook::Status::Ok)
            EXPECT_EQ(cells[0][0].size() + cells[1][0].size(), c.strings.isEmpty() ? most : 1);
    }
}

TEST_F(WorkbookTest, XlsxChartSheetsAreNotListed)
{
    auto parts = MinimalXlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    for (auto& [name, content] : parts) {
        // The text to replace must match what MinimalXlsxParts writes to the letter, because
        // replace leaves the content as it is when it finds nothing. The chart comes first in the
        // list, so index 0 has to skip it and still reach "Data".
        if (name == QLatin1String("xl/workbook.xml"))
            content.replace("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>",
                            "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId9\"/>"
                            "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>");
        if (name == QLatin1String("xl/_rels/workbook.xml.rels"))
            content.replace("</Relationships>",
                            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    }
    Workbook book;
    OpenParts(book, parts);
    EXPECT_EQ(book.SheetNames(), QStringList{QStringLiteral("Data")});
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("1"));
}

TEST_F(WorkbookTest, XlsValuesOfEveryKind)
{
    Workbook book;
    ASSERT_TRUE(book.Open(XlsFixture(QStringLiteral("cells.xls"))));
    EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("Values"), QStringLiteral("Second sheet")}));
    // Rows and columns count from 1. The list goes on to empty cells past the last one stored, up
    // to IV65536, the last cell an .xls sheet can have.
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {1, 1, "text"},
        {1, 2, "12"},
        {1, 3, "12.5"},
        {1, 4, "-7"},
        {1, 5, "0.1"},
        {2, 1, "123456789012345"},
        {2, 2, "1E+20"},
        {2, 3, "Zo\xC3\xAB \xEC\x95\x88\xEB\x85\x95"},
        {2, 4, "  padded  "},
        {3, 1, "45352"},
        {3, 2, "45352.75"},
        {3, 3, "True"},
        {3, 4, "False"},
        {4, 1, "0123"},
        {4, 2, ""},  // a formula stored without its result
        {4, 3, ""},
        {6, 6, "far"},
        {6, 7, ""},
        {7, 1, ""},
        {65536, 256, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(book.CellText(0, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(book.CellText(1, 1, 1), QStringLiteral("second"));
    // Going back after the second sheet was read checks that what is kept of one sheet is not
    // handed out for another.
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("text"));  // back to the first sheet
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
}

TEST_F(WorkbookTest, XlsCellRecordsAndCachedFormulaResults)
{
    // The packed numbers of row 1 take the four forms: 12 as an integer, 1234 / 100, 0.5 as the
    // top of a double, and 1.5 / 100, which reads as 0.015. For -7 the sign must survive the
    // shift. The run in row 2 gives its first column, three pairs of format and number, and its
    // last column, so the values 1, 2.5 and 3 land in B2 to D2.
    const QByteArray records =
        // Row 1: a double, then packed numbers: integers, hundredths, the high half of a
        // double (0.5, 1.5), a negative integer.
        Number(0, 0, 12.0) + Rk(0, 1, (12 << 2) | 2) + Rk(0, 2, (1234 << 2) | 3)
        + Rk(0, 3, 0x3FE00000) + Rk(0, 4, 0x3FF80000 | 1) + Rk(0, 5, quint32(-7 * 4) | 2)
        // Row 2: packed numbers in a run of columns B to D.
        + Rec(0x00BD, U16(1) + U16(1) + U16(0) + U32((1 << 2) | 2) + U16(0)
                          + U32((250 << 2) | 3) + U16(0) + U32((3 << 2) | 2) + U16(3))
        // Row 3: cached formula results: number, text (in the STRING record after it),
        // true, false, an error, an empty text.
        + Formula(2, 0, F64(24)) + Formula(2, 1, SpecialResult(0))
        + Rec(0x0207, String16(QStringLiteral("texts"))) + Formula(2, 2, SpecialResult(1, 1))
        + Formula(2, 3, SpecialResult(1, 0)) + Formula(2, 4, SpecialResult(2, 0x07))
        + Formula(2, 5, SpecialResult(3))
        // A text result whose STRING record goes on in a CONTINUE, switching to two-byte
        // characters.
        + Formula(2, 6, SpecialResult(0)) + Rec(0x0207, U16(6) + QByteArray(1, '\0') + "abc")
        + Rec(0x003C, QByteArray(1, '\1') + Chars(QStringLiteral("d\u00e9\u0416"), true))
        // Row 4: booleans and an error value, texts of one and of two bytes per character.
        + Rec(0x0205, Cell(3, 0) + '\1' + '\0') + Rec(0x0205, Cell(3, 1) + '\0' + '\0')
        + Rec(0x0205, Cell(3, 2) + '\x2A' + '\1')
        + Label(3, 3, QStringLiteral("Zo\u00eb")) + Label(3, 4, QStringLiteral("\uc548\ub155"), true)
        // An embedded chart's substream: its records are none of the sheet's cells.
        + Bof(0x0020) + Number(4, 0, 99) + kEofRecord + Number(4, 1, 5)
        // A column beyond the 256 of the format is passed over.
        + Number(5, 300, 1);
    const QString path = PathOf(QStringLiteral("records.xls"));
    ASSERT_TRUE(WriteFile(path, CompoundFile(WorkbookStream({{QStringLiteral("Cells"), records}}))));
    Workbook book;
    ASSERT_TRUE(book.Open(path));
    // G3 joins "abc" from the STRING record with three wide characters from the CONTINUE, six as
    // its count says. A5 stays empty because its number belongs to the embedded chart, while B5
    // comes after the chart's EOF and counts again. Column 300 of row index 5 would, in a grid of
    // 256 columns stored row by row, fall on row 7, column 45, so that cell is checked to be
    // empty.
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {1, 1, "12"},     {1, 2, "12"},      {1, 3, "12.34"},   {1, 4, "0.5"},
        {1, 5, "0.015"},  {1, 6, "-7"},
        {2, 1, ""},       {2, 2, "1"},       {2, 3, "2.5"},     {2, 4, "3"},   {2, 5, ""},
        {3, 1, "24"},     {3, 2, "texts"},   {3, 3, "True"},    {3, 4, "False"},
        {3, 5, "#DIV/0!"}, {3, 6, ""},       {3, 7, "abcd\u00e9\u0416"},
        {4, 1, "True"},   {4, 2, "False"},   {4, 3, "#N/A"},    {4, 4, "Zo\u00eb"},
        {4, 5, "\uc548\ub155"},
        {5, 1, ""},       {5, 2, "5"},       {7, 45, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(book.CellText(0, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
}

TEST_F(WorkbookTest, XlsSharedStringsAcrossContinueRecords)
{
    // The table split over four records: a string's characters go on after a flags byte
    // that may change their width; formatting runs go on without one; a string that
    // begins a record has no flags byte before it.
    const QByteArray sst =
        U32(9) + U32(8) + String16(QStringLiteral("plain"))
        // Formatting runs (two of four bytes) after the characters.
        + U16(4) + '\x08' + U16(2) + "rich" + QByteArray(8, '\x11')
        // A phonetic block (six bytes) after the characters.
        + U16(3) + '\x04' + U32(6) + "ext" + QByteArray(6, '\x22')
        // Both, with two-byte characters.
        + U16(2) + '\x0D' + U16(1) + U32(2) + Chars(QStringLiteral("\u03a9\u03c9"), true)
        + QByteArray(4, '\x33') + QByteArray(2, '\x44')
        + U16(10) + '\0' + "split ";
    // The flags byte 1 makes the rest of "split here" wide, and 6 + 4 characters give its count of
    // 10. "cut" announces two formatting runs, eight bytes, of which two fit in here.
    const QByteArray continue1 = QByteArray(1, '\1') + Chars(QStringLiteral("here"), true)
                                 + U16(3) + '\x08' + U16(2) + "cut" + QByteArray(2, '\x55');
    // The remaining six bytes of the formatting runs, with no flags byte in front. A reader that
    // took the first one for flags would be one byte off for the strings after it.
    const QByteArray continue2 = QByteArray(6, '\x55');
    // "next" begins the record with its own count and flags. "wide" then starts with two wide
    // characters and ends in the following record with two narrow ones, the change of width in the
    // other direction.
    const QByteArray continue3 = String16(QStringLiteral("next")) + U16(4) + '\1'
                                 + Chars(QStringLiteral("wi"), true);
    const QByteArray continue4 = QByteArray(1, '\0') + "de";
    const QByteArray globals = Rec(0x00FC, sst) + Rec(0x003C, continue1) + Rec(0x003C, continue2)
                               + Rec(0x003C, continue3) + Rec(0x003C, continue4);
    QByteArray cells;
    // Nine cells for eight strings: A1 to A8 point to the indexes 0 to 7, and A9 to 8, which the
    // table doesn't have.
    for (quint16 i = 0; i < 9; ++i)
        cells += LabelSst(i, 0, i);
    const QString path = PathOf(QStringLiteral("strings.xls"));
    ASSERT_TRUE(WriteFile(path, CompoundFile(WorkbookStream({{QStringLiteral("S"), cells}}, globals))));
    Workbook book;
    ASSERT_TRUE(book.Open(path));
    const char* const texts[] = {"plain", "rich", "ext", "\u03a9\u03c9", "split here",
                                 "cut", "next", "wide"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(book.CellText(0, i + 1, 1), QString::fromUtf8(texts[i])) << i;
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
    // The last index is beyond the table: refused, naming the cell.
    QVector<QStringList> read;
    EXPECT_FALSE(book.ReadRange({0, 1, 1, 9, 1}, &read));
    // One bad cell refuses the whole range, and the caller gets no rows at all, not the eight that
    // could be read.
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(book.LastStatus(), Workbook::Status::BadCell);
    EXPECT_EQ(book.CellRefusal().what, Workbook::CellProblem::SharedText);
    EXPECT_EQ(book.CellRefusal().cell, QStringLiteral("A9"));
}

TEST_F(WorkbookTest, XlsCellTextsAreBounded)
{
    // A shared text of the longest a cell holds reads whole; one character more is refused,
    // naming the cell.
    const int most = Workbook::kMaxCellChars;
    // The counts say two strings, but just the first is in this record; the second follows in the
    // CONTINUE below, where it begins with its own count and flags.
    const QByteArray sst = U32(2) + U32(2) + String16(QString(most, u'y'));
    const QByteArray next = String16(QString(most + 1, u'z'));  // in a record of its own
    const QString path = PathOf(QStringLiteral("long.xls"));
    ASSERT_TRUE(WriteFile(path, CompoundFile(WorkbookStream({{QStringLiteral("S"), LabelSst(0, 0, 0) + LabelSst(1, 1, 1)}},
                                                            Rec(0x00FC, sst) + Rec(0x003C, next)))));
    Workbook book;
    // Opening succeeds despite the overlong text, and A1 still reads. The refusal comes with the
    // range that takes in B2, the cell that points to it.
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.CellText(0, 1, 1).size(), most);
    QVector<QStringList> cells;
    EXPECT_FALSE(book.ReadRange({0, 1, 1, 20, 10}, &cells));
    EXPECT_EQ(book.LastStatus(), Workbook::Status::BadCell);
    EXPECT_EQ(book.CellRefusal().what, Workbook::CellProblem::TextLength);
    EXPECT_EQ(book.CellRefusal().cell, QStringLiteral("B2"));
}

TEST_F(WorkbookTest, XlsContainerLayoutsReadAlike)
{
    // The same workbook in the mini stream (a small one), in sectors of 512 and of 4096
    // bytes, and with an allocation table longer than the header's list of its sectors.
    const QByteArray records = Label(0, 0, QStringLiteral("first")) + Number(9, 3, 42.5);
    // The chart stands between the two worksheets. It is left out of the names, so index 1 must
    // lead to "Two" and not to the second substream in the file.
    const QByteArray small = WorkbookStream({{QStringLiteral("One"), records},
                                             {QStringLiteral("Chart"), {}, 2},
                                             {QStringLiteral("Two"), Number(0, 0, 2)}});
    QByteArray padded = small;
    padded.append(QByteArray(6000, '\0'));  // zeros after the last EOF, as some writers leave
    // The numbers choose the layout. A minimum of 240 table sectors is 131 more than the header
    // lists, which takes two list sectors. The 109 * 128 free sectors in the last case use up
    // every entry of the table sectors named in the header, so the entries of the sectors in use
    // lie in the 110th, which a list sector names.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"mini stream", CompoundFile(small)},
        {"512-byte sectors", CompoundFile(padded)},
        {"4096-byte sectors", CompoundFile(padded, {12, 1})},
        {"4096-byte sectors, mini stream", CompoundFile(small, {12, 1})},
        {"table list sectors", CompoundFile(padded, {9, 240})},
        // The sectors in use are chained by the part of the table the list sectors name.
        {"stream chained by a listed table sector",
         CompoundFile(padded, {9, 1, QStringLiteral("Workbook"), 109 * 128})},
    };
    for (const auto& c : cases) {
        const QString path = PathOf(QStringLiteral("layout.xls"));
        ASSERT_TRUE(WriteFile(path, c.file));
        Workbook book;
        ASSERT_TRUE(book.Open(path)) << c.name;
        EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")})) << c.name;
        EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("first")) << c.name;
        EXPECT_EQ(book.CellText(0, 10, 4), QStringLiteral("42.5")) << c.name;
        EXPECT_EQ(book.CellText(1, 1, 1), QStringLiteral("2")) << c.name;
        EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok) << c.name;
    }
}

TEST_F(WorkbookTest, XlsDamagedOrUnreadFilesAreRefused)
{
    const QByteArray records = Label(0, 0, QStringLiteral("cell"));
    const QByteArray stream = WorkbookStream({{QStringLiteral("S"), records}});
    QByteArray large = stream;
    large.append(QByteArray(5000, '\0'));
    const QByteArray big = CompoundFile(large);       // stream in sectors 0 to 9
    const QByteArray small = CompoundFile(stream);    // mini stream
    const QByteArray listed = CompoundFile(large, {9, 240});
    // The file is passed by value, so a change is made to a copy and the intact files serve again
    // for the next case.
    const auto patched = [](QByteArray file, auto change) {
        change(file);
        return file;
    };
    // The sector number of the directory, from the header. It follows the ten sectors of the
    // stream, so it is sector 10.
    const quint32 bigDir = HeaderU32(big, 0x30);
    // The intact files must open first. Otherwise a refusal below could come from the way they are
    // built and not from the damage done to them.
    for (const QByteArray& whole : {big, small, listed}) {
        const QString path = PathOf(QStringLiteral("whole.xls"));
        ASSERT_TRUE(WriteFile(path, whole));
        Workbook book;
        ASSERT_TRUE(book.Open(path));
    }
    // The looping cases make a chain lead back into itself, and a reader that doesn't count its
    // steps would not come to an end. Cutting the chain at entry 4 leaves five sectors, 2560
    // bytes, for a stream whose directory entry says 5078.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"cut short", big.left(big.size() / 2)},
        {"stream chain loops", patched(big, [](QByteArray& f) { SetFatEntry(f, 1, 0); })},
        {"directory chain loops",
         patched(big, [bigDir](QByteArray& f) { SetFatEntry(f, bigDir, bigDir); })},
        {"mini stream chain loops", patched(small, [](QByteArray& f) {
             // The first entry of the mini table, which led to unit 1, now leads to unit 0 itself.
             SetU32(f, SectorOffset(HeaderU32(f, 0x3C)), 0);
         })},
        {"table list chain loops", patched(listed, [](QByteArray& f) {
             const quint32 list = HeaderU32(f, 0x44);
             // The last slot of the first list sector, at byte 508, should name the second one;
             // now it names its own sector.
             SetU32(f, SectorOffset(list) + 508, list);
         })},
        {"table sector beyond the file",
         patched(big, [](QByteArray& f) { SetU32(f, 0x4C, 0x00FFFFFF); })},
        {"stream longer than the file", patched(big, [bigDir](QByteArray& f) {
             // The stream has the second entry of the directory, 128 bytes in, and its size stands
             // at 0x78 within that entry.
             SetU32(f, SectorOffset(bigDir) + 128 + 0x78, 0x7FFFFFFF);
         })},
        {"stream longer than its chain", patched(big, [](QByteArray& f) { SetFatEntry(f, 4, kEndOfChain); })},
        {"no workbook stream",
         CompoundFile(stream, {9, 1, QStringLiteral("Contents")})},
        {"older format",
         CompoundFile(Bof(0x0005, 0x0500) + kEofRecord, {9, 1, QStringLiteral("Book")})},
        {"encrypted", CompoundFile(WorkbookStream({{QStringLiteral("S"), records}},
                                                  Rec(0x002F, U16(1) + QByteArray(52, '\0'))))},
        {"globals without their end", CompoundFile(Bof(0x0005) + Rec(0x0022, U16(0)))},
        {"record past the stream's end",
         CompoundFile(Bof(0x0005) + U16(0x0022) + U16(100) + U16(0) + kEofRecord)},
        {"shared string cut short",
         CompoundFile(WorkbookStream({{QStringLiteral("S"), records}},
                                     Rec(0x00FC, U32(1) + U32(1) + U16(10) + '\0' + "abc")))},
    };
    // The last cases have a sound container and fail in the records: a length of 100 with six
    // bytes left in the stream, and a shared string of ten characters with three present. Each is
    // refused on opening and leaves no sheet names behind.
    for (const auto& c : cases) {
        const QString path = PathOf(QStringLiteral("damaged.xls"));
        ASSERT_TRUE(WriteFile(path, c.file));
        Workbook book;
        EXPECT_FALSE(book.Open(path)) << c.name;
        EXPECT_EQ(book.LastStatus(), Workbook::Status::NotWorkbook) << c.name;
        EXPECT_TRUE(book.SheetNames().isEmpty()) << c.name;
    }
}

TEST_F(WorkbookTest, XlsFileAboveTheSizeBoundIsRefused)
{
    // Zeros after the last sector are harmless; past the bound the file isn't read at all.
    const QString path = PathOf(QStringLiteral("grown.xls"));
    ASSERT_TRUE(WriteFile(path, CompoundFile(WorkbookStream({{QStringLiteral("S"), Number(0, 0, 1)}}))));
    // One size on either side of the 32 MiB bound. The same file is enlarged twice, and resize
    // fills the added part with zeros.
    for (const qint64 size : {qint64(1) << 20, qint64(33) << 20}) {
        {
            // The inner block closes the file before Workbook opens it.
            QFile file(path);
            ASSERT_TRUE(file.resize(size));
        }
        Workbook book;
        EXPECT_EQ(book.Open(path), size < (qint64(32) << 20)) << size;
    }
}

TEST_F(WorkbookTest, XlsSheetThatCantBeReadFailsWhenRead)
{
    // The sheet list is fine; the second sheet's offset points into the first sheet, the
    // third sheet's substream ends without its EOF record.
    QByteArray stream = WorkbookStream({{QStringLiteral("Good"), Number(0, 0, 1)},
                                        {QStringLiteral("Astray"), Number(0, 0, 2)},
                                        {QStringLiteral("Cut"), Number(0, 0, 3)}});
    // Searching again from one byte past the first match finds the BOF of the second sheet. The
    // globals' BOF has another kind and doesn't match.
    const qsizetype secondSheet = stream.indexOf(Bof(0x0010), stream.indexOf(Bof(0x0010)) + 1);
    ASSERT_GT(secondSheet, 0);
    // After the globals' BOF, the first sheet's BOUNDSHEET: header, 8 bytes, the name.
    const qsizetype secondBoundSheet = Bof(0x0005).size() + 4 + 8 + 4;
    // The second BOUNDSHEET begins at 20 + 4 + 8 + 4 = 36, and its offset field follows the four
    // header bytes. The new value leads four bytes into the second sheet's BOF record, to a place
    // where no record begins.
    SetU32(stream, secondBoundSheet + 4, quint32(secondSheet + 4));
    // The last four bytes of the stream are the EOF of "Cut", the last sheet. They are removed
    // before CompoundFile runs, so the container states the shorter size and is itself consistent.
    stream.chop(kEofRecord.size());
    const QString path = PathOf(QStringLiteral("sheets.xls"));
    ASSERT_TRUE(WriteFile(path, CompoundFile(stream)));
    Workbook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.SheetNames().size(), 3);
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("1"));
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
    for (int sheet : {1, 2}) {
        // A new Workbook for each sheet, so that the status checked comes from this sheet and not
        // from the one read before.
        Workbook again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(again.CellText(sheet, 1, 1), QString()) << sheet;
        EXPECT_EQ(again.LastStatus(), Workbook::Status::NotWorkbook) << sheet;
    }
}

TEST_F(WorkbookTest, RangesOfTwoReferences)
{
    Workbook book;
    ASSERT_TRUE(book.Open(XlsFixture(QStringLiteral("cells.xls"))));
    // The range is the smallest rectangle around both arguments, whichever corner comes first.
    // "A1:B2" with "D1" spans A1 to D2, two rows and four columns. IV is 9 * 26 + 22 = 256, the
    // last column, and IW is 257.
    const struct {
        const char* sheet;
        const char* start;
        const char* end;
        bool ok;
        int top, left, rows, cols;
    } cases[] = {
        {"Values", "A1", "C4", true, 1, 1, 4, 3},
        {"values", "C4", "A1", true, 1, 1, 4, 3},      // sheet name in any case, corners swapped
        {"Values", "$B$2", "b2", true, 2, 2, 1, 1},
        {"Values", "A1:B2", "D1", true, 1, 1, 2, 4},
        {"Second sheet", "A1", "A1", true, 1, 1, 1, 1},
        {"Values", "IV65536", "IV65536", true, 65536, 256, 1, 1},
        {"Values", "IW1", "IW1", false, 0, 0, 0, 0},    // beyond the 256 columns of .xls
        {"Values", "A", "B2", false, 0, 0, 0, 0},
        {"Values", "A1:B2:C3", "A1", false, 0, 0, 0, 0},
        {"Values", "A1", "", false, 0, 0, 0, 0},
        {"Missing", "A1", "B2", false, 0, 0, 0, 0},
        {"", "A1", "B2", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WorkbookRange range;
        const bool ok = book.ResolveRange(QString::fromLatin1(c.sheet), QString::fromLatin1(c.start),
                                          QString::fromLatin1(c.end), &range);
        EXPECT_EQ(ok, c.ok) << c.sheet << " " << c.start << " " << c.end;
        // After a refusal the test looks at the status alone and makes no demand on what range
        // holds.
        if (!ok) {
            EXPECT_EQ(book.LastStatus(), Workbook::Status::BadReference) << c.start;
            continue;
        }
        EXPECT_EQ(range.top, c.top) << c.start;
        EXPECT_EQ(range.left, c.left) << c.start;
        EXPECT_EQ(range.rows, c.rows) << c.start;
        EXPECT_EQ(range.cols, c.cols) << c.start;
    }
}

TEST_F(WorkbookTest, FilesThatAreNoWorkbook)
{
    const QString text = PathOf(QStringLiteral("notes.xlsx"));
    const QString badZip = PathOf(QStringLiteral("cut.xlsx"));
    const QString otherZip = PathOf(QStringLiteral("other.xlsx"));
    const QString badXls = PathOf(QStringLiteral("cut.xls"));
    const QString empty = PathOf(QStringLiteral("empty.xls"));
    const QString brokenXml = PathOf(QStringLiteral("broken.xlsx"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Number,Name\r\n101,Reception\r\n");
    }
    ASSERT_TRUE(WriteXlsx(badZip, {{QStringLiteral("S"), {{QStringLiteral("x")}}}}));
    {
        QFile f(badZip);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A zip keeps its directory of entries at the end, so cutting off the second half loses it
        // although the first bytes still look like a zip.
        f.resize(f.size() / 2);
    }
    ASSERT_TRUE(WriteZip(otherZip, {{QStringLiteral("readme.txt"), "hello"}}));
    {
        QFile in(XlsFixture(QStringLiteral("cells.xls")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(badXls);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The first 1500 bytes keep the signature and header of a real .xls but lose most of what
        // the header points to.
        out.write(in.read(1500));
    }
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto parts = MinimalXlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c>");  // row never closed
    ASSERT_TRUE(WriteZip(brokenXml, parts));

    for (const QString& path : {text, badZip, otherZip, badXls, empty}) {
        Workbook book;
        EXPECT_FALSE(book.Open(path)) << path.toStdString();
        EXPECT_EQ(book.LastStatus(), Workbook::Status::NotWorkbook) << path.toStdString();
        EXPECT_TRUE(book.SheetNames().isEmpty());
        // Asking for a cell after a failed Open must give an empty text and not end the run.
        EXPECT_EQ(book.CellText(0, 1, 1), QString());
    }
    // A path with no file behind it has a status of its own, so a caller can tell it from a file
    // of the wrong kind.
    Workbook missing;
    EXPECT_FALSE(missing.Open(PathOf(QStringLiteral("nowhere.xlsx"))));
    EXPECT_EQ(missing.LastStatus(), Workbook::Status::NotFound);

    // A sheet part that isn't well-formed opens (its list is fine) and fails when read.
    Workbook broken;
    ASSERT_TRUE(broken.Open(brokenXml));
    EXPECT_EQ(broken.CellText(0, 1, 1), QString());
    EXPECT_EQ(broken.LastStatus(), Workbook::Status::NotWorkbook);
}

}  // namespace
}  // namespace tlm::test

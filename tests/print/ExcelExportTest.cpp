// The overview workbooks: header rows, the grid's rows in their own worksheet rows, trimmed
// texts, the workbook replaced only when written whole, and the Print command of the
// overview sheets. Workbooks are read back with a small zip reader over zlib.

#include "print/ExcelExport.h"

#include "core/AppPaths.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetWindowFixture.h"

#include <zlib.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <iterator>
#include <memory>

namespace tlm::test {
namespace {

// ---- Reading a workbook back ---------------------------------------------------------------

// The files of a zip archive by name; stored and deflated entries.
QMap<QString, QByteArray> ReadZip(const QByteArray& zip)
{
    // The archive is read from its end: the end record gives the place of the central directory,
    // whose entries lead to each file's data. An entry that doesn't inflate is left out, so a
    // lookup of it gives empty bytes and not half a file.
    QMap<QString, QByteArray> files;
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // The end record is 22 bytes long when no archive comment follows it, so the search starts
    // there and steps back over a comment. With fewer than 22 bytes, end starts negative, nothing
    // is read and the result is empty.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && u32(end) != 0x06054b50)
        --end;
    if (end < 0)
        return files;
    const int entries = u16(end + 10);
    qsizetype at = u32(end + 16);
    // The walk ends early at a record without the directory signature or one whose 46 fixed bytes
    // would run past the end, whatever count the end record gave.
    for (int i = 0; i < entries && at + 46 <= zip.size() && u32(at) == 0x02014b50; ++i) {
        const int method = u16(at + 10);
        // The sizes come from the central directory because a local header may hold zeros for them
        // when the archive was written as a stream.
        const quint32 packed = u32(at + 20);
        const quint32 size = u32(at + 24);
        const int nameLength = u16(at + 28);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype local = u32(at + 42);
        // The local header has its own name and extra lengths, and its extra field can differ from
        // the directory's. With the 24-byte name "xl/worksheets/sheet1.xml" and no extra field,
        // the data starts at local + 54.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        // Stepping on before the method is looked at lets each continue below go straight to the
        // next entry.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
        if (method == 0) {
            files[name] = zip.mid(data, packed);
            continue;
        }
        QByteArray out(qsizetype(size), '\0');
        z_stream stream{};
        // Negative window bits ask zlib for raw deflate data: zip entries carry no zlib header or
        // checksum of that format.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            continue;
        // zlib's input pointer isn't const by default, hence the cast; inflate doesn't write
        // through it.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
        stream.avail_in = packed;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = size;
        // One call has to do it all, since the output buffer has exactly the size the directory
        // states. Anything but Z_STREAM_END means damaged data or a wrong size. The stream is
        // released before that check, so both outcomes free it.
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        if (result == Z_STREAM_END)
            files[name] = out;
    }
    return files;
}

// A default Cell is what QMap::value gives for a missing reference: empty text and isText false.
// Tests that must tell a missing cell from an empty one ask contains() or count the cells.
struct Cell {
    QString text;
    bool isText = false;  // a string cell, not a number
};

// The cells of the workbook's first worksheet by reference ("A1"); empty when the file
// isn't a readable workbook.
QMap<QString, Cell> ReadCells(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QMap<QString, QByteArray> parts = ReadZip(file.readAll());

    // Text cells hold an index into this list, so the strings have to be kept in file order,
    // duplicates and empty ones included.
    QStringList shared;
    QXmlStreamReader strings(parts.value(QStringLiteral("xl/sharedStrings.xml")));
    // readNextStartElement also returns false at an end tag, so atEnd decides when to stop. After
    // the last si it stops on the closing root tag, and the readNext below moves on to the end of
    // the document. A missing part sets a reader error, which ends the loop with no strings.
    while (strings.readNextStartElement() || !strings.atEnd()) {
        // The text sits in elements inside si; without IncludeChildElements the reader would
        // report an error at the first of them.
        if (strings.isStartElement() && strings.name() == QLatin1String("si"))
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (!strings.isStartElement())
            strings.readNext();
    }

    QMap<QString, Cell> cells;
    QXmlStreamReader sheet(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Reference and type are read at the c element and used at the v inside it, so they have to
    // outlive one turn of the loop. A c without a v adds nothing: a cell that holds no value
    // counts as absent.
    QString ref;
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
        } else if (sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            Cell cell;
            cell.isText = type == QLatin1String("s");
            // For a shared string the value is a position, so "3" means the fourth entry of the
            // list. An index outside the list gives an empty text.
            cell.text = cell.isText ? shared.value(value.toInt()) : value;
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// "A" for column 0, "Z" for 25, "AA" for 26.
QString ColumnName(int col)
{
    QString name;
    // Column letters are base 26 without a zero digit, hence the col - 1 in both places. For
    // column 77, col becomes 78: 77 % 26 = 25 gives Z, then 77 / 26 = 2 gives B in front, so "BZ".
    for (++col; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

// The row counts from 1 as in a worksheet, the column from 0 as in the grid: Ref(2, 0) is "A2".
QString Ref(int row, int col) { return ColumnName(col) + QString::number(row); }

// A grid of the overview shape: rows x cols, cell (r, c) "r<r>c<c>".
std::unique_ptr<FlexGrid> OverviewGrid(int rows, int cols)
{
    // Each text names its own row and column, so a cell that lands in the wrong place shows where
    // it came from. None of them looks like a number.
    auto grid = std::make_unique<FlexGrid>();
    grid->SetCols(cols);
    grid->SetRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid->SetTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return grid;
}

// ---- Header rows and names -----------------------------------------------------------------

TEST(ExcelExportTest, HeaderTextsAndWorkbookNames)
{
    struct Case {
        int mmc;
        int columns;
        QMap<int, QString> texts;  // by worksheet column, from 1
        QString name;
    };
    const QMap<int, QString> station{{1, "Station"},   {7, "Stn name"},   {8, "Stn COS1"},  {13, "Stn COS6"},
                                     {14, "PickUp"},   {22, "LOG Block"}, {23, "Int Page0"}, {27, "Int Page4"},
                                     {28, "Stn GRP0"}, {77, "Stn GRP49"}};
    // The last columns follow from the group counts: 50 groups from column 28 end at 77, 50 from
    // column 31 end at 80, and 80 from column 2 end at 81. MMC 100 stands for one without a
    // workbook: no header and no name.
    const Case cases[] = {
        {108, 77, station, "MMC108.xlsx"},
        {1081, 77, station, "MMC108.xlsx"},
        {409, 80,
         {{1, "Trunk"}, {8, "Dial Type"}, {9, "Toll Type1"}, {14, "Toll Type6"}, {15, "Trk Name"},
          {17, "CID Type"}, {18, "Trk Ring1"}, {23, "Trk Ring6"}, {24, "MOH Port"}, {25, "DISA Status1"},
          {30, "DISA Status6"}, {31, "Trk GRP0"}, {80, "Trk GRP49"}},
         "MMC409.xlsx"},
        {1082, 81, {{1, "Station"}, {2, "Stn GRP0"}, {51, "Stn GRP49"}, {81, "Stn GRP79"}}, "MMC108.xlsx"},
        {100, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        const QStringList header = ExcelHeaderTexts(static_cast<std::int16_t>(c.mmc));
        // The size has to hold before the loop below, as at() must not be given an index past the
        // end.
        ASSERT_EQ(header.size(), c.columns);
        for (auto it = c.texts.begin(); it != c.texts.end(); ++it)
            EXPECT_EQ(header.at(it.key() - 1), it.value()) << "column " << it.key();
        EXPECT_EQ(ExcelWorkbookName(static_cast<std::int16_t>(c.mmc)), c.name);
    }
}

TEST(ExcelExportTest, TheGroupSelectorTellsTheGroupViewOfThe1081Sheet)
{
    struct Case {
        int mmc;
        int groupEntry;
        int shown;
    };
    // Both conditions are needed: entry 1 changes nothing for 108 or 409, and 1081 stays itself
    // for entry 0 and for -1, the index of a combo box with nothing selected.
    const Case cases[] = {
        {1081, 1, 1082}, {1081, 0, 1081}, {1081, -1, 1081}, {108, 1, 108}, {409, 1, 409}, {108, 0, 108},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverviewShown(static_cast<std::int16_t>(c.mmc), c.groupEntry), c.shown)
            << c.mmc << " entry " << c.groupEntry;
}

// ---- Writing ---------------------------------------------------------------------------------

class ExcelWorkbookTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Folders are listed along with files, so the comparison with the expected names also notices
    // a temporary file or folder left beside the workbook.
    QStringList FilesInFolder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // Each test gets a fresh folder, deleted with the fixture object.
    QTemporaryDir m_dir;
};

TEST_F(ExcelWorkbookTest, GridRowsKeepTheirRowNumbersBelowTheHeader)
{
    const auto grid = OverviewGrid(4, 3);
    grid->SetTextMatrix(2, 0, QStringLiteral("  201 "));
    grid->SetTextMatrix(2, 1, QStringLiteral("007"));
    grid->SetTextMatrix(2, 2, QStringLiteral("   "));
    grid->SetTextMatrix(3, 1, QStringLiteral(" Café desk  2 "));
    const QString path = PathOf(QStringLiteral("MMC108.xlsx"));
    ASSERT_TRUE(WriteOverviewWorkbook(108, *grid, path));

    const QMap<QString, Cell> cells = ReadCells(path);
    const QStringList header = ExcelHeaderTexts(108);
    // The header is complete though the grid has 3 columns: all 77 names are compared.
    for (int col = 0; col < header.size(); ++col)
        EXPECT_EQ(cells.value(Ref(1, col)).text, header.at(col)) << qPrintable(Ref(1, col));

    // Grid rows 0 and 1 stay out; row 2 is worksheet row 2, trimmed; a plain number is a
    // number cell, a text with a leading zero stays text as the sheet showed it.
    const QMap<QString, Cell> data{{"A2", {"201", false}},
                                   {"B2", {"007", true}},
                                   {"A3", {"r3c0", true}},
                                   {"B3", {QStringLiteral("Café desk  2"), true}},
                                   {"C3", {"r3c2", true}}};
    for (auto it = data.begin(); it != data.end(); ++it) {
        EXPECT_EQ(cells.value(it.key()).text, it.value().text) << qPrintable(it.key());
        EXPECT_EQ(cells.value(it.key()).isText, it.value().isText) << qPrintable(it.key());
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("C2")));  // blanks only: an empty cell
    // The total catches stray cells the lookups above wouldn't see: 77 header cells and 5 data
    // cells make 82, with C2 missing from the second row.
    EXPECT_EQ(cells.size(), header.size() + data.size());
    EXPECT_EQ(FilesInFolder(), QStringList{QStringLiteral("MMC108.xlsx")});
}

TEST_F(ExcelWorkbookTest, NumbersAreNumberCellsAndEverythingElseStaysText)
{
    struct Case {
        QString shown;
        bool isNumber;
        QString stored;  // the cell's value as the worksheet holds it
    };
    // A text becomes a number where the number would show the same again. "007", "+3", "1." and
    // "1e3" would come back written differently, and "-0" would lose its sign, so they stay text.
    const Case cases[] = {
        {"0", true, "0"},           {"7", true, "7"},
        {"65535", true, "65535"},   {"-1", true, "-1"},
        {"2147483647", true, "2147483647"},
        {"12.5", true, "12.5"},     {"007", false, "007"},
        {"0201", false, "0201"},    {"-0", false, "-0"},
        {"1.", false, "1."},        {".5", false, ".5"},
        {"+3", false, "+3"},        {"1e3", false, "1e3"},
        {"1 2", false, "1 2"},      {"12A", false, "12A"},
        {"1234567890123456", false, "1234567890123456"},  // beyond what a double holds exactly
        {"*", false, "*"},
    };
    // Each case gets its own column in grid row 2, the first row that is exported.
    const auto grid = OverviewGrid(3, int(std::size(cases)));
    for (int c = 0; c < int(std::size(cases)); ++c)
        grid->SetTextMatrix(2, c, cases[c].shown);
    const QString path = PathOf(QStringLiteral("MMC409.xlsx"));
    ASSERT_TRUE(WriteOverviewWorkbook(409, *grid, path));
    const QMap<QString, Cell> cells = ReadCells(path);
    for (int c = 0; c < int(std::size(cases)); ++c) {
        SCOPED_TRACE(cases[c].shown.toStdString());
        const Cell cell = cells.value(Ref(2, c));
        EXPECT_EQ(cell.isText, !cases[c].isNumber);
        // This also covers a missing cell, which would pass the check above for a number: its text
        // would be empty.
        EXPECT_EQ(cell.text, cases[c].stored);
    }
}

TEST_F(ExcelWorkbookTest, GridOfTwoRowsOrFewerGivesTheHeaderOnly)
{
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        const QString path = PathOf(QStringLiteral("MMC409.xlsx"));
        ASSERT_TRUE(WriteOverviewWorkbook(409, *OverviewGrid(rows, 5), path));
        const QMap<QString, Cell> cells = ReadCells(path);
        // Exactly the 80 header cells means that neither grid row 0 nor 1 was written as data. The
        // three rounds share one path, so the later ones also replace an earlier workbook.
        EXPECT_EQ(cells.size(), 80);
        EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Trunk"));
        EXPECT_EQ(cells.value(QStringLiteral("CB1")).text, QStringLiteral("Trk GRP49"));
    }
}

// A column past the export's own header names is headed by the sheet's heading of it: the
// texts of its fixed rows, one text for a heading both rows share.
TEST_F(ExcelWorkbookTest, CellsBeyondTheHeaderAreHeadedAsTheSheetHeadsThem)
{
    struct Case {
        int fixedRows;
        QString row0;
        QString row1;
        QString header;  // BZ1, the 78th column
    };
    // In order: both rows trimmed and joined by one space; equal texts given once; a blank row
    // adding no space; with one fixed row, row 1 left out of the heading; and no text at all, for
    // which no cell is written.
    const Case cases[] = {
        {2, " 1A2 ", "Emulate", "1A2 Emulate"},
        {2, "Trunk", "Trunk", "Trunk"},
        {2, "", "Forward", "Forward"},
        {1, "Spare", "r1c77", "Spare"},
        {2, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const QString path = PathOf(QStringLiteral("MMC108.xlsx"));
        // 79 columns are two more than the 77 names of MMC 108, so columns 77 and 78 (BZ and CA)
        // need the grid's headings. CA keeps its generated texts and shows that the rule goes on
        // past the first extra column.
        const auto grid = OverviewGrid(3, 79);
        grid->SetFixedRows(c.fixedRows);
        grid->SetTextMatrix(0, 77, c.row0);
        grid->SetTextMatrix(1, 77, c.row1);
        ASSERT_TRUE(WriteOverviewWorkbook(108, *grid, path));
        const QMap<QString, Cell> cells = ReadCells(path);
        EXPECT_EQ(cells.value(QStringLiteral("BY1")).text, QStringLiteral("Stn GRP49"));
        EXPECT_EQ(cells.contains(QStringLiteral("BZ1")), !c.header.isEmpty());
        EXPECT_EQ(cells.value(QStringLiteral("BZ1")).text, c.header);
        EXPECT_EQ(cells.value(QStringLiteral("CA1")).text, c.fixedRows == 2 ? QStringLiteral("r0c78 r1c78") : QStringLiteral("r0c78"));
        // The data rows don't shift with the number of fixed rows: worksheet row 2 is grid row 2
        // with one as with two.
        EXPECT_EQ(cells.value(QStringLiteral("BZ2")).text, QStringLiteral("r2c77"));
        EXPECT_EQ(cells.value(QStringLiteral("CA2")).text, QStringLiteral("r2c78"));
    }
}

TEST_F(ExcelWorkbookTest, AnEarlierWorkbookIsReplacedWholeOrLeftAsItWas)
{
    const QString path = PathOf(QStringLiteral("MMC108.xlsx"));
    ASSERT_TRUE(WriteOverviewWorkbook(108, *OverviewGrid(6, 3), path));
    // The first grid gives data rows 2 to 5, the second row 2 alone. Had the old content been
    // kept, more than the 77 header and 3 data cells would be read.
    ASSERT_TRUE(WriteOverviewWorkbook(108, *OverviewGrid(3, 3), path));
    EXPECT_EQ(ReadCells(path).size(), 77 + 3);  // no rows of the longer grid left behind

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed before the next write, since on some systems an open handle keeps a file from being
    // replaced.
    file.close();

    // A text longer than a worksheet cell holds fails the write.
    const auto tooLong = OverviewGrid(3, 3);
    // 40000 characters are past the 32767 that an xlsx cell may hold.
    tooLong->SetTextMatrix(2, 1, QString(40000, QLatin1Char('x')));
    QString why;
    EXPECT_FALSE(WriteOverviewWorkbook(108, *tooLong, path, &why));
    EXPECT_FALSE(why.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so even a rewrite with the same cells could show up here.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(FilesInFolder(), QStringList{QStringLiteral("MMC108.xlsx")});

    // A folder in the workbook's place: nothing replaces it, nothing is left beside it.
    const QString folder = PathOf(QStringLiteral("MMC409.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(WriteOverviewWorkbook(409, *OverviewGrid(3, 3), folder, &why));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(FilesInFolder(), (QStringList{QStringLiteral("MMC108.xlsx"), QStringLiteral("MMC409.xlsx")}));

    // A folder that doesn't exist.
    EXPECT_FALSE(WriteOverviewWorkbook(108, *OverviewGrid(3, 3), PathOf(QStringLiteral("none/MMC108.xlsx"))));
}

// ---- The overview sheets' Print command ----------------------------------------------------

class ExcelPrintCommandTest : public SheetWindowFixture {
protected:
    void SetUp() override
    {
        SheetWindowFixture::SetUp();
        // The hook takes the place of opening the workbook: it notes the path and answers with
        // m_openResult, so a test can choose whether opening succeeds.
        gOpenWorkbook = [this](const QString& path) {
            m_opened << path;
            return m_openResult;
        };
    }
    void TearDown() override
    {
        // The hook captures this, so it has to be gone before the fixture is destroyed.
        gOpenWorkbook = nullptr;
        for (const QString name : {QStringLiteral("MMC108.xlsx"), QStringLiteral("MMC409.xlsx")}) {
            const QString path = QDir(UserDataDir()).filePath(name);
            QFile::remove(path);
            // QFile::remove takes away a file but not a folder; this handles the folder that one
            // test puts in the workbook's place. Without it, later writes to that name would fail.
            QDir(path).removeRecursively();
        }
        SheetWindowFixture::TearDown();
    }

    // Opens a fixture sheet of the MMC (a fixed row and 4 data rows) and runs its Print.
    void Print(int mmc)
    {
        FixtureSheet(static_cast<std::int16_t>(mmc), 4);
        SetItems({mmc});
        frmChild* sheet = Open(mmc);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // own checks.
        ASSERT_NE(sheet, nullptr);
        sheet->ExcutetbrChildFunction(3);
    }

    QStringList m_opened;
    bool m_openResult = true;
};

TEST_F(ExcelPrintCommandTest, WritesTheWorkbookInTheUsersFolderAndOpensIt)
{
    const QString path = QDir(UserDataDir()).filePath(QStringLiteral("MMC108.xlsx"));
    Print(1081);
    EXPECT_EQ(m_opened, QStringList{path});
    EXPECT_TRUE(Boxes().isEmpty());
    const QMap<QString, Cell> cells = ReadCells(path);
    EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Station"));
    EXPECT_EQ(cells.value(QStringLiteral("A2")).text, QStringLiteral("r2c0"));
    EXPECT_EQ(cells.value(QStringLiteral("D4")).text, QStringLiteral("r4c3"));
    // One fixed row and 4 data rows are grid rows 0 to 4, so worksheet row 4 is the last one.
    EXPECT_FALSE(cells.contains(QStringLiteral("A5")));
    EXPECT_EQ(m_calls, QStringList{});  // nothing went to the print preview
}

TEST_F(ExcelPrintCommandTest, TheGroupViewGetsItsOwnHeaderRow)
{
    const QString path = QDir(UserDataDir()).filePath(QStringLiteral("MMC108.xlsx"));
    // 81 columns give the group view's last name, "Stn GRP79" in column CC, a grid column beneath
    // it.
    FixtureSheet(1081, 3, 81);
    SetItems({1081});
    frmChild* sheet = Open(1081);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->cboGroup->count(), 2);  // "Station", "STN Group"
    // The group view goes first on purpose of the check: both views write the same file, so a
    // header left from the longer one would show in CC1 on the second round.
    for (int entry : {1, 0}) {
        SCOPED_TRACE(entry);
        {
            // With its signals blocked the selector changes without running what is connected to
            // it, so the grid keeps the fixture's texts. The block ends before Print runs.
            const QSignalBlocker quiet(sheet->cboGroup);
            sheet->cboGroup->setCurrentIndex(entry);
        }
        sheet->ExcutetbrChildFunction(3);
        const QMap<QString, Cell> cells = ReadCells(path);
        EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Station"));
        EXPECT_EQ(cells.value(QStringLiteral("B1")).text, entry == 1 ? QStringLiteral("Stn GRP0") : QStringLiteral("Device"));
        // The station view has 77 names, so CC, the 81st column, lies past them and takes the
        // sheet's own heading, which is blank here.
        EXPECT_EQ(cells.value(QStringLiteral("CC1")).text, entry == 1 ? QStringLiteral("Stn GRP79") : QString());
        EXPECT_EQ(cells.value(QStringLiteral("CC2")).text, QStringLiteral("r2c80"));
    }
    EXPECT_EQ(m_opened, (QStringList{path, path}));
}

// The trunk overview as the tree opens it (the installed layout of 82 columns at 3.05): Print
// writes a header above every column the sheet shows, the export's own names first and the
// sheet's headings for the columns past them.
TEST_F(ExcelPrintCommandTest, TheTrunkWorkbooksHeaderNamesEveryColumnOfTheSheet)
{
    RegisterMmcRanges();
    // The table is emptied so that the one trunk inserted below is the only data row: with two
    // fixed rows the sheet then has 3. Both inserts use the same port 300 and device 2.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"409\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (300, 2, '701', NULL)")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"409\" (trunk_port, trunk_device) VALUES (300, 2)")));
    SetItems({409});
    frmChild* sheet = Open(409);
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    ASSERT_EQ(grid.Cols(), 82);
    ASSERT_EQ(grid.FixedRows(), 2);
    ASSERT_EQ(grid.Rows(), 3);
    sheet->ExcutetbrChildFunction(3);

    const QString path = QDir(UserDataDir()).filePath(QStringLiteral("MMC409.xlsx"));
    ASSERT_EQ(m_opened, QStringList{path});
    const QMap<QString, Cell> cells = ReadCells(path);
    const QStringList fixed = ExcelHeaderTexts(409);
    ASSERT_EQ(fixed.size(), 80);
    for (int col = 0; col < grid.Cols(); ++col) {
        // The same joining rule as in the export, worked out from the grid. It counts for columns
        // 80 and 81 alone; the ones before are compared with the export's own names.
        const QString shown = TrimBlanks(grid.TextMatrix(0, col)) == TrimBlanks(grid.TextMatrix(1, col))
                                  ? TrimBlanks(grid.TextMatrix(0, col))
                                  : TrimBlanks(grid.TextMatrix(0, col)) + " " + TrimBlanks(grid.TextMatrix(1, col));
        EXPECT_EQ(cells.value(Ref(1, col)).text, col < fixed.size() ? fixed.at(col) : shown) << "column " << col + 1;
        // A blank grid cell matches too: the workbook has no cell for it, and the lookup then
        // gives an empty text.
        EXPECT_EQ(cells.value(Ref(2, col)).text, TrimBlanks(grid.TextMatrix(2, col))) << "column " << col + 1;
    }
    EXPECT_EQ(cells.value(QStringLiteral("CC1")).text, QStringLiteral("1A2 Emulate"));
    EXPECT_EQ(cells.value(QStringLiteral("CD1")).text, QStringLiteral("Trunk Forward"));
    EXPECT_FALSE(cells.contains(QStringLiteral("CE1")));
}

TEST_F(ExcelPrintCommandTest, AWorkbookNotOpenedOrNotWrittenIsNamed)
{
    const QString path = QDir(UserDataDir()).filePath(QStringLiteral("MMC409.xlsx"));
    // Set before Print, as the hook reads it when it is called. The workbook is written by then,
    // so the failure to open leaves the file in place.
    m_openResult = false;
    Print(409);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().at(0).text, QDir::toNativeSeparators(path) + "\r\n" + Lang(2611));
    EXPECT_TRUE(QFileInfo(path).isFile());

    QFile::remove(path);
    // A folder with the workbook's name makes the write itself fail.
    ASSERT_TRUE(QDir().mkpath(path));
    // Cleared so that the check below speaks for the second Print alone: after a failed write
    // nothing is opened.
    m_opened.clear();
    SheetCloseWithoutAsking quiet;
    CloseAllSheets();
    Print(409);
    EXPECT_TRUE(m_opened.isEmpty());
    // The first message is still in the list, so the new one is at index 1. It is compared by its
    // beginning, which leaves room for a reason after the text.
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes().at(1).text.startsWith(QDir::toNativeSeparators(path) + "\r\n" + Lang(2610)));
}

}  // namespace
}  // namespace tlm::test

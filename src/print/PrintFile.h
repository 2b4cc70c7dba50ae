#pragma once
// The print file: File Print writes the chosen MMCs, read straight from the customer
// database, as plain text into one file. PrintFileData writes an MMC's section (title
// line, the lines of its range writer, two line ends); the range writers append their
// lines through PrintFileWrite.
//
// Text goes into the file as bytes of the legacy code page (LegacyText.h), lines end with
// CR LF. A value wider than its field is written whole (FillTo, AlignRight never cut), so
// a section is never cut short by its data.
//
// OpenPrintFile, ClosePrintFile and the registered writers are in PrintFile.cpp; the rest is
// kept in this header.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tlm {

// The open print file (opened for writing by the print-file dialog), nullptr when none.
inline QIODevice* gPrintFile = nullptr;
// The entry counter shared by the print-file writers.
inline int gPrintI = 0;
// Set when a write to the print file failed since the dialog last cleared it.
inline bool gPrintFileFailed = false;

inline constexpr char kPrintLineEnd[] = "\r\n";

// Appends the text to the print file as legacy bytes, no line end of its own. False (and
// gPrintFileFailed set) when no file is open or the bytes could not all be written.
inline bool PrintFileWrite(const QString& text)
{
    if (!gPrintFile || !gPrintFile->isWritable()) {
        gPrintFileFailed = true;
        return false;
    }
    const QByteArray bytes = ToLegacyBytes(text);
    if (gPrintFile->write(bytes) != bytes.size()) {
        gPrintFileFailed = true;
        return false;
    }
    return true;
}

inline bool PrintFileWriteLine(const QString& text)
{
    return PrintFileWrite(text + QLatin1String(kPrintLineEnd));
}

// The text followed by blanks up to width characters. A wider text comes back whole,
// with one blank after it, so it doesn't run into the field that follows.
inline QString FillTo(const QString& text, int width)
{
    return text + QString(std::max<qsizetype>(text.size() > width ? 1 : 0, width - text.size()), QLatin1Char(' '));
}

// Blanks up to width characters followed by the text; a wider text comes back whole.
inline QString AlignRight(const QString& text, int width)
{
    return QString(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' ')) + text;
}

// The writer of an MMC's range and the MMCs it takes. The rows are tried in order and
// the first that holds the MMC wins; each row names its writer by the number of the range
// it writes (100 for PrintFileMmc100, 8300 for PrintFileMmc8300, 900 for every number no
// other row holds). The ranges register their writers (RegisterPrintFileWriter); a writer
// not registered yet is none (nullptr), and its MMCs are not offered for the print file.
using PrintFileWriter = void (*)(Recordset& rows, std::int16_t& mmc);
struct PrintFileRange {
    int first;
    int last;
    int range;
};
inline constexpr PrintFileRange kPrintFileRanges[] = {
    {100, 109, 100}, {1021, 1022, 100}, {1031, 1031, 100},
    {110, 119, 110}, {1101, 1101, 110}, {1151, 1151, 110},
    {120, 199, 120},
    {200, 209, 200}, {2021, 2021, 200},
    {210, 299, 210}, {2101, 2101, 210},
    {300, 309, 300},
    {310, 399, 310},
    {400, 409, 400},
    {410, 419, 410},
    // 433 among them
    {420, 499, 420}, {4251, 4251, 420}, {4261, 4261, 420},
    {500, 599, 500},
    {600, 609, 600}, {6000, 6000, 600}, {6011, 6011, 600}, {6031, 6031, 600},
    {610, 699, 610},
    {700, 709, 700}, {7091, 7092, 700},
    {710, 719, 710}, {7131, 7131, 710}, {7141, 7141, 710},
    {720, 729, 720}, {7261, 7261, 720},
    {730, 739, 730},
    {740, 749, 740},
    {750, 799, 750},
    {800, 819, 800}, {8071, 8071, 800},
    {820, 829, 820}, {8201, 8202, 820},
    {830, 839, 830}, {8301, 8301, 830},
    // the 8300 sub-tables
    {8311, 8311, 8300}, {8321, 8321, 8300}, {8341, 8341, 8300}, {8351, 8351, 8300},
    {8361, 8361, 8300},
    {840, 849, 840}, {8480, 8480, 840},
    {850, 899, 850}, {8511, 8511, 850},
    // every other number (3041, 8362 and 8455 among them)
    {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), 900},
};

// Registers the print-file writer of a range (its number as kPrintFileRanges names it); a
// second registration of the same range replaces the first.
void RegisterPrintFileWriter(int range, PrintFileWriter writer);
// The writer of the MMC's row, nullptr while its range has registered none.
PrintFileWriter PrintFileWriterOf(int mmc);

// Opens the print file for writing: a file at the path is replaced whole. False (and no
// file open) when it can't be opened; gPrintFile is the open file otherwise.
bool OpenPrintFile(const QString& path);
// Closes the print file (nothing when none is open); false when the bytes written could
// not all be put into the file.
bool ClosePrintFile();

// Writes the section of one MMC: "[ title ]", then the lines of its range writer or text
// 2247 when the table has no row, then two line ends. False when a write to the file
// failed. A table that can't be read gives the section of an empty table, so the blocks
// around it stay whole, and sets *unreadable when given.
inline bool PrintFileData(std::int16_t& mmc, QString& title, bool* unreadable = nullptr)
{
    const StationNumberScope stationNumbers;
    bool ok = PrintFileWrite(QStringLiteral("[ ") + title + QStringLiteral(" ]") + kPrintLineEnd);
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QString::number(mmc));
    // The rows are read when the writer first uses them: a section that prints its title
    // alone reads no more than the first row.
    Recordset rows = gCustomerDb.OpenQueryOnUse(gSql);
    const bool readable = rows.IsOpen();
    if (!readable || !rows.HasRows()) {
        ok = PrintFileWrite(GetLangText(2247)) && ok;
    } else if (PrintFileWriter writer = PrintFileWriterOf(mmc)) {
        const bool failedBefore = gPrintFileFailed;
        gPrintFileFailed = false;
        writer(rows, mmc);
        ok = !gPrintFileFailed && ok;
        gPrintFileFailed = gPrintFileFailed || failedBefore;
    }
    ok = PrintFileWrite(QString::fromLatin1(kPrintLineEnd) + kPrintLineEnd) && ok;
    rows.Close();
    if (unreadable)
        *unreadable = !readable;
    return ok;
}

}  // namespace tlm

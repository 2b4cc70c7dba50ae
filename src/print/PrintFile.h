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
// OpenPrintFile and ClosePrintFile are in PrintFile.cpp; the rest is kept in this header.

#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "mmc/100/Mmc100.h"
#include "mmc/110/Mmc110.h"
#include "mmc/200/Mmc200.h"
#include "mmc/720/Print720.h"
#include "mmc/850/Print850.h"
#include "mmc/900/Mmc900.h"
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

// The text followed by blanks up to width characters; a wider text comes back whole.
inline QString FillTo(const QString& text, int width)
{
    return text + QString(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' '));
}

// Blanks up to width characters followed by the text; a wider text comes back whole.
inline QString AlignRight(const QString& text, int width)
{
    return QString(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' ')) + text;
}

// The writer of an MMC's range and the MMCs it takes. The rows are tried in order and
// the first that holds the MMC wins; a range whose writer is not built yet has none
// (nullptr), and its MMCs are not offered for the print file.
using PrintFileWriter = void (*)(Recordset& rows, std::int16_t& mmc);
struct PrintFileRange {
    int first;
    int last;
    PrintFileWriter writer;
};
inline constexpr PrintFileRange kPrintFileRanges[] = {
    // 100-109
    {100, 109, &PrintFileMmc100}, {1021, 1022, &PrintFileMmc100}, {1031, 1031, &PrintFileMmc100},
    // 110-119
    {110, 119, &PrintFileMmc110}, {1101, 1101, &PrintFileMmc110}, {1151, 1151, &PrintFileMmc110},
    // 120-199
    {120, 199, &PrintFileMmc120},
    // 200-209
    {200, 209, &PrintFileMmc200}, {2021, 2021, &PrintFileMmc200},
    // 210-299
    {210, 299, &PrintFileMmc210}, {2101, 2101, &PrintFileMmc210},
    // 300-309, 310-399
    {300, 309, nullptr},
    {310, 399, nullptr},
    // 400-409, 410-419
    {400, 409, nullptr},
    {410, 419, nullptr},
    // 420-499 (433 among them)
    {420, 499, nullptr}, {4251, 4251, nullptr}, {4261, 4261, nullptr},
    // 500-599
    {500, 599, nullptr},
    // 600-609
    {600, 609, nullptr}, {6000, 6000, nullptr}, {6011, 6011, nullptr}, {6031, 6031, nullptr},
    // 610-699
    {610, 699, nullptr},
    // 700-709
    {700, 709, nullptr}, {7091, 7092, nullptr},
    // 710-719
    {710, 719, nullptr}, {7131, 7131, nullptr}, {7141, 7141, nullptr},
    // 720-729
    {720, 729, &PrintFileMmc720}, {7261, 7261, &PrintFileMmc720},
    // 730-739
    {730, 739, nullptr},
    // 740-749, 750-799
    {740, 749, nullptr},
    {750, 799, nullptr},
    // 800-819
    {800, 819, nullptr}, {8071, 8071, nullptr},
    // 820-829
    {820, 829, nullptr}, {8201, 8202, nullptr},
    // 830-839
    {830, 839, nullptr}, {8301, 8301, nullptr},
    // the 8300 sub-tables
    {8311, 8311, nullptr}, {8321, 8321, nullptr}, {8341, 8341, nullptr}, {8351, 8351, nullptr},
    {8361, 8361, nullptr},
    // 840-849
    {840, 849, nullptr}, {8480, 8480, nullptr},
    // 850-899
    {850, 899, &PrintFileMmc850}, {8511, 8511, &PrintFileMmc850},
    // every other number (3041, 8362 and 8455 among them)
    {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), &PrintFileMmc900},
};

// The row of the MMC: its writer, nullptr while its range has none.
inline PrintFileWriter PrintFileWriterOf(int mmc)
{
    for (const PrintFileRange& range : kPrintFileRanges)
        if (mmc >= range.first && mmc <= range.last)
            return range.writer;
    return nullptr;
}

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
    Recordset rows = gCustomerDb.OpenQuery(gSql);
    const bool readable = rows.IsOpen();
    if (!readable || rows.RecordCount() == 0) {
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

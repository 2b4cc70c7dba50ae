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
// Everything here is small and kept in this header.

#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "mmc/720/Print720.h"
#include "mmc/850/Print850.h"
#include "mmc/900/Mmc900.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstdint>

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

// The writer of an MMC's range and the MMCs it takes.
using PrintFileWriter = void (*)(Recordset& rows, std::int16_t& mmc);
struct PrintFileRange {
    int first;
    int last;
    PrintFileWriter writer;
};
inline constexpr PrintFileRange kPrintFileRanges[] = {
    {720, 729, &PrintFileMmc720},
    {7261, 7261, &PrintFileMmc720},
    {850, 899, &PrintFileMmc850},
    {8511, 8511, &PrintFileMmc850},
    {900, 999, &PrintFileMmc900},
};

inline PrintFileWriter PrintFileWriterOf(int mmc)
{
    for (const PrintFileRange& range : kPrintFileRanges)
        if (mmc >= range.first && mmc <= range.last)
            return range.writer;
    return nullptr;
}

// Writes the section of one MMC: "[ title ]", then the lines of its range writer or text
// 2247 when the table has no row (or can't be read), then two line ends. False when a
// write to the file failed.
inline bool PrintFileData(std::int16_t& mmc, QString& title)
{
    bool ok = PrintFileWrite(QStringLiteral("[ ") + title + QStringLiteral(" ]") + kPrintLineEnd);
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QString::number(mmc));
    Recordset rows = gCustomerDb.OpenQuery(gSql);
    if (!rows.IsOpen() || rows.RecordCount() == 0) {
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
    return ok;
}

}  // namespace tlm

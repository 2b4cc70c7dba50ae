// The print-file writer of MMC 900 and above: the restart timers (902), both logs of 997
// and the card configuration (999, CardPrint.cpp). Every other number (990 among them)
// writes nothing. The first failing step ends the section; what was written stays.

#include "mmc/900/Mmc900.h"

#include "mmc/900/CardSheet.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"

#include <optional>

namespace tlm {

namespace {

// ---- 902 ----------------------------------------------------------------------------------

constexpr int kTimerValues = 9;
// Value i takes caption 2 + i, so the nine timers use the caption ids 2 to 10.
constexpr int kFirstTimerCaption = 2;
constexpr int kTimerLabelWidth = 30;

// Reads the first row only, which is why rows must not be empty. The number text is printed as it
// comes; the sheet's defaults of 5 and 0 for an empty text aren't put in here.
void PrintTimers(PrintTexts& f, Recordset& rows)
{
    rows.MoveFirst();
    const StoredColumns columns(QStringLiteral("902"));
    for (int i = 0; i < kTimerValues; ++i) {
        const QString label = GetTextById(f.captions, kFirstTimerCaption + i) + QStringLiteral("(sec)");
        const QVariant value = i < rows.FieldCount() ? rows.Value(i) : QVariant();
        PrintLine(FillTo(label, kTimerLabelWidth) + QStringLiteral(": ")
                + columns.NumberText(i, value));
    }
}

// ---- 997 ----------------------------------------------------------------------------------

constexpr int kDumpLines = 16;
constexpr int kValuesPerLine = 8;
constexpr int kTextNoData = 2247;

enum Caption { kDateCaption = 4, kTimeCaption = 6, kCodeCaption = 8, kNumberCaption = 10, kDumpCaption = 12 };

// No number counts as unset here, unlike in LogWord, so the caller has to test for 255 itself.
std::optional<qint64> ValueAt(const Recordset& rs, int column)
{
    if (column >= rs.FieldCount())
        return std::nullopt;
    return NumberFromValue(rs.Value(column));
}

// line += high + " " + low + " " of DumpByteHalves, the hexadecimal digits of a positive
// number written in place.
void AppendDumpValue(QString& line, const QVariant& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::optional<qint64> number = NumberFromValue(value);
    // Null, non-numbers and negative values take the general path; the loop below works on an
    // unsigned number and would turn a negative one into a huge value.
    if (!number || *number < 0) {
        QString high;
        QString low;
        DumpByteHalves(value, high, low);
        line += high;
        line += QLatin1Char(' ');
        line += low;
        line += QLatin1Char(' ');
        return;
    }
    // Large enough for any value: a non-negative 64-bit number shifted right by 4 has at most 15
    // hexadecimal digits.
    char digits[16];
    int count = 0;
    quint64 high = quint64(*number) >> 4;
    // The digits come out lowest first and are written back in reverse. For 300 (0x12C) the loop
    // stores 2 and then 1, and the line gets "012 0C ". Testing at the end gives a high half of 0
    // its one digit, so 5 becomes "00 05 ".
    do {
        digits[count++] = kHex[high & 0xF];
        high >>= 4;
    } while (high != 0);
    line += QLatin1Char('0');
    while (count > 0)
        line += QLatin1Char(digits[--count]);
    line += QLatin1Char(' ');
    line += QLatin1Char('0');
    line += QLatin1Char(kHex[*number & 0xF]);
    line += QLatin1Char(' ');
}

// The texts of the log section, each looked up once.
struct LogTexts {
    explicit LogTexts(PrintTexts& f) : captions(f.captions), items(f.items) {}
    TextsById captions;
    TextsById items;
};

// Prints one entry as 18 lines: the heading with date, time and number, the code, and 16 lines of
// eight dump bytes. The caller owns line and passes the same string for every entry; each
// StartLine begins it afresh, so nothing may be kept in it across a PrintLine.
void PrintEntry(LogTexts& texts, const Recordset& entry, qint64 index, QString& line)
{
    StartLine(line);
    line += QLatin1Char('(');
    QString number;
    // The stored index counts from 0 and is printed from 1, as in column 0 of the sheet.
    AppendNumber(number, index + 1);
    AppendRight(line, number, 3);
    line += QLatin1String(") ");
    line += texts.captions.Of(kDateCaption);
    FillFrom(line, 0, 12);
    line += QLatin1String(": ");
    AppendFilled(line, LogDateText(entry), 15);
    line += texts.captions.Of(kTimeCaption);
    line += QLatin1String(": ");
    AppendFilled(line, LogTimeText(entry), 15);
    line += texts.captions.Of(kNumberCaption);
    line += QLatin1String(": ");
    if (const std::optional<qint64> logNumber = LogWord(entry, kLogNumberColumn))
        AppendNumber(line, *logNumber + 1);
    PrintLine(line);

    StartLine(line, 6);
    AppendFilled(line, texts.captions.Of(kCodeCaption), 6);
    line += QLatin1String(": ");
    // Code 3 prints item text 13. An entry without a code still gets its line, with nothing after
    // the colon.
    if (const std::optional<qint64> code = LogWord(entry, kLogCodeColumn))
        line += texts.items.Of(int(*code + kLogCodeTextBase));
    PrintLine(line);

    const int fields = entry.FieldCount();
    for (int r = 0; r < kDumpLines; ++r) {
        if (r == 0) {
            StartLine(line, 6);
            line += texts.captions.Of(kDumpCaption);
            line += QLatin1String(": ");
        } else {
            StartLine(line, 26);
        }
        for (int v = 0; v < kValuesPerLine; ++v) {
            const int column = kLogFirstDumpColumn + r * kValuesPerLine + v;
            AppendDumpValue(line, column < fields ? entry.Value(column) : QVariant());
        }
        PrintLine(line);
    }
}

// Runs its own query for each log, so both are printed whichever one the sheet shows. A PrintStop
// isn't caught here: when the restart log fails, the exception log is skipped too.
void PrintLogs(PrintTexts& f)
{
    for (int item = 0; item <= 1; ++item) {
        const QString header = item == 0 ? QStringLiteral("( Restart ) ") : QStringLiteral("( S/W Exception ) ");
        Recordset log = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"997\" WHERE item = ? ORDER BY \"index\""),
                             {item});
        // An empty log still gets its header, with the no-data text on the same line.
        if (log.IsEmpty()) {
            PrintLine(header + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(header);
        // Made once per log, outside the entry loop, so that its entries share the texts already
        // looked up.
        LogTexts texts(f);
        QString line;
        for (log.MoveFirst(); !log.Eof(); log.MoveNext()) {
            const std::optional<qint64> index = ValueAt(log, kLogIndexColumn);
            // The test has to come before the + 1 in PrintEntry, which would print such an entry
            // as 256.
            if (!index || *index == 255)
                continue;  // an entry without its number is left out
            PrintEntry(texts, log, *index, line);
        }
    }
}

}  // namespace

void PrintFileMmc900(Recordset& rows, std::int16_t& mmc)
{
    // Leaves before the texts are opened, so a number without print lines does no work at all.
    if (mmc != 902 && mmc != 997 && mmc != 999)
        return;
    try {
        PrintTexts f = OpenPrintTexts(mmc);
        switch (mmc) {
        case 902:
            PrintTimers(f, rows);
            break;
        case 997:
            // rows isn't used for the logs; PrintLogs reads them again, split by item and in index
            // order.
            PrintLogs(f);
            break;
        case 999:
            // The result needs no test, since nothing follows it in the section.
            PrintFileCardSheet(rows, mmc);
            break;
        default:
            break;
        }
    } catch (const PrintStop&) {
        // The section ends here; the frame writes its line ends.
    }
}

}  // namespace tlm

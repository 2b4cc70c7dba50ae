// The print-file writer of MMC 900 and above: the restart timers (902), both logs of 997
// and the card configuration (999, CardPrint.cpp). Every other number (990 among them)
// writes nothing. The first failing step ends the section; what was written stays.

#include "mmc/900/Mmc900.h"

#include "mmc/900/CardSheet.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"

#include <optional>

namespace tlm {

namespace {

// ---- 902 ----------------------------------------------------------------------------------

constexpr int kTimerValues = 9;
constexpr int kFirstTimerCaption = 2;
constexpr int kTimerLabelWidth = 30;

void PrintTimers(PrintTexts& f, Recordset& rows)
{
    rows.MoveFirst();
    for (int i = 0; i < kTimerValues; ++i) {
        const QString label = GetTextById(f.captions, kFirstTimerCaption + i) + QStringLiteral("(sec)");
        const QVariant value = i < rows.FieldCount() ? rows.Value(i) : QVariant();
        PrintLine(FillTo(label, kTimerLabelWidth) + QStringLiteral(": ")
                + (IsNullValue(value) ? QString() : StoredNumberText(value)));
    }
}

// ---- 997 ----------------------------------------------------------------------------------

constexpr int kDumpLines = 16;
constexpr int kValuesPerLine = 8;
constexpr int kTextNoData = 2247;

enum Caption { kDateCaption = 4, kTimeCaption = 6, kCodeCaption = 8, kNumberCaption = 10, kDumpCaption = 12 };

std::optional<qint64> ValueAt(const Recordset& rs, int column)
{
    if (column >= rs.FieldCount())
        return std::nullopt;
    return NumberFromValue(rs.Value(column));
}

void PrintEntry(PrintTexts& f, const Recordset& entry, qint64 index)
{
    const QString blanks6(6, QLatin1Char(' '));
    QString line = QStringLiteral("(") + AlignRight(QString::number(index + 1), 3) + QStringLiteral(") ");
    line = FillTo(line + GetTextById(f.captions, kDateCaption), 12) + QStringLiteral(": ");
    line += FillTo(LogDateText(entry), 15);
    line += GetTextById(f.captions, kTimeCaption) + QStringLiteral(": ");
    line += FillTo(LogTimeText(entry), 15);
    line += GetTextById(f.captions, kNumberCaption) + QStringLiteral(": ");
    if (const std::optional<qint64> number = LogWord(entry, kLogNumberColumn))
        line += QString::number(*number + 1);
    PrintLine(line);

    line = blanks6 + FillTo(GetTextById(f.captions, kCodeCaption), 6) + QStringLiteral(": ");
    if (const std::optional<qint64> code = LogWord(entry, kLogCodeColumn))
        line += GetTextById(f.items, int(*code + kLogCodeTextBase));
    PrintLine(line);

    for (int r = 0; r < kDumpLines; ++r) {
        line = r == 0 ? blanks6 + GetTextById(f.captions, kDumpCaption) + QStringLiteral(": ")
                      : QString(26, QLatin1Char(' '));
        for (int v = 0; v < kValuesPerLine; ++v) {
            const int column = kLogFirstDumpColumn + r * kValuesPerLine + v;
            QString high;
            QString low;
            DumpByteHalves(column < entry.FieldCount() ? entry.Value(column) : QVariant(), high, low);
            line += high + QStringLiteral(" ") + low + QStringLiteral(" ");
        }
        PrintLine(line);
    }
}

void PrintLogs(PrintTexts& f)
{
    for (int item = 0; item <= 1; ++item) {
        const QString header = item == 0 ? QStringLiteral("( Restart ) ") : QStringLiteral("( S/W Exception ) ");
        Recordset log = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"997\" WHERE item = ? ORDER BY \"index\""),
                             {item});
        if (log.IsEmpty()) {
            PrintLine(header + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(header);
        for (log.MoveFirst(); !log.Eof(); log.MoveNext()) {
            const std::optional<qint64> index = ValueAt(log, kLogIndexColumn);
            if (!index || *index == 255)
                continue;  // an entry without its number is left out
            PrintEntry(f, log, *index);
        }
    }
}

}  // namespace

void PrintFileMmc900(Recordset& rows, std::int16_t& mmc)
{
    if (mmc != 902 && mmc != 997 && mmc != 999)
        return;
    try {
        PrintTexts f = OpenPrintTexts(mmc);
        switch (mmc) {
        case 902:
            PrintTimers(f, rows);
            break;
        case 997:
            PrintLogs(f);
            break;
        case 999:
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

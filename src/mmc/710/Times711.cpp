// 711: each tenant's weekly time table. Grid row r is day r - FixedRows; slot j (0-3) takes
// columns 3j + 1 (hour), 3j + 2 (minute) and 3j + 3 (setting, shown as stored + 1). On
// country 5 a day without rows shows 0:00 and 23:59 with setting 1 in its first two times.
// A save writes each slot with a changed cell in its own row (a blank cell as 255, a cell
// left as loaded as stored); the other slots stay as they are.

#include "mmc/700/Sheets700.h"
#include "mmc/710/Sheets710.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

#include <QSet>

namespace tlm {

namespace {

constexpr int kTimeTable = 711;
constexpr int kSlots = 4;
// Used for printing only. Load and save take as many days as the grid has scrollable rows.
constexpr int kDays = 7;
constexpr int kUnset = 255;
// Positions of table 711.
constexpr int kDay = 1;
constexpr int kSlot = 2;
// Minute and setting follow at 4 and 5. They are reached as kHour + 1 and kHour + 2, or as k + 2
// with k from 1 to 3, so the three columns must stay next to each other.
constexpr int kHour = 3;

// Day 2, slot 3 gives 35. The factor 16 leaves ample room, since SlotsOf admits only slots 0 to 3.
qint64 SlotKey(qint64 day, qint64 slot)
{
    return day * 16 + slot;
}

// Doesn't look at the tenant, so the rows passed in must belong to one tenant, or their days would
// mix. The first row of a day and slot wins, and rows without a numeric day or slot are dropped.
QHash<qint64, Record> SlotsOf(const QVector<Record>& rows)
{
    QHash<qint64, Record> times;
    for (const Record& row : rows) {
        const std::optional<qint64> day = NumberFromValue(ValueAt(row, kDay));
        const std::optional<qint64> slot = NumberFromValue(ValueAt(row, kSlot));
        if (day && slot && *slot >= 0 && *slot < kSlots && !times.contains(SlotKey(*day, *slot)))
            times.insert(SlotKey(*day, *slot), row);
    }
    return times;
}

QString TwoDigits(qint64 n)
{
    // 7 becomes "07", while 12 and negative values are left as they are.
    return n < 10 && n >= 0 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// The print-file entry of a slot after its label and "(": time, setting and ")".
QString SlotEntry(const Record* row)
{
    if (!row)
        return QStringLiteral("  -  : )");
    // Worked out before the time is tested, because a slot with an unset time still prints its
    // setting.
    const QString setting = ShownNumber(ValueAt(*row, kHour + 2), 1);
    // One unset half is enough to dash out the whole time. Hour 9, minute 5 and setting 0 give
    // "09-05:1)", and with hour 255 the same slot gives "  -  :1)". The dereferences below rely on
    // this test.
    if (IsUnsetCode(ValueAt(*row, kHour)) || IsUnsetCode(ValueAt(*row, kHour + 1)))
        return QStringLiteral("  -  :") + (setting.isEmpty() ? QStringLiteral(" )") : setting + QStringLiteral(")"));
    return TwoDigits(*NumberFromValue(ValueAt(*row, kHour))) + QStringLiteral("-")
        + TwoDigits(*NumberFromValue(ValueAt(*row, kHour + 1))) + QStringLiteral(":")
        + (setting.isEmpty() ? QStringLiteral(" )") : setting + QStringLiteral(")"));
}

}  // namespace

void LoadTimeTableSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> times = SlotsOf(TableRecords(kTimeTable, tenantIndex));
    // One value for each of columns 1 to 6: hour, minute and setting of slot 0, then the same for
    // slot 1.
    static const char* const kCountry5[] = {"0", "0", "1", "23", "59", "1"};
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The country 5 times go into every row first and are replaced slot by slot. A day with
        // only slot 0 stored therefore still shows 23:59 in slot 1.
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, gCountryId == 5 && c >= 1 && c <= 6 ? QString::fromLatin1(kCountry5[c - 1]) : QString());
        for (int j = 0; j < kSlots; ++j) {
            const auto found = times.constFind(SlotKey(r - grid.FixedRows(), j));
            if (found == times.constEnd())
                continue;
            for (int k = 1; k <= 3; ++k) {
                // Slot 2 with k = 3 fills column 9 from position 5. Each column is tested by
                // itself, so a narrow grid can show part of a slot.
                if (3 * j + k < grid.Cols())
                    grid.SetTextMatrix(r, 3 * j + k, ShownNumber(ValueAt(*found, k + 2), k == 3 ? 1 : 0));
            }
        }
    }
}

// Builds one full record per edited slot and writes them all at the end, so a refused cell leaves
// the table as it was.
bool SaveTimeTableSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> times = SlotsOf(TableRecords(kTimeTable, tenantIndex));
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int day = r - grid.FixedRows();
        for (int j = 0; j < kSlots; ++j) {
            bool edited = false;
            // One changed cell marks the slot, since its row is written as a whole.
            for (int k = 1; k <= 3; ++k)
                edited = edited || (3 * j + k < grid.Cols() && grid.CellEdited(r, 3 * j + k));
            // A slot whose cells are as loaded keeps its row, or its lack of one.
            if (!edited)
                continue;
            const Record* stored = RecordOf(times, SlotKey(day, j));
            // Starts with positions 0 to 2. The loop appends hour, minute and setting in that
            // order, which puts them at 3 to 5, so k must run upwards.
            Record slot{tenantIndex, day, j};
            for (int k = 1; k <= 3; ++k) {
                // The setting is stored one less than shown.
                const int shift = k == 3 ? 1 : 0;
                const std::optional<QVariant> value = CellToStore(grid, r, 3 * j + k, stored, k + 2, [&] {
                    // Hour and minute are taken from 0 to 254 as typed. For the setting the limits
                    // move up by one, 1 to 255, and are stored as 0 to 254. In both cases 255
                    // remains for a blank cell.
                    return NumberToStore(grid, r, 3 * j + k, shift, kUnset - 1 + shift, shift, kUnset);
                });
                if (!value)
                    return false;
                slot.append(*value);
            }
            writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND week_no = ? AND time_no = ?"),
                                     {tenantIndex, day, j}, slot});
        }
    }
    return WriteEntries(QString::number(kTimeTable), writes);
}

// Prints seven lines for each tenant, one per day, whether or not the day has rows.
void PrintTimeTables(PrintTexts& texts)
{
    for (int t = 0; t <= 1; ++t) {
        PrintLine(TenantTag(t));
        Recordset rows = OpenTenantRows(kTimeTable, t, QStringLiteral("time_no"));
        const QVector<Record> read = RemainingRecords(rows);
        const QHash<qint64, Record> times = SlotsOf(read);
        // Kept apart from the slots so that a day counts as present even if none of its rows has a
        // usable slot. It then prints four dashed slots instead of text 2247.
        QSet<qint64> days;
        for (const Record& row : read) {
            if (const std::optional<qint64> day = NumberFromValue(ValueAt(row, kDay)))
                days.insert(*day);
        }
        for (int d = 0; d < kDays; ++d) {
            // Captions 26 to 32 label days 0 to 6.
            QString line = GetTextById(texts.captions, 26 + d) + QStringLiteral(": ");
            if (!days.contains(d)) {
                PrintLine(line + GetLangText(2247));
                continue;
            }
            for (int s = 0; s < kSlots; ++s) {
                const auto found = times.constFind(SlotKey(d, s));
                // The slot labels are captions 1, 4, 7 and 10. The pointer given to SlotEntry
                // refers into the hash, which must not change meanwhile.
                line += FillTo(GetTextById(texts.captions, 3 * s + 1) + QStringLiteral("(")
                                   + SlotEntry(found == times.constEnd() ? nullptr : &*found),
                               17);
            }
            PrintLine(line);
        }
    }
}

// Takes its text from the grid cells. The time label comes from heading row 0 and the setting
// label from row 1.
void PreviewTimeTable(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        QString line = QStringLiteral("(") + p.Cell(r, 0) + QStringLiteral(") ");
        for (int j = 0; j < kSlots; ++j) {
            const int c = 3 * j + 1;
            line += p.Cell(0, c) + QStringLiteral(": ");
            QString time;
            // A time appears only when both its cells are filled: 9 and 5 give "09:05". Otherwise
            // it stays empty and is padded to eight, so the setting after it keeps its place.
            if (!p.Cell(r, c).isEmpty() && !p.Cell(r, c + 1).isEmpty())
                time = TwoDigits(CellWholeNumber(p.Cell(r, c))) + QStringLiteral(":")
                    + TwoDigits(CellWholeNumber(p.Cell(r, c + 1)));
            line += FillTo(time, 8);
            line += FillTo(p.Cell(1, c + 2) + QStringLiteral(": ") + p.Cell(r, c + 2), 15);
            // Prints after slots 1 and 3, two lines a day. With four slots nothing is left over
            // after the loop, but another slot count would need this condition changed.
            if (j == 1 || j == 3) {
                p.Out(line);
                line = QString(6, QLatin1Char(' '));
            }
        }
    }
}

}  // namespace tlm

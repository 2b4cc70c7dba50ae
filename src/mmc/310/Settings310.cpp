// MMC 310, 312 and 317-320: one record a port (port_no, column 0), one sheet row a port of
// the MMC's line types numbered in the sheet's tenant. Records are per port: both tenants'
// sheets show and save the same record. A save edits or adds the listed ports' records and
// deletes none.
//
//   310       setting_no, a number 1-8 stored minus 1; unset shows "1"
//   312       choice_1, choice_2 item codes from 1 (unset shows code 1); on kinds 17 and 18
//             choice_3, an item code from 10 stored minus 10 (unset shows code 10)
//   317-319   item_code; unset shows code 0
//   320       number_index, a number 1-255 stored minus 1; unset shows an empty cell

#include "mmc/310/Settings310.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// Sheet column 2 holds the only value of 310 and 317-320, and choice_1 of 312.
constexpr int kValueColumn = 2;
constexpr int kThirdChoiceColumn = 4;
// The third choice's item ids start here and are stored from 0. The first two choices of 312 use
// the same constant for their upper limit.
constexpr int kThirdChoiceOffset = 10;
constexpr int kNoValueText = 10000;

// Load, save and print all ask this, so that on other kinds choice_3 is neither shown, changed nor
// printed.
bool HasThirdChoice()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

// Adds 1 to the stored number, the reverse of the subtraction on save: a stored 0 shows as "1". An
// unset value shows the text given in unset.
QString NumberFromOne(const QVariant& stored, const QString& unset)
{
    return ByteNumberText(stored, unset, 1);
}

}  // namespace

// Load and save treat a number other than 310, 312 and 320 as one of 317-319, so a caller has to
// rule out foreign numbers with this test first.
bool IsPortSetting310(int mmc)
{
    return mmc == 310 || mmc == 312 || (mmc >= 317 && mmc <= 320);
}

// A port without a record still gets its row, filled with the values that unset stands for.
void LoadPortSettings310(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    LoadStationRows(grid, std::int16_t(mmc), tenantIndex, [&grid, mmc](int r, Recordset* record) {
        // Gives an unset value when the port has no record or its table has fewer columns, so the
        // cases below need no checks of their own.
        const auto stored = [record](int position) {
            return record && position < record->FieldCount() ? record->Value(position) : QVariant();
        };
        switch (mmc) {
        case 310:
            grid.SetTextMatrix(r, kValueColumn, NumberFromOne(stored(1), QStringLiteral("1")));
            break;
        case 312:
            // Position 0 of the record is the port, so sheet column c shows position c - 1: column
            // 2 choice_1, column 3 choice_2.
            for (int c = kValueColumn; c <= 3; ++c)
                grid.SetTextMatrix(r, c, GetTextById(gLoadItemRs, StoredByteNumber(stored(c - 1)).value_or(1)));
            if (HasThirdChoice())
                grid.SetTextMatrix(r, kThirdChoiceColumn, CodeText(gLoadItemRs, stored(3), kThirdChoiceOffset));
            break;
        case 320:
            grid.SetTextMatrix(r, kValueColumn, NumberFromOne(stored(1), QString()));
            break;
        default:  // 317-319
            grid.SetTextMatrix(r, kValueColumn, CodeText(gLoadItemRs, stored(1), 0));
            break;
        }
    });
}

// A callback that returns false reports a failed row. stored is indexed by record position with
// the values from 1, which is why 312 asks for three.
bool SavePortSettings310(FlexGrid& grid, int mmc)
{
    return SaveStationRows(grid, std::int16_t(mmc), mmc == 312 ? 3 : 1,
                           [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        switch (mmc) {
        case 310: {
            const QString cell = TrimBlanks(grid.TextMatrix(r, kValueColumn));
            // A blank cell stores 0, which shows as "1", the same as an unset value.
            if (cell.isEmpty())
                return record.SetValue(1, 0);
            // A number beyond 1-8 (the cell's rule refuses it first) keeps the stored value.
            const std::optional<int> shown = TypedNumber(cell);
            // Returns true without setting anything when the text is no number from 1 to 8, so the
            // save goes on; 320 fails in that case. A typed 8 is stored as 7.
            return !shown || *shown < 1 || *shown > 8 || record.SetValue(1, *shown - 1);
        }
        case 312:
            for (int c = kValueColumn; c <= 3; ++c) {
                // The last argument is 9, one below the first code of the third choice.
                const std::optional<QVariant> code = CodeToStore(grid, r, c, 0, 1, stored[c - 1], kThirdChoiceOffset - 1);
                if (!code || !record.SetValue(c - 1, *code))
                    return false;
            }
            if (HasThirdChoice()) {
                // The offset turns item id 12 into a stored 2. The second 10 is the id an unset
                // value shows.
                const std::optional<QVariant> code =
                    CodeToStore(grid, r, kThirdChoiceColumn, kThirdChoiceOffset, kThirdChoiceOffset, stored[3]);
                if (!code || !record.SetValue(3, *code))
                    return false;
            }
            return true;
        case 320: {
            const QString cell = TrimBlanks(grid.TextMatrix(r, kValueColumn));
            // Typed numbers 1-255 are stored as 0-254, which leaves 255 free to stand for an empty
            // cell.
            if (cell.isEmpty())
                return record.SetValue(1, 255);
            bool whole = false;
            const int shown = cell.toInt(&whole);
            // Text that is no whole number in range is reported and fails the save instead of
            // being dropped silently.
            if (!whole || shown < 1 || shown > 255) {
                ReportUnstorableCell(grid, r, kValueColumn);
                return false;
            }
            return record.SetValue(1, shown - 1);
        }
        default: {  // 317-319
            const std::optional<QVariant> code = CodeToStore(grid, r, kValueColumn, 0, 0, stored[1]);
            return code && record.SetValue(1, *code);
        }
        }
    });
}

// Entries gather in line through AddPrintEntry, whose last argument differs with the width of the
// entry. Padding counts from start, behind the station tag, so the tag's length doesn't eat into
// the value's width.
void PrintPortSettings310(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    QString line;
    QString entry;  // a station's entry, kept from entry to entry
    TextsById items(texts.items);
    TextsById captions(texts.captions);
    const QString noValue = GetLangText(kNoValueText);
    // entry += the item text of the code at the position (unset when the code is).
    const auto appendItem = [&items, &rows, &entry](int position, int unset) {
        const QVariant code = rows.Value(position);
        entry += items.Of(StoredByteNumber(code).value_or(unset));
    };
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(entry);
        AppendStationTag(entry, number);
        entry += QLatin1Char(' ');
        const qsizetype start = entry.size();
        switch (mmc) {
        case 310: {
            const QVariant stored = rows.Value(1);
            // The unset test comes first because the other branch dereferences the number. A
            // stored 0 prints as 1.
            if (IsUnsetCode(stored))
                entry += QLatin1Char('1');
            else
                AppendNumber(entry, *NumberFromValue(stored) + 1);
            FillFrom(entry, start, 4);
            AddPrintEntry(line, entry, 7);
            break;
        }
        case 312:
            // For this country only choice_1 is printed, in a wider field; choice_2 and choice_3
            // are left out.
            if (gCountryId == 1) {
                entry += captions.Of(2);
                entry += QLatin1String(" : ");
                appendItem(1, 1);
                FillFrom(entry, start, 20);
                AddPrintEntry(line, entry, 3);
                break;
            }
            entry += captions.Of(2);
            entry += QLatin1String(": ");
            appendItem(1, 1);
            FillFrom(entry, start, 15);
            {
                // The second choice is padded from its own start, so its width doesn't depend on
                // the first one's.
                const qsizetype second = entry.size();
                entry += captions.Of(3);
                entry += QLatin1String(": ");
                appendItem(2, 1);
                FillFrom(entry, second, 15);
            }
            if (HasThirdChoice()) {
                const QVariant third = rows.Value(3);
                // A stored 2 gives item id 12 and an unset value gives 10; a code without an item
                // id is looked up as -1.
                const int id = IsUnsetCode(third) ? kThirdChoiceOffset : ItemIdOfCode(third, kThirdChoiceOffset).value_or(-1);
                line += entry;
                line += captions.Of(4);
                line += QLatin1String(": ");
                line += items.Of(id);
                // With a third choice each station fills a line of its own, so line is printed and
                // cleared at once and nothing is left for the end.
                PrintLine(line);
                line.clear();
            } else {
                AddPrintEntry(line, entry, 2);
            }
            break;
        case 317:
            appendItem(1, 0);
            FillFrom(entry, start, 8);
            AddPrintEntry(line, entry, 5);
            break;
        case 318:
        case 319:
            appendItem(1, 0);
            FillFrom(entry, start, 16);
            AddPrintEntry(line, entry, 3);
            break;
        case 320: {
            const QVariant stored = rows.Value(1);
            if (IsUnsetCode(stored)) {
                entry += noValue;
            } else {
                const qint64 v = *NumberFromValue(stored);
                // Pads to two digits: a stored 4 prints as 05, a stored 9 as 10.
                if (v < 9)
                    entry += QLatin1Char('0');
                AppendNumber(entry, v + 1);
            }
            FillFrom(entry, start, 8);
            AddPrintEntry(line, entry, 5);
            break;
        }
        // Unlike load and save, printing doesn't take other numbers for 317-319: their entry is
        // dropped.
        default:
            break;
        }
    });
    // Prints the last line when the stations ran out before it was full.
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm

// One value per station port of the sheet's tenant: 611 and 612 an assignment code (1 =
// assigned), 614 a number shown from 1 (stored from 0, on two pages of ports), 616 the
// station another station refers to (shown as its number in the tenant, stored as its
// port). Rows are found by the port in column 0; the tables only grow.

#include "mmc/610/Sheets610.h"

#include "mmc/600/PrintFrame600.h"
#include "mmc/600/Sheets600.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kFirstPageList = 6140;  // the LineType rows of the 614 pages: 6140, 6141

// The number a 614 cell shows for a stored index (from 0, a 16-bit column); "" when unset or
// beyond the column.
QString IndexText(const QVariant& stored)
{
    const QString number = IsUnsetPort(stored) ? QString() : StoredNumberText(stored, kWordColumn);
    return number.isEmpty() ? number : QString::number(number.toLongLong() + 1);
}

// What a 614 cell stores: -32768 when blank, else its number less 1; nothing (after telling
// the user) for a number the column can't hold.
std::optional<QVariant> IndexToStore(FlexGrid& grid, int row)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, 2));
    if (text.isEmpty())
        return QVariant(-32768);
    const std::int32_t shown = CellWholeNumber(text);
    if (!TypedNumber(text) || shown < 1 || shown > 32767) {
        ReportUnstorableCell(grid, row, 2);
        return std::nullopt;
    }
    return QVariant(shown - 1);
}

struct ListForm {
    int width;  // of the value
    int perLine;
};

ListForm PrintForm(int mmc)
{
    if (mmc == 611 || mmc == 612)
        return {18, 3};
    if (mmc == 614)
        return {7, 5};
    return {8, 5};
}

}  // namespace

void LoadStationValueSheet(FlexGrid& grid, int mmc, int tenantIndex, int groupIndex)
{
    const std::int16_t list = mmc == 614 ? std::int16_t(kFirstPageList + std::clamp(groupIndex, 0, 9)) : 0;
    LoadStationRows(
        grid, std::int16_t(mmc), std::int16_t(tenantIndex),
        [&grid, mmc, tenantIndex](int r, Recordset* record) {
            const QVariant stored = record ? record->Value(1) : QVariant();
            QString shown;
            if (mmc == 611 || mmc == 612)
                shown = CodeText(gLoadItemRs, stored, 0);
            else if (mmc == 614)
                shown = IndexText(stored);
            else
                shown = TargetText(stored, tenantIndex);
            grid.SetTextMatrix(r, 2, shown);
        },
        list);
}

bool SaveStationValueSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    QHash<QString, qint64> ports;
    if (mmc == 616)
        ports = StationPortsByNumber(tenantIndex);
    return SaveStationRows(grid, std::int16_t(mmc), 1,
                           [&grid, &ports, mmc, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
                               std::optional<QVariant> value;
                               if (mmc == 611 || mmc == 612)
                                   value = CodeToStore(grid, r, 2, 0, 0, stored[1]);
                               else if (mmc == 614)
                                   value = IndexToStore(grid, r);
                               else
                                   value = StationCellToStore(grid, r, 2, tenantIndex, stored[1], ports);
                               return value && record.SetValue(1, *value);
                           });
}

void PrintStationValues(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const ListForm form = PrintForm(mmc);
    QString line;
    QString entry;  // kept from entry to entry
    TextsById items(texts.items);
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        const QVariant stored = rows.Value(1);
        QString value;
        if (mmc == 611 || mmc == 612)
            value = items.Of(StoredByteNumber(stored).value_or(0));  // CodeText
        else if (mmc == 614)
            value = IndexText(stored);  // an unset number prints blank, and counts
        else if (const std::optional<qint64> ref = StoredPort(stored))
            value = PlanNumber(plan, *ref, 0);
        StartLine(entry);
        AppendStationTag(entry, number);
        entry += QLatin1Char(' ');
        AppendFilled(entry, value, form.width);
        AddPrintEntry(line, entry, form.perLine);
    });
    if (!TrimBlanks(line).isEmpty())
        PrintLine(line);
}

void PreviewStationValues(PreviewPage& p, int mmc)
{
    if (mmc == 611 || mmc == 612) {
        p.StationEntries(20, 3);
        return;
    }
    if (mmc == 616) {
        p.StationEntries(8, 6);
        return;
    }
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(")") + FillTo(p.Cell(r, 2), 5), 8);
    }
    p.Flush();
}

}  // namespace tlm

// MMC 111: one number per station, stored as the shown number - 1. Unset (Null or 255),
// or without a record, it shows "5"; a blank cell stores 4.

#include "mmc/110/Stations110.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

namespace tlm {

namespace {

constexpr int kValueColumn = 2;
constexpr int kBlankValue = 4;

}  // namespace

void LoadSetting111Sheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, 111, tenantIndex, [&grid](int r, Recordset* record) {
        // Shown one higher than stored; a number beyond its byte as an unset one.
        const QString shown = record ? OneHigherText(record->ValueRef(1)) : QString();
        grid.SetTextMatrix(r, kValueColumn, shown.isEmpty() ? QStringLiteral("5") : shown);
    });
}

bool SaveSetting111Sheet(FlexGrid& grid)
{
    return SaveStationRows(grid, 111, 1, [&grid](Recordset& record, int r, const QVector<QVariant>&) {
        const QString cell = TrimBlanks(grid.TextMatrix(r, kValueColumn));
        if (cell.isEmpty())
            return record.SetValue(1, kBlankValue);
        // 0, a text without digits or a number beyond the setting's range: the stored value
        // stays.
        const std::optional<int> shown = TypedNumber(cell);
        if (!shown || *shown < 1 || *shown > 255)
            return true;
        return record.SetValue(1, *shown - 1);
    });
}

void PrintSetting111(PrintFrame110& f, Recordset& rows)
{
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        const QString value = OneHigherText(rows.ValueRef(1));
        // Seven items of eleven characters to a line, nothing between them.
        f.line += StationTag(number) + QStringLiteral(" ") + AlignRight(value, 4);
        if (gPrintI % 7 == 0) {
            PrintLine(f.line);
            f.line.clear();
        }
        ++gPrintI;
    }
    if (!f.line.isEmpty())
        PrintLine(f.line);
    f.line.clear();
}

void PreviewSetting111(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(FillTo(StationTag(p.Cell(r, 1)) + QStringLiteral(" ") + p.Cell(r, kValueColumn), 10), 9);
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
    p.pending.clear();
}

}  // namespace tlm

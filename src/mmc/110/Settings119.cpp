// MMC 119: coded settings per station. Table 119 holds item_code_1 .. item_code_n after
// port_no; grid column c (from 2) shows setting c - 1 as the item text of its code (the
// code is the item id; unset, Null or 255, shows id 0).
//
// Print file: one line a station, its settings every 20 characters after the label; the
// country with id 1 prints the first three settings, every other country the first one.

#include "mmc/110/Options119.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr std::int16_t kMmc = 119;
// Grid column of the first setting; the table position of a column is one lower.
constexpr int kFirstSettingCol = 2;
constexpr int kPrintSettingWidth = 20;
constexpr int kLabelWidth = 7;
constexpr int kPreviewTextWidth = 15;

int FirstSettingCol(const FlexGrid& grid)
{
    return std::max(grid.FixedCols(), kFirstSettingCol);
}

}  // namespace

void LoadSettings119(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, kMmc, tenantIndex, [&grid](int r, Recordset* record) {
        for (int c = FirstSettingCol(grid); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, record ? record->Value(c - 1) : QVariant(), 0));
    });
}

bool SaveSettings119(FlexGrid& grid)
{
    const int last = std::max(grid.Cols() - 2, 0);
    return SaveStationRows(grid, kMmc, last, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        for (int c = FirstSettingCol(grid); c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
            const std::optional<QVariant> code = CodeToStore(grid, r, c, 0, 0, stored[c - 1]);
            if (!code || !record.SetValue(c - 1, *code))
                return false;
        }
        return true;
    });
}

void PrintSettings119(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    const int settings = gCountryId == 1 ? 3 : 1;
    QStringList labels;
    for (int m = 1; m <= settings; ++m)
        labels << GetTextById(texts.captions, m + 1).left(3);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        QString line = StationLabel(number);
        for (int m = 1; m <= settings; ++m)
            line = FillTo(line + labels.at(m - 1) + QStringLiteral(": ") + CodeText(texts.items, rows.Value(m), 0),
                          kLabelWidth + kPrintSettingWidth * m);
        PrintLine(line);
    }
}

void PreviewSettings119(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = StationLabel(p.Cell(r, 1));
        for (int c = FirstSettingCol(g); c < g.Cols(); ++c) {
            if (g.ColWidth(c) == 0)
                continue;
            line += p.Cell(0, c) + QStringLiteral(":") + FillTo(p.Cell(r, c), kPreviewTextWidth);
        }
        p.Out(line);
    }
}

}  // namespace tlm

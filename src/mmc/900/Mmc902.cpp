// MMC 902: the restart timers, one row of nine values in seconds. Grid row r shows table
// column r - 1 in column 1; the labels stand in column 0. An empty or Null value shows, and
// a blank cell stores, 5 on the last row and 0 on the others.

#include "mmc/900/Mmc900.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/SheetCells.h"

#include <cmath>

namespace tlm {

namespace {

constexpr int kTimerRows = 9;
constexpr int kValueColumn = 1;
constexpr int kLargest = 255;  // the columns hold bytes

QString DefaultValue(int row)
{
    return row == kTimerRows ? QStringLiteral("5") : QStringLiteral("0");
}

Recordset OpenTimerTable()
{
    gSql = QStringLiteral("SELECT * FROM \"902\"");
    return gCustomerDb.OpenQuery(gSql);
}

}  // namespace

void LoadTimerSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return;
    FlexGrid& grid = *active;
    Recordset rs = OpenTimerTable();

    if (grid.Rows() > 1) {
        grid.Select(1, 0, grid.Rows() - 1, 0);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid.SetFillStyle(FlexGrid::FillSingle);
        grid.Select(0, 0);
    }

    const bool hasRow = rs.IsOpen() && !rs.IsEmpty();
    if (hasRow)
        rs.MoveFirst();
    for (int r = 1; r < grid.Rows(); ++r) {
        const QVariant value = hasRow && r - 1 < rs.FieldCount() ? rs.Value(r - 1) : QVariant();
        grid.SetTextMatrix(r, kValueColumn, IsNullValue(value) ? DefaultValue(r) : StoredNumberText(value));
    }
    rs.Close();
}

bool SaveTimerSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;

    // Every cell is read and checked before the table is touched.
    QVector<int> values;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString cell = grid.TextMatrix(r, kValueColumn);
        if (TrimBlanks(cell).isEmpty()) {
            values.append(DefaultValue(r).toInt());
            continue;
        }
        const double whole = std::nearbyint(ReadLeadingNumber(cell));
        if (!(whole >= 0 && whole <= kLargest)) {
            ReportUnstorableCell(grid, r, kValueColumn);
            return false;
        }
        values.append(int(whole));
    }

    Recordset rs = OpenTimerTable();
    if (!rs.IsOpen())
        return false;
    if (!rs.IsEmpty() && !gCustomerDb.Execute(QStringLiteral("DELETE FROM \"902\"")))
        return false;
    if (!rs.AddNew())
        return false;
    for (int i = 0; i < values.size() && i < rs.FieldCount(); ++i) {
        if (!rs.SetValue(i, values.at(i)))
            return false;
    }
    const bool stored = rs.Update();
    rs.Close();
    return stored;
}

}  // namespace tlm

// MMC 902: the restart timers, one row of nine values in seconds. Grid row r shows table
// column r - 1 in column 1; the labels stand in column 0. An empty or Null value shows, and
// a blank cell stores, 5 on the last row and 0 on the others. Only edited cells are written.

#include "mmc/900/Mmc900.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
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
    const StoredColumns columns(QStringLiteral("902"));
    for (int r = 1; r < grid.Rows(); ++r) {
        const QVariant value = hasRow && r - 1 < rs.FieldCount() ? rs.Value(r - 1) : QVariant();
        // A value that reads as no number shows as an unset one.
        const QString shown = columns.NumberText(r - 1, value);
        grid.SetTextMatrix(r, kValueColumn, shown.isEmpty() ? DefaultValue(r) : shown);
    }
    rs.Close();
}

bool SaveTimerSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;
    // A sheet left as loaded writes nothing; an edited one writes its edited cells into the
    // first row in place (added when there is none), the other values staying as stored.
    if (!grid.AnyEdited())
        return true;
    const QString table = QStringLiteral("902");
    const QVector<KeptRow> stored = ReadKeptRows(table);
    const KeptRow* old = stored.isEmpty() ? nullptr : &stored.first();
    const int width = int(gCustomerDb.ColumnNames(table).size());
    TableRow row = old ? old->values : TableRow(width);

    // Every cell is read and checked before the table is touched.
    for (int r = 1; r < grid.Rows() && r - 1 < row.size(); ++r) {
        if (old && !grid.CellEdited(r, kValueColumn))
            continue;
        const QString cell = grid.TextMatrix(r, kValueColumn);
        if (TrimBlanks(cell).isEmpty()) {
            row[r - 1] = DefaultValue(r).toInt();
            continue;
        }
        const double whole = std::nearbyint(ReadLeadingNumber(cell));
        if (!(whole >= 0 && whole <= kLargest)) {
            ReportUnstorableCell(grid, r, kValueColumn);
            return false;
        }
        row[r - 1] = int(whole);
    }
    return PutKeptRow(table, old, row);
}

}  // namespace tlm

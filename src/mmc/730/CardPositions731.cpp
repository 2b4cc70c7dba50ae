// The card positions (731): one row per valid position (cabinet and slot from 1), in
// cabinet and slot order, with "AA" and a choice between dropping the position (item 0)
// and keeping it (item 1). Every listed position loads with the keep mark, so a save
// without changes keeps the table; a position set to item 0 is dropped. Positions the
// sheet does not list (255 or Null) stay as they are.

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QPair>
#include <QSet>

namespace tlm {

namespace {

constexpr int kDropMark = 0;
constexpr int kKeepMark = 1;
constexpr int kMarkCol = 3;

}  // namespace

void LoadCardPositionSheet(FlexGrid& grid)
{
    const QVector<TableRow> positions = ReadRowsInPlaceOrder(QStringLiteral("731"));
    grid.Clear(FlexGrid::ClearScrollable);
    grid.SetRows(grid.FixedRows() + int(positions.size()));
    const QString keep = GetTextById(gLoadItemRs, kKeepMark);
    int next = grid.FixedRows();
    for (const TableRow& position : positions) {
        if (IsUnsetCode(ValueAt(position, 0)) || IsUnsetCode(ValueAt(position, 1)))
            continue;
        grid.SetTextMatrix(next, 0, OneHigherText(ValueAt(position, 0)));
        grid.SetTextMatrix(next, 1, OneHigherText(ValueAt(position, 1)));
        grid.SetTextMatrix(next, 2, QStringLiteral("AA"));
        grid.SetTextMatrix(next, kMarkCol, keep);
        ++next;
    }
    grid.SetRows(next);
}

bool SaveCardPositionSheet(FlexGrid& grid)
{
    // Every listed position is stored, so only a position set to the drop mark changes the
    // table: its rows go. A position left at the keep mark keeps its rows as they are.
    QVector<QPair<int, int>> dropped, kept;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.CellEdited(r, kMarkCol))
            continue;
        const std::optional<int> cabinet = TypedNumber(grid.TextMatrix(r, 0));
        const std::optional<int> slot = TypedNumber(grid.TextMatrix(r, 1));
        if (!cabinet || !slot || *cabinet < 1 || *slot < 1 || *cabinet > 255 || *slot > 255)
            continue;
        const std::optional<int> mark = CodedCellId(grid, r, kMarkCol, kDropMark, kKeepMark);
        if (!mark)
            return false;
        if (*mark != kKeepMark)
            dropped.append({*cabinet - 1, *slot - 1});
        else
            kept.append({*cabinet - 1, *slot - 1});
    }
    gSql = QStringLiteral("DELETE FROM \"731\" WHERE cabinet_no = ? AND slot_no = ?");
    for (const auto& [cabinet, slot] : dropped) {
        if (!gCustomerDb.Execute(gSql, {cabinet, slot}))
            return false;
    }
    // A position set back to the keep mark after its rows went gets its row again.
    gSql = QStringLiteral("INSERT INTO \"731\" (cabinet_no, slot_no) SELECT ?, ? WHERE NOT EXISTS "
                          "(SELECT 1 FROM \"731\" WHERE cabinet_no = ? AND slot_no = ?)");
    for (const auto& [cabinet, slot] : kept) {
        if (!gCustomerDb.Execute(gSql, {cabinet, slot, cabinet, slot}))
            return false;
    }
    return true;
}

}  // namespace tlm

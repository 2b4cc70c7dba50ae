// The wireless LAN interface card and base stations (845): one row per wbs_no, the page of
// the group index written into it (0 the interface card, page 8450; 1-8 a base station, page
// 8451), values in column 1 of rows 1-13. Every column is a byte: texts one character code
// a column padded with 32, addresses four columns, choices an item id (minus 20 for rows
// 9-12, 255 for none). The two bit columns of the interface card are written only when its
// row is created; positions 41-55 of a base station never.

#include "mmc/840/Save840.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kCol = 1;
constexpr int kUnsetByte = 255;
constexpr int kChoiceOffset = 20;
constexpr int kNoValue = 15;

// The record being saved exists; a row the user left as loaded then keeps its columns.
bool gKeepsUnedited = false;

bool Keeps(const FlexGrid& grid, int row) { return gKeepsUnedited && !grid.CellEdited(row, kCol); }

bool SetRun(Recordset& record, FlexGrid& grid, int row, int first, int count)
{
    if (Keeps(grid, row))
        return true;
    return SetFields840(record, first, ByteRunCell840(grid, row, kCol, count));
}

bool SetAddress(Recordset& record, FlexGrid& grid, int row, int first, const QVariant& blank)
{
    if (Keeps(grid, row))
        return true;
    const std::optional<QVector<QVariant>> octets = AddressCell840(grid, row, kCol, blank);
    return octets && SetFields840(record, first, *octets);
}

bool WriteCardPage(Recordset& record, FlexGrid& grid, const QVector<QVariant>& stored)
{
    if (!SetRun(record, grid, 1, 2, 6) || !SetRun(record, grid, 2, 8, 5))
        return false;
    // Row 3 (hidden): the item id itself, 1 for a blank cell.
    if (!Keeps(grid, 3)) {
        const std::optional<QVariant> option = CodeToStore(grid, 3, kCol, 0, 1, stored.value(13), kChoiceOffset - 1);
        if (!option || !SetField840(record, 13, *option))
            return false;
    }
    if (!SetRun(record, grid, 4, 14, 16) || !SetAddress(record, grid, 5, 30, QVariant())
        || !SetAddress(record, grid, 6, 34, QVariant()) || !SetAddress(record, grid, 7, 52, QVariant())
        || !SetRun(record, grid, 8, 38, 8))
        return false;
    for (int r = 9; r <= 12; ++r) {
        if (Keeps(grid, r))
            continue;
        const std::optional<QVariant> choice = CodeOrNoneCell840(grid, r, kCol, kChoiceOffset, stored.value(48 + r - 9));
        if (!choice || !SetField840(record, 48 + r - 9, *choice))
            return false;
    }
    return true;
}

bool WriteStationPage(Recordset& record, FlexGrid& grid)
{
    if (!SetAddress(record, grid, 1, 2, 0) || !SetAddress(record, grid, 2, 6, 0) || !SetAddress(record, grid, 3, 10, 0)
        || (!Keeps(grid, 4) && !SetFields840(record, 14, HexCell840(grid, 4, kCol, 6))) || !SetRun(record, grid, 5, 20, 20))
        return false;
    if (Keeps(grid, 6))
        return true;
    const std::optional<QVariant> value = NumberCell840(grid, 6, kCol, 0, kUnsetByte, kNoValue);
    return value && SetField840(record, 40, *value);
}

}  // namespace

bool SaveStationPage845(FlexGrid& grid, int groupIndex)
{
    if (!grid.AnyEdited())
        return true;  // an unchanged page stores nothing
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("845"));
    if (!table.IsOpen())
        return false;
    const bool found = FindStationRecord(table, groupIndex);
    gKeepsUnedited = found;
    QVector<QVariant> stored(table.FieldCount());
    for (int p = 0; found && p < stored.size(); ++p)
        stored[p] = table.Value(p);
    if (!EditStationRecord(table, groupIndex))
        return false;
    bool ok = true;
    if (groupIndex == 0) {
        if (!found)
            ok = SetField840(table, 46, 0) && SetField840(table, 47, 0);
        ok = ok && WriteCardPage(table, grid, stored);
    } else {
        ok = WriteStationPage(table, grid);
    }
    if (!ok || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
}

}  // namespace tlm

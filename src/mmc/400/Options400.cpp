// MMC 400-405: one record a trunk port (port_no, column 0), listed for the trunk rows of
// the sheet's tenant; sheet column c shows table column c - 1.
//
//   400       options in every column after the fixed ones; an unset option shows its
//             column's default text
//   401, 402  one option in column 2; unset shows item 0
//   403       options in columns 2 onward; unset shows item 0. On kinds 17-29 header row 0
//             is hidden and row 1 names the two columns of those kinds.
//   404, 405  the trunk's name in column 2, at most 11 bytes
//
// The savers edit or add the record of every listed port; other records stay.

#include "mmc/400/Trunks400.h"

#include "mmc/400/TrunkSheets.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kNameBytes = 11;
constexpr int kDayText = 9222;
constexpr int kNightText = 8342;

}  // namespace

void RelabelForSmallKinds(FlexGrid& grid)
{
    if (gSystemKind < 17 || gSystemKind > 29 || grid.FixedRows() < 2 || grid.Cols() < 4)
        return;
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(0, 0);
    grid.SetTextMatrix(1, 2, GetLangText(kDayText));
    grid.SetTextMatrix(1, 3, GetLangText(kNightText));
}

void LoadTrunkOptionSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    LoadTrunkRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        switch (mmc) {
        case 400:
            ShowOptionColumns(grid, r, record, grid.FixedCols(),
                              [](int c) { return ColumnDefault(gLoadDefaultRs, c); });
            break;
        case 404:
        case 405:
            grid.SetTextMatrix(r, 2, record ? StoredText(record->Value(1), kNameBytes) : QString());
            break;
        default:  // 401, 402, 403
            ShowOptionColumns(grid, r, record, 2, [](int) { return GetTextById(gLoadItemRs, 0); });
            break;
        }
    });
    if (mmc == 403)
        RelabelForSmallKinds(grid);
}

bool SaveTrunkOptionSheet(FlexGrid& grid, std::int16_t mmc)
{
    const int last = std::max(1, grid.Cols() - 2);
    return SaveStationRows(grid, mmc, last, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        switch (mmc) {
        case 400:
            return StoreDefaultedOptionColumns(grid, record, r, stored);
        case 404:
        case 405:
            return record.SetValue(1, ValueToStore(grid, r, 2, stored.value(1), [&] {
                return QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 2)), kNameBytes));
            }));
        default:  // 401, 402, 403
            return StoreOptionColumns(grid, record, r, stored, 2);
        }
    });
}

}  // namespace tlm

// MMC 410-415: one record a trunk port (port_no, column 0), listed for the trunk rows of
// the sheet's tenant; sheet column c shows table column c - 1.
//
//   410       options in the columns after the fixed ones, unset item 0. On kinds 17 and
//             18 option_1 holds two flags, A + 2 x B, shown in columns 2 and 3 as item 1
//             (on) or item 0; on kinds 17-29 header row 0 is hidden and row 1 relabelled.
//   411       the line kind in column 2 (item 4 without a record) and its sub-value in
//             column 3: item line_option + 10 or + 20 by the country and the line kind
//   412, 414  one option in column 2, unset item 0
//   413       options after the fixed columns; unset shows the column's default text
//   415       one option in column 2, unset item 1

#include "mmc/410/Trunks410.h"

#include "mmc/400/TrunkSheets.h"
#include "mmc/400/Trunks400.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kNoLineKind = 4;

bool HasFlagPair()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

bool CountryKeepsTenUp()
{
    return gCountryId == 0 || gCountryId == 1;
}

QString Item(Recordset& items, int id)
{
    return GetTextById(items, id);
}

// 410 on kinds 17 and 18: the two flags of option_1.
void ShowFlagPair(FlexGrid& grid, int r, Recordset* record)
{
    if (!record) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, Item(gLoadItemRs, 0));
        return;
    }
    const std::optional<qint64> v = NumberFromValue(record->Value(1));
    const int flags = v && *v >= 0 && *v <= 3 ? int(*v) : 0;
    grid.SetTextMatrix(r, 2, Item(gLoadItemRs, flags & 1 ? 1 : 0));
    if (grid.Cols() > 3)
        grid.SetTextMatrix(r, 3, Item(gLoadItemRs, flags & 2 ? 1 : 0));
}

std::optional<QVariant> FlagPairToStore(FlexGrid& grid, int r, const QVariant& stored)
{
    int flags = 0;
    for (int c : {2, 3}) {
        const std::optional<int> id = CodedCellId(grid, r, c);
        if (!id)
            return std::nullopt;
        if (*id == 1)
            flags |= c == 2 ? 1 : 2;
    }
    // A stored value the two cells could not show stays while both show "off".
    const std::optional<qint64> v = NumberFromValue(stored);
    if (flags == 0 && v && (*v < 0 || *v > 3) && *v != 255)
        return QVariant(*v);
    return QVariant(flags);
}

// 411 column 3: the sub-value's item id offset for the line kind shown in column 2; 0
// when the kind has none.
int SubValueOffset(const QString& kind, Recordset& items)
{
    if (kind == Item(items, 2) || kind == Item(items, 3))
        return CountryKeepsTenUp() ? 10 : 20;
    if (!CountryKeepsTenUp() && kind == Item(items, 0))
        return 10;
    return 0;
}

void ShowLineKind(FlexGrid& grid, int r, Recordset* record)
{
    if (!record) {
        grid.SetTextMatrix(r, 2, Item(gLoadItemRs, kNoLineKind));
        grid.SetTextMatrix(r, 3, QString());
        return;
    }
    // A code beyond its byte column shows as an unset one.
    const auto code = [](const QVariant& stored) -> std::optional<int> {
        const std::optional<qint64> number = IsUnsetCode(stored) ? std::nullopt : NumberFromValue(stored);
        return number && kByteColumn.Holds(*number) ? std::optional<int>(int(*number)) : std::nullopt;
    };
    const std::optional<int> line = code(record->Value(1));
    grid.SetTextMatrix(r, 2, line ? Item(gLoadItemRs, *line) : QString());
    const std::optional<int> sub = code(record->Value(2));
    QString text;
    if (sub) {
        const int value = *sub;
        const QString kind = TrimBlanks(grid.TextMatrix(r, 2));
        if (CountryKeepsTenUp())
            text = Item(gLoadItemRs, value + 10);
        else if (kind == Item(gLoadItemRs, 0))
            text = Item(gLoadItemRs, value + 10);
        else if (kind != Item(gLoadItemRs, kNoLineKind))
            text = Item(gLoadItemRs, value + 20);
    }
    grid.SetTextMatrix(r, 3, text);
}

bool StoreLineKind(FlexGrid& grid, Recordset& record, int r, const QVector<QVariant>& stored)
{
    const std::optional<QVariant> line = CodeToStore(grid, r, 2, 0, 0, stored[1]);
    if (!line)
        return false;
    const int offset = SubValueOffset(TrimBlanks(grid.TextMatrix(r, 2)), gSaveItemRs);
    std::optional<QVariant> sub = QVariant(255);
    if (offset > 0) {
        // The ids of the kind's sub-values: 10-19 beside 20 up in the countries that have
        // both, else offset up.
        const int lastId = !CountryKeepsTenUp() && offset == 10 ? 19 : 254;
        sub = CodeToStore(grid, r, 3, offset, offset, stored[2], lastId);
    }
    return sub && record.SetValue(1, *line) && record.SetValue(2, *sub);
}

}  // namespace

void LoadTrunkPortOptionSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    LoadTrunkRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        switch (mmc) {
        case 410:
            if (HasFlagPair())
                ShowFlagPair(grid, r, record);
            else
                ShowOptionColumns(grid, r, record, grid.FixedCols(), [](int) { return Item(gLoadItemRs, 0); });
            break;
        case 411:
            ShowLineKind(grid, r, record);
            break;
        case 413:
            ShowOptionColumns(grid, r, record, grid.FixedCols(),
                              [](int c) { return ColumnDefault(gLoadDefaultRs, c); });
            break;
        case 415:
            ShowOptionColumns(grid, r, record, 2, [](int) { return Item(gLoadItemRs, 1); });
            break;
        default:  // 412, 414
            ShowOptionColumns(grid, r, record, 2, [](int) { return Item(gLoadItemRs, 0); });
            break;
        }
    });
    if (mmc == 410)
        RelabelForSmallKinds(grid);
}

bool SaveTrunkPortOptionSheet(FlexGrid& grid, std::int16_t mmc)
{
    const int last = std::max(2, grid.Cols() - 2);
    return SaveStationRows(grid, mmc, last, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        switch (mmc) {
        case 410:
            if (HasFlagPair()) {
                const std::optional<QVariant> flags = FlagPairToStore(grid, r, stored[1]);
                return flags && record.SetValue(1, *flags);
            }
            return StoreOptionColumns(grid, record, r, stored, grid.FixedCols());
        case 411:
            return StoreLineKind(grid, record, r, stored);
        case 413:
            return StoreDefaultedOptionColumns(grid, record, r, stored);
        default:  // 412, 414, 415
            return StoreOptionColumns(grid, record, r, stored, 2);
        }
    });
}

}  // namespace tlm

#include "sheet/SpeedDialBlocks.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"

#include <QMessageBox>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kEntriesPerBlock = 10;
// "No speed dial blocks are left: %1 are held already, and the system has %2 in all. ..."
constexpr int kTextBlocksUsedUp = 2354;
constexpr int kTextRangeTitle = 2028;

}  // namespace

std::optional<qint64> StoredSpeedDialBlocks(const QVariant& stored)
{
    const std::optional<qint64> blocks = NumberFromValue(stored);
    if (!blocks || *blocks == 255 || *blocks == -32768)
        return std::nullopt;
    return blocks;
}

std::optional<int> StationSpeedDialEntries(const QVariant& stored)
{
    const std::optional<qint64> blocks = StoredSpeedDialBlocks(stored);
    if (!blocks || *blocks < 0 || *blocks > kMostStationSpeedDialEntries / kEntriesPerBlock)
        return std::nullopt;
    return int(*blocks) * kEntriesPerBlock;
}

int SpeedDialBlockTotal(int systemKind)
{
    const auto in = [systemKind](int first, int last) { return systemKind >= first && systemKind <= last; };
    if (in(1, 4) || in(9, 16) || in(30, 33))
        return 150;
    if (in(5, 8) || in(34, 37))
        return 250;
    if (in(17, 18))
        return 30;
    return 50;
}

void CheckSpeedDialBlocksLeft(std::int32_t blocks, std::int32_t heldElsewhere)
{
    const std::int32_t total = SpeedDialBlockTotal(gSystemKind);
    const std::int64_t left = std::int64_t(total) - heldElsewhere;
    if (left >= 0 || blocks == 0) {
        CheckValueRange(0, std::int32_t(std::clamp<std::int64_t>(left, 0, total)), blocks);
        return;
    }
    ShowMessageBox(QMessageBox::Critical, GetLangText(kTextBlocksUsedUp).arg(heldElsewhere).arg(total),
                   GetLangText(kTextRangeTitle), QMessageBox::Ok);
    if (FlexGrid* grid = ActiveSheetGrid())
        RefuseCell(*grid, grid->Row(), grid->Col());
    else
        gCellValid = false;
}

}  // namespace tlm

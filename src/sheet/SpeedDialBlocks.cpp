/*
 * Reads stored block counts as checked numbers and weighs a wanted count against the total for the
 * system's kind. The readers for a station and for the system share one range test and differ in
 * its upper bound, and the entry count builds on the station reader. On the checking side, the fit
 * test and the refusal box take what is left from the same helper, so the range shown agrees with
 * the test that refused. The total follows gSystemKind as it stands at each call.
 */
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

std::optional<int> BlocksWithin(const QVariant& stored, int most)
{
    const std::optional<qint64> blocks = NumberFromValue(stored);
    if (!blocks || *blocks < 0 || *blocks > most)
        return std::nullopt;
    return int(*blocks);
}

}  // namespace

std::optional<int> StationSpeedDialBlocks(const QVariant& stored)
{
    return BlocksWithin(stored, kMostStationSpeedDialBlocks);
}

std::optional<int> StationSpeedDialEntries(const QVariant& stored)
{
    const std::optional<int> blocks = StationSpeedDialBlocks(stored);
    if (!blocks)
        return std::nullopt;
    return *blocks * kEntriesPerBlock;
}

std::optional<int> SystemSpeedDialBlocks(const QVariant& stored)
{
    return BlocksWithin(stored, kMostSystemSpeedDialBlocks);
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
    // Every kind outside the ranges above ends here, 0 and negative ones included; kind 20, for
    // example, gets 50.
    return 50;
}

// What the system's total leaves beside the blocks held elsewhere: below 0 when they go
// beyond it, never more than the total.
static std::int64_t BlocksLeft(std::int32_t heldElsewhere)
{
    const std::int64_t total = SpeedDialBlockTotal(gSystemKind);
    // The 64-bit total keeps the subtraction from overflowing for any 32-bit count. With a total
    // of 150, 160 held gives -10, while -3 held gives 150 and not 153.
    return std::min(total, total - heldElsewhere);
}

bool SpeedDialBlocksFit(std::int32_t blocks, std::int32_t heldElsewhere)
{
    // 0 passes even when the total is already exceeded, so blocks can be given up at any time.
    // With a total of 50 and 48 held elsewhere, 2 fits and 3 does not.
    return blocks == 0 || (blocks > 0 && blocks <= BlocksLeft(heldElsewhere));
}

void ShowSpeedDialBlocksRefusal(std::int32_t heldElsewhere)
{
    const std::int64_t left = BlocksLeft(heldElsewhere);
    const QString text = left > 0 ? RangePrompt(0, left)
                                  : GetLangText(kTextBlocksUsedUp).arg(heldElsewhere).arg(SpeedDialBlockTotal(gSystemKind));
    ShowMessageBox(QMessageBox::Critical, text, GetLangText(kTextRangeTitle), QMessageBox::Ok);
}

void CheckSpeedDialBlocksLeft(std::int32_t blocks, std::int32_t heldElsewhere)
{
    if (SpeedDialBlocksFit(blocks, heldElsewhere))
        return;
    ShowSpeedDialBlocksRefusal(heldElsewhere);
    if (FlexGrid* grid = ActiveSheetGrid())
        RefuseCell(*grid, grid->Row(), grid->Col());
    else
        gCellValid = false;
}

}  // namespace tlm

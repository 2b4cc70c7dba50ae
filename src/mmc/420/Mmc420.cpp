/*
 * Routes an MMC number to the load, save or print code of its sheet family. Loading and saving
 * first take the grid of the active sheet, then walk a chain of number tests; printing walks a
 * similar chain with a record set instead of a grid. The number sets don't overlap, so the order
 * of the tests doesn't affect the result. RegisterMmc420 must run before the range tables can
 * reach these entry points.
 */
#include "mmc/420/Mmc420.h"

#include "mmc/420/Trunks420.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"

#include <functional>

namespace tlm {

namespace {

bool IsPortValueSheet(int mmc)
{
    return mmc == 421 || mmc == 422 || (mmc >= 434 && mmc <= 437);
}

bool IsTenantSheet(int mmc)
{
    return mmc == 420 || mmc == 428;
}

// A number added here also needs a layout in SheetOf, which falls back to the layout of 425 for a
// number it doesn't know.
bool IsCodedSettingSheet(int mmc)
{
    return mmc == 425 || mmc == 4251 || mmc == 430;
}

// 432 stays out because this test also selects the saver, and 432 is only loaded.
bool IsCardSheet(int mmc)
{
    return mmc == 424 || mmc == 429 || mmc == 431;
}

FlexGrid* SheetGrid()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? sheet->grdForm : nullptr;
}

// Without a grid, or for a number no branch takes, such as 433, nothing happens and the caller
// isn't told.
void LoadSheet(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    FlexGrid* grid = SheetGrid();
    if (!grid)
        return;
    if (IsPortValueSheet(mmc))
        LoadPortValueSheet(*grid, mmc, tenantIndex);
    else if (IsTenantSheet(mmc))
        LoadTenantSheet(*grid, mmc, tenantIndex);
    else if (IsCardSheet(mmc))
        LoadCardSheet(*grid, mmc);
    else if (mmc == 432)
        LoadDisplaySheet432(*grid);
    else if (mmc == 427)
        LoadPairTypeSheet(*grid, tenantIndex);
    else if (IsCodedSettingSheet(mmc))
        LoadPairSettingSheet(*grid, mmc, tenantIndex);
    else if (mmc == 426 || mmc == 4261)
        LoadEntrySheet(*grid, mmc, tenantIndex, groupIndex);
    else if (mmc == 4331)
        LoadBitMapSheet(*grid, groupIndex);
}

bool SaveSheet(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    FlexGrid* grid = SheetGrid();
    // The null test comes first, so a missing grid gives false before the writer can dereference
    // it: 427 with no sheet in front fails, while 432 still returns true.
    const auto save = [grid](const std::function<bool(FlexGrid&)>& write) { return grid && write(*grid); };
    if (IsPortValueSheet(mmc))
        return save([mmc](FlexGrid& g) { return SavePortValueSheet(g, mmc); });
    if (IsTenantSheet(mmc))
        return save([=](FlexGrid& g) { return SaveTenantSheet(g, mmc, tenantIndex); });
    if (IsCardSheet(mmc))
        return save([mmc](FlexGrid& g) { return SaveCardSheet(g, mmc); });
    if (mmc == 427)
        return save([](FlexGrid& g) { return SavePairTypeSheet(g); });
    // No tenant index is passed on: each row's first cell holds the port number that finds its
    // record, whichever tenant's list was loaded.
    if (IsCodedSettingSheet(mmc))
        return save([mmc](FlexGrid& g) { return SavePairSettingSheet(g, mmc); });
    if (mmc == 426 || mmc == 4261)
        return save([=](FlexGrid& g) { return SaveEntrySheet(g, mmc, tenantIndex, groupIndex); });
    if (mmc == 4331)
        return save([groupIndex](FlexGrid& g) { return SaveBitMapSheet(g, groupIndex); });
    return true;  // 423, 432 (display only) and 438-499 write nothing
}

}  // namespace

void LoadSheetMmc420(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    LoadSheet(mmc, tenantIndex, groupIndex);
}

void LoadSheetMmc430(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    LoadSheet(mmc, tenantIndex, groupIndex);
}

bool SaveSheetMmc420(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    return SaveSheet(mmc, tenantIndex, groupIndex);
}

bool SaveSheetMmc430(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    return SaveSheet(mmc, tenantIndex, groupIndex);
}

void PrintFileMmc420(Recordset& rows, std::int16_t& mmc)
{
    // The MMC is copied into the callback, but the rows are held by reference and must outlive its
    // run. Card sheets are tested by number, since only 429 of them prints.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        if (IsPortValueSheet(mmc))
            PrintPortValueSection(texts, plan, rows, mmc);
        else if (IsTenantSheet(mmc))
            PrintTenantSection(texts, rows, mmc);
        else if (mmc == 429)
            PrintCardSection(texts);
        else if (mmc == 427)
            PrintPairTypeSection(texts, plan);
        else if (IsCodedSettingSheet(mmc))
            PrintPairSettingSection(texts, plan, rows, mmc);
        else if (mmc == 426 || mmc == 4261)
            PrintEntrySection(texts, plan, rows, mmc);
        // 423, 424, 431, 432, 433 and 438-499 write nothing.
    });
}

void RegisterMmc420()
{
    RegisterSheetRange(420, LoadSheetMmc420, SaveSheetMmc420);
    RegisterSheetRange(430, LoadSheetMmc430, SaveSheetMmc430);
    // One writer is enough for both ranges, as its chain also takes 430 and 434-437.
    RegisterPrintFileWriter(420, PrintFileMmc420);
}

}  // namespace tlm

/*
 * Connects MMC 400-409 to the sheet and print code by registering a loader, saver, print-file
 * writer and preview formatter under 400. Load and save find the grid of the active sheet and pass
 * it on by number: up to 405 to the option sheets, 406-408 to the destination sheets, and 409, on
 * load only, to the summary.
 */
#include "mmc/400/Mmc400.h"

#include "mmc/400/Trunks400.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc400(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm || mmc < 400 || mmc > 409)
        return;
    FlexGrid& grid = *sheet->grdForm;
    // The upper bounds alone are enough here because the guard above has refused numbers outside
    // 400-409.
    if (mmc <= 405)
        LoadTrunkOptionSheet(grid, mmc, tenantIndex);
    else if (mmc <= 408)
        LoadTrunkDestinationSheet(grid, mmc, tenantIndex);
    else
        LoadTrunkSummarySheet(grid);
}

bool SaveSheetMmc400(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    // Tested before the grid is looked up, so 409 succeeds even with no sheet active.
    if (mmc < 400 || mmc > 408)
        return true;
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;
    if (mmc <= 405)
        return SaveTrunkOptionSheet(grid, mmc);
    return SaveTrunkDestinationSheet(grid, mmc, tenantIndex);
}

void PrintFileMmc400(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        PrintTrunkSection(texts, plan, rows, mmc);
    });
}

void RegisterMmc400()
{
    RegisterSheetRange(400, LoadSheetMmc400, SaveSheetMmc400);
    RegisterPrintFileWriter(400, PrintFileMmc400);
    RegisterPreviewFormatter(400, PrintDataOfMmc_400);
}

}  // namespace tlm

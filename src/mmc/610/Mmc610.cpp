/*
 * Routes load, save, print and preview for the 610 range to the code of each sheet by MMC number.
 * Load and save work on the grid of the active sheet, while print and preview get their target
 * from the caller or the print section. Numbers without a sheet fall through without effect, and
 * saving them counts as success. A new sheet needs its case in each of the four switches and in
 * the guard of the save.
 */
#include "mmc/610/Mmc610.h"

#include "mmc/600/Preview600.h"
#include "mmc/610/Sheets610.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/StationRows.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc610(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 610: LoadTenantEntrySheet(grid, tenantIndex); break;
    case 611:
    case 612:
    case 614:
    case 616: LoadStationValueSheet(grid, mmc, tenantIndex, groupIndex); break;
    case 615: LoadGroupMemberSheet(grid); break;
    default: break;  // 613 and 617-699: the layout stays as it is
    }
}

bool SaveSheetMmc610(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    // Tested before the grid is fetched, so a number without a sheet succeeds even when no sheet
    // is active. It also means the default case below is reached only by 611, 612, 614 and 616.
    if (mmc != 610 && mmc != 611 && mmc != 612 && mmc != 614 && mmc != 615 && mmc != 616)
        return true;
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 610: return SaveTenantEntrySheet(grid, tenantIndex);
    case 615: return SaveGroupMemberSheet(grid);
    default: return SaveStationValueSheet(grid, mmc, tenantIndex);
    }
}

void PrintFileMmc610(Recordset& rows, std::int16_t& mmc)
{
    // RunPrintSection supplies the texts and the plan. Only the station values use rows; 610 and
    // 615 open their own queries for each tenant or group.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        switch (mmc) {
        case 610: PrintTenantEntries(texts); break;
        case 611:
        case 612:
        case 614:
        case 616: PrintStationValues(texts, plan, rows, mmc); break;
        case 615: PrintGroupMembers(texts, plan); break;
        default: break;
        }
    });
}

void PreviewMmc610(PreviewPage& page, Recordset& captions, int mmc)
{
    switch (mmc) {
    case 610: PreviewTenantEntries(page); break;
    case 611:
    case 612:
    case 614:
    case 616: PreviewStationValues(page, mmc); break;
    case 615: PreviewGroupMembers(page, captions); break;
    default: break;
    }
}

void RegisterMmc610()
{
    RegisterSheetRange(610, LoadSheetMmc610, SaveSheetMmc610);
    RegisterPrintFileWriter(610, PrintFileMmc610);
    // The preview is registered under 600, not 610, and with the formatter of the 600 code;
    // PreviewMmc610 is not registered here itself.
    RegisterPreviewFormatter(600, PrintDataOfMmc_600);
}

}  // namespace tlm

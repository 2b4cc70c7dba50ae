/*
 * Routes each MMC number of the range to the functions that load, save, print or preview its
 * sheet, and registers those entry points. Loading and saving work on the active sheet's grid,
 * printing on table rows, and the preview on a form. Numbers that share a branch pass mmc on where
 * the handler must tell them apart. A new number needs a case in each switch that should handle
 * it, because the defaults do nothing.
 */
#include "mmc/100/Mmc100.h"

#include "mmc/100/Overview108.h"
#include "mmc/100/Print100.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

void LoadSheetMmc100(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 100:
    case 103:
    case 104:
        LoadStationSettingSheet(grid, mmc, tenantIndex);
        break;
    case 101:
        LoadPasscodeSheet(grid, tenantIndex);
        break;
    case 102:
        LoadTargetSheet(grid, tenantIndex);
        break;
    case 1021:
    case 1022:
        LoadPartnerSheet(grid, mmc, tenantIndex);
        break;
    case 105:
        LoadSpeedDialSheet(grid, sheet->cboGroup, tenantIndex, groupIndex);
        break;
    case 109:
    case 1031:
        LoadSettingsSheet(grid, mmc, tenantIndex);
        break;
    case 108:
    case 1081:
    case 1082:
        // Both indexes are ignored there, so the chosen tenant or group does not narrow the
        // overview.
        LoadOverviewSheet(grid, mmc, tenantIndex, groupIndex);
        break;
    default:
        // 106, 107 and any other number: the sheet keeps its layout as drawn.
        break;
    }
}

bool SaveSheetMmc100(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    // A missing grid counts as a failed save, unlike an MMC without a case, which returns true.
    if (!sheet || !sheet->grdForm)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 100:
    case 103:
    case 104:
        return SaveStationSettingSheet(grid, mmc);
    case 102:
        return SaveTargetSheet(grid, tenantIndex);
    case 1021:
    case 1022:
        return SavePartnerSheet(grid, mmc, tenantIndex);
    // The selector and indexes are only a fallback: the port the load left on the grid decides
    // whose entries are written.
    case 105:
        return SaveSpeedDialSheet(grid, sheet->cboGroup, tenantIndex, groupIndex);
    case 109:
    case 1031:
        return SaveSettingsSheet(grid, mmc);
    case 101:
        // No tenant is needed, since column 0 of each row holds the port that keys the record.
        return SavePasscodeSheet(grid);
    default:
        // 106, 107 and the read-only 108: nothing to write.
        return true;
    }
}

void PrintFileMmc100(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        // The frame takes over the texts but only refers to plan, so it must not outlive this
        // callback.
        PrintFrame100 f(std::move(texts), plan);
        switch (mmc) {
        case 100:
        case 103:
        case 104:
            PrintStationSettings(f, rows, mmc);
            break;
        case 102:
            PrintTargets(f, rows);
            break;
        case 1021:
        case 1022:
            PrintPartners(f, rows, mmc);
            break;
        case 105:
            PrintSpeedDials(f, rows);
            break;
        case 109:
        case 1031:
            // A stored code becomes an item id by its column's offset: code 2 in setting3 of 109
            // prints item 2 + 4 = 6.
            PrintSettings(f, rows, mmc);
            break;
        default:
            // 101 (passcodes are never printed), 106, 107, 108: no line.
            break;
        }
    });
}

void PrintDataOfMmc_100(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    switch (mmc) {
    case 100:
    case 103:
    case 104:
        PreviewStationSettings(p);
        break;
    case 102:
        PreviewTargets(p);
        break;
    case 1021:
    case 1022:
        PreviewPartners(p, mmc);
        break;
    case 105:
        PreviewSpeedDials(p);
        break;
    case 109:
    case 1031:
        PreviewSettings(p, mmc);
        break;
    default:
        // 101 (passcodes are never shown), 106-108: no line.
        break;
    }
}

void RegisterMmc100()
{
    // The switches compare full numbers, so 1021 or 1081 must arrive unshortened although the
    // range is registered under 100.
    RegisterSheetRange(100, LoadSheetMmc100, SaveSheetMmc100);
    RegisterPrintFileWriter(100, PrintFileMmc100);
    RegisterPreviewFormatter(100, PrintDataOfMmc_100);
}

}  // namespace tlm

/*
 * Splits MMC 410-419 at 415 between two sheet families, the same way for loading and saving, and
 * hands printing of the whole range to one section writer. RegisterMmc410 registers all three
 * procedures under 410, the range's first MMC.
 */
#include "mmc/410/Mmc410.h"

#include "mmc/410/Trunks410.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc410(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm || mmc < 410 || mmc > 419)
        return;
    if (mmc <= 415)
        LoadTrunkPortOptionSheet(*sheet->grdForm, mmc, tenantIndex);
    else
        LoadTrunkSettingSheet(*sheet->grdForm, mmc, tenantIndex);
}

bool SaveSheetMmc410(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)tenantIndex;
    (void)groupIndex;
    // Tested before the sheet is looked up, so an MMC outside the range counts as saved even with
    // no sheet in front, while a missing sheet or grid below fails the save.
    if (mmc < 410 || mmc > 419)
        return true;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    // Must split where the loader does: 415 is the last option sheet, 416 the first setting sheet.
    if (mmc <= 415)
        return SaveTrunkPortOptionSheet(*sheet->grdForm, mmc);
    return SaveTrunkSettingSheet(*sheet->grdForm, mmc);
}

void PrintFileMmc410(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        PrintTrunkPortSection(texts, plan, rows, mmc);
    });
}

void RegisterMmc410()
{
    RegisterSheetRange(410, LoadSheetMmc410, SaveSheetMmc410);
    RegisterPrintFileWriter(410, PrintFileMmc410);
}

}  // namespace tlm

/*
 * Routes each MMC of the 310 range to the code that loads, saves or prints its sheet. The
 * registered loader and saver both work on the sheet in front, so a save reads back the grid that
 * the load filled. The print writer takes its rows from the caller and touches no sheet.
 */
#include "mmc/310/Mmc310.h"

#include "mmc/310/Settings310.h"

#include "mmc/300/EntryMaps3041.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/EntryBitMaps.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc310(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    if (IsPortSetting310(mmc))
        LoadPortSettings310(grid, mmc, tenantIndex);
    else if (mmc == 315)
        LoadPair315(grid, tenantIndex);
    else if (mmc == 316)
        LoadTargets316(grid, tenantIndex);
    else if (mmc == 321)
        LoadEntries321(grid, tenantIndex);
    else if (mmc == 324)
        LoadCardPorts324(*sheet, tenantIndex, groupIndex);
    else if (mmc == 3141)
        LoadEntryBitMap(*sheet, mmc, groupIndex);
    // 311, 313, 322, 323, 3121 and any other number: the sheet keeps its layout as drawn.
}

// Without a sheet or grid the save fails, whereas the loader just returns.
bool SaveSheetMmc310(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    if (IsPortSetting310(mmc))
        return SavePortSettings310(grid, mmc);
    if (mmc == 315)
        return SavePair315(grid, tenantIndex);
    if (mmc == 316)
        return SaveTargets316(grid, tenantIndex);
    // No tenant is needed: the port in column 0 of each row, with the entry's column, finds the
    // record.
    if (mmc == 321)
        return SaveEntries321(grid);
    if (mmc == 324)
        return SaveCardPorts324(*sheet, tenantIndex, groupIndex);
    if (mmc == 3141)
        return SaveEntryMaps3041(*sheet, mmc, groupIndex);
    // A number without a case writes nothing and counts as saved.
    return true;
}

void PrintFileMmc310(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        if (IsPortSetting310(mmc))
            PrintPortSettings310(texts, plan, rows, mmc);
        else if (mmc == 316)
            PrintTargets316(texts, plan, rows);
        else if (mmc == 321)
            PrintEntries321(plan, rows);
        // 311, 313-315 and 322-399: the title alone.
    });
}

void RegisterMmc310()
{
    RegisterSheetRange(310, LoadSheetMmc310, SaveSheetMmc310);
    RegisterPrintFileWriter(310, PrintFileMmc310);
}

}  // namespace tlm

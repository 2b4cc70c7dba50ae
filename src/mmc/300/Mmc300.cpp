/*
 * Routes the sheets registered under 300 to the code that loads, saves, prints or previews them.
 * Each entry point picks its handler from the setting number alone and leaves cell and record work
 * to it. Load and save take their grid from the active sheet, whereas printing reads the record
 * set it is handed and preview reads a page built on the preview form.
 */
#include "mmc/300/Mmc300.h"

#include "mmc/300/EntryMaps3041.h"
#include "mmc/300/Stations300.h"

#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/EntryBitMaps.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    if (IsStationSetting300(mmc))
        LoadStationSettings300(grid, mmc, tenantIndex);
    else if (IsStationBitMap(mmc))
        LoadStationBitMap(*sheet, mmc, tenantIndex, groupIndex);
    else if (mmc == 303)
        LoadStationLists303(grid, tenantIndex);
    else if (mmc == 308 || mmc == 309)
        LoadDestinations308(grid, mmc, tenantIndex);
    else if (mmc == 3041)
        LoadEntryBitMap(*sheet, mmc, groupIndex);
    // 307 and any other number: the sheet keeps its layout as drawn.
}

bool SaveSheetMmc300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    // Without an active sheet or its grid the save reports false, while loading just returns.
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    if (IsStationSetting300(mmc))
        return SaveStationSettings300(grid, mmc, tenantIndex);
    if (IsStationBitMap(mmc))
        return SaveStationBitMap(*sheet, mmc, tenantIndex, groupIndex);
    if (mmc == 303)
        return SaveStationLists303(grid);
    if (mmc == 308 || mmc == 309)
        return SaveDestinations308(grid, mmc, tenantIndex);
    // This handler needs the whole sheet, not just the grid, because it reads the group selector
    // to tell a single entry from the all entry.
    if (mmc == 3041)
        return SaveEntryMaps3041(*sheet, mmc, groupIndex);
    // 307 and any other number: nothing to write.
    return true;
}

void PrintFileMmc300(Recordset& rows, std::int16_t& mmc)
{
    // The number is captured by value and the record set by reference, so the handlers move
    // through the caller's own rows.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        if (IsStationSetting300(mmc))
            PrintStationSettings300(texts, plan, rows, mmc);
        else if (mmc == 303)
            PrintStationLists303(texts, plan, rows);
        else if (mmc == 308 || mmc == 309)
            PrintDestinations308(plan, rows);
        // 304 and 307: the title alone.
    });
}

// Numbers no earlier test claims, 308 and 309 among them unless a predicate takes them, end in the
// port sheet formatter.
void PrintDataOfMmc_300(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    if (IsStationSetting300(mmc))
        PreviewStationSettings300(p, mmc);
    else if (IsStationBitMap(mmc))
        PreviewStationBitMap(p, mmc);
    else if (mmc == 303)
        PreviewStationLists303(p);
    else
        PreviewPortSheet310(p, mmc);
    // 307, 311, 313, 315, 322, 323 and the numbers without a sheet: the page frame alone.
}

void RegisterMmc300()
{
    RegisterSheetRange(300, LoadSheetMmc300, SaveSheetMmc300);
    RegisterPrintFileWriter(300, PrintFileMmc300);
    RegisterPreviewFormatter(300, PrintDataOfMmc_300);
}

}  // namespace tlm

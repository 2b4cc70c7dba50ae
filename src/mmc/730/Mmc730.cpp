/*
 * Hands the load, save and print requests of the 730 range to the function of the matching sheet.
 * RegisterMmc730 enters the three dispatchers into the program's registries, and they are called
 * from there. Loading and saving first ask HasSheet and then work on the grid of the sheet in
 * front, while printing works from a recordset and needs no grid. No state is kept here between
 * calls.
 */
#include "mmc/730/Mmc730.h"

#include "mmc/730/Sheets730.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

namespace tlm {

namespace {

bool HasSheet(int mmc)
{
    // 7361 lies outside the run of numbers and has to be named on its own.
    return (mmc >= 730 && mmc <= 737) || mmc == 7361;
}

}  // namespace

void LoadSheetMmc730(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    if (!HasSheet(mmc))
        return;  // 738, 739: the layout stays as it is
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 730: LoadDigitSheet(grid, tenantIndex); break;
    case 731: LoadCardPositionSheet(grid); break;
    case 732: LoadDestinationSheet(grid, tenantIndex, groupIndex); break;
    case 733: LoadPlanSheet(grid, tenantIndex); break;
    case 734: LoadMemberSheet(grid, tenantIndex); break;
    case 735: LoadStationValueSheet735(grid, tenantIndex); break;
    case 736:
    case 7361: LoadCardPortSheet(grid, mmc, tenantIndex); break;
    case 737: LoadGainSheet(grid); break;
    default: break;
    }
}

bool SaveSheetMmc730(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    // Having nothing to save counts as success, so 738 and 739 don't make the caller's save fail.
    if (!HasSheet(mmc))
        return true;
    FlexGrid* active = ActiveSheetGrid();
    // Loading returns quietly without a grid, but a save must report that nothing was written.
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 730: return SaveDigitSheet(grid, tenantIndex);
    case 731: return SaveCardPositionSheet(grid);
    case 732: return SaveDestinationSheet(grid, tenantIndex, groupIndex);
    case 733: return SavePlanSheet(grid, tenantIndex);
    case 734: return SaveMemberSheet(grid, tenantIndex);
    case 735: return SaveStationValueSheet735(grid, tenantIndex);
    case 736:
    case 7361: return SaveCardPortSheet(grid, mmc);
    case 737: return SaveGainSheet(grid);
    default: return true;
    }
}

void PrintFileMmc730(Recordset& rows, std::int16_t& mmc)
{
    // The cases that need rows use the caller's recordset, captured by reference; the lambda's own
    // recordset argument stays unnamed and unused.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset&) {
        switch (mmc) {
        case 730: PrintDigitEntries(texts); break;
        case 732: PrintDestinationTables(texts); break;
        case 733: PrintPlanTables(texts); break;
        case 734: PrintMemberTables(); break;
        case 735: PrintStationValues735(); break;
        case 736: PrintCardValues(rows); break;
        case 737: PrintCardGains(texts, rows); break;
        default: break;  // 731, 738, 739: no lines
        }
    });
}

void RegisterMmc730()
{
    RegisterSheetRange(730, LoadSheetMmc730, SaveSheetMmc730);
    RegisterPrintFileWriter(730, PrintFileMmc730);
}

}  // namespace tlm

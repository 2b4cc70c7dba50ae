/*
 * Routes the MMC numbers of the 740 and 750 ranges to the code that loads, saves or prints their
 * sheets. RegisterMmc740 hands these procedures to the range, print-file and preview registries.
 * The load and save procedures fetch the grid of the active sheet and pass it on with the number,
 * while the print writers run their choice inside RunPrintSection. A number that is both loaded
 * and saved stands in two case lists, which have to stay in step when a sheet is added or moved.
 */
#include "mmc/740/Mmc740.h"

#include "mmc/740/Sheets740.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/WhatToSetFirst.h"
#include "sheet/frmChild.h"

namespace tlm {

namespace {

FlexGrid* SheetGrid()
{
    // Null when no sheet is active. The loaders then return without doing anything, and a save
    // that needs the grid fails.
    frmChild* sheet = ActiveSheet();
    return sheet ? sheet->grdForm : nullptr;
}

}  // namespace

void LoadSheetMmc740(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& /*groupIndex*/)
{
    FlexGrid* grid = SheetGrid();
    if (!grid)
        return;
    switch (mmc) {
    case 741:
    case 743:
    case 748:
    case 749: LoadStationSheet740(*grid, mmc, tenantIndex); break;
    case 740:
    case 744:
    case 745:
    case 746:
    case 747: LoadValueSheet740(*grid, mmc, tenantIndex); break;
    default: break;  // 742: the layout stays as it is
    }
}

bool SaveSheetMmc740(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& /*groupIndex*/)
{
    // Numbers without a sheet succeed before the grid is looked up, so 742 returns true even with
    // no active sheet, while 741 returns false there.
    const bool hasSheet = mmc == 740 || mmc == 741 || (mmc >= 743 && mmc <= 749);
    if (!hasSheet)
        return true;
    FlexGrid* grid = SheetGrid();
    if (!grid)
        return false;
    switch (mmc) {
    case 741:
    case 743:
    case 748:
    case 749: return SaveStationSheet740(*grid, mmc, tenantIndex);
    // Only 740 and 744 to 747 get here, because hasSheet has already turned away 742 and numbers
    // outside the range.
    default: return SaveValueSheet740(*grid, mmc, tenantIndex);
    }
}

namespace {

// The hint line of 751 while it lists no card: which cards to place first.
void ShowCardsToPlaceFirst(const FlexGrid& grid)
{
    frmChild* sheet = ActiveSheet();
    // The hint belongs to the sheet whose grid was just filled, so another active sheet is left
    // alone.
    if (!sheet || sheet->grdForm != &grid)
        return;
    // The last argument is true when the grid has no rows beyond its fixed ones, that is, when the
    // loader listed no card.
    ShowWhatToSetFirst(*sheet, 751, grid.Rows() == grid.FixedRows());
}

}  // namespace

void LoadSheetMmc750(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& /*groupIndex*/)
{
    FlexGrid* grid = SheetGrid();
    if (!grid)
        return;
    switch (mmc) {
    case 7511: LoadStationSheet740(*grid, mmc, tenantIndex); break;
    case 7531:
    case 750:
    case 751:
    case 752:
    case 753:
    case 754:
    case 755:
    case 756:
    case 757: LoadRecordSheet750(*grid, mmc); break;
    case 759:
    case 760:
    case 761:
    case 762:
    case 765: LoadEntrySheet750(*grid, mmc, tenantIndex); break;
    default: break;  // 758, 763, 764, 766-799: the layout stays as it is
    }
    // Has to follow the load, because the check reads the row count that the 751 loader sets.
    if (mmc == 751)
        ShowCardsToPlaceFirst(*grid);
}

bool SaveSheetMmc750(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& /*groupIndex*/)
{
    FlexGrid* grid = SheetGrid();
    switch (mmc) {
    // A missing grid makes the save fail here, whereas the default case succeeds without looking
    // at the grid.
    case 7511: return grid && SaveStationSheet740(*grid, mmc, tenantIndex);
    case 7531:
    case 750:
    case 751:
    case 752:
    case 753:
    case 756:
    case 757: return grid && SaveRecordSheet750(*grid, mmc);
    case 759:
    case 760:
    case 761:
    case 762:
    case 765: return grid && SaveEntrySheet750(*grid, mmc, tenantIndex);
    default: return true;  // 754, 755 are display-only; the others have no sheet
    }
}

void PrintFileMmc740(Recordset& rows, std::int16_t& mmc)
{
    // The number is captured by value and the rows by reference, so the printers move the caller's
    // own recordset.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        switch (mmc) {
        case 741: PrintStationOptions741(texts); break;
        case 743: PrintStationDestinations743(texts, plan, rows); break;
        case 744: PrintTenantOptions744(texts); break;
        case 745: PrintSingleStation745(texts, plan, rows); break;
        case 747: PrintTenantValues747(texts); break;
        case 748:
        case 749: PrintStationValues748(texts, plan, rows, mmc); break;
        default: break;  // 740, 742, 746: no lines
        }
    });
}

void PrintFileMmc750(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset&) {
        switch (mmc) {
        case 750: PrintRecord750(texts, rows); break;
        case 755: PrintFlagString755(texts, rows); break;
        case 756:
        case 757: PrintCodeTable756(texts, rows, mmc); break;
        case 760: PrintNamedEntries760(texts); break;
        case 761: PrintKindEntries761(texts); break;
        case 762: PrintNumberedEntries762(texts); break;
        default: break;  // 751-754, 758, 759, 763-799: no lines
        }
    });
}

void RegisterMmc740()
{
    RegisterSheetRange(740, LoadSheetMmc740, SaveSheetMmc740);
    RegisterSheetRange(750, LoadSheetMmc750, SaveSheetMmc750);
    RegisterPrintFileWriter(740, PrintFileMmc740);
    RegisterPrintFileWriter(750, PrintFileMmc750);
    // One formatter serves both ranges: its switch also has the cases from 750 to 765.
    RegisterPreviewFormatter(740, PrintDataOfMmc_740);
}

}  // namespace tlm

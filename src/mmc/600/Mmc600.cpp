/*
 * Routes loading, saving and printing for the MMC numbers of the 600 range to the functions of
 * their sheet families. RegisterMmc600 hands over the three entry points, and each then picks its
 * case by the number it is called with. Loading and saving work on the grid of the active sheet,
 * while printing runs inside RunPrintSection, which supplies the texts and the plan. The three
 * switches group the numbers alike, so a new number needs a case in each of them.
 */
#include "mmc/600/Mmc600.h"

#include "mmc/600/Sheets600.h"

#include "core/mduDefine.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/WhatToSetFirst.h"
#include "sheet/frmChild.h"

namespace tlm {

namespace {

// Whether a group sheet lists nothing yet: the groups are listed by their numbered pilots
// as columns, 607 by the station groups of type UCD as rows.
bool ListsNoGroup(const FlexGrid& grid, int mmc)
{
    return mmc == 607 ? grid.Rows() == grid.FixedRows() : grid.Cols() == grid.FixedCols();
}

}  // namespace

void LoadSheetMmc600(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    switch (mmc) {
    case 600: LoadEntrySheet(*sheet->grdForm, tenantIndex); break;
    case 6000: LoadGroupZeroSheet(*sheet->grdForm); break;
    case 607: LoadSettingSheet(*sheet->grdForm, tenantIndex); break;
    case 601:
    case 6011: LoadStationGroupSheet(*sheet->grdForm, mmc, tenantIndex); break;
    case 603:
    case 6031: LoadGroupSheet(*sheet->grdForm, mmc, tenantIndex); break;
    case 604:
    case 605: LoadZoneSheet(*sheet->grdForm, mmc, tenantIndex); break;
    case 606:
    case 608:
    case 609: LoadPortValueSheet(*sheet, mmc, tenantIndex); break;
    default:
        // 602: the sheet keeps its layout.
        break;
    }
    // Must follow the switch: ListsNoGroup looks at the row and column counts that the loaders
    // have just set.
    if (mmc == 601 || mmc == 6011 || mmc == 603 || mmc == 6031 || mmc == 607)
        ShowWhatToSetFirst(*sheet, mmc, ListsNoGroup(*sheet->grdForm, mmc));
}

bool SaveSheetMmc600(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    // No sheet to read counts as a failed save, whereas a number without a case succeeds below.
    if (!sheet || !sheet->grdForm)
        return false;
    switch (mmc) {
    case 600: return SaveEntrySheet(*sheet->grdForm, tenantIndex);
    case 6000: return SaveGroupZeroSheet(*sheet->grdForm);
    case 607: return SaveSettingSheet(*sheet->grdForm, tenantIndex);
    case 601:
    case 6011: return SaveStationGroupSheet(*sheet->grdForm, mmc, tenantIndex);
    case 603:
    case 6031: return SaveGroupSheet(*sheet->grdForm, mmc, tenantIndex);
    case 604:
    case 605: return SaveZoneSheet(*sheet->grdForm, mmc, tenantIndex);
    case 606:
    case 608:
    case 609: return SavePortValueSheet(*sheet, mmc);
    default: return true;
    }
}

void PrintFileMmc600(Recordset& rows, std::int16_t& mmc)
{
    // The callback captures this copy by value, so its choice of case doesn't depend on the
    // caller's variable behind the reference.
    const int number = mmc;
    RunPrintSection(rows, number, [&rows, number](PrintTexts& texts, Recordset& plan) {
        switch (number) {
        case 600: PrintEntries(plan, rows); break;
        case 6000: PrintGroupZero(texts, plan, rows); break;
        // The group printers called without rows don't use the caller's recordset; PrintGroups,
        // for one, goes through its records with ForEachNumberedGroup.
        case 607: PrintSettings(texts, plan); break;
        case 601:
        case 6011: PrintStationGroups(texts, plan, number); break;
        case 603:
        case 6031: PrintGroups(texts, plan, number); break;
        case 604:
        case 605: PrintZones(texts, plan, rows, number); break;
        case 606:
        case 608:
        case 609: PrintPortValues(texts, plan, rows, number); break;
        default:
            // 602 and the MMCs without a section: nothing.
            break;
        }
    });
}

// Both registrations use 600 for the whole range.
void RegisterMmc600()
{
    RegisterSheetRange(600, LoadSheetMmc600, SaveSheetMmc600);
    RegisterPrintFileWriter(600, PrintFileMmc600);
}

}  // namespace tlm

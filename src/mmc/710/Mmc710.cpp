/*
 * Routes each MMC number of the range to the functions that load, save, print and preview its
 * sheet. RegisterMmc710 has to run first, as it hands the three dispatchers and the preview cases
 * to the registries of the program. Loading and saving work on the grid of the sheet in front,
 * while printing works on recordsets inside a print section. The three switches cover the same
 * numbers, so an MMC added to one needs its case in the others and a preview case too.
 */
#include "mmc/710/Mmc710.h"

#include "mmc/700/Preview700.h"
#include "mmc/710/Sheets710.h"

#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc710(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    // With no sheet in front, or one without a grid, the load ends here and changes nothing.
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 710: LoadCodeTableSheet(grid, tenantIndex); break;
    case 711: LoadTimeTableSheet(grid, tenantIndex); break;
    case 712: LoadRouteSheet(grid, tenantIndex, groupIndex); break;
    case 713:
    case 7131: LoadEntryListSheet(grid, mmc, tenantIndex); break;
    case 714: LoadDidSheet(grid, tenantIndex); break;
    case 715: LoadMessageTextSheet(grid, tenantIndex); break;
    case 716: LoadPinPage(grid, tenantIndex, groupIndex); break;
    case 717: LoadSingleRecordSheet(grid); break;
    case 718: LoadTenantStationSheet(grid, tenantIndex); break;
    case 719: LoadNumberedTextSheet(grid); break;
    case 7141: LoadDidSheet7141(grid, tenantIndex); break;
    default: break;
    }
}

bool SaveSheetMmc710(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    FlexGrid* active = ActiveSheetGrid();
    // A missing sheet counts as a failed save, whereas an MMC without a case below counts as a
    // success.
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 710: return SaveCodeTableSheet(grid, tenantIndex);
    case 711: return SaveTimeTableSheet(grid, tenantIndex);
    case 712: return SaveRouteSheet(grid, tenantIndex, groupIndex);
    case 713:
    // 713 and 7131 share one layout; the number passed on picks the table that is written.
    case 7131: return SaveEntryListSheet(grid, mmc, tenantIndex);
    case 714: return SaveDidSheet(grid, tenantIndex);
    case 715: return SaveMessageTextSheet(grid, tenantIndex);
    case 716: return SavePinPage(grid, tenantIndex, groupIndex);
    case 717: return SaveSingleRecordSheet(grid);
    case 718: return SaveTenantStationSheet(grid, tenantIndex);
    case 719: return SaveNumberedTextSheet(grid);
    case 7141: return SaveDidSheet7141(grid, tenantIndex);
    default: return true;
    }
}

void PrintFileMmc710(Recordset& rows, std::int16_t& mmc)
{
    // The number is copied so that the lambda holds its own value instead of the caller's
    // reference.
    const int number = mmc;
    RunPrintSection(rows, number, [&rows, number](PrintTexts& texts, Recordset& plan) {
        switch (number) {
        case 710: PrintCodeTables(texts); break;
        case 711: PrintTimeTables(texts); break;
        case 712: PrintRoutes(texts, plan); break;
        case 713:
        case 7131: PrintEntryLists(number); break;
        case 714: PrintDidTranslations(texts, plan); break;
        case 715: PrintMessages(); break;
        case 716: PrintPinPages(texts, plan); break;
        // 717 prints from the rows handed in, while 710, 713, 7131, 715 and 719 open their tables
        // themselves.
        case 717: PrintSingleRecord(texts, rows); break;
        case 718: PrintStationCodes(texts, plan); break;
        case 719: PrintNumberedTexts(); break;
        case 7141: PrintDidTranslations7141(texts, plan); break;
        default: break;
        }
    });
}

void RegisterMmc710()
{
    RegisterSheetRange(710, LoadSheetMmc710, SaveSheetMmc710);
    RegisterPrintFileWriter(710, PrintFileMmc710);
    AddPreviewCase700({710}, PreviewCodeTable);
    AddPreviewCase700({711}, PreviewTimeTable);
    AddPreviewCase700({712}, PreviewRoute);
    AddPreviewCase700({713, 7131}, PreviewEntryList);
    AddPreviewCase700({714, 7141}, PreviewDidTranslations);
    AddPreviewCase700({715, 719}, PreviewNumberedTexts);
    AddPreviewCase700({716}, PreviewPinPage);
    AddPreviewCase700({717}, PreviewSingleRecord);
    AddPreviewCase700({718}, PreviewStationCodes, 3);
}

}  // namespace tlm

/*
 * Routes the load, save, print and preview of an MMC to the code of its sheet. RegisterMmc700
 * enters the handlers under 700 and must run before the preview formatter can find a case for
 * these MMCs. Loader and saver take the active sheet and switch on the MMC, while the print writer
 * does its switch inside RunPrintSection, which supplies the texts and the plan. The preview needs
 * no switch, as its cases are looked up by number.
 */
#include "mmc/700/Mmc700.h"

#include "mmc/700/Preview700.h"
#include "mmc/700/Sheets700.h"

#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadSheetMmc700(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    // For 701 the two indexes mean something else: tenantIndex carries the class and groupIndex
    // the page of features.
    case 701: LoadClassOfServiceSheet(grid, tenantIndex, groupIndex); break;
    case 702:
    case 703: LoadCodeListSheet(grid, mmc); break;
    case 704: LoadKeypadSheet(grid); break;
    // 705 takes the whole form because its loader may also disable a tool button; it dereferences
    // grdForm unchecked and relies on the test above.
    case 705: LoadSpeedDialSheet(*sheet, tenantIndex); break;
    case 707: LoadAuthorisationSheet(grid, tenantIndex); break;
    case 708: LoadAccountSheet(grid, tenantIndex); break;
    case 709:
    case 7091:
    case 7092: LoadTenantListSheet(grid, mmc, tenantIndex); break;
    default:
        // 700, 706: the sheet keeps its layout.
        break;
    }
}

bool SaveSheetMmc700(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    FlexGrid* active = ActiveSheetGrid();
    // Having no grid counts as a failed save, whereas the loader just returns.
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 701: return SaveClassOfServiceSheet(grid, tenantIndex);
    case 702:
    case 703: return SaveCodeListSheet(grid, mmc);
    case 704: return SaveKeypadSheet(grid);
    case 705: return SaveSpeedDialSheet(grid, tenantIndex);
    case 707: return SaveAuthorisationSheet(grid, tenantIndex);
    case 708: return SaveAccountSheet(grid, tenantIndex);
    case 709:
    case 7091:
    case 7092: return SaveTenantListSheet(grid, mmc, tenantIndex);
    default: return true;
    }
}

void PrintFileMmc700(Recordset& rows, std::int16_t& mmc)
{
    const int number = mmc;
    // The section captures rows by reference and the MMC by value. Only 701 and 704 are handed
    // rows; 705 gets the plan instead.
    RunPrintSection(rows, number, [&rows, number](PrintTexts& texts, Recordset& plan) {
        switch (number) {
        case 701: PrintClassesOfService(texts, rows); break;
        case 702:
        case 703: PrintCodeLists(texts, number); break;
        case 704: PrintKeypad(texts, rows); break;
        case 705: PrintSpeedDials(texts, plan); break;
        case 707: PrintAuthorisationCodes(texts); break;
        case 708: PrintAccountCodes(); break;
        case 709:
        case 7091:
        case 7092: PrintTenantLists(number); break;
        default:
            // 700, 706: the title line and the closing line ends alone.
            break;
        }
    });
}

void RegisterMmc700()
{
    RegisterSheetRange(700, LoadSheetMmc700, SaveSheetMmc700);
    RegisterPrintFileWriter(700, PrintFileMmc700);
    RegisterPreviewFormatter(700, PrintDataOfMmc_700);
    AddPreviewCase700({701}, PreviewClassesOfService, 1);
    AddPreviewCase700({702, 703}, PreviewCodeLists);
    AddPreviewCase700({704}, PreviewKeypad);
    AddPreviewCase700({705}, PreviewSpeedDials);
    AddPreviewCase700({707, 709, 7091, 7092}, PreviewLabelledRows);
    AddPreviewCase700({708}, PreviewAccountCodes, 1);
}

}  // namespace tlm

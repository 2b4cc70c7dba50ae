/*
 * Routes loading, saving, printing and previewing of four MMC numbers to the code of each sheet,
 * with one switch per operation. Loading and saving work on the live grid, printing on recordsets
 * and previewing on the page. 115 and 1151 share their functions, while 117 and 118 also need the
 * group selector to find their station.
 */
#include "mmc/110/Messages115.h"

#include "print/PreviewPage.h"
#include "print/PrintSection.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadMessageSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    // The grid pointer is used untested: LoadSheetMmc110 returns before this call when the sheet
    // has none.
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 115:
    case 1151:
        LoadProgramMessageSheet(grid, mmc, tenantIndex);
        break;
    case 117:
        LoadTextMessageSheet(grid, sheet.cboGroup, tenantIndex, groupIndex);
        break;
    case 118:
        LoadConferenceSheet(grid, sheet.cboGroup, tenantIndex, groupIndex);
        break;
    default:
        break;
    }
}

bool SaveMessageSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 115:
    case 1151:
        return SaveProgramMessageSheet(grid, mmc);
    case 117:
        return SaveTextMessageSheet(grid, sheet.cboGroup, tenantIndex, groupIndex);
    case 118:
        return SaveConferenceSheet(grid, sheet.cboGroup, tenantIndex, groupIndex);
    default:
        // A number outside the family counts as saved, because false means a failed write.
        return true;
    }
}

void PrintMessageSection(PrintTexts&, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    switch (mmc) {
    case 115:
    case 1151:
        PrintProgramMessages(plan, rows, mmc);
        break;
    case 117:
        PrintTextMessages(plan, rows);
        break;
    case 118:
        PrintConferenceGroups(plan, rows);
        break;
    default:
        break;
    }
}

void PreviewMessageSheet(PreviewPage& page, std::int16_t mmc)
{
    switch (mmc) {
    case 115:
    case 1151:
        PreviewProgramMessages(page);
        break;
    case 117:
        PreviewTextMessages(page);
        break;
    case 118:
        PreviewConferenceGroups(page);
        break;
    default:
        break;
    }
}

}  // namespace tlm

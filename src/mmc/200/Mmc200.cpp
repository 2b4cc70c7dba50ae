/*
 * Sends each MMC number of the 200 and 210 ranges to the routine that loads, saves, prints or
 * previews its sheet. RegisterMmc200 must run first, since it hands these entry points to the
 * sheet and print registries. Loading and saving work on the grid of the active sheet, while the
 * print writers take table rows and the preview takes the form. In the 210 range two predicates
 * pick the family for load, save and print alike; the preview has its own list.
 */
#include "mmc/200/Mmc200.h"

#include "mmc/200/Options210.h"
#include "mmc/200/Ports218.h"
#include "mmc/200/Tenant201.h"

#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// The MMCs of the 210 range's two sheet families.
bool IsTenantOptionSheet(int mmc)
{
    // 2101 stands beside 210 because it follows the same route, ending in LoadOptionRecord or
    // SaveOptionRecord. A number added here also needs a case in the switches of Options210.cpp,
    // or its load and save do nothing and the save still reports success.
    return mmc == 210 || mmc == 2101 || mmc == 211 || mmc == 212 || mmc == 214 || mmc == 217 || mmc == 224;
}

// The two lists must stay disjoint: callers test the option family first, so a number in both
// would never reach the port type routines.
bool IsPortTypeSheet(int mmc)
{
    return mmc == 218 || mmc == 219 || mmc == 221 || mmc == 222 || mmc == 223;
}

}  // namespace

void LoadSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    (void)groupIndex;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 201:
        LoadTenantPasscodeSheet(grid, tenantIndex);
        break;
    case 202:
    case 2021:
        LoadTenantValuesSheet(grid, mmc, tenantIndex);
        break;
    case 203:
        LoadTenantStationSheet(grid, tenantIndex);
        break;
    case 206:
        LoadTenantOptionCell(grid, tenantIndex);
        break;
    case 204:
    case 205:
    case 207:
    case 208:
    case 209:
        // The callee switches on mmc again, because the stored column differs: 208 shows the code
        // from table column 2, 204 and 207 from column 1.
        LoadStationListSheet(grid, mmc, tenantIndex);
        break;
    default:
        // 200 and any other number: the sheet keeps its layout as drawn.
        break;
    }
}

void LoadSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    // The option routines dereference grdForm without a test of their own, so this check has to
    // come first.
    if (!sheet || !sheet->grdForm)
        return;
    if (IsTenantOptionSheet(mmc))
        LoadTenantOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    else if (IsPortTypeSheet(mmc))
        LoadPortTypeSheet(*sheet, mmc, tenantIndex, groupIndex);
}

bool SaveSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    // Having no sheet counts as a failed save, unlike an MMC without a case, which returns true
    // below.
    if (!sheet || !sheet->grdForm)
        return false;
    (void)groupIndex;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 201:
        return SaveTenantPasscodeSheet(grid, tenantIndex);
    case 202:
    case 2021:
        return SaveTenantValuesSheet(grid, mmc, tenantIndex);
    case 203:
        return SaveTenantStationSheet(grid, tenantIndex);
    case 206:
        return SaveTenantOptionCell(grid, tenantIndex);
    case 204:
    case 205:
    case 207:
    case 208:
    case 209:
        return SaveStationListSheet(grid, mmc, tenantIndex);
    default:
        return true;
    }
}

bool SaveSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    if (IsTenantOptionSheet(mmc))
        return SaveTenantOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    if (IsPortTypeSheet(mmc))
        return SavePortTypeSheet(*sheet, mmc, tenantIndex, groupIndex);
    return true;
}

void PrintFileMmc200(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        PrintTenantSection(texts, plan, rows, mmc);
    });
}

void PrintFileMmc210(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        // Written before the family is chosen, so a number in neither family, such as 213, still
        // gets this empty line.
        PrintLine(QString());
        if (IsTenantOptionSheet(mmc))
            PrintTenantOptionSection(texts, plan, rows, mmc);
        else if (IsPortTypeSheet(mmc))
            PrintPortTypeSection(texts, plan, rows, mmc);
    });
}

void PrintDataOfMmc_200(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    switch (mmc) {
    case 202:
    case 2021:
    case 203:
    case 206:
    case 204:
    case 205:
    case 207:
    case 208:
    // 217, 218, 222 and 223 are previewed with the station lists, although they load and save
    // through the 210 range.
    case 217:
    case 218:
    case 222:
    case 223:
    case 209:
        PreviewTenantSheet(p, mmc);
        break;
    case 210:
    case 211:
    case 212:
    case 214:
    case 224:
        PreviewTenantOptionSheet(p, mmc);
        break;
    case 219:
    case 221:
        PreviewPortTypeSheet(p, mmc);
        break;
    default:
        break;
    }
}

void RegisterMmc200()
{
    RegisterSheetRange(200, LoadSheetMmc200, SaveSheetMmc200);
    RegisterSheetRange(210, LoadSheetMmc210, SaveSheetMmc210);
    RegisterPrintFileWriter(200, PrintFileMmc200);
    RegisterPrintFileWriter(210, PrintFileMmc210);
    // One formatter is enough, as its switch covers the numbers of both ranges.
    RegisterPreviewFormatter(200, PrintDataOfMmc_200);
}

}  // namespace tlm

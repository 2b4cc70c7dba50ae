/*
 * Hands each MMC of the 218 to 223 family to the steps that load, save, print and preview its
 * sheet, and keeps no state of its own. Loading and saving work on the grid of the open sheet,
 * printing on the recordsets the caller passes in, and previewing on the page. A number without a
 * case does nothing, and its save reports success.
 */
#include "mmc/200/Ports218.h"

#include "mmc/200/Ports218Steps.h"

#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

namespace tlm {

void LoadPortTypeSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t)
{
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 218:
        LoadFixedPortSheet(grid);
        break;
    case 219:
        LoadTenantTimesSheet(grid, tenantIndex);
        break;
    case 221:
    case 223:
        LoadStationCodeSheet(grid, mmc, tenantIndex);
        break;
    case 222:
        LoadDestinationSheet(grid, tenantIndex);
        break;
    default:
        break;
    }
}

bool SavePortTypeSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t)
{
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 218:
        return SaveFixedPortSheet(grid);
    case 219:
        return SaveTenantTimesSheet(grid, tenantIndex);
    case 221:
    case 223:
        return SaveStationCodeSheet(grid, mmc);
    case 222:
        return SaveDestinationSheet(grid, tenantIndex);
    default:
        // Nothing was written, so there is no failed write to report.
        return true;
    }
}

void PrintPortTypeSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    switch (mmc) {
    case 218:
        PrintFixedPorts(texts, plan, rows);
        break;
    case 219:
        PrintTenantTimes(texts, rows);
        break;
    // These three share one printer although 222 loads and saves through its own steps, so mmc is
    // passed on.
    case 221:
    case 222:
    case 223:
        PrintStationEntries(texts, plan, rows, mmc);
        break;
    default:
        break;
    }
}

void PreviewPortTypeSheet(PreviewPage& page, std::int16_t mmc)
{
    // 218, 222 and 223 share the per-port preview of the 200-209 sheets.
    switch (mmc) {
    case 219:
        PreviewTenantTimes(page);
        break;
    case 221:
        PreviewStationTypes(page);
        break;
    default:
        break;
    }
}

}  // namespace tlm

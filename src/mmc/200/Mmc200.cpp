#include "mmc/200/Mmc200.h"

#include "mmc/200/Options210.h"
#include "mmc/200/Ports218.h"

#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/MmcRanges.h"
#include "sheet/PreviewPage.h"
#include "sheet/PrintSection.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

void LoadSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

void LoadSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    switch (mmc) {
    case 210:
    case 2101:
    case 211:
    case 212:
    case 214:
    case 217:
    case 224:
        LoadTenantOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
        break;
    case 218:
    case 219:
    case 221:
    case 222:
    case 223:
        LoadPortTypeSheet(*sheet, mmc, tenantIndex, groupIndex);
        break;
    default:
        break;
    }
}

bool SaveSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    return true;
}

bool SaveSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    switch (mmc) {
    case 210:
    case 2101:
    case 211:
    case 212:
    case 214:
    case 217:
    case 224:
        return SaveTenantOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    case 218:
    case 219:
    case 221:
    case 222:
    case 223:
        return SavePortTypeSheet(*sheet, mmc, tenantIndex, groupIndex);
    default:
        return true;
    }
}

void PrintFileMmc200(Recordset& rows, std::int16_t& mmc)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset plan = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(724));
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        (void)mmc;
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

void PrintFileMmc210(Recordset& rows, std::int16_t& mmc)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset plan = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(724));
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        switch (mmc) {
        case 210:
        case 2101:
        case 211:
        case 212:
        case 214:
        case 217:
        case 224:
            PrintTenantOptionSection(texts, plan, rows, mmc);
            break;
        case 218:
        case 219:
        case 221:
        case 222:
        case 223:
            PrintPortTypeSection(texts, plan, rows, mmc);
            break;
        default:
            break;
        }
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

void PrintDataOfMmc_200(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    switch (mmc) {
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
}

}  // namespace tlm

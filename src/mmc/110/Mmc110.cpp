#include "mmc/110/Mmc110.h"

#include "mmc/110/Messages115.h"
#include "mmc/110/Options119.h"

#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/MmcRanges.h"
#include "sheet/PreviewPage.h"
#include "sheet/PrintSection.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

void LoadSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    switch (mmc) {
    case 115:
    case 1151:
    case 117:
    case 118:
        LoadMessageSheet(*sheet, mmc, tenantIndex, groupIndex);
        break;
    case 119:
    case 120:
    case 121:
    case 122:
    case 125:
        LoadOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
        break;
    default:
        break;
    }
}

bool SaveSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    switch (mmc) {
    case 115:
    case 1151:
    case 117:
    case 118:
        return SaveMessageSheet(*sheet, mmc, tenantIndex, groupIndex);
    case 119:
    case 120:
    case 121:
    case 122:
    case 125:
        return SaveOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    default:
        return true;
    }
}

void PrintFileMmc110(Recordset& rows, std::int16_t& mmc)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset plan = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(724));
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        switch (mmc) {
        case 115:
        case 1151:
        case 117:
        case 118:
            PrintMessageSection(texts, plan, rows, mmc);
            break;
        case 119:
            PrintOptionSection(texts, plan, rows, mmc);
            break;
        default:
            break;
        }
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

void PrintFileMmc120(Recordset& rows, std::int16_t& mmc)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset plan = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(724));
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        switch (mmc) {
        case 120:
        case 121:
        case 122:
        case 125:
            PrintOptionSection(texts, plan, rows, mmc);
            break;
        default:
            break;
        }
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

void PrintDataOfMmc_110(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    switch (mmc) {
    case 115:
    case 1151:
    case 117:
    case 118:
        PreviewMessageSheet(p, mmc);
        break;
    case 119:
    case 120:
    case 121:
    case 122:
    case 125:
        PreviewOptionSheet(p, mmc);
        break;
    default:
        break;
    }
}

void RegisterMmc110()
{
    RegisterSheetRange(110, LoadSheetMmc110, SaveSheetMmc110);
}

}  // namespace tlm

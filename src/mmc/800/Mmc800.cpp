/*
 * Registers the handlers of the 800 range and routes each call by MMC number to the code of that
 * sheet. Loading and saving work on the grid of the active sheet, while printing runs inside
 * RunPrintSection, which supplies the texts. A number without a sheet fills no cells, saves as a
 * success and prints no lines.
 */
#include "mmc/800/Mmc800.h"

#include "mmc/800/Sheets800.h"
#include "mmc/800/WaitHint.h"

#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"

namespace tlm {

QString DefaultSystemPassword()
{
    const QString stored =
        TrimBlanks(GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kSystemPasswordValue));
    // A setting of blanks alone trims to empty and gives the default too; 123456 is cut to 1234.
    return stored.isEmpty() ? kDefaultSystemPassword : CutToByteLength(stored, 4);
}

void LoadSheetMmc800(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 801: LoadPasswordSheet(grid); break;
    case 802: LoadAccessListSheet(*sheet, tenantIndex, groupIndex); break;
    case 803: LoadPortTenantSheet(grid, tenantIndex, groupIndex); break;
    case 804: LoadIoPortSheet(grid); break;
    case 805: LoadOptionRecordSheet(grid); break;
    case 807:
    case 8071: LoadTypeValueSheet(*sheet, mmc, groupIndex); break;
    case 808: LoadCardSettingSheet(grid); break;
    case 809: LoadSingleSettingSheet(grid); break;
    default: break;  // 800 and 806: the layout stays as it is
    }
    // Comes after the switch so that the cells are already filled; 800 and 806 reach it as well.
    ShowWhatToSetFirst800(*sheet, mmc);
}

bool SaveSheetMmc800(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    // Tested before the sheet, so 806 succeeds even with no sheet open, while 804 then fails. The
    // default case below relies on this list: a number added here but not to the switch would be
    // saved as 809.
    if (mmc != 801 && mmc != 802 && mmc != 803 && mmc != 804 && mmc != 805 && mmc != 807 && mmc != 8071
        && mmc != 808 && mmc != 809)
        return true;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 801: return SavePasswordSheet(grid);
    case 802: return SaveAccessListSheet(grid);
    case 803: return SavePortTenantSheet(grid, tenantIndex, groupIndex);
    case 804: return SaveIoPortSheet(grid);
    case 805: return SaveOptionRecordSheet(grid);
    case 807:
    case 8071: return SaveTypeValueSheet(*sheet, mmc, groupIndex);
    case 808: return SaveCardSettingSheet(grid);
    default: return SaveSingleSettingSheet(grid);
    }
}

void PrintFileMmc800(Recordset& rows, std::int16_t& mmc)
{
    // mmc is copied but rows is captured by reference, so a writer that moves through it, as
    // PrintIoPorts does, moves the caller's recordset.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        (void)plan;
        switch (mmc) {
        case 802: PrintAccessList(texts); break;
        case 803: PrintPortTenants(); break;
        case 804: PrintIoPorts(texts, rows); break;
        case 805: PrintOptionRecord(texts, rows); break;
        case 807:
        case 8071: PrintTypeValues(texts, rows, mmc); break;
        // Gets no rows because it opens its own query, sorted by cabinet and slot.
        case 808: PrintCardSettings(texts); break;
        case 809:
        case 812: PrintSingleSetting(texts, rows); break;
        default: break;  // 800, 801 (never printed), 806, 810, 811, 813-819
        }
    });
}

void RegisterMmc800()
{
    RegisterSheetRange(800, LoadSheetMmc800, SaveSheetMmc800);
    RegisterPrintFileWriter(800, PrintFileMmc800);
    RegisterPreviewFormatter(800, PrintDataOfMmc_800);
}

}  // namespace tlm

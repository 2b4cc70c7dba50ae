/*
 * Routes each MMC of one range to the sheet code that loads or saves it. RegisterMmc720 registers
 * the two dispatchers, the print-file writer and the preview formatter under the number 720, then
 * installs the set-up steps of the key and numbering-plan sheets. The dispatchers keep no state:
 * the three references go straight on to the sheet function, and a number without a loader leaves
 * the sheet untouched.
 */
#include "mmc/720/Mmc720.h"

#include "mmc/720/Print720.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/MmcRanges.h"

namespace tlm {

void LoadSheetMmc720(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    switch (mmc) {
    case 722:
    case 723:
        LoadKeySheet(mmc, tenantIndex, groupIndex);
        break;
    case 724:
        LoadNumberingPlanSheet(mmc, tenantIndex, groupIndex);
        break;
    case 725:
    case 726:
    case 7261:
        LoadTenantTableSheet(mmc, tenantIndex, groupIndex);
        break;
    case 727:
        LoadCardViewSheet(mmc, tenantIndex, groupIndex);
        break;
    case 728:
    case 729:
        LoadClipRateSheet(mmc, tenantIndex, groupIndex);
        break;
    default:
        break;
    }
}

// Passes on the result of the sheet's saver; a number without one gives true, so it does not count
// as a failed write.
bool SaveSheetMmc720(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    switch (mmc) {
    case 722:
    case 723:
        return SaveKeySheet(mmc, tenantIndex, groupIndex);
    case 724:
        return SaveNumberingPlanSheet(mmc, tenantIndex, groupIndex);
    case 725:
    case 726:
    case 7261:
        return SaveTenantTableSheet(mmc, tenantIndex, groupIndex);
    case 728:
    case 729:
        return SaveClipRateSheet(mmc, tenantIndex, groupIndex);
    default:
        // 727 is a read-only view: nothing to write.
        return true;
    }
}

void RegisterMmc720()
{
    RegisterSheetRange(720, LoadSheetMmc720, SaveSheetMmc720);
    RegisterPrintFileWriter(720, PrintFileMmc720);
    RegisterPreviewFormatter(720, PrintDataOfMmc_720);
    InstallKeySheetSteps();
    InstallNumberingPlanSteps();
}

}  // namespace tlm

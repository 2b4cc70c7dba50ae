/*
 * Hooks the wireless range into the shared registries: loading and saving under the keys 840 and
 * 8455, printing under 840 alone.
 */
#include "mmc/840/Mmc840.h"

#include "print/PrintFile.h"
#include "sheet/MmcRanges.h"

namespace tlm {

void RegisterMmc840()
{
    RegisterSheetRange(840, LoadSheetMmc840, SaveSheetMmc840);
    RegisterSheetRange(8455, LoadSheetMmc8455, SaveSheetMmc8455);
    RegisterPrintFileWriter(840, PrintFileMmc840);
}

}  // namespace tlm

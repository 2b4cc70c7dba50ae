/*
 * Sets up the MMC ranges through one function that installs the cell rules and then calls each
 * range's own registration in turn. The list is written out by hand, so a new range needs both its
 * header included and its call added here.
 */
#include "mmc/RangeList.h"

#include "mmc/100/Mmc100.h"
#include "mmc/110/Mmc110.h"
#include "mmc/200/Mmc200.h"
#include "mmc/300/Mmc300.h"
#include "mmc/310/Mmc310.h"
#include "mmc/400/Mmc400.h"
#include "mmc/410/Mmc410.h"
#include "mmc/420/Mmc420.h"
#include "mmc/500/Mmc500.h"
#include "mmc/600/Mmc600.h"
#include "mmc/610/Mmc610.h"
#include "mmc/700/Mmc700.h"
#include "mmc/710/Mmc710.h"
#include "mmc/720/Mmc720.h"
#include "mmc/730/Mmc730.h"
#include "mmc/740/Mmc740.h"
#include "mmc/800/Mmc800.h"
#include "mmc/810/Mmc810.h"
#include "mmc/830/Mmc830.h"
#include "mmc/8300/Mmc8300.h"
#include "mmc/840/Mmc840.h"
#include "mmc/850/Mmc850.h"
#include "mmc/900/Mmc900.h"
#include "rules/CellRules.h"

namespace tlm {

void RegisterMmcRanges()
{
    // Plain bool without a lock, so the first call has to return before another thread may call.
    static bool registered = false;
    if (registered)
        return;
    // Set before the work, so a call made from inside a registration returns at once instead of
    // starting the list again. True therefore means begun, not finished.
    registered = true;
    InstallCellRules();
    // One line per range whose code is built, in the order of SheetRanges().
    RegisterMmc100();
    RegisterMmc110();
    RegisterMmc200();
    RegisterMmc300();
    RegisterMmc310();
    RegisterMmc400();
    RegisterMmc410();
    RegisterMmc420();
    RegisterMmc500();
    RegisterMmc600();
    RegisterMmc610();
    RegisterMmc700();
    RegisterMmc710();
    RegisterMmc720();
    RegisterMmc730();
    RegisterMmc740();
    RegisterMmc800();
    RegisterMmc810();
    RegisterMmc830();
    // 8300 comes between 830 and 840, so the list can't be sorted by number.
    RegisterMmc8300();
    RegisterMmc840();
    RegisterMmc850();
    RegisterMmc900();
}

}  // namespace tlm

#include "sheet/SheetCombos.h"

namespace tlm {

void FillSheetCombos(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

}  // namespace tlm

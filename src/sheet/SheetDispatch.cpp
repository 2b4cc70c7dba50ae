#include "sheet/SheetDispatch.h"

namespace tlm {

void LoadSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

bool SaveSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    return false;
}

}  // namespace tlm

#include "mmc/720/Mmc720.h"

namespace tlm {

void LoadClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

bool SaveClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    return false;
}

}  // namespace tlm

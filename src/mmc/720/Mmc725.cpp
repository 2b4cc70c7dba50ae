#include "mmc/720/Mmc720.h"

namespace tlm {

void LoadTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

bool SaveTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    return false;
}

}  // namespace tlm

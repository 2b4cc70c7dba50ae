#include "mmc/720/Mmc720.h"

namespace tlm {

void LoadCardViewSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

}  // namespace tlm

#include "mmc/720/Mmc720.h"

namespace tlm {

void LoadKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

bool SaveKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    return false;
}

void InstallKeySheetSteps() {}

}  // namespace tlm

#include "mmc/900/CardSheet.h"

namespace tlm {

void LoadCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
}

void InstallCardSheetSteps()
{
}

}  // namespace tlm

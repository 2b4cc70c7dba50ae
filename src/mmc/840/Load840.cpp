#include "mmc/840/Mmc840.h"

namespace tlm {

void LoadSheetMmc840(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
}

void LoadSheetMmc8455(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
}

}  // namespace tlm

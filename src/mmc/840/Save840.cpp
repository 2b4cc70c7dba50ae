#include "mmc/840/Mmc840.h"

namespace tlm {

bool SaveSheetMmc840(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    return true;
}

bool SaveSheetMmc8455(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    return true;
}

}  // namespace tlm

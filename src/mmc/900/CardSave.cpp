#include "mmc/900/CardSheet.h"

namespace tlm {

bool SaveCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    return true;
}

}  // namespace tlm

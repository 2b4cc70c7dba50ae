#pragma once
// The set-up of a sheet before its loader runs: the group selector's entries (and for
// some MMCs the tenant selector's), the selectors' enabled state, and the in-memory
// tables the MMC's loader reads.

#include <cstdint>

namespace tlm {

void FillSheetCombos(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

}  // namespace tlm

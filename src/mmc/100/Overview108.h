#pragma once
// MMC 108, 1081 and 1082: the read-only station overviews.

#include <cstdint>

namespace tlm {

class FlexGrid;

// Fills the overview sheet of mmc (108, 1081 or 1082) on the grid, from gCustomerDb.
void LoadOverviewSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);

}  // namespace tlm

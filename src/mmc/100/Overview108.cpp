#include "mmc/100/Overview108.h"

namespace tlm {

void LoadOverviewSheet(FlexGrid&, std::int16_t, std::int16_t, std::int16_t) {}

}  // namespace tlm

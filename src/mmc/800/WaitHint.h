#pragma once
// The hint line of a sheet of MMC 800-999 that lists nothing yet because its rows come from
// another sheet: the cards placed in MMC 999 or the ports numbered in MMC 724.

#include <cstdint>

namespace tlm {

class frmChild;

// Shows which sheet to set first when the sheet of `mmc` lists no row (no column for 836);
// takes its own hint away again once the sheet lists rows. Other MMCs: nothing.
void ShowWhatToSetFirst800(frmChild& sheet, int mmc);

}  // namespace tlm

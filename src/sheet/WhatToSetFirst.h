#pragma once
// The hint line of a sheet that lists nothing yet because another sheet gives its rows: the
// sheet to set first and what to set there.

namespace tlm {

class frmChild;

// The language text of that hint for the sheet of `mmc`; 0 for a sheet no other one fills.
int WhatToSetFirstText(int mmc);

// Whether the sheet's hint line shows that hint now.
bool WhatToSetFirstShown(const frmChild& sheet, int mmc);

// While the sheet lists nothing (`empty`), its hint line names the sheet to set first; once
// it lists rows, that hint goes again (another hint of the sheet stays). Other MMCs: nothing.
void ShowWhatToSetFirst(frmChild& sheet, int mmc, bool empty);

}  // namespace tlm

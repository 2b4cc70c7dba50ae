#pragma once
// The hint line of a sheet (lblInfo), decided in one place once each load of the sheet has
// ended: the hint of the sheet's own cells, or, while the sheet lists nothing because another
// sheet gives its rows, the sheet to set first and what to set there.

namespace tlm {

class frmChild;

// The language text of that hint for the sheet of `mmc`; 0 for a sheet no other one fills.
int WhatToSetFirstText(int mmc);

// For a loader that knows better than the grid's shape whether its sheet lists nothing (a
// sheet of columns, a group without rows): the hint decided after the load names the sheet
// to set first when `empty`, as it does for a sheet without data rows.
void ShowWhatToSetFirst(frmChild& sheet, int mmc, bool empty);

// The decision after the load: `listsNothing` when the sheet has no data to show. The
// sheet to set first, when there is one, stands over the sheet's own hint; a sheet without
// either hides the line.
void DecideSheetHint(frmChild& sheet, int mmc, bool listsNothing);

}  // namespace tlm

#pragma once
// Opening a sheet window in place of another (OpenMmcSheet, declared in core/Services.h,
// opens the item gCurItemIndex names).

namespace tlm {

class frmChild;

// OpenMmcSheet for a window that gives its place to the sheet it opens (Previous and Next):
// `leaving`, still open, doesn't count toward the limit of open sheets, so paging works with
// every window in use. The caller closes `leaving` once the new window is open.
void OpenMmcSheetInPlaceOf(const frmChild* leaving);

}  // namespace tlm

#pragma once
// Helpers of the sheet grid's events (the handlers themselves are members of frmChild,
// defined in GridEvents.cpp).

namespace tlm {

class FlexGrid;

// The page-break query of the sheet grid while it is paginated for printing: a page may
// not break before a row that continues a merged block of the row above; otherwise the
// flag stays as the grid set it. The window installs it with
// grid.SetPageBreakHandler([grid](int row, bool& mayBreak) { ... }).
void SheetGridPageBreak(const FlexGrid& grid, int row, bool& mayBreak);

}  // namespace tlm

#pragma once
// Shared state of the sheet frame: the item and default rows of the MMC being loaded or
// saved, the next free grid row of a loader, and the value picked in the value pop-up.

#include "platform/Database.h"

#include <QString>

namespace tlm {

// Item rows (gItemTable) and default rows (gDefaultTable) of the MMC being loaded,
// opened by LoadSheetData for the range loader.
inline Recordset gLoadItemRs;
inline Recordset gLoadDefaultRs;
// The same for the MMC being saved, opened by SaveSheetData for the range saver.
inline Recordset gSaveItemRs;
inline Recordset gSaveDefaultRs;
// Next grid row a loader fills (FillRowsByLineType leaves it at Rows).
inline int gLoadRow = 0;
// The entry picked in the value pop-up list ("" when none).
inline QString gCellSelection;
// Set by the savers of MMC 830, 8301 and 8455 when the user confirmed a change that makes
// the system restart. The sheet's one save road (frmChild::SaveSheet) takes it after every
// save, whichever command or selector saved: on-line it sends the table and ends the link,
// off-line 8455 is opened afresh.
inline bool gResetRequired = false;

}  // namespace tlm

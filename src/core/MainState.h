#pragma once
// The four states of the main window (1 no file, 2 file open, 3 file closed, 4 on-line)
// and the two companions of the switch: closing every sheet window and arming the idle
// timers of the link.

#include <cstdint>

namespace tlm {

// Sets every menu entry, toolbar button, the tree pane and status panels 1-4 for the
// state and the user mode gUserMode. Closes the open sheet windows first. States 1 and 3
// also clear the tree, leave the on-line and transfer modes and close gCustomerDb. A value
// outside 1-4 sets only the parts that depend on the user mode.
void SetMainState(std::uint8_t state);

// Closes every open sheet window and sets gSheetCount to 0. A modified sheet offers to be
// saved first; when that save fails its window stays open, the closing stops there and
// the result is false. While a SheetCloseWithoutAsking lives, nothing is asked.
bool CloseAllSheets();

// Arms (true) or disarms the idle lock-out timer, and on a modem link the keep-alive
// timer, resetting gLockOutTicks. Does nothing on a LAN link.
void SetLockOutTimer(bool enabled);

}  // namespace tlm

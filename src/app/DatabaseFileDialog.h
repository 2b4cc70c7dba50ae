#pragma once
// File New and File Open (and the Link menu's Download and Upload): the file dialog behind
// them, and the road on to the passcode dialog or the new-database dialog.

#include <QString>

#include <cstdint>
#include <functional>

namespace tlm {

// menuIndex 0 New, 1 Open. Shows the file dialog in the user files folder, fixes gDbPath
// and goes on to the passcode dialog (existing file) or the new-database dialog. Enables
// the main window again as soon as the file dialog closes. Cancel sets gTransferMode 0.
void SelectDatabaseFile(std::int16_t menuIndex);

// When set, SelectDatabaseFile asks this hook for the file name instead of showing the
// file dialog ("" = cancelled). Tests set it and clear it afterwards.
using FileDialogHook = std::function<QString()>;
inline FileDialogHook gFileDialogHook;

}  // namespace tlm

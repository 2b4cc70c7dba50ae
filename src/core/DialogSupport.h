#pragma once
// What every dialog of the program does alike: it is centred on the screen when it
// loads, and it registers in the dialog registry (gDialogs / gDialogOpen) while it is
// open, so that ending the link can find and close it.

class QWidget;

namespace tlm {

// Moves the window to the centre of the available area of its screen (the primary
// screen when it has none yet).
void CentreOnScreen(QWidget* window);

// Puts the dialog into its registry slot and marks the slot open.
void RegisterDialog(int slot, QWidget* dialog);
// Empties the slot and marks it closed, when the slot holds this dialog (or nothing).
void UnregisterDialog(int slot, const QWidget* dialog);

}  // namespace tlm

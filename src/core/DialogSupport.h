#pragma once
// What every dialog of the program does alike: it is centred on the screen when it
// loads, and it registers in the dialog registry (gDialogs / gDialogOpen) while it is
// open, so that ending the link can find and close it.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace tlm {

// Moves the window to the centre of the available area of its screen (the primary
// screen when it has none yet).
void CentreOnScreen(QWidget* window);

// Puts the dialog into its registry slot and marks the slot open.
void RegisterDialog(int slot, QWidget* dialog);
// Empties the slot and marks it closed, when the slot holds this dialog (or nothing).
void UnregisterDialog(int slot, const QWidget* dialog);

// A question whose only answers are Yes and No is answered by those buttons alone: Escape
// and the close of its window leave it up. Its No may throw edits away (the save questions
// of the sheet window and the key-label window), so a key meant to get out of the way
// must not choose it. A box with a Cancel button, or a single button, is left as it is.
void AnswerOnlyByButtons(QMessageBox& box);

// The keys that answer a box: Enter presses `defaultButton` (when it is one of the box's).
// A Yes/No question whose default is No has No as its safe answer, so Escape and the close
// of its window give No; any other Yes/No question is answered by its buttons alone.
void SetAnswerKeys(QMessageBox& box, QMessageBox::StandardButton defaultButton);

// The save question of a window whose changes are not kept yet. True for Yes.
enum class UnsavedKind {
    Changed,  // "The data has been changed. Do you want to save the changes?"
    NotSent,  // on-line: saved to the file but not sent to the system
};
bool AskToSaveChanges(UnsavedKind kind = UnsavedKind::Changed, QWidget* parent = nullptr);

// Input box of the sheet commands, the sheet opener and the link set-up: the text typed, ""
// for Cancel. When gInputBoxHook is set it answers instead (tests set it and clear it
// afterwards).
using InputBoxHook = std::function<QString(const QString& prompt, const QString& title)>;
inline InputBoxHook gInputBoxHook;
QString InputBox(const QString& prompt, const QString& title, QWidget* parent = nullptr);

}  // namespace tlm

#pragma once
// The passcode dialog: opens the customer file gDbPath behind its passcode (off-line), shown modal.

class QWidget;

namespace tlm {

void ShowPasscodeDialog(QWidget* parent);

}  // namespace tlm

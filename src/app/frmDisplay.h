#pragma once
// The sheet colour dialog, shown modal.

class QWidget;

namespace tlm {

void ShowDisplayDialog(QWidget* parent);

}  // namespace tlm

#pragma once
// The about box, shown modal.

class QWidget;

namespace tlm {

void ShowAboutDialog(QWidget* parent);

}  // namespace tlm

#pragma once
// The version history window, shown modal.

class QWidget;

namespace tlm {

void ShowDetailsDialog(QWidget* parent);

}  // namespace tlm

#pragma once
// The data version choice: sets gDbVersion and gUpgradeGoOn, shown modal.

class QWidget;

namespace tlm {

void ShowUpgradeDialog(QWidget* parent);

}  // namespace tlm

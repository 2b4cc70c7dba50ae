#include "app/frmUpgrade.h"

namespace tlm {

void ShowUpgradeDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm

#include "app/frmPW.h"

namespace tlm {

void ShowPasscodeDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm

#include "app/frmDisplay.h"

namespace tlm {

void ShowDisplayDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm

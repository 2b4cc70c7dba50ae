#include "app/frmDetails.h"

namespace tlm {

void ShowDetailsDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm

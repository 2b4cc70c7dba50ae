#include "app/frmNewPW.h"

namespace tlm {

void ShowNewDatabaseDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm

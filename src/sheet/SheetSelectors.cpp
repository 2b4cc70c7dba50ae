#include "sheet/frmChild.h"

namespace tlm {

void frmChild::cboTenant_Click() {}

void frmChild::cboGroup_Click() {}

void frmChild::cboGroup_KeyDown(int& keyCode, int shift)
{
    (void)keyCode;
    (void)shift;
}

}  // namespace tlm

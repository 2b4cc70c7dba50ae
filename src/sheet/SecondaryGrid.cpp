#include "sheet/frmChild.h"

namespace tlm {

void frmChild::grdToll_Click() {}

void frmChild::grdToll_DblClick() {}

void frmChild::grdToll_KeyDown(int& keyCode, int shift)
{
    (void)keyCode;
    (void)shift;
}

void frmChild::grdToll_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    (void)col;
    (void)cancel;
}

void frmChild::grdToll_KeyPressEdit(int row, int col, int& keyAscii)
{
    (void)row;
    (void)col;
    (void)keyAscii;
}

void frmChild::grdToll_AfterEdit(int row, int col)
{
    (void)row;
    (void)col;
}

}  // namespace tlm

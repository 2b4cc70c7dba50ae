#include "sheet/frmChild.h"

namespace tlm {

void frmChild::grdForm_Click() {}

void frmChild::grdForm_RowColChange() {}

void frmChild::grdForm_DblClick() {}

void frmChild::grdForm_KeyDown(int& keyCode, int shift)
{
    (void)keyCode;
    (void)shift;
}

void frmChild::grdForm_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    (void)col;
    (void)cancel;
}

void frmChild::grdForm_KeyPressEdit(int row, int col, int& keyAscii)
{
    (void)row;
    (void)col;
    (void)keyAscii;
}

void frmChild::grdForm_AfterEdit(int row, int col)
{
    (void)row;
    (void)col;
}

}  // namespace tlm

#include "mmc/800/WaitHint.h"

#include "platform/FlexGrid.h"
#include "sheet/WhatToSetFirst.h"
#include "sheet/frmChild.h"

namespace tlm {

void ShowWhatToSetFirst800(frmChild& sheet, int mmc)
{
    if (!sheet.grdForm)
        return;
    const FlexGrid& grid = *sheet.grdForm;
    // 836 lists its cards as columns, the others as rows.
    const bool empty = mmc == 836 ? grid.Cols() == grid.FixedCols() : grid.Rows() == grid.FixedRows();
    ShowWhatToSetFirst(sheet, mmc, empty);
}

}  // namespace tlm

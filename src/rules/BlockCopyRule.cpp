#include "rules/RuleFamilies.h"

// The block copy of the MMC 853 sheet: for three of its entry types the entries come in
// fixed blocks of consecutive numbers (1-4, 5-8 ... or 1-8, 9-16 ...) that share their
// settings, so a cell edited on one entry is copied to the other entries of its block.

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kEntryNumberCol = 1;

// Block size of the entry type shown in the selector; 0 when the type has no blocks.
int BlockSize(RuleCell& cell)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->cboGroup || !cell.items)
        return 0;
    const QString type = TrimBlanks(sheet->cboGroup->currentText());
    if (type.isEmpty())
        return 0;
    if (type == GetTextById(*cell.items, 6) || type == GetTextById(*cell.items, 4))
        return 4;
    if (type == GetTextById(*cell.items, 5))
        return 8;
    return 0;
}

}  // namespace

void RunBlockCopyRule(RuleCell& cell)
{
    if (cell.mmc != 853 || !cell.grid)
        return;
    const int size = BlockSize(cell);
    if (size == 0)
        return;
    FlexGrid& grid = *cell.grid;
    // The block starts one above a multiple of its size: 1-4, 5-8, ...; 0 falls in -3..0.
    const qint64 entry = CellWholeNumber(grid.TextMatrix(cell.row, kEntryNumberCol));
    const qint64 offset = ((entry - 1) % size + size) % size;
    const qint64 first = entry - offset;
    const qint64 last = first + size - 1;
    const QString text = grid.TextMatrix(cell.row, cell.col);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == cell.row)
            continue;
        const double number = CellNumber(grid.TextMatrix(r, kEntryNumberCol));
        if (number >= double(first) && number <= double(last))
            grid.SetTextMatrix(r, cell.col, text);
    }
}

}  // namespace tlm

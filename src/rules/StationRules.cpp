#include "rules/RuleFamilies.h"

#include "rules/CellRules.h"
#include "rules/ProgramMessageRules.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

// Station setting rules (102, 112, 115): cells tied to their neighbours in the row. They
// run after the generic check of the cell whatever it decided; only the message text of
// 115 waits for an accepted value.

namespace tlm {

namespace {

constexpr int kTextInputError = 2024;
constexpr int kTextNeedsDestinations = 2035;
constexpr int kTextOwnNumber = 2036;
constexpr int kTextNeedsColumnBefore = 2037;

// The item of 102's column 2 that needs both destination columns 4 and 5.
constexpr int kBothDestinationsItem = 4;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

void Refuse(RuleCell& cell, int promptId)
{
    LangMessageBox(QMessageBox::Critical, promptId, kTextInputError);
    RefuseCell(*cell.grid, cell.row, cell.col);
}

void RunMmc102(RuleCell& cell)
{
    const FlexGrid& grid = *cell.grid;
    if (cell.col == 2) {
        if (cell.items && GetIdByText(*cell.items, cell.value) == kBothDestinationsItem
            && (Cell(grid, cell.row, 4).isEmpty() || Cell(grid, cell.row, 5).isEmpty()))
            Refuse(cell, kTextNeedsDestinations);
    } else if (cell.col >= 3 && cell.col <= 7) {
        if (Cell(grid, cell.row, 1) == cell.value)
            Refuse(cell, kTextOwnNumber);
    }
}

void RunMmc112(RuleCell& cell)
{
    if ((cell.col == 4 || cell.col == 8 || cell.col == 12) && Cell(*cell.grid, cell.row, cell.col - 1).isEmpty())
        Refuse(cell, kTextNeedsColumnBefore);
}

void RunMmc115(RuleCell& cell)
{
    if (cell.col == 2) {
        if (gCellValid)
            ShowProgramMessageText(cell, false);
        return;
    }
    RunMessageDateGroupRule(cell);
}

}  // namespace

void RunStationSettingRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 102: RunMmc102(cell); break;
    case 112: RunMmc112(cell); break;
    case 115: RunMmc115(cell); break;
    default: break;
    }
}

}  // namespace tlm

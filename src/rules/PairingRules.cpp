#include "rules/RuleFamilies.h"

#include "rules/CellRules.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

// Pairing and member rules (217, 303): cells that name other stations, checked across all
// rows of the sheet. Cell texts compare trimmed and exactly. Both rules run after the
// generic check of the cell whatever it decided.

namespace tlm {

namespace {

constexpr int kTextInputError = 2024;
constexpr int kTextSameNumber = 2036;

// 303: a number in column 0 and up to four further numbers in columns 1-4.
constexpr int kLastMemberColumn = 4;
// 303: how many member cells of the other rows may hold one number already.
constexpr int kMemberLimit = 3;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

void Refuse(FlexGrid& grid, int row, int col)
{
    LangMessageBox(QMessageBox::Critical, kTextSameNumber, kTextInputError);
    RefuseCell(grid, row, col);
}

// The first row from `from` (-1: the first row below the fixed ones) whose cell in col
// holds the text; -1 when none does.
int FindRowHolding(const FlexGrid& grid, const QString& text, int from, int col)
{
    if (col < 0 || col >= grid.Cols())
        return -1;
    for (int r = from < 0 ? grid.FixedRows() : from; r < grid.Rows(); ++r) {
        if (Cell(grid, r, col) == text)
            return r;
    }
    return -1;
}

// 217: column 2 names the partner of the station of column 1. A station can't be its own
// partner; a partner taken from another row leaves that row without one, and the
// partner's own row is pointed back at the edited row.
void RunMmc217(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const QString partner = Cell(grid, cell.row, 2);
    if (Cell(grid, cell.row, 1) == partner) {
        Refuse(grid, cell.row, cell.col);
        return;
    }
    if (partner.isEmpty())
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != cell.row && Cell(grid, r, 2) == partner) {
            grid.SetTextMatrix(r, 2, QString());
            break;
        }
    }
    const int partnerRow = FindRowHolding(grid, partner, -1, 1);
    if (partnerRow >= 0)
        grid.SetTextMatrix(partnerRow, 2, Cell(grid, cell.row, 1));
}

// 303, column 0: the number may stand nowhere else in columns 0-4 (for each column only
// the first row holding it is looked at).
bool HeadNumberClashes(const FlexGrid& grid, const RuleCell& cell)
{
    for (int col = 0; col <= kLastMemberColumn; ++col) {
        const int r = FindRowHolding(grid, cell.value, -1, col);
        if (r >= 0 && r != cell.row)
            return true;
    }
    return false;
}

// 303, columns 1-4: the number may not stand in column 0 of any row, nor in another member
// column of the edited row or a row below it, nor in more than three member cells of the
// other rows.
bool MemberNumberClashes(const FlexGrid& grid, const RuleCell& cell)
{
    const QString& value = cell.value;
    if (FindRowHolding(grid, value, -1, 0) >= 0)
        return true;
    for (int col = 1; col <= kLastMemberColumn; ++col) {
        if (col != cell.col && FindRowHolding(grid, value, cell.row, col) >= 0)
            return true;
    }
    if (value.isEmpty())
        return false;
    int count = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == cell.row)
            continue;
        for (int col = 1; col <= kLastMemberColumn && col < grid.Cols(); ++col) {
            if (Cell(grid, r, col) == value && ++count > kMemberLimit)
                return true;
        }
    }
    return false;
}

void RunMmc303(RuleCell& cell)
{
    const FlexGrid& grid = *cell.grid;
    const bool clash = cell.col == 0 ? HeadNumberClashes(grid, cell) : MemberNumberClashes(grid, cell);
    if (clash)
        Refuse(*cell.grid, cell.row, cell.col);
}

}  // namespace

void RunPairingMemberRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    if (cell.mmc == 217)
        RunMmc217(cell);
    else if (cell.mmc == 303)
        RunMmc303(cell);
}

}  // namespace tlm

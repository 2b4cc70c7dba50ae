#include "rules/RuleFamilies.h"

// Group types, group entries and allocation (601 rows 3 and 32 on, 603, 606, 614); groups,
// zones and members (601 row 6, 604, 605, 608, 609, 611, 612, 615).

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "rules/ValueDomains.h"
#include "sheet/SpeedDialBlocks.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tlm {

namespace {

constexpr int kTextNotMultipleOf10 = 2039;
constexpr int kTextInputError = 2024;

// Rows of the station group sheet.
constexpr int kGroupTypeRow = 3;
constexpr int kTypeDependentRow = 4;
constexpr int kGroupSizeRow = 6;
constexpr int kFirstEntryRow = 32;

// How many rows of the member sheets may carry their first item choice.
constexpr int kMaxRowsOfFirstItem = 100;

// The shares of column 2 of the zone sheets may add up to this, by system kind.
constexpr RangeValue kShareTotals[] = {
    {1, 4, 1000}, {9, 16, 1000}, {5, 8, 1500}, {30, 37, 2000}, {17, 18, 100},
};
constexpr int kOtherShareTotal = 300;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

QString ItemText(RuleCell& cell, int id)
{
    return cell.items ? GetTextById(*cell.items, id) : QString();
}

void CheckRange(int minimum, int maximum, const QString& value)
{
    CheckValueRange(std::int16_t(minimum), maximum, CellWholeNumber(value));
}

// The number of a text added to a whole sum, the result rounded to a whole number (a half
// to the even one).
double AddRounded(double sum, const QString& text)
{
    return std::nearbyint(sum + CellNumber(text));
}

// The edited cell's trimmed text is held by another row of rows first..last of its column:
// the duplicate message and the refusal. False after a refusal.
bool CheckUniqueInColumn(RuleCell& cell, int first, int last)
{
    FlexGrid& grid = *cell.grid;
    const QString text = Cell(grid, cell.row, cell.col);
    if (text.isEmpty())
        return true;
    for (int r = first; r <= last; ++r) {
        if (r == cell.row || Cell(grid, r, cell.col) != text)
            continue;
        RefuseDuplicate(grid, cell.row, cell.col);
        return false;
    }
    return true;
}

// ---- Group type, group entry and allocation ---------------------------------------------

// The station groups: a group type that stands for a voice or a mail group puts item 10
// into the row below; an entry belongs to the domain of its group's type ("601" followed by
// the type's code) and to no other row of its group.
void CheckStationGroupCell(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (cell.row == kGroupTypeRow) {
        if (cell.value == ItemText(cell, 3) || cell.value == ItemText(cell, 4))
            grid.SetTextMatrix(kTypeDependentRow, cell.col, ItemText(cell, 10));
        return;
    }
    if (cell.row < kFirstEntryRow)
        return;
    const int typeCode = cell.items ? GetIdByText(*cell.items, Cell(grid, kGroupTypeRow, cell.col)) : 0;
    const int domain = (QStringLiteral("601") + QString::number(typeCode)).toInt();
    CheckLineTypeValue(domain, cell.value);
    if (!gCellValid)
        return;
    CheckUniqueInColumn(cell, kFirstEntryRow, grid.Rows() - 1);
}

// The group entries: members of domain 603, each once in its column.
void CheckGroupEntryCell(RuleCell& cell)
{
    CheckLineTypeValue(603, cell.value);
    if (!gCellValid)
        return;
    CheckUniqueInColumn(cell, 3, cell.grid->Rows() - 1);
}

// Speed-dial blocks of a station: 0-5, and no more than the system's total leaves beside
// the other stations' blocks and the system's own (the group selector's text).
void CheckSpeedDialBlocks(RuleCell& cell)
{
    CheckRange(0, 5, cell.value);
    if (!gCellValid)
        return;
    const FlexGrid& grid = *cell.grid;
    double sum = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != cell.row)
            sum = AddRounded(sum, grid.TextMatrix(r, 3));
    }
    frmChild* sheet = ActiveSheet();
    sum = AddRounded(sum, sheet && sheet->cboGroup ? sheet->cboGroup->currentText() : QString());
    CheckSpeedDialBlocksLeft(CellWholeNumber(cell.value), std::int32_t(std::clamp(sum, -2147483648.0, 2147483647.0)));
}

// Numbers whose range follows the data version and the group; an accepted number goes to
// the partner port's row too.
void CheckGroupNumber(RuleCell& cell)
{
    if (gDbVersion < 133)
        CheckRange(1, 400, cell.value);
    else if (cell.group == 0)
        CheckRange(1, 300, cell.value);
    else
        CheckRange(301, 500, cell.value);
    if (gCellValid)
        CheckPartnerRow(cell.mmc, cell.value, cell.row, cell.col);
}

// ---- Groups, zones and members ----------------------------------------------------------

// The size row of a group whose type is item 2 takes 0-250.
void CheckGroupSize(RuleCell& cell)
{
    if (cell.row != kGroupSizeRow || !gCellValid)
        return;
    if (Cell(*cell.grid, kGroupTypeRow, cell.col) == ItemText(cell, 2))
        CheckRange(0, 250, cell.value);
}

// Shares of column 2: 0-50 in steps of 10, all rows together within the system's total.
void CheckShare(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    CheckRange(0, 50, cell.value);
    if (!gCellValid)
        return;
    if (CellWholeNumber(cell.value) % 10 != 0) {
        LangMessageBox(QMessageBox::Critical, kTextNotMultipleOf10, kTextInputError);
        RefuseCell(grid, cell.row, cell.col);
        return;
    }
    qint64 sum = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != cell.row)
            sum += CellWholeNumber(grid.TextMatrix(r, 2));
    }
    const qint64 left = ValueInRange(kShareTotals, gSystemKind, kOtherShareTotal) - sum;
    CheckRange(0, int(std::clamp<qint64>(left, INT32_MIN, INT32_MAX)), cell.value);
}

// No more than 100 rows carry item 1 in column 2: a row newly set to it while 100 others
// hold it is refused. Rows that hold it already, and every other choice, stay free.
void CheckFirstItemCount(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const QString first = ItemText(cell, 1);
    if (cell.col != 2 || cell.value != first || TrimBlanks(gOldCellValue) == first)
        return;
    int count = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != cell.row && Cell(grid, r, 2) == first)
            ++count;
    }
    if (count < kMaxRowsOfFirstItem)
        return;
    ShowMessageBox(QMessageBox::NoIcon,
                   QStringLiteral("You can assign max 100 about the [ ") + first + QStringLiteral(" ]"),
                   QString(), QMessageBox::Ok);
    RefuseCell(grid, cell.row, cell.col);
}

// Zone members: of the domain of their column, each once in its column, kept without gaps
// (a member typed below an empty row moves up to the first one).
void CheckZoneMember(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (cell.row <= 1)
        return;
    CheckLineTypeValue(cell.col == 7 || cell.col == 8 ? 6150 : 615, cell.value);
    if (!gCellValid)
        return;
    if (!CheckUniqueInColumn(cell, 2, grid.Rows() - 1))
        return;
    for (int r = 2; r < cell.row; ++r) {
        if (!Cell(grid, r, cell.col).isEmpty())
            continue;
        grid.SetTextMatrix(r, cell.col, Cell(grid, cell.row, cell.col));
        grid.SetTextMatrix(cell.row, cell.col, QString());
        return;
    }
}

}  // namespace

void RunGroupEntryRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 601: CheckStationGroupCell(cell); break;
    case 603: CheckGroupEntryCell(cell); break;
    case 606: CheckSpeedDialBlocks(cell); break;
    case 614: CheckGroupNumber(cell); break;
    default: break;
    }
}

void RunGroupZoneMemberRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 601: CheckGroupSize(cell); break;
    case 604: case 605: CheckUniqueInColumn(cell, cell.grid->FixedRows(), cell.grid->Rows() - 1); break;
    case 608: case 609: CheckShare(cell); break;
    case 611: case 612: CheckFirstItemCount(cell); break;
    case 615: CheckZoneMember(cell); break;
    default: break;
    }
}

}  // namespace tlm

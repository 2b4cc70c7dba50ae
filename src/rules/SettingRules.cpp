#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "rules/RuleFamilies.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

#include <QMessageBox>

#include <algorithm>
#include <array>
#include <limits>

// System and table setting cells (760, 801, 804, 805, 824, 826) and the station, trunk
// and port settings (101, 306, 316, 411, 420, 430, 761, 807, 8071, 854).
//
// A rule works on the edited cell of the sheet grid and the cells of its row. Dependent
// cells are written only after the edited value stands: a refused value leaves the row
// as it was.

namespace tlm {

namespace {

constexpr int kTextNone = 10000;

bool InGrid(const FlexGrid& grid, int row, int col)
{
    return row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols();
}

// The trimmed text of a cell; "" outside the grid.
QString CellText(const FlexGrid& grid, int row, int col)
{
    return InGrid(grid, row, col) ? TrimBlanks(grid.TextMatrix(row, col)) : QString();
}

void SetCell(FlexGrid& grid, int row, int col, const QString& text)
{
    if (InGrid(grid, row, col))
        grid.SetTextMatrix(row, col, text);
}

QString ItemText(RuleCell& cell, int id)
{
    return cell.items ? GetTextById(*cell.items, id) : QString();
}

std::int16_t Bound16(int value)
{
    return std::int16_t(std::clamp(value, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}

void CheckRange(RuleCell& cell, int minimum, std::int32_t maximum)
{
    CheckValueRange(Bound16(minimum), maximum, CellWholeNumber(cell.value));
}

// The truncation question with limit n on the edited cell; false when it was answered No.
bool CutToLimit(RuleCell& cell, int limit)
{
    if (CharacterCount(cell.grid->TextMatrix(cell.row, cell.col)) <= limit)
        return true;
    AskTruncation(*cell.grid, cell.row, cell.col, limit);
    return gCellValid;
}

// ---- 760: a name of up to ten characters; a new name resets the row ----------------------

void RunNameRow760(RuleCell& cell)
{
    if (cell.col != 1 || !CutToLimit(cell, 10))
        return;
    const QString reset = ItemText(cell, 0);
    for (int c = 2; c <= 9; ++c)
        SetCell(*cell.grid, cell.row, c, reset);
}

// ---- 801: row 1 holds a code of exactly four characters --------------------------------

void RunCode801(RuleCell& cell)
{
    if (cell.row != 1)
        return;
    constexpr int kLength = 4;
    const int count = CharacterCount(cell.grid->TextMatrix(cell.row, cell.col));
    if (count > kLength) {
        CutToLimit(cell, kLength);
    } else if (count < kLength) {
        ShowMessageBox(QMessageBox::Critical,
                       GetLangText(2033) + QStringLiteral(" (%1) ").arg(kLength) + GetLangText(2034),
                       GetLangText(2024));
        RefuseCell(*cell.grid, cell.row, cell.col);
    }
}

// ---- 804: column 1 unique (item text 0 excepted); column 6 and 8 bounded --------------------

void RunUse804(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (cell.col) {
    case 1: {
        if (cell.value == ItemText(cell, 0) || cell.row == grid.Rows() - 1)
            return;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (r != cell.row && CellText(grid, r, 1) == cell.value) {
                LangMessageBox(QMessageBox::Critical, 2040, 2024);
                RefuseCell(grid, cell.row, cell.col);
                return;
            }
        }
        return;
    }
    case 6:
        CheckRange(cell, 1, 99);
        return;
    case 8:
        CheckRange(cell, 0, CellText(grid, cell.row, 1) == QLatin1String("OMBRI") ? 999 : 3599);
        return;
    default:
        return;
    }
}

// ---- 805: single digits in the rows above 64; the last row 0-7 -----------------------------

void RunDigits805(RuleCell& cell)
{
    const int last = cell.grid->Rows() - 1;
    if (cell.row == last)
        CheckRange(cell, 0, 7);
    else if (cell.row > 64 && cell.row != 74 && cell.row != 75)
        CheckRange(cell, 0, 9);
}

// ---- 824: a name of up to eight characters and the defaults of its row ----------------------

void RunWaitEntry824(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const int row = cell.row;
    switch (cell.col) {
    case 2: {
        if (!CutToLimit(cell, 8))
            return;
        const QString item0 = ItemText(cell, 0);
        if (CellText(grid, row, 3).isEmpty())
            SetCell(grid, row, 3, item0);
        if (CellText(grid, row, 6).isEmpty())
            SetCell(grid, row, 6, item0);
        const QString code = CellText(grid, row, 1);
        if (code != GetLangText(kTextNone) && CellText(grid, row, 4).isEmpty())
            SetCell(grid, row, 4, QString::number(CharacterCount(code)));
        if (CellText(grid, row, 5).isEmpty())
            SetCell(grid, row, 5, QString::number(CharacterCount(grid.TextMatrix(row, 2))));
        return;
    }
    // The lowest values are the lengths of the code (column 1) and of the name (column 2).
    case 4:
        CheckRange(cell, CharacterCount(CellText(grid, row, 1)), 8);
        return;
    case 5:
        CheckRange(cell, CharacterCount(CellText(grid, row, 2)), 20);
        return;
    default:
        return;
    }
}

// ---- 826: "SELF" stands in both cells of a pair of columns or in neither ----------------------

void RunSelfLink826(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const int partner = cell.col == 1 ? 2 : cell.col - 1;
    if (!InGrid(grid, cell.row, partner))
        return;
    const QString self = QStringLiteral("SELF");
    if (cell.value == self) {
        grid.SetTextMatrix(cell.row, cell.col, self);
        grid.SetTextMatrix(cell.row, partner, self);
    } else if (CellText(grid, cell.row, partner) == self) {
        grid.SetTextMatrix(cell.row, partner, QStringLiteral("1"));
    }
}

// ---- Station, trunk and port settings ---------------------------------------------------------

// Columns 1 and 2 of a row may not hold the same number.
bool SameNumbers(RuleCell& cell)
{
    return CellText(*cell.grid, cell.row, 1) == CellText(*cell.grid, cell.row, 2);
}

void RefuseSameNumbers(RuleCell& cell)
{
    LangMessageBox(QMessageBox::Critical, 2036, 2024);
    RefuseCell(*cell.grid, cell.row, cell.col);
}

// The column-3 default of 411 by the choice in column 2 and the country.
QString Default411(RuleCell& cell)
{
    const QString chosen = CellText(*cell.grid, cell.row, 2);
    const bool home = gCountryId == 0 || gCountryId == 1;
    if (chosen == ItemText(cell, 4))
        return {};
    if (chosen == ItemText(cell, 0))
        return home ? QString() : ItemText(cell, 10);
    if (chosen == ItemText(cell, 2) || chosen == ItemText(cell, 3))
        return ItemText(cell, home ? 10 : 20);
    return {};
}

void RunDigitCount420(RuleCell& cell)
{
    switch (cell.col) {
    case 2:
    case 5:
        SetCell(*cell.grid, cell.row, cell.col + 1, QString());
        return;
    case 3:
    case 6: {
        const QString kind = CellText(*cell.grid, cell.row, cell.col - 1);
        if (kind == QLatin1String("DNIS"))
            CheckRange(cell, 1, 7);
        else if (kind == QLatin1String("ANI"))
            CheckRange(cell, 1, 10);
        return;
    }
    default:
        return;
    }
}

struct PortBlock {
    int first;
    int last;
};

constexpr std::array<PortBlock, 9> kPortBlocks{{
    {0, 31}, {32, 63}, {64, 95}, {200, 231}, {232, 263}, {264, 295}, {400, 431}, {432, 463}, {464, 495},
}};

// A setting of column 4 and on holds for every port of a block of 32.
void CopyToPortBlock430(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (cell.col < 4 || cell.col >= grid.Cols())
        return;
    const std::int32_t port = CellWholeNumber(grid.TextMatrix(cell.row, 0));
    const auto block = std::find_if(kPortBlocks.begin(), kPortBlocks.end(), [port](const PortBlock& b) {
        return b.first <= port && port <= b.last;
    });
    if (block == kPortBlocks.end())
        return;
    const QString text = grid.TextMatrix(cell.row, cell.col);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::int32_t other = CellWholeNumber(grid.TextMatrix(r, 0));
        if (r != cell.row && block->first <= other && other <= block->last)
            grid.SetTextMatrix(r, cell.col, text);
    }
}

// Digits typed as hundredths become a decimal text: 5 -> 0.05, 125 -> 1.25, 10245 -> 10.24.
QString Hundredths(const QString& digits)
{
    switch (digits.size()) {
    case 0: return digits;
    case 1: return QStringLiteral("0.0") + digits;
    case 2: return QStringLiteral("0.") + digits;
    case 3: return digits.left(1) + QLatin1Char('.') + digits.mid(1, 2);
    default: return digits.left(2) + QLatin1Char('.') + digits.mid(2, 2);
    }
}

// The cells of row 2 of 807 and 8071 that take the value of the edited column.
void CopyAlongRow2(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    int first = 0;
    int last = -1;
    switch (cell.col) {
    case 1: case 2: case 3: case 11: first = 4; last = 5; break;
    case 4: first = last = 5; break;
    case 5: first = last = 4; break;
    case 6: case 7: case 8: case 9: case 10: first = 6; last = 10; break;
    default: break;
    }
    for (int c = first; c <= last; ++c)
        SetCell(grid, cell.row, c, cell.value);
}

void RunLinkedCells807(RuleCell& cell)
{
    if (!gCellValid)
        return;
    if (cell.row == 2) {
        CopyAlongRow2(cell);
    } else if (cell.mmc == 8071 && cell.row == 11) {
        for (int c = 11; c <= 14; ++c)
            SetCell(*cell.grid, cell.row, c, cell.value);
    }
}

}  // namespace

void RunSystemTableRules(RuleCell& cell)
{
    if (!cell.grid || !InGrid(*cell.grid, cell.row, cell.col))
        return;
    switch (cell.mmc) {
    case 760: RunNameRow760(cell); break;
    case 801: RunCode801(cell); break;
    case 804: RunUse804(cell); break;
    case 805: RunDigits805(cell); break;
    case 824: RunWaitEntry824(cell); break;
    case 826: RunSelfLink826(cell); break;
    default: break;
    }
}

void RunStationTrunkPortRules(RuleCell& cell)
{
    if (!cell.grid || !InGrid(*cell.grid, cell.row, cell.col))
        return;
    FlexGrid& grid = *cell.grid;
    switch (cell.mmc) {
    case 101:
        // A code of fewer than four characters does not stand; the cell is left empty.
        if (CharacterCount(cell.value) < 4)
            grid.SetTextMatrix(cell.row, cell.col, QString());
        break;
    // The rules below check or change other cells only for a value that stands: after a
    // refusal of the row's generic check the row stays as it was.
    case 306:
        if (gCellValid && cell.col == 2 && SameNumbers(cell))
            RefuseSameNumbers(cell);
        break;
    case 316:
        if (gCellValid && SameNumbers(cell))
            RefuseSameNumbers(cell);
        break;
    case 411:
        if (cell.col == 2)
            SetCell(grid, cell.row, 3, Default411(cell));
        break;
    case 420:
        if (gCellValid)
            RunDigitCount420(cell);
        break;
    case 430:
        if (gCellValid)
            CopyToPortBlock430(cell);
        break;
    case 761:
        if (gCellValid && cell.col == 2 && gCountryId != 13)
            grid.SetTextMatrix(cell.row, cell.col, Hundredths(cell.value));
        break;
    case 807:
    case 8071:
        RunLinkedCells807(cell);
        break;
    case 854:
        // Whatever the verdict: a new column 1 starts column 2 again from 0.
        if (cell.col == 1)
            SetCell(grid, cell.row, 2, QStringLiteral("0"));
        break;
    default:
        break;
    }
}

}  // namespace tlm

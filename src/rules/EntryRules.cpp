#include "rules/RuleFamilies.h"

// Entry checks of single sheets: the conference lists (118), the two partner rows (315), the
// system timers (501), the per-tenant destination table (607); the code and plan tables
// (732, 733, 759, 7141); the station group sheet (6011) and the partner-code sheet (852).

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QStringList>

#include <optional>

namespace tlm {

namespace {

// Device of a group pilot in table 724.
constexpr int kPilotDevice = 102;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

QString ItemText(RuleCell& cell, int id)
{
    return cell.items ? GetTextById(*cell.items, id) : QString();
}

// Text of the selector of the sheet in front ("" without one).
QString GroupText()
{
    frmChild* sheet = ActiveSheet();
    return sheet && sheet->cboGroup ? TrimBlanks(sheet->cboGroup->currentText()) : QString();
}

// The range check of the whole number of the value (refuses the current cell).
void CheckRange(int minimum, int maximum, const QString& value)
{
    CheckValueRange(std::int16_t(minimum), maximum, CellWholeNumber(value));
}

// Page codes P01 to P12.
QStringList PageCodes()
{
    QStringList codes;
    for (int n = 1; n <= 12; ++n)
        codes << (n < 10 ? QStringLiteral("P0%1").arg(n) : QStringLiteral("P%1").arg(n));
    return codes;
}

bool StartsWithP(const QString& text)
{
    return text.startsWith(QLatin1Char('P')) || text.startsWith(QLatin1Char('p'));
}

// A page code typed into the destination cell (row, col): "p5" becomes P05 (a second
// character that is no digit gives P00), three characters are taken in capitals, any
// other length offers the twelve codes. The kind cell then shows item text 6. False when
// nothing was picked (the cell is refused).
bool EnterPageCode(RuleCell& cell, int kindCol)
{
    FlexGrid& grid = *cell.grid;
    const QString& v = cell.value;
    if (v.size() == 2) {
        grid.SetTextMatrix(cell.row, cell.col,
                           QStringLiteral("P0") + QString::number(CellWholeNumber(v.mid(1, 1))));
    } else if (v.size() == 3) {
        grid.SetTextMatrix(cell.row, cell.col, v.toUpper());
    } else {
        if (PickCellValue(grid, cell.row, cell.col, PageCodes()).isEmpty())
            return false;
    }
    grid.SetTextMatrix(cell.row, kindCol, ItemText(cell, 6));
    return true;
}

// The kind of a destination of the code and plan tables, from the device of the port
// that carries it.
QString DestinationKind(RuleCell& cell, const QString& destination)
{
    const std::optional<int> device = StationDevice(cell.tenant, destination);
    if (!device)
        return ItemText(cell, 14);
    switch (*device) {
    case 100: return ItemText(cell, 10);
    case 101: return ItemText(cell, 9);
    case 102: return ItemText(cell, 2);
    case 111: return ItemText(cell, 11);
    case 112: case 113: case 114: return ItemText(cell, 12);
    default: return ItemText(cell, 1);
    }
}

// A column-1 text moves up to the first row above it whose column 1 is empty.
void MoveKeyUp(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    for (int r = grid.FixedRows(); r < cell.row; ++r) {
        if (!Cell(grid, r, 1).isEmpty())
            continue;
        grid.SetTextMatrix(r, 1, Cell(grid, cell.row, 1));
        grid.SetTextMatrix(cell.row, 1, QString());
        return;
    }
}

// ---- 118, 315, 501, 607 -------------------------------------------------------------------

void CheckConferenceList(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (cell.col) {
    case 1:
        AskTruncation(grid, cell.row, cell.col, 16);
        break;
    case 2: case 4: case 6: case 8:
        // A member of the station's own conference list is never the station itself.
        CheckLineTypeValue(0, cell.value);
        if (gCellValid && Cell(grid, cell.row, cell.col) == GroupText())
            RefuseDuplicate(grid, cell.row, cell.col);
        break;
    default:
        AskTruncation(grid, cell.row, cell.col, 18);
        break;
    }
}

void CheckPartnerStation(RuleCell& cell)
{
    const int partnerRow = cell.row == 1 ? 2 : cell.row - 1;
    const QString partner = Cell(*cell.grid, partnerRow, 1);
    if (partner.isEmpty())
        CheckLineTypeValue(315, cell.value);
    else
        FindTenantStation(cell.tenant, cell.row, cell.col, partner, cell.value);
}

struct TimerRange {
    int minimum;
    int maximum;
};

// The range of a system timer by its number; numbers not named (and numbers that are not
// whole) take 0-250.
TimerRange SystemTimerRange(double timer)
{
    if (timer != double(qint64(timer)) || timer < 0 || timer > 1000)
        return {0, 250};
    switch (int(timer)) {
    case 2:
        return {0, 25};
    case 0: case 1: case 4: case 6: case 14: case 15: case 20: case 22: case 29: case 30:
    case 49: case 71:
        return {1, 25};
    case 5: case 7: case 8: case 9: case 11: case 12: case 13: case 18: case 23: case 25:
    case 26: case 27: case 28: case 31: case 33: case 38: case 39: case 42: case 43: case 46:
    case 47: case 48: case 59: case 61: case 62: case 76: case 78:
        return {1, 250};
    case 34: case 35: case 36: case 37:
        return {2, 250};
    case 41:
        return {10, 250};
    case 69:
        return {1, 255};
    case 70:
        return {2, 255};
    case 44:
        return {1, 8};
    case 45:
        return {1, 10};
    case 75:
        return {0, 10};
    case 40:
        return {1, 15};
    case 67:
        return {5, 15};
    case 51:
        return {1, 60};
    case 77:
        return {0, 90};
    case 65: case 66:
        return {0, 99};
    case 10: case 53: case 72:
        return {1, 99};
    case 52:
        return {3, 99};
    case 73: case 74:
        return {0, 120};
    default:
        return {0, 250};
    }
}

void CheckSystemTimer(RuleCell& cell)
{
    const TimerRange range = SystemTimerRange(CellNumber(cell.grid->TextMatrix(cell.row, 0)));
    CheckRange(range.minimum, range.maximum, cell.value);
}

constexpr int kDestinationCol = 7;
constexpr int kDestinationKindCol = 6;

// Column 7 of 607: a page code, or a number of the destination domain; column 6 shows the
// kind of what column 7 then holds.
void CheckTenantDestination(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (StartsWithP(cell.value)) {
        EnterPageCode(cell, kDestinationKindCol);
        return;
    }
    CheckLineTypeValue(607, cell.value);
    // Whatever the domain decided, the kind follows the cell as it now stands.
    const QString destination = Cell(grid, cell.row, kDestinationCol);
    if (destination.isEmpty())
        return;
    QString kind;
    if (destination.startsWith(QLatin1Char('P'))) {
        kind = ItemText(cell, 6);
    } else {
        const std::optional<int> device = StationDevice(cell.tenant, destination);
        kind = !device ? ItemText(cell, 14) : ItemText(cell, *device == kPilotDevice ? 2 : 1);
    }
    grid.SetTextMatrix(cell.row, kDestinationKindCol, kind);
}

void CheckTenantTable(RuleCell& cell)
{
    switch (cell.col) {
    case 2: case 3:
        CheckRange(1, 64, cell.value);
        break;
    case 4: case 9:
        CheckRange(0, 99, cell.value);
        break;
    case 5:
        CheckRange(0, 9, cell.value);
        break;
    case kDestinationCol:
        CheckTenantDestination(cell);
        break;
    case 8: case 10: case 22:
        CheckRange(0, 250, cell.value);
        break;
    case 14: case 17:
        // A new start empties the two cells that follow it.
        cell.grid->SetTextMatrix(cell.row, cell.col + 1, QString());
        cell.grid->SetTextMatrix(cell.row, cell.col + 2, QString());
        break;
    case 15: case 18:
        CheckRange(0, 23, cell.value);
        break;
    case 16: case 19:
        CheckRange(0, 59, cell.value);
        break;
    default:
        break;
    }
}

// ---- 732, 733, 759, 7141 ------------------------------------------------------------------

constexpr int kCodeKindCol = 2;
constexpr int kCodeDestinationCol = 3;

bool IsLetterCode(const QString& text)
{
    return text == QLatin1String("B") || text == QLatin1String("C") || text == QLatin1String("D");
}

// Column 3 of 732: a letter code, a speed-dial bin, a page code or a number of the
// destination domain; column 2 shows its kind.
void CheckCodeDestination(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const QString& v = cell.value;
    const QString upper = v.toUpper();
    if (IsLetterCode(upper)) {
        grid.SetTextMatrix(cell.row, kCodeKindCol, upper);
        grid.SetTextMatrix(cell.row, kCodeDestinationCol, upper);
        return;
    }
    if (upper.startsWith(QLatin1String("SPD"))) {
        CheckRange(gOption25 ? 50 : 500, 999, v.mid(3, 4));
        if (gCellValid) {
            grid.SetTextMatrix(cell.row, kCodeKindCol, QStringLiteral("SPDBIN"));
            grid.SetTextMatrix(cell.row, kCodeDestinationCol, upper);
        }
        return;
    }
    if (StartsWithP(v)) {
        EnterPageCode(cell, kCodeKindCol);
        return;
    }
    CheckLineTypeValue(732, v);
    const QString destination = Cell(grid, cell.row, kCodeDestinationCol);
    if (destination.isEmpty())
        return;
    const QString first = destination.left(1);
    QString kind;
    if (IsLetterCode(first))
        kind = first;
    else if (first == QLatin1String("P"))
        kind = ItemText(cell, 6);
    else
        kind = DestinationKind(cell, destination);
    grid.SetTextMatrix(cell.row, kCodeKindCol, kind);
}

void CheckCodeTable(RuleCell& cell)
{
    switch (cell.col) {
    case 1:
        if (CheckUniqueKey(cell))
            CutCheckedKey(cell, 4);
        break;
    case kCodeDestinationCol:
        CheckCodeDestination(cell);
        break;
    default:
        break;
    }
}

// A destination column of 733 (11, 14, 17, 20), its kind in the column to its left.
void CheckPlanDestination(RuleCell& cell)
{
    const int kindCol = cell.col - 1;
    if (StartsWithP(cell.value)) {
        EnterPageCode(cell, kindCol);
        return;
    }
    CheckLineTypeValue(733, cell.value);
    const QString destination = Cell(*cell.grid, cell.row, cell.col);
    if (destination.isEmpty())
        return;
    cell.grid->SetTextMatrix(cell.row, kindCol,
                             destination.startsWith(QLatin1Char('P')) ? ItemText(cell, 6)
                                                                      : DestinationKind(cell, destination));
}

void CheckPlanTable(RuleCell& cell)
{
    switch (cell.col) {
    case 1:
        CheckRange(1, 12, cell.value);
        break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 12: case 15: case 18: case 23: case 25:
        CheckRange(1, 64, cell.value);
        break;
    case 10: case 13: case 16: case 19:
        // Another kind of destination: the destination to its right no longer fits.
        if (cell.value != gOldCellValue)
            cell.grid->SetTextMatrix(cell.row, cell.col + 1, QString());
        break;
    case 11: case 14: case 17: case 20:
        CheckPlanDestination(cell);
        break;
    case 21: case 24:
        CheckRange(0, 99, cell.value);
        break;
    default:
        break;
    }
}

void CheckLabelledStations(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (cell.col == 1) {
        // The name is shortened first, so the shortened name is the one tested.
        AskTruncation(grid, cell.row, cell.col, 16);
        if (!gCellValid)
            return;
        if (CheckUniqueKey(cell))
            MoveKeyUp(cell);
        return;
    }
    if (cell.col < 3 || cell.col > 13 || cell.col % 2 == 0)
        return;
    CheckLineTypeValue(759, cell.value);
    const QString station = Cell(grid, cell.row, cell.col);
    if (station.isEmpty())
        return;
    // The label says whether the number is a group's pilot; a number no port carries
    // leaves it as it was.
    if (const std::optional<int> device = StationDevice(cell.tenant, station))
        grid.SetTextMatrix(cell.row, cell.col - 1, ItemText(cell, *device == kPilotDevice ? 32 : 31));
}

void CheckDigitStrings(RuleCell& cell)
{
    if (cell.col == 1) {
        if (CheckUniqueKey(cell))
            MoveKeyUp(cell);
    } else if (cell.col == 6) {
        // No more digits counted than the string has.
        CheckRange(0, CharacterCount(cell.grid->TextMatrix(cell.row, 1)), cell.value);
    }
}

// ---- 6011, 852 ----------------------------------------------------------------------------

constexpr int kGroupTypeRow = 3;
constexpr int kFirstMemberRow = 8;

void CheckStationGroup(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (cell.row) {
    case 2:
        AskTruncation(grid, cell.row, cell.col, 11);
        return;
    case kGroupTypeRow:
        if (cell.value == ItemText(cell, 3) || cell.value == ItemText(cell, 4))
            grid.SetTextMatrix(4, cell.col, ItemText(cell, 10));
        return;
    case 5: case 6:
        CheckRange(0, 250, cell.value);
        return;
    case 7:
        CheckLineTypeValue(601, cell.value);
        return;
    default:
        break;
    }
    if (cell.row < kFirstMemberRow)
        return;
    // The members' domain is "601" followed by the id of the group type.
    const int typeId = cell.items ? GetIdByText(*cell.items, Cell(grid, kGroupTypeRow, cell.col)) : 0;
    CheckLineTypeValue(CellWholeNumber(QStringLiteral("601") + QString::number(typeId)), cell.value);
    if (!gCellValid)
        return;
    const QString member = Cell(grid, cell.row, cell.col);
    if (member.isEmpty())
        return;
    for (int i = kFirstMemberRow; i < grid.Rows(); ++i) {
        if (i != cell.row && Cell(grid, i, cell.col) == member) {
            RefuseDuplicate(grid, cell.row, cell.col);
            return;
        }
    }
}

constexpr int kPartnerCodeCol = 3;

// A value entered on a row whose code has a partner goes into the same column of the
// first row that holds the partner code.
void CopyToPartnerCode(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const QString code = Cell(grid, cell.row, kPartnerCodeCol);
    for (const CodePair& pair : gPartnerCodes) {
        if (code != pair.code)
            continue;
        for (int j = grid.FixedRows(); j < grid.Rows(); ++j) {
            if (j != cell.row && Cell(grid, j, kPartnerCodeCol) == pair.partner) {
                grid.SetTextMatrix(j, cell.col, grid.TextMatrix(cell.row, cell.col));
                return;
            }
        }
    }
}

}  // namespace

void CheckConferenceTimerEntry(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 118: CheckConferenceList(cell); break;
    case 315: CheckPartnerStation(cell); break;
    case 501: CheckSystemTimer(cell); break;
    case 607: CheckTenantTable(cell); break;
    default: break;
    }
}

void CheckCodePlanEntry(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 732: CheckCodeTable(cell); break;
    case 733: CheckPlanTable(cell); break;
    case 759: CheckLabelledStations(cell); break;
    case 7141: CheckDigitStrings(cell); break;
    default: break;
    }
}

void CheckGroupPartnerEntry(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 6011: CheckStationGroup(cell); break;
    case 852: CopyToPartnerCode(cell); break;
    default: break;
    }
}

}  // namespace tlm

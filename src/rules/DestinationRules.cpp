#include "rules/RuleFamilies.h"

// After-edit rules of the destination, code and text sheets (222, 426, 708, 714, 715,
// 718) and of the code and entry lists keyed by column 1 (512, 702, 703, 707, 709, 7091,
// 7092, 710, 711).

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/SecretColumns.h"
#include "platform/FlexGrid.h"
#include "rules/AfterEdit.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>

#include <optional>

namespace tlm {

namespace {

constexpr int kTextNoValue = 2023;
constexpr int kTextInputError = 2024;
constexpr int kTextMarkWithoutCode = 27072;

// The station type of table 221 whose ports 222 offers.
constexpr int kOfferedStationType = 5;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

QString ItemText(const RuleCell& cell, int id)
{
    return cell.items ? GetTextById(*cell.items, id) : QString();
}

// The kind text of a station of the destination sheets, by the device of its port.
QString StationKind(const RuleCell& cell, int device)
{
    switch (device) {
    case 100: return ItemText(cell, 10);
    case 101: return ItemText(cell, 9);
    case 102: return ItemText(cell, 2);
    case 103: return ItemText(cell, 3);
    case 104: case 105: return ItemText(cell, 5);
    default: return ItemText(cell, 1);
    }
}

// The kind of the station the cell now holds goes into the column to its left; a number
// no port carries leaves that column as it is.
void ShowStationKind(RuleCell& cell, const QString& station)
{
    if (const std::optional<int> device = StationDevice(cell.tenant, station))
        cell.grid->SetTextMatrix(cell.row, cell.col - 1, StationKind(cell, *device));
}

// The first data row other than the edited one whose trimmed column-1 text equals that of
// the edited row; nothing when none does.
std::optional<int> RowWithSameKey(const RuleCell& cell)
{
    const FlexGrid& grid = *cell.grid;
    const QString key = Cell(grid, cell.row, 1);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != cell.row && Cell(grid, r, 1) == key)
            return r;
    }
    return std::nullopt;
}

void CheckRange(int minimum, std::int32_t maximum, const QString& value)
{
    CheckValueRange(std::int16_t(minimum), maximum, CellWholeNumber(value));
}

// ---- 222 ----------------------------------------------------------------------------------

// The column of table 724 the sheet's tenant selector shows: "1" tenant1_no, "2"
// tenant2_no; a selector showing neither takes the tenant of the frame.
QString ShownTenantColumn(const RuleCell& cell)
{
    frmChild* sheet = ActiveSheet();
    const QString shown = sheet && sheet->cboTenant ? TrimBlanks(sheet->cboTenant->currentText()) : QString();
    if (shown == QLatin1String("1"))
        return TenantColumn(0);
    if (shown == QLatin1String("2"))
        return TenantColumn(1);
    return TenantColumn(cell.tenant);
}

// The numbers, in the shown tenant, of the ports table 221 marks as offered stations, in
// the order of table 221. A port without a number there (no 724 row, or an empty number)
// has no entry. Nothing when table 221 marks no port.
std::optional<QStringList> OfferedStations(const RuleCell& cell)
{
    Recordset types = gCustomerDb.OpenTable(QStringLiteral("221"), QStringLiteral("type = ?"),
                                            {kOfferedStationType});
    if (!types.IsOpen() || types.IsEmpty())
        return std::nullopt;
    const QString column = ShownTenantColumn(cell);
    QStringList numbers;
    for (types.MoveFirst(); !types.Eof(); types.MoveNext()) {
        Recordset plan = gCustomerDb.OpenTable(QStringLiteral("724"), QStringLiteral("port_no = ?"),
                                               {types.Value(QStringLiteral("port_no"))});
        if (!plan.IsOpen() || plan.IsEmpty())
            continue;
        plan.MoveFirst();
        const QString number = TrimBlanks(plan.Text(column));
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

void CheckOfferedStation(RuleCell& cell)
{
    if (cell.col != 2)
        return;
    const std::optional<QStringList> numbers = OfferedStations(cell);
    if (!numbers || numbers->isEmpty()) {
        LangMessageBox(QMessageBox::Critical, kTextNoValue, kTextInputError);
        RefuseCell(*cell.grid, cell.row, cell.col);
        return;
    }
    if (numbers->contains(cell.value, Qt::CaseSensitive))
        return;
    PickCellValue(*cell.grid, cell.row, cell.col, *numbers);
}

// ---- 426 ----------------------------------------------------------------------------------

void CheckForwardDestination(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (cell.col) {
    case 4:
        AskTruncation(grid, cell.row, cell.col, 10);
        return;
    case 5:
        AskTruncation(grid, cell.row, cell.col, 20);
        return;
    case 7: case 9: case 11: case 13: case 15: case 17: {
        CheckLineTypeValue(4260, cell.value);
        // The kind follows what the cell holds after the domain check.
        const QString station = Cell(grid, cell.row, cell.col);
        if (!station.isEmpty())
            ShowStationKind(cell, station);
        return;
    }
    default:
        return;
    }
}

// ---- 708 ----------------------------------------------------------------------------------

void CheckAccountCode(RuleCell& cell)
{
    if (cell.col != 1)
        return;
    AskTruncation(*cell.grid, cell.row, cell.col, 12);
    if (!gCellValid)
        return;
    if (RowWithSameKey(cell))
        RefuseDuplicate(*cell.grid, cell.row, cell.col);
}

// ---- 714 ----------------------------------------------------------------------------------

// Incoming digits: at most 16, unique, and moved up into the first empty row above.
void CheckIncomingDigits(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    AskTruncation(grid, cell.row, cell.col, 16);
    if (!gCellValid || !CheckUniqueKey(cell))
        return;
    for (int r = grid.FixedRows(); r < cell.row; ++r) {
        if (!Cell(grid, r, 1).isEmpty())
            continue;
        grid.SetTextMatrix(r, 1, Cell(grid, cell.row, 1));
        grid.SetTextMatrix(cell.row, 1, QString());
        return;
    }
}

bool IsBusyOrDisconnect(const QString& text)
{
    return text == QLatin1String("B") || text == QLatin1String("D");
}

// A ring destination: "B" (busy) or "D" (disconnect) in either case, or a station number
// of the destination domain; the column to its left shows what it is.
void CheckRingDestination(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const QString upper = cell.value.toUpper();
    if (IsBusyOrDisconnect(upper)) {
        grid.SetTextMatrix(cell.row, cell.col, upper);
        grid.SetTextMatrix(cell.row, cell.col - 1, upper);
        return;
    }
    CheckLineTypeValue(714, cell.value);
    const QString destination = Cell(grid, cell.row, cell.col);
    if (destination.isEmpty())
        return;
    if (IsBusyOrDisconnect(destination)) {
        grid.SetTextMatrix(cell.row, cell.col, destination);
        grid.SetTextMatrix(cell.row, cell.col - 1, destination);
        return;
    }
    ShowStationKind(cell, destination);
}

void CheckDidTranslation(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (cell.col) {
    case 1:
        CheckIncomingDigits(cell);
        return;
    case 3: case 5: case 7: case 9: case 11: case 13:
        CheckRingDestination(cell);
        return;
    case 14:
        AskTruncation(grid, cell.row, cell.col, 11);
        return;
    case 17:
        // No more digits than the incoming digits of the row have.
        CheckRange(0, CharacterCount(grid.TextMatrix(cell.row, 1)), cell.value);
        return;
    case 18:
        CheckRange(0, 99, cell.value);
        return;
    default:
        return;
    }
}

// ---- 715, 718 -----------------------------------------------------------------------------

constexpr int kFirstShortMessageRow = 26;

void CheckMessageText(RuleCell& cell)
{
    AskTruncation(*cell.grid, cell.row, cell.col, cell.row < kFirstShortMessageRow ? 16 : 9);
}

void CheckCodeWithText(RuleCell& cell)
{
    if (cell.col == 1)
        CheckLineTypeValue(74, cell.value);
    else if (cell.col == 2)
        AskTruncation(*cell.grid, cell.row, cell.col, 4);
}

// ---- 702, 703, 709, 7091, 7092 --------------------------------------------------------------

struct CodeListLimit {
    std::int16_t mmc;
    int limit;
    bool resetsRow;  // an accepted key sets the rest of its row to item 0
};

constexpr CodeListLimit kCodeListLimits[] = {
    {702, 12, true}, {703, 12, true}, {709, 4, false}, {7091, 4, false}, {7092, 14, false},
};

void CheckCodeListKey(RuleCell& cell)
{
    if (cell.col != 1)
        return;
    const CodeListLimit* limit = nullptr;
    for (const CodeListLimit& line : kCodeListLimits) {
        if (line.mmc == cell.mmc)
            limit = &line;
    }
    if (!limit || !CheckUniqueKey(cell))
        return;
    FlexGrid& grid = *cell.grid;
    if (!CutCheckedKey(cell, limit->limit) || !limit->resetsRow)
        return;
    const QString reset = ItemText(cell, 0);
    for (int c = 2; c < grid.Cols(); ++c)
        grid.SetTextMatrix(cell.row, c, reset);
}

// ---- 707, 710, 711, 512 -----------------------------------------------------------------------

// The authorisation codes the tenant's entries hold in the file, by entry.
QHash<qint64, QString> StoredAuthorisationCodes(int tenant)
{
    QHash<qint64, QString> codes;
    gCustomerDb.ReadRows(QStringLiteral("SELECT entry_no, auth_code FROM \"707\" WHERE tenant_no = ?"), {tenant},
                         [&codes](const QueryRow& r) {
                             if (!r.IsNull(0) && !r.IsNull(1))
                                 codes.insert(r.Value(0).toLongLong(), TrimBlanks(r.Text(1)));
                         });
    return codes;
}

// 707 shows a stored code as the mark: the mark stands for the code its entry holds (an
// entry without one has none to keep), and a typed code is compared with the codes the
// other rows stand for, a marked row by its stored code.
void CheckCodeTable707(RuleCell& cell)
{
    if (cell.col != 1 || !gCellValid)
        return;
    FlexGrid& grid = *cell.grid;
    const QString typed = Cell(grid, cell.row, 1);
    if (typed == kSecretMark) {
        if (TrimBlanks(grid.LoadedText(cell.row, 1)) != kSecretMark) {
            LangMessageBox(QMessageBox::Critical, kTextMarkWithoutCode, kTextInputError);
            RefuseCell(grid, cell.row, 1);
        }
        return;
    }
    const QHash<qint64, QString> stored = StoredAuthorisationCodes(cell.tenant);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == cell.row)
            continue;
        const QString other = Cell(grid, r, 1);
        const bool marked = other == kSecretMark && TrimBlanks(grid.LoadedText(r, 1)) == kSecretMark;
        if ((marked ? stored.value(r - 1) : other) == typed) {
            RefuseRowDuplicate(grid, r, cell.row, cell.col);
            return;
        }
    }
    grid.SetTextMatrix(cell.row, 2, QStringLiteral("1"));
}

void CheckCodeTable710(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    if (cell.col == 1) {
        if (!CheckUniqueKey(cell))
            return;
        grid.SetTextMatrix(cell.row, 2, QString::number(CharacterCount(Cell(grid, cell.row, 1))));
        grid.SetTextMatrix(cell.row, 3, QStringLiteral("1"));
    } else if (cell.col == 2 && gCellValid) {
        // The digit count is never below the length of its code.
        CheckRange(CharacterCount(Cell(grid, cell.row, 1)), AfterEditRangeBounds().upper, cell.value);
    }
}

void CheckTimeTable(RuleCell& cell)
{
    if (gCellValid && cell.col % 3 == 1)
        cell.grid->SetTextMatrix(cell.row, cell.col + 1, QStringLiteral("0"));
}

// No two rows with the same pair in columns 1 and 2; a row with either of them empty
// holds no pair.
void CheckPairs(RuleCell& cell)
{
    if (!gCellValid)
        return;
    FlexGrid& grid = *cell.grid;
    const QString first = Cell(grid, cell.row, 1);
    const QString second = Cell(grid, cell.row, 2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == cell.row)
            continue;
        const QString otherFirst = Cell(grid, r, 1);
        const QString otherSecond = Cell(grid, r, 2);
        if (!otherFirst.isEmpty() && !otherSecond.isEmpty() && otherFirst == first && otherSecond == second) {
            RefuseRowDuplicate(grid, r, cell.row, cell.col);
            return;
        }
    }
}

}  // namespace

void RunDestinationCodeTextRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 222: CheckOfferedStation(cell); break;
    case 426: CheckForwardDestination(cell); break;
    case 708: CheckAccountCode(cell); break;
    case 714: CheckDidTranslation(cell); break;
    case 715: CheckMessageText(cell); break;
    case 718: CheckCodeWithText(cell); break;
    default: break;
    }
}

void RunCodeEntryListRules(RuleCell& cell)
{
    if (!cell.grid)
        return;
    switch (cell.mmc) {
    case 702: case 703: case 709: case 7091: case 7092: CheckCodeListKey(cell); break;
    case 707: CheckCodeTable707(cell); break;
    case 710: CheckCodeTable710(cell); break;
    case 711: CheckTimeTable(cell); break;
    case 512: CheckPairs(cell); break;
    default: break;
    }
}

}  // namespace tlm

#include "rules/CellRules.h"

#include "rules/AddressRules.h"
#include "rules/RuleChecks.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"

// The rules of the base-station parameter sheet (MMC 8455), for all four grid events. The
// sheet lists one parameter per row with its value in column 2; the rules go by the row
// alone and use none of the rule tables.

namespace tlm {

namespace {

constexpr std::int16_t kMmc = 8455;
constexpr int kValueCol = 2;

enum Event : std::uint8_t { CellEntered = 0, KeyTyped = 1, BeforeEdit = 2, AfterEdit = 3 };

// The small numbers of rows 9 to 14, unique in the block.
constexpr int kFirstNumberRow = 9;
constexpr int kLastNumberRow = 14;

bool IsAddressRow(int row)
{
    return row == 5 || row == 6 || row == 28 || row == 41 || (row >= 121 && row <= 123);
}

bool IsNumberRow(int row)
{
    return row >= kFirstNumberRow && row <= kLastNumberRow;
}

bool IsListRow(int row)
{
    return row == 3 || (row >= 24 && row <= 27) || row == 29 || row == 30 || row == 51
           || row == 52 || row == 126 || row == 127;
}

// The key filter of a row: the byte limit of the text being edited and whether only digits
// are taken. A limit of 0 refuses every key.
struct KeyRule {
    int limit = 0;
    bool digitsOnly = false;
};

KeyRule RowKeyRule(int row)
{
    if (row == 1)
        return {6, false};
    if (row == 2)
        return {5, false};
    if (row == 4)
        return {13, false};
    if (IsAddressRow(row))
        return {12, true};
    if (IsNumberRow(row))
        return {2, true};
    if (row == 42)
        return {12, false};
    if ((row >= 43 && row <= 50) || (row >= 81 && row <= 89))
        return {6, true};
    return {};
}

void FilterKey(FlexGrid& grid, int row, int& keyAscii)
{
    const KeyRule rule = RowKeyRule(row);
    const int length = CountLegacyBytes(grid.EditText());
    if (length >= rule.limit) {
        keyAscii = 0;
        return;
    }
    if (rule.digitsOnly && !(keyAscii >= '0' && keyAscii <= '9'))
        keyAscii = 0;
}

// "|" and item text id for each id from first to last, empty texts only when withEmpty.
QString OpenList(Recordset& items, int first, int last, bool withEmpty)
{
    QString list;
    for (int id = first; id <= last; ++id) {
        const QString text = GetTextById(items, id);
        if (withEmpty || !text.isEmpty())
            list += QLatin1Char('|') + text;
    }
    return list;
}

void BuildList(FlexGrid& grid, int row)
{
    grid.SetComboList(QString());
    if (!IsListRow(row))
        return;
    Recordset items = OpenItemRows(kMmc);
    QString list;
    if (row == 3 || row == 51 || row == 52) {
        list = ItemList(items, 0, 1);
    } else if (row == 29) {
        list = ItemList(items, 50, 51);
    } else if (row >= 24 && row <= 27) {
        list = OpenList(items, 20, 40, false);
    } else if (row == 30) {
        list = OpenList(items, 60, 65, true);
    } else if (row == 127) {
        list = OpenList(items, 60, 64, true);
    } else if (row == 126) {
        // "None", then the numbers set in rows 9 to 14.
        list = GetLangText(10000);
        for (int r = kFirstNumberRow; r <= kLastNumberRow && r < grid.Rows(); ++r) {
            const QString number = TrimBlanks(grid.TextMatrix(r, kValueCol));
            if (!number.isEmpty() && number != QLatin1String("0"))
                list += QLatin1Char('|') + number;
        }
    }
    grid.SetComboList(list);
}

// Rows 9 to 14: a number within the bounds of the country, unique in the block as a number
// ("05" and "5" are the same), written back without leading zeros.
void CheckBlockNumber(FlexGrid& grid, const QString& text, int row, int col)
{
    const std::int32_t number = CellWholeNumber(text);
    CheckValueRange(0, gCountryId == 1 ? 11 : 13, number);
    if (!gCellValid)
        return;
    if (number > 0) {
        for (int r = kFirstNumberRow; r <= kLastNumberRow && r < grid.Rows(); ++r) {
            if (r == row)
                continue;
            const QString other = TrimBlanks(grid.TextMatrix(r, col));
            if (!other.isEmpty() && CellWholeNumber(other) == number) {
                RefuseDuplicate(grid, row, col);
                return;
            }
        }
    }
    grid.SetTextMatrix(row, col, QString::number(number));
}

void CheckEdit(FlexGrid& grid, const QString& text, int row, int col)
{
    if (row == 1 || row == 2 || row == 42) {
        CheckValueLength(text, row == 1 ? 6 : (row == 2 ? 5 : 12), row, col);
    } else if (row == 4) {
        if (text.isEmpty())
            return;
        if (CharacterCount(text) < 13) {
            ShowMessageBox(QMessageBox::Information,
                           QStringLiteral("You must input just 13 letters in this field."), QString(),
                           QMessageBox::Ok);
            RefuseCell(grid, row, col);
            return;
        }
        CheckValueLength(text, 13, row, col);
    } else if (IsListRow(row)) {
        // A list row is never left empty; nothing is refused either.
        if (text.isEmpty())
            grid.SetTextMatrix(row, col, gOldCellValue);
    } else if (IsAddressRow(row)) {
        if (!text.isEmpty())
            CheckTwelveDigitAddress(grid, row, col, text, AddressLength::TypedValue);
    } else if (IsNumberRow(row)) {
        CheckBlockNumber(grid, text, row, col);
    } else if (row >= 43 && row <= 50) {
        CheckValueRange(1024, 65535, CellWholeNumber(text));
    } else if (row >= 81 && row <= 89) {
        CheckValueRange(0, 9999, CellWholeNumber(text));
    }
}

}  // namespace

void HandleMmc8455Cell(std::uint8_t event, const QString& cellText, int row, int col,
                       int& keyAscii)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    switch (event) {
    case CellEntered:
        grid->SetEditable(row == 124 || row == 125 ? FlexGrid::EditNone
                                                   : FlexGrid::EditKeyboardMouse);
        break;
    case KeyTyped:
        FilterKey(*grid, row, keyAscii);
        break;
    case BeforeEdit:
        BuildList(*grid, row);
        break;
    case AfterEdit:
        CheckEdit(*grid, cellText, row, col);
        break;
    default:
        break;
    }
}

}  // namespace tlm

#include "rules/ProgramMessageRules.h"

#include "rules/CellRules.h"
#include "rules/RuleFamilies.h"
#include "rules/ValueDomains.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

// Program message cells (1151): the message text beside the message number, and the date
// groups of the row.

namespace tlm {

namespace {

constexpr int kNumberColumn = 2;
constexpr int kTextColumn = 3;
constexpr int kMessageTextField = 2;  // the text of a row of table 715, by position
constexpr int kMessageTableMmc = 715;
constexpr int kMonths = 12;
constexpr int kDays = 31;

// The message numbers whose text a port keeps in table 1151, by system kind: the first of
// the five numbers; the text of number m stands in field m - offset of the port's row.
constexpr RangeValue kOwnTextFirst[] = {
    {30, 33, 16},
    {34, 37, 26},
};
constexpr RangeValue kOwnTextOffset[] = {
    {30, 33, 8},
    {34, 37, 18},
};
constexpr int kOwnTextCount = 5;

QString Cell(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

void SetCell(FlexGrid& grid, int row, int col, const QString& text)
{
    if (col >= 0 && col < grid.Cols())
        grid.SetTextMatrix(row, col, text);
}

// A stored text, or "" when it is Null or nothing but blanks.
QString StoredText(const Recordset& rs, int index)
{
    const QString text = rs.IsNull(index) ? QString() : rs.Text(index);
    return TrimBlanks(text).isEmpty() ? QString() : text;
}

// The port's own text in a field of its row of table 1151, trimmed; "" without a row or
// a text.
QString OwnMessageText(qint64 port, int field)
{
    Recordset own = gCustomerDb.OpenTable(QStringLiteral("1151"), QStringLiteral("port_no = ?"), {port});
    if (!own.IsOpen() || own.IsEmpty())
        return {};
    own.MoveFirst();
    if (field >= own.FieldCount() || own.IsNull(field))
        return {};
    return TrimBlanks(own.Text(field));
}

}  // namespace

// The default text of message number (as shown) `number`: the first applicable default
// row of the language in use; "" when none applies.
QHash<qint64, QString> DefaultMessageTexts()
{
    QHash<qint64, QString> texts;
    Recordset defaults = gSheetInfoDb.OpenTable(gDefaultTable, QStringLiteral("mmc_no = ?"), {kMessageTableMmc});
    if (!defaults.IsOpen())
        return texts;
    const int numberField = defaults.FieldIndex(QStringLiteral("mmc_field_index"));
    const int textField = defaults.FieldIndex(QStringLiteral("default_text"));
    for (defaults.MoveFirst(); !defaults.Eof(); defaults.MoveNext()) {
        // Keyed as SQLite compares the column with a whole number.
        const std::optional<qint64> number = SqlWholeNumber(defaults.Value(numberField));
        if (!number || texts.contains(*number) || !CurrentRowApplies(defaults))
            continue;
        texts.insert(*number, defaults.IsNull(textField) ? QString() : defaults.Text(textField));
    }
    return texts;
}

QString DefaultMessageText(qint64 number)
{
    return DefaultMessageTexts().value(number);
}

// The field of table 1151 that holds the port's own text of message number `number`; -1
// when the system kind keeps no own text for it.
int OwnTextField(qint64 number)
{
    const int first = ValueInRange(kOwnTextFirst, gSystemKind, -1);
    if (first < 0 || number < first || number >= first + kOwnTextCount)
        return -1;
    return int(number) - ValueInRange(kOwnTextOffset, gSystemKind, 0);
}

void ShowProgramMessageText(const RuleCell& cell, bool ownTexts)
{
    FlexGrid& grid = *cell.grid;
    const qint64 number = CellWholeNumber(grid.TextMatrix(cell.row, kNumberColumn));
    if (number == 0) {
        SetCell(grid, cell.row, kTextColumn, kCancelMessageText);
        return;
    }

    // The message list of the sheet's tenant, as the sheet itself shows it.
    Recordset messages = gCustomerDb.OpenTable(QStringLiteral("715"), QStringLiteral("msg_no = ? AND tenant_no = ?"),
                                               {number - 1, cell.tenant});
    if (messages.IsOpen() && !messages.IsEmpty()) {
        messages.MoveFirst();
        SetCell(grid, cell.row, kTextColumn, StoredText(messages, kMessageTextField));
        return;
    }

    QString text = DefaultMessageText(number);
    if (ownTexts) {
        const int field = OwnTextField(number);
        if (field >= 0)
            text = OwnMessageText(CellWholeNumber(grid.TextMatrix(cell.row, 0)), field);
    }
    SetCell(grid, cell.row, kTextColumn, text);
}

void RunMessageDateGroupRule(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    const int col = cell.col;
    if (col < 1 || col == kNumberColumn || col == kTextColumn)
        return;
    switch (col % 3) {
    case 1:
        SetCell(grid, cell.row, col + 1, QString());
        SetCell(grid, cell.row, col + 2, QString());
        break;
    case 2:
        if (Cell(grid, cell.row, col - 1) != QLatin1String("/"))
            CheckValueRange(1, kMonths, CellWholeNumber(cell.value));
        break;
    default:
        if (Cell(grid, cell.row, col - 2) == QLatin1String("/"))
            CheckValueRange(1, kDays, CellWholeNumber(cell.value));
        break;
    }
}

void RunProgramMessageRules(RuleCell& cell)
{
    if (cell.mmc != 1151 || !cell.grid)
        return;
    if (cell.col == kNumberColumn) {
        if (gCellValid)
            ShowProgramMessageText(cell, true);
        return;
    }
    RunMessageDateGroupRule(cell);
}

}  // namespace tlm

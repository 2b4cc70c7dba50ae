#include "rules/CellRules.h"

#include "rules/KeyArgumentRule.h"
#include "rules/NumberRule.h"

#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "app/mduRegistry.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tlm {

namespace {

const QString kKeyPressEdit = QStringLiteral("KeyPressEdit");

// Columns of the numbering plan sheet holding the numbers of tenant 1 and tenant 2.
constexpr int kPlanTenant1Col = 5;
constexpr int kPlanTenant2Col = 6;

// Sheets on which no cell is ever edited.
bool IsReadOnlySheet(std::int16_t mmc)
{
    switch (mmc) {
    case 108: case 409: case 432: case 727: case 754: case 755:
    case 850: case 851: case 856: case 859: case 990: case 1081:
        return true;
    default:
        return false;
    }
}

// The parameter column of a rule position (max_len_0 / list_param_0 / check_param_0 for
// position 1): Null when the row has no such column.
QVariant RuleParameter(const Recordset& rule, int position)
{
    const int index = position + 2;
    // The parameter columns end where the applicability columns begin.
    const int last = rule.FieldIndex(QStringLiteral("country")) - 1;
    if (position < 1 || index > last)
        return {};
    return rule.Value(index);
}

// Range parameter of a list rule: characters 1-3 the first value, 4-6 the last.
void ReadRange(const QString& parameter, int& first, int& last)
{
    first = int(ReadLeadingNumber(parameter.mid(0, 3)));
    last = int(ReadLeadingNumber(parameter.mid(3, 3)));
    first = std::clamp(first, 0, 255);
    last = std::clamp(last, 0, 255);
}

bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

// Characters a class 4 cell of the MMC takes besides the digits; nullptr when the MMC
// has no set of its own (then every key is taken).
const char* ClassFourCharacters(std::int16_t mmc)
{
    switch (mmc) {
    case 102: case 105: case 306: case 705:
        return "#*PFCpfc[]";
    case 420:
        return "#*AaCc";
    case 607: case 733: case 713:
        return "#*Pp";
    case 702: case 703: case 730:
        return "*XYZExyze";
    case 714:
        return "#*BbDd";
    case 726:
        return "#*ABCabc";
    case 732:
        return "#*BbCcDdPpSs";
    case 840: case 8311:
        return "ABCDEFabcdef";
    default:
        return nullptr;
    }
}

// Class 3 on the key programming sheets: what may follow the key feature in the cell to
// the left, besides digits.
bool KeyProgrammingKeyAccepted(const QString& left, int length, int key)
{
    if (left == QLatin1String("PAGE") || left == QLatin1String("Page")
        || left == QLatin1String("MM Page") || left == QLatin1String("MMPG"))
        return key == '*' && length == 0;
    if (left == QLatin1String("NPG"))
        return key == '*' && length == 2;
    return key == '#' || key == '*';
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------

FlexGrid* ActiveSheetGrid()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? sheet->grdForm : nullptr;
}

double CellNumber(const QString& text)
{
    return ReadLeadingNumber(text);
}

std::int32_t CellWholeNumber(const QString& text)
{
    const double value = std::nearbyint(CellNumber(text));
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void RefuseCell(FlexGrid& grid, int row, int col)
{
    grid.SetTextMatrix(row, col, gOldCellValue);
    gCellValid = false;
}

void AskTruncation(FlexGrid& grid, int row, int col, int limit)
{
    const QString text = grid.TextMatrix(row, col);
    if (text.size() <= limit)
        return;
    const QString prompt = GetLangText(2392) + QStringLiteral(" (%1) ").arg(limit)
                           + GetLangText(2393) + QStringLiteral("\r\n") + GetLangText(2394);
    const int answer = ShowMessageBox(QMessageBox::Question, prompt, QString(),
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        grid.SetTextMatrix(row, col, text.left(limit));
    else
        RefuseCell(grid, row, col);
}

int RulePosition(const Recordset& rule, int row, int col)
{
    const int position = rule.Int(QStringLiteral("by_row")) == 0 ? col + 1 : row + 1;
    return position >= 1 && position <= 255 ? position : 0;
}

int RuleCharacter(const Recordset& rule, int position)
{
    const QString flags = rule.Text(QStringLiteral("edit_flags"));
    if (position < 1 || position > flags.size())
        return 0;
    const QChar c = flags.at(position - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

Recordset OpenRuleRows(const QString& table, std::int16_t mmc)
{
    return gSheetInfoDb.OpenTable(table, QStringLiteral("mmc_no = ?"), {qlonglong(mmc)});
}

bool FindRuleRow(Recordset& rules, int row, int col, bool needRule, int* position)
{
    if (!rules.IsOpen() || rules.IsEmpty())
        return false;
    for (rules.MoveFirst(); !rules.Eof(); rules.MoveNext()) {
        if (!CurrentRowApplies(rules))
            continue;
        const int p = RulePosition(rules, row, col);
        if (needRule && RuleCharacter(rules, p) <= 0)
            continue;
        if (position)
            *position = p;
        return true;
    }
    return false;
}

Recordset OpenItemRows(std::int16_t mmc)
{
    return gSheetInfoDb.OpenTable(gItemTable, QStringLiteral("mmc_no = ?"), {qlonglong(mmc)});
}

QString ItemList(Recordset& items, int first, int last)
{
    QStringList entries;
    for (int id = first; id <= last; ++id)
        entries << GetTextById(items, id);
    return entries.join(QLatin1Char('|'));
}

// ---- The rule entry points -----------------------------------------------------------------

void SetCellEditable(std::int16_t mmc, int row, int col)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    if (row < grid->FixedRows() || col < grid->FixedCols()) {
        grid->SetEditable(FlexGrid::EditNone);
        return;
    }
    if (IsReadOnlySheet(mmc)) {
        grid->SetEditable(FlexGrid::EditNone);
        return;
    }
    // The sheet's first applicable KeyPressEdit row decides: rule character 0 locks the
    // cell. As long as a sheet has no rows there, its cells are editable. The per-MMC
    // overrides (cells that depend on other cells, the group selector, the numbering
    // plan, the card layout of MMC 999) join here with the work on their ranges.
    Recordset rules = OpenRuleRows(kKeyPressEdit, mmc);
    int position = 0;
    if (FindRuleRow(rules, row, col, false, &position))
        grid->SetEditable(RuleCharacter(rules, position) > 0 ? FlexGrid::EditKeyboardMouse
                                                             : FlexGrid::EditNone);
    else
        grid->SetEditable(FlexGrid::EditKeyboardMouse);

    if (mmc == 724) {
        // The numbering plan: only the numbers of the two tenants are edited (the saver
        // writes nothing else), and none of a port whose device is 31.
        const bool number = col == kPlanTenant1Col || col == kPlanTenant2Col;
        const bool locked = CellWholeNumber(grid->TextMatrix(row, 1)) == 31;
        grid->SetEditable(number && !locked ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone);
    }
}

void FilterEditKey(std::int16_t mmc, int row, int col, int& keyAscii)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    Recordset rules = OpenRuleRows(kKeyPressEdit, mmc);
    // A sheet without any applicable KeyPressEdit row takes every key for now; once the
    // ranges bring their rows, a cell without a rule row refuses every key.
    if (!FindRuleRow(rules, row, col, false))
        return;
    int position = 0;
    if (!FindRuleRow(rules, row, col, true, &position)) {
        keyAscii = 0;
        return;
    }
    // The length limit holds for every class. Lengths are bytes of the code page, held
    // in 8 bits: a longer text counts as 255. A rule without a limit allows 255 bytes.
    const int length = std::min(CountLegacyBytes(grid->EditText()), 255);
    const QVariant limitValue = RuleParameter(rules, position);
    const int limit = (limitValue.isValid() && !limitValue.isNull())
                          ? int(rules.Int(position + 2, 255))
                          : 255;
    if (length >= limit) {
        keyAscii = 0;
        return;
    }
    const int key = keyAscii;
    switch (RuleCharacter(rules, position)) {
    case 2:
        if (!IsDigitKey(key))
            keyAscii = 0;
        break;
    case 3:
        if (IsDigitKey(key))
            break;
        if (mmc == 722 || mmc == 723) {
            const QString left = TrimBlanks(grid->TextMatrix(row, col - 1));
            if (!KeyProgrammingKeyAccepted(left, length, key))
                keyAscii = 0;
        } else if (key != '#' && key != '*') {
            keyAscii = 0;
        }
        break;
    case 4:
        if (IsDigitKey(key)) {
            if (mmc == 835 && key >= '2')
                keyAscii = 0;
            break;
        }
        if (const char* set = ClassFourCharacters(mmc)) {
            if (key <= 0 || key > 127 || !std::strchr(set, key))
                keyAscii = 0;
        }
        break;
    default:
        break;  // 1 and 5-9: every key
    }
}

void BuildCellComboList(std::int16_t mmc, Recordset& rule, int row, int col,
                        std::uint8_t position)
{
    frmChild* sheet = ActiveSheet();
    FlexGrid* grid = sheet ? sheet->grdForm : nullptr;
    if (!grid)
        return;
    Recordset items = OpenItemRows(mmc);

    // The generic lists of the rule character: 2 item texts, 3 numbers of a range. The
    // station lists of the value domains (character 1) and the lists of single MMCs (the
    // station group sheet, the card layout) join here with the work on their ranges.
    QString list;
    const int c = RuleCharacter(rule, position);
    const QVariant parameterValue = RuleParameter(rule, position);
    const QString parameter =
        parameterValue.isValid() && !parameterValue.isNull() ? TrimBlanks(parameterValue.toString())
                                                             : QString();
    int first = 0;
    int last = -1;
    switch (c) {
    case 2:
        ReadRange(parameter, first, last);
        for (int n = first; n <= last; ++n) {
            const QString text = GetTextById(items, n);
            if (!text.isEmpty())
                list += QLatin1Char('|') + text;
        }
        grid->SetComboList(list);
        break;
    case 3:
        ReadRange(parameter, first, last);
        for (int n = first; n <= last; ++n)
            list += QLatin1Char('|') + QString::number(mmc == 505 && col == 0 ? n + 2000 : n);
        grid->SetComboList(list);
        break;
    default:
        break;
    }

    if ((mmc == 115 || mmc == 1151) && col % 3 == 2 && col != 2) {
        if (TrimBlanks(grid->TextMatrix(row, col - 1)) == QLatin1String("/"))
            grid->SetComboList(QStringLiteral("Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"));
        else
            grid->SetComboList(QString());
    } else if (mmc == 804 && col == 1 && row == grid->Rows() - 1) {
        grid->SetComboList(ItemList(items, 0, 1) + QLatin1Char('|') + GetTextById(items, 30));
    } else if (mmc == 8351 && row == 6) {
        grid->SetComboList(GetTextById(items, 1) + QLatin1Char('|') + GetTextById(items, 3));
    }
}

void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value)
{
    if (std::int32_t(minimum) <= value && value <= maximum)
        return;
    const QString prompt = GetLangText(2025) + QLatin1Char(' ') + QString::number(minimum)
                           + QLatin1Char(' ') + GetLangText(2026) + QLatin1Char(' ')
                           + QString::number(maximum) + GetLangText(2027);
    ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(2028), QMessageBox::Ok);
    if (FlexGrid* grid = ActiveSheetGrid())
        RefuseCell(*grid, grid->Row(), grid->Col());
    else
        gCellValid = false;
}

}  // namespace tlm

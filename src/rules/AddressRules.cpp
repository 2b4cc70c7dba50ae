#include "rules/AddressRules.h"

#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "rules/RuleFamilies.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

#include <QStringList>

#include <initializer_list>

// IPv4 addresses typed as twelve digits, and the other cells of the LAN, voice-over-IP and
// wireless sheets: the entry checks of 840, 841, 846, 8372, 8450 and 8451, the address and
// network setting cells of 829, 834, 836, 838, 8201, 8202, 8301 and 8311, and the address
// and port-number cells of 837, 8341, 8361, 8362, 8370, 848 and 8480.

namespace tlm {

namespace {

constexpr int kAddressLength = 12;
constexpr int kOctetCount = 4;
constexpr int kOctetWidth = 3;
constexpr int kMaxOctet = 255;

constexpr std::int16_t kMinPort = 1024;
constexpr std::int32_t kMaxPort = 65535;

bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (const int v : values) {
        if (v == value)
            return true;
    }
    return false;
}

FlexGrid* CellGrid(const RuleCell& cell)
{
    return cell.grid ? cell.grid : ActiveSheetGrid();
}

void RefuseWith(FlexGrid& grid, int row, int col, const QString& prompt, int titleId)
{
    ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(titleId), QMessageBox::Ok);
    RefuseCell(grid, row, col);
}

// The range message of the rules that word their bounds themselves: text 2025, the
// minimum part, text 2026, the maximum part, text 2027 (title 2028).
void RefuseRange(FlexGrid& grid, int row, int col, const QString& minimum, const QString& maximum)
{
    RefuseWith(grid, row, col,
               GetLangText(2025) + minimum + GetLangText(2026) + maximum + GetLangText(2027), 2028);
}

// ---- 840 column 4: a name of at most 12 characters, unique in the column ---------------------

void CheckUniqueName(FlexGrid& grid, int row, int col)
{
    AskTruncation(grid, row, col, 12);
    if (!gCellValid)
        return;
    const QString name = TrimBlanks(grid.TextMatrix(row, col));
    for (int i = grid.FixedRows(); i < grid.Rows(); ++i) {
        if (i == row)
            continue;
        const QString other = TrimBlanks(grid.TextMatrix(i, col));
        if (!other.isEmpty() && other == name) {
            // One message is enough: the restored text is not compared again.
            RefuseDuplicate(grid, row, col);
            return;
        }
    }
}

// ---- Address and network setting cells ------------------------------------------------------

enum class SettingRule { None, Address, Cut, Range834, ValueRange, Domain };

struct SettingCell {
    SettingRule rule = SettingRule::None;
    int limit = 0;             // Cut: the length
    int lower = 0;             // Range834, ValueRange: the bounds
    int upper = 0;
    bool markedLower = false;  // Range834: the lower bound is shown in parentheses
    int domain = 0;            // Domain: the value domain id
};

SettingCell Cut(int limit)
{
    SettingCell c;
    c.rule = SettingRule::Cut;
    c.limit = limit;
    return c;
}

SettingCell Address()
{
    SettingCell c;
    c.rule = SettingRule::Address;
    return c;
}

// The one rule of a cell of the address and network setting sheets; None when the cell has
// none.
SettingCell NetworkSettingCell(std::int16_t mmc, int row, int col)
{
    switch (mmc) {
    case 829:
        if (row == 4)
            return Address();
        break;
    case 834:
        if (row == 3)
            return Cut(4);
        if (row == 10)
            return Cut(16);
        if (row == 11)
            return Address();
        if (row >= 12 && row <= 15) {
            SettingCell c;
            c.rule = SettingRule::Range834;
            c.lower = 0;
            c.upper = 32766;
            return c;
        }
        if (row == 18) {
            SettingCell c;
            c.rule = SettingRule::Range834;
            c.lower = 1;
            c.markedLower = true;
            c.upper = 250;
            return c;
        }
        if (row == 22) {
            SettingCell c;
            c.rule = SettingRule::Domain;
            c.domain = 745;
            return c;
        }
        break;
    case 836:
        if (row == 4 || row == 9)
            return Address();
        if (row >= 5 && row <= 7)
            return Cut(16);
        if (row == 8)
            return Cut(3);
        break;
    case 838:
        if (col == 1)
            return Address();
        break;
    case 8201:
        if (col == 1)
            return Cut(12);
        if (col >= 2 && col <= 7)
            return Address();
        break;
    case 8202:
        if (col == 1)
            return Cut(12);
        if (col == 2)
            return Address();
        break;
    case 8301:
        if (row != 4)
            return Address();
        break;
    case 8311:
        if (IsOneOf(col, {2, 3, 4, 9}))
            return Address();
        if (col == 5) {
            SettingCell c;
            c.rule = SettingRule::ValueRange;
            c.lower = 0;
            c.upper = 60;
            return c;
        }
        break;
    default:
        break;
    }
    return {};
}

}  // namespace

// ---- The twelve-digit address rule -----------------------------------------------------------

bool CheckTwelveDigitAddress(FlexGrid& grid, int row, int col, const QString& value,
                             AddressLength length)
{
    const QString measured = length == AddressLength::CellText ? grid.TextMatrix(row, col) : value;
    if (CharacterCount(measured) < kAddressLength) {
        RefuseWith(grid, row, col,
                   GetLangText(2033) + QStringLiteral(" (%1) ").arg(kAddressLength) + GetLangText(2034),
                   2024);
        return false;
    }
    if (value.contains(QLatin1Char('.'))) {
        RefuseWith(grid, row, col, GetLangText(2390) + QStringLiteral("\r\n") + GetLangText(2391), 2024);
        return false;
    }
    QStringList octets;
    for (int i = 0; i < kOctetCount; ++i) {
        const double octet = CellNumber(value.mid(i * kOctetWidth, kOctetWidth));
        // A typed minus sign reads as a negative group: no octet either.
        if (octet < 0 || octet > kMaxOctet) {
            RefuseRange(grid, row, col, QStringLiteral(" 0 "), QStringLiteral(" %1 ").arg(kMaxOctet));
            return false;
        }
        octets << QString::number(static_cast<int>(octet));
    }
    if (gCellValid)
        grid.SetTextMatrix(row, col, octets.join(QLatin1Char('.')));
    return true;
}

// ---- Entry checks of 840, 841, 846, 8372, 8450 and 8451 --------------------------------------------

namespace {

// 846 column 13: a number of four bytes; its ten digits can say more than 32 bits hold.
void CheckUnsigned32(FlexGrid& grid, int row, int col)
{
    constexpr quint64 kLast = 0xFFFFFFFFULL;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    bool ok = digits <= 12;
    const quint64 value = ok && digits > 0 ? text.left(digits).toULongLong(&ok) : 0;
    if (!ok || value > kLast)
        RefuseRange(grid, row, col, QStringLiteral(" 0 "), QStringLiteral(" %1 ").arg(kLast));
}

}  // namespace

void CheckAddressEntry(RuleCell& cell)
{
    FlexGrid* grid = CellGrid(cell);
    if (!grid)
        return;
    bool address = false;
    switch (cell.mmc) {
    case 840:
        if (cell.col == 4) {
            CheckUniqueName(*grid, cell.row, cell.col);
            return;
        }
        address = cell.col == 2 || cell.col == 20;
        break;
    case 841:
        address = cell.row == 11;
        break;
    case 846:
        if (cell.col == 13) {
            CheckUnsigned32(*grid, cell.row, cell.col);
            return;
        }
        address = cell.col == 8;
        break;
    case 8372:
        address = IsOneOf(cell.row, {3, 4, 7});
        break;
    case 8450:
        address = IsOneOf(cell.row, {5, 6, 7});
        break;
    case 8451:
        address = IsOneOf(cell.row, {1, 2, 3});
        break;
    default:
        return;
    }
    if (address)
        CheckTwelveDigitAddress(*grid, cell.row, cell.col, cell.value);
}

// ---- Address and network setting cells ----------------------------------------------------

void RunNetworkSettingRules(RuleCell& cell)
{
    FlexGrid* grid = CellGrid(cell);
    if (!grid)
        return;
    const SettingCell rule = NetworkSettingCell(cell.mmc, cell.row, cell.col);
    switch (rule.rule) {
    case SettingRule::None:
        return;
    case SettingRule::Address:
        CheckTwelveDigitAddress(*grid, cell.row, cell.col, cell.value);
        return;
    case SettingRule::Cut:
        AskTruncation(*grid, cell.row, cell.col, rule.limit);
        return;
    case SettingRule::Range834: {
        const double number = CellNumber(cell.value);
        if (number < rule.lower || number > rule.upper) {
            const QString minimum = rule.markedLower ? QStringLiteral(" (%1) ").arg(rule.lower)
                                                     : QStringLiteral(" %1 ").arg(rule.lower);
            RefuseRange(*grid, cell.row, cell.col, minimum, QStringLiteral(" %1 ").arg(rule.upper));
        }
        return;
    }
    case SettingRule::ValueRange:
        CheckValueRange(static_cast<std::int16_t>(rule.lower), rule.upper, CellWholeNumber(cell.value));
        return;
    case SettingRule::Domain:
        CheckLineTypeValue(rule.domain, cell.value);
        return;
    }
}

// ---- Address and port-number cells ------------------------------------------------------

void RunAddressPortRules(RuleCell& cell)
{
    FlexGrid* grid = CellGrid(cell);
    if (!grid)
        return;
    const int row = cell.row;
    bool port = false;
    bool address = false;
    bool lengthStep = true;
    switch (cell.mmc) {
    case 837:
        port = IsOneOf(row, {7, 8, 17, 18});
        address = row == 23 || row == 24;
        break;
    case 8370:
    case 8371:
    case 8373:
    case 8374:
    case 8375:
        // One sheet of table 837 whatever number opened it: the port cells of "SIP Option"
        // (group 0) and the address cells of "SVR Option" (group 2).
        port = cell.group == 0 && IsOneOf(row, {7, 8, 17, 18});
        address = cell.group == 2 && IsOneOf(row, {3, 4, 7});
        break;
    case 8341:
        port = row == 15 || row == 16;
        break;
    case 8361:
    case 8362:
        address = row == 5 || row == 7;
        lengthStep = false;
        break;
    case 848:
    case 8480:
        address = cell.col == 2;
        break;
    default:
        return;
    }
    if (port) {
        CheckValueRange(kMinPort, kMaxPort, CellWholeNumber(cell.value));
    } else if (address) {
        // Without the length step a short text is left as typed.
        if (!lengthStep && CharacterCount(grid->TextMatrix(row, cell.col)) < kAddressLength)
            return;
        CheckTwelveDigitAddress(*grid, row, cell.col, cell.value);
    }
}

}  // namespace tlm

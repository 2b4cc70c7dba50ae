#include "rules/CellRules.h"

#include "rules/AfterEdit.h"
#include "rules/EditOverrides.h"
#include "rules/RuleChecks.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/FlexGrid.h"
#include "sheet/GridEvents.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/SystemKinds.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tlm {

namespace {

const QString kKeyPressEdit = QStringLiteral("KeyPressEdit");

constexpr int kTextNone = 10000;
constexpr int kTextSpecial = 10001;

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
    // The field is two right-aligned numbers of three characters; a field read without its
    // leading blanks ("  0126" as "0126") gets them back before it is split.
    const QString field = parameter.size() < 6 ? parameter.rightJustified(6, QLatin1Char(' ')) : parameter;
    first = int(ReadLeadingNumber(field.mid(0, 3)));
    last = int(ReadLeadingNumber(field.mid(3, 3)));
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


// The first entries of a station list, by MMC.
QString StationListStart(std::int16_t mmc)
{
    switch (mmc) {
    case 308:
        return GetLangText(kTextNone);
    case 224: case 309: case 408: case 607: case 714:
        return GetLangText(kTextNone) + QLatin1Char('|') + GetLangText(kTextSpecial);
    case 514:
        return GetLangText(kTextSpecial);
    default:
        return QString();
    }
}

// The station numbers of the tenant on the ports of the device types of a LineType row.
QString StationList(std::int16_t mmc, int lineTypeId, int tenant)
{
    QString list = StationListStart(mmc);
    Recordset line = gSheetInfoDb.OpenTable(QStringLiteral("LineType"), QStringLiteral("mmc_no = ?"),
                                            {lineTypeId});
    if (!line.IsOpen())
        return list;
    bool found = false;
    for (line.MoveFirst(); !line.Eof() && !found; ) {
        if (CurrentRowApplies(line))
            found = true;
        else
            line.MoveNext();
    }
    if (!found)
        return list;
    const QString column = TenantColumn(tenant);
    const int count = int(NumberAt(line, 1).value_or(0));
    // 8480's stations are the handsets: the ports of its devices within the handsets' ports
    // (a wireless card's own ports share their device), as its save takes them.
    const bool handsets = lineTypeId == 8480;
    const int firstPort = FirstHandsetPort(gSystemKind);
    const int lastPort = LastHandsetPort(gSystemKind);
    for (int i = 1; i <= count && i + 1 < line.FieldCount(); ++i) {
        const auto device = NumberAt(line, i + 1);
        if (!device)
            continue;
        Recordset ports = gCustomerDb.OpenTable(QStringLiteral("724"), QStringLiteral("device = ?"),
                                                {qlonglong(*device)});
        if (!ports.IsOpen())
            continue;
        for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
            if (handsets) {
                const std::optional<qint64> port = NumberAt(ports, 0);
                if (!port || *port < firstPort || *port > lastPort)
                    continue;
            }
            const QString number = TrimBlanks(ports.Text(column));
            if (!ports.IsNull(column) && !number.isEmpty())
                list += QLatin1Char('|') + number;
        }
    }
    return list;
}

// The lists of the station group sheet (one group per column), by row.
QString StationGroupList(const FlexGrid& grid, Recordset& items, int row, int col)
{
    const auto item = [&](int id) { return GetTextById(items, id); };
    const auto join = [&](std::initializer_list<int> ids) {
        QStringList entries;
        for (int id : ids)
            entries << item(id);
        return entries.join(QLatin1Char('|'));
    };
    switch (row) {
    case 3:
        return ReadLeadingNumber(grid.TextMatrix(0, col)) == 0 ? join({0, 5}) : ItemList(items, 0, 6);
    case 4: {
        const QString type = TrimBlanks(grid.TextMatrix(3, col));
        if (type == item(1) || type == item(3) || type == item(4) || type == item(6))
            return join({10, 11});
        if (type == item(2) && gCountryId == 1)
            return join({10, 11});
        return join({10, 11, 12});
    }
    case 9:
        return gCountryId == 13 ? join({30, 31, 32}) : join({20, 21});
    case 10:
    case 11:
        return join({20, 21});
    default:
        return QString();
    }
}

// The condition of the card list of a slot row on the kinds of the big and small cabinets.
struct CardRowCondition {
    int firstRow;
    int lastRow;
    const char* largeFirstCabinet;  // large systems, group index 0
    const char* largeOtherCabinet;  // large systems, any other group index
    const char* small;              // small systems
};
constexpr CardRowCondition kCardRowConditions[] = {
    {1, 3, "kind = 1 OR kind = 2", "kind = 1 OR kind = 2", "kind = 1 OR kind = 2"},
    {4, 8, "kind = 2", "kind = 2", "kind = 2"},
    {9, 9, "kind = 3 OR kind = 6", "kind = 2", "kind = 2"},
    {10, 10, "kind = 3 OR kind = 5", "kind = 3", "kind = 3 OR kind = 4 OR kind = 6"},
    {11, 11, "kind = 3", "kind = 3 OR kind = 5", "kind = 3 OR kind = 4"},
    {12, 12, "kind = 4", "kind = 3", "kind >= 3 AND kind <= 5"},
};

// The card_define condition of a slot row of the card layout sheet; "" when the row has no
// card list on the system kind.
QString CardCondition(int row, int cabinet)
{
    const int kind = gSystemKind;
    if (kind >= 9 && kind <= 16) {
        switch (row) {
        case 1: return QString();
        case 2: return QStringLiteral("kind1 = 1");
        case 3: return QStringLiteral("kind1 = 2");
        case 9: return QStringLiteral("kind1 = 3 OR kind1 = 5");
        case 10: return QStringLiteral("kind1 = 4 OR kind1 = 5");
        default: return QStringLiteral("kind1 = 3");
        }
    }
    if (kind == 21)
        return row == 5 || row == 6 ? QStringLiteral("kind1 = %1").arg(row) : QString();
    const bool large = (kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37);
    const bool small = (kind >= 1 && kind <= 4) || (kind >= 30 && kind <= 33);
    if (!large && !small)
        return QString();
    for (const CardRowCondition& c : kCardRowConditions) {
        if (row < c.firstRow || row > c.lastRow)
            continue;
        return QLatin1String(small ? c.small : (cabinet == 0 ? c.largeFirstCabinet : c.largeOtherCabinet));
    }
    return QString();
}

// The card list of a slot row: text 10000, then the names of the applicable cards.
QString CardList(int row, int cabinet)
{
    const QString condition = CardCondition(row, cabinet);
    if (condition.isEmpty())
        return QString();
    QString list = GetLangText(kTextNone);
    Recordset cards = gSheetInfoDb.OpenTable(QStringLiteral("card_define"), condition);
    if (!cards.IsOpen())
        return list;
    for (cards.MoveFirst(); !cards.Eof(); cards.MoveNext()) {
        if (CurrentRowApplies(cards))
            list += QLatin1Char('|') + cards.Text(1);
    }
    return list;
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------

namespace {

int SelectorIndex(const QComboBox* combo)
{
    if (!combo || combo->currentText().isEmpty() || combo->currentIndex() < 0)
        return 0;
    return combo->currentIndex();
}

}  // namespace

QString TenantColumn(int tenant)
{
    return tenant == 1 ? QStringLiteral("tenant2_no") : QStringLiteral("tenant1_no");
}

int SheetTenantIndex()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? SelectorIndex(sheet->cboTenant) : 0;
}

int SheetGroupIndex()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? SelectorIndex(sheet->cboGroup) : 0;
}

namespace {

// The rule position of a cell (1-255; 0 = none): its column, or its row on rules by row.
int PositionOfCell(bool byRow, int row, int col)
{
    const int position = byRow ? row + 1 : col + 1;
    return position >= 1 && position <= 255 ? position : 0;
}

// The rule character at a position of the edit flags (0 when none or not a digit).
int FlagCharacter(const QString& flags, int position)
{
    if (position < 1 || position > flags.size())
        return 0;
    const QChar c = flags.at(position - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// What the first applicable KeyPressEdit row of a sheet says of its cells' editability.
struct EditRule {
    bool found = false;
    bool byRow = false;
    QString flags;
};

// The sheet's editability rule, read once and kept for the cell moves that follow while
// the reference rows read the same and the country, system kind and version stay.
const EditRule& SheetEditRule(std::int16_t mmc)
{
    static ReferenceStamp stamp;
    static QHash<int, EditRule> known;
    if (!stamp.Holds())
        known.clear();
    const auto kept = known.constFind(mmc);
    if (kept != known.constEnd())
        return *kept;
    EditRule rule;
    Recordset rules = OpenRuleRows(kKeyPressEdit, mmc);
    if (FindRuleRow(rules, 0, 0, false, nullptr)) {
        rule.found = true;
        rule.byRow = rules.Int(QStringLiteral("by_row")) != 0;
        rule.flags = rules.Text(QStringLiteral("edit_flags"));
    }
    return *known.insert(mmc, rule);
}

}  // namespace

int RulePosition(const Recordset& rule, int row, int col)
{
    return PositionOfCell(rule.Int(QStringLiteral("by_row")) != 0, row, col);
}

int RuleCharacter(const Recordset& rule, int position)
{
    return FlagCharacter(rule.Text(QStringLiteral("edit_flags")), position);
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

// ---- The rule entry points -----------------------------------------------------------------

void SetCellEditable(std::int16_t mmc, int row, int col)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    if (mmc == 716) {
        grid->SetEditable(FlexGrid::EditKeyboardMouse);
        return;
    }
    if (mmc == 7531) {
        grid->SetEditable(gOldCellValue == GetLangText(kTextNone) ? FlexGrid::EditNone
                                                                  : FlexGrid::EditKeyboardMouse);
        return;
    }
    if (row < grid->FixedRows() || col < grid->FixedCols()) {
        grid->SetEditable(FlexGrid::EditNone);
        return;
    }
    Recordset items = OpenItemRows(mmc);
    // The sheet's first applicable KeyPressEdit row decides: rule character 0 locks the
    // cell. A cell no row applies to is read-only, whatever the cell before it was.
    const EditRule& rule = SheetEditRule(mmc);
    int editable = FlexGrid::EditNone;
    if (rule.found && FlagCharacter(rule.flags, PositionOfCell(rule.byRow, row, col)) > 0)
        editable = FlexGrid::EditKeyboardMouse;
    grid->SetEditable(ApplyEditOverride(mmc, *grid, row, col, editable, items));
}

void FilterEditKey(std::int16_t mmc, int row, int col, int& keyAscii)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    Recordset rules = OpenRuleRows(kKeyPressEdit, mmc);
    // A cell without a rule row takes no key.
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

    if (mmc == 601) {
        grid->SetComboList(StationGroupList(*grid, items, row, col));
        return;
    }
    if (mmc == 999) {
        if (col == 2)
            grid->SetComboList(ItemList(items, 0, 1));
        else if (col == 1)
            grid->SetComboList(CardList(row, SheetGroupIndex()));
        return;
    }

    QString list;
    const int c = RuleCharacter(rule, position);
    const QVariant parameterValue = RuleParameter(rule, position);
    const QString parameter =
        parameterValue.isValid() && !parameterValue.isNull() ? TrimBlanks(parameterValue.toString())
                                                             : QString();
    int first = 0;
    int last = -1;
    switch (c) {
    case 1:
        grid->SetComboList(StationList(mmc, int(ReadLeadingNumber(parameter)), SheetTenantIndex()));
        break;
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

bool ListsValueDomain(std::int16_t mmc, int row, int col)
{
    // The lists BuildCellComboList builds by its own rules whatever the rule character.
    if (mmc == 601 || mmc == 999)
        return false;
    Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), mmc);
    int position = 0;
    if (!FindRuleRow(rules, row, col, true, &position) || RuleCharacter(rules, position) != 1)
        return false;
    // Only a check after the edit judges a station the list leaves out; without one the
    // list's own entries are all the cell takes.
    return AfterEditJudgesValue(mmc, row, col);
}

void BuildBeforeEditList(std::int16_t mmc, int row, int col)
{
    Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), mmc);
    int position = 0;
    if (FindRuleRow(rules, row, col, true, &position))
        BuildCellComboList(mmc, rules, row, col, static_cast<std::uint8_t>(position));
}

void InstallCellRules()
{
    gCellRuleHooks.setCellEditable = SetCellEditable;
    gCellRuleHooks.filterEditKey = FilterEditKey;
    gCellRuleHooks.buildBeforeEditList = BuildBeforeEditList;
    gCellRuleHooks.mmc8455Cell = HandleMmc8455Cell;
    gCellRuleHooks.checkAfterEdit = CheckAfterEdit;
    gCellRuleHooks.listsValueDomain = ListsValueDomain;
}

}  // namespace tlm

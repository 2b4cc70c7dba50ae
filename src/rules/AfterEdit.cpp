#include "rules/AfterEdit.h"

#include "rules/CellRules.h"
#include "rules/NumberRule.h"
#include "rules/RuleChecks.h"
#include "rules/RuleFamilies.h"

#include "core/DialPlan.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/frmChild.h"

#include <QComboBox>

#include <algorithm>
#include <limits>
#include <string_view>

// CheckAfterEdit: the after-edit frame, the rules of a cleared cell, the dispatch of a
// value to the rule of its MMC, and the AfterEdit table step with the MMC rule switch.
//
// The tables below are read top to bottom; the first line that matches the MMC (and the
// cell) is the one used. MMC lists and cell lists are written as "a,b,c-d"; "e-" stands
// for e and every number above it.

namespace tlm {

namespace {

constexpr int kTextNone = 10000;

// ---- Number lists of the tables ------------------------------------------------------------

constexpr bool ReadListNumber(std::string_view list, std::size_t& at, int& number)
{
    const std::size_t begin = at;
    number = 0;
    while (at < list.size() && list[at] >= '0' && list[at] <= '9')
        number = number * 10 + (list[at++] - '0');
    return at > begin;
}

// Whether the list holds n.
constexpr bool ListHolds(std::string_view list, int n)
{
    std::size_t at = 0;
    while (at < list.size()) {
        int first = 0;
        if (!ReadListNumber(list, at, first))
            return false;
        int last = first;
        if (at < list.size() && list[at] == '-') {
            ++at;
            if (!ReadListNumber(list, at, last))
                last = std::numeric_limits<int>::max();
        }
        if (first <= n && n <= last)
            return true;
        if (at < list.size() && list[at] == ',')
            ++at;
    }
    return false;
}

static_assert(ListHolds("1,3-5,9-", 4) && ListHolds("1,3-5,9-", 1000) && !ListHolds("1,3-5,9-", 6)
              && !ListHolds("", 0) && ListHolds("0", 0));

// Which cells of an MMC a line names.
enum class Cells : std::uint8_t {
    Any,
    Columns,         // the columns of the list
    Rows,            // the rows of the list
    ColumnMod3,      // the columns whose number modulo 3 is in the list
    RowsAfterFixed,  // every row after row FixedRows
};

bool CellNamed(Cells cells, std::string_view list, const FlexGrid& grid, int row, int col)
{
    switch (cells) {
    case Cells::Any: return true;
    case Cells::Columns: return ListHolds(list, col);
    case Cells::Rows: return ListHolds(list, row);
    case Cells::ColumnMod3: return col >= 0 && ListHolds(list, col % 3);
    case Cells::RowsAfterFixed: return row > grid.FixedRows();
    }
    return false;
}

QString CellText(const FlexGrid& grid, int row, int col)
{
    return TrimBlanks(grid.TextMatrix(row, col));
}

void SetCellIfInGrid(FlexGrid& grid, int row, int col, const QString& text)
{
    if (row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols())
        grid.SetTextMatrix(row, col, text);
}

// ---- The rules of a cleared cell (its text now "" or text 10000) -----------------------------

enum class When : std::uint8_t {
    Always,
    TextEmpty,           // the cell's trimmed text is "" (text 10000 does not count)
    Column1Filled,       // the trimmed text of column 1 of the row is not ""
    ColumnBeforeFilled,  // the trimmed text of the column before is not ""
    Column2CodeIs4,      // the item code of column 2's trimmed text is 4
};

enum class Effect : std::uint8_t {
    OldValueBack,  // gOldCellValue back into the cell, no message, gCellValid stays true
    Empty,         // columns emptied (below)
    Column2Item0,  // column 2 becomes item 0
    PlanNumber,    // the port's number of tenant `first` in gDialPlanPorts becomes ""
    SlotEmptied,   // the slot of the card layout sheet becomes empty
};

constexpr int kLastColumn = -1;

struct ClearedLine {
    std::string_view mmcs;
    Cells cells;
    std::string_view indexes;
    When when;
    Effect effect;
    // Empty: the columns first..last emptied, counted from Col (relative) or from 0
    // (absolute, kLastColumn standing for Cols - 1).
    int first = 0;
    int last = 0;
    bool absolute = false;
};

// Cells not named keep the cleared value, as do all cells of an MMC not in the table.
constexpr ClearedLine kClearedLines[] = {
    {"100,103,109,110,119-122,206-208,210,218,221,223,300,304,312,314,317,318,324,400-403,"
     "407,410-415,417-419,422,424,427,429,431,433,434,436,505,611,612,701,704,731,737,740,"
     "741,744,746,749,751-753,756,757,802,805,807-812,816,821,822,826,830,852,853,1031,3141,"
     "8071,8511",
     Cells::Any, "", When::Always, Effect::OldValueBack},
    {"102,1021", Cells::Columns, "4,5", When::Column2CodeIs4, Effect::Column2Item0},
    {"102,1021", Cells::Columns, "2", When::Always, Effect::OldValueBack},
    {"115,1151", Cells::Columns, "2", When::Always, Effect::Empty, 1, 1},
    {"115,1151", Cells::ColumnMod3, "1", When::Always, Effect::Empty, 0, 2},
    {"115,1151", Cells::Any, "", When::Always, Effect::OldValueBack},
    {"125,416,506", Cells::Columns, "2", When::Always, Effect::OldValueBack},
    {"209,316,824,8202", Cells::Columns, "3", When::Always, Effect::OldValueBack},
    {"219,511", Cells::Columns, "0", When::Always, Effect::OldValueBack},
    {"224", Cells::Columns, "2", When::TextEmpty, Effect::OldValueBack},
    {"305,319,435,823", Cells::Any, "", When::TextEmpty, Effect::OldValueBack},
    {"306", Cells::Columns, "2", When::Always, Effect::Empty, 1, 1},
    {"425", Cells::Columns, "3-6", When::Always, Effect::OldValueBack},
    {"4251", Cells::Columns, "3-5", When::Always, Effect::OldValueBack},
    {"426", Cells::Columns, "18,19", When::Always, Effect::OldValueBack},
    {"426", Cells::Columns, "7,9,11,13,15,17", When::Always, Effect::Empty, -1, -1},
    {"430", Cells::Columns, "2-5,24-26", When::Always, Effect::OldValueBack},
    {"504", Cells::Columns, "1", When::Always, Effect::OldValueBack},
    {"513,854", Cells::Columns, "1", When::Always, Effect::Empty, 1, 1},
    {"513,854", Cells::Columns, "2", When::Column1Filled, Effect::OldValueBack},
    {"601", Cells::Rows, "3,4,9-11", When::Always, Effect::OldValueBack},
    {"6011", Cells::Rows, "3,4", When::Always, Effect::OldValueBack},
    {"603", Cells::Rows, "2", When::Always, Effect::OldValueBack},
    {"607", Cells::Columns, "6", When::Always, Effect::Empty, 1, 1},
    {"607", Cells::Columns, "15,18", When::Always, Effect::Empty, 1, 1},
    {"607", Cells::Columns, "16,19", When::Always, Effect::Empty, -1, -1},
    {"607", Cells::Columns, "11,12,14,17", When::Always, Effect::OldValueBack},
    {"615,6000", Cells::Rows, "1", When::Always, Effect::OldValueBack},
    {"702,703", Cells::Columns, "1", When::Always, Effect::Empty, 2, kLastColumn, true},
    {"702,703", Cells::Any, "", When::Always, Effect::OldValueBack},
    {"707", Cells::Columns, "1", When::Always, Effect::Empty, 1, 1},
    {"707", Cells::Columns, "2", When::Column1Filled, Effect::OldValueBack},
    {"710", Cells::Columns, "1", When::Always, Effect::Empty, 1, 2},
    {"710", Cells::Columns, "3", When::Column1Filled, Effect::OldValueBack},
    {"711", Cells::ColumnMod3, "1", When::Always, Effect::Empty, 1, 1},
    {"711", Cells::ColumnMod3, "2", When::ColumnBeforeFilled, Effect::OldValueBack},
    {"714", Cells::Columns, "3,5,7,9,11,13", When::Always, Effect::Empty, -1, -1},
    {"7141", Cells::Columns, "5", When::Always, Effect::OldValueBack},
    {"722,723,728,730", Cells::Columns, "1", When::Always, Effect::Empty, 1, 1},
    {"724", Cells::Columns, "5", When::Always, Effect::PlanNumber, 1},
    {"724", Cells::Columns, "6", When::Always, Effect::PlanNumber, 2},
    {"726", Cells::Rows, "1-5", When::Always, Effect::OldValueBack},
    {"732", Cells::Columns, "1,2", When::Always, Effect::Empty, 2, 3, true},
    {"733", Cells::Columns, "10,13,16,19", When::Always, Effect::Empty, 0, 1},
    {"733", Cells::Columns, "22", When::Always, Effect::OldValueBack},
    {"743", Cells::Columns, "4", When::Always, Effect::OldValueBack},
    {"760", Cells::Columns, "1", When::Always, Effect::Empty, 2, 9, true},
    {"760", Cells::Columns, "2-9", When::Always, Effect::OldValueBack},
    {"761,997,2101", Cells::Columns, "1", When::Always, Effect::OldValueBack},
    {"804", Cells::Columns, "0-5,7,9-", When::Always, Effect::OldValueBack},
    {"831", Cells::Columns, "17", When::Always, Effect::OldValueBack},
    {"8301", Cells::Rows, "4", When::Always, Effect::OldValueBack},
    {"8311", Cells::Columns, "7,8", When::Always, Effect::OldValueBack},
    {"8321", Cells::Columns, "1,9", When::Always, Effect::OldValueBack},
    {"834", Cells::Rows, "1,2,4-9,16-20", When::Always, Effect::OldValueBack},
    {"8341", Cells::Rows, "2-7,9,11-14", When::Always, Effect::OldValueBack},
    {"835", Cells::Rows, "1-5,10", When::Always, Effect::OldValueBack},
    {"8351", Cells::Rows, "1-5,9,16,17,19", When::Always, Effect::OldValueBack},
    {"836", Cells::Rows, "2,3,10-13", When::Always, Effect::OldValueBack},
    {"8361,8362", Cells::Rows, "1-4,11-14,16", When::Always, Effect::OldValueBack},
    {"839", Cells::Columns, "4,5", When::Always, Effect::OldValueBack},
    {"840", Cells::Columns, "6,7", When::Always, Effect::OldValueBack},
    {"841", Cells::Rows, "12,18-20,36,37,39", When::Always, Effect::OldValueBack},
    {"999", Cells::Any, "", When::Always, Effect::SlotEmptied},
};

bool ClearedConditionHolds(When when, RuleCell& cell)
{
    const FlexGrid& grid = *cell.grid;
    switch (when) {
    case When::Always: return true;
    case When::TextEmpty: return CellText(grid, cell.row, cell.col).isEmpty();
    case When::Column1Filled: return !CellText(grid, cell.row, 1).isEmpty();
    case When::ColumnBeforeFilled:
        return cell.col >= 1 && !CellText(grid, cell.row, cell.col - 1).isEmpty();
    case When::Column2CodeIs4:
        return cell.items && GetIdByText(*cell.items, CellText(grid, cell.row, 2)) == 4;
    }
    return false;
}

// The card layout sheet: the slot of the edited row in the cabinet shown loses its card
// and the ports of the slot their devices. A slot without a port group is left alone.
void EmptySlot(RuleCell& cell)
{
    if (!cell.ports)
        return;
    const int cabinet = cell.group;
    const int slot = cell.row - 1;
    const bool found = cell.ports->FindFirst([cabinet, slot](const Recordset& rs) {
        return rs.Int(QStringLiteral("cabinet"), -1) == cabinet
               && rs.Int(QStringLiteral("slot"), -1) == slot;
    });
    if (!found)
        return;
    cell.grid->SetTextMatrix(cell.row, cell.col, QString());
    if (cabinet >= 0 && cabinet < kCabinets && slot >= 0 && slot < kSlotsPerCabinet)
        gSlotCards[cabinet][slot] = kNoCard;
    const qint64 start = cell.ports->Int(QStringLiteral("start"), 0);
    const qint64 end = cell.ports->Int(QStringLiteral("end"), -1);
    for (qint64 port = std::max<qint64>(start, 0); port <= end && port < kPorts; ++port)
        gPortDevices[std::size_t(port)] = kNoDevice;
}

void ApplyClearedLine(const ClearedLine& line, RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    switch (line.effect) {
    case Effect::OldValueBack:
        grid.SetTextMatrix(cell.row, cell.col, gOldCellValue);
        break;
    case Effect::Empty: {
        const int first = line.absolute ? line.first : cell.col + line.first;
        const int last = line.absolute ? (line.last == kLastColumn ? grid.Cols() - 1 : line.last)
                                       : cell.col + line.last;
        for (int c = first; c <= last; ++c)
            SetCellIfInGrid(grid, cell.row, c, QString());
        break;
    }
    case Effect::Column2Item0:
        SetCellIfInGrid(grid, cell.row, 2, cell.items ? GetTextById(*cell.items, 0) : QString());
        break;
    case Effect::PlanNumber: {
        const std::int32_t port = CellWholeNumber(grid.TextMatrix(cell.row, 0));
        if (port >= 0 && port < gDialPlanPorts.size())
            (line.first == 1 ? gDialPlanPorts[port].tenant1_no : gDialPlanPorts[port].tenant2_no)
                .clear();
        break;
    }
    case Effect::SlotEmptied:
        EmptySlot(cell);
        break;
    }
}

void RunClearedCellRules(RuleCell& cell)
{
    for (const ClearedLine& line : kClearedLines) {
        if (!ListHolds(line.mmcs, cell.mmc)
            || !CellNamed(line.cells, line.indexes, *cell.grid, cell.row, cell.col)
            || !ClearedConditionHolds(line.when, cell))
            continue;
        ApplyClearedLine(line, cell);
        return;
    }
}

// ---- The dispatch of a value --------------------------------------------------------------

using Rule = void (*)(RuleCell&);

void HandToEntryChecks(RuleCell& cell)
{
    CheckFeatureEntry(cell.mmc, cell.row, cell.col, cell.value);
}

void RunDialPlanNumber(RuleCell& cell)
{
    CheckDialPlanNumber(cell.row, cell.col);
}

void RunTableStep(RuleCell& cell);

struct DispatchLine {
    std::string_view mmcs;
    Cells cells;
    std::string_view indexes;
    Rule rule;
    // The other cells of the MMC go on to the table step instead of ending the run.
    bool othersToTableStep = false;
};

// Each MMC has one line; an MMC without a line goes to the table step.
constexpr DispatchLine kDispatchLines[] = {
    {"101", Cells::Any, "", RunStationTrunkPortRules},
    {"222", Cells::Columns, "2", RunDestinationCodeTextRules},
    {"411", Cells::Columns, "2", RunStationTrunkPortRules},
    {"426", Cells::Columns, "4,5,7,9,11,13,15,17", RunDestinationCodeTextRules},
    {"118,501,607,722,723,732,733,759,6011", Cells::Any, "", HandToEntryChecks},
    {"601", Cells::Rows, "3,32-", RunGroupEntryRules, true},
    {"603", Cells::RowsAfterFixed, "", RunGroupEntryRules},
    {"606", Cells::Any, "", RunGroupEntryRules},
    {"608,609,611,612", Cells::Any, "", RunGroupZoneMemberRules},
    {"614", Cells::Any, "", RunGroupEntryRules},
    {"615", Cells::Rows, "2-", RunGroupZoneMemberRules},
    {"702,703,709,7091,7092", Cells::Columns, "1", RunCodeEntryListRules},
    {"708", Cells::Columns, "1", RunDestinationCodeTextRules},
    {"714", Cells::Columns, "1,3,5,7,9,11,13,14,17,18", RunDestinationCodeTextRules},
    {"715", Cells::Any, "", RunDestinationCodeTextRules},
    {"718", Cells::Columns, "1,2", RunDestinationCodeTextRules},
    {"724", Cells::Any, "", RunDialPlanNumber},
    {"760,801,804,805,824,826", Cells::Any, "", RunSystemTableRules},
    {"829,834,836,838,8201,8202,8301,8311", Cells::Any, "", RunNetworkSettingRules},
    {"848,8480", Cells::Columns, "2", RunAddressPortRules, true},
    {"853", Cells::Any, "", RunBlockCopyRule},
    {"999", Cells::Any, "", RunCardLayoutRule},
};

void DispatchValue(RuleCell& cell)
{
    for (const DispatchLine& line : kDispatchLines) {
        if (!ListHolds(line.mmcs, cell.mmc))
            continue;
        if (CellNamed(line.cells, line.indexes, *cell.grid, cell.row, cell.col))
            line.rule(cell);
        else if (line.othersToTableStep)
            RunTableStep(cell);
        return;
    }
    RunTableStep(cell);
}

// ---- The AfterEdit table step and the MMC rule switch ----------------------------------------

AfterEditRange gTableStepRange;

// The parameter text of a rule position (check_param_0 for position 1), as stored (a range
// is read by character positions); "" when the row has no such column or it is Null.
QString RuleParameterText(const Recordset& rule, int position)
{
    const int index = position + 2;
    const int last = rule.FieldIndex(QStringLiteral("country")) - 1;
    if (position < 1 || index > last)
        return {};
    return rule.Text(index);
}

void RefuseTooShort(RuleCell& cell, const QString& parameter)
{
    ShowMessageBox(QMessageBox::Critical,
                   GetLangText(2033) + QLatin1Char(' ') + parameter + QLatin1Char(' ')
                       + GetLangText(2034),
                   GetLangText(2024));
    RefuseCell(*cell.grid, cell.row, cell.col);
}

// The question whether to keep the first `parameter` characters; spaced puts blanks
// around the number. True when the cell was cut, false when it was refused.
bool AskCut(RuleCell& cell, const QString& parameter, int limit, bool spaced)
{
    const QString blank = spaced ? QStringLiteral(" ") : QString();
    const QString prompt = GetLangText(2392) + blank + parameter + blank + GetLangText(2393)
                           + QStringLiteral("\r\n") + GetLangText(2394);
    if (ShowMessageBox(QMessageBox::Question, prompt, QString(), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        cell.grid->SetTextMatrix(cell.row, cell.col,
                                 FirstCharacters(cell.grid->TextMatrix(cell.row, cell.col), std::max(limit, 0)));
        return true;
    }
    RefuseCell(*cell.grid, cell.row, cell.col);
    return false;
}

std::int16_t ToInt16(std::int32_t value)
{
    return std::int16_t(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

void RunGenericCheck(RuleCell& cell, int character, const QString& stored)
{
    const QString cellText = cell.grid->TextMatrix(cell.row, cell.col);
    const int length = CharacterCount(cellText);
    const QString parameter = TrimBlanks(stored);
    const std::int32_t limit = CellWholeNumber(parameter);
    switch (character) {
    case 1:
        CheckLineTypeValue(ToInt16(limit), cell.value);
        break;
    case 2:
        gTableStepRange.lower = ToInt16(CellWholeNumber(stored.mid(0, 4)));
        gTableStepRange.upper = CellWholeNumber(stored.mid(4, 4));
        CheckValueRange(gTableStepRange.lower, gTableStepRange.upper, CellWholeNumber(cell.value));
        break;
    case 3:
        if (length < limit)
            RefuseTooShort(cell, parameter);
        break;
    case 5:
        if (length > limit && AskCut(cell, parameter, limit, true))
            cell.value = TrimBlanks(cell.grid->TextMatrix(cell.row, cell.col));
        break;
    case 6:
        if (length < limit)
            RefuseTooShort(cell, parameter);
        else if (length > limit)
            AskCut(cell, parameter, limit, false);  // the MMC rule still sees the typed value
        break;
    case 7:
        CheckPartnerRow(cell.mmc, TrimBlanks(cellText), cell.row, cell.col);
        break;
    default:
        break;  // 4, 8, 9: no check
    }
}

enum class SwitchWhen : std::uint8_t {
    Always,          // whatever gCellValid holds
    WhileValid,      // only while gCellValid is true
    NotCountry13,    // not when gCountryId is 13
};

struct SwitchLine {
    std::string_view mmcs;
    Rule rule;
    SwitchWhen when = SwitchWhen::Always;
};

// The rules some MMCs have after the generic check; an MMC not here has none.
constexpr SwitchLine kSwitchLines[] = {
    {"102,112,115", RunStationSettingRules},
    {"217,303", RunPairingMemberRules},
    {"1151", RunProgramMessageRules},
    {"306,316", RunStationTrunkPortRules},
    {"420", RunStationTrunkPortRules},
    {"430", RunStationTrunkPortRules},
    {"512", RunCodeEntryListRules},
    {"601", RunGroupZoneMemberRules},
    {"604,605", RunGroupZoneMemberRules},
    {"707,710,711", RunCodeEntryListRules},
    {"7141", HandToEntryChecks, SwitchWhen::WhileValid},
    {"761", RunStationTrunkPortRules, SwitchWhen::NotCountry13},
    {"807,8071", RunStationTrunkPortRules},
    {"8341,8361,8362,837,8370,8371,8373,8374,8375", RunAddressPortRules},
    {"8372,315,840,841,846,8450,8451,852", HandToEntryChecks},
    {"854", RunStationTrunkPortRules},
};

void RunRuleSwitch(RuleCell& cell)
{
    for (const SwitchLine& line : kSwitchLines) {
        if (!ListHolds(line.mmcs, cell.mmc))
            continue;
        if ((line.when == SwitchWhen::WhileValid && !gCellValid)
            || (line.when == SwitchWhen::NotCountry13 && gCountryId == 13))
            return;
        line.rule(cell);
        return;
    }
}

void RunTableStep(RuleCell& cell)
{
    gTableStepRange = {};
    Recordset rules = OpenRuleRows(QStringLiteral("AfterEdit"), cell.mmc);
    int position = 0;
    if (FindRuleRow(rules, cell.row, cell.col, true, &position)) {
        RunGenericCheck(cell, RuleCharacter(rules, position), RuleParameterText(rules, position));
    } else if (!(cell.mmc == 430 && (cell.col == 25 || cell.col == 26))) {
        return;  // no rule for the cell: no check and no MMC rule
    }
    RunRuleSwitch(cell);
}

// The SIP sheet (8370-8375) is one sheet whatever number opened it; each of its groups
// has the rule rows of 8370 + the group index.
std::int16_t RulesOfGroup(std::int16_t mmc)
{
    if (mmc < 8370 || mmc > 8375)
        return mmc;
    const int group = SheetGroupIndex();
    return group >= 0 && group <= 5 ? std::int16_t(8370 + group) : mmc;
}

}  // namespace

bool AfterEditJudgesValue(std::int16_t mmc, int row, int col)
{
    const frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    const std::int16_t rules = RulesOfGroup(mmc);
    for (const DispatchLine& line : kDispatchLines) {
        if (!ListHolds(line.mmcs, rules))
            continue;
        if (CellNamed(line.cells, line.indexes, *sheet->grdForm, row, col))
            return true;
        if (!line.othersToTableStep)
            return false;
        break;
    }
    Recordset table = OpenRuleRows(QStringLiteral("AfterEdit"), rules);
    int position = 0;
    return FindRuleRow(table, row, col, true, &position) && RuleCharacter(table, position) == 1;
}

AfterEditRange AfterEditRangeBounds()
{
    return gTableStepRange;
}

void CheckAfterEdit(std::int16_t mmc, int row, int col)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    gTableStepRange = {};

    RuleCell cell;
    cell.mmc = RulesOfGroup(mmc);
    cell.row = row;
    cell.col = col;
    cell.tenant = SheetTenantIndex();
    cell.group = SheetGroupIndex();
    Recordset items = OpenItemRows(mmc);
    // The port groups of the system family; a kind without a family has none.
    Recordset ports = gSheetInfoDb.OpenTable(QStringLiteral("port_info"), QStringLiteral("syskind = ?"),
                                             {qlonglong(DialPlanFamily(gSystemKind))});
    cell.items = &items;
    cell.ports = &ports;
    cell.grid = sheet->grdForm;

    const QString text = CellText(*cell.grid, row, col);
    if (text.isEmpty() || text == GetLangText(kTextNone)) {
        RunClearedCellRules(cell);
        return;
    }
    cell.value = text;
    DispatchValue(cell);
}

}  // namespace tlm

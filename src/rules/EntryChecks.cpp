#include "rules/RuleFamilies.h"

#include "rules/CellRules.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/RuleChecks.h"
#include "sheet/frmChild.h"

#include <QComboBox>

// CheckFeatureEntry: the entry checks by MMC. The table below gives each MMC (and, where
// the rule depends on it, each column) its entry rule; an MMC not in it has none.

namespace tlm {

namespace {

using EntryRule = void (*)(RuleCell&);

constexpr int kAnyColumn = -1;

struct EntryLine {
    std::int16_t mmc;
    int col;  // kAnyColumn: every column
    EntryRule rule;
};

// MMC 8372 ("SVR Option" of the SIP sheet): rows 1, 2, 5 and 6 hold an option code, shown as
// an item text of the row's block of five ids; a text of no item of the block is refused, and
// the block's texts offered instead. The other rows are the address cells.
void CheckServerOptionEntry(RuleCell& cell)
{
    int first = -1;
    switch (cell.row) {
    case 1: first = 0; break;
    case 2: first = 5; break;
    case 5: first = 10; break;
    case 6: first = 15; break;
    default:
        CheckAddressEntry(cell);
        return;
    }
    if (!cell.items || !cell.grid)
        return;
    QStringList texts;
    for (int id = first; id < first + 5; ++id) {
        const QString text = GetTextById(*cell.items, id);
        if (!text.isEmpty())
            texts << text;
    }
    if (texts.contains(TrimBlanks(cell.value)))
        return;
    cell.value = PickCellValue(*cell.grid, cell.row, cell.col, texts);
}

constexpr EntryLine kEntryLines[] = {
    {118, kAnyColumn, CheckConferenceTimerEntry},
    {315, kAnyColumn, CheckConferenceTimerEntry},
    {501, kAnyColumn, CheckConferenceTimerEntry},
    {607, kAnyColumn, CheckConferenceTimerEntry},
    {722, 1, CheckKeyFeatureEntry},
    {722, 2, CheckKeyArgumentEntry},
    {723, 1, CheckKeyFeatureEntry},
    {723, 2, CheckKeyArgumentEntry},
    {732, kAnyColumn, CheckCodePlanEntry},
    {733, kAnyColumn, CheckCodePlanEntry},
    {759, kAnyColumn, CheckCodePlanEntry},
    {7141, kAnyColumn, CheckCodePlanEntry},
    {840, kAnyColumn, CheckAddressEntry},
    {841, kAnyColumn, CheckAddressEntry},
    {846, kAnyColumn, CheckAddressEntry},
    {8372, kAnyColumn, CheckServerOptionEntry},
    {8450, kAnyColumn, CheckAddressEntry},
    {8451, kAnyColumn, CheckAddressEntry},
    {852, kAnyColumn, CheckGroupPartnerEntry},
    {6011, kAnyColumn, CheckGroupPartnerEntry},
};

EntryRule FindEntryRule(std::int16_t mmc, int col)
{
    for (const EntryLine& line : kEntryLines) {
        if (line.mmc == mmc && (line.col == kAnyColumn || line.col == col))
            return line.rule;
    }
    return nullptr;
}

}  // namespace

void CheckFeatureEntry(std::int16_t mmc, int row, int col, QString& value)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    RuleCell cell;
    cell.mmc = mmc;
    cell.row = row;
    cell.col = col;
    cell.value = value;
    cell.tenant = SheetTenantIndex();
    cell.group = SheetGroupIndex();
    // The item rows are opened whatever the MMC, and closed when the call ends.
    Recordset items = OpenItemRows(mmc);
    cell.items = &items;
    cell.grid = sheet->grdForm;
    if (const EntryRule rule = FindEntryRule(mmc, col))
        rule(cell);
    value = cell.value;
}

}  // namespace tlm

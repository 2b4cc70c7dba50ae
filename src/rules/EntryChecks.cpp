#include "rules/RuleFamilies.h"

#include "rules/CellRules.h"

#include "core/mduLogic.h"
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
    {8372, kAnyColumn, CheckAddressEntry},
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

#include "rules/CellRules.h"

#include "rules/KeyArgumentRule.h"
#include "rules/NumberRule.h"
#include "rules/RuleFamilies.h"

// CheckAfterEdit: the after-edit frame and its dispatch by MMC.

namespace tlm {

void CheckAfterEdit(std::int16_t mmc, int row, int col)
{
    if (mmc == 724) {
        CheckDialPlanNumber(row, col);
        return;
    }
    if (mmc == 722 || mmc == 723) {
        CheckKeyArgument(row, col);
        return;
    }
    // Every edit stands for now: the per-MMC checks (ranges, lengths, addresses,
    // dependent cells, duplicates, the value domains) and the generic AfterEdit table step
    // join here with the work on their ranges.
    (void)mmc;
    (void)row;
    (void)col;
}

}  // namespace tlm

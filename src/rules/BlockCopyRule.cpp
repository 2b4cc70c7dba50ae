#include "rules/RuleFamilies.h"

// The block copy of the MMC 853 sheet.
// Until its rules are built every value stands.

namespace tlm {

void RunBlockCopyRule(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

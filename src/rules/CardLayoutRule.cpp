#include "rules/RuleFamilies.h"

// The card layout of the MMC 999 sheet.
// Until its rules are built every value stands.

namespace tlm {

void RunCardLayoutRule(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

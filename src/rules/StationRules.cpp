#include "rules/RuleFamilies.h"

// Station setting rules (102, 112, 115).
// Until its rules are built every value stands.

namespace tlm {

void RunStationSettingRules(RuleCell& cell)
{
    (void)cell;
}

}  // namespace tlm

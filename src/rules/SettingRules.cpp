#include "rules/RuleFamilies.h"

// System and table setting cells; station, trunk and port settings.
// Until its rules are built every value stands.

namespace tlm {

void RunSystemTableRules(RuleCell& cell)
{
    (void)cell;
}

void RunStationTrunkPortRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

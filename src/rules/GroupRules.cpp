#include "rules/RuleFamilies.h"

// Group types, group entries and allocation; groups, zones and members.
// Until its rules are built every value stands.

namespace tlm {

void RunGroupEntryRules(RuleCell& cell)
{
    (void)cell;
}

void RunGroupZoneMemberRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

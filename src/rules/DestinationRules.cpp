#include "rules/RuleFamilies.h"

// Destinations, codes and texts; code and entry lists.
// Until its rules are built every value stands.

namespace tlm {

void RunDestinationCodeTextRules(RuleCell& cell)
{
    (void)cell;
}

void RunCodeEntryListRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

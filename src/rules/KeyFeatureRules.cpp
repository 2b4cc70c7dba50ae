#include "rules/RuleFamilies.h"

// The key feature names and key arguments of the key programming sheets.
// Until its rules are built every value stands.

namespace tlm {

void CheckKeyFeatureEntry(RuleCell& cell)
{
    (void)cell;
}

void CheckKeyArgumentEntry(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

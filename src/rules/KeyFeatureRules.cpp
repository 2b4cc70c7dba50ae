#include "rules/RuleFamilies.h"

#include "rules/KeyArgumentRule.h"

// The key feature names and key arguments of the key programming sheets.
// Until its rules are built only the arguments of One Touch Dial keys are checked.

namespace tlm {

void CheckKeyFeatureEntry(RuleCell& cell)
{
    (void)cell;
}

void CheckKeyArgumentEntry(RuleCell& cell)
{
    CheckKeyArgument(cell.row, cell.col);
}


}  // namespace tlm

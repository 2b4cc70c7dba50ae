#include "rules/RuleFamilies.h"

// Program message cells (1151).
// Until its rules are built every value stands.

namespace tlm {

void RunProgramMessageRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

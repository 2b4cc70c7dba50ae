#include "rules/RuleFamilies.h"

// Pairing and member rules (217, 303).
// Until its rules are built every value stands.

namespace tlm {

void RunPairingMemberRules(RuleCell& cell)
{
    (void)cell;
}

}  // namespace tlm

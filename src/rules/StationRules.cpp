#include "rules/RuleFamilies.h"

// Station setting rules (102, 112, 115); pairing and member rules (217, 303).
// Until its rules are built every value stands.

namespace tlm {

void RunStationSettingRules(RuleCell& cell)
{
    (void)cell;
}

void RunPairingMemberRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

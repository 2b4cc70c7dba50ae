#include "rules/RuleFamilies.h"

// Twelve-digit address cells, the wireless and voice-over-IP entries, the address and network setting cells and the port-number cells.
// Until its rules are built every value stands.

namespace tlm {

void CheckAddressEntry(RuleCell& cell)
{
    (void)cell;
}

void RunNetworkSettingRules(RuleCell& cell)
{
    (void)cell;
}

void RunAddressPortRules(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

#include "rules/RuleFamilies.h"

// Conference, partner, timer and destination entries; the code and plan tables; station group members and partner codes.
// Until its rules are built every value stands.

namespace tlm {

void CheckConferenceTimerEntry(RuleCell& cell)
{
    (void)cell;
}

void CheckCodePlanEntry(RuleCell& cell)
{
    (void)cell;
}

void CheckGroupPartnerEntry(RuleCell& cell)
{
    (void)cell;
}


}  // namespace tlm

#include "rules/RuleFamilies.h"

// CheckFeatureEntry: the entry checks by MMC.

namespace tlm {

void CheckFeatureEntry(std::int16_t mmc, int row, int col, QString& value)
{
    (void)mmc;
    (void)row;
    (void)col;
    (void)value;
}

}  // namespace tlm

#pragma once
// What the AfterEdit table step of CheckAfterEdit leaves to the MMC rules that run after it
// in the same after-edit run.

#include <cstdint>

namespace tlm {

// The bounds of the range rule (rule character 2) that the AfterEdit table step applied to
// the cell of the current run; both 0 when the cell had no range rule. Valid from the
// table step to the end of the run.
struct AfterEditRange {
    std::int16_t lower = 0;
    std::int32_t upper = 0;
};
AfterEditRange AfterEditRangeBounds();

// Whether the checks after an edit judge a value of the cell of the sheet in front: an MMC
// rule of its own, or the AfterEdit table's domain check (rule character 1). A cell with
// neither takes whatever its editor puts in it.
bool AfterEditJudgesValue(std::int16_t mmc, int row, int col);

}  // namespace tlm

#pragma once
// The list of the MMC ranges built so far: one call of each range's RegisterMmc<range>(),
// which puts the range's loader and saver, print-file writer(s) and preview formatter (and
// the steps its sheets plug into the sheet frame) in place, after the cell rules that the
// ranges' own checks join. The program calls it once at its start, and so does every test
// program.

namespace tlm {

// Registers every range of the list. Runs once; later calls do nothing.
void RegisterMmcRanges();

}  // namespace tlm

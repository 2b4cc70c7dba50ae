#pragma once
// The preview of every sheet of MMC 600-699, 6000, 6011 and 6031: the lines each sheet's
// grid copy gives. The layouts of 600-609 and the sub-tables are in Preview600.cpp, those of
// 610-616 with their sheets (mmc/610); 602, 613 and 617-699 give a document without lines.

#include <cstdint>

namespace tlm {

struct PrintPreview;

// The preview lines of the MMC from the grid copy of the form (and, for 606 and 614, its
// group selector).
void PrintDataOfMmc_600(PrintPreview& form, std::int16_t& mmc);

}  // namespace tlm

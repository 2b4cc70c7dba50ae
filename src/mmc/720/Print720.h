#pragma once
// Print file and print preview of MMC 720-739 and 7261.
//
// PrintFileMmc720 writes MMC 722-729 and 7261 into the open print file (PrintFile.h),
// reading the customer tables straight from gCustomerDb. A failing step ends the section
// of the MMC; what was written stays.
//
// PrintDataOfMmc_720 lays out the grid copy of a preview (PrintPreview.h) as text lines:
// the pages of MMC 722-737 and 7261; 720, 721, 731, 738 and 739 have none.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// rows: every row of the MMC's table (at least one); mmc: the MMC number.
void PrintFileMmc720(Recordset& rows, std::int16_t& mmc);

void PrintDataOfMmc_720(PrintPreview& form, std::int16_t& mmc);

}  // namespace tlm

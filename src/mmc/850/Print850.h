#pragma once
// Print file and print preview of MMC 850-999.
//
// PrintFileMmc850 writes MMC 850-899 and 8511 into the open print file (PrintFile.h),
// reading the customer tables straight from gCustomerDb.
//
// PrintDataOfMmc_850 lays out the grid copy of a preview (PrintPreview.h) as text lines for
// MMC 850-999 and every MMC no other range's formatter takes.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// rows: every row of the MMC's table (at least one); mmc: the MMC number.
void PrintFileMmc850(Recordset& rows, std::int16_t& mmc);

void PrintDataOfMmc_850(PrintPreview& form, std::int16_t& mmc);

}  // namespace tlm

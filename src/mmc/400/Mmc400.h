#pragma once
// MMC 400-409: the trunk-port sheets, and the preview of every sheet of 400-437, 4251 and
// 4261.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Options400.cpp       400-405  coded options per trunk port, and trunk names
//   Destinations406.cpp  406-408  destinations per trunk port, and the trunk list
//   Summary409.cpp       409      the read-only summary of the trunks the system reports
//   Print400.cpp         the print file of 400-408 (407 and 409 write nothing)
//   Preview400.cpp       the preview lines of 400-437, 4251 and 4261
// The sheets of 410-419 are in mmc/410.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// Fills the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs hold the MMC's
// item and default rows). Nothing for an MMC outside 400-409.
void LoadSheetMmc400(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write or a cell that can't be stored. 409 is never written.
bool SaveSheetMmc400(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 400-409; rows: every row of the MMC's table (at least one).
void PrintFileMmc400(Recordset& rows, std::int16_t& mmc);
// The preview lines of 400-437, 4251 and 4261 from the grid copy of the form.
void PrintDataOfMmc_400(PrintPreview& form, std::int16_t& mmc);

// Registers the range's loader, saver, print-file writer and the preview formatter.
// Called from the range list (mmc/RangeList.h).
void RegisterMmc400();

}  // namespace tlm

#pragma once
// MMC 420-437 with 4251, 4261 and 4331: the digital trunk sheets.
//
// The procedures of the range hand each MMC to the code of its sheet family:
//   Tenant420.cpp        420, 428        records per tenant
//   PortValues421.cpp    421, 422, 434-437  one record a listed port (edit or add by port)
//   Cards424.cpp         424, 429, 431   a row an installed card; 432 display only
//   PairSettings425.cpp  425, 4251, 430  coded settings of the pairs (device 24, 32) and ports (30)
//   Entries426.cpp       426, 4261       one entry of every pair
//   PairType427.cpp      427             the device type of each pair (724 and 9991)
//   Bits4331.cpp         4331            the 200 x 200 bit map
// Each family writes its own print-file lines (PrintFileMmc420 hands the MMC on).
// 423 and 438-499 have no sheet of their own: nothing is read or written for them; 433 is
// served by the 300 range; 4331's print-file text is the 900 writer's (title only). The preview is
// PrintDataOfMmc_400 (mmc/400).

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fill the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs hold the MMC's
// item and default rows): LoadSheetMmc420 for 420-429, 4251 and 4261, LoadSheetMmc430 for
// 430-499 and 4331.
void LoadSheetMmc420(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadSheetMmc430(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Write the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows); false on
// the first failed write or a cell that can't be stored, so the frame rolls the save back.
bool SaveSheetMmc420(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc430(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 420-499, 4251 and 4261; rows: every row of the MMC's table (at
// least one).
void PrintFileMmc420(Recordset& rows, std::int16_t& mmc);

// Registers the loaders and savers of the 420 and 430 ranges and the print-file writer.
// Called from the range list (mmc/RangeList.h).
void RegisterMmc420();

}  // namespace tlm

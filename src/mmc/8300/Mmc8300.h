#pragma once
// The voice-over-IP sheets: IP addresses (8301), the settings of each VoIP card (8311), the
// "Out" and "In" lists (8321), the settings records (8341, 8361, 8362), the gateway codec
// settings in three blocks (8351) and the SIP settings of table 837 in five groups (8370 to
// 8375, one sheet).
//
//   Addresses8301.cpp   8301
//   Cards8311.cpp       8311
//   Lists8321.cpp       8321
//   Settings8341.cpp    8341
//   Codec8351.cpp       8351
//   Settings8361.cpp    8361 and 8362 (one row layout, two stores)
//   Sip837.cpp          8370-8375
//   Print8300.cpp       the print-file sections of 8311, 8321, 8341, 8351 and 8361
// Dotted addresses, 16-bit pairs and character runs are the forms of sheet/ValueForms.h.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front from gCustomerDb (gLoadItemRs, gLoadDefaultRs: the MMC's rows).
void LoadSheetMmc8300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs, gSaveDefaultRs: the MMC's rows);
// false on the first failed write or a cell that can't be stored.
bool SaveSheetMmc8300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 8311, 8321, 8341, 8351 and 8361; rows: every row of the MMC's
// table.
void PrintFileMmc8300(Recordset& rows, std::int16_t& mmc);

// Registers the range's loader and saver (8301-8375) and its print-file writer. Called from
// the range list (mmc/RangeList.h).
void RegisterMmc8300();

}  // namespace tlm

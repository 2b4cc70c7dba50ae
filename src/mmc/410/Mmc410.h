#pragma once
// MMC 410-419: the trunk-port option sheets.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Options410.cpp  410-415  coded options per trunk port; 411 a line kind and its sub-value
//   Ports416.cpp    416-419  ring options (with the card ports and the ports of 411),
//                            two options, numbered options and a priority
//   Print410.cpp    the print file of 410-419 (417 writes nothing)
// Their preview is PrintDataOfMmc_400 (mmc/400).

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs hold the MMC's
// item and default rows). Nothing for an MMC outside 410-419.
void LoadSheetMmc410(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write or a cell that can't be stored.
bool SaveSheetMmc410(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 410-419; rows: every row of the MMC's table (at least one).
void PrintFileMmc410(Recordset& rows, std::int16_t& mmc);

// Registers the range's loader, saver and print-file writer. Called from the range list
// (mmc/RangeList.h).
void RegisterMmc410();

}  // namespace tlm

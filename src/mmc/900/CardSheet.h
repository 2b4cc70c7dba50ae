#pragma once
// MMC 999: the card configuration sheet. The slot grid holds the card typed into each
// slot, the port grid the device of each port of the slot in focus. Tables 999 (slots)
// and 9991 (ports) keep them in the customer database.
//
//   CardMaps.cpp    the slot card and port device maps (gSlotCards, gPortDevices)
//   CardLoad.cpp    LoadCardSheet
//   CardSave.cpp    SaveCardSheet
//   CardPrint.cpp   PrintFileCardSheet

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

void LoadCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// False when a write failed; the customer tables are then as they were.
bool SaveCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Writes MMC 999 into the open print file. rows: every row of table 999 (at least one).
// False when a step failed; what was written stays.
bool PrintFileCardSheet(Recordset& rows, std::int16_t& mmc);

// The set-up and command steps the sheet plugs into the sheet frame.
void InstallCardSheetSteps();

}  // namespace tlm

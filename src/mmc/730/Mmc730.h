#pragma once
// MMC 730-737 and 7361: digit entries (730), card positions (731), destination tables
// (732), plan tables (733), member tables (734), station values (735), the numbers of the
// cards of card type 5 and of their ports (736, 7361) and card gains (737). 738 and 739
// have no sheet: their numbers reach the procedures and do nothing. The preview pages of
// 730-737 are those of the 720 range (mmc/720/Preview720.cpp).
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Digits730.cpp         730     Destinations732.cpp  732     Members734.cpp  734
//   CardPositions731.cpp  731     Plans733.cpp         733     Stations735.cpp 735
//   CardPorts736.cpp      736, 7361                            Gains737.cpp    737
//   Shared730.cpp         what they share, and the destination codec of 732 and 733

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs hold the MMC's
// item and default rows).
void LoadSheetMmc730(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write or a cell that can't be stored.
bool SaveSheetMmc730(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 730-739; rows: every row of the MMC's table (at least one).
// 731, 738 and 739 write no lines.
void PrintFileMmc730(Recordset& rows, std::int16_t& mmc);

// Registers the range's loader, saver and print-file writer. Called from the range list
// (mmc/RangeList.h).
void RegisterMmc730();

}  // namespace tlm

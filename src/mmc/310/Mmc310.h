#pragma once
// MMC 310-399 (314 aside), 3121 and 3141: the per-port sheets of the 310 range. Their
// preview is the 300 range's formatter (mmc/300/Mmc300.h).
//
// The procedures of the range hand each MMC to the code of its sheet family:
//   Settings310.cpp  310, 312, 317, 318, 319, 320  one value (or three) a port
//   Entries321.cpp   321                            short texts a port, one a column
//   Pairs315.cpp     315, 316                       a station pair; a target station a port
//   CardPorts324.cpp 324                            the ports of one card
//   sheet/EntryBitMaps.cpp  3141                    an entry's bit map (shared with 3041)
// 311, 313, 322, 323, 3121 and any other number without a case is neither read nor
// written.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front from gCustomerDb.
void LoadSheetMmc310(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb; false on the first failed write or a cell no
// column can store. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc310(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 310-399; rows: every row of the MMC's table (at least one).
void PrintFileMmc310(Recordset& rows, std::int16_t& mmc);

// Registers the loader, saver and print-file writer of the range. Called from
// the range list (mmc/RangeList.cpp).
void RegisterMmc310();

}  // namespace tlm

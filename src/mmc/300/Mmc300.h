#pragma once
// MMC 300-309, 314, 433 and 3041: the station, list and bit-map sheets of the 300 range,
// and the preview of every sheet of 300-399, 433 and 3041.
//
// The procedures of the range hand each MMC to the code of its sheet family:
//   Stations300.cpp  300, 301, 302, 305, 306  one record a station port
//   BitMaps304.cpp   304, 314, 433            a station's bit map over ports
//   Lists303.cpp     303                      lists of up to five stations
//   Destinations308.cpp  308, 309             a destination a port, or a fixed choice
//   sheet/EntryBitMaps.cpp  3041              an entry's bit maps (shared with 3141)
// 307 and any other number without a case is neither read nor written.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// Fills the sheet in front from gCustomerDb (gLoadItemRs, gLoadDefaultRs hold the MMC's
// item and default rows).
void LoadSheetMmc300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write or a cell no column can store. An MMC without a case
// writes nothing and succeeds.
bool SaveSheetMmc300(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 300-309; rows: every row of the MMC's table (at least one).
// A failing step ends the section; the lines written stay.
void PrintFileMmc300(Recordset& rows, std::int16_t& mmc);
// The preview lines of 300-399, 433 and 3041 from the grid copy of the sheet.
void PrintDataOfMmc_300(PrintPreview& form, std::int16_t& mmc);

// Registers the loader, saver, print-file writer and preview formatter of the range. Called from
// the range list (mmc/RangeList.cpp).
void RegisterMmc300();

}  // namespace tlm

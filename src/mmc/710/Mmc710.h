#pragma once
// MMC 710-719 with 7131 and 7141: the tenants' code tables (710), the weekly time table
// (711), the routes (712), the entry lists (713, 7131), the DID translations (714, and 7141
// on system kind 18), the messages (715), the code and PIN pages (716), the single record
// (717), the station codes (718) and the numbered texts (719).
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Lists710.cpp     710, 713, 7131, 715, 717, 719   numbered lists and the single record
//   Times711.cpp     711                             four times of day per day
//   Routes712.cpp    712                             destinations per route, zone and class
//   Did714.cpp       714, 7141                       DID translations
//   Pins716.cpp      716                             the four pages of codes and PINs
//   Stations718.cpp  718                             a station and a text per entry
// Their previews are cases of the formatter of the 700 range (mmc/700/Preview700.h).

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// The loader: fills the sheet in front from gCustomerDb (gLoadItemRs holds the MMC's item
// rows). Index 1 is the tenant, index 2 the route (712) or the page (716).
void LoadSheetMmc710(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The saver: writes the sheet in front into gCustomerDb; false on the first failed write or
// a cell that can't be stored. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc710(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of the MMC; rows: every row of its table (at least one). A failing
// step ends the section; the lines written stay.
void PrintFileMmc710(Recordset& rows, std::int16_t& mmc);

// Registers the loader, the saver, the print-file writer and the preview cases of the
// range. Called from the range list (mmc/RangeList.h).
void RegisterMmc710();

}  // namespace tlm

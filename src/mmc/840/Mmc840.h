#pragma once
// The wireless sheets: IP phone ports (840), system options (841), handsets (844), the base
// stations of 845 as its two pages 8450 (DUZ card) and 8451 (base stations 1-8), wireless IP
// phones (846), status (847), address lists (848, 8480), port flags (849), base-station
// parameters (8455) and base-station selection (8471). 842 and 843 have no sheet.
//
//   Load840*.cpp    the loaders, one per sheet
//   Save840*.cpp    the savers
//   Print840*.cpp   the print-file sections
// The value forms the sheets show (addresses, byte strings, bits, versions, words, texts
// in byte columns) are in sheet/ValueForms.h, shared with the LAN and voice-over-IP sheets.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front (840-849, 8450, 8451, 8471, 8480) from gCustomerDb; the MMC's
// item rows in gLoadItemRs.
void LoadSheetMmc840(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Fills the base-station parameter sheet (8455), the page its group index picks.
void LoadSheetMmc8455(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Writes the sheet in front into gCustomerDb (gSaveItemRs: the MMC's item rows); false on
// the first failed write or a cell that can't be stored.
bool SaveSheetMmc840(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc8455(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// The print-file section of 840-849 and 8480; rows: every row of the MMC's table.
void PrintFileMmc840(Recordset& rows, std::int16_t& mmc);

// Registers the loaders and savers of 840 and 8455 and the print-file writer of 840-849
// and 8480. Called from the range list (mmc/RangeList.h).
void RegisterMmc840();

}  // namespace tlm

#pragma once
// MMC 110-125, 1101 and 1151: the second group of per-station settings.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Settings110.cpp  110, 1101   coded settings (Stations110.h)
//   Setting111.cpp   111         one number per station
//   Alarms112.cpp    112         alarm entries
//   Settings114.cpp  114         six numbers per station
//   Messages115.cpp  115, 1151, 117, 118   program and text messages, conference groups
//   Options119.cpp   119, 120, 121, 122, 125
// 1101 is printed and previewed as 110 and never loaded or saved; 113, 116, 123, 124 and
// 126-199 have no case.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// Fills the sheet in front from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file sections of 110-119, 1101, 1151 and of 120-199; rows: every row of the
// MMC's table (at least one). A failing step ends the section; the lines written stay.
void PrintFileMmc110(Recordset& rows, std::int16_t& mmc);
void PrintFileMmc120(Recordset& rows, std::int16_t& mmc);
// The preview lines of the MMC from the grid copy of the form.
void PrintDataOfMmc_110(PrintPreview& form, std::int16_t& mmc);

// Registers the range's loader and saver, print-file writers (110, 120) and preview
// formatter. Called from the range list (mmc/RangeList.h).
void RegisterMmc110();

}  // namespace tlm

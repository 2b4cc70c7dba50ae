#pragma once
// MMC 500-515: the tenant record, system timers, station timers, pulse and system values,
// date and time, tones, weekly time ranges, ring cadences, the setting record, the holiday
// schedule, times of day, tone stations and date periods.
//
// The procedures of the range hand each MMC to the code of its sheet family:
//   Records500.cpp   500, 504, 508, 511, 513  one record (a tenant's or the system's)
//   Lists501.cpp     501, 506, 510            one row per item_info row (timer, tone, cadence)
//   Stations502.cpp  502, 503, 514            stations by their numbers in table 724
//   Dates505.cpp     505, 507, 512, 515       dates and times of day
// 509 and 516-599 have no case: their sheets keep the layout, nothing is printed.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// The loaders of 500-509 and of 510-599: fill the sheet in front from gCustomerDb
// (gLoadItemRs and gLoadDefaultRs hold the MMC's item and default rows).
void LoadSheetMmc500(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadSheetMmc510(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The savers of the same MMCs: write the sheet in front into gCustomerDb; false on the
// first failed write or a cell that can't be stored. An MMC without a case writes nothing
// and succeeds.
bool SaveSheetMmc500(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc510(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 500-599; rows: every row of the MMC's table (at least one). A
// failing step ends the section; the lines written stay.
void PrintFileMmc500(Recordset& rows, std::int16_t& mmc);
// The preview lines of 500-599 from the grid copy of the form.
void PrintDataOfMmc_500(PrintPreview& form, std::int16_t& mmc);

// Registers the loaders and savers of both ranges (500, 510), the print-file writer and
// the preview formatter of 500-599. Called from the range list (mmc/RangeList.h).
void RegisterMmc500();

}  // namespace tlm

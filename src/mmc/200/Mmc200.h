#pragma once
// MMC 201-224, 2021 and 2101: the tenant and per-port sheets.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Tenant201.cpp    201, 202, 2021, 203, 206  one record a tenant
//   Lists204.cpp     204, 205, 207, 208, 209   one record a station
//   Print200.cpp     their print file and preview, and the preview of the station lists
//                    204, 205, 207, 208, 217, 218, 222 and 223
//   Options210.cpp   210, 2101, 211, 212, 214, 217, 224   tenant options and destinations
//   Ports218.cpp     218, 219, 221, 222, 223             fixed ports, card-dependent and
//                                                        station type sheets
// 201 is never printed or previewed; 2101 has no preview; 200, 213, 215, 216, 220 and
// 225-299 have no case.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// The loaders of 201-209, 2021 and of 210-299, 2101: fill the sheet in front from
// gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The savers of the same MMCs: write the sheet in front into gCustomerDb (gSaveItemRs
// holds the MMC's item rows); false on the first failed write. An MMC without a case
// writes nothing and succeeds.
bool SaveSheetMmc200(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc210(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file sections of 200-209, 2021 and of 210-299, 2101; rows: every row of the
// MMC's table (at least one). A failing step ends the section; the lines written stay.
void PrintFileMmc200(Recordset& rows, std::int16_t& mmc);
void PrintFileMmc210(Recordset& rows, std::int16_t& mmc);
// The preview lines of the MMC from the grid copy of the form.
void PrintDataOfMmc_200(PrintPreview& form, std::int16_t& mmc);

// Registers the loaders, savers and print-file writers of both ranges (200, 210) and the
// preview formatter. Called from the range list (mmc/RangeList.h).
void RegisterMmc200();

}  // namespace tlm

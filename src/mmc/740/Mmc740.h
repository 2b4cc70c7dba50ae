#pragma once
// MMC 740-799 with 7511 and 7531: a one-cell setting (740), station options per tenant
// (741), station destinations (743), tenant options (744), a single station (745),
// per-tenant values (746, 747), per-station values (748, 749), a system record (750), card
// settings (751, 7511's station options), slot lists (752, 753, 7531's slot flags), two
// display-only sheets (754, 755), code tables (756, 757) and entry tables (759-762, 765).
// 742, 758, 763, 764 and 766-799 have no sheet: their numbers reach the procedures and do
// nothing.
//
// The procedures of the two ranges hand each MMC to the code of its sheet:
//   Stations740.cpp   741, 743, 748, 749, 7511 (one row per station)
//   Values740.cpp     740, 744, 745, 746, 747 (one record per table or tenant)
//   Records750.cpp    750, 751, 752, 753, 754, 755, 756, 757, 7531
//   Entries750.cpp    759, 760, 761, 762, 765
//   Preview740.cpp    the preview pages of 740-799

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// Fill the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs hold the MMC's
// item and default rows).
void LoadSheetMmc740(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadSheetMmc750(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Write the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write or a cell that can't be stored. 754, 755 and the numbers
// without a sheet write nothing and succeed.
bool SaveSheetMmc740(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc750(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file sections of 740-749 and 750-799; rows: every row of the MMC's table (at
// least one). 740, 742, 746, 751-754, 758, 759 and 763-799 write no lines.
void PrintFileMmc740(Recordset& rows, std::int16_t& mmc);
void PrintFileMmc750(Recordset& rows, std::int16_t& mmc);
// The preview lines of the sheets of 740-799 from the grid copy of the preview.
void PrintDataOfMmc_740(PrintPreview& form, std::int16_t& mmc);

// Registers the loaders, savers and print-file writers of ranges 740 and 750 and the
// preview formatter of 740-799. Called from the range list (mmc/RangeList.h).
void RegisterMmc740();

}  // namespace tlm

#pragma once
// MMC 119, 120, 121, 122 and 125: coded settings, options and single values per station.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class frmChild;
struct PreviewPage;
struct PrintTexts;

// Fills the sheet of mmc from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// Writes the sheet of mmc into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write.
bool SaveOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// The print-file lines of mmc. texts: the MMC's item and mmc_text rows; plan: table 724;
// rows: the MMC's table (at its first row). A failing step throws PrintStop.
void PrintOptionSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The preview lines of mmc from the grid copy.
void PreviewOptionSheet(PreviewPage& page, std::int16_t mmc);

}  // namespace tlm

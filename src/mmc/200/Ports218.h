#pragma once
// MMC 218, 219, 221, 222 and 223: fixed-port, card-dependent and station type sheets.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class frmChild;
struct PreviewPage;
struct PrintTexts;

// Fills the sheet of mmc from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadPortTypeSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// Writes the sheet of mmc into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write.
bool SavePortTypeSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// The print-file lines of mmc. texts: the MMC's item and mmc_text rows; plan: table 724;
// rows: the MMC's table (at its first row). A failing step throws PrintStop.
void PrintPortTypeSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The preview lines of mmc from the grid copy.
void PreviewPortTypeSheet(PreviewPage& page, std::int16_t mmc);

}  // namespace tlm

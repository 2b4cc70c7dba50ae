#pragma once
// MMC 610-699: tenant entries (610), station assignments (611, 612), port numbers (614),
// group members (615) and station references (616). 613 and 617-699 have no sheet: their
// numbers reach the procedures and do nothing.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Entries610.cpp   610            the numbered entries of a tenant (text and number)
//   Stations611.cpp  611, 612, 614, 616  one value per station port of the sheet's tenant
//   Members615.cpp   615            member lists of groups, one group per column
// Each of them also lays out the preview lines of its MMCs.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PreviewPage;

// Fills the sheet in front from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadSheetMmc610(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write or a cell that can't be stored.
bool SaveSheetMmc610(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 610-699; rows: every row of the MMC's table (at least one).
void PrintFileMmc610(Recordset& rows, std::int16_t& mmc);
// The preview lines of the sheets of 610-616 (captions: the MMC's mmc_text rows); nothing
// for the other numbers of the range.
void PreviewMmc610(PreviewPage& page, Recordset& captions, int mmc);

// Registers the range's loader, saver, print-file writer and the preview formatter of
// 600-699, 6000, 6011 and 6031. Called from the range list (mmc/RangeList.h).
void RegisterMmc610();

}  // namespace tlm

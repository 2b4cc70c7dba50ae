#pragma once
// MMC 700-709 with 7091 and 7092: classes of service (701), the code lists (702, 703), the
// keypad characters (704), the system speed dial (705), the authorisation and account
// codes (707, 708) and the short per-tenant lists (709, 7091, 7092).
//
// The procedures of the range hand each MMC to the code of its sheet:
//   ClassOfService701.cpp  701          one class (or all) by page of features
//   CodeLists702.cpp       702, 703     numbered codes with two groups of six settings
//   Keypad704.cpp          704          the characters of the twelve keys per press
//   SpeedDial705.cpp       705          the system speed-dial list, sized by 606
//   Codes707.cpp           707, 708     per-tenant code lists
//   TenantLists709.cpp     709, 7091, 7092  per-tenant short texts
// 700 and 706 have no case: nothing is read, written or printed for them.
//
// The preview of the whole of 700-719 (7091, 7092, 7131 and 7141 too) is one formatter,
// PrintDataOfMmc_700 (Preview700.h), whose cases the ranges add.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// The loader: fills the sheet in front from gCustomerDb (gLoadItemRs holds the MMC's item
// rows).
void LoadSheetMmc700(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The saver: writes the sheet in front into gCustomerDb; false on the first failed write or
// a cell that can't be stored. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc700(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of the MMC; rows: every row of its table (at least one). A failing
// step ends the section; the lines written stay.
void PrintFileMmc700(Recordset& rows, std::int16_t& mmc);

// Registers the loader, the saver, the print-file writer and the preview formatter of the
// range with the cases of 701-709. Called from the range list (mmc/RangeList.h).
void RegisterMmc700();

}  // namespace tlm

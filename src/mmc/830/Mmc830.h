#pragma once
// The LAN and IP sheets, MMC 830-839: system addresses (830), LAN cards (831), the numbered
// address tables and their entries (832, 833), the settings record (834), the options record
// with its flag mask (835), the per-card IP settings (836), the SIP and server options of
// table 837 (items 0 and 2), the address list (838) and the entry list (839).
//
//   Addresses830.cpp  830, 832, 833, 838      Cards830.cpp    831, 836
//   Records830.cpp    834, 835, 839           Sip837.cpp      837
//   Preview830.cpp    the preview of 830-849 and of the voice-over-IP sub-tables
// The value forms the sheets show are in sheet/ValueForms.h, shared with the voice-over-IP
// and wireless sheets.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

struct PrintPreview;

// Fills the sheet in front (830-839) from gCustomerDb; the MMC's item and default rows in
// gLoadItemRs and gLoadDefaultRs.
void LoadSheetMmc830(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb; false on the first failed write or a cell that
// can't be stored. 830 asks, while on-line, whether the system is to be reset after sending.
bool SaveSheetMmc830(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 830-837 and 8301; 838 and 839 have none.
void PrintFileMmc830(Recordset& rows, std::int16_t& mmc);
// The preview lines of 830-849, 8301, 8311, 8321, 8341, 8351, 8361, 8362, 8455 and 8480 from
// the grid copy of the form (and its group selector).
void PrintDataOfMmc_830(PrintPreview& form, std::int16_t& mmc);

// Registers the loader and saver of 830-839, the print-file writer of 830-839 and 8301 and
// the preview formatter. Called from the range list (mmc/RangeList.h).
void RegisterMmc830();

}  // namespace tlm

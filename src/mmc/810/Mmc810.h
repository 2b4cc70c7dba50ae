#pragma once
// MMC 810-829, 8201 and 8202: halts (810), the system setting (811), the country (812), code
// pairs (816), entry and address lists (820, 8201, 8202), card options (821), port device
// types (822), classes of service (823), port entries (824), settings and network operators
// (825), card positions (826) and port settings (829). 813-815, 817-819, 827 and 828 have no
// sheet: their numbers reach the procedures and do nothing.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Mmc810.cpp        811, 812 and the range procedures
//   Halt810.cpp       810          one halt level at a time (system, cabinet, card)
//   Codes816.cpp      816          two codes packed in a byte per row
//   Entries820.cpp    820, 8201, 8202  numbered entries, names and IPv4 addresses
//   Cards821.cpp      821          an option per card of the family
//   Devices822.cpp    822          a device type per numbered port (into 724 and 9991)
//   Classes823.cpp    823          the items of a class of service, or of all classes
//   Entries824.cpp    824          port entries with the ports' station numbers
//   Settings825.cpp   825          one settings record with six network operators
//   Positions826.cpp  826          card positions or "SELF"
//   Ports829.cpp      829          the settings record of one port
// The print-file lines of 810-819 (812's line) belong to the writer of 800-819 and the
// preview of 800-829 to the formatter of the 800 range.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// Fills the sheet in front from gCustomerDb (gLoadItemRs, gLoadDefaultRs: the MMC's rows).
void LoadSheetMmc810(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs, gSaveDefaultRs: the MMC's rows);
// false on the first failed write or a cell that can't be stored.
bool SaveSheetMmc810(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 820-829, 8201 and 8202; rows: every row of the MMC's table.
void PrintFileMmc820(Recordset& rows, std::int16_t& mmc);

// Registers the range's loader and saver (810-829, 8201, 8202) and the print-file writer of
// 820-829, 8201 and 8202. Called from the range list (mmc/RangeList.h).
void RegisterMmc810();

}  // namespace tlm

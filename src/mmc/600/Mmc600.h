#pragma once
// MMC 600-609 with 6000, 6011 and 6031: the station groups, the groups of device 103, the
// page zones, the speed-dial blocks and the per-port values.
//
// The procedures of the range hand each MMC to the code of its sheet family:
//   Entries600.cpp   600, 6000       station entries; group 0 of the small systems
//   StationGroups601.cpp  601, 6011  station groups, one column per pilot of device 102
//   Settings607.cpp  607             settings of the station groups of type 2
//   Groups603.cpp    603, 6031       groups of the device-103 pilots, one column each
//   Zones604.cpp     604, 605        page zones, one column per zone
//   Ports606.cpp     606, 608, 609   one value per station port
//   Members600.cpp   the member lists the groups and zones share
// 602 has no case: its sheet keeps the layout, nothing is printed.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

// The loader: fills the sheet in front from gCustomerDb (gLoadItemRs and gLoadDefaultRs
// hold the MMC's item and default rows).
void LoadSheetMmc600(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The saver: writes the sheet in front into gCustomerDb; false on the first failed write
// or a cell that can't be stored. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc600(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of the MMC; rows: every row of its table (at least one). A
// failing step ends the section; the lines written stay.
void PrintFileMmc600(Recordset& rows, std::int16_t& mmc);

// Registers the loader, the saver and the print-file writer of the range. Called from the
// range list (mmc/RangeList.h).
void RegisterMmc600();

}  // namespace tlm

#pragma once
// The steps of each sheet of the fixed-port, card-dependent and station type family;
// Ports218.cpp hands each MMC to its steps here.
//
//   Fixed218.cpp   218  the use of the fixed ports, with their tenant-1 numbers
//   Times219.cpp   219  one record per tenant: an option, a time, a value, three ranges
//   Types221.cpp   221  a type per station, 223 a setting per station, 222 a destination
//                       per station of type 1 or 2

#include "platform/Database.h"
#include "print/PreviewPage.h"
#include "print/PrintSection.h"

#include <cstdint>

namespace tlm {

class FlexGrid;

void LoadFixedPortSheet(FlexGrid& grid);
bool SaveFixedPortSheet(FlexGrid& grid);
void PrintFixedPorts(PrintTexts& texts, Recordset& plan, Recordset& rows);

void LoadTenantTimesSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveTenantTimesSheet(FlexGrid& grid, std::int16_t tenantIndex);
void PrintTenantTimes(PrintTexts& texts, Recordset& rows);
void PreviewTenantTimes(PreviewPage& p);

// 221 and 223: the item text of column 1 of each station's record.
void LoadStationCodeSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveStationCodeSheet(FlexGrid& grid, std::int16_t mmc);
void LoadDestinationSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveDestinationSheet(FlexGrid& grid, std::int16_t tenantIndex);
void PrintStationEntries(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
void PreviewStationTypes(PreviewPage& p);

}  // namespace tlm

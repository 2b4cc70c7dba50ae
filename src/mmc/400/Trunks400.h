#pragma once
// The sheet families of MMC 400-409 (see Mmc400.h), and what the 410 range takes of them.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// Options400.cpp: 400-405.
void LoadTrunkOptionSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTrunkOptionSheet(FlexGrid& grid, std::int16_t mmc);
// On kinds 17-29: header row 0 hidden, row 1 names columns 2 and 3 by texts 9222 and 8342
// (403 and 410).
void RelabelForSmallKinds(FlexGrid& grid);

// Destinations406.cpp: 406-408.
void LoadTrunkDestinationSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTrunkDestinationSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);

// Summary409.cpp: 409.
void LoadTrunkSummarySheet(FlexGrid& grid);

// Print400.cpp: the section of 400-408 (407 and 409 write nothing).
void PrintTrunkSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The number of option entries 403, 406 and 410 print per trunk: 2 on kinds 17 and 18.
int PrintedOptionCount();

}  // namespace tlm

#pragma once
// The sheet families behind Mmc310.h:
//   Settings310.cpp  310, 312, 317, 318, 319, 320  one record a port: a number from 1
//                    (310, 320) or item codes (312: two, and a third on kinds 17 and 18;
//                    317-319: one)
//   Entries321.cpp   321  a text a port and entry (table_no), one sheet column an entry

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PrintTexts;

bool IsPortSetting310(int mmc);
void LoadPortSettings310(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SavePortSettings310(FlexGrid& grid, int mmc);
void PrintPortSettings310(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

void LoadEntries321(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveEntries321(FlexGrid& grid);
void PrintEntries321(Recordset& plan, Recordset& rows);

}  // namespace tlm

#pragma once
// The sheet families behind Mmc310.h:
//   Settings310.cpp  310, 312, 317, 318, 319, 320  one record a port: a number from 1
//                    (310, 320) or item codes (312: two, and a third on kinds 17 and 18;
//                    317-319: one)
//   Entries321.cpp   321  a text a port and entry (table_no), one sheet column an entry
//   Pairs315.cpp     315  a pair of stations; 316  a target station and a choice a port
//   CardPorts324.cpp 324  the 16 ports of a card, one record a card

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;
class frmChild;
struct PrintTexts;

bool IsPortSetting310(int mmc);
void LoadPortSettings310(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SavePortSettings310(FlexGrid& grid, int mmc);
void PrintPortSettings310(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

void LoadEntries321(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveEntries321(FlexGrid& grid);
void PrintEntries321(Recordset& plan, Recordset& rows);

void LoadPair315(FlexGrid& grid, std::int16_t tenantIndex);
bool SavePair315(FlexGrid& grid, std::int16_t tenantIndex);
void LoadTargets316(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveTargets316(FlexGrid& grid, std::int16_t tenantIndex);
void PrintTargets316(PrintTexts& texts, Recordset& plan, Recordset& rows);

// cabinet and slot: the indexes of the sheet's tenant and group selectors.
void LoadCardPorts324(frmChild& sheet, std::int16_t cabinet, std::int16_t slot);
bool SaveCardPorts324(frmChild& sheet, std::int16_t cabinet, std::int16_t slot);

}  // namespace tlm

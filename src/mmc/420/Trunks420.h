#pragma once
// The sheet families of MMC 420-437 (see Mmc420.h).

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// PortValues421.cpp: 421, 422, 434, 435, 436, 437.
void LoadPortValueSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SavePortValueSheet(FlexGrid& grid, std::int16_t mmc);
void PrintPortValueSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);

// Tenant420.cpp: 420 and 428, kept per tenant.
void LoadTenantSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTenantSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
void PrintTenantSection(PrintTexts& texts, Recordset& rows, std::int16_t mmc);

// Cards424.cpp: 424, 429, 431 (a row an installed card) and 432 (display only).
void LoadCardSheet(FlexGrid& grid, std::int16_t mmc);
bool SaveCardSheet(FlexGrid& grid, std::int16_t mmc);
void LoadDisplaySheet432(FlexGrid& grid);
// 429: a line a record in cabinet and slot order.
void PrintCardSection(PrintTexts& texts);

// PairType427.cpp: 427, and the device type of its pairs in 724 and 9991.
void LoadPairTypeSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SavePairTypeSheet(FlexGrid& grid);
void PrintPairTypeSection(PrintTexts& texts, Recordset& plan);

// PairSettings425.cpp: 425, 4251 and 430, the coded settings of the device-24 and device-32
// pairs and the device-30 ports.
void LoadPairSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SavePairSettingSheet(FlexGrid& grid, std::int16_t mmc);
void PrintPairSettingSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);

// Entries426.cpp: 426 and 4261, one entry (the group index) of every pair.
void LoadEntrySheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
bool SaveEntrySheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
void PrintEntrySection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);

// Bits4331.cpp: 4331, the 200 x 200 bit map (no print-file text).
void LoadBitMapSheet(FlexGrid& grid, std::int16_t groupIndex);
bool SaveBitMapSheet(FlexGrid& grid, std::int16_t groupIndex);

}  // namespace tlm

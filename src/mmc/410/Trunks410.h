#pragma once
// The sheet families of MMC 410-419 (see Mmc410.h).

#include "platform/Database.h"

#include <QString>

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// Options410.cpp: 410-415.
void LoadTrunkPortOptionSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTrunkPortOptionSheet(FlexGrid& grid, std::int16_t mmc);

// Ports416.cpp: 416-419.
void LoadTrunkSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTrunkSettingSheet(FlexGrid& grid, std::int16_t mmc);
// What a 419 cell shows for a stored number: "No" when unset, the priority column (4) as
// stored, the others one higher.
QString Number419Text(const QVariant& stored, int col);

// Print410.cpp: the section of 410-419 (417 writes nothing).
void PrintTrunkPortSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);

}  // namespace tlm

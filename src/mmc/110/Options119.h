#pragma once
// MMC 119, 120, 121, 122 and 125: coded settings, options and single values per station.
//
// The family's four entries hand each MMC to the code of its sheet:
//   Settings119.cpp  119        coded settings per station, one item list for all
//   Options120.cpp   120        eight options per station, item texts in blocks of ten
//   Values121.cpp    121, 122   one coded setting (121) or one number (122) per station
//   Ports125.cpp     125        two settings and two texts for each port table 303 lists

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace tlm {

class FlexGrid;
class frmChild;
struct PreviewPage;
struct PrintTexts;

// Fills the sheet of mmc from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// Writes the sheet of mmc into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write.
bool SaveOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// The print-file lines of mmc. texts: the MMC's item and mmc_text rows; plan: table 724;
// rows: the MMC's table (at its first row). A failing step throws PrintStop.
void PrintOptionSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The preview lines of mmc from the grid copy.
void PreviewOptionSheet(PreviewPage& page, std::int16_t mmc);

// ---- What the family's sheets share -----------------------------------------------------

// The number a plain-number cell stores: blankValue for a blank cell, the number its text
// starts with (after blanks) when that lies in 0-254. A text without leading digits or a
// number out of that range keeps the stored value (255, unset, when there is none).
QVariant NumberToStore(const QString& cell, int blankValue, const QVariant& stored);

// ---- The sheets, on the grid given --------------------------------------------------------

void LoadSettings119(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveSettings119(FlexGrid& grid);
void PrintSettings119(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PreviewSettings119(PreviewPage& page);

void LoadOptions120(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveOptions120(FlexGrid& grid);
void PrintOptions120(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PreviewOptions120(PreviewPage& page);

// 121 and 122.
void LoadValues121(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveValues121(FlexGrid& grid, std::int16_t mmc);
void PrintValues121(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
void PreviewValues121(PreviewPage& page, std::int16_t mmc);

void LoadPorts125(FlexGrid& grid, std::int16_t tenantIndex);
bool SavePorts125(FlexGrid& grid);
void PrintPorts125(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PreviewPorts125(PreviewPage& page);

}  // namespace tlm

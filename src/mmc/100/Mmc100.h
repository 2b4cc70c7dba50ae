#pragma once
// MMC 100-109, 1021, 1022, 1031, 1081 and 1082: the per-station settings of the first
// group and the station overviews.
//
// The four procedures of the range hand each MMC to the code of its sheet:
//   Stations100.cpp  100, 103, 104   one setting or text per station, and the print-file
//                                    and preview layout the three share
//   Passcode101.cpp  101             station passcodes (never printed or previewed)
//   Targets102.cpp   102             nine targets and an option per station
//   Targets1021.cpp  1021, 1022      five targets and an option per station
//   SpeedDial105.cpp 105             the speed-dial list of one station
//   Settings109.cpp  109, 1031       coded settings per station
//   Overview108.cpp  108, 1081, 1082 the read-only overviews (loaded only)
// 106 and 107 have no case: their sheets keep the layout as drawn, save
// nothing, print and preview nothing.

#include "platform/Database.h"
#include "sheet/StationRows.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>

class QComboBox;

namespace tlm {

class FlexGrid;
struct PrintPreview;

// Fills the sheet in front from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadSheetMmc100(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs holds the MMC's item rows);
// false on the first failed write. An MMC without a case writes nothing and succeeds.
bool SaveSheetMmc100(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of the MMC; rows: every row of its table (at least one). A
// failing step ends the section; the lines written stay.
void PrintFileMmc100(Recordset& rows, std::int16_t& mmc);
// The preview lines of the MMC from the grid copy of the form.
void PrintDataOfMmc_100(PrintPreview& form, std::int16_t& mmc);

// Registers the range's loader and saver, print-file writer and preview formatter. Called
// from the range list (mmc/RangeList.h).
void RegisterMmc100();

// ---- The sheets of the range, on the grid given -----------------------------------------

// 100, 103, 104: the station rows of the tenant, column 2 (and 3 for 100 from data version
// 214) from the table.
void LoadStationSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveStationSettingSheet(FlexGrid& grid, std::int16_t mmc);

// 101: the mask for a station with a passcode, an empty cell for one without.
void LoadPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SavePasscodeSheet(FlexGrid& grid);

// The passcode an emptied MMC 101 cell stores: the setting STATION_PASSCODE of the OPTION
// section, trimmed and cut to 4 bytes, or "6583" when it is not set.
inline const QString kStationPasscodeValue = QStringLiteral("STATION_PASSCODE");
inline const QString kDefaultStationPasscode = QStringLiteral("6583");
QString DefaultStationPasscode();

// 102: the option and nine targets of every station.
void LoadTargetSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveTargetSheet(FlexGrid& grid, std::int16_t tenantIndex);

// 1021, 1022: the option and five targets of every station.
void LoadPartnerSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SavePartnerSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);

// 109, 1031: coded settings per station.
void LoadSettingsSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveSettingsSheet(FlexGrid& grid, std::int16_t mmc);

// 105: the speed-dial list of the station chosen in group (its entry groupIndex).
void LoadSpeedDialSheet(FlexGrid& grid, QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);
bool SaveSpeedDialSheet(FlexGrid& grid, QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);

}  // namespace tlm

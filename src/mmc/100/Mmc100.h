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

// Registers the range's loader and saver. Called from the range call list.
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

// ---- What the sheets share --------------------------------------------------------------

// The item text of a stored code plus offset (items: the MMC's item rows); that of id
// offset when the code is unset.
QString CodeText(Recordset& items, const QVariant& stored, int offset);
// A stored text as it stands; "" for Null or a text that is blank after trimming.
QString StoredText(const QVariant& stored);
// The station number a stored target port shows in the tenant (0 = tenant 1), trimmed;
// "" for an unset port or a port without a number there.
QString TargetText(const QVariant& stored, int tenantIndex);
// The port a target cell stores, for the tenant of the sheet:
//  - a blank cell whose stored port has no number in the tenant (the sheet could not show
//    it) keeps that port; any other blank cell stores -32768;
//  - a number stores the port that has it in the tenant (table 724); a number no port
//    has keeps the stored port (-32768 when none).
QVariant PortToStore(const QString& cell, int tenantIndex, const QVariant& stored);

// A coded byte as stored: nothing set for Null, 255, a missing column or a non-number.
bool IsUnsetCode(const QVariant& value);
// A station reference as stored: nothing set for Null, -32768 or a non-number.
bool IsUnsetPort(const QVariant& value);

// The code a coded cell stores, for a column whose item ids are the codes plus offset:
//  - a cell the sheet left blank because no item text applies to the stored code keeps
//    that code;
//  - any other cell stores the id of its item text (gSaveItemRs; 0 for a text that is no
//    item text), or blankId when blank, minus offset;
//  - a code outside 0-254 is never stored: the stored value stays (255 when none).
QVariant CodeToStore(const QString& cell, int offset, int blankId, const QVariant& stored);

// Moves to the record of the port (column 0); false when there is none or the table is
// not open.
bool FindStationRecord(Recordset& table, qint64 port);
// The record of the port in the table, for editing: found (Edit) or added with its
// port_no (AddNew). False when the table can't be edited.
bool EditStationRecord(Recordset& table, qint64 port);

// The per-station frame of the loaders: the MMC's table, the grid's station rows
// (FillRowsByLineType), then fill for each station row with the record of its port, or
// nullptr when the row has none.
using StationRowReader = std::function<void(int row, Recordset* record)>;
void LoadStationRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationRowReader& fill);

// The per-station frame of the savers: for each station row (its port in column 0) the
// record of the port, edited or added; stored holds positions 0..last as the record had
// them (Null for a new record); set writes the row's cells into the record. False when the
// table can't be opened or on the first failed write (that record's edit cancelled).
using StationRowWriter = std::function<bool(Recordset& record, int row, const QVector<QVariant>& stored)>;
bool SaveStationRows(FlexGrid& grid, std::int16_t mmc, int last, const StationRowWriter& set);

}  // namespace tlm

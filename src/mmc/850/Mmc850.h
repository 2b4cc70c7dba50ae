#pragma once
// MMC 850-899 and 8511: the status and alarm sheets. The resource map (850), the entry
// list (851), the alarm settings (852), the port states by type (853), the clock times
// (854), the entry list with stations (856), the cards and software versions (859), the
// system options (860), the port states of one card (862) and the two settings of 8511.
// 855, 857, 858, 861 and 863-899 load and save nothing.
//
// LoadSheetMmc850 / SaveSheetMmc850 hand each MMC to the code of its sheet:
//   Mmc850Cards.cpp   850, 859         read-only records of cards
//   Mmc851Lists.cpp   851, 856         read-only lists in entry order
//   Mmc852Rows.cpp    852, 854         row tables rebuilt from the sheet
//   Mmc853Ports.cpp   853, 862         port states
//   Mmc860Options.cpp 860, 8511        one-record settings

#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <optional>

namespace tlm {

class FlexGrid;

void LoadSheetMmc850(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// False when a cell can't be stored (the user is told which) or a write failed.
bool SaveSheetMmc850(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Registers the range's loader and saver, print-file writer and the preview formatter of
// MMC 850-999 and every number no other range lays out. Called from the range list
// (mmc/RangeList.h).
void RegisterMmc850();

// The sheets of the range, on the grid given. A loader fills it from gCustomerDb; cards
// are the card_define rows of the open system's family (may be unopened).
void LoadResourceMap(FlexGrid& grid, Recordset& cards);
void LoadCardVersions(FlexGrid& grid, Recordset& cards);
void LoadEntryList(FlexGrid& grid);
void LoadStationEntries(FlexGrid& grid);
void LoadAlarmSettings(FlexGrid& grid);
bool SaveAlarmSettings(FlexGrid& grid);
void LoadClockTimes(FlexGrid& grid);
bool SaveClockTimes(FlexGrid& grid);
void LoadPortStates(FlexGrid& grid, int type);
bool SavePortStates(FlexGrid& grid, int type);
void LoadCardPortStates(FlexGrid& grid, int cabinet, int slot, bool cardListed);
bool SaveCardPortStates(FlexGrid& grid, int cabinet, int slot);
void LoadSystemOptions(FlexGrid& grid);
bool SaveSystemOptions(FlexGrid& grid);
void LoadTwoSettings(FlexGrid& grid);
bool SaveTwoSettings(FlexGrid& grid);

// ---- Readings the sheets share with the print file and preview of the range ----------

// A byte position of the current row: its value, or nothing when the column is missing,
// Null, 255, not a number or a number beyond a byte.
std::optional<int> StoredByte(const Recordset& rs, int position);
// A byte position of the current row read as a bit map: every bit counts, 255 included;
// Null, text that is no number and a missing column have none.
int BitMapByte(const Recordset& rs, int position);
// Eight characters "0"/"1", bit 0 first, of the byte as stored (255 has every bit set);
// nothing (a Null byte) has none.
QString BitString(std::optional<int> value);
// The text of a presence flag: present only for a stored 1, absent for anything else.
QString PresenceText(std::optional<int> value);
// The position of table 850 holding the byte of the UBJ or GRUMT card in a cabinet and
// table slot.
int SlotBytePosition850(int cabinet, int slot);
// The card ids of the UBJ and GRUMT cards on a system kind (empty on kinds without them).
QVector<int> UbjCardIds(int systemKind);
QVector<int> GrumtCardIds(int systemKind);
// Name of the first card_define row with the id; nothing when the family has none.
std::optional<QString> CardName(Recordset& cards, int cardId);
// The last port of the system on a kind; a port above it is the administration tool.
// Nothing on kinds without a limit: every port is a station there.
std::optional<int> LastPortOfSystemKind(int systemKind);
// Whether a port of table 853 stands for a station (types 0-3 and 8) or a number.
bool IsPortType853(int type);

// ---- What the savers share ---------------------------------------------------------------

// Adds the rows to the table of gCustomerDb, every value by position (values beyond the
// table's columns are dropped); false on the first failed write.
bool AddRows(const QString& table, const QVector<QVector<QVariant>>& rows);

// The decimal number the trimmed text begins with; 0 when it begins with none, nothing
// when it is too large for a 16-bit number.
std::optional<int> LeadingNumberOf(const QString& text);

}  // namespace tlm

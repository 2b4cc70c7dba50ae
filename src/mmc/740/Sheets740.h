#pragma once
// The sheets of MMC 740-765, 7511 and 7531 (see Mmc740.h) and what they share.

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// ---- Shared by the sheets of the two ranges ------------------------------------------------

// The item text of a stored code: that of unsetId when the code is unset (Null, 255, no
// number), else that of code + offset.
QString ItemOfCode(Recordset& items, const QVariant& stored, int unsetId, int offset = 0);
// The whole number a number cell stores: blank when it is blank; the number when it lies in
// first..last (its leading number, blanks around it ignored); any other text is refused
// (ReportUnstorableCell) and gives nothing.
std::optional<QVariant> WholeNumberToStore(FlexGrid& grid, int row, int col, int first, int last,
                                           const QVariant& blank);
// The code coded cell (row, col) stores as it shows, edited or not, for a record the table
// does not hold yet: its item id minus offset (ids offset to offset + 254), blank for a blank
// cell; any other text is refused (ReportUnstorableCell) and gives nothing.
std::optional<QVariant> ShownCode(FlexGrid& grid, int row, int col, int offset, const QVariant& blank);
// A position (cabinet, slot) shown one higher: blank stores 255, 1-255 stores one lower;
// any other text is refused and gives nothing.
std::optional<QVariant> PositionToStore(FlexGrid& grid, int row, int col);
// The station number of a port in the tenant (0 = tenant 1), trimmed; "" for an unset port.
QString PortNumberText(const QVariant& port, int tenantIndex);
// A station cell's port as the per-station sheets store it: a blank cell keeps a stored
// port the sheet could not show and stores -32768 otherwise; a number stores the port
// that has it in the tenant, -32768 when no port has it.
QVariant DestinationPort(FlexGrid& grid, int row, int col, int tenantIndex, const QVariant& stored);
// No port in a station column.
inline constexpr int kNoPort = -32768;
// The marks of 740, 752 and 753: item 0 drops the stored row, item 1 keeps it.
inline constexpr int kDropMark = 0;
inline constexpr int kKeepMark = 1;
// The language text shown for a clear flag (and for no station in 745's print line).
inline constexpr int kClearFlagText = 10000;
// System kinds 9-16, whose sheets hide the rows of what they don't have.
bool IsSmallSystemKind();

// ---- Stations740.cpp: 741, 743, 748, 749, 7511 --------------------------------------------

void LoadStationSheet740(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveStationSheet740(FlexGrid& grid, int mmc, int tenantIndex);
void PrintStationOptions741(PrintTexts& texts);
void PrintStationDestinations743(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PrintStationValues748(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

// ---- Values740.cpp: 740, 744, 745, 746, 747 -------------------------------------------------

void LoadValueSheet740(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveValueSheet740(FlexGrid& grid, int mmc, int tenantIndex);
void PrintTenantOptions744(PrintTexts& texts);
void PrintSingleStation745(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PrintTenantValues747(PrintTexts& texts);

// ---- Records750.cpp: 750-757, 7531 ------------------------------------------------------------

void LoadRecordSheet750(FlexGrid& grid, int mmc);
bool SaveRecordSheet750(FlexGrid& grid, int mmc);
void PrintRecord750(PrintTexts& texts, Recordset& rows);
void PrintFlagString755(PrintTexts& texts, Recordset& rows);
void PrintCodeTable756(PrintTexts& texts, Recordset& rows, int mmc);

// ---- Entries750.cpp: 759, 760, 761, 762, 765 -------------------------------------------------

void LoadEntrySheet750(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveEntrySheet750(FlexGrid& grid, int mmc, int tenantIndex);
void PrintNamedEntries760(PrintTexts& texts);
void PrintKindEntries761(PrintTexts& texts);
void PrintNumberedEntries762(PrintTexts& texts);
// The text of a 761 value stored in hundredths (plain on country 13).
QString HundredthsText(qint64 value);

}  // namespace tlm

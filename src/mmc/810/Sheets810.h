#pragma once
// The sheet families of MMC 810-829, 8201 and 8202 (see Mmc810.h).

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

class FlexGrid;
class frmChild;
struct PrintTexts;

// ---- Shared810.cpp ----------------------------------------------------------------------------

// The dotted text of the four octets at positions first..first + 3 of the row; "" unless all
// four are set.
QString DottedAddress(const TableRow& row, int first);
// The four octets an address cell stores: four Nulls for a blank cell; the numbers of a text
// of four dot-separated numbers 0-255. Any other text is refused (ReportUnstorableCell) and
// gives nothing.
std::optional<QVector<QVariant>> AddressToStore(FlexGrid& grid, int row, int col);
// The value a number cell stores: blank when the cell is blank; its whole number when the
// text begins with digits and the number lies in first..last; any other text is refused
// (ReportUnstorableCell) and gives nothing.
std::optional<QVariant> LeadingNumberToStore(FlexGrid& grid, int row, int col, int first, int last,
                                           const QVariant& blank);

// The code a coded cell stores where a blank cell means unset (255): a blank cell stores
// 255, unless it stands for a stored code without an item text (the sheet could not show
// it), which stays; an item text of ids offset..lastId (offset + 254 when not given) stores
// its id minus offset; any other text is refused (reported) and gives nothing.
std::optional<QVariant> CodeOrUnsetToStore(FlexGrid& grid, int row, int col, int offset, const QVariant& stored,
                                           int lastId = -1);

// ---- Halt810.cpp: 810 -------------------------------------------------------------------------

// The halt level of the group index on the open system kind: 0 system, 1 cabinet, 2 card.
int HaltLevel810(int groupIndex);
void LoadHaltSheet810(frmChild& sheet, int groupIndex);
bool SaveHaltSheet810(frmChild& sheet, int groupIndex);

// ---- Codes816.cpp: 816 ------------------------------------------------------------------------

void LoadCodePairSheet816(frmChild& sheet);
bool SaveCodePairSheet816(frmChild& sheet);

// ---- Entries820.cpp: 820, 8201, 8202 ----------------------------------------------------------

void LoadEntryList820(FlexGrid& grid, int mmc);
bool SaveEntryList820(FlexGrid& grid, int mmc);
void PrintEntryList820(PrintTexts& texts, Recordset& rows, int mmc);

// ---- Cards821.cpp: 821 ------------------------------------------------------------------------

void LoadCardOptionSheet821(FlexGrid& grid);
bool SaveCardOptionSheet821(FlexGrid& grid);
void PrintCardOptions821(PrintTexts& texts);

// ---- Devices822.cpp: 822 ----------------------------------------------------------------------

void LoadDeviceTypeSheet822(FlexGrid& grid, int tenantIndex);
bool SaveDeviceTypeSheet822(FlexGrid& grid);

// ---- Classes823.cpp: 823 ----------------------------------------------------------------------

void LoadClassSheet823(frmChild& sheet, int groupIndex);
bool SaveClassSheet823(frmChild& sheet, int groupIndex);
void PrintClasses823(PrintTexts& texts, Recordset& rows);

// ---- Entries824.cpp: 824 ----------------------------------------------------------------------

void LoadPortEntrySheet824(FlexGrid& grid, int tenantIndex);
bool SavePortEntrySheet824(FlexGrid& grid);
void PrintPortEntries824(PrintTexts& texts);

// ---- Settings825.cpp: 825 ---------------------------------------------------------------------

void LoadOperatorSheet825(FlexGrid& grid, int tenantIndex);
bool SaveOperatorSheet825(FlexGrid& grid, int tenantIndex);
void PrintOperatorSettings825(PrintTexts& texts, Recordset& plan, Recordset& rows);

// ---- Positions826.cpp: 826 --------------------------------------------------------------------

void LoadCardPositionSheet826(FlexGrid& grid);
bool SaveCardPositionSheet826(FlexGrid& grid);
void PrintCardPositions826(PrintTexts& texts);

// ---- Ports829.cpp: 829 ------------------------------------------------------------------------

void LoadPortSettingSheet829(FlexGrid& grid, int groupIndex);
bool SavePortSettingSheet829(FlexGrid& grid, int groupIndex);
void PrintPortSettings829(PrintTexts& texts);

}  // namespace tlm

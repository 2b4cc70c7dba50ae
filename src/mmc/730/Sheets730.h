#pragma once
// The sheets of MMC 730-737 and 7361 (see Mmc730.h) and what they share: the rows of a
// table read once, the numbers shown one higher than stored, and the destination codec of
// the destination tables (732) and plan tables (733).

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// ---- Shared by the sheets of the range ---------------------------------------------------

// The sheets read their rows once with ReadTableRows, take values by ValueAt and show
// numbers stored from 0 by OneHigherText
// (sheet/TableRows.h).

// The value a number cell stores: blank when the cell is blank; the typed number minus
// offset when the number is first to last; any other text is refused (ReportUnstorableCell)
// and gives nothing, so the saver writes nothing.
std::optional<QVariant> NumberToStore(FlexGrid& grid, int row, int col, int first, int last, int offset,
                                      const QVariant& blank);

// The print-file lines of a per-tenant table whose entries stand several to a line (730,
// 734, 735): for tenant 1, then tenant 2, the tenant's heading (with text 2247 when it has
// no row), then its rows in the order of orderColumn, each the text entry() gives for it
// (nothing leaves the row out; it doesn't count), perLine to a line, gPrintI counting on
// from one tenant into the next.
void PrintTenantEntries(int mmc, const QString& orderColumn, int perLine,
                        const std::function<std::optional<QString>(Recordset& row, int tenantIndex)>& entry);

// The base port of the station-group pilots of the system kind (type 2 destinations are
// stored from it); nothing for a kind without one.
std::optional<int> DestinationBase();

// ---- The destination codec of 732 and 733 -------------------------------------------------

// The destination types the codec knows by their codes; any other code holds a port.
inline constexpr int kGroupDestination = 2;
inline constexpr int kLetterB = 4;
inline constexpr int kPlanDestination = 6;
inline constexpr int kLetterC = 7;
inline constexpr int kLetterD = 8;
inline constexpr int kSpeedDialDestination = 13;
inline constexpr int kDigitsDestination = 14;

// Where a destination is shown: the sheet of 732 (letters B, C, D and speed-dial numbers
// besides ports, plans and digits), the sheet of 733 (ports, plans and digits), or a print
// line of either (station numbers of tenant 1; an unset or 0 type prints nothing; 732's
// letters print whatever the value).
enum class DestinationUse { Sheet732, Sheet733, Print732, Print733 };

// The text of a stored destination (type, value) for the tenant (0 = tenant 1).
QString DestinationText(const QVariant& type, const QVariant& value, int tenantIndex, DestinationUse use);

// The value a destination cell (row, col) stores for the type (its kind cell's code):
//  - a blank cell stores -32768, unless the stored destination of the row had a port the
//    sheet could not show (no number in the tenant) and the type is unchanged: that value
//    stays;
//  - a letter B, C, D (732) stores Null, the value of no port;
//  - a plan Pnn stores nn - 1, a speed-dial SPDn stores n, digits their packed form;
//  - a station number stores its port in the tenant, from the base port for type 2.
// A text the type can't store (no port has the number, a port below the base port, a plan
// or digits that can't be read) is refused (ReportUnstorableCell): nothing.
std::optional<QVariant> DestinationToStore(FlexGrid& grid, int row, int col, int type, int tenantIndex,
                                           const QVariant& storedType, const QVariant& storedValue,
                                           DestinationUse use);

// ---- Digits730.cpp: 730 ------------------------------------------------------------------------

void LoadDigitSheet(FlexGrid& grid, int tenantIndex);
bool SaveDigitSheet(FlexGrid& grid, int tenantIndex);
void PrintDigitEntries(PrintTexts& texts);

// ---- CardPositions731.cpp: 731 -----------------------------------------------------------------

void LoadCardPositionSheet(FlexGrid& grid);
bool SaveCardPositionSheet(FlexGrid& grid);

// ---- Destinations732.cpp: 732 ------------------------------------------------------------------

void LoadDestinationSheet(FlexGrid& grid, int tenantIndex, int tableIndex);
bool SaveDestinationSheet(FlexGrid& grid, int tenantIndex, int tableIndex);
void PrintDestinationTables(PrintTexts& texts);

// ---- Plans733.cpp: 733 -------------------------------------------------------------------------

void LoadPlanSheet(FlexGrid& grid, int tenantIndex);
bool SavePlanSheet(FlexGrid& grid, int tenantIndex);
void PrintPlanTables(PrintTexts& texts);

// ---- Members734.cpp: 734 -----------------------------------------------------------------------

void LoadMemberSheet(FlexGrid& grid, int tenantIndex);
bool SaveMemberSheet(FlexGrid& grid, int tenantIndex);
void PrintMemberTables();

// ---- Stations735.cpp: 735 ----------------------------------------------------------------------

void LoadStationValueSheet735(FlexGrid& grid, int tenantIndex);
bool SaveStationValueSheet735(FlexGrid& grid, int tenantIndex);
void PrintStationValues735();

// ---- CardPorts736.cpp: 736, 7361 ---------------------------------------------------------------

void LoadCardPortSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveCardPortSheet(FlexGrid& grid, int mmc);
void PrintCardValues(Recordset& rows);

// ---- Gains737.cpp: 737 -------------------------------------------------------------------------

void LoadGainSheet(FlexGrid& grid);
bool SaveGainSheet(FlexGrid& grid);
void PrintCardGains(PrintTexts& texts, Recordset& rows);

// The label of a card in the print file: text 227, the cabinet from 1, " - ", text 228 and
// the slot from 1 in two digits at least.
QString CardLabel(qint64 cabinet, qint64 slot);

}  // namespace tlm

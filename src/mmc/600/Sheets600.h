#pragma once
// The sheet families of the 600 range, called by the range procedures of Mmc600.cpp.

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

class FlexGrid;
class frmChild;
struct PrintTexts;

// 606, 608, 609: one value per station port (Ports606.cpp).
void LoadPortValueSheet(frmChild& sheet, int mmc, int tenantIndex);
bool SavePortValueSheet(frmChild& sheet, int mmc);
void PrintPortValues(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

// ---- Shared by the families (Members600.cpp) -----------------------------------------------------

// The records of the MMC's table for the tenant (all of them for tenantIndex -1) by the
// number in keyColumn, first record of a key winning, each with all its positions; rows
// whose key is Null (or 255 when skip255) are left out. Rows are written back with
// InsertRecord and ReplaceRows (sheet/TableRows.h).
QHash<qint64, QVector<QVariant>> TenantRecords(int mmc, int tenantIndex, int keyColumn = 1, bool skip255 = false);
// A number cell of a byte column: empty stores fallback; else its number plus shift within
// 0-254; another number is refused (the user is told): nothing.
std::optional<QVariant> ByteCellToStore(FlexGrid& grid, int row, int col, const QVariant& fallback, int shift = 0);

// What cell (row, col) stores at a position of a record: the stored value while the cell
// is as loaded in a stored record (hasRecord), else what convert() makes of its text (a
// std::optional<QVariant>: nothing when it refuses the cell).
template <typename Convert>
std::optional<QVariant> CellToStore(const FlexGrid& grid, int row, int col, bool hasRecord, const QVariant& stored,
                                    Convert&& convert)
{
    if (hasRecord && !grid.CellEdited(row, col))
        return stored;
    return convert();
}
// The code of a coded cell: CodeToStore for a stored record; for a record the save adds, the
// code of the text the cell shows (CodeOfCell).
std::optional<QVariant> CodeCellToStore(FlexGrid& grid, int row, int col, int offset, int blankId, bool hasRecord,
                                        const QVariant& stored);

// The pilots of the device's groups (table 724) numbered in the tenant, in table order: the
// group (the pilot's port minus base) and the pilot's trimmed number. A pilot outside the
// 8-bit group numbers above base, or any pilot without a base, has no group.
struct NumberedPilot {
    qint64 group = 0;
    QString number;
};
QVector<NumberedPilot> NumberedPilots(int device, std::optional<int> base, int tenantIndex);

// ---- Member lists (Members600.cpp) -----------------------------------------------------------

// The trimmed number of a stored member port in the tenant; "" for an unset port or a port
// without a number there.
QString MemberNumber(const QVariant& stored, int tenantIndex);

// The port a station cell stores in its own position: a blank cell keeps a stored port the
// sheet could not show (no number in the tenant) and stores -32768 otherwise; a number
// stores the port that has it in the tenant (ports: StationPortsByNumber). A number no
// port has there is refused (the user is told): nothing.
std::optional<QVariant> StationCellToStore(FlexGrid& grid, int row, int col, int tenantIndex, const QVariant& stored,
                                           const QHash<QString, qint64>& ports);

// The member ports a column of member cells stores, count positions: the ports of the
// numbers typed in rows firstRow..lastRow top to bottom, then -32768. A blank cell whose
// stored member (stored[k] of row firstRow + k) is a port the sheet could not show (no
// number in the tenant) keeps that port in its turn; other blank cells close up. A number
// no port has in the tenant (ports: StationPortsByNumber) is refused (the user is told)
// and nothing comes back; so are more members than count.
std::optional<QVector<QVariant>> MembersToStore(FlexGrid& grid, int col, int firstRow, int lastRow, int count,
                                                int tenantIndex, const QVector<QVariant>& stored,
                                                const QHash<QString, qint64>& ports);

// How a member list prints: entries of the member index ("01" with twoDigits, else "1") and
// "(" + the number filled to 4 (text 10000 when none) + ")", each filled to 11; after every
// perLine-th entry (0: never) the line is written and the next begins with continuation.
struct MemberListForm {
    QString opening;
    int perLine = 0;
    QString continuation;
    bool twoDigits = false;
};
// Prints members 1..count of the record, member k in column firstColumn + k - 1.
void PrintMemberList(Recordset& plan, Recordset& record, int firstColumn, int count, int tenantIndex,
                     const MemberListForm& form);

// ---- 600, 6000: station entries and group 0 of the small systems (Entries600.cpp) ------------

void LoadEntrySheet(FlexGrid& grid, int tenantIndex);
bool SaveEntrySheet(FlexGrid& grid, int tenantIndex);
void PrintEntries(Recordset& plan, Recordset& rows);
void LoadGroupZeroSheet(FlexGrid& grid);
bool SaveGroupZeroSheet(FlexGrid& grid);
void PrintGroupZero(PrintTexts& texts, Recordset& plan, Recordset& rows);

// ---- 601, 6011: station groups (StationGroups601.cpp) ---------------------------------------------

void LoadStationGroupSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveStationGroupSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintStationGroups(PrintTexts& texts, Recordset& plan, int mmc);

// ---- 607: settings of the station groups of type 2 (Settings607.cpp) ---------------------------

void LoadSettingSheet(FlexGrid& grid, int tenantIndex);
bool SaveSettingSheet(FlexGrid& grid, int tenantIndex);
void PrintSettings(PrintTexts& texts, Recordset& plan);

// ---- 603, 6031: groups of the device-103 pilots (Groups603.cpp) --------------------------------

void LoadGroupSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveGroupSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintGroups(PrintTexts& texts, Recordset& plan, int mmc);

// ---- 604, 605: page zones (Zones604.cpp) ------------------------------------------------------

void LoadZoneSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveZoneSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintZones(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

}  // namespace tlm

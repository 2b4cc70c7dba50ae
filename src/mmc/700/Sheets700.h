#pragma once
// The sheet families of the 700 range (see Mmc700.h) and what they share.

#include "platform/Database.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <optional>

namespace tlm {

class FlexGrid;
class frmChild;
struct PreviewPage;
struct PrintTexts;

// ---- Shared by the families (Common700.cpp) --------------------------------------------------

// Whether the open data's system kind lies in first..last.
bool SystemKindIn(int first, int last);

// One stored row, its values in position order. The sheets read their tables once
// (TableRecords, RecordsByKey) and save by ReplaceRows with the rows' values under the
// table's column names (sheet/TableRows.h).
using Record = TableRow;

// The value at p as stored in the key's record; Null when there is none.
QVariant StoredAt(const QHash<qint64, Record>& records, qint64 key, int p);

// One entry a save writes in place: the where clause naming the entry's stored rows (a
// second row of its key goes too) with its values, and the row to store under the table's
// column names; no row deletes the entry's rows.
struct EntryWrite {
    QString where;
    SqlParams params;
    std::optional<Record> row;
};
// Writes each entry through ReplaceRows (a row as stored keeps its record); false on the
// first failure.
bool WriteEntries(const QString& table, const QVector<EntryWrite>& writes);
// The value cell (row, col) stores for position p of its record: the stored value while the
// cell is as loaded, else convert(); a row without a record (nullptr) converts every cell.
template <class Convert>
auto CellToStore(const FlexGrid& grid, int row, int col, const Record* record, int p, Convert&& convert)
    -> decltype(convert())
{
    if (!record)
        return convert();
    return ValueToStore(grid, row, col, ValueAt(*record, p), convert);
}
// Whether the save removes every row: none is added (added false) and each row's key (at
// keyColumn) is among the cleared ones, which is never so when none is cleared.
bool ClearsEveryRow(const QVector<Record>& rows, int keyColumn, const QSet<qint64>& cleared, bool added);
// The record of the key; nullptr when there is none.
const Record* RecordOf(const QHash<qint64, Record>& records, qint64 key);

// A trimmed text cut to limit bytes of the legacy code page on a character boundary; Null
// for a blank text.
QVariant TextToStore(const QString& cell, int limit);

// "(" + the entry number filled to 3 + ") ": the lead of an entry in the print file.
QString PrintedEntryTag(qint64 entry);
// "(" + the number right-aligned in 4 + ") ": the lead of a row in the preview.
QString PreviewRowTag(const QString& number);
// Whether a stored entry number counts in the print file: not Null and not -32768.
bool IsPrintedEntry(const QVariant& entry);
// The rows of the tenant of the MMC's table in the order of entry_no, for a print section;
// throws PrintStop when they can't be read.
Recordset OpenPrintedTenant(int mmc, int tenantIndex);
// Writes the heading of a tenant's block ("(" + text 8000 + the tenant number + ") "), with
// text 2247 on the same line when the tenant has no rows (then false).
bool PrintTenantHeading(Recordset& rows, int tenantIndex);
// The blocks of both tenants of a list of texts: per printed entry its number and its text
// filled to 17, three a line, gPrintI counting on from the first tenant into the second.
void PrintTenantTexts(int mmc, int entryColumn, int textColumn);

// ---- 701: classes of service (ClassOfService701.cpp) -------------------------------------------

void LoadClassOfServiceSheet(FlexGrid& grid, int classIndex, int page);
bool SaveClassOfServiceSheet(FlexGrid& grid, int classIndex);
void PrintClassesOfService(PrintTexts& texts, Recordset& rows);
void PreviewClassesOfService(PreviewPage& p, std::int16_t mmc);

// ---- 702, 703: code lists (CodeLists702.cpp) ---------------------------------------------------

void LoadCodeListSheet(FlexGrid& grid, int mmc);
bool SaveCodeListSheet(FlexGrid& grid, int mmc);
void PrintCodeLists(PrintTexts& texts, int mmc);
void PreviewCodeLists(PreviewPage& p, std::int16_t mmc);

// ---- 704: keypad characters (Keypad704.cpp) ----------------------------------------------------

void LoadKeypadSheet(FlexGrid& grid);
bool SaveKeypadSheet(FlexGrid& grid);
void PrintKeypad(PrintTexts& texts, Recordset& rows);
void PreviewKeypad(PreviewPage& p, std::int16_t mmc);

// ---- 705: system speed dial (SpeedDial705.cpp) ---------------------------------------------------

void LoadSpeedDialSheet(frmChild& sheet, int tenantIndex);
bool SaveSpeedDialSheet(FlexGrid& grid, int tenantIndex);
void PrintSpeedDials(PrintTexts& texts, Recordset& plan);
void PreviewSpeedDials(PreviewPage& p, std::int16_t mmc);
// The first speed-dial number of the sheet: 50 or 500 by kind, version, country and option.
int SpeedDialBase();

// ---- 707, 708: authorisation and account codes (Codes707.cpp) ------------------------------------

void LoadAuthorisationSheet(FlexGrid& grid, int tenantIndex);
bool SaveAuthorisationSheet(FlexGrid& grid, int tenantIndex);
void PrintAuthorisationCodes(PrintTexts& texts);
void LoadAccountSheet(FlexGrid& grid, int tenantIndex);
bool SaveAccountSheet(FlexGrid& grid, int tenantIndex);
void PrintAccountCodes();
void PreviewAccountCodes(PreviewPage& p, std::int16_t mmc);
// The preview of 707, 709, 7091 and 7092: one line per shown row with a text in column 1.
void PreviewLabelledRows(PreviewPage& p, std::int16_t mmc);

// ---- 709, 7091, 7092: per-tenant short lists (TenantLists709.cpp) --------------------------------

void LoadTenantListSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveTenantListSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintTenantLists(int mmc);

}  // namespace tlm

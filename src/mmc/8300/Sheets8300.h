#pragma once
// The sheet families of MMC 8301-8375 (see Mmc8300.h) and what they share.

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// ---- Shared8300.cpp ---------------------------------------------------------------------------

// Column 0 of rows firstRow to the last left-aligned (the row labels).
void AlignLabelColumn(FlexGrid& grid, int firstRow);
// The default text of row r of the MMC being loaded (field index r, other index 1).
QString LoadDefaultOfRow(int r);
// The value a blank cell of row r stores: the first default row of the MMC being saved
// with field index r that holds for the file's country, system kind and data version (the
// default the loader shows); its default text when that is a number, else its option
// column. Nothing when the MMC has no such row.
std::optional<int> SaveDefaultOfRow(int r);
// The first row of the table in table order, holding every column of the table (Null
// where the table has no row or the row is shorter); its column count when known.
TableRow FirstRecord(const QVector<TableRow>& rows, const QString& table);
// The where clause naming the first row of the table in table order (a one-record sheet's
// record), so that a save leaves any further rows alone.
QString FirstRowWhere(const QString& table);
// True when cell (row, col) of a record that exists keeps its stored value: the user left it
// as it was loaded. A cell of a record that does not exist yet is always converted.
bool KeepsStored(const FlexGrid& grid, int row, int col, bool found);
// CodeToStore for a coded cell of a record that exists (found); for a record that does not
// exist yet, the cell's text converted whether edited or not, so that a new record takes
// what its row shows: an item text its id minus offset, a blank cell blankId minus offset
// (255 outside 0-254), another text refused (ReportUnstorableCell): nothing.
std::optional<QVariant> CodeOfCell(FlexGrid& grid, int row, int col, int offset, int blankId, const QVariant& stored,
                                   int lastId, bool found);
// The dotted address of the four fields at first..first + 3 of the record.
QString AddressAt(const TableRow& record, int first);
// Puts the address cell into the four fields at first..first + 3: four Nulls for a blank
// cell, the numbers of four dot-separated numbers 0-255; any other text is refused
// (ReportUnstorableCell) and gives false.
bool PutAddress(FlexGrid& grid, int row, int col, TableRow& record, int first);
// The number of a number cell: blank when the cell is blank, else the number its text
// begins with (0 when none); a number outside first..last is refused (ReportUnstorableCell).
std::optional<QVariant> NumberToStore(FlexGrid& grid, int row, int col, int first, int last, const QVariant& blank);
// high * 256 + low with a Null byte counting 0.
int WordOf(const QVariant& high, const QVariant& low);
// Puts a 16-bit cell into two fields, high byte first: 255, 255 for a blank cell, else the
// whole number 0-65535 of its text (refused outside).
bool PutWord(FlexGrid& grid, int row, int col, TableRow& record, int high);
// The item text of the code at the field plus offset; the default text of row r when the
// code is Null or 255.
QString CodeOrDefault(const QVariant& code, int offset, int r);

// ---- The sheets ------------------------------------------------------------------------------

void LoadAddressSheet8301(FlexGrid& grid);
bool SaveAddressSheet8301(FlexGrid& grid);

void LoadCardSheet8311(FlexGrid& grid);
bool SaveCardSheet8311(FlexGrid& grid);

void LoadListSheet8321(FlexGrid& grid, int groupIndex);
bool SaveListSheet8321(FlexGrid& grid, int groupIndex);

void LoadSettingSheet8341(FlexGrid& grid);
bool SaveSettingSheet8341(FlexGrid& grid);

void LoadCodecSheet8351(FlexGrid& grid, int groupIndex);
bool SaveCodecSheet8351(FlexGrid& grid, int groupIndex);

void LoadSettingSheet8361(FlexGrid& grid);
bool SaveSettingSheet8361(FlexGrid& grid);
void LoadSettingSheet8362(FlexGrid& grid);
bool SaveSettingSheet8362(FlexGrid& grid);

void LoadSipSheet837(FlexGrid& grid, int groupIndex);
bool SaveSipSheet837(FlexGrid& grid, int groupIndex);

// ---- Print8300.cpp ---------------------------------------------------------------------------

void PrintCards8311(PrintTexts& texts);
void PrintLists8321(PrintTexts& texts);
void PrintSettings8341(PrintTexts& texts, const TableRow& record);
void PrintCodec8351(PrintTexts& texts, const TableRow& record);
void PrintSettings8361(PrintTexts& texts, const TableRow& record);

}  // namespace tlm

#pragma once
// The savers and print-file sections of the wireless sheets (see Mmc840.h), and what they
// share: reading a cell back into the columns of a record.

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

// ---- Save840.cpp: cells to stored values ---------------------------------------------------

// The trimmed text of a cell; "" for a cell the grid doesn't have.
QString Cell840(FlexGrid& grid, int row, int col);
// The four octets of an address cell: `blank` in all four for a blank cell; the numbers of
// a text of four dot-separated numbers 0-255. Any other text is refused (reported) and
// gives nothing.
std::optional<QVector<QVariant>> AddressCell840(FlexGrid& grid, int row, int col, const QVariant& blank);
// The count bytes of a hexadecimal cell, pairs from the left (a character that is no
// hexadecimal digit, or missing, counts 0); 255 in every byte for a blank cell.
QVector<QVariant> HexCell840(FlexGrid& grid, int row, int col, int count);
// The number of a cell: `blank` for a blank cell, else the number the text begins with (0
// when it begins with none). A number outside first..last is refused (reported) and gives
// nothing.
std::optional<QVariant> NumberCell840(FlexGrid& grid, int row, int col, qint64 first, qint64 last,
                                      const QVariant& blank);
// The text of a cell for a text column of `bytes` bytes, cut on a character boundary; Null
// for a blank cell.
QVariant TextCell840(FlexGrid& grid, int row, int col, int bytes);
// A run of byte columns holding a text, one byte a column in the legacy code page, the
// columns after it 32; 32 in every column for a blank cell.
QVector<QVariant> ByteRunCell840(FlexGrid& grid, int row, int col, int count);

// The code of a coded cell whose blank means none (255): an item text of ids
// offset..offset + 254 its id minus offset; a blank cell 255, or the stored code when the
// sheet could not show it (no item text). Any other text is refused (reported): nothing.
std::optional<QVariant> CodeOrNoneCell840(FlexGrid& grid, int row, int col, int offset, const QVariant& stored);

// Sets position p of the record in edit; a column the table doesn't have is passed over.
// False when the value could not be set.
bool SetField840(Recordset& record, int p, const QVariant& value);
// Sets positions first.. of the record in edit to the values.
bool SetFields840(Recordset& record, int first, const QVector<QVariant>& values);

// ---- The sections of the saver ------------------------------------------------------------

bool SavePorts840(FlexGrid& grid);                       // Save840Ports.cpp
bool SavePhones846(FlexGrid& grid);                      // Save840Ports.cpp
bool SaveHandsets844(FlexGrid& grid);                    // Save840Ports.cpp
bool SavePortFlags849(frmChild& sheet);                  // Save840Ports.cpp
bool SaveOptions841(FlexGrid& grid);                     // Save840Options.cpp
bool SaveStationPage845(FlexGrid& grid, int groupIndex); // Save840Stations.cpp
bool SaveStatus847(frmChild& sheet);                     // Save840Lists.cpp
bool SaveAddresses848(FlexGrid& grid);                   // Save840Lists.cpp
bool SaveSelection8471(FlexGrid& grid);                  // Save840Lists.cpp
bool SaveAddresses8480(FlexGrid& grid, int tenantIndex); // Save840Lists.cpp

// ---- The sections of the print-file writer -------------------------------------------------

// The item text of a stored code plus offset; that of unsetId for a Null or 255 code.
QString PrintedItem840(Recordset& items, const QVariant& stored, int offset, int unsetId);

void PrintPorts840(PrintTexts& texts, Recordset& plan, Recordset& rows);   // Print840Ports.cpp
void PrintPhones846(PrintTexts& texts, Recordset& plan, Recordset& rows);  // Print840Ports.cpp
void PrintOptions841(PrintTexts& texts, Recordset& rows); // Print840.cpp
void PrintStations845();                                  // Print840.cpp
void PrintAddresses848(PrintTexts& texts);                // Print840.cpp
void PrintAddresses8480(PrintTexts& texts, Recordset& plan); // Print840.cpp

}  // namespace tlm

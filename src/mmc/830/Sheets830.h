#pragma once
// The sheet families of MMC 830-839 (see Mmc830.h).

#include "core/StoredNumber.h"
#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

class FlexGrid;
struct PrintTexts;

// ---- Shared by the families -----------------------------------------------------------

// A stored value that is not Null.
inline bool IsSet830(const QVariant& value) { return value.isValid() && !value.isNull(); }
// The text of a stored number of a column of the range; `unset` for Null, for a value that
// reads as no number (a real beyond any integer, a text, a blob) and for one beyond the range.
QString NumberText830(const QVariant& value, NumberRange range, const QString& unset = QString());
// The text of a stored octet of an address: `unset` as for NumberText830, and for a number
// no byte holds (-1, 300), which no address can carry.
QString OctetText830(const QVariant& value, const QString& unset = QString());
// The number a cell stores: the number its text begins with, sign and all, blanks anywhere in
// it skipped (0 when it begins with none). A number outside first..last is refused
// (ReportUnstorableCell): nothing.
std::optional<int> NumberToStore830(FlexGrid& grid, int r, int c, int first, int last);
// The numbers of a signed 16-bit column whose -32768 stands for a blank cell.
constexpr int kFirstWord830 = -32767;
constexpr int kLastWord830 = 32767;
// The records of the MMC's table by card place.
QHash<qint64, TableRow> RecordsByPlace830(int mmc);
// Replaces the record of each row's place (cabinet and slot at positions 0 and 1).
bool ReplaceCardRecords830(int mmc, const QVector<TableRow>& rows);

// The rows of a table that a where clause names, read in table order, and the first row of
// each key (the whole number at keyColumn). A saver puts its edited rows over them and writes
// them all back: every row it did not put is given as it is stored, so its record is kept.
class KeyedRows830 {
public:
    KeyedRows830(const QString& table, const QString& where, const SqlParams& params, int keyColumn);
    // The stored row of the key; empty when there is none.
    TableRow Stored(qint64 key) const;
    bool Has(qint64 key) const { return index_.contains(key); }
    // The row of the key becomes row: over its stored row, else added after the others.
    void Put(qint64 key, const TableRow& row);
    // The stored row of the key is deleted.
    void Drop(qint64 key);
    // Writes the rows back; nothing is written when no row was put or dropped.
    bool Write() const;

private:
    QString table_;
    QString where_;
    SqlParams params_;
    QVector<std::optional<TableRow>> rows_;
    QHash<qint64, int> index_;
    bool changed_ = false;
};
// True when cell (r, c) of a record that exists keeps its stored value: the user left it as
// it was loaded. A cell of a row without a record is always converted.
bool Keeps830(const FlexGrid& grid, int r, int c, bool found);
// The where clause naming the first record of a table in table order, for a one-record sheet.
QString FirstRowWhere830(int mmc);

// Left-aligns the labels of column 0 (the data rows).
void AlignLabels830(FlexGrid& grid);
// Hides the rows (height 0); they are still filled and saved.
void HideRows830(FlexGrid& grid, std::initializer_list<int> rows);
// The value at position p of the row, with the row padded with Nulls up to p.
void SetAt830(TableRow& row, int p, const QVariant& value);
// The dotted text of the four values at positions first..first + 3; "" unless all are set.
QString Address830(const TableRow& row, int first);
// The four octets a dotted cell text stores from position first on: a blank cell stores four
// Nulls; otherwise the text is split at its first three dots, each part its leading number;
// a part without a dot leaves its octet as the row held it and carries the text on. A part
// above 255 is refused (ReportUnstorableCell): false.
bool StoreAddress830(FlexGrid& grid, int r, int c, TableRow& row, int first);
// The coded cell of a column whose item ids run first..last and store id - first: blank
// gives blank; an item text of the block its id - first; any other text is refused (false).
bool StoreCode830(FlexGrid& grid, int r, int c, int first, int last, const QVariant& blank, TableRow& row, int p);
// The same for a column whose blank cell and unknown text keep the stored value (255 when
// none): the coded rows whose empty cell the sheet leaves open.
void StoreOpenCode830(FlexGrid& grid, int r, int c, int first, int last, TableRow& row, int p);
// The line "(" CAB n " - " SLOT m ")" of a card place counted from 0.
QString CardHeading830(qint64 cabinet, qint64 slot);
// The LAN cards of the open system kind in table order (table 999), or the rows of the MMC's
// own table on a kind without LAN cards.
QVector<TableRow> LanCards830(int mmc);

// ---- Addresses830.cpp: 830, 832, 833, 838 ----------------------------------------------

void LoadAddresses830(FlexGrid& grid);
bool SaveAddresses830(FlexGrid& grid);
void PrintAddresses830(Recordset& rows, PrintTexts& texts);
void LoadTables832(FlexGrid& grid);
bool SaveTables832(FlexGrid& grid);
void PrintTables832(PrintTexts& texts);
void LoadEntries833(FlexGrid& grid, int table);
bool SaveEntries833(FlexGrid& grid, int table);
void PrintEntries833(PrintTexts& texts);
void LoadList838(FlexGrid& grid);
bool SaveList838(FlexGrid& grid);

// ---- Cards830.cpp: 831, 836 ------------------------------------------------------------

void LoadCards831(FlexGrid& grid);
bool SaveCards831(FlexGrid& grid);
void PrintCards831(PrintTexts& texts, Recordset& rows);
void LoadCardColumns836(FlexGrid& grid);
bool SaveCardColumns836(FlexGrid& grid);
void PrintCards836(PrintTexts& texts);

// ---- Records830.cpp: 834, 835, 839 -----------------------------------------------------

void LoadSettings834(FlexGrid& grid, int tenantIndex);
bool SaveSettings834(FlexGrid& grid, int tenantIndex);
void PrintSettings834(PrintTexts& texts, Recordset& plan, Recordset& rows);
// The flag-mask text of a byte: eight "0"/"1", bit 7 first.
QString FlagMask835(int value);
void LoadOptions835(FlexGrid& grid);
bool SaveOptions835(FlexGrid& grid);
void PrintOptions835(PrintTexts& texts, Recordset& rows);
void LoadEntries839(FlexGrid& grid);
bool SaveEntries839(FlexGrid& grid);

// ---- Sip837.cpp: 837 -------------------------------------------------------------------

void LoadSip837(FlexGrid& grid);
bool SaveSip837(FlexGrid& grid);
void PrintSip837(PrintTexts& texts);

// ---- 8301 ------------------------------------------------------------------------------

void PrintVoip8301(PrintTexts& texts, Recordset& rows);

}  // namespace tlm

#pragma once
// The rows of a customer table read once into memory, found by their key, and written back:
// what the sheets that read a whole table before filling the grid, and replace its rows on
// save, share.

#include "platform/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

class FlexGrid;

// One stored row of a customer table, its values by position (Null an invalid QVariant).
using TableRow = QVector<QVariant>;

// Every row of the query on gCustomerDb, in query order; none when it can't be read.
QVector<TableRow> ReadTableRows(const QString& sql, const SqlParams& params = {});
// The rows of the MMC's table, those of the tenant only when tenantIndex is 0 or more, read
// once in table order; none when the table can't be read.
QVector<TableRow> TableRecords(int mmc, int tenantIndex = -1);
// The rows by the whole number at keyColumn, the first of a key winning; a row whose key is
// Null or no number is left out.
QHash<qint64, TableRow> RecordsByKey(const QVector<TableRow>& rows, int keyColumn);
// The value at position p of the row; Null past its end.
QVariant ValueAt(const TableRow& row, int p);
// The values at positions first..first + count - 1 of the row (ValueAt each).
TableRow ValuesAt(const TableRow& row, int first, int count);

// The place of a card row (table 999 and the per-card tables): cabinet and slot at
// positions 0 and 1, counted from 0.
struct CardPlace {
    qint64 cabinet = 0;
    qint64 slot = 0;
    // One number per place, for a hash of the rows by place.
    qint64 Key() const { return cabinet * 1000 + slot; }
};
// The place of the row; nothing when its cabinet or slot is Null or no number.
std::optional<CardPlace> CardPlaceOf(const TableRow& row);
// The rows by their place (CardPlace::Key), the first of a place winning; a row without a
// place is left out.
QHash<qint64, TableRow> RecordsByPlace(const QVector<TableRow>& rows);
// Appends a grid row showing the place counted from 1 in columns 0 and 1; gives its number.
int AppendCardRow(FlexGrid& grid, const CardPlace& place);

// How ReplaceRows adds a row: its values fill the table's columns by position (a row must
// give every column), or go under the names of the table's first columns (a shorter row
// leaves the others to their defaults; a longer one fails before it is written).
enum class RowColumns { ByPosition, ByName };

// Adds a row of the values in position order to the table.
bool InsertRecord(const QString& table, const TableRow& values);
// Makes the rows of the table that the where clause names (program-written SQL, its values
// bound; all of them when where is empty) the rows given, in place: a row given as one of
// them is stored is left as it is (its record and its place kept), each other row given
// edits one of the named rows no row given matched (in table order; only its differing
// columns are written, and a shorter row leaves the columns after it as they are), further
// rows are added and the named rows left over are deleted. False on the first failed
// statement, or when a row is longer than the table (or, by position, not as long).
bool ReplaceRows(const QString& table, const QString& where, const SqlParams& params, const QVector<TableRow>& rows,
                 RowColumns columns = RowColumns::ByPosition);

// The rows of a table of card places (columns cabinet_no and slot_no) in the order of
// "ORDER BY cabinet_no, slot_no, rowid": read in table order and put in place order here when
// the table has those two columns first and every place is Null or a whole number; else
// (a text, a real or a blob place, other columns first) SQLite orders them by that query.
QVector<TableRow> ReadRowsInPlaceOrder(const QString& table);
// A number stored from 0 (a place, a member, a gain...) as the sheets show it, one higher:
// empty for Null, 255, a value that is no number and a number beyond a byte.
QString OneHigherText(const QVariant& stored);

}  // namespace tlm

#pragma once
// The rows of a customer table that a sheet lists, read once in table order and written back
// with only the rows the user changed: a row the sheet left as it was keeps its record, a
// changed row edits its own record in place, a row the sheet adds is added at the end, and
// the rows the sheet does not list (other keys, a second row of a key) stay as they are.
// Used by the sheets of the 500, 600 and 610 ranges whose rows are keyed records.

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <QVariant>

#include <optional>

namespace tlm {

class EditedRows {
public:
    // The rows of the table that the where clause names (all when it is empty), keyed by
    // the whole number at keyColumn (the first row of a key is the sheet's); a negative
    // keyColumn makes the first row the only record, under key 0.
    EditedRows(const QString& table, const QString& where, const SqlParams& params, int keyColumn);

    // The stored record of the key as read; nullptr when there is none.
    const TableRow* Record(qint64 key) const;
    // The record of the key as stored, or, when there is none, a row of the table's width
    // with every value Null.
    TableRow RecordOrBlank(qint64 key) const;
    // The row the key stores from now on: its record is edited, or the row is added.
    void Put(qint64 key, const TableRow& values);
    // Writes the rows put (nothing when none was): false on the first failed write.
    bool Write() const;
    // The number of columns of the table.
    int Width() const { return m_width; }

private:
    QString m_table;
    QString m_where;
    SqlParams m_params;
    int m_width = 0;
    QVector<TableRow> m_stored;
    QVector<TableRow> m_rows;
    QHash<qint64, int> m_first;
    bool m_put = false;
};

class FlexGrid;

// Whether any of the cells of the row in columns firstCol..lastCol was edited.
bool RowCellsEdited(const FlexGrid& grid, int row, int firstCol, int lastCol);
// Whether any of the cells of the column in rows firstRow..lastRow was edited.
bool ColumnCellsEdited(const FlexGrid& grid, int col, int firstRow, int lastRow);

// The code coded cell (row, col) stores at position p of its record: as CodeToStore gives
// it for a stored record (the stored code while the cell is as loaded); for a record the
// sheet adds (record nullptr) the code of the text the cell shows, edited or not: an item
// text its id minus offset, a blank cell blankId minus offset (255 when that lies outside
// 0-254); any other text is refused (the user is told): nothing.
std::optional<QVariant> CodeOfCell(FlexGrid& grid, int row, int col, int offset, int blankId, const TableRow* record,
                                   int p);

}  // namespace tlm

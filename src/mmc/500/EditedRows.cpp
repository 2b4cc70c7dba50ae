/*
 * Keeps two copies of a table's selected rows: one as read, one that takes the changes, with a
 * hash from key to row index. A caller looks up a record, alters a copy of it, hands that to Put,
 * and calls Write once at the end. The helpers below tell a saver which cells were edited and what
 * code a cell stores.
 */
#include "mmc/500/EditedRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <algorithm>

namespace tlm {

EditedRows::EditedRows(const QString& table, const QString& where, const SqlParams& params, int keyColumn)
    : m_table(table), m_where(where), m_params(params)
{
    m_width = int(gCustomerDb.ColumnNames(table).size());
    // The order ReplaceRows reads them in, so that each changed row edits its own record.
    m_stored = ReadTableRows(QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(table)
                                 + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                                 + QStringLiteral(" ORDER BY rowid"),
                             params);
    m_rows = m_stored;
    for (int i = 0; i < m_stored.size(); ++i) {
        // With a negative keyColumn each row yields key 0, so row 0 alone is registered. Otherwise
        // keys 3, 5, 3 give 3 at index 0 and 5 at index 1; the third row has no entry but stays in
        // m_rows.
        const std::optional<qint64> key =
            keyColumn < 0 ? std::optional<qint64>(0) : NumberFromValue(ValueAt(m_stored.at(i), keyColumn));
        if (key && !m_first.contains(*key))
            m_first.insert(*key, i);
    }
}

const TableRow* EditedRows::Record(qint64 key) const
{
    const auto found = m_first.constFind(key);
    return found == m_first.cend() ? nullptr : &m_stored.at(*found);
}

TableRow EditedRows::RecordOrBlank(qint64 key) const
{
    if (const TableRow* record = Record(key))
        return *record;
    // The width is that of the table, so callers compare size() with the positions they fill
    // before they index the row.
    return TableRow(m_width);
}

void EditedRows::Put(qint64 key, const TableRow& values)
{
    m_put = true;
    const auto found = m_first.constFind(key);
    if (found != m_first.cend()) {
        m_rows[*found] = values;
        return;
    }
    // The size before the append is the new row's index: with 4 rows the key gets 4, and a second
    // Put of that key overwrites row 4 instead of adding another.
    m_first.insert(key, int(m_rows.size()));
    m_rows.append(values);
}

bool EditedRows::Write() const
{
    if (!m_put)
        return true;
    // The untouched rows go along too, under the same condition they were read with.
    return ReplaceRows(m_table, m_where, m_params, m_rows);
}

bool RowCellsEdited(const FlexGrid& grid, int row, int firstCol, int lastCol)
{
    if (row < 0 || row >= grid.Rows())
        return false;
    // Columns outside the grid are skipped; a range whose last column lies before its first counts
    // as unedited.
    for (int c = std::max(firstCol, 0); c <= lastCol && c < grid.Cols(); ++c) {
        if (grid.CellEdited(row, c))
            return true;
    }
    return false;
}

bool ColumnCellsEdited(const FlexGrid& grid, int col, int firstRow, int lastRow)
{
    if (col < 0 || col >= grid.Cols())
        return false;
    for (int r = std::max(firstRow, 0); r <= lastRow && r < grid.Rows(); ++r) {
        if (grid.CellEdited(r, col))
            return true;
    }
    return false;
}

std::optional<QVariant> CodeOfCell(FlexGrid& grid, int row, int col, int offset, int blankId, const TableRow* record,
                                   int p)
{
    if (record)
        return CodeToStore(grid, row, col, offset, blankId, ValueAt(*record, p));
    return CodeOfNewCell(grid, row, col, offset, blankId);
}

}  // namespace tlm

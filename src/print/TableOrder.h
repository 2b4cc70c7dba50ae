#pragma once
// Rows already read in table order, put in the order a query's ORDER BY would give them, so a
// writer or report that needs a table in two orders reads it once.

#include "platform/Database.h"

#include <QVector>

namespace tlm {

// SQLite's order of two stored values (as a Recordset gives them; BINARY collation): Null
// first, then numbers by value (whole and real numbers compared with each other), then
// texts by their UTF-8 bytes, then blobs by their bytes. Negative, 0 or positive.
int CompareStoredValues(const QVariant& a, const QVariant& b);

// The positions of the rows of a recordset read in table (rowid) order, in the order
// "ORDER BY <columns>, rowid" gives them. A column index outside the recordset gives
// nothing (an empty list).
QVector<int> RowsInOrderOf(Recordset& rows, const QVector<int>& columns);

}  // namespace tlm

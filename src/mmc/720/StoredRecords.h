#pragma once
// The stored records a saver of the 720-750 ranges edits in place: read with their rowids,
// and each written back only where a value differs, so a record the user left alone keeps
// its values, its rowid and its place.

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace tlm {

class FlexGrid;

struct StoredRecord {
    qint64 rowid = 0;
    TableRow values;  // by position, the table's every column
};

// The rows of the table the where clause names (program-written SQL, values bound; every row
// when where is empty), in table order; none when the table can't be read.
QVector<StoredRecord> ReadStoredRecords(const QString& table, const QString& where = {},
                                        const SqlParams& params = {});

// The first record of each key (the value at position keyColumn), in table order.
QHash<qint64, const StoredRecord*> FirstRecordsByKey(const QVector<StoredRecord>& records, int keyColumn);

// Writes values into the record in place (only the columns that differ), or, with no record,
// adds a row of the values in the table's first columns (the others take their defaults).
// False on a failed write.
bool WriteRecord(const QString& table, const StoredRecord* record, const TableRow& values);

// True when a cell of grid row row, columns first to last, differs from its loaded text.
bool RowEditedIn(const FlexGrid& grid, int row, int first, int last);

}  // namespace tlm

#pragma once
// The records of a table a sheet lists, read with their rowids so that a saver edits each
// one in place: a record whose grid cells the user left as loaded is not written at all,
// and a changed one keeps its rowid and its place. Used by the savers of 800-862 and 902.

#include "sheet/TableRows.h"

#include "platform/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

// One stored record: its rowid and its values by position.
struct KeptRow {
    qint64 rowid = -1;
    TableRow values;
};

// The records of the table that the where clause names (all of them when it is empty), in
// table order; none when the table can't be read.
inline QVector<KeptRow> ReadKeptRows(const QString& table, const QString& where = QString(),
                                     const SqlParams& params = {})
{
    QVector<KeptRow> kept;
    const QVector<TableRow> rows =
        ReadTableRows(QStringLiteral("SELECT rowid, * FROM ") + Database::QuoteIdentifier(table)
                          + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                          + QStringLiteral(" ORDER BY rowid"),
                      params);
    kept.reserve(rows.size());
    for (const TableRow& row : rows)
        kept.append(KeptRow{ValueAt(row, 0).toLongLong(), row.mid(1)});
    return kept;
}

// The records by the whole number at keyColumn (of the values), the first of a key winning;
// a record whose key is Null or no number is left out.
QHash<qint64, const KeptRow*> KeptRowsByKey(const QVector<KeptRow>& rows, int keyColumn);

// Writes values into the stored record (only the columns that differ; nothing when none
// does), or adds them as a new row when there is no record (values then give every column
// by position, or the first columns by name when shorter). False on a failed write.
bool PutKeptRow(const QString& table, const KeptRow* stored, const TableRow& values);

// The value at position p of a stored record, Null when there is none.
inline QVariant KeptValue(const KeptRow* stored, int p)
{
    return stored ? ValueAt(stored->values, p) : QVariant();
}

}  // namespace tlm

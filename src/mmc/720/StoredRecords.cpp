/*
 * Savers read rows together with their rowids, find the record behind a grid row by its key, and
 * hand the new values back to be written under that rowid. The key lookup holds pointers into the
 * vector that was read, so that vector must outlive it and stay unmodified until the last write.
 */
#include "mmc/720/StoredRecords.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

namespace tlm {

QVector<StoredRecord> ReadStoredRecords(const QString& table, const QString& where, const SqlParams& params)
{
    QVector<StoredRecord> records;
    gSql = QStringLiteral("SELECT rowid, * FROM ") + Database::QuoteIdentifier(table)
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QStringLiteral(" ORDER BY rowid");
    const bool read = gCustomerDb.ReadRows(gSql, params, [&records](const QueryRow& r) {
        StoredRecord record;
        record.rowid = r.Integer(0);
        // Field 0 is the rowid, so 5 fields give 4 values and field 1 lands at position 0.
        record.values.resize(r.FieldCount() - 1);
        for (int i = 1; i < r.FieldCount(); ++i)
            record.values[i - 1] = r.Value(i);
        records.append(std::move(record));
    });
    if (!read)
        records.clear();
    return records;
}

QHash<qint64, const StoredRecord*> FirstRecordsByKey(const QVector<StoredRecord>& records, int keyColumn)
{
    QHash<qint64, const StoredRecord*> byKey;
    for (const StoredRecord& record : records) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(record.values, keyColumn));
        if (key && !byKey.contains(*key))
            byKey.insert(*key, &record);
    }
    return byKey;
}

bool WriteRecord(const QString& table, const StoredRecord* record, const TableRow& values)
{
    if (record) {
        TableRow row = record->values;
        // A shorter values row leaves the record's remaining columns as read; surplus values are
        // ignored.
        for (int p = 0; p < values.size() && p < row.size(); ++p)
            row[p] = values.at(p);
        return ReplaceRows(table, QStringLiteral("rowid = ?"), {record->rowid}, {row});
    }
    // The condition 0 matches no row, so no stored row is replaced.
    return ReplaceRows(table, QStringLiteral("0"), {}, {values}, RowColumns::ByName);
}

bool RowEditedIn(const FlexGrid& grid, int row, int first, int last)
{
    for (int c = first; c <= last; ++c) {
        if (grid.CellEdited(row, c))
            return true;
    }
    return false;
}

}  // namespace tlm

/*
 * Indexes records by a numeric column and writes one back through ReplaceRows; the index holds
 * pointers into the caller's vector, which must stay alive and unchanged while the index is used.
 */
#include "mmc/800/KeptRows.h"

#include "core/mduLogic.h"

namespace tlm {

QHash<qint64, const KeptRow*> KeptRowsByKey(const QVector<KeptRow>& rows, int keyColumn)
{
    QHash<qint64, const KeptRow*> byKey;
    for (const KeptRow& row : rows) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(row.values, keyColumn));
        if (key && !byKey.contains(*key))
            byKey.insert(*key, &row);
    }
    return byKey;
}

bool PutKeptRow(const QString& table, const KeptRow* stored, const TableRow& values)
{
    if (stored)
        return ReplaceRows(table, QStringLiteral("rowid = ?"), {stored->rowid}, {values}, RowColumns::ByName);
    const int columns = int(gCustomerDb.ColumnNames(table).size());
    // The clause 0 is false for every row, so no stored record is matched.
    return ReplaceRows(table, QStringLiteral("0"), {}, {values},
                       values.size() == columns ? RowColumns::ByPosition : RowColumns::ByName);
}

}  // namespace tlm

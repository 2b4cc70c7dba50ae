#include "sheet/TableRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

#include <QStringList>

#include <optional>

namespace tlm {

namespace {

// "(?,?,...)": one bound value per position.
QString ValueMarks(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("(") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

}  // namespace

std::optional<CardPlace> CardPlaceOf(const TableRow& row)
{
    const std::optional<qint64> cabinet = NumberFromValue(ValueAt(row, 0));
    const std::optional<qint64> slot = NumberFromValue(ValueAt(row, 1));
    if (!cabinet || !slot)
        return std::nullopt;
    return CardPlace{*cabinet, *slot};
}

QHash<qint64, TableRow> RecordsByPlace(const QVector<TableRow>& rows)
{
    QHash<qint64, TableRow> records;
    for (const TableRow& row : rows) {
        const std::optional<CardPlace> place = CardPlaceOf(row);
        if (place && !records.contains(place->Key()))
            records.insert(place->Key(), row);
    }
    return records;
}

int AppendCardRow(FlexGrid& grid, const CardPlace& place)
{
    const int r = grid.Rows();
    grid.SetRows(r + 1);
    grid.SetTextMatrix(r, 0, QString::number(place.cabinet + 1));
    grid.SetTextMatrix(r, 1, QString::number(place.slot + 1));
    return r;
}

QVector<TableRow> ReadTableRows(const QString& sql, const SqlParams& params)
{
    QVector<TableRow> rows;
    gSql = sql;
    gCustomerDb.ReadRows(sql, params, [&rows](const QueryRow& row) {
        TableRow values(row.FieldCount());
        for (int i = 0; i < row.FieldCount(); ++i)
            values[i] = row.Value(i);
        rows.append(values);
    });
    return rows;
}

QVector<TableRow> TableRecords(int mmc, int tenantIndex)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QString::number(mmc))
        + (tenantIndex >= 0 ? QStringLiteral(" WHERE tenant_no = ?") : QString()) + QStringLiteral(" ORDER BY rowid");
    return ReadTableRows(sql, tenantIndex >= 0 ? SqlParams{tenantIndex} : SqlParams{});
}

QHash<qint64, TableRow> RecordsByKey(const QVector<TableRow>& rows, int keyColumn)
{
    QHash<qint64, TableRow> byKey;
    for (const TableRow& row : rows) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(row, keyColumn));
        if (key && !byKey.contains(*key))
            byKey.insert(*key, row);
    }
    return byKey;
}

QVariant ValueAt(const TableRow& row, int p)
{
    return p >= 0 && p < row.size() ? row.at(p) : QVariant();
}

TableRow ValuesAt(const TableRow& row, int first, int count)
{
    TableRow values;
    values.reserve(count);
    for (int p = first; p < first + count; ++p)
        values.append(ValueAt(row, p));
    return values;
}

bool InsertRecord(const QString& table, const TableRow& values)
{
    gSql = QStringLiteral("INSERT INTO ") + Database::QuoteIdentifier(table) + QStringLiteral(" VALUES ")
        + ValueMarks(values.size());
    return gCustomerDb.Execute(gSql, values);
}

bool ReplaceRows(const QString& table, const QString& where, const SqlParams& params, const QVector<TableRow>& rows,
                 RowColumns columns)
{
    const QString name = Database::QuoteIdentifier(table);
    gSql = QStringLiteral("DELETE FROM ") + name + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    if (!gCustomerDb.Execute(gSql, params))
        return false;
    if (columns == RowColumns::ByPosition) {
        for (const TableRow& row : rows) {
            if (!InsertRecord(table, row))
                return false;
        }
        return true;
    }
    const QStringList names = gCustomerDb.ColumnNames(table);
    for (const TableRow& row : rows) {
        if (row.size() > names.size())
            return false;
        QStringList quoted;
        for (int p = 0; p < row.size(); ++p)
            quoted << Database::QuoteIdentifier(names.at(p));
        gSql = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
            + QStringLiteral(") VALUES ") + ValueMarks(row.size());
        if (!gCustomerDb.Execute(gSql, row))
            return false;
    }
    return true;
}

}  // namespace tlm

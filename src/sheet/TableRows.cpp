#include "sheet/TableRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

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

QVector<TableRow> ReadRowsInPlaceOrder(const QString& table)
{
    const QString name = Database::QuoteIdentifier(table);
    const auto sqliteOrdered = [&name] {
        return ReadTableRows(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" ORDER BY cabinet_no,slot_no,rowid"));
    };
    // The places are read where the table keeps them, its first two columns.
    const QStringList columns = gCustomerDb.ColumnNames(table);
    if (columns.size() < 2 || columns.at(0).compare(QLatin1String("cabinet_no"), Qt::CaseInsensitive) != 0
        || columns.at(1).compare(QLatin1String("slot_no"), Qt::CaseInsensitive) != 0)
        return sqliteOrdered();
    QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" ORDER BY rowid"));
    // SQLite orders Null before every number; a row's key holds, per column, 0 for Null and
    // 1 for a number, then the number.
    using PlaceKey = std::array<qint64, 4>;
    std::vector<PlaceKey> keys;
    keys.reserve(std::size_t(rows.size()));
    for (const TableRow& row : rows) {
        PlaceKey key{};
        for (int k = 0; k < 2; ++k) {
            const QVariant& value = row.at(k);
            if (value.typeId() == QMetaType::LongLong) {
                key[2 * k] = 1;
                key[2 * k + 1] = *static_cast<const qlonglong*>(value.constData());
            } else if (value.isValid()) {
                return sqliteOrdered();
            }
        }
        keys.push_back(key);
    }
    if (std::is_sorted(keys.begin(), keys.end()))
        return rows;
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    QVector<TableRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(std::move(rows[i]));
    return sorted;
}

QString OneHigherText(const QVariant& stored)
{
    // The numbers 0-254 are the common ones: their texts are made once.
    static const QVector<QString> kTexts = [] {
        QVector<QString> texts;
        for (int place = 0; place < 255; ++place)
            texts.append(QString::number(place + 1));
        return texts;
    }();
    if (stored.typeId() == QMetaType::LongLong) {
        const qlonglong place = *static_cast<const qlonglong*>(stored.constData());
        if (place >= 0 && place < 255)
            return kTexts.at(int(place));
    }
    if (IsUnsetCode(stored))
        return {};
    return QString::number(*NumberFromValue(stored) + 1);
}

}  // namespace tlm

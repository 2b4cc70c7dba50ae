/*
 * Reads customer table rows into memory as value lists, finds them by key or card place, and
 * writes a changed set back with few statements. The readers here pass through ReadTableRows,
 * except ReplaceRows, which also needs each rowid. Each statement built here is put in the shared
 * gSql before it runs on gCustomerDb. ReplaceRows compares rows through StoredForm and RowForm,
 * settles which stored rows stay, and only then updates, inserts or deletes; it stops at the first
 * failure, with the earlier statements already run.
 */
#include "sheet/TableRows.h"

#include "core/StoredNumber.h"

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
        // Cabinet 2, slot 5 gives key 2005; keys stay distinct between places only while slots are
        // within 0-999.
        if (place && !records.contains(place->Key()))
            records.insert(place->Key(), row);
    }
    return records;
}

int AppendCardRow(FlexGrid& grid, const CardPlace& place)
{
    // Grid rows are numbered from 0, so the old row count is the index of the row added.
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
    // The bound tenant goes with its "?": both depend on the same test and must change together.
    // The rowid order decides which row wins where rows are later indexed by a key that repeats.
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
    // Positions outside the row, negative ones included, give an invalid QVariant, so callers can
    // read a short row as if Nulls followed it.
    return p >= 0 && p < row.size() ? row.at(p) : QVariant();
}

TableRow ValuesAt(const TableRow& row, int first, int count)
{
    // The result is always count values long: from a row of three, first 2 and count 3 give the
    // last value and two Nulls.
    TableRow values;
    values.reserve(count);
    for (int p = first; p < first + count; ++p)
        values.append(ValueAt(row, p));
    return values;
}

bool InsertRecord(const QString& table, const TableRow& values)
{
    // No column names are listed, so SQLite accepts the statement only with a value for each
    // column of the table.
    gSql = QStringLiteral("INSERT INTO ") + Database::QuoteIdentifier(table) + QStringLiteral(" VALUES ")
        + ValueMarks(values.size());
    return gCustomerDb.Execute(gSql, values);
}

namespace {

// A value as the table would hold it, for telling a row the saver writes again from the one
// stored: numbers by their value (a whole real as the whole number), texts and blobs as
// they are, Null apart.
QString StoredForm(const QVariant& value)
{
    // Null has no type letter in front, which keeps it apart from the number 0 ("n0") and the text
    // "0" ("s0").
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return QStringLiteral("n") + QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = value.toDouble();
        // In range before the cast: a double past the 64-bit range has no integer form.
        if (real > -9.0e18 && real < 9.0e18 && real == double(qint64(real)))
            return QStringLiteral("n") + QString::number(qint64(real));
        // Seventeen significant digits tell any two different doubles apart. 2.0 has already
        // become "n2" above, equal to the integer 2, while 2.5 becomes "r2.5".
        return QStringLiteral("r") + QString::number(real, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QStringLiteral("b") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return QStringLiteral("s") + value.toString();
    }
}

QString RowForm(const TableRow& row, int columns)
{
    QString form;
    for (int p = 0; p < columns; ++p) {
        form += StoredForm(ValueAt(row, p));
        // The separator marks where each value ends. Without it the texts "a", "sb" and the texts
        // "as", "b" would both read "sassb".
        form += QChar(0x1F);
    }
    return form;
}

}  // namespace

bool ReplaceRows(const QString& table, const QString& where, const SqlParams& params, const QVector<TableRow>& rows,
                 RowColumns columns)
{
    const QString name = Database::QuoteIdentifier(table);
    // The names serve twice: their count is the table's width, and UPDATE and the by-name INSERT
    // take their columns from them. An empty list ends the save before anything is written.
    const QStringList names = gCustomerDb.ColumnNames(table);
    if (names.isEmpty())
        return false;
    // All widths are checked before the first write, so a row of the wrong length leaves the table
    // as it was.
    for (const TableRow& row : rows) {
        if (row.size() > names.size() || (columns == RowColumns::ByPosition && row.size() != names.size()))
            return false;
    }
    // The rows the where clause names, in table order, with their rowids.
    struct Stored {
        qint64 rowid = 0;
        TableRow values;
        // Set when a given row matches this one. It is then neither edited nor deleted, and can't
        // match a second given row.
        bool kept = false;
    };
    std::vector<Stored> stored;
    gSql = QStringLiteral("SELECT rowid, * FROM ") + name + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
        + QStringLiteral(" ORDER BY rowid");
    if (!gCustomerDb.ReadRows(gSql, params, [&stored](const QueryRow& r) {
            Stored s;
            s.rowid = r.Integer(0);
            // Field 0 is the rowid, so table column p is field p + 1.
            s.values.resize(r.FieldCount() - 1);
            for (int i = 1; i < r.FieldCount(); ++i)
                s.values[i - 1] = r.Value(i);
            stored.push_back(std::move(s));
        }))
        return false;

    // A row written again as it is stored keeps its record: nothing is written, and it keeps
    // its place among the rows of its key.
    QHash<QString, std::vector<std::size_t>> storedByForm;
    // Filled from the last row backwards so that pop_back hands out the lowest index first. The
    // test compares before it decrements, which ends the unsigned count properly and skips the
    // loop when nothing is stored.
    for (std::size_t i = stored.size(); i-- > 0;)
        storedByForm[RowForm(stored[i].values, names.size())].push_back(i);
    // Indexes of the given rows without a match. They wait until all rows are compared, so that
    // none edits a stored row that a later one matches: with A and B stored and C and A given, A
    // is kept and C edits B.
    std::vector<int> changed;
    for (int n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows.at(n);
        const int width = int(row.size());
        bool kept = false;
        if (width == names.size()) {
            // The first stored row of that form in table order (each list holds them last first).
            const auto found = storedByForm.find(RowForm(row, width));
            if (found != storedByForm.end()) {
                // The branch for shorter rows marks a stored row kept without taking it off its
                // list, so such entries are dropped here first.
                while (!found->empty() && stored[found->back()].kept)
                    found->pop_back();
                // Each stored row serves one given row. When two equal rows are given and one is
                // stored, the second finds the list empty and counts as changed.
                if (!found->empty()) {
                    stored[found->back()].kept = true;
                    found->pop_back();
                    kept = true;
                }
            }
        } else {
            // A shorter row (by name) is compared on its own columns.
            const QString form = RowForm(row, width);
            // The index holds forms of the full width only, so a shorter row has to be searched
            // for one stored row at a time.
            for (Stored& s : stored) {
                if (!s.kept && RowForm(s.values, width) == form) {
                    s.kept = true;
                    kept = true;
                    break;
                }
            }
        }
        if (!kept)
            changed.push_back(n);
    }

    // Each changed row edits a stored row the saver no longer writes, in table order; what
    // is left of those is deleted, and rows beyond them are added.
    std::size_t spare = 0;
    // Hands out each stored row not kept once, in table order. The edits and the deletions share
    // this cursor, so the deletions start where the edits stopped. The kept flags must be final
    // before the first call, and stored must not grow afterwards, as the result points into it.
    const auto nextSpare = [&stored, &spare]() -> Stored* {
        while (spare < stored.size() && stored[spare].kept)
            ++spare;
        return spare < stored.size() ? &stored[spare++] : nullptr;
    };
    for (int n : changed) {
        const TableRow& row = rows.at(n);
        Stored* target = nextSpare();
        if (!target) {
            if (columns == RowColumns::ByPosition) {
                if (!InsertRecord(table, row))
                    return false;
                continue;
            }
            // Only the leading columns are named: two values for a table of columns a, b and c
            // give (a,b) VALUES (?,?), and c takes its default.
            QStringList quoted;
            for (int p = 0; p < row.size(); ++p)
                quoted << Database::QuoteIdentifier(names.at(p));
            gSql = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
                + QStringLiteral(") VALUES ") + ValueMarks(row.size());
            if (!gCustomerDb.Execute(gSql, row))
                return false;
            continue;
        }
        QStringList sets;
        SqlParams values;
        for (int p = 0; p < row.size(); ++p) {
            // Compared by stored form, so an integer 2 over a real 2.0 is no difference and isn't
            // written.
            if (StoredForm(row.at(p)) == StoredForm(ValueAt(target->values, p)))
                continue;
            sets << Database::QuoteIdentifier(names.at(p)) + QStringLiteral(" = ?");
            values << row.at(p);
        }
        // An UPDATE with an empty SET list is not valid SQL.
        if (sets.isEmpty())
            continue;
        // The rowid is bound last because its "?" follows those of the SET list.
        values << target->rowid;
        gSql = QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
            + QStringLiteral(" WHERE rowid = ?");
        if (!gCustomerDb.Execute(gSql, values))
            return false;
    }
    // With no rows given, nothing was kept or edited, so this deletes every row the where clause
    // names.
    while (Stored* gone = nextSpare()) {
        gSql = QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE rowid = ?");
        if (!gCustomerDb.Execute(gSql, {gone->rowid}))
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
    // SQLite column names don't depend on case, so neither does this test.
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
        // Cabinet Null, slot 3 gives {0, 0, 1, 3}; cabinet 0, slot 3 gives {1, 0, 1, 3}. The flag
        // puts the Null first, though both numbers are 0.
        for (int k = 0; k < 2; ++k) {
            const QVariant& value = row.at(k);
            if (value.typeId() == QMetaType::LongLong) {
                key[2 * k] = 1;
                key[2 * k + 1] = *static_cast<const qlonglong*>(value.constData());
            } else if (value.isValid()) {
                // One place of another type drops the rows read so far and queries again, since
                // SQLite has its own order between numbers, texts and blobs.
                return sqliteOrdered();
            }
        }
        keys.push_back(key);
    }
    if (std::is_sorted(keys.begin(), keys.end()))
        return rows;
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The rows came in rowid order and a stable sort keeps equal places in it, which stands for
    // the query's third sort column.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    QVector<TableRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in order, so no row is moved from twice.
    for (int i : order)
        sorted.append(std::move(rows[i]));
    return sorted;
}

QString OneHigherText(const QVariant& stored)
{
    // The numbers 0-254 are the common ones: their texts are made once.
    static const QVector<QString> kTexts = [] {
        // Index p holds the text of p + 1: index 0 is "1" and index 254 is "255".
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
    // A number beyond its byte column shows as an unset one.
    const std::optional<qint64> place = IsUnsetCode(stored) ? std::nullopt : NumberFromValue(stored);
    return place && kByteColumn.Holds(*place) ? QString::number(*place + 1) : QString();
}

}  // namespace tlm

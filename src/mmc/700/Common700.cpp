// What the sheets of the 700 range share: their tables read once into memory, the rows a
// save replaces, the texts a save cuts, and the leads of print-file and preview entries.

#include "mmc/700/Sheets700.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <QStringList>

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;

QString TableOf(int mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

}  // namespace

bool SystemKindIn(int first, int last)
{
    return gSystemKind >= first && gSystemKind <= last;
}

QVector<Record> TableRecords(int mmc, int tenantIndex)
{
    QVector<Record> records;
    gSql = QStringLiteral("SELECT * FROM ") + TableOf(mmc)
        + (tenantIndex >= 0 ? QStringLiteral(" WHERE tenant_no = ?") : QString()) + QStringLiteral(" ORDER BY rowid");
    const SqlParams params = tenantIndex >= 0 ? SqlParams{tenantIndex} : SqlParams{};
    gCustomerDb.ReadRows(gSql, params, [&records](const QueryRow& row) {
        Record record(row.FieldCount());
        for (int p = 0; p < row.FieldCount(); ++p)
            record[p] = row.Value(p);
        records.append(record);
    });
    return records;
}

QHash<qint64, Record> RecordsByKey(const QVector<Record>& records, int keyColumn)
{
    QHash<qint64, Record> byKey;
    for (const Record& record : records) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(record, keyColumn));
        if (key && !byKey.contains(*key))
            byKey.insert(*key, record);
    }
    return byKey;
}

QVariant ValueAt(const Record& record, int p)
{
    return p >= 0 && p < record.size() ? record.at(p) : QVariant();
}

QVariant StoredAt(const QHash<qint64, Record>& records, qint64 key, int p)
{
    const auto found = records.constFind(key);
    return found != records.constEnd() ? ValueAt(*found, p) : QVariant();
}

bool ReplaceRows(int mmc, const QString& where, const SqlParams& params, const QVector<Record>& records)
{
    const QString table = TableOf(mmc);
    gSql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where;
    if (!gCustomerDb.Execute(gSql, params))
        return false;
    const QStringList columns = gCustomerDb.ColumnNames(QString::number(mmc));
    for (const Record& record : records) {
        if (record.size() > columns.size())
            return false;
        QStringList names;
        QStringList marks;
        for (int p = 0; p < record.size(); ++p) {
            names << Database::QuoteIdentifier(columns.at(p));
            marks << QStringLiteral("?");
        }
        gSql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
            + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
        if (!gCustomerDb.Execute(gSql, SqlParams(record.begin(), record.end())))
            return false;
    }
    return true;
}

QVariant TextToStore(const QString& cell, int limit)
{
    const QString text = TrimBlanks(cell);
    if (text.isEmpty())
        return {};
    return CutToByteLength(text, limit);
}

QString PrintedEntryTag(qint64 entry)
{
    return QStringLiteral("(") + FillTo(QString::number(entry + 1), 3) + QStringLiteral(") ");
}

QString PreviewRowTag(const QString& number)
{
    return QStringLiteral("(") + AlignRight(number, 4) + QStringLiteral(") ");
}

bool IsPrintedEntry(const QVariant& entry)
{
    const std::optional<qint64> number = NumberFromValue(entry);
    return number && *number != -32768;
}

Recordset OpenPrintedTenant(int mmc, int tenantIndex)
{
    return PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(mmc)
                                      + QStringLiteral(" WHERE tenant_no = ? ORDER BY entry_no"),
                     {tenantIndex});
}

bool PrintTenantHeading(Recordset& rows, int tenantIndex)
{
    if (rows.IsEmpty()) {
        PrintLine(TenantTag(tenantIndex) + GetLangText(kTextNoData));
        return false;
    }
    PrintLine(TenantTag(tenantIndex));
    rows.MoveLast();
    rows.MoveFirst();
    return true;
}

void PrintTenantTexts(int mmc, int entryColumn, int textColumn)
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenPrintedTenant(mmc, t);
        if (!PrintTenantHeading(rows, t))
            continue;
        QString line;
        for (; !rows.Eof(); rows.MoveNext()) {
            if (!IsPrintedEntry(rows.Value(entryColumn)))
                continue;
            AddPrintEntry(line,
                          PrintedEntryTag(*NumberAt(rows, entryColumn))
                              + FillTo(TrimBlanks(StoredText(rows.Value(textColumn))), 17),
                          3);
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

}  // namespace tlm

// MMC 420 and 428: records kept per tenant (tenant_no 0 or 1); the sheet shows the tenant of
// its combo, the print file both.
//
//   420   one record a tenant: a station (its number in column 0) and three entries; row 1
//         of the sheet. Unset codes show "ANI". The saver replaces the tenant's record.
//   428   one record a listed port and tenant: a destination port, shown and typed as its
//         number in the tenant. The saver replaces the tenant's records.
//
// A number that no 724 row holds in the tenant stores -32768 (no station); a station the
// sheet could not show keeps its port.

#include "mmc/420/Trunks420.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kUnsetPort = -32768;
constexpr int kUnsetCode = 255;
constexpr int kEntryTextBytes = 2;
constexpr int kNoNumber = 10000;
constexpr int kNoData = 2247;

QString Table(int mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

Recordset TenantRecords(int mmc, int tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ? ORDER BY rowid").arg(Table(mmc));
    return gCustomerDb.OpenQuery(gSql, {tenantIndex});
}

bool HasPlanRow(qint64 port)
{
    gSql = QStringLiteral("SELECT count(*) FROM \"724\" WHERE port_no = ?");
    return gCustomerDb.Scalar(gSql, {port}).toInt() > 0;
}

// 420: grid column c shows table column c + 1; 2 and 5 are codes, 3 and 6 numbers, 1, 4
// and 7 texts.
bool IsCode420(int c)
{
    return c == 2 || c == 5;
}
bool IsNumber420(int c)
{
    return c == 3 || c == 6;
}

void Load420(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset record = TenantRecords(420, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    if (!record.IsOpen() || record.Eof() || grid.Rows() < 2 || grid.Cols() < 8)
        return;
    const QVariant station = record.Value(0);
    if (IsUnsetPort(station) || !HasPlanRow(*NumberFromValue(station)))
        return;  // no 724 row: the row stays empty, values included
    grid.SetTextMatrix(1, 0, TargetText(station, tenantIndex));
    for (int c = 1; c <= 7; ++c) {
        const QVariant v = record.Value(c + 1);
        QString text;
        if (IsCode420(c))
            text = IsUnsetCode(v) ? GetTextById(gLoadItemRs, 0) : GetTextById(gLoadItemRs, int(*NumberFromValue(v)));
        else if (IsNumber420(c))
            text = IsUnsetCode(v) ? QString() : QString::number(*NumberFromValue(v));
        else
            text = StoredText(v);
        grid.SetTextMatrix(1, c, text);
    }
}

bool Save420(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 8)
        return true;
    QVector<QVariant> stored(9);
    {
        Recordset was = TenantRecords(420, tenantIndex);
        for (int i = 0; was.IsOpen() && !was.Eof() && i < stored.size() && i < was.FieldCount(); ++i)
            stored[i] = was.Value(i);
    }
    const QString cell = TrimBlanks(grid.TextMatrix(1, 0));
    const QVariant port = StationPortToStore(cell, tenantIndex, stored[0], StationPortsByNumber(tenantIndex));
    const bool unset = IsUnsetPort(port);
    // A station without a 724 row showed an empty row: its record stays as it is.
    if (cell.isEmpty() && !unset && !HasPlanRow(*NumberFromValue(port)))
        return true;

    QVector<QVariant> values(9);
    values[0] = port;
    values[1] = tenantIndex;
    for (int c = 1; c <= 7; ++c) {
        QVariant v;
        if (IsCode420(c)) {
            const std::optional<QVariant> code = unset ? QVariant(0) : CodeToStore(grid, 1, c, 0, 0, stored[c + 1]);
            if (!code)
                return false;
            v = *code;
        } else if (IsNumber420(c)) {
            const int number = unset ? 0 : TypedNumber(grid.TextMatrix(1, c)).value_or(0);
            if (number >= kUnsetCode) {
                ReportUnstorableCell(grid, 1, c);
                return false;
            }
            v = number;
        } else {
            v = unset ? QString() : CutToByteLength(TrimBlanks(grid.TextMatrix(1, c)), kEntryTextBytes);
        }
        values[c + 1] = v;
    }
    gSql = QStringLiteral("DELETE FROM \"420\" WHERE tenant_no = ?");
    if (!gCustomerDb.Execute(gSql, {tenantIndex}))
        return false;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("420"));
    if (!table.IsOpen() || !table.AddNew())
        return false;
    for (int i = 0; i < values.size() && i < table.FieldCount(); ++i)
        if (!table.SetValue(i, values[i]))
            return false;
    return table.Update();
}

void Load428(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset records = TenantRecords(428, tenantIndex);
    std::int16_t mmc = 428;
    std::int16_t tenant = tenantIndex;
    FillRowsByLineType(mmc, tenant);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        const bool found = port && FindStationRecord(records, *port);
        grid.SetTextMatrix(r, 2, found ? TrimBlanks(TargetText(records.Value(1), tenantIndex)) : QString());
    }
}

bool Save428(FlexGrid& grid, std::int16_t tenantIndex)
{
    QHash<qint64, QVariant> stored;
    {
        Recordset was = TenantRecords(428, tenantIndex);
        for (; was.IsOpen() && !was.Eof(); was.MoveNext())
            if (const std::optional<qint64> port = NumberAt(was, 0); port && !stored.contains(*port))
                stored.insert(*port, was.Value(1));
    }
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    gSql = QStringLiteral("DELETE FROM \"428\" WHERE tenant_no = ?");
    if (!gCustomerDb.Execute(gSql, {tenantIndex}))
        return false;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("428"));
    if (!table.IsOpen())
        return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        const QVariant dest = StationPortToStore(grid.TextMatrix(r, 2), tenantIndex, stored.value(*port), ports);
        if (!table.AddNew() || !table.SetValue(0, *port) || !table.SetValue(1, dest)
            || !table.SetValue(2, tenantIndex) || !table.Update())
            return false;
    }
    return true;
}

// ---- Print file ---------------------------------------------------------------------------

QString Labelled(PrintTexts& texts, int title, const QString& value)
{
    return GetTextById(texts.captions, title) + QStringLiteral(" : ") + value;
}

void Print420(PrintTexts& texts, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        bool found = false;
        rows.MoveFirst();
        for (; !rows.Eof(); rows.MoveNext()) {
            if (NumberAt(rows, 1) == t) {
                found = true;
                break;
            }
        }
        if (!found) {
            PrintLine(heading + GetLangText(kNoData));
            continue;
        }
        const QVariant station = rows.Value(0);
        if (IsUnsetPort(station)) {
            PrintLine(heading + Labelled(texts, 0, GetLangText(kNoNumber)));
        } else {
            const QString number = TargetText(station, t);
            if (TrimBlanks(number).isEmpty()) {
                PrintLine(heading + GetLangText(kNoData));
                continue;
            }
            PrintLine(heading + Labelled(texts, 0, number));
        }
        const auto value = [&rows](int col) { return col < rows.FieldCount() ? rows.Value(col) : QVariant(); };
        for (int i = 0; i <= 1; ++i) {
            const QVariant code = value(3 + 3 * i);
            const QVariant number = value(4 + 3 * i);
            PrintLine(QString(10, QLatin1Char(' '))
                      + FillTo(Labelled(texts, 1 + 3 * i, TrimBlanks(StoredText(value(2 + 3 * i)))), 20)
                      + FillTo(Labelled(texts, 2 + 3 * i,
                                        IsUnsetCode(code) ? GetLangText(kNoNumber)
                                                          : GetTextById(texts.items, int(*NumberFromValue(code)))),
                               20)
                      + FillTo(Labelled(texts, 3 + 3 * i,
                                        IsUnsetCode(number) ? QString() : QString::number(*NumberFromValue(number))),
                               20));
        }
        PrintLine(QString(10, QLatin1Char(' ')) + Labelled(texts, 7, TrimBlanks(StoredText(value(8)))));
    }
}

void Print428()
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = QStringLiteral("(Tenant%1)").arg(t + 1);
        gSql = QStringLiteral("SELECT * FROM \"428\" WHERE tenant_no = ? ORDER BY rowid");
        Recordset records = PrintOpen(gCustomerDb, gSql, {t});
        if (records.Eof()) {
            PrintLine(heading + GetLangText(kNoData));
            continue;
        }
        PrintLine(heading);
        gPrintI = 1;
        QString line;
        for (; !records.Eof(); records.MoveNext()) {
            const std::optional<qint64> port = NumberAt(records, 0);
            const QString number = port ? TargetText(*port, t) : QString();
            if (TrimBlanks(number).isEmpty())
                continue;
            QString dest = TargetText(records.Value(1), t);
            if (TrimBlanks(dest).isEmpty())
                dest = GetLangText(kNoNumber);
            AddPrintEntry(line, StationTag(number) + FillTo(TrimBlanks(dest), 7), 5);
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

}  // namespace

void LoadTenantSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (mmc == 420)
        Load420(grid, tenantIndex);
    else
        Load428(grid, tenantIndex);
}

bool SaveTenantSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    return mmc == 420 ? Save420(grid, tenantIndex) : Save428(grid, tenantIndex);
}

void PrintTenantSection(PrintTexts& texts, Recordset& rows, std::int16_t mmc)
{
    if (mmc == 420)
        Print420(texts, rows);
    else
        Print428();
}

}  // namespace tlm

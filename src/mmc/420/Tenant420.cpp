// MMC 420 and 428: records kept per tenant (tenant_no 0 or 1); the sheet shows the tenant of
// its combo, the print file both.
//
//   420   one record a tenant: a station (its number in column 0) and three entries; row 1
//         of the sheet. Unset codes show "ANI". The saver edits the tenant's first record in
//         place, and writes nothing while the row is as loaded.
//   428   one record a listed port and tenant: a destination port, shown and typed as its
//         number in the tenant. The saver edits the record of an edited destination in
//         place, or adds it.
//
// A number that no 724 row holds in the tenant is refused (the save writes nothing): it
// would store no station; a station the sheet could not show keeps its port.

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

// The tenant's first record of 420 in table order, editable (Eof when it has none).
Recordset TenantRecordForEdit(int tenantIndex)
{
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("420"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    return table;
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
            text = GetTextById(gLoadItemRs, StoredByteNumber(v).value_or(0));
        else if (IsNumber420(c))
            text = ByteNumberText(v, QString());
        else
            text = StoredText(v);
        grid.SetTextMatrix(1, c, text);
    }
}

bool Save420(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 8)
        return true;
    // A row left as loaded keeps the tenant's record as it is (or its absence).
    if (!grid.RowEdited(1))
        return true;
    Recordset table = TenantRecordForEdit(tenantIndex);
    if (!table.IsOpen())
        return false;
    const bool found = !table.Eof();
    QVector<QVariant> stored(9);
    for (int i = 0; found && i < stored.size() && i < table.FieldCount(); ++i)
        stored[i] = table.Value(i);
    const QString cell = TrimBlanks(grid.TextMatrix(1, 0));
    const QVariant port = ValueToStore(grid, 1, 0, stored[0], [&] {
        return StationPortToStore(cell, tenantIndex, stored[0], StationPortsByNumber(tenantIndex));
    });
    const bool unset = IsUnsetPort(port);
    // A typed number that no station has in the tenant is refused before any write: it
    // would store no station, and the entries typed with it would be lost.
    if (!cell.isEmpty() && unset) {
        ReportUnstorableCell(grid, 1, 0);
        return false;
    }
    // A station the sheet could not show (no 724 row, or unset) keeps its stored port, and
    // the entries typed into its empty row are stored with it; cells left as loaded keep
    // their stored values.
    QVector<QVariant> values(9);
    values[0] = port;
    values[1] = found ? stored[1] : QVariant(tenantIndex);
    for (int c = 1; c <= 7; ++c) {
        const QVariant& was = stored[c + 1];
        std::optional<QVariant> v;
        if (unset && grid.CellEdited(1, 0)) {
            // The station was cleared: the entries go with it.
            v = IsCode420(c) || IsNumber420(c) ? QVariant(0) : QVariant(QString());
        } else if (IsCode420(c)) {
            v = CodeToStore(grid, 1, c, 0, 0, was);
        } else if (IsNumber420(c)) {
            v = ValueToStore(grid, 1, c, was, [&]() -> std::optional<QVariant> {
                const int number = TypedNumber(grid.TextMatrix(1, c)).value_or(0);
                if (number >= kUnsetCode) {
                    ReportUnstorableCell(grid, 1, c);
                    return std::nullopt;
                }
                return QVariant(number);
            });
        } else {
            v = ValueToStore(grid, 1, c, was,
                             [&] { return QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(1, c)), kEntryTextBytes)); });
        }
        if (!v)
            return false;
        values[c + 1] = *v;
    }
    // The tenant's first record is edited in place (only its changed columns are written);
    // a tenant without one gets it.
    const bool ready = found ? table.Edit() : table.AddNew();
    bool ok = ready;
    for (int i = 0; ok && i < values.size() && i < table.FieldCount(); ++i) {
        if (!found || values[i] != stored[i] || values[i].isNull() != stored[i].isNull())
            ok = table.SetValue(i, values[i]);
    }
    if (!ok || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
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
    // Only an edited destination writes: the record of its port and tenant is edited in
    // place, or added when there is none. Other records stay as they are.
    bool anyEdited = false;
    for (int r = grid.FixedRows(); r < grid.Rows() && !anyEdited; ++r)
        anyEdited = grid.CellEdited(r, 2);
    if (!anyEdited)
        return true;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("428"), QStringLiteral("tenant_no = ?"), {int(tenantIndex)});
    if (!table.IsOpen())
        return false;
    QHash<qint64, int> rowOfPort;
    for (int position = 0; !table.Eof(); table.MoveNext(), ++position)
        if (const std::optional<qint64> port = NumberAt(table, 0); port && !rowOfPort.contains(*port))
            rowOfPort.insert(*port, position);
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || !grid.CellEdited(r, 2))
            continue;
        const auto found = rowOfPort.constFind(*port);
        QVariant stored;
        if (found != rowOfPort.constEnd()) {
            table.SetAbsolutePosition(*found);
            stored = table.Value(1);
        }
        const QVariant dest = StationPortToStore(grid.TextMatrix(r, 2), tenantIndex, stored, ports);
        // A typed number that no station has in the tenant is refused, never stored as none.
        if (!TrimBlanks(grid.TextMatrix(r, 2)).isEmpty() && IsUnsetPort(dest)) {
            ReportUnstorableCell(grid, r, 2);
            return false;
        }
        const bool ready = found != rowOfPort.constEnd()
            ? table.Edit()
            : table.AddNew() && table.SetValue(0, *port) && table.SetValue(2, int(tenantIndex));
        if (!ready || !table.SetValue(1, dest) || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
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
                      + FillTo(Labelled(texts, 1 + 3 * i, TrimBlanks(StoredText(value(2 + 3 * i), kEntryTextBytes))), 20)
                      + FillTo(Labelled(texts, 2 + 3 * i,
                                        IsUnsetCode(code) ? GetLangText(kNoNumber)
                                                          : GetTextById(texts.items, int(*NumberFromValue(code)))),
                               20)
                      + FillTo(Labelled(texts, 3 + 3 * i,
                                        ByteNumberText(number, QString())),
                               20));
        }
        PrintLine(QString(10, QLatin1Char(' ')) + Labelled(texts, 7, TrimBlanks(StoredText(value(8), kEntryTextBytes))));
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

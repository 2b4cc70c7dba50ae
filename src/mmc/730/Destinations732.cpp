// The destination tables (732): per tenant twelve tables, the group selector picks one.
// Grid row r shows entry r - 1: its code (at most 4 bytes), the kind of its destination
// (an item text of the MMC) and the destination (Sheets730.h, DestinationText). A save
// renumbers the rows with a code from 0 without gaps; a table left without entries keeps
// one empty entry. The other tables and the other tenant are not touched.

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QMap>

namespace tlm {

namespace {

constexpr int kCodeBytes = 4;
constexpr int kKindCol = 2;
constexpr int kDestinationCol = 3;
constexpr int kPrintedTables = 12;

// The entries of one table of a tenant by entry number (the first row of each).
QHash<qint64, TableRow> TableEntries(int tenantIndex, int tableIndex)
{
    return RecordsByKey(
        ReadTableRows(QStringLiteral("SELECT * FROM \"732\" WHERE tenant_no = ? AND table_no = ? ORDER BY rowid"),
                      {tenantIndex, tableIndex}),
        2);
}

}  // namespace

void LoadDestinationSheet(FlexGrid& grid, int tenantIndex, int tableIndex)
{
    const QHash<qint64, TableRow> entries = TableEntries(tenantIndex, tableIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd())
            continue;
        grid.SetTextMatrix(r, 1, TrimBlanks(StoredText(ValueAt(*found, 3))));
        const QVariant type = ValueAt(*found, 4);
        grid.SetTextMatrix(r, kKindCol, IsUnsetCode(type) ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(type))));
        grid.SetTextMatrix(r, kDestinationCol, DestinationText(type, ValueAt(*found, 5), tenantIndex, DestinationUse::Sheet732));
    }
}

bool SaveDestinationSheet(FlexGrid& grid, int tenantIndex, int tableIndex)
{
    // Every cell is read before the first write, so a refused cell leaves the table whole.
    const QHash<qint64, TableRow> stored = TableEntries(tenantIndex, tableIndex);
    QVector<SqlParams> entries;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString code = TrimBlanks(grid.TextMatrix(r, 1));
        if (code.isEmpty())
            continue;
        const std::optional<int> kind = CodedCellId(grid, r, kKindCol);
        if (!kind)
            return false;
        const int type = *kind == kBlankCodedCell ? 0 : *kind;
        const TableRow old = stored.value(r - 1);
        const std::optional<QVariant> value =
            DestinationToStore(grid, r, kDestinationCol, type, tenantIndex, ValueAt(old, 4), ValueAt(old, 5), DestinationUse::Sheet732);
        if (!value)
            return false;
        entries.append({tenantIndex, tableIndex, int(entries.size()), CutToByteLength(code, kCodeBytes), type, *value});
    }
    if (entries.isEmpty())
        entries.append({tenantIndex, tableIndex, 0, QVariant(), 0, -32768});
    gSql = QStringLiteral("DELETE FROM \"732\" WHERE tenant_no = ? AND table_no = ?");
    if (!gCustomerDb.Execute(gSql, {tenantIndex, tableIndex}))
        return false;
    gSql = QStringLiteral("INSERT INTO \"732\" (tenant_no, table_no, entry_no, entry_code, dest_type, dest_value) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
    for (const SqlParams& entry : entries) {
        if (!gCustomerDb.Execute(gSql, entry))
            return false;
    }
    return true;
}

void PrintDestinationTables(PrintTexts& texts)
{
    // The whole table read once, by tenant and table in entry order.
    QMap<QPair<qint64, qint64>, QVector<TableRow>> tables;
    gSql = QStringLiteral("SELECT * FROM \"732\" ORDER BY tenant_no, table_no, entry_no, rowid");
    Recordset rows = PrintOpen(gCustomerDb, gSql);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(rows, 0);
        const std::optional<qint64> table = NumberAt(rows, 1);
        if (!tenant || !table)
            continue;
        TableRow row(rows.FieldCount());
        for (int i = 0; i < row.size(); ++i)
            row[i] = rows.Value(i);
        tables[{*tenant, *table}].append(row);
    }
    const QString tableLabel = GetTextById(texts.captions, 301);
    const QString codeLabel = GetTextById(texts.captions, 1) + QStringLiteral(" : ");
    const QString destinationLabel = GetTextById(texts.captions, 3) + QStringLiteral(" : ");
    for (int t = 0; t <= 1; ++t) {
        for (int k = 0; k < kPrintedTables; ++k) {
            const QVector<TableRow> entries = tables.value({t, k});
            const QString heading = QStringLiteral("(") + GetLangText(8000) + QString::number(t + 1) + QStringLiteral("   ")
                + tableLabel + QStringLiteral(" : ") + QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'))
                + QStringLiteral(" ) ");
            if (entries.isEmpty()) {
                PrintLine(heading + GetLangText(2247));
                continue;
            }
            PrintLine(heading);
            for (const TableRow& entry : entries) {
                const QVariant number = ValueAt(entry, 2);
                if (IsUnsetCode(number))
                    continue;
                PrintLine(QStringLiteral("(") + AlignRight(QString::number(*NumberFromValue(number) + 1), 3)
                          + QStringLiteral(") ") + FillTo(codeLabel + TrimBlanks(StoredText(ValueAt(entry, 3))), 25)
                          + destinationLabel + DestinationText(ValueAt(entry, 4), ValueAt(entry, 5), 0, DestinationUse::Print732));
            }
        }
    }
}

}  // namespace tlm

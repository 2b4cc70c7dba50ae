// The destination tables (732): per tenant twelve tables, the group selector picks one.
// Grid row r shows entry r - 1: its code (at most 4 bytes), the kind of its destination
// (an item text of the MMC) and the destination (Sheets730.h, DestinationText). A save
// writes the rows the user changed; the other tables and the other tenant are not touched.

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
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
    const StoredColumns columns(QStringLiteral("732"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd())
            continue;
        grid.SetTextMatrix(r, 1, TrimmedStoredText(ValueAt(*found, 3), columns.Width(3)));
        const QVariant type = ValueAt(*found, 4);
        grid.SetTextMatrix(r, kKindCol, IsUnsetCode(type) ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(type))));
        grid.SetTextMatrix(r, kDestinationCol, DestinationText(type, ValueAt(*found, 5), tenantIndex, DestinationUse::Sheet732));
    }
}

bool SaveDestinationSheet(FlexGrid& grid, int tenantIndex, int tableIndex)
{
    // Only a row the user changed is written, into its entry in place (a new entry when it
    // has none); a row whose code was cleared keeps its entry empty. Every cell is read before
    // the first write, so a refused cell leaves the table whole.
    const QVector<StoredRecord> records = ReadStoredRecords(
        QStringLiteral("732"), QStringLiteral("tenant_no = ? AND table_no = ?"), {tenantIndex, tableIndex});
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 2);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, kDestinationCol))
            continue;
        const StoredRecord* record = byEntry.value(r - 1, nullptr);
        TableRow values = record ? record->values : TableRow{tenantIndex, tableIndex, r - 1, QVariant(), 0, -32768};
        if (values.size() < 6)
            return false;
        const QString code = TrimBlanks(grid.TextMatrix(r, 1));
        if (code.isEmpty() && !record)
            continue;  // a row without a code is no entry
        if (code.isEmpty()) {
            values[3] = QVariant();
            values[4] = 0;
            values[5] = -32768;
            writes.append({record, values});
            continue;
        }
        const QVariant storedType = values.at(4);
        const QVariant storedValue = values.at(5);
        values[3] = ValueToStore(grid, r, 1, values.at(3), [&] { return QVariant(CutToByteLength(code, kCodeBytes)); });
        if (grid.CellEdited(r, kKindCol)) {
            const std::optional<int> kind = CodedCellId(grid, r, kKindCol);
            if (!kind)
                return false;
            values[4] = *kind == kBlankCodedCell ? 0 : *kind;
        }
        if (grid.CellEdited(r, kKindCol) || grid.CellEdited(r, kDestinationCol)) {
            const int type = int(NumberFromValue(values.at(4)).value_or(0));
            const std::optional<QVariant> value = DestinationToStore(grid, r, kDestinationCol, type, tenantIndex,
                                                                     storedType, storedValue, DestinationUse::Sheet732);
            if (!value)
                return false;
            values[5] = *value;
        }
        writes.append({record, values});
    }
    for (const auto& [record, values] : writes) {
        if (!WriteRecord(QStringLiteral("732"), record, values))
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
    const StoredColumns columns(QStringLiteral("732"));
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
                // An entry whose number is unset or beyond its column is left out.
                if (IsUnsetCode(number) || columns.NumberText(2, number).isEmpty())
                    continue;
                PrintLine(QStringLiteral("(") + AlignRight(QString::number(*NumberFromValue(number) + 1), 3)
                          + QStringLiteral(") ") + FillTo(codeLabel + TrimmedStoredText(ValueAt(entry, 3), columns.Width(3)), 25)
                          + destinationLabel + DestinationText(ValueAt(entry, 4), ValueAt(entry, 5), 0, DestinationUse::Print732));
            }
        }
    }
}

}  // namespace tlm

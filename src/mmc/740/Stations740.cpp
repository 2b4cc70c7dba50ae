// The sheets of one row per station (741, 743, 748, 749, 7511): the ports of the MMC's
// line types with a number in the tenant (FillRowsByLineType), port in column 0 and
// number in column 1, the station's values after them.
//   741   an option per station and tenant (unset shows item 1, prints item 0); a save
//         writes the tenant's rows of the changed stations only, in place.
//   743   two destination stations and an option per port, edited in place; a destination
//         whose port has no number in the tenant keeps its port.
//   748   a number per port (blank 255), 749 an option per port (blank 0), edited in place.
//   7511  two options per port (unset show items 1 and 10, the second stored as id - 10);
//         a save writes the rows of the changed stations only, in place.

#include "mmc/740/Sheets740.h"
#include "mmc/720/StoredRecords.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QSet>

namespace tlm {

namespace {

// The stored row of each listed station's port: the MMC's rows (of the tenant for 741),
// the first of a port winning.
QHash<qint64, TableRow> StoredByPort(int mmc, int tenantIndex)
{
    return RecordsByKey(TableRecords(mmc, mmc == 741 ? tenantIndex : -1), 0);
}

void FillStationRow(FlexGrid& grid, int mmc, int r, const TableRow* row, int tenantIndex)
{
    const QVariant none;
    const auto at = [row, &none](int p) { return row ? ValueAt(*row, p) : none; };
    switch (mmc) {
    case 741: grid.SetTextMatrix(r, 2, ItemOfCode(gLoadItemRs, at(2), 1)); break;
    case 743: {
        const int last = grid.Cols() - 1;
        for (int c = grid.FixedCols(); c < last; ++c)
            grid.SetTextMatrix(r, c, PortNumberText(at(c - 1), tenantIndex));
        const QVariant option = at(last - 1);
        grid.SetTextMatrix(r, last, IsUnsetPort(option) ? GetTextById(gLoadItemRs, 0) : ItemOfCode(gLoadItemRs, option, 0));
        break;
    }
    case 748: grid.SetTextMatrix(r, 2, ByteNumberText(at(1), QString())); break;
    case 749: grid.SetTextMatrix(r, 2, ItemOfCode(gLoadItemRs, at(1), 0)); break;
    case 7511:
        grid.SetTextMatrix(r, 2, ItemOfCode(gLoadItemRs, at(1), 1));
        grid.SetTextMatrix(r, 3, ItemOfCode(gLoadItemRs, at(2), 10, 10));
        break;
    default: break;
    }
}

// The rows of the ports whose cells the user changed, for 741 (tenant's) and 7511, each
// written into the port's first row in place (a new row for a port without one); a cell
// left as loaded keeps its stored value. Every cell is read before the first write, so a
// refused cell leaves the table whole.
bool WriteChangedPorts(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QString table = QString::number(mmc);
    const QVector<StoredRecord> records = mmc == 741
        ? ReadStoredRecords(table, QStringLiteral("tenant_no = ?"), {tenantIndex})
        : ReadStoredRecords(table);
    const QHash<qint64, const StoredRecord*> byPort = FirstRecordsByKey(records, 0);
    const int lastCol = mmc == 741 ? 2 : 3;
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || !RowEditedIn(grid, r, 2, lastCol))
            continue;
        const StoredRecord* record = byPort.value(*port, nullptr);
        const TableRow before = record ? record->values : TableRow();
        if (mmc == 741) {
            const std::optional<QVariant> option = CodeToStore(grid, r, 2, 0, 0, ValueAt(before, 2));
            if (!option)
                return false;
            TableRow row = record ? before : TableRow{*port, tenantIndex, QVariant()};
            row[2] = *option;
            writes.append({record, row});
            continue;
        }
        TableRow row = record ? before : TableRow{*port, 255, 255};
        for (int c = 2; c <= 3; ++c) {
            const int offset = c == 2 ? 0 : 10;
            const QVariant stored = ValueAt(before, c - 1);
            if (!grid.CellEdited(r, c)) {
                row[c - 1] = record ? stored : QVariant(255);
                continue;
            }
            if (TrimBlanks(grid.TextMatrix(r, c)).isEmpty()) {
                // Blank stores 255, but a code the sheet could not show stays.
                const bool unshown = !IsUnsetCode(stored) && ItemOfCode(gSaveItemRs, stored, 0, offset).isEmpty();
                row[c - 1] = unshown ? stored : QVariant(255);
                continue;
            }
            const std::optional<QVariant> code = CodeToStore(grid, r, c, offset, offset, stored);
            if (!code)
                return false;
            row[c - 1] = *code;
        }
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(table, record, row))
            return false;
    }
    return true;
}

}  // namespace

void LoadStationSheet740(FlexGrid& grid, int mmc, int tenantIndex)
{
    std::int16_t m = std::int16_t(mmc);
    std::int16_t t = std::int16_t(tenantIndex);
    FillRowsByLineType(m, t);
    const QHash<qint64, TableRow> stored = StoredByPort(mmc, tenantIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        const auto found = port ? stored.constFind(*port) : stored.cend();
        FillStationRow(grid, mmc, r, found == stored.cend() ? nullptr : &*found, tenantIndex);
    }
}

bool SaveStationSheet740(FlexGrid& grid, int mmc, int tenantIndex)
{
    if (mmc == 741 || mmc == 7511)
        return WriteChangedPorts(grid, mmc, tenantIndex);
    const int last = mmc == 743 ? std::max(1, grid.Cols() - 2) : 1;
    return SaveStationRows(grid, std::int16_t(mmc), last,
                           [&grid, mmc, tenantIndex, last](Recordset& record, int r, const QVector<QVariant>& stored) {
        if (mmc == 748) {
            const std::optional<QVariant> value = ValueToStore(grid, r, 2, stored.value(1), [&] {
                return WholeNumberToStore(grid, r, 2, 0, 254, 255);
            });
            return value && record.SetValue(1, *value);
        }
        if (mmc == 749) {
            const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored.value(1));
            return code && record.SetValue(1, *code);
        }
        // 743: the destinations, then the option in the last column.
        const int lastCol = grid.Cols() - 1;
        for (int c = grid.FixedCols(); c < lastCol; ++c) {
            const QVariant port = ValueToStore(grid, r, c, stored.value(c - 1),
                                               [&] { return DestinationPort(grid, r, c, tenantIndex, stored.value(c - 1)); });
            if (!record.SetValue(c - 1, port))
                return false;
        }
        const std::optional<QVariant> code = CodeToStore(grid, r, lastCol, 0, 0, stored.value(last));
        return code && record.SetValue(last, *code);
    });
}

void PrintStationOptions741(PrintTexts& texts)
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"741\" WHERE tenant_no = ? ORDER BY port_no"), {t});
        if (rows.IsEmpty()) {
            PrintLine(TenantTag(t) + GetLangText(2247));
            continue;
        }
        PrintLine(TenantTag(t));
        gPrintI = 1;
        QString line;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString number = PortNumberText(rows.Value(0), t);
            if (number.isEmpty())
                continue;
            AddPrintEntry(line, StationTag(number) + QStringLiteral(" ") + FillTo(ItemOfCode(texts.items, rows.Value(2), 0), 5), 6);
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void PrintStationDestinations743(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    // The captions of the three values, the same for every station.
    const QString captions[] = {GetTextById(texts.captions, 2), GetTextById(texts.captions, 3),
                                GetTextById(texts.captions, 4)};
    QString line;  // kept from line to line
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        for (int k = 2; k <= 3; ++k) {
            const QVariant destination = rows.Value(k - 1);
            const qsizetype start = line.size();
            line += captions[k - 2];
            line += QLatin1String(": ");
            if (!IsUnsetPort(destination))
                line += TenantOneNumber(plan, *NumberFromValue(destination));
            FillFrom(line, start, 20);
        }
        line += captions[2];
        line += QLatin1String(": ");
        line += ItemOfCode(texts.items, rows.Value(3), 0);
        PrintLine(line);
    });
}

void PrintStationValues748(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const bool numbers = mmc == 748;
    QString line;
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        const QVariant value = rows.Value(1);
        const QString shown = numbers ? (ByteNumberText(value, QString()))
                                      : ItemOfCode(texts.items, value, 0);
        AddPrintEntry(line, StationTag(number) + QStringLiteral(" ") + FillTo(shown, numbers ? 5 : 9), numbers ? 6 : 4);
    });
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm

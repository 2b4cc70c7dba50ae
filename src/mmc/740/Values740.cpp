// The sheets of one record (740, 745) or one record per tenant (744, 746, 747).
//   740   one cell: the keep mark (item 1) while the table holds a record, no data row
//         while it holds none; a save keeps the stored record for item 1 (one record when
//         the table has none) and empties the table for item 0.
//   744   six options of the tenant in one data row (unset and a new tenant show item 0).
//   745   a station by its tenant-1 number; stored as its port (-32768 for none).
//   746   the tenant's option as the item text of its stored code; no data row for a
//         tenant without a record.
//   747   the tenant's number: "80" when unset, a blank cell stores 99.

#include "mmc/740/Sheets740.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kUnsetNumber747 = 80;
constexpr int kBlankNumber747 = 99;

bool IsPerTenant(int mmc)
{
    return mmc == 744 || mmc == 746 || mmc == 747;
}

QVector<TableRow> Records(int mmc, int tenantIndex)
{
    return TableRecords(mmc, IsPerTenant(mmc) ? tenantIndex : -1);
}

// The first row of the tenant in rows read in table order; nullptr when it has none.
const TableRow* TenantRow(const QVector<TableRow>& rows, int tenantIndex)
{
    for (const TableRow& row : rows) {
        if (NumberFromValue(ValueAt(row, 0)) == tenantIndex)
            return &row;
    }
    return nullptr;
}

bool ReplaceRecord(int mmc, int tenantIndex, const TableRow& row)
{
    const QString table = QString::number(mmc);
    return IsPerTenant(mmc) ? ReplaceRows(table, QStringLiteral("tenant_no = ?"), {tenantIndex}, {row})
                            : ReplaceRows(table, QString(), {}, {row});
}

}  // namespace

void LoadValueSheet740(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QVector<TableRow> rows = Records(mmc, tenantIndex);
    const TableRow* first = rows.isEmpty() ? nullptr : &rows.first();
    grid.Clear(FlexGrid::ClearScrollable);
    const int data = grid.FixedRows();
    switch (mmc) {
    case 740:
        if (!first)
            grid.SetRows(grid.FixedRows());
        else
            grid.SetTextMatrix(1, 0, GetTextById(gLoadItemRs, kKeepMark));
        break;
    case 744:
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(data, c, ItemOfCode(gLoadItemRs, first ? ValueAt(*first, c + 1) : QVariant(), 0));
        break;
    case 745:
        grid.SetTextMatrix(1, 0, first ? PortNumberText(ValueAt(*first, 0), 0) : QString());
        break;
    case 746:
        if (!first)
            grid.SetRows(grid.FixedRows());
        else
            grid.SetTextMatrix(1, 0, CodeText(gLoadItemRs, ValueAt(*first, 1), 0));
        break;
    case 747: {
        const QVariant value = first ? ValueAt(*first, 1) : QVariant();
        // A number beyond its byte shows as an unset one.
        grid.SetTextMatrix(1, 0, ByteNumberText(value, QString::number(kUnsetNumber747)));
        break;
    }
    default: break;
    }
}

bool SaveValueSheet740(FlexGrid& grid, int mmc, int tenantIndex)
{
    // Each sheet shows one record: left as loaded, it keeps the record as stored.
    if (!grid.AnyEdited())
        return true;
    const QVector<TableRow> rows = Records(mmc, tenantIndex);
    const TableRow before = rows.isEmpty() ? TableRow() : rows.first();
    const int data = grid.FixedRows();
    switch (mmc) {
    case 740: {
        const std::optional<int> mark = CodedCellId(grid, 1, 0, kDropMark, kKeepMark);
        if (!mark)
            return false;
        if (*mark != kKeepMark)
            return ReplaceRows(QStringLiteral("740"), QString(), {}, {});
        // The keep mark keeps the stored record as it is; an empty table gets one.
        return !rows.isEmpty() || ReplaceRows(QStringLiteral("740"), QString(), {}, {{1}});
    }
    case 744: {
        TableRow row{tenantIndex};
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // A tenant without a record shows item 0 in every cell: what it stores.
            const QVariant stored = before.isEmpty() ? QVariant(0) : ValueAt(before, c + 1);
            const std::optional<QVariant> code = CodeToStore(grid, data, c, 0, 0, stored);
            if (!code)
                return false;
            row.append(*code);
        }
        while (row.size() < 7)
            row.append(ValueAt(before, row.size()).isValid() ? ValueAt(before, row.size()) : QVariant(0));
        return ReplaceRecord(mmc, tenantIndex, row);
    }
    case 745: {
        const QVariant port = ValueToStore(grid, 1, 0, ValueAt(before, 0), [&] {
            return StationPortToStore(grid.TextMatrix(1, 0), 0, ValueAt(before, 0));
        });
        return ReplaceRecord(mmc, tenantIndex, {IsUnsetPort(port) ? QVariant(kNoPort) : port});
    }
    case 746: {
        const std::optional<QVariant> code = CodeToStore(grid, 1, 0, 0, 0, ValueAt(before, 1));
        return code && ReplaceRecord(mmc, tenantIndex, {tenantIndex, *code});
    }
    case 747: {
        const std::optional<QVariant> value = ValueToStore(grid, 1, 0, ValueAt(before, 1), [&] {
            return WholeNumberToStore(grid, 1, 0, 0, 254, kBlankNumber747);
        });
        return value && ReplaceRecord(mmc, tenantIndex, {tenantIndex, *value});
    }
    default: return true;
    }
}

void PrintTenantOptions744(PrintTexts& texts)
{
    const QVector<TableRow> all = TableRecords(744);
    for (int t = 0; t <= 1; ++t) {
        const TableRow* row = TenantRow(all, t);
        if (!row) {
            PrintLine(TenantTag(t) + GetLangText(2247));
            continue;
        }
        PrintLine(TenantTag(t));
        QString line;
        for (int k = 1; k <= 6; ++k)
            line += QStringLiteral("(%1) ").arg(k) + FillTo(ItemOfCode(texts.items, ValueAt(*row, k), 0), 8);
        PrintLine(line);
    }
}

void PrintSingleStation745(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    rows.MoveFirst();
    const QVariant port = rows.Value(0);
    QString text = GetTextById(texts.captions, 0) + QStringLiteral(" : ");
    if (IsUnsetPort(port))
        text += GetLangText(kClearFlagText);
    else
        text += TenantOneNumber(plan, *NumberFromValue(port));
    PrintText(text);
}

void PrintTenantValues747(PrintTexts& texts)
{
    const QVector<TableRow> all = TableRecords(747);
    const auto part = [&all](int t) {
        QString value;
        if (const TableRow* row = TenantRow(all, t))
            value = ByteNumberText(ValueAt(*row, 1), QStringLiteral("  "));
        return GetLangText(8000) + QString::number(t + 1) + QStringLiteral("(") + value + QStringLiteral(")");
    };
    PrintLine(GetTextById(texts.captions, 0) + QStringLiteral(" : ") + part(0) + QStringLiteral("     ") + part(1));
}

}  // namespace tlm

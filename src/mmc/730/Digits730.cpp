// The digit entries of a tenant (730): grid row r shows entry r - 1 with its digits (at
// most 10 bytes) and its number (stored one lower, 255 = none). A save renumbers the filled
// rows from 0 without gaps; a tenant left without entries keeps one empty entry.

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"


namespace tlm {

namespace {

constexpr int kDigitBytes = 10;
constexpr int kLastShownNumber = 255;

QVector<TableRow> TenantEntries(int tenantIndex)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"730\" WHERE tenant_no = ? ORDER BY entry_no, rowid"),
                         {tenantIndex});
}

}  // namespace

void LoadDigitSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TenantEntries(tenantIndex), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        const QString digits = StoredText(ValueAt(*found, 2));
        grid.SetTextMatrix(r, 1, digits);
        grid.SetTextMatrix(r, 2, digits.isEmpty() ? QString() : OneHigherText(ValueAt(*found, 3)));
    }
}

bool SaveDigitSheet(FlexGrid& grid, int tenantIndex)
{
    // Every cell is read before the first write, so a refused cell leaves the table whole.
    QVector<SqlParams> entries;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString digits = TrimBlanks(grid.TextMatrix(r, 1));
        if (digits.isEmpty())
            continue;
        const std::optional<QVariant> number = NumberToStore(grid, r, 2, 1, kLastShownNumber, 1, 255);
        if (!number)
            return false;
        entries.append({int(entries.size()), tenantIndex, CutToByteLength(digits, kDigitBytes), *number});
    }
    if (entries.isEmpty())
        entries.append({0, tenantIndex, QVariant(), 255});
    gSql = QStringLiteral("DELETE FROM \"730\" WHERE tenant_no = ?");
    if (!gCustomerDb.Execute(gSql, {tenantIndex}))
        return false;
    gSql = QStringLiteral("INSERT INTO \"730\" (entry_no, tenant_no, text_2, value_3) VALUES (?, ?, ?, ?)");
    for (const SqlParams& entry : entries) {
        if (!gCustomerDb.Execute(gSql, entry))
            return false;
    }
    return true;
}

void PrintDigitEntries(PrintTexts& texts)
{
    const QString digitsLabel = GetTextById(texts.captions, 1) + QStringLiteral(":");
    const QString numberLabel = GetTextById(texts.captions, 2) + QStringLiteral(":");
    PrintTenantEntries(730, QStringLiteral("entry_no"), 2, [&](Recordset& row, int) -> std::optional<QString> {
        const std::optional<qint64> entry = NumberAt(row, 0);
        if (!entry || *entry == -32768)
            return std::nullopt;
        return QStringLiteral("(") + AlignRight(QString::number(*entry + 1), 3) + QStringLiteral(") ")
            + FillTo(digitsLabel + TrimBlanks(StoredText(row.Value(2))), 20) + FillTo(numberLabel + OneHigherText(row.Value(3)), 13);
    });
}

}  // namespace tlm

// 801: the system password. The sheet never shows it: its one cell holds the mark "****"
// when a password is stored and is empty otherwise; typing in it is masked. Saving leaves
// the table alone while the cell still holds the mark, stores a typed password trimmed, and
// the OPTION setting SYSTEM_PASSWORD (default 2697) for an emptied cell. It is never
// printed or previewed.
//
// 802: the MMC access list of the ADMIN mode. The sheet frame fills the rows from table 802
// (one per MMC of the list); the loader only shows the rows of the chosen hundred and the
// column of the chosen tenant. Saving writes the rows the user changed, hidden ones included,
// each into its own record, so no MMC is added to or dropped from the list.

#include "mmc/800/Sheets800.h"

#include "mmc/800/KeptRows.h"
#include "mmc/800/Mmc800.h"

#include "core/SecretColumns.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kPasswordBytes = 4;

}  // namespace

// ---- 801 ----------------------------------------------------------------------------------

void LoadPasswordSheet(FlexGrid& grid)
{
    grid.Clear(FlexGrid::ClearScrollable);
    grid.SetMaskedEditing(true);
    if (grid.Rows() < 2 || grid.Cols() < 1)
        return;
    const QVector<TableRow> rows = TableRecords(801);
    grid.SetTextMatrix(1, 0, rows.isEmpty() ? QString() : SecretMark(StoredText(ValueAt(rows.first(), 0))));
}

bool SavePasswordSheet(FlexGrid& grid)
{
    if (grid.Rows() < 2 || grid.Cols() < 1)
        return true;
    const QString cell = TrimBlanks(grid.TextMatrix(1, 0));
    if (cell == kSecretMark || !grid.CellEdited(1, 0))
        return true;  // untouched: the stored password (or its lack) stays as it is
    const QString password = cell.isEmpty() ? DefaultSystemPassword() : CutToByteLength(cell, kPasswordBytes);
    return ReplaceRows(QStringLiteral("801"), QString(), {}, {TableRow{password}});
}

// ---- 802 ----------------------------------------------------------------------------------

void LoadAccessListSheet(frmChild& sheet, int tenantIndex, int groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const qint64 first = sheet.cboGroup ? CellWholeNumber(sheet.cboGroup->itemText(groupIndex)) : 0;
    grid.SetRowHeightMin(0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const qint64 mmc = CellWholeNumber(grid.TextMatrix(r, 0));
        grid.SetRowHeight(r, mmc >= first && mmc <= first + 99 ? 350 : 0);
    }
    if (grid.Cols() < 3)
        return;
    grid.SetColWidth(1, tenantIndex == 0 ? 1100 : 0);
    grid.SetColWidth(2, tenantIndex == 0 ? 0 : 1100);
}

bool SaveAccessListSheet(FlexGrid& grid)
{
    // Only the rows the user changed are written, each into its own record; a flag left as
    // loaded keeps its stored value, and one the sheet shows as not granted keeps the code
    // it had (any code but 1).
    const QString table = QStringLiteral("802");
    const QVector<KeptRow> records = ReadKeptRows(table);
    QHash<QString, const KeptRow*> stored;
    for (const KeptRow& row : records) {
        const QString mmc = TrimBlanks(ValueAt(row.values, 0).toString());
        if (!stored.contains(mmc))
            stored.insert(mmc, &row);
    }
    struct Write {
        const KeptRow* record;
        TableRow values;
    };
    QVector<Write> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const QString mmc = TrimBlanks(grid.TextMatrix(r, 0));
        const KeptRow* record = stored.value(mmc);
        TableRow row{record ? ValueAt(record->values, 0) : QVariant(mmc)};
        for (int c = 1; c <= 2; ++c) {
            const QVariant before = KeptValue(record, c);
            const std::optional<QVariant> value = ValueToStore(grid, r, c, before, [&]() -> std::optional<QVariant> {
                const std::optional<int> code = CodedCellId(grid, r, c, 0, 1);
                if (!code)
                    return std::nullopt;
                if (*code != 1 && before.isValid() && NumberFromValue(before).value_or(1) != 1)
                    return before;
                return QVariant(*code == 1 ? 1 : 0);
            });
            if (!value)
                return false;
            row << *value;
        }
        writes.append({record, row});
    }
    for (const Write& w : writes) {
        if (!PutKeptRow(table, w.record, w.values))
            return false;
    }
    return true;
}

void PrintAccessList(PrintTexts& texts)
{
    Recordset list = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM %1 ORDER BY mmc_no").arg(PrintTable(802)));
    list.MoveLast();
    list.MoveFirst();
    QString line;
    for (; !list.Eof(); list.MoveNext()) {
        const QString mmc = TrimBlanks(list.Text(0));
        if (list.IsNull(0) || mmc.isEmpty())
            continue;
        QString entry = mmc + QStringLiteral(": ");
        for (int t = 1; t <= 2; ++t) {
            const QString flag = GetLangText(8000) + QString::number(t) + QStringLiteral("(")
                + CodeText(texts.items, list.Value(t), 0);
            entry += FillTo(flag, 11) + QStringLiteral(")  ");
        }
        // Two to a line, the first followed by three blanks.
        AddPrintEntry(line, gPrintI % 2 == 1 ? entry + QStringLiteral("   ") : entry, 2);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm

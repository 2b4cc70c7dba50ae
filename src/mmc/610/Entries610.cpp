// The numbered entries of a tenant (610): grid row r shows entry r - 1 with its text and
// its number (0-254, 255 = none). A save writes the entries the user changed, each in its
// record; the other tenant's rows and entries past the sheet stay.

#include "mmc/610/Sheets610.h"

#include "mmc/500/EditedRows.h"
#include "mmc/600/PrintFrame600.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kTextEntry = 8003;
constexpr int kPrintedEntries = 50;
constexpr int kTextBytes = 11;
constexpr int kLastValue = 254;

std::optional<qint64> EntryNumber(const Recordset& rs)
{
    return NumberAt(rs, 1);
}

// The tenant's rows of table 610, found by entry number.
Recordset OpenEntries(int tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"610\" WHERE tenant_no = ? ORDER BY rowid");
    return gCustomerDb.OpenQuery(gSql, {tenantIndex});
}

bool FindEntry(Recordset& rows, int entry)
{
    if (!rows.IsOpen() || rows.IsEmpty())
        return false;
    rows.FindFirstKey(EntryNumber, entry);
    return !rows.NoMatch();
}

// An entry's text as printed: no more than its column holds (what a save of the sheet
// keeps of it), so a text stored far beyond the column prints as its field, not whole.
QString PrintedEntryText(const QString& text)
{
    return TrimBlanks(CutToByteLength(TrimBlanks(text), kTextBytes));
}

}  // namespace

void LoadTenantEntrySheet(FlexGrid& grid, int tenantIndex)
{
    Recordset rows = OpenEntries(tenantIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        if (!FindEntry(rows, r - 1)) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, PrintedEntryText(StoredText(rows.Value(2))));
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, ByteOr(rows.Value(3), QString()));
    }
}

bool SaveTenantEntrySheet(FlexGrid& grid, int tenantIndex)
{
    EditedRows rows(QStringLiteral("610"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    if (rows.Width() < 4)
        return false;
    // Every cell is read before the first write, so a refused cell leaves the table whole.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int entry = r - 1;
        // An entry the user left as it was keeps its record (or its lack of one).
        if (!RowCellsEdited(grid, r, 1, 2))
            continue;
        const TableRow* stored = rows.Record(entry);
        TableRow values = rows.RecordOrBlank(entry);
        values[0] = tenantIndex;
        values[1] = entry;
        if (!stored || grid.CellEdited(r, 1)) {
            const QString cut = TrimBlanks(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 1)), kTextBytes));
            values[2] = cut.isEmpty() ? QVariant() : QVariant(cut);
        }
        if (!stored || grid.CellEdited(r, 2)) {
            const QString number = TrimBlanks(grid.TextMatrix(r, 2));
            QVariant value = 255;
            if (!number.isEmpty()) {
                const std::optional<int> typed = TypedNumber(number);
                if (!typed || *typed > kLastValue) {
                    ReportUnstorableCell(grid, r, 2);
                    return false;
                }
                value = *typed;
            }
            values[3] = value;
        }
        rows.Put(entry, values);
    }
    return rows.Write();
}

void PrintTenantEntries(PrintTexts& texts)
{
    const QString textCaption = GetTextById(texts.captions, 1) + QStringLiteral(" : ");
    const QString valueCaption = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenTenantRows(610, t, QStringLiteral("entry_no"));
        PrintLine(OwnTenantHeading(t));
        for (int j = 1; j <= kPrintedEntries; ++j) {
            const QString label = QStringLiteral("(") + GetLangText(kTextEntry) + QStringLiteral(" : ")
                + QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0')) + QStringLiteral(") ");
            QString first = label + textCaption;
            QString value;
            if (FindEntry(rows, j - 1)) {
                first += PrintedEntryText(StoredText(rows.Value(2)));
                value = ByteOr(rows.Value(3), QString());
            } else {
                first += QStringLiteral("    ");
            }
            PrintLine(FillTo(first, 35) + valueCaption + value);
        }
    }
}

void PreviewTenantEntries(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString entry = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            entry += p.Cell(0, c) + QStringLiteral(": ") + FillTo(c == 1 ? PrintedEntryText(p.Cell(r, c)) : p.Cell(r, c), 9);
        p.Append(entry, 2);
    }
    p.Flush();
}

}  // namespace tlm

// 807 and 8071: numbered types with up to ten small values each (one column of the per-type
// grid grdForm per type, one row per value), and the FX row of eight values on the second
// grid grdToll. The group selector picks the grid: "ALL" the per-type grid, "FX" the FX
// grid. A value is stored as the number shown minus one; 255 (or Null) is unset and shows
// the cell's default. The FX row is the row of type K (fxType below). On system kinds 17
// and 18, 807 has three types, keeps value_1 in a hidden row and its FX values in value_2
// to value_9.

#include "mmc/800/Sheets800.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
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

constexpr int kValueColumns = 10;
constexpr int kFxValues = 8;

bool IsSmall807(int mmc)
{
    return mmc == 807 && (gSystemKind == 17 || gSystemKind == 18);
}

int FxType(int mmc)
{
    if (mmc == 8071)
        return 14;
    return IsSmall807(mmc) ? 3 : 11;
}

// The table column of FX value j (1-8).
int FxColumn(int mmc, int j)
{
    return IsSmall807(mmc) ? j + 1 : j;
}

bool AllScope(const frmChild& sheet, int groupIndex)
{
    return !sheet.cboGroup || TrimBlanks(sheet.cboGroup->itemText(groupIndex)) == QLatin1String("ALL");
}

QString Table(int mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

// The cell shown for a stored value: the value plus one, or the default when unset.
QString ValueText(const QVariant& stored, const QString& fallback)
{
    return ByteNumberText(stored, fallback, 1);
}

// What value cell (r, c) stores: 255 when blank, the number less one for 1-255; nothing
// (after telling the user) for any other text.
std::optional<QVariant> TypedValue(FlexGrid& grid, int r, int c)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    if (text.isEmpty())
        return QVariant(255);
    const std::int32_t shown = CellWholeNumber(text);
    if (!TypedNumber(text) || shown < 1 || shown > 255) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return QVariant(shown - 1);
}

// Column 0 of the data rows (the value labels) aligned left, centred vertically.
void AlignLabels(FlexGrid& grid)
{
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 1)
        return;
    const int fill = grid.FillStyle();
    const int row = grid.Row();
    const int col = grid.Col();
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    grid.SetFillStyle(fill);
    grid.Select(row, col);
}

}  // namespace

void LoadTypeValueSheet(frmChild& sheet, int mmc, int groupIndex)
{
    const int fx = FxType(mmc);
    const bool all = AllScope(sheet, groupIndex);
    FlexGrid& grid = *sheet.grdForm;
    const QVector<TableRow> types =
        all ? ReadTableRows(QStringLiteral("SELECT * FROM %1 WHERE type <> ?").arg(Table(mmc)), {fx}) : QVector<TableRow>();
    const QHash<qint64, TableRow> byType = RecordsByKey(types, 0);

    AlignLabels(grid);
    grid.SetRowHeightMin(0);
    if (grid.Rows() > 0)
        grid.SetRowHeight(0, 0);
    if (IsSmall807(mmc) && grid.Rows() > 2)
        grid.SetRowHeight(2, 0);
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        grid.SetTextMatrix(0, c, QString::number(c - 1));
        const auto found = byType.constFind(c - 1);
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QString fallback = GetDefaultText(gLoadDefaultRs, r - 1, 1, 1, true);
            grid.SetTextMatrix(r, c, found == byType.constEnd() ? fallback : ValueText(ValueAt(*found, r - 1), fallback));
        }
    }
    if (mmc == 807 && gSystemKind == 21 && grid.Rows() > 1 && grid.Cols() > 1)
        grid.SetTextMatrix(1, 1, QStringLiteral("NELD"));

    if (all || !sheet.grdToll)
        return;
    FlexGrid& toll = *sheet.grdToll;
    AlignLabels(toll);
    const QVector<TableRow> fxRows = ReadTableRows(QStringLiteral("SELECT * FROM %1 WHERE type = ?").arg(Table(mmc)), {fx});
    for (int r = toll.FixedRows(); r < toll.Rows() && toll.Cols() > 1; ++r) {
        const QString fallback = GetDefaultText(gLoadDefaultRs, r, 1, 2, true);
        toll.SetTextMatrix(r, 1, fxRows.isEmpty() ? fallback : ValueText(ValueAt(fxRows.first(), FxColumn(mmc, r)), fallback));
    }
}

bool SaveTypeValueSheet(frmChild& sheet, int mmc, int groupIndex)
{
    // Only the records of the types whose cells the user changed are written, in place (a
    // type without a record gets one); a cell left as loaded keeps its stored value.
    const int fx = FxType(mmc);
    const QString table = QString::number(mmc);
    if (!AllScope(sheet, groupIndex)) {
        if (!sheet.grdToll)
            return false;
        FlexGrid& toll = *sheet.grdToll;
        if (!toll.AnyEdited())
            return true;
        const QVector<KeptRow> records = ReadKeptRows(table, QStringLiteral("type = ?"), {fx});
        const KeptRow* record = records.isEmpty() ? nullptr : &records.first();
        TableRow row(kValueColumns + 1);
        row[0] = fx;
        if (record) {
            for (int p = 0; p <= kValueColumns; ++p)
                row[p] = ValueAt(record->values, p);
        }
        for (int r = toll.FixedRows(); r < toll.Rows() && r <= kFxValues && toll.Cols() > 1; ++r) {
            if (!toll.CellEdited(r, 1))
                continue;
            const std::optional<QVariant> value = TypedValue(toll, r, 1);
            if (!value)
                return false;
            row[FxColumn(mmc, r)] = *value;
        }
        return PutKeptRow(table, record, row);
    }

    // The types of the columns the sheet shows (807: width not 0; 8071: every column).
    FlexGrid& grid = *sheet.grdForm;
    const QVector<KeptRow> records = ReadKeptRows(table, QStringLiteral("type <> ?"), {fx});
    const QHash<qint64, const KeptRow*> byType = KeptRowsByKey(records, 0);
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        if ((mmc == 807 && grid.ColWidth(c) == 0) || c - 1 == fx)
            continue;
        const KeptRow* record = byType.value(c - 1);
        TableRow row(kValueColumns + 1);
        row[0] = c - 1;
        if (record) {
            for (int p = 0; p <= kValueColumns; ++p)
                row[p] = ValueAt(record->values, p);
        }
        bool edited = false;
        for (int r = grid.FixedRows(); r < grid.Rows() && r - 1 <= kValueColumns; ++r) {
            if (!grid.CellEdited(r, c))
                continue;
            const std::optional<QVariant> value = TypedValue(grid, r, c);
            if (!value)
                return false;
            row[r - 1] = *value;
            edited = true;
        }
        if (edited)
            writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintTypeValues(PrintTexts& texts, Recordset& rows, int mmc)
{
    const int fx = FxType(mmc);
    QHash<qint64, int> firstOfType;
    int position = 0;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext(), ++position) {
        if (const std::optional<qint64> type = NumberFromValue(rows.Value(0)); type && !firstOfType.contains(*type))
            firstOfType.insert(*type, position);
    }
    const auto t = [&texts](int n) { return GetTextById(texts.captions, n); };
    const auto block = [&rows](const QVector<std::pair<QString, int>>& entries) {
        QString line = QStringLiteral(" ");
        int count = 0;
        for (const auto& [label, column] : entries) {
            const QVariant stored = rows.Value(column);
            line += FillTo(label, 16) + QStringLiteral(": ") + FillTo(ValueText(stored, QString()), 5);
            if (++count % 3 == 0) {
                PrintLine(line);
                line = QStringLiteral(" ");
            }
        }
        if (count % 3 != 0)
            PrintLine(line);
    };
    const int lastType = mmc == 8071 ? 13 : (IsSmall807(mmc) ? 2 : 10);
    const int headingBase = mmc == 8071 ? 16 : 13;
    const int labelBase = mmc == 8071 ? 29 : 23;
    for (int k = 0; k <= lastType; ++k) {
        if (!firstOfType.contains(k))
            continue;
        rows.SetAbsolutePosition(firstOfType.value(k));
        PrintLine(QStringLiteral("(") + t(k + headingBase) + QStringLiteral(")"));
        QVector<std::pair<QString, int>> entries;
        for (int j = IsSmall807(mmc) ? 2 : 1; j <= kValueColumns; ++j)
            entries.append({t(j + labelBase), j});
        block(entries);
    }
    if (!firstOfType.contains(fx))
        return;
    rows.SetAbsolutePosition(firstOfType.value(fx));
    PrintLine(QStringLiteral("(FX)"));
    QVector<std::pair<QString, int>> entries;
    for (int j = 1; j <= kFxValues; ++j)
        entries.append({t(j + 39), FxColumn(mmc, j)});
    block(entries);
}

}  // namespace tlm

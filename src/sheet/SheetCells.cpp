#include "sheet/SheetCells.h"

#include "app/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/mduSheet.h"

#include <QMessageBox>

namespace tlm {

namespace {

// "%1" the value, "%2" the row, "%3" the column.
constexpr int kTextUnstorableCell = 2545;
constexpr int kTextSaveTitle = 2011;

}  // namespace

void ReportUnstorableCell(FlexGrid& grid, int row, int col)
{
    QString rowName = grid.FixedCols() > 0 ? TrimBlanks(grid.TextMatrix(row, grid.FixedCols() - 1)) : QString();
    if (rowName.isEmpty())
        rowName = QString::number(row);
    QString colName = grid.FixedRows() > 0 ? TrimBlanks(grid.TextMatrix(0, col)) : QString();
    colName.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    colName = colName.simplified();
    if (colName.isEmpty())
        colName = QString::number(col);
    const QString value = TrimBlanks(grid.TextMatrix(row, col));
    grid.Select(row, col);
    ShowMessageBox(QMessageBox::Critical, GetLangText(kTextUnstorableCell).arg(value, rowName, colName),
                   GetLangText(kTextSaveTitle));
}

std::optional<int> ItemIdOfText(const QString& text, int first, int last)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty() || !gSaveItemRs.IsOpen())
        return std::nullopt;
    const bool found = gSaveItemRs.FindFirst([&trimmed, first, last](const Recordset& r) {
        const std::optional<qint64> id = NumberAt(r, 1);
        const QVariant value = r.Value(QStringLiteral("text"));
        return id && *id >= first && *id <= last && value.isValid() && !value.isNull()
            && TrimBlanks(value.toString()).compare(trimmed, Qt::CaseInsensitive) == 0 && CurrentRowApplies(r);
    });
    if (!found)
        return std::nullopt;
    return int(*NumberAt(gSaveItemRs, 1));
}

std::optional<int> CodedCellId(FlexGrid& grid, int row, int col, int first, int last)
{
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return kBlankCodedCell;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return kBlankCodedCell;
    if (const std::optional<int> id = ItemIdOfText(text, first, last))
        return id;
    ReportUnstorableCell(grid, row, col);
    return std::nullopt;
}

}  // namespace tlm

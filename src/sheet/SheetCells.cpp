#include "sheet/SheetCells.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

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

}  // namespace tlm

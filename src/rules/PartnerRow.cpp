#include "rules/RuleChecks.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"

// The partner-row check of the per-port sheets paired through table 217: a per-MMC check
// of the value, then the copy of an accepted value into the row of the partner port.

namespace tlm {

namespace {

constexpr std::int16_t kNoPartner = -32768;

// The check of the value before the copy, by MMC and column.
void CheckPartnerValue(FlexGrid& grid, std::int16_t mmc, const QString& text, int row, int col)
{
    const auto refuseEmpty = [&] {
        if (text.isEmpty())
            RefuseCell(grid, row, col);
    };
    switch (mmc) {
    case 100:
    case 741:
        refuseEmpty();
        break;
    case 301:
        CheckValueRange(1, 30, CellWholeNumber(text));
        break;
    case 310:
        CheckValueRange(1, 8, CellWholeNumber(text));
        break;
    case 743:
        if (col == 2)
            CheckLineTypeValue(7431, text);
        else if (col == 3)
            CheckLineTypeValue(7432, text);
        else
            refuseEmpty();
        break;
    case 1021:
        if (col == 2)
            refuseEmpty();
        else if (col == 3 || col == 5 || col == 7 || col == 9)
            CheckLineTypeValue(1020, text);
        else if (col == 11)
            CheckLineTypeValue(10, text);
        else
            CheckValueLength(text, 18, row, col);
        break;
    default:
        break;
    }
}

}  // namespace

void CheckPartnerRow(std::int16_t mmc, const QString& text, int row, int col)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    CheckPartnerValue(*grid, mmc, text, row, col);
    if (!gCellValid)
        return;

    const std::int32_t port = CellWholeNumber(grid->TextMatrix(row, 0));
    Recordset pairs = gCustomerDb.OpenTable(QStringLiteral("217"), QStringLiteral("port_no = ?"), {port});
    if (!pairs.IsOpen() || pairs.IsEmpty())
        return;
    pairs.MoveFirst();
    const auto partner = NumberAt(pairs, 1);
    if (!partner || *partner == kNoPartner)
        return;
    const QString value = TrimBlanks(grid->TextMatrix(row, col));
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        const QString shown = TrimBlanks(grid->TextMatrix(r, 0));
        if (r != row && !shown.isEmpty() && CellNumber(shown) == double(*partner)) {
            grid->SetTextMatrix(r, col, value);
            break;
        }
    }
}

}  // namespace tlm

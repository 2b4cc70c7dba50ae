/*
 * Finds a station's device and puts the questions and refusals that end a cell edit. The outcome
 * travels through shared state: the cell text in the grid and gCellValid, which a refusal sets
 * false and nothing here sets true again. The key checks build on each other: a cut key goes back
 * through the uniqueness check, which reports a clash through the row-labelled refusal.
 */
#include "rules/RuleChecks.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/RuleFamilies.h"
#include "sheet/SheetCells.h"
#include "sheet/frmCellSelection.h"

#include <algorithm>

// The length check and the prompts the rules share. The value domains are in
// ValueDomains.cpp, the wait codes and the partner station in WaitCodes.cpp, the partner
// row in PartnerRow.cpp.

namespace tlm {

namespace {

constexpr int kTextDuplicate = 2038;
constexpr int kTextInputError = 2024;
constexpr int kTextUsedInEntry = 2395;
// Pieces of one prompt: with limit 8 it reads text 2392, "8", text 2393, then text 2394 on a new
// line.
constexpr int kTextLongerThan = 2392;
constexpr int kTextCharacters = 2393;
constexpr int kTextCutIt = 2394;

}  // namespace

std::optional<int> StationDevice(int tenant, const QString& number)
{
    // The column name is part of the condition text, while the number is bound as a parameter.
    Recordset plan = gCustomerDb.OpenTable(QStringLiteral("724"),
                                           TenantColumn(tenant) + QStringLiteral(" = ? COLLATE NOCASE"), {number});
    if (!plan.IsOpen() || plan.IsEmpty())
        return std::nullopt;
    plan.MoveFirst();
    const std::optional<qint64> device = NumberAt(plan, 1);
    // A stored 39 gives 39; a null or 300 gives 255, so a caller can tell a port without a usable
    // device from no port at all.
    return device && *device >= 0 && *device <= 255 ? int(*device) : 255;
}

void CheckValueLength(const QString& text, std::uint8_t maximum, int row, int col)
{
    FlexGrid* grid = ActiveSheetGrid();
    if (CharacterCount(text) <= int(maximum))
        return;
    const QString prompt = GetLangText(kTextLongerThan) + QLatin1Char(' ') + QString::number(maximum)
                           + QLatin1Char(' ') + GetLangText(kTextCharacters) + QStringLiteral("\r\n")
                           + GetLangText(kTextCutIt);
    const int answer = ShowMessageBox(QMessageBox::Question, prompt, QString(),
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // The cut is made from the text passed in, not from what the cell holds now.
        if (grid)
            grid->SetTextMatrix(row, col, FirstCharacters(text, maximum));
    } else if (grid) {
        RefuseCell(*grid, row, col);
    } else {
        // Without a grid there is no cell to restore, so only the verdict is recorded.
        gCellValid = false;
    }
}

void ShowDuplicateMessage()
{
    LangMessageBox(QMessageBox::Critical, kTextDuplicate, kTextInputError);
}

void RefuseDuplicate(FlexGrid& grid, int row, int col)
{
    ShowDuplicateMessage();
    RefuseCell(grid, row, col);
}

void RefuseRowDuplicate(FlexGrid& grid, int clashRow, int row, int col)
{
    const QString prompt = GetLangText(kTextDuplicate) + GetLangText(kTextUsedInEntry)
                           + QString::number(CellWholeNumber(grid.TextMatrix(clashRow, 0)));
    ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(kTextInputError));
    RefuseCell(grid, row, col);
}

QString PickCellValue(FlexGrid& grid, int row, int col, const QStringList& entries)
{
    // The list shows its entries sorted, as a sorted list box does: letter case ignored.
    QStringList sorted = entries;
    // Entries that differ only in letter case keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const QString picked = AskCellSelection(sorted);
    if (picked.isEmpty()) {
        RefuseCell(grid, row, col);
        return {};
    }
    grid.SetTextMatrix(row, col, picked);
    return picked;
}

bool CheckUniqueKey(RuleCell& cell)
{
    FlexGrid& grid = *cell.grid;
    // Read from the grid rather than cell.value, so a key just cut is compared in its new form.
    // Blanks around a key don't count, but letter case does: "A1" and "a1" may both stand.
    const QString key = TrimBlanks(grid.TextMatrix(cell.row, 1));
    for (int j = grid.FixedRows(); j < grid.Rows(); ++j) {
        if (j == cell.row || TrimBlanks(grid.TextMatrix(j, 1)) != key)
            continue;
        RefuseRowDuplicate(grid, j, cell.row, cell.col);
        return false;
    }
    return true;
}

bool CutCheckedKey(RuleCell& cell, int limit)
{
    FlexGrid& grid = *cell.grid;
    const QString whole = grid.TextMatrix(cell.row, cell.col);
    AskTruncation(grid, cell.row, cell.col, limit);
    // A key cut to its length (a pasted or repeated text) is a key of its own, which another
    // row may hold already.
    if (gCellValid && grid.TextMatrix(cell.row, cell.col) != whole)
        CheckUniqueKey(cell);
    // Covers both refusals, since the uniqueness check also refuses through gCellValid. The flag
    // is tested before the comparison because a refusal changes the cell text too, by restoring
    // the old value.
    return gCellValid;
}

}  // namespace tlm

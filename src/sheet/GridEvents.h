#pragma once
// Helpers of the sheet grid's events (the handlers themselves are members of frmChild,
// defined in GridEvents.cpp), and the cell rules they hand cells to.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tlm {

class FlexGrid;

// The cell rules the events of grdForm hand a cell to (rules/CellRules.h), installed by
// the rule engine at the start (InstallCellRules). A step not installed does nothing: the
// cell keeps its editability, the key is taken, no list is built, nothing is checked.
struct CellRuleHooks {
    // Sets Editable of grdForm for the cell.
    std::function<void(std::int16_t mmc, int row, int col)> setCellEditable =
        [](std::int16_t, int, int) {};
    // Filters one key typed into the cell editor; a refused key becomes 0.
    std::function<void(std::int16_t mmc, int row, int col, int& keyAscii)> filterEditKey =
        [](std::int16_t, int, int, int&) {};
    // The drop-down list of the cell before an edit, from the BeforeEdit rows.
    std::function<void(std::int16_t mmc, int row, int col)> buildBeforeEditList =
        [](std::int16_t, int, int) {};
    // The MMC 8455 sheet: event 0 cell entered, 1 key typed, 2 before edit, 3 after edit.
    std::function<void(std::uint8_t event, const QString& cellText, int row, int col, int& keyAscii)>
        mmc8455Cell = [](std::uint8_t, const QString&, int, int, int&) {};
    // The checks after an edit; a refused text is replaced by gOldCellValue and gCellValid
    // set false.
    std::function<void(std::int16_t mmc, int row, int col)> checkAfterEdit =
        [](std::int16_t, int, int) {};
    // Whether the cell's list offers the stations of a value domain: its checks judge a text
    // the list does not hold (a member the list leaves out, what else the cell takes), and
    // offer the domain's values for one that is no member.
    std::function<bool(std::int16_t mmc, int row, int col)> listsValueDomain =
        [](std::int16_t, int, int) { return false; };
};
inline CellRuleHooks gCellRuleHooks;

// The page-break query of the sheet grid while it is paginated for printing: a page may
// not break before a row that continues a merged block of the row above; otherwise the
// flag stays as the grid set it. The window installs it with
// grid.SetPageBreakHandler([grid](int row, bool& mayBreak) { ... }).
void SheetGridPageBreak(const FlexGrid& grid, int row, bool& mayBreak);

// A text put into a list cell of a grid of the sheet (its list taking no typing, or offering
// item texts of the MMC) that names none of the list's entries is refused as the cell is
// left, with a message that names the text and the entries the cell takes (the column could
// not store it, and it is no other entry); the cell gets gOldCellValue back and gCellValid
// becomes false. A blank text and an entry in any letter case pass (the entry then shows as
// the list spells it), and a whole number where the column takes one; a value domain's checks
// judge the stations of its list. The list is the cell's own: the one its edit opened with,
// or built for it when a command writes it. True when the text was refused.
bool RefusedAsNoEntry(FlexGrid& grid, int row, int col, const QString& text, std::int16_t mmc);

}  // namespace tlm

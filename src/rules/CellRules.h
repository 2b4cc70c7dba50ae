#pragma once
// The cell edit rules of the sheets: editability of a cell, the key filter of the cell
// editor, the drop-down list of a cell, and the checks after an edit. Every rule works on
// grdForm of the sheet in front (ActiveSheet()).
//
// The rules are driven by three reference tables of SheetInfo.mdb of one shape
// (KeyPressEdit, BeforeEdit, AfterEdit): mmc_no, by_row, edit_flags (one rule character
// per grid column, or per grid row when by_row is not 0; grid index i at position i + 1),
// then one parameter column per position (max_len_0 / list_param_0 / check_param_0 ...),
// then country, System, Version. The generic part of each rule lives here; the rules of
// single MMCs join it with the work on their ranges.

#include "platform/Database.h"
#include "sheet/SheetCells.h"

#include <QString>

#include <cstdint>

namespace tlm {

class FlexGrid;

// Sets Editable of grdForm for cell (row, col): 0 not editable, 2 editable.
void SetCellEditable(std::int16_t mmc, int row, int col);
// Filters one key typed into the cell editor; a refused key becomes 0.
void FilterEditKey(std::int16_t mmc, int row, int col, int& keyAscii);
// Sets ComboList of grdForm for the cell from the BeforeEdit rule row the recordset
// stands on and the rule position.
void BuildCellComboList(std::int16_t mmc, Recordset& rule, int row, int col,
                        std::uint8_t position);
// The rules of the MMC 8455 sheet: event 0 cell entered, 1 key typed, 2 before edit,
// 3 after edit.
void HandleMmc8455Cell(std::uint8_t event, const QString& cellText, int row, int col,
                       int& keyAscii);
// The after-edit rules of the cell; a rejected text is replaced by gOldCellValue and
// gCellValid is set false.
void CheckAfterEdit(std::int16_t mmc, int row, int col);
// The list before an edit: the first applicable BeforeEdit row of the MMC with a rule for
// the cell builds it (BuildCellComboList); without one the cell is edited as plain text.
void BuildBeforeEditList(std::int16_t mmc, int row, int col);
// Whether that list is the stations of a value domain (rule character 1), whose checks
// judge what the cell takes.
bool ListsValueDomain(std::int16_t mmc, int row, int col);

// Hands the grid events of the sheets to the rules above (sheet/GridEvents.h). Runs at the
// start, before the ranges join their own checks (mmc/RangeList.h).
void InstallCellRules();

// ---- Helpers of the rules (those the grid events share are in sheet/SheetCells.h) ---------

// ListIndex of the tenant and the group combo of the sheet in front: 0 when the combo's
// text is "", nothing is chosen, or no sheet is open.
int SheetTenantIndex();
// The column of table 724 holding the numbers of tenant index tenant: tenant2_no for 1,
// else tenant1_no.
QString TenantColumn(int tenant);
int SheetGroupIndex();

// Position of a cell in a rule row: col + 1 when by_row is 0, else row + 1; 0 when the
// grid index lies beyond what a rule row addresses (positions are 1-255).
int RulePosition(const Recordset& rule, int row, int col);
// The rule character at a position of the row's edit_flags read as a number: a digit
// gives 0-9; any other character, and a position past the end, give 0.
int RuleCharacter(const Recordset& rule, int position);
// The rows of one MMC in a rule table (KeyPressEdit, BeforeEdit, AfterEdit), in table
// order; a failed query gives an unopened recordset.
Recordset OpenRuleRows(const QString& table, std::int16_t mmc);
// Moves the recordset to the rule row of cell (row, col): the first applicable row, or,
// with needRule, the first applicable row whose rule character at the cell's position is
// above 0. False when there is none; *position (when given) gets the position.
bool FindRuleRow(Recordset& rules, int row, int col, bool needRule, int* position = nullptr);

}  // namespace tlm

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
// Outside minimum..maximum: the range message, gOldCellValue back into the current cell
// of grdForm, gCellValid false.
void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value);
// The after-edit rules of the cell; a rejected text is replaced by gOldCellValue and
// gCellValid is set false.
void CheckAfterEdit(std::int16_t mmc, int row, int col);

// ---- Helpers shared by the rules and the grid events -------------------------------------

// The sheet grid of the sheet in front; nullptr when no sheet is open.
FlexGrid* ActiveSheetGrid();
// ListIndex of the tenant and the group combo of the sheet in front: 0 when the combo's
// text is "", nothing is chosen, or no sheet is open.
int SheetTenantIndex();
// The column of table 724 holding the numbers of tenant index tenant: tenant2_no for 1,
// else tenant1_no.
QString TenantColumn(int tenant);
int SheetGroupIndex();

// The number a cell text begins with (blanks skipped, 0 when it begins with none), and
// the same rounded to a whole number, a half to the even one ("2.5" 2, "3.5" 4), held
// within the 32-bit range.
double CellNumber(const QString& text);
std::int32_t CellWholeNumber(const QString& text);

// The refusal: the cell gets gOldCellValue back and gCellValid becomes false.
void RefuseCell(FlexGrid& grid, int row, int col);
// The truncation question with limit n, asked when the untrimmed text of the cell has
// more than n characters: Yes leaves its first n characters (gCellValid unchanged), No
// refuses the cell. A text of n characters or fewer is left alone without a question.
void AskTruncation(FlexGrid& grid, int row, int col, int limit);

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

// The item rows of an MMC in the item table of the language in use.
Recordset OpenItemRows(std::int16_t mmc);
// Item texts first..last of the item rows (empty texts included), joined by "|".
QString ItemList(Recordset& items, int first, int last);

}  // namespace tlm

#pragma once
// Cells of a sheet: the helpers the grid's events, the cell rules and the savers share.

#include "platform/Database.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace tlm {

class FlexGrid;

// Tells the user that cell (row, col) holds a value its column can't store, naming the
// value, the row by its label (the last fixed column; its number when there is none or
// the label is blank) and the column by its heading (row 0; its number when blank), and
// selects the cell. The saver then writes nothing. A non-empty `allowed` says in the same
// box what the column takes (e.g. "a station number of a handset, or None").
void ReportUnstorableCell(FlexGrid& grid, int row, int col, const QString& allowed = QString());
// The same, naming the row by `label` (its number when blank): for a sheet whose last fixed
// column alone does not tell its rows apart.
void ReportUnstorableCellOfRow(FlexGrid& grid, int row, int col, const QString& label,
                               const QString& allowed = QString());
// The cells refused by ReportUnstorableCell so far (a save tells its failure once).
int UnstorableCellReports();
// The zero-based entry a cell shows one-based ("1" is entry 0); nothing, after telling the
// user (ReportUnstorableCell), when the cell shows no entry from 0 to last.
std::optional<int> EntryToStore(FlexGrid& grid, int row, int col, int last = std::numeric_limits<int>::max() - 1);

// ---- The cell of the sheet in front --------------------------------------------------

// The sheet grid of the sheet in front; nullptr when no sheet is open.
FlexGrid* ActiveSheetGrid();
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

// The range message's text: "Please enter a value from <minimum> to <maximum>." in the
// language texts.
QString RangePrompt(qint64 minimum, qint64 maximum);

// Outside minimum..maximum: the range message, gOldCellValue back into the current cell
// of grdForm, gCellValid false.
void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value);

// The item rows of an MMC in the item table of the language in use.
Recordset OpenItemRows(std::int16_t mmc);
// Item texts first..last of the item rows (empty texts included), joined by "|".
QString ItemList(Recordset& items, int first, int last);

// The id of the applicable item row of the MMC being saved (gSaveItemRs) whose text is the
// trimmed text, compared without regard to case, among the ids first to last; nothing for
// a blank text or a text that is no item text there.
std::optional<int> ItemIdOfText(const QString& text, int first = 0, int last = 254);

// What a coded cell (a list of item texts) holds for the saver.
constexpr int kBlankCodedCell = -1;
// The item id of coded cell (row, col) among the ids first to last of its column;
// kBlankCodedCell for a blank cell or a column the grid doesn't have. A text that is no
// item text of the column gives nothing, after telling the user (ReportUnstorableCell):
// the saver then stores nothing, so a typo never becomes code 0 or another setting.
std::optional<int> CodedCellId(FlexGrid& grid, int row, int col, int first = 0, int last = 254);

}  // namespace tlm

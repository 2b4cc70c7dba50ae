#pragma once
// Cells of a sheet as the savers read them back.

#include <QString>

#include <optional>

namespace tlm {

class FlexGrid;

// Tells the user that cell (row, col) holds a value its column can't store, naming the
// value, the row by its label (the last fixed column; its number when there is none or
// the label is blank) and the column by its heading (row 0; its number when blank), and
// selects the cell. The saver then writes nothing.
void ReportUnstorableCell(FlexGrid& grid, int row, int col);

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

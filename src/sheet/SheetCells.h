#pragma once
// Cells of a sheet as the savers read them back.

namespace tlm {

class FlexGrid;

// Tells the user that cell (row, col) holds a value its column can't store, naming the
// value, the row by its label (the last fixed column; its number when there is none or
// the label is blank) and the column by its heading (row 0; its number when blank), and
// selects the cell. The saver then writes nothing.
void ReportUnstorableCell(FlexGrid& grid, int row, int col);

}  // namespace tlm

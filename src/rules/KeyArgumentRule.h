#pragma once
// The after-edit rule of the key programming sheets (MMC 722 per station, MMC 723 per
// keyset type) for the argument column.
//
// An argument of the "station or dialled digits" feature must read back as it was typed:
// dialled digits that begin with 0 or pack to a value in the port range would come back as
// a station (or as nothing), and more than four digits or other characters can't be held
// at all. Such a text is refused with a message and the cell gets its old text back.

namespace tlm {

// The rule for cell (row, col) of the sheet in front; a refused argument gives the cell its
// old text back (gOldCellValue) and leaves gCellValid false. Columns other than the
// argument column are left alone.
void CheckKeyArgument(int row, int col);

}  // namespace tlm

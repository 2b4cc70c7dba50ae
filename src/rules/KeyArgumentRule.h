#pragma once
// The argument of the "station or dialled digits" feature (One Touch Dial) of the key
// programming sheets (MMC 722 per station, MMC 723 per keyset type).
//
// Such an argument must read back as it was typed: dialled digits that begin with 0 or
// pack to a value in the port range would come back as a station (or as nothing), and more
// than four digits or other characters can't be held at all. Such a text is refused with a
// message and the cell gets its old text back.

#include <QString>

#include <cstdint>

namespace tlm {

class FlexGrid;

// When the argument text can't be stored under the feature code so that it reads back as
// typed: the message (texts 2490 and 2491, title 2024), the cell (row, col) gets its old
// text back (gOldCellValue) and gCellValid becomes false; returns true. Otherwise returns
// false and changes nothing. Only the "station or dialled digits" feature is tested; any
// other code returns false.
bool RefuseKeyArgumentNotStoredAsTyped(FlexGrid& grid, int row, int col, std::uint8_t featureCode,
                                       const QString& text);

// The same test for cell (row, col) of the sheet in front, its feature read from column 1;
// columns other than the argument column, an empty argument and a key without a feature
// are left alone.
void CheckKeyArgument(int row, int col);

}  // namespace tlm

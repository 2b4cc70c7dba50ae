#pragma once
// The speed-dial blocks of table 606 (blocks of ten entries), read one way by every sheet
// that counts with them: a station's list in 105, 606's own rows, and the checks that keep
// the stations' and the system's blocks within the system's total.

#include <QVariant>

#include <cstdint>
#include <optional>

namespace tlm {

// The most entries a station's list has: table 105 counts them in a byte.
inline constexpr int kMostStationSpeedDialEntries = 255;
// The entries of the list of a station without blocks of its own.
inline constexpr int kStationSpeedDialEntriesWithoutBlocks = 10;

// The blocks a row of table 606 holds: nothing when it holds none of its own (Null, 255,
// -32768 or no number).
std::optional<qint64> StoredSpeedDialBlocks(const QVariant& stored);

// The entries of a station's own list from its row of table 606, ten a block: nothing when
// the row holds no blocks of its own, or blocks that give no count a list can have (below 0,
// or beyond what table 105 counts in a byte); the station then has the list of a station
// without a row.
std::optional<int> StationSpeedDialEntries(const QVariant& stored);

// The blocks the system has in all, the stations' and its own, by system kind.
int SpeedDialBlockTotal(int systemKind);

// Checks a number of blocks against what the system's total leaves beside the blocks held
// elsewhere. Within 0 to what is left it is taken (0 always: it takes none). Beyond it the
// range message, or, when nothing is left (the blocks held elsewhere reach the total or go
// beyond it), the message that the blocks are used up; either refusal puts gOldCellValue
// back into the current cell of the sheet in front and sets gCellValid false, as
// CheckValueRange does.
void CheckSpeedDialBlocksLeft(std::int32_t blocks, std::int32_t heldElsewhere);

}  // namespace tlm

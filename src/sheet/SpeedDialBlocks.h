#pragma once
// The speed-dial blocks of table 606 (blocks of ten entries), read one way by every sheet
// that counts with them: a station's list in 105, 606's own rows, its print lines, the
// import into 105, and the checks that keep the stations' and the system's blocks within
// the system's total.
//
// A station's row holds 0 to 5 blocks, what 606's cell takes; the system's row a byte,
// whose 255 marks it unset. A stored value beyond that (Null, 255, -32768, 6-254 at a
// station, a number beyond the byte) is no allocation of its own: 606 shows and prints the
// unset default (one block below device 100), counts what it shows, and 105 lists the ten
// entries of a station without a row. A save that leaves such a cell as shown keeps it.

#include <QVariant>

#include <cstdint>
#include <optional>

namespace tlm {

// The most entries a station's list has: table 105 counts them in a byte.
inline constexpr int kMostStationSpeedDialEntries = 255;
// The entries of the list of a station without blocks of its own.
inline constexpr int kStationSpeedDialEntriesWithoutBlocks = 10;
// The most blocks a station holds: what 606's cell takes.
inline constexpr int kMostStationSpeedDialBlocks = 5;
// The most blocks the system's own row holds: a byte, 255 being its unset mark.
inline constexpr int kMostSystemSpeedDialBlocks = 254;

// The blocks a station's row of table 606 holds: 0 to 5; nothing when it holds none of its
// own (Null, no number, or a number beyond 0-5).
std::optional<int> StationSpeedDialBlocks(const QVariant& stored);

// The entries of a station's own list from its row of table 606, ten a block: nothing when
// the row holds no blocks of its own (StationSpeedDialBlocks); the station then has the
// list of a station without a row.
std::optional<int> StationSpeedDialEntries(const QVariant& stored);

// The blocks the system's row of table 606 holds: 0 to 254; nothing when unset (Null, 255,
// no number, or a number beyond the byte).
std::optional<int> SystemSpeedDialBlocks(const QVariant& stored);

// The blocks the system has in all, the stations' and its own, by system kind.
int SpeedDialBlockTotal(int systemKind);

// Whether a number of blocks fits beside the blocks held elsewhere: 0 always, else no more
// than the system's total leaves.
bool SpeedDialBlocksFit(std::int32_t blocks, std::int32_t heldElsewhere);

// The one box that says why blocks that don't fit are refused: the range message naming 0
// to what is left, or, when nothing is left (the blocks held elsewhere reach the total or
// go beyond it), the message that the blocks are used up (text 2354). Touches no cell.
void ShowSpeedDialBlocksRefusal(std::int32_t heldElsewhere);

// The check of a station's cell: blocks that don't fit are refused with
// ShowSpeedDialBlocksRefusal's box, gOldCellValue going back into the current cell of the
// sheet in front and gCellValid becoming false, as CheckValueRange does.
void CheckSpeedDialBlocksLeft(std::int32_t blocks, std::int32_t heldElsewhere);

}  // namespace tlm

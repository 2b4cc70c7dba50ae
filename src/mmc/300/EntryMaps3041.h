#pragma once
// The saver of the entry bit maps 3041 and 3141 (their loader is LoadEntryBitMap of
// sheet/EntryBitMaps.h, which gives the shape of the records).
//
// A save writes what was edited only: an entry's record is edited in place, in the bytes
// that hold an edited position (each such byte keeps the bits of the positions the sheet
// does not show); an entry without a record gets one when one of its cells was edited. On
// the all entry an edit gives the whole map to every entry of the selector, each record
// edited in place. A sheet saved as loaded writes nothing.

#include <cstdint>

namespace tlm {

class frmChild;

// False on the first failed write, or when an edited map cell holds a text that is no
// item text (the user is told which): nothing is then written.
bool SaveEntryMaps3041(frmChild& sheet, int mmc, std::int16_t groupIndex);

}  // namespace tlm

#pragma once
// The entry bit maps 3041 and 3141 as their sheets show them (the saver is the 300 range's):
// 300 entries (the group selector's numbers 1-300, the
// entry index being the record's port_no) and for each a bit map over a fixed run of
// positions, one sheet row a position; or, on the all entry, common maps that a save gives
// to every entry of the selector.
//
//   3041  two maps over positions 0-199 (rows show 301-500); bytes 1-25 and 26-50, the
//         rest of the 100 written as 0
//   3141  one map over positions 0-299 (rows show 1-300); 38 bytes, the last holding
//         positions 296-299 in its bits 0-3
//
// A stored byte that is Null or 255 reads as eight set positions, and an entry without a
// record as every position set. A bit shows as the item text of code 1 (set) or 0 (clear).

#include <QVariant>

#include <cstdint>

namespace tlm {

class frmChild;

// The entries of the group selector (the entry index being the record's port_no).
constexpr int kEntryMapEntries = 300;

// The shape of an MMC's maps in the sheet and in its records.
struct EntryMapShape {
    int positions;    // sheet rows, one a position
    int maps;         // map columns of the sheet (from column 1) and of the record
    int mapBytes;     // bytes of one map in the record
    int recordBytes;  // bytes of the record after port_no
    int firstNumber;  // the number column 0 shows for position 0
};
EntryMapShape EntryMapShapeOf(int mmc);
// The bits of one stored byte as the sheet shows them: Null and 255 set them all.
int StoredEntryBits(const QVariant& stored);

bool IsEntryBitMap(int mmc);
void LoadEntryBitMap(frmChild& sheet, int mmc, std::int16_t groupIndex);

}  // namespace tlm

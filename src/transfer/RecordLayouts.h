#pragma once
// Record layouts: where each column of a table's record lies in the record image. A table
// without a special layout follows the generic rule of its dictionary row (fields one after
// the other, by their wire sizes, with a few per-table exceptions); the special layouts are
// fixed byte maps written as data: segments of position, first column, count, kind and the
// data versions they hold for.

#include <QVector>

#include <cstdint>

namespace tlm {

struct DictionaryRow;

enum class SegmentKind : std::uint8_t {
    Byte,         // one byte per column
    Word,         // two bytes per column, high first
    Text,         // one column, `width` bytes; decoded blank gives the empty text
    TextAsIs,     // as Text, but encoded without taking leading blanks off
    GenericText,  // one column, `width` bytes; decoded blank leaves the column Null
    Char,         // one byte per column: the character of that code (decoding only)
    CharOrByte,   // one byte: decoded as a one-character text, encoded by the byte rule
};

// A run of like columns in the layout data. count < 0 counts from the field count F of the
// dictionary row: the run has F + 1 + count columns (-1 gives F, -2 gives F - 1).
struct RecordSegment {
    int position = 0;
    int firstColumn = 0;
    int count = 1;
    SegmentKind kind = SegmentKind::Byte;
    int width = 0;          // bytes of a text kind
    int minVersion = 0;     // data versions the segment holds for, both ends included
    int maxVersion = 32767;
};

// A run resolved for one dictionary row and data version.
struct ResolvedSegment {
    int position = 0;
    int firstColumn = 0;
    int count = 1;
    SegmentKind kind = SegmentKind::Byte;
    int width = 0;
    // Bytes the run takes in a record.
    int Bytes() const;
};

// The layout of a table's records in one direction, for one dictionary row and version.
struct RecordLayout {
    bool special = false;       // a fixed byte map (false: the generic rule)
    int stride = 0;             // bytes from one record to the next
    int extent = 0;             // bytes of a record that the segments touch
    bool fillDevices = false;   // table 724: the device column filled after decoding
    QVector<ResolvedSegment> segments;
};

enum class CodecDirection { Decode, Encode };

// The layout the table of the dictionary row uses in that direction at that data version.
RecordLayout ResolveRecordLayout(const DictionaryRow& row, CodecDirection direction, int dbVersion);

// The columns the layout reads or writes, in segment order, each once.
QVector<int> LayoutColumns(const RecordLayout& layout);

// True when the table has a special layout in that direction at that version.
bool HasSpecialLayout(int mmcNo, CodecDirection direction, int dbVersion);

}  // namespace tlm

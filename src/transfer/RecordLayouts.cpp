/*
 * Turns a dictionary row into the list of byte runs that make up a record image.
 * ResolveRecordLayout first searches the fixed byte maps for the table, direction and data
 * version, and lays the fields out one after the other when none matches. Both ways pass their
 * runs through AddResolved, which drops empty runs and keeps the extent up to date. The byte maps
 * are built once, at first use, and are only read after that.
 */
#include "transfer/RecordLayouts.h"

#include "transfer/RecordDictionary.h"

#include <algorithm>
#include <vector>

namespace tlm {

namespace {

using K = SegmentKind;
constexpr int kAll = 32767;

// One byte map and the conditions for choosing it. The versions here decide whether the map is
// used at all; those in its segments then decide which runs of a chosen map count.
struct SpecialLayout {
    std::vector<int> tables;
    bool decode = true;
    bool encode = true;
    int minVersion = 0;  // data versions the whole layout holds for
    int maxVersion = kAll;
    int stride = 0;      // 0: the record length of the dictionary row
    bool fillDevices = false;
    std::vector<RecordSegment> segments;
};

// Byte, word and text runs.
RecordSegment B(int position, int column, int count, int minVersion = 0, int maxVersion = kAll)
{
    return {position, column, count, K::Byte, 0, minVersion, maxVersion};
}
RecordSegment W(int position, int column, int count, int minVersion = 0, int maxVersion = kAll)
{
    return {position, column, count, K::Word, 0, minVersion, maxVersion};
}
// Takes one column whatever the width: T(96, 72, 64, K::Text, 304) puts column 72 in bytes 96 to
// 159 from version 304 on.
RecordSegment T(int position, int column, int width, K kind = K::Text, int minVersion = 0)
{
    return {position, column, 1, kind, width, minVersion, kAll};
}

// Four single bytes, then 16 groups of two bytes and a word, so each group takes 4 bytes but 3
// columns. The last group (g = 15) has columns 49 and 50 at bytes 64 and 65 and column 51 at byte
// 66, which ends the record at 68.
std::vector<RecordSegment> CardPortSegments()
{
    std::vector<RecordSegment> segments{B(0, 0, 4)};
    for (int g = 0; g < 16; ++g) {
        segments.push_back(B(4 + 4 * g, 4 + 3 * g, 2));
        segments.push_back(W(6 + 4 * g, 6 + 3 * g, 1));
    }
    return segments;
}

// The fixed byte maps. Both directions unless said otherwise; a table listed twice takes
// the first entry that holds for the direction and version.
const std::vector<SpecialLayout>& SpecialLayouts()
{
    static const std::vector<SpecialLayout> layouts = [] {
        std::vector<SpecialLayout> l;
        // Per-port bit maps: the port word, then F - 1 bit-map bytes.
        l.push_back({{304, 314, 433, 3041}, true, true, 0, kAll, 0, false, {W(0, 0, 1), B(2, 1, -2)}});
        // Card ports: 68 bytes per record whatever the record length.
        l.push_back({{324, 862}, true, true, 0, kAll, 68, false, CardPortSegments()});
        // Station groups, groups, zones.
        l.push_back({{601}, true, true, 0, kAll, 0, false,
                     {B(0, 0, 6), W(6, 6, 49), T(104, 55, 11, K::TextAsIs), B(115, 56, 3)}});
        // The 99 words fill bytes 2 to 199 with columns 2 to 100, so the closing bytes start at
        // position 200 with column 101.
        l.push_back({{603}, true, true, 0, kAll, 0, false, {B(0, 0, 2), W(2, 2, 99), B(200, 101, 2)}});
        l.push_back({{604}, true, true, 0, kAll, 0, false, {B(0, 0, 2), W(2, 2, 99)}});
        // Dial numbering plan, received: the device column is not on the wire.
        l.push_back({{724}, true, false, 0, kAll, 0, true, {W(0, 0, 1), T(2, 2, 4), T(6, 3, 4)}});
        l.push_back({{758}, true, true, 0, kAll, 0, false, {W(0, 0, 98), B(196, 98, 12)}});
        // Every field a byte.
        l.push_back({{805, 823, 837, 845, 8455, 8471}, true, true, 0, kAll, 0, false, {B(0, 0, -1)}});
        // Applies to decoding only; when encoding, the search finds no map and the table follows
        // the generic rule.
        l.push_back({{850}, true, false, 0, kAll, 0, false, {B(0, 0, -1)}});
        // LAN settings from data version 206 (below: the generic rule).
        l.push_back({{834}, true, true, 206, kAll, 0, false,
                     {B(0, 0, 2), T(2, 2, 4), B(6, 3, 6), T(12, 9, 16), B(28, 10, 4), W(32, 14, 4),
                      B(40, 18, 6), W(46, 24, 1), B(48, 25, 24)}});
        // The two runs at position 36 are alternatives with version ranges that don't overlap: 28
        // columns from 206, 12 before.
        l.push_back({{840}, true, true, 0, kAll, 0, false,
                     {W(0, 0, 1), B(2, 1, 10), T(12, 11, 16), T(28, 12, 8), B(36, 13, 28, 206),
                      B(36, 13, 12, 0, 205)}});
        // Exactly one of the three runs at position 42 holds at a given version. They end at byte
        // 48, 72 or 96, and only the longest reaches the text at 96, which is added from 304.
        l.push_back({{841}, true, true, 0, kAll, 0, false,
                     {W(0, 0, 10), B(20, 10, 6), T(26, 16, 8), T(34, 17, 8), B(42, 18, 6, 0, 205),
                      B(42, 18, 30, 206, 299), B(42, 18, 54, 300), T(96, 72, 64, K::Text, 304),
                      W(160, 73, 3, 304), B(166, 76, 2, 304)}});
        l.push_back({{899}, true, true, 0, kAll, 0, false, {B(0, 0, 50)}});
        l.push_back({{8301}, true, true, 0, kAll, 0, false,
                     {B(0, 0, 22), W(22, 22, 1, 304), B(24, 23, 44, 304)}});
        // Columns 27 to 29 are words from version 203 but single bytes up to 202, so positions and
        // widths both depend on the version.
        l.push_back({{8351}, true, true, 0, kAll, 0, false,
                     {B(0, 0, 10), W(10, 10, 3), B(16, 13, 14, 203), W(30, 27, 4, 203),
                      B(38, 31, 10, 203), B(16, 13, 17, 0, 202)}});
        // After a text, the position moves on by its width but the column by one: column 8 takes
        // bytes 8 to 41, and column 9 follows at 42.
        l.push_back({{8361}, true, true, 0, kAll, 0, false,
                     {B(0, 0, 8), T(8, 8, 34), B(42, 9, 4), T(46, 13, 34), T(80, 14, 18), W(98, 15, 1),
                      B(100, 16, 28)}});
        l.push_back({{8362}, true, true, 0, kAll, 0, false, {B(0, 0, 128)}});
        l.push_back({{997}, true, true, 0, kAll, 0, false, {B(0, 0, 10), W(10, 10, 2), B(14, 12, 128)}});
        // Dumps, received: a text head and 64 one-character columns.
        l.push_back({{990}, true, false, 0, kAll, 0, false,
                     {T(0, 0, 6), {6, 1, 64, K::Char, 0, 0, kAll}}});
        // The Char run is spelled out because B fixes the kind to Byte and T makes only one
        // column.
        l.push_back({{9901}, true, false, 0, kAll, 0, false,
                     {T(0, 0, 8), {8, 1, 64, K::Char, 0, 0, kAll}}});
        return l;
    }();
    return layouts;
}

// The first match wins, so the order of entries matters when a table is listed more than once.
// nullptr means that the generic rule applies.
const SpecialLayout* FindSpecialLayout(int mmcNo, CodecDirection direction, int dbVersion)
{
    for (const SpecialLayout& layout : SpecialLayouts()) {
        if (std::find(layout.tables.begin(), layout.tables.end(), mmcNo) == layout.tables.end())
            continue;
        if (!(direction == CodecDirection::Decode ? layout.decode : layout.encode))
            continue;
        if (dbVersion < layout.minVersion || dbVersion > layout.maxVersion)
            continue;
        return &layout;
    }
    return nullptr;
}

// The generic rule's exceptions: the kind a field of that size takes instead of byte or word.
SegmentKind GenericKind(int mmcNo, int field, int size)
{
    const auto in = [field](int first, int last) { return field >= first && field <= last; };
    if (size == 1) {
        if (mmcNo == 726 && (in(6, 16) || in(18, 22)))
            return K::Text;
        if (mmcNo == 7261 && (in(5, 15) || in(17, 21)))
            return K::Text;
        if (mmcNo == 727 && field == 7)
            return K::CharOrByte;
        return K::Byte;
    }
    // In table 420 field 0 stays a word while its other two-byte fields are text; in table 219 all
    // two-byte fields are text.
    if (size == 2) {
        if (mmcNo == 219 || (mmcNo == 420 && field != 0) || (mmcNo == 726 && field == 17)
            || (mmcNo == 7261 && field == 16))
            return K::Text;
        return K::Word;
    }
    // Sizes of 3 and more end here, since the caller skips those of 0 and less.
    return K::GenericText;
}

void AddResolved(RecordLayout* layout, ResolvedSegment segment)
{
    // A count taken from the field count can come out empty: -2 with one field gives 1 + 1 - 2 =
    // 0.
    if (segment.count <= 0)
        return;
    // The furthest end of any run, not a sum, so gaps between runs are included.
    layout->extent = std::max(layout->extent, segment.position + segment.Bytes());
    layout->segments.append(segment);
}

}  // namespace

int ResolvedSegment::Bytes() const
{
    switch (kind) {
    case K::Word:
        return 2 * count;
    case K::Text:
    case K::TextAsIs:
    case K::GenericText:
        // A text run is one column, so its width is its whole size and count plays no part.
        return width;
    case K::Byte:
    case K::Char:
    case K::CharOrByte:
        break;
    }
    return count;
}

RecordLayout ResolveRecordLayout(const DictionaryRow& row, CodecDirection direction, int dbVersion)
{
    RecordLayout layout;
    layout.stride = row.recordLength;
    if (const SpecialLayout* special = FindSpecialLayout(row.mmcNo, direction, dbVersion)) {
        layout.special = true;
        layout.fillDevices = special->fillDevices;
        // A stride set in the map replaces the dictionary's record length, as the 68 bytes of the
        // card port tables do.
        if (special->stride > 0)
            layout.stride = special->stride;
        for (const RecordSegment& s : special->segments) {
            if (dbVersion < s.minVersion || dbVersion > s.maxVersion)
                continue;
            // With 10 fields, -1 gives 10 columns and -2 gives 9. Fixed counts are not cut down to
            // the field count.
            const int count = s.count < 0 ? row.fieldsCount + 1 + s.count : s.count;
            AddResolved(&layout, {s.position, s.firstColumn, count, s.kind, s.width});
        }
        return layout;
    }
    // The generic rule: fields in dictionary order, each at the position after the last.
    int position = 0;
    for (int field = 0; field < row.fieldSizes.size(); ++field) {
        const int size = row.fieldSizes.at(field);
        // A field without bytes gets no segment, so its column is also missing from LayoutColumns.
        // Sizes 1, 2, 0 and 4 put fields 0, 1 and 3 at positions 0, 1 and 3.
        if (size <= 0)
            continue;
        const SegmentKind kind = GenericKind(row.mmcNo, field, size);
        const bool text = kind == K::Text || kind == K::GenericText;
        AddResolved(&layout, {position, field, 1, kind, text ? size : 0});
        position += size;
    }
    return layout;
}

// Columns that no segment covers are left out, such as column 1 of table 724 when decoding.
QVector<int> LayoutColumns(const RecordLayout& layout)
{
    QVector<int> columns;
    for (const ResolvedSegment& s : layout.segments) {
        for (int c = s.firstColumn; c < s.firstColumn + s.count; ++c) {
            if (!columns.contains(c))
                columns.append(c);
        }
    }
    return columns;
}

bool HasSpecialLayout(int mmcNo, CodecDirection direction, int dbVersion)
{
    return FindSpecialLayout(mmcNo, direction, dbVersion) != nullptr;
}

}  // namespace tlm

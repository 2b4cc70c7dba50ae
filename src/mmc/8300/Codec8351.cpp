// Gateway codec settings (8351): one record. Below data version 2.03 the sheet is the whole
// record as one flat list (sheet row r shows column r - 1); from 2.03 the group index picks
// one of three blocks of it, labelled from the MMC's sheet texts. From 2.14 each block's
// codec and packet time is one code, shown as item text code + 100.
//
// Opening the sheet never writes; a save of a block adds the record when the table has
// none. A save turns only the rows the user changed: a row left as loaded keeps its column
// as stored, even a value its cell could not take. A flags byte shows as a string of bits; from 2.03 only Null is an unset flags byte.

#include "mmc/8300/Sheets8300.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kBlocksFrom = 203;
constexpr int kMoreRowsFrom = 206;
constexpr int kCodecsFrom = 214;
constexpr int kCodecOffset = 100;
constexpr int kLastCodecId = 199;
constexpr int kLastByte = 254;
constexpr int kUnsetWord = -32768;
constexpr int kLastWord = 32767;
constexpr int kFixedItem30 = 30;
constexpr int kFixedItem11 = 11;
const QString kTable = QStringLiteral("8351");
const QString kG711 = QStringLiteral("G.711 20ms");

// Unset tests on the value a row shows.
bool UnsetA(const QVariant& v)  // Null, 255 or -32768
{
    const std::optional<qint64> n = NumberFromValue(v);
    return !n || *n == 255 || *n == kUnsetWord;
}
bool UnsetB(const QVariant& v)  // Null or 255
{
    return IsUnsetCode(v);
}
bool UnsetC(const QVariant& v)  // Null or -32768
{
    const std::optional<qint64> n = NumberFromValue(v);
    return !n || *n == kUnsetWord;
}

QString Item(int id)
{
    return GetTextById(gLoadItemRs, id);
}
QString ItemOf(const QVariant& v, int offset)
{
    return Item(ItemIdOfCode(v, offset).value_or(-1));
}
// The number; `unset` for one beyond its column (range), which reads as unset.
QString NumberOf(const QVariant& v, NumberRange range, const QString& unset)
{
    const QString number = StoredNumberText(v, range);
    return number.isEmpty() ? unset : number;
}

// The bits of the value, bit width - 1 first.
QString Flags(const QVariant& v, int width)
{
    const qint64 value = NumberFromValue(v).value_or(0);
    QString bits;
    for (int b = width - 1; b >= 0; --b)
        bits += (value >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

// ---- Loading -------------------------------------------------------------------------------

QString FlatText(int r, const QVariant& v, NumberRange range)
{
    if (UnsetA(v))
        return LoadDefaultOfRow(r);
    switch (r) {
    case 1: case 19: return ItemOf(v, 0);
    case 2: case 3: case 4: case 5: case 9: case 16: case 17: return ItemOf(v, 10);
    case 20: return ItemOf(v, 30);
    case 21: case 22: return ItemOf(v, 60);
    case 23: case 24: return Item(kFixedItem30);
    case 25: case 26: case 27: return Flags(v, 5);
    default: return NumberOf(v, range, LoadDefaultOfRow(r));
    }
}

void LoadFlat(FlexGrid& grid, const TableRow& record)
{
    AlignLabelColumn(grid, 1);
    const StoredColumns columns(kTable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 1, FlatText(r, ValueAt(record, r - 1), columns.Range(r - 1)));
    grid.SetRowHeightMin(0);
    for (int r : {9, 13, 14, 15, 16}) {
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
}

// Block 0, rows 1-21: the column each row shows.
int Block0Column(int r)
{
    if (r <= 18)
        return r - 1;
    return r == 19 ? 19 : r == 20 ? 24 : 31;
}
// The item offset of a coded row of block 0; -1 for a number row.
int Block0Offset(int r)
{
    switch (r) {
    case 1: return 0;
    case 2: case 3: case 4: case 5: case 9: case 16: case 17: return 10;
    case 19: return 30;
    default: return -1;
    }
}

QString Block0Text(int r, const QVariant& v, NumberRange range)
{
    if (r == 8 && gDbVersion >= kCodecsFrom)
        return UnsetB(v) ? Item(150) : ItemOf(v, kCodecOffset);
    if (r == 20)
        return v.isNull() || !NumberFromValue(v) ? LoadDefaultOfRow(r) : Flags(v, 8);
    if (UnsetA(v))
        return LoadDefaultOfRow(r);
    const int offset = Block0Offset(r);
    return offset < 0 ? NumberOf(v, range, LoadDefaultOfRow(r)) : ItemOf(v, offset);
}

QString Block1Text(int r, const TableRow& record)
{
    switch (r) {
    case 1: {
        const QVariant v = ValueAt(record, 18);
        return UnsetB(v) ? LoadDefaultOfRow(41) : ItemOf(v, 0);
    }
    case 2: {
        const QVariant v = ValueAt(record, 20);
        if (gDbVersion >= kCodecsFrom)
            return UnsetB(v) ? Item(120) : ItemOf(v, kCodecOffset);
        return ByteNumberText(v, QStringLiteral("2"));
    }
    case 3: return Item(kFixedItem30);
    case 4: {
        const QVariant v = ValueAt(record, 25);
        return NumberFromValue(v) ? Flags(v, 8) : QString();
    }
    case 5:
    case 6: {
        const QVariant v = ValueAt(record, 22 + r);
        return UnsetC(v) ? LoadDefaultOfRow(40 + r) : NumberOf(v, kWordColumn, LoadDefaultOfRow(40 + r));
    }
    case 7: {
        const QVariant v = ValueAt(record, 32);
        return UnsetB(v) ? LoadDefaultOfRow(47) : ItemOf(v, 10);
    }
    default: return Item(kFixedItem11);
    }
}

QString Block2Text(int r, const TableRow& record)
{
    switch (r) {
    case 1: {
        if (gDbVersion >= kCodecsFrom)
            return Item(116);
        const QVariant v = ValueAt(record, 21);
        return ByteNumberText(v, QStringLiteral("2"));
    }
    case 2: return Item(kFixedItem30);
    case 3: {
        const QVariant v = ValueAt(record, 26);
        return NumberFromValue(v) ? Flags(v, 8) : QString();
    }
    case 4:
    case 5: {
        const QVariant v = ValueAt(record, 25 + r);
        return UnsetC(v) ? LoadDefaultOfRow(60 + r) : NumberOf(v, kWordColumn, LoadDefaultOfRow(60 + r));
    }
    case 6: {
        const QVariant v = ValueAt(record, 33);
        return UnsetB(v) ? LoadDefaultOfRow(66) : ItemOf(v, 10);
    }
    default: return Item(kFixedItem11);
    }
}

void LoadBlock(FlexGrid& grid, const TableRow& record, int groupIndex)
{
    if (groupIndex < 0 || groupIndex > 2)
        return;
    Recordset labels = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = 8351"));
    const bool more = gDbVersion >= kMoreRowsFrom;
    static const int kRows[3][2] = {{21, 22}, {7, 9}, {6, 8}};
    static const int kLabelBase[3] = {1, 40, 60};
    grid.SetRows(kRows[groupIndex][more ? 1 : 0]);
    const StoredColumns columns(kTable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, GetTextById(labels, r + kLabelBase[groupIndex]));
        if (groupIndex == 0)
            grid.SetTextMatrix(r, 1, Block0Text(r, ValueAt(record, Block0Column(r)), columns.Range(Block0Column(r))));
        else if (groupIndex == 1)
            grid.SetTextMatrix(r, 1, Block1Text(r, record));
        else
            grid.SetTextMatrix(r, 1, Block2Text(r, record));
    }
    grid.SetRowHeightMin(0);
    if (groupIndex == 0) {
        for (int r : {9, 13, 14, 15, 16})
            grid.SetRowHeight(r, 0);
        if (gDbVersion >= kCodecsFrom)
            grid.SetRowHeight(1, 0);
    } else if (groupIndex == 1) {
        grid.SetRowHeight(1, 0);
    } else {
        grid.SetRowHeight(1, 300);
    }
}

// ---- Saving --------------------------------------------------------------------------------

// The value of a bit string of at most width characters "0" and "1", the first the highest
// bit; any other text is refused.
std::optional<int> FlagsToStore(FlexGrid& grid, int r, int width)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, 1));
    int value = 0;
    bool bits = text.size() <= width;
    for (int i = 0; bits && i < text.size(); ++i) {
        bits = text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('1');
        if (text.at(i) == QLatin1Char('1'))
            value += 1 << (width - 1 - i);
    }
    if (!bits) {
        ReportUnstorableCell(grid, r, 1);
        return std::nullopt;
    }
    return value;
}

bool IsBlank(FlexGrid& grid, int r)
{
    return TrimBlanks(grid.TextMatrix(r, 1)).isEmpty();
}

// A coded row: the item id of its text less offset (ids offset..lastId); a blank cell the
// code blank (nothing: the stored value stays).
std::optional<QVariant> Coded(FlexGrid& grid, int r, int offset, int lastId, std::optional<int> blank,
                              const QVariant& stored)
{
    return CodeToStore(grid, r, 1, offset, blank ? offset + *blank : -1, stored, lastId);
}

// The kind code of row 1 (block 0) and block 1's row 1: 1 or 4 when the text is that of item
// 1 or 4, else its item id.
std::optional<QVariant> KindCode(FlexGrid& grid, int r, std::optional<int> blank, const QVariant& stored)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, 1));
    for (int id : {1, 4}) {
        if (!text.isEmpty() && text == GetTextById(gSaveItemRs, id))
            return QVariant(id);
    }
    return Coded(grid, r, 0, 9, blank, stored);
}

// The codec code of block 0 (block1 false) or block 1 from row r.
std::optional<QVariant> CodecCode(FlexGrid& grid, int r, bool block1, const QVariant& stored)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, 1));
    if (text.isEmpty()) {
        // A stored code the sheet could not show stays.
        if (!IsUnsetCode(stored) && GetTextById(gSaveItemRs, ItemIdOfCode(stored, kCodecOffset).value_or(-1)).isEmpty())
            return stored;
        return QVariant(block1 ? 20 : 50);
    }
    if (text == kG711)
        return QVariant(block1 ? 17 : 32);
    if (block1) {
        static const std::pair<const char*, int> kTexts[] = {
            {"G.729a 20ms", 18}, {"G.729a 40ms", 20}, {"G.729a 60ms", 22}, {"G.729a 80ms", 24}};
        for (const auto& [t, code] : kTexts) {
            if (text == QLatin1String(t))
                return QVariant(code);
        }
    }
    const std::optional<int> id = CodedCellId(grid, r, 1, kCodecOffset, kLastCodecId);
    if (!id)
        return std::nullopt;
    const int c = *id - kCodecOffset;
    return QVariant(!block1 && c >= 18 && c <= 24 ? c + 31 : c);
}

bool Put(TableRow& record, int column, const std::optional<QVariant>& value)
{
    if (!value)
        return false;
    if (column >= record.size())
        record.resize(column + 1);
    record[column] = *value;
    return true;
}

// A blank row's default value; nothing when the MMC has none (the stored value stays).
std::optional<QVariant> NumberRow(FlexGrid& grid, int r, int first, int last, const QVariant& stored,
                                  std::optional<int> blank)
{
    return NumberToStore(grid, r, 1, first, last, blank ? QVariant(*blank) : stored);
}

bool SaveFlat(FlexGrid& grid, TableRow& record, bool found)
{
    for (int r = std::max(1, grid.FixedRows()); r < grid.Rows() && r - 1 < record.size(); ++r) {
        if (KeepsStored(grid, r, 1, found))
            continue;  // a row left as loaded keeps its column, whatever it holds
        const int column = r - 1;
        const QVariant stored = ValueAt(record, column);
        const std::optional<int> fallback = SaveDefaultOfRow(r);
        if (IsBlank(grid, r)) {
            if (fallback)
                record[column] = *fallback;
            continue;
        }
        std::optional<QVariant> value;
        switch (r) {
        case 1: case 19: value = KindCode(grid, r, fallback, stored); break;
        case 2: case 3: case 4: case 5: case 9: case 16: case 17: value = Coded(grid, r, 10, 29, fallback, stored); break;
        case 20: value = Coded(grid, r, 30, 59, fallback, stored); break;
        case 21:
        case 22: {
            const QString text = TrimBlanks(grid.TextMatrix(r, 1));
            static const QStringList kPackets = {QStringLiteral("20 ms"), QStringLiteral("40 ms"),
                                                 QStringLiteral("60 ms"), QStringLiteral("80 ms")};
            const int packet = int(kPackets.indexOf(text));
            value = packet >= 0 ? QVariant(2 * (packet + 1)) : Coded(grid, r, 60, 99, fallback, stored);
            break;
        }
        case 23: case 24: value = QVariant(0); break;
        case 25: case 26: case 27: {
            const std::optional<int> flags = FlagsToStore(grid, r, 5);
            if (flags)
                value = QVariant(*flags);
            break;
        }
        case 11: case 12: case 13: value = NumberRow(grid, r, -kLastWord, kLastWord, stored, fallback); break;
        default: value = NumberRow(grid, r, 0, kLastByte, stored, fallback); break;
        }
        if (!Put(record, column, value))
            return false;
    }
    return true;
}

bool SaveBlock0(FlexGrid& grid, TableRow& record, bool found)
{
    for (int r = std::max(1, grid.FixedRows()); r < grid.Rows() && r <= 21; ++r) {
        if (KeepsStored(grid, r, 1, found))
            continue;  // a row left as loaded keeps its column, whatever it holds
        const int column = Block0Column(r);
        const QVariant stored = ValueAt(record, column);
        const std::optional<int> fallback = SaveDefaultOfRow(r);
        std::optional<QVariant> value;
        if (r == 8 && gDbVersion >= kCodecsFrom) {
            value = CodecCode(grid, r, false, stored);
        } else if (IsBlank(grid, r)) {
            value = fallback ? QVariant(*fallback) : stored;
        } else if (r == 1) {
            value = KindCode(grid, r, fallback, stored);
        } else if (r == 20) {
            const std::optional<int> flags = FlagsToStore(grid, r, 8);
            if (flags)
                value = QVariant(*flags);
        } else if (const int offset = Block0Offset(r); offset >= 0) {
            value = Coded(grid, r, offset, offset == 30 ? 59 : 29, fallback, stored);
        } else if (r >= 11 && r <= 13) {
            value = NumberRow(grid, r, -kLastWord, kLastWord, stored, fallback);
        } else {
            value = NumberRow(grid, r, 0, kLastByte, stored, fallback);
        }
        if (!Put(record, column, value))
            return false;
    }
    return true;
}

// Blocks 1 and 2 write their columns row by row; a row left as loaded keeps its column, and
// the fixed columns of the block (0 and 1) are written with any edited row.
bool SaveBlock1(FlexGrid& grid, TableRow& record, bool found)
{
    const auto converts = [&grid, found](int r) { return !KeepsStored(grid, r, 1, found); };
    const auto blankOr = [&grid](int r, int blank, const std::function<std::optional<QVariant>()>& set) {
        return IsBlank(grid, r) ? std::optional<QVariant>(blank) : set();
    };
    if (converts(1) && !Put(record, 18, blankOr(1, 0, [&] { return KindCode(grid, 1, 0, ValueAt(record, 18)); })))
        return false;
    if (converts(2)) {
        const std::optional<QVariant> codec =
            gDbVersion >= kCodecsFrom ? CodecCode(grid, 2, true, ValueAt(record, 20))
                                      : NumberToStore(grid, 2, 1, 0, kLastByte, 2);
        if (!Put(record, 20, codec))
            return false;
    }
    if (!Put(record, 22, QVariant(0)))
        return false;
    if (converts(4) && !Put(record, 25, blankOr(4, 0, [&] {
            const std::optional<int> flags = FlagsToStore(grid, 4, 8);
            return flags ? std::optional<QVariant>(*flags) : std::nullopt;
        })))
        return false;
    for (int r : {5, 6}) {
        if (converts(r) && !Put(record, 22 + r, NumberToStore(grid, r, 1, -kLastWord, kLastWord, kUnsetWord)))
            return false;
    }
    if (gDbVersion >= kMoreRowsFrom) {
        if (converts(7) && !Put(record, 32, Coded(grid, 7, 10, 29, 1, ValueAt(record, 32))))
            return false;
        if (!Put(record, 34, QVariant(1)))
            return false;
    }
    return true;
}

bool SaveBlock2(FlexGrid& grid, TableRow& record, bool found)
{
    const auto converts = [&grid, found](int r) { return !KeepsStored(grid, r, 1, found); };
    if (converts(1)) {
        const std::optional<QVariant> codec =
            gDbVersion >= kCodecsFrom ? std::optional<QVariant>(16) : NumberToStore(grid, 1, 1, 0, kLastByte, 2);
        if (!Put(record, 21, codec))
            return false;
    }
    if (!Put(record, 23, QVariant(0)))
        return false;
    if (converts(3)) {
        std::optional<QVariant> flags = QVariant(0);
        if (!IsBlank(grid, 3)) {
            const std::optional<int> bits = FlagsToStore(grid, 3, 8);
            flags = bits ? std::optional<QVariant>(*bits) : std::nullopt;
        }
        if (!Put(record, 26, flags))
            return false;
    }
    for (int r : {4, 5}) {
        if (converts(r) && !Put(record, 25 + r, NumberToStore(grid, r, 1, -kLastWord, kLastWord, kUnsetWord)))
            return false;
    }
    if (gDbVersion >= kMoreRowsFrom) {
        if (converts(6) && !Put(record, 33, Coded(grid, 6, 10, 29, 1, ValueAt(record, 33))))
            return false;
        if (!Put(record, 35, QVariant(1)))
            return false;
    }
    return true;
}

}  // namespace

void LoadCodecSheet8351(FlexGrid& grid, int groupIndex)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"8351\" ORDER BY rowid"));
    const TableRow record = rows.isEmpty() ? TableRow() : rows.first();
    if (grid.Cols() < 2)
        return;
    if (gDbVersion < kBlocksFrom) {
        LoadFlat(grid, record);
        return;
    }
    LoadBlock(grid, record, groupIndex);
    AlignLabelColumn(grid, 1);
}

bool SaveCodecSheet8351(FlexGrid& grid, int groupIndex)
{
    if (grid.Cols() < 2 || !grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"8351\" ORDER BY rowid"));
    TableRow record = FirstRecord(rows, kTable);
    const bool found = !rows.isEmpty();
    bool stored = true;
    if (gDbVersion < kBlocksFrom)
        stored = SaveFlat(grid, record, found);
    else if (groupIndex == 0)
        stored = SaveBlock0(grid, record, found);
    else if (groupIndex == 1)
        stored = SaveBlock1(grid, record, found);
    else if (groupIndex == 2)
        stored = SaveBlock2(grid, record, found);
    else
        return true;  // no block: nothing to write
    if (!stored)
        return false;  // a cell that can't be stored leaves the record as it was
    record.resize(std::min<int>(int(record.size()), int(gCustomerDb.ColumnNames(kTable).size())));
    return ReplaceRows(kTable, FirstRowWhere(kTable), {}, {record});
}

}  // namespace tlm

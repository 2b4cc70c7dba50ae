// VoIP settings (8341): one record shown as rows 1-21 of column 1: two texts, codes shown as
// item texts (code + the row's offset), numbers and two 16-bit values in a high and a low
// byte. An unset code or number (Null or 255) shows the row's default text; a blank cell
// stores the row's default value.

#include "mmc/8300/Sheets8300.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// One more than the highest column used in kRows (22). The saver widens the record to at least
// this size so that each column index of the table is inside it.
constexpr int kColumns = 23;
constexpr int kTextWidth = 16;
constexpr int kUnset = 255;
// One below kUnset, because 255 is taken as the mark for no value and can't be stored as a number.
constexpr int kLastByte = 254;
constexpr int kRowTwentyFrom = 200;

// NumberPlusOne is stored one lower than it is shown. Word takes two columns, the high byte in the
// row's column and the low byte in the next.
enum class Kind { Text, Code, Number, NumberPlusOne, Word };

struct Row {
    Kind kind;
    int column;
    int offset;  // item id of code 0
    int lastId;  // the last item id of the row's block
};

// Grid rows 1-21.
const Row kRows[] = {
    {Kind::Text, 0, 0, 0},       {Kind::Code, 1, 0, 4},     {Kind::Code, 2, 5, 9},       {Kind::Code, 3, 10, 19},
    {Kind::Code, 4, 20, 24},     {Kind::Code, 5, 25, 29},   {Kind::Code, 6, 0, 4},       {Kind::Text, 7, 0, 0},
    {Kind::Code, 8, 35, 39},     {Kind::Number, 9, 0, 0},   {Kind::Code, 10, 40, 44},    {Kind::Code, 11, 30, 34},
    {Kind::Code, 12, 30, 34},    {Kind::Code, 13, 30, 34},  {Kind::Word, 14, 0, 0},      {Kind::Word, 16, 0, 0},
    {Kind::Number, 18, 0, 0},    {Kind::NumberPlusOne, 19, 0, 0}, {Kind::Code, 20, 45, 254}, {Kind::Code, 21, 30, 34},
    {Kind::Code, 22, 0, 4},
};
// Follows the length of kRows, so a row added at the end is loaded and saved without another
// change.
constexpr int kLastRow = int(sizeof(kRows) / sizeof(kRows[0]));
// These rows only lose their height; their cells are still filled on load and take part in the
// save.
const int kHiddenRows[] = {5, 6, 11, 13, 16, 17};

QString LoadedText(const Row& row, int r, const TableRow& record, const StoredColumns& columns)
{
    const QVariant v = ValueAt(record, row.column);
    switch (row.kind) {
    case Kind::Text: return TrimmedStoredText(v, columns.Width(row.column));
    // Row 4 has offset 10, so a stored code 2 shows item 12. The row number goes along for the
    // default text of an unset code.
    case Kind::Code: return CodeOrDefault(v, row.offset, r);
    case Kind::Number: return ByteNumberText(v, LoadDefaultOfRow(r));
    case Kind::NumberPlusOne: return ByteNumberText(v, LoadDefaultOfRow(r), 1);
    case Kind::Word: return QString::number(WordOf(v, ValueAt(record, row.column + 1)));
    }
    return {};
}

}  // namespace

void LoadSettingSheet8341(FlexGrid& grid)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"8341\" ORDER BY rowid"));
    AlignLabelColumn(grid, grid.FixedRows());
    if (grid.Cols() < 2)
        return;
    const StoredColumns columns(QStringLiteral("8341"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The range test also guards the index into kRows: a grid row beyond 21 gets its default
        // text, as does every row when the table is empty.
        if (rows.isEmpty() || r < 1 || r > kLastRow)
            grid.SetTextMatrix(r, 1, LoadDefaultOfRow(r));
        else
            grid.SetTextMatrix(r, 1, LoadedText(kRows[r - 1], r, rows.first(), columns));
    }
    // The minimum has to be 0 first, or it could hold the heights set below above zero.
    grid.SetRowHeightMin(0);
    for (int r : kHiddenRows) {
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
    if (gDbVersion < kRowTwentyFrom && 20 < grid.Rows())
        grid.SetRowHeight(20, 0);
}

bool SaveSettingSheet8341(FlexGrid& grid)
{
    if (grid.Cols() < 2 || !grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const QVector<TableRow> stored = ReadTableRows(QStringLiteral("SELECT * FROM \"8341\" ORDER BY rowid"));
    const bool found = !stored.isEmpty();
    // The whole record is written back at the end, so columns the loop doesn't touch keep what
    // this record holds.
    TableRow record = FirstRecord(stored, QStringLiteral("8341"));
    record.resize(std::max<int>(kColumns, int(record.size())));
    for (int r = std::max(1, grid.FixedRows()); r <= kLastRow && r < grid.Rows(); ++r) {
        if (KeepsStored(grid, r, 1, found))
            continue;  // a setting left as loaded keeps its stored value
        const Row& row = kRows[r - 1];
        const std::optional<int> fallback = SaveDefaultOfRow(r);
        // Two kinds of empty meet here: no value at all means the cell can't be stored and ends
        // the save, while a Null QVariant inside is a valid result, as for a blank text.
        std::optional<QVariant> value;
        switch (row.kind) {
        case Kind::Text: {
            const QString text = TrimBlanks(grid.TextMatrix(r, 1));
            value = text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, kTextWidth));
            break;
        }
        case Kind::Code:
            // The default is a code, but CodeOfCell takes an item id, so the offset is added:
            // default 1 on row 3 (offset 5) is passed as 6. -1 stands for no default.
            value = CodeOfCell(grid, r, 1, row.offset, fallback ? row.offset + *fallback : -1, ValueAt(record, row.column),
                               row.lastId, found);
            break;
        case Kind::Number: value = NumberToStore(grid, r, 1, 0, kLastByte, kUnset); break;
        case Kind::NumberPlusOne:
            // Limits and unset mark are given as the user sees them, 1 to 255 and 256. Taking 1
            // off afterwards stores 0 to 254, or 255 for unset.
            value = NumberToStore(grid, r, 1, 1, kLastByte + 1, kUnset + 1);
            if (value)
                value = value->toInt() - 1;
            break;
        case Kind::Word:
            // PutWord fills both byte columns of the record itself, so the single assignment after
            // the switch is skipped.
            if (!PutWord(grid, r, 1, record, row.column))
                return false;
            continue;
        }
        if (!value)
            return false;
        record[row.column] = *value;
    }
    // The only write of the save: a cell refused in the loop returns before it and leaves the
    // table as it was.
    return ReplaceRows(QStringLiteral("8341"), FirstRowWhere(QStringLiteral("8341")), {}, {record});
}

}  // namespace tlm

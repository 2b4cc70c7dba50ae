// VoIP settings records (8361 up to data version 3.03, 8362 from 3.04): rows 1-18 of column
// 1 in one layout, coded rows (code + the row's offset), two dotted addresses, three texts
// and two numbers. 8361 keeps them in typed columns; 8362 keeps every value in byte columns
// (texts one character a column, row 10 in a high and a low byte) of its record of item 0,
// and four lists of eight numbers of 16 characters in its records of items 1-4, rows 19-50.
// Rows 2, 3 and 13 are hidden. Row 9, the SIP password, shows the mark for a stored one
// (SecretColumns.h), as the passcode sheets do; a typed password shows as typed until the
// sheet is loaded again, and a cell left as loaded keeps the stored password.

#include "mmc/8300/Sheets8300.h"

#include "core/SecretColumns.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kLastSettingRow = 18;
constexpr int kFirstListRow = 19;
constexpr int kLists = 4;
constexpr int kNumbersPerList = 8;
constexpr int kNumberWidth = 16;
constexpr int kColumns8362 = 130;
constexpr int kLastByte = 254;
constexpr int kUnsetByte = 255;
constexpr int kUnsetWord = -32768;
constexpr int kLastWord = 32767;
const int kHiddenRows[] = {2, 3, 13};

enum class Kind { Code, Address, Text, Number16, Number8 };

struct Row {
    Kind kind;
    int offset;  // coded rows: the item id of code 0
    int lastId;  // coded rows: the last item id of the row's block
    int width;   // texts: characters
    int col8361;
    int col8362;
};

// Grid rows 1-18.
const Row kRows[kLastSettingRow] = {
    {Kind::Code, 0, 4, 0, 0, 2},        {Kind::Code, 5, 9, 0, 1, 3},       {Kind::Code, 10, 14, 0, 2, 4},
    {Kind::Code, 0, 4, 0, 3, 5},        {Kind::Address, 0, 0, 0, 4, 6},    {Kind::Text, 0, 0, 34, 8, 10},
    {Kind::Address, 0, 0, 0, 9, 44},    {Kind::Text, 0, 0, 34, 13, 48},    {Kind::Text, 0, 0, 18, 14, 82},
    {Kind::Number16, 0, 0, 0, 15, 100}, {Kind::Code, 15, 19, 0, 16, 102},  {Kind::Code, 20, 24, 0, 17, 103},
    {Kind::Code, 25, 29, 0, 18, 104},   {Kind::Code, 30, 254, 0, 19, 105}, {Kind::Number8, 0, 0, 0, 20, 106},
    {Kind::Code, 30, 254, 0, 21, 107},  {Kind::Code, 0, 4, 0, 22, 108},    {Kind::Code, 30, 254, 0, 23, 109},
};

void HideRows(FlexGrid& grid)
{
    grid.SetRowHeightMin(0);
    for (int r : kHiddenRows) {
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
}

int LastSettingRow(const FlexGrid& grid)
{
    return std::min(kLastSettingRow, grid.Rows() - 1);
}

// The code of a coded row; a blank cell stores the code blankCode (nothing: the stored
// value stays).
std::optional<QVariant> CodeOfRow(FlexGrid& grid, int r, const Row& row, std::optional<int> blankCode,
                                  const QVariant& stored)
{
    return CodeToStore(grid, r, 1, row.offset, blankCode ? row.offset + *blankCode : -1, stored, row.lastId);
}

// ---- 8361 ------------------------------------------------------------------------------------

QString Loaded8361(const Row& row, int r, const TableRow& record, const TableSecrets& secrets)
{
    const QVariant v = ValueAt(record, row.col8361);
    switch (row.kind) {
    case Kind::Code: return CodeOrDefault(v, row.offset, r);
    case Kind::Address: return AddressAt(record, row.col8361);
    case Kind::Text: {
        const QString text = StoredText(v).trimmed();
        return secrets.Holds(row.col8361, record) ? SecretMark(text) : text;
    }
    case Kind::Number16: {
        const std::optional<qint64> n = NumberFromValue(v);
        return !n || *n == kUnsetWord ? QStringLiteral("999") : QString::number(*n);
    }
    case Kind::Number8: return ByteNumberText(v, QStringLiteral("30"));
    }
    return {};
}

// ---- 8362 ------------------------------------------------------------------------------------

QVector<TableRow> Records8362()
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"8362\" ORDER BY rowid"));
}

// The first record of each item 0-4; an empty row where the table has none.
QVector<TableRow> RecordsByItem(const QVector<TableRow>& rows)
{
    QVector<TableRow> byItem(kLists + 1);
    QVector<bool> found(kLists + 1, false);
    for (const TableRow& row : rows) {
        const std::optional<qint64> item = NumberFromValue(ValueAt(row, 0));
        if (item && *item >= 0 && *item <= kLists && !found[int(*item)]) {
            found[int(*item)] = true;
            byItem[int(*item)] = row;
        }
    }
    return byItem;
}

void Load8362Row(FlexGrid& grid, const Row& row, int r, const TableRow& record, const TableSecrets& secrets)
{
    const QVariant v = ValueAt(record, row.col8362);
    switch (row.kind) {
    case Kind::Code:
        if (!IsUnsetCode(v))
            grid.SetTextMatrix(r, 1, GetTextById(gLoadItemRs, ItemIdOfCode(v, row.offset).value_or(-1)));
        break;
    case Kind::Address: grid.SetTextMatrix(r, 1, AddressAt(record, row.col8362)); break;
    case Kind::Text: {
        const QString text = ByteRunText(ValuesAt(record, row.col8362, row.width));
        grid.SetTextMatrix(r, 1, secrets.Holds(row.col8362, record) ? SecretMark(text) : text);
        break;
    }
    case Kind::Number16:
        grid.SetTextMatrix(r, 1, QString::number(WordOf(v, ValueAt(record, row.col8362 + 1))));
        break;
    case Kind::Number8:
        if (!IsUnsetCode(v))
            grid.SetTextMatrix(r, 1, QString::number(*NumberFromValue(v)));
        break;
    }
}

bool PutRun(TableRow& record, int first, const QString& text, int width)
{
    const QVector<int> bytes = TextToByteRun(TrimBlanks(text), width);
    if (record.size() < first + width)
        record.resize(first + width);
    for (int k = 0; k < width; ++k)
        record[first + k] = bytes.value(k, 32);
    return true;
}

int ListRow(int list, int k)
{
    return kFirstListRow + kNumbersPerList * (list - 1) + k;
}

}  // namespace

void LoadSettingSheet8361(FlexGrid& grid)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"8361\" ORDER BY rowid"));
    const TableSecrets secrets(QStringLiteral("8361"));
    AlignLabelColumn(grid, grid.FixedRows());
    if (grid.Cols() < 2)
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (rows.isEmpty())
            grid.SetTextMatrix(r, 1, LoadDefaultOfRow(r));
        else if (r >= 1 && r <= kLastSettingRow)
            grid.SetTextMatrix(r, 1, Loaded8361(kRows[r - 1], r, rows.first(), secrets));
    }
    HideRows(grid);
}

bool SaveSettingSheet8361(FlexGrid& grid)
{
    const QString table = QStringLiteral("8361");
    if (grid.Cols() < 2 || !grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    // The record keeps the bytes the sheet doesn't show (they travel with it), and the cells
    // left as loaded.
    const QVector<TableRow> stored = ReadTableRows(QStringLiteral("SELECT * FROM \"8361\" ORDER BY rowid"));
    const bool found = !stored.isEmpty();
    TableRow record = FirstRecord(stored, table);
    for (int r = std::max(1, grid.FixedRows()); r <= LastSettingRow(grid); ++r) {
        if (KeepsStored(grid, r, 1, found))
            continue;
        const Row& row = kRows[r - 1];
        const int c = row.col8361;
        if (c >= record.size())
            continue;
        std::optional<QVariant> value;
        switch (row.kind) {
        case Kind::Code: value = CodeOfRow(grid, r, row, SaveDefaultOfRow(r), ValueAt(record, c)); break;
        case Kind::Address:
            if (!PutAddress(grid, r, 1, record, c))
                return false;
            continue;
        case Kind::Text: {
            const QString text = TrimBlanks(grid.TextMatrix(r, 1));
            value = text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, row.width));
            break;
        }
        case Kind::Number16: value = NumberToStore(grid, r, 1, -kLastWord, kLastWord, kUnsetWord); break;
        case Kind::Number8: value = NumberToStore(grid, r, 1, 0, kLastByte, kUnsetByte); break;
        }
        if (!value)
            return false;
        record[c] = *value;
    }
    return ReplaceRows(table, FirstRowWhere(table), {}, {record});
}

void LoadSettingSheet8362(FlexGrid& grid)
{
    const QVector<TableRow> byItem = RecordsByItem(Records8362());
    const TableSecrets secrets(QStringLiteral("8362"));
    AlignLabelColumn(grid, grid.FixedRows());
    if (grid.Cols() < 2)
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 1, LoadDefaultOfRow(r));
    if (!byItem.first().isEmpty()) {
        for (int r = std::max(1, grid.FixedRows()); r <= LastSettingRow(grid); ++r)
            Load8362Row(grid, kRows[r - 1], r, byItem.first(), secrets);
    }
    HideRows(grid);
    for (int list = 1; list <= kLists; ++list) {
        if (byItem.at(list).isEmpty())
            continue;
        for (int k = 0; k < kNumbersPerList && ListRow(list, k) < grid.Rows(); ++k)
            grid.SetTextMatrix(ListRow(list, k), 1, ByteRunText(ValuesAt(byItem.at(list), 2 + kNumberWidth * k, kNumberWidth)));
    }
}

bool SaveSettingSheet8362(FlexGrid& grid)
{
    if (grid.Cols() < 2 || !grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    // Every stored row is written back as it is, but the first record of an item whose rows
    // the user edited: so the rows of other items, and the records of untouched items, stay.
    QVector<TableRow> all = Records8362();
    QVector<int> placeOf(kLists + 1, -1);
    for (int i = 0; i < all.size(); ++i) {
        const std::optional<qint64> item = NumberFromValue(ValueAt(all.at(i), 0));
        if (item && *item >= 0 && *item <= kLists && placeOf[int(*item)] < 0)
            placeOf[int(*item)] = i;
    }
    QVector<TableRow> records(kLists + 1);
    for (int item = 0; item <= kLists; ++item) {
        // A record keeps the columns the sheet doesn't carry (byte_1; 110-129 of item 0).
        if (placeOf[item] >= 0)
            records[item] = all.at(placeOf[item]);
        records[item].resize(std::max<int>(kColumns8362, int(records[item].size())));
        records[item][0] = item;
    }
    const auto shownEdited = [&grid](int r) { return r < grid.Rows() && grid.CellEdited(r, 1); };
    // A row is converted when the user edited it, or when its item has no record yet.
    const auto converts = [&grid, &placeOf](int item, int r) {
        return placeOf[item] < 0 || (r < grid.Rows() && grid.CellEdited(r, 1));
    };
    QVector<bool> edited(kLists + 1, false);
    for (int r = 1; r <= kLastSettingRow; ++r)
        edited[0] = edited[0] || shownEdited(r);
    for (int list = 1; list <= kLists; ++list) {
        for (int k = 0; k < kNumbersPerList; ++k)
            edited[list] = edited[list] || shownEdited(ListRow(list, k));
    }
    TableRow& settings = records[0];
    for (int r = 1; edited[0] && r <= kLastSettingRow; ++r) {
        if (!converts(0, r))
            continue;
        const Row& row = kRows[r - 1];
        const int c = row.col8362;
        const QString text = r < grid.Rows() ? grid.TextMatrix(r, 1) : QString();
        switch (row.kind) {
        case Kind::Code: {
            if (r >= grid.Rows())
                break;
            const std::optional<QVariant> code = CodeOfRow(grid, r, row, 0, ValueAt(settings, c));
            if (!code)
                return false;
            settings[c] = *code;
            break;
        }
        case Kind::Address:
            if (r >= grid.Rows()) {
                for (int k = 0; k < 4; ++k)
                    settings[c + k] = QVariant();
            } else if (!PutAddress(grid, r, 1, settings, c)) {
                return false;
            }
            break;
        case Kind::Text: PutRun(settings, c, text, row.width); break;
        case Kind::Number16:
            if (r >= grid.Rows()) {
                settings[c] = 255;
                settings[c + 1] = 255;
            } else if (!PutWord(grid, r, 1, settings, c)) {
                return false;
            }
            break;
        case Kind::Number8: {
            if (r >= grid.Rows()) {
                settings[c] = kUnsetByte;
                break;
            }
            const std::optional<QVariant> number = NumberToStore(grid, r, 1, 0, kLastByte, kUnsetByte);
            if (!number)
                return false;
            settings[c] = *number;
            break;
        }
        }
    }
    for (int list = 1; list <= kLists; ++list) {
        if (!edited[list])
            continue;
        for (int k = 0; k < kNumbersPerList; ++k) {
            const int r = ListRow(list, k);
            if (converts(list, r))
                PutRun(records[list], 2 + kNumberWidth * k, r < grid.Rows() ? grid.TextMatrix(r, 1) : QString(), kNumberWidth);
        }
    }
    for (int item = 0; item <= kLists; ++item) {
        if (!edited[item])
            continue;
        if (placeOf[item] >= 0)
            all[placeOf[item]] = records[item];
        else
            all.append(records[item]);
    }
    return ReplaceRows(QStringLiteral("8362"), QString(), {}, all);
}

}  // namespace tlm

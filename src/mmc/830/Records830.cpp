// The one-record sheets of 834 (settings) and 835 (options with a flag mask), a setting a row
// with its label in column 0 and its value in column 1, and the entry list of 839 (a row an
// entry: two texts, a number and two choices).

#include "mmc/830/Sheets830.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// Reads the table in rowid order and takes the first row, the one record a sheet of 834 or 835
// works on. An empty table gives an empty row; found, when asked for, tells that apart from a
// record whose columns are all Null.
TableRow FirstRecordOf(const QString& table, bool* found = nullptr)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"") + table + QStringLiteral("\" ORDER BY rowid"));
    if (found)
        *found = !rows.isEmpty();
    return rows.isEmpty() ? TableRow() : rows.first();
}

// Trimmed, so a cell of nothing but blanks counts as empty in the savers.
QString Cell(const FlexGrid& grid, int r) { return TrimBlanks(grid.TextMatrix(r, 1)); }

// ---- 834 -------------------------------------------------------------------------------

enum class Kind834 { OpenCode, Code, Text, Address, Number, Byte, Station };

// Ties a sheet row to a column of the record; load and save both go by it, so a change here moves
// both. Example: row 6 has position 5 and items 9 to 10, so code 1 shows item 10, and the text of
// item 10 stores 10 - 9 = 1.
struct Row834 {
    Kind834 kind;
    int position;
    int first;   // item id of code 0 (a coded row); byte limit (a text row)
    int last;    // last item id of the row's texts
    int unsetId; // item shown for an unset code; -1: the row's default text
    // Read for Code, Number and Byte rows; the other kinds settle an empty cell in their own way.
    // For a Code row it agrees with unsetId: an empty row 16 stores 1, which loads as item 20 + 1
    // = 21, the item its unset code shows.
    int blank;   // what an empty cell stores
};

// Rows 1-23; a row past them shows column r + 2 as a number.
const Row834 kRows834[] = {
    {Kind834::OpenCode, 0, 0, 1, -1, 255},   {Kind834::OpenCode, 1, 2, 3, -1, 255},
    {Kind834::Text, 2, 4, 0, -1, 0},         {Kind834::OpenCode, 3, 4, 5, -1, 255},
    {Kind834::OpenCode, 4, 6, 8, -1, 255},   {Kind834::OpenCode, 5, 9, 10, -1, 255},
    {Kind834::OpenCode, 6, 11, 14, -1, 255}, {Kind834::OpenCode, 7, 15, 19, -1, 255},
    {Kind834::OpenCode, 8, 2, 3, -1, 255},   {Kind834::Text, 9, 16, 0, -1, 0},
    {Kind834::Address, 10, 0, 0, -1, 0},     {Kind834::Number, 14, 0, 0, -1, -32768},
    {Kind834::Number, 15, 0, 0, -1, -32768}, {Kind834::Number, 16, 0, 0, -1, -32768},
    {Kind834::Number, 17, 0, 0, -1, -32768}, {Kind834::Code, 18, 20, 24, 21, 1},
    {Kind834::Code, 19, 25, 29, 25, 0},      {Kind834::Byte, 20, 0, 0, -1, 90},
    {Kind834::Code, 21, 30, 34, 30, 0},      {Kind834::Code, 22, 35, 36, 35, 0},
    {Kind834::Code, 23, 20, 24, 20, 0},      {Kind834::Station, 24, 0, 0, -1, -32768},
    {Kind834::OpenCode, 25, 2, 3, -1, 255},
};

Row834 RowOf834(int r)
{
    if (r >= 1 && r <= int(std::size(kRows834)))
        return kRows834[r - 1];
    // The address takes positions 10 to 13, so from row 12 on the position is r + 2. Row 24, the
    // first one past the table, goes on at 26 after row 23's 25.
    return {Kind834::Number, r + 2, 0, 0, -1, -32768};
}

// A number, "" when unset or beyond its column (range).
QString NumberText(const QVariant& value, NumberRange range)
{
    return IsUnsetPort(value) ? QString() : StoredNumberText(value, range);
}

}  // namespace

// Fills column 1 from the first record, turning each stored value by the kind of its row. Without
// a record each row shows its default text; with one, only an unset code whose unsetId is -1 falls
// back to that text.
void LoadSettings834(FlexGrid& grid, int tenantIndex)
{
    bool found = false;
    const TableRow record = FirstRecordOf(QStringLiteral("834"), &found);
    const StoredColumns columns(QStringLiteral("834"));
    AlignLabels830(grid);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString fallback = GetDefaultText(gLoadDefaultRs, r, 1, 1, false);
        if (!found) {
            grid.SetTextMatrix(r, 1, fallback);
            continue;
        }
        const Row834 row = RowOf834(r);
        const QVariant v = ValueAt(record, row.position);
        QString text;
        switch (row.kind) {
        case Kind834::OpenCode:
        case Kind834::Code:
            // The unset test comes first, so a marker for "no choice" is not looked up as a code.
            // Any other code counts from the row's first item: code 2 in row 8 shows item 15 + 2 =
            // 17.
            if (IsUnsetCode(v))
                text = row.unsetId < 0 ? fallback : GetTextById(gLoadItemRs, row.unsetId);
            else
                text = GetTextById(gLoadItemRs, ItemIdOfCode(v, row.first).value_or(-1));
            break;
        case Kind834::Text: text = TrimmedStoredText(v, columns.Width(row.position)); break;
        case Kind834::Address: {
            QStringList octets;
            // An unset octet shows as 0, so 10, Null, 0, 5 reads 10.0.0.5. The printout differs:
            // there one unset octet leaves the whole address blank.
            for (int k = 0; k < 4; ++k) {
                const QVariant octet = ValueAt(record, row.position + k);
                octets << OctetText830(octet, QStringLiteral("0"));
            }
            text = octets.join(QLatin1Char('.'));
            break;
        }
        case Kind834::Number: text = NumberText(v, columns.Range(row.position)); break;
        // The fallback 90 is also what an empty cell of this row stores, so an unset value and a
        // cleared one show alike.
        case Kind834::Byte: text = ByteNumberText(v, QStringLiteral("90")); break;
        case Kind834::Station: text = TargetText(v, tenantIndex); break;
        }
        grid.SetTextMatrix(r, 1, text);
    }
    // Above version 120 the first setting and the address are hidden. They were filled like the
    // others, so a save still finds their text.
    if (gDbVersion > 120)
        HideRows830(grid, {1, 11});
}

// Converts the cells into a copy of the record and writes it once, after the last row. A refused
// cell returns false before that, so the table stays as it was. Without a record every row is
// converted, edited or not, and the new record takes in the defaults the sheet shows.
bool SaveSettings834(FlexGrid& grid, int tenantIndex)
{
    // True here means there was nothing to store. An untouched sheet therefore creates no record
    // in an empty table.
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 2 || !grid.AnyEdited())
        return true;
    bool found = false;
    TableRow record = FirstRecordOf(QStringLiteral("834"), &found);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (Keeps830(grid, r, 1, found))
            continue;  // a setting left as loaded keeps its stored value (an address its four octets)
        const Row834 row = RowOf834(r);
        const QString text = Cell(grid, r);
        switch (row.kind) {
        // There is no result to test: an unknown text in an open row does not stop the save, as it
        // does in a Code row.
        case Kind834::OpenCode: StoreOpenCode830(grid, r, 1, row.first, row.last, record, row.position); break;
        case Kind834::Code:
            // Row 17 also takes the wording of item 2, in upper or lower case, as code 0. Without
            // this test the text would have to be one of items 25 to 29.
            if (r == 17 && !text.isEmpty() && text.compare(GetTextById(gSaveItemRs, 2), Qt::CaseInsensitive) == 0) {
                SetAt830(record, row.position, 0);
            } else if (r == 20 && !text.isEmpty()) {
                // The two states: the wording of item 30 (the first) stores 0, the other 1.
                if (!ItemIdOfText(text, row.first, row.last) && !ItemIdOfText(text, 30, 31)) {
                    ReportUnstorableCell(grid, r, 1);
                    return false;
                }
                SetAt830(record, row.position,
                         text.compare(GetTextById(gSaveItemRs, 30), Qt::CaseInsensitive) == 0 ? 0 : 1);
            } else if (!StoreCode830(grid, r, 1, row.first, row.last, row.blank, record, row.position)) {
                return false;
            }
            break;
        // For a text row first is a byte limit and no item id: 4 bytes in row 3, 16 in row 10.
        case Kind834::Text: SetAt830(record, row.position, CutToByteLength(text, row.first)); break;
        case Kind834::Address:
            if (!StoreAddress830(grid, r, 1, record, row.position))
                return false;
            break;
        case Kind834::Number:
        case Kind834::Byte: {
            if (text.isEmpty()) {
                // The empty cell is handled before the conversion, which would read it as 0.
                // Number rows store -32768 here, the byte row 90.
                SetAt830(record, row.position, row.blank);
                break;
            }
            // The word range begins at -32767 because -32768 stands for a blank cell, so a typed
            // -32768 is refused and not taken for a blank one.
            const std::optional<int> value = row.kind == Kind834::Byte
                                                 ? NumberToStore830(grid, r, 1, 0, 255)
                                                 : NumberToStore830(grid, r, 1, kFirstWord830, kLastWord830);
            if (!value)
                return false;
            SetAt830(record, row.position, *value);
            break;
        }
        case Kind834::Station:
            // An empty cell stores -32768. For any other text the value the record holds now goes
            // along to the conversion.
            SetAt830(record, row.position,
                     text.isEmpty() ? QVariant(-32768)
                                    : StationPortToStore(text, tenantIndex, ValueAt(record, row.position)));
            break;
        }
    }
    // Replaces the first record alone; further rows of the table stay. The whole record goes back,
    // so the settings that were kept are written with the values they were read with.
    return ReplaceRows(QStringLiteral("834"), FirstRowWhere830(834), {}, {record}, RowColumns::ByName);
}

// Prints eleven lines of two settings each. The values stand in sheet order, values[k] for row k +
// 1, so row 23 and those after it are not printed. An empty recordset prints nothing.
void PrintSettings834(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    rows.MoveFirst();
    if (rows.Eof())
        return;
    // Prints the item at offset plus the code, or the item unsetId for an unset code, where the
    // sheet's open rows show their default text. Example: at position 4, code 1 gives item 6 + 1 =
    // 7, and an unset code prints item 7 too.
    const auto item = [&texts, &rows](int p, int offset, int unsetId) {
        const QVariant v = rows.Value(p);
        return IsUnsetCode(v) ? GetTextById(texts.items, unsetId)
                              : GetTextById(texts.items, ItemIdOfCode(v, offset).value_or(-1));
    };
    const StoredColumns columns(QStringLiteral("834"));
    const auto text = [&rows, &columns](int p) { return TrimmedStoredText(rows.ValueRef(p), columns.Width(p)); };
    const auto number = [&rows, &columns](int p) { return NumberText(rows.Value(p), columns.Range(p)); };
    QString address;
    {
        QStringList octets;
        for (int p = 10; p < 14; ++p) {
            // One unset octet drops those gathered so far, and joining the empty list gives an
            // empty text, so a partial address is not printed.
            const QString octet = OctetText830(rows.Value(p));
            if (octet.isEmpty()) {
                octets.clear();
                break;
            }
            octets << octet;
        }
        address = octets.join(QLatin1Char('.'));
    }
    const QVariant port = rows.Value(24);
    // The unset test must come before toLongLong, which turns a Null into 0, a number that could
    // pass for a port.
    const QString station = IsUnsetPort(port) ? QString() : TenantOneNumber(plan, port.toLongLong());
    const QString values[22] = {item(0, 0, 0),  item(1, 2, 2),   text(2),        item(3, 4, 5),   item(4, 6, 7),
                                item(5, 9, 9),  item(6, 11, 13), item(7, 15, 15), item(8, 2, 2),   text(9),
                                address,        number(14),      number(15),     number(16),      number(17),
                                item(18, 20, 20), item(19, 25, 25), number(20),   item(21, 30, 30), item(22, 30, 30),
                                item(23, 20, 20), station};
    for (int line = 0; line < 11; ++line) {
        const int k = 2 * line;
        const auto entry = [&texts](int label) { return FillTo(GetTextById(texts.captions, label), 15) + QStringLiteral(": "); };
        const QString second = line == 5 ? values[k + 1] : FillTo(values[k + 1], 19);
        PrintLine(entry(k + 2) + FillTo(values[k], 19) + entry(k + 3) + second);
    }
}

// ---- 835 -------------------------------------------------------------------------------

QString FlagMask835(int value) { return BitStringText(QVariant(value & 0xFF)); }

namespace {

// 255 counts as unset here although it is also a flag mask with all bits set, which is why
// LoadOptions835 treats row 19 apart.
bool IsUnset835(const QVariant& v)
{
    const std::optional<qint64> number = NumberFromValue(v);
    return !number || *number == 255 || *number == -32768;
}

// These rows choose from one common block of items. Load and save both ask here, so they agree on
// which rows are coded.
bool IsSharedRow835(int r) { return (r >= 2 && r <= 5) || r == 10 || r == 17 || r == 18; }

// The block begins at item 10 above version 107 and at item 4 up to it, so code 3 means item 13 or
// item 7. Load and save must use the same base for a code to come back as the same text.
int SharedBase835() { return gDbVersion > 107 ? 10 : 4; }

// The default text of the row as the saver finds it: the first default row of the MMC with
// that field index; nothing when the MMC has none.
std::optional<QString> SaveDefault835(int r)
{
    // A recordset that is not open gives the same answer as a row without a default;
    // SaveOptions835 stores Null for both.
    if (!gSaveDefaultRs.IsOpen())
        return std::nullopt;
    const bool found = gSaveDefaultRs.FindFirst([r](const Recordset& rs) { return NumberAt(rs, 1) == r; });
    if (!found)
        return std::nullopt;
    return TrimBlanks(gSaveDefaultRs.Value(3).toString());
}

}  // namespace

// Row r shows position r - 1 of the first record. The tests run from the general to the special:
// no record, then an unset or out-of-range value, then the row's own form, so the conversions
// further down meet only numbers that fit their column.
void LoadOptions835(FlexGrid& grid)
{
    bool found = false;
    const TableRow record = FirstRecordOf(QStringLiteral("835"), &found);
    const StoredColumns columns(QStringLiteral("835"));
    AlignLabels830(grid);
    const int base = SharedBase835();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString fallback = GetDefaultText(gLoadDefaultRs, r, 1, 1, false);
        const QVariant v = ValueAt(record, r - 1);
        QString text;
        if (!found) {
            text = fallback;
        } else if (IsUnset835(v) || columns.NumberText(r - 1, v).isEmpty()) {
            // A number beyond its column shows as an unset one.
            text = fallback;
            // From version 206 on an unset mask does not show the default: a stored number such as
            // 255 shows all ones, a value that is no number all zeros. Row 20 shows 0 in either
            // case.
            if (gDbVersion >= 206 && r == 19)
                text = NumberFromValue(v) ? QStringLiteral("11111111") : QStringLiteral("00000000");
            else if (gDbVersion >= 206 && r == 20)
                text = QStringLiteral("0");
        } else if (r == 1) {
            // The items of row 1 start at id 0, so its code is the item id itself.
            text = GetTextById(gLoadItemRs, int(v.toLongLong()));
        } else if (IsSharedRow835(r)) {
            text = GetTextById(gLoadItemRs, ItemIdOfCode(v, base).value_or(-1));
        } else if (r == 19) {
            text = FlagMask835(int(v.toLongLong()));
        } else {
            text = QString::number(v.toLongLong());
        }
        grid.SetTextMatrix(r, 1, text);
    }
    // Row 10 is position 9, the column PrintOptions835 leaves out whatever the version.
    if (gDbVersion > 120)
        HideRows830(grid, {10});
}

// Works on a copy of the record and writes it after the last row, so a refused cell leaves the
// stored options as they are. With no record yet, the rows left as loaded are converted as well.
bool SaveOptions835(FlexGrid& grid)
{
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 2 || !grid.AnyEdited())
        return true;
    bool found = false;
    TableRow record = FirstRecordOf(QStringLiteral("835"), &found);
    const int base = SharedBase835();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (Keeps830(grid, r, 1, found))
            continue;  // an option left as loaded keeps its stored value
        const int p = r - 1;
        QString text = Cell(grid, r);
        if (text.isEmpty()) {
            if (r == 1) {
                // An empty row 1 stores 2 without looking for a default. PrintOptions835 agrees:
                // it prints item 2 when the column holds no byte number.
                SetAt830(record, p, 2);
                continue;
            }
            // An empty cell stores the row's default, read as the row reads a typed text.
            const std::optional<QString> fallback = SaveDefault835(r);
            if (!fallback || fallback->isEmpty()) {
                // Without a default text the option becomes Null, which the load takes as unset.
                SetAt830(record, p, QVariant());
                continue;
            }
            text = *fallback;
        }
        // Both cases search a block of ten ids and store the distance from its start: with base 10
        // the text of item 13 stores 3. In row 1 the block starts at 0, so id and code are the
        // same number.
        if (r == 1 || IsSharedRow835(r)) {
            const int first = r == 1 ? 0 : base;
            const int last = r == 1 ? 9 : base + 9;
            const std::optional<int> id = ItemIdOfText(text, first, last);
            if (!id) {
                ReportUnstorableCell(grid, r, 1);
                return false;
            }
            SetAt830(record, p, *id - first);
        } else if (r == 19) {
            SetAt830(record, p, BitStringValue(text));
        } else {
            const std::optional<int> value = NumberToStore830(grid, r, 1, 0, 255);
            if (!value)
                return false;
            SetAt830(record, p, *value);
        }
    }
    return ReplaceRows(QStringLiteral("835"), FirstRowWhere830(835), {}, {record}, RowColumns::ByName);
}

// Prints positions 0 to 17, one to a line, each under caption i + 2. Rows 19 and 20 of the sheet,
// the flag mask among them, are not printed.
void PrintOptions835(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    if (rows.Eof())
        return;
    // A number beyond its column prints as an unset one.
    const StoredColumns columns(QStringLiteral("835"));
    for (int i = 0; i <= 17; ++i) {
        if (i == 9)
            continue;
        const QVariant v = rows.Value(i);
        // Stays empty when no branch below sets it, so an unset number prints its caption with
        // nothing after the colon.
        QString value;
        if (i == 0)
            value = GetTextById(texts.items, StoredByteNumber(v).value_or(2));
        else if ((i >= 1 && i <= 4) || i == 16 || i == 17)
            value = CodeText(texts.items, v, 10);
        else if (!IsUnsetCode(v))
            value = columns.NumberText(i, v);
        PrintLine(FillTo(GetTextById(texts.captions, i + 2), 23) + QStringLiteral(": ") + value);
    }
}

// ---- 839 -------------------------------------------------------------------------------

namespace {

// Counts bytes, not characters. Load and save share it, so a text is shown at the length a save
// can keep.
constexpr int kTextBytes839 = 16;

}  // namespace

// Row r shows the record whose first column holds r - 1; the lookup goes by that key, so gaps and
// the order of the table do not matter. A row without a record shows blank texts, 3600 and the
// first item of each choice block, 0 and 10.
void LoadEntries839(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"839\" ORDER BY rowid")), 0);
    const StoredColumns columns(QStringLiteral("839"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        QStringList cells;
        if (found == entries.constEnd()) {
            cells = {QString(), QString(), QStringLiteral("3600"), GetTextById(gLoadItemRs, 0),
                     GetTextById(gLoadItemRs, 10)};
        } else {
            cells = {TrimmedStoredText(ValueAt(*found, 2), kTextBytes839), TrimmedStoredText(ValueAt(*found, 3), kTextBytes839),
                     NumberText(ValueAt(*found, 4), columns.Range(4)), CodeText(gLoadItemRs, ValueAt(*found, 5), 0),
                     CodeText(gLoadItemRs, ValueAt(*found, 6), 10)};
        }
        // Cell c comes from position c + 1 of the record. A sheet with fewer columns gets just the
        // cells it has room for.
        for (int c = 1; c <= 5 && c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, cells.at(c - 1));
    }
}

// Gathers the edited rows in KeyedRows830 and writes them together at the end, so a cell refused
// in a late row also holds back the rows before it.
bool SaveEntries839(FlexGrid& grid)
{
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 6)
        return true;
    // The keys are the sheet rows less one: with one fixed row and 11 rows in all, rows 1 to 10
    // give keys 0 to 9. Records with other keys fall outside the clause and are left alone.
    KeyedRows830 stored(QStringLiteral("839"), QStringLiteral("\"table\" >= ? AND \"table\" <= ?"),
                        {grid.FixedRows() - 1, grid.Rows() - 2}, 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // an entry left as loaded keeps its record, or stays without one
        const bool found = stored.Has(r - 1);
        const TableRow old = stored.Stored(r - 1);
        // A new record starts with its key and a Null at position 1, the column no cell of the
        // sheet feeds.
        TableRow row = found ? old : TableRow{r - 1, QVariant()};
        for (int c = 1; c <= 2; ++c) {
            if (Keeps830(grid, r, c, found))
                continue;
            const QString text = TrimBlanks(grid.TextMatrix(r, c));
            SetAt830(row, c + 1, text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, kTextBytes839)));
        }
        if (!Keeps830(grid, r, 3, found)) {
            // The blank test has to come first, since NumberToStore830 reads an empty text as 0
            // and the cell would lose its blank state.
            if (TrimBlanks(grid.TextMatrix(r, 3)).isEmpty()) {
                SetAt830(row, 4, -32768);
            } else {
                const std::optional<int> value = NumberToStore830(grid, r, 3, kFirstWord830, kLastWord830);
                if (!value)
                    return false;
                SetAt830(row, 4, *value);
            }
        }
        // The codes are converted on a copy of the stored row and then both moved over, so a cell
        // that was kept brings its old code along. A new record has nothing to keep: both cells
        // are converted, and a blank one stores 0.
        TableRow codes = old;
        if (!Keeps830(grid, r, 4, found) && !StoreCode830(grid, r, 4, 0, 9, 0, codes, 5))
            return false;
        if (!Keeps830(grid, r, 5, found) && !StoreCode830(grid, r, 5, 10, 19, 0, codes, 6))
            return false;
        SetAt830(row, 5, ValueAt(codes, 5));
        SetAt830(row, 6, ValueAt(codes, 6));
        stored.Put(r - 1, row);
    }
    return stored.Write();
}

}  // namespace tlm

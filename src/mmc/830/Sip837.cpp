// The SIP and server options of table 837 on one two-column sheet: the record of item 0 in
// rows 1-20, 28 and 30 (30 from version 3.04), the record of item 2 in rows 21-27 and 29.
// Byte columns data_n sit at position n; a 16-bit value takes two, high byte first; a text
// is a run of byte columns in the legacy code page. A save turns the rows the user changed;
// a new record takes what its other rows show, a blank row left unset.

#include "mmc/830/Sheets830.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// Positions 0 to 65, the last one being row 30's. SaveItem0 assigns by index, so a shorter record,
// such as the single value of a new one, must first be grown to this size.
constexpr int kColumns837 = 66;

// Text takes a run of columns, Word two, the others one. NumberFrom1 is stored one lower than it
// is shown.
enum class Kind837 { Text, Choice, Number, NumberFrom1, Word };

// LoadSip837 and SaveItem0 both walk these entries, so a change here moves both. PrintSip837 names
// its positions itself and has to be changed along with them.
struct Row837 {
    int row;
    Kind837 kind;
    int position;  // the first column, data_n at n
    int width;     // columns of a text run
    int block;     // item id of code 0 of a choice
    int blank;     // what a blank choice stores
};

// Item 0's rows in the order they are loaded and saved; row 30 only from version 3.04.
constexpr Row837 kItem0[] = {
    {1, Kind837::Text, 2, 14, 0, 0},       {2, Kind837::Choice, 16, 0, 0, 0},
    {3, Kind837::Choice, 17, 0, 10, 0},    {4, Kind837::Choice, 18, 0, 20, 0},
    {5, Kind837::Choice, 19, 0, 25, 0},    {6, Kind837::Text, 20, 18, 0, 0},
    {7, Kind837::Word, 38, 0, 0, 0},       {8, Kind837::Word, 40, 0, 0, 0},
    {9, Kind837::Number, 42, 0, 0, 0},     {10, Kind837::Number, 43, 0, 0, 0},
    {11, Kind837::Number, 52, 0, 0, 0},    {12, Kind837::Word, 44, 0, 0, 0},
    {13, Kind837::Word, 46, 0, 0, 0},      {14, Kind837::Word, 48, 0, 0, 0},
    {15, Kind837::Word, 50, 0, 0, 0},      {16, Kind837::Number, 53, 0, 0, 0},
    {17, Kind837::Word, 54, 0, 0, 0},      {18, Kind837::Word, 56, 0, 0, 0},
    {19, Kind837::NumberFrom1, 58, 0, 0, 0}, {20, Kind837::Choice, 59, 0, 30, 1},
    {28, Kind837::Choice, 64, 0, 55, 1},   {30, Kind837::Choice, 65, 0, 35, 0},
};

QString Default837(Recordset& defaults, int r) { return GetDefaultText(defaults, r, 1, 1, false); }

// The value of a 16-bit pair as the sheet shows it: a byte that reads as no number (Null
// among them) counts 0; both: none.
std::optional<qint64> PairValue(const QVariant& high, const QVariant& low)
{
    // Example: 1 and 44 give 1 * 256 + 44 = 300, and Null and 44 give 44. Only two unreadable
    // bytes give no value, so a stored 0, 0 stays a real 0.
    const std::optional<qint64> h = NumberFromValue(high);
    const std::optional<qint64> l = NumberFromValue(low);
    if (!h && !l)
        return std::nullopt;
    return h.value_or(0) * 256 + l.value_or(0);
}

// The first record of the item and its rowid (-1 when there is none).
TableRow ItemRecord(int item, qint64* rowid)
{
    // The rowid is fetched by itself, so the record read afterwards holds just the table's own
    // columns and data_n stays at position n.
    const QVector<TableRow> ids =
        ReadTableRows(QStringLiteral("SELECT rowid FROM \"837\" WHERE item = ? ORDER BY rowid LIMIT 1"), {item});
    *rowid = ids.isEmpty() ? -1 : ValueAt(ids.first(), 0).toLongLong();
    // The new record already carries its item number at position 0, the column a later load
    // searches by.
    if (ids.isEmpty())
        return TableRow{item};
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"837\" WHERE rowid = ?"), {*rowid});
    return rows.isEmpty() ? TableRow{item} : rows.first();
}

// Replaces the one row with this rowid. The -1 that ItemRecord gives for a missing record names no
// row to replace, so the record is added.
bool WriteItem(const TableRow& record, qint64 rowid)
{
    return ReplaceRows(QStringLiteral("837"), QStringLiteral("rowid = ?"), {rowid}, {record}, RowColumns::ByName);
}

// The rows of this sheet are addressed by fixed numbers up to 30, so each is checked against the
// grid first; a shorter sheet passes over the ones it lacks.
bool HasRow(const FlexGrid& grid, int r) { return r >= grid.FixedRows() && r < grid.Rows() && grid.Cols() > 1; }

QString CellOf(const FlexGrid& grid, int r) { return TrimBlanks(grid.TextMatrix(r, 1)); }

// A choice of two states: blank and the text of the first item store 0, the second 1.
bool StoreSwitch(FlexGrid& grid, int r, int block, TableRow& record, int p)
{
    const QString text = CellOf(grid, r);
    if (text.isEmpty()) {
        SetAt830(record, p, 0);
        return true;
    }
    // The text must be one of the two items before it is compared below; without this test any
    // unknown text would store 1.
    if (!ItemIdOfText(text, block, block + 1)) {
        ReportUnstorableCell(grid, r, 1);
        return false;
    }
    SetAt830(record, p, text.compare(GetTextById(gSaveItemRs, block), Qt::CaseInsensitive) == 0 ? 0 : 1);
    return true;
}

// Converts the rows of kItem0 into a copy of the record and writes it once at the end, so a
// refused cell leaves the stored record as it was. An existing record takes the edited rows alone;
// a new one also takes the defaults that the other rows show.
bool SaveItem0(FlexGrid& grid)
{
    qint64 rowid = -1;
    TableRow record = ItemRecord(0, &rowid);
    record.resize(std::max<qsizetype>(record.size(), kColumns837));
    bool edited = false;
    for (const Row837& row : kItem0) {
        const int r = row.row;
        if (!HasRow(grid, r) || (r == 30 && gDbVersion <= 303))
            continue;
        // Only a real edit sets the flag that allows the write. For a new record the loop goes on
        // to convert unedited rows too, but without setting it.
        if (grid.CellEdited(r, 1))
            edited = true;
        else if (rowid >= 0)
            continue;  // a row left as loaded keeps its stored columns
        const QString text = CellOf(grid, r);
        // Text rows are let through: a blank text is stored as a run of spaces and not left Null.
        if (rowid < 0 && !grid.CellEdited(r, 1) && text.isEmpty() && row.kind != Kind837::Text)
            continue;  // a blank row of a new record left as loaded stays unset, and shows blank again
        const int p = row.position;
        switch (row.kind) {
        case Kind837::Text: {
            const QVector<int> bytes = TextToByteRun(text, row.width);
            // Columns past the end of the text get 32, a space, so a shorter text leaves nothing
            // of the old one behind: three letters in row 1 are followed by 11 spaces.
            for (int k = 0; k < row.width; ++k)
                record[p + k] = bytes.value(k, 32);
            break;
        }
        case Kind837::Choice:
            // Row 4 accepts the wording of items 20 to 24 but stores only two states: item 21
            // gives 1, the others 0. An empty cell takes the common path below and stores 0.
            if (r == 4 && !text.isEmpty()) {
                if (!ItemIdOfText(text, 20, 24)) {
                    ReportUnstorableCell(grid, r, 1);
                    return false;
                }
                record[p] = text.compare(GetTextById(gSaveItemRs, 21), Qt::CaseInsensitive) == 0 ? 1 : 0;
            } else if (!StoreCode830(grid, r, 1, row.block, row.block + 4, row.blank, record, p)) {
                return false;
            }
            break;
        case Kind837::Word: {
            if (text.isEmpty()) {
                record[p] = 255;
                record[p + 1] = 255;
                break;
            }
            const std::int32_t value = CellWholeNumber(text);
            if (value < 0 || value > 65535) {
                ReportUnstorableCell(grid, r, 1);
                return false;
            }
            // 65535 is the most two bytes hold. Example: 300 splits into 1 and 44, which PairValue
            // joins again on load.
            const auto [high, low] = WordSplit(value);
            record[p] = high;
            record[p + 1] = low;
            break;
        }
        case Kind837::Number: {
            // An empty cell takes the row's default text, which then has to pass the same range
            // check as a typed number.
            const std::int32_t value = CellWholeNumber(text.isEmpty() ? Default837(gSaveDefaultRs, r) : text);
            if (value < 0 || value > 255) {
                ReportUnstorableCell(grid, r, 1);
                return false;
            }
            record[p] = value;
            break;
        }
        case Kind837::NumberFrom1: {
            if (text.isEmpty()) {
                record[p] = 255;
                break;
            }
            const std::int32_t value = CellWholeNumber(text);
            // The shown 1 to 255 are stored as 0 to 254, which keeps 255 free for the empty cell
            // above.
            if (value < 1 || value > 255) {
                ReportUnstorableCell(grid, r, 1);
                return false;
            }
            record[p] = value - 1;
            break;
        }
        }
    }
    // Without an edit in these rows nothing is written, and a missing record is not created.
    return !edited || WriteItem(record, rowid);
}

// Item 2 uses the same columns for other settings: position 52 is a number in item 0 and the
// choice of row 29 here. The two records must therefore not share one position table.
bool SaveItem2(FlexGrid& grid)
{
    qint64 rowid = -1;
    TableRow record = ItemRecord(2, &rowid);
    record.resize(std::max<qsizetype>(record.size(), kColumns837));
    // Only a row the user changed is stored; a row left as loaded keeps its stored columns.
    bool edited = false;
    // Does two things: notes an edit, and tells whether the row is to be converted, which for a
    // new record holds for each row the sheet has. It has to stand to the left of && below, so
    // that a kept row is not converted.
    const auto changed = [&grid, &edited, rowid](int r) {
        if (!HasRow(grid, r))
            return false;
        const bool yes = grid.CellEdited(r, 1);
        edited = edited || yes;
        return yes || rowid < 0;
    };
    if (changed(21) && !StoreSwitch(grid, 21, 35, record, 2))
        return false;
    if (changed(22) && !StoreSwitch(grid, 22, 40, record, 3))
        return false;
    // Each address fills four columns from its first: 4 to 7, 8 to 11 and 14 to 17. Positions 12
    // and 13 in between belong to rows 25 and 26.
    for (const auto& [r, first] : {std::pair{23, 4}, std::pair{24, 8}, std::pair{27, 14}}) {
        if (changed(r) && !StoreAddress830(grid, r, 1, record, first))
            return false;
    }
    for (const auto& [r, p, block] : {std::tuple{25, 12, 45}, std::tuple{26, 13, 50}, std::tuple{29, 52, 55}}) {
        // Tested before changed is called, so up to version 303 row 29 neither counts as an edit
        // nor is stored.
        if (r == 29 && gDbVersion <= 303)
            continue;
        if (changed(r) && !StoreCode830(grid, r, 1, block, block + 4, 0, record, p))
            return false;
    }
    return !edited || WriteItem(record, rowid);
}

// A pair worth 0 prints blank just like an unset one, while the sheet shows a stored 0 as 0.
QString PairPrint(const QVariant& high, const QVariant& low)
{
    const qint64 value = PairValue(high, low).value_or(0);
    return value == 0 ? QString() : QString::number(value);
}

}  // namespace

// Loads the two records one after the other, and either may be missing: its rows then show
// defaults while the other record's rows show what is stored.
void LoadSip837(FlexGrid& grid)
{
    AlignLabels830(grid);
    qint64 rowid = -1;
    const TableRow item0 = ItemRecord(0, &rowid);
    const bool version304 = gDbVersion > 303;
    const auto set = [&grid](int r, const QString& text) {
        if (HasRow(grid, r))
            grid.SetTextMatrix(r, 1, text);
    };
    if (rowid < 0) {
        // This fills item 2's rows as well; the second half of the method puts their own values
        // over these.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            set(r, Default837(gLoadDefaultRs, r));
        if (version304)
            set(30, GetTextById(gLoadItemRs, 35));
    } else {
        for (const Row837& row : kItem0) {
            const int r = row.row;
            const QVariant v = ValueAt(item0, row.position);
            switch (row.kind) {
            case Kind837::Text: set(r, TrimBlanks(ByteRunText(ValuesAt(item0, row.position, row.width)))); break;
            case Kind837::Choice:
                if (r == 30) {
                    if (version304)
                        set(r, CodeText(gLoadItemRs, v, 35));
                } else {
                    set(r, IsUnsetCode(v) ? Default837(gLoadDefaultRs, r)
                                          : GetTextById(gLoadItemRs, ItemIdOfCode(v, row.block).value_or(-1)));
                }
                break;
            case Kind837::Number:
                set(r, IsUnsetCode(v) ? Default837(gLoadDefaultRs, r) : QString::number(v.toLongLong()));
                break;
            // Adds back the one that the save takes off: a stored 19 shows as 20.
            case Kind837::NumberFrom1: set(r, IsUnsetCode(v) ? QString() : QString::number(v.toLongLong() + 1)); break;
            case Kind837::Word: {
                const std::optional<qint64> value = PairValue(v, ValueAt(item0, row.position + 1));
                set(r, value ? QString::number(*value) : QString());
                break;
            }
            }
        }
    }
    // The rowid variable is used again and from here on tells whether item 2 has a record.
    const TableRow item2 = ItemRecord(2, &rowid);
    if (rowid < 0) {
        for (int r = 21; r <= 27; ++r)
            set(r, Default837(gLoadDefaultRs, r));
        if (version304)
            set(29, GetTextById(gLoadItemRs, 55));
    } else {
        const auto choice = [&](int r, int p, int block) {
            const QVariant v = ValueAt(item2, p);
            set(r, IsUnsetCode(v) ? Default837(gLoadDefaultRs, r)
                                  : GetTextById(gLoadItemRs, ItemIdOfCode(v, block).value_or(-1)));
        };
        choice(21, 2, 35);
        choice(22, 3, 40);
        set(23, Address830(item2, 4));
        set(24, Address830(item2, 8));
        choice(25, 12, 45);
        choice(26, 13, 50);
        set(27, Address830(item2, 14));
        if (version304)
            set(29, CodeText(gLoadItemRs, ValueAt(item2, 52), 55));
    }
    // These rows are hidden in every version. They have been filled by now, and their texts still
    // take part in a save.
    HideRows830(grid, {1, 2, 3, 4, 16, 18, 22, 24, 25, 26, 27});
}

// Item 2 is tried only when item 0 went through. Each of the two writes its own record, and only
// if one of its own rows was edited.
bool SaveSip837(FlexGrid& grid)
{
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 2)
        return true;
    return SaveItem0(grid) && SaveItem2(grid);
}

// Prints a choice of the rows, each under the caption whose id is the row number plus one:
// position 19 is row 5 and has caption 6. Captions 17 and 19 are passed over, as rows 16 and 18
// are hidden on the sheet.
void PrintSip837(PrintTexts& texts)
{
    qint64 rowid = -1;
    const TableRow item0 = ItemRecord(0, &rowid);
    if (rowid < 0)
        return;  // no item-0 record: nothing of 837 is written
    const auto line = [&texts](int label, const QString& value) {
        PrintLine(FillTo(QStringLiteral(" ") + GetTextById(texts.captions, label), 26) + QStringLiteral(": ") + value);
    };
    const auto byte = [&item0](int p) {
        const QVariant v = ValueAt(item0, p);
        return IsUnsetCode(v) ? QString() : QString::number(v.toLongLong());
    };
    // The high byte is at p and the low one at p + 1, the order in which SaveItem0 stores them.
    const auto pair = [&item0](int p) { return PairPrint(ValueAt(item0, p), ValueAt(item0, p + 1)); };
    line(6, CodeText(texts.items, ValueAt(item0, 19), 25));
    line(7, ByteRunText(ValuesAt(item0, 20, 18)));
    line(8, pair(38));
    line(9, pair(40));
    line(10, byte(42));
    line(11, byte(43));
    line(12, byte(52));
    line(13, pair(44));
    line(14, pair(46));
    line(15, pair(48));
    line(16, pair(50));
    line(18, pair(54));
    const QVariant from1 = ValueAt(item0, 58);
    // Printed one higher than stored, as the sheet shows it.
    line(20, IsUnsetCode(from1) ? QString() : QString::number(from1.toLongLong() + 1));
    line(21, CodeText(texts.items, ValueAt(item0, 59), 30));

    // Item 0's lines are out by now, so a missing item 2 just ends the list early.
    const TableRow item2 = ItemRecord(2, &rowid);
    if (rowid < 0)
        return;
    line(22, CodeText(texts.items, ValueAt(item2, 2), 35));
    line(24, Address830(item2, 4));
}

}  // namespace tlm

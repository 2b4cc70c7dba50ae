// The system records and card and slot lists of 750-757 and 7531.
//   750   two values of the one record in rows 1 and 2; a save fills the record's hidden
//         columns that are Null with their fixed values.
//   751   two options per card of the system kind's card types (the second stored as id -
//         10, unset showing the column's default); a save writes the changed cards' rows.
//   752, 753  the stored positions, each with the keep mark (item 1); a save keeps the
//         positions still marked.
//   754, 755  display only: a list of two codes, and flags in blocks of eight.
//   756, 757  one and ten codes of the one record (757 unset shows item 1, prints item 0).
//   7531  eight flags per stored row as a mask, with a row marker and an all-rows marker.

#include "mmc/740/Sheets740.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kSetFlagText = 295;
constexpr int kFlagText755 = 294;
// The end of the filled positions, not itself included: Save750 fills positions 2 to 22.
constexpr int kFixedColumns750 = 23;

// The sheets differ in the text for a set flag, so the caller passes it; the text for a clear flag
// is shared.
QString FlagText(bool set, int setText)
{
    return GetLangText(set ? setText : kClearFlagText);
}

// The value 750 keeps in hidden column p when it is Null.
QVariant FixedValue750(int p)
{
    if (p >= 2 && p <= 17)
        return 255;
    switch (p) {
    case 18: return 16;
    case 19: return 1;
    case 20: return 224;
    // Of the positions Save750 asks for, 21 and 22 end here.
    default: return 0;
    }
}

// ---- 750 ------------------------------------------------------------------------------

void Load750(FlexGrid& grid)
{
    const QVector<TableRow> rows = TableRecords(750);
    const StoredColumns columns(QStringLiteral("750"));
    // Grid row r shows record position r - 1, so row 1 shows position 0 and row 2 position 1.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (rows.isEmpty()) {
            grid.SetTextMatrix(r, 1, QString());
            // This column is written only when there is no record; otherwise it stays as
            // LoadRecordSheet750 cleared it.
            grid.SetTextMatrix(r, 2, QStringLiteral("000"));
        } else {
            grid.SetTextMatrix(r, 1, columns.NumberText(r - 1, ValueAt(rows.first(), r - 1)));
        }
    }
}

bool Save750(FlexGrid& grid)
{
    // Left as loaded, the record stays as stored.
    if (!grid.AnyEdited())
        return true;
    // The rowid comes first in this read, so record position p is found at p + 1. For grid row r,
    // which shows position r - 1, that is simply r.
    const QVector<TableRow> stored =
        ReadTableRows(QStringLiteral("SELECT rowid, * FROM \"750\" ORDER BY rowid LIMIT 1"));
    QVector<std::pair<int, QVariant>> shown;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The typed number has to lie between 0 and 255. With a stored record, ValueToStore is
        // also given the stored value, so a cell left as loaded can keep it.
        const auto convert = [&] { return WholeNumberToStore(grid, r, 1, 0, 255, QVariant()); };
        const std::optional<QVariant> value =
            stored.isEmpty() ? convert() : ValueToStore(grid, r, 1, ValueAt(stored.first(), r), convert);
        // A cell that can't be stored ends the save before any statement has run.
        if (!value)
            return false;
        shown.append({r - 1, *value});
    }
    const QStringList names = gCustomerDb.ColumnNames(QStringLiteral("750"));
    // Below database version 105 the table is emptied and gets one new row with just the shown
    // columns; the columns not named take the table's own defaults, not those of FixedValue750.
    if (gDbVersion < 105) {
        QStringList columns;
        SqlParams values;
        for (const auto& [p, value] : shown) {
            // A shown value whose position the table doesn't have is skipped. If none is left, the
            // insert uses DEFAULT VALUES, as an empty column list isn't valid SQL.
            if (p < names.size()) {
                columns << Database::QuoteIdentifier(names.at(p));
                values << value;
            }
        }
        gSql = QStringLiteral("DELETE FROM \"750\"");
        if (!gCustomerDb.Execute(gSql))
            return false;
        gSql = columns.isEmpty() ? QStringLiteral("INSERT INTO \"750\" DEFAULT VALUES")
                                 : QStringLiteral("INSERT INTO \"750\" (%1) VALUES (%2)")
                                       .arg(columns.join(QLatin1Char(',')), QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        return gCustomerDb.Execute(gSql, values);
    }
    // The whole record in table column order, starting from the stored values, or from Nulls when
    // there is no record.
    TableRow record;
    for (int p = 0; p < names.size(); ++p)
        record.append(stored.isEmpty() ? QVariant() : ValueAt(stored.first(), p + 1));
    // Starts at 2 because positions 0 and 1 are the shown values. Only Nulls are filled, so a
    // hidden value already stored survives the save.
    for (int p = 2; p < kFixedColumns750 && p < record.size(); ++p) {
        if (!record.at(p).isValid() || record.at(p).isNull())
            record[p] = FixedValue750(p);
    }
    for (const auto& [p, value] : shown) {
        if (p < record.size())
            record[p] = value;
    }
    if (stored.isEmpty())
        return InsertRecord(QStringLiteral("750"), record);
    // The placeholders follow the order of names, which is also the order of record, so the values
    // can be bound as they stand.
    QStringList sets;
    for (const QString& name : names)
        sets << Database::QuoteIdentifier(name) + QStringLiteral(" = ?");
    SqlParams values(record.begin(), record.end());
    // The rowid is bound last, to match the placeholder in the WHERE clause, and limits the update
    // to the record read above.
    values << ValueAt(stored.first(), 0);
    gSql = QStringLiteral("UPDATE \"750\" SET %1 WHERE rowid = ?").arg(sets.join(QLatin1Char(',')));
    return gCustomerDb.Execute(gSql, values);
}

// ---- 751 ------------------------------------------------------------------------------

QVector<TableRow> ListedCards751()
{
    // Small kinds are tested first, so they get this list even if their number also falls into the
    // ranges below.
    if (IsSmallSystemKind())
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 24 or card_id = 25 ORDER BY cabinet_no,slot_no"));
    // Kinds 1 to 8 and 30 to 37 list other card types from the same table. As in the other lists,
    // the loader takes the cabinet from position 0 and the slot from position 1.
    if ((gSystemKind >= 1 && gSystemKind <= 8) || (gSystemKind >= 30 && gSystemKind <= 37))
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 20 or card_id = 45 ORDER BY cabinet_no,slot_no"));
    // The remaining kinds have no card filter: the sheet lists the rows 751 itself holds.
    return ReadTableRows(QStringLiteral("SELECT * FROM \"751\" ORDER BY rowid"));
}

// Joins cabinet and slot into one lookup key: cabinet 2, slot 5 gives 2005. A part that isn't a
// number counts as -1, so two such parts give -1001.
qint64 CardKey(const QVariant& cabinet, const QVariant& slot)
{
    return NumberFromValue(cabinet).value_or(-1) * 1000 + NumberFromValue(slot).value_or(-1);
}

QHash<qint64, TableRow> Stored751()
{
    QHash<qint64, TableRow> byCard;
    for (const TableRow& row : TableRecords(751)) {
        const qint64 key = CardKey(ValueAt(row, 0), ValueAt(row, 1));
        // When a card has several rows the first one counts. Save751 picks the same way, so it
        // changes the row the sheet showed.
        if (!byCard.contains(key))
            byCard.insert(key, row);
    }
    return byCard;
}

void Load751(FlexGrid& grid)
{
    const QVector<TableRow> cards = ListedCards751();
    const QHash<qint64, TableRow> stored = Stored751();
    // No card of the kind's types: no data row.
    grid.SetRows(grid.FixedRows() + int(cards.size()));
    // The last column is the one whose code is stored 10 lower than its item id.
    const int last = grid.Cols() - 1;
    for (int i = 0; i < cards.size(); ++i) {
        const int r = grid.FixedRows() + i;
        const TableRow& card = cards.at(i);
        grid.SetTextMatrix(r, 0, OneHigherText(ValueAt(card, 0)));
        grid.SetTextMatrix(r, 1, OneHigherText(ValueAt(card, 1)));
        // The lookup uses the stored positions, not the cell texts, which are one higher.
        const auto found = stored.constFind(CardKey(ValueAt(card, 0), ValueAt(card, 1)));
        for (int c = grid.FixedCols(); c <= last; ++c) {
            // Grid column c matches position c of the stored row. A card without a row gets an
            // empty value and so shows the column's default.
            const QVariant v = found == stored.cend() ? QVariant() : ValueAt(*found, c);
            // In the last column a stored 2 shows item 12; in the columns before it the code is
            // the item id itself.
            grid.SetTextMatrix(r, c, IsUnsetCode(v) ? GetDefaultText(gLoadDefaultRs, c, 1, 1, false)
                                                    : ItemOfCode(gLoadItemRs, v, 0, c == last ? 10 : 0));
        }
    }
}

bool Save751(FlexGrid& grid)
{
    // Only a card the user changed is written, into its first row in place (a new row for a
    // card without one); a cell left as loaded keeps its stored code.
    const QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("751"));
    // The map and the write list hold pointers into records, so that list must stay alive and
    // unchanged until the writes are done.
    QHash<qint64, const StoredRecord*> byCard;
    for (const StoredRecord& record : records) {
        const qint64 key = CardKey(ValueAt(record.values, 0), ValueAt(record.values, 1));
        if (!byCard.contains(key))
            byCard.insert(key, &record);
    }
    const int last = grid.Cols() - 1;
    // The changed rows are collected first, so a cell that can't be stored fails the save before
    // any row is written.
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, grid.FixedCols(), last))
            continue;
        const std::optional<QVariant> cabinet = PositionToStore(grid, r, 0);
        // The slot is converted only if the cabinet was, so the one test below covers both.
        const std::optional<QVariant> slot = cabinet ? PositionToStore(grid, r, 1) : std::nullopt;
        if (!slot)
            return false;
        const StoredRecord* record = byCard.value(CardKey(*cabinet, *slot), nullptr);
        const TableRow before = record ? record->values : TableRow();
        // A card without a row starts with its two positions and 255 for both options; the loop
        // then puts in what the cells show.
        TableRow row = record ? before : TableRow{*cabinet, *slot, 255, 255};
        // Besides the grid's own width, the bounds keep c within the four columns of 751 and
        // within a shorter stored row.
        for (int c = grid.FixedCols(); c <= last && c <= 3 && c < row.size(); ++c) {
            const int offset = c == last ? 10 : 0;
            // An existing row passes its stored code along, to be kept for an untouched cell. A
            // new row has none, so its code is taken from what the cell shows, defaults included.
            const std::optional<QVariant> code = record ? CodeToStore(grid, r, c, offset, offset - 1, ValueAt(before, c))
                                                        : ShownCode(grid, r, c, offset, 255);
            if (!code)
                return false;
            row[c] = *code;
        }
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        // The first failed write ends the save, and the rows after it are not tried.
        if (!WriteRecord(QStringLiteral("751"), record, row))
            return false;
    }
    return true;
}

// ---- 752, 753 ----------------------------------------------------------------------------

void LoadSlotList(FlexGrid& grid, int mmc)
{
    const QVector<TableRow> rows = ReadRowsInPlaceOrder(QString::number(mmc));
    grid.SetRows(grid.FixedRows() + int(rows.size()));
    // Each listed row is a stored one, so they all start with the keep mark.
    const QString keep = GetTextById(gLoadItemRs, kKeepMark);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = grid.FixedRows() + i;
        grid.SetTextMatrix(r, 0, OneHigherText(ValueAt(rows.at(i), 0)));
        grid.SetTextMatrix(r, 1, OneHigherText(ValueAt(rows.at(i), 1)));
        grid.SetTextMatrix(r, 2, keep);
    }
}

bool SaveSlotList(FlexGrid& grid, int mmc)
{
    // Grid row r shows stored row r - FixedRows as the loader read them: a row left at the
    // keep mark stays as stored, a row set to the drop mark goes.
    const QVector<TableRow> stored = ReadRowsInPlaceOrder(QString::number(mmc));
    QVector<TableRow> kept;
    bool dropped = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int i = r - grid.FixedRows();
        // The edit test comes first so that an untouched row is kept whole, without reading its
        // mark back from the text.
        if (!grid.CellEdited(r, 2) && i < stored.size()) {
            kept.append(stored.at(i));
            continue;
        }
        // A text that is neither of the two marks gives no id and fails the save before the table
        // is touched.
        const std::optional<int> mark = CodedCellId(grid, r, 2, kDropMark, kKeepMark);
        if (!mark)
            return false;
        if (*mark != kKeepMark) {
            dropped = true;
            continue;
        }
        if (i < stored.size()) {
            kept.append(stored.at(i));
            continue;
        }
        // A row marked to keep but with no stored row behind it is built from its two shown
        // positions.
        const std::optional<QVariant> cabinet = PositionToStore(grid, r, 0);
        const std::optional<QVariant> slot = cabinet ? PositionToStore(grid, r, 1) : std::nullopt;
        if (!slot)
            return false;
        TableRow row{*cabinet, *slot};
        // Brings the new row to the width of the stored ones, with Null in the added columns. With
        // an empty table only the two positions are known.
        row.resize(stored.isEmpty() ? 2 : stored.first().size());
        kept.append(row);
    }
    // The flag is needed as well as the count: with three stored rows, one dropped and one added
    // again make three, yet the table has to be rewritten.
    if (!dropped && kept.size() == stored.size())
        return true;
    // The sheet lists every row of the table.
    return ReplaceRows(QString::number(mmc), QString(), {}, kept, RowColumns::ByName);
}

// ---- 754, 755 -----------------------------------------------------------------------------

void Load754(FlexGrid& grid)
{
    const QVector<TableRow> rows = TableRecords(754);
    // The grid gets exactly one row per record, so an empty table leaves only the fixed rows.
    grid.SetRows(grid.FixedRows() + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c <= 1; ++c)
            grid.SetTextMatrix(grid.FixedRows() + i, c, ItemOfCode(gLoadItemRs, ValueAt(rows.at(i), c), 0));
    }
}

// The trimmed flag text of 755's record; "" when there is none.
QString Flags755(const QVector<TableRow>& rows)
{
    return rows.isEmpty() ? QString() : TrimBlanks(StoredText(ValueAt(rows.first(), 0)));
}

// k counts from 1, and a position outside the text reads as clear. With the text 101, flags 1 and
// 3 are set, while 2 and 9 are clear.
bool FlagSet755(const QString& flags, int k)
{
    return k >= 1 && k <= flags.size() && flags.at(k - 1) == QLatin1Char('1');
}

void HideBlocksOfSmallKinds(FlexGrid& grid)
{
    if (!IsSmallSystemKind())
        return;
    // The grid's minimum row height has to go to 0 first, or it could keep the rows below from
    // closing up.
    grid.SetRowHeightMin(0);
    for (int r : {3, 4}) {
        // 7531 has as many rows as its table, so rows 3 and 4 may not exist.
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
}

void Load755(FlexGrid& grid)
{
    const QString flags = Flags755(TableRecords(755));
    const int fixed = grid.FixedRows();
    for (int r = fixed; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - fixed + 1));
        // A row holds eight flags, and c counts from the first column after the fixed ones. With
        // one fixed column, column 3 of the second row is flag 1 * 8 + 3 = 11.
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, FlagText(FlagSet755(flags, (r - fixed) * 8 + c), kFlagText755));
    }
    HideBlocksOfSmallKinds(grid);
}

// ---- 756, 757 -------------------------------------------------------------------------------

void LoadCodeTable(FlexGrid& grid, int mmc)
{
    const QVector<TableRow> rows = TableRecords(mmc);
    // Gives an empty value for each position when the table has no record, so the loader needs no
    // separate branch for that.
    const auto stored = [&rows](int p) { return rows.isEmpty() ? QVariant() : ValueAt(rows.first(), p); };
    if (mmc == 756) {
        grid.SetTextMatrix(1, 0, ItemOfCode(gLoadItemRs, stored(0), 0));
        return;
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Row r shows position r - 1. The last argument names item 1 as the one an unset code
        // shows.
        grid.SetTextMatrix(r, 1, ItemOfCode(gLoadItemRs, stored(r - 1), 1));
    }
}

bool SaveCodeTable(FlexGrid& grid, int mmc)
{
    // Left as loaded, the record stays as stored (and a table without one gets none).
    if (!grid.AnyEdited())
        return true;
    const QVector<TableRow> rows = TableRecords(mmc);
    const auto stored = [&rows](int p) { return rows.isEmpty() ? QVariant() : ValueAt(rows.first(), p); };
    TableRow record;
    if (mmc == 756) {
        // With a record, its stored code is passed along so an untouched cell can keep it; without
        // one, the code comes from what the cell shows.
        const std::optional<QVariant> code =
            rows.isEmpty() ? ShownCode(grid, 1, 0, 0, 0) : CodeToStore(grid, 1, 0, 0, 0, stored(0));
        if (!code)
            return false;
        record.append(*code);
    } else {
        // All ten positions are filled before the grid is read, so one that has no grid row keeps
        // its stored value.
        for (int p = 0; p < 10; ++p)
            record.append(stored(p));
        // The limit of 10 keeps r - 1 inside the ten positions even if the grid has more rows.
        for (int r = grid.FixedRows(); r < grid.Rows() && r <= 10; ++r) {
            const std::optional<QVariant> code =
                rows.isEmpty() ? ShownCode(grid, r, 1, 0, 0) : CodeToStore(grid, r, 1, 0, 0, stored(r - 1));
            if (!code)
                return false;
            record[r - 1] = *code;
        }
    }
    // The table is left with this single record, whether or not it held one before.
    return ReplaceRows(QString::number(mmc), QString(), {}, {record});
}

// ---- 7531 -------------------------------------------------------------------------------------

void Load7531(FlexGrid& grid)
{
    // Save7531 pairs grid rows with stored rows by their place, so its query must sort the same
    // way. The rowid settles the order of rows with equal slots.
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"7531\" ORDER BY slot_no, rowid"));
    grid.SetRows(grid.FixedRows() + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int r = grid.FixedRows() + i;
        const TableRow& row = rows.at(i);
        grid.SetTextMatrix(r, 0, OneHigherText(ValueAt(row, 0)));
        grid.SetTextMatrix(r, 1, OneHigherText(ValueAt(row, 1)));
        // A mask that can't be read as a number counts as 0, which shows the marker and all eight
        // flags as clear.
        const qint64 mask = NumberFromValue(ValueAt(row, 2)).value_or(0);
        grid.SetTextMatrix(r, 2, FlagText(mask != 0, kSetFlagText));
        // Bit j belongs to column 3 + j. A mask of 5 has bits 0 and 2, so columns 3 and 5 show
        // set, and so does the marker in column 2.
        for (int j = 0; j < 8; ++j)
            grid.SetTextMatrix(r, 3 + j, FlagText(mask != 0 && (mask & (1 << j)) != 0, kSetFlagText));
    }
    HideBlocksOfSmallKinds(grid);
}

// A set flag or marker: "Yes", as the choice list writes it, or the text the loader shows
// for one.
bool IsSetCell(const FlexGrid& grid, int r, int c)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    return text == QLatin1String("Yes") || text == GetLangText(kSetFlagText);
}

bool Save7531(FlexGrid& grid)
{
    // Grid row r shows stored row r - FixedRows as the loader read them. Only a row the user
    // changed is written, in place; a cell left as loaded keeps its stored columns: the two
    // positions, the marker (4) and the flags (the mask in 2 and 5). When a row marker changed,
    // the all-rows marker (3) of every row is 1 when every row is marked, else 0.
    const QVector<StoredRecord> stored = [] {
        QVector<StoredRecord> records;
        gSql = QStringLiteral("SELECT rowid, * FROM \"7531\" ORDER BY slot_no, rowid");
        gCustomerDb.ReadRows(gSql, {}, [&records](const QueryRow& r) {
            StoredRecord record;
            // Field 0 is the rowid, which tells WriteRecord which row to change. The values start
            // at field 1, so their positions match those the loader used.
            record.rowid = r.Integer(0);
            for (int i = 1; i < r.FieldCount(); ++i)
                record.values.append(r.Value(i));
            records.append(record);
        });
        return records;
    }();
    // Needs a full pass of its own, because the all-rows marker put into the first row depends on
    // the markers of all the others.
    bool allSet = true;
    bool markerEdited = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        allSet = allSet && IsSetCell(grid, r, 2);
        markerEdited = markerEdited || grid.CellEdited(r, 2);
    }
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A changed row marker sets the all-rows marker of every row.
        if (!markerEdited && !RowEditedIn(grid, r, 0, 10))
            continue;
        const int i = r - grid.FixedRows();
        // A grid row past the stored ones has no record. It starts as six Nulls, and the tests on
        // record below make sure each of them is filled.
        const StoredRecord* record = i < stored.size() ? &stored.at(i) : nullptr;
        TableRow row = record ? record->values : TableRow(6);
        // Positions up to 5 are written below, so a stored row with fewer columns fails the save
        // instead of being indexed past its end.
        if (row.size() < 6)
            return false;
        for (int c = 0; c <= 1; ++c) {
            // The stored position is passed along so an untouched cell keeps it; otherwise the
            // shown number is converted back to the stored one.
            const std::optional<QVariant> place =
                ValueToStore(grid, r, c, record ? row.at(c) : QVariant(), [&] { return PositionToStore(grid, r, c); });
            if (!place)
                return false;
            row[c] = *place;
        }
        // Columns 3 to 10 are the eight flags. If none was changed, both stored copies of the mask
        // stay as they are.
        if (!record || RowEditedIn(grid, r, 3, 10)) {
            int mask = 0;
            for (int j = 0; j < 8; ++j) {
                if (IsSetCell(grid, r, 3 + j))
                    mask |= 1 << j;
            }
            row[2] = mask;
            row[5] = mask;
        }
        if (!record || grid.CellEdited(r, 2))
            row[4] = IsSetCell(grid, r, 2) ? 1 : 0;
        // Applies to rows whose own cells weren't touched too: clearing one marker of a fully
        // marked list turns this value to 0 in each row.
        if (!record || markerEdited)
            row[3] = allSet ? 1 : 0;
        writes.append({record, row});
    }
    // Writing starts only after all changed rows have been built, so a bad position in the last
    // row leaves the table as it was.
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(QStringLiteral("7531"), record, row))
            return false;
    }
    return true;
}

}  // namespace

void LoadRecordSheet750(FlexGrid& grid, int mmc)
{
    // Old texts have to go first, because the loaders don't write every cell: 750 with a record,
    // for one, leaves its column 2 alone.
    grid.Clear(FlexGrid::ClearScrollable);
    switch (mmc) {
    case 750: Load750(grid); break;
    case 751: Load751(grid); break;
    case 752:
    case 753: LoadSlotList(grid, mmc); break;
    case 754: Load754(grid); break;
    case 755: Load755(grid); break;
    case 756:
    case 757: LoadCodeTable(grid, mmc); break;
    case 7531: Load7531(grid); break;
    default: break;
    }
}

bool SaveRecordSheet750(FlexGrid& grid, int mmc)
{
    switch (mmc) {
    case 750: return Save750(grid);
    case 751: return Save751(grid);
    case 752:
    case 753: return SaveSlotList(grid, mmc);
    case 756:
    case 757: return SaveCodeTable(grid, mmc);
    case 7531: return Save7531(grid);
    // 754 and 755 have no case here, so a call for them succeeds without a write.
    default: return true;
    }
}

void PrintRecord750(PrintTexts& texts, Recordset& rows)
{
    // Needs at least one row, as the values are read straight after the move.
    rows.MoveFirst();
    const QString value = GetTextById(texts.captions, 1);
    const StoredColumns columns(QStringLiteral("750"));
    QString line;
    for (int i = 0; i <= 1; ++i) {
        // Captions 2 and 3 name the two values, and caption 1 is repeated after each of them.
        line += GetTextById(texts.captions, i + 2) + QStringLiteral(" ") + value + QStringLiteral(": ");
        const QString stored = columns.NumberText(i, rows.Value(i));
        // An empty value leaves just its label and colon, without the spacing that follows a
        // number.
        if (!stored.isEmpty())
            line += stored + QStringLiteral("     ");
    }
    PrintLine(line);
}

void PrintFlagString755(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    const QString flags = TrimBlanks(StoredText(rows.Value(0)));
    // Small kinds print only the first block, in line with the rows the sheet hides for them.
    const int blocks = IsSmallSystemKind() ? 1 : 3;
    for (int b = 1; b <= blocks; ++b) {
        PrintLine(QStringLiteral("(") + GetTextById(texts.captions, 0) + QStringLiteral(" %1 )").arg(b));
        QString line = GetTextById(texts.captions, 1) + QStringLiteral(": ");
        for (int j = 1; j <= 8; ++j) {
            // The same count as in the loader: block 2, flag 3 is position 8 + 3 = 11 of the text.
            const QString flag = FlagText(FlagSet755(flags, (b - 1) * 8 + j), kFlagText755);
            // A short flag is padded inside its brackets; a long one closes them at once.
            QString inner = QString::number(j) + QStringLiteral("(") + flag;
            // The digit and the bracket take two of the six places, so a flag text of up to three
            // characters is padded.
            if (inner.size() < 6)
                inner = FillTo(inner, 6);
            line += FillTo(inner + QStringLiteral(")"), 10);
            if (j == 4 || j == 8) {
                PrintLine(line);
                // The second four flags are indented by 12 blanks. After flag 8 this indent is
                // dropped, as the next block starts its line anew.
                line = QString(12, QLatin1Char(' '));
            }
        }
    }
}

void PrintCodeTable756(PrintTexts& texts, Recordset& rows, int mmc)
{
    rows.MoveFirst();
    const QString label = GetTextById(texts.captions, 0);
    if (mmc == 756) {
        PrintLine(label + QStringLiteral(" : ") + ItemOfCode(texts.items, rows.Value(0), 0));
        return;
    }
    QString line;
    // Prints the ten codes as two lines of five; label i stands for record position i - 1.
    for (int i = 1; i <= 10; ++i) {
        line += label + QString::number(i) + QStringLiteral("(") + FillTo(ItemOfCode(texts.items, rows.Value(i - 1), 0), 3)
            + QStringLiteral(")  ");
        if (i == 5 || i == 10) {
            PrintLine(line);
            line.clear();
        }
    }
}

}  // namespace tlm

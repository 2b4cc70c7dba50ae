// The per-card sheets: the LAN cards of 831 (a row a card, cabinet and slot from 1) and the
// per-card IP settings of 836 (a column a card, the settings as rows). Both list the LAN
// cards of table 999 (on a kind without them, the rows of their own table); a save replaces
// the records of the cards the sheet lists, keeping the columns the sheet doesn't show.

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

#include <QSet>

namespace tlm {

namespace {

// Cells holding nothing but blanks count as empty, so stray spaces are stored as the unset value
// and don't go to the number check.
bool IsBlank(const FlexGrid& grid, int r, int c) { return TrimBlanks(grid.TextMatrix(r, c)).isEmpty(); }

// ---- 831 -------------------------------------------------------------------------------

// Table positions of the sheet columns 16, 17 and 18, and of the printed version number.
constexpr int kValueD = 31;
constexpr int kOption = 32;
constexpr int kVersion = 17;
constexpr int kVersionNo = 30;
// One more than kOption, the highest position the sheet writes. A record padded to this size can
// be indexed at every position named above.
constexpr int kColumns831 = 33;

// 255 is the unset value of these bytes and shows as an empty text here, where Value A and B show
// 0 on the sheet. SaveCards831 turns an empty column 16 back into 255, so the two directions
// agree.
QString UnsetBlank(const QVariant& value) { return ByteNumberText(value, QString()); }

}  // namespace

// The rows come from the card list and the values from the records of 831, matched by cabinet and
// slot. A listed card without a record therefore still gets a row to fill in, and a record whose
// card isn't listed doesn't show.
void LoadCards831(FlexGrid& grid)
{
    const QVector<TableRow> cards = LanCards830(831);
    // Without cards the grid stays as the form set it up, its body rows included.
    if (cards.isEmpty())
        return;
    const QHash<qint64, TableRow> records = RecordsByPlace830(831);
    // Drops the body rows first, because AppendCardRow adds a row per card and a second load would
    // otherwise list the cards twice.
    grid.SetRows(grid.FixedRows());
    for (const TableRow& card : cards) {
        const std::optional<CardPlace> place = CardPlaceOf(card);
        // A card row that gives no cabinet and slot can't be matched to a record or saved, so it
        // gets no row.
        if (!place)
            continue;
        const int r = AppendCardRow(grid, *place);
        const auto found = records.constFind(place->Key());
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            QString text;
            // Defaults for a card without a record. Once such a row is edited, SaveCards831 stores
            // all its cells: 0 for empty octets and for columns 14 and 15, code 0 for the option,
            // and 255 for the empty column 16.
            if (found == records.constEnd()) {
                if (c == 14 || c == 15)
                    text = QStringLiteral("0");
                else if (c == 17)
                    text = GetTextById(gLoadItemRs, 0);
            } else if (c <= 13) {
                // An octet that reads as no number (beyond 32 bits, a real, a text, a blob)
                // or no byte shows the cell unset, as Null does.
                text = OctetText830(ValueAt(*found, c));
            } else if (c == 16) {
                text = UnsetBlank(ValueAt(*found, kValueD));
            } else if (c == 17) {
                text = CodeText(gLoadItemRs, ValueAt(*found, kOption), 0);
            } else if (c == 18) {
                // The byte holds two numbers of four bits, the upper half before the dot: 35 is
                // 0x23 and shows as V2.3. A value that is no byte leaves the cell empty.
                if (const std::optional<int> v = StoredByteNumber(ValueAt(*found, kVersion)))
                    text = QStringLiteral("V") + QString::number((*v & 0xF0) / 16) + QStringLiteral(".")
                        + QString::number(*v & 0x0F);
            } else {
                // Columns 14 and 15 sit at the table positions of the same number, and here an
                // unset byte shows as 0, not as an empty cell.
                const QVariant value = ValueAt(*found, c);
                text = ByteNumberText(value, QStringLiteral("0"));
            }
            grid.SetTextMatrix(r, c, text);
        }
    }
}

// All edited rows are checked and collected before the first record is replaced, so a cell that
// can't be stored stops the save with the table untouched. The records of unedited rows aren't in
// the list and so aren't written.
bool SaveCards831(FlexGrid& grid)
{
    const QHash<qint64, TableRow> records = RecordsByPlace830(831);
    QVector<TableRow> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // a card left as loaded keeps its record, or stays without one
        const std::optional<int> cabinet = TypedNumber(grid.TextMatrix(r, 0));
        const std::optional<int> slot = TypedNumber(grid.TextMatrix(r, 1));
        // The sheet counts from 1 and the table from 0: cabinet 1, slot 3 is stored as 0 and 2. A
        // number below 1 would give a negative place, so such a row is passed over without failing
        // the save.
        if (!cabinet || !slot || *cabinet < 1 || *slot < 1)
            continue;
        const auto stored = records.constFind(CardPlace{*cabinet - 1, *slot - 1}.Key());
        const bool found = stored != records.constEnd();
        // Starts from a copy of the stored record, so the positions the sheet doesn't show, and
        // the version, go back unchanged when the record is replaced.
        TableRow row = found ? *stored : TableRow();
        // Pads a short record so that positions up to 32 can be written. Taking the larger size
        // means a longer record is never cut.
        row.resize(std::max<qsizetype>(row.size(), kColumns831));
        // A new record needs its place set here, since ReplaceCardRecords830 finds the record to
        // replace by positions 0 and 1. A stored one already holds them.
        if (!found) {
            row[0] = *cabinet - 1;
            row[1] = *slot - 1;
        }
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (c == 18)
                continue;  // the version is shown only
            if (Keeps830(grid, r, c, found))
                continue;  // a cell left as loaded writes back what was read
            if (c == 17) {
                // The texts start at item 0, so the item id is the code itself. The range ends at
                // 254, which leaves 255 out, and an empty cell stores 0 unless it stands for a
                // stored code that has no text.
                if (!StoreCode830(grid, r, c, 0, 254, 0, row, kOption))
                    return false;
                continue;
            }
            // Column 16 is kept at position 31. The octets and Value A and B, columns 2 to 15,
            // have the position of their own number.
            const int p = c == 16 ? kValueD : c;
            if (IsBlank(grid, r, c)) {
                // An emptied octet or value is stored as 0, not as null. Column 16 needs 255 here,
                // because 0 is a real value for it.
                row[p] = c == 16 ? 255 : 0;
                continue;
            }
            // Value A and B show 255, their unset value, as 0: they take 0-254.
            const std::optional<int> value = NumberToStore830(grid, r, c, 0, c == 14 || c == 15 ? 254 : 255);
            if (!value)
                return false;
            // A typed 255 in column 16 passes the range too and means the same as leaving the cell
            // empty.
            row[p] = *value;
        }
        rows.append(row);
    }
    return ReplaceCardRecords830(831, rows);
}

void PrintCards831(PrintTexts& texts, Recordset& rows)
{
    const auto t = [&texts](int id) { return GetTextById(texts.captions, id); };
    // Joins two captions with a blank and fills them to 12 so the colons line up. A negative
    // second id stands for a label made of one caption.
    const auto label = [&t](int a, int b) {
        return FillTo(b < 0 ? t(a) : t(a) + QStringLiteral(" ") + t(b), 12) + QStringLiteral(": ");
    };
    // Four octets from the given position. One that is unset or outside 0 to 255 drops the whole
    // address, so no partial address is printed.
    const auto address = [&rows](int first) {
        QStringList octets;
        for (int p = first; p < first + 4; ++p) {
            const QString octet = OctetText830(rows.Value(p));
            if (octet.isEmpty())
                return QString();
            octets << octet;
        }
        return octets.join(QLatin1Char('.'));
    };
    // The records of the cards the sheet lists: on a kind with LAN cards, those placed in
    // 999, not every record the table holds.
    QSet<qint64> listed;
    // Uses the same card list as the sheet. On a kind without LAN cards the list is table 831
    // itself, so the filter lets through all records with a place.
    for (const TableRow& card : LanCards830(831)) {
        if (const std::optional<CardPlace> place = CardPlaceOf(card))
            listed.insert(place->Key());
    }
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QVariant cabinet = rows.Value(0);
        const QVariant slot = rows.Value(1);
        // Has to come before the conversion below: toLongLong gives 0 for a null, which would
        // print as cabinet or slot 1.
        if (IsUnsetCode(cabinet) || IsUnsetCode(slot))
            continue;
        if (!listed.contains(CardPlace{cabinet.toLongLong(), slot.toLongLong()}.Key()))
            continue;
        PrintLine(CardHeading830(cabinet.toLongLong(), slot.toLongLong()));
        PrintLine(QStringLiteral(" ") + label(4, 5) + FillTo(address(2), 22) + label(12, 13) + FillTo(address(6), 22));
        PrintLine(QStringLiteral(" ") + label(20, -1) + FillTo(address(10), 22) + label(28, 29)
                  + UnsetBlank(rows.Value(14)));
        PrintLine(QStringLiteral(" ") + label(30, 31) + FillTo(UnsetBlank(rows.Value(15)), 22) + label(32, 33)
                  + UnsetBlank(rows.Value(kValueD)));
        // Printed as one number, taken from position 30, while the sheet shows the two halves of
        // position 17. If it is no byte, the label stands without a value.
        const std::optional<int> version = StoredByteNumber(rows.Value(kVersionNo));
        PrintLine(QStringLiteral(" ") + label(34, 35) + FillTo(CodeText(texts.items, rows.Value(kOption), 0), 22)
                  + label(36, 37)
                  + (version ? QStringLiteral("V") + QString::number(*version) : QString()));
    }
}

// ---- 836 -------------------------------------------------------------------------------

namespace {

// A coded row of 836: its table position and the first and last item id of its texts.
struct CodedRow836 {
    int row;
    int position;
    int first;
    int last;
};
// For example, {10, 16, 4, 5} says that sheet row 10 is stored at position 16 and that its texts
// are items 4 and 5, stored as codes 0 and 1. These rows go through StoreOpenCode830, which never
// refuses a cell.
constexpr CodedRow836 kOpenRows836[] = {{2, 2, 0, 1}, {3, 3, 2, 3}, {10, 16, 4, 5}, {11, 17, 6, 7}};
constexpr int kTextBytes836 = 16;
// Covers position 21, the last one used, where sheet row 13 is stored.
constexpr int kColumns836 = 22;

}  // namespace

// Turns the table on its side: a column per card, with cabinet and slot in rows 0 and 1 and the
// settings below. Without cards the form's own columns stay, but the labels are still aligned and
// the unused rows hidden.
void LoadCardColumns836(FlexGrid& grid)
{
    const QVector<TableRow> cards = LanCards830(836);
    const QHash<qint64, TableRow> records = RecordsByPlace830(836);
    const StoredColumns columns(QStringLiteral("836"));
    AlignLabels830(grid);
    if (!cards.isEmpty()) {
        // Drops the old card columns, so a reload doesn't add the cards again behind them.
        grid.SetCols(grid.FixedCols());
        for (const TableRow& card : cards) {
            const std::optional<CardPlace> place = CardPlaceOf(card);
            if (!place)
                continue;
            // The old column count is the index of the column added next.
            const int c = grid.Cols();
            grid.SetCols(c + 1);
            grid.SetColWidth(c, 2000);
            grid.SetColAlignment(c, 4);
            grid.SetTextMatrix(0, c, QString::number(place->cabinet + 1));
            grid.SetTextMatrix(1, c, QString::number(place->slot + 1));
            const auto found = records.constFind(place->Key());
            for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
                if (found == records.constEnd()) {
                    // The first text of each coded row's block, which is the text of code 0. Row 3
                    // takes item 2, for instance, because its texts are items 2 and 3. The other
                    // rows get -1 and stay empty.
                    const int id = r == 2 || r == 12 || r == 13 ? 0 : r == 3 ? 2 : r == 10 ? 4 : r == 11 ? 6 : -1;
                    grid.SetTextMatrix(r, c, id < 0 ? QString() : GetTextById(gLoadItemRs, id));
                    continue;
                }
                const TableRow& rec = *found;
                switch (r) {
                case 2: grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(rec, 2), 0)); break;
                case 3: grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(rec, 3), 2)); break;
                case 4: grid.SetTextMatrix(r, c, Address830(rec, 4)); break;
                case 5:
                case 6:
                // Rows 5, 6 and 7 are stored at positions 8, 9 and 10, since the address of row 4
                // takes up positions 4 to 7.
                case 7: grid.SetTextMatrix(r, c, TrimmedStoredText(ValueAt(rec, r + 3), columns.Width(r + 3))); break;
                case 8: grid.SetTextMatrix(r, c, IsUnsetPort(ValueAt(rec, 11)) ? QString()
                                                                             : columns.NumberText(11, ValueAt(rec, 11)));
                    break;
                case 9: grid.SetTextMatrix(r, c, Address830(rec, 12)); break;
                case 10: grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(rec, 16), 4)); break;
                case 11: grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(rec, 17), 6)); break;
                case 12:
                case 13:
                    // Rows 12 and 13 are stored at positions 20 and 21. Up to database version 107
                    // the record isn't read for them and the cells stay empty.
                    if (gDbVersion > 107)
                        grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(rec, r + 8), 0));
                    break;
                default: break;
                }
            }
        }
    }
    // Row 8 goes out of sight above version 120, and rows 9 to 11 in all versions. They stay in
    // the grid, so the row numbers used by the save and the preview don't shift.
    if (gDbVersion > 120)
        HideRows830(grid, {8});
    HideRows830(grid, {9, 10, 11});
    grid.SetMergeRow(0, true);
}

// Collects a record for every column with a valid place, edited or not, and replaces them at the
// end. A card without a record gets one from the defaults shown. A refused cell returns before
// anything is written.
bool SaveCardColumns836(FlexGrid& grid)
{
    const QHash<qint64, TableRow> records = RecordsByPlace830(836);
    QVector<TableRow> rows;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const std::optional<int> cabinet = TypedNumber(grid.TextMatrix(0, c));
        const std::optional<int> slot = TypedNumber(grid.TextMatrix(1, c));
        if (!cabinet || !slot || *cabinet < 1 || *slot < 1)
            continue;
        TableRow row = records.value(CardPlace{*cabinet - 1, *slot - 1}.Key());
        // An empty row is how a missing record shows, so this has to be asked before the resize
        // below, which makes the row non-empty.
        const bool found = !row.isEmpty();
        row.resize(std::max<qsizetype>(row.size(), kColumns836));
        row[0] = *cabinet - 1;
        // The lambda also keeps a setting whose row the grid doesn't have, so a sheet with fewer
        // rows is never read past its end.
        row[1] = *slot - 1;
        // A setting left as loaded writes back what was read; the hidden ones are never edited.
        const auto keeps = [&grid, c, found](int r) { return r >= grid.Rows() || Keeps830(grid, r, c, found); };
        for (const CodedRow836& coded : kOpenRows836) {
            if (!keeps(coded.row))
                StoreOpenCode830(grid, coded.row, c, coded.first, coded.last, row, coded.position);
        }
        // Each pair is a sheet row and the first of its four octet positions: row 4 fills 4 to 7,
        // and row 9 fills 12 to 15.
        for (const auto& [r, first] : {std::pair{4, 4}, std::pair{9, 12}}) {
            if (keeps(r))
                continue;
            if (!found)
                for (int k = 0; k < 4; ++k)
                    row[first + k] = QVariant();
            if (!StoreAddress830(grid, r, c, row, first))
                return false;
        }
        for (int r = 5; r <= 7; ++r) {
            // The limit counts bytes, not characters, and a longer text is cut without a message.
            if (!keeps(r))
                row[r + 3] = CutToByteLength(TrimBlanks(grid.TextMatrix(r, c)), kTextBytes836);
        }
        if (!keeps(8)) {
            if (IsBlank(grid, 8, c)) {
                // The unset port is the lowest signed 16-bit number. It is stored directly,
                // because an empty cell means no port and must not go through the number check.
                row[11] = -32768;
            } else {
                const std::optional<int> value = NumberToStore830(grid, 8, c, kFirstWord830, kLastWord830);
                if (!value)
                    return false;
                row[11] = *value;
            }
        }
        for (int r = 12; r <= 13; ++r) {
            // Unlike the rows in kOpenRows836, a text that matches neither item 0 nor item 1 is
            // reported and stops the save. An empty cell stores 0.
            if (!keeps(r) && !StoreCode830(grid, r, c, 0, 1, 0, row, r + 8))
                return false;
        }
        rows.append(row);
    }
    return ReplaceCardRecords830(836, rows);
}

void PrintCards836(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"836\" ORDER BY cabinet_no, slot_no, rowid"));
    const StoredColumns columns(QStringLiteral("836"));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QVariant cabinet = rows.Value(0);
        const QVariant slot = rows.Value(1);
        if (IsUnsetCode(cabinet) || IsUnsetCode(slot))
            continue;
        PrintLine(CardHeading830(cabinet.toLongLong(), slot.toLongLong()));
        TableRow rec;
        // Copies the record so that the helpers taking a TableRow can be shared with the sheet.
        // Position 21 has to be included, as row 13 reads rec[13 + 8].
        for (int p = 0; p < kColumns836; ++p)
            rec.append(rows.Value(p));
        // The numbers are the sheet rows and also the caption ids. Rows 8 to 11 are left out of
        // the print file.
        for (int i : {2, 3, 4, 5, 6, 7, 12, 13}) {
            QString value;
            switch (i) {
            case 2: value = CodeText(texts.items, rec[2], 0); break;
            case 3: value = CodeText(texts.items, rec[3], 2); break;
            case 4: value = Address830(rec, 4); break;
            case 12:
            case 13: value = CodeText(texts.items, rec[i + 8], 0); break;
            default: value = TrimmedStoredText(rec[i + 3], columns.Width(i + 3)); break;
            }
            PrintLine(FillTo(QStringLiteral(" ") + GetTextById(texts.captions, i), 12) + QStringLiteral(": ") + value);
        }
    }
}

}  // namespace tlm

// The address sheets: the system addresses of 830 (one record, one address a row, one octet a
// cell), the numbered tables of 832 (a row a table), the entries of one table of 833 (a row an
// entry, one octet a cell) and the address list of 838 (a row an entry, the address dotted).

#include "mmc/830/Sheets830.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// Both ends of the column range are included, and a column the grid does not have counts as blank,
// as does a cell of blanks only. A typed 0 counts as filled. The saves of 830 and 833 use this to
// tell a whole address from a partial one.
bool AllFilled(const FlexGrid& grid, int r, int first, int last)
{
    for (int c = first; c <= last; ++c) {
        if (c >= grid.Cols() || TrimBlanks(grid.TextMatrix(r, c)).isEmpty())
            return false;
    }
    return true;
}

}  // namespace

// ---- 830 -------------------------------------------------------------------------------

void LoadAddresses830(FlexGrid& grid)
{
    const int kind = gSystemKind;
    if (kind >= 9 && kind <= 12) {
        // No system addresses on these kinds: an empty sheet, which the frame reports.
        grid.SetRows(grid.FixedRows());
        return;
    }
    // Tells whether a sheet without a record in 830 is still shown, filled with defaults. Kinds
    // 1-8 need card 41 in table 999; kinds 13-16 and 30-37 need just one row there.
    bool cards = false;
    if (kind >= 1 && kind <= 8)
        cards = !ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 41 LIMIT 1")).isEmpty();
    else if ((kind >= 13 && kind <= 16) || (kind >= 30 && kind <= 37))
        cards = !ReadTableRows(QStringLiteral("SELECT * FROM \"999\" LIMIT 1")).isEmpty();
    const QVector<TableRow> records = ReadTableRows(QStringLiteral("SELECT * FROM \"830\" ORDER BY rowid"));
    // The remaining kinds have no card test, so for them the sheet appears only when 830 holds a
    // record.
    if (kind < 1 || (kind > 16 && kind < 30) || kind > 37)
        cards = !records.isEmpty();
    AlignLabels830(grid);
    // A stored record is shown whatever the card test found; the rows are removed only when both
    // are missing.
    if (records.isEmpty() && !cards) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const TableRow record = records.isEmpty() ? TableRow() : records.first();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // Each grid row holds four octets in a row of the record: row 1, column 1 is position
            // 0, row 2, column 1 is position 4 and row 4, column 4 is position 15.
            const QVariant value = ValueAt(record, 4 * r + c - 5);
            grid.SetTextMatrix(r, c, OctetText830(value, QStringLiteral("0")));
        }
    }
}

bool SaveAddresses830(FlexGrid& grid)
{
    // Cleared before the early return, so a flag left from an earlier save does not outlive a save
    // that stores nothing.
    gResetRequired = false;
    if (grid.Rows() <= grid.FixedRows() || !grid.AnyEdited())
        return true;  // an empty or unchanged sheet stores nothing
    const QVector<TableRow> records = ReadTableRows(QStringLiteral("SELECT * FROM \"830\" ORDER BY rowid"));
    const bool found = !records.isEmpty();
    TableRow row = found ? records.first() : TableRow();
    // Positions 0-15 are octets and 16 is the reset flag written below. A new or short record is
    // widened to hold them all; a longer one keeps its further values.
    row.resize(std::max<qsizetype>(row.size(), 17));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // Without a stored record the unedited rows are written too, so the new record receives
        // the zeros the sheet shows for them.
        if (found && !grid.RowEdited(r))
            continue;  // an address left as loaded keeps its octets
        // Taken once for the row before its octets are stored: one blank cell among the four makes
        // the whole address Null, so 10.0.0 with an empty last cell leaves no partial address
        // behind.
        const bool filled = AllFilled(grid, r, 1, 4);
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const int p = 4 * r + c - 5;
            // Keeps extra grid rows or columns from reaching the reset flag at position 16 or
            // going past the row.
            if (p < 0 || p > 15)
                continue;
            if (!filled) {
                row[p] = QVariant();
                continue;
            }
            // An address typed into is stored whole as the row shows it: an octet it could
            // not show (-1, 300) and showed as 0 is not kept beside the typed one.
            const std::optional<int> octet = NumberToStore830(grid, r, c, 0, 255);
            if (!octet)
                return false;
            row[p] = *octet;
        }
    }
    bool reset = false;
    // Asked only after every octet has been accepted, so a refused cell ends the save without this
    // question. Offline it is not asked and the flag is stored as 0.
    if (gOnLine)
        reset = LangMessageBox(QMessageBox::Question, 2330, 2331, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    row[16] = reset ? 1 : 0;
    if (!ReplaceRows(QStringLiteral("830"), FirstRowWhere830(830), {}, {row}, RowColumns::ByName))
        return false;
    // The link ends only for a save that reaches the file: a failed commit leaves the flag.
    if (reset)
        AfterSaveCommit([] { gResetRequired = true; });
    return true;
}

void PrintAddresses830(Recordset& rows, PrintTexts& texts)
{
    rows.MoveFirst();
    if (rows.Eof())
        return;
    for (int k = 0; k < 3; ++k) {
        bool whole = true;
        QStringList octets;
        for (int p = 4 * k; p < 4 * k + 4; ++p) {
            const QString octet = OctetText830(rows.Value(p));
            whole = whole && !octet.isEmpty();
            octets << octet;
        }
        PrintLine(FillTo(QStringLiteral(" ") + GetTextById(texts.captions, 5 + k), 14) + QStringLiteral(": ")
                  + (whole ? octets.join(QLatin1Char('.')) : QStringLiteral("0.0.0.0")));
    }
}

// ---- 832 -------------------------------------------------------------------------------

namespace {

// Shared by load, save and print. The save cuts by bytes, not characters, so a text with
// multi-byte characters holds fewer than eight of them.
constexpr int kTextWidth832 = 8;

bool IsUnset832(int col, const QVariant& value)
{
    if (!IsSet830(value))
        return true;
    // Columns 2 and 5 hold text, so a value of blanks only counts as unset there; the other
    // columns hold numbers.
    if (col == 2 || col == 5)
        return TrimBlanks(value.toString()).isEmpty();
    // A number beyond its byte reads as unset.
    return !StoredByteNumber(value);
}

// The cell a table without a record (missing) or with an unset field shows.
QString Default832(int col, int table, bool missing, bool coded)
{
    // Tested before the column number, because the coded column is the grid's last one and shows
    // item text 0 whatever its number.
    if (coded)
        return GetTextById(gLoadItemRs, 0);
    // Tables 0-9 have richer defaults. Table 3 without a record shows 3, 1, 1, 0 and 0 in columns
    // 2, 3, 4, 6 and 8; with a record whose fields are unset only the two 1s remain. Table 12
    // shows just a 0 in column 4 either way.
    const bool low = table <= 9;
    switch (col) {
    case 2: return missing && low ? QString::number(table) : QString();
    case 3: return low ? QStringLiteral("1") : QString();
    case 4: return low ? QStringLiteral("1") : QStringLiteral("0");
    case 6:
    case 8: return missing && low ? QStringLiteral("0") : QString();
    default: return QString();
    }
}

}  // namespace

void LoadTables832(FlexGrid& grid)
{
    const QHash<qint64, TableRow> records =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"832\" ORDER BY rowid")), 0);
    // Above data version 107 the last grid column holds an item code. Otherwise -1 matches no
    // column, since the loop starts at 2.
    const int codedCol = gDbVersion > 107 ? grid.Cols() - 1 : -1;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int t = r - 1;
        grid.SetTextMatrix(r, 0, QString::number(t));
        const auto found = records.constFind(t);
        for (int c = 2; c < grid.Cols(); ++c) {
            const bool coded = c == codedCol;
            if (found == records.constEnd()) {
                if (c == 9 && !coded && t <= 9)
                    continue;  // the layout's cell stays
                grid.SetTextMatrix(r, c, Default832(c, t, true, coded));
                continue;
            }
            // From column 2 on, the grid column is also the position in the record. IsUnset832 has
            // already turned away numbers StoredByteNumber cannot read, so the dereferences below
            // have a value.
            const QVariant value = ValueAt(*found, c);
            if (IsUnset832(c, value))
                grid.SetTextMatrix(r, c, Default832(c, t, false, coded));
            else if (coded)
                grid.SetTextMatrix(r, c, GetTextById(gLoadItemRs, *StoredByteNumber(value)));
            else if (c == 2 || c == 5)
                grid.SetTextMatrix(r, c, TrimmedStoredText(value, kTextWidth832));
            else
                grid.SetTextMatrix(r, c, QString::number(*StoredByteNumber(value)));
        }
    }
}

bool SaveTables832(FlexGrid& grid)
{
    if (grid.Rows() <= grid.FixedRows())
        return true;
    // Covers just the tables the grid shows: row r stands for table r - 1, so the last row, Rows()
    // - 1, is table Rows() - 2.
    KeyedRows830 stored(QStringLiteral("832"), QStringLiteral("table_no >= ? AND table_no <= ?"),
                        {grid.FixedRows() - 1, grid.Rows() - 2}, 0);
    const int codedCol = gDbVersion > 107 ? grid.Cols() - 1 : -1;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // a table left as loaded keeps its record, or stays without one
        const int t = r - 1;
        const bool found = stored.Has(t);
        const TableRow old = stored.Stored(t);
        TableRow row = found ? old : TableRow{t, QVariant()};
        for (int c = 2; c < grid.Cols() && c <= 9; ++c) {
            if (Keeps830(grid, r, c, found))
                continue;
            const QString s = TrimBlanks(grid.TextMatrix(r, c));
            // Comes before the blank test, so StoreCode830 decides what a blank coded cell stores.
            // It works on a copy of the stored record, from which only this column is carried into
            // row.
            if (c == codedCol) {
                TableRow withOld = old;
                if (!StoreCode830(grid, r, c, 0, 254, QVariant(), withOld, c))
                    return false;
                SetAt830(row, c, ValueAt(withOld, c));
            } else if (s.isEmpty()) {
                // A blank cell stores the value Default832 shows for it: 1 in columns 3 and 4 of
                // tables 0-9, 0 in column 4 of higher tables. Elsewhere it stores Null, which
                // loads as blank again once the table has a record.
                if ((c == 3 || c == 4) && t <= 9)
                    SetAt830(row, c, 1);
                else if (c == 4)
                    SetAt830(row, c, 0);
                else
                    SetAt830(row, c, QVariant());
            } else if (c == 2 || c == 5) {
                SetAt830(row, c, CutToByteLength(s, kTextWidth832));
            } else {
                // A refused number leaves before stored.Write() is reached, as does a refused code
                // above.
                const std::optional<int> value = NumberToStore830(grid, r, c, 0, 255);
                if (!value)
                    return false;
                SetAt830(row, c, *value);
            }
        }
        stored.Put(t, row);
    }
    return stored.Write();
}

void PrintTables832(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"832\" ORDER BY table_no, rowid"));
    QStringList labels;
    // Caption ids equal record positions, so labels.at(i) names field i. Caption 0 heads each
    // table, and the field loop starts at 2.
    for (int i = 0; i <= 9; ++i)
        labels << FillTo(GetTextById(texts.captions, i), 11) + QStringLiteral(": ");
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QVariant table = rows.Value(0);
        if (IsUnsetCode(table))
            continue;
        PrintLine(QStringLiteral("(") + GetTextById(texts.captions, 0) + QStringLiteral(" : ")
                  + QString::number(table.toLongLong() + 1) + QStringLiteral(")"));
        QString line = QStringLiteral(" ");
        for (int i = 2; i <= 9; ++i) {
            const QVariant value = rows.Value(i);
            QString text;
            if (i == 2 || i == 5)
                text = IsSet830(value) ? TrimmedStoredText(value, kTextWidth832) : QString();
            else if (i == 9)
                text = CodeText(texts.items, value, 0);
            else
                text = ByteNumberText(value, QString());
            line += labels.at(i) + FillTo(text, 15);
            // Two fields share a printed line: 2 with 3, 4 with 5, 6 with 7 and 8 with 9.
            if (i == 3 || i == 5 || i == 7 || i == 9) {
                PrintLine(line);
                line = QStringLiteral(" ");
            }
        }
        // After field 9 the line has just been restarted, so this prints a near-empty line that
        // separates the tables.
        PrintLine(line);
    }
}

// ---- 833 -------------------------------------------------------------------------------

void LoadEntries833(FlexGrid& grid, int table)
{
    // The query narrows the rows to one table, and the key is position 1, the entry number.
    const QHash<qint64, TableRow> entries = RecordsByKey(
        ReadTableRows(QStringLiteral("SELECT * FROM \"833\" WHERE table_no = ? ORDER BY rowid"), {table}), 1);
    const StoredColumns columns(QStringLiteral("833"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = entries.constFind(r - 1);
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // The record begins with table and entry number, so grid column c reads position c +
            // 1: the address in columns 1-4 comes from positions 2-5.
            const QVariant value = found == entries.constEnd() ? QVariant() : ValueAt(*found, c + 1);
            grid.SetTextMatrix(r, c, NumberText830(value, columns.Range(c + 1)));
        }
    }
}

bool SaveEntries833(FlexGrid& grid, int table)
{
    KeyedRows830 stored(QStringLiteral("833"), QStringLiteral("table_no = ?"), {table}, 1);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // an entry left as loaded keeps its record, or stays without one
        const int entry = r - 1;
        // Only columns 1-4 decide this. Clearing one octet drops the entry even when its later
        // columns are filled, and their contents are not checked then.
        if (!AllFilled(grid, r, 1, 4)) {
            stored.Drop(entry);  // an entry without its whole address is dropped
            continue;
        }
        const bool found = stored.Has(entry);
        // A new entry starts with its two keys alone; SetAt830 adds the values from position 2 on.
        TableRow row = found ? stored.Stored(entry) : TableRow{table, entry};
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (Keeps830(grid, r, c, found))
                continue;
            const std::optional<int> value = NumberToStore830(grid, r, c, 0, 255);
            if (!value)
                return false;
            SetAt830(row, c + 1, *value);
        }
        stored.Put(entry, row);
    }
    return stored.Write();
}

void PrintEntries833(PrintTexts& texts)
{
    // The highest table number printed, itself included: tables 0-62 on kinds 30-37 and 0-30 on
    // the others. Rows of higher tables are left out.
    gPrintI = gSystemKind >= 30 && gSystemKind <= 37 ? 62 : 30;
    // Read once for all tables and filtered per table below; the order by entry number carries
    // over into each table's list.
    const QVector<TableRow> all =
        ReadTableRows(QStringLiteral("SELECT * FROM \"833\" ORDER BY table_no, entry_no, rowid"));
    const QString caption = GetTextById(texts.captions, 301);
    for (int t = 0; t <= gPrintI; ++t) {
        QVector<TableRow> entries;
        for (const TableRow& row : all) {
            if (NumberFromValue(ValueAt(row, 0)) == t)
                entries.append(row);
        }
        if (entries.isEmpty())
            continue;
        PrintLine(QStringLiteral("(") + caption + QStringLiteral(" : ") + QString::number(t) + QStringLiteral(")"));
        QString line = QStringLiteral(" ");
        // Counts printed entries only, since an entry without a number is skipped before the
        // increment and leaves no gap in the three columns.
        int count = 1;
        for (const TableRow& row : entries) {
            const QVariant entry = ValueAt(row, 1);
            if (IsUnsetCode(entry))
                continue;
            QString part = QStringLiteral("(") + AlignRight(QString::number(entry.toLongLong()), 2) + QStringLiteral(") ")
                + Address830(row, 2);
            line += FillTo(part, 24);
            if (count % 3 == 0) {
                PrintLine(line);
                line = QStringLiteral(" ");
            }
            ++count;
        }
        // Prints the one or two entries left over: seven entries give two full lines and a line of
        // one. After an exact multiple of three it prints a near-empty line instead.
        PrintLine(line);
    }
}

// ---- 838 -------------------------------------------------------------------------------

void LoadList838(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"838\" ORDER BY rowid")), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // The row label counts from 1 but entries are keyed from 0, so the row labelled 1 shows
        // entry 0.
        const auto found = entries.constFind(r - 1);
        grid.SetTextMatrix(r, 1, found == entries.constEnd() ? QString() : Address830(*found, 2));
    }
}

bool SaveList838(FlexGrid& grid)
{
    // The address sits in column 1, so a grid with fewer than two columns has nothing to store.
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() < 2)
        return true;
    KeyedRows830 stored(QStringLiteral("838"), QStringLiteral("entry >= ? AND entry <= ?"),
                        {grid.FixedRows() - 1, grid.Rows() - 2}, 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.CellEdited(r, 1))
            continue;  // an address left as loaded keeps its octets, or stays without a record
        const bool found = stored.Has(r - 1);
        // A new record has six positions: the entry number, one value left Null and the four
        // octets from position 2, where StoreAddress830 puts them and LoadList838 reads them.
        TableRow row = found ? stored.Stored(r - 1) : TableRow{r - 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
        if (!StoreAddress830(grid, r, 1, row, 2))
            return false;
        stored.Put(r - 1, row);
    }
    return stored.Write();
}

}  // namespace tlm

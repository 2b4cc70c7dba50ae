/*
 * Routes the load, save and print requests of sheets 830 to 839, and the print section of 8301, to
 * the method of each sheet, and holds the helpers those methods share. RegisterMmc830 hands over
 * the entry points and so must run before a sheet is reached through the registered ranges. The
 * store helpers turn cell texts into values inside a copy of the stored record, report a cell they
 * refuse, and leave the writing to the caller. KeyedRows830 keeps the rows of a table in memory
 * between reading and Write, so that several changes reach the database as one replacement.
 */
#include "mmc/830/Mmc830.h"

#include "mmc/830/Sheets830.h"
#include "mmc/800/WaitHint.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"
#include "sheet/frmChild.h"

namespace tlm {

// ---- Shared by the families -----------------------------------------------------------

std::optional<int> NumberToStore830(FlexGrid& grid, int r, int c, int first, int last)
{
    const std::int32_t value = CellWholeNumber(grid.TextMatrix(r, c));
    // Both limits are allowed values. Out of range, the cell is reported here, so a caller just
    // ends its save and needs no message of its own.
    if (value < first || value > last) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return value;
}

// Indexes the records of the sheet's own table by cabinet and slot. Reading in rowid order keeps
// the result the same from load to save when two records share a place.
QHash<qint64, TableRow> RecordsByPlace830(int mmc)
{
    return RecordsByPlace(
        ReadTableRows(QStringLiteral("SELECT * FROM ") + PrintTable(mmc) + QStringLiteral(" ORDER BY rowid")));
}

// Replaces card by card, so records of places not in the list stay as they are. Positions 0 and 1
// of each row must hold the place counted from 0. The first failure ends the loop, and the cards
// before it have been replaced by then.
bool ReplaceCardRecords830(int mmc, const QVector<TableRow>& rows)
{
    for (const TableRow& row : rows) {
        if (!ReplaceRows(QString::number(mmc), QStringLiteral("cabinet_no = ? AND slot_no = ?"), {row[0], row[1]},
                         {row}, RowColumns::ByName))
            return false;
    }
    return true;
}

// Reads the matching rows in rowid order and indexes them by the key column. Write puts back the
// whole list, so rows that can't be reached by key must be kept in it as well.
KeyedRows830::KeyedRows830(const QString& table, const QString& where, const SqlParams& params, int keyColumn)
    : table_(table), where_(where), params_(params)
{
    const QVector<TableRow> rows =
        ReadTableRows(QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(table)
                          + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QStringLiteral(" ORDER BY rowid"),
                      params);
    for (const TableRow& row : rows) {
        const QVariant key = ValueAt(row, keyColumn);
        bool ok = false;
        const qint64 k = key.toLongLong(&ok);
        // The first row of a key wins. With keys 5, 5 and null, the index holds 5 for row 0 alone,
        // but all three rows stay in rows_ and are written back.
        if (key.isValid() && !key.isNull() && ok && !index_.contains(k))
            index_.insert(k, int(rows_.size()));
        rows_.append(row);
    }
}

// Gives a copy, so changes to it count only after Put. An unknown key and a dropped one both give
// an empty row.
TableRow KeyedRows830::Stored(qint64 key) const
{
    const auto found = index_.constFind(key);
    return found == index_.constEnd() ? TableRow() : rows_.at(*found).value_or(TableRow());
}

// A known key keeps its place in the order, even after Drop, because its index entry still stands.
// A new key goes to the end.
void KeyedRows830::Put(qint64 key, const TableRow& row)
{
    changed_ = true;
    const auto found = index_.constFind(key);
    if (found != index_.constEnd()) {
        rows_[*found] = row;
        return;
    }
    index_.insert(key, int(rows_.size()));
    rows_.append(row);
}

// Empties the entry and leaves it in the list, since removing it would shift the positions index_
// holds for later rows. An unknown key doesn't count as a change.
void KeyedRows830::Drop(qint64 key)
{
    const auto found = index_.constFind(key);
    if (found == index_.constEnd())
        return;
    changed_ = true;
    rows_[*found].reset();
}

// Replaces all rows under the condition they were read with by those not dropped. Without a Put or
// an effective Drop the database isn't touched, and the result is still true.
bool KeyedRows830::Write() const
{
    if (!changed_)
        return true;
    QVector<TableRow> rows;
    for (const std::optional<TableRow>& row : rows_) {
        if (row)
            rows.append(*row);
    }
    return ReplaceRows(table_, where_, params_, rows, RowColumns::ByName);
}

// Without a stored record there is nothing to keep, so the defaults shown in unedited cells are
// stored as well.
bool Keeps830(const FlexGrid& grid, int r, int c, bool found) { return found && !grid.CellEdited(r, c); }

// Picks one row in a table without relying on a key. In an empty table MIN gives null, and the
// condition matches no row.
QString FirstRowWhere830(int mmc)
{
    return QStringLiteral("rowid = (SELECT MIN(rowid) FROM ") + PrintTable(mmc) + QStringLiteral(")");
}

void AlignLabels830(FlexGrid& grid)
{
    // Without a body row or a column the selection below would have no valid range.
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() == 0)
        return;
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.SetFillStyle(1);
    grid.SetCellAlignment(1);
}

void HideRows830(FlexGrid& grid, std::initializer_list<int> rows)
{
    // The minimum height has to go down to 0 first, or it could hold the rows open. The preview
    // leaves out rows of height 0.
    grid.SetRowHeightMin(0);
    for (int r : rows) {
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
}

// Grows the row when needed and fills the gap with nulls: writing position 5 of a row of three
// makes it six long, with 3 and 4 null.
void SetAt830(TableRow& row, int p, const QVariant& value)
{
    if (row.size() <= p)
        row.resize(p + 1);
    row[p] = value;
}

QString NumberText830(const QVariant& value, NumberRange range, const QString& unset)
{
    const QString text = StoredNumberText(value, range);
    return text.isNull() ? unset : text;
}

QString OctetText830(const QVariant& value, const QString& unset)
{
    const std::optional<qint64> number = NumberFromValue(value);
    // The number is read in 64 bits and then checked, so 256 or -1 gives the unset text and not a
    // wrapped byte.
    return number && *number >= 0 && *number <= 255 ? QString::number(*number) : unset;
}

QString Address830(const TableRow& row, int first)
{
    return DottedAddressText({ValueAt(row, first), ValueAt(row, first + 1), ValueAt(row, first + 2),
                              ValueAt(row, first + 3)});
}

bool StoreAddress830(FlexGrid& grid, int r, int c, TableRow& row, int first)
{
    QString text = TrimBlanks(grid.TextMatrix(r, c));
    // Emptying the cell clears the address to four nulls, not to 0.0.0.0.
    if (text.isEmpty()) {
        for (int k = 0; k < 4; ++k)
            SetAt830(row, first + k, QVariant());
        return true;
    }
    // Up to three octets are split off at the dots, and the rest is always the fourth. For 10.0.5
    // the first two become 10 and 0, the third finds no dot and stays open, and the fourth becomes
    // 5.
    QVector<std::optional<int>> octets(4);
    for (int k = 0; k < 3; ++k) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;  // no dot left: the octet keeps what the row holds
        octets[k] = CellWholeNumber(text.left(dot));
        text = text.mid(dot + 1);
    }
    octets[3] = CellWholeNumber(text);
    // All octets are checked before the first is stored, so a refused address leaves the row as it
    // was.
    for (const std::optional<int>& octet : octets) {
        if (octet && (*octet < 0 || *octet > 255)) {
            ReportUnstorableCell(grid, r, c);
            return false;
        }
    }
    for (int k = 0; k < 4; ++k) {
        // An open octet keeps its stored value. It is set to null just where the row is too short
        // to have that position.
        if (octets[k])
            SetAt830(row, first + k, *octets[k]);
        else if (row.size() <= first + k)
            SetAt830(row, first + k, QVariant());
    }
    return true;
}

namespace {

// True for a blank cell standing for a stored code that has no item text in the block: the
// sheet could not show it, so it stays.
bool HidesStoredCode(const QString& text, const QVariant& stored, int first)
{
    // If the stored code does have a text, the user must have emptied the cell, and the empty cell
    // then counts as a change to store.
    return text.isEmpty() && !IsUnsetCode(stored)
        && GetTextById(gSaveItemRs, ItemIdOfCode(stored, first).value_or(-1)).isEmpty();
}

}  // namespace

bool StoreCode830(FlexGrid& grid, int r, int c, int first, int last, const QVariant& blank, TableRow& row, int p)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    const QVariant stored = ValueAt(row, p);
    // Comes before the test for an empty cell, which would otherwise overwrite a code the sheet
    // couldn't show.
    if (HidesStoredCode(text, stored, first))
        return true;
    if (text.isEmpty()) {
        SetAt830(row, p, blank);
        return true;
    }
    const std::optional<int> id = ItemIdOfText(text, first, last);
    if (!id) {
        ReportUnstorableCell(grid, r, c);
        return false;
    }
    // Codes count from the start of the item block: in a block from 2 to 3, the text of item 3 is
    // stored as 1.
    SetAt830(row, p, *id - first);
    return true;
}

void StoreOpenCode830(FlexGrid& grid, int r, int c, int first, int last, TableRow& row, int p)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    const QVariant stored = ValueAt(row, p);
    if (HidesStoredCode(text, stored, first))
        return;
    if (text.isEmpty()) {
        SetAt830(row, p, 255);
        return;
    }
    // A text that matches no item isn't an error here: the stored code stays, or 255 is written
    // when there is none. That is why this variant returns nothing.
    if (const std::optional<int> id = ItemIdOfText(text, first, last))
        SetAt830(row, p, *id - first);
    else
        SetAt830(row, p, stored.isValid() && !stored.isNull() ? stored : QVariant(255));
}

QString CardHeading830(qint64 cabinet, qint64 slot)
{
    // Cabinet and slot come counted from 0, so 0 and 2 print as 1 and 3.
    return QStringLiteral("(") + GetLangText(227) + QString::number(cabinet + 1) + QStringLiteral(" - ")
        + GetLangText(228) + QString::number(slot + 1) + QStringLiteral(")");
}

// The card ids that count as LAN cards depend on the system kind. Other kinds fall back to the
// sheet's own table, whose rows then serve as the card list, and mmc matters in that case alone.
QVector<TableRow> LanCards830(int mmc)
{
    const int kind = gSystemKind;
    if (kind >= 9 && kind <= 16)
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 31 OR card_id = 32 ORDER BY rowid"));
    if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 31 OR card_id = 46 ORDER BY rowid"));
    return ReadTableRows(QStringLiteral("SELECT * FROM ") + PrintTable(mmc) + QStringLiteral(" ORDER BY rowid"));
}

// ---- 8301: the print file of the voice-over-IP addresses -------------------------------

void PrintVoip8301(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    // Prints the first record alone, and nothing if there is none.
    if (rows.Eof())
        return;
    TableRow record;
    // Position 21 is the highest one used, the last octet of the address starting at 18.
    for (int p = 0; p < 22; ++p)
        record.append(rows.Value(p));
    const auto line = [&texts](int label, const QString& value) {
        PrintLine(FillTo(QStringLiteral(" ") + GetTextById(texts.captions, label), 14) + QStringLiteral(": ") + value);
    };
    line(2, Address830(record, 0));
    line(3, Address830(record, 4));
    line(4, Address830(record, 8));
    line(5, CodeText(texts.items, record[17], 0));
    line(6, Address830(record, 18));
}

// ---- The range procedures --------------------------------------------------------------

void LoadSheetMmc830(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    if (mmc < 830 || mmc > 839)
        return;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    // After the range check above, the default case can be 839 alone.
    switch (mmc) {
    case 830: LoadAddresses830(grid); break;
    case 831: LoadCards831(grid); break;
    case 832: LoadTables832(grid); break;
    case 833: LoadEntries833(grid, groupIndex); break;
    case 834: LoadSettings834(grid, tenantIndex); break;
    case 835: LoadOptions835(grid); break;
    case 836: LoadCardColumns836(grid); break;
    case 837: LoadSip837(grid); break;
    case 838: LoadList838(grid); break;
    default: LoadEntries839(grid); break;
    }
    // Runs after the loader, when the sheet is already filled.
    ShowWhatToSetFirst800(*sheet, mmc);
}

bool SaveSheetMmc830(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    // A number outside the range has nothing to save here and counts as success, while a missing
    // sheet below is a failure.
    if (mmc < 830 || mmc > 839)
        return true;
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 830: return SaveAddresses830(grid);
    case 831: return SaveCards831(grid);
    case 832: return SaveTables832(grid);
    case 833: return SaveEntries833(grid, groupIndex);
    case 834: return SaveSettings834(grid, tenantIndex);
    case 835: return SaveOptions835(grid);
    case 836: return SaveCardColumns836(grid);
    case 837: return SaveSip837(grid);
    case 838: return SaveList838(grid);
    default: return SaveEntries839(grid);
    }
}

void PrintFileMmc830(Recordset& rows, std::int16_t& mmc)
{
    // The callback takes mmc by value and the records by reference. The sections called without
    // rows don't use the records passed in.
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        switch (mmc) {
        case 830: PrintAddresses830(rows, texts); break;
        case 831: PrintCards831(texts, rows); break;
        case 832: PrintTables832(texts); break;
        case 833: PrintEntries833(texts); break;
        case 834: PrintSettings834(texts, plan, rows); break;
        case 835: PrintOptions835(texts, rows); break;
        case 836: PrintCards836(texts); break;
        case 837: PrintSip837(texts); break;
        case 8301: PrintVoip8301(texts, rows); break;
        default: break;  // 838, 839: the heading alone
        }
    });
}

void RegisterMmc830()
{
    RegisterSheetRange(830, LoadSheetMmc830, SaveSheetMmc830);
    RegisterPrintFileWriter(830, PrintFileMmc830);
    RegisterPreviewFormatter(830, PrintDataOfMmc_830);
}

}  // namespace tlm

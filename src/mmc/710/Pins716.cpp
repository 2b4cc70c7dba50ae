// 716: four pages per tenant in one table, the page its item_no: page 0 an option (item
// 10 + code), page 1 sixteen codes with a Use-PIN choice (item 20 + code), page 2 four
// codes, page 3 a PIN number per station of the tenant's listed ports (shown as stored +
// 1). The loader lays each page out itself. A save writes in place the record of each row
// the user changed (the page's entry, or on page 3 the listed port's row), a cell left as
// loaded keeping its stored value; the other rows stay. A coded cell whose text is no item
// text is refused.

#include "mmc/700/Sheets700.h"
#include "mmc/710/Sheets710.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kPins = 716;
constexpr int kUnset = 255;
// The port of a new record on pages 0 to 2, which belong to no station port. It is the lowest
// value of a 16-bit integer.
constexpr int kNoPort = -32768;
constexpr int kOptionItems = 10;
constexpr int kUsePinItems = 20;
// Each coded column has a block of ten item ids: the options 10-19, the Use-PIN choices 20-29.
constexpr int kItemsPerColumn = 10;
// The width of the code column.
constexpr int kCodeBytes = 14;
// Positions of table 716.
constexpr int kTenant = 0;
constexpr int kPage = 1;
constexpr int kPort = 2;
// The meaning of this column depends on the page: the option's code on page 0, the entry number
// counted from 0 on pages 1 and 2, and the PIN number on page 3.
constexpr int kData = 3;
constexpr int kCode = 4;
constexpr int kUsePin = 5;
// A column alignment for the grid, not a position in the table, although it equals kCode.
constexpr int kCentre = 4;

// The shape of one page. The row count includes the heading row, so sixteen entries need 17.
struct PageLayout {
    int rows;
    int cols;
    int fixedCols;
    QVector<int> widths;
    QStringList headings;
};

// Sizes the grid before setting the fixed counts and the headings, which need the rows and columns
// to exist. At least one row is kept for the headings.
void LayOut(FlexGrid& grid, const PageLayout& layout)
{
    grid.SetRows(std::max(layout.rows, 1));
    grid.SetCols(layout.cols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(layout.fixedCols);
    for (int c = 0; c < layout.cols; ++c) {
        // A column without a width of its own gets 1100, and one without a heading gets an empty
        // text.
        grid.SetColWidth(c, layout.widths.value(c, 1100));
        grid.SetColAlignment(c, kCentre);
        grid.SetTextMatrix(0, c, layout.headings.value(c));
    }
}

// The rowid order matters on page 0, where both the loader and the saver take the first record: if
// there are several, both pick the same one.
QVector<Record> PageRecords(int tenantIndex, int page)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"716\" WHERE tenant_no = ? AND item_no = ? ORDER BY rowid"),
                         {tenantIndex, page});
}

// On these kinds the Use PIN choice of page 1 is hidden on the sheet and left out of the print.
bool SmallKinds()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

// The item text of a stored code plus the column's first item; that of code 0 when unset,
// none for a code without an item id.
QString ItemOfCode(Recordset& items, const QVariant& stored, int firstItem)
{
    // With first item 10, code 2 gives item 12. An unset code shows the text of item 10, yet the
    // table keeps its unset value until the user changes the cell.
    const std::optional<int> id = IsUnsetCode(stored) ? firstItem : ItemIdOfCode(stored, firstItem);
    return id ? GetTextById(items, *id) : QString();
}

// The code coded cell (row, col) stores: 255 blank, its item id minus the first item;
// nothing (the cell refused) for a text that is no item text of the column's block.
std::optional<QVariant> CodeOfCell(FlexGrid& grid, int row, int col, int firstItem)
{
    // A column the grid doesn't have reads as a blank cell and so stores 255.
    const QString cell = col < grid.Cols() ? TrimBlanks(grid.TextMatrix(row, col)) : QString();
    if (cell.isEmpty())
        return QVariant(kUnset);
    // The search stays within the column's own ten items, so the result is always 0 to 9: with
    // first item 20, a text found as item 23 stores 3.
    if (const std::optional<int> id = ItemIdOfText(cell, firstItem, firstItem + kItemsPerColumn - 1))
        return QVariant(*id - firstItem);
    ReportUnstorableCell(grid, row, col);
    return std::nullopt;
}

// A blank code is stored as Null, a longer one is cut to 14 bytes. The caller passes the cell
// already trimmed.
QVariant CodeText(const QString& cell)
{
    return cell.isEmpty() ? QVariant() : QVariant(CutToByteLength(cell, kCodeBytes));
}

}  // namespace

// Reads the page's records, then rebuilds the grid for that page and fills it. The item texts of
// pages 0 and 1 come from gLoadItemRs, which must be loaded before the call.
void LoadPinPage(FlexGrid& grid, int tenantIndex, int page)
{
    const QVector<Record> records = PageRecords(tenantIndex, page);
    grid.Clear(FlexGrid::ClearScrollable);
    switch (page) {
    case 0: {
        LayOut(grid, {2, 2, 1, {1500, 1500}, {GetLangText(8289), GetLangText(8534)}});
        grid.SetTextMatrix(1, 0, QStringLiteral("CCC Option"));
        const QVariant code = records.isEmpty() ? QVariant() : ValueAt(records.front(), kData);
        grid.SetTextMatrix(1, 1, ItemOfCode(gLoadItemRs, code, kOptionItems));
        break;
    }
    case 1:
    case 2: {
        const int entries = page == 1 ? 16 : 4;
        if (page == 1)
            LayOut(grid, {17, 3, 1, {1100, 1100, 1100}, {QStringLiteral("Entry"), QStringLiteral("Code"), QStringLiteral("Use PIN")}});
        else
            LayOut(grid, {5, 2, 1, {1100, 1500}, {QStringLiteral("Entry"), QStringLiteral("Code")}});
        // Keyed by the entry number counted from 0, so grid row 1 shows entry 0 and row 16 shows
        // entry 15. An entry without a record shows an empty code.
        const QHash<qint64, Record> byEntry = RecordsByKey(records, kData);
        const int codeWidth = StoredColumns(QString::number(kPins)).Width(kCode);
        for (int r = 1; r <= entries; ++r) {
            grid.SetTextMatrix(r, 0, QString::number(r));
            const auto found = byEntry.constFind(r - 1);
            grid.SetTextMatrix(r, 1, found != byEntry.constEnd() ? TrimmedStoredText(ValueAt(*found, kCode), codeWidth) : QString());
            if (page == 1)
                grid.SetTextMatrix(r, 2, ItemOfCode(gLoadItemRs, found != byEntry.constEnd() ? ValueAt(*found, kUsePin) : QVariant(),
                                                    kUsePinItems));
        }
        // The column is hidden by a width of 0 and not removed, so the column numbers stay the
        // same for the save. The preview tests for this width to skip it.
        if (page == 1 && SmallKinds())
            grid.SetColWidth(2, 0);
        break;
    }
    case 3: {
        // Column 0 has no width: it carries the port number of each row, which the loop below and
        // the save read back. The layout makes only the heading row.
        LayOut(grid, {1, 3, 2, {0, 1100, 1100}, {QString(), QStringLiteral("Station"), QStringLiteral("PIN No")}});
        std::int16_t mmc = kPins;
        std::int16_t tenant = std::int16_t(tenantIndex);
        // Adds the station rows. It isn't given the grid, and the loop below runs over whatever
        // rows it leaves there.
        FillRowsByLineType(mmc, tenant);
        const QHash<qint64, Record> byPort = RecordsByKey(records, kPort);
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // A listed port without a record keeps its row and shows a blank PIN.
            const auto found = byPort.constFind(CellWholeNumber(grid.TextMatrix(r, 0)));
            grid.SetTextMatrix(r, 2, found != byPort.constEnd() ? ShownNumber(ValueAt(*found, kData), 1) : QString());
        }
        // Without stations the range to select would end above its start, so nothing is sorted.
        // The sorted order is harmless to the save, which finds each port in column 0 and not by
        // the row's position.
        if (grid.Rows() > grid.FixedRows()) {
            grid.SetColSort(1, 1);
            grid.Select(grid.FixedRows(), 1, grid.Rows() - 1, 1);
            grid.Sort(1);
        }
        break;
    }
    default:
        // Any other page number leaves just the heading row.
        grid.SetRows(1);
        break;
    }
}

// Builds one write for each changed row and hands them over together at the end. The key grows
// with the page: tenant and page on page 0, the entry as well on pages 1 and 2, the port as well
// on page 3. A refused cell returns false before anything is written.
bool SavePinPage(FlexGrid& grid, int tenantIndex, int page)
{
    const QVector<Record> records = PageRecords(tenantIndex, page);
    const auto cell = [&grid](int r, int c) { return c < grid.Cols() ? TrimBlanks(grid.TextMatrix(r, c)) : QString(); };
    // Every changed row is turned into its record before the first write, so a refused cell
    // leaves the table as it was; rows left as loaded keep their records, or their lack of one.
    QVector<EntryWrite> writes;
    switch (page) {
    case 0: {
        // An option left as loaded is a success without a write, even if the tenant has no record
        // yet.
        if (grid.Rows() <= 1 || grid.Cols() <= 1 || !grid.CellEdited(1, 1))
            return true;
        const Record* stored = records.isEmpty() ? nullptr : &records.front();
        const std::optional<QVariant> code = CodeOfCell(grid, 1, 1, kOptionItems);
        if (!code)
            return false;
        // An existing record is taken over with all six columns, so those the page doesn't show
        // survive and only the code is replaced. A new one starts with no port and an unset Use
        // PIN.
        Record row = stored ? ValuesAt(*stored, 0, kUsePin + 1) : Record{tenantIndex, page, kNoPort, QVariant(), QVariant(), kUnset};
        row[kData] = *code;
        writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND item_no = ?"), {tenantIndex, page}, row});
        break;
    }
    case 1:
    case 2: {
        const QHash<qint64, Record> byEntry = RecordsByKey(records, kData);
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (!grid.RowEdited(r))
                continue;
            const Record* stored = RecordOf(byEntry, r - 1);
            // Page 2 has no Use PIN column, so this start value is what it writes: the stored one,
            // or 255 for a new entry. Page 1 replaces it below.
            std::optional<QVariant> usePin = stored ? ValueAt(*stored, kUsePin) : QVariant(kUnset);
            if (page == 1) {
                usePin = CellToStore(grid, r, 2, stored, kUsePin, [&]() -> std::optional<QVariant> {
                    // The literal text None stores 0 without a look at the items, so it is
                    // accepted whatever text they give code 0. Other texts must match an item from
                    // 20 to 29.
                    if (cell(r, 2) == QLatin1String("None"))
                        return QVariant(0);
                    return CodeOfCell(grid, r, 2, kUsePinItems);
                });
                if (!usePin)
                    return false;
            }
            const QVariant code = CellToStore(grid, r, 1, stored, kCode, [&] { return CodeText(cell(r, 1)); });
            writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND item_no = ? AND entry_data = ?"),
                                     {tenantIndex, page, r - 1},
                                     Record{tenantIndex, page, stored ? ValueAt(*stored, kPort) : QVariant(kNoPort), r - 1,
                                            code, *usePin}});
        }
        break;
    }
    case 3: {
        const QHash<qint64, Record> byPort = RecordsByKey(records, kPort);
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // Only the PIN can be changed on this page, so the other columns don't make a row
            // count as edited.
            if (!grid.CellEdited(r, 2))
                continue;
            // The port comes from the hidden column because the rows stand in station order.
            const int port = CellWholeNumber(grid.TextMatrix(r, 0));
            const Record* stored = RecordOf(byPort, port);
            // The shown range is 1 to 255 with a shift of 1: a typed 1 is stored as 0 and 255 as
            // 254, which leaves a stored 255 free for a blank cell.
            const std::optional<QVariant> pin = NumberToStore(grid, r, 2, 1, kUnset, 1, kUnset);
            if (!pin)
                return false;
            // The code and the Use PIN column have no cell here; they are carried over, or start
            // as Null and 255.
            writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND item_no = ? AND port_no = ?"), {tenantIndex, page, port},
                                     Record{tenantIndex, page, port, *pin, stored ? ValueAt(*stored, kCode) : QVariant(),
                                            stored ? ValueAt(*stored, kUsePin) : QVariant(kUnset)}});
        }
        break;
    }
    default:
        // The page shows no rows.
        return true;
    }
    return WriteEntries(QString::number(kPins), writes);
}

// Prints the four pages for tenant 0 and then tenant 1. The plan supplies the station number for
// each port of page 3.
void PrintPinPages(PrintTexts& texts, Recordset& plan)
{
    Recordset table = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"716\" ORDER BY rowid"));
    // The table is read into memory once because both tenants' passes go through it.
    const QVector<Record> read = RemainingRecords(table);
    const int codeWidth = StoredColumns(QString::number(kPins)).Width(kCode);
    for (int x = 0; x <= 1; ++x) {
        // The tenant's rows of each page, in the order the page prints them.
        QVector<Record> pages[4];
        for (const Record& row : read) {
            const std::optional<qint64> page = NumberFromValue(ValueAt(row, kPage));
            // The page number is checked before it is used as an index, as the array has room for
            // 0 to 3 only. Rows with another page, or without a number, aren't printed.
            if (NumberFromValue(ValueAt(row, kTenant)) == x && page && *page >= 0 && *page <= 3)
                pages[*page].append(row);
        }
        for (int n = 1; n <= 3; ++n) {
            // Page 3 is ordered by port, pages 1 and 2 by entry. A key that is no number counts as
            // -1 and comes first, and equal keys keep their rowid order. Page 0 stays unsorted, so
            // its first record is the one the sheet shows.
            const int key = n == 3 ? kPort : kData;
            std::stable_sort(pages[n].begin(), pages[n].end(), [key](const Record& a, const Record& b) {
                return NumberFromValue(ValueAt(a, key)).value_or(-1) < NumberFromValue(ValueAt(b, key)).value_or(-1);
            });
        }
        const auto heading = [&texts, x](int n) {
            return TenantTag(x) + FillTo(GetTextById(texts.items, n), 12) + QStringLiteral(": ");
        };

        PrintLine(heading(0) + ItemOfCode(texts.items, pages[0].isEmpty() ? QVariant() : ValueAt(pages[0].front(), kData),
                                          kOptionItems));

        for (int n = 1; n <= 3; ++n) {
            if (pages[n].isEmpty()) {
                PrintLine(heading(n) + GetLangText(2247));
                continue;
            }
            PrintLine(heading(n));
            QString line;
            // Counts only the pieces added to a line, since passed-over rows skip the increment.
            // Fourteen stations therefore print as lines of 6, 6 and 2.
            int count = 1;
            // Page 2 has no line length. Its 0 must never reach the remainder below, which is why
            // its branch continues before that point.
            const int perLine = n == 1 ? 2 : n == 3 ? 6 : 0;
            for (const Record& row : pages[n]) {
                QString piece;
                if (n == 3) {
                    const std::optional<qint64> port = NumberFromValue(ValueAt(row, kPort));
                    if (!port)
                        continue;
                    // A port without a row in the plan is passed over.
                    plan.FindFirstKey(FirstColumnNumber, *port);
                    if (plan.NoMatch())
                        continue;
                    // Column 2 of the plan holds the station for tenant 0 and column 3 the one for
                    // tenant 1. A port without a station there is passed over.
                    const QString station = plan.IsNull(2 + x) ? QString() : TrimBlanks(plan.Text(2 + x));
                    if (station.isEmpty())
                        continue;
                    const QVariant pin = ValueAt(row, kData);
                    // An unset PIN prints as 1, the same as a stored 0.
                    piece = QStringLiteral("(") + AlignRight(station, 4) + QStringLiteral(") ")
                        + (IsUnsetCode(pin) ? QStringLiteral("1") : ShownNumber(pin, 1)) + QString(4, QLatin1Char(' '));
                } else {
                    const QVariant entry = ValueAt(row, kData);
                    if (IsUnsetCode(entry))
                        continue;
                    const QString code = TrimmedStoredText(ValueAt(row, kCode), codeWidth);
                    const QString number = ShownNumber(entry, 1);
                    if (n == 2) {
                        // All codes of page 2 are gathered into one line, which is printed after
                        // the loop.
                        line += QStringLiteral("(") + number + QStringLiteral(") ") + FillTo(code, 14);
                        continue;
                    }
                    piece = QStringLiteral("(") + FillTo(number, 2) + QStringLiteral(") ")
                        + FillTo(QStringLiteral("Code : ") + code, 14);
                    if (!SmallKinds())
                        piece += FillTo(QStringLiteral("Pine Use : ") + ItemOfCode(texts.items, ValueAt(row, kUsePin), kUsePinItems),
                                        17)
                            + QString(3, QLatin1Char(' '));
                }
                line += piece;
                if (count % perLine == 0) {
                    PrintLine(line);
                    line.clear();
                }
                ++count;
            }
            // Page 2 prints its line even when every entry was passed over. The other pages print
            // only what is left after their last full line.
            if (n == 2 || !line.isEmpty())
                PrintLine(line);
        }
    }
}

// Formats what the grid shows, unsaved changes included, and doesn't read the table. It relies on
// the layout LoadPinPage gave the page.
void PreviewPinPage(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    p.Out(p.GroupTitle());
    const int page = p.form.groupIndex;
    // Page 0, and any number outside 1 to 3, takes the form of a single option line, provided the
    // grid has that cell.
    if (page < 1 || page > 3) {
        if (p.grid.Rows() > 1 && p.grid.Cols() > 1)
            p.Out(p.Cell(1, 0) + QStringLiteral(" : ") + p.Cell(1, 1));
        return;
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        if (page == 1) {
            QString entry = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ");
            for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
                // A column hidden by the loader, such as Use PIN on kinds 17 and 18, is left out
                // here too.
                if (p.grid.ColWidth(c) != 0)
                    entry += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 10);
            }
            p.Append(entry, 4);
        } else if (page == 2) {
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ") + FillTo(p.Cell(r, 1), 16), 4);
        } else {
            // The station stands in column 1, because column 0 of this page holds the hidden port
            // number.
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, 2), 6), 7);
        }
    }
    // Puts out the entries that the Append calls have gathered and not yet written.
    p.Flush();
}

}  // namespace tlm

// Numbered entries (820: a text each; 8201: a name and six IPv4 addresses; 8202: a name, an
// address and an option). Grid row r shows entry r - 1; a save of an edited sheet writes one
// row per sheet row, the entries that hold something first, in sheet order, and the wholly
// blank ones after; entries past the sheet stay. A sheet left as loaded writes nothing, and a
// cell left as loaded carries its entry's stored value (text, octets) to wherever its row goes.

#include "mmc/810/Sheets810.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kTextFirstEntry = 9229;
constexpr int kTextEntry = 9230;
constexpr int kEntryNoCol = 1;
constexpr int kTextBytes = 16;
constexpr int kFirstOctetCol = 3;
constexpr int kAddresses8201 = 6;
constexpr int kOptionCol8202 = 7;
constexpr int kPrinted820 = 20;
constexpr int kPrintedNamed = 50;
constexpr int kPerLine820 = 3;

int AddressCount(int mmc)
{
    return mmc == 8201 ? kAddresses8201 : 1;
}

// The columns of table 8201 or 8202 a row has: name, entry number, reserved, the octets and,
// for 8202, the option.
int ColumnCount(int mmc)
{
    return mmc == 8201 ? kFirstOctetCol + 4 * kAddresses8201 : kOptionCol8202 + 1;
}

QString StoredName(const QVariant& stored)
{
    return TrimBlanks(StoredText(stored));
}

QVariant TextToStore(const QString& cell)
{
    const QString text = TrimBlanks(CutToByteLength(TrimBlanks(cell), kTextBytes));
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString PrintLabel(int entry)
{
    if (entry == 0)
        return GetLangText(kTextFirstEntry);
    return GetLangText(kTextEntry) + (entry < 10 ? QStringLiteral("0") : QString()) + QString::number(entry);
}

// Whether a stored name or text holds nothing (Null or blanks).
bool IsBlankStored(const QVariant& stored)
{
    return !stored.isValid() || stored.isNull() || StoredName(stored).isEmpty();
}

// The text of cell (r, 1): the entry's stored text while the cell is as loaded, else the
// cell's text cut to the column.
QVariant EntryTextToStore(FlexGrid& grid, int r, const TableRow* stored)
{
    if (stored && !grid.CellEdited(r, 1))
        return ValueAt(*stored, 0);
    return TextToStore(grid.TextMatrix(r, 1));
}

bool SaveTexts(FlexGrid& grid)
{
    const QHash<qint64, TableRow> stored =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"820\" ORDER BY rowid")), kEntryNoCol);
    const auto storedRow = [&stored](int entry) -> const TableRow* {
        const auto found = stored.constFind(entry);
        return found == stored.constEnd() ? nullptr : &found.value();
    };
    QVector<TableRow> rows;
    if (grid.Rows() > 1)
        rows.append({EntryTextToStore(grid, 1, storedRow(0)), 0});
    for (int r = 2; r < grid.Rows(); ++r) {
        const QVariant text = EntryTextToStore(grid, r, storedRow(r - 1));
        if (!IsBlankStored(text))
            rows.append({text, int(rows.size())});
    }
    for (int entry = int(rows.size()); entry < grid.Rows() - 1; ++entry)
        rows.append({QVariant(), entry});
    return ReplaceRows(QStringLiteral("820"), QStringLiteral("entry_no >= 0 AND entry_no < ?"), {int(rows.size())}, rows);
}

bool SaveNamedAddresses(FlexGrid& grid, int mmc)
{
    const QHash<qint64, TableRow> stored =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(PrintTable(mmc))), kEntryNoCol);
    const int addresses = AddressCount(mmc);
    QVector<TableRow> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int entry = r - grid.FixedRows();
        const auto found = stored.constFind(entry);
        const TableRow* before = found == stored.constEnd() ? nullptr : &found.value();
        TableRow row(ColumnCount(mmc));
        if (before) {
            for (int p = 0; p < row.size(); ++p)
                row[p] = ValueAt(*before, p);
        }
        row[0] = EntryTextToStore(grid, r, before);
        bool blank = IsBlankStored(row[0]);
        for (int a = 0; a < addresses; ++a) {
            const int first = kFirstOctetCol + 4 * a;
            if (!before || grid.CellEdited(r, 2 + a)) {
                const std::optional<QVector<QVariant>> octets = AddressToStore(grid, r, 2 + a);
                if (!octets)
                    return false;
                for (int k = 0; k < 4; ++k)
                    row[first + k] = octets->at(k);
            }
            for (int k = 0; k < 4; ++k)
                blank = blank && (!row[first + k].isValid() || row[first + k].isNull());
        }
        if (mmc == 8202) {
            const std::optional<QVariant> option =
                CodeToStore(grid, r, 3, 0, 0, ValueAt(stored.value(r - grid.FixedRows()), kOptionCol8202));
            if (!option)
                return false;
            row[kOptionCol8202] = *option;
            blank = blank && option->toInt() == 0;  // item 0 is what an unused entry shows
        }
        // A row that holds nothing moves to the end; the first row keeps its place.
        if (blank && r != grid.FixedRows())
            continue;
        row[kEntryNoCol] = int(rows.size());
        rows.append(row);
    }
    for (int entry = int(rows.size()); entry < grid.Rows() - grid.FixedRows(); ++entry) {
        TableRow filler(ColumnCount(mmc));
        filler[kEntryNoCol] = entry;
        if (mmc == 8202)
            filler[kOptionCol8202] = 0;
        rows.append(filler);
    }
    return ReplaceRows(QString::number(mmc), QStringLiteral("entry_no >= 0 AND entry_no < ?"), {int(rows.size())}, rows);
}

// "(" and the label filled to 9, title 1 with the name filled to 23, ")".
QString NamedHeading(PrintTexts& texts, const TableRow& row, int entry)
{
    return FillTo(QStringLiteral("(") + PrintLabel(entry), 9)
        + FillTo(GetTextById(texts.captions, 1) + QStringLiteral(": ") + StoredName(ValueAt(row, 0)), 23)
        + QStringLiteral(")");
}

void PrintTexts820(const QHash<qint64, TableRow>& entries)
{
    QString line;
    for (int e = 0; e < kPrinted820; ++e) {
        const auto found = entries.constFind(e);
        if (found == entries.constEnd())
            continue;
        line += FillTo(PrintLabel(e), 6) + QStringLiteral(": ") + FillTo(StoredName(ValueAt(*found, 0)), 16);
        if ((e + 1) % kPerLine820 == 0) {
            PrintLine(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        PrintLine(line);
}

void PrintAddresses8201(PrintTexts& texts, const QHash<qint64, TableRow>& entries)
{
    const auto item = [&texts](const TableRow& row, int a) {
        return FillTo(GetTextById(texts.captions, a + 1), 11) + QStringLiteral(": ")
            + FillTo(DottedAddress(row, kFirstOctetCol + 4 * (a - 1)), 20);
    };
    for (int e = 0; e < kPrintedNamed; ++e) {
        const auto found = entries.constFind(e);
        if (found == entries.constEnd())
            continue;
        PrintLine(NamedHeading(texts, *found, e));
        for (int a = 1; a <= kAddresses8201; a += 2)
            PrintLine(QStringLiteral(" ") + item(*found, a) + item(*found, a + 1));
        PrintLine(QStringLiteral(" "));
    }
}

void PrintAddresses8202(PrintTexts& texts, const QHash<qint64, TableRow>& entries)
{
    for (int e = 0; e < kPrintedNamed; ++e) {
        const auto found = entries.constFind(e);
        if (found == entries.constEnd())
            continue;
        PrintLine(NamedHeading(texts, *found, e));
        PrintLine(QStringLiteral(" ") + FillTo(GetTextById(texts.captions, 2), 11) + QStringLiteral(": ")
                  + FillTo(DottedAddress(*found, kFirstOctetCol), 25) + FillTo(GetTextById(texts.captions, 3), 8)
                  + QStringLiteral(": ") + CodeText(texts.items, ValueAt(*found, kOptionCol8202), 0));
    }
}

}  // namespace

void LoadEntryList820(FlexGrid& grid, int mmc)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(PrintTable(mmc))), kEntryNoCol);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, r == 1 ? GetLangText(kTextFirstEntry) : GetLangText(kTextEntry) + QString::number(r - 1));
        const auto found = entries.constFind(r - 1);
        if (mmc == 8202 && grid.Cols() > 3)
            grid.SetTextMatrix(r, 3, GetTextById(gLoadItemRs, 0));
        if (found == entries.constEnd())
            continue;
        grid.SetTextMatrix(r, 1, StoredText(ValueAt(*found, 0)));
        if (mmc == 820)
            continue;
        for (int a = 0; a < AddressCount(mmc) && 2 + a < grid.Cols(); ++a)
            grid.SetTextMatrix(r, 2 + a, DottedAddress(*found, kFirstOctetCol + 4 * a));
        if (mmc == 8202 && grid.Cols() > 3)
            grid.SetTextMatrix(r, 3, CodeText(gLoadItemRs, ValueAt(*found, kOptionCol8202), 0));
    }
}

bool SaveEntryList820(FlexGrid& grid, int mmc)
{
    // A sheet left as loaded writes nothing: its entries keep their numbers and values.
    if (!grid.AnyEdited())
        return true;
    return mmc == 820 ? SaveTexts(grid) : SaveNamedAddresses(grid, mmc);
}

void PrintEntryList820(PrintTexts& texts, Recordset& rows, int mmc)
{
    (void)rows;
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(PrintTable(mmc))), kEntryNoCol);
    switch (mmc) {
    case 820: PrintTexts820(entries); break;
    case 8201: PrintAddresses8201(texts, entries); break;
    default: PrintAddresses8202(texts, entries); break;
    }
}

}  // namespace tlm

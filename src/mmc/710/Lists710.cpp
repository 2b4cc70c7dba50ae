// The numbered lists of the range and its single record:
//  - 710: a tenant's codes of at most 10 bytes with two numbers; a changed row without a
//    code removes its entry;
//  - 713 and 7131: a tenant's entries of a number and two texts;
//  - 715: a tenant's messages, rows without a message showing the default text of their
//    number;
//  - 717: one record of three values, one a grid row;
//  - 719: the system's numbered texts.
// Grid row r shows entry r - 1. A save writes the entries of the rows the user changed, each
// in place under its own number, a cell left as loaded keeping its stored value; the rows
// left as loaded, those past its rows and the other tenant's stay.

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
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kUnsetByte = 255;

bool SmallKinds()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A trimmed stored text as its column holds it (columns: those of the rows' table); "" for
// Null or blank.
QString TextAt(const Recordset& rows, int column, const StoredColumns& columns)
{
    return TrimmedStoredText(rows.ValueRef(column), columns.Width(column));
}

// A value of 717 as the sheet and the print line show it: a code kept as typed text as it
// stands (leading zeros and all), a number as its digits; "" for one that reads as no number
// and for a number beyond the value's byte.
QString CodeText717(const QVariant& value)
{
    if (!NumberFromValue(value))
        return {};
    return value.typeId() == QMetaType::QString ? TrimBlanks(value.toString()) : StoredNumberText(value, kByteColumn);
}

}  // namespace

// ---- 710 ----------------------------------------------------------------------------------------

namespace {

constexpr int kCodeTable = 710;
constexpr int kCodeBytes = 10;
// Positions of table 710.
constexpr int k710Entry = 0;
constexpr int k710Code = 2;
constexpr int k710First = 3;
constexpr int k710Second = 4;

// The second number is stored one less than shown, except on kinds 17 and 18.
int SecondNumberShift()
{
    return SmallKinds() ? 0 : 1;
}

}  // namespace

void LoadCodeTableSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kCodeTable, tenantIndex), k710Entry);
    const StoredColumns columns(QString::number(kCodeTable));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            QString text;
            if (found != entries.constEnd()) {
                const QVariant stored = ValueAt(*found, c + 1);
                if (c == 1)
                    text = StoredText(stored, columns.Width(c + 1));
                else
                    text = ShownNumber(stored, c == 3 ? SecondNumberShift() : 0);
            }
            grid.SetTextMatrix(r, c, text);
        }
    }
}

bool SaveCodeTableSheet(FlexGrid& grid, int tenantIndex)
{
    const QVector<Record> rows = TableRecords(kCodeTable, tenantIndex);
    const QHash<qint64, Record> before = RecordsByKey(rows, k710Entry);
    const QString where = QStringLiteral("tenant_no = ? AND entry_no = ?");
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = r - 1;
        EntryWrite write{where, {tenantIndex, entry}, std::nullopt};
        if (TrimBlanks(grid.TextMatrix(r, 1)).isEmpty()) {
            // A changed row without a code is no entry: its rows go.
            cleared.insert(entry);
            writes.append(write);
            continue;
        }
        const Record* stored = RecordOf(before, entry);
        const QVariant code =
            CellToStore(grid, r, 1, stored, k710Code, [&] { return TextToStore(grid.TextMatrix(r, 1), kCodeBytes); });
        const std::optional<QVariant> first = CellToStore(grid, r, 2, stored, k710First, [&] {
            return NumberToStore(grid, r, 2, 0, kUnsetByte - 1, 0, kUnsetByte);
        });
        if (!first)
            return false;
        const int shift = SecondNumberShift();
        const std::optional<QVariant> second = CellToStore(grid, r, 3, stored, k710Second, [&] {
            return NumberToStore(grid, r, 3, shift, kUnsetByte - 1 + shift, shift, kUnsetByte);
        });
        if (!second)
            return false;
        added = added || !stored;
        write.row = Record{entry, tenantIndex, code, *first, *second};
        writes.append(write);
    }
    if (ClearsEveryRow(rows, k710Entry, cleared, added)) {
        // The tenant's list never stays empty: one entry without a code.
        writes.append(EntryWrite{where, {tenantIndex, 0}, Record{0, tenantIndex, QVariant(), kUnsetByte, kUnsetByte}});
    }
    return WriteEntries(QString::number(kCodeTable), writes);
}

void PrintCodeTables(PrintTexts& texts)
{
    const QString label1 = GetTextById(texts.captions, 1) + QStringLiteral(" : ");
    const QString label2 = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
    const QString label3 = GetTextById(texts.captions, 3) + QStringLiteral(" : ");
    const StoredColumns columns(QString::number(kCodeTable));
    ForEachPrintedEntry(kCodeTable, true, k710Entry, [&](Recordset& rows, qint64 entry) {
        PrintLine(QStringLiteral("(") + FillTo(QString::number(entry + 1), 4) + QStringLiteral(") ")
                  + FillTo(label1 + TextAt(rows, k710Code, columns), 25)
                  + FillTo(label2 + ShownNumber(rows.Value(k710First)), 15) + label3
                  + ShownNumber(rows.Value(k710Second), 1));
    });
}

void PreviewCodeTable(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        QString line = PreviewRowTag(p.Cell(r, 0));
        for (int c = 1; c < p.grid.Cols(); ++c)
            line += FillTo(p.Cell(0, c) + QStringLiteral(": ") + p.Cell(r, c), c == 1 ? 30 : 18);
        p.Out(line);
    }
}

// ---- 713, 7131 ----------------------------------------------------------------------------------

namespace {

// Positions of tables 713 and 7131 (the keys are read and written by their names).
constexpr int kListEntry = 0;
constexpr int kListNumber = 2;
constexpr int kListFirstText = 3;
constexpr int kListSecondText = 4;

int EntryTextBytes()
{
    return gCountryId == 13 ? 30 : 14;
}

}  // namespace

void LoadEntryListSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(mmc, tenantIndex), kListEntry);
    const StoredColumns columns(QString::number(mmc));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            QString text;
            if (found != entries.constEnd()) {
                const QVariant stored = ValueAt(*found, c + 1);
                text = c == 1 ? ShownNumber(stored) : StoredText(stored, columns.Width(c + 1));
                if (text.trimmed() == QLatin1String("255"))
                    text.clear();
            }
            grid.SetTextMatrix(r, c, text);
        }
    }
}

bool SaveEntryListSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, Record> before = RecordsByKey(TableRecords(mmc, tenantIndex), kListEntry);
    QVector<EntryWrite> writes;
    const int bytes = EntryTextBytes();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const std::optional<int> entry = EntryToStore(grid, r, 0);
        if (!entry)
            return false;
        const Record* stored = RecordOf(before, *entry);
        const std::optional<QVariant> number = CellToStore(grid, r, 1, stored, kListNumber, [&] {
            return NumberToStore(grid, r, 1, 0, kUnsetByte - 1, 0, kUnsetByte);
        });
        if (!number)
            return false;
        const auto text = [&](int c) {
            return CellToStore(grid, r, c, stored, c + 1, [&] {
                return QVariant(c < grid.Cols() ? CutToByteLength(TrimBlanks(grid.TextMatrix(r, c)), bytes) : QString());
            });
        };
        writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND entry_no = ?"), {tenantIndex, *entry},
                                 Record{*entry, tenantIndex, *number, text(2), text(3)}});
    }
    return WriteEntries(QString::number(mmc), writes);
}

void PrintEntryLists(int mmc)
{
    const StoredColumns columns(QString::number(mmc));
    ForEachPrintedEntry(mmc, false, kListEntry, [&](Recordset& rows, qint64 entry) {
        PrintLine(QStringLiteral("(") + FillTo(QString::number(entry + 1), 3) + QStringLiteral(")")
                  + FillTo(QStringLiteral("D:") + ShownNumber(rows.Value(kListNumber)), 6)
                  + FillTo(QStringLiteral("I:") + TextAt(rows, kListFirstText, columns), 33) + QStringLiteral("A:")
                  + TextAt(rows, kListSecondText, columns));
    });
}

void PreviewEntryList(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(PreviewRowTag(p.Cell(r, 0)) + p.Cell(0, 1) + QStringLiteral(": ") + p.Cell(r, 1));
        for (int c = 2; c < p.grid.Cols(); ++c)
            p.Out(Blanks(7) + p.Cell(0, c) + QStringLiteral(": ") + p.Cell(r, c));
    }
}

// ---- 715 ----------------------------------------------------------------------------------------

namespace {

constexpr int kMessages = 715;
constexpr int kMessageBytes = 16;
// Positions of table 715.
constexpr int kMessageNumber = 1;
constexpr int kMessageText = 2;

// A printed message or text number: not Null and not 255.
std::optional<qint64> PrintedNumber(const Recordset& rows, int column)
{
    const std::optional<qint64> number = NumberAt(rows, column);
    if (!number || *number == kUnsetByte)
        return std::nullopt;
    return number;
}

// The printed entries of rows from the one it stands on: "(" + the number + 1 filled to 2 +
// ") " + the text filled to textWidth, three a line (gPrintI counting); rows whose number is
// unset are passed over.
void PrintNumberedEntries(Recordset& rows, int numberColumn, int textColumn, int textWidth)
{
    const StoredColumns columns(rows.TableName());
    QString line;
    for (; !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> number = PrintedNumber(rows, numberColumn);
        if (!number)
            continue;
        AddPrintEntry(line,
                      QStringLiteral("(") + FillTo(QString::number(*number + 1), 2) + QStringLiteral(") ")
                          + FillTo(TextAt(rows, textColumn, columns), textWidth),
                      3);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace

void LoadMessageTextSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> messages = RecordsByKey(TableRecords(kMessages, tenantIndex), kMessageNumber);
    const StoredColumns columns(QString::number(kMessages));
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = messages.constFind(r - 1);
        const QString text = found != messages.constEnd() ? TrimmedStoredText(ValueAt(*found, kMessageText), columns.Width(kMessageText))
                                                          : GetDefaultText(gLoadDefaultRs, r, 1, 1, false);
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, text);
    }
}

bool SaveMessageTextSheet(FlexGrid& grid, int tenantIndex)
{
    QVector<EntryWrite> writes;
    for (int r = 1; r < grid.Rows() && grid.Cols() > 1; ++r) {
        // A message as loaded (its text or the default of its number) keeps its row, or its
        // lack of one.
        if (!grid.CellEdited(r, 1))
            continue;
        const QString text = TrimBlanks(grid.TextMatrix(r, 1));
        writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND msg_no = ?"), {tenantIndex, r - 1},
                                 Record{tenantIndex, r - 1, CutToByteLength(text, kMessageBytes)}});
    }
    return WriteEntries(QString::number(kMessages), writes);
}

void PrintMessages()
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenTenantRows(kMessages, t, QStringLiteral("msg_no"));
        if (!TenantBlockHeading(rows, t, false))
            continue;
        gPrintI = 1;
        PrintNumberedEntries(rows, kMessageNumber, kMessageText, 20);
    }
}

void PreviewNumberedTexts(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ") + FillTo(p.Cell(r, 1), 24),
                     3);
    }
    p.Flush();
}

// ---- 717 ----------------------------------------------------------------------------------------

namespace {

constexpr int kSingleRecord = 717;

// Whether the third value is shown: country 0 from data version 304.
bool ThirdValueShown()
{
    return gCountryId == 0 && gDbVersion >= 304;
}

}  // namespace

void LoadSingleRecordSheet(FlexGrid& grid)
{
    const QVector<Record> records = TableRecords(kSingleRecord);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString text = records.isEmpty() ? QString() : CodeText717(ValueAt(records.front(), r - 1));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, text);
    }
    if (!ThirdValueShown() && grid.Rows() > 3) {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(3, 0);
    }
}

bool SaveSingleRecordSheet(FlexGrid& grid)
{
    if (grid.Cols() < 2)
        return true;
    const QVector<Record> records = TableRecords(kSingleRecord);
    const Record* stored = records.isEmpty() ? nullptr : &records.front();
    bool edited = false;
    Record record;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        edited = edited || grid.CellEdited(r, 1);
        record.append(CellToStore(grid, r, 1, stored, r - 1, [&] {
            const QString text = TrimBlanks(grid.TextMatrix(r, 1));
            return text.isEmpty() ? QVariant() : QVariant(text);
        }));
    }
    // The record as loaded stays as it is.
    if (!edited)
        return true;
    return ReplaceRows(QString::number(kSingleRecord), QString(), {}, {record}, RowColumns::ByName);
}

void PrintSingleRecord(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    const QString m1 = GetTextById(texts.captions, 1);
    const QString value0 = CodeText717(rows.Value(0));
    const QString value1 = CodeText717(rows.Value(1));
    PrintLine(GetTextById(texts.captions, 2) + QStringLiteral(" ") + m1 + QStringLiteral(" : ") + FillTo(value0, 9)
              + GetTextById(texts.captions, 3) + QStringLiteral(" ") + m1 + QStringLiteral(" : ") + value1);
}

void PreviewSingleRecord(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    if (p.grid.Rows() < 3 || p.grid.Cols() < 2)
        return;
    p.Out(p.Cell(1, 0) + QStringLiteral(": ") + p.Cell(1, 1) + Blanks(7) + p.Cell(2, 0) + QStringLiteral(": ")
          + p.Cell(2, 1) + Blanks(7));
}

// ---- 719 ----------------------------------------------------------------------------------------

namespace {

constexpr int kNumberedTexts = 719;
// The width of the text column.
constexpr int kNumberedTextBytes = 16;
// Positions of table 719.
constexpr int kTextNumber = 0;
constexpr int kTextSpare = 1;
constexpr int kTextValue = 2;

}  // namespace

void LoadNumberedTextSheet(FlexGrid& grid)
{
    const QHash<qint64, Record> texts = RecordsByKey(TableRecords(kNumberedTexts), kTextNumber);
    const StoredColumns columns(QString::number(kNumberedTexts));
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimmedStoredText(StoredAt(texts, r - 1, kTextValue), columns.Width(kTextValue)));
    }
}

bool SaveNumberedTextSheet(FlexGrid& grid)
{
    const QHash<qint64, Record> stored = RecordsByKey(TableRecords(kNumberedTexts), kTextNumber);
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows() && grid.Cols() > 1; ++r) {
        if (!grid.CellEdited(r, 1))
            continue;
        const std::optional<int> number = EntryToStore(grid, r, 0, kUnsetByte - 1);
        if (!number)
            return false;
        // The column the sheet doesn't show keeps what the row held.
        writes.append(EntryWrite{QStringLiteral("text_no = ?"), {*number},
                                 Record{*number, StoredAt(stored, *number, kTextSpare),
                                        TextToStore(grid.TextMatrix(r, 1), kNumberedTextBytes)}});
    }
    return WriteEntries(QString::number(kNumberedTexts), writes);
}

void PrintNumberedTexts()
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(kNumberedTexts)
                                                + QStringLiteral(" ORDER BY text_no"));
    PrintNumberedEntries(rows, kTextNumber, kTextValue, 19);
}

}  // namespace tlm

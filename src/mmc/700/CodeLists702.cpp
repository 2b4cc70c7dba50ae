// 702 and 703: numbered code lists. Grid row r shows entry r - 2 (two header rows: the group
// headings over columns 2 and 8, then the column headings): its code (at most 12 bytes) and
// twelve coded settings in two groups of six, stored as their item ids. A save writes the
// entries of the rows the user changed, each under its own number: a row whose code was
// cleared removes its entry, a cell left as loaded keeps its stored value, and the entries
// of rows left as loaded, or past the sheet's rows, stay as they are.

#include "mmc/700/Sheets700.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kCodeBytes = 12;
constexpr int kFirstSetting = 2;
constexpr int kSecondGroup = 8;
constexpr int kLastSetting = 13;
constexpr int kGroupSize = 6;

// The entry a grid row shows: rows from 2 on show entries from 0 on.
int EntryOfRow(int row)
{
    return row - 2;
}

// The last table column the grid shows a setting of.
int LastSettingColumn(const FlexGrid& grid)
{
    return std::min(grid.Cols() - 1, kLastSetting);
}

}  // namespace

void LoadCodeListSheet(FlexGrid& grid, int mmc)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(mmc), 0);
    const StoredColumns columns(QString::number(mmc));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = entries.constFind(EntryOfRow(r));
        if (found == entries.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimmedStoredText(ValueAt(*found, 1), columns.Width(1)));
        for (int c = kFirstSetting; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(*found, c), 0));
    }
}

bool SaveCodeListSheet(FlexGrid& grid, int mmc)
{
    const QVector<Record> rows = TableRecords(mmc);
    const QHash<qint64, Record> before = RecordsByKey(rows, 0);
    const int lastColumn = LastSettingColumn(grid);
    // Every edited row is turned into its entry before the first write, so a refused cell
    // leaves the table as it was.
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    for (int r = std::max(grid.FixedRows(), 2); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = EntryOfRow(r);
        const Record* stored = RecordOf(before, entry);
        EntryWrite write{QStringLiteral("entry_no = ?"), {entry}, std::nullopt};
        if (TrimBlanks(grid.TextMatrix(r, 1)).isEmpty()) {
            // A changed row without a code is no entry: its rows go.
            cleared.insert(entry);
            writes.append(write);
            continue;
        }
        const QVariant code = CellToStore(grid, r, 1, stored, 1, [&] { return TextToStore(grid.TextMatrix(r, 1), kCodeBytes); });
        Record values{entry, code};
        for (int c = kFirstSetting; c <= lastColumn; ++c) {
            // A setting of a new entry left blank stores 0.
            const std::optional<QVariant> value = !stored && !grid.CellEdited(r, c)
                                                      ? std::optional<QVariant>(0)
                                                      : CodeToStore(grid, r, c, 0, 0, StoredAt(before, entry, c));
            if (!value)
                return false;
            values.append(*value);
        }
        added = added || !stored;
        write.row = values;
        writes.append(write);
    }
    if (ClearsEveryRow(rows, 0, cleared, added)) {
        // The table never stays empty: one entry without a code.
        Record placeholder{0, QVariant()};
        for (int c = kFirstSetting; c <= lastColumn; ++c)
            placeholder.append(0);
        writes.append(EntryWrite{QStringLiteral("entry_no = ?"), {0}, placeholder});
    }
    return WriteEntries(QString::number(mmc), writes);
}

void PrintCodeLists(PrintTexts& texts, int mmc)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(mmc)
                                                + QStringLiteral(" ORDER BY entry_no"));
    rows.MoveLast();
    rows.MoveFirst();
    const bool secondLine = gSystemKind <= 16 || gSystemKind >= 30;
    const StoredColumns columns(QString::number(mmc));
    // The six settings of a group: "B:" .. "G:" and the item text of each, filled to 7.
    const auto group = [&texts, &rows](int first) {
        QString fields;
        for (int k = 0; k < kGroupSize; ++k) {
            const QChar letter(QLatin1Char(char('B' + k)));
            fields += FillTo(QString(letter) + QStringLiteral(":") + CodeText(texts.items, rows.Value(first + k), 0), 7);
        }
        return fields;
    };
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString code = TrimmedStoredText(rows.ValueRef(1), columns.Width(1));
        if (code.isEmpty())
            continue;
        PrintLine(QStringLiteral("(") + FillTo(QString::number(rows.Int(0) + 1), 3) + QStringLiteral(") ")
                  + FillTo(code, 13) + QStringLiteral(": ") + TenantTag(0) + group(kFirstSetting));
        if (secondLine)
            PrintLine(QString(21, QLatin1Char(' ')) + TenantTag(1) + group(kSecondGroup));
    }
}

void PreviewCodeLists(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    const int lastColumn = std::min(p.grid.Cols() - 1, kLastSetting);
    const auto group = [&p, lastColumn](int r, int first) {
        QString line = QStringLiteral("  ") + p.Cell(0, first) + QStringLiteral(" ==> ");
        for (int c = first; c < first + kGroupSize && c <= lastColumn; ++c)
            line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 10);
        return line;
    };
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 13)
              + QStringLiteral(") "));
        p.Out(group(r, kFirstSetting));
        p.Out(group(r, kSecondGroup));
    }
}

}  // namespace tlm

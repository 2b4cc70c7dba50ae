// 702 and 703: numbered code lists. Grid row r shows entry r - 2 (two header rows: the group
// headings over columns 2 and 8, then the column headings): its code (at most 12 bytes) and
// twelve coded settings in two groups of six, stored as their item ids. A save numbers the
// filled rows afresh from entry 0, in grid order; entries past the sheet's rows stay.

#include "mmc/700/Sheets700.h"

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
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = entries.constFind(EntryOfRow(r));
        if (found == entries.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimBlanks(StoredText(ValueAt(*found, 1))));
        for (int c = kFirstSetting; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(*found, c), 0));
    }
}

bool SaveCodeListSheet(FlexGrid& grid, int mmc)
{
    const QHash<qint64, Record> before = RecordsByKey(TableRecords(mmc), 0);
    const int lastColumn = LastSettingColumn(grid);
    QVector<Record> entries;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant code = TextToStore(grid.TextMatrix(r, 1), kCodeBytes);
        if (!code.isValid())
            continue;
        Record entry{int(entries.size()), code};
        for (int c = kFirstSetting; c <= lastColumn; ++c) {
            const std::optional<QVariant> value = CodeToStore(grid, r, c, 0, 0, StoredAt(before, EntryOfRow(r), c));
            if (!value)
                return false;
            entry.append(*value);
        }
        entries.append(entry);
    }
    if (entries.isEmpty()) {
        // The table never stays empty: one entry without a code.
        Record placeholder{0, QVariant()};
        for (int c = kFirstSetting; c <= lastColumn; ++c)
            placeholder.append(0);
        entries.append(placeholder);
    }
    const int shown = std::max(0, grid.Rows() - std::max(grid.FixedRows(), 2));
    return ReplaceRows(QString::number(mmc), QStringLiteral("entry_no >= 0 AND entry_no < ?"),
                       {std::max(shown, int(entries.size()))}, entries, RowColumns::ByName);
}

void PrintCodeLists(PrintTexts& texts, int mmc)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(mmc)
                                                + QStringLiteral(" ORDER BY entry_no"));
    rows.MoveLast();
    rows.MoveFirst();
    const bool secondLine = gSystemKind <= 16 || gSystemKind >= 30;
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
        const QString code = TrimBlanks(StoredText(rows.Value(1)));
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

// 704: the keypad characters. Grid row k (from 1) is the key of table column k (keys 0-9,
// then * and #), grid column c the character position c - 1 (char_no); a cell shows the
// item text of the stored character code, code 0 being no character. A save writes the row
// of each position with a changed character; the other positions, and those past its
// columns, stay.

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

constexpr int kKeys = 12;
constexpr int kPrintedPositions = 3;
constexpr int kBlockWidth = 10;

// The label of key k (1-12): its digit, then * and #.
QString KeyLabel(int k)
{
    if (k == 11)
        return QStringLiteral("*");
    if (k == 12)
        return QStringLiteral("#");
    return QString::number(k - 1);
}

// The table column of grid row r: 1 for the first data row; 0 outside the keys.
int KeyOfRow(const FlexGrid& grid, int r)
{
    const int k = r - grid.FixedRows() + 1;
    return k >= 1 && k <= kKeys ? k : 0;
}

}  // namespace

void LoadKeypadSheet(FlexGrid& grid)
{
    const QString none = GetTextById(gLoadItemRs, 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int k = KeyOfRow(grid, r);
        grid.SetTextMatrix(r, 0, k > 0 ? KeyLabel(k) : QString::number(r - grid.FixedRows()));
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, none);
    }
    const QHash<qint64, Record> positions = RecordsByKey(TableRecords(704), 0);
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const auto found = positions.constFind(c - 1);
        if (found == positions.constEnd())
            continue;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const int k = KeyOfRow(grid, r);
            if (k > 0 && !IsUnsetCode(ValueAt(*found, k)))
                grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, ValueAt(*found, k), 0));
        }
    }
}

bool SaveKeypadSheet(FlexGrid& grid)
{
    const QHash<qint64, Record> before = RecordsByKey(TableRecords(704), 0);
    QVector<EntryWrite> writes;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const qint64 position = c - 1;
        const int lastRow = std::min(grid.Rows(), grid.FixedRows() + kKeys);
        bool edited = false;
        for (int r = grid.FixedRows(); r < lastRow && !edited; ++r)
            edited = grid.CellEdited(r, c);
        // A position whose characters are as loaded keeps its row, or its lack of one.
        if (!edited)
            continue;
        const Record* stored = RecordOf(before, position);
        Record row{position};
        for (int k = 1; k <= kKeys; ++k) {
            const int r = grid.FixedRows() + k - 1;
            const QVariant storedCode = StoredAt(before, position, k);
            if (r >= grid.Rows()) {
                // A key the sheet has no row for keeps its character.
                row.append(storedCode);
                continue;
            }
            // A key of a new position left as loaded shows no character: code 0.
            const std::optional<QVariant> code = !stored && !grid.CellEdited(r, c)
                                                     ? std::optional<QVariant>(0)
                                                     : CodeToStore(grid, r, c, 0, 0, storedCode);
            if (!code)
                return false;
            row.append(*code);
        }
        writes.append(EntryWrite{QStringLiteral("char_no = ?"), {position}, row});
    }
    return WriteEntries(QStringLiteral("704"), writes);
}

void PrintKeypad(PrintTexts& texts, Recordset& rows)
{
    const QHash<qint64, Record> positions = [&rows] {
        QVector<Record> records;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            Record record(rows.FieldCount());
            for (int i = 0; i < rows.FieldCount(); ++i)
                record[i] = rows.Value(i);
            records.append(record);
        }
        return RecordsByKey(records, 0);
    }();
    for (int p = 0; p < kPrintedPositions; ++p) {
        const auto found = positions.constFind(p);
        QString line = QString(QLatin1Char(char('X' + p))) + QStringLiteral(" : ");
        for (int k = 1; k <= kKeys; ++k) {
            const QVariant code = found != positions.constEnd() ? ValueAt(*found, k) : QVariant();
            line += FillTo(QStringLiteral("(") + KeyLabel(k) + QStringLiteral(") ") + CodeText(texts.items, code, 0),
                           kBlockWidth);
            if (k == 6) {
                PrintLine(line);
                line = QStringLiteral("    ");
            }
        }
        PrintLine(line);
    }
}

void PreviewKeypad(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        QString line = QStringLiteral("(") + p.Cell(0, c) + QStringLiteral(") ");
        int count = 1;
        for (int r = p.FirstRow(); r < p.EndRow(); ++r, ++count) {
            line += FillTo(p.Cell(r, 0) + QStringLiteral(": ") + p.Cell(r, c), kBlockWidth);
            if (count % 6 == 0) {
                p.Out(line);
                line = QStringLiteral("    ");
            }
        }
    }
}

}  // namespace tlm

// Code pairs (816): one row of table 816; group_choice (0 first combo entry, 1 second), then
// per sheet row r a byte at position r holding the code of column 2 in its low four bits and
// that of column 3 in its high four bits (255 unset, and stored for the hidden rows).

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tlm {

namespace {

constexpr int kUnset = 255;
constexpr int kLastCode = 15;
constexpr int kRowsPerBlock = 5;
constexpr int kFirstBlock = 3;
constexpr int kHiddenRows[] = {4, 5, 10};

bool IsHiddenRow(int r)
{
    for (int hidden : kHiddenRows)
        if (r == hidden)
            return true;
    return false;
}

void SelectGroupEntry(frmChild& sheet, int index)
{
    if (!sheet.cboGroup || sheet.cboGroup->count() <= index)
        return;
    const QSignalBlocker quiet(sheet.cboGroup);
    sheet.cboGroup->setCurrentIndex(index);
}

QString DefaultOf(int row, int col)
{
    return GetDefaultText(gLoadDefaultRs, row, col, 0, false);
}

// A code cell's four bits: the item id of its text (0-15); a blank cell keeps the bits of
// a stored byte, else 0. Nothing for a text that is no item text (reported).
std::optional<int> Nibble(FlexGrid& grid, int row, int col, const std::optional<qint64>& stored, int shift)
{
    const std::optional<int> id = CodedCellId(grid, row, col, 0, kLastCode);
    if (!id)
        return std::nullopt;
    if (*id != kBlankCodedCell)
        return *id;
    return stored ? int((*stored >> shift) & 0x0F) : 0;
}

// The group entry the loader selects for the stored record: the second when there is none.
int LoadedChoice(const KeptRow* record)
{
    if (!record)
        return 1;
    const std::optional<qint64> choice = NumberFromValue(ValueAt(record->values, 0));
    return !choice || *choice == 0 || *choice == kUnset ? 0 : 1;
}

}  // namespace

void LoadCodePairSheet816(frmChild& sheet)
{
    FlexGrid& grid = *sheet.grdForm;
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"816\" ORDER BY rowid"));
    const TableRow stored = rows.isEmpty() ? TableRow() : rows.first();
    if (rows.isEmpty()) {
        SelectGroupEntry(sheet, 1);
    } else {
        const std::optional<qint64> choice = NumberFromValue(ValueAt(stored, 0));
        SelectGroupEntry(sheet, !choice || *choice == 0 || *choice == kUnset ? 0 : 1);
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(kFirstBlock + (r - 1) / kRowsPerBlock));
        grid.SetTextMatrix(r, 1, QString::number((r - 1) % kRowsPerBlock));
        const std::optional<qint64> v = NumberFromValue(ValueAt(stored, r));
        if (!v || *v == kUnset) {
            grid.SetTextMatrix(r, 2, DefaultOf(r, 2));
            grid.SetTextMatrix(r, 3, DefaultOf(r, 3));
        } else {
            grid.SetTextMatrix(r, 2, GetTextById(gLoadItemRs, int(*v & 0x0F)));
            grid.SetTextMatrix(r, 3, GetTextById(gLoadItemRs, int((*v >> 4) & 0x0F)));
        }
    }
    grid.SetRowHeightMin(0);
    for (int hidden : kHiddenRows)
        if (hidden < grid.Rows())
            grid.SetRowHeight(hidden, 0);
}

bool SaveCodePairSheet816(frmChild& sheet)
{
    // Only what the user changed is written: the group choice when another entry is chosen
    // than the one the stored value selects, and the byte of a row whose cells were edited;
    // every other value stays as it is stored (hidden rows included).
    FlexGrid& grid = *sheet.grdForm;
    const QString table = QStringLiteral("816");
    const QVector<KeptRow> records = ReadKeptRows(table);
    const KeptRow* record = records.isEmpty() ? nullptr : &records.first();
    const int chosen = sheet.cboGroup && sheet.cboGroup->currentIndex() == 1 ? 1 : 0;
    bool changed = chosen != LoadedChoice(record);
    TableRow row{changed || !record ? QVariant(chosen) : KeptValue(record, 0)};
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant before = KeptValue(record, r);
        if (grid.RowHeight(r) == 0 || IsHiddenRow(r) || !grid.RowEdited(r)) {
            row.append(record ? before : QVariant(kUnset));
            continue;
        }
        std::optional<qint64> byte = NumberFromValue(before);
        if (byte && *byte == kUnset)
            byte.reset();
        const std::optional<int> low = Nibble(grid, r, 2, byte, 0);
        const std::optional<int> high = low ? Nibble(grid, r, 3, byte, 4) : std::nullopt;
        if (!low || !high)
            return false;
        // Codes 15 and 15 would pack into the unset mark: the pair is refused, not stored
        // as a row the load shows as its defaults.
        if (*high * 16 + *low == kUnset) {
            // A position repeats in every block: the row is named by both.
            const QString label = TrimBlanks(grid.TextMatrix(0, 0)) + QLatin1Char(' ') + TrimBlanks(grid.TextMatrix(r, 0))
                + QStringLiteral(", ") + TrimBlanks(grid.TextMatrix(0, 1)) + QLatin1Char(' ')
                + TrimBlanks(grid.TextMatrix(r, 1));
            ReportUnstorableCellOfRow(grid, r, grid.CellEdited(r, 3) ? 3 : 2, label);
            return false;
        }
        row.append(*high * 16 + *low);
        changed = true;
    }
    if (!changed)
        return true;
    return PutKeptRow(table, record, row);
}

}  // namespace tlm

// "Out" and "In" lists (8321): the group index is the direction (in_out); grid row r is the
// entry of table number r - 1 with two texts, five numbers and a coded value. A save
// replaces the records of the direction's table numbers its rows show.

#include "mmc/8300/Sheets8300.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>

namespace tlm {

namespace {

constexpr int kColumns = 10;
constexpr int kCodeColumn = 9;
constexpr int kTextWidth = 8;
constexpr int kLastNumber = 254;
constexpr int kUnsetNumber = 255;
constexpr int kIn = 1;

QHash<qint64, TableRow> EntriesOfDirection(int direction)
{
    const QVector<TableRow> rows =
        ReadTableRows(QStringLiteral("SELECT * FROM \"8321\" WHERE in_out = ? ORDER BY rowid"), {direction});
    return RecordsByKey(rows, 0);
}

}  // namespace

void LoadListSheet8321(FlexGrid& grid, int groupIndex)
{
    const QHash<qint64, TableRow> entries = EntriesOfDirection(groupIndex);
    if (grid.Cols() < 9)
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            grid.SetTextMatrix(r, 8, GetTextById(gLoadItemRs, 0));
            continue;
        }
        const TableRow& record = found.value();
        for (int p = 2; p <= 3; ++p)
            grid.SetTextMatrix(r, p - 1, StoredText(ValueAt(record, p)).trimmed());
        for (int p = 4; p <= 8; ++p) {
            const QVariant v = ValueAt(record, p);
            grid.SetTextMatrix(r, p - 1, ByteNumberText(v, QString()));
        }
        const QVariant code = ValueAt(record, kCodeColumn);
        grid.SetTextMatrix(r, 8, GetTextById(gLoadItemRs, StoredByteNumber(code).value_or(0)));
    }
    for (int c = 5; c <= 8; ++c)
        grid.SetColWidth(c, groupIndex == kIn ? 0 : 1100);
    if (groupIndex != kIn)
        grid.SetColWidth(6, 0);
}

bool SaveListSheet8321(FlexGrid& grid, int groupIndex)
{
    if (grid.Cols() < 9)
        return true;
    // The direction's records of the table numbers the rows show, in table order: a row the
    // user edited is put over the record of its table number (or added), every other record
    // is written back as it is stored, so that it is kept.
    const QVector<TableRow> stored =
        ReadTableRows(QStringLiteral("SELECT * FROM \"8321\" WHERE in_out = ? AND table_no >= ? AND table_no <= ? ORDER BY rowid"),
                      {groupIndex, grid.FixedRows() - 1, grid.Rows() - 2});
    QVector<TableRow> records = stored;
    QHash<qint64, int> placeOf;
    for (int i = 0; i < stored.size(); ++i) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(stored.at(i), 0));
        if (key && !placeOf.contains(*key))
            placeOf.insert(*key, i);
    }
    bool edited = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // an entry left as loaded keeps its record, or stays without one
        edited = true;
        const int tableNo = r - 1;
        const auto place = placeOf.constFind(tableNo);
        const bool found = place != placeOf.constEnd();
        TableRow record = found ? stored.at(*place) : TableRow(kColumns);
        record.resize(std::max<int>(kColumns, int(record.size())));
        record[0] = tableNo;
        record[1] = groupIndex;
        for (int p = 2; p <= 3; ++p) {
            if (KeepsStored(grid, r, p - 1, found))
                continue;
            const QString text = TrimBlanks(grid.TextMatrix(r, p - 1));
            record[p] = text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, kTextWidth));
        }
        for (int p = 4; p <= 8; ++p) {
            if (KeepsStored(grid, r, p - 1, found))
                continue;
            const std::optional<QVariant> number = NumberToStore(grid, r, p - 1, 0, kLastNumber, kUnsetNumber);
            if (!number)
                return false;
            record[p] = *number;
        }
        const std::optional<QVariant> code = CodeOfCell(grid, r, 8, 0, 0, ValueAt(record, kCodeColumn), -1, found);
        if (!code)
            return false;
        record[kCodeColumn] = *code;
        if (found)
            records[*place] = record;
        else
            records.append(record);
    }
    if (!edited)
        return true;
    return ReplaceRows(QStringLiteral("8321"), QStringLiteral("in_out = ? AND table_no >= ? AND table_no <= ?"),
                       {groupIndex, grid.FixedRows() - 1, grid.Rows() - 2}, records);
}

}  // namespace tlm

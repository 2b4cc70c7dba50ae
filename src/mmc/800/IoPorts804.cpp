// 804: the I/O ports, one row per port (ioport from 0 in grid row ioport + 1) with eight
// settings. Columns 1, 2, 4 and 7 are item codes and columns 3 and 5 numbers shown as item
// texts, each column's item ids being its value plus the column's offset; columns 6 and 8
// are plain numbers. An unset value shows the cell's default text. Saving writes the ports
// the user changed, each into its own record: an emptied cell stores its default when that
// is a number (300 in column 8 of a port used for "SMDR"), else the column's unset value.

#include "mmc/800/Sheets800.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kColumns = 9;         // ioport and the eight settings
constexpr int kValue8 = 8;          // the 16-bit setting
constexpr int kUnsetValue8 = -32768;
const QString kSmdr = QStringLiteral("SMDR");

// The item id of value 0 of column j, and the last id the column takes; -1: a plain number.
struct ColumnCodes {
    int offset;
    int last;
};
constexpr ColumnCodes kCodes[kColumns] = {{-1, -1}, {0, 39}, {40, 42}, {43, 54}, {55, 58}, {59, 69}, {-1, -1}, {70, 254},
                                          {-1, -1}};

bool IsUnset(const QVariant& value, int j)
{
    // A number beyond its column (16 bits for value 8, a byte for the others) reads as unset.
    const std::optional<qint64> number = NumberFromValue(value);
    return !number || *number == (j == kValue8 ? kUnsetValue8 : 255) || !(j == kValue8 ? kWordColumn : kByteColumn).Holds(*number);
}

// The item id of a stored code of coded column j: -1 (no text) for a code beyond the
// column's own ids, which the cell shows blank and a save keeps as stored.
int ColumnItemId(const QVariant& value, int j)
{
    const std::optional<int> id = ItemIdOfCode(value, kCodes[j].offset);
    return id && *id <= kCodes[j].last ? *id : -1;
}

// What a plain number cell of column j stores; nothing (after telling the user) for a text
// that is no number the column can hold.
std::optional<QVariant> NumberToStore(FlexGrid& grid, int r, int j, const QString& text)
{
    const std::int32_t value = CellWholeNumber(text);
    const bool fits = j == kValue8 ? value > kUnsetValue8 && value <= 32767 : value >= 0 && value <= 254;
    if (!TypedNumber(text) || !fits) {
        ReportUnstorableCell(grid, r, j);
        return std::nullopt;
    }
    return QVariant(value);
}

}  // namespace

void LoadIoPortSheet(FlexGrid& grid)
{
    const QHash<qint64, TableRow> ports = RecordsByKey(TableRecords(804), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r == grid.Rows() - 1 ? r + 2 : r + 1));
        const auto found = ports.constFind(r - 1);
        for (int j = grid.FixedCols(); j < grid.Cols() && j < kColumns; ++j) {
            const QVariant v = found == ports.constEnd() ? QVariant() : ValueAt(*found, j);
            QString text;
            if (IsUnset(v, j))
                text = GetDefaultText(gLoadDefaultRs, j, 1, r, true);
            else if (kCodes[j].offset < 0)
                text = QString::number(*NumberFromValue(v));
            else
                text = GetTextById(gLoadItemRs, ColumnItemId(v, j));
            grid.SetTextMatrix(r, j, text);
        }
    }
}

bool SaveIoPortSheet(FlexGrid& grid)
{
    // Only the ports the user changed are written, each into its own record; a cell left as
    // loaded keeps its stored value, and the ports the sheet doesn't list stay as they are.
    const QString table = QStringLiteral("804");
    const QVector<KeptRow> records = ReadKeptRows(table);
    const QHash<qint64, const KeptRow*> byPort = KeptRowsByKey(records, 0);
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const KeptRow* record = byPort.value(r - 1);
        TableRow row(kColumns);
        row[0] = record ? ValueAt(record->values, 0) : QVariant(r - 1);
        for (int j = 1; j < kColumns; ++j)
            row[j] = record ? ValueAt(record->values, j) : QVariant(j == kValue8 ? kUnsetValue8 : 255);
        const bool smdr = TrimBlanks(grid.TextMatrix(r, 1)) == kSmdr;
        for (int j = grid.FixedCols(); j < grid.Cols() && j < kColumns; ++j) {
            if (!grid.CellEdited(r, j))
                continue;
            const QString text = TrimBlanks(grid.TextMatrix(r, j));
            if (text.isEmpty()) {
                row[j] = j == kValue8 ? kUnsetValue8 : 255;
                if (j == kValue8 && smdr) {
                    row[j] = 300;
                    continue;
                }
                // The default text of the cell, when it is a number the column holds.
                const QString fallback = TrimBlanks(GetDefaultText(gSaveDefaultRs, j, 1, r, true));
                const std::int32_t value = CellWholeNumber(fallback);
                const bool fits = j == kValue8 ? value > kUnsetValue8 && value <= 32767 : value >= 0 && value <= 254;
                if (TypedNumber(fallback) && fits)
                    row[j] = value;
                continue;
            }
            if (kCodes[j].offset < 0) {
                const std::optional<QVariant> value = NumberToStore(grid, r, j, text);
                if (!value)
                    return false;
                row[j] = *value;
                continue;
            }
            const std::optional<int> id = CodedCellId(grid, r, j, kCodes[j].offset, kCodes[j].last);
            if (!id)
                return false;
            row[j] = *id - kCodes[j].offset;
        }
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintIoPorts(PrintTexts& texts, Recordset& rows)
{
    const auto t = [&texts](int n) { return GetTextById(texts.captions, n); };
    const auto label = [&t](int n) { return t(n) + QStringLiteral(" ") + t(n + 9); };
    const auto number = [](const QVariant& v, const QString& unset) {
        return ByteNumberText(v, unset);
    };
    const QHash<qint64, int> positions = [&rows] {
        QHash<qint64, int> found;
        int position = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext(), ++position) {
            if (const std::optional<qint64> port = NumberFromValue(rows.Value(0)); port && !found.contains(*port))
                found.insert(*port, position);
        }
        return found;
    }();
    // The item text of coded column j: an unset code prints the text of code 0, except in
    // column 2, whose list has no text of its own for it (nothing is printed); a code beyond
    // the column's own ids prints nothing.
    const auto code = [&texts, &rows](int j) {
        const QVariant v = rows.Value(j);
        if (IsUnsetCode(v))
            return j == 2 ? QString() : CodeText(texts.items, v, kCodes[j].offset);
        return GetTextById(texts.items, ColumnItemId(v, j));
    };
    for (int i = 0; i <= 4; ++i) {
        if (!positions.contains(i))
            continue;
        rows.SetAbsolutePosition(positions.value(i));
        PrintLine(QStringLiteral("(") + label(0) + QStringLiteral(": ") + QString::number(i + 1) + QStringLiteral("   ")
                  + label(1) + QStringLiteral(": ") + code(1) + QStringLiteral(")"));
        PrintLine(QStringLiteral(" ") + FillTo(label(2), 10) + QStringLiteral(": ")
                  + FillTo(code(2), 10) + FillTo(label(3), 12) + QStringLiteral(": ")
                  + number(rows.Value(3), QStringLiteral("8")) + QStringLiteral("     ") + FillTo(label(4), 13)
                  + QStringLiteral(": ") + code(4));
        PrintLine(QStringLiteral(" ") + FillTo(label(5), 10) + QStringLiteral(": ")
                  + FillTo(number(rows.Value(5), QStringLiteral("1")), 10) + FillTo(label(6), 12) + QStringLiteral(": ")
                  + FillTo(number(rows.Value(6), QString()), 6) + FillTo(label(7), 13) + QStringLiteral(": ")
                  + code(7));
        const QVariant v8 = rows.Value(8);
        PrintLine(QStringLiteral(" ") + label(8) + QStringLiteral(": ")
                  + (IsUnset(v8, kValue8) ? QString() : QString::number(*NumberFromValue(v8))));
    }
}

}  // namespace tlm

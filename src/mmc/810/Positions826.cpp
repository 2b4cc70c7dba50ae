// Card positions (826): entry e (grid row e + 1) holds a cabinet and a slot, stored from 0,
// or "SELF" (255). An entry without a row shows the default position of its row: three
// slots a cabinet over cabinets 1-3, "SELF" past them. A save writes the entries the user
// changed; the others (and entries past the sheet) stay.

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

const QString kSelf = QStringLiteral("SELF");
constexpr int kUnset = 255;
constexpr int kCabinets = 3;
constexpr int kSlotsPerDefault = 3;

// A position cell: 255 for a blank cell or "SELF", the number - 1 for a number 1-255;
// anything else is refused (reported).
std::optional<QVariant> PositionToStore(FlexGrid& grid, int row, int col)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty() || text.compare(kSelf, Qt::CaseInsensitive) == 0)
        return QVariant(kUnset);
    const std::optional<QVariant> number = LeadingNumberToStore(grid, row, col, 1, kUnset, QVariant());
    if (!number)
        return std::nullopt;
    return QVariant(number->toLongLong() - 1);
}

}  // namespace

void LoadCardPositionSheet826(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"826\" ORDER BY rowid")), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        QString cabinet = kSelf;
        QString slot = kSelf;
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd()) {
            const int defaultCabinet = (r - 1) / kSlotsPerDefault + 1;
            if (defaultCabinet <= kCabinets) {
                cabinet = QString::number(defaultCabinet);
                slot = QString::number((r - 1) % kSlotsPerDefault + 1);
            }
        } else if (const auto [c, s] = std::pair(StoredByteNumber(ValueAt(*found, 1)), StoredByteNumber(ValueAt(*found, 2)));
                   c && s) {
            // A position stores its number - 1; one beyond its byte reads as unset (SELF).
            cabinet = QString::number(*c + 1);
            slot = QString::number(*s + 1);
        }
        if (grid.Cols() > 2) {
            grid.SetTextMatrix(r, 1, cabinet);
            grid.SetTextMatrix(r, 2, slot);
        }
    }
}

bool SaveCardPositionSheet826(FlexGrid& grid)
{
    // Only the entries the user changed are written, each into its own record; a cell left
    // as loaded keeps its stored value (a new entry takes both cells).
    const QString table = QStringLiteral("826");
    const QVector<KeptRow> records = ReadKeptRows(table);
    const QHash<qint64, const KeptRow*> byEntry = KeptRowsByKey(records, 0);
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const KeptRow* record = byEntry.value(r - 1);
        TableRow row = record ? record->values : TableRow{r - 1, QVariant(), QVariant()};
        row.resize(std::max<int>(row.size(), 3));
        for (int c = 1; c <= 2; ++c) {
            if (record && !grid.CellEdited(r, c))
                continue;
            const std::optional<QVariant> position = PositionToStore(grid, r, c);
            if (!position)
                return false;
            row[c] = *position;
        }
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintCardPositions826(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"826\" ORDER BY entry_no, rowid"));
    const QString label = GetTextById(texts.captions, 0);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)))
            continue;
        QString cabinet = kSelf;
        QString slot = kSelf;
        const std::optional<int> c = StoredByteNumber(rows.Value(1));
        const std::optional<int> s = StoredByteNumber(rows.Value(2));
        if (c && s) {
            cabinet = QString::number(*c + 1);
            slot = (*s < 9 ? QStringLiteral("0") : QString()) + QString::number(*s + 1);
        }
        PrintLine(label + QString::number(*NumberAt(rows, 0) + 1) + QStringLiteral(" : ") + GetLangText(227) + cabinet
                  + QStringLiteral("-") + GetLangText(228) + slot);
    }
}

}  // namespace tlm

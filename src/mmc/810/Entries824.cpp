// Port entries (824): entry e belongs to port base + e + 1 of the system kind; the sheet
// shows the port's station number in the tenant beside the entry's name (8 bytes), code,
// wait length, value and, from data version 2.09 on kinds 30 and above, its display code.
// A save writes the entries the user changed, each into its own record (entries the sheet
// doesn't show stay); station numbers are never written.

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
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

constexpr int kTextNoNumber = 10000;
constexpr int kNameBytes = 8;
constexpr int kLastNumber = 254;
constexpr int kCodeCol = 3;
constexpr int kDisplayCol = 6;

int BasePort()
{
    const int k = gSystemKind;
    if (k >= 1 && k <= 4)
        return 471;
    if (k >= 5 && k <= 8)
        return 1167;
    if (k >= 9 && k <= 16)
        return 360;
    if (k >= 30 && k <= 33)
        return 903;
    if (k >= 34 && k <= 37)
        return 1783;
    return 0;
}

bool WritesDisplayCode()
{
    return gDbVersion >= 209 && gSystemKind >= 30;
}

QString NumberOrBlank(const QVariant& v)
{
    return ByteNumberText(v, QString());
}

}  // namespace

void LoadPortEntrySheet824(FlexGrid& grid, int tenantIndex)
{
    // The display code is stored from data version 2.09 on kinds 30 and above only: the
    // column is not shown (nor typed into) where a save would drop it.
    if (grid.Cols() > kDisplayCol && !WritesDisplayCode())
        grid.SetColWidth(kDisplayCol, 0);
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"824\" ORDER BY rowid")), 0);
    const int base = BasePort();
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const QString number = GetStationNumber(std::uint8_t(tenantIndex == 1 ? 1 : 0), std::int16_t(base + r));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, number.isEmpty() ? GetLangText(kTextNoNumber) : number);
        const auto found = entries.constFind(r - 1);
        const QString name = found == entries.constEnd() ? QString() : ShownStoredText(ValueAt(*found, 1), kNameBytes);
        if (name.isEmpty()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, name);
        for (int c = 3; c < grid.Cols(); ++c) {
            const QVariant v = ValueAt(*found, c - 1);
            if (c == kCodeCol || c == kDisplayCol)
                grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, v, 0));
            else
                grid.SetTextMatrix(r, c, ByteNumberText(v, QStringLiteral("0")));
        }
    }
}

bool SavePortEntrySheet824(FlexGrid& grid)
{
    // Only the entries the user changed are written, each into its own record: a cell left
    // as loaded keeps its stored value. An entry without a record gets one of its cells.
    const QString table = QStringLiteral("824");
    const QVector<KeptRow> records = ReadKeptRows(table);
    const QHash<qint64, const KeptRow*> byEntry = KeptRowsByKey(records, 0);
    const bool display = WritesDisplayCode();
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = r - 1;
        const KeptRow* record = byEntry.value(entry);
        const auto turn = [&](int c) { return !record || grid.CellEdited(r, c); };
        TableRow row = record ? record->values : TableRow{entry, QVariant(), QVariant(), QVariant(), QVariant()};
        row.resize(std::max<int>(row.size(), display ? 6 : 5));
        if (turn(2)) {
            const QString name = TrimBlanks(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 2)), kNameBytes));
            row[1] = name.isEmpty() ? QVariant() : QVariant(name);
        }
        if (turn(kCodeCol)) {
            const std::optional<QVariant> code = CodeOrUnsetToStore(grid, r, kCodeCol, 0, KeptValue(record, 2));
            if (!code)
                return false;
            row[2] = *code;
        }
        for (int c = 4; c <= 5; ++c) {
            if (!turn(c))
                continue;
            const std::optional<QVariant> number = LeadingNumberToStore(grid, r, c, 0, kLastNumber, 0);
            if (!number)
                return false;
            row[c - 1] = *number;
        }
        if (display && turn(kDisplayCol)) {
            const std::optional<QVariant> shown = CodeToStore(grid, r, kDisplayCol, 0, 1, KeptValue(record, 5));
            if (!shown)
                return false;
            row[5] = *shown;
        }
        if (!record && !display)
            row.resize(5);
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintPortEntries824(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"824\" ORDER BY entry_no, rowid"));
    const auto title = [&texts](int k) { return GetTextById(texts.captions, k) + QStringLiteral(" : "); };
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)))
            continue;
        PrintLine(QStringLiteral("(") + AlignRight(QString::number(*NumberAt(rows, 0) + 1), 2) + QStringLiteral(") ")
                  + FillTo(title(2) + TrimmedStoredText(rows.ValueRef(1), kNameBytes), 20)
                  + FillTo(title(3) + CodeText(texts.items, rows.Value(2), 0), 16)
                  + FillTo(title(4) + NumberOrBlank(rows.Value(3)), 18) + title(5) + NumberOrBlank(rows.Value(4)));
    }
}

}  // namespace tlm

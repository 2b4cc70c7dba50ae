// Port entries (824): entry e belongs to port base + e + 1 of the system kind; the sheet
// shows the port's station number in the tenant beside the entry's name (8 bytes), code,
// wait length, value and, from data version 2.09 on kinds 30 and above, its display code.
// A save writes one row per sheet row, blank or not (entries past the sheet stay); station
// numbers are never written.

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
    return IsUnsetCode(v) ? QString() : QString::number(*NumberFromValue(v));
}

}  // namespace

void LoadPortEntrySheet824(FlexGrid& grid, int tenantIndex)
{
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
        if (found == entries.constEnd() || StoredText(ValueAt(*found, 1)).isEmpty()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, ValueAt(*found, 1).toString());
        for (int c = 3; c < grid.Cols(); ++c) {
            const QVariant v = ValueAt(*found, c - 1);
            if (c == kCodeCol || c == kDisplayCol)
                grid.SetTextMatrix(r, c, CodeText(gLoadItemRs, v, 0));
            else
                grid.SetTextMatrix(r, c, IsUnsetCode(v) ? QStringLiteral("0") : QString::number(*NumberFromValue(v)));
        }
    }
}

bool SavePortEntrySheet824(FlexGrid& grid)
{
    const QHash<qint64, TableRow> stored =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"824\" ORDER BY rowid")), 0);
    const bool display = WritesDisplayCode();
    QVector<TableRow> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        const int entry = r - 1;
        const TableRow old = stored.value(entry);
        const QString name = TrimBlanks(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 2)), kNameBytes));
        const std::optional<QVariant> code = CodeOrUnsetToStore(grid, r, kCodeCol, 0, ValueAt(old, 2));
        const std::optional<QVariant> wait = code ? LeadingNumberToStore(grid, r, 4, 0, kLastNumber, 0) : std::nullopt;
        const std::optional<QVariant> value = wait ? LeadingNumberToStore(grid, r, 5, 0, kLastNumber, 0) : std::nullopt;
        if (!value)
            return false;
        TableRow row{entry, name.isEmpty() ? QVariant() : QVariant(name), *code, *wait, *value};
        if (display) {
            const std::optional<QVariant> shown = CodeToStore(grid, r, kDisplayCol, 0, 1, ValueAt(old, 5));
            if (!shown)
                return false;
            row.append(*shown);
        }
        rows.append(row);
    }
    return ReplaceRows(QStringLiteral("824"), QStringLiteral("entry_no >= 0 AND entry_no < ?"), {int(rows.size())}, rows, RowColumns::ByName);
}

void PrintPortEntries824(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"824\" ORDER BY entry_no, rowid"));
    const auto title = [&texts](int k) { return GetTextById(texts.captions, k) + QStringLiteral(" : "); };
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)))
            continue;
        PrintLine(QStringLiteral("(") + AlignRight(QString::number(*NumberAt(rows, 0) + 1), 2) + QStringLiteral(") ")
                  + FillTo(title(2) + TrimBlanks(StoredText(rows.Value(1))), 20)
                  + FillTo(title(3) + CodeText(texts.items, rows.Value(2), 0), 16)
                  + FillTo(title(4) + NumberOrBlank(rows.Value(3)), 18) + title(5) + NumberOrBlank(rows.Value(4)));
    }
}

}  // namespace tlm

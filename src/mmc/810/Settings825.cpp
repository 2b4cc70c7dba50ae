// Settings and network operators (825): one record. Below data version 2.20 the sheet shows
// rows 1-5 in column 1 (three codes, a station, a text); from 2.20 on rows 1-23 in column 2,
// rows 6-23 holding six network operator entries of a code, a station and a text each.
// Stations are ports of table 724 shown as their number in the sheet's tenant (-32768
// none); every coded row uses the item list of 825.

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

constexpr int kLongLayoutVersion = 220;
constexpr int kShortColumns = 5;
constexpr int kLongColumns = 24;
constexpr int kNoPort = -32768;
constexpr int kTextBytes = 16;

enum class Kind { Code, Station, Text };

struct Cell {
    Kind kind;
    int position;  // in table 825
};

bool LongLayout()
{
    return gDbVersion >= kLongLayoutVersion;
}

int ValueCol()
{
    return LongLayout() ? 2 : 1;
}

// What grid row r holds: rows 1-5 the basic values; from row 6 on, network operator entry
// k (1-6) in rows 3 + 3k (code), 4 + 3k (station), 5 + 3k (text); rows past 23 count as text
// rows without a column.
Cell CellOfRow(int r)
{
    switch (r) {
    case 1: return {Kind::Code, 0};
    case 2: return {Kind::Code, 1};
    case 3: return {Kind::Station, 2};
    case 4: return {Kind::Text, 3};
    case 5: return {Kind::Code, 4};
    default: break;
    }
    if (r > 23 || r < 1)
        return {Kind::Text, -1};
    const int k = r / 3 - 1;
    switch (r % 3) {
    case 0: return {Kind::Code, 17 + k};
    case 1: return {Kind::Station, 4 + 2 * k};
    default: return {Kind::Text, 5 + 2 * k};
    }
}

int LastRow(const FlexGrid& grid)
{
    return LongLayout() ? grid.Rows() - 1 : std::min(grid.Rows() - 1, kShortColumns);
}

// The code a blank coded row shows and stores: 1 in row 1, 0 in the others.
int BlankCode(int r)
{
    return r == 1 ? 1 : 0;
}

QString ItemTextOrBlankCode(Recordset& items, const QVariant& v, int r)
{
    // A code beyond its byte reads as an unset one.
    const std::optional<int> code = StoredByteNumber(v);
    return GetTextById(items, code ? *code : BlankCode(r));
}

}  // namespace

void LoadOperatorSheet825(FlexGrid& grid, int tenantIndex)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"825\" ORDER BY rowid"));
    const int valueCol = ValueCol();
    if (grid.Rows() > grid.FixedRows() && valueCol > 0) {
        grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, valueCol - 1);
        grid.SetFillStyle(1);
        grid.SetCellAlignment(1);
    }
    if (grid.Cols() <= valueCol)
        return;
    const TableRow stored = rows.isEmpty() ? TableRow() : rows.first();
    const std::uint8_t tenant = tenantIndex == 1 ? 1 : 0;
    const StoredColumns columns(QStringLiteral("825"));
    for (int r = grid.FixedRows(); r <= LastRow(grid); ++r) {
        const Cell cell = CellOfRow(r);
        const QVariant v = cell.position < 0 ? QVariant() : ValueAt(stored, cell.position);
        QString text;
        switch (cell.kind) {
        case Kind::Code: text = ItemTextOrBlankCode(gLoadItemRs, v, r); break;
        case Kind::Station:
            // A port beyond the 16-bit range names no station: the cell stays blank.
            if (const std::optional<qint64> port = NumberFromValue(v);
                !IsUnsetPort(v) && port && *port >= -32768 && *port <= 32767)
                text = GetStationNumber(tenant, std::int16_t(*port));
            break;
        case Kind::Text: text = TrimmedStoredText(v, columns.Width(cell.position)); break;
        }
        grid.SetTextMatrix(r, valueCol, text);
    }
}

bool SaveOperatorSheet825(FlexGrid& grid, int tenantIndex)
{
    // A sheet left as loaded writes nothing; an edited one writes its edited cells into the
    // first row, the other values staying as they are stored.
    if (!grid.AnyEdited())
        return true;
    const QString table = QStringLiteral("825");
    const QVector<KeptRow> rows = ReadKeptRows(table);
    const KeptRow* kept = rows.isEmpty() ? nullptr : &rows.first();
    const TableRow stored = kept ? kept->values : TableRow();
    const bool longLayout = LongLayout();
    const int valueCol = ValueCol();
    const int tenant = tenantIndex == 1 ? 1 : 0;
    const QHash<QString, qint64> ports = StationPortsByNumber(tenant);
    // Positions the sheet has no row for: no code, no station, blank text.
    TableRow record(longLayout ? kLongColumns : kShortColumns);
    for (int p = 0; p < record.size(); ++p) {
        const bool station = p == 2 || (p >= 6 && p <= 16 && p % 2 == 0);
        const bool text = p == 3 || (p >= 7 && p <= 17 && p % 2 == 1);
        if (station)
            record[p] = kNoPort;
        else if (text && longLayout)
            record[p] = QString();
        else if (p == 0)
            record[p] = 1;
        else if (p != 5 && !text)
            record[p] = 0;
    }
    if (kept) {
        for (int p = 0; p < record.size(); ++p)
            record[p] = ValueAt(stored, p);
    }
    for (int r = grid.FixedRows(); r <= LastRow(grid); ++r) {
        const Cell cell = CellOfRow(r);
        if (cell.position < 0 || cell.position >= record.size() || (kept && !grid.CellEdited(r, valueCol)))
            continue;
        const QVariant old = ValueAt(stored, cell.position);
        switch (cell.kind) {
        case Kind::Code: {
            const std::optional<QVariant> code = CodeToStore(grid, r, valueCol, 0, BlankCode(r), old);
            if (!code)
                return false;
            record[cell.position] = *code;
            break;
        }
        case Kind::Station:
            record[cell.position] = StationPortToStore(grid.TextMatrix(r, valueCol), tenant, old, ports);
            break;
        case Kind::Text: {
            const QString text = TrimBlanks(CutToByteLength(TrimBlanks(grid.TextMatrix(r, valueCol)), kTextBytes));
            record[cell.position] = text.isEmpty() && !longLayout ? QVariant() : QVariant(text);
            break;
        }
        }
    }
    return PutKeptRow(table, kept, record);
}

void PrintOperatorSettings825(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    (void)rows;
    const QVector<TableRow> records = ReadTableRows(QStringLiteral("SELECT * FROM \"825\" ORDER BY rowid"));
    if (records.isEmpty())
        return;
    const TableRow& record = records.first();
    // Caption n names grid row n - 1: the short layout holds one caption a row from id 2 on;
    // the long layout two (group, then name) after its three column titles, so the name of
    // row r is id 2r + 2.
    const bool longLayout = LongLayout();
    const auto caption = [&texts, longLayout](int n, int width) {
        return FillTo(GetTextById(texts.captions, longLayout ? 2 * n : n), width) + QStringLiteral(": ");
    };
    const auto item = [&texts, &record](int p) { return CodeText(texts.items, ValueAt(record, p), 0); };
    const QVariant port = ValueAt(record, 2);
    const QString number = IsUnsetPort(port) ? QString() : TenantOneNumber(plan, *NumberFromValue(port));
    PrintLine(caption(2, 23) + FillTo(item(0), 9) + caption(3, 21) + item(1));
    PrintLine(caption(4, 23) + FillTo(number, 9) + caption(5, 21) + TrimmedStoredText(ValueAt(record, 3), StoredColumns(QStringLiteral("825")).Width(3)));
    PrintLine(caption(6, 23) + item(4));
}

}  // namespace tlm

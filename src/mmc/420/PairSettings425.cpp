// MMC 425, 4251 and 430: the coded settings of the digital trunk ports. 425 (device 24)
// and 4251 (device 32) show a row an even port p of the tenant's ports of the device, its
// number and that of p + 1, then the settings of p + 1's record (the column defaults when it
// has none), and save the row into the records of both; 430 (device 30) shows a row a port.
//
//               425                   4251                 430
//   codes       3-6: item code + 0,   3-5: + 0, 0, 10      2-5: + 0, 5, 10, 15;
//               2, 9, 19                                   24: + 25
//   values      7-22 as stored        6-21                 6-22 (6 shown as stored)
//   value + 1   23                    -                    23
//   4-bit codes 24, 25: + 30, 40      22, 23: + 20, 30     25, 26: + 30, 40
//   CLIR flag   26: + 60, from 304    -                    27: + 60, from 304
//
// "UNKNOWN" saves the 4-bit code 0, "EXTEN" (425, 430) or "EXTERN" (4251) 6. A blank cell saves
// 255 (the CLIR flag 0); a blank code cell whose stored code has no item text keeps it. A text
// that is no item of its column, or a number the column can't hold, is refused before any
// write. Only edited cells are converted: a cell left as loaded keeps its stored value, even
// one its column could not take when typed.

#include "mmc/420/Trunks420.h"

#include "mmc/400/TrunkSheets.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

namespace tlm {

namespace {

constexpr int kUnsetCode = 255;
constexpr int kClirVersion = 304;
constexpr int kNoNumber = 10000;
constexpr int kClirOffset = 60;

// A code column: item id = code + offset, ids offset..last; unsetId the item an unset code
// prints.
struct CodeColumn {
    int col;
    int offset;
    int last;
    int unsetId;
};

// What tells the sheets apart. Table column = sheet column - shift for the codes, values and
// 4-bit codes; the CLIR flag follows the 4-bit codes.
struct PairSheet {
    int mmc;
    int device;
    bool pairs;      // a row a pair (else a row a port)
    int shift;
    std::array<CodeColumn, 5> codes;
    int codeCount;
    int firstValue;  // sheet columns firstValue..lastValue show plain numbers
    int lastValue;
    bool rawFirst;   // the first value is shown as stored, 255 included
    int plusOne;     // the column that shows its value + 1; -1 for none
    int low;         // the 4-bit code columns low and low + 1
    int lowOffset;
    int lowUnsetId;
    int highOffset;
    int highUnsetId;
    const char* extern6;
    int clir;        // the CLIR flag column; -1 for none
    bool keepUnsetNibbles;  // unset 4-bit codes shown as defaults and saved unchanged stay unset
    int tenColumn;   // the value column whose unset value prints "10"
    int secondTitle; // title of column c: texts c and c + secondTitle; 0: 2c and 2c + 1, as the
                     // layouts of 425 and 430 head their columns
    int indent;
    int smallKindsLast;  // the last column printed on kinds 17 and 18
};

const PairSheet kSheet425{425, 24, true, 2, {{{3, 0, 1, 0}, {4, 2, 8, 5}, {5, 9, 18, 10}, {6, 19, 29, 24}, {}}}, 4,
                          7, 22, false, 23, 24, 30, 32, 40, 41, "EXTEN", 26, true, 7, 0, 12, 5};
const PairSheet kSheet4251{4251, 32, true, 2, {{{3, 0, 9, 0}, {4, 0, 9, 0}, {5, 10, 19, 15}, {}, {}}}, 3,
                           6, 21, false, -1, 22, 20, 21, 30, 31, "EXTERN", -1, true, 6, 24, 12, 3};
const PairSheet kSheet430{430, 30, false, 1,
                          {{{2, 0, 4, 0}, {3, 5, 9, 6}, {4, 10, 14, 11}, {5, 15, 24, 20}, {24, 25, 29, 26}}}, 5,
                          6, 22, true, 23, 25, 30, 32, 40, 41, "EXTEN", 27, false, 7, 0, 7, 26};

const PairSheet& SheetOf(int mmc)
{
    if (mmc == 430)
        return kSheet430;
    return mmc == 4251 ? kSheet4251 : kSheet425;
}

int ClirTableColumn(const PairSheet& sheet)
{
    return sheet.low - sheet.shift + 1;
}

bool HasClir(const PairSheet& sheet)
{
    return sheet.clir >= 0 && gDbVersion >= kClirVersion;
}

QVariant At(const Recordset& record, int col)
{
    return col < record.FieldCount() ? record.Value(col) : QVariant();
}

QString Item(Recordset& items, qint64 id)
{
    return id < INT16_MIN || id > INT16_MAX ? QString() : GetTextById(items, int(id));
}

QString NumberText(const QVariant& v, int plus = 0)
{
    return ByteNumberText(v, QString(), plus);
}

QString DefaultShown(int col)
{
    const QString text = ColumnDefault(gLoadDefaultRs, col);
    return text == QStringLiteral("255") ? QString() : text;
}

int LastColumn(const PairSheet& sheet)
{
    return sheet.clir >= 0 ? sheet.clir : sheet.low + 1;
}

void ShowRecord(const PairSheet& sheet, FlexGrid& grid, int r, const Recordset* record)
{
    const int cols = std::min(grid.Cols(), LastColumn(sheet) + 1);
    const bool clir = HasClir(sheet) && sheet.clir < cols;
    if (!record) {
        for (int c = grid.FixedCols(); c < cols; ++c)
            grid.SetTextMatrix(r, c, DefaultShown(c));
        if (clir)
            grid.SetTextMatrix(r, sheet.clir, Item(gLoadItemRs, kClirOffset));
        return;
    }
    for (int k = 0; k < sheet.codeCount; ++k) {
        // Shown without an unset test: 255 looks up an item that isn't there.
        const CodeColumn& code = sheet.codes[k];
        const std::optional<qint64> v = NumberFromValue(At(*record, code.col - sheet.shift));
        grid.SetTextMatrix(r, code.col, v ? Item(gLoadItemRs, *v + code.offset) : QString());
    }
    for (int c = sheet.firstValue; c <= sheet.lastValue && c < cols; ++c) {
        const QVariant v = At(*record, c - sheet.shift);
        const bool raw = sheet.rawFirst && c == sheet.firstValue;
        grid.SetTextMatrix(r, c, raw ? StoredNumberText(v, kByteColumn) : NumberText(v));
    }
    if (sheet.plusOne >= 0 && sheet.plusOne < cols)
        grid.SetTextMatrix(r, sheet.plusOne, NumberText(At(*record, sheet.plusOne - sheet.shift), 1));
    const QVariant nibbles = At(*record, sheet.low - sheet.shift);
    if (sheet.low + 1 < cols) {
        if (IsUnsetCode(nibbles)) {
            grid.SetTextMatrix(r, sheet.low, ColumnDefault(gLoadDefaultRs, sheet.low));
            grid.SetTextMatrix(r, sheet.low + 1, ColumnDefault(gLoadDefaultRs, sheet.low + 1));
        } else {
            const qint64 v = *NumberFromValue(nibbles);
            grid.SetTextMatrix(r, sheet.low, Item(gLoadItemRs, (v & 0x0F) + sheet.lowOffset));
            grid.SetTextMatrix(r, sheet.low + 1, Item(gLoadItemRs, ((v >> 4) & 0x0F) + sheet.highOffset));
        }
    }
    if (clir) {
        const QVariant flag = At(*record, ClirTableColumn(sheet));
        grid.SetTextMatrix(r, sheet.clir,
                           Item(gLoadItemRs, (IsUnsetCode(flag) ? 0 : *NumberFromValue(flag)) + kClirOffset));
    }
}

// Widens a shown column that is narrower than the longest item text of ids first..last
// (with a cell's margins); a hidden column stays hidden.
void FitColumnToItems(FlexGrid& grid, int col, int first, int last)
{
    constexpr int kMarginPixels = 12;
    if (col < 0 || col >= grid.Cols() || grid.ColWidth(col) == 0)
        return;
    // The widths of the texts in the font, measured once a run.
    static QHash<QString, int> measured;
    const QFont font = QApplication::font();
    const QString fontKey = font.key() + QLatin1Char('\x1f');
    int widest = 0;
    for (int id = first; id <= last; ++id) {
        const QString text = GetTextById(gLoadItemRs, id);
        auto width = measured.constFind(fontKey + text);
        if (width == measured.cend())
            width = measured.insert(fontKey + text, QFontMetrics(font).horizontalAdvance(text));
        widest = std::max(widest, *width);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    const int twips = int(std::ceil((widest + kMarginPixels) * FlexGrid::TwipsPerInch / dpi));
    if (widest > 0 && twips > grid.ColWidth(col))
        grid.SetColWidth(col, twips);
}

// The code columns are as wide as their longest item text ("LONG HAUL", "INTERNATIONAL").
void FitCodeColumns(const PairSheet& sheet, FlexGrid& grid)
{
    for (int i = 0; i < sheet.codeCount; ++i)
        FitColumnToItems(grid, sheet.codes[i].col, sheet.codes[i].offset, sheet.codes[i].last);
    FitColumnToItems(grid, sheet.low, sheet.lowOffset, sheet.lowOffset + 15);
    FitColumnToItems(grid, sheet.low + 1, sheet.highOffset, sheet.highOffset + 15);
    if (HasClir(sheet))
        FitColumnToItems(grid, sheet.clir, kClirOffset, kClirOffset + 1);
}

void HideColumns(const PairSheet& sheet, FlexGrid& grid)
{
    const auto hide = [&grid](int c) {
        if (c >= 0 && c < grid.Cols())
            grid.SetColWidth(c, 0);
    };
    const int country = gCountryId;
    const int kind = gSystemKind;
    // Before the data version that has the CLIR flag, its column is neither filled nor
    // stored: it takes no value there.
    if (sheet.clir >= 0 && !HasClir(sheet))
        hide(sheet.clir);
    if (sheet.mmc == 430) {
        if (country == 1) {
            for (int c : {24, 25, 26})
                hide(c);
            if (HasClir(sheet))
                hide(27);
        } else {
            hide(21);
            hide(22);
            if (gDbVersion < 206 || country == 0)
                hide(26);
        }
        return;
    }
    if (sheet.mmc == 425) {
        if (country == 1) {
            hide(25);
            if (HasClir(sheet))
                hide(26);
        } else {
            hide(21);
            hide(22);
            if (gDbVersion < 206 || country == 0)
                hide(25);
        }
        return;
    }
    // 4251: column 21 (third from the end) and 23 (the last).
    if (country != 1) {
        hide(21);
        bool showLast = false;
        if (kind >= 1 && kind <= 16)
            showLast = gDbVersion >= 206 && (country == 13 || country == 21 || country == 23);
        else if (kind >= 31)
            showLast = gDbVersion >= 206 && country != 0;
        if (!showLast)
            hide(23);
    } else {
        hide(23);
    }
    if (kind == 17 || kind == 18)
        for (int c = 4; c <= 23; ++c)
            hide(c);
}

// ---- Save ---------------------------------------------------------------------------------

// A code cell: blank 255 (a stored code the sheet could not show stays); an item text of ids
// offset..last its id - offset; anything else refused.
std::optional<int> CodeCell(FlexGrid& grid, int r, const CodeColumn& code, const QVariant& stored)
{
    const std::optional<int> id = CodedCellId(grid, r, code.col, code.offset, code.last);
    if (!id)
        return std::nullopt;
    if (*id != kBlankCodedCell)
        return *id - code.offset;
    const std::optional<qint64> was = NumberFromValue(stored);
    if (!IsUnsetCode(stored) && was && *was >= 0 && *was < kUnsetCode
        && GetTextById(gSaveItemRs, int(*was + code.offset)).isEmpty())
        return int(*was);
    return kUnsetCode;
}

// A number cell: blank 255, else its number - minus, which must lie in 0-254 (0-255 when
// 255 is a value of its own).
std::optional<int> NumberCell(FlexGrid& grid, int r, int c, int minus, bool upTo255 = false)
{
    const QString cell = TrimBlanks(grid.TextMatrix(r, c));
    if (cell.isEmpty())
        return kUnsetCode;
    bool ok = false;
    const int value = cell.toInt(&ok) - minus;
    if (!ok || value < 0 || value > (upTo255 ? kUnsetCode : kUnsetCode - 1)) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return value;
}

// One of the 4-bit codes: "" and "UNKNOWN" 0, the sheet's word for code 6 6, else an item of
// ids offset..offset + 9 (the two columns share texts: each takes only its own ids).
std::optional<int> NibbleCell(const PairSheet& sheet, FlexGrid& grid, int r, int c, int offset)
{
    const QString cell = TrimBlanks(grid.TextMatrix(r, c));
    if (cell.isEmpty() || cell == QStringLiteral("UNKNOWN"))
        return 0;
    if (cell == QLatin1String(sheet.extern6))
        return 6;
    const std::optional<int> id = CodedCellId(grid, r, c, offset, offset + 9);
    if (!id)
        return std::nullopt;
    return *id - offset;
}

// The values the row stores, by table column; nothing when a cell can't be stored. Of a
// stored record (found), a cell left as loaded keeps its stored value as it is, unconverted:
// only the edited cells go through their column's conversion and checks.
std::optional<QVector<QVariant>> RowValues(const PairSheet& sheet, FlexGrid& grid, int r,
                                           const QVector<QVariant>& stored, bool found)
{
    QVector<QVariant> values(stored.size());
    const auto kept = [&](int c) { return found && c < grid.Cols() && !grid.CellEdited(r, c); };
    for (int k = 0; k < sheet.codeCount; ++k) {
        const CodeColumn& code = sheet.codes[k];
        const int i = code.col - sheet.shift;
        if (kept(code.col)) {
            values[i] = stored.value(i);
            continue;
        }
        const std::optional<int> v = CodeCell(grid, r, code, stored.value(i));
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    const int lastNumber = sheet.plusOne >= 0 ? sheet.plusOne : sheet.lastValue;
    for (int c = sheet.firstValue; c <= lastNumber; ++c) {
        if (kept(c)) {
            values[c - sheet.shift] = stored.value(c - sheet.shift);
            continue;
        }
        const std::optional<int> v =
            NumberCell(grid, r, c, c == sheet.plusOne ? 1 : 0, sheet.rawFirst && c == sheet.firstValue);
        if (!v)
            return std::nullopt;
        values[c - sheet.shift] = *v;
    }
    // The 4-bit codes share a byte: left as loaded, both keep it; an edited one is put in
    // with the other's stored half (its shown text when the byte is unset).
    const int high = sheet.low + 1;
    const int i = sheet.low - sheet.shift;
    const QVariant storedPair = stored.value(i);
    if (kept(sheet.low) && kept(high)) {
        values[i] = storedPair;
    } else if (sheet.keepUnsetNibbles && IsUnsetCode(storedPair)
               && TrimBlanks(grid.TextMatrix(r, sheet.low)) == TrimBlanks(ColumnDefault(gSaveDefaultRs, sheet.low))
               && TrimBlanks(grid.TextMatrix(r, high)) == TrimBlanks(ColumnDefault(gSaveDefaultRs, high))) {
        // Unset 4-bit codes show their column defaults: shown unchanged, they stay unset.
        values[i] = kUnsetCode;
    } else {
        const bool storedHalves = found && !IsUnsetCode(storedPair);
        const qint64 pair = storedHalves ? *NumberFromValue(storedPair) : 0;
        const std::optional<int> lowCode = storedHalves && kept(sheet.low)
                                               ? std::optional<int>(int(pair & 0x0F))
                                               : NibbleCell(sheet, grid, r, sheet.low, sheet.lowOffset);
        const std::optional<int> highCode = !lowCode ? std::nullopt
                                            : storedHalves && kept(high)
                                                ? std::optional<int>(int((pair >> 4) & 0x0F))
                                                : NibbleCell(sheet, grid, r, high, sheet.highOffset);
        if (!highCode)
            return std::nullopt;
        values[i] = *highCode * 16 + *lowCode;
    }
    if (HasClir(sheet)) {
        if (kept(sheet.clir)) {
            values[ClirTableColumn(sheet)] = stored.value(ClirTableColumn(sheet));
        } else {
            const QString cell = TrimBlanks(grid.TextMatrix(r, sheet.clir));
            int flag = 0;
            if (!cell.isEmpty()) {
                const std::optional<int> id = CodedCellId(grid, r, sheet.clir, kClirOffset, kClirOffset + 1);
                if (!id)
                    return std::nullopt;
                flag = *id - kClirOffset;
            }
            values[ClirTableColumn(sheet)] = flag;
        }
    }
    return values;
}

// ---- Print file -----------------------------------------------------------------------------

// What an unset value of the value columns prints, by its place after the column that
// prints "10" (430's first value, just before it, prints "23").
QString UnsetValueText(int place)
{
    switch (place) {
    case -1: return QStringLiteral("23");
    case 0: return QStringLiteral("10");
    case 2: return QStringLiteral("20");
    case 3: return QStringLiteral("30");
    case 4: return QStringLiteral("100");
    case 7: return QStringLiteral("40");
    case 8: return QStringLiteral("20");
    case 9: return QStringLiteral("4");
    default: return {};
    }
}

// Item(items, id) with each text looked up once.
QString ItemOf(TextsById& items, qint64 id)
{
    return id < INT16_MIN || id > INT16_MAX ? QString() : items.Of(int(id));
}

// line += the shown value of column c.
void AppendPrintedValue(QString& line, const PairSheet& sheet, TextsById& items, const Recordset& second, int c)
{
    for (int k = 0; k < sheet.codeCount; ++k) {
        const CodeColumn& code = sheet.codes[k];
        if (code.col == c) {
            const QVariant v = At(second, c - sheet.shift);
            line += IsUnsetCode(v) ? items.Of(code.unsetId) : ItemOf(items, *NumberFromValue(v) + code.offset);
            return;
        }
    }
    if (c == sheet.plusOne) {
        if (const std::optional<int> n = StoredByteNumber(At(second, c - sheet.shift)))
            AppendNumber(line, *n + 1);
        return;
    }
    if (c == sheet.low || c == sheet.low + 1) {
        const std::optional<int> number = StoredByteNumber(At(second, sheet.low - sheet.shift));
        const bool low = c == sheet.low;
        if (!number) {
            line += items.Of(low ? sheet.lowUnsetId : sheet.highUnsetId);
            return;
        }
        const qint64 n = *number;
        line += low ? ItemOf(items, (n & 0x0F) + sheet.lowOffset) : ItemOf(items, ((n >> 4) & 0x0F) + sheet.highOffset);
        return;
    }
    if (const std::optional<int> n = StoredByteNumber(At(second, c - sheet.shift)))
        AppendNumber(line, *n);
    else
        line += UnsetValueText(c - sheet.tenColumn);
}

// The title of column c: the texts of its heading, as the sheet shows them.
QString ColumnTitle(const PairSheet& sheet, Recordset& captions, int c)
{
    const int first = sheet.secondTitle == 0 ? 2 * c : c;
    const int second = sheet.secondTitle == 0 ? 2 * c + 1 : c + sheet.secondTitle;
    return TrimBlanks(GetTextById(captions, first) + QStringLiteral(" ") + GetTextById(captions, second));
}

}  // namespace

void LoadPairSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    const PairSheet& sheet = SheetOf(mmc);
    const int tenant = tenantIndex == 0 ? 0 : 1;
    gSql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(QString::number(mmc)));
    Recordset records = gCustomerDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT port_no FROM \"724\" WHERE device = ? AND %1 IS NOT NULL AND trim(%1) <> '' "
                          "ORDER BY rowid")
               .arg(tenant == 0 ? QStringLiteral("tenant1_no") : QStringLiteral("tenant2_no"));
    Recordset list = gCustomerDb.OpenQuery(gSql, {sheet.device});
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    grid.SetRows(grid.FixedRows());
    for (; list.IsOpen() && !list.Eof(); list.MoveNext()) {
        const std::optional<qint64> p = NumberAt(list, 0);
        if (!p || (sheet.pairs && (*p % 2 != 0 || *p + 1 > INT16_MAX)))
            continue;
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(*p));
        grid.SetTextMatrix(r, 1, TrimBlanks(TargetText(*p, tenant)));
        // A pair shows its second port's number and record.
        const qint64 shown = sheet.pairs ? *p + 1 : *p;
        if (sheet.pairs)
            grid.SetTextMatrix(r, 2, TrimBlanks(TargetText(shown, tenant)));
        ShowRecord(sheet, grid, r, FindStationRecord(records, shown) ? &records : nullptr);
    }
    HideColumns(sheet, grid);
    FitCodeColumns(sheet, grid);
}

bool SavePairSettingSheet(FlexGrid& grid, std::int16_t mmc)
{
    const PairSheet& sheet = SheetOf(mmc);
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc));
    if (!table.IsOpen())
        return false;
    // Table columns 1..last; the CLIR flag only from its data version.
    const int last = HasClir(sheet) ? ClirTableColumn(sheet) : sheet.low - sheet.shift;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> p = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
        // A row left as loaded writes nothing.
        if (!p || !grid.RowEdited(r))
            continue;
        // A pair's row shows the record of p + 1 and writes both.
        const qint64 shown = sheet.pairs ? *p + 1 : *p;
        QVector<QVariant> stored(last + 1);
        const bool shownFound = FindStationRecord(table, shown);
        if (shownFound)
            for (int i = 0; i < stored.size() && i < table.FieldCount(); ++i)
                stored[i] = table.Value(i);
        const std::optional<QVector<QVariant>> values = RowValues(sheet, grid, r, stored, shownFound);
        if (!values)
            return false;
        const QVector<qint64> ports = sheet.pairs ? QVector<qint64>{*p, shown} : QVector<qint64>{*p};
        // Table column i shows in grid column i + shift; the 4-bit codes in low and low + 1,
        // and the CLIR flag in its own column.
        const auto columnEdited = [&](int i) {
            if (HasClir(sheet) && i == ClirTableColumn(sheet))
                return grid.CellEdited(r, sheet.clir);
            if (i == sheet.low - sheet.shift)
                return grid.CellEdited(r, sheet.low) || grid.CellEdited(r, sheet.low + 1);
            const int g = i + sheet.shift;
            return g < grid.Cols() && grid.CellEdited(r, g);
        };
        for (qint64 port : ports) {
            // A stored record is edited in the columns of edited cells only; a port without
            // one gets the row's values.
            const bool found = FindStationRecord(table, port);
            if (!EditStationRecord(table, port))
                return false;
            for (int i = 1; i <= last && i < table.FieldCount(); ++i) {
                if (found && !columnEdited(i))
                    continue;
                if (!table.SetValue(i, values->at(i))) {
                    table.CancelUpdate();
                    return false;
                }
            }
            if (!table.Update()) {
                table.CancelUpdate();
                return false;
            }
        }
    }
    return true;
}

void PrintPairSettingSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    const PairSheet& sheet = SheetOf(mmc);
    // The table's rows as "ORDER BY port_no" gives them, from the rows already read.
    const QVector<int> order = RowsInOrderOf(rows, {rows.FieldIndex(QStringLiteral("port_no"))});
    if (order.size() != rows.RecordCount())
        throw PrintStop{};
    const bool small = gSystemKind == 17 || gSystemKind == 18;
    const int lastColumn = small ? sheet.smallKindsLast : sheet.low + 1;
    const int firstColumn = sheet.codes[0].col;
    const QString indent(sheet.indent, QLatin1Char(' '));
    // The column lines' lead is the same for every record: built once.
    QStringList leads;
    for (int c = firstColumn; c <= lastColumn; ++c)
        leads.push_back(indent + FillTo(ColumnTitle(sheet, texts.captions, c), 15) + QStringLiteral(": "));
    TextsById items(texts.items);
    QString line;  // kept from line to line
    const auto printColumns = [&] {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            line.resize(0);
            line += leads.at(c - firstColumn);
            AppendPrintedValue(line, sheet, items, rows, c);
            PrintLine(line);
        }
    };
    if (!sheet.pairs) {
        // 430: a block a record whose port has a tenant-1 number.
        for (const int position : order) {
            rows.SetAbsolutePosition(position);
            const std::optional<qint64> port = NumberAt(rows, 0);
            const QString number = port ? TenantOneNumber(plan, *port) : QString();
            if (number.isEmpty())
                continue;
            StartLine(line);
            AppendStationTag(line, number);
            line += QLatin1Char(' ');
            PrintLine(line);
            printColumns();
        }
        return;
    }
    // Two records at a time; a last record without a partner prints nothing.
    for (qsizetype i = 0; i + 1 < order.size(); i += 2) {
        rows.SetAbsolutePosition(order.at(i));
        const std::optional<qint64> first = NumberAt(rows, 0);
        rows.SetAbsolutePosition(order.at(i + 1));
        const std::optional<qint64> second = NumberAt(rows, 0);
        const QString n1 = first ? TenantOneNumber(plan, *first) : QString();
        if (!n1.isEmpty()) {
            const QString n2 = second ? TenantOneNumber(plan, *second) : QString();
            PrintLine(QStringLiteral("(") + AlignRight(n1, 4) + QStringLiteral(":")
                      + (n2.isEmpty() ? GetLangText(kNoNumber) : AlignRight(n2, 4)) + QStringLiteral(") "));
            printColumns();
        }
    }
}

}  // namespace tlm

// The sheets whose rows are the item_info rows of their MMC (the sheet frame writes one row
// per applicable row: id in column 0, name in column 1): 501 (a tenant's timers, one value
// each), 506 (tones: a type and four times in 50 ms) and 510 (ring cadences: four times in
// 100 ms). A timer, tone or cadence without a stored row shows its item_info default.

#include "mmc/500/Sheets500.h"

#include "mmc/500/EditedRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/DigitsNumber.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/StationRows.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/mduSheet.h"

#include <QHash>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kLockOutTimer = 51;
constexpr int kTextFirst = 8616;
constexpr int kTextSecond = 8617;

// The id a key cell holds: its number when that is whole, else nothing. A text of plain
// digits (what the sheet frame writes there) is read at once.
std::optional<int> KeyOfCell(const FlexGrid& grid, int row)
{
    const QString text = CellText(grid, row, 0);
    if (const std::optional<int> key = DigitsNumber(text))
        return key;
    const double n = CellNumber(text);
    if (n != double(int(n)))
        return {};
    return int(n);
}

// The item_info rows of an MMC in table order.
Recordset OpenItemInfo(int mmc)
{
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ? ORDER BY rowid");
    return gSheetInfoDb.OpenQuery(gSql, {mmc});
}

// The default (column 5) of each id among the applicable item_info rows of the MMC: the
// first applicable row of an id, or with lastWins the last. Worked out once while the
// reference rows and the country, system kind and version stay as they were.
QHash<int, QString> ItemDefaults(int mmc, bool lastWins)
{
    static ReferenceStamp stamp;
    static QHash<qint64, QHash<int, QString>> known;  // by mmc and lastWins
    if (!stamp.Holds())
        known.clear();
    const qint64 key = (qint64(mmc) << 1) | (lastWins ? 1 : 0);
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    QHash<int, QString> defaults;
    Recordset rs = OpenItemInfo(mmc);
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> id = NumberAt(rs, 1);
        if (!id || !CurrentRowApplies(rs))
            continue;
        if (lastWins || !defaults.contains(int(*id)))
            defaults.insert(int(*id), TrimBlanks(rs.Text(5)));
    }
    known.insert(key, defaults);
    return defaults;
}

// The print file lists the item_info rows whose country and system kind characters are
// "1", whatever their version.
bool AppliesToCountryAndKind(const Recordset& rs)
{
    const QString country = TrimBlanks(rs.Text(QStringLiteral("country")));
    const QString system = TrimBlanks(rs.Text(QStringLiteral("System")));
    return gCountryId >= 0 && gCountryId < country.size() && country.at(gCountryId) == QLatin1Char('1')
           && gSystemKind >= 1 && gSystemKind <= system.size() && system.at(gSystemKind - 1) == QLatin1Char('1');
}

// The cadence shape of an MMC: the first time column of the grid, the digits a time takes
// in the default text (after the type digit of a tone), and the time unit's label.
struct CadenceShape {
    int firstTimeCol;
    int digits;
    int typeDigits;
    QString unit;
};

CadenceShape ShapeOf(int mmc)
{
    if (mmc == 506)
        return {3, 3, 1, QStringLiteral("50 msec")};
    return {2, 2, 0, QStringLiteral("100 msec")};
}

// Time k (0-3) of a default text: the number its digits begin with (0 when none).
int DefaultTime(const QString& text, const CadenceShape& shape, int k)
{
    return CellWholeNumber(text.mid(shape.typeDigits + k * shape.digits, shape.digits));
}

}  // namespace

// ---- 501 ------------------------------------------------------------------------------------

void LoadTimerSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<int, QString> defaults = ItemDefaults(501, true);
    const QHash<qint64, QVector<QVariant>> stored =
        QueryRowsByKey(QStringLiteral("SELECT * FROM \"501\" WHERE tenant_no = ? ORDER BY rowid"), {tenantIndex}, 1, 2);
    const StoredColumns columns(QStringLiteral("501"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<int> timer = KeyOfCell(grid, r);
        QString text;
        if (timer) {
            const auto row = stored.constFind(*timer);
            if (row != stored.cend())
                text = columns.NumberText(2, row->at(2));
            if (text.isEmpty())
                text = defaults.value(*timer);
        }
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, text);
        grid.SetRowHeight(r, 350);
    }
}

bool SaveTimerSheet(FlexGrid& grid, int tenantIndex)
{
    EditedRows rows(QStringLiteral("501"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    std::optional<int> lockOut;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<int> timer = KeyOfCell(grid, r);
        if (!timer || *timer < 0 || *timer > 255)
            continue;
        // A timer the user left as it was keeps its record, or its lack of one.
        if (!RowCellsEdited(grid, r, 2, 2))
            continue;
        int value = 1;  // an emptied value
        if (!CellText(grid, r, 2).isEmpty()) {
            const std::optional<int> typed = NumberToStore(grid, r, 2);
            if (!typed)
                return false;
            value = *typed;
        }
        TableRow row = rows.RecordOrBlank(*timer);
        if (row.size() < 4)
            return false;
        if (!rows.Record(*timer)) {
            row[0] = tenantIndex;
            row[1] = *timer;
            row[3] = 255;
        }
        row[2] = value;
        rows.Put(*timer, row);
        if (*timer == kLockOutTimer && !lockOut && value != 255)
            lockOut = value;
    }
    // The timers the sheet doesn't list (another country, kind or version) stay.
    if (!rows.Write())
        return false;
    if (lockOut) {
        const int limit = *lockOut;
        AfterSaveCommit([limit] { gLockOutLimit = limit; });
    }
    return true;
}

void PrintTimers(Recordset& rows)
{
    Recordset timers = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ? ORDER BY rowid"),
                                 {501});
    // The stored values by tenant and timer (the first row of each wins).
    const StoredColumns columns(QStringLiteral("501"));
    QHash<qint64, QString> values;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(rows, 0);
        const std::optional<qint64> timer = NumberAt(rows, 1);
        if (tenant && timer && !values.contains(*tenant * 65536 + *timer))
            values.insert(*tenant * 65536 + *timer, columns.NumberText(2, rows.Value(2)));
    }
    for (int t = 0; t <= 1; ++t) {
        PrintLine(SpacedTenantTag(t));
        QString line = QStringLiteral(" ");
        int pair = 1;
        for (timers.MoveFirst(); !timers.Eof(); timers.MoveNext()) {
            if (!AppliesToCountryAndKind(timers))
                continue;
            const std::optional<qint64> id = NumberAt(timers, 1);
            const QString value = id ? values.value(t * 65536 + *id) : QString();
            line += PadTo(TrimBlanks(timers.Text(2)), 31) + QStringLiteral(": ") + PadTo(value, 10);
            if (pair % 2 == 0) {
                PrintLine(line);
                line = QStringLiteral(" ");
            }
            ++pair;
        }
        if (line.size() > 1)
            PrintLine(line);
    }
}

void PreviewTimers(PreviewPage& p)
{
    int width = 0;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            width = std::max(width, int(p.Cell(r, 1).size()));
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(PadTo(p.Cell(r, 1), width) + QStringLiteral(" : ") + p.Cell(r, 2));
    }
}

// ---- 506, 510 -------------------------------------------------------------------------------

void LoadCadenceSheet(FlexGrid& grid, int mmc)
{
    const CadenceShape shape = ShapeOf(mmc);
    const QHash<int, QString> defaults = ItemDefaults(mmc, false);
    const QHash<qint64, QVector<QVariant>> stored =
        QueryRowsByKey(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc), {}, 0, 5);
    const StoredColumns columns(QString::number(mmc));
    const int last = std::min(grid.Cols() - 1, shape.firstTimeCol + 3);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<int> key = KeyOfCell(grid, r);
        if (key && stored.contains(*key)) {
            const QVector<QVariant>& record = stored.value(*key);
            if (mmc == 506 && grid.Cols() > 2 && StoredByte(record.at(1)))
                grid.SetTextMatrix(r, 2, GetTextById(gLoadItemRs, int(*StoredByte(record.at(1)))));
            for (int c = shape.firstTimeCol; c <= last; ++c)
                grid.SetTextMatrix(r, c, columns.NumberText(c - 1, record.at(c - 1)));
            continue;
        }
        // No stored row: the defaults of the first applicable item_info row of the id;
        // none: empty cells.
        const bool known = key && defaults.contains(*key);
        const QString d = known ? defaults.value(*key) : QString();
        if (mmc == 506 && grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, known ? GetTextById(gLoadItemRs, CellWholeNumber(d.left(1))) : QString());
        for (int c = shape.firstTimeCol; c <= last; ++c)
            grid.SetTextMatrix(r, c, known ? QString::number(DefaultTime(d, shape, c - shape.firstTimeCol)) : QString());
    }
}

bool SaveCadenceSheet(FlexGrid& grid, int mmc)
{
    const CadenceShape shape = ShapeOf(mmc);
    const QHash<int, QString> defaults = ItemDefaults(mmc, false);
    EditedRows rows(QString::number(mmc), {}, {}, 0);
    const int typeCol = mmc == 506 ? 2 : shape.firstTimeCol;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<int> key = KeyOfCell(grid, r);
        if (!key || *key < 0 || *key > 255)
            continue;
        // A row the user left as it was keeps its record, or its lack of one.
        if (!RowCellsEdited(grid, r, typeCol, shape.firstTimeCol + 3))
            continue;
        const TableRow* stored = rows.Record(*key);
        TableRow row = rows.RecordOrBlank(*key);
        const int first = mmc == 506 ? 2 : 1;  // the position of the first time
        if (row.size() < first + 4)
            return false;
        row[0] = *key;
        if (mmc == 506) {
            const std::optional<QVariant> type = CodeOfCell(grid, r, 2, 0, 0, stored, 1);
            if (!type)
                return false;
            row[1] = *type;
        }
        for (int k = 0; k < 4; ++k) {
            const int c = shape.firstTimeCol + k;
            const auto convert = [&]() -> std::optional<QVariant> {
                const QString cell = c < grid.Cols() ? grid.TextMatrix(r, c) : QString();
                if (cell.isEmpty() && mmc == 506) {
                    // An emptied time takes the tone's default; a cell of blanks stores 0.
                    return defaults.contains(*key) ? QVariant(DefaultTime(defaults.value(*key), shape, k)) : QVariant(255);
                }
                const std::optional<int> v = NumberToStore(grid, r, c);
                return v ? std::optional<QVariant>(*v) : std::nullopt;
            };
            const std::optional<QVariant> v = stored ? ValueToStore(grid, r, c, row.at(first + k), convert) : convert();
            if (!v)
                return false;
            row[first + k] = *v;
        }
        rows.Put(*key, row);
    }
    // A tone or cadence the sheet doesn't list (another country, kind or version) stays.
    return rows.Write();
}

void PrintCadences(PrintTexts& texts, Recordset& rows, int mmc)
{
    const CadenceShape shape = ShapeOf(mmc);
    Recordset list = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ? ORDER BY rowid"),
                               {mmc});
    const QHash<qint64, QVector<QVariant>> stored = RowsByKey(rows, 0, 5);
    const QString on = GetTextById(texts.captions, 10);
    const QString off = GetTextById(texts.captions, 11);
    const QString first = GetLangText(kTextFirst) + Blanks(2);
    const QString second = GetLangText(kTextSecond) + Blanks(1);
    const QString unit = QStringLiteral(" (") + shape.unit + QStringLiteral(") : ");
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
        if (!AppliesToCountryAndKind(list))
            continue;
        const std::optional<qint64> id = NumberAt(list, 1);
        const bool found = id && stored.contains(int(*id));
        const QVector<QVariant> record = found ? stored.value(int(*id)) : QVector<QVariant>(6);
        // Time k (0-3) of the record: position k + 1 of a cadence, k + 2 of a tone.
        const auto time = [&](int k) { return found ? StoredByteText(record.at(k + 1 + shape.typeDigits)) : QString(); };
        const QString name = TrimBlanks(list.Text(2));
        const QString item1 = first + on + unit + time(0);
        const QString item2 = first + off + unit + time(1);
        const QString item3 = second + on + unit + time(2);
        const QString item4 = second + off + unit + time(3);
        if (mmc == 506) {
            const std::optional<qint64> type = found ? StoredByte(record.at(1)) : std::nullopt;
            PrintLine(PadTo(name, 14) + QStringLiteral(": ") + GetTextById(texts.captions, 2) + QStringLiteral("(")
                      + GetTextById(texts.items, type ? int(*type) : 0) + QStringLiteral(")"));
            PrintLine(Blanks(16) + PadTo(item1, 28) + item2);
            PrintLine(Blanks(16) + PadTo(item3, 28) + item4);
        } else {
            PrintLine(PadTo(name, 11) + QStringLiteral(": ") + PadTo(item1, 28) + item2);
            PrintLine(Blanks(13) + PadTo(item3, 28) + item4);
        }
    }
}

void PreviewCadences(PreviewPage& p, int mmc)
{
    const CadenceShape shape = ShapeOf(mmc);
    const int c = shape.firstTimeCol;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString name = p.grid.TextMatrix(r, 1);
        if (mmc == 506) {
            p.Out(PadTo(name, 14) + QStringLiteral(": ") + p.Cell(r, 2));
            p.Out(Blanks(16) + PadTo(QStringLiteral("First On   (50msec) : ") + p.Cell(r, c), 30)
                  + QStringLiteral("First Off  (50msec) : ") + p.Cell(r, c + 1));
            p.Out(Blanks(16) + PadTo(QStringLiteral("Second On  (50msec) : ") + p.Cell(r, c + 2), 30)
                  + QStringLiteral("Second Off (50msec) : ") + p.Cell(r, c + 3));
        } else {
            p.Out(PadTo(name, 11) + QStringLiteral(": ")
                  + PadTo(QStringLiteral("First On   (100msec): ") + p.Cell(r, c), 30)
                  + QStringLiteral("First Off  (100msec): ") + p.Cell(r, c + 1));
            p.Out(Blanks(13) + PadTo(QStringLiteral("Second On  (100msec): ") + p.Cell(r, c + 2), 30)
                  + QStringLiteral("Second Off (100msec): ") + p.Cell(r, c + 3));
        }
    }
}

}  // namespace tlm

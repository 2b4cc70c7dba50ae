// MMC 852 and 854: tables of rows that the sheet writes back row by row.
//
//   852  one grid row per alarm of the reference rows: column 0 the alarm's number from
//        1, columns 1 and 2 the item texts of its two settings, column 3 the alarm id by
//        which its table row is found, column 4 a text. The save writes the alarms the user
//        changed, each into its own row; each keeps its alarm_ring (the print order),
//        which no column shows.
//   854  one grid row per clock time, in table order: column c shows position c - 1.
//        A row with no hour stores both values unset. Only changed rows are written.

#include "mmc/850/Mmc850.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QVector>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kAlarmIdBytes = 12;
constexpr int kAlarmTextBytes = 24;
constexpr int kAlarmIdPosition = 3;

// The key by which ids are matched without regard to case: the id without the blanks around
// it (as TrimBlanks gives it), case-folded, its ASCII small letters then written as capitals.
// Folding turns ASCII capitals into small letters and changes no other ASCII character, so
// ASCII text is folded without the table, and an id of capitals and digits (as the reference
// rows name the alarms) is its own key, with no new string.
QString AlarmKey(const QString& alarmId)
{
    QStringView key(alarmId);
    while (!key.isEmpty() && key.front() == QLatin1Char(' '))
        key = key.sliced(1);
    while (!key.isEmpty() && key.back() == QLatin1Char(' '))
        key.chop(1);
    QString folded;
    for (const QChar c : key) {
        if (c.unicode() >= 0x80) {
            folded = key.toString().toCaseFolded();
            key = folded;
            break;
        }
    }
    const auto isSmall = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); };
    if (std::none_of(key.begin(), key.end(), isSmall)) {
        if (!folded.isNull())
            return folded;
        return key.size() == alarmId.size() ? alarmId : key.toString();
    }
    QString capitals(key.size(), Qt::Uninitialized);
    QChar* out = capitals.data();
    for (const QChar c : key)
        *out++ = isSmall(c) ? QChar(c.unicode() - ('a' - 'A')) : c;
    return capitals;
}

using Row = QVector<QVariant>;

}  // namespace

void LoadAlarmSettings(FlexGrid& grid)
{
    if (grid.Rows() > 1 && grid.Cols() > 4) {
        const int fillStyle = grid.FillStyle();
        grid.Select(1, 4, grid.Rows() - 1, 4);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid.SetFillStyle(fillStyle);
    }
    gSql = QStringLiteral("SELECT * FROM \"852\"");
    // The two stored codes of the first row of each alarm, in table order. A read that
    // fails part way shows no stored setting.
    struct Codes {
        std::optional<qint64> first;
        std::optional<qint64> second;
    };
    QHash<QString, Codes> alarms;
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&alarms](const QueryRow& stored) {
        const QString key = AlarmKey(stored.Text(kAlarmIdPosition));
        if (!alarms.contains(key))
            alarms.insert(key, {StoredNumber(stored, 1), StoredNumber(stored, 2)});
    });
    if (!read)
        alarms.clear();
    const QString none = GetTextById(gLoadItemRs, 0);
    const auto shown = [&none](const std::optional<qint64>& code) {
        return code && *code != 255 ? GetTextById(gLoadItemRs, int(*code)) : none;
    };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const auto found = alarms.constFind(AlarmKey(grid.TextMatrix(r, 3)));
        const bool stored = found != alarms.constEnd();
        grid.SetTextMatrix(r, 1, stored ? shown(found->first) : none);
        grid.SetTextMatrix(r, 2, stored ? shown(found->second) : none);
    }
}

bool SaveAlarmSettings(FlexGrid& grid)
{
    const QString table = QStringLiteral("852");
    const QVector<KeptRow> stored = ReadKeptRows(table);
    QHash<QString, const KeptRow*> byAlarm;
    for (const KeptRow& row : stored) {
        const QString key = AlarmKey(ValueAt(row.values, kAlarmIdPosition).toString());
        if (!byAlarm.contains(key))
            byAlarm.insert(key, &row);
    }
    const int width = int(gCustomerDb.ColumnNames(table).size());

    // Only the alarms the user changed are written, each into its own row (a cell left as
    // loaded keeps its stored value); every row is built and checked before anything is
    // written.
    QVector<std::pair<const KeptRow*, Row>> writes;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const QString alarmId = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 3)), kAlarmIdBytes);
        const KeptRow* old = byAlarm.value(AlarmKey(alarmId));
        const auto turn = [&](int c) { return !old || grid.CellEdited(r, c); };
        Row row = old ? old->values : Row(std::max(width, 5));
        row.resize(qMax(int(row.size()), 5));
        if (turn(0)) {
            const std::optional<int> number = LeadingNumberOf(grid.TextMatrix(r, 0));
            if (!number || *number < 1 || *number > 255) {
                ReportUnstorableCell(grid, r, 0);
                return false;
            }
            row[0] = *number - 1;
        }
        for (int c = 1; c <= 2; ++c) {
            if (!turn(c))
                continue;
            const std::optional<int> code = CodedCellId(grid, r, c, 0, 255);
            if (!code)
                return false;
            // A code the sheet had no text for keeps its stored value.
            if (*code == kBlankCodedCell)
                row[c] = old ? KeptValue(old, c) : QVariant(255);
            else
                row[c] = *code;
        }
        if (turn(3))
            row[3] = alarmId;
        if (turn(4))
            row[4] = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 4)), kAlarmTextBytes);
        writes.append({old, row});
    }
    for (const auto& [old, row] : writes) {
        if (!PutKeptRow(table, old, row))
            return false;
    }
    return true;
}

void LoadClockTimes(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"854\"");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    const bool any = rs.IsOpen() && !rs.IsEmpty();
    if (any)
        rs.MoveFirst();
    // A place past the stored rows shows no time, whatever the sheet showed there before.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const bool stored = any && !rs.Eof();
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const std::optional<int> value = stored ? StoredByte(rs, c - 1) : std::nullopt;
            grid.SetTextMatrix(r, c, value ? QString::number(*value) : QString());
        }
        if (stored)
            rs.MoveNext();
    }
}

bool SaveClockTimes(FlexGrid& grid)
{
    const QString table = QStringLiteral("854");
    const QVector<KeptRow> stored = ReadKeptRows(table);
    const int width = int(gCustomerDb.ColumnNames(table).size());

    // Only the times the user changed are written, each into the row of its place; a time
    // past the stored rows is added after unset rows for the places before it.
    QVector<std::pair<const KeptRow*, Row>> writes;
    int added = int(stored.size());
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int index = r - grid.FixedRows();
        const KeptRow* old = index < stored.size() ? &stored.at(index) : nullptr;
        Row row = old ? old->values : Row(width);
        row.resize(qMax(int(row.size()), grid.Cols() - 1));
        if (TrimBlanks(grid.TextMatrix(r, 1)).isEmpty()) {
            row[0] = 255;
            row[1] = 255;
        } else {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
                if (old && !grid.CellEdited(r, c))
                    continue;
                const QString text = TrimBlanks(grid.TextMatrix(r, c));
                const std::optional<int> number = LeadingNumberOf(text);
                if (!number || *number > 255) {
                    ReportUnstorableCell(grid, r, c);
                    return false;
                }
                // An empty cell stays unset.
                row[c - 1] = text.isEmpty() ? 255 : *number;
            }
        }
        for (; !old && added < index; ++added) {
            Row filler(width);
            for (int p = 0; p < 2 && p < width; ++p)
                filler[p] = 255;
            writes.append({nullptr, filler});
        }
        if (!old)
            ++added;
        writes.append({old, row});
    }
    for (const auto& [old, row] : writes) {
        if (!PutKeptRow(table, old, row))
            return false;
    }
    return true;
}

}  // namespace tlm

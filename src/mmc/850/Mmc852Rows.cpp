// MMC 852 and 854: tables of rows that the sheet writes back whole.
//
//   852  one grid row per alarm of the reference rows: column 0 the alarm's number from
//        1, columns 1 and 2 the item texts of its two settings, column 3 the alarm id by
//        which its table row is found, column 4 a text. The save replaces the rows of the
//        alarms the sheet lists; each keeps its alarm_ring (the print order), which no
//        column shows.
//   854  one grid row per clock time, in table order: column c shows position c - 1.
//        A row with no hour stores both values unset. Rows beyond the sheet's are kept.

#include "mmc/850/Mmc850.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QSet>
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

Row CurrentRow(const Recordset& rs)
{
    Row row(rs.FieldCount());
    for (int i = 0; i < row.size(); ++i)
        row[i] = rs.Value(i);
    return row;
}

// Every row of a table, in table order; false when it can't be read.
bool ReadRows(const QString& table, QVector<Row>& rows)
{
    gSql = QStringLiteral("SELECT * FROM %1").arg(Database::QuoteIdentifier(table));
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (!rs.IsOpen())
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.append(CurrentRow(rs));
    return true;
}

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
    QVector<Row> stored;
    if (!ReadRows(QStringLiteral("852"), stored))
        return false;
    QHash<QString, Row> byAlarm;
    for (const Row& row : stored) {
        const QString key = AlarmKey(row.value(kAlarmIdPosition).toString());
        if (!byAlarm.contains(key))
            byAlarm.insert(key, row);
    }
    const int width = stored.isEmpty() ? 6 : int(stored.first().size());

    // Every row is built and checked before anything is written.
    QVector<Row> rebuilt;
    QSet<QString> listed;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString alarmId = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 3)), kAlarmIdBytes);
        const QString key = AlarmKey(alarmId);
        const Row old = byAlarm.value(key);
        Row row = old.isEmpty() ? Row(width) : old;
        row.resize(qMax(int(row.size()), 5));
        const std::optional<int> number = LeadingNumberOf(grid.TextMatrix(r, 0));
        if (!number || *number < 1 || *number > 255) {
            ReportUnstorableCell(grid, r, 0);
            return false;
        }
        row[0] = *number - 1;
        for (int c = 1; c <= 2; ++c) {
            const std::optional<int> code = CodedCellId(grid, r, c, 0, 255);
            if (!code)
                return false;
            // A code the sheet had no text for keeps its stored value.
            if (*code == kBlankCodedCell)
                row[c] = old.isEmpty() ? QVariant(255) : old.value(c);
            else
                row[c] = *code;
        }
        row[3] = alarmId;
        row[4] = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 4)), kAlarmTextBytes);
        listed.insert(key);
        rebuilt.append(row);
    }

    // Only the alarms the sheet lists are replaced.
    gSql = QStringLiteral("SELECT * FROM \"852\"");
    Recordset rs = gCustomerDb.OpenTable(QStringLiteral("852"));
    if (!rs.IsOpen())
        return false;
    for (rs.MoveFirst(); !rs.Eof();) {
        if (listed.contains(AlarmKey(rs.Text(kAlarmIdPosition)))) {
            if (!rs.Delete())
                return false;
        }
        rs.MoveNext();
    }
    rs.Close();
    return AddRows(QStringLiteral("852"), rebuilt);
}

void LoadClockTimes(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"854\"");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (!rs.IsOpen() || rs.IsEmpty()) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
        return;
    }
    rs.MoveFirst();
    for (int r = grid.FixedRows(); r < grid.Rows() && !rs.Eof(); ++r, rs.MoveNext()) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const std::optional<int> value = StoredByte(rs, c - 1);
            grid.SetTextMatrix(r, c, value ? QString::number(*value) : QString());
        }
    }
}

bool SaveClockTimes(FlexGrid& grid)
{
    QVector<Row> stored;
    if (!ReadRows(QStringLiteral("854"), stored))
        return false;
    const int width = qMax(grid.Cols() - 1, stored.isEmpty() ? 2 : int(stored.first().size()));

    QVector<Row> rebuilt;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int index = r - grid.FixedRows();
        Row row = index < stored.size() ? stored.at(index) : Row(width);
        row.resize(qMax(int(row.size()), grid.Cols() - 1));
        if (TrimBlanks(grid.TextMatrix(r, 1)).isEmpty()) {
            row[0] = 255;
            row[1] = 255;
        } else {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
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
        rebuilt.append(row);
    }
    // The times beyond the sheet's rows follow in their order.
    for (int i = rebuilt.size(); i < stored.size(); ++i)
        rebuilt.append(stored.at(i));

    if (!gCustomerDb.Execute(QStringLiteral("DELETE FROM \"854\"")))
        return false;
    return AddRows(QStringLiteral("854"), rebuilt);
}

}  // namespace tlm

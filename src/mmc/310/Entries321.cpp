// MMC 321: short texts a port, one record a port and entry (port_no, table_no); sheet
// column c shows the entry c - FixedCols. A save edits or adds a record for every edited
// cell of a listed port, also for an emptied cell, and deletes none; a cell left as loaded
// writes nothing. A text is stored trimmed and cut to 16 bytes.

#include "mmc/310/Settings310.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace tlm {

namespace {

constexpr int kTextBytes = 16;
constexpr int kNoValueText = 10000;

using EntryKey = std::pair<qint64, qint64>;

// The row of each (port, entry) in the recordset, the first one of a pair.
QHash<EntryKey, int> EntryRows(Recordset& entries)
{
    QHash<EntryKey, int> rows;
    int position = 0;
    for (entries.MoveFirst(); !entries.Eof(); entries.MoveNext(), ++position) {
        const std::optional<qint64> port = NumberAt(entries, 0);
        const std::optional<qint64> table = NumberAt(entries, 1);
        if (port && table && !rows.contains({*port, *table}))
            rows.insert({*port, *table}, position);
    }
    return rows;
}

}  // namespace

void LoadEntries321(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset entries = ListStationsAndReadTable(321, tenantIndex);
    if (!entries.IsOpen())
        return;
    const QHash<EntryKey, int> rows = EntryRows(entries);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const auto found = port ? rows.constFind({*port, c - grid.FixedCols()}) : rows.constEnd();
            QString text;
            if (found != rows.constEnd()) {
                entries.SetAbsolutePosition(*found);
                text = StoredText(entries.Value(2), kTextBytes);
            }
            grid.SetTextMatrix(r, c, text);
        }
    }
}

bool SaveEntries321(FlexGrid& grid)
{
    Recordset entries = gCustomerDb.OpenTable(QStringLiteral("321"));
    if (!entries.IsOpen())
        return false;
    const QHash<EntryKey, int> rows = EntryRows(entries);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // A text left as loaded keeps its record, or its absence, as it is.
            if (!grid.CellEdited(r, c))
                continue;
            const int table = c - grid.FixedCols();
            const auto found = rows.constFind({*port, table});
            bool ready = false;
            if (found != rows.constEnd()) {
                entries.SetAbsolutePosition(*found);
                ready = entries.Edit();
            } else {
                ready = entries.AddNew() && entries.SetValue(0, *port) && entries.SetValue(1, table);
            }
            if (!ready || !entries.SetValue(2, CutToByteLength(TrimBlanks(grid.TextMatrix(r, c)), kTextBytes))
                || !entries.Update()) {
                entries.CancelUpdate();
                return false;
            }
        }
    }
    return true;
}

void PrintEntries321(Recordset& plan, Recordset& rows)
{
    const int last = (gSystemKind >= 5 && gSystemKind <= 8) || (gSystemKind >= 30 && gSystemKind <= 37) ? 3 : 1;
    const QHash<EntryKey, int> entries = EntryRows(rows);
    QList<qint64> ports;
    ports.reserve(entries.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        ports << it.key().first;
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    const QString noValue = GetLangText(kNoValueText);
    QString line;  // kept from line to line
    for (const qint64 port : ports) {
        const QString number = TenantOneNumber(plan, port);
        if (number.isEmpty())
            continue;
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        for (int t = 0; t <= last; ++t) {
            const auto found = entries.constFind({port, t});
            QString text;
            if (found != entries.constEnd()) {
                rows.SetAbsolutePosition(*found);
                text = TrimmedStoredText(rows.ValueRef(2), kTextBytes);
            }
            const qsizetype start = line.size();
            AppendNumber(line, t + 1);
            line += QLatin1String(" : ");
            line += text.isEmpty() ? noValue : text;
            FillFrom(line, start, 35);
            if (t % 2 == 1) {
                PrintLine(line);
                StartLine(line, 7);
            }
        }
    }
}

}  // namespace tlm

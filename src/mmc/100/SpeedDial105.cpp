// MMC 105: the speed-dial list of one station, chosen by its number in the sheet's tenant
// (the group selector). Grid row r shows entry r - 1: column 0 the entry number, 1 the
// name (at most 11 bytes), 2 the destination station in the sheet's tenant, 3 the dial
// string (at most 24 bytes).
//
// The list has as many entries as the station has: on-line the system's spd_count, else
// its own blocks in table 606 (ten entries a block, 0-5 blocks as 606 reads them), else 10
// (no row, or no blocks of its own: unset, or beyond what 606's cell takes). Saving writes the entries the user changed, each into the
// record it was loaded from (or a new one) with spd_count = the number of entries; an
// entry left as loaded, and every row the sheet does not show, stays as it is.

#include "mmc/100/Mmc100.h"
#include "mmc/100/Print100.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/GroupStationPort.h"
#include "sheet/SpeedDialBlocks.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QHash>

namespace tlm {

namespace {

constexpr int kNameBytes = 11;
constexpr int kDigitsBytes = 24;

bool FindEntry(Recordset& entries, qint64 number)
{
    entries.FindFirst([number](const Recordset& r) {
        const std::optional<qint64> stored = NumberAt(r, 2);
        return stored && *stored == number;
    });
    return !entries.NoMatch();
}

// The port whose entries the grid shows, kept with the grid from the load to the save: the
// save writes that port's entries even when the station was renumbered in between.
constexpr const char* kLoadedPort = "speedDialPort";

}  // namespace

void LoadSpeedDialSheet(FlexGrid& grid, QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    grid.setProperty(kLoadedPort, QVariant());
    if (!group || group->count() == 0) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const std::optional<qint64> port = GroupStationPort(group, tenantIndex, groupIndex);
    if (!port)
        return;
    grid.setProperty(kLoadedPort, *port);
    gSql = QStringLiteral("SELECT * FROM \"105\" WHERE port_no = ?");
    Recordset entries = gCustomerDb.OpenQuery(gSql, {*port});
    gSql = QStringLiteral("SELECT * FROM \"606\" WHERE port_no = ?");
    Recordset allocation = gCustomerDb.OpenQuery(gSql, {*port});

    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearText);
    // A count the entries cannot carry (spd_count is a byte) is no count of the list.
    std::optional<int> count;
    if (gOnLine && entries.IsOpen() && !entries.IsEmpty()) {
        entries.MoveFirst();
        const std::optional<qint64> listed = NumberAt(entries, 1);
        if (listed && *listed >= 0 && *listed <= kMostStationSpeedDialEntries)
            count = int(*listed);
    }
    if (!count && allocation.IsOpen() && !allocation.IsEmpty()) {
        allocation.MoveFirst();
        count = StationSpeedDialEntries(allocation.Value(1));
    }
    grid.SetRows(grid.FixedRows() + count.value_or(kStationSpeedDialEntriesWithoutBlocks));
    const StoredColumns columns(QStringLiteral("105"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int number = r - grid.FixedRows();
        if (!entries.IsOpen() || !FindEntry(entries, number)) {
            grid.SetTextMatrix(r, 0, QString::number(number));
            for (int c = 1; c <= 3 && c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        grid.SetTextMatrix(r, 0, QString::number(*NumberAt(entries, 2)));
        grid.SetTextMatrix(r, 1, TrimmedStoredText(entries.Value(3), columns.Width(3)));
        grid.SetTextMatrix(r, 2, TargetText(entries.Value(4), tenantIndex));
        grid.SetTextMatrix(r, 3, TrimmedStoredText(entries.Value(5), columns.Width(5)));
    }
}

bool SaveSpeedDialSheet(FlexGrid& grid, QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    const QVariant loaded = grid.property(kLoadedPort);
    const std::optional<qint64> port =
        loaded.isValid() ? std::optional<qint64>(loaded.toLongLong()) : GroupStationPort(group, tenantIndex, groupIndex);
    if (!port)
        return true;  // no such station: nothing written
    Recordset entries = gCustomerDb.OpenTable(QStringLiteral("105"), QStringLiteral("port_no = ?"), {*port});
    if (!entries.IsOpen())
        return false;
    // The record each entry row shows: the port's first of its number, in table order.
    QHash<qint64, int> positions;
    for (entries.MoveFirst(); !entries.Eof(); entries.MoveNext())
        if (const std::optional<qint64> number = NumberAt(entries, 2); number && !positions.contains(*number))
            positions.insert(*number, entries.AbsolutePosition());
    const int count = grid.Rows() - grid.FixedRows();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // An entry left as loaded keeps its record, or its lack of one.
        if (!grid.RowEdited(r))
            continue;
        const qint64 number = NumberFromValue(grid.TextMatrix(r, 0)).value_or(r - grid.FixedRows());
        const auto found = positions.constFind(number);
        QVariant stored[3];
        if (found != positions.constEnd()) {
            entries.SetAbsolutePosition(*found);
            for (int k = 0; k < 3; ++k)
                stored[k] = entries.Value(3 + k);
            if (!entries.Edit())
                return false;
        } else if (!entries.AddNew() || !entries.SetValue(0, *port) || !entries.SetValue(2, number)) {
            entries.CancelUpdate();
            return false;
        }
        // A new record takes every cell as shown; a record found keeps what was left as loaded.
        const bool added = found == positions.constEnd();
        const auto keep = [&](int c) { return !added && !grid.CellEdited(r, c); };
        const QVariant name =
            keep(1) ? stored[0] : QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 1)), kNameBytes));
        const QVariant destination = keep(2) ? stored[1] : PortToStore(grid.TextMatrix(r, 2), tenantIndex, stored[1]);
        const QVariant digits =
            keep(3) ? stored[2] : QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 3)), kDigitsBytes));
        // A written entry carries the sheet's entry count, as every entry of the port should.
        const bool ok = entries.SetValue(1, count) && entries.SetValue(3, name) && entries.SetValue(4, destination)
            && entries.SetValue(5, digits);
        if (!ok || !entries.Update()) {
            entries.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintSpeedDials(PrintFrame100& f, Recordset& entries)
{
    // The table's rows (read in table order) as "ORDER BY port_no, spd_no, rowid" gives them.
    const QVector<int> order = RowsInOrderOf(
        entries, {entries.FieldIndex(QStringLiteral("port_no")), entries.FieldIndex(QStringLiteral("spd_no"))});
    if (order.size() != entries.RecordCount())
        throw PrintStop{};
    const QString caption = GetTextById(f.captions, 3);
    const StoredColumns columns(QStringLiteral("105"));
    QString line;  // kept from line to line
    for (const PortRows& port : RowsByPortAt(entries, order)) {
        const QString number = TenantOneNumber(f.plan, port.port);
        if (port.positions.isEmpty() || number.isEmpty())
            continue;
        bool first = true;  // the first line of a station leads with its number, the rest with blanks
        for (const int position : port.positions) {
            entries.SetAbsolutePosition(position);
            // An entry whose number is unset or beyond its byte is left out.
            const std::optional<int> entry = StoredByteNumber(entries.Value(2));
            if (!entry)
                continue;
            const QString destination =
                JoinNumberAndText(TargetNumber(f, entries.Value(4)), TrimmedStoredText(entries.Value(5), columns.Width(5)));
            if (first) {
                StartLine(line);
                AppendStationTag(line, number);
                line += QLatin1Char(' ');
                first = false;
            } else {
                StartLine(line, 7);
            }
            if (*entry < 10)
                line += QLatin1Char('0');
            AppendNumber(line, *entry);
            line += QLatin1String(" : (");
            AppendFilled(line, TrimmedStoredText(entries.Value(3), columns.Width(3)), 11);
            line += QLatin1String(")    ");
            line += caption;
            line += QLatin1Char('(');
            AppendFilled(line, destination, 29);
            line += QLatin1Char(')');
            PrintLine(line);
        }
    }
}

void PreviewSpeedDials(PreviewPage& p)
{
    p.Out(QStringLiteral("(") + AlignRight(TrimBlanks(p.form.groupText), 4) + QStringLiteral(") "));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ") + p.Cell(0, 1)
              + QStringLiteral(" : ") + FillTo(p.Cell(r, 1), 18) + p.Cell(0, 3) + QStringLiteral(" : ")
              + JoinNumberAndText(p.Cell(r, 2), p.Cell(r, 3)));
    }
}

}  // namespace tlm

// The page zones: 604 (internal zones 0-4, one column each) and 605 (external zones 5-8 in
// columns 1-4); one row per member position, the members shown as their numbers in the
// sheet's tenant.

#include "mmc/600/Sheets600.h"

#include "mmc/500/EditedRows.h"

#include "mmc/600/PrintFrame600.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

// Fields 0 and 1 of a record hold the tenant and the zone, so the members start at field 2.
constexpr int kFirstMember = 2;
constexpr int kTextNoData = 2247;
constexpr int kTextMembers = 8004;

// Both bounds are exclusive: 17 to 29 pass, 16 and 30 do not.
bool IsMiddleKind(int kind)
{
    return kind > 16 && kind < 30;
}

// The zone columns of the sheet with their zone numbers.
QVector<std::pair<int, int>> ZoneColumns(const FlexGrid& grid, int mmc)
{
    // Pairs of grid column and zone number, shared by load and save so that both walk the same
    // columns. In 604 column 1 gives zone 0; in 605 column 1 gives zone 5 and column 4 gives zone
    // 8, or fewer pairs when the grid is narrower.
    QVector<std::pair<int, int>> columns;
    if (mmc == 604) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            columns.append({c, c - 1});
        return columns;
    }
    for (int c = 1; c <= 4 && c < grid.Cols(); ++c)
        columns.append({c, c + 4});
    return columns;
}

}  // namespace

// Fills each zone column from the tenant's records, looked up by zone number; a zone without a
// record, or a row past the record's end, gets an empty cell.
void LoadZoneSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(mmc, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    const bool middle = IsMiddleKind(gSystemKind);
    for (const auto& [c, zone] : ZoneColumns(grid, mmc)) {
        // Only 604 gets its headings here. For a middle kind the columns read 1, 2, 3 and so on,
        // with "*" in the last one.
        if (mmc == 604 && grid.FixedRows() > 1)
            grid.SetTextMatrix(1, c, middle && c == grid.Cols() - 1 ? QStringLiteral("*")
                                                                   : QString::number(middle ? c : c - 1));
        const auto record = records.constFind(zone);
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            grid.SetTextMatrix(r, 0, QString::number(r - 1));
            // The grid row is also the index into the record, so row 2 shows element 2 and is
            // labelled member 1.
            const bool stored = record != records.constEnd() && r < record->size();
            grid.SetTextMatrix(r, c, stored ? MemberNumber(record->at(r), tenantIndex) : QString());
        }
    }
    if (mmc == 605 && middle) {
        // The minimum height has to drop to 0 first, or it would keep row 0 from collapsing.
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(0, 0);
    }
}

// Writes the edited zone columns one at a time. False means that the table did not open, a member
// was refused or a write failed; a sheet without edits returns true.
bool SaveZoneSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!table.IsOpen())
        return false;
    const int count = table.FieldCount() - kFirstMember;
    for (const auto& [c, columnZone] : ZoneColumns(grid, mmc)) {
        // For 605 the zone comes from the number in heading row 1; 604 goes by column, as its
        // heading can be "*".
        const int zone = mmc == 605 ? int(CellWholeNumber(TrimBlanks(grid.TextMatrix(1, c)))) : columnZone;
        const bool found = table.FindFirst([zone](const Recordset& rs) { return NumberAt(rs, 1) == zone; });
        // Copied while the table stands on the found record; it stays empty for a zone without
        // one. MembersToStore gets these values along with the cells.
        QVector<QVariant> stored;
        for (int p = kFirstMember; found && p < table.FieldCount(); ++p)
            stored.append(table.Value(p));
        // A zone the user left as it was keeps its record (or its lack of one).
        if (!ColumnCellsEdited(grid, c, grid.FixedRows(), grid.Rows() - 1))
            continue;
        const std::optional<QVector<QVariant>> members =
            MembersToStore(grid, c, grid.FixedRows(), grid.Rows() - 1, count, tenantIndex, stored, ports);
        if (!members)
            return false;
        // Edit works on the record FindFirst stopped at, so nothing may move the table in between.
        // A new record needs its tenant and zone set before the members.
        if (found) {
            if (!table.Edit())
                return false;
        } else if (!table.AddNew() || !table.SetValue(0, tenantIndex) || !table.SetValue(1, zone)) {
            table.CancelUpdate();
            return false;
        }
        // Every member field is written, not just the edited ones, so the list must hold count
        // values.
        for (int k = 0; k < count; ++k) {
            if (!table.SetValue(kFirstMember + k, members->at(k))) {
                table.CancelUpdate();
                return false;
            }
        }
        if (!table.Update()) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

// Prints both tenants in turn, with a heading line for each zone followed by its members or the
// no-data text.
void PrintZones(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const int kind = gSystemKind;
    const bool middle = IsMiddleKind(kind);
    const QString caption = GetTextById(texts.captions, 1);
    MemberListForm form;
    form.opening = GetLangText(kTextMembers) + QStringLiteral(" : ");
    form.continuation = QString(9, QLatin1Char(' '));
    int firstZone = 0;
    int lastZone = 4;
    int count = 99;
    if (mmc == 604) {
        form.twoDigits = true;
        form.perLine = 6;
        // Kinds 17 and 18 print 4 members, 19 to 29 print 12, and other kinds up to 99.
        count = kind == 17 || kind == 18 ? 4 : middle ? 12 : 99;
    } else {
        firstZone = 5;
        // A middle kind prints zone 5 alone with 2 members; other kinds print zones 5 to 8 with 8
        // each.
        lastZone = middle ? 5 : 8;
        count = middle ? 2 : 8;
        form.perLine = middle ? 0 : 4;
    }
    for (int t = 0; t <= 1; ++t) {
        for (int zone = firstZone; zone <= lastZone; ++zone) {
            QString label;
            if (mmc == 605)
                label = QString::number(zone);
            else if (zone < 4)
                label = QString::number(zone + 1);
            else
                label = middle ? QStringLiteral("*") : QStringLiteral("0");
            PrintLine(TenantTag(t) + caption + QStringLiteral(" : ") + label);
            // The rows cover both tenants, so tenant and zone must both match. The search also
            // leaves rows on the record that PrintMemberList then reads.
            const bool found = rows.FindFirst([t, zone](const Recordset& rs) {
                return NumberAt(rs, 0) == t && NumberAt(rs, 1) == zone;
            });
            if (!found) {
                PrintLine(GetLangText(kTextNoData));
                continue;
            }
            PrintMemberList(plan, rows, kFirstMember, count, t, form);
        }
    }
}

}  // namespace tlm

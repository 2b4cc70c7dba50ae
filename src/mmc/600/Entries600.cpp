// 600: the six station entries of a tenant (two on kinds 17 and 18), and 6000: group 0 of
// the small systems (kinds 17-21), whose pilot is the kind's station-group base port, with
// a code, two numbers, a destination and sixteen members in their own positions, all in
// tenant 1's numbers.

#include "mmc/600/Sheets600.h"

#include "mmc/600/PrintFrame600.h"

#include "mmc/500/EditedRows.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kEntries = 6;
// In a 600 record the six entry ports take positions 0 to 5, so sheet row r belongs to position r
// - 1. The tenant follows at 6 and group3 at 7.
constexpr int kTenantPosition = 6;
constexpr int kGroup3Position = 7;
constexpr int kTextNoData = 2247;
constexpr int kTextMembers = 8004;
constexpr int kTextFirstEntry = 9222;
constexpr int kTextSecondEntry = 8342;
// Positions 6 to 22 of a 6000 record hold ports: 6 the destination, 7 to 22 the sixteen members.
// The sheet row is the position minus 2, so they fill rows 4 to 20.
constexpr int kFirstGroupZeroPort = 6;
constexpr int kLastGroupZeroPort = 22;
// Shown when there is no record and stored for a blank cell. PrintGroupZero has the same 35 as a
// literal, so the two must change together.
constexpr int kGroupZeroValue2Default = 35;

bool IsSmallKind()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

int EntryCount()
{
    return IsSmallKind() ? 2 : kEntries;
}

// The tenant's record of 600, positions 0..7; nothing when it has none.
std::optional<QVector<QVariant>> EntryRecord(int tenantIndex)
{
    // Keyed by the tenant stored at position 6, so the lookup below picks the tenant's own record.
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(600, -1, kTenantPosition);
    const auto found = records.constFind(tenantIndex);
    return found != records.constEnd() ? std::optional<QVector<QVariant>>(*found) : std::nullopt;
}

// The pilot of group 0 on the kinds that have 6000; nothing elsewhere.
std::optional<int> GroupZeroPort()
{
    return gSystemKind >= 17 && gSystemKind <= 21 ? StationGroupBase(gSystemKind) : std::nullopt;
}

// The record of 6000 (tenant 0, group 0), positions 0..22; nothing when it has none.
std::optional<QVector<QVariant>> GroupZeroRecord()
{
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(6000, 0);
    const auto found = records.constFind(0);
    return found != records.constEnd() ? std::optional<QVector<QVariant>>(*found) : std::nullopt;
}

}  // namespace

// ---- 600 ------------------------------------------------------------------------------------------

void LoadEntrySheet(FlexGrid& grid, int tenantIndex)
{
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    // On kinds 17 and 18 group3 is not on the wire: the record is the tenant's, as the
    // saver and the print file take it.
    const std::optional<QVector<QVariant>> record = EntryRecord(tenantIndex);
    // Row 0 is the heading, so two entries need three rows.
    if (IsSmallKind())
        grid.SetRows(3);
    for (int r = 1; r <= EntryCount() && r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // A port without a number in this tenant shows blank, just like an empty entry.
        // StationCellToStore tells the two apart on saving by looking at the stored port.
        grid.SetTextMatrix(r, 1, record ? MemberNumber(record->value(r - 1), tenantIndex) : QString());
    }
    if (IsSmallKind()) {
        grid.SetTextMatrix(1, 0, GetLangText(kTextFirstEntry));
        grid.SetTextMatrix(2, 0, GetLangText(kTextSecondEntry));
    }
}

// Converts all cells into one row in memory and calls Put and Write only at the end, so a cell
// that can't be stored returns false before anything is written. A true result can also mean that
// there was nothing to write.
bool SaveEntrySheet(FlexGrid& grid, int tenantIndex)
{
    // A sheet the user left as it was writes nothing.
    if (!ColumnCellsEdited(grid, 1, 1, EntryCount()))
        return true;
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    EditedRows rows(QStringLiteral("600"), QStringLiteral("tenant_no = ?"), {tenantIndex}, kTenantPosition);
    const TableRow* stored = rows.Record(tenantIndex);
    TableRow values = rows.RecordOrBlank(tenantIndex);
    // The code below assigns by index up to position 7, so a row with fewer than eight values is
    // refused here.
    if (values.size() <= kGroup3Position)
        return false;
    for (int r = 1; r <= kEntries; ++r) {
        const QVariant before = stored ? stored->value(r - 1) : QVariant();
        // The entries the sheet of kinds 17 and 18 lacks count as blank: none.
        if (r > EntryCount()) {
            // The value for "no port", the same as kNoPort in Members600.cpp.
            values[r - 1] = -32768;
            continue;
        }
        const std::optional<QVariant> port = CellToStore(grid, r, 1, stored != nullptr, before, [&] {
            return StationCellToStore(grid, r, 1, tenantIndex, before, ports);
        });
        if (!port)
            return false;
        values[r - 1] = *port;
    }
    values[kTenantPosition] = tenantIndex;
    // On the other kinds group3 isn't touched and keeps what the stored or blank row held.
    if (IsSmallKind())
        values[kGroup3Position] = tenantIndex;
    rows.Put(tenantIndex, values);
    return rows.Write();
}

// Prints one line each for tenants 0 and 1. FindFirst moves the shared rows recordset, and the
// later Value calls read the record it stopped on, so the search must come before them in each
// pass.
void PrintEntries(Recordset& plan, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        QString line = TenantTag(t);
        const bool found = rows.FindFirst([t](const Recordset& rs) { return NumberAt(rs, kTenantPosition) == t; });
        if (!found) {
            PrintLine(line + GetLangText(kTextNoData));
            continue;
        }
        for (int k = 1; k <= EntryCount(); ++k) {
            const std::optional<qint64> port = StoredPort(rows.Value(k - 1));
            line += QString::number(k) + QStringLiteral("(");
            if (port)
                line += FillTo(PlanNumber(plan, *port, t), 4) + QStringLiteral(")   ");
            else
                line += GetLangText(10000) + QStringLiteral("   )");
        }
        PrintLine(line);
    }
}

// ---- 6000 -----------------------------------------------------------------------------------------

void LoadGroupZeroSheet(FlexGrid& grid)
{
    const std::optional<QVector<QVariant>> record = GroupZeroRecord();
    const std::optional<int> pilot = GroupZeroPort();
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    // Row 5 is member 1 and row 20 is member 16, hence r - 4.
    for (int r = 5; r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, GetLangText(kTextMembers) + QString::number(r - 4));
    const QString number = pilot ? GetStationNumber(0, std::int16_t(*pilot)) : QString();
    // Without a numbered pilot of group 0 (and outside kinds 17-21) the sheet has no data column.
    if (TrimBlanks(number).isEmpty()) {
        // Leaving only the fixed columns is also the sign by which SaveGroupZeroSheet knows that
        // it has nothing to write.
        grid.SetCols(grid.FixedCols());
        return;
    }
    grid.SetTextMatrix(0, 1, number);
    // Without a record the sheet shows code 0 and the two default numbers; the destination and
    // member rows stay blank from the Clear above.
    if (!record) {
        grid.SetTextMatrix(1, 1, GetTextById(gLoadItemRs, 0));
        grid.SetTextMatrix(2, 1, QStringLiteral("0"));
        grid.SetTextMatrix(3, 1, QString::number(kGroupZeroValue2Default));
        return;
    }
    grid.SetTextMatrix(1, 1, CodeText(gLoadItemRs, record->value(3), 0));
    // Rows 2 and 3 show positions 4 and 5. A missing value or 255 counts as not set and shows the
    // default text instead.
    for (int row = 2; row <= 3; ++row) {
        const std::optional<qint64> value = NumberFromValue(record->value(row + 2));
        grid.SetTextMatrix(row, 1, value && *value != 255 ? QString::number(*value)
                                                          : GetDefaultText(gLoadDefaultRs, row, 1, 1, false));
    }
    // Row 4 reads position 6, the destination, and row 20 reads position 22, the last member. The
    // second condition stops a taller grid from reading position 23.
    for (int row = 4; row < grid.Rows() && row + 2 <= kLastGroupZeroPort; ++row)
        grid.SetTextMatrix(row, 1, MemberNumber(record->value(row + 2), 0));
}

// Converts every cell before the single Put and Write, so one cell that can't be stored leaves the
// record unwritten. Column 1 is addressed directly, which is why a grid with fewer than two
// columns is turned away as well.
bool SaveGroupZeroSheet(FlexGrid& grid)
{
    // Without a data column there is nothing the sheet shows, and nothing to write; nor is
    // there when the user left the sheet as it was.
    if (grid.Cols() <= grid.FixedCols() || grid.Cols() < 2 || !ColumnCellsEdited(grid, 1, 1, grid.Rows() - 1))
        return true;
    const QHash<QString, qint64> ports = StationPortsByNumber(0);
    EditedRows rows(QStringLiteral("6000"), QStringLiteral("tenant_no = ?"), {0}, 1);
    const TableRow* stored = rows.Record(0);
    const bool had = stored != nullptr;
    TableRow values = rows.RecordOrBlank(0);
    // Position 22 is the highest one assigned below, so the row needs at least 23 values.
    if (values.size() <= kLastGroupZeroPort)
        return false;
    // Reads the row by reference, not a copy of it: a position must be read through this before it
    // is overwritten, or the new value would pass for the stored one.
    const auto before = [&values](int p) { return values.value(p); };
    // Only a new record gets its tenant and group numbers here; an existing one keeps positions 0
    // to 2 as stored.
    if (!had) {
        values[0] = 0;
        values[1] = 0;
        values[2] = 0;
    }
    const std::optional<QVariant> code = CodeCellToStore(grid, 1, 1, 0, 0, had, before(3));
    const std::optional<QVariant> value1 =
        CellToStore(grid, 2, 1, had, before(4), [&] { return ByteCellToStore(grid, 2, 1, 0); });
    const std::optional<QVariant> value2 =
        CellToStore(grid, 3, 1, had, before(5), [&] { return ByteCellToStore(grid, 3, 1, kGroupZeroValue2Default); });
    if (!code || !value1 || !value2)
        return false;
    values[3] = *code;
    values[4] = *value1;
    values[5] = *value2;
    // Position 6 comes from row 4 and position 22 from row 20. If the grid is too short to have
    // the row, an existing record keeps its port there and a new one gets -32768.
    for (int p = kFirstGroupZeroPort; p <= kLastGroupZeroPort; ++p) {
        const int row = p - 2;
        const QVariant was = before(p);
        const std::optional<QVariant> port =
            row < grid.Rows() ? CellToStore(grid, row, 1, had, was, [&] { return StationCellToStore(grid, row, 1, 0, was, ports); })
                              : std::optional<QVariant>(had ? was : QVariant(-32768));
        if (!port)
            return false;
        values[p] = *port;
    }
    rows.Put(0, values);
    return rows.Write();
}

void PrintGroupZero(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    // Added to the group number to give the pilot's port: group 0 is port 32 on kinds 17 and 18,
    // and 39 otherwise. The sheet gets its pilot from StationGroupBase instead, so a change to
    // either has to consider the other.
    const int base = IsSmallKind() ? 32 : 39;
    const auto caption = [&texts](int id) { return GetTextById(texts.captions, id); };
    const QString lead(10, QLatin1Char(' '));
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        const bool found = rows.FindFirst([t](const Recordset& rs) { return NumberAt(rs, 0) == t; });
        if (!found) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        const std::optional<qint64> group = NumberFromValue(rows.Value(1));
        PrintLine(heading + caption(0) + QStringLiteral("  : ")
                  + (group ? FillTo(PlanNumber(plan, *group + base, t), 4) : QString()));
        PrintLine(lead + FillTo(CaptionCell(caption(2), 10) + CodeText(texts.items, rows.Value(3), 0), 30)
                  + CaptionCell(caption(3), 15) + ByteOr(rows.Value(4), QStringLiteral("0")));
        const std::optional<qint64> dest = StoredPort(rows.Value(6));
        QString destText = GetLangText(10000);
        // Column 2 + t of the plan holds the number in tenant t. A port that the plan lacks, or
        // that has no number in that tenant, prints as empty, while no destination at all prints
        // text 10000.
        if (dest) {
            plan.FindFirstKey(FirstColumnNumber, *dest);
            destText = plan.NoMatch() || plan.IsNull(2 + t) ? QString() : plan.Text(2 + t);
        }
        PrintLine(lead + FillTo(CaptionCell(caption(5), 10) + destText, 30) + CaptionCell(caption(4), 15)
                  + ByteOr(rows.Value(5), QStringLiteral("35")));
        QString line = lead + CaptionCell(GetLangText(kTextMembers), 10);
        for (int m = 1; m <= 16; ++m) {
            const QString index = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const std::optional<qint64> port = StoredPort(rows.Value(6 + m));
            const QString number = port ? PlanNumber(plan, *port, t) : QString();
            QString entry;
            // Three cases are kept apart: no port prints text 10000 in brackets, a port without a
            // number in this tenant prints the bare index, and a numbered port prints its number
            // in brackets.
            if (!port)
                entry = index + QStringLiteral("(") + GetLangText(10000) + QStringLiteral(")");
            else if (number.isEmpty())
                entry = index;
            else
                entry = index + QStringLiteral("(") + FillTo(number, 4) + QStringLiteral(")");
            line += FillTo(entry, 11);
            // Four members go on a line. Sixteen is a multiple of four, so the last line is
            // printed inside the loop and nothing remains to print after it; another member count
            // would need a final PrintLine.
            if (m % 4 == 0) {
                PrintLine(line);
                line = QString(22, QLatin1Char(' '));
            }
        }
    }
}

}  // namespace tlm

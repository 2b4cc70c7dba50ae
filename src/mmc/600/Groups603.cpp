// The groups of the device-103 pilots: 603 (group number = pilot port minus the group base
// of the system kind, up to 99 members) and 6031 (pilot port minus 48, up to four
// members). One column per pilot numbered in the sheet's tenant: row 0 the group number,
// row 1 the pilot's number, row 2 the group's code, then the members.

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

constexpr int kFirstMember = 2;
constexpr int kFirstMemberRow = 3;
constexpr int kTextMembers = 8004;
constexpr int kDevicePilot = 103;

// The port of group 0's pilot: 48 for 6031, the kind's group base for 603.
std::optional<int> PilotBase(int mmc)
{
    return mmc == 6031 ? std::optional<int>(48) : GroupPilotBase(gSystemKind);
}

// The position of the group's code: after the members.
int CodePosition(int mmc)
{
    return mmc == 6031 ? 6 : 101;
}

}  // namespace

void LoadGroupSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(mmc, tenantIndex, 1, true);
    const QVector<NumberedPilot> pilots = NumberedPilots(kDevicePilot, PilotBase(mmc), tenantIndex);

    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    for (int r = kFirstMemberRow; r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, GetLangText(kTextMembers) + QString::number(r - 2));
    grid.SetCols(grid.FixedCols() + int(pilots.size()));
    int running = grid.FixedCols();
    for (const NumberedPilot& pilot : pilots) {
        const auto record = records.constFind(pilot.group);
        grid.SetTextMatrix(0, running, QString::number(pilot.group));
        grid.SetTextMatrix(1, running, pilot.number);
        const QVariant code = record != records.constEnd() ? record->value(CodePosition(mmc)) : QVariant();
        grid.SetTextMatrix(2, running, CodeText(gLoadItemRs, code, 0));
        for (int r = kFirstMemberRow; r < grid.Rows(); ++r) {
            const int position = r - 1;
            const bool member = record != records.constEnd() && position < CodePosition(mmc);
            grid.SetTextMatrix(r, running, member ? MemberNumber(record->value(position), tenantIndex) : QString());
        }
        ++running;
    }
    grid.SetCols(running);
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        grid.SetColAlignment(c, FlexGrid::AlignCenterCenter);
        grid.SetColWidth(c, mmc == 603 ? 1200 : 1600);
    }
    if (mmc == 603) {
        grid.SetColWidth(0, 1400);
    } else {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(0, 0);
    }
}

bool SaveGroupSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!table.IsOpen())
        return false;
    const int codePosition = CodePosition(mmc);
    const int count = codePosition - kFirstMember;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const QString groupText = TrimBlanks(grid.TextMatrix(0, c));
        const std::int32_t group = CellWholeNumber(groupText);
        if (groupText.isEmpty() || group < 0 || group > 254) {
            ReportUnstorableCell(grid, 0, c);
            return false;
        }
        // Only the listed groups are replaced: the record of the group, when there is one,
        // is edited.
        const bool found = table.FindFirst([group](const Recordset& rs) { return NumberAt(rs, 1) == group; });
        QVector<QVariant> stored;
        for (int p = kFirstMember; found && p < codePosition; ++p)
            stored.append(table.Value(p));
        const QVariant storedCode = found ? table.Value(codePosition) : QVariant();
        // A column the user left as it was keeps its record (or its lack of one); members left
        // as loaded keep their stored ports in their positions.
        if (!ColumnCellsEdited(grid, c, 2, grid.Rows() - 1))
            continue;
        const std::optional<QVector<QVariant>> members =
            found && !ColumnCellsEdited(grid, c, kFirstMemberRow, grid.Rows() - 1)
                ? std::optional<QVector<QVariant>>(stored)
                : MembersToStore(grid, c, kFirstMemberRow, grid.Rows() - 1, count, tenantIndex, stored, ports);
        if (!members)
            return false;
        const std::optional<QVariant> code = CodeCellToStore(grid, 2, c, 0, 0, found, storedCode);
        if (!code)
            return false;
        if (found) {
            if (!table.Edit())
                return false;
        } else if (!table.AddNew() || !table.SetValue(0, tenantIndex) || !table.SetValue(1, group)) {
            table.CancelUpdate();
            return false;
        }
        bool written = true;
        for (int k = 0; k < count && k < members->size() && written; ++k)
            written = table.SetValue(kFirstMember + k, members->at(k));
        written = written && table.SetValue(codePosition, *code) && table.Update();
        if (!written) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintGroups(PrintTexts& texts, Recordset& plan, int mmc)
{
    const int kind = gSystemKind;
    const std::optional<int> base = PilotBase(mmc);
    const QString caption = FillTo(GetTextById(texts.captions, 2), 11) + QStringLiteral(": ");
    MemberListForm form;
    form.opening = QString(7, QLatin1Char(' ')) + CaptionCell(GetLangText(kTextMembers), 11);
    int count = 4;
    if (mmc == 603) {
        form.twoDigits = true;
        form.perLine = 5;
        form.continuation = QString(20, QLatin1Char(' '));
        count = kind >= 17 && kind <= 29 ? 6 : 99;
    }
    ForEachNumberedGroup(mmc, QStringLiteral("group_no"), plan, base, GroupHeading::OwnLine,
                         [&](Recordset& rows, const QString& pilot, int t) {
                             PrintLine(QStringLiteral("(") + FillTo(pilot, 4) + QStringLiteral(") ") + caption
                                       + CodeText(texts.items, rows.Value(CodePosition(mmc)), 0));
                             PrintMemberList(plan, rows, kFirstMember, count, t, form);
                         });
}

}  // namespace tlm

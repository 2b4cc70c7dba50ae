// The member lists of groups (615), one group per column: row 1 the group's option, rows 2
// to 241 members 1 to 240 as their tenant-1 numbers. A group is stored in records of 32
// members (seq_no 0-6, record 7 holds 16), each with the option and the member count. A
// save writes the groups the user changed: a changed option goes into each record of the
// group; changed members are closed up and the group's records edited in place (a group
// without members keeps no record).

#include "mmc/610/Sheets610.h"

#include "mmc/500/EditedRows.h"
#include "mmc/600/PrintFrame600.h"
#include "mmc/600/Sheets600.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kFirstMemberRow = 2;
constexpr int kMembersPerRecord = 32;
constexpr int kMaxMembers = 240;
constexpr int kFirstMemberColumn = 4;
constexpr int kPrintedGroups = 5;
constexpr int kTextGroup = 8257;
constexpr int kTextMember = 8004;
constexpr int kTextNone = 10000;

// Key of a record: its group and record number.
std::optional<qint64> RecordKey(const Recordset& rs)
{
    const std::optional<qint64> group = NumberAt(rs, 0);
    const std::optional<qint64> seq = NumberAt(rs, 1);
    if (!group || !seq)
        return std::nullopt;
    return *group * 16 + *seq;
}

bool FindRecord(Recordset& rows, int group, int seq)
{
    if (!rows.IsOpen() || rows.IsEmpty())
        return false;
    rows.FindFirstKey(RecordKey, qint64(group) * 16 + seq);
    return !rows.NoMatch();
}

// The stored port of member n (from 1) of the group; Null when its record is missing.
QVariant StoredMember(Recordset& rows, int group, int n)
{
    const int seq = (n - 1) / kMembersPerRecord;
    return FindRecord(rows, group, seq) ? rows.Value(kFirstMemberColumn + (n - 1) % kMembersPerRecord) : QVariant();
}

Recordset OpenMemberRecords()
{
    gSql = QStringLiteral("SELECT * FROM \"615\" ORDER BY rowid");
    return gCustomerDb.OpenQuery(gSql);
}

int LastMemberRow(const FlexGrid& grid)
{
    return std::min(grid.Rows() - 1, kFirstMemberRow + kMaxMembers - 1);
}

}  // namespace

void LoadGroupMemberSheet(FlexGrid& grid)
{
    Recordset rows = OpenMemberRecords();
    const int fillStyle = grid.FillStyle();
    grid.Select(0, 0, grid.Rows() - 1, 0);
    grid.SetFillStyle(1);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    grid.SetFillStyle(fillStyle);
    for (int r = kFirstMemberRow; r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, QStringLiteral("Member") + QString::number(r - 1));
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const int group = c - 1;
        const QVariant option = FindRecord(rows, group, 0) ? rows.Value(2) : QVariant();
        if (grid.Rows() > 1)
            grid.SetTextMatrix(1, c, CodeText(gLoadItemRs, option, 0));
        for (int r = kFirstMemberRow; r <= LastMemberRow(grid); ++r)
            grid.SetTextMatrix(r, c, TargetText(StoredMember(rows, group, r - 1), 0));
    }
}

bool SaveGroupMemberSheet(FlexGrid& grid)
{
    Recordset rows = OpenMemberRecords();
    const QHash<QString, qint64> ports = StationPortsByNumber(0);
    // Every cell is read before the first write, so a refused cell leaves the table whole.
    QVector<std::pair<int, QVector<TableRow>>> groups;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const int group = c - 1;
        // A group the user left as it was keeps its records (or its lack of them).
        if (!ColumnCellsEdited(grid, c, 1, LastMemberRow(grid)))
            continue;
        const bool found = FindRecord(rows, group, 0);
        const QVariant storedOption = found ? rows.Value(2) : QVariant();
        const std::optional<QVariant> option = found ? CodeToStore(grid, 1, c, 0, 0, storedOption)
                                                     : CodeOfCell(grid, 1, c, 0, 0, nullptr, 0);
        if (!option)
            return false;
        QVector<TableRow> records;
        if (!ColumnCellsEdited(grid, c, kFirstMemberRow, LastMemberRow(grid))) {
            // Members left as loaded stay as stored: only the option of each record changes.
            records = ReadTableRows(QStringLiteral("SELECT * FROM \"615\" WHERE group_no = ? ORDER BY rowid"), {group});
            for (TableRow& record : records) {
                if (record.size() > 2)
                    record[2] = *option;
            }
            groups.append({group, records});
            continue;
        }
        // The members in list order, closed up; a member shown blank for want of a tenant-1
        // number keeps its port.
        QVector<QVariant> stored;
        for (int n = 1; n <= kMaxMembers; ++n)
            stored.append(StoredMember(rows, group, n));
        const std::optional<QVector<QVariant>> listed =
            MembersToStore(grid, c, kFirstMemberRow, LastMemberRow(grid), kMaxMembers, 0, stored, ports);
        if (!listed)
            return false;
        QVector<QVariant> members;
        for (const QVariant& member : *listed) {
            if (StoredPort(member))
                members.append(member);
        }
        const int count = int(members.size());
        for (int seq = 0; seq <= (count - 1) / kMembersPerRecord && count > 0; ++seq) {
            TableRow record{group, seq, *option, count};
            // The last record keeps 16 members; its other columns stay as they were.
            const bool last = seq == kMaxMembers / kMembersPerRecord;
            const bool hadLast = last && FindRecord(rows, group, seq);
            for (int k = 0; k < kMembersPerRecord; ++k) {
                const int index = seq * kMembersPerRecord + k;
                if (last && index >= kMaxMembers)
                    record.append(hadLast ? rows.Value(kFirstMemberColumn + k) : QVariant());
                else
                    record.append(index < count ? members[index] : QVariant(-32768));
            }
            records.append(record);
        }
        groups.append({group, records});
    }
    rows.Close();
    for (const auto& [group, records] : groups) {
        if (!ReplaceRows(QStringLiteral("615"), QStringLiteral("group_no = ?"), {group}, records))
            return false;
    }
    return true;
}

void PrintGroupMembers(PrintTexts& texts, Recordset& plan)
{
    // The option is captioned as the sheet's row 1: the caption after those of the columns.
    const int optionCaption = 2 * LayoutColumns(615).value_or(0);
    const QString memberLabel = GetLangText(kTextMember);
    const QString none = GetLangText(kTextNone);
    QString line;  // kept from line to line
    for (int group = 0; group < kPrintedGroups; ++group) {
        Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"615\" WHERE group_no = ?"), {group});
        const QVariant option = FindRecord(rows, group, 0) ? rows.Value(2) : QVariant();
        PrintLine(QStringLiteral("(") + GetLangText(kTextGroup) + QStringLiteral(" : ")
                  + GetTextById(texts.captions, 2 + 2 * group) + QStringLiteral(" ")
                  + GetTextById(texts.captions, 3 + 2 * group) + QStringLiteral(") ")
                  + GetTextById(texts.captions, optionCaption) + QStringLiteral(" : ") + CodeText(texts.items, option, 0));
        StartLine(line);
        line += memberLabel;
        line += QLatin1String(" : ");
        for (int n = 1; n <= kMaxMembers; ++n) {
            // A port without a row in 724 prints as none too; a blank number as blanks.
            const std::optional<qint64> port = StoredPort(StoredMember(rows, group, n));
            const qsizetype start = line.size();
            // The member's place in three digits, "(", the number or none, ")".
            if (n < 100)
                line += QLatin1Char('0');
            if (n < 10)
                line += QLatin1Char('0');
            AppendNumber(line, n);
            line += QLatin1Char('(');
            bool shown = false;
            if (port) {
                plan.FindFirstKey(FirstColumnNumber, *port);
                if (!plan.NoMatch() && !plan.IsNull(2)) {
                    AppendFilled(line, TrimBlanks(plan.Text(2)), 4);
                    shown = true;
                }
            }
            if (!shown)
                line += none;
            line += QLatin1Char(')');
            FillFrom(line, start, 13);
            if (n % 5 == 0) {
                PrintLine(line);
                StartLine(line, 9);
            }
        }
        if (!TrimBlanks(line).isEmpty())
            PrintLine(line);
    }
}

void PreviewGroupMembers(PreviewPage& p, Recordset& captions)
{
    int k = 2;
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c, k += 2) {
        if (p.grid.ColWidth(c) == 0)
            continue;
        QString head = QStringLiteral("(");
        if (gDbVersion >= 200)
            head += GetTextById(captions, k) + QStringLiteral(" ") + GetTextById(captions, k + 1);
        else
            head += p.Cell(0, c);
        p.Out(head + QStringLiteral("   ") + p.Cell(1, 0) + QStringLiteral(": ") + FillTo(p.Cell(1, c), 11)
              + QStringLiteral(")"));
        p.counter = 1;
        for (int r = kFirstMemberRow; r < p.EndRow(); ++r)
            p.Append(FillTo(p.Cell(r, 0), 9) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 7), 5);
        p.Flush();
    }
}

}  // namespace tlm

// MMC 118: the five conference groups of one station, the one chosen in the group
// selector (the stations MMC 612 marks). Grid row r holds grp_no r - FixedRows: column 0
// its number from 1, column 1 its name (at most 16 bytes), then member i (1-4) in columns
// 2i (the member's station number in the sheet's tenant) and 2i + 1 (its text, at most 18
// bytes). Table 118 keeps member i in columns 2 + 2i (port) and 3 + 2i (text).
//
// Saving writes each group the user changed into the record it was loaded from (the
// station's first of its number), or a new one; the others stay as they are.

#include "mmc/110/Messages115.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/GroupStationPort.h"
#include "sheet/StationRows.h"

#include <QComboBox>
#include <QHash>
#include <QList>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kGroups = 5;
constexpr int kMembers = 4;
constexpr int kNameField = 3;
constexpr int kNameBytes = 16;
constexpr int kMemberTextBytes = 18;
constexpr int kEntryWidth = 35;
constexpr int kPreviewValueWidth = 30;
constexpr int kNoValueText = 10000;
constexpr int kGroupLabelText = 8258;
constexpr int kNameLabelText = 8257;
constexpr int kMemberLabelText = 8004;

constexpr int MemberPortField(int member)
{
    return 2 + 2 * member;
}
constexpr int MemberTextField(int member)
{
    return 3 + 2 * member;
}

// number "-" text when both are there, the one there alone, "" when neither.
QString NumberAndText(const QString& number, const QString& text)
{
    if (!number.isEmpty() && !text.isEmpty())
        return number + QStringLiteral("-") + text;
    return number.isEmpty() ? text : number;
}

// The station's groups by grp_no: the first row of each, its fields by position.
QHash<qint64, QVector<QVariant>> ReadGroups(qint64 port)
{
    QHash<qint64, QVector<QVariant>> groups;
    gSql = QStringLiteral("SELECT * FROM \"118\" WHERE port_no = ? ORDER BY rowid");
    Recordset rows = gCustomerDb.OpenQuery(gSql, {port});
    for (rows.MoveFirst(); rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> number = NumberAt(rows, 1);
        if (!number || groups.contains(*number))
            continue;
        QVector<QVariant> fields(MemberTextField(kMembers) + 1);
        for (int f = 0; f < fields.size() && f < rows.FieldCount(); ++f)
            fields[f] = rows.Value(f);
        groups.insert(*number, fields);
    }
    return groups;
}

}  // namespace

void LoadConferenceSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    if (!group || group->count() == 0) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const std::optional<qint64> port = GroupStationPort(group, tenantIndex, groupIndex);
    const QHash<qint64, QVector<QVariant>> groups = port ? ReadGroups(*port) : QHash<qint64, QVector<QVariant>>();
    const auto set = [&grid](int r, int c, const QString& text) {
        if (c < grid.Cols())
            grid.SetTextMatrix(r, c, text);
    };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int number = r - grid.FixedRows();
        set(r, 0, QString::number(number + 1));
        const auto found = groups.constFind(number);
        if (found == groups.constEnd()) {
            for (int c = std::max(1, grid.FixedCols()); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        const QVector<QVariant>& fields = *found;
        set(r, 1, TrimmedStoredText(fields[kNameField], kNameBytes));
        for (int i = 1; i <= kMembers; ++i) {
            set(r, 2 * i, TargetText(fields[MemberPortField(i)], tenantIndex));
            set(r, 2 * i + 1, TrimmedStoredText(fields[MemberTextField(i)], kMemberTextBytes));
        }
    }
}

bool SaveConferenceSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    const std::optional<qint64> port = GroupStationPort(group, tenantIndex, groupIndex);
    if (!port)
        return true;  // no such station: nothing written
    Recordset groups = gCustomerDb.OpenTable(QStringLiteral("118"), QStringLiteral("port_no = ?"), {*port});
    if (!groups.IsOpen())
        return false;
    const QHash<qint64, int> positions = FirstRowOfEachNumber(groups, 1);
    const auto cell = [&grid](int r, int c) { return c < grid.Cols() ? TrimBlanks(grid.TextMatrix(r, c)) : QString(); };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A group left as loaded keeps its record, or its lack of one.
        if (!grid.RowEdited(r))
            continue;
        const int number = r - grid.FixedRows();
        const auto found = positions.constFind(number);
        const bool added = found == positions.constEnd();
        QVector<QVariant> stored(MemberTextField(kMembers) + 1);
        if (!added) {
            groups.SetAbsolutePosition(*found);
            for (int f = 0; f < stored.size() && f < groups.FieldCount(); ++f)
                stored[f] = groups.Value(f);
            if (!groups.Edit())
                return false;
        } else if (!groups.AddNew() || !groups.SetValue(0, *port) || !groups.SetValue(1, number)) {
            groups.CancelUpdate();
            return false;
        }
        // A new record takes every cell as shown; a record found keeps what was left as loaded.
        const auto keep = [&](int c) { return !added && !grid.CellEdited(r, c); };
        bool ok = groups.SetValue(kNameField, keep(1) ? stored[kNameField]
                                                      : QVariant(CutToByteLength(cell(r, 1), kNameBytes)));
        for (int i = 1; ok && i <= kMembers; ++i) {
            const int portField = MemberPortField(i);
            const int textField = MemberTextField(i);
            ok = groups.SetValue(portField, keep(2 * i) ? stored[portField]
                                                        : PortToStore(cell(r, 2 * i), tenantIndex, stored[portField]))
                && groups.SetValue(textField, keep(2 * i + 1)
                                       ? stored[textField]
                                       : QVariant(CutToByteLength(cell(r, 2 * i + 1), kMemberTextBytes)));
        }
        if (!ok || !groups.Update()) {
            groups.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintConferenceGroups(Recordset& plan, Recordset& groups)
{
    // The table's rows (read in table order) as "ORDER BY port_no, rowid" gives them.
    const QVector<int> order = RowsInOrderOf(groups, {groups.FieldIndex(QStringLiteral("port_no"))});
    if (order.size() != groups.RecordCount())
        throw PrintStop{};
    const QString none = GetLangText(kNoValueText);
    const QString groupLabel = GetLangText(kGroupLabelText);
    const QString nameLabel = GetLangText(kNameLabelText);
    const QString memberLabel = GetLangText(kMemberLabelText);
    QString line;  // kept from line to line
    for (const PortRows& port : RowsByPortAt(groups, order)) {
        const QString station = TenantOneNumber(plan, port.port);
        if (station.isEmpty())
            continue;
        StartLine(line);
        AppendStationTag(line, station);
        line += QLatin1Char(' ');
        PrintLine(line);
        for (int m = 0; m < kGroups; ++m) {
            // The port's first row of the group.
            const auto first = std::find_if(port.positions.cbegin(), port.positions.cend(), [&groups, m](int position) {
                groups.SetAbsolutePosition(position);
                const std::optional<qint64> number = NumberAt(groups, 1);
                return number && *number == m;
            });
            if (first == port.positions.cend())
                continue;
            groups.SetAbsolutePosition(*first);
            const QString name = TrimmedStoredText(groups.Value(kNameField), kNameBytes);
            StartLine(line, 7);
            line += groupLabel;
            line += QLatin1String(" : ");
            AppendNumber(line, m + 1);
            line += QLatin1String("   ");
            line += nameLabel;
            line += QLatin1String(" : ");
            line += name.isEmpty() ? none : name;
            PrintLine(line);
            StartLine(line, 7);
            for (int i = 1; i <= kMembers; ++i) {
                const QVariant memberPort = groups.Value(MemberPortField(i));
                const QString text = TrimmedStoredText(groups.Value(MemberTextField(i)), kMemberTextBytes);
                const qsizetype start = line.size();
                line += memberLabel;
                AppendNumber(line, i);
                line += QLatin1String(" : ");
                if (!IsUnsetPort(memberPort)) {
                    line += TenantOneNumber(plan, *NumberFromValue(memberPort));
                    if (!text.isEmpty()) {
                        line += QLatin1Char('-');
                        line += text;
                    }
                } else {
                    line += text.isEmpty() ? none : text;
                }
                FillFrom(line, start, kEntryWidth);
                if (i % 2 == 0) {
                    PrintLine(line);
                    StartLine(line, 7);
                }
            }
        }
    }
}

void PreviewConferenceGroups(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    const QString indent(6, QLatin1Char(' '));
    p.Out(StationTag(TrimBlanks(p.form.groupText)) + QStringLiteral(" "));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral(" (") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ") + p.Cell(0, 1)
              + QStringLiteral(": ") + p.Cell(r, 1));
        QString line = indent;
        int appended = 0;
        for (int c = 2; c <= 2 * kMembers && c + 1 < g.Cols(); c += 2) {
            if (g.ColWidth(c) == 0)
                continue;
            line += p.Cell(0, c) + QStringLiteral(": ")
                    + FillTo(NumberAndText(p.Cell(r, c), p.Cell(r, c + 1)), kPreviewValueWidth);
            if (++appended % 2 == 0) {
                p.Out(line);
                line = indent;
            }
        }
        if (appended % 2 != 0)
            p.Out(line);
    }
}

}  // namespace tlm

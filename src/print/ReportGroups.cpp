// Station Groups report (601, or 6011 on the small kinds): per tenant, each group with its
// pilot number, name and settings, then its members by station number in the tenant.

#include "print/ReportFrame.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextMembers = 8004;
constexpr int kTextNone = 10000;

// Port of group 0's pilot: table 6011 always counts from 32.
std::optional<int> PilotBase(std::int16_t mmc, int kind)
{
    // The result is added to a group number to get the port of that group's pilot, so group 3 of
    // 6011 looks up port 35.
    return mmc == 6011 ? std::optional<int>(32) : StationGroupBase(kind);
}

// How many member columns of a group row are printed. They start at column 7, so 8 members end at
// column 14 and 48 at column 54, each just before the name column that WriteGroup reads (15 or
// 55).
int MemberCount(std::int16_t mmc, int kind)
{
    if (mmc == 6011)
        return 8;
    if ((kind >= 1 && kind <= 4) || (kind >= 9 && kind <= 16) || (kind >= 30 && kind <= 33))
        return 32;
    if ((kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37))
        return 48;
    return 16;
}

// Null, 255 and a value that is not a number all print as the text given in unset.
QString ByteOr(const Recordset& rs, int column, const QString& unset)
{
    const std::optional<qint64> value = ByteValue(rs.Value(column));
    return value ? QString::number(*value) : unset;
}

// The item text whose id is the byte value + offset (offset alone when unset).
QString CodedText(ReportBuild& build, const Recordset& rs, int column, int offset)
{
    const std::optional<qint64> value = ByteValue(rs.Value(column));
    return build.ItemText(int(value.value_or(0)) + offset);
}

// As wide as the "(" + 4 characters + ") " that opens a group's first line, so the captions below
// line up with it.
const QString kIndent = QString(7, QLatin1Char(' '));

// Reads the row the recordset stands on, so the caller must position it first. Columns 56 to 58
// are read only for the full layout; in 6011 the name already sits at column 15.
void WriteGroup(ReportBuild& build, const Recordset& group, int tenant, const QString& pilot)
{
    const std::int16_t mmc = build.Mmc();
    const bool full = mmc != 6011;
    const int nameColumn = full ? 55 : 15;

    build.EmitText(QLatin1Char('(') + PadTo(TrimBlanks(pilot), 4) + QStringLiteral(") ")
                   + PadTo(build.Caption(2), 11) + QStringLiteral(": ")
                   + (group.IsNull(nameColumn) ? QString() : TrimBlanks(group.Text(nameColumn))));
    build.EmitText(kIndent + PadTo(build.Caption(3), 11) + QStringLiteral(": ")
                   + PadTo(CodedText(build, group, 2, 0), 22) + PadTo(build.Caption(5), 15)
                   + QStringLiteral(": ") + ByteOr(group, 4, QStringLiteral("0")));
    // The offset selects a separate run of item texts: a stored 2 reads text 12, and an unset
    // value reads text 10.
    build.EmitText(kIndent + PadTo(build.Caption(4), 11) + QStringLiteral(": ")
                   + PadTo(CodedText(build, group, 3, 10), 22) + PadTo(build.Caption(6), 15)
                   + QStringLiteral(": ") + ByteOr(group, 5, QStringLiteral("35")));

    // Text 10000 stays unless the port is set and also has a number in this tenant.
    QString destination = GetLangText(kTextNone);
    if (const std::optional<qint64> port = WordValue(group.Value(6)))
        if (const std::optional<QString> number = build.StationNumber(int(*port), tenant))
            destination = TrimBlanks(*number);
    QString line = kIndent + PadTo(build.Caption(7), 11) + QStringLiteral(": ");
    if (full) {
        line += PadTo(destination, 22) + PadTo(build.Caption(8), 15) + QStringLiteral(": ")
                + ByteOr(group, 56, QStringLiteral("0"));
    } else {
        line += destination;
    }
    build.EmitText(line);
    if (full)
        build.EmitText(kIndent + PadTo(build.Caption(9), 11) + QStringLiteral(": ")
                       + PadTo(CodedText(build, group, 57, 20), 22) + PadTo(build.Caption(10), 15)
                       + QStringLiteral(": ") + CodedText(build, group, 58, 20));

    // The prefix takes 7 + 11 + 2 = 20 characters, which the 20 blanks opening each further member
    // line match.
    build.line = kIndent + PadTo(GetLangText(kTextMembers), 11) + QStringLiteral(": ");
    const int members = MemberCount(mmc, gSystemKind);
    for (int k = 1; k <= members; ++k) {
        const QString label = full ? TwoDigits(k) : QString::number(k);
        build.line += build.MemberCell(label, group.Value(k + 6), tenant);
        // Five cells to a line. None of the member counts is a multiple of 5, so EmitRest always
        // finds cells left over (48 gives nine full lines and 3 cells); a count of 40 would add a
        // line of blanks only.
        if (k % 5 == 0) {
            build.Emit();
            build.line = QString(20, QLatin1Char(' '));
        }
    }
    build.EmitRest();
}

}  // namespace

void ReportStationGroups(ReportBuild& build)
{
    const std::int16_t mmc = build.Mmc();
    const std::optional<int> base = PilotBase(mmc, gSystemKind);
    for (int tenant = 0; tenant <= 1 && !build.Failed(); ++tenant) {
        // The tenant's groups in group order, from the report table the frame read.
        const QVector<int> rows = build.TableRows(QStringLiteral("grp_no"), QStringLiteral("tenant_no"), tenant);
        if (build.Failed())
            break;
        const QString heading = TenantHeading(tenant);
        // The frame's empty-table check covers the whole table, so one tenant can still have no
        // rows here.
        if (rows.isEmpty()) {
            build.EmitText(heading + GetLangText(kTextNoData));
            continue;
        }
        build.EmitText(heading);
        // An alias of build.table, not a copy: moving the table below changes the row that groups
        // reads.
        const Recordset& groups = build.table;
        for (const int row : rows) {
            build.table.SetAbsolutePosition(row);
            const std::optional<qint64> grp = NumberFromValue(groups.Value(1));
            // Without a pilot base for the system kind, every group is skipped and only the tenant
            // heading is printed.
            if (!grp || !base)
                continue;
            const std::optional<QString> pilot = build.StationNumber(int(*grp) + *base, tenant);
            if (!pilot)
                continue;
            WriteGroup(build, groups, tenant, *pilot);
        }
    }
    // Also reached after a failure, since the loop is left by break and not by return.
    build.table.Close();
}

}  // namespace tlm

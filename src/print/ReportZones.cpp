// Page zone reports: Internal Page Zones (604) and External Page Zones (605), per tenant
// and zone, the member ports by station number in the tenant.

#include "print/ReportFrame.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextMembers = 8004;

// Kinds 17 to 29 share one layout here: the fifth internal zone is shown as "*" and there is a
// single external zone. Any other kind gets the larger layout.
bool SmallKind(int kind)
{
    return kind >= 17 && kind <= 29;
}

// The number of member cells printed for a zone, which is also how far WriteMembers reads into the
// row: 4 cells take columns 2 to 5, and 99 cells take columns 2 to 100.
int InternalMembers(int kind)
{
    if (kind == 17 || kind == 18)
        return 4;
    if (kind >= 19 && kind <= 29)
        return 12;
    return 99;
}

// Finds the zone's row in the report table.
bool FindZone(Recordset& table, int tenant, int zone)
{
    // A row whose tenant or zone does not give a number is passed over. A hit leaves the recordset
    // on that row, and the callers read the member columns from there, so nothing may move it in
    // between.
    return table.FindFirst([tenant, zone](const Recordset& row) {
        const std::optional<qint64> t = NumberFromValue(row.Value(0));
        const std::optional<qint64> z = NumberFromValue(row.Value(1));
        return t && z && *t == tenant && *z == zone;
    });
}

QString ZoneHeading(ReportBuild& build, int tenant, const QString& suffix)
{
    return TenantHeading(tenant) + QLatin1Char(' ') + build.Caption(1) + suffix;
}

// The member cells of columns 2 on, emitting after every perLine cells and going on after
// nine blanks; the last line is emitted unless empty.
void WriteMembers(ReportBuild& build, int tenant, int members, int perLine, bool twoDigits)
{
    build.line = GetLangText(kTextMembers) + QStringLiteral(" : ");
    for (int j = 1; j <= members; ++j) {
        const QString label = twoDigits ? TwoDigits(j) : QString::number(j);
        // Columns 0 and 1 are tenant and zone, so member j is in column j + 1: member 1 in column
        // 2.
        build.line += build.MemberCell(label, build.table.Value(j + 1), tenant);
        // With 99 members at 6 a line, 16 full lines go out here and members 97 to 99 are left for
        // EmitRest.
        if (j % perLine == 0) {
            build.Emit();
            build.line = QString(9, QLatin1Char(' '));
        }
    }
    build.EmitRest();
}

}  // namespace

void ReportInternalPageZones(ReportBuild& build)
{
    const int kind = gSystemKind;
    for (int tenant = 0; tenant <= 1; ++tenant) {
        for (int zone = 0; zone <= 4; ++zone) {
            QString suffix;
            // Zones are stored from 0 but shown from 1: zone 0 prints " : 1" and zone 3 prints " :
            // 4". The fifth has a sign of its own.
            if (zone < 4)
                suffix = QStringLiteral(" : ") + QString::number(zone + 1);
            else
                suffix = SmallKind(kind) ? QStringLiteral(" : *") : QStringLiteral(" : 0");
            const bool found = FindZone(build.table, tenant, zone);
            build.EmitText(ZoneHeading(build, tenant, suffix));
            if (!found) {
                build.EmitText(GetLangText(kTextNoData));
                continue;
            }
            WriteMembers(build, tenant, InternalMembers(kind), 6, true);
        }
    }
    build.table.Close();
}

void ReportExternalPageZones(ReportBuild& build)
{
    const int kind = gSystemKind;
    const bool small = SmallKind(kind);
    for (int tenant = 0; tenant <= 1; ++tenant) {
        // Small kinds have zone 5 only, the others zones 5 to 8. These numbers print as stored,
        // without the 1 that internal zones add.
        const int last = small ? 5 : 8;
        for (int zone = 5; zone <= last; ++zone) {
            const bool found = FindZone(build.table, tenant, zone);
            build.EmitText(ZoneHeading(build, tenant, QStringLiteral(" : ") + QString::number(zone)));
            if (!found) {
                build.EmitText(GetLangText(kTextNoData));
                continue;
            }
            // A small kind's external zone has two members, columns 2 and 3, which fit on one line
            // and need no wrapping.
            if (small) {
                build.line = GetLangText(kTextMembers) + QStringLiteral(" : ");
                for (int i = 1; i <= 2; ++i)
                    build.line += build.MemberCell(QString::number(i), build.table.Value(i + 1),
                                                   tenant);
                build.Emit();
                build.line.clear();
            } else {
                WriteMembers(build, tenant, 8, 4, false);
            }
        }
    }
    build.table.Close();
}

}  // namespace tlm

// Holiday Schedule report (512): per tenant, the group setting in the heading and the
// numbered schedule entries with their two values, seven to a line.

#include "print/ReportFrame.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;
constexpr int kGroupEntry = 200;

int ScheduleEntries(int kind)
{
    return (kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37) ? 60 : 20;
}

// Moves the table to the first of rows (positions in it) whose entry_no is entryNo; false
// (the position left as it is) when none is.
bool FindEntry(Recordset& table, const QVector<int>& rows, int entryNo)
{
    const int column = table.FieldIndex(QStringLiteral("entry_no"));
    const int kept = table.AbsolutePosition();
    for (const int row : rows) {
        table.SetAbsolutePosition(row);
        const std::optional<qint64> value = NumberFromValue(table.Value(column));
        if (value && *value == entryNo)
            return true;
    }
    if (kept >= 0)
        table.SetAbsolutePosition(kept);
    return false;
}

}  // namespace

void ReportHolidaySchedule(ReportBuild& build)
{
    const int kind = gSystemKind;
    for (int tenant = 0; tenant <= 1; ++tenant) {
        // The tenant's entries in entry order, from the report table the frame read.
        Recordset& rs = build.table;
        const QVector<int> rows = build.TableRows(QStringLiteral("entry_no"), QStringLiteral("tenant_no"), tenant);
        if (build.Failed())
            break;
        QString heading = TenantHeading(tenant) + QLatin1Char(' ');
        if (rows.isEmpty()) {
            build.EmitText(heading + GetLangText(kTextNoData));
            continue;
        }
        if (kind != 17 && kind != 18) {
            heading += build.Caption(301) + QStringLiteral(" : ");
            // A group entry whose setting is unset reads as no setting, as a missing one.
            std::optional<qint64> group;
            if (FindEntry(rs, rows, kGroupEntry))
                group = ByteValue(rs.Value(2));
            heading += group ? QString::number(*group + 1) : GetLangText(kTextNone);
        }
        build.EmitText(heading);

        build.line.clear();
        const int entries = ScheduleEntries(kind);
        for (int i = 1; i <= entries; ++i) {
            QString cell = TwoDigits(i) + QStringLiteral(": ");
            if (FindEntry(rs, rows, i - 1)) {
                const std::optional<qint64> first = ByteValue(rs.Value(2));
                const std::optional<qint64> second = ByteValue(rs.Value(3));
                if (first && second)
                    cell += TwoDigits(int(*first)) + QLatin1Char('-') + TwoDigits(int(*second));
            }
            build.line += PadTo(cell, 12);
            if (i % 7 == 0) {
                build.Emit();
                build.line.clear();
            }
        }
        build.EmitRest();
    }
    build.table.Close();
}

}  // namespace tlm

/*
 * Turns stored ports, bytes and tenant rows into the text of the print file. ForEachNumberedGroup
 * drives a group section: for each tenant it opens the rows, then hands a group to the callback
 * once PlanNumber has found its pilot's number. The lookups share one plan recordset and move its
 * current row, so no caller can count on its position.
 */
#include "mmc/600/PrintFrame600.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kTextTenant = 8000;
constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;

}  // namespace

QString OwnTenantHeading(int tenantIndex)
{
    return QStringLiteral("(") + GetLangText(kTextTenant) + QString::number(tenantIndex + 1) + QStringLiteral(")");
}

void PrintNoDataLine(const QString& heading)
{
    PrintLine(heading + GetLangText(kTextNoData));
}

QString PlanNumber(Recordset& plan, qint64 port, int tenantIndex)
{
    if (!plan.IsOpen() || tenantIndex < 0 || tenantIndex > 1)
        return {};
    plan.FindFirstKey(FirstColumnNumber, port);
    if (plan.NoMatch())
        return {};
    // The tenants' numbers stand side by side: index 0 reads column 2, index 1 column 3, so the
    // check above admits no other index.
    const int column = 2 + tenantIndex;
    return plan.IsNull(column) ? QString() : TrimBlanks(plan.Text(column));
}

std::optional<qint64> StoredPort(const QVariant& stored)
{
    const std::optional<qint64> port = NumberFromValue(stored);
    // -32768 is the stored mark for no port and must not reach a plan lookup.
    if (!port || *port == -32768)
        return std::nullopt;
    return port;
}

QString PortNumberOrNone(Recordset& plan, const QVariant& stored, int tenantIndex)
{
    const std::optional<qint64> port = StoredPort(stored);
    return port ? PlanNumber(plan, *port, tenantIndex) : GetLangText(kTextNone);
}

QString ByteOr(const QVariant& stored, const QString& unsetText)
{
    // A number beyond a byte prints as an unset one.
    return ByteNumberText(stored, unsetText);
}

QString CaptionCell(const QString& caption, int width)
{
    return FillTo(caption, width) + QStringLiteral(": ");
}

Recordset OpenTenantRows(int mmc, int tenantIndex, const QString& orderColumn)
{
    // A column name can't be bound like the tenant, so it is quoted as an identifier.
    return PrintOpen(gCustomerDb,
                     QStringLiteral("SELECT * FROM ") + PrintTable(mmc) + QStringLiteral(" WHERE tenant_no = ? ORDER BY ")
                         + Database::QuoteIdentifier(orderColumn),
                     {tenantIndex});
}

void ForEachNumberedGroup(int mmc, const QString& groupColumn, Recordset& plan, std::optional<int> base,
                          GroupHeading heading,
                          const std::function<void(Recordset& rows, const QString& pilot, int tenantIndex)>& each)
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenTenantRows(mmc, t, groupColumn);
        if (rows.IsEmpty()) {
            PrintNoDataLine(heading == GroupHeading::OwnLine ? OwnTenantHeading(t) : TenantTag(t));
            // The no-data line already carries the heading; going on would write it twice for
            // OwnLine.
            continue;
        }
        if (heading == GroupHeading::OwnLine)
            PrintLine(OwnTenantHeading(t));
        // The callback reads the group at the current row and must leave rows there, since
        // MoveNext goes on from it.
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            // With a base of 100, group 3 has its pilot at port 103.
            const std::optional<qint64> group = NumberAt(rows, 1);
            // A group whose pilot has no number in the tenant prints nothing.
            const QString pilot = group && base ? PlanNumber(plan, *group + *base, t) : QString();
            if (!pilot.isEmpty())
                each(rows, pilot, t);
        }
    }
}

}  // namespace tlm

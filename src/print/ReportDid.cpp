// DID translation report: tenant by tenant, every entry of table 714 in four lines (digits
// and name, settings and main destination, six ring destinations), or of table 7141 on
// system kind 18 in two lines. Ports are shown as their tenant-1 station numbers in both
// tenants' lists.

#include "print/ReportFrame.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <utility>

namespace tlm {

namespace {

const QString kSixBlanks(6, QLatin1Char(' '));

// A stored byte or word as decimal text; "" when it is unset.
QString ByteText(const QVariant& value)
{
    const std::optional<qint64> v = ByteValue(value);
    return v ? QString::number(*v) : QString();
}

// Station number of a port in the 714 list: the trimmed tenant-1 number, else text 10000.
QString Station714(ReportBuild& build, qint64 port)
{
    const std::optional<QString> number = build.StationNumber(static_cast<int>(port), 0);
    return number ? TrimBlanks(*number) : GetLangText(10000);
}

QString MainDestination714(ReportBuild& build, const QVariant& value)
{
    const std::optional<qint64> port = WordValue(value);
    if (!port)
        return GetLangText(10000);
    if (*port == 2000)
        return GetLangText(10001);
    return Station714(build, *port);
}

// Ring destination r (1-6) of the current row of a 714 recordset.
QString RingDestination714(ReportBuild& build, const Recordset& rs, int ring)
{
    const std::optional<qint64> kind = ByteValue(rs.Value(ring + 10));
    if (!kind || *kind == 0)
        return GetLangText(10000);
    if (*kind == 4)
        return QStringLiteral("B");
    const std::optional<qint64> value = WordValue(rs.Value(ring + 4));
    if (!value)
        return GetLangText(10000);
    qint64 port = *value;
    if (*kind == 2 || *kind == 3) {
        // A kind the data doesn't use has no base port: no destination can be named.
        const std::optional<int> base =
            *kind == 2 ? StationGroupBase(gSystemKind) : GroupPilotBase(gSystemKind);
        if (!base)
            return GetLangText(10000);
        port += *base;
    }
    return Station714(build, port);
}

void EntryLines714(ReportBuild& build, const Recordset& rs, qint64 entry)
{
    build.line = QStringLiteral("(") + PadTo(QString::number(entry + 1), 3) + QStringLiteral(") ")
                 + PadTo(build.Caption(1) + QStringLiteral(" : ") + TrimBlanks(rs.Text(3)), 37)
                 + build.Caption(14) + QStringLiteral(" : ") + TrimBlanks(rs.Text(18));
    build.Emit();

    const std::optional<qint64> item = ByteValue(rs.Value(17));
    build.line = kSixBlanks
                 + PadTo(build.Caption(17) + QStringLiteral(": ") + ByteText(rs.Value(2)), 17)
                 + PadTo(build.Caption(16) + QStringLiteral(": ") + MainDestination714(build, rs.Value(4)), 17)
                 + PadTo(build.Caption(15) + QStringLiteral(": ")
                             + build.ItemText(static_cast<int>(item ? *item + 19 : 19)),
                         17)
                 + build.Caption(18) + QStringLiteral(": ") + ByteText(rs.Value(19));
    build.Emit();

    build.line = kSixBlanks;
    const QString ringLabel = GetLangText(8177);
    for (int ring = 1; ring <= 6; ++ring) {
        build.line += ringLabel + QString::number(ring) + QStringLiteral("(")
                      + PadTo(RingDestination714(build, rs, ring), 4) + QStringLiteral(")") + kSixBlanks;
        if (ring == 3 || ring == 6) {
            build.Emit();
            build.line = kSixBlanks;
        }
    }
}

// Destination of a 7141 entry: "B" for 137, the port's tenant-1 number as stored, or "".
QString Destination7141(ReportBuild& build, const QVariant& value)
{
    const std::optional<qint64> port = WordValue(value);
    if (!port)
        return QString();
    if (*port == 137)
        return QStringLiteral("B");
    return build.StationNumber(static_cast<int>(*port), 0).value_or(QString());
}

void EntryLines7141(ReportBuild& build, const Recordset& rs, qint64 entry)
{
    build.line = QStringLiteral("(") + PadLeftTo(QString::number(entry + 1), 3) + QStringLiteral(") ")
                 + PadTo(build.Caption(1) + QStringLiteral(": ") + TrimBlanks(rs.Text(3)), 37)
                 + build.Caption(4) + QStringLiteral(": ") + TrimBlanks(rs.Text(7));
    build.Emit();

    const std::optional<qint64> item = ByteValue(rs.Value(6));
    build.line = kSixBlanks
                 + PadTo(build.Caption(2) + QStringLiteral(": ") + Destination7141(build, rs.Value(4)), 15)
                 + PadTo(build.Caption(3) + QStringLiteral(": ") + Destination7141(build, rs.Value(5)), 15)
                 + PadTo(build.Caption(6) + QStringLiteral(": ") + ByteText(rs.Value(2)), 15)
                 + PadTo(build.Caption(5) + QStringLiteral(": ")
                             + build.ItemText(static_cast<int>(item.value_or(0))),
                         15);
    build.Emit();
}

}  // namespace

void ReportDidTranslation(ReportBuild& build)
{
    const bool kind18 = build.Mmc() == 7141;
    const Recordset& rs = build.table;
    for (int tenant = 0; tenant <= 1; ++tenant) {
        // The tenant's entries in entry order, from the report table the frame read.
        const QVector<int> rows = build.TableRows(QStringLiteral("entry_no"), QStringLiteral("tenant_no"), tenant);
        if (build.Failed())
            break;
        build.line = TenantHeading(tenant);
        if (kind18)
            build.line += QLatin1Char(' ');
        if (rows.isEmpty()) {
            build.line += GetLangText(2247);
            build.Emit();
            continue;
        }
        build.Emit();
        for (const int row : rows) {
            build.table.SetAbsolutePosition(row);
            const std::optional<qint64> entry = WordValue(rs.Value(0));
            if (!entry)
                continue;
            if (kind18)
                EntryLines7141(build, rs, *entry);
            else
                EntryLines714(build, rs, *entry);
        }
    }
    build.table.Close();
}

}  // namespace tlm

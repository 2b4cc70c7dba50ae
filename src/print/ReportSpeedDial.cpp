// System speed dial (606), authorisation code (707) and account code (708) reports. The
// authorisation codes are secrets: the report shows the mark in their place.

#include "print/ReportFrame.h"

#include "core/SecretColumns.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/SpeedDialBlocks.h"

namespace tlm {

namespace {

constexpr int kSpeedDialPerLine = 6;
constexpr int kAccountCodesPerLine = 4;

QString EntryNumber(qint64 entry)
{
    return QStringLiteral("(") + PadTo(QString::number(entry + 1), 3) + QStringLiteral(") ");
}

// Finds the rows of one tenant of the code table (the report table) in entry order and
// writes its heading: the heading alone when it has rows, with text 2247 when it has none.
// False when there is nothing more to write for the tenant (no rows, or a column missing).
bool OpenTenant(ReportBuild& build, int tenant, QVector<int>& rows)
{
    rows = build.TableRows(QStringLiteral("entry_no"), QStringLiteral("tenant_no"), tenant);
    if (build.Failed())
        return false;
    build.line = TenantHeading(tenant) + QLatin1Char(' ');
    if (rows.isEmpty()) {
        build.line += GetLangText(2247);
        build.Emit();
        return false;
    }
    build.Emit();
    return true;
}

}  // namespace

void ReportSpeedDial(ReportBuild& build)
{
    const qint64 systemPort = gSystemKind >= 30 && gSystemKind <= 37 ? 9999 : 999;
    Recordset& rs = build.table;

    // Read as 606 reads its rows: an unset count gives the system its 20 blocks and a
    // station its one.
    QString systemCount = QStringLiteral("200");
    if (rs.FindFirst([&](const Recordset& r) { return !r.IsNull(0) && r.Int(0) == systemPort; })) {
        if (const std::optional<int> blocks = SystemSpeedDialBlocks(rs.Value(1)))
            systemCount = QString::number(*blocks * 10);
    }
    build.EmitText(build.Caption(301) + QStringLiteral(" = ") + systemCount);

    build.line.clear();
    build.entry = 1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(0) || rs.Int(0) == systemPort)
            continue;
        const std::optional<QString> number = build.StationNumber(static_cast<int>(rs.Int(0)), 0);
        if (!number)
            continue;
        const std::optional<int> blocks = StationSpeedDialBlocks(rs.Value(1));
        AppendStationLabel(build.line, *number);
        AppendPadded(build.line, blocks ? QString::number(*blocks * 10) : QStringLiteral("10"), 5);
        build.EndEntry(kSpeedDialPerLine);
    }
    build.EmitRest();
    build.table.Close();
}

void ReportAuthorisationCodes(ReportBuild& build)
{
    for (int tenant = 0; tenant <= 1; ++tenant) {
        QVector<int> rows;
        if (!OpenTenant(build, tenant, rows)) {
            if (build.Failed())
                break;
            continue;
        }
        Recordset& rs = build.table;
        QStringList names;
        for (int c = 0; c < rs.FieldCount(); ++c)
            names << rs.FieldName(c);
        const TableSecrets secrets(QStringLiteral("707"), names);
        const auto valueAt = [&rs](int c) { return c >= 0 && c < rs.FieldCount() ? rs.Value(c) : QVariant(); };
        for (const int row : rows) {
            rs.SetAbsolutePosition(row);
            const std::optional<qint64> entry = WordValue(rs.Value(0));
            if (!entry)
                continue;
            const std::optional<qint64> shown = ByteValue(rs.Value(3));
            const QString code = TrimBlanks(rs.Text(2));
            const bool secret = secrets.Holds(2, valueAt);
            build.EmitText(EntryNumber(*entry) + build.Caption(1) + QStringLiteral(" : ")
                           + PadTo(secret ? SecretMark(code) : code, 15) + build.Caption(2) + QStringLiteral(" : ")
                           + QString::number(shown ? *shown + 1 : 1));
        }
    }
    build.table.Close();
}

void ReportAccountCodes(ReportBuild& build)
{
    for (int tenant = 0; tenant <= 1; ++tenant) {
        QVector<int> rows;
        if (!OpenTenant(build, tenant, rows)) {
            if (build.Failed())
                break;
            continue;
        }
        Recordset& rs = build.table;
        build.line.clear();
        build.entry = 1;
        for (const int row : rows) {
            rs.SetAbsolutePosition(row);
            const std::optional<qint64> entry = WordValue(rs.Value(0));
            const QString code = TrimBlanks(rs.Text(2));
            if (!entry || code.isEmpty())
                continue;
            build.AppendEntry(EntryNumber(*entry) + PadTo(code, 17), kAccountCodesPerLine);
        }
        build.EmitRest();
    }
    build.table.Close();
}

}  // namespace tlm

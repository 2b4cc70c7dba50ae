#include "core/DialPlan.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"

#include <limits>
#include <optional>

namespace tlm {

namespace {

QString TrimmedText(const Recordset& rs, const QString& column)
{
    return rs.IsNull(column) ? QString() : TrimBlanks(rs.Text(column));
}

// The number of a column as NumberAt reads it from a recordset (within 32 bits).
std::optional<qint64> NumberIn(const QueryRow& row, int index)
{
    if (row.IsInteger(index)) {
        const qint64 whole = row.Integer(index);
        if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return whole;
    }
    return NumberFromValue(row.Value(index));
}

// What a built copy was made from: the two databases as they were, and the open data the
// applicable groups and names follow.
struct DialPlanSource {
    DataMark file;
    DataMark reference;
    int systemKind = 0;
    int countryId = 0;
    int dbVersion = 0;
    bool operator==(const DialPlanSource&) const = default;
};

DialPlanSource CurrentDialPlanSource()
{
    return {gCustomerDb.CurrentDataMark(), gSheetInfoDb.CurrentDataMark(), gSystemKind, gCountryId,
            gDbVersion};
}

// The last copy built, and what from.
struct LastDialPlanBuild {
    bool built = false;
    DialPlanSource source;
    DialPlanBuild build;
};

LastDialPlanBuild& LastBuild()
{
    static LastDialPlanBuild last;
    return last;
}

}  // namespace

int DialPlanFamily(int systemKind)
{
    if (systemKind >= 1 && systemKind <= 4)
        return 1;
    if (systemKind >= 5 && systemKind <= 8)
        return 2;
    if (systemKind >= 9 && systemKind <= 16)
        return 3;
    if (systemKind == 17 || systemKind == 18)
        return 4;
    if (systemKind == 19 || systemKind == 20)
        return 5;
    if (systemKind == 21)
        return 6;
    if (systemKind >= 30 && systemKind <= 33)
        return 7;
    if (systemKind >= 34 && systemKind <= 37)
        return 8;
    return 0;
}

int DialPlanReservedOffset(int systemKind)
{
    switch (DialPlanFamily(systemKind)) {
    case 1: return 337;
    case 2: return 1028;
    case 3: return 221;
    case 4: return 64;
    case 5:
    case 6: return 53;
    case 7: return 742;
    case 8: return 1622;
    default: return -1;
    }
}

DialPlanBuild BuildDialPlan()
{
    DialPlanBuild build;
    const int family = DialPlanFamily(gSystemKind);
    if (family == 0)
        return build;

    // The groups of the family in cabinet order: the applicable ones are listed, and the
    // last one (applicable or not) ends at the highest port.
    gSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? and cabinet >= 200) "
                          "ORDER BY cabinet");
    Recordset groups = gSheetInfoDb.OpenQuery(gSql, {family});
    if (!groups.IsOpen() || groups.IsEmpty())
        return build;
    const QString anySystem(60, QLatin1Char('1'));
    for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
        if (groups.IsNull(QStringLiteral("country")) || groups.IsNull(QStringLiteral("Version")))
            continue;
        if (IsRowApplicable(TrimmedText(groups, QStringLiteral("country")), anySystem,
                            TrimmedText(groups, QStringLiteral("Version"))))
            build.groups << TrimmedText(groups, QStringLiteral("system"));
    }
    groups.MoveLast();
    const std::optional<qint64> last = NumberAt(groups, 5);
    if (!last || *last < 0 || *last > 65535)
        return build;
    build.ports = QVector<DialPlanPort>(int(*last) + 1);
    const int upper = int(*last);

    // Group defaults: every group of the family whose type gives a device; a later group
    // overwrites an earlier one.
    const int offset = DialPlanReservedOffset(gSystemKind);
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724");
    Recordset names = gSheetInfoDb.OpenQuery(gSql);
    QVector<qint64> namedIds;  // ids with an applicable reserved-port name row
    if (names.IsOpen()) {
        for (names.MoveFirst(); !names.Eof(); names.MoveNext()) {
            const std::optional<qint64> id = NumberAt(names, 1);
            if (id && CurrentRowApplies(names))
                namedIds << *id;
        }
    }
    for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
        const std::optional<qint64> type = NumberAt(groups, 3);
        const std::optional<qint64> start = NumberAt(groups, 4);
        const std::optional<qint64> end = NumberAt(groups, 5);
        if (!type || !start || !end || *type > kPlanLastDefaultGroupType)
            continue;
        for (qint64 p = std::max<qint64>(*start, 0); p <= *end && p <= upper; ++p) {
            DialPlanPort& port = build.ports[int(p)];
            if (*type == kPlanMohModemGroup && p == *start)
                port.device = kPlanInternalMoh;
            else if (*type == kPlanMohModemGroup && p == *start + 1)
                port.device = kPlanInternalModem;
            else if (*type == kPlanReservedDevice)
                port.device = namedIds.contains(p - offset) ? kPlanReservedDevice : kPlanNoDevice;
            else
                port.device = std::uint8_t(*type);
            port.in_group = true;
        }
    }

    // The customer's plan replaces the defaults of the ports it has rows for.
    // Read only, and only the columns used: no rowids, no editing state.
    gSql = QStringLiteral("SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" "
                          "ORDER BY port_no");
    bool past = false;  // a port beyond the highest: the rest are too
    gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& plan) {
        if (past)
            return;
        const std::optional<qint64> portNo = NumberIn(plan, 0);
        if (!portNo || *portNo < 0)
            return;
        if (*portNo > upper) {
            past = true;
            return;
        }
        DialPlanPort& port = build.ports[int(*portNo)];
        const std::optional<qint64> device = NumberIn(plan, 1);
        port.device = device && *device >= 0 && *device <= 255 ? std::uint8_t(*device) : kPlanNoDevice;
        port.tenant1_no = plan.IsNull(2) ? QString() : TrimBlanks(plan.Text(2));
        port.tenant2_no = plan.IsNull(3) ? QString() : TrimBlanks(plan.Text(3));
        port.in_group = true;
    });
    return build;
}

QStringList TakeDialPlanCopy()
{
    // The marks are taken before the build: a change made while it reads makes the next
    // set-up build again.
    LastDialPlanBuild& last = LastBuild();
    const DialPlanSource source = CurrentDialPlanSource();
    if (!last.built || last.source != source) {
        last.build = BuildDialPlan();
        last.source = source;
        last.built = true;
    }
    gDialPlanPorts = last.build.ports;
    return last.build.groups;
}

QVariant StoredDialNumber(const QString& number)
{
    const QString trimmed = TrimBlanks(number);
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

bool SaveDialPlanPorts()
{
    if (!gCustomerDb.IsOpen())
        return false;
    const bool ownTransaction = !gCustomerDb.InTransaction();
    if (ownTransaction && !gCustomerDb.BeginTransaction())
        return false;
    const QString update = QStringLiteral(
        "UPDATE \"724\" SET tenant1_no = ?, tenant2_no = ? WHERE port_no = ?");
    const QString insert = QStringLiteral(
        "INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)");
    bool ok = true;
    for (int i = 0; ok && i < gDialPlanPorts.size(); ++i) {
        const DialPlanPort& port = gDialPlanPorts.at(i);
        const QVariant t1 = StoredDialNumber(port.tenant1_no);
        const QVariant t2 = StoredDialNumber(port.tenant2_no);
        ok = gCustomerDb.Execute(update, {t1, t2, i});
        if (ok && gCustomerDb.RowsAffected() == 0)
            ok = gCustomerDb.Execute(insert, {i, int(port.device), t1, t2});
    }
    if (!ownTransaction)
        return ok;
    if (ok)
        return gCustomerDb.Commit();
    gCustomerDb.Rollback();
    return false;
}

}  // namespace tlm

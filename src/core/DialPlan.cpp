#include "core/DialPlan.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/Utf8Text.h"

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace tlm {

namespace {

QString TrimmedText(const Recordset& rs, const QString& column)
{
    return rs.IsNull(column) ? QString() : TrimBlanks(rs.Text(column));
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

namespace {

// The port groups of the open data and the ports of the copy with their group defaults,
// before the customer's rows are laid over them; no ports when the kind has no groups or
// they can't be read.
DialPlanBuild BuildDialPlanDefaults()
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
    return build;
}

// What the group defaults were built from: the reference database as it was and the open
// data the applicable groups and names follow.
struct DefaultsSource {
    DataMark reference;
    int systemKind = 0;
    int countryId = 0;
    int dbVersion = 0;
    bool operator==(const DefaultsSource&) const = default;
};

// The group defaults, built again only when what they were built from changed.
const DialPlanBuild& CurrentDialPlanDefaults()
{
    struct Kept {
        bool built = false;
        DefaultsSource source;
        DialPlanBuild defaults;
    };
    static Kept kept;
    // The mark is taken before the build: a change made while it reads makes the next
    // build read again.
    const DefaultsSource source{gSheetInfoDb.CurrentDataMark(), gSystemKind, gCountryId, gDbVersion};
    if (!kept.built || kept.source != source) {
        kept.defaults = BuildDialPlanDefaults();
        kept.source = source;
        kept.built = true;
    }
    return kept.defaults;
}

// A stored text as a recordset reads it.
QString TextOfBytes(const char* text, int bytes)
{
    return !text || bytes <= 0 ? QString(QLatin1String("")) : detail::TextFromUtf8(text, bytes);
}

// The whole number of a column of a plan row as StoredNumber reads one stored as an integer.
std::optional<qint64> WholeNumberIn(sqlite3_stmt* row, int index)
{
    const qint64 whole = sqlite3_column_int64(row, index);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return whole;
}

// A dial number of a plan row as the copy holds it: trimmed, "" for Null. A stored text that
// reads as `known` once trimmed (the port's number in the copy built before) is taken as that
// string rather than made again.
QString PlanNumberIn(sqlite3_stmt* row, int index, const QString& known)
{
    if (sqlite3_column_type(row, index) == SQLITE_NULL)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    const int bytes = sqlite3_column_bytes(row, index);
    if (!known.isEmpty() && text) {
        int first = 0;
        int last = bytes;
        while (first < last && text[first] == ' ')
            ++first;
        while (last > first && text[last - 1] == ' ')
            --last;
        if (detail::SameAsciiText(known, text + first, last - first))
            return known;
    }
    return TrimBlanks(TextOfBytes(text, bytes));
}

// Lays the customer's rows of table 724 over the copy, reading the values straight from the
// connection: whole numbers for the port and the device, texts for the numbers. False, and
// the copy as it was, when a value of another type is met: the caller then reads the rows
// the general way.
bool LayPlanRowsOver(QVector<DialPlanPort>& ports, const QVector<DialPlanPort>& before)
{
    sqlite3* db = gCustomerDb.Handle();
    if (!db)
        return false;
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" ORDER BY port_no", -1,
                           &row, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(row);
        return false;
    }
    QVector<DialPlanPort> laid = ports;
    const int upper = int(laid.size()) - 1;
    const QString none;
    bool plain = true;
    int rc = SQLITE_ROW;
    while (plain && (rc = sqlite3_step(row)) == SQLITE_ROW) {
        const int portType = sqlite3_column_type(row, 0);
        const int deviceType = sqlite3_column_type(row, 1);
        const int t1Type = sqlite3_column_type(row, 2);
        const int t2Type = sqlite3_column_type(row, 3);
        if ((portType != SQLITE_INTEGER && portType != SQLITE_NULL)
            || (deviceType != SQLITE_INTEGER && deviceType != SQLITE_NULL)
            || (t1Type != SQLITE_TEXT && t1Type != SQLITE_NULL) || (t2Type != SQLITE_TEXT && t2Type != SQLITE_NULL)) {
            plain = false;
            break;
        }
        const std::optional<qint64> portNo = portType == SQLITE_INTEGER ? WholeNumberIn(row, 0) : std::nullopt;
        if (!portNo || *portNo < 0)
            continue;
        if (*portNo > upper)
            break;  // a port beyond the highest: the rest are too
        DialPlanPort& port = laid[int(*portNo)];
        const DialPlanPort* known = *portNo < before.size() ? &before.at(int(*portNo)) : nullptr;
        const std::optional<qint64> device = deviceType == SQLITE_INTEGER ? WholeNumberIn(row, 1) : std::nullopt;
        port.device = device && *device >= 0 && *device <= 255 ? std::uint8_t(*device) : kPlanNoDevice;
        port.tenant1_no = PlanNumberIn(row, 2, known ? known->tenant1_no : none);
        port.tenant2_no = PlanNumberIn(row, 3, known ? known->tenant2_no : none);
        port.in_group = true;
    }
    sqlite3_finalize(row);
    if (!plain || (rc != SQLITE_ROW && rc != SQLITE_DONE))
        return false;
    ports = laid;
    return true;
}

}  // namespace

DialPlanBuild BuildDialPlan()
{
    const DialPlanBuild& defaults = CurrentDialPlanDefaults();
    DialPlanBuild build{defaults.groups, defaults.ports};
    if (build.ports.isEmpty())
        return build;
    // The numbers of the copy built last: most of them are the same as the table's.
    if (LayPlanRowsOver(build.ports, LastBuild().build.ports))
        return build;
    const int upper = int(build.ports.size()) - 1;

    // The customer's plan replaces the defaults of the ports it has rows for.
    // Read only, and only the columns used: no rowids, no editing state.
    gSql = QStringLiteral("SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" "
                          "ORDER BY port_no");
    bool past = false;  // a port beyond the highest: the rest are too
    gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& plan) {
        if (past)
            return;
        const std::optional<qint64> portNo = StoredNumber(plan, 0);
        if (!portNo || *portNo < 0)
            return;
        if (*portNo > upper) {
            past = true;
            return;
        }
        DialPlanPort& port = build.ports[int(*portNo)];
        const std::optional<qint64> device = StoredNumber(plan, 1);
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

}  // namespace tlm

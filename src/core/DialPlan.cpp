#include "core/DialPlan.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/RowWrites.h"
#include "platform/Utf8Text.h"

#include <sqlite3.h>

#include <algorithm>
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

// True when the file changed between the two sources through its own connection only (rows
// written, nothing rolled back), and nothing else the copy is built from changed: the rows
// written then tell what changed.
bool OnlyOwnWritesBetween(const DialPlanSource& before, const DialPlanSource& now)
{
    return before.file.connection != 0 && before.file.connection == now.file.connection
           && before.file.rollbacks == now.file.rollbacks && before.file.otherCommits == now.file.otherCommits
           && before.file.schema == now.file.schema && before.reference == now.reference
           && before.systemKind == now.systemKind && before.countryId == now.countryId
           && before.dbVersion == now.dbVersion;
}

// What a copy laid from the table's rows knows of them: every rowid of the table in order,
// and per port the rowid of the row it was laid from (kNoPlanRow: none, the port keeps its
// group default). Only a copy laid row by row knows them (complete).
constexpr qint64 kNoPlanRow = std::numeric_limits<qint64>::min();
struct PlanRowids {
    bool complete = false;
    QVector<qint64> rowids;
    QVector<qint64> laidFrom;
};

// The last copy built, and what from: the table's count of rows written through the
// connection then, and its rows, so that the rows written since can be laid over it.
struct LastDialPlanBuild {
    bool built = false;
    DialPlanSource source;
    DialPlanBuild build;
    quint64 planWrites = 0;
    PlanRowids rows;
};

const QString kPlanTable = QStringLiteral("724");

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

// True when the values of a plan row are of the types the copy reads straight from the
// connection: whole numbers (or Null) for the port and the device, texts (or Null) for the
// numbers.
bool PlainPlanRow(sqlite3_stmt* row)
{
    const int portType = sqlite3_column_type(row, 0);
    const int deviceType = sqlite3_column_type(row, 1);
    const int t1Type = sqlite3_column_type(row, 2);
    const int t2Type = sqlite3_column_type(row, 3);
    return (portType == SQLITE_INTEGER || portType == SQLITE_NULL)
           && (deviceType == SQLITE_INTEGER || deviceType == SQLITE_NULL)
           && (t1Type == SQLITE_TEXT || t1Type == SQLITE_NULL) && (t2Type == SQLITE_TEXT || t2Type == SQLITE_NULL);
}

// The port of a plain plan row in the copy of `ports` ports; nothing for a Null, negative or
// too high port.
std::optional<int> PlanRowPort(sqlite3_stmt* row, int ports)
{
    const std::optional<qint64> portNo =
        sqlite3_column_type(row, 0) == SQLITE_INTEGER ? WholeNumberIn(row, 0) : std::nullopt;
    if (!portNo || *portNo < 0 || *portNo >= ports)
        return std::nullopt;
    return int(*portNo);
}

// Lays a plain plan row over its port.
void LayPlanRow(sqlite3_stmt* row, DialPlanPort& port, const DialPlanPort* known)
{
    static const QString none;
    const std::optional<qint64> device =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? WholeNumberIn(row, 1) : std::nullopt;
    port.device = device && *device >= 0 && *device <= 255 ? std::uint8_t(*device) : kPlanNoDevice;
    port.tenant1_no = PlanNumberIn(row, 2, known ? known->tenant1_no : none);
    port.tenant2_no = PlanNumberIn(row, 3, known ? known->tenant2_no : none);
    port.in_group = true;
}

// The same three for a row read through the connection's kept statements.
bool PlainPlanRow(const QueryRow& row)
{
    const auto whole = [&row](int index) { return row.IsNull(index) || row.IsInteger(index); };
    const auto text = [&row](int index) {
        return row.IsNull(index) || row.Value(index).typeId() == QMetaType::QString;
    };
    return whole(0) && whole(1) && text(2) && text(3);
}

std::optional<qint64> WholeNumberIn(const QueryRow& row, int index)
{
    const qint64 whole = row.Integer(index);
    if (!row.IsInteger(index) || whole < std::numeric_limits<qint32>::min()
        || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return whole;
}

std::optional<int> PlanRowPort(const QueryRow& row, int ports)
{
    const std::optional<qint64> portNo = WholeNumberIn(row, 0);
    if (!portNo || *portNo < 0 || *portNo >= ports)
        return std::nullopt;
    return int(*portNo);
}

void LayPlanRow(const QueryRow& row, DialPlanPort& port)
{
    const std::optional<qint64> device = WholeNumberIn(row, 1);
    port.device = device && *device >= 0 && *device <= 255 ? std::uint8_t(*device) : kPlanNoDevice;
    port.tenant1_no = row.IsNull(2) ? QString() : TrimBlanks(row.Text(2));
    port.tenant2_no = row.IsNull(3) ? QString() : TrimBlanks(row.Text(3));
    port.in_group = true;
}

// A statement on the customer file, finalized when it goes.
struct PlanStatement {
    explicit PlanStatement(const char* sql)
    {
        if (sqlite3* db = gCustomerDb.Handle(); db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    ~PlanStatement() { sqlite3_finalize(stmt); }
    PlanStatement(const PlanStatement&) = delete;
    PlanStatement& operator=(const PlanStatement&) = delete;
    sqlite3_stmt* stmt = nullptr;
};

// Lays the customer's rows of table 724 over the copy, reading the values straight from the
// connection (whole numbers for the port and the device, texts for the numbers), in table
// order: of several rows of a port the last one holds. The table's rowids and the row each
// port was laid from go to *rowids (when given). False, and the copy as it was, when a value
// of another type is met: the caller then reads the rows the general way.
bool LayPlanRowsOver(QVector<DialPlanPort>& ports, const QVector<DialPlanPort>& before, PlanRowids* rowids)
{
    PlanStatement read("SELECT port_no, device, tenant1_no, tenant2_no, rowid FROM \"724\" ORDER BY rowid");
    sqlite3_stmt* row = read.stmt;
    if (!row)
        return false;
    QVector<DialPlanPort> laid = ports;
    PlanRowids found;
    found.laidFrom = QVector<qint64>(laid.size(), kNoPlanRow);
    bool complete = true;  // no row has the rowid that means none
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (!PlainPlanRow(row))
            return false;
        const qint64 rowid = sqlite3_column_int64(row, 4);
        found.rowids.append(rowid);
        complete = complete && rowid != kNoPlanRow;
        const std::optional<int> port = PlanRowPort(row, int(laid.size()));
        if (!port)
            continue;
        LayPlanRow(row, laid[*port], *port < before.size() ? &before.at(*port) : nullptr);
        found.laidFrom[*port] = rowid;
    }
    if (rc != SQLITE_DONE)
        return false;
    ports = laid;
    if (rowids) {
        found.complete = complete;
        *rowids = std::move(found);
    }
    return true;
}

// The copy built from the group defaults and the customer's table; the rows it was laid
// from go to *rowids (when given; complete only when laid row by row).
DialPlanBuild BuildDialPlanFrom(PlanRowids* rowids)
{
    const DialPlanBuild& defaults = CurrentDialPlanDefaults();
    DialPlanBuild build{defaults.groups, defaults.ports};
    if (build.ports.isEmpty())
        return build;
    // The numbers of the copy built last: most of them are the same as the table's.
    if (LayPlanRowsOver(build.ports, LastBuild().build.ports, rowids))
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

// A row written since the copy was laid, as the table holds it now.
struct WrittenPlanRow {
    qint64 rowid = 0;
    bool present = false;
    std::optional<int> port;  // the port it lays, when it lays one
    DialPlanPort values;
};

// Brings the last copy up to date with the rows of table 724 written since it was laid:
// the ports laid from a written row and the ports a written row lays now are laid again,
// each from the last of its rows, the others kept as they are. False when the copy can't
// be brought up to date so (a row written that it did not know, or one of another type, or
// too many): the caller then builds it anew.
bool FollowPlanWrites(LastDialPlanBuild& last, const QVector<RowWrite>& writes)
{
    PlanRowids& known = last.rows;
    QVector<DialPlanPort>& ports = last.build.ports;
    if (!known.complete || known.laidFrom.size() != ports.size())
        return false;
    // The table's rowids as written.
    QVector<qint64> rowids;
    if (!ApplyRowWrites(known.rowids, writes, &rowids))
        return false;
    if (rowids.isEmpty())
        return true;

    // The written rows as they are now.
    QVector<WrittenPlanRow> written;
    bool plain = true;
    for (const qint64 rowid : std::as_const(rowids)) {
        WrittenPlanRow found;
        found.rowid = rowid;
        const bool read = gCustomerDb.ReadRows(
            QStringLiteral("SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" WHERE rowid = ?"), {rowid},
            [&](const QueryRow& row) {
                plain = plain && PlainPlanRow(row);
                found.present = true;
                found.port = PlanRowPort(row, int(ports.size()));
                if (found.port) {
                    found.values = ports.at(*found.port);
                    LayPlanRow(row, found.values);
                }
            });
        if (!read || !plain)
            return false;
        written.append(found);
    }

    // The ports to lay again: those laid from a written row, and those a written row lays.
    QVector<int> affected;
    for (int p = 0; p < known.laidFrom.size(); ++p) {
        if (known.laidFrom.at(p) != kNoPlanRow && rowids.contains(known.laidFrom.at(p)))
            affected.append(p);
    }
    for (const WrittenPlanRow& row : std::as_const(written)) {
        if (row.port && !affected.contains(*row.port))
            affected.append(*row.port);
    }
    const DialPlanBuild& defaults = CurrentDialPlanDefaults();
    if (defaults.ports.size() != ports.size())
        return false;
    for (const int p : std::as_const(affected)) {
        const qint64 from = known.laidFrom.at(p);
        const auto writtenFrom = std::find_if(written.cbegin(), written.cend(),
                                              [from](const WrittenPlanRow& row) { return row.rowid == from; });
        if (writtenFrom != written.cend() && writtenFrom->port != p) {
            // The row the port was laid from left it: the port is laid again from its rows.
            DialPlanPort port = defaults.ports.at(p);
            qint64 laidFrom = kNoPlanRow;
            const bool read = gCustomerDb.ReadRows(
                QStringLiteral("SELECT port_no, device, tenant1_no, tenant2_no, rowid FROM \"724\" "
                               "WHERE port_no = ? ORDER BY rowid"),
                {p}, [&](const QueryRow& row) {
                    plain = plain && PlainPlanRow(row);
                    if (!plain || PlanRowPort(row, int(ports.size())) != p)
                        return;
                    LayPlanRow(row, port);
                    laidFrom = row.Integer(4);
                });
            if (!read || !plain)
                return false;
            ports[p] = port;
            known.laidFrom[p] = laidFrom;
            continue;
        }
        // Else the port's rows are the one it was laid from (when it was, and as it is now)
        // and the written rows that lay it: the last of them holds.
        const WrittenPlanRow* last = nullptr;
        qint64 lastRowid = from;
        for (const WrittenPlanRow& row : std::as_const(written)) {
            if (row.port == p && row.rowid >= lastRowid) {
                last = &row;
                lastRowid = row.rowid;
            }
        }
        if (last) {
            ports[p] = last->values;
            known.laidFrom[p] = last->rowid;
        }
    }
    return true;
}

}  // namespace

DialPlanBuild BuildDialPlan()
{
    return BuildDialPlanFrom(nullptr);
}

QStringList TakeDialPlanCopy()
{
    // The marks are taken before the build: a change made while it reads makes the next
    // set-up build again.
    LastDialPlanBuild& last = LastBuild();
    // After rows of the table were written through the connection, the file's mark and the
    // rows written are read in one read transaction: the file is locked and checked once.
    const bool oneRead = last.built && gCustomerDb.TableWrites(kPlanTable) != last.planWrites
                         && gCustomerDb.IsOpen() && !gCustomerDb.InTransaction()
                         && gCustomerDb.ExecuteKept(QStringLiteral("BEGIN"));
    const DialPlanSource source = CurrentDialPlanSource();
    if (!last.built || last.source != source) {
        const quint64 planWrites = gCustomerDb.TableWrites(kPlanTable);
        // Only rows written through the connection since the last build: those rows are laid
        // over it. Anything else (another file or connection, a rollback, other groups): the
        // copy is built anew.
        QVector<RowWrite> writes;
        const bool followed = last.built && OnlyOwnWritesBetween(last.source, source)
                              && RowWritesSince(gCustomerDb, kPlanTable, last.planWrites, &writes)
                              && FollowPlanWrites(last, writes);
        if (!followed) {
            KeepRowWrites(gCustomerDb, kPlanTable);
            PlanRowids rows;
            last.build = BuildDialPlanFrom(&rows);
            last.rows = std::move(rows);
        }
        last.source = source;
        last.planWrites = planWrites;
        last.built = true;
    }
    if (oneRead)
        gCustomerDb.ExecuteKept(QStringLiteral("COMMIT"));
    gDialPlanPorts = last.build.ports;
    return last.build.groups;
}

QVariant StoredDialNumber(const QString& number)
{
    const QString trimmed = TrimBlanks(number);
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

}  // namespace tlm

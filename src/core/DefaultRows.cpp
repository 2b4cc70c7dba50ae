/*
 * Applies the rules for default rows to a customer database: adds rows for a new file or for newly
 * placed ports and cards, and removes rows for cards that were there before. The public functions
 * describe what was placed or changed, and RunRules reads and groups the rules and runs them
 * inside a transaction. The rule code in defaults reaches the database through FileTarget, which
 * turns its questions and changes into SQL. Customer data comes from the database passed in, but
 * card and line type definitions come from the global gSheetInfoDb, which must match it.
 * FileTarget remembers a failed read of the plan or key tables, refuses later changes and makes
 * the whole run fail.
 */
#include "core/DefaultRows.h"

#include "core/AppPaths.h"
#include "core/DefaultRules.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"

#include <QDir>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tlm {

namespace {

constexpr int kFirstLineType = 2;  // LineType: mmc_no, type_cnt, type_1...
// The device number of a plan position without a device: CardPorts passes such positions over, and
// FreePortDevices writes it to free a port.
constexpr int kNoPortDevice = 255;

using defaults::Cell;
using defaults::ColumnInfo;
using defaults::KeySet;

// Gives the rule code its view of one customer database. It keeps a reference, so the database
// must outlive it. RunRules makes a new one for each run, so a failure noted in one run doesn't
// carry over to the next.
class FileTarget : public defaults::RuleTarget {
public:
    explicit FileTarget(Database& db) : m_db(db) {}

    std::optional<std::vector<ColumnInfo>> Columns(const std::string& table) override
    {
        const QString name = QString::fromStdString(table);
        if (!m_db.TableExists(name))
            return std::nullopt;
        std::vector<ColumnInfo> columns;
        const bool read = m_db.ReadRows(
            QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"), {name},
            [&columns](const QueryRow& row) {
                // SQLite marks generated columns and the hidden columns of virtual tables with a
                // number other than 0. They are left out because an INSERT can't give a generated
                // column a value.
                if (row.Integer(2) != 0)
                    return;
                columns.push_back({row.Text(0).toStdString(), row.Text(1).toStdString()});
            });
        if (!read || columns.empty())
            return std::nullopt;
        return columns;
    }

    // Returns the distinct key values the table holds, in the order of keys within each tuple, so
    // that the caller can tell which rows exist.
    std::set<std::vector<long long>> KeyTuples(const std::string& table,
                                               const std::vector<std::string>& keys) override
    {
        QString sql = QStringLiteral("SELECT ");
        for (size_t k = 0; k < keys.size(); ++k)
            sql += (k ? QStringLiteral(", ") : QString())
                + Database::QuoteIdentifier(QString::fromStdString(keys[k]));
        // Without key columns the question is merely whether the table has a row: one constant is
        // read from at most one row. The result is an empty set for an empty table, or a set
        // holding one empty tuple.
        if (keys.empty())
            sql += QStringLiteral("1");
        sql += QStringLiteral(" FROM ") + Database::QuoteIdentifier(QString::fromStdString(table));
        if (keys.empty())
            sql += QStringLiteral(" LIMIT 1");
        std::set<std::vector<long long>> tuples;
        const int count = int(keys.size());
        const bool read = m_db.ReadRows(sql, {}, [&tuples, count](const QueryRow& row) {
            std::vector<long long> tuple;
            for (int k = 0; k < count; ++k) {
                const std::optional<qint64> n = SqlWholeNumber(row.Value(k));
                // A key value that isn't a whole number drops its whole row from the result, not
                // just that value.
                if (!n)
                    return;
                tuple.push_back(*n);
            }
            tuples.insert(tuple);
        });
        // The set returned after a failed read may lack keys that exist. The flag stops Insert
        // from adding rows on the strength of it.
        if (!read)
            m_failed = true;
        return tuples;
    }

    // Adds one row. The row must hold a cell for each column, in the same order, as the cells are
    // taken by index without a check.
    bool Insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<Cell>& row) override
    {
        if (m_failed)
            return false;
        QString names;
        QString marks;
        SqlParams params;
        for (size_t k = 0; k < columns.size(); ++k) {
            names += (k ? QStringLiteral(", ") : QString())
                + Database::QuoteIdentifier(QString::fromStdString(columns[k]));
            marks += k ? QStringLiteral(", ?") : QStringLiteral("?");
            // A cell holds a whole number or a text; anything else is bound as Null. Values are
            // bound as parameters, and only the quoted names become part of the SQL text.
            if (const auto* n = std::get_if<long long>(&row[k]))
                params.append(QVariant(qint64(*n)));
            else if (const auto* t = std::get_if<std::string>(&row[k]))
                params.append(QVariant(QString::fromStdString(*t)));
            else
                params.append(QVariant());
        }
        // The three texts are put in by one call of arg, so a "%1" inside a table or column name
        // is not replaced in its turn.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Database::QuoteIdentifier(QString::fromStdString(table)), names, marks);
        return m_db.Execute(sql, params);
    }

    // Turns a key set into port numbers, each listed once. Ports chosen by device come in the row
    // order of table 724, and those chosen by card in the order CardPorts gives.
    std::vector<long long> Ports(const KeySet& set) override
    {
        if (set.kind == KeySet::Kind::CardPorts)
            return CardPorts(set);
        std::set<long long> devices;
        if (set.kind == KeySet::Kind::Devices) {
            for (long long device : set.Numbers())
                devices.insert(device);
        } else {
            devices = LineTypeDevices(set.mmc);
        }
        std::vector<long long> ports;
        std::set<long long> seen;
        const bool read = m_db.ReadRows(
            QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY rowid"), {},
            [&](const QueryRow& row) {
                const std::optional<qint64> port = SqlWholeNumber(row.Value(0));
                const std::optional<qint64> device = SqlWholeNumber(row.Value(1));
                // The port is marked as seen only when its device matches, so a later row can
                // still bring it in: with the rows (10, 5) and (10, 7) and the device 7 wanted,
                // port 10 is listed.
                if (port && device && devices.count(*device) && seen.insert(*port).second)
                    ports.push_back(*port);
            });
        if (!read)
            m_failed = true;
        return ports;
    }

    // The first row of each place of table 999 whose card_id is in the set, in cabinet
    // and slot order.
    std::vector<defaults::CardPlace> Cards(const KeySet& set) override
    {
        std::vector<defaults::CardPlace> cards;
        std::set<defaults::CardPlace> seen;
        if (!m_db.TableExists(QStringLiteral("999")))
            return cards;
        const bool read = m_db.ReadRows(
            QStringLiteral("SELECT cabinet_no, slot_no, card_id FROM \"999\" ORDER BY cabinet_no, slot_no, rowid"), {},
            [&](const QueryRow& row) {
                const std::optional<qint64> cabinet = SqlWholeNumber(row.Value(0));
                const std::optional<qint64> slot = SqlWholeNumber(row.Value(1));
                const std::optional<qint64> card = SqlWholeNumber(row.Value(2));
                // The place is marked as seen before its card is looked at, so the first row alone
                // decides: if place (1, 3) has card 7 and then card 9, a set holding just 9 does
                // not get that place.
                if (!cabinet || !slot || !seen.insert({*cabinet, *slot}).second)
                    return;
                if (card && set.Contains(*card))
                    cards.push_back({*cabinet, *slot});
            });
        if (!read)
            m_failed = true;
        return cards;
    }

    // The port_count of the card type in the place, as the card sheets read it: card_define
    // of the file's card family, by the card_id of the place's first row of table 999.
    long long CardPortCount(const defaults::CardPlace& place) override
    {
        // The system kind is read from the file itself, not from gSystemKind. Here and below, an
        // unknown kind, place or card type gives 0 ports rather than a failure.
        const std::optional<long long> kind = SystemKind();
        if (!kind)
            return 0;
        // Sorting by rowid picks the same row of the place that Cards goes by, so both speak of
        // the same card.
        const std::optional<qint64> card = SqlWholeNumber(m_db.Scalar(
            QStringLiteral("SELECT card_id FROM \"999\" WHERE cabinet_no = ? AND slot_no = ? ORDER BY rowid LIMIT 1"),
            {qint64(place.first), qint64(place.second)}));
        if (!card)
            return 0;
        const std::optional<qint64> ports = SqlWholeNumber(gSheetInfoDb.Scalar(
            QStringLiteral("SELECT port_count FROM card_define WHERE syskind = ? AND card_id = ? ORDER BY rowid LIMIT 1"),
            {CardFamilyOfSystemKind(int(*kind)), *card}));
        return ports ? std::max<long long>(0, *ports) : 0;
    }

    bool Delete(const std::string& table, const std::vector<std::string>& keys,
                const std::vector<long long>& tuple) override
    {
        // Without keys the DELETE would have no condition, so an empty list is refused, as is a
        // tuple whose length differs from that of the keys.
        if (m_failed || keys.empty() || keys.size() != tuple.size())
            return false;
        QString where;
        SqlParams params;
        // Builds one condition for each key, joined with AND, and binds the values in the same
        // order. Every row that matches the whole tuple is deleted.
        for (size_t k = 0; k < keys.size(); ++k) {
            where += (k ? QStringLiteral(" AND ") : QString()) + Database::QuoteIdentifier(QString::fromStdString(keys[k]))
                + QStringLiteral(" = ?");
            params.append(QVariant(qint64(tuple[k])));
        }
        return m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2")
                                .arg(Database::QuoteIdentifier(QString::fromStdString(table)), where),
                            params);
    }

    // Lists all ports table 9991 has at the place, including positions without a device, which
    // CardPorts leaves out.
    std::vector<long long> PortsOfPlace(const defaults::CardPlace& place) override
    {
        std::vector<long long> ports;
        if (!m_db.TableExists(QStringLiteral("9991")))
            return ports;
        const bool read = m_db.ReadRows(
            QStringLiteral("SELECT DISTINCT port_no FROM \"9991\" WHERE cabinet = ? AND slot = ? ORDER BY port_no"),
            {qint64(place.first), qint64(place.second)}, [&ports](const QueryRow& row) {
                if (const std::optional<qint64> port = SqlWholeNumber(row.Value(0)))
                    ports.push_back(*port);
            });
        if (!read)
            m_failed = true;
        return ports;
    }

    // Every row of the port in both plan tables, so the two agree.
    bool FreePortDevices(const std::vector<long long>& ports, const KeySet& devices, std::vector<long long>& freed) override
    {
        if (m_failed)
            return false;
        for (long long port : ports) {
            const std::optional<qint64> device = SqlWholeNumber(m_db.Scalar(
                QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = ? ORDER BY rowid LIMIT 1"), {qint64(port)}));
            const std::optional<qint64> planDevice = SqlWholeNumber(m_db.Scalar(
                QStringLiteral("SELECT device FROM \"724\" WHERE port_no = ? ORDER BY rowid LIMIT 1"), {qint64(port)}));
            // One match in either table is enough. If a port has device 40 in 9991 and 255 in 724,
            // and 40 is in the set, both tables end up with 255; a port that matches in neither is
            // left as it is.
            if (!(device && devices.Contains(*device)) && !(planDevice && devices.Contains(*planDevice)))
                continue;
            for (const char* table : {"724", "9991"}) {
                // A failure here can leave one table changed and the other not. Undoing that is
                // left to the rollback of the transaction the run takes place in.
                if (!m_db.Execute(QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(table)),
                                  {kNoPortDevice, qint64(port)}))
                    return false;
            }
            freed.push_back(port);
        }
        return true;
    }

    std::optional<long long> Country() override { return DbInfoNumber(QStringLiteral("country_id")); }
    std::optional<long long> SystemKind() override { return DbInfoNumber(QStringLiteral("system_id")); }

    // RunRules asks this after the rules have run, because a failed read that no further change
    // follows would otherwise go unnoticed.
    bool Failed() const { return m_failed; }

private:
    // The column name goes into the SQL text as it is, so it must be a fixed name from the code.
    // Null, or a value that isn't a whole number, gives nothing.
    std::optional<long long> DbInfoNumber(const QString& column)
    {
        const QVariant value = m_db.Scalar(QStringLiteral("SELECT %1 FROM db_info LIMIT 1").arg(column));
        if (const std::optional<qint64> n = SqlWholeNumber(value))
            return *n;
        return std::nullopt;
    }

    // The ports of table 9991 on the cards of the set, the positions of a card's place that
    // have a device (a place has more positions than a small card has ports): card by card
    // in cabinet and slot order, within a card by port number.
    std::vector<long long> CardPorts(const KeySet& set)
    {
        // Table 9991 is read once and grouped by place, so that the loop over the cards below
        // needs no query for each card.
        std::map<defaults::CardPlace, std::vector<long long>> byCard;
        if (!m_db.TableExists(QStringLiteral("9991")))
            return {};
        const bool read = m_db.ReadRows(
            QStringLiteral("SELECT port_no, cabinet, slot, device FROM \"9991\" ORDER BY port_no, rowid"), {},
            [&byCard](const QueryRow& row) {
                const std::optional<qint64> port = SqlWholeNumber(row.Value(0));
                const std::optional<qint64> cabinet = SqlWholeNumber(row.Value(1));
                const std::optional<qint64> slot = SqlWholeNumber(row.Value(2));
                const std::optional<qint64> device = SqlWholeNumber(row.Value(3));
                if (port && cabinet && slot && device && *device != kNoPortDevice)
                    byCard[{*cabinet, *slot}].push_back(*port);
            });
        if (!read)
            m_failed = true;
        std::vector<long long> ports;
        std::set<long long> seen;
        // The order of the cards comes first, then the port number: if the card at (1, 1) has
        // ports 30 and 31 and the card at (1, 2) has port 10, the result is 30, 31, 10. A port
        // found at two places is listed at the first.
        for (const defaults::CardPlace& card : Cards(set)) {
            const auto found = byCard.find(card);
            if (found == byCard.end())
                continue;
            for (long long port : found->second)
                if (seen.insert(port).second)
                    ports.push_back(port);
        }
        return ports;
    }

    // The device types of the first LineType row of the MMC that applies to the open data,
    // read as the sheets read them.
    static std::set<long long> LineTypeDevices(int mmc)
    {
        std::set<long long> devices;
        Recordset rows = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM LineType WHERE mmc_no = ?"), {mmc});
        if (!rows.IsOpen())
            return devices;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (!CurrentRowApplies(rows))
                continue;
            // The number of type columns the row really has, after mmc_no and type_cnt.
            const qint64 most = qMax(0, rows.FieldCount() - kFirstLineType);
            // The stored count is held to the columns present: with 12 fields there are 10 types
            // at most, so a count of 14 is cut to 10. A count that is missing or negative becomes
            // 0.
            const int count = int(qBound(qint64(0), NumberAt(rows, 1).value_or(0), most));
            for (int k = 0; k < count; ++k) {
                const std::optional<qint64> type = NumberAt(rows, kFirstLineType + k);
                if (!type)
                    continue;
                qint64 device = *type;
                // For system kind 21 a listed 39 is dropped and 53 stands for device 39, so 39, 53
                // and 60 give 39 and 60. The drop must come before the renaming, or the 39 made
                // from 53 would be dropped as well.
                if (gSystemKind == 21) {
                    if (device == 39)
                        continue;
                    if (device == 53)
                        device = 39;
                }
                devices.insert(device);
            }
            // Later rows are not looked at, even when the first row that applies yields no device.
            break;
        }
        return devices;
    }

    Database& m_db;
    // Set when a read fails and never cleared. The reading methods return plain lists, so this is
    // how their failure reaches the changes that follow and RunRules.
    bool m_failed = false;
};

// Runs `apply` over the installed rules in the caller's transaction, or in one of its own
// that it commits when `apply` succeeds.
bool RunRules(Database& db, const QString& rulesDir,
              const std::function<bool(const std::vector<defaults::RuleGroup>&, FileTarget&)>& apply)
{
    // The rules are read before a transaction is begun, so a rule file with an error leaves
    // nothing to roll back.
    std::vector<defaults::Rule> rules;
    try {
        rules = defaults::ReadRulesFolder(QDir(rulesDir).filesystemAbsolutePath());
    } catch (const defaults::RuleError& e) {
        qWarning("Default rows: %s", e.what());
        return false;
    }
    // A folder without rules counts as success, and the database isn't touched.
    if (rules.empty())
        return true;
    const std::vector<defaults::RuleGroup> groups = defaults::GroupRules(rules);

    // In a caller's transaction nothing is committed or rolled back here. After a false result the
    // changes made so far are still pending in it, and the caller has to roll back.
    const bool own = !db.InTransaction();
    if (own && !db.BeginTransaction())
        return false;
    FileTarget target(db);
    bool ok = false;
    try {
        // A run whose rules report success still fails if a read failed on the way, since the
        // rules then worked from incomplete lists.
        ok = apply(groups, target) && !target.Failed();
        if (!ok)
            qWarning("Default rows: %s", qPrintable(db.LastError()));
    } catch (const defaults::RuleError& e) {
        // Caught here rather than passed on, so that the rollback below takes place and callers
        // get a plain false.
        qWarning("Default rows: %s", e.what());
        ok = false;
    }
    if (!ok) {
        if (own)
            db.Rollback();
        return false;
    }
    return own ? db.Commit() : true;
}

// Runs the rules of one stage. A null placed means that the run isn't limited to certain ports and
// cards; otherwise it must stay valid until the call returns, as the lambda keeps just the
// pointer.
bool AddRows(Database& db, defaults::Stage stage, const defaults::Placed* placed, const QString& rulesDir)
{
    return RunRules(db, rulesDir, [stage, placed](const std::vector<defaults::RuleGroup>& groups, FileTarget& target) {
        return defaults::ApplyRules(groups, target, stage, placed);
    });
}

}  // namespace

QString DefaultRulesDir()
{
    return QDir(InstalledDataDir()).filePath(QStringLiteral("defaults"));
}

bool AddDefaultRowsOfNewFile(Database& db, const QString& rulesDir)
{
    return AddRows(db, defaults::Stage::File, nullptr, rulesDir);
}

bool AddDefaultRowsOfPorts(Database& db, const QSet<int>& ports, const QSet<std::pair<int, int>>& places,
                           const QString& rulesDir)
{
    if (ports.isEmpty() && places.isEmpty())
        return true;
    defaults::Placed placed;
    for (int port : ports)
        placed.ports.insert(port);
    // The places go in directly, so a card counts as placed even if table 9991 has no row for it.
    for (const auto& [cabinet, slot] : places)
        placed.cards.insert({cabinet, slot});
    // The cards of those ports, by their place in table 9991, and the ports of the places
    // given.
    const bool read = !db.TableExists(QStringLiteral("9991")) || db.ReadRows(QStringLiteral("SELECT port_no, cabinet, slot FROM \"9991\""), {},
                                  [&placed, &ports, &places](const QueryRow& row) {
                                      const std::optional<qint64> port = SqlWholeNumber(row.Value(0));
                                      const std::optional<qint64> cabinet = SqlWholeNumber(row.Value(1));
                                      const std::optional<qint64> slot = SqlWholeNumber(row.Value(2));
                                      if (!port || !cabinet || !slot)
                                          return;
                                      // A given port brings in its card but not the card's other
                                      // ports. If port 12 is given and shares place (1, 3) with
                                      // port 13, the card is added and 13 is not; 13 is added when
                                      // the place itself is among those given.
                                      if (ports.contains(static_cast<int>(*port)))
                                          placed.cards.insert({*cabinet, *slot});
                                      else if (places.contains({static_cast<int>(*cabinet), static_cast<int>(*slot)}))
                                          placed.ports.insert(*port);
                                  });
    // Without this read the set of cards and ports would be incomplete, so no rule is applied at
    // all.
    if (!read) {
        qWarning("Default rows: %s", qPrintable(db.LastError()));
        return false;
    }
    return AddRows(db, defaults::Stage::Ports, &placed, rulesDir);
}

bool RemoveDefaultRowsOfCards(Database& db, const std::map<std::pair<int, int>, int>& before, QSet<int>* freedDevices,
                              const QString& rulesDir)
{
    if (before.empty())
        return true;
    // The rule code has its own type for places, so the map is rebuilt with the same cabinet, slot
    // and card numbers.
    defaults::CardsBefore cards;
    for (const auto& [place, card] : before)
        cards.emplace(defaults::CardPlace{place.first, place.second}, card);
    // Collected in a local list first, because a run that fails part way may already have listed
    // ports whose change is then undone.
    std::vector<long long> freed;
    const bool ok = RunRules(db, rulesDir, [&cards, &freed](const std::vector<defaults::RuleGroup>& groups, FileTarget& target) {
        return defaults::RemoveRulesOfCards(groups, target, cards, nullptr, &freed);
    });
    // Ports are added to whatever the caller's set already holds. On failure the set stays as it
    // was, and a caller who doesn't need the ports may pass null.
    if (ok && freedDevices)
        for (long long port : freed)
            freedDevices->insert(int(port));
    return ok;
}

}  // namespace tlm

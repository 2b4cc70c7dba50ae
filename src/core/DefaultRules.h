#pragma once
// DefaultRules: the rules of factory-default rows (data/templates/defaults/*.rules) and their
// expansion into the rows a table lacks. Plain C++ (no Qt): compiled into the program and
// into tlm-refdb, which expands the rules that need no customer file into the templates.
//
// One rule a line ('#' starts a comment, blank lines are ignored):
//
//   <table> [@<file>=<numbers> ...] [<key>=<set> ...] [: <column>=<value> ...]
//
//   @<file>  a condition on the file: @kind (db_info.system_id), @country (db_info.country_id)
//            or @cards (a card of table 999 with such a card_id); the line applies only
//            when it holds. @givenby is @cards whose rows belong to those cards (number keys,
//            or one port key): see RemoveRulesOfCards. @portdevices=<numbers> (a @givenby line
//            with a port_no key): the devices its rows give their ports in 724 and 9991
//   <key>    a column, or two (cabinet_no,slot_no) or three (and the card's port) for a cards: set
//   <set>    N | N..M | a comma list of those (1,3,5..8) | ports:<mmc> | devices:<numbers>
//            | cards:<numbers> (the cabinet and slot of the cards of table 999 with such a
//            card_id) | cardports:<numbers> (the ports of table 9991 on such cards)
//   <column> a name, or a run of names with one prefix and numbered suffixes (setting_1..setting_14)
//   <value>  an integer | 'text' ('' inside for a quote) | null | $<key> | $<key>+N | $<key>-N
//            | @country
//
// Rows are made for every combination of the key sets (first key slowest) that the table
// has no row for yet; columns not named take the unset marker of their declared type
// (UnsetMarker). Lines of one table with the same key columns form a group: a later line
// overrides the values of the key tuples it covers. A group is expanded into the templates
// when none of its lines uses a condition, a ports:/devices:/cards:/cardports: set or
// @country, else only on a customer file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tlm::defaults {

// The text with its ASCII letters made lower or upper case (names and types compare so).
std::string Lower(std::string s);
std::string Upper(std::string s);

// A fault of a rule, or of a rule against a table; what() reads "<file>:<line>: <message>".
class RuleError : public std::runtime_error {
public:
    RuleError(const std::string& file, int line, const std::string& message);
    std::string file;
    int line = 0;
    std::string message;
};

struct KeySet {
    enum class Kind { Numbers, Ports, Devices, Cards, CardPorts };
    Kind kind = Kind::Numbers;
    // Numbers, Devices: the values; Cards, CardPorts: the card ids (inclusive ranges).
    std::vector<std::pair<long long, long long>> ranges;
    int mmc = 0;   // Ports: the MMC of the LineType rows
    // Cards: 0 for the cabinet key, 1 for the slot key that follows it, 2 for the card's port
    // key (counted from 0, as many as the card's type has ports) when one follows the slot.
    int part = 0;
    // The numbers of the ranges, in the order written.
    std::vector<long long> Numbers() const;
    bool Contains(long long n) const;
    // A set over the ports or cards a file holds (expanded on a customer file only).
    bool OfPlacement() const { return kind != Kind::Numbers; }
};

// A condition of a line on the file it is expanded into.
struct Condition {
    enum class Kind { SystemKind, Country, Cards };
    Kind kind = Kind::SystemKind;
    KeySet numbers;  // Numbers: the kinds, countries or card ids
    bool givenByCards = false;  // Cards written @givenby: the rows go with the last such card
};

using CardPlace = std::pair<long long, long long>;  // cabinet_no, slot_no

struct Value {
    enum class Kind { Integer, Text, Null, Key, Country };
    Kind kind = Kind::Null;
    long long number = 0;  // Integer; the offset of Key
    std::string text;      // Text; the key column of Key
};

struct Rule {
    std::string file;
    int line = 0;
    std::string table;
    std::vector<Condition> conditions;
    // In the order written; a cards: key is two entries, the cabinet (part 0) and the slot,
    // or three with the card's port.
    std::vector<std::pair<std::string, KeySet>> keys;
    std::vector<std::pair<std::string, Value>> values;  // runs already spread into columns
    // @portdevices: the devices the line's rows give the ports of its port_no key in the
    // numbering plan; empty when the line names none.
    KeySet portDevices;
    // A ports:, devices:, cards: or cardports: set, or an @cards condition: what a save
    // that places cards or sets ports' devices expands.
    bool UsesPorts() const;
    bool UsesCountry() const;  // an @country value
    bool UsesConditions() const { return !conditions.empty(); }
};

// Parses the text of one rules file; throws RuleError naming file and line.
std::vector<Rule> ParseRules(const std::string& text, const std::string& file);
// Every *.rules file of a folder, sorted by name, parsed in that order. A missing folder
// holds no rules.
std::vector<Rule> ReadRulesFolder(const std::filesystem::path& folder);

// Lines of one table with the same key columns (in the order of their first line).
struct RuleGroup {
    std::string table;
    std::vector<std::string> keys;
    std::vector<const Rule*> lines;
    bool UsesPorts() const;
    bool UsesCountry() const;
    bool UsesConditions() const;
    bool NeedsFile() const { return UsesPorts() || UsesCountry() || UsesConditions(); }
};
std::vector<RuleGroup> GroupRules(const std::vector<Rule>& rules);

using Cell = std::variant<std::monostate, long long, std::string>;  // Null, integer, text

struct ColumnInfo {
    std::string name;
    std::string declaredType;
};

// The value a column takes when no rule names it: 255 for TINYINT/BYTE, -32768 for every
// other integer type, '' for text types, Null for REAL, BLOB and anything else.
Cell UnsetMarker(const std::string& declaredType);

// The database a group is expanded into.
class RuleTarget {
public:
    virtual ~RuleTarget() = default;
    // The table's columns in declared order; nothing when the table is not there.
    virtual std::optional<std::vector<ColumnInfo>> Columns(const std::string& table) = 0;
    // The key tuples the table holds (rows whose keys are all whole numbers); for no keys,
    // one empty tuple when the table holds any row.
    virtual std::set<std::vector<long long>> KeyTuples(const std::string& table,
                                                       const std::vector<std::string>& keys) = 0;
    // Appends a row; false on failure (the expansion stops).
    virtual bool Insert(const std::string& table, const std::vector<std::string>& columns,
                        const std::vector<Cell>& row) = 0;
    // The ports of a ports:, devices: or cardports: set.
    virtual std::vector<long long> Ports(const KeySet& set) = 0;
    // The places of the cards whose card_id is in the set (cards: sets, @cards), in
    // cabinet and slot order.
    virtual std::vector<CardPlace> Cards(const KeySet& set) = 0;
    // The number of ports of the type of the card in the place (0 when it has none or
    // the type is unknown).
    virtual long long CardPortCount(const CardPlace& place) = 0;
    // Deletes the table's rows whose key columns hold the tuple; false on failure.
    virtual bool Delete(const std::string& table, const std::vector<std::string>& keys,
                        const std::vector<long long>& tuple) = 0;
    // Every port of the place (the ports of table 9991 with its cabinet and slot), whatever
    // their device: the ports a card in the place had.
    virtual std::vector<long long> PortsOfPlace(const CardPlace& place)
    {
        (void)place;
        return {};
    }
    // Of the ports given, those whose device in the numbering plan (724, 9991) is one of
    // `devices` are left without one (255); they are added to `freed`. False on failure.
    virtual bool FreePortDevices(const std::vector<long long>& ports, const KeySet& devices,
                                 std::vector<long long>& freed)
    {
        (void)ports;
        (void)devices;
        (void)freed;
        return true;
    }
    // db_info.country_id and db_info.system_id of the file.
    virtual std::optional<long long> Country() = 0;
    virtual std::optional<long long> SystemKind() = 0;
};

// What a save placed: the ports whose device it changed and the places of their cards.
struct Placed {
    std::set<long long> ports;
    std::set<CardPlace> cards;
};

enum class Stage {
    Template,  // groups that need no file
    File,      // every group (a new file: the templates' groups fill what a conversion added)
    Ports,     // groups that use ports or cards, for what a save placed only
};

// Expands the groups of a stage into the target, adding rows for missing key tuples only.
// A group whose table the target lacks, or one of whose key columns it lacks, is passed
// over; so is a value column the table lacks, and a line whose condition fails. Throws
// RuleError for a value the column cannot take; returns false when the target failed.
// `placed` (Stage::Ports) limits every port key to its ports and every cards: key to its
// cards, and @cards tests its cards only. Counts the rows added into `added` when given.
bool ApplyRules(const std::vector<RuleGroup>& groups, RuleTarget& target, Stage stage,
                const Placed* placed = nullptr, long long* added = nullptr);

// What a card save changed: each place whose card it changed, with the card_id the place
// held before (255: none).
using CardsBefore = std::map<CardPlace, long long>;

// The mirror of ApplyRules at Stage::Ports for a card save: takes away the rows the rules
// gave the cards the save took away, reading the cards as the save leaves them. The rules
// are the one list of what hangs on a card; a place "changed" below is one whose card the
// save changed and whose card before was of the line's set.
//   - A cards: set on two keys (the card's slot): every row of each changed place. The card
//     now in the place, when the set holds it, gets its own defaults from ApplyRules.
//   - A cards: set on three keys (a card's ports): in each changed place, the rows of the
//     ports the card now in the place does not have; every row of the place when it holds
//     no card of the set now. The rows of ports that remain stay.
//   - A cardports: set, or a @givenby line over a port key (ports:, devices:): the rows of
//     every port of each changed place (PortsOfPlace).
//   - A @givenby line over number keys: when a place held a card of its set before and the
//     file holds none now, the rows of the line's key tuples; with @portdevices, the ports
//     of its port_no key whose plan device is one of those lose it (FreePortDevices), and
//     go into `freedDevices` when given.
// The rows of every other line stay. A line whose @kind or @country fails is passed over.
// False when the target failed. Counts the rows deleted into `removed` when given.
bool RemoveRulesOfCards(const std::vector<RuleGroup>& groups, RuleTarget& target, const CardsBefore& before,
                        long long* removed = nullptr, std::vector<long long>* freedDevices = nullptr);

// Checks every rule's table and columns against the layouts given (each a function giving a
// table's columns, or nothing): a table none has, or a column no layout's table has, is an
// error naming the rule's file and line.
using LayoutColumns = std::function<std::optional<std::vector<ColumnInfo>>(const std::string&)>;
void CheckRuleColumns(const std::vector<Rule>& rules, const std::vector<LayoutColumns>& layouts);

}  // namespace tlm::defaults

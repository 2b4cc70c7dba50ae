/*
 * Turns lines of rule text into database rows and takes such rows away again. The text is cut into
 * tokens, parsed into rules and gathered into groups of one table and one ordered key list; the
 * groups keep pointers to the rules, so the rule vector must outlive them unchanged. ApplyRules
 * expands groups into key tuples and inserts the rows that are missing, while RemoveRulesOfCards
 * works back from the cards that places held before a save. Both reach the data only through a
 * RuleTarget. Bad rule text and values a column cannot take throw RuleError; a failed write
 * returns false.
 */
#include "core/DefaultRules.h"

#include "core/ColumnTypes.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tlm::defaults {

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative char values, which the bytes of UTF-8 text can be. Key and column names are compared in
// this form, so a rule may spell them in another case than the table does.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The type tests below look for upper-case words such as INT and CHAR, so a declared type has to
// pass through here first.
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

namespace {

// No line makes more rows than this: a slip such as 0..99999999 fails instead of filling the disk.
constexpr long long kMostRowsOfALine = 1000000;

// ParseValue also uses this to find where a key name ends, so '+' and '-' must stay outside the
// set: in $port_no+8 the name stops before the '+'.
bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// An empty name fails, which is how a stray comma in a list of key columns gets refused. A leading
// digit is accepted.
bool IsName(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar);
}

// Takes an optional sign followed by digits and nothing else: "-12" gives -12, while "", "+", " 5"
// and "5a" give nothing. strtoll alone would skip the leading blank and stop quietly at the first
// odd character.
std::optional<long long> ParseWhole(const std::string& s)
{
    size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (start == s.size())
        return std::nullopt;
    for (size_t k = start; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k])))
            return std::nullopt;
    // strtoll sets errno to ERANGE on overflow but does not reset it on success, so a value left
    // over from an earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size())
        return std::nullopt;
    return v;
}

// Splits a line at blanks outside quotes; '#' outside quotes ends it.
std::vector<std::string> Tokens(const std::string& line, const std::string& file, int lineNo)
{
    std::vector<std::string> tokens;
    std::string current;
    bool inToken = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            current += c;
            if (c == '\'') {
                // Both quotes of a doubled pair stay in the token, so 'it''s' passes through
                // unchanged and ParseValue can still tell an inner quote from the closing one.
                if (i + 1 < line.size() && line[i + 1] == '\'') {
                    current += '\'';
                    ++i;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == '#')
            break;
        // '\r' counts as a blank because ReadRulesFolder reads in binary mode, which leaves the
        // carriage return of a Windows line end in the text.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inToken)
                tokens.push_back(current);
            current.clear();
            inToken = false;
            continue;
        }
        // A quote may open in the middle of a token, so name='a b' stays one token, blank
        // included.
        if (c == '\'')
            quoted = true;
        current += c;
        inToken = true;
    }
    if (quoted)
        throw RuleError(file, lineNo, "unterminated quoted text");
    if (inToken)
        tokens.push_back(current);
    return tokens;
}

// Returns inclusive ranges in written order, a single number as a range of itself: 1,4..6 gives
// (1,1) and (4,6). Ranges are neither sorted nor merged. An empty item or an empty text throws, so
// a returned list has at least one range; ParseLine relies on that to see whether @portdevices was
// already named.
std::vector<std::pair<long long, long long>> ParseNumberList(const std::string& text,
                                                            const std::string& file, int lineNo)
{
    std::vector<std::pair<long long, long long>> ranges;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                               : comma - start);
        const size_t dots = item.find("..");
        if (dots == std::string::npos) {
            const auto n = ParseWhole(item);
            if (!n)
                throw RuleError(file, lineNo, "bad number \"" + item + "\" in set \"" + text + "\"");
            ranges.emplace_back(*n, *n);
        } else {
            const auto a = ParseWhole(item.substr(0, dots));
            const auto b = ParseWhole(item.substr(dots + 2));
            if (!a || !b)
                throw RuleError(file, lineNo, "bad range \"" + item + "\" in set \"" + text + "\"");
            if (*a > *b)
                throw RuleError(file, lineNo, "range \"" + item + "\" runs backwards");
            ranges.emplace_back(*a, *b);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ranges;
}

// The prefix picks the kind, and text with no known prefix is read as plain numbers, so a mistyped
// prefix ends as a "bad number" error. A ports: set carries its mmc and leaves the ranges empty;
// the other kinds carry ranges. Nothing is looked up here: sets that depend on the file are
// resolved later through the RuleTarget.
KeySet ParseSet(const std::string& text, const std::string& file, int lineNo)
{
    KeySet set;
    if (text.empty())
        throw RuleError(file, lineNo, "empty set");
    if (text.rfind("ports:", 0) == 0) {
        const auto mmc = ParseWhole(text.substr(6));
        if (!mmc || *mmc < 0 || *mmc > 99999)
            throw RuleError(file, lineNo, "bad MMC in \"" + text + "\"");
        set.kind = KeySet::Kind::Ports;
        set.mmc = static_cast<int>(*mmc);
        return set;
    }
    for (const auto& [prefix, kind] : {std::pair{std::string("devices:"), KeySet::Kind::Devices},
                                       std::pair{std::string("cards:"), KeySet::Kind::Cards},
                                       std::pair{std::string("cardports:"), KeySet::Kind::CardPorts}}) {
        if (text.rfind(prefix, 0) == 0) {
            set.kind = kind;
            set.ranges = ParseNumberList(text.substr(prefix.size()), file, lineNo);
            return set;
        }
    }
    set.kind = KeySet::Kind::Numbers;
    set.ranges = ParseNumberList(text, file, lineNo);
    return set;
}

// A column, or a run "prefix<N>..prefix<M>" spread into its columns.
std::vector<std::string> ParseColumns(const std::string& text, const std::string& file, int lineNo)
{
    // A run such as c8..c11 gives c8, c9, c10 and c11; text without ".." has to be one plain name.
    const size_t dots = text.find("..");
    if (dots == std::string::npos) {
        if (!IsName(text))
            throw RuleError(file, lineNo, "bad column name \"" + text + "\"");
        return {text};
    }
    const std::string first = text.substr(0, dots);
    const std::string last = text.substr(dots + 2);
    // Cuts a name at its trailing digits: ab12 gives ("ab", 12). A name that has no digits at its
    // end, or nothing in front of them, cannot be the end of a run.
    const auto split = [&](const std::string& name) {
        size_t d = name.size();
        while (d > 0 && std::isdigit(static_cast<unsigned char>(name[d - 1])))
            --d;
        if (!IsName(name) || d == name.size() || d == 0)
            throw RuleError(file, lineNo, "bad column run \"" + text + "\"");
        const auto n = ParseWhole(name.substr(d));
        if (!n)
            throw RuleError(file, lineNo, "bad column run \"" + text + "\"");
        return std::make_pair(name.substr(0, d), *n);
    };
    const auto [prefixA, a] = split(first);
    const auto [prefixB, b] = split(last);
    // The two prefixes may differ in case; the columns then take the spelling of the first.
    if (Lower(prefixA) != Lower(prefixB))
        throw RuleError(file, lineNo, "column run \"" + text + "\" joins two prefixes");
    if (a > b)
        throw RuleError(file, lineNo, "column run \"" + text + "\" runs backwards");
    if (b - a > 1000)
        throw RuleError(file, lineNo, "column run \"" + text + "\" is too long");
    std::vector<std::string> columns;
    for (long long k = a; k <= b; ++k)
        columns.push_back(prefixA + std::to_string(k));
    return columns;
}

// Tries the forms in turn: quoted text, null, @country, $key, whole number. A $key is looked up
// among the keys given, so ParseLine must have read all keys of the line before its first value.
// Only the form is settled here; whether the column can take the value is left to CheckValue.
Value ParseValue(const std::string& text, const std::vector<std::pair<std::string, KeySet>>& keys,
                 const std::string& file, int lineNo)
{
    Value v;
    if (text.empty())
        throw RuleError(file, lineNo, "missing value");
    if (text.front() == '\'') {
        if (text.size() < 2 || text.back() != '\'')
            throw RuleError(file, lineNo, "bad quoted text " + text);
        std::string inner;
        // Runs between the outer quotes and turns each doubled quote into one. The bound i + 2
        // keeps the closing quote from being taken as the second half of a pair. The text '' has
        // nothing between its quotes and gives an empty string.
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == '\'') {
                if (i + 2 < text.size() && text[i + 1] == '\'') {
                    inner += '\'';
                    ++i;
                    continue;
                }
                throw RuleError(file, lineNo, "bad quoted text " + text);
            }
            inner += text[i];
        }
        v.kind = Value::Kind::Text;
        v.text = inner;
        return v;
    }
    if (Lower(text) == "null") {
        v.kind = Value::Kind::Null;
        return v;
    }
    if (text == "@country") {
        v.kind = Value::Kind::Country;
        return v;
    }
    if (text.front() == '$') {
        size_t end = 1;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        const std::string key = text.substr(1, end - 1);
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const auto& k) {
            return Lower(k.first) == Lower(key);
        });
        if (key.empty() || !known)
            throw RuleError(file, lineNo, "\"" + text + "\" names no key of this rule");
        // The offset is parsed together with its sign: the rest "+8" gives 8 and "-1" gives -1.
        // With no rest it stays 0 and the key's own number is used.
        long long offset = 0;
        if (end < text.size()) {
            const auto n = (text[end] == '+' || text[end] == '-') ? ParseWhole(text.substr(end))
                                                                  : std::nullopt;
            if (!n || end + 1 == text.size() || text[end + 1] == '+' || text[end + 1] == '-')
                throw RuleError(file, lineNo, "bad key offset in \"" + text + "\"");
            offset = *n;
        }
        v.kind = Value::Kind::Key;
        v.text = key;
        v.number = offset;
        return v;
    }
    const auto n = ParseWhole(text);
    if (!n)
        throw RuleError(file, lineNo, "bad value \"" + text + "\" (a number, 'text', null, $key or @country)");
    v.kind = Value::Kind::Integer;
    v.number = *n;
    return v;
}

// Reads the table, then keys and conditions up to ':', then the column values. Needs at least one
// token, which ParseRules ensures by passing over blank lines. A line without ':' is valid: it
// names rows by their keys and sets no further column itself.
Rule ParseLine(const std::vector<std::string>& tokens, const std::string& file, int lineNo)
{
    Rule rule;
    rule.file = file;
    rule.line = lineNo;
    rule.table = tokens[0];
    if (!IsName(rule.table))
        throw RuleError(file, lineNo, "bad table name \"" + rule.table + "\"");
    // Keys and value columns share this set, in lower case, so a column can be neither key and
    // value at once nor set twice, not even through a column run.
    std::set<std::string> named;
    std::set<Condition::Kind> conditions;
    size_t k = 1;
    for (; k < tokens.size() && tokens[k] != ":"; ++k) {
        const std::string& t = tokens[k];
        const size_t eq = t.find('=');
        if (eq == std::string::npos)
            throw RuleError(file, lineNo, "expected <key>=<set>, found \"" + t + "\"");
        const std::string key = t.substr(0, eq);
        if (key == "@portdevices") {
            if (!rule.portDevices.ranges.empty())
                throw RuleError(file, lineNo, "condition \"" + key + "\" named twice");
            rule.portDevices.ranges = ParseNumberList(t.substr(eq + 1), file, lineNo);
            continue;
        }
        if (!key.empty() && key[0] == '@') {
            Condition condition;
            if (key == "@kind")
                condition.kind = Condition::Kind::SystemKind;
            else if (key == "@country")
                condition.kind = Condition::Kind::Country;
            else if (key == "@cards" || key == "@givenby") {
                // Both spellings get the kind Cards, so the duplicate test below also stops a line
                // from carrying @cards and @givenby together. ApplyRules treats the two alike; the
                // flag matters to RemoveRulesOfCards, which acts on @givenby only.
                condition.kind = Condition::Kind::Cards;
                condition.givenByCards = key == "@givenby";
            } else
                throw RuleError(file, lineNo,
                                "unknown condition \"" + key + "\" (@kind, @country, @cards or @givenby)");
            if (!conditions.insert(condition.kind).second)
                throw RuleError(file, lineNo, "condition \"" + key + "\" named twice");
            condition.numbers.ranges = ParseNumberList(t.substr(eq + 1), file, lineNo);
            rule.conditions.push_back(condition);
            continue;
        }
        const KeySet set = ParseSet(t.substr(eq + 1), file, lineNo);
        std::vector<std::string> columns;
        for (size_t start = 0;;) {
            const size_t comma = key.find(',', start);
            columns.push_back(key.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        for (const std::string& column : columns) {
            if (!IsName(column))
                throw RuleError(file, lineNo, "bad key column \"" + column + "\"");
            if (!named.insert(Lower(column)).second)
                throw RuleError(file, lineNo, "column \"" + column + "\" named twice");
        }
        const bool cardColumns = columns.size() == 2 || columns.size() == 3;
        if ((set.kind == KeySet::Kind::Cards) != cardColumns || columns.size() > 3)
            throw RuleError(file, lineNo,
                            "a cards: set takes two key columns (cabinet and slot) or three (and the card's port), "
                            "every other set one: \"" + t + "\"");
        // Each column gets its own copy of the set with its part: cabinet 0, slot 1, port 2. The
        // parts stay next to each other in rule.keys, and both ApplyRules and RemoveRulesOfCards
        // depend on that when they read k + 1 and k + 2.
        for (size_t part = 0; part < columns.size(); ++part) {
            KeySet one = set;
            one.part = static_cast<int>(part);
            rule.keys.emplace_back(columns[part], one);
        }
    }
    // The rows of a @givenby line are named by its keys, or by the ports of the card's place,
    // so a card save can take them away.
    const bool givenBy = std::any_of(rule.conditions.begin(), rule.conditions.end(),
                                     [](const Condition& c) { return c.givenByCards; });
    const auto placementKeys = std::count_if(rule.keys.begin(), rule.keys.end(),
                                             [](const auto& key) { return key.second.OfPlacement(); });
    const bool cardsKey = std::any_of(rule.keys.begin(), rule.keys.end(),
                                      [](const auto& key) { return key.second.kind == KeySet::Kind::Cards; });
    // RemoveRulesOfCards takes a @givenby line down one of two paths: by its port key, or by the
    // product of its number keys. Refusing cards: keys and a second port key keeps such a line on
    // one of them.
    if (givenBy && (placementKeys > 1 || cardsKey))
        throw RuleError(file, lineNo, "a @givenby line takes number keys and at most one port key");
    // The devices are freed on the ports listed under port_no, which RemoveRulesOfCards reads from
    // that key's number ranges, so the key has to be there and be plain numbers.
    if (!rule.portDevices.ranges.empty()
        && (!givenBy || placementKeys > 0
            || std::none_of(rule.keys.begin(), rule.keys.end(), [](const auto& key) { return Lower(key.first) == "port_no"; })))
        throw RuleError(file, lineNo, "@portdevices takes a @givenby line with a port_no key of numbers");
    if (k < tokens.size()) {  // ":"
        ++k;
        if (k == tokens.size())
            throw RuleError(file, lineNo, "no value after ':'");
        for (; k < tokens.size(); ++k) {
            const std::string& t = tokens[k];
            const size_t eq = t.find('=');
            if (eq == std::string::npos || t == ":")
                throw RuleError(file, lineNo, "expected <column>=<value>, found \"" + t + "\"");
            const std::vector<std::string> columns = ParseColumns(t.substr(0, eq), file, lineNo);
            // Parsed once and given to every column of a run: c1..c3=0 sets three columns to 0.
            const Value value = ParseValue(t.substr(eq + 1), rule.keys, file, lineNo);
            for (const std::string& column : columns) {
                if (!named.insert(Lower(column)).second)
                    throw RuleError(file, lineNo, "column \"" + column + "\" named twice");
                rule.values.emplace_back(column, value);
            }
        }
    }
    return rule;
}

// Expects the type in upper case. Any type with INT in it matches, such as SMALLINT or INTEGER;
// the exact names cover integer types spelled without it.
bool IsIntegerType(const std::string& upper)
{
    return upper.find("INT") != std::string::npos || upper == "BYTE" || upper == "BIT"
        || upper == "BOOLEAN" || upper == "BOOL" || upper == "LONG" || upper == "COUNTER";
}

// Expects the type in upper case and matches on a part of it, so VARCHAR(40) passes with its width
// still attached.
bool IsTextType(const std::string& upper)
{
    return upper.find("CHAR") != std::string::npos || upper.find("TEXT") != std::string::npos
        || upper.find("CLOB") != std::string::npos;
}


// The number of characters a VARCHAR(n) column takes, when its type says.
std::optional<size_t> TextWidth(const std::string& upper)
{
    // VARCHAR(40) gives 40. A type without parentheses, or with anything but one whole number
    // between them, such as (10,2), gives nothing, and CheckValue then sets no limit.
    const size_t open = upper.find('(');
    const size_t close = upper.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    const auto n = ParseWhole(upper.substr(open + 1, close - open - 1));
    if (!n || *n < 0)
        return std::nullopt;
    return static_cast<size_t>(*n);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a letter of several bytes
// counts once: the two bytes C3 A9 give 1. CheckValue compares this count, not the byte length,
// with the column's width.
size_t Utf8Length(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Throws when a column cannot take the value (a resolved one, or the form of an unresolved).
void CheckValue(const Rule& rule, const ColumnInfo& column, const Value& value,
                std::optional<long long> number)
{
    // Without a number only the form of the value is tested, which is all that can be done for a
    // $key or @country not yet resolved. Types that are neither integer nor text pass unchecked.
    const std::string type = Upper(column.declaredType);
    const auto fail = [&](const std::string& what) {
        throw RuleError(rule.file, rule.line, "table " + rule.table + " column " + column.name + " ("
                                                  + column.declaredType + "): " + what);
    };
    // Null passes for every type; whether the column permits null is not tested here.
    if (value.kind == Value::Kind::Null)
        return;
    if (IsIntegerType(type)) {
        if (value.kind == Value::Kind::Text)
            fail("takes a whole number, not a text");
        if (number) {
            const auto [lo, hi] = IntegerRangeOfType(type);
            if (*number < lo || *number > hi)
                fail(std::to_string(*number) + " lies outside " + std::to_string(lo) + ".."
                     + std::to_string(hi));
        }
    } else if (IsTextType(type)) {
        // A number is refused for a text column rather than turned into text, and $key and
        // @country count as numbers here.
        if (value.kind != Value::Kind::Text)
            fail("takes a text: write it in single quotes");
        if (const auto width = TextWidth(type); width && Utf8Length(value.text) > *width)
            fail("'" + value.text + "' is longer than " + std::to_string(*width) + " characters");
    }
}

// Finds the first column of that name in any case. An empty result means the layout lacks the
// column: KeyColumnsOf then gives up the whole group, ApplyRules only the one value.
std::optional<size_t> ColumnIndex(const std::vector<ColumnInfo>& columns, const std::string& name)
{
    const std::string lower = Lower(name);
    for (size_t k = 0; k < columns.size(); ++k)
        if (Lower(columns[k].name) == lower)
            return k;
    return std::nullopt;
}

// The file's kind and country, read when a line first asks.
class FileFacts {
public:
    explicit FileFacts(RuleTarget& target) : m_target(target) {}

    // Whether an @kind or @country condition holds (a cards condition is not tested here).
    bool Holds(const Condition& condition)
    {
        switch (condition.kind) {
        case Condition::Kind::SystemKind:
            if (!m_kind)
                m_kind = m_target.SystemKind();
            return *m_kind && condition.numbers.Contains(**m_kind);
        case Condition::Kind::Country:
            return Country() && condition.numbers.Contains(*Country());
        case Condition::Kind::Cards:
            break;
        }
        // A cards condition counts as met here. ApplyRules tests it against the cards itself, and
        // RemoveRulesOfCards deals with @givenby on its own.
        return true;
    }
    // Whether every @kind and @country condition of the line holds.
    bool Hold(const Rule& rule)
    {
        return std::all_of(rule.conditions.begin(), rule.conditions.end(), [this](const Condition& c) { return Holds(c); });
    }
    std::optional<long long> Country()
    {
        if (!m_country)
            m_country = m_target.Country();
        return *m_country;
    }

private:
    RuleTarget& m_target;
    // The outer optional tells whether the target was asked, the inner one what it answered. An
    // answer of "unknown" is thus remembered too, and it makes a condition on that fact fail.
    std::optional<std::optional<long long>> m_country;
    std::optional<std::optional<long long>> m_kind;
};

// The indexes of a group's key columns in the table, and their names as the table spells
// them; nothing when the table lacks one.
std::optional<std::pair<std::vector<size_t>, std::vector<std::string>>> KeyColumnsOf(const RuleGroup& group,
                                                                                   const std::vector<ColumnInfo>& columns)
{
    // One missing key column makes the group unusable, since its rows could no longer be told
    // apart by their keys. Both lists follow the group's key order, which is also the order of the
    // numbers in a tuple.
    std::vector<size_t> indexes;
    std::vector<std::string> names;
    for (const std::string& key : group.keys) {
        const auto index = ColumnIndex(columns, key);
        if (!index)
            return std::nullopt;
        indexes.push_back(*index);
        names.push_back(columns[*index].name);
    }
    return std::make_pair(indexes, names);
}

}  // namespace

RuleError::RuleError(const std::string& f, int l, const std::string& m)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + m), file(f), line(l), message(m)
{
}

// Spreads the ranges in written order, both ends included: 1,4..6 gives 1, 4, 5, 6. Overlapping
// ranges repeat numbers; ApplyRules folds the repeats through its tuple index, and
// RemoveRulesOfCards finds nothing left to delete the second time. The list can be long, so the
// size limit in ParseRules has to come first.
std::vector<long long> KeySet::Numbers() const
{
    std::vector<long long> numbers;
    for (const auto& [a, b] : ranges)
        for (long long n = a; n <= b; ++n)
            numbers.push_back(n);
    return numbers;
}

// Tests the ranges without spreading them, both ends included. A ports: set has no ranges and so
// contains nothing here.
bool KeySet::Contains(long long n) const
{
    return std::any_of(ranges.begin(), ranges.end(), [n](const auto& r) { return n >= r.first && n <= r.second; });
}

// A cards condition counts even when all keys are plain numbers, because a card save can make such
// a line start or stop applying.
bool Rule::UsesPorts() const
{
    return std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.second.OfPlacement(); })
        || std::any_of(conditions.begin(), conditions.end(),
                       [](const Condition& c) { return c.kind == Condition::Kind::Cards; });
}

// Looks at the values only; an @country condition does not count here.
bool Rule::UsesCountry() const
{
    return std::any_of(values.begin(), values.end(),
                       [](const auto& v) { return v.second.kind == Value::Kind::Country; });
}

// One such line marks the whole group, because the lines of a group build their rows together and
// may set different columns of the same row.
bool RuleGroup::UsesPorts() const
{
    return std::any_of(lines.begin(), lines.end(), [](const Rule* r) { return r->UsesPorts(); });
}

bool RuleGroup::UsesCountry() const
{
    return std::any_of(lines.begin(), lines.end(), [](const Rule* r) { return r->UsesCountry(); });
}

bool RuleGroup::UsesConditions() const
{
    return std::any_of(lines.begin(), lines.end(), [](const Rule* r) { return r->UsesConditions(); });
}

// Throws at the first bad line, so a partial list is never returned. Blank and comment lines are
// counted too, which keeps the numbers in errors equal to those an editor shows.
std::vector<Rule> ParseRules(const std::string& text, const std::string& file)
{
    std::vector<Rule> rules;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A UTF-8 byte order mark would otherwise stick to the first table name and make IsName
        // refuse it.
        if (lineNo == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        const std::vector<std::string> tokens = Tokens(line, file, lineNo);
        if (tokens.empty())
            continue;
        rules.push_back(ParseLine(tokens, file, lineNo));
        // A line makes the product of its sets: keep it bounded.
        long long rows = 1;
        // The sizes of plain number sets multiply: 0..999 by 0..999 makes exactly 1,000,000 rows
        // and passes, 0..1000 by 0..999 makes 1,001,000 and throws. How many ports or cards a file
        // will yield is not known yet, so for those sets only the length of the number list is
        // limited.
        for (const auto& [key, set] : rules.back().keys) {
            long long n = 0;
            for (const auto& [a, b] : set.ranges)
                n += b - a + 1;
            if (set.kind == KeySet::Kind::Numbers) {
                rows *= std::max(1LL, n);
                if (rows > kMostRowsOfALine)
                    throw RuleError(file, lineNo, "the line makes more than "
                                                      + std::to_string(kMostRowsOfALine) + " rows");
            } else if (n > kMostRowsOfALine) {
                throw RuleError(file, lineNo, "set of key " + key + " is too large");
            }
        }
    }
    return rules;
}

// A folder that does not exist gives an empty list and no error, while a .rules file that cannot
// be opened throws. Subfolders are not entered.
std::vector<Rule> ReadRulesFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".rules")
            files.push_back(entry.path());
    // directory_iterator promises no order, yet order matters: in ApplyRules a later line
    // overrides an earlier one for the same row and column. Sorting lets the file names decide
    // which file wins.
    std::sort(files.begin(), files.end());
    std::vector<Rule> rules;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw RuleError(path.string(), 0, "cannot open file");
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<Rule> more = ParseRules(text.str(), path.string());
        rules.insert(rules.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    }
    return rules;
}

// Gathers lines with the same table and the same keys in the same order, whatever the case; the
// keys a,b and b,a make two groups. Groups come in the order of their first line, whose spelling
// they take, and keep their lines in rule order. They point into the vector passed in, so a
// temporary must not be given.
std::vector<RuleGroup> GroupRules(const std::vector<Rule>& rules)
{
    std::vector<RuleGroup> groups;
    std::map<std::string, size_t> bySignature;
    for (const Rule& rule : rules) {
        std::string signature = Lower(rule.table);
        std::vector<std::string> keys;
        for (const auto& [key, set] : rule.keys) {
            // The separator cannot occur in a name, so the keys ab,c and a,bc do not run into the
            // same signature.
            signature += '\x1f' + Lower(key);
            keys.push_back(key);
        }
        const auto found = bySignature.find(signature);
        if (found == bySignature.end()) {
            bySignature.emplace(signature, groups.size());
            groups.push_back({rule.table, keys, {&rule}});
        } else {
            groups[found->second].lines.push_back(&rule);
        }
    }
    return groups;
}

// The value for a column that no line sets: 255 for byte types, -32768 for other integer types,
// empty text for text types and null for the rest. ApplyRules also writes it for @country when the
// file has no country.
Cell UnsetMarker(const std::string& declaredType)
{
    const std::string type = Upper(declaredType);
    if (IsIntegerType(type)) {
        if (IsByteType(type))
            return 255LL;
        return -32768LL;
    }
    if (IsTextType(type))
        return std::string();
    return std::monostate{};
}

// Builds the key tuples of each group's applying lines, leaves out those the table already holds
// and inserts the rest. Stage::Template passes over groups that need the file; Stage::Ports takes
// only groups tied to ports or cards and, when placed is given, only rows that belong to it. A
// failed Insert returns false at once and the rows inserted before it are not taken back here, so
// the caller needs a transaction. The count in added is raised, not reset.
bool ApplyRules(const std::vector<RuleGroup>& groups, RuleTarget& target, Stage stage,
                const Placed* placed, long long* added)
{
    FileFacts facts(target);
    const auto holds = [&](const Rule& rule) {
        for (const Condition& condition : rule.conditions) {
            switch (condition.kind) {
            case Condition::Kind::SystemKind:
            case Condition::Kind::Country:
                if (!facts.Holds(condition))
                    return false;
                break;
            case Condition::Kind::Cards: {
                // When a save placed cards, one of those must be of the set; a matching card
                // elsewhere in the file does not make the line apply. In the other stages, or
                // without placed, any matching card will do.
                const std::vector<CardPlace> cards = target.Cards(condition.numbers);
                const bool any = stage == Stage::Ports && placed
                                     ? std::any_of(cards.begin(), cards.end(),
                                                   [placed](const CardPlace& c) { return placed->cards.count(c) > 0; })
                                     : !cards.empty();
                if (!any)
                    return false;
                break;
            }
            }
        }
        return true;
    };

    for (const RuleGroup& group : groups) {
        if (stage == Stage::Template && group.NeedsFile())
            continue;
        if (stage == Stage::Ports && !group.UsesPorts())
            continue;
        const auto columns = target.Columns(group.table);
        // A table or key column that this layout lacks is no error: the group is passed over, so
        // the same rules can serve several layouts.
        if (!columns)
            continue;
        const auto keyColumnsOf = KeyColumnsOf(group, *columns);
        if (!keyColumnsOf)
            continue;
        const auto& [keyColumns, keyNames] = *keyColumnsOf;

        // Keys given as ports (1) or as the cabinet of a card (2, its slot follows) in some
        // line: at Stage::Ports their values must be among what the save placed.
        std::vector<int> placedKey(group.keys.size(), 0);
        for (const Rule* rule : group.lines) {
            for (size_t k = 0; k < rule->keys.size(); ++k) {
                const KeySet& set = rule->keys[k].second;
                // The cabinet key stands for the whole place, and the filter below reads the slot
                // at k + 1, so the slot and port keys get 0. The marks hold for the whole group:
                // once one line gives a key as ports, tuples that another line made from plain
                // numbers are filtered by it too.
                if (set.kind == KeySet::Kind::Cards)
                    placedKey[k] = set.part == 0 ? 2 : 0;
                else if (set.OfPlacement())
                    placedKey[k] = 1;
            }
        }

        // Tuples in the order first made; per tuple, the value of each column and its line.
        std::vector<std::vector<long long>> tuples;
        std::map<std::vector<long long>, size_t> tupleIndex;
        std::vector<std::vector<std::pair<const Rule*, const Value*>>> values;
        for (const Rule* rule : group.lines) {
            if (!holds(*rule))
                continue;
            // One factor a key, a card's cabinet and slot one factor together; each factor
            // lists its parts of the tuple.
            std::vector<std::vector<std::vector<long long>>> factors;
            for (size_t k = 0; k < rule->keys.size(); ++k) {
                const KeySet& set = rule->keys[k].second;
                std::vector<std::vector<long long>> factor;
                if (set.kind == KeySet::Kind::Cards) {
                    // The slot key, and the card's port key when written, belong to this factor.
                    const bool byPort = k + 2 < rule->keys.size() && rule->keys[k + 2].second.kind == KeySet::Kind::Cards
                        && rule->keys[k + 2].second.part == 2;
                    // A card in cabinet 0, slot 3 with two ports gives (0,3,0) and (0,3,1) by
                    // port, or just (0,3) without a port key. Keeping these in one factor prevents
                    // the cabinet of one card from being combined with the slot of another.
                    for (const CardPlace& place : target.Cards(set)) {
                        if (!byPort) {
                            factor.push_back({place.first, place.second});
                            continue;
                        }
                        const long long ports = target.CardPortCount(place);
                        for (long long port = 0; port < ports; ++port)
                            factor.push_back({place.first, place.second, port});
                    }
                    // Together with the loop's own ++k this moves on by three keys or by two, past
                    // the parts this factor already covers.
                    k += byPort ? 2 : 1;
                } else {
                    for (long long n : set.kind == KeySet::Kind::Numbers ? set.Numbers() : target.Ports(set))
                        factor.push_back({n});
                }
                factors.push_back(std::move(factor));
            }
            // The line's columns that the table has (others are passed over for this layout).
            std::vector<std::pair<size_t, const Value*>> named;
            for (const auto& [column, value] : rule->values)
                if (const auto index = ColumnIndex(*columns, column))
                    named.emplace_back(*index, &value);

            // One position per factor, turned like an odometer: sizes 2 and 3 give 00, 01, 02, 10,
            // 11, 12. An empty factor leaves no combination and must be caught before the loop
            // reads its first entry. A line without keys has no factors and makes the single empty
            // tuple.
            std::vector<size_t> at(factors.size(), 0);
            if (std::any_of(factors.begin(), factors.end(), [](const auto& f) { return f.empty(); }))
                continue;
            while (true) {
                std::vector<long long> tuple;
                tuple.reserve(group.keys.size());
                for (size_t f = 0; f < factors.size(); ++f)
                    tuple.insert(tuple.end(), factors[f][at[f]].begin(), factors[f][at[f]].end());
                auto found = tupleIndex.find(tuple);
                if (found == tupleIndex.end()) {
                    found = tupleIndex.emplace(tuple, tuples.size()).first;
                    tuples.push_back(tuple);
                    values.emplace_back(columns->size(), std::make_pair(nullptr, nullptr));
                }
                // Later lines override earlier ones column by column. With "a=0..3 : x=1" followed
                // by "a=2 : x=5", row 2 gets x=5 and rows 0, 1 and 3 keep x=1; columns the second
                // line does not name keep what the first one gave.
                for (const auto& [index, value] : named)
                    values[found->second][index] = {rule, value};
                // Next combination, the last factor fastest.
                size_t f = factors.size();
                bool done = false;
                while (true) {
                    if (f == 0) {
                        done = true;
                        break;
                    }
                    --f;
                    if (++at[f] < factors[f].size())
                        break;
                    at[f] = 0;
                }
                if (done)
                    break;
            }
        }

        // Read once per group. The tuple index has already folded repeats, so a tuple inserted
        // below cannot come up again and the set needs no update.
        const std::set<std::vector<long long>> existing = target.KeyTuples(group.table, keyNames);
        std::vector<std::string> names;
        for (const ColumnInfo& c : *columns)
            names.push_back(c.name);
        for (size_t t = 0; t < tuples.size(); ++t) {
            const std::vector<long long>& tuple = tuples[t];
            if (existing.count(tuple))
                continue;
            // Every marked key has to pass: a port must be among the placed ports, and cabinet and
            // slot must match a placed card as a pair. Keys marked 0 do not restrict the row.
            if (stage == Stage::Ports && placed) {
                bool listed = true;
                for (size_t k = 0; k < tuple.size(); ++k) {
                    if (placedKey[k] == 1 && !placed->ports.count(tuple[k]))
                        listed = false;
                    if (placedKey[k] == 2 && (k + 1 >= tuple.size() || !placed->cards.count({tuple[k], tuple[k + 1]})))
                        listed = false;
                }
                if (!listed)
                    continue;
            }
            std::vector<Cell> row(columns->size());
            for (size_t c = 0; c < columns->size(); ++c) {
                const auto key = std::find(keyColumns.begin(), keyColumns.end(), c);
                if (key != keyColumns.end()) {
                    const long long n = tuple[static_cast<size_t>(key - keyColumns.begin())];
                    Value asKey;
                    asKey.kind = Value::Kind::Integer;
                    // Key numbers can come from the file as well as from a rule, so their range is
                    // tested before the write. Several lines may have made the tuple, so an error
                    // names the group's first line.
                    CheckValue(*group.lines.front(), (*columns)[c], asKey, n);
                    row[c] = n;
                    continue;
                }
                const auto [rule, value] = values[t][c];
                if (!value) {
                    row[c] = UnsetMarker((*columns)[c].declaredType);
                    continue;
                }
                std::optional<long long> number;
                switch (value->kind) {
                case Value::Kind::Null:
                    row[c] = std::monostate{};
                    break;
                case Value::Kind::Text:
                    row[c] = value->text;
                    break;
                case Value::Kind::Integer:
                    number = value->number;
                    break;
                case Value::Kind::Key:
                    // Adds the offset to the tuple's number: key 7 with an offset of 100 gives
                    // 107. Lines of one group have the same keys in the same order, so position k
                    // fits the tuple whichever line set the value.
                    for (size_t k = 0; k < group.keys.size(); ++k)
                        if (Lower(rule->keys[k].first) == Lower(value->text))
                            number = tuple[k] + value->number;
                    break;
                case Value::Kind::Country:
                    // With no known country the column gets its unset marker, and the check below
                    // then tests only the form of the value.
                    number = facts.Country();
                    if (!number)
                        row[c] = UnsetMarker((*columns)[c].declaredType);
                    break;
                }
                if (number) {
                    CheckValue(*rule, (*columns)[c], *value, number);
                    row[c] = *number;
                } else {
                    CheckValue(*rule, (*columns)[c], *value, std::nullopt);
                }
            }
            if (!target.Insert(group.table, names, row))
                return false;
            if (added)
                ++*added;
        }
    }
    return true;
}

// Undoes what rules gave to cards that a save replaced or removed. A line is treated by the kind
// of its keys: rows of a card's place, rows of the ports of a place, or, for a @givenby line with
// number keys only, rows that go with the last card of the set. Old cards come from before, while
// Cards, CardPortCount and PortsOfPlace are asked as the target now stands. Only key tuples
// decide; edited values in a row do not protect it. False leaves earlier deletions to the caller's
// transaction.
bool RemoveRulesOfCards(const std::vector<RuleGroup>& groups, RuleTarget& target, const CardsBefore& before,
                        long long* removed, std::vector<long long>* freedDevices)
{
    if (before.empty())
        return true;
    FileFacts facts(target);
    // Whether a place held a card of the set before the save.
    const auto heldOneOf = [&before](const KeySet& set) {
        return std::any_of(before.begin(), before.end(), [&set](const auto& place) { return set.Contains(place.second); });
    };
    // The ports of each place, read when first asked.
    std::map<CardPlace, std::set<long long>> portsOfPlace;
    // Returns a reference into the map. It stays valid while further places are added, because
    // std::map does not move its elements.
    const auto portsOf = [&](const CardPlace& place) -> const std::set<long long>& {
        auto found = portsOfPlace.find(place);
        if (found == portsOfPlace.end()) {
            const std::vector<long long> ports = target.PortsOfPlace(place);
            found = portsOfPlace.emplace(place, std::set<long long>(ports.begin(), ports.end())).first;
        }
        return found->second;
    };
    std::vector<long long> freed;
    for (const RuleGroup& group : groups) {
        if (!group.UsesPorts())
            continue;
        const auto columns = target.Columns(group.table);
        if (!columns)
            continue;
        const auto keyColumnsOf = KeyColumnsOf(group, *columns);
        if (!keyColumnsOf)
            continue;
        const std::vector<std::string>& keyNames = keyColumnsOf->second;
        std::optional<std::set<std::vector<long long>>> existing;  // read when a line first needs them
        const auto remove = [&](const std::vector<long long>& tuple) {
            // existing mirrors the table and must be loaded before this runs. A tuple that is not
            // in it, because the row never existed or an earlier line already took it, counts as
            // done without a call to Delete.
            if (!existing->erase(tuple))
                return true;
            if (!target.Delete(group.table, keyNames, tuple))
                return false;
            if (removed)
                ++*removed;
            return true;
        };
        // Removes every row the test picks.
        const auto removeWhere = [&](const std::function<bool(const std::vector<long long>&)>& pick) {
            if (!existing)
                existing = target.KeyTuples(group.table, keyNames);
            // Matches are collected first because remove erases from existing, which would
            // invalidate the iterator of a loop running over that set.
            std::vector<std::vector<long long>> gone;
            for (const std::vector<long long>& tuple : *existing)
                if (pick(tuple))
                    gone.push_back(tuple);
            for (const std::vector<long long>& tuple : gone)
                if (!remove(tuple))
                    return false;
            return true;
        };
        for (const Rule* rule : group.lines) {
            if (!facts.Hold(*rule))
                continue;
            const Condition* givenBy = nullptr;
            for (const Condition& condition : rule->conditions)
                if (condition.givenByCards)
                    givenBy = &condition;
            bool portKey = false;
            for (size_t k = 0; k < rule->keys.size(); ++k) {
                const KeySet& set = rule->keys[k].second;
                // The card's slot (cabinet and slot keys at k and k + 1), or its ports (and
                // the port key at k + 2).
                if (set.kind == KeySet::Kind::Cards && set.part == 0) {
                    const bool byPort = k + 2 < rule->keys.size() && rule->keys[k + 2].second.kind == KeySet::Kind::Cards
                        && rule->keys[k + 2].second.part == 2;
                    // Spares the Cards query when no changed place held a card of this set.
                    if (!heldOneOf(set))
                        continue;
                    const std::vector<CardPlace> now = target.Cards(set);
                    for (const auto& [place, card] : before) {
                        if (!set.Contains(card))
                            continue;
                        // With a port key, rows the present card still covers are kept. A 16-port
                        // card replaced by an 8-port card of the same set loses the rows of ports
                        // 8 to 15; if the new card is not of the set, ports stays 0 and every row
                        // of the place goes. Without a port key the place's rows go in either
                        // case.
                        long long ports = 0;
                        if (byPort && std::find(now.begin(), now.end(), place) != now.end())
                            ports = target.CardPortCount(place);
                        const bool ok = removeWhere([&, place = place](const std::vector<long long>& tuple) {
                            return tuple[k] == place.first && tuple[k + 1] == place.second
                                && (!byPort || tuple[k + 2] < 0 || tuple[k + 2] >= ports);
                        });
                        if (!ok)
                            return false;
                    }
                    continue;
                }
                // A port key whose rows belong to the cards of a set: the rows of every port
                // of each changed place.
                const KeySet* owners = set.kind == KeySet::Kind::CardPorts ? &set
                    : (set.kind == KeySet::Kind::Ports || set.kind == KeySet::Kind::Devices) && givenBy ? &givenBy->numbers
                                                                                                       : nullptr;
                if (!owners)
                    continue;
                // Set even when no place matches below, because it marks the line as one whose
                // rows belong to ports. Such a line must not reach the part for number keys
                // further down.
                portKey = true;
                for (const auto& [place, card] : before) {
                    if (!owners->Contains(card))
                        continue;
                    const std::set<long long>& ports = portsOf(place);
                    // A place without ports can match no row, so the table's keys need not be read
                    // for it.
                    if (!ports.empty() && !removeWhere([&](const std::vector<long long>& tuple) { return ports.count(tuple[k]) > 0; }))
                        return false;
                }
            }
            // The rows of a @givenby line over number keys, once the last card of its set is
            // gone, and the plan devices they gave their ports.
            if (!givenBy || portKey || !heldOneOf(givenBy->numbers) || !target.Cards(givenBy->numbers).empty())
                continue;
            // Grows the product key by key from one empty tuple: 1..2 and 5..6 give (1,5), (1,6),
            // (2,5), (2,6). Only number sets get this far, since ParseLine refuses cards: keys on
            // a @givenby line and a port key has set portKey.
            std::vector<std::vector<long long>> tuples{{}};
            std::vector<long long> ports;
            for (const auto& [key, set] : rule->keys) {
                if (Lower(key) == "port_no")
                    ports = set.Numbers();
                std::vector<std::vector<long long>> longer;
                for (const std::vector<long long>& tuple : tuples)
                    for (long long n : set.Numbers()) {
                        longer.push_back(tuple);
                        longer.back().push_back(n);
                    }
                tuples = std::move(longer);
            }
            if (!existing)
                existing = target.KeyTuples(group.table, keyNames);
            for (const std::vector<long long>& tuple : tuples)
                if (!remove(tuple))
                    return false;
            // Runs whether or not any row was deleted above, on all ports the line lists under
            // port_no.
            if (!rule->portDevices.ranges.empty() && !target.FreePortDevices(ports, rule->portDevices, freed))
                return false;
        }
    }
    // Handed over only when everything succeeded, so after a false return the caller's list is
    // unchanged, while removed may already have been raised.
    if (freedDevices)
        freedDevices->insert(freedDevices->end(), freed.begin(), freed.end());
    return true;
}

// Tests rules against the table layouts without any file data and throws at the first misfit. A
// column has to exist in at least one layout that has the table, and its value has to fit in every
// layout that has the column, so a number in range for one layout can still fail in another.
void CheckRuleColumns(const std::vector<Rule>& rules, const std::vector<LayoutColumns>& layouts)
{
    for (const Rule& rule : rules) {
        std::vector<std::vector<ColumnInfo>> tables;
        for (const LayoutColumns& layout : layouts)
            if (auto columns = layout(rule.table))
                tables.push_back(std::move(*columns));
        // A table missing from some layouts is accepted; missing from all of them, it is an error,
        // whereas ApplyRules would just pass over the group.
        if (tables.empty())
            throw RuleError(rule.file, rule.line, "no template has a table \"" + rule.table + "\"");
        const auto check = [&](const std::string& column, const Value* value) {
            bool found = false;
            for (const auto& columns : tables) {
                if (const auto index = ColumnIndex(columns, column)) {
                    found = true;
                    // Only a plain integer has its number at this point. For $key and @country the
                    // range can be tested only once ApplyRules has resolved them, so here just
                    // their form is compared with the column type.
                    if (value)
                        CheckValue(rule, columns[*index], *value,
                                   value->kind == Value::Kind::Integer ? std::optional(value->number)
                                                                      : std::nullopt);
                }
            }
            if (!found)
                throw RuleError(rule.file, rule.line,
                                "table " + rule.table + " has no column \"" + column + "\"");
        };
        // Key columns are tested for existence only; their numbers are range-checked in ApplyRules
        // when a row is built.
        for (const auto& [key, set] : rule.keys)
            check(key, nullptr);
        for (const auto& [column, value] : rule.values)
            check(column, &value);
    }
}

}  // namespace tlm::defaults

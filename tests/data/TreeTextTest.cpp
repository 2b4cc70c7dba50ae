// The MMC item rows of TREE_TEXT: names, language texts, message ids and list sizes, and
// the items without a message id: their tables in the templates, and no part in a transfer.
// Message ids: no id serves two tables (or two rows) that apply to one system kind, data
// version and country, in TREE_TEXT or in the record maps, and the ids the link names stand
// where it names them.

#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "support/AppFixture.h"
#include "transfer/TransferList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle OpenReadOnly(const char* path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return SqliteHandle(db);
}

struct TreeRow {
    int msgId = 0;
    int mmcNo = 0;
    std::string name;
    int group = 0;
    int flag = 0;
    int stringId = 0;
    std::string country;
    std::string system;
    int lowest = 0;
    int highest = 0;
    std::string origin;  // msg_id_origin: fixed, ours, shared, or empty for msg_id 0
};

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

std::vector<TreeRow> ReadTreeRows()
{
    std::vector<TreeRow> rows;
    SqliteHandle db = OpenReadOnly(TLM_DATA_DIR "/SheetInfo.mdb");
    if (!db)
        return rows;
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT msg_id, mmc_no, mmc_name, mmc_group, flag, string_id, country, "
                      "\"System\", \"Version\", msg_id_origin FROM TREE_TEXT ORDER BY rowid";
    if (sqlite3_prepare_v2(db.get(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        TreeRow row;
        row.msgId = sqlite3_column_int(stmt, 0);
        row.mmcNo = sqlite3_column_int(stmt, 1);
        row.name = ColumnText(stmt, 2);
        row.group = sqlite3_column_int(stmt, 3);
        row.flag = sqlite3_column_int(stmt, 4);
        row.stringId = sqlite3_column_int(stmt, 5);
        row.country = ColumnText(stmt, 6);
        row.system = ColumnText(stmt, 7);
        const std::string version = ColumnText(stmt, 8);
        row.lowest = std::stoi(version.substr(0, 5));
        row.highest = version.size() >= 10 ? std::stoi(version.substr(5, 5)) : 0;
        row.origin = ColumnText(stmt, 9);
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::map<int, std::string> ReadLangTexts()
{
    std::map<int, std::string> texts;
    SqliteHandle db = OpenReadOnly(TLM_DATA_DIR "/LangTable.mdb");
    if (!db)
        return texts;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT lang_id, english FROM lang_table", -1, &stmt, nullptr)
        != SQLITE_OK)
        return texts;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        texts[sqlite3_column_int(stmt, 0)] = ColumnText(stmt, 1);
    sqlite3_finalize(stmt);
    return texts;
}

bool Applies(const TreeRow& row, int country, int kind, int version)
{
    return static_cast<int>(row.country.size()) > country && row.country[country] == '1'
        && static_cast<int>(row.system.size()) >= kind && row.system[kind - 1] == '1'
        && row.lowest <= version && version <= row.highest;
}

class TreeText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_rows = ReadTreeRows(); }
    static std::vector<TreeRow> s_rows;
};

std::vector<TreeRow> TreeText::s_rows;

TEST_F(TreeText, EveryItemIsNamedByItsNumberAndHasItsLanguageText)
{
    ASSERT_GT(s_rows.size(), 200u);
    const std::map<int, std::string> texts = ReadLangTexts();
    for (const TreeRow& row : s_rows) {
        SCOPED_TRACE(row.name);
        const std::string number = std::to_string(row.mmcNo);
        EXPECT_EQ(row.name.rfind(number + " ", 0), 0u) << "name begins with the MMC number";
        EXPECT_TRUE(row.group >= 1 && row.group <= 8);
        const auto text = texts.find(row.stringId);
        ASSERT_NE(text, texts.end()) << "string_id " << row.stringId << " has no language row";
        // The tree and the selection dialogs read the hundreds group from the text.
        EXPECT_EQ(text->second.substr(0, 3), number.substr(0, 3));
    }
}

// Every row of an MMC carries one id: the on-line save sends a table under the id of its
// first row, whatever the row's applicability.
TEST_F(TreeText, EveryRowOfAnItemHasItsId)
{
    std::map<int, int> idOfMmc;
    for (const TreeRow& row : s_rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.msgId >= 0 && row.msgId <= 253);
        const auto known = idOfMmc.emplace(row.mmcNo, row.msgId);
        EXPECT_EQ(known.first->second, row.msgId) << "every row of an MMC has the same id";
    }
}

// The rows of the record maps, as far as their applicability goes.
struct MapRow {
    int msgId = 0;
    int mmcNo = 0;
    std::string country;
    std::string system;
    int lowest = 0;
    int highest = 0;
};

std::vector<MapRow> ReadMapRows()
{
    std::vector<MapRow> rows;
    SqliteHandle db = OpenReadOnly(TLM_DATA_DIR "/SheetInfo.mdb");
    if (!db)
        return rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT msg_id, mmc_no, country, \"System\", \"Version\" FROM db_info", -1,
                           &stmt, nullptr)
        != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        MapRow row;
        row.msgId = sqlite3_column_int(stmt, 0);
        row.mmcNo = sqlite3_column_int(stmt, 1);
        row.country = ColumnText(stmt, 2);
        row.system = ColumnText(stmt, 3);
        const std::string version = ColumnText(stmt, 4);
        row.lowest = std::stoi(version.substr(0, 5));
        row.highest = version.size() >= 10 ? std::stoi(version.substr(5, 5)) : 0;
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The data versions a file can hold: every entry of version_info and the whole range
// 200-399.
std::vector<int> DataVersions()
{
    std::set<int> versions;
    for (int v = 200; v <= 399; ++v)
        versions.insert(v);
    SqliteHandle db = OpenReadOnly(TLM_DATA_DIR "/SheetInfo.mdb");
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db.get(), "SELECT current FROM version_info", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            versions.insert(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
    }
    return {versions.begin(), versions.end()};
}

constexpr int kLastSystemKind = 37;

// Every pair of rows under one message id (0 aside) that both apply to some country,
// system kind 1-37 and data version, one line each. Rows of one table count only with
// sameTable: in TREE_TEXT they would list one item twice; among the record maps the first
// applicable row is the map, so only two tables under one id clash there.
template <typename Row>
std::vector<std::string> IdClashes(const std::vector<Row>& rows, const std::vector<int>& versions, bool sameTable)
{
    std::map<int, std::vector<const Row*>> byId;
    for (const Row& row : rows) {
        if (row.msgId != 0)
            byId[row.msgId].push_back(&row);
    }
    const auto both = [](const std::string& a, const std::string& b, size_t at) {
        return at < a.size() && at < b.size() && a[at] == '1' && b[at] == '1';
    };
    std::vector<std::string> clashes;
    for (const auto& [id, list] : byId) {
        for (size_t i = 0; i < list.size(); ++i) {
            for (size_t j = i + 1; j < list.size(); ++j) {
                const Row& a = *list[i];
                const Row& b = *list[j];
                if (a.mmcNo == b.mmcNo && !sameTable)
                    continue;
                int country = -1;
                for (size_t c = 0; country < 0 && c < std::max(a.country.size(), b.country.size()); ++c) {
                    if (both(a.country, b.country, c))
                        country = int(c);
                }
                int kind = 0;
                for (int k = 1; kind == 0 && k <= kLastSystemKind; ++k) {
                    if (both(a.system, b.system, size_t(k - 1)))
                        kind = k;
                }
                int version = 0;
                for (const int v : versions) {
                    if (a.lowest <= v && v <= a.highest && b.lowest <= v && v <= b.highest) {
                        version = v;
                        break;
                    }
                }
                if (country >= 0 && kind != 0 && version != 0)
                    clashes.push_back("id " + std::to_string(id) + ": MMC " + std::to_string(a.mmcNo) + " and MMC "
                                      + std::to_string(b.mmcNo) + " both apply to system kind " + std::to_string(kind)
                                      + ", version " + std::to_string(version) + ", country "
                                      + std::to_string(country));
            }
        }
    }
    return clashes;
}

TEST_F(TreeText, NoIdServesTwoTablesOfOneKindAndVersion)
{
    ASSERT_FALSE(s_rows.empty());
    const std::vector<int> versions = DataVersions();
    EXPECT_EQ(IdClashes(s_rows, versions, true), std::vector<std::string>());
    const std::vector<MapRow> maps = ReadMapRows();
    ASSERT_GT(maps.size(), 200u);
    EXPECT_EQ(IdClashes(maps, versions, false), std::vector<std::string>());
}

// Every item of the tree opens a sheet laid out from its sheet_draw row, on every system kind,
// data version and country it applies to: an item whose table has no sheet (758 travels only)
// is not in the tree. 845 is laid out as its first sub-table 8450; the memory dump 9901 opens
// a window of its own.
TEST_F(TreeText, EveryItemOfTheTreeHasALayout)
{
    std::vector<MapRow> layouts;
    {
        SqliteHandle db = OpenReadOnly(TLM_DATA_DIR "/SheetInfo.mdb");
        ASSERT_TRUE(db);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT mmc_no, country, \"System\", \"Version\" FROM sheet_draw", -1,
                                     &stmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            MapRow row;
            row.mmcNo = sqlite3_column_int(stmt, 0);
            row.country = ColumnText(stmt, 1);
            row.system = ColumnText(stmt, 2);
            const std::string version = ColumnText(stmt, 3);
            row.lowest = version.size() >= 5 ? std::stoi(version.substr(0, 5)) : 0;
            row.highest = version.size() >= 10 ? std::stoi(version.substr(5, 5)) : 0;
            layouts.push_back(row);
        }
        sqlite3_finalize(stmt);
    }
    ASSERT_GT(layouts.size(), 200u);
    // The versions where an item or a layout begins or ends.
    std::set<int> versions;
    for (const TreeRow& row : s_rows)
        versions.insert({row.lowest, row.highest});
    for (const MapRow& row : layouts)
        versions.insert({row.lowest, row.highest});
    const std::map<int, int> laidOutAs{{845, 8450}};
    const auto applies = [](const auto& row, int country, int kind, int version) {
        return static_cast<int>(row.country.size()) > country && row.country[country] == '1'
            && static_cast<int>(row.system.size()) >= kind && row.system[kind - 1] == '1' && row.lowest <= version
            && version <= row.highest;
    };
    std::set<std::string> missing;
    for (const TreeRow& row : s_rows) {
        if ((row.flag & 1) == 0 || row.mmcNo == 9901)
            continue;
        const auto other = laidOutAs.find(row.mmcNo);
        const int layoutMmc = other != laidOutAs.end() ? other->second : row.mmcNo;
        for (const int country : {0, 1, 13}) {
            for (int kind = 30; kind <= 37; ++kind) {
                for (const int version : versions) {
                    if (version < 200 || version > 399 || !applies(row, country, kind, version))
                        continue;
                    const bool laidOut = std::any_of(layouts.begin(), layouts.end(), [&](const MapRow& layout) {
                        return layout.mmcNo == layoutMmc && applies(layout, country, kind, version);
                    });
                    if (!laidOut)
                        missing.insert(row.name);
                }
            }
        }
    }
    EXPECT_EQ(missing, std::set<std::string>());
}

// The check above, on a copy of the installed rows with one row added.
TEST_F(TreeText, AnIdGivenTwiceForOneKindAndVersionIsFound)
{
    const auto rowOf = [](int mmc) {
        const auto found =
            std::find_if(s_rows.begin(), s_rows.end(), [mmc](const TreeRow& r) { return r.mmcNo == mmc; });
        return found != s_rows.end() ? *found : TreeRow{};
    };
    struct Case {
        const char* what;
        TreeRow added;
        size_t clashes;
    };
    std::vector<Case> cases;
    {
        TreeRow row = rowOf(7141);
        row.system = rowOf(714).system;  // the kinds of the table it stands in for
        cases.push_back({"7141 given the system kinds of 714", row, 1});
    }
    {
        TreeRow row = rowOf(758);
        row.lowest = 300;  // a second row of the item from 3.00
        cases.push_back({"a second row of 758 over the same versions", row, 1});
    }
    {
        TreeRow row = rowOf(8361);
        row.lowest = 304;
        row.highest = 399;  // 8361 after 8362 has taken its place
        cases.push_back({"8361 on from 3.04", row, 1});
    }
    {
        TreeRow row = rowOf(6000);
        row.msgId = rowOf(600).msgId;  // on kinds 17-21, where 600 has no row here
        cases.push_back({"6000 under the id of 600 on other kinds", row, 0});
    }
    {
        TreeRow row = rowOf(758);
        row.country = std::string(row.country.size(), '0');  // a row of no country
        cases.push_back({"a second row of 758 for no country", row, 0});
    }
    const std::vector<int> versions = DataVersions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.added.mmcNo, 0);
        std::vector<TreeRow> rows = s_rows;
        rows.push_back(c.added);
        EXPECT_EQ(IdClashes(rows, versions, true).size(), c.clashes);
    }
}

// The ids the link itself names: the log-in and link-on reads, the leading and companion
// ids of sheets and transfers, the sub-tables of 709, the fixed items of the ADMIN list,
// the ids that need the wireless option, the DECT information and the memory dump.
const std::set<int> kLinkIds{
    144, 145, 118, 163, 18,  130, 140,                                        // log-in read
    135, 96,  103, 121, 141,                                                  // link-on read
    111, 6,   173, 181, 12,  206, 41,  117, 228, 46,  229, 47,  57, 62, 241,  // sheets' leading
    82,  88,  89,  23,  95,  15,                                              //   and companion ids
    122, 189, 71,                                                             // upload companions
    112, 113, 114,                                                            // 709, 7091, 7092
    203, 192, 155, 158, 159, 156, 157, 244,                                   // ADMIN items, option 33
    237,                                                                      // memory dump
};

// Where the list lines, the fixed items and the sub-tables name the table an id carries.
struct Placement {
    int msgId;
    int mmcNo;
    int lowest = 200;
    int highest = 399;
};
const Placement kPlacements[] = {
    {144, 999},  {145, 9991}, {118, 724},  {130, 802},  {141, 860},  {18, 217},        {57, 411},
    {163, 601},  {111, 606},  {122, 7361}, {189, 748},  {71, 427},   {117, 723},       {241, 899, 202, 399},
    {112, 709},  {113, 7091}, {114, 7092}, {203, 8301}, {192, 8311}, {155, 845, 200, 299},
    {155, 8455, 300, 399},    {158, 8480}, {159, 849},  {237, 9901},
};

TEST_F(TreeText, EveryIdSaysWhereItComesFrom)
{
    ASSERT_FALSE(s_rows.empty());
    for (const TreeRow& row : s_rows) {
        SCOPED_TRACE(row.name);
        if (row.msgId == 0) {
            EXPECT_EQ(row.origin, "");
        } else if (kLinkIds.count(row.msgId)) {
            EXPECT_TRUE(row.origin == "fixed" || row.origin == "shared") << row.origin;
        } else {
            EXPECT_TRUE(row.origin == "ours" || row.origin == "shared") << row.origin;
        }
        // A table standing in for another carries that table's id.
        if (row.origin == "shared") {
            EXPECT_TRUE(std::any_of(s_rows.begin(), s_rows.end(), [&row](const TreeRow& other) {
                return other.msgId == row.msgId && other.mmcNo != row.mmcNo && other.origin != "shared";
            })) << "id " << row.msgId << " serves no other table";
        }
    }
}

TEST_F(TreeText, NamedIdsCarryTheTablesTheyAreNamedFor)
{
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << "id " << p.msgId << ", MMC " << p.mmcNo);
        int rows = 0;
        for (const TreeRow& row : s_rows) {
            if (row.mmcNo != p.mmcNo)
                continue;
            ++rows;
            EXPECT_EQ(row.msgId, p.msgId);
            EXPECT_EQ(row.origin, "fixed");
        }
        EXPECT_GT(rows, 0);
        for (const int version : {200, 299, 300, 305}) {
            const bool applies = std::any_of(s_rows.begin(), s_rows.end(), [&p, version](const TreeRow& row) {
                return row.mmcNo == p.mmcNo && Applies(row, 1, 30, version);
            });
            EXPECT_EQ(applies, p.lowest <= version && version <= p.highest) << "version " << version;
        }
    }
    // No other table carries a named id as its own.
    for (const TreeRow& row : s_rows) {
        if (row.origin != "fixed")
            continue;
        const bool named = std::any_of(std::begin(kPlacements), std::end(kPlacements),
                                       [&row](const Placement& p) { return p.msgId == row.msgId; });
        const bool itself = std::any_of(std::begin(kPlacements), std::end(kPlacements), [&row](const Placement& p) {
            return p.msgId == row.msgId && p.mmcNo == row.mmcNo;
        });
        EXPECT_TRUE(!named || itself) << row.name << " carries id " << row.msgId;
    }
}

TEST_F(TreeText, NoListOutgrowsTheItemIndex)
{
    ASSERT_FALSE(s_rows.empty());
    int largest = 0;
    for (const int mask : {1, 2, 4, 8}) {
        for (const int kind : {17, 18, 19, 20, 21, 30, 31, 32, 33, 34, 35, 36, 37}) {
            for (int country = 0; country <= 46; ++country) {
                for (int version = 200; version <= 306; ++version) {
                    int count = 0;
                    for (const TreeRow& row : s_rows)
                        count += (row.flag & mask) == mask && Applies(row, country, kind, version);
                    largest = std::max(largest, count);
                    ASSERT_LE(count, tlm::kMaxTreeItems) << "mask " << mask << ", kind " << kind
                                                         << ", country " << country << ", version " << version;
                }
            }
        }
    }
    EXPECT_GT(largest, 200);
}

// The tables of a template, by name.
std::set<std::string> TemplateTables(const char* path)
{
    std::set<std::string> tables;
    SqliteHandle db = OpenReadOnly(path);
    if (!db)
        return tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr)
        != SQLITE_OK)
        return tables;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.insert(ColumnText(stmt, 0));
    sqlite3_finalize(stmt);
    return tables;
}

// A file of data version 3.05 on is a copy of the current template; an older one starts
// from the 2.00 template. An item without a message id works only on the file, so the
// file must hold its table.
TEST_F(TreeText, ItemsWithoutMessageIdHaveTheirTableInTheTemplates)
{
    const std::set<std::string> current = TemplateTables(TLM_DATA_DIR "/TLMK70P.mdb");
    const std::set<std::string> older = TemplateTables(TLM_DATA_DIR "/TLMK70P_org.mdb");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    // Sheets that show another table (8370 is a page of table 837).
    const std::map<int, int> tableOf{{8370, 837}};
    int items = 0;
    for (const TreeRow& row : s_rows) {
        if (row.msgId != 0)
            continue;
        SCOPED_TRACE(row.name);
        ++items;
        const auto other = tableOf.find(row.mmcNo);
        const std::string table = std::to_string(other != tableOf.end() ? other->second : row.mmcNo);
        if (row.highest >= 305)
            EXPECT_TRUE(current.count(table)) << "table " << table << " is missing from the current template";
        if (row.lowest <= 304)
            EXPECT_TRUE(older.count(table)) << "table " << table << " is missing from the 2.00 template";
    }
    EXPECT_GT(items, 10);
}

// Each kind of system, country and version finds the items the link and the ADMIN road
// name by number, once each.
TEST_F(TreeText, FixedItemsApplyOnceEverywhere)
{
    struct Fixed {
        int mmcNo;
        int msgId;
        int firstVersion;
    };
    const Fixed fixed[] = {{999, 144, 200}, {724, 118, 200}, {9901, 237, 200}, {601, 163, 200},
                           {8301, 203, 200}, {8311, 192, 200}, {8480, 158, 200}, {849, 159, 200},
                           {845, 155, 200}, {8455, 155, 300}};
    for (const Fixed& item : fixed) {
        for (const int version : {200, 299, 300, 305}) {
            for (const int country : {0, 1, 2, 5, 21, 46}) {
                int count = 0;
                for (const TreeRow& row : s_rows) {
                    if (row.mmcNo == item.mmcNo && (row.flag & 1) && Applies(row, country, 30, version)) {
                        EXPECT_EQ(row.msgId, item.msgId) << "MMC " << item.mmcNo;
                        ++count;
                    }
                }
                const bool exists = version >= item.firstVersion && !(item.mmcNo == 845 && version >= 300);
                EXPECT_EQ(count, exists ? 1 : 0)
                    << "MMC " << item.mmcNo << ", version " << version << ", country " << country;
            }
        }
    }
}

}  // namespace

namespace tlm::test {
namespace {

class TreeTextTransfer : public AppFixture {
protected:
    void TearDown() override
    {
        gOption5 = false;
        AppFixture::TearDown();
    }
};

// Whatever their flag bits say, items without a message id never reach a download or an
// upload: the lists built from the installed rows hold neither id 0 nor their lines.
TEST_F(TreeTextTransfer, ItemsWithoutMessageIdTakeNoPartInATransfer)
{
    gUserMode = SUPER;
    gOption5 = true;
    int checked = 0;
    for (const int kind : {17, 18, 19, 30, 34}) {
        for (const int version : {200, 304, 305}) {
            for (const int country : {0, 1}) {
                gSystemKind = static_cast<std::uint8_t>(kind);
                gDbVersion = static_cast<std::int16_t>(version);
                gCountryId = static_cast<std::uint8_t>(country);
                for (const std::uint8_t mode : {1, 2}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << ", version " << version << ", country "
                                                    << country << ", mode " << int(mode));
                    QVector<TreeItem> items;
                    ASSERT_TRUE(MakeTreeItemList(mode == 1 ? 4 : 8, items));
                    // Every row with an id of 0 that applies here, whichever flag it carries.
                    QVector<TreeItem> all;
                    ASSERT_TRUE(MakeTreeItemList(0, all));
                    QStringList withoutId;
                    for (const TreeItem& item : all) {
                        if (item.msg_id == 0)
                            withoutId << item.text;
                    }
                    checked += int(withoutId.size());
                    for (const TransferEntry& entry : BuildTransferList(mode, items)) {
                        EXPECT_NE(entry.msgId, 0) << qPrintable(entry.line);
                        EXPECT_FALSE(withoutId.contains(entry.line)) << qPrintable(entry.line);
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tlm::test

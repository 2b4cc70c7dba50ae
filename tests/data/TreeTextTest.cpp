// The MMC item rows of TREE_TEXT: names, language texts, message ids and list sizes, and
// the items without a message id: their tables in the templates, and no part in a transfer.

#include "app/MmcTree.h"
#include "app/mduDefine.h"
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
                      "\"System\", \"Version\" FROM TREE_TEXT";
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

TEST_F(TreeText, MessageIdsBelongToOneItemEach)
{
    std::map<int, int> idOfMmc;
    std::map<int, std::vector<const TreeRow*>> rowsOfId;
    for (const TreeRow& row : s_rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.msgId >= 0 && row.msgId <= 253);
        const auto known = idOfMmc.emplace(row.mmcNo, row.msgId);
        EXPECT_EQ(known.first->second, row.msgId) << "every row of an MMC has the same id";
        if (row.msgId != 0)  // 0: an item with no message of its own
            rowsOfId[row.msgId].push_back(&row);
    }
    // Two MMCs share an id only where one follows the other from a data version on.
    for (const auto& [id, rows] : rowsOfId) {
        for (const TreeRow* a : rows) {
            for (const TreeRow* b : rows) {
                if (a->mmcNo == b->mmcNo)
                    continue;
                EXPECT_TRUE(a->highest < b->lowest || b->highest < a->lowest)
                    << "id " << id << ": MMC " << a->mmcNo << " and " << b->mmcNo;
            }
        }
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
    // Sheets that show another table (8370 is a page of table 837), and the read-only
    // overviews whose tables their range has yet to bring (108, 1081).
    const std::map<int, int> tableOf{{8370, 837}, {108, 0}, {1081, 0}};
    int items = 0;
    for (const TreeRow& row : s_rows) {
        if (row.msgId != 0)
            continue;
        SCOPED_TRACE(row.name);
        ++items;
        const auto other = tableOf.find(row.mmcNo);
        if (other != tableOf.end() && other->second == 0)
            continue;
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

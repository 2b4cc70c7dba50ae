// The installed rows of the per-station sheets 100-105, 109, 1021, 1022 and 1031, read the way
// the sheet frame, the loaders and the rules read them: each sheet's layout and header texts,
// the line types that give it its station rows, the item lists of its coded columns and the
// edit rules of the columns a user may type into.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace tlm {
namespace {

constexpr int kFirstKind = 30;
constexpr int kLastKind = 37;
constexpr int kCurrentVersion = 305;

// A coded column: the item ids its drop-down list offers and the id shown for an unset code.
struct CodedColumn {
    int column;
    int firstId;
    int lastId;
    int unsetId;
};

struct SheetCase {
    int mmc;
    int version;
    int fixedRows;
    int fixedCols;
    int cols;
    bool groupCombo;
    std::set<int> editable;            // columns a key may be typed into
    std::vector<CodedColumn> coded;
};

const std::vector<SheetCase>& SheetCases()
{
    static const std::vector<SheetCase> cases = {
        {100, 213, 1, 2, 3, false, {2}, {{2, 0, 9, 0}}},
        {100, kCurrentVersion, 1, 2, 4, false, {2, 3}, {{2, 0, 9, 0}, {3, 10, 19, 10}}},
        {101, kCurrentVersion, 1, 2, 3, false, {2}, {}},
        {102, kCurrentVersion, 2, 2, 16, false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {{2, 0, 4, 0}}},
        {1021, kCurrentVersion, 1, 2, 12, false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{2, 0, 4, 0}}},
        {1022, kCurrentVersion, 2, 2, 9, false, {2, 3, 4, 5, 6, 7, 8}, {{2, 0, 4, 0}}},
        {103, kCurrentVersion, 1, 2, 3, false, {2}, {{2, 0, 9, 0}}},
        {1031, kCurrentVersion, 1, 2, 4, false, {2, 3}, {{2, 0, 9, 0}, {3, 0, 9, 1}}},
        {104, kCurrentVersion, 1, 2, 3, false, {2}, {}},
        {105, kCurrentVersion, 1, 1, 4, true, {1, 2, 3}, {}},
        {109, kCurrentVersion, 1, 2, 5, false, {2, 3, 4}, {{2, 0, 1, 1}, {3, 2, 3, 2}, {4, 4, 5, 4}}},
    };
    return cases;
}

class StationSheetRowsTest : public ReferenceRowsFixture {};

TEST_F(StationSheetRowsTest, EverySheetGetsItsLayoutHeadersStationRowsAndRules)
{
    for (const SheetCase& sheet : SheetCases()) {
        for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
            UseData(1, kind, sheet.version);
            const QString where =
                QStringLiteral("MMC %1 kind %2 version %3").arg(sheet.mmc).arg(kind).arg(sheet.version);

            Recordset draw = RowsOf(QStringLiteral("sheet_draw"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(draw)) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_rows")), sheet.fixedRows) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_cols")), sheet.fixedCols) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("cols")), sheet.cols) << qPrintable(where);
            // No data rows of the layout's own: the station rows go right below the headers.
            EXPECT_EQ(draw.Int(QStringLiteral("rows")), sheet.fixedRows) << qPrintable(where);
            const QString combos = draw.Text(QStringLiteral("combo_flags"));
            EXPECT_EQ(Flag(combos, 0), 1) << qPrintable(where);
            EXPECT_EQ(Flag(combos, 1), sheet.groupCombo ? 1 : 0) << qPrintable(where);

            // Header cells by one running index over the fixed rows, and the selector labels.
            Recordset texts = RowsOf(QStringLiteral("mmc_text"), sheet.mmc);
            for (int r = 0; r < sheet.fixedRows; ++r) {
                for (int c = 0; c < sheet.cols; ++c) {
                    EXPECT_FALSE(GetTextById(texts, r * sheet.cols + c).isEmpty())
                        << qPrintable(where) << " header row " << r << " column " << c;
                }
            }
            EXPECT_FALSE(GetTextById(texts, 300).isEmpty()) << qPrintable(where);
            if (sheet.groupCombo)
                EXPECT_FALSE(GetTextById(texts, 301).isEmpty()) << qPrintable(where);

            Recordset lineType = RowsOf(QStringLiteral("LineType"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(lineType)) << qPrintable(where);
            EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0) << qPrintable(where);

            Recordset keys = RowsOf(QStringLiteral("KeyPressEdit"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(keys)) << qPrintable(where);
            const QString keyFlags = keys.Text(QStringLiteral("edit_flags")).trimmed();
            for (int c = 0; c < sheet.cols; ++c) {
                const bool editable = sheet.editable.count(c) != 0;
                EXPECT_EQ(Flag(keyFlags, c) > 0, editable) << qPrintable(where) << " column " << c;
                if (editable) {
                    EXPECT_GT(keys.Int(QStringLiteral("max_len_%1").arg(c)), 0)
                        << qPrintable(where) << " column " << c;
                }
            }

            Recordset items = RowsOf(QStringLiteral("item_english"), sheet.mmc);
            Recordset lists = RowsOf(QStringLiteral("BeforeEdit"), sheet.mmc);
            const bool hasList = FirstApplicable(lists);
            for (const CodedColumn& coded : sheet.coded) {
                const QString at = where + QStringLiteral(" column %1").arg(coded.column);
                ASSERT_TRUE(hasList) << qPrintable(at);
                EXPECT_EQ(Flag(lists.Text(QStringLiteral("edit_flags")), coded.column), 2) << qPrintable(at);
                const QString range = lists.Text(QStringLiteral("list_param_%1").arg(coded.column));
                EXPECT_EQ(range.mid(0, 3).trimmed().toInt(), coded.firstId) << qPrintable(at);
                EXPECT_EQ(range.mid(3, 3).trimmed().toInt(), coded.lastId) << qPrintable(at);
                EXPECT_FALSE(GetTextById(items, coded.unsetId).isEmpty()) << qPrintable(at);
                // Every text of the list turns back into its own code when saved: a text shared
                // by two ids would store the other one.
                int offered = 0;
                for (int id = coded.firstId; id <= coded.lastId; ++id) {
                    const QString text = GetTextById(items, id);
                    if (text.isEmpty())
                        continue;
                    ++offered;
                    EXPECT_EQ(GetIdByText(items, text), id) << qPrintable(at) << " \"" << qPrintable(text) << '"';
                }
                EXPECT_GE(offered, 2) << qPrintable(at);
            }
        }
    }
}

TEST_F(StationSheetRowsTest, SecondSettingOfMmc100OnlyFromVersion214)
{
    struct Case {
        int version;
        bool shown;
    };
    for (const Case& c : {Case{200, false}, Case{213, false}, Case{214, true}, Case{kCurrentVersion, true}}) {
        UseData(1, kFirstKind, c.version);
        Recordset items = RowsOf(QStringLiteral("item_english"), 100);
        EXPECT_EQ(!GetTextById(items, 10).isEmpty(), c.shown) << c.version;
        EXPECT_FALSE(GetTextById(items, 0).isEmpty()) << c.version;
    }
}

// The print file labels targets by fixed item ids; a label without a row leaves its line out.
TEST_F(StationSheetRowsTest, TargetLabelsOfThePrintFile)
{
    struct Case {
        int mmc;
        int country;
        std::vector<int> present;
        std::vector<int> absent;
    };
    const Case cases[] = {
        {102, 1, {1, 2, 3, 5, 7, 6, 8, 9, 10}, {}},
        {1021, 1, {1, 2, 3, 5}, {}},
        {1022, 1, {1, 2, 3, 8, 6}, {}},
        // Target 4 of 1022 is shown to country 1 only, and only there has it a label.
        {1022, 0, {1, 2, 3, 6}, {8}},
    };
    for (const Case& c : cases) {
        UseData(c.country, kFirstKind, kCurrentVersion);
        Recordset items = RowsOf(QStringLiteral("item_english"), c.mmc);
        for (const int id : c.present)
            EXPECT_FALSE(GetTextById(items, id).isEmpty()) << c.mmc << " country " << c.country << " id " << id;
        for (const int id : c.absent)
            EXPECT_TRUE(GetTextById(items, id).isEmpty()) << c.mmc << " country " << c.country << " id " << id;
    }
}

// 109 prints each setting in a field of 10 characters, and a station without a row shows the
// default texts, which must be the texts of the unset codes 1, 2 and 4.
TEST_F(StationSheetRowsTest, Mmc109TextsFitTheirFieldAndDefaultsAreTheUnsetCodes)
{
    UseData(1, kFirstKind, kCurrentVersion);
    Recordset items = RowsOf(QStringLiteral("item_english"), 109);
    for (int id = 0; id <= 5; ++id)
        EXPECT_LE(GetTextById(items, id).size(), 10) << id;
    Recordset defaults = RowsOf(QStringLiteral("default_english"), 109);
    const int unset[] = {1, 2, 4};
    for (int column = 2; column <= 4; ++column) {
        const QString text = GetDefaultText(defaults, column, 1, 0, false);
        EXPECT_FALSE(text.isEmpty()) << column;
        EXPECT_EQ(text, GetTextById(items, unset[column - 2])) << column;
    }
}

TEST_F(StationSheetRowsTest, Mmc105ListsTheTenantsStations)
{
    UseData(1, kFirstKind, kCurrentVersion);
    Recordset lists = RowsOf(QStringLiteral("excep_info"), 105);
    ASSERT_TRUE(FirstApplicable(lists));
    EXPECT_EQ(lists.Int(QStringLiteral("list_kind"), -1), 1);
    Recordset lineType = RowsOf(QStringLiteral("LineType"), 105);
    ASSERT_TRUE(FirstApplicable(lineType));
    EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0);
}

// Every value-domain check of these sheets names a domain that has device types; the partner
// row of 1021 checks against the domains 1020 and 10.
TEST_F(StationSheetRowsTest, DomainsOfTheTargetColumnsExist)
{
    UseData(1, kFirstKind, kCurrentVersion);
    std::set<int> domains = {1020, 10};
    for (const int mmc : {102, 1021, 1022, 104, 105}) {
        Recordset checks = RowsOf(QStringLiteral("AfterEdit"), mmc);
        ASSERT_TRUE(FirstApplicable(checks)) << mmc;
        const QString flags = checks.Text(QStringLiteral("edit_flags"));
        for (int c = 0; c < flags.size(); ++c) {
            if (Flag(flags, c) == 1)
                domains.insert(checks.Text(QStringLiteral("check_param_%1").arg(c)).trimmed().toInt());
        }
    }
    for (const int domain : domains) {
        Recordset lineType = RowsOf(QStringLiteral("LineType"), domain);
        ASSERT_TRUE(FirstApplicable(lineType)) << domain;
        EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0) << domain;
    }
}

TEST_F(StationSheetRowsTest, PasscodeTakesFourCharacters)
{
    UseData(1, kFirstKind, kCurrentVersion);
    Recordset keys = RowsOf(QStringLiteral("KeyPressEdit"), 101);
    ASSERT_TRUE(FirstApplicable(keys));
    EXPECT_EQ(keys.Int(QStringLiteral("max_len_2")), 4);
}

TEST_F(StationSheetRowsTest, HeadingOfTheTargetColumnForCountryZero)
{
    Database lang;
    ASSERT_TRUE(lang.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb")));
    Recordset row = lang.OpenQuery(QStringLiteral("SELECT english FROM lang_table WHERE lang_id = ?"),
                                   {qlonglong(8112)});
    ASSERT_TRUE(row.IsOpen());
    ASSERT_FALSE(row.Eof());
    EXPECT_FALSE(row.Text(0).trimmed().isEmpty());
}

}  // namespace
}  // namespace tlm

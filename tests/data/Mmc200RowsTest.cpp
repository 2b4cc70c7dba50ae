// The installed rows of the tenant and per-port sheets 201-224, 2021 and 2101, read the way the
// sheet frame, the loaders, the print writers and the rules read them: each sheet's layout and
// header texts, the line types that give it its station rows, the item lists of its coded
// columns, the edit rules of the columns a user may type into, and the texts the print file
// pads to fixed widths.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QString>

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
    int fixedRows;
    int fixedCols;
    int cols;
    int rows;                          // rows of the layout, fixed rows included
    bool tenantCombo;
    bool rowLabels;                    // the data rows carry labels in their fixed columns
    bool lineType;                     // station rows come from the sheet's LineType row
    std::set<int> editable;            // columns a key may be typed into
    std::vector<CodedColumn> coded;
};

const std::vector<SheetCase>& SheetCases()
{
    static const std::vector<SheetCase> cases = {
        {201, 1, 0, 1, 2, true, false, false, {0}, {}},
        {202, 1, 1, 2, 8, true, true, false, {1}, {}},
        {2021, 1, 1, 2, 8, true, true, false, {1}, {}},
        {203, 1, 0, 1, 2, true, false, false, {0}, {}},
        {204, 1, 2, 3, 1, true, false, true, {2}, {{2, 0, 1, 0}}},
        {205, 1, 2, 3, 1, true, false, true, {2}, {}},
        {206, 1, 0, 1, 2, true, false, false, {0}, {{0, 0, 1, 0}}},
        {207, 1, 2, 3, 1, true, false, true, {2}, {{2, 0, 1, 0}}},
        {208, 1, 2, 3, 1, true, false, true, {2}, {{2, 0, 1, 0}}},
        {209, 1, 2, 4, 1, true, false, true, {2, 3}, {{3, 0, 1, 0}}},
        {210, 1, 2, 3, 1, true, false, false, {2}, {{2, 0, 1, 0}}},
        {2101, 1, 1, 2, 21, true, true, false, {1}, {{1, 0, 1, 0}}},
        {211, 2, 2, 8, 2, true, false, true, {2, 3, 4, 5, 6, 7}, {}},
        {212, 2, 2, 9, 2, true, false, true, {2, 3, 4, 5, 6, 7, 8}, {}},
        {214, 2, 0, 6, 3, true, false, false, {0, 1, 2, 3, 4, 5}, {}},
        {217, 1, 2, 3, 1, true, false, true, {2}, {}},
        {218, 1, 2, 3, 4, false, false, false, {2}, {{2, 0, 3, 3}}},
        {219, 3, 0, 16, 4, true, false, false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {{0, 0, 3, 0}}},
        {221, 1, 2, 3, 1, true, false, true, {2}, {{2, 0, 5, 0}}},
        {222, 1, 2, 3, 1, true, false, false, {2}, {}},
        {223, 1, 2, 3, 1, true, false, true, {2}, {{2, 0, 1, 0}}},
        {224, 1, 0, 3, 2, true, false, false, {0, 1, 2}, {}},
    };
    return cases;
}

class Mmc200RowsTest : public ReferenceRowsFixture {};

TEST_F(Mmc200RowsTest, EverySheetGetsItsLayoutHeadersRowsItemsAndRules)
{
    for (const SheetCase& sheet : SheetCases()) {
        for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
            UseData(1, kind, kCurrentVersion);
            const QString where = QStringLiteral("MMC %1 kind %2").arg(sheet.mmc).arg(kind);

            Recordset draw = RowsOf(QStringLiteral("sheet_draw"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(draw)) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_rows")), sheet.fixedRows) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_cols")), sheet.fixedCols) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("cols")), sheet.cols) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("rows")), sheet.rows) << qPrintable(where);
            const QString combos = draw.Text(QStringLiteral("combo_flags"));
            EXPECT_EQ(Flag(combos, 0), sheet.tenantCombo ? 1 : 0) << qPrintable(where);
            EXPECT_EQ(Flag(combos, 1), 0) << qPrintable(where);
            for (int c = 0; c < sheet.cols; ++c) {
                const int width = int(draw.Int(QStringLiteral("col_width_%1").arg(c), -1));
                EXPECT_GT(width, 0) << qPrintable(where) << " column " << c;
            }

            // Header cells by one running index over the fixed rows, then the labels of the
            // data rows' fixed columns.
            Recordset texts = RowsOf(QStringLiteral("mmc_text"), sheet.mmc);
            for (int r = 0; r < sheet.fixedRows; ++r) {
                for (int c = 0; c < sheet.cols; ++c) {
                    EXPECT_FALSE(GetTextById(texts, r * sheet.cols + c).isEmpty())
                        << qPrintable(where) << " header row " << r << " column " << c;
                }
            }
            if (sheet.rowLabels) {
                int index = sheet.fixedRows * sheet.cols;
                for (int r = sheet.fixedRows; r < sheet.rows; ++r) {
                    for (int c = 0; c < sheet.fixedCols; ++c, ++index)
                        EXPECT_FALSE(GetTextById(texts, index).isEmpty()) << qPrintable(where) << " row " << r;
                }
            }
            if (sheet.tenantCombo)
                EXPECT_FALSE(GetTextById(texts, 300).isEmpty()) << qPrintable(where);

            Recordset lineType = RowsOf(QStringLiteral("LineType"), sheet.mmc);
            if (sheet.lineType) {
                ASSERT_TRUE(FirstApplicable(lineType)) << qPrintable(where);
                EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0) << qPrintable(where);
            }

            Recordset keys = RowsOf(QStringLiteral("KeyPressEdit"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(keys)) << qPrintable(where);
            EXPECT_EQ(keys.Int(QStringLiteral("by_row")), 0) << qPrintable(where);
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

// The small systems keep layouts of their own: 214 two destinations (the other columns without
// width, so the preview leaves them out), 218 the one fixed port its loader fills.
TEST_F(Mmc200RowsTest, SmallSystemsGetTheirOwnLayouts)
{
    struct Case {
        int mmc;
        int kind;
        int rows;
        int shownCols;
    };
    const Case cases[] = {
        {214, 17, 3, 2}, {214, 18, 3, 2}, {214, 20, 3, 6}, {214, 30, 3, 6},
        {218, 17, 2, 3}, {218, 29, 2, 3}, {218, 30, 4, 3}, {218, 37, 4, 3},
    };
    for (const Case& c : cases) {
        UseData(1, c.kind, kCurrentVersion);
        Recordset draw = RowsOf(QStringLiteral("sheet_draw"), c.mmc);
        ASSERT_TRUE(FirstApplicable(draw)) << c.mmc << " kind " << c.kind;
        EXPECT_EQ(draw.Int(QStringLiteral("rows")), c.rows) << c.mmc << " kind " << c.kind;
        int shown = 0;
        for (int col = 0; col < draw.Int(QStringLiteral("cols")); ++col)
            shown += draw.Int(QStringLiteral("col_width_%1").arg(col)) > 0 ? 1 : 0;
        EXPECT_EQ(shown, c.shownCols) << c.mmc << " kind " << c.kind;
    }
}

// One sheet row per applicable item_info row of 210: the later items appear from the data
// version that added them, some only in their own country; the sheet shows an unset item as
// its country's default digit.
TEST_F(Mmc200RowsTest, Mmc210ItemsFollowCountryAndVersion)
{
    struct Case {
        int id;
        int country;
        int version;
        bool shown;
        int defaultCode;
    };
    const Case cases[] = {
        {1, 1, 200, true, 1},     {53, 1, 200, true, 0},   {54, 1, 205, false, 0},
        {54, 1, 206, true, 0},    {55, 1, 206, true, 1},   {57, 0, 208, true, 0},
        {57, 0, 207, false, 0},   {57, 1, kCurrentVersion, false, 0},
        {58, 0, 210, true, 0},    {60, 6, 220, true, 0},   {60, 0, kCurrentVersion, false, 0},
        {62, 1, 220, true, 0},    {62, 1, 219, false, 0},  {64, 1, 302, false, 0},
        {64, 1, 303, true, 0},    {68, 1, 304, true, 0},   {68, 1, 303, false, 0},
    };
    for (const Case& c : cases) {
        UseData(c.country, kFirstKind, c.version);
        Recordset info = RowsOf(QStringLiteral("item_info"), 210);
        bool found = false;
        for (info.MoveFirst(); !info.Eof() && !found; info.MoveNext()) {
            if (info.Int(QStringLiteral("id")) != c.id || !CurrentRowApplies(info))
                continue;
            found = true;
            const QString digits = info.Text(QStringLiteral("country_default"));
            ASSERT_GT(digits.size(), c.country) << c.id;
            EXPECT_EQ(digits.at(c.country).unicode() - '0', c.defaultCode) << c.id;
        }
        EXPECT_EQ(found, c.shown) << "item " << c.id << " country " << c.country << " version " << c.version;
    }

    // The sheet lists the items in table order: ascending and each once.
    UseData(1, kFirstKind, kCurrentVersion);
    Recordset info = RowsOf(QStringLiteral("item_info"), 210);
    int previous = 0;
    int listed = 0;
    for (info.MoveFirst(); !info.Eof(); info.MoveNext()) {
        EXPECT_GT(info.Int(QStringLiteral("id")), previous);
        previous = int(info.Int(QStringLiteral("id")));
        listed += CurrentRowApplies(info) ? 1 : 0;
    }
    EXPECT_GT(listed, 50);
    Recordset lists = RowsOf(QStringLiteral("excep_info"), 210);
    ASSERT_TRUE(FirstApplicable(lists));
    EXPECT_EQ(lists.Int(QStringLiteral("list_kind"), -1), 2);
}

// The print file pads labels and values to fixed widths; a longer text leaves no room for its
// blanks and stops the MMC's text there.
TEST_F(Mmc200RowsTest, PrintedTextsFitTheirWidths)
{
    struct Case {
        const char* table;  // item_info, item_english or mmc_text
        int mmc;
        int firstId;
        int lastId;
        int width;
    };
    const Case cases[] = {
        {"mmc_text", 202, 2, 8, 12},       {"mmc_text", 2021, 2, 8, 12},
        {"mmc_text", 2101, 2, 21, 16},     {"item_english", 2101, 0, 1, 10},
        {"item_info", 210, 1, 68, 24},     {"item_english", 204, 0, 1, 14},
        {"item_english", 207, 0, 1, 10},   {"item_english", 208, 0, 1, 10},
        {"item_english", 218, 0, 3, 18},
        {"item_english", 219, 0, 3, 17},   {"item_english", 221, 0, 5, 18},
        {"item_english", 223, 0, 1, 10},   {"mmc_text", 219, 0, 0, 17},
    };
    UseData(1, kFirstKind, kCurrentVersion);
    for (const Case& c : cases) {
        Recordset rows = RowsOf(QString::fromLatin1(c.table), c.mmc);
        const bool info = QLatin1String(c.table) == QLatin1String("item_info");
        const QString textColumn = info ? QStringLiteral("name")
                                        : QLatin1String(c.table) == QLatin1String("mmc_text")
                                              ? QStringLiteral("caption_text")
                                              : QStringLiteral("text");
        const QString idColumn = info ? QStringLiteral("id") : QStringLiteral("text_id");
        int checked = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const int id = int(rows.Int(idColumn));
            if (id < c.firstId || id > c.lastId)
                continue;
            ++checked;
            EXPECT_LE(rows.Text(textColumn).trimmed().size(), c.width) << c.table << ' ' << c.mmc << " id " << id;
        }
        EXPECT_GT(checked, 0) << c.table << ' ' << c.mmc;
    }

    // 209 prints its option after its column's label: both in 18 characters.
    Recordset texts = RowsOf(QStringLiteral("mmc_text"), 209);
    Recordset items = RowsOf(QStringLiteral("item_english"), 209);
    const QString label = GetTextById(texts, 3);
    EXPECT_FALSE(label.isEmpty());
    for (int id = 0; id <= 1; ++id)
        EXPECT_LE((label + QStringLiteral(" : ") + GetTextById(items, id)).size(), 18) << id;
}

// A tenant without a row shows the default texts; they fit the eight characters a value takes.
TEST_F(Mmc200RowsTest, TenantSettingsHaveDefaultsForEveryRow)
{
    UseData(1, kFirstKind, kCurrentVersion);
    for (const int mmc : {202, 2021}) {
        Recordset defaults = RowsOf(QStringLiteral("default_english"), mmc);
        for (int row = 1; row <= 7; ++row) {
            const QString text = GetDefaultText(defaults, row, 1, 1, false);
            EXPECT_FALSE(text.isEmpty()) << mmc << " row " << row;
            EXPECT_LE(text.size(), 8) << mmc << " row " << row;
        }
    }
}

// Range checks of the typed numbers, and the station lists and domains the destination cells
// are checked against.
TEST_F(Mmc200RowsTest, TypedNumbersAreCheckedAgainstTheirRange)
{
    struct Case {
        int mmc;
        int column;
        int lower;
        int upper;
    };
    const Case cases[] = {
        {219, 1, 0, 23}, {219, 2, 0, 59}, {219, 3, 0, 99}, {219, 4, 0, 23},  {219, 5, 0, 59},
        {219, 14, 0, 23}, {219, 15, 0, 59}, {224, 0, 1, 255},
    };
    UseData(1, kFirstKind, kCurrentVersion);
    for (const Case& c : cases) {
        Recordset checks = RowsOf(QStringLiteral("AfterEdit"), c.mmc);
        ASSERT_TRUE(FirstApplicable(checks)) << c.mmc;
        EXPECT_EQ(Flag(checks.Text(QStringLiteral("edit_flags")), c.column), 2) << c.mmc << " column " << c.column;
        const QString range = checks.Text(QStringLiteral("check_param_%1").arg(c.column));
        EXPECT_EQ(range.mid(0, 4).trimmed().toInt(), c.lower) << c.mmc << " column " << c.column;
        EXPECT_EQ(range.mid(4, 4).trimmed().toInt(), c.upper) << c.mmc << " column " << c.column;
    }

    std::set<int> domains;
    for (const char* table : {"AfterEdit", "BeforeEdit"}) {
        for (const SheetCase& sheet : SheetCases()) {
            Recordset rules = RowsOf(QString::fromLatin1(table), sheet.mmc);
            if (!FirstApplicable(rules))
                continue;
            const QString flags = rules.Text(QStringLiteral("edit_flags"));
            const QString prefix = QLatin1String(table) == QLatin1String("AfterEdit")
                                       ? QStringLiteral("check_param_%1")
                                       : QStringLiteral("list_param_%1");
            for (int c = 0; c < flags.size(); ++c) {
                if (Flag(flags, c) == 1)
                    domains.insert(rules.Text(prefix.arg(c)).trimmed().toInt());
            }
        }
    }
    EXPECT_FALSE(domains.empty());
    for (const int domain : domains) {
        Recordset lineType = RowsOf(QStringLiteral("LineType"), domain);
        ASSERT_TRUE(FirstApplicable(lineType)) << domain;
        EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0) << domain;
    }
}

TEST_F(Mmc200RowsTest, LanguageTextsOfTheSheetsAndPrintLinesExist)
{
    Database lang;
    ASSERT_TRUE(lang.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb")));
    for (const int id : {294, 295, 2247, 8000, 8169, 8342, 8490, 9222, 9320, 9321, 9322, 10000, 10001}) {
        Recordset row = lang.OpenQuery(QStringLiteral("SELECT english FROM lang_table WHERE lang_id = ?"),
                                       {qlonglong(id)});
        ASSERT_TRUE(row.IsOpen()) << id;
        ASSERT_FALSE(row.Eof()) << id;
        EXPECT_FALSE(row.Text(0).trimmed().isEmpty()) << id;
    }
}

}  // namespace
}  // namespace tlm

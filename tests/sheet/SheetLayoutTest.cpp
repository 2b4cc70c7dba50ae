// The sheet layout: grid geometry from sheet_draw (Null columns, widths past column 20,
// heights, merge patterns), header texts from mmc_text (general rule, layouts of their
// own, two-line texts), the selectors, the sub-tables of 845, the missing-layout message,
// the hand-over to the loader; and the rows of per-port sheets by line type.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/StandInMainFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace tlm::test {
namespace {

// One character per country, with the country id as zero-based position: a mask with a one only at
// position 1 applies when gCountryId is 1. Forty-seven ones cover ids 0 to 46.
const QString kAllCountries(47, QLatin1Char('1'));
// One character per system kind, at position kind - 1, so kind 34 reads position 33. Forty ones
// cover kinds 1 to 40; a shorter mask would cut off the higher kinds.
const QString kAllSystems(40, QLatin1Char('1'));
// Two five-digit numbers, the lowest and the highest data version a row applies to: 00200 to
// 00399. Versions 305 and 250 lie inside, 199 doesn't, so a test that goes below 200 must change
// its rows as well.
const QString kAllVersions = QStringLiteral("0020000399");

// Fixture MMC numbers that no range knows.
constexpr std::int16_t kSheetA = 9101;
constexpr std::int16_t kSheetB = 9102;

class SheetLayoutTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // These globals outlive a test, so each one starts from the same values. Kind 34, country
        // 0 and version 305 are all inside the default masks, which makes a row from AddDrawRow or
        // AddText apply unless the test narrows it.
        gSystemKind = 34;
        gCountryId = 0;
        gDbVersion = 305;
        gSheetModified = false;
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        m_sheet = AddSheetInFront(m_main->MdiArea());
        // The layout functions take no sheet argument and work on the active sheet. If another
        // sheet were in front, the tests would read a grid that nobody had drawn.
        ASSERT_EQ(ActiveSheet(), m_sheet);
        // A second connection to the same file that gSheetInfoDb has open. It needs the path from
        // there, so the base class must have been set up first.
        ASSERT_TRUE(m_ref.Open(gSheetInfoDb.Path()));
    }
    void TearDown() override
    {
        // The registered loaders capture this fixture by pointer. They have to go before it is
        // destroyed, or a later test that opens the same MMC would call into a dead object.
        for (std::int16_t mmc : m_registered)
            UnregisterSheetMmc(mmc);
        m_ref.Close();
        gSheetModified = false;
        m_main.reset();
        AppFixture::TearDown();
    }

    FlexGrid& Grid() { return *m_sheet->grdForm; }

    // A loader for the MMC that records the numbers it was called with.
    void RecordLoads(std::int16_t mmc)
    {
        RegisterSheetMmc(
            mmc,
            [this](std::int16_t& m, std::int16_t& tenant, std::int16_t& group) {
                // The parameters are references and are copied at the moment of the call, so the
                // entry holds what the layout handed over, not what the test passed in: 845 with
                // group 1 is recorded as 8451.
                m_loads.push_back({m, tenant, group});
            },
            {});
        m_registered.push_back(mmc);
    }

    // A sheet_draw row: the named columns, the rest Null; applicable everywhere unless the
    // masks are given.
    void AddDrawRow(int mmc, const std::map<QString, QVariant>& values)
    {
        std::map<QString, QVariant> row = {{"mmc_no", mmc},
                                           {"country", kAllCountries},
                                           {"System", kAllSystems},
                                           {"Version", kAllVersions}};
        // Written after the defaults, so a test can replace a mask: passing "System" overwrites
        // the forty ones instead of naming the column twice in the INSERT.
        for (const auto& [name, value] : values)
            row[name] = value;
        QStringList names;
        QStringList marks;
        SqlParams params;
        // Names, marks and values are collected in one pass over the map, which keeps the
        // positions of the three lists in step. The order of the columns itself doesn't matter.
        for (const auto& [name, value] : row) {
            names << Database::QuoteIdentifier(name);
            marks << QStringLiteral("?");
            params << value;
        }
        // ASSERT_TRUE requires a function returning void and leaves only that function. After a
        // failed insert the failure is recorded, but the calling test goes on.
        ASSERT_TRUE(m_ref.Execute(QStringLiteral("INSERT INTO sheet_draw (%1) VALUES (%2)")
                                      .arg(names.join(','), marks.join(',')),
                                  params))
            << qPrintable(m_ref.LastError());
    }
    // The default langId is an invalid QVariant, which is stored as Null: the row then has only
    // its own text. With a number there, the language text is shown instead.
    void AddText(int mmc, int id, const QString& text, const QVariant& langId = {},
                 const QString& country = kAllCountries)
    {
        ASSERT_TRUE(m_ref.Execute(
            QStringLiteral("INSERT INTO mmc_text (mmc_no, text_id, caption_text, caption_lang_id, "
                           "country, \"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {mmc, id, text, langId, country, kAllSystems, kAllVersions}));
    }
    void AddLineType(int mmc, const std::vector<int>& types, const QString& system = kAllSystems)
    {
        QString columns = QStringLiteral("mmc_no, type_cnt");
        QString marks = QStringLiteral("?, ?");
        SqlParams params{mmc, int(types.size())};
        // Column names and marks grow together, and type_cnt is the length of the list. Types 24
        // and 32 give type_cnt 2, type_1 24 and type_2 32; the columns count from 1, the vector
        // from 0.
        for (size_t k = 0; k < types.size(); ++k) {
            columns += QStringLiteral(", type_%1").arg(k + 1);
            marks += QStringLiteral(", ?");
            params << types[k];
        }
        columns += QStringLiteral(", country, \"System\", \"Version\"");
        marks += QStringLiteral(", ?, ?, ?");
        params << kAllCountries << system << kAllVersions;
        ASSERT_TRUE(m_ref.Execute(
            QStringLiteral("INSERT INTO LineType (%1) VALUES (%2)").arg(columns, marks), params))
            << qPrintable(m_ref.LastError());
    }

    // Lays the MMC out as a new sheet; returns the number the layout left in the variable.
    std::int16_t Draw(std::int16_t mmc, std::int16_t tenant = 0, std::int16_t group = 0)
    {
        // All three arguments go in by reference and may be changed. Only the MMC number is
        // returned; what happens to tenant and group is visible in m_loads alone.
        DrawSheetLayout(mmc, tenant, group);
        return mmc;
    }

    QStringList TenantEntries() const
    {
        QStringList entries;
        for (int i = 0; i < m_sheet->cboTenant->count(); ++i)
            entries << m_sheet->cboTenant->itemText(i);
        return entries;
    }

    struct Load {
        std::int16_t mmc, tenant, group;
    };
    std::unique_ptr<StandInMainFrame> m_main;
    // Borrowed: the sheet lives in the MDI area of m_main, and the fixture never deletes it. Don't
    // use it after m_main has been reset.
    frmChild* m_sheet = nullptr;
    Database m_ref;
    std::vector<Load> m_loads;
    std::vector<std::int16_t> m_registered;
};

// ---- Geometry ------------------------------------------------------------------------------

TEST_F(SheetLayoutTest, NullSizeColumnsFallBackToTheFixedCounts)
{
    struct Case {
        QVariant fixedCols, fixedRows, cols, rows;
        int wantFixedCols, wantFixedRows, wantCols, wantRows;
    };
    // A default QVariant is bound as Null, which is different from 0: with Null in cols and
    // fixed_cols 2 the grid gets two columns.
    const QVariant null;
    const std::vector<Case> cases = {
        {2, 1, null, null, 2, 1, 2, 1},  // only the fixed columns and rows
        {null, null, 3, 4, 0, 0, 3, 4},  // no fixed columns or rows
        {1, 2, 5, 7, 1, 2, 5, 7},
    };
    RecordLoads(kSheetA);
    for (const Case& c : cases) {
        // Removes the row of the case before, so that exactly one layout row applies. Otherwise
        // two rows would match and the result would depend on which one is taken.
        ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"),
                                  {kSheetA}));
        AddDrawRow(kSheetA, {{"combo_flags", "00"},
                             {"fixed_cols", c.fixedCols},
                             {"fixed_rows", c.fixedRows},
                             {"cols", c.cols},
                             {"rows", c.rows},
                             {"col_width", 1000},
                             {"row_height", 400}});
        Draw(kSheetA);
        EXPECT_EQ(Grid().FixedCols(), c.wantFixedCols);
        EXPECT_EQ(Grid().FixedRows(), c.wantFixedRows);
        EXPECT_EQ(Grid().Cols(), c.wantCols);
        EXPECT_EQ(Grid().Rows(), c.wantRows);
    }
    // One load per case: the loader is called even for the first layout, which has no data cells
    // at all.
    EXPECT_EQ(m_loads.size(), cases.size());
}

TEST_F(SheetLayoutTest, OwnWidthsStopAtColumnTwentyAndOwnHeightsAtRowFour)
{
    RecordLoads(kSheetA);
    // The size reaches past both limits: 23 columns leave 21 and 22 without a width column of
    // their own, and six fixed rows make row 5 a fixed row beyond row_height_4.
    AddDrawRow(kSheetA, {{"combo_flags", "00"},
                         {"fixed_cols", 1},
                         {"fixed_rows", 6},
                         {"cols", 23},
                         {"rows", 9},
                         {"col_width", 900},
                         {"row_height", 380},
                         {"col_width_0", 500},
                         {"col_width_20", 2000},
                         {"row_height_0", 600},
                         {"row_height_4", 450}});
    Draw(kSheetA);
    FlexGrid& grid = Grid();
    EXPECT_EQ(grid.ColWidth(0), 500);
    EXPECT_EQ(grid.ColWidth(5), 900);  // Null: the common width
    EXPECT_EQ(grid.ColWidth(20), 2000);
    EXPECT_EQ(grid.ColWidth(21), 900);
    EXPECT_EQ(grid.ColWidth(22), 900);
    EXPECT_EQ(grid.RowHeight(0), 600);
    EXPECT_EQ(grid.RowHeight(1), 380);
    EXPECT_EQ(grid.RowHeight(4), 450);
    EXPECT_EQ(grid.RowHeight(5), 380);  // a fixed row past the fifth
    EXPECT_EQ(grid.RowHeight(8), 380);  // a data row
    // With fixed rows this MMC gets a minimum of 350, below every height set here, so it doesn't
    // lift any of them. MMC 601 gets 0 instead, as the next test shows.
    EXPECT_EQ(grid.RowHeightMin(), 350);
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_EQ(grid.ColAlignment(c), FlexGrid::AlignCenterCenter) << c;
}

TEST_F(SheetLayoutTest, MinimumRowHeightIsSetOnlyWithFixedRows)
{
    RecordLoads(kSheetA);
    RecordLoads(601);
    AddDrawRow(kSheetA, {{"fixed_rows", 0}, {"cols", 2}, {"rows", 3}, {"row_height", 400}});
    AddDrawRow(601, {{"fixed_rows", 1}, {"cols", 2}, {"rows", 3}, {"row_height", 400}});
    // An arbitrary value that the layout wouldn't set itself. Still finding 123 after the first
    // drawing proves that a layout without fixed rows doesn't touch the minimum.
    Grid().SetRowHeightMin(123);
    Draw(kSheetA);
    EXPECT_EQ(Grid().RowHeightMin(), 123);
    Draw(601);
    // MMC 601 does have a fixed row, so its minimum is written, but as 0.
    EXPECT_EQ(Grid().RowHeightMin(), 0);
}

TEST_F(SheetLayoutTest, MergePatternSetsModeColumnsAndRowsAndAnUnsetFlagKeepsThem)
{
    RecordLoads(kSheetA);
    RecordLoads(kSheetB);
    // Mode 2, columns 0 and 2, row 1; the pattern ends before row 2.
    AddDrawRow(kSheetA, {{"fixed_rows", 1},
                         {"cols", 3},
                         {"rows", 3},
                         {"merge_flag", "1"},
                         {"MergeCells", "2101" "01"}});
    // Seven characters: the mode, three columns and three rows, all zero. Were the pattern
    // applied, it would undo every merge of the first sheet; merge_flag "0" keeps it from being
    // read into the grid.
    AddDrawRow(kSheetB, {{"fixed_rows", 1}, {"cols", 3}, {"rows", 3}, {"merge_flag", "0"},
                         {"MergeCells", "0000000"}});
    Draw(kSheetA);
    FlexGrid& grid = Grid();
    EXPECT_EQ(grid.MergeCells(), 2);
    EXPECT_TRUE(grid.MergeCol(0));
    EXPECT_FALSE(grid.MergeCol(1));
    EXPECT_TRUE(grid.MergeCol(2));
    EXPECT_FALSE(grid.MergeRow(0));
    EXPECT_TRUE(grid.MergeRow(1));
    EXPECT_FALSE(grid.MergeRow(2));

    // A second layout without merging leaves the merges and the unwritten texts alone.
    grid.SetTextMatrix(2, 2, QStringLiteral("kept"));
    // Both layouts have three columns and three rows, and cell (2, 2) is a data cell, so the
    // layout has no reason to write there and the text must survive.
    Draw(kSheetB);
    EXPECT_EQ(grid.MergeCells(), 2);
    EXPECT_TRUE(grid.MergeCol(2));
    EXPECT_TRUE(grid.MergeRow(1));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("kept"));
}

// ---- Header texts --------------------------------------------------------------------------

TEST_F(SheetLayoutTest, GeneralRuleGivesColumnTitlesThenRowTitles)
{
    RecordLoads(kSheetA);
    // The text numbers run on over the fixed cells. With three columns, texts 0 to 2 fill row 0,
    // then text 3 goes to column 0 of row 1 and text 4 to column 0 of row 2.
    AddDrawRow(kSheetA, {{"fixed_cols", 1}, {"fixed_rows", 1}, {"cols", 3}, {"rows", 3}});
    // The blanks at both ends are trimmed before the text reaches the grid; the check below
    // expects plain "Corner".
    AddText(kSheetA, 0, QStringLiteral("  Corner  "));
    AddText(kSheetA, 1, QStringLiteral("own text"), 2341);  // the language text wins
    // Text 2: the first row doesn't apply to the country, the second does.
    AddText(kSheetA, 2, QStringLiteral("other country"), {}, QString(47, QLatin1Char('0')));
    AddText(kSheetA, 2, QStringLiteral("Second"));
    AddText(kSheetA, 3, QStringLiteral("Row 1"));
    // No text 4.
    Grid().SetTextMatrix(2, 0, QStringLiteral("old"));
    Draw(kSheetA);
    FlexGrid& grid = Grid();
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Corner"));
    EXPECT_EQ(grid.TextMatrix(0, 1), Lang(2341));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Second"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("Row 1"));
    // A header cell whose text is missing is emptied, not skipped. Otherwise the title of the
    // sheet shown before would remain in it.
    EXPECT_EQ(grid.TextMatrix(2, 0), QString());
}

TEST_F(SheetLayoutTest, LaidOutAgainTheLayoutFollowsCountryKindVersionLanguageAndEditedRows)
{
    // Each opening after the first lays the grid out from what the earlier ones read: every
    // change of what picks the rows, and every edit of the rows, must be followed.
    RecordLoads(kSheetA);
    // Builds a mask of zeros with ones at the given positions. Positions count from 0, so kind 34
    // is written as 33, while country 1 is written as 1.
    const auto mask = [](int length, std::initializer_list<int> ones) {
        QString text(length, QLatin1Char('0'));
        for (int one : ones)
            text[one] = QLatin1Char('1');
        return text;
    };
    const QString bothKinds = mask(40, {33, 34});  // kinds 34 and 35
    AddDrawRow(kSheetA, {{"fixed_cols", 1}, {"fixed_rows", 1}, {"cols", 3}, {"rows", 1}, {"col_width", 900},
                         {"System", mask(40, {33})}});
    // Two layout rows for one MMC that differ in the kind they apply to: three columns for kind
    // 34, four for kind 35. The column count therefore tells which row was used.
    AddDrawRow(kSheetA, {{"fixed_cols", 1}, {"fixed_rows", 1}, {"cols", 4}, {"rows", 1}, {"col_width", 900},
                         {"System", mask(40, {34})}});
    // Unlike AddText, this one takes the system and version masks too, because the pairs of rows
    // below share a text number and differ in just one of the masks.
    const auto addText = [this](int id, const QString& text, const QVariant& langId, const QString& country,
                                const QString& system, const QString& version) {
        ASSERT_TRUE(m_ref.Execute(
            QStringLiteral("INSERT INTO mmc_text (mmc_no, text_id, caption_text, caption_lang_id, "
                           "country, \"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {kSheetA, id, text, langId, country, system, version}))
            << qPrintable(m_ref.LastError());
    };
    addText(0, QStringLiteral("Country 0"), {}, mask(47, {0}), bothKinds, kAllVersions);
    addText(0, QStringLiteral("Country 1"), {}, mask(47, {1}), bothKinds, kAllVersions);
    addText(1, QStringLiteral("Kind 34"), {}, kAllCountries, mask(40, {33}), kAllVersions);
    addText(1, QStringLiteral("Kind 35"), {}, kAllCountries, mask(40, {34}), kAllVersions);
    addText(2, QStringLiteral("Version 3"), {}, kAllCountries, bothKinds, QStringLiteral("0030000399"));
    addText(2, QStringLiteral("Version 2"), {}, kAllCountries, bothKinds, QStringLiteral("0020000299"));
    // Text 3 belongs to the fourth column, so it appears only under kind 35. It has a language
    // number, which makes it the one header that reacts to gUseLang.
    addText(3, QStringLiteral("own"), 2341, kAllCountries, bothKinds, kAllVersions);

    struct Step {
        const char* what;
        int country, kind, version, language;
        QStringList headers;  // row 0
        int cols;
    };
    const QString layout = Lang(2341);
    // With an empty language text the "language" step, which expects an empty header, couldn't be
    // told from the steps around it.
    ASSERT_FALSE(layout.isEmpty());
    const Step steps[] = {
        {"first", 0, 34, 305, 0, {"Country 0", "Kind 34", "Version 3"}, 3},
        {"again, nothing changed", 0, 34, 305, 0, {"Country 0", "Kind 34", "Version 3"}, 3},
        {"country", 1, 34, 305, 0, {"Country 1", "Kind 34", "Version 3"}, 3},
        {"system kind", 1, 35, 305, 0, {"Country 1", "Kind 35", "Version 3", layout}, 4},
        {"version", 1, 35, 250, 0, {"Country 1", "Kind 35", "Version 2", layout}, 4},
        // A language column the language table doesn't have: the text number shows nothing.
        {"language", 1, 35, 250, gLangRs.FieldCount(), {"Country 1", "Kind 35", "Version 2", ""}, 4},
        {"language back", 1, 35, 250, 0, {"Country 1", "Kind 35", "Version 2", layout}, 4},
    };
    const int language = gUseLang;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        gCountryId = step.country;
        gSystemKind = step.kind;
        gDbVersion = step.version;
        gUseLang = step.language;
        // Each step is drawn and then redrawn, since both ways have to follow the change. For this
        // MMC they give the same headers, because it has no layout of its own.
        for (const bool redraw : {false, true}) {
            // Declared anew for every call: the layout takes them by reference and may change
            // them, and one call must not influence the next.
            std::int16_t mmc = kSheetA, tenant = 0, group = 0;
            if (redraw)
                RedrawSheetLayout(mmc, tenant, group);
            else
                DrawSheetLayout(mmc, tenant, group);
            ASSERT_EQ(Grid().Cols(), step.cols);
            QStringList headers;
            for (int c = 0; c < Grid().Cols(); ++c)
                headers << Grid().TextMatrix(0, c);
            EXPECT_EQ(headers, step.headers) << (redraw ? "redrawn" : "drawn");
        }
    }
    gUseLang = language;

    // Rows edited, added and deleted in the reference database, then the sheet laid out again.
    ASSERT_TRUE(m_ref.Execute(
        QStringLiteral("UPDATE mmc_text SET caption_text = 'Kind 35 edited' WHERE mmc_no = ? AND text_id = 1 "
                       "AND caption_text = 'Kind 35'"),
        {kSheetA}));
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ? AND text_id = 0"), {kSheetA}));
    addText(0, QStringLiteral("Added"), {}, kAllCountries, bothKinds, kAllVersions);
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("UPDATE sheet_draw SET cols = 2 WHERE mmc_no = ?"), {kSheetA}));
    // Country 1, kind 35 and version 250 are still set from the last step. So the edited kind 35
    // text is the one due in column 1, and with two columns left texts 2 and 3 have no cell.
    Draw(kSheetA);
    ASSERT_EQ(Grid().Cols(), 2);
    EXPECT_EQ(Grid().TextMatrix(0, 0), QStringLiteral("Added"));
    EXPECT_EQ(Grid().TextMatrix(0, 1), QStringLiteral("Kind 35 edited"));
    EXPECT_EQ(LayoutColumns(kSheetA), 2);
    // No layout row for the kind any more: the message, as at a first opening.
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"), {kSheetA}));
    // The count is taken just before drawing, so the check sees exactly one new message, whatever
    // was recorded earlier.
    const qsizetype boxes = Boxes().size();
    Draw(kSheetA);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text, Lang(2340));
    EXPECT_EQ(LayoutColumns(kSheetA), std::nullopt);
}

TEST_F(SheetLayoutTest, GetMmcTextJoinsTwoTextsWithLineFeedThenCarriageReturn)
{
    AddText(kSheetA, 0, QStringLiteral("Station"));
    AddText(kSheetA, 1, QStringLiteral("Number"));
    AddText(kSheetA, 2, QStringLiteral("ignored"), 2340);
    Recordset rows = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"),
                                            {kSheetA});
    // The arguments after the rows are the first text number, whether a second text is joined, and
    // the number of that second text. With false the last one has no effect, as the next check
    // shows.
    EXPECT_EQ(GetMmcText(rows, 0, true, 1), QStringLiteral("Station\n\rNumber"));
    EXPECT_EQ(GetMmcText(rows, 0, false, 1), QStringLiteral("Station"));
    EXPECT_EQ(GetMmcText(rows, 2, false, 0), Lang(2340));
    // Text 7 doesn't exist and counts as empty, but the line break is still written, so the second
    // text stays on the second line.
    EXPECT_EQ(GetMmcText(rows, 7, true, 0), QStringLiteral("\n\rStation"));
    // A recordset that was never opened behaves like one without a match: two empty texts, joined
    // by the break.
    Recordset empty;
    EXPECT_EQ(GetMmcText(empty, 0, true, 1), QStringLiteral("\n\r"));
}

TEST_F(SheetLayoutTest, OwnLayoutsOfTwoLineTitles)
{
    // Shipped rows: 110 joins texts 2c and 2c + 1 with CR LF in row 0.
    RecordLoads(110);
    Draw(110);
    EXPECT_EQ(Grid().TextMatrix(0, 1), QStringLiteral("Station\r\nNumber"));
    EXPECT_EQ(Grid().TextMatrix(0, 2), QStringLiteral("Setting\r\n1"));

    // 804: text c and c + Cols on two lines.
    RecordLoads(804);
    Draw(804);
    const int cols = Grid().Cols();
    ASSERT_GT(cols, 2);
    // Column 0 joins text 0 with text Cols. The break is LF CR here but CR LF on 110; the two
    // orders belong to different layouts and aren't interchangeable.
    EXPECT_EQ(Grid().TextMatrix(0, 0), QStringLiteral("I/O\n\rPort"));

    // 733: a fixed-row cell of a joined column shows both title texts in both rows.
    RecordLoads(733);
    Draw(733);
    // Two empty cells would be equal as well, so the next check also demands the line break of a
    // joined title.
    EXPECT_EQ(Grid().TextMatrix(0, 1), Grid().TextMatrix(1, 1));
    EXPECT_TRUE(Grid().TextMatrix(0, 1).contains(QStringLiteral("\n\r")));
    EXPECT_FALSE(Grid().TextMatrix(0, 2).contains(QLatin1Char('\n')));
}

TEST_F(SheetLayoutTest, OwnLayoutsOfSingleTitleCellsAndForcedMerging)
{
    // 4251: merge mode 5 and row 0 merged whatever the row says; cells (0, 1) and (0, 2)
    // have their own texts, column 0 is not written.
    RecordLoads(4251);
    // Switches merging off in the installed row. Merge mode and merged row 0 can then come only
    // from the layout written for this MMC.
    ASSERT_TRUE(m_ref.Execute(
        QStringLiteral("UPDATE sheet_draw SET merge_flag = '0' WHERE mmc_no = 4251")));
    Grid().SetTextMatrix(0, 0, QStringLiteral("earlier"));
    Draw(4251);
    EXPECT_EQ(Grid().MergeCells(), FlexGrid::MergeFixedOnly);
    EXPECT_TRUE(Grid().MergeRow(0));
    EXPECT_EQ(Grid().TextMatrix(0, 0), QStringLiteral("earlier"));
    EXPECT_EQ(Grid().TextMatrix(0, 1), QStringLiteral("Station Numbers"));
    EXPECT_EQ(Grid().TextMatrix(0, 2), QStringLiteral("Station Numbers"));
    EXPECT_EQ(Grid().TextMatrix(0, 3), QStringLiteral("Code\n\r1"));  // T(3, 27)

    // 734: column 0 joins T(0) and T(Cols) in both title rows.
    RecordLoads(734);
    Draw(734);
    EXPECT_EQ(Grid().TextMatrix(0, 0), QStringLiteral("Table\n\rNumber"));
    EXPECT_EQ(Grid().TextMatrix(1, 0), QStringLiteral("Table\n\rNumber"));
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("2"));  // T(8)

    // 615: two-line titles and the option label from data version 2.00; below it the
    // general rule.
    RecordLoads(615);
    Draw(615);
    const int cols = Grid().Cols();
    EXPECT_EQ(Grid().TextMatrix(0, 1), QStringLiteral("Group\r\n0"));
    EXPECT_EQ(Grid().TextMatrix(1, 0), QStringLiteral("Option"));  // T(2 Cols)
    gDbVersion = 199;
    // The installed rows must also apply to version 199, just under the limit. Lowering the first
    // five digits to 00100 does that; without it the drawing would end in the message about a
    // missing layout.
    for (const char* table : {"sheet_draw", "mmc_text"}) {
        ASSERT_TRUE(m_ref.Execute(
            QStringLiteral("UPDATE %1 SET \"Version\" = '0010000399' WHERE mmc_no = 615")
                .arg(QLatin1String(table))));
    }
    Draw(615);
    // The same texts, now placed one per cell: "Group" is text 2 and moves to column 2, without a
    // second line, and column 1 shows text 1, which is empty.
    EXPECT_EQ(Grid().TextMatrix(0, 1), QString());                // T(1)
    EXPECT_EQ(Grid().TextMatrix(0, 2), QStringLiteral("Group"));  // T(2)
    EXPECT_EQ(Grid().TextMatrix(1, 0), QStringLiteral("4"));      // T(Cols)
    EXPECT_EQ(Grid().Cols(), cols);
}

TEST_F(SheetLayoutTest, LogSheetHasHexadecimalRangeLabels)
{
    RecordLoads(997);
    Draw(997);
    FlexGrid& grid = Grid();
    // Six columns for the entry itself and sixteen for the data bytes. Column c from 6 on starts
    // at (c - 6) * 16: column 16 gives 160, shown as "A0 ~ AF", and column 21 ends at FF.
    ASSERT_EQ(grid.Cols(), 22);
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Date"));  // T(4)
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("Date"));  // T(5)
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("00 ~ 0F"));
    EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("10 ~ 1F"));
    EXPECT_EQ(grid.TextMatrix(1, 16), QStringLiteral("A0 ~ AF"));
    EXPECT_EQ(grid.TextMatrix(1, 21), QStringLiteral("F0 ~ FF"));
    EXPECT_FALSE(m_sheet->cboGroup->isHidden());
    EXPECT_EQ(m_sheet->lblGroup->text(), QStringLiteral("Log"));
}

TEST_F(SheetLayoutTest, RedrawUsesTheGeneralRuleAndLeavesTheSelectors)
{
    RecordLoads(997);
    Draw(997);
    const QStringList tenants = TenantEntries();
    // An entry the layout would never add itself. If the redraw refilled the selector, it would be
    // gone.
    m_sheet->cboTenant->addItem(QStringLiteral("extra"));
    std::int16_t mmc = 997;
    std::int16_t tenant = 0;
    std::int16_t group = 1;
    RedrawSheetLayout(mmc, tenant, group);
    EXPECT_EQ(mmc, 997);
    // Row 1 is a fixed row: column c gets T(22 + c) by the running index.
    EXPECT_EQ(Grid().TextMatrix(1, 6), QStringLiteral("Dump Bytes"));  // T(28)
    // Text 29 is missing, so the redraw clears the cell that held "10 ~ 1F" after the first
    // drawing.
    EXPECT_EQ(Grid().TextMatrix(1, 7), QString());                      // T(29)
    EXPECT_EQ(Grid().TextMatrix(0, 1), QStringLiteral("No."));  // T(1)
    EXPECT_EQ(TenantEntries(), tenants + QStringList{QStringLiteral("extra")});
    ASSERT_FALSE(m_loads.empty());
    EXPECT_EQ(m_loads.back().mmc, 997);
    EXPECT_EQ(m_loads.back().group, 1);
}

// ---- Sub-tables, missing layout --------------------------------------------------------------

TEST_F(SheetLayoutTest, WirelessSheetIsLaidOutAsItsSubTableByGroup)
{
    // The recorders are registered under the sub-table numbers, not under 845, because the loader
    // is looked up after the number has been replaced.
    RecordLoads(8450);
    RecordLoads(8451);
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no IN (8450, 8451)")));  // the test's rows only
    AddDrawRow(8450, {{"fixed_rows", 1}, {"cols", 4}, {"rows", 2}});
    AddDrawRow(8451, {{"fixed_rows", 1}, {"cols", 6}, {"rows", 2}});
    // The sub-table number is 845 * 10 plus the group: group 1 gives 8451, group 0 gives 8450. The
    // caller's variable and txtTemp both receive it.
    EXPECT_EQ(Draw(845, 0, 1), 8451);
    EXPECT_EQ(Grid().Cols(), 6);
    EXPECT_EQ(m_sheet->txtTemp->text(), QStringLiteral("8451"));
    EXPECT_EQ(Draw(845, 0, 0), 8450);
    EXPECT_EQ(Grid().Cols(), 4);
    ASSERT_EQ(m_loads.size(), 2u);
    EXPECT_EQ(m_loads[0].mmc, 8451);
    EXPECT_EQ(m_loads[1].mmc, 8450);
}

TEST_F(SheetLayoutTest, MissingLayoutShowsTheMessageAndLeavesTheSheet)
{
    RecordLoads(kSheetA);
    RecordLoads(kSheetB);
    // kSheetB has a row, but not for this system kind.
    AddDrawRow(kSheetB, {{"cols", 9}, {"System", QString(40, QLatin1Char('0'))}});
    // Sizes that appear in no layout row here; kSheetB's row would give nine columns. Finding 4
    // and 5 afterwards shows that the layout stopped before it touched the grid.
    Grid().SetCols(4);
    Grid().SetRows(5);
    m_sheet->lblTenant->setText(QStringLiteral("before"));
    for (std::int16_t mmc : {kSheetA, kSheetB}) {
        Draw(mmc);
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes().back().text, Lang(2340));
        EXPECT_EQ(Boxes().back().title, Lang(2341));
        EXPECT_EQ(Boxes().back().icon, QMessageBox::Information);
    }
    EXPECT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Grid().Cols(), 4);
    EXPECT_EQ(Grid().Rows(), 5);
    EXPECT_EQ(m_sheet->lblTenant->text(), QStringLiteral("before"));
    EXPECT_TRUE(m_loads.empty());
}

// ---- Selectors -----------------------------------------------------------------------------------

TEST_F(SheetLayoutTest, TenantSelectorEntriesAndVisibilityBySystemKind)
{
    struct Case {
        std::int16_t mmc;
        int kind;
        QStringList entries;
        bool shown;
    };
    QStringList thirty;
    for (int n = 1; n <= 30; ++n)
        thirty << QString::number(n);
    const QString all = Lang(8612);
    // The layout rows are alike for all these sheets, so entries and visibility follow from MMC
    // and kind alone. MMC 701 offers 4, 10 or 30 tenants plus the entry for all; 324 under kind 12
    // is filled with one entry yet stays hidden.
    const std::vector<Case> cases = {
        {701, 17, {"1", "2", "3", "4", all}, true},
        {701, 20, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", all}, true},
        {701, 12, thirty + QStringList{all}, true},
        {324, 20, {"1"}, true},
        {324, 12, {"1"}, false},
        {324, 35, {"1", "2", "3"}, true},
        {803, 6, {"1", "2", "3"}, true},
        {803, 31, {"1", "2"}, true},
        {kSheetA, 12, {"1", "2"}, false},
        {kSheetA, 25, {"1", "2"}, false},
        {kSheetA, 30, {"1", "2"}, true},
    };
    for (std::int16_t mmc : {std::int16_t(701), std::int16_t(324), kSheetA}) {
        RecordLoads(mmc);
        AddDrawRow(mmc, {{"combo_flags", "10"}, {"fixed_rows", 1}, {"cols", 2}, {"rows", 2}});
        AddText(mmc, 300, QStringLiteral("Tenant"));
    }
    RecordLoads(803);
    AddDrawRow(803, {{"combo_flags", "10"}, {"fixed_rows", 1}, {"cols", 2}, {"rows", 2}});
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        Draw(c.mmc);
        EXPECT_EQ(TenantEntries(), c.entries) << c.mmc << " kind " << c.kind;
        EXPECT_EQ(m_sheet->cboTenant->currentText(), QStringLiteral("1"));
        // isHidden looks at the widget's own state. isVisible would also be false whenever a
        // parent window isn't on screen.
        EXPECT_EQ(!m_sheet->cboTenant->isHidden(), c.shown) << c.mmc << " kind " << c.kind;
        EXPECT_EQ(!m_sheet->lblTenant->isHidden(), c.shown) << c.mmc << " kind " << c.kind;
    }
    // The last case drawn is kSheetA, whose text 300 the test has set; text 300 is the label of
    // the tenant selector.
    EXPECT_EQ(m_sheet->lblTenant->text(), QStringLiteral("Tenant"));
}

TEST_F(SheetLayoutTest, SelectorFlagsShowOrHideTheSelectorsWithTheirLabels)
{
    RecordLoads(kSheetA);
    // The first character of combo_flags stands for the tenant selector, the second for the group
    // selector. "01" hides the former and shows the latter, whose label is text 301.
    AddDrawRow(kSheetA, {{"combo_flags", "01"}, {"fixed_rows", 1}, {"cols", 2}, {"rows", 2}});
    AddText(kSheetA, 301, QStringLiteral("Group"));
    m_sheet->cboTenant->addItem(QStringLiteral("stale"));
    m_sheet->cboGroup->addItem(QStringLiteral("stale"));
    gSystemKind = 34;
    Draw(kSheetA);
    EXPECT_TRUE(m_sheet->cboTenant->isHidden());
    EXPECT_TRUE(m_sheet->lblTenant->isHidden());
    // The selector is emptied although it is hidden, so entries of an earlier sheet can't be
    // picked up from it.
    EXPECT_EQ(m_sheet->cboTenant->count(), 0);
    EXPECT_FALSE(m_sheet->cboGroup->isHidden());
    EXPECT_EQ(m_sheet->lblGroup->text(), QStringLiteral("Group"));
    EXPECT_EQ(m_sheet->cboGroup->count(), 0);  // FillSheetCombos adds the entries

    // A Null flag text hides both.
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("UPDATE sheet_draw SET combo_flags = NULL WHERE mmc_no = ?"),
                              {kSheetA}));
    Draw(kSheetA);
    EXPECT_TRUE(m_sheet->cboGroup->isHidden());
    EXPECT_TRUE(m_sheet->lblGroup->isHidden());
}

// ---- Rows by line type ---------------------------------------------------------------------------

class SheetLayoutRowsTest : public SheetLayoutTest {
protected:
    // Adds a customer database with just the two tables these tests need: "724" with one row per
    // port and "601" with one row per group. The rows are filled straight into the prepared grid,
    // without drawing a layout first.
    void SetUp() override
    {
        SheetLayoutTest::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/plan.tlm")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("CREATE TABLE \"601\" (tenant_no SMALLINT, grp_no SMALLINT, type TINYINT)")));
        FlexGrid& grid = Grid();
        grid.SetCols(3);
        grid.SetFixedCols(0);
        grid.SetFixedRows(1);
        grid.SetRows(6);
        grid.SetTextMatrix(0, 0, QStringLiteral("Port"));
        // A leftover in a data row. Fill would report it as ":old" behind the row's number if the
        // cell weren't cleared when the rows are built again.
        grid.SetTextMatrix(4, 2, QStringLiteral("old"));
    }
    void AddPort(int port, int device, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                                        {port, device, tenant1, tenant2}));
    }
    void AddGroup(int tenant, int number, int type)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"601\" VALUES (?, ?, ?)"),
                                        {tenant, number, type}));
    }
    // The rows as "port:number" (and ":device" when there is a third text).
    QStringList Fill(std::int16_t mmc, std::int16_t tenant)
    {
        // Tenant is zero-based here: 0 takes the numbers from tenant1_no, 1 from tenant2_no.
        FillRowsByLineType(mmc, tenant);
        QStringList rows;
        FlexGrid& grid = Grid();
        // Starts below the fixed rows, so the header "Port" never shows up among the results.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QString row = grid.TextMatrix(r, 0) + ':' + grid.TextMatrix(r, 1);
            if (!grid.TextMatrix(r, 2).isEmpty())
                row += ':' + grid.TextMatrix(r, 2);
            rows << row;
        }
        return rows;
    }
};

TEST_F(SheetLayoutRowsTest, PortsOfEachTypeInTypeOrderWithANumberInTheTenant)
{
    AddLineType(kSheetA, {24, 32});
    AddPort(1, 32, "101", "2101");
    AddPort(2, 24, "102", "2102");
    AddPort(3, 24, "103", {});     // no number in tenant 2
    AddPort(4, 24, "104", "");
    AddPort(5, 24, "105", "   ");
    AddPort(6, 24, "106", "2106");
    AddPort(7, 40, "107", "2107");  // a type the MMC doesn't list
    // Types come in the order of the LineType row, ports by number within a type. So port 1, of
    // type 32, follows ports 2 and 6 of type 24, and ports 3 to 5 drop out because Null, empty and
    // blank all count as no number.
    EXPECT_EQ(Fill(kSheetA, 1), (QStringList{"2:2102", "6:2106", "1:2101"}));
    EXPECT_EQ(Grid().Rows(), 4);
    // gLoadRow is the row count including the fixed row: one header and three ports make 4.
    EXPECT_EQ(gLoadRow, 4);
    EXPECT_EQ(Grid().TextMatrix(0, 0), QStringLiteral("Port"));  // fixed rows stay
    EXPECT_EQ(Fill(kSheetA, 0), (QStringList{"2:102", "3:103", "4:104", "5:105", "6:106", "1:101"}));

    // The rows follow the table as it is written in the same run: a number, a device, a
    // row added and one deleted.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '222' WHERE port_no = 2")));
    // Type 40 isn't in the list of this MMC, so port 3 must disappear just like the deleted port
    // 4.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET device = 40 WHERE port_no = 3")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 4")));
    AddPort(8, 32, "108");
    EXPECT_EQ(Fill(kSheetA, 0), (QStringList{"2:222", "5:105", "6:106", "1:101", "8:108"}));
}

TEST_F(SheetLayoutRowsTest, WithoutAnApplicableLineTypeRowNoRowsAreAdded)
{
    // The row exists, but its system mask is all zeros, which has to count the same as no row. The
    // grid shrinks from six rows to its fixed row.
    AddLineType(kSheetA, {24}, QString(40, QLatin1Char('0')));
    AddPort(2, 24, "102");
    EXPECT_TRUE(Fill(kSheetA, 0).isEmpty());
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(gLoadRow, 1);
}

TEST_F(SheetLayoutRowsTest, PilotsOfTypeFourGroupsHaveNoRowOnTheStationOptionSheet)
{
    // A pilot's group number is its port minus the base: 1515 - 1512 = 3. This links the ports
    // with device 102 to the group rows added below.
    gSystemKind = 34;  // pilot base 1512
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = 741")));  // the test's row only
    AddLineType(741, {27, 102});
    AddPort(2, 27, "102");
    AddPort(1515, 102, "503");  // group 3, type 4
    AddPort(1516, 102, "504");  // group 4, type 2
    AddPort(1517, 102, "505");  // group 5 has no group row
    AddGroup(0, 3, 4);
    AddGroup(0, 4, 2);
    // Groups are matched by tenant as well as number. This row has the type that removes a pilot,
    // but it belongs to tenant 1, so port 1517 keeps its row when tenant 0 is filled.
    AddGroup(1, 5, 4);  // the other tenant's group
    EXPECT_EQ(Fill(741, 0), (QStringList{"2:102", "1516:504", "1517:505"}));
    EXPECT_EQ(Grid().Rows(), 4);
}

TEST_F(SheetLayoutRowsTest, PilotsOfTypeThreeGroupsFollowOnTheGroupSheet)
{
    gSystemKind = 34;
    // Type 102 isn't listed here, so the two pilots can't come from the line types. They are found
    // through the groups of type 3: groups 0 and 5 lead to ports 1512 and 1517, while group 6 is
    // of type 2 and adds nothing.
    AddLineType(735, {27});
    AddPort(2, 27, "102");
    AddPort(1512, 102, "500");
    AddPort(1517, 102, "505");
    AddGroup(0, 0, 3);
    AddGroup(0, 5, 3);
    AddGroup(0, 6, 2);
    EXPECT_EQ(Fill(735, 0), (QStringList{"2:102", "1512:500", "1517:505"}));
    EXPECT_EQ(gLoadRow, 4);
}

TEST_F(SheetLayoutRowsTest, SystemKind21ReadsType53AsDevice39)
{
    gSystemKind = 21;
    // Type 39 is listed first, yet its port comes last: under this kind the entry 39 gives no rows
    // of its own, and 53 picks up the ports with device 39. Read literally, the list would put
    // port 1 before port 2.
    AddLineType(kSheetA, {39, 24, 53});
    AddPort(1, 39, "101");
    AddPort(2, 24, "102");
    EXPECT_EQ(Fill(kSheetA, 0), (QStringList{"2:102", "1:101"}));
}

TEST_F(SheetLayoutRowsTest, SheetsWithExtraColumnRules)
{
    // The installed line types of 606, 303 and 849 give way to the test's own.
    ASSERT_TRUE(m_ref.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no IN (303, 606, 849)")));
    AddLineType(606, {24, 32});
    AddLineType(303, {24});
    AddLineType(849, {24});
    AddPort(1, 32, "101");
    // Port 0 is there for sheet 849, which shows "DUZ" in place of its number; the other sheets
    // treat it as an ordinary port.
    AddPort(0, 24, "100");
    AddPort(2, 24, "102");
    EXPECT_EQ(Fill(606, 0), (QStringList{"0:100:24", "2:102:24", "1:101:32"}));
    // Sheet 303 gets a row for each of the two ports of type 24, but no texts. The fill before
    // left port numbers in these cells, so this also shows that they are cleared.
    EXPECT_EQ(Fill(303, 0), (QStringList{":", ":"}));
    EXPECT_EQ(Fill(849, 0), (QStringList{"0:DUZ", "2:102"}));
}

}  // namespace
}  // namespace tlm::test

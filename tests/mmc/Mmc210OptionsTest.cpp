// The tenant option sheets 210 and 2101: codes and country defaults shown, the listed
// items alone written back, their print-file lines; and the previews of the option and
// destination sheets.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/200/Mmc200.h"
#include "mmc/200/Sheets210.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm::test {
namespace {

// Both sheets start here with empty tables and known reference rows, so each test adds just the
// items and stored codes it is about. The usual course is AddItemInfo and INSERTs first, then
// Open, which shows tenant 0; Load switches tenant on the same grid, and Save writes it back. The
// grid shows item texts while the tables hold codes, so expectations on cells use words and those
// on rows use numbers.
class Mmc210OptionsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc200();
        // Emptied first because each item's index below is taken from the list's size, which gives
        // 210 index 0 and 2101 index 1.
        gTreeItems.clear();
        // A new file may come with rows of its own.
        for (const char* table : {"210", "2101"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // Each sheet: MMC, fixed columns, columns, rows.
        const int sheets[][4] = {{210, 2, 3, 1}, {2101, 1, 2, 21}};
        for (const auto& [mmc, fixedCols, cols, rows] : sheets) {
            TreeItem item;
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 2;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            // Rows already present for these sheets would mix with the ones inserted here and
            // change the listed items or their texts.
            for (const char* table : {"sheet_draw", "item_english", "item_info", "mmc_text", "excep_info"})
                ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(QLatin1String(table)), {mmc});
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', ?, 1, ?, ?, 1200, 300, 0, ?, ?, ?)"),
                          {mmc, fixedCols, cols, rows, kAll, kAll, kVersions});
        }
        ExecReference(QStringLiteral("INSERT INTO excep_info VALUES (210, 2, '', ?, ?, ?)"), {kAll, kAll, kVersions});
        // A code is shown as the text with the same id, so in 210 the codes 0, 1 and 2 read Off,
        // On and Auto. A stored code such as 7 has no text and shows as an empty cell.
        for (const auto& [id, text] : {std::pair{0, "Off"}, {1, "On"}, {2, "Auto"}})
            AddItem(210, id, QString::fromLatin1(text));
        AddItem(2101, 0, QStringLiteral("No"));
        AddItem(2101, 1, QStringLiteral("Yes"));
    }

    static void AddItem(int mmc, int id, const QString& text)
    {
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, "
                                     "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {mmc, id, text, kAll, kAll, kVersions});
    }

    // Adds an item to sheet 210. The defaults string holds one digit per country, picked by
    // gCountryId as a zero-based position: "0012" gives code 2 (Auto) for country 3 and code 0
    // (Off) for country 0. A string too short for the country gives code 0.
    static void AddItemInfo(int id, const QString& name, const QString& defaults, const QString& countries = kAll,
                            const QString& versions = kVersions)
    {
        ExecReference(QStringLiteral("INSERT INTO item_info VALUES (210, ?, ?, ?, ?, ?, ?)"),
                      {id, name, countries, kAll, defaults, versions});
    }

    // Column 2 of the row of each item id, in the order asked.
    static QStringList Options(const FlexGrid& grid, const QList<int>& ids)
    {
        QStringList cells;
        for (int id : ids) {
            QString cell = QStringLiteral("<not listed>");
            for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
                if (grid.TextMatrix(r, 0) == QString::number(id))
                    cell = grid.TextMatrix(r, 2);
            }
            cells << cell;
        }
        return cells;
    }

    // Gives the first row whose column 0 holds the id, or -1 when the item is not listed. Callers
    // pass the result straight to the grid, so they must ask for listed items.
    static int RowOf(const FlexGrid& grid, int id)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 0) == QString::number(id))
                return r;
        }
        return -1;
    }

    // The section's lines without its first line, one blank line after that, and the blank lines
    // at the end. Blank lines in between stay and must be expected by the test. The checks for an
    // empty list matter because removing from an empty QStringList is not allowed; an empty
    // section gives an empty list.
    static QStringList Body(int mmc)
    {
        QStringList lines = Section(mmc);
        if (!lines.isEmpty())
            lines.removeFirst();
        if (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// With country 3, item 1 has no row and shows digit 2 of "0012", Auto. Item 2 holds 255, which
// counts as unset, so "0001" gives On. Item 3's stored 0 is a real code and beats its default of
// 2. Item 6 holds 7, which has no text, so its cell is empty but the item is still listed.
TEST_F(Mmc210OptionsTest, ItemsShowTheirStoredCodeOrTheCountrysDefault)
{
    gCountryId = 3;
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("0012"));
    AddItemInfo(2, QStringLiteral("Beta"), QStringLiteral("0001"));
    AddItemInfo(3, QStringLiteral("Gamma"), QStringLiteral("0002"), kNone);  // does not apply
    AddItemInfo(3, QStringLiteral("Gamma"), QStringLiteral("0002"));
    AddItemInfo(4, QStringLiteral("Delta"), QStringLiteral("00"));          // too short: code 0
    AddItemInfo(5, QStringLiteral("Hidden"), QStringLiteral("1111"), kNone);
    AddItemInfo(6, QStringLiteral("Epsilon"), QStringLiteral("0002"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 2, 255, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 3, 0, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 6, 7, 9)"));  // a code without an item text
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (1, 1, 1, 9)"));
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Options(*grid, {1, 2, 3, 4, 5, 6}),
              (QStringList{"Auto", "On", "Off", "Off", "<not listed>", ""}));
    EXPECT_EQ(grid->RowHeight(RowOf(*grid, 4)), 350);

    // Tenant 1 has a row for item 1 alone. Items 2 and 3 fall back to their defaults, 1 and 2,
    // which shows that tenant 0's codes do not carry over.
    Load(210, 1);
    EXPECT_EQ(Options(*grid, {1, 2, 3}), (QStringList{"On", "On", "Auto"}));
}

// Item 1 has rows with 0 and then 1: the first wins and shows Off, not On or the default Auto. For
// item 2 the first row is 255, so the country's default applies and the 0 in its second row is not
// consulted.
TEST_F(Mmc210OptionsTest, AnItemsFirstStoredRowGivesItsCodeEvenWhenUnset)
{
    gCountryId = 3;
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("0012"));
    AddItemInfo(2, QStringLiteral("Beta"), QStringLiteral("0001"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 0, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 1, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 2, 255, 9)"));  // unset: the default, code 1
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 2, 0, 9)"));
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Options(*grid, {1, 2}), (QStringList{"Off", "On"}));
}

// The same open sheet is reloaded after each change, so a default remembered from an earlier load
// must give way both when item_info is edited and when the country changes. "21" gives 2 for
// country 0; after the update "01" gives 0 for country 0 and 1 for country 1.
TEST_F(Mmc210OptionsTest, DefaultsFollowEditedItemRowsAndTheCountry)
{
    gCountryId = 0;
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("21"));
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    // The lambda's deduced return type is a QString by value, so the text outlives the temporary
    // list that constFirst refers into.
    const auto shown = [grid] {
        Load(210, 0);
        return Options(*grid, {1}).constFirst();
    };
    EXPECT_EQ(shown(), QStringLiteral("Auto"));
    EXPECT_EQ(shown(), QStringLiteral("Auto"));  // loaded again, nothing changed
    ExecReference(QStringLiteral("UPDATE item_info SET country_default = '01' WHERE mmc_no = 210 AND id = 1"));
    EXPECT_EQ(shown(), QStringLiteral("Off"));
    gCountryId = 1;
    EXPECT_EQ(shown(), QStringLiteral("On"));
    gCountryId = 0;
    EXPECT_EQ(shown(), QStringLiteral("Off"));
    // A stored code still wins over the default kept.
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 2, 9)"));
    EXPECT_EQ(shown(), QStringLiteral("Auto"));
}

// The four columns are tenant, item, code and option_3. Each untouched item stands for a way a
// save could do harm: item 1 has no row and must not gain one, 2 must keep its 255 instead of the
// default shown, 4 must keep a code its empty cell cannot express, and 5 must survive although it
// has no grid row.
TEST_F(Mmc210OptionsTest, SavingWritesTheCodesOfTheEditedItemsOnly)
{
    gCountryId = 0;
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("2"));
    AddItemInfo(2, QStringLiteral("Beta"), QStringLiteral("1"));
    AddItemInfo(3, QStringLiteral("Gamma"), QStringLiteral("0"));
    AddItemInfo(4, QStringLiteral("Delta"), QStringLiteral("0"));
    AddItemInfo(5, QStringLiteral("Hidden"), QStringLiteral("1"), kNone);
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 2, 255, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 3, 1, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 3, 2, 8)"));  // a second row of the item
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 4, 7, 9)"));  // a code without an item text
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 5, 1, 9)"));  // an item the sheet does not list
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (1, 1, 1, 9)"));
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(RowOf(*grid, 3), 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(210));
    // The edited item's row takes its code (its second row goes); items left as loaded keep
    // their rows, or their lack of one, and option_3 stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"210\" WHERE tenant_no = 0 ORDER BY item_no")),
              (QStringList{"0,2,255,9", "0,3,0,9", "0,4,7,9", "0,5,1,9"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"210\" WHERE tenant_no = 1")), QStringList{"1,1,1,9"});
    Load(210, 0);
    EXPECT_EQ(Options(*grid, {1, 2, 3}), (QStringList{"Auto", "On", "Off"}));

    // Saved unchanged, a tenant gets no rows; an item chosen gets one, option_3 255.
    Load(210, 1);
    ASSERT_TRUE(Save(210, 1));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"210\" WHERE tenant_no = 1")), 1);
    // Tenant 1 shows On for item 2 by default, so Auto is a real change. There is no earlier row
    // to take option_3 from, hence the 255 in the new one.
    grid->SetTextMatrix(RowOf(*grid, 2), 2, QStringLiteral("Auto"));
    ASSERT_TRUE(Save(210, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"210\" WHERE tenant_no = 1")), (QStringList{"1,1,1,9", "1,2,2,255"}));
}

TEST_F(Mmc210OptionsTest, ASheetThatCannotBeReadCannotBeSaved)
{
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("2"));
    Exec(QStringLiteral("DROP TABLE \"210\""));
    // The answer has to be queued before Open, because the message box comes up while the sheet
    // loads.
    AnswerBoxes({QMessageBox::Ok});
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    // The sheet still opens, but with its header alone. Saving is disabled so that this empty grid
    // cannot be written back as if it were the tenant's data.
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    EXPECT_FALSE(ActiveSheet()->ToolButton(1)->isEnabled());
    EXPECT_TRUE(BoxShown(2247));
}

// Runs the same failure against both layouts: 210 keeps a row per item, 2101 one record per tenant
// with a column per item. That is why the edited cell is in column 2 for one and column 1 for the
// other.
TEST_F(Mmc210OptionsTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("2"));
    AddItemInfo(2, QStringLiteral("Beta"), QStringLiteral("1"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 1, 9)"));
    Exec(QStringLiteral("INSERT INTO \"2101\" (tenant_no, item_code_1) VALUES (0, 0)"));
    for (int mmc : {210, 2101}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        const QStringList before = QueryRows(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        grid->SetTextMatrix(1, mmc == 210 ? 2 : 1, QStringLiteral("Off"));
        // Both INSERT and UPDATE are refused, so the test does not depend on which of them the
        // save uses. DELETE is not refused: if a save removes rows before writing, it must bring
        // them back for the table to match the copy taken before.
        Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, 'no'); END")
                 .arg(table));
        Exec(QStringLiteral("CREATE TRIGGER refuse_edit BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'no'); END")
                 .arg(table));
        AnswerBoxes({QMessageBox::Ok});
        EXPECT_FALSE(Save(mmc));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"%1\"").arg(table)), before);
        // Both triggers must go before the next pass, which creates triggers of the same names on
        // the other table.
        Exec(QStringLiteral("DROP TRIGGER refuse"));
        Exec(QStringLiteral("DROP TRIGGER refuse_edit"));
        // The refused edit is still in the grid. This object lives to the end of the pass, so it
        // is in force while CloseAllSheets runs.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// Print lines are made from stored codes without the country's default: tenant 1 has no rows, so
// both items print as off for it, although Alpha's default is 2 and Older's is 1. Item 12 prints
// despite its different version string, while item 5 is left out by its countries.
TEST_F(Mmc210OptionsTest, ItemsPrintForTheCountryAndKindWithBothTenants)
{
    gCountryId = 0;
    AddItemInfo(1, QStringLiteral("Alpha"), QStringLiteral("2"));
    AddItemInfo(5, QStringLiteral("Hidden"), QStringLiteral("1"), kNone);
    AddItemInfo(12, QStringLiteral("Older"), QStringLiteral("1"), kAll, QStringLiteral("0000000001"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 1, 9)"));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 12, 0, 9)"));
    // Builds an expected line with item and name filled to 28, the first tenant's part to 45 and
    // the second's to 58. Text 294 stands for on and 295 for off.
    const auto line = [](const QString& start, const QString& first, const QString& second) {
        return FillTo(FillTo(FillTo(start, 28) + TenantTag(0) + Lang(first == "on" ? 294 : 295), 45)
                          + TenantTag(1) + Lang(second == "on" ? 294 : 295),
                      58);
    };
    EXPECT_TEXT(Body(210), (QStringList{line(" 1: Alpha", "on", "off"), line("12: Older", "off", "off")}));
}

// Tenant 0 has no record, so the first part shows the defaults by row: Yes for 1, 5 and 14, No for
// the rest. For tenant 1, rows 5 and 6 both hold 255 and show their defaults, Yes and No, while
// row 2 shows its stored 1.
TEST_F(Mmc210OptionsTest, OptionRecordShowsDefaultsAndHidesItsUnusedRows)
{
    Exec(QStringLiteral("INSERT INTO \"2101\" (tenant_no, item_code_5, item_code_6, item_code_2) VALUES (1, 255, 255, 1)"));
    FlexGrid* grid = Open(2101);
    ASSERT_TRUE(grid);
    QStringList shown;
    QList<int> hidden;
    for (int r = 1; r < grid->Rows(); ++r) {
        shown << grid->TextMatrix(r, 1);
        if (grid->RowHeight(r) == 0)
            hidden << r;
    }
    EXPECT_EQ(shown.join(QLatin1Char(',')), "Yes,No,No,No,Yes,No,No,No,No,No,No,No,No,Yes,No,No,No,No,No,No");
    EXPECT_EQ(hidden, (QList<int>{3, 4, 9, 10, 11, 12, 15, 16, 18, 19, 20}));

    Load(2101, 1);
    EXPECT_EQ(grid->TextMatrix(2, 1), "Yes");
    EXPECT_EQ(grid->TextMatrix(5, 1), "Yes");
    EXPECT_EQ(grid->TextMatrix(6, 1), "No");
    grid->SetTextMatrix(6, 1, QStringLiteral("Yes"));
    ASSERT_TRUE(Save(2101, 1));
    // Only the edited row's code is written; the rows left as loaded (the hidden ones among
    // them) keep what the record holds.
    QString kept = QStringLiteral("1,<null>,1,<null>,<null>,255,1");
    for (int c = 7; c <= 20; ++c)
        kept += QStringLiteral(",<null>");
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"2101\"")).join(QLatin1Char('|')).section(QLatin1Char(','), 0, 20),
              kept);
    // The save has to change the tenant's existing record, not add a second one.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"2101\"")), 1);
}

// Items whose rows the sheet hides are skipped, and the remaining ones pair up in order, so 2 is
// followed by 5 on the next line and 17 ends alone. Codes the record leaves null print as No, even
// for items 5 and 14, whose default on the sheet is Yes. A tenant without a record gets text 2247
// after its tag.
TEST_F(Mmc210OptionsTest, OptionRecordsPrintTwoItemsALinePerTenant)
{
    Exec(QStringLiteral("INSERT INTO \"2101\" (tenant_no, item_code_1, item_code_2) VALUES (0, 0, 1)"));
    // The caption of an item is stored under its number plus one, so "Label 1" has id 2.
    for (int column = 1; column <= 21; ++column)
        Caption(2101, column + 1, QStringLiteral("Label %1").arg(column));
    const auto item = [](int column, const QString& value) {
        return FillTo(QStringLiteral("Label %1").arg(column), 16) + QStringLiteral(": ") + FillTo(value, 10);
    };
    EXPECT_TEXT(Body(2101), (QStringList{TenantTag(0), item(1, "No") + item(2, "Yes"), item(5, "No") + item(6, "No"),
                                         item(7, "No") + item(8, "No"), item(13, "No") + item(14, "No"), item(17, "No"),
                                         TenantTag(1) + Lang(2247)}));
}

// ---- Previews ---------------------------------------------------------------------------------

class Mmc210PreviewTest : public PreviewFixture {};

TEST_F(Mmc210PreviewTest, SheetsPreviewAsTheirCellsStand)
{
    // One preview: cells are separated by a bar in each grid string, hiddenRows counts from the
    // top with fixed rows included, and a hiddenCol of -1 hides no column.
    struct Case {
        int mmc;
        QStringList grid;
        int fixedRows;
        int fixedCols;
        QList<int> hiddenRows;
        int hiddenCol;
        QStringList lines;
    };
    // The first two cases show how 210 lines up its colons: names are filled to the longest
    // visible one, so "Longest name" pushes Alpha's colon out, but once its row is hidden it
    // neither prints nor widens the others. The later ones fix the value widths, such as 8 for
    // 211, where 202 is followed by five blanks, and show that empty cells still take their full
    // width. In 214 the hidden column drops out with its label.
    const Case cases[] = {
        {210, {"Id|Name|Value", "1|Alpha|On", "2|Longest name|Off", "3|Beta| Auto "}, 1, 2, {}, -1,
         {"Alpha        : On", "Longest name : Off", "Beta         : Auto"}},
        {210, {"Id|Name|Value", "1|Alpha|On", "2|Longest name|Off"}, 1, 2, {2}, -1, {"Alpha : On"}},
        // 211 takes its labels untrimmed.
        {211, {"P|N|D1|D2", "|| 1| 2", "0|201|202|"}, 2, 2, {}, -1,
         {"( 201) " + QStringLiteral(" 1: 202") + Blanks(5) + " 2: " + Blanks(8)}},
        {212, {"P|N|Name|D1", "|||D1", "0|201| Desk |202"}, 2, 2, {}, -1,
         {"( 201) Desk" + Blanks(16) + "D1: 202" + Blanks(4)}},
        {214, {"H|H|H", "D1|D2|D3", "201||203"}, 2, 0, {}, 1, {"D1: 201" + Blanks(5) + "D3: 203" + Blanks(5)}},
        {224, {" Number |First|Second", "||"}, 1, 0, {}, -1,
         {"Number: " + Blanks(10) + "First: " + Blanks(10) + "Second: " + Blanks(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        SetGrid(c.grid, c.fixedRows, c.fixedCols, c.hiddenRows);
        if (c.hiddenCol >= 0)
            form.grdPrint.SetColWidth(c.hiddenCol, 0);
        EXPECT_TEXT(Build(c.mmc), c.lines);
        // The form is shared by all cases, so the column hidden for 214 must be made visible again
        // before 224 runs. This restores column 1 alone; a case that hides another column needs
        // that one restored too.
        form.grdPrint.SetColWidth(1, 1200);
    }
}

}  // namespace
}  // namespace tlm::test

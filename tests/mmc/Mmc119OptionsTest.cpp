// The per-station option sheets 119, 120, 121 and 122: what the loader shows from a small
// table (defaults, unset codes, codes without an item text), what the saver writes back,
// and the lines of their print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/110/Mmc110.h"

#include <tuple>

namespace tlm::test {
namespace {

// The same value goes into type_1 of each sheet's LineType row and into the second field of every
// 724 record, so the stations these fixtures insert carry the line type the sheets are set up for.
constexpr int kStationDevice = 7;

// Gives the four sheets a small reference set of their own and five stations, so Open() yields a
// grid with one heading row and five station rows. Grid row r holds port r - 1: row 1 is port 0,
// station 201. Values start in column 2, after the port and the station number.
class Mmc119OptionsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so this check is
        // what stops the code below from running on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Has to come before the ExecReference() calls, which delete and insert rows in the
        // reference tables.
        MakeSheetInfoWritable();
        RegisterMmc110();
        // The list starts empty so that the index given to each item below, the list's size before
        // the append, equals its position.
        gTreeItems.clear();
        // Each sheet: MMC, columns.
        const int sheets[][2] = {{119, 5}, {120, 10}, {121, 3}, {122, 3}};
        for (const auto& [mmc, cols] : sheets) {
            TreeItem item;
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 1;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            // Rows already held for the sheet are deleted before each insert, so the sheet is
            // described by the rows of this loop alone.
            ExecReference(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("INSERT INTO LineType (mmc_no, type_cnt, type_1, country, "
                                         "\"System\", \"Version\") VALUES (?, 1, ?, ?, ?, ?)"),
                          {mmc, kStationDevice, kAll, kAll, kVersions});
            ExecReference(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"), {mmc});
            // The column count includes the two fixed ones: 5 for sheet 119 leaves three settings,
            // 10 for 120 leaves eight options, and 3 for 121 and 122 leaves a single value. The
            // height is given as 1 row, the heading; station rows come with the load.
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', 2, 1, ?, 1, 1200, 300, 0, ?, ?, ?)"),
                          {mmc, cols, kAll, kAll, kVersions});
            // With the stored texts gone, a code has a text just when AddItem() gives it one. The
            // tests rely on this for codes without an item text, such as 9 on sheet 119.
            ExecReference(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("DELETE FROM default_english WHERE mmc_no = ?"), {mmc});
        }
        for (const auto& [id, text] : {std::pair{0, "Off"}, {1, "On"}, {2, "Auto"}})
            AddItem(119, id, QString::fromLatin1(text));
        // Sheet 120 keeps the texts of all its list options in one table, ten ids to an option,
        // and an id is the block's start plus the stored code. Code 1 of the second option is id
        // 11, "B1". Columns 2 to 6 use the blocks from 0 to 40, columns 8 and 9 those at 50 and
        // 60. Column 7 is a plain number and has no block.
        for (const auto& [id, text] :
             {std::pair{0, "A0"}, {1, "A1"}, {10, "B0"}, {11, "B1"}, {20, "C0"}, {21, "C1"}, {30, "Screen 0"},
              {31, "Screen 1"}, {40, "D0"}, {41, "D1"}, {50, "Video 0"}, {51, "Video 1"}, {60, "Ring 0"},
              {61, "Ring 1"}})
            AddItem(120, id, QString::fromLatin1(text));
        // The ids have gaps, so a code can't be mistaken for a position in the list, and code 5 is
        // free to stand for a stored value without a text.
        for (const auto& [id, text] : {std::pair{0, "Zero"}, {1, "One"}, {3, "Three"}, {8, "Eight"}})
            AddItem(121, id, QString::fromLatin1(text));
        // Ports 0 to 4 get the numbers 201 to 205 in the third field, which the sheets show in
        // column 1, and 301 to 305 in the fourth.
        Exec(QStringLiteral("DELETE FROM \"724\""));
        for (int port = 0; port < 5; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
    }

    // Stored under kAll for country and system, so the texts still apply in tests that switch
    // gCountryId.
    static void AddItem(int mmc, int id, const QString& text)
    {
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, "
                                     "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {mmc, id, text, kAll, kAll, kVersions});
    }

    // Returns the row's texts from the given column to the last one: from 1 includes the station
    // number, from 2 takes just the values.
    static QStringList Cells(const FlexGrid& grid, int r, int from)
    {
        QStringList cells;
        for (int c = from; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    static QString Row(const QString& table, int port)
    {
        QStringList cells;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\" WHERE port_no = ?").arg(table),
                                             {port});
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
        return cells.join(QLatin1Char(','));
    }
};

// ---- 119 -----------------------------------------------------------------------------------

TEST_F(Mmc119OptionsTest, SettingsShowItemTextsAndAnUnchangedSaveKeepsWhatTheSheetCouldNotShow)
{
    // Two forms of an unset setting, 255 and NULL, both show the text of code 0.
    Exec(QStringLiteral("INSERT INTO \"119\" VALUES (0, 1, 255, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"119\" VALUES (1, 2, 9, 0)"));  // code 9: no item text
    FlexGrid* grid = Open(119);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(Cells(*grid, 1, 1), (QStringList{"201", "On", "Off", "Off"}));
    EXPECT_EQ(Cells(*grid, 2, 1), (QStringList{"202", "Auto", "", "Off"}));
    EXPECT_EQ(Cells(*grid, 3, 1), (QStringList{"203", "Off", "Off", "Off"}));  // no record

    ASSERT_TRUE(Save(119));  // unchanged: every code as stored, no record added
    EXPECT_EQ(Row("119", 0), "0,1,255,<null>");
    EXPECT_EQ(Row("119", 1), "1,2,9,0");
    EXPECT_EQ(Row("119", 2), "<none>");

    // Column c holds field c - 1 of the record, counting the port as field 0. This edit therefore
    // replaces the stored 255 of port 0 with 2.
    grid->SetTextMatrix(1, 3, QStringLiteral("Auto"));
    grid->SetTextMatrix(2, 2, QStringLiteral("Sometimes"));  // no item text: nothing is saved
    grid->SetTextMatrix(3, 4, QStringLiteral("On"));
    grid->SetTextMatrix(3, 2, QString());
    // One bad cell holds back the valid edits of the other rows too. They stay in the grid and are
    // written by the next successful save.
    EXPECT_FALSE(Save(119));
    EXPECT_EQ(Row("119", 1), "1,2,9,0");
    // Stores 0 over the 2 of port 1, while the untouched blank cell beside it keeps its code 9.
    grid->SetTextMatrix(2, 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(119));
    // Only the edited cells of a record are written; a new record stores what every cell of
    // its row shows.
    EXPECT_EQ(Row("119", 0), "0,1,2,<null>");
    EXPECT_EQ(Row("119", 1), "1,0,9,0");
    EXPECT_EQ(Row("119", 2), "2,0,0,1");
    Load(119, 0);
    EXPECT_EQ(Cells(*grid, 1, 2), (QStringList{"On", "Auto", "Off"}));
}

// ---- 120 -----------------------------------------------------------------------------------

TEST_F(Mmc119OptionsTest, OptionsShowTheirBlocksAndTheDefaultsOfUnsetValues)
{
    // Fields after the port are five codes, the number and two more codes. The fourth option
    // differs from the others: its unset value shows "Screen 1", code 1, where they show code 0.
    // The unset number shows 1.
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (0, 1, 1, 1, 255, 1, 7, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (1, NULL, 255, 9, 0, NULL, 255, NULL, 255)"));
    FlexGrid* grid = Open(120);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 2), (QStringList{"A1", "B1", "C1", "Screen 1", "D1", "7", "Video 1", "Ring 1"}));
    // code 9 of the third option has no item text
    EXPECT_EQ(Cells(*grid, 2, 2), (QStringList{"A0", "B0", "", "Screen 0", "D0", "1", "Video 0", "Ring 0"}));
    EXPECT_EQ(Cells(*grid, 3, 2), (QStringList{"A0", "B0", "C0", "Screen 1", "D0", "1", "Video 0", "Ring 0"}));

    ASSERT_TRUE(Save(120));  // unchanged: unset values stay unset, no record is added
    EXPECT_EQ(Row("120", 0), "0,1,1,1,255,1,7,1,1");
    EXPECT_EQ(Row("120", 1), "1,<null>,255,9,0,<null>,255,<null>,255");
    EXPECT_EQ(Row("120", 2), "<none>");
}

TEST_F(Mmc119OptionsTest, ClearedAndUnstorableOptionCells)
{
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (0, 1, 1, 1, 0, 1, 7, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (1, 1, 1, 1, 1, 1, 9, 1, 1)"));
    // Id 42 is code 2 of the fifth option, whose block starts at 40. It differs from "A1", id 1,
    // in case alone, so the save must ignore case and still look in the column's own block.
    AddItem(120, 42, QStringLiteral("a1"));  // the text of an item of the first block too
    FlexGrid* grid = Open(120);
    ASSERT_TRUE(grid);
    // Clearing every option of port 0 makes the save write the defaults: 0 for the lists, but 1
    // for the fourth option and for the number.
    for (int c = 2; c <= 9; ++c)
        grid->SetTextMatrix(1, c, QString());
    struct Case {
        int col;
        const char* text;
    };
    // A text of another block, or no item text at all, refuses the save (row 3 has no
    // record).
    for (const auto& [row, col, text] : {std::tuple{2, 3, "A0"}, {2, 4, "Nonsense"}, {2, 9, "Video 0"}, {3, 3, "D1"}}) {
        // Each bad text is tried alone and the old one put back, so a refusal can be traced to its
        // own case. The cleared row 1 is waiting to be saved all along, and must not get in the
        // way of the final save.
        const QString shown = grid->TextMatrix(row, col);
        grid->SetTextMatrix(row, col, QString::fromLatin1(text));
        EXPECT_FALSE(Save(120)) << text;
        EXPECT_EQ(Row("120", 1), "1,1,1,1,1,1,9,1,1") << text;
        EXPECT_EQ(Row("120", 2), "<none>") << text;
        grid->SetTextMatrix(row, col, shown);
    }
    // A text found in several blocks stores the code of its own; numbers out of range or
    // without digits keep the stored number.
    for (const Case c : {Case{5, "Screen 0"}, Case{6, "A1"}, Case{7, "300"}})
        grid->SetTextMatrix(2, c.col, QString::fromLatin1(c.text));
    // Row 3 (no record): a number typed with a unit, and a value without digits.
    grid->SetTextMatrix(3, 7, QStringLiteral(" 12 rings"));
    // Port 3 has no stored number to fall back on, so its new record gets 255, the unset code,
    // rather than the 1 the cell showed before.
    grid->SetTextMatrix(4, 7, QStringLiteral("many"));
    ASSERT_TRUE(Save(120));
    EXPECT_EQ(Row("120", 0), "0,0,0,0,1,0,1,0,0");
    // "Screen 0" gives 30 - 30 = 0, "A1" matches id 42 and gives 42 - 40 = 2, and 300 is refused,
    // which leaves the stored 9.
    EXPECT_EQ(Row("120", 1), "1,1,1,1,0,2,9,1,1");
    // The new records store what their rows show: the default items as their codes.
    EXPECT_EQ(Row("120", 2), "2,0,0,0,1,0,12,0,0");
    EXPECT_EQ(Row("120", 3), "3,0,0,0,1,0,255,0,0");
    Load(120, 0);
    EXPECT_EQ(grid->TextMatrix(4, 7), "1");  // unset shows the default again
}

TEST_F(Mmc119OptionsTest, VideoColumnsFollowTheDataVersion)
{
    struct Case {
        int version;
        bool record;
        bool filled;
        bool hidden;
    };
    // Version 303 leaves the two columns blank but visible. From 304 on they are filled, and in
    // these cases they are hidden when the table has a record and shown when it has none.
    for (const Case c : {Case{303, true, false, false}, Case{304, true, true, true}, Case{304, false, true, false},
                         Case{305, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.record);
        Exec(QStringLiteral("DELETE FROM \"120\""));
        // The record belongs to port 4, the last row, so row 1 shows what a station without a
        // record gets while row 5 shows stored codes.
        if (c.record)
            Exec(QStringLiteral("INSERT INTO \"120\" VALUES (4, 1, 1, 1, 1, 1, 5, 1, 1)"));
        // Set before Open(), because the load depends on it.
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(120);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(1, 8), c.filled ? "Video 0" : "");
        EXPECT_EQ(grid->TextMatrix(5, 9), !c.filled ? "" : c.record ? "Ring 1" : "Ring 0");
        EXPECT_EQ(grid->ColWidth(8) == 0, c.hidden);
        EXPECT_EQ(grid->ColWidth(9) == 0, c.hidden);
        // Without a record this one edit creates one: code 1 for the second option and the
        // defaults elsewhere, which gives 4,0,1,0,1,0,1,0,0.
        grid->SetTextMatrix(5, 3, QStringLiteral("B1"));  // as loaded for the record, new without one
        ASSERT_TRUE(Save(120));
        // Whether the sheet shows the video columns or not, their stored values stay; a new
        // record stores what its row shows.
        EXPECT_EQ(Row("120", 4), c.record ? "4,1,1,1,1,1,5,1,1" : "4,0,1,0,1,0,1,0,0");
        EXPECT_EQ(Row("120", 0), "<none>");  // left as loaded
        // Must still be in scope when CloseAllSheets() runs. Closing the sheet lets the next case
        // open a new one under its own version.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc119OptionsTest, OptionsRoundTripThroughTheGridsEditor)
{
    // Rule rows of the test's own: the second option a list of its block, the number two
    // digits at most.
    for (const char* table : {"KeyPressEdit", "BeforeEdit", "AfterEdit"})
        ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 120").arg(QString::fromLatin1(table)));
    ExecReference(QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_3, max_len_7, country, "
                                 "\"System\", \"Version\") VALUES (120, 0, '00010002', 16, 2, ?, ?, ?)"),
                  {kAll, kAll, kVersions});
    // The parameter names the text ids 10 to 19, the second option's block, so the combo list
    // offers B0 and B1 and nothing from the neighbouring blocks.
    ExecReference(QStringLiteral("INSERT INTO BeforeEdit (mmc_no, by_row, edit_flags, list_param_3, country, "
                                 "\"System\", \"Version\") VALUES (120, 0, '0002', ' 10 19', ?, ?, ?)"),
                  {kAll, kAll, kVersions});
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (0, 0, 0, 0, 0, 0, 5, 0, 0)"));
    FlexGrid* grid = Open(120);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();

    // Goes through the grid's own user events, since SetTextMatrix() as used in the other tests
    // bypasses the editor and its rules.
    grid->UserMoveTo(1, 3);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_TRUE(grid->ComboList().contains(QStringLiteral("B0|B1"))) << qPrintable(grid->ComboList());
    grid->SetEditText(QStringLiteral("B1"));
    grid->CommitEdit();

    grid->UserMoveTo(1, 7);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    // Key 8 is backspace. The editor opens with the cell's "5", which would otherwise use up one
    // of the two places.
    while (!grid->EditText().isEmpty())
        grid->SendEditKey(8);
    // The x is dropped as not being a digit and the 7 as a third character, so 4x27 leaves 42.
    for (QChar key : QStringLiteral("4x27"))
        grid->SendEditKey(key.unicode());
    // Key 13 is Enter and ends the edit.
    grid->SendEditKey(13);
    EXPECT_EQ(grid->TextMatrix(1, 7), "42");

    // Function 1 is the save: the record checked below holds both edits, code 1 for "B1" and the
    // number 42.
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(Row("120", 0), "0,0,1,0,0,0,42,0,0");
    sheet->ExcutetbrChildFunction(18);
    // Lets pending events finish before the active sheet is fetched anew. The earlier sheet and
    // grid pointers are not used after this point.
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    // Cut to the first six values, which leaves out the two video columns.
    EXPECT_EQ(Cells(*reloaded->grdForm, 1, 2).mid(0, 6), (QStringList{"A0", "B1", "C0", "Screen 0", "D0", "42"}));
}

TEST_F(Mmc119OptionsTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    Exec(QStringLiteral("INSERT INTO \"120\" VALUES (0, 1, 1, 1, 1, 1, 5, 1, 1)"));
    FlexGrid* grid = Open(120);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("A0"));
    grid->SetTextMatrix(4, 2, QStringLiteral("A1"));  // port 3, no record: refused
    // RAISE(ABORT) undoes just the failing insert, not statements that ran before it. The change
    // to port 0 is valid by itself, so finding its record untouched shows that the save takes back
    // all its work when one write fails.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"120\" WHEN NEW.port_no = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(Save(120));
    EXPECT_EQ(Row("120", 0), "0,1,1,1,1,1,5,1,1");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"120\"")), 1);
}

// ---- 121, 122 --------------------------------------------------------------------------------

TEST_F(Mmc119OptionsTest, TheUnsetCodeShowsTheCountrysDefaultAndAClearedCellStores0)
{
    struct Case {
        int country;
        const char* unset;
        const char* stored;
    };
    // Country 18 has code 8 as its default and country 0 has code 1. Both the texts shown and the
    // codes stored are checked against it.
    for (const Case c : {Case{18, "Eight", "8"}, Case{0, "One", "1"}}) {
        SCOPED_TRACE(c.country);
        gCountryId = std::uint8_t(c.country);
        Exec(QStringLiteral("DELETE FROM \"121\""));
        Exec(QStringLiteral("INSERT INTO \"121\" VALUES (0, 255), (1, 3), (2, 5)"));  // code 5: no text
        FlexGrid* grid = Open(121);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Cells(*grid, 1, 2), QStringList{c.unset});
        EXPECT_EQ(Cells(*grid, 2, 2), QStringList{"Three"});
        EXPECT_EQ(Cells(*grid, 3, 2), QStringList{""});
        EXPECT_EQ(Cells(*grid, 4, 2), QStringList{c.unset});  // no record
        // A cleared cell here stores a plain 0, whatever the country's default is, unlike the
        // fourth option of sheet 120, where clearing stores the default.
        grid->SetTextMatrix(2, 2, QString());
        // This cell was blank because of code 5. Typing the default's text stores the real code, 8
        // or 1, and not the unset 255.
        grid->SetTextMatrix(3, 2, QString::fromLatin1(c.unset));
        ASSERT_TRUE(Save(121));
        // The cells left as loaded keep the record (unset) or its lack; the cleared one stores
        // 0, the default's text the country's default code.
        EXPECT_EQ(Row("121", 0), "0,255");
        EXPECT_EQ(Row("121", 1), "1,0");
        EXPECT_EQ(Row("121", 2), QStringLiteral("2,") + c.stored);
        EXPECT_EQ(Row("121", 3), "<none>");
        Load(121, 0);
        EXPECT_EQ(grid->TextMatrix(2, 2), "Zero");  // not the default
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc119OptionsTest, NumbersShow3WhenUnsetAndOnlyNumbersInRangeAreStored)
{
    Exec(QStringLiteral("INSERT INTO \"122\" VALUES (0, 7), (1, 255), (2, NULL), (3, 40)"));
    FlexGrid* grid = Open(122);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 2), QStringList{"7"});
    EXPECT_EQ(Cells(*grid, 2, 2), QStringList{"3"});
    EXPECT_EQ(Cells(*grid, 3, 2), QStringList{"3"});
    EXPECT_EQ(Cells(*grid, 5, 2), QStringList{"3"});  // no record
    struct Case {
        int row;
        const char* text;
        const char* stored;
    };
    // Grid row r is checked against port r - 1. Blank and out of range differ: blank stores the
    // shown default 3 as a number, while 256 turns the NULL of port 2 into the unset code 255.
    // Zero is in range, so " 0 " gives port 4 a record.
    const Case cases[] = {
        {1, "", "0,3"},        // blank: 3
        {2, "012", "1,12"},    // leading zero
        {3, "256", "2,255"},   // out of range: still unset
        {4, "abc", "3,40"},    // no digits: the stored number stays
        {5, " 0 ", "4,0"},
    };
    for (const Case& c : cases)
        grid->SetTextMatrix(c.row, 2, QString::fromLatin1(c.text));
    ASSERT_TRUE(Save(122));
    for (const Case& c : cases)
        EXPECT_EQ(Row("122", c.row - 1), c.stored) << c.text;
}

// ---- Print file -------------------------------------------------------------------------------

class Mmc119OptionsPrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        // Removes the reference item texts and captions of the four sheets, so the printed words
        // come from Items() and Captions() in each test.
        for (int mmc : {119, 120, 121, 122}) {
            ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc}));
            ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
        }
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }
    // Leaving out the second number stores a null. A null first number makes a station that the
    // print file skips.
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }
};

TEST_F(Mmc119OptionsPrintTest, SettingsPrintOneToALineOrThreeForCountry1)
{
    // Captions are keyed by grid column, so 2 is the first setting. Sheet 119 prints their first
    // three letters: "Ring mode" becomes "Rin".
    Captions(119, {{2, QStringLiteral("Ring mode")}, {3, QStringLiteral("Voice")}, {4, QStringLiteral("Lamp")}});
    Items(119, {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {2, QStringLiteral("Auto")}});
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Station(2, QVariant(), QStringLiteral("303"));
    Insert(gCustomerDb, QStringLiteral("119"), {0, 1, 2, 255});
    Insert(gCustomerDb, QStringLiteral("119"), {1, QVariant(), 7, 0});  // code 7: no item text
    Insert(gCustomerDb, QStringLiteral("119"), {2, 1, 1, 1});          // no tenant-1 number
    struct Case {
        int country;
        QStringList lines;
    };
    // Country 0 gets the first setting alone, country 1 all three, each filled to 20 places. The
    // NULL and 255 print as "Off", while code 7 leaves its text empty after "Voi: ". Port 2
    // appears in neither list.
    const Case cases[] = {
        {0, {"( 201) " + FillTo("Rin: On", 20), "( 202) " + FillTo("Rin: Off", 20)}},
        {1,
         {"( 201) " + FillTo("Rin: On", 20) + FillTo("Voi: Auto", 20) + FillTo("Lam: Off", 20),
          "( 202) " + FillTo("Rin: Off", 20) + FillTo("Voi: ", 20) + FillTo("Lam: Off", 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        gCountryId = std::uint8_t(c.country);
        EXPECT_TEXT(Section(119), (QStringList{"[ MMC 119 ]"} + c.lines + QStringList{"", "", ""}));
    }
}

TEST_F(Mmc119OptionsPrintTest, OptionsPrintTheFirstSettingThenTwoEntriesAndAWideNumberWhole)
{
    Captions(120, {{2, QStringLiteral("Forward")}, {3, QStringLiteral("Answer")}, {4, QStringLiteral("Display")}});
    Items(120, {{0, QStringLiteral("A0")}, {1, QStringLiteral("A1")}, {10, QStringLiteral("B0")},
                {11, QStringLiteral("B1")}, {20, QStringLiteral("C0")}, {21, QStringLiteral("C1")}});
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("20002"));
    Station(2, QStringLiteral("203"));
    Insert(gCustomerDb, QStringLiteral("120"), {0, 1, 1, 255, 0, 0, 0, 0, 0});
    Insert(gCustomerDb, QStringLiteral("120"), {1, 0, 0, 0, 0, 0, 0, 0, 0});
    Insert(gCustomerDb, QStringLiteral("120"), {2, QVariant(), QVariant(), 1, 0, 0, 0, 0, 0});
    // Seven blanks match the width of "( 201) ". The indent stays the same under the wider
    // "(20002) ".
    const QString indent = Blanks(7);
    // Station numbers are set right in four places and longer ones are printed whole. Of the eight
    // stored options the first three appear, and unset ones print their block's code 0, so the 255
    // of port 0 gives "C0".
    EXPECT_TEXT(Section(120), (QStringList{"[ MMC 120 ]", "( 201) Forward : A1",
                                           indent + FillTo("Answer : B1", 35) + FillTo("Display : C0", 35),
                                           "(20002) Forward : A0",
                                           indent + FillTo("Answer : B0", 35) + FillTo("Display : C0", 35),
                                           "( 203) Forward : A0",
                                           indent + FillTo("Answer : B0", 35) + FillTo("Display : C1", 35),
                                           "", "", ""}));
}

TEST_F(Mmc119OptionsPrintTest, SingleValuesGoThreeOrSixToALine)
{
    Items(121, {{0, QStringLiteral("Zero")}, {1, QStringLiteral("One")}, {8, QStringLiteral("Eight")}});
    // Port 3 has no number and takes up no place on the line, so 205 follows 203. Seven stations
    // remain: 3 + 3 + 1 for sheet 121 and 6 + 1 for sheet 122.
    for (int port = 0; port < 8; ++port) {
        Station(port, port == 3 ? QVariant() : QVariant(QString::number(201 + port)));
        Insert(gCustomerDb, QStringLiteral("121"), {port, port == 0 ? 255 : 0});
        Insert(gCustomerDb, QStringLiteral("122"), {port, QList<QVariant>{7, 255, 12, 1, QVariant(), 99, 0, 3}[port]});
    }
    gCountryId = 18;  // the sheet's own default; the print file has none
    const QString zero = FillTo(QStringLiteral("Zero"), 17);
    EXPECT_TEXT(Section(121), (QStringList{"[ MMC 121 ]",
                                           "( 201) " + FillTo(QStringLiteral("One"), 17) + "( 202) " + zero + "( 203) " + zero,
                                           "( 205) " + zero + "( 206) " + zero + "( 207) " + zero,
                                           "( 208) " + zero, "", "", ""}));
    // Numbers have two digits with a leading zero. The unset 255 of port 1 and the NULL of port 4
    // both print as 03, while the stored 0 prints as 00.
    EXPECT_TEXT(Section(122), (QStringList{"[ MMC 122 ]",
                                           "( 201) 07   ( 202) 03   ( 203) 12   ( 205) 03   ( 206) 99   ( 207) 00   ",
                                           "( 208) 03   ", "", "", ""}));
}

// ---- Preview ------------------------------------------------------------------------------------

class Mmc119OptionsPreviewTest : public PreviewFixture {};

TEST_F(Mmc119OptionsPreviewTest, SettingsLeaveOutHiddenRowsAndColumns)
{
    // Row 2, station 202, is hidden by the last argument, and column 3, Voice, by its zero width.
    // Values are trimmed and filled to 15 places; a longer one is kept whole with a blank after
    // it, so the next heading does not run into it.
    SetGrid({"Port|Station|Ring|Voice|Lamp", "0|201|On|Auto|Off", "1|202|Off|Off|Off", "2|20003|A text longer than 15|On| On "},
            1, 2, {2});
    form.grdPrint.SetColWidth(3, 0);
    EXPECT_TEXT(Build(119), (QStringList{"( 201) Ring:" + FillTo("On", 15) + "Lamp:" + FillTo("Off", 15),
                                         "(20003) Ring:A text longer than 15 Lamp:" + FillTo("On", 15)}));
}

TEST_F(Mmc119OptionsPreviewTest, OptionsGiveALabelLineAndOneLineAVisibleColumn)
{
    // The hidden heading has 20 characters and must not widen the labels, which fill 15 places
    // here, one more than "Longer heading" needs.
    SetGrid({"Port|Station|Mode|Longer heading|A hidden heading xyz|Value", "0|201|A1| B1 |x|7", "1|202|A0|B0|y|1"}, 1,
            2);
    form.grdPrint.SetColWidth(4, 0);
    EXPECT_TEXT(Build(120), (QStringList{"( 201) ", "  Mode           : A1", "  Longer heading : B1",
                                         "  Value          : 7", "( 202) ", "  Mode           : A0",
                                         "  Longer heading : B0", "  Value          : 1"}));
}

TEST_F(Mmc119OptionsPreviewTest, SingleValuesFourOrEightToALineHiddenRowsNotCounted)
{
    struct Case {
        int mmc;
        int rows;
        QList<int> hidden;
        int lines;
    };
    // Sheet 122 puts eight values on a line and sheet 121 four. Nine rows need two lines, but with
    // grid row 3 hidden eight are left and one line is enough.
    for (const Case& c : {Case{122, 8, {}, 1}, Case{122, 9, {}, 2}, Case{122, 9, {3}, 1}, Case{121, 4, {}, 1},
                          Case{121, 5, {}, 2}}) {
        SCOPED_TRACE(testing::Message() << c.mmc << " " << c.rows);
        // The heading becomes grid row 0, so the loop's r = 0 is grid row 1 and the hidden row 3
        // is station 203.
        QStringList grid{"Port|Station|Value"};
        for (int r = 0; r < c.rows; ++r)
            grid << QStringLiteral("%1|%2|%3").arg(r).arg(201 + r).arg(r);
        SetGrid(grid, 1, 2, c.hidden);
        EXPECT_EQ(Build(c.mmc).size(), c.lines);
    }
    // Values fill 4 places on sheet 122 and 15 on sheet 121. The 20-character text exceeds both,
    // so it is printed whole and followed by one blank.
    SetGrid({"Port|Station|Value", "0|201| 7 ", "1|202|Twenty chars of text"}, 1, 2);
    EXPECT_TEXT(Build(122), QStringList{"( 201) 7   ( 202) Twenty chars of text "});
    EXPECT_TEXT(Build(121), QStringList{"( 201) " + FillTo("7", 15) + "( 202) Twenty chars of text "});
}

}  // namespace
}  // namespace tlm::test

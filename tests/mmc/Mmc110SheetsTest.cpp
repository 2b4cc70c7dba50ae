// The station sheets 110, 111, 112 and 114: what the loaders show from small tables and
// what the savers write back (values the sheet could not show, and typed values no
// setting holds, kept).

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/110/Mmc110.h"
#include "mmc/110/Stations110.h"

namespace tlm::test {
namespace {

// The same value goes into type_1 of each sheet's LineType row and into the second column of the
// three "724" rows, so the test stations are of the type the sheets list. Change it here, not in
// one of the two places.
constexpr int kStationDevice = 7;

// Rebuilds the layout rows of the four sheets and three stations before each test, and has helpers
// that read a grid row or table records back as plain text for comparison. The derived fixtures
// for 110 and 112 add the item texts their cells are matched against.
class Mmc110SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc110();
        // Starting from an empty list makes the index given to each item below equal to its
        // position, 0 to 3.
        gTreeItems.clear();
        // Each sheet: MMC, fixed rows, columns.
        const int sheets[][3] = {{110, 1, 7}, {111, 1, 3}, {112, 2, 14}, {114, 2, 8}};
        // fixedRows is bound twice in the sheet_draw insert, as fixed_rows and as rows, so the
        // layout starts with no data rows; the stations add theirs. Sheet 112 has 2 fixed rows and
        // therefore 5 rows once its three stations are shown. cols counts the two fixed columns
        // too, so 7 columns on sheet 110 leave five settings.
        for (const auto& [mmc, fixedRows, cols] : sheets) {
            TreeItem item;
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 1;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            // Rows for this sheet are deleted before each insert, so the test's row is the only
            // one for its number.
            ExecReference(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("INSERT INTO LineType (mmc_no, type_cnt, type_1, country, "
                                         "\"System\", \"Version\") VALUES (?, 1, ?, ?, ?, ?)"),
                          {mmc, kStationDevice, kAll, kAll, kVersions});
            ExecReference(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', 2, ?, ?, ?, 1200, 300, 0, ?, ?, ?)"),
                          {mmc, fixedRows, cols, fixedRows, kAll, kAll, kVersions});
            // Item texts and defaults are only cleared here. A test or derived fixture that needs
            // them adds its own, and the tests of sheet 111 run without either.
            ExecReference(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("DELETE FROM default_english WHERE mmc_no = ?"), {mmc});
        }
        Exec(QStringLiteral("DELETE FROM \"724\""));
        // Ports 0 to 2 get the numbers 201 to 203 and 301 to 303. A port's grid row is its number
        // plus the sheet's fixed rows: port 0 is row 1 on 110 and 111, but row 2 on 112 and 114.
        for (int port = 0; port < 3; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
    }

    static void AddItems(int mmc, const QList<std::pair<int, QString>>& items)
    {
        for (const auto& [id, text] : items)
            ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, "
                                         "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                          {mmc, id, text, kAll, kAll, kVersions});
    }

    // The default text of each grid column, from column 2 on.
    static void AddDefaults(int mmc, const QStringList& texts)
    {
        // The first text belongs to column 2, as columns 0 and 1 are fixed. An empty text still
        // adds a row, so a list can leave a gap without shifting the columns after it.
        for (int i = 0; i < texts.size(); ++i)
            ExecReference(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, mmc_field_other, "
                                         "default_text, option, country, \"System\", \"Version\") "
                                         "VALUES (?, ?, 1, ?, 0, ?, ?, ?)"),
                          {mmc, i + 2, texts[i], kAll, kAll, kVersions});
    }

    // Skips the two fixed columns, so position i of the result is grid column i + 2. Keep this in
    // mind where a test takes part of the list with mid().
    static QStringList RowCells(const FlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 2; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    // Positions 0..last of the record(s) found by the condition, records joined by "|".
    static QString Records(const QString& table, const QString& where, int last)
    {
        // The rowid order makes the joined text predictable when several records match. The
        // condition goes into the SQL as it stands, so "1" selects the whole table.
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\" WHERE %2 ORDER BY rowid").arg(table, where));
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        QStringList records;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            // The field count also limits the loop, so last may exceed the table's width. NULL is
            // written as "<null>" to keep it apart from an empty text, which leaves nothing
            // between the commas.
            for (int i = 0; i <= last && i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
            records << cells.join(QLatin1Char(','));
        }
        return records.join(QLatin1Char('|'));
    }
    // If a port had two records both would appear, joined by "|", so comparing with a single
    // record also proves that the save added no duplicate.
    static QString Row(const QString& table, int port, int last)
    {
        return Records(table, QStringLiteral("port_no = %1").arg(port), last);
    }
};

// ---- 110: coded settings ---------------------------------------------------------------

class Mmc110SettingsTest : public Mmc110SheetsTest {
protected:
    void SetUp() override
    {
        Mmc110SheetsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The third setting's items begin at id 5.
        AddItems(110, {{0, "Off"}, {1, "On"}, {2, "Auto"}, {5, "Tone A"}, {6, "Tone B"}});
        // These are the defaults of columns 2 to 6, that is code_1 to code_5. The fourth is empty,
        // so an unset code_4 shows as a blank cell.
        AddDefaults(110, {"On", "Off", "Tone A", "", "Auto"});
    }
};

TEST_F(Mmc110SettingsTest, CodesShowAsItemTextsAndUnsetOnesAsTheDefaults)
{
    // The third code counts from its own first item: code 1 is id 5 + 1 = 6, "Tone B". The other
    // columns use the code as the id, so code_4 = 2 is "Auto".
    Exec(QStringLiteral("INSERT INTO \"110\" (port_no, code_1, code_2, code_3, code_4, code_5) VALUES (0, 1, 0, 1, 2, 9)"));
    // Both 255 and NULL count as unset. The save further down must not turn one into the other.
    Exec(QStringLiteral("INSERT INTO \"110\" (port_no, code_1, code_2, code_3, code_4, code_5) "
                        "VALUES (1, 255, NULL, 255, 255, 255)"));
    FlexGrid* grid = Open(110);
    ASSERT_TRUE(grid);
    EXPECT_EQ(RowCells(*grid, 1), (QStringList{"On", "Off", "Tone B", "Auto", ""}));  // code 9: no item text
    EXPECT_EQ(RowCells(*grid, 2), (QStringList{"On", "Off", "Tone A", "", "Auto"}));
    EXPECT_EQ(RowCells(*grid, 3), (QStringList{"On", "Off", "Tone A", "", "Auto"}));  // no record

    // Saved unchanged: the codes stay as stored, unset ones and those without item text
    // included, and no record is added.
    ASSERT_TRUE(Save(110));
    // Position 6 is code_6, which has no column in this layout of five settings; it must stay
    // NULL.
    EXPECT_EQ(Row("110", 0, 6), "0,1,0,1,2,9,<null>");
    EXPECT_EQ(Row("110", 1, 6), "1,255,<null>,255,255,255,<null>");
    EXPECT_EQ(Row("110", 2, 6), "<none>");
}

TEST_F(Mmc110SettingsTest, EditedCodesAreStoredAndTheThirdSettingKeepsWhatItCannotHold)
{
    Exec(QStringLiteral("INSERT INTO \"110\" (port_no, code_1, code_2, code_3, code_4, code_5) VALUES (0, 1, 0, 1, 2, 1)"));
    Exec(QStringLiteral("INSERT INTO \"110\" (port_no, code_1, code_2, code_3, code_4, code_5) VALUES (1, 1, 0, 1, 2, 1)"));
    FlexGrid* grid = Open(110);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("off"));     // item texts compare without case
    // Blanking the third setting of an existing record keeps its stored code: code_3 of port 1 is
    // still 1 after the save.
    grid->SetTextMatrix(2, 4, QString());
    grid->SetTextMatrix(2, 6, QStringLiteral("Tone A"));  // id 5 in a column of plain ids
    // The spaces around the text are ignored, and "Tone B" is stored as id 6 - 5 = 1.
    grid->SetTextMatrix(3, 4, QStringLiteral(" Tone B "));
    // A text that is no item text of its column refuses the save: "Off" is id 0, below the
    // third setting's items, "Nothing" no item at all.
    for (const auto& [col, text] : {std::pair{4, "Off"}, {5, "Nothing"}}) {
        // The shown text is put back at the end of each pass, otherwise the refused cell would
        // also make the next save fail.
        const QString shown = grid->TextMatrix(1, col);
        grid->SetTextMatrix(1, col, QString::fromLatin1(text));
        EXPECT_FALSE(Save(110)) << text;
        // The "off" typed into column 2 of this row is still pending, so an unchanged code_1 shows
        // that a refused save writes none of the row's valid edits either.
        EXPECT_EQ(Row("110", 0, 5), "0,1,0,1,2,1") << text;
        grid->SetTextMatrix(1, col, shown);
    }
    ASSERT_TRUE(Save(110));
    // Only code_1 changes, from 1 to 0, the id of "Off".
    EXPECT_EQ(Row("110", 0, 5), "0,0,0,1,2,1");
    EXPECT_EQ(Row("110", 1, 5), "1,1,0,1,2,5");
    // A new record stores what every cell of its row shows: the edited code, the shown
    // defaults as their codes, the blank cell as code 0.
    EXPECT_EQ(Row("110", 2, 5), "2,1,0,1,0,2");
    // Loading again shows what was really stored: the blank fourth cell of the new record became
    // code 0 and now reads "Off".
    Load(110, 0);
    EXPECT_EQ(RowCells(*grid, 3), (QStringList{"On", "Off", "Tone B", "Off", "Auto"}));
}

TEST_F(Mmc110SettingsTest, ALayoutWiderThanAnOlderTableShowsDefaultsAndSavesTheTablesCodes)
{
    // A file of a data version before the seventeenth code, under a layout of seventeen.
    Exec(QStringLiteral("DROP TABLE \"110\""));
    QStringList columns{QStringLiteral("port_no SMALLINT")};
    // The table ends at code_16, while the 19 columns set below leave 17 settings in columns 2 to
    // 18. Column 17 is code_16 and column 18 has no field behind it.
    for (int k = 1; k <= 16; ++k)
        columns << QStringLiteral("code_%1 TINYINT").arg(k);
    Exec(QStringLiteral("CREATE TABLE \"110\" (%1)").arg(columns.join(QLatin1Char(','))));
    ExecReference(QStringLiteral("UPDATE sheet_draw SET cols = 19 WHERE mmc_no = 110"));
    // Inserted directly because AddDefaults always begins at column 2, and the fixture has already
    // added the defaults of columns 2 to 6.
    ExecReference(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, mmc_field_other, "
                                 "default_text, option, country, \"System\", \"Version\") "
                                 "VALUES (110, 18, 1, 'Auto', 0, ?, ?, ?)"),
                  {kAll, kAll, kVersions});
    Exec(QStringLiteral("INSERT INTO \"110\" (port_no, code_1, code_16) VALUES (0, 1, 1)"));
    FlexGrid* grid = Open(110);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 19);
    EXPECT_EQ(grid->TextMatrix(1, 17), "On");
    EXPECT_EQ(grid->TextMatrix(1, 18), "Auto");
    grid->SetTextMatrix(1, 2, QStringLiteral("Off"));
    grid->SetTextMatrix(1, 18, QStringLiteral("On"));  // no column of the table holds it
    // The save has to succeed although the edit in column 18 can't be stored; the edit of code_1
    // beside it must still reach the table.
    ASSERT_TRUE(Save(110));
    // code_1 goes from 1 to 0, code_16 keeps its 1, and the 14 codes between them stay NULL
    // although the sheet shows defaults for some of them.
    EXPECT_EQ(Row("110", 0, 16), "0,0,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,"
                                 "<null>,<null>,<null>,1");
}

TEST_F(Mmc110SettingsTest, NumbersWithoutLoaderOrSaverLeaveTheSheetAndTables)
{
    Exec(QStringLiteral("INSERT INTO \"1101\" (port_no, code_1) VALUES (0, 1)"));
    FlexGrid* grid = Open(110);
    ASSERT_TRUE(grid);
    // "Edited" is no item text of sheet 110, so a loader that touched the grid would replace it.
    grid->SetTextMatrix(1, 2, QStringLiteral("Edited"));
    const QStringList before = RowCells(*grid, 1);
    for (std::int16_t mmc : {1101, 113, 116, 123, 124, 126}) {
        SCOPED_TRACE(mmc);
        std::int16_t tenant = 0;
        std::int16_t group = 0;
        LoadSheetMmc110(mmc, tenant, group);
        EXPECT_EQ(RowCells(*grid, 1), before);
        // A number without a saver reports success, and the count at the end shows that the edited
        // cell of the open sheet 110 wasn't written under any of these numbers.
        EXPECT_TRUE(SaveSheetMmc110(mmc, tenant, group));
    }
    EXPECT_EQ(Row("1101", 0, 2), "0,1,<null>");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"110\"")), 0);
}

// ---- 111: one number ---------------------------------------------------------------------

TEST_F(Mmc110SheetsTest, OneNumberShowsTheStoredValuePlusOneAndFiveWhenUnset)
{
    Exec(QStringLiteral("INSERT INTO \"111\" VALUES (0, 11)"));
    Exec(QStringLiteral("INSERT INTO \"111\" VALUES (1, 255)"));
    FlexGrid* grid = Open(111);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 2), "12");
    EXPECT_EQ(grid->TextMatrix(2, 2), "5");
    EXPECT_EQ(grid->TextMatrix(3, 2), "5");  // no record
    ASSERT_TRUE(Save(111));  // unchanged: the unset value stays, no record is added
    EXPECT_EQ(Row("111", 0, 1), "0,11");
    EXPECT_EQ(Row("111", 1, 1), "1,255");
    EXPECT_EQ(Row("111", 2, 1), "<none>");

    // The order of the cases matters, since each save works on the record the one before left. The
    // blank case stores 4 (shown 5), and the rejected "0", "abc" and "300" then leave that 4 in
    // place. "3x" counts as 3 because reading stops at the first character that is no digit.
    struct Case {
        const char* cell;
        const char* stored;
    } cases[] = {
        {"7", "0,6"},   {" 9 ", "0,8"}, {"3x", "0,2"},
        {"", "0,4"},    // blank: the default
        {"0", "0,4"},   // below the range: the stored value stays
        {"abc", "0,4"}, {"300", "0,4"}, {"1", "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        grid->SetTextMatrix(1, 2, QString::fromLatin1(c.cell));
        ASSERT_TRUE(Save(111));
        EXPECT_EQ(Row("111", 0, 1), c.stored);
    }
}

// The edit alone is enough to add the record, even though the value can't be stored. The field
// stays NULL and therefore shows as 5 when loaded again.
TEST_F(Mmc110SheetsTest, ANumberNoSettingHoldsAddsARecordWithoutAValue)
{
    FlexGrid* grid = Open(111);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("0"));
    ASSERT_TRUE(Save(111));
    EXPECT_EQ(Row("111", 0, 1), "0,<null>");
    Load(111, 0);
    EXPECT_EQ(grid->TextMatrix(1, 2), "5");
}

TEST_F(Mmc110SheetsTest, NumbersRoundTripThroughTheGridsEditor)
{
    // The installed rule rows: digits typed up to the column's length, other keys dropped;
    // the sheet shows the stored value plus one.
    struct Case {
        int mmc;
        int row;
        int col;
        const char* keys;
        const char* shown;
        const char* column;
        int stored;
    } cases[] = {
        {111, 1, 2, "1x2", "12", "value_1", 11},
        {111, 1, 2, "2555", "255", "value_1", 254},
        {114, 2, 3, "9", "9", "value_2", 8},
        {114, 2, 7, "a99", "99", "value_6", 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mmc << " " << c.keys);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        frmChild* sheet = ActiveSheet();
        // Makes sure the row is that of port 0, whose record is read after the save.
        ASSERT_EQ(grid->TextMatrix(c.row, 1), "201");
        // The editor is opened the way a user does it, by moving to the cell, clicking and
        // double-clicking, so that the rules for typed keys apply; SetTextMatrix would bypass the
        // editor.
        grid->UserMoveTo(c.row, c.col);
        grid->UserClick();
        grid->UserDblClick();
        ASSERT_TRUE(grid->IsEditing());
        // Key 8 is Backspace. The cell may start with a shown default, and the typed digits would
        // otherwise be added to it.
        while (!grid->EditText().isEmpty())
            grid->SendEditKey(8);
        for (const char* key = c.keys; *key; ++key)
            grid->SendEditKey(*key);
        // Key 13 is Enter, which ends the editing and puts the text into the cell.
        grid->SendEditKey(13);
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), c.shown);
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(BoxShown(2249));
        // Reading only position 0 checks the number of records: a second one for the port would
        // give "0|0".
        EXPECT_EQ(Records(QString::number(c.mmc), QStringLiteral("port_no = 0"), 0), "0");
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE port_no = 0").arg(QLatin1String(c.column)).arg(c.mmc));
        ASSERT_TRUE(rs.IsOpen() && !rs.Eof());
        EXPECT_EQ(rs.Int(0), c.stored);
        rs.Close();
        sheet->ExcutetbrChildFunction(18);
        QCoreApplication::processEvents();
        // The active sheet is fetched again instead of using the earlier pointers, which may no
        // longer be valid once the sheet has been reloaded.
        frmChild* reloaded = ActiveSheet();
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->grdForm->TextMatrix(c.row, c.col), c.shown);
        // Must be declared before CloseAllSheets and stay in scope while it runs. Closing the
        // sheets lets the next case start from a newly opened one.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 112: alarm entries ----------------------------------------------------------------------

class Mmc110AlarmsTest : public Mmc110SheetsTest {
protected:
    void SetUp() override
    {
        Mmc110SheetsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Id 0 has a text here, so an entry without a record or with an unset code shows "None"
        // and not a blank cell.
        AddItems(112, {{0, "None"}, {1, "Daily"}, {2, "Once"}});
    }
};

// Each entry takes four columns: code, hour, minute and name. Entry n starts at column 2 + 4n, so
// entries 0, 1 and 2 start at columns 2, 6 and 10.
TEST_F(Mmc110AlarmsTest, EntriesShowSideBySideAndAnUnchangedSaveWritesNothing)
{
    Exec(QStringLiteral("INSERT INTO \"112\" VALUES (0, 0, 1, 7, 255, 'Wake up ')"));
    Exec(QStringLiteral("INSERT INTO \"112\" VALUES (0, 2, 9, NULL, 30, NULL)"));  // code 9: no item text
    // An hour of 255 is unset and shows blank, while the minute 0 is a real value and must show as
    // "0".
    Exec(QStringLiteral("INSERT INTO \"112\" VALUES (1, 1, 255, 255, 0, '')"));
    FlexGrid* grid = Open(112);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(RowCells(*grid, 2),
              (QStringList{"Daily", "7", "", "Wake up ", "None", "", "", "", "", "", "30", ""}));
    EXPECT_EQ(RowCells(*grid, 3), (QStringList{"None", "", "", "", "None", "", "0", "", "None", "", "", ""}));
    EXPECT_EQ(RowCells(*grid, 4), (QStringList{"None", "", "", "", "None", "", "", "", "None", "", "", ""}));

    ASSERT_TRUE(Save(112));
    // The unchanged save keeps what the cells can't express: the unknown code 9, the difference
    // between 255 and NULL, and the space after "Wake up".
    EXPECT_EQ(Records("112", "port_no = 0", 5), "0,0,1,7,255,Wake up |0,2,9,<null>,30,<null>");
    EXPECT_EQ(Records("112", "port_no = 1", 5), "1,1,255,255,0,");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"112\" WHERE port_no = 2")), 0);
}

TEST_F(Mmc110AlarmsTest, EditedEntriesAreStoredWithNamesCutTo16Bytes)
{
    FlexGrid* grid = Open(112);
    ASSERT_TRUE(grid);
    // Columns 6 to 9 are entry 1 of port 0.
    grid->SetTextMatrix(2, 6, QStringLiteral("Once"));
    grid->SetTextMatrix(2, 7, QStringLiteral("12"));
    grid->SetTextMatrix(2, 8, QStringLiteral("x"));  // no digits: 0
    // The outer spaces go first, which leaves the 18 characters of "Twenty characters!"; the cut
    // to 16 then drops "s!".
    grid->SetTextMatrix(2, 9, QStringLiteral("  Twenty characters! "));
    grid->SetTextMatrix(2, 11, QStringLiteral("300"));  // no byte holds it: nothing stored
    ASSERT_TRUE(Save(112));
    EXPECT_EQ(Records("112", "port_no = 0 AND alarm_no = 1", 5), "0,1,2,12,0,Twenty character");
    // Entry 2 was edited (its hour), though to no value a byte holds: a record without values.
    EXPECT_EQ(Records("112", "port_no = 0 AND alarm_no = 2", 5), "0,2,<null>,<null>,<null>,<null>");
    EXPECT_EQ(Records("112", "port_no = 0 AND alarm_no = 0", 5), "<none>");  // left as loaded
    Load(112, 0);
    // Positions 4 to 7 of the row are columns 6 to 9, the entry edited above.
    EXPECT_EQ(RowCells(*grid, 2).mid(4, 4), (QStringList{"Once", "12", "0", "Twenty character"}));
}

TEST_F(Mmc110AlarmsTest, EntryCountFollowsTheSystemKind)
{
    // The kinds stand on both sides of each change in the count: 16 and 17, 29 and 30, 37 and 38.
    struct Case {
        int kind;
        int entries;
    } cases[] = {{1, 3}, {16, 3}, {17, 2}, {29, 2}, {30, 3}, {37, 3}, {38, 2}};
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_EQ(AlarmEntryCount(), c.entries) << c.kind;
    }

    // The loop leaves the global at 38. Kind 20 also gives two entries and has to be set before
    // the sheet is opened.
    gSystemKind = 20;
    Exec(QStringLiteral("INSERT INTO \"112\" VALUES (0, 2, 1, 5, 6, 'Third')"));
    FlexGrid* grid = Open(112);
    ASSERT_TRUE(grid);
    // Position 8 is column 10, where the third entry would start. The layout still has its four
    // columns, but they stay blank.
    EXPECT_EQ(RowCells(*grid, 2).mid(8), (QStringList{"", "", "", ""}));  // the third entry is not shown
    ASSERT_TRUE(Save(112));
    grid->SetTextMatrix(3, 2, QStringLiteral("Daily"));
    grid->SetTextMatrix(3, 6, QStringLiteral("Daily"));
    ASSERT_TRUE(Save(112));
    // Both edited entries of port 1 are added, and no record appears for the third entry.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"112\" WHERE port_no = 1")), 2);
    // The third entry of port 0 must come through both saves untouched, though its cells are blank
    // on the sheet.
    EXPECT_EQ(Records("112", "port_no = 0 AND alarm_no = 2", 5), "0,2,1,5,6,Third");
}

TEST_F(Mmc110AlarmsTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    Exec(QStringLiteral("INSERT INTO \"112\" VALUES (0, 0, 1, 7, 5, 'Kept')"));
    FlexGrid* grid = Open(112);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(2, 2, QStringLiteral("Once"));
    grid->SetTextMatrix(3, 2, QStringLiteral("Daily"));  // a new record, after the edit above
    // The trigger refuses only new records of port 1, so the change to port 0 can go through
    // before the failure. The table keeps its old content only if that change is undone as well.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"112\" WHEN NEW.port_no = 1 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The answer is set before the save, so a message box about the failure doesn't leave the test
    // waiting.
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(Save(112));
    EXPECT_EQ(Records("112", "1", 5), "0,0,1,7,5,Kept");
}

// ---- 114: six numbers ----------------------------------------------------------------------

TEST_F(Mmc110SheetsTest, SixNumbersShowPlusOneOrTheDefaultAndBlankCellsStore4Or13)
{
    AddDefaults(114, {"5", "5", "5", "14", "14", ""});
    // The first four values show as stored plus one: 4 as "5", 13 as "14", 9 as "10", 8 as "9".
    // The last two, 255 and NULL, are unset and show the defaults "14" and blank.
    Exec(QStringLiteral("INSERT INTO \"114\" VALUES (0, 4, 13, 9, 8, 255, NULL)"));
    FlexGrid* grid = Open(114);
    ASSERT_TRUE(grid);
    EXPECT_EQ(RowCells(*grid, 2), (QStringList{"5", "14", "10", "9", "14", ""}));
    EXPECT_EQ(RowCells(*grid, 3), (QStringList{"5", "5", "5", "14", "14", ""}));  // no record
    ASSERT_TRUE(Save(114));  // unchanged: the unset values stay, no record is added
    EXPECT_EQ(Row("114", 0, 6), "0,4,13,9,8,255,<null>");
    EXPECT_EQ(Row("114", 1, 6), "<none>");

    // Blanking a cell stores a fixed value that depends on its column: 4 for the first three, 13
    // for the fourth and fifth. The sixth was blank when loaded, so it doesn't count as an edit.
    for (int c = 2; c <= 7; ++c)
        grid->SetTextMatrix(2, c, QString());
    // Port 1 has no record yet, so for the cells of this row that can't be stored, "stays" means
    // NULL in the new record. The 20 is stored as 19.
    grid->SetTextMatrix(3, 2, QStringLiteral("0"));    // below the range: stays
    grid->SetTextMatrix(3, 3, QStringLiteral("x"));    // no digits: stays
    grid->SetTextMatrix(3, 4, QStringLiteral("20"));
    grid->SetTextMatrix(3, 7, QStringLiteral("256"));  // beyond a byte: stays
    ASSERT_TRUE(Save(114));
    EXPECT_EQ(Row("114", 0, 6), "0,4,4,4,13,13,<null>");  // the last cell was blank already
    // The new record stores what its row shows (the defaults 14 as 13), but no text it
    // can't hold.
    EXPECT_EQ(Row("114", 1, 6), "1,<null>,<null>,19,13,13,<null>");
}

}  // namespace
}  // namespace tlm::test

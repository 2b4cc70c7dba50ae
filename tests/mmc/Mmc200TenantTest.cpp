// The tenant records 201, 202, 2021, 203, 206 and the station lists 204, 205, 207, 208,
// 209: what the loader shows from a small table, what the saver writes back (values the
// sheet could not show kept, rows it does not list left alone).

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "mmc/200/Mmc200.h"
#include "mmc/200/Tenant201.h"

namespace tlm::test {
namespace {

// Device of the ports that the sheets list; AddOwnSheet is given the same code.
constexpr int kStationDevice = 7;
// A port with this device gets no row in the station lists, yet its number can still be shown as a
// destination.
constexpr int kOtherDevice = 9;

// A test writes records straight into the customer tables, opens a sheet, changes cells through
// the grid, saves and compares the whole table as text. Comparing whole tables is what reveals
// extra records, lost rows or a changed order. Open shows tenant index 0 and Load switches to
// another one, whose index Save then has to be given as well. Loops that open a sheet for each
// case close it at the end, so that the next pass loads afresh.
class Mmc200TenantTest : public TablesSheetFixture {
protected:
    // Makes the sheets in the reference database, gives them texts, and numbers the ports. The
    // reference data has to be writable before AddOwnSheet and AddItem change it.
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc200();
        // These globals decide which value rows of 202 and 2021 are hidden. With both options on
        // and country 2 the rows stay visible at kind 30; tests about hidden rows set their own
        // values.
        gOption5 = true;
        gOption33 = true;
        gCountryId = 2;
        gTreeItems.clear();
        // Each sheet: MMC, fixed rows, fixed columns, columns, rows.
        const int sheets[][5] = {{201, 1, 0, 1, 2},  {202, 1, 1, 2, 8},  {2021, 1, 1, 2, 10}, {203, 1, 0, 1, 2},
                                 {206, 1, 0, 1, 2},  {204, 1, 2, 3, 1},  {205, 1, 2, 3, 1},   {207, 1, 2, 3, 1},
                                 {208, 1, 2, 3, 1},  {209, 1, 2, 4, 1}};
        // The lists start with their header row alone and get their rows from the loader. The
        // tenant sheets have a fixed number of rows, and 2021 has more of them than it has values.
        for (const auto& [mmc, fixedRows, fixedCols, cols, rows] : sheets)
            AddOwnSheet({mmc, fixedRows, fixedCols, cols, rows}, 2, kStationDevice,
                        {QStringLiteral("item_english"), QStringLiteral("default_english")});
        // 205 gets no texts, since it shows numbers. Code 255 shows as "Off", while other codes
        // without a text, such as 7, leave the cell empty.
        for (int mmc : {204, 206, 207, 208, 209})
            for (const auto& [id, text] : {std::pair{0, "Off"}, {1, "On"}, {3, "Three"}})
                AddItem(mmc, id, QString::fromLatin1(text));
        // A new file holds a record for each tenant: the tests make their own.
        for (const char* table : {"724", "201", "202", "2021", "203", "206"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // Ports 0-3: stations of both tenants; port 4 numbered in tenant 2 only; port 5
        // another device.
        for (int port = 0; port < 4; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (4, ?, NULL, '305')"), {kStationDevice});
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (5, ?, '206', '306')"), {kOtherDevice});
    }

    // The passcode setting is kept outside the databases of a test, so it is emptied here.
    // Otherwise a value from one test would decide what an emptied passcode cell stores in the
    // next.
    void TearDown() override
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kTenantPasscodeValue, QString());
        TablesSheetFixture::TearDown();
    }

    // Gives one code of a sheet its text: id is the stored value, text what the cell shows.
    static void AddItem(int mmc, int id, const QString& text)
    {
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, "
                                     "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {mmc, id, text, kAll, kAll, kVersions});
    }

    // Starts below the header, so entry 0 of the result is grid row 1.
    static QStringList Column(const FlexGrid& grid, int c)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    // Gives one comma-joined string for each record of the table, with "<null>" for Null.
    static QStringList Rows(const QString& table) { return TableRows(table); }

    // A row counts as hidden when its height is 0. The result holds grid row numbers as text, so
    // that it compares directly with the lists in the tests.
    static QStringList HiddenRows(const FlexGrid& grid)
    {
        QStringList hidden;
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.RowHeight(r) == 0)
                hidden << QString::number(r);
        return hidden;
    }
};

// ---- 201 ------------------------------------------------------------------------------------

TEST_F(Mmc200TenantTest, PasscodeCellsSaveTheSettingTheStoredOrTheTypedPasscode)
{
    // One save of the passcode cell: what is stored before, what the setting holds, what the cell
    // contains, and the table that must result.
    struct Case {
        const char* name;
        QVariant stored;  // invalid: no record for tenant 1
        QString setting;
        QString cell;
        QStringList rows;
    };
    // An emptied cell falls back to the setting, trimmed and cut to four characters, so " 24680 "
    // gives 2468; without a setting it stores 6583. The mask means unchanged: it keeps the stored
    // passcode, or adds no record where there was none.
    const Case cases[] = {
        {"emptied, no setting", QStringLiteral("1111"), {}, QString(), {"0,6583"}},
        {"emptied, the setting", QStringLiteral("1111"), QStringLiteral(" 24680 "), QString(), {"0,2468"}},
        {"the mask", QStringLiteral("1111"), {}, QStringLiteral("****"), {"0,1111"}},
        {"typed", QStringLiteral("1111"), {}, QStringLiteral(" 1234 "), {"0,1234"}},
        {"typed, wider than the column", QStringLiteral("1111"), {}, QStringLiteral("123456"), {"0,1234"}},
        {"no record, typed", QVariant(), {}, QStringLiteral("9999"), {"0,9999"}},
        {"no record, the mask", QVariant(), {}, QStringLiteral("****"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM \"201\""));
        if (c.stored.isValid())
            Exec(QStringLiteral("INSERT INTO \"201\" VALUES (0, ?)"), {c.stored});
        // Written before the save that may use it, and written in each pass, so that the value of
        // an earlier case does not remain.
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kTenantPasscodeValue, c.setting);
        FlexGrid* grid = Open(201);
        ASSERT_TRUE(grid);
        grid->SetTextMatrix(1, 0, c.cell);
        ASSERT_TRUE(Save(201));
        EXPECT_EQ(Rows(QStringLiteral("201")), c.rows);
        // The guard lives until the end of the pass and so covers the closing of the sheet after
        // it.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// The mask says that a record exists, not that its passcode has characters. A tenant without a
// record shows an empty cell.
TEST_F(Mmc200TenantTest, PasscodesShowOnlyAMaskAndEachTenantHasItsOwnRecord)
{
    Exec(QStringLiteral("INSERT INTO \"201\" VALUES (0, '')"));  // a blank passcode still has a record
    FlexGrid* grid = Open(201);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->MaskedEditing());
    EXPECT_EQ(grid->TextMatrix(1, 0), "****");
    // The second tenant has no record yet, although the first one has.
    Load(201, 1);
    EXPECT_EQ(grid->TextMatrix(1, 0), "");
    grid->SetTextMatrix(1, 0, QStringLiteral("4321"));
    ASSERT_TRUE(Save(201, 1));
    // The new record belongs to the second tenant, and the blank passcode of the first is still
    // blank.
    EXPECT_EQ(Rows(QStringLiteral("201")), (QStringList{"0,", "1,4321"}));
    Load(201, 1);
    EXPECT_EQ(grid->TextMatrix(1, 0), "****");
}

// ---- 202, 2021 ------------------------------------------------------------------------------

TEST_F(Mmc200TenantTest, ValuesLoadAsStoredAndSaveTrimmedWithEmptyCellsAsNull)
{
    // The seven values stand in grid rows 1 to 7. They mix a leading blank, a text of blanks and
    // Null, which a careless write-back would change.
    Exec(QStringLiteral("INSERT INTO \"202\" VALUES (0, ' 12', '   ', NULL, '4', '5', '6', '7')"));
    FlexGrid* grid = Open(202);
    ASSERT_TRUE(grid);
    // The leading blank of " 12" is shown, while a text of blanks and Null both appear as empty
    // cells.
    EXPECT_EQ(Column(*grid, 1), (QStringList{" 12", "", "", "4", "5", "6", "7"}));
    EXPECT_EQ(grid->CellAlignmentAt(3, 0), 1);  // labels left-aligned
    grid->SetTextMatrix(4, 1, QString());
    // Nine characters for a column of eight: the last one is cut, leaving 12345678.
    grid->SetTextMatrix(5, 1, QStringLiteral("123456789"));
    ASSERT_TRUE(Save(202));
    // The edited values are written trimmed (an emptied one as Null); the others stay as stored.
    EXPECT_EQ(Rows(QStringLiteral("202")), (QStringList{"0, 12,   ,<null>,<null>,12345678,6,7"}));
    Load(202, 0);
    EXPECT_EQ(Column(*grid, 1), (QStringList{" 12", "", "", "", "12345678", "6", "7"}));
}

TEST_F(Mmc200TenantTest, ATenantWithoutValuesShowsTheDefaultsAndAnEditStoresThem)
{
    // Defaults are stored by cell: row r and column 1, the column of the values.
    for (int r = 1; r <= 7; ++r)
        ExecReference(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, mmc_field_other, "
                                     "default_text, option, country, \"System\", \"Version\") "
                                     "VALUES (2021, ?, 1, ?, 0, ?, ?, ?)"),
                      {r, QStringLiteral("d%1").arg(r), kAll, kAll, kVersions});
    // A record for the first tenant, which has to come through both saves for the second one
    // unchanged.
    Exec(QStringLiteral("INSERT INTO \"2021\" VALUES (0, 'a', 'b', 'c', 'd', 'e', 'f', 'g')"));
    FlexGrid* grid = Open(2021);
    ASSERT_TRUE(grid);
    Load(2021, 1);
    // Rows 1-7 only, whatever the layout's row count.
    EXPECT_EQ(Column(*grid, 1), (QStringList{"d1", "d2", "d3", "d4", "d5", "d6", "d7", "", ""}));
    ASSERT_TRUE(Save(2021, 1));  // unchanged: no record is added
    EXPECT_EQ(Rows(QStringLiteral("2021")), (QStringList{"0,a,b,c,d,e,f,g"}));
    // One changed cell is enough for a record, and the defaults around it are stored with it.
    // Otherwise the new record would lack six values that the user saw on the sheet.
    grid->SetTextMatrix(2, 1, QStringLiteral("x"));
    ASSERT_TRUE(Save(2021, 1));  // the new record takes every value as shown
    EXPECT_EQ(Rows(QStringLiteral("2021")), (QStringList{"0,a,b,c,d,e,f,g", "1,d1,x,d3,d4,d5,d6,d7"}));
}

// The rows hide when the sheet is opened, from globals set before. One sheet of each case is
// opened and closed without saving.
TEST_F(Mmc200TenantTest, ValueRowsHideByCountryOptionAndSystemKind)
{
    struct Case {
        int mmc;
        int kind;
        int country;
        bool option5;
        bool option33;
        QStringList hidden;
        bool kindLabel;
    };
    // In 202, kinds 20 and 29 hide row 3 and give row 1 another label, while 16 and 30 do neither.
    // 2021 keeps its rows at kind 20. Its row 7 goes with option 33 alone, as the last case shows.
    const Case cases[] = {
        {202, 30, 2, true, true, {}, false},
        {202, 30, 1, false, true, {"5", "6"}, false},
        {202, 20, 2, true, true, {"3"}, true},
        {202, 29, 0, true, true, {"3", "5"}, true},
        {202, 16, 2, true, true, {}, false},
        {2021, 30, 0, false, false, {"3", "5", "6", "7"}, false},
        {2021, 20, 2, true, true, {}, false},
        {2021, 30, 2, true, false, {"7"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kind %2 country %3").arg(c.mmc).arg(c.kind).arg(c.country).toStdString());
        // Set before Open, because the sheet takes its hidden rows from these values. The casts
        // match the one-byte globals.
        gSystemKind = std::uint8_t(c.kind);
        gCountryId = std::uint8_t(c.country);
        gOption5 = c.option5;
        gOption33 = c.option33;
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(HiddenRows(*grid), c.hidden);
        if (c.kindLabel) {
            // Row 1 keeps its place and value; its label is replaced by text 8169.
            EXPECT_EQ(grid->TextMatrix(1, 0), GetLangText(8169));
        } else if (c.mmc == 202 && c.hidden.isEmpty()) {
            EXPECT_NE(grid->RowHeightMin(), 0);  // nothing hidden: the layout's minimum stays
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// A save rewrites the record of the tenant, so values in hidden rows have to be carried along
// although the user cannot see them.
TEST_F(Mmc200TenantTest, HiddenValueRowsAreWrittenBackAsLoaded)
{
    gCountryId = 0;
    gOption5 = false;
    Exec(QStringLiteral("INSERT INTO \"202\" VALUES (0, '1', '2', '3', '4', '5', '6', '7')"));
    FlexGrid* grid = Open(202);
    ASSERT_TRUE(grid);
    // Makes sure that rows 5 and 6 are really hidden; otherwise the result would say nothing about
    // them.
    ASSERT_EQ(HiddenRows(*grid), (QStringList{"5", "6"}));
    grid->SetTextMatrix(1, 1, QStringLiteral("9"));
    ASSERT_TRUE(Save(202));
    EXPECT_EQ(Rows(QStringLiteral("202")), (QStringList{"0,9,2,3,4,5,6,7"}));
}

// ---- 203, 206 ------------------------------------------------------------------------------

TEST_F(Mmc200TenantTest, TheTenantsStationShowsItsNumberInTheTenantAndSavesAsAPort)
{
    // Stored port, shown number, typed text and resulting record of the second tenant. An empty
    // string in typed empties the cell, while a null one leaves it alone.
    struct Case {
        const char* name;
        const char* stored;  // station_port of tenant index 1 as SQL; nullptr: no record
        QString shown;
        QString typed;       // null: saved unchanged
        QString row;         // null: no record
    };
    // Typing " 302 " finds port 1. "201" is a number of the other tenant, so it is not found and
    // stores -32768. Ports 42 and 3 show nothing, yet an unchanged save keeps them.
    const Case cases[] = {
        {"tenant-2 number", "2", QStringLiteral("303"), QString(), QStringLiteral("2,1")},
        {"no record", nullptr, QString(), QString(), QString()},
        {"unset", "-32768", QString(), QString(), QStringLiteral("-32768,1")},
        {"Null", "NULL", QString(), QString(), QStringLiteral("<null>,1")},
        {"port without a row in 724", "42", QString(), QString(), QStringLiteral("42,1")},
        {"port without a tenant-2 number", "3", QString(), QString(), QStringLiteral("3,1")},
        {"typed number", "-32768", QString(), QStringLiteral(" 302 "), QStringLiteral("1,1")},
        {"a number no port has in tenant 2", "2", QStringLiteral("303"), QStringLiteral("201"),
         QStringLiteral("-32768,1")},
        {"emptied", "2", QStringLiteral("303"), QStringLiteral(""), QStringLiteral("-32768,1")},
    };
    // Port 3 still has a row in 724 but no number for the second tenant, which is a different case
    // from port 42.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE port_no = 3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM \"203\""));
        // A record of the first tenant that the save for the second has to leave in place.
        Exec(QStringLiteral("INSERT INTO \"203\" VALUES (7, 0)"));
        // The value is put into the statement as text, so one field can hold a number as well as
        // the word NULL.
        if (c.stored)
            Exec(QStringLiteral("INSERT INTO \"203\" VALUES (%1, 1)").arg(QLatin1String(c.stored)));
        FlexGrid* grid = Open(203);
        ASSERT_TRUE(grid);
        Load(203, 1);
        EXPECT_EQ(grid->TextMatrix(1, 0), c.shown);
        // Asks for isNull and not isEmpty, because the case "emptied" has an empty but non-null
        // text that must be entered.
        if (!c.typed.isNull())
            grid->SetTextMatrix(1, 0, c.typed);
        ASSERT_TRUE(Save(203, 1));
        EXPECT_EQ(Rows(QStringLiteral("203")), c.row.isNull() ? QStringList{"7,0"} : (QStringList{"7,0", c.row}));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// The number is shown with its blanks, and the unchanged cell still has to save as port 1. Taking
// it for an unknown number would store -32768.
TEST_F(Mmc200TenantTest, TheTenantsStationKeepsBlanksOfItsStoredNumber)
{
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = ' 202 ' WHERE port_no = 1"));
    Exec(QStringLiteral("INSERT INTO \"203\" VALUES (1, 0)"));
    FlexGrid* grid = Open(203);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 0), " 202 ");
    ASSERT_TRUE(Save(203));
    EXPECT_EQ(Rows(QStringLiteral("203")), (QStringList{"1,0"}));
}

TEST_F(Mmc200TenantTest, TheTenantsOptionShowsItsItemTextAndKeepsACodeWithoutOne)
{
    // stored is the code before, with an invalid value for no record; typed is null when the cell
    // stays as loaded.
    struct Case {
        QVariant stored;
        QString shown;
        QString typed;
        QString row;  // null: no record
    };
    // Saved unchanged, the stored code stays (unset included) and no record is added.
    const Case cases[] = {
        {3, QStringLiteral("Three"), QString(), QStringLiteral("0,3")},
        {255, QStringLiteral("Off"), QString(), QStringLiteral("0,255")},
        {QVariant(), QStringLiteral("Off"), QString(), QString()},  // no record
        {QVariant(), QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("0,1")},
        {7, QString(), QString(), QStringLiteral("0,7")},  // no item text: kept
        {7, QString(), QStringLiteral("On"), QStringLiteral("0,1")},
        {3, QStringLiteral("Three"), QStringLiteral(""), QStringLiteral("0,0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + " " + c.typed.toStdString());
        Exec(QStringLiteral("DELETE FROM \"206\""));
        if (c.stored.isValid())
            Exec(QStringLiteral("INSERT INTO \"206\" VALUES (0, ?)"), {c.stored});
        FlexGrid* grid = Open(206);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(1, 0), c.shown);
        // Code 7 shows an empty cell and stays 7 when nothing is typed, but a "Three" that is
        // emptied stores 0. The change decides, not the empty text in the cell.
        if (!c.typed.isNull())
            grid->SetTextMatrix(1, 0, c.typed);
        ASSERT_TRUE(Save(206));
        EXPECT_EQ(Rows(QStringLiteral("206")), c.row.isNull() ? QStringList() : QStringList{c.row});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 204, 205, 207, 208, 209 ----------------------------------------------------------------

TEST_F(Mmc200TenantTest, OptionListsShowItemTextsAndSaveOnlyTheListedPorts)
{
    // Port 4 is numbered only in tenant 2, port 5 is another device, port 9 has no station.
    Exec(QStringLiteral("INSERT INTO \"204\" VALUES (0, 1), (1, 255), (4, 3), (5, 1), (9, 3), (0, 3)"));
    // Opens for the first tenant: ports 4 and 5 and the unknown port 9 get no row.
    FlexGrid* grid = Open(204);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"201", "202", "203", "204"}));
    // Port 0 has two records and shows the first, "On". Port 1 has 255, ports 2 and 3 have no
    // record, and these three all show "Off".
    EXPECT_EQ(Column(*grid, 2), (QStringList{"On", "Off", "Off", "Off"}));
    // Grid row 3 is port 2, which has no record so far.
    grid->SetTextMatrix(3, 2, QStringLiteral("Three"));
    ASSERT_TRUE(Save(204));
    // Only the edited port's record is written (added); every other row stays, in place.
    EXPECT_EQ(Rows(QStringLiteral("204")), (QStringList{"0,1", "1,255", "4,3", "5,1", "9,3", "0,3", "2,3"}));

    // The second tenant also lists port 4, so the list grows to five rows.
    Load(204, 1);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"301", "302", "303", "304", "305"}));
    ASSERT_TRUE(Save(204, 1));
    // The save without changes adds nothing for the listed ports that have no record.
    EXPECT_EQ(Rows(QStringLiteral("204")).size(), 7);
    EXPECT_TRUE(Rows(QStringLiteral("204")).contains(QStringLiteral("4,3")));
}

// An empty cell can hide a code that has no text. Such a code must outlast a save, also when
// another row of the same sheet is changed.
TEST_F(Mmc200TenantTest, OptionListsKeepCodesTheyCannotShowAndReadTheirOwnColumn)
{
    Exec(QStringLiteral("INSERT INTO \"207\" VALUES (0, 9)"));
    // Port, a column that the sheet does not show, and the option. The option 42 of port 1 has no
    // text.
    Exec(QStringLiteral("INSERT INTO \"208\" VALUES (0, 3, 1), (1, 1, 42)"));
    FlexGrid* grid = Open(207);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column(*grid, 2), (QStringList{"", "Off", "Off", "Off"}));
    ASSERT_TRUE(Save(207));  // unchanged: no record is added
    EXPECT_EQ(Rows(QStringLiteral("207")), (QStringList{"0,9"}));

    grid = Open(208);
    ASSERT_TRUE(grid);
    // The 1 of port 0 comes from the last column. Reading the middle one would show "Three".
    EXPECT_EQ(Column(*grid, 2), (QStringList{"On", "", "Off", "Off"}));
    grid->SetTextMatrix(1, 2, QStringLiteral("Three"));
    ASSERT_TRUE(Save(208));
    // Port 2 has no record, so this save inserts one, while the save before updated an existing
    // one.
    grid->SetTextMatrix(3, 2, QStringLiteral("On"));
    ASSERT_TRUE(Save(208));
    // Column 1 is not the sheet's: kept, and a new record leaves it unset.
    EXPECT_EQ(Rows(QStringLiteral("208")), (QStringList{"0,3,3", "1,1,42", "2,<null>,1"}));
}

// A destination is stored as a port and shown as a number of the current tenant. An empty cell may
// therefore mean unset, a port without a number or an unknown port, and an unchanged save must not
// turn the last two into unset.
TEST_F(Mmc200TenantTest, DestinationsShowTheTenantsNumbersAndKeepPortsTheyCannotShow)
{
    // Port 5 has the other device and no row of its own, but it can be a destination. The blanks
    // show which sheet trims the number.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = ' 306 ' WHERE port_no = 5"));
    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE port_no = 3"));
    // Tenant 2 lists ports 0, 1, 2 and 4. Destinations: port 5 (blanks around its number),
    // port 3 (no tenant-2 number), none, port 42 (no row in 724).
    Exec(QStringLiteral("INSERT INTO \"205\" VALUES (0, 5), (1, 3), (2, -32768), (4, 42)"));
    // The third value is the option; its 255 is shown as a text of its own in this sheet.
    Exec(QStringLiteral("INSERT INTO \"209\" VALUES (0, 5, 255), (1, 3, 1), (2, -32768, 3)"));
    FlexGrid* grid = Open(205);
    ASSERT_TRUE(grid);
    Load(205, 1);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"301", "302", "303", "305"}));
    EXPECT_EQ(Column(*grid, 2), (QStringList{"306", "", "", ""}));  // trimmed
    ASSERT_TRUE(Save(205, 1));
    EXPECT_EQ(Rows(QStringLiteral("205")), (QStringList{"0,5", "1,3", "2,-32768", "4,42"}));
    // An unknown number stores -32768, the unset port, and the save still succeeds.
    grid->SetTextMatrix(1, 2, QStringLiteral("999"));  // no port has it
    // Grid row 4 is port 4, since this tenant skips port 3. The number 301 is looked up in tenant
    // 2 and gives port 0.
    grid->SetTextMatrix(4, 2, QStringLiteral("301"));
    ASSERT_TRUE(Save(205, 1));
    EXPECT_EQ(Rows(QStringLiteral("205")), (QStringList{"0,-32768", "1,3", "2,-32768", "4,0"}));

    grid = Open(209);
    ASSERT_TRUE(grid);
    Load(209, 1);
    // Here the blanks of 724 are shown, unlike in 205. The unchanged cell must nevertheless save
    // as port 5.
    EXPECT_EQ(Column(*grid, 2), (QStringList{" 306 ", "", "", ""}));  // as 724 holds it
    // 255 shows text 295 instead of the text of code 0, and port 4, without a record, shows an
    // empty cell.
    EXPECT_EQ(Column(*grid, 3), (QStringList{GetLangText(295), "On", "Three", ""}));
    ASSERT_TRUE(Save(209, 1));
    EXPECT_EQ(Rows(QStringLiteral("209")), (QStringList{"0,5,255", "1,3,1", "2,-32768,3"}));
    grid->SetTextMatrix(1, 2, QStringLiteral("999"));
    grid->SetTextMatrix(1, 3, QStringLiteral("On"));
    // Grid row 3 is port 2, and 302 is port 1. Its option was not touched and stays 3.
    grid->SetTextMatrix(3, 2, QStringLiteral("302"));
    ASSERT_TRUE(Save(209, 1));
    EXPECT_EQ(Rows(QStringLiteral("209")), (QStringList{"0,-32768,1", "1,3,1", "2,1,3"}));
}

// The change is made in 724 while the sheet is open. A list of numbers kept from the first load
// would still show 201 after loading again.
TEST_F(Mmc200TenantTest, DestinationNumbersFollowAChangeOf724MadeEarlier)
{
    // Two stations point to port 0, so one changed number has to appear in both destination cells
    // and in the station's own row.
    Exec(QStringLiteral("INSERT INTO \"209\" VALUES (1, 0, 1), (2, 0, 255)"));
    FlexGrid* grid = Open(209);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column(*grid, 2), (QStringList{"", "201", "201", ""}));
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '200' WHERE port_no = 0"));
    Load(209, 0);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"200", "202", "203", "204"}));
    EXPECT_EQ(Column(*grid, 2), (QStringList{"", "200", "200", ""}));
    EXPECT_EQ(Column(*grid, 3), (QStringList{"", "On", GetLangText(295), ""}));
}

// Triggers make the database refuse a write, an insert in one table and an update in the other.
// The save must report failure, and no part of it may remain.
TEST_F(Mmc200TenantTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    Exec(QStringLiteral("INSERT INTO \"204\" VALUES (0, 1)"));
    Exec(QStringLiteral("INSERT INTO \"202\" VALUES (0, '1', '2', '3', '4', '5', '6', '7')"));
    // Refuses the new record for port 2 and nothing else. The change to port 0 in the same save is
    // allowed by itself, so the unchanged table shows that it did not remain.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"204\" WHEN NEW.port_no = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Exec(QStringLiteral("CREATE TRIGGER refuse2 BEFORE UPDATE ON \"202\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (int mmc : {204, 202}) {
        SCOPED_TRACE(mmc);
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        // 204 has its option in column 2, 202 its value in column 1. In 202 "Off" is simply a
        // text.
        grid->SetTextMatrix(1, mmc == 204 ? 2 : 1, QStringLiteral("Off"));
        if (mmc == 204)
            grid->SetTextMatrix(3, 2, QStringLiteral("On"));  // port 2: a new record, refused
        // The answer is prepared before the save, because the failure brings up a message box.
        AnswerBoxes({QMessageBox::Ok});
        EXPECT_FALSE(Save(mmc));
    }
    EXPECT_EQ(Rows(QStringLiteral("204")), (QStringList{"0,1"}));
    EXPECT_EQ(Rows(QStringLiteral("202")), (QStringList{"0,1,2,3,4,5,6,7"}));
}

// The loader and saver are called with numbers they have no case for while sheet 204 is open.
// Neither may touch that sheet or its table, and the saver reports success.
TEST_F(Mmc200TenantTest, NumbersWithoutACaseLeaveTheGridAndTablesAlone)
{
    FlexGrid* grid = Open(204);
    ASSERT_TRUE(grid);
    const QStringList before = Column(*grid, 2);
    for (std::int16_t mmc : {200, 210}) {
        std::int16_t tenant = 0;
        std::int16_t group = 0;
        LoadSheetMmc200(mmc, tenant, group);
        EXPECT_EQ(Column(*grid, 2), before);
        EXPECT_TRUE(SaveSheetMmc200(mmc, tenant, group));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"204\"")), 0);
}


// ---- Through the grid's editor, with the installed layouts, items and rules ----------------

class Mmc200RoundTripTest : public TablesSheetFixture {
protected:
    // Keeps the installed reference data, so layouts, item texts and key rules come from there;
    // only the tree entries and the customer tables are made here.
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMmc200();
        gTreeItems.clear();
        for (int mmc : {201, 209}) {
            TreeItem item;
            // The index of an entry is its position, taken from the size of the list before the
            // entry is appended.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 2;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
        }
        for (const char* table : {"724", "201", "209"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // These rows carry device 25 and not kStationDevice, which goes with the sheets made by
        // AddOwnSheet.
        for (int port = 0; port < 3; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 25, ?, ?)"),
                 {port, QString::number(201 + port), QString::number(301 + port)});
    }

    // Opens the editor on the cell, empties it and types the text, then Enter.
    static void TypeInto(FlexGrid& grid, int row, int col, const QString& text)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        // Within this helper a failed assertion returns to the test but does not end it. It does
        // keep the loops below from sending keys to a closed editor.
        ASSERT_TRUE(grid.IsEditing());
        // Backspace is repeated until the text is gone, so the typed text replaces the old one
        // instead of being added to it.
        while (!grid.EditText().isEmpty())
            grid.SendEditKey(8);
        for (QChar key : text)
            grid.SendEditKey(key.unicode());
        grid.SendEditKey(13);
    }

    static QStringList Rows(const QString& table) { return TableRows(table); }
};

// Follows a passcode through the editor, the save command and a reload. The table shows the typed
// digits and the grid shows nothing but the mask.
TEST_F(Mmc200RoundTripTest, APasscodeTypedMaskedIsStoredAndShowsAsTheMask)
{
    Exec(QStringLiteral("INSERT INTO \"201\" VALUES (0, '1111')"));
    FlexGrid* grid = Open(201);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    EXPECT_EQ(grid->TextMatrix(1, 0), "****");
    EXPECT_TRUE(grid->MaskedEditing());
    // The letter is refused and does not use up one of the four places, so 2, 4, 6 and 8 remain.
    TypeInto(*grid, 1, 0, QStringLiteral("24a68"));  // digits only, four at most
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(Rows(QStringLiteral("201")), (QStringList{"0,2468"}));
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    // After loading again the cell shows the mask, not the 2468 just stored.
    EXPECT_EQ(reloaded->grdForm->TextMatrix(1, 0), "****");
}

// One cell is typed as a number and the other chosen from a list, and both have to end up in the
// same new record.
TEST_F(Mmc200RoundTripTest, ADestinationAndAnOptionRoundTrip)
{
    FlexGrid* grid = Open(209);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    // The header and the three ports from SetUp.
    ASSERT_EQ(grid->Rows(), 4);
    TypeInto(*grid, 1, 2, QStringLiteral("203"));
    EXPECT_EQ(grid->TextMatrix(1, 2), "203");
    grid->UserMoveTo(1, 3);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    // The list of choices is printed when the check fails, because the texts come from the
    // installed item table and not from this test.
    EXPECT_TRUE(grid->ComboList().contains(QStringLiteral("Enable"))) << qPrintable(grid->ComboList());
    // The option is set as the editor's text and committed, without sending single keys.
    grid->SetEditText(QStringLiteral("Enable"));
    grid->CommitEdit();
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    // Station 203 is stored as port 2 and "Enable" as code 1. Ports 1 and 2 get no record by being
    // listed.
    EXPECT_EQ(Rows(QStringLiteral("209")), (QStringList{"0,2,1"}));  // the other stations left as loaded
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->grdForm->TextMatrix(1, 2), "203");
    EXPECT_EQ(reloaded->grdForm->TextMatrix(1, 3), "Enable");
    EXPECT_EQ(reloaded->grdForm->TextMatrix(2, 3), "");  // still without a record
}

}  // namespace
}  // namespace tlm::test

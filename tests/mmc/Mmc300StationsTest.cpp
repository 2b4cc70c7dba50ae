// The station sheets 300, 301, 302, 305 and 306 with the installed reference rows: what the
// loader shows from small tables, what the saver writes back (values the sheet could not
// show kept, cells no column can store refused), the column gates of 300 and one round trip
// of each sheet shape through the grid's own editor.

#include "mmc/StationPlanFixture.h"

#include "core/mduLogic.h"
#include "mmc/300/Mmc300.h"
#include "mmc/310/Mmc310.h"
#include "sheet/frmChild.h"

#include <algorithm>

namespace tlm::test {
namespace {

class Mmc300StationsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({300, 301, 302, 303, 305, 306, 308, 309, 310, 312, 317, 320, 321});
    }

    // True when a message box said the text.
    bool Told(const QString& text) const
    {
        return std::any_of(Boxes().begin(), Boxes().end(), [&text](const auto& box) { return box.text == text; });
    }

    // Positions 0..last of every record of the table, in port order.
    static QStringList Records(int mmc, int last)
    {
        QStringList records;
        for (const QString& row : QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY port_no").arg(mmc)))
            records << row.split(QLatin1Char(',')).mid(0, last + 1).join(QLatin1Char(','));
        return records;
    }
};

TEST_F(Mmc300StationsTest, NumberSheetsShowStoredValuesFromOneAndSaveThemBack)
{
    Exec(QStringLiteral("INSERT INTO \"301\" VALUES (0, 0, 255, NULL, 5, 29, 1)"));
    Exec(QStringLiteral("INSERT INTO \"302\" VALUES (0, 0)"));
    Exec(QStringLiteral("INSERT INTO \"302\" VALUES (1, -32768)"));

    FlexGrid* grid = Open(301);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 5);  // two header rows, the stations 201-203
    EXPECT_EQ(Cells(*grid, 2, 1, 7), (QStringList{"201", "1", "1", "1", "6", "30", "2"}));
    EXPECT_EQ(Cells(*grid, 3, 1, 7), (QStringList{"202", "1", "1", "1", "1", "1", "1"}));  // no record
    grid->SetTextMatrix(2, 6, QString());
    ASSERT_TRUE(Save(301));
    // An emptied cell saves 0; the cells left as loaded keep their stored values (unset 255
    // and Null included), and stations whose rows were not edited get no record.
    EXPECT_EQ(Records(301, 6), (QStringList{"0,0,255,<null>,5,0,1"}));
    Load(301, 0);
    EXPECT_EQ(grid->TextMatrix(2, 6), "1");

    grid = Open(302);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"201", "1"}));
    EXPECT_EQ(Cells(*grid, 2, 1, 2), (QStringList{"202", ""}));
    EXPECT_EQ(Cells(*grid, 3, 1, 2), (QStringList{"203", ""}));
    grid->SetTextMatrix(1, 2, QString());
    grid->SetTextMatrix(3, 2, QStringLiteral("12"));
    ASSERT_TRUE(Save(302));
    EXPECT_EQ(Records(302, 1), (QStringList{"0,-32768", "1,-32768", "2,11"}));
}

TEST_F(Mmc300StationsTest, NumbersOfKinds17To29LabelTheFirstTwoInTheSecondHeaderRow)
{
    // Station 201 stores 5 and 6 as its first two numbers.
    Exec(QStringLiteral("INSERT INTO \"301\" VALUES (0, 4, 5, 0, 0, 0, 0)"));
    MakeSheetInfoWritable();
    struct Case {
        int kind;
        int headerRows;  // of the layout
        bool labelled;   // row 0 hidden, the first two numbers labelled in row 1
    } cases[] = {{17, 2, true}, {21, 2, true}, {29, 2, true}, {16, 2, false}, {30, 2, false},
                 // one header row: row 1 is station 201, whose numbers stay
                 {21, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " header rows " << c.headerRows);
        gSystemKind = c.kind;
        AddOwnSheet({301, c.headerRows, 2, 8, c.headerRows}, 1, kStation);
        FlexGrid* grid = Open(301);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->FixedRows(), c.headerRows);
        EXPECT_EQ(grid->RowHeight(0) == 0, c.labelled);
        EXPECT_EQ(Cells(*grid, 1, 2, 3) == (QStringList{Lang(9222), Lang(8342)}), c.labelled);
        EXPECT_EQ(Cells(*grid, c.headerRows, 1, 3), (QStringList{"201", "5", "6"}));
        ASSERT_TRUE(Save(301));
        EXPECT_EQ(Records(301, 6), QStringList{"0,4,5,0,0,0,0"});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc300StationsTest, PickupGroupsBeyondFourDigitsKeepTheirValueWhenAnotherRowIsSaved)
{
    // A typed number holds at most four digits; a stored group past 9998 shows five digits
    // and must not come back capped.
    Exec(QStringLiteral("INSERT INTO \"302\" VALUES (0, 9999)"));
    Exec(QStringLiteral("INSERT INTO \"302\" VALUES (1, 32767)"));
    FlexGrid* grid = Open(302);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"201", "10000"}));
    EXPECT_EQ(Cells(*grid, 2, 1, 2), (QStringList{"202", "32768"}));
    grid->SetTextMatrix(3, 2, QStringLiteral("9999"));
    ASSERT_TRUE(Save(302));
    EXPECT_EQ(Records(302, 1), (QStringList{"0,9999", "1,32767", "2,9998"}));
}

TEST_F(Mmc300StationsTest, CodedSettingShowsCodeZeroForUnsetAndRefusesATextOfNoItem)
{
    Exec(QStringLiteral("INSERT INTO \"305\" VALUES (0, 2)"));
    Exec(QStringLiteral("INSERT INTO \"305\" VALUES (1, 255)"));
    FlexGrid* grid = Open(305);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 2), "Mode 2");
    EXPECT_EQ(grid->TextMatrix(2, 2), "Normal");
    EXPECT_EQ(grid->TextMatrix(3, 2), "Normal");  // no record

    grid->SetTextMatrix(2, 2, QStringLiteral("Mode 9"));
    EXPECT_FALSE(Save(305));
    EXPECT_TRUE(Told(Lang(2545).arg(QStringLiteral("Mode 9"), QStringLiteral("202"), QStringLiteral("Setting"))));
    EXPECT_EQ(Records(305, 1), (QStringList{"0,2", "1,255"}));  // nothing written
    grid->SetTextMatrix(2, 2, QString());
    grid->SetTextMatrix(3, 2, QStringLiteral("mode 3"));
    ASSERT_TRUE(Save(305));
    EXPECT_EQ(Records(305, 1), (QStringList{"0,2", "1,0", "2,3"}));
}

TEST_F(Mmc300StationsTest, DestinationShowsTheTenantsNumberAndKeepsAPortItCannotShow)
{
    Exec(QStringLiteral("INSERT INTO \"306\" VALUES (0, 1, '123')"));
    Exec(QStringLiteral("INSERT INTO \"306\" VALUES (1, 3, NULL)"));  // port 3: no tenant-1 number
    Exec(QStringLiteral("INSERT INTO \"306\" VALUES (2, -32768, '  ')"));
    FlexGrid* grid = Open(306);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 1, 3), (QStringList{"201", "202", "123"}));
    EXPECT_EQ(Cells(*grid, 2, 1, 3), (QStringList{"202", "", ""}));
    EXPECT_EQ(Cells(*grid, 3, 1, 3), (QStringList{"203", "", ""}));
    ASSERT_TRUE(Save(306));
    // Saved as loaded: every record as stored (Null and blanks included).
    EXPECT_EQ(Records(306, 2), (QStringList{"0,1,123", "1,3,<null>", "2,-32768,  "}));

    // 20 digits keep their first 18 bytes; a number of another port stores that port.
    grid->SetTextMatrix(3, 2, QStringLiteral("201"));
    grid->SetTextMatrix(3, 3, QStringLiteral(" 12345678901234567890 "));
    grid->SetTextMatrix(2, 2, QString());  // the user clears a cell that showed nothing
    ASSERT_TRUE(Save(306));
    EXPECT_EQ(Records(306, 2), (QStringList{"0,1,123", "1,3,<null>", "2,0,123456789012345678"}));

    // Tenant 2: port 2 is not listed, port 3 is; the same records show the tenant-2 numbers.
    Load(306, 1);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Cells(*grid, 1, 1, 3), (QStringList{"301", "302", "123"}));
    EXPECT_EQ(Cells(*grid, 2, 1, 3), (QStringList{"302", "304", ""}));
    EXPECT_EQ(Cells(*grid, 3, 1, 3), (QStringList{"304", "", ""}));
    ASSERT_TRUE(Save(306, 1));
    // Saved as loaded: port 3's row adds no record.
    EXPECT_EQ(Records(306, 2), (QStringList{"0,1,123", "1,3,<null>", "2,0,123456789012345678"}));
}

TEST_F(Mmc300StationsTest, SettingsWithoutRecordShowDefaultsAndStoreTheirCodes)
{
    // The installed defaults: "On" in columns 2-14, "Off" in 15-20.
    const auto defaults = [](int code214, int code1520) {
        QStringList codes;
        for (int c = 2; c <= 20; ++c)
            codes << QString::number(c <= 14 ? code214 : code1520);
        return codes;
    };
    Exec(QStringLiteral("INSERT INTO \"300\" (port_no, setting_1, setting_2, setting_3) VALUES (0, 0, 255, 7)"));
    FlexGrid* grid = Open(300);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 21);
    EXPECT_EQ(grid->TextMatrix(1, 2), "Off");
    EXPECT_EQ(grid->TextMatrix(1, 3), "On");  // unset: the default
    EXPECT_EQ(grid->TextMatrix(1, 4), "");    // code 7: no item text
    QStringList shown;
    for (int c = 2; c <= 20; ++c)
        shown << (grid->TextMatrix(2, c) == QStringLiteral("On") ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(shown, defaults(1, 0));

    grid->SetTextMatrix(2, 5, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(300));
    EXPECT_TRUE(Told(Lang(2545).arg(QStringLiteral("Maybe"), QStringLiteral("202"), QStringLiteral("Setting 4"))));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"300\"")), 1);
    grid->SetTextMatrix(2, 5, QStringLiteral("off"));
    ASSERT_TRUE(Save(300));
    const QStringList saved = Records(300, 19);
    ASSERT_EQ(saved.size(), 2);  // station 203, left as loaded, gets no record
    // Station 201 was not edited: its record stays as stored (unset, no item text, Null).
    QStringList first(19, QStringLiteral("<null>"));
    first[0] = QStringLiteral("0");
    first[1] = QStringLiteral("255");
    first[2] = QStringLiteral("7");
    EXPECT_EQ(saved[0], QStringLiteral("0,") + first.join(QLatin1Char(',')));
    // Station 202's record is new: it stores what every cell of the row shows, the edited
    // code and the codes of the defaults shown, which show the same again.
    QStringList edited = defaults(1, 0);
    edited[3] = QStringLiteral("0");
    EXPECT_EQ(saved[1], QStringLiteral("1,") + edited.join(QLatin1Char(',')));
    Load(300, 0);
    shown.clear();
    for (int c = 2; c <= 20; ++c)
        shown << (grid->TextMatrix(2, c) == QStringLiteral("On") ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList shownEdited = defaults(1, 0);
    shownEdited[3] = QStringLiteral("0");
    EXPECT_EQ(shown, shownEdited);
}

TEST_F(Mmc300StationsTest, SettingsOfOlderDataShowDefaultsForTheColumnsTheTableLacks)
{
    // Before 2.14 the table ends at setting_14 (grid column 15), before 3.04 at cid_phone_4
    // (column 19): the columns past it show their defaults ("Off") and are not written.
    struct Case {
        int version;
        QStringList dropped;  // from the table of the case before
        int fields;
    } cases[] = {
        {303, {"use_insert_digit"}, 19},
        {213, {"cid_phone_1", "cid_phone_2", "cid_phone_3", "cid_phone_4"}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        gDbVersion = std::int16_t(c.version);
        for (const QString& column : c.dropped)
            Exec(QStringLiteral("ALTER TABLE \"300\" DROP COLUMN %1").arg(column));
        Exec(QStringLiteral("INSERT INTO \"300\" (port_no, setting_1, setting_14) VALUES (0, 1, 0)"));
        FlexGrid* grid = Open(300);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Cols(), 21);
        for (int col = c.fields + 1; col <= 20; ++col) {
            EXPECT_EQ(grid->TextMatrix(1, col), "Off") << col;
            EXPECT_EQ(grid->TextMatrix(2, col), "Off") << col;
        }
        grid->SetTextMatrix(1, 2, QStringLiteral("Off"));  // 201's record: setting_1
        grid->SetTextMatrix(2, 2, QStringLiteral("Off"));  // 202: a new record
        ASSERT_TRUE(Save(300));
        const QStringList saved = Records(300, c.fields - 1);
        ASSERT_EQ(saved.size(), 2);
        QStringList first(c.fields, QStringLiteral("<null>"));
        first[0] = first[1] = first[14] = QStringLiteral("0");
        EXPECT_EQ(saved[0], first.join(QLatin1Char(',')));
        EXPECT_TRUE(saved[1].startsWith(QStringLiteral("1,0,1,")));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        Exec(QStringLiteral("DELETE FROM \"300\""));
    }
}

TEST_F(Mmc300StationsTest, ColumnGatesFollowVersionCountryAndOption)
{
    struct Case {
        int version;
        int country;
        bool option5;
        std::vector<int> hidden;  // of the columns 15-20
        // Of the shown columns 15-20, those the editor does not open on: the columns the
        // data's table lacks (cid_phone_1-4 before 214, use_insert_digit before 304) show
        // their defaults but take no edit, since a save can't store them.
        std::vector<int> locked;
    } cases[] = {
        {305, 0, true, {17, 18, 19}, {}},
        {305, 13, true, {20}, {}},
        {305, 1, true, {17, 18, 19, 20}, {}},
        {305, 23, true, {17, 18, 19, 20}, {}},
        {305, 38, true, {17, 18, 19, 20}, {}},
        {305, 5, true, {16, 17, 18, 19, 20}, {}},
        {305, 0, false, {15, 17, 18, 19}, {}},
        {303, 5, true, {16, 17, 18, 19}, {20}},            // before 304 column 20 has no gate
        {213, 5, false, {15}, {16, 17, 18, 19, 20}},       // before 214 no version gate at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " country " << c.country << " option " << c.option5);
        gDbVersion = std::int16_t(c.version);
        gCountryId = std::uint8_t(c.country);
        gOption5 = c.option5;
        FlexGrid* grid = Open(300);
        ASSERT_TRUE(grid);
        std::vector<int> hidden;
        for (int col = 15; col <= 20; ++col)
            if (grid->ColWidth(col) == 0)
                hidden.push_back(col);
        EXPECT_EQ(hidden, c.hidden);
        std::vector<int> locked;
        for (int col = 15; col <= 20; ++col) {
            if (grid->ColWidth(col) == 0)
                continue;
            grid->UserMoveTo(1, col);
            grid->UserClick();
            grid->UserDblClick();
            if (!grid->IsEditing())
                locked.push_back(col);
            grid->CancelEdit();
        }
        EXPECT_EQ(locked, c.locked);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc300StationsTest, EachSheetShapeRoundTripsThroughTheGridsEditor)
{
    struct Case {
        int mmc;
        int row;
        int col;
        const char* typed;
        const char* shown;
        // the record of port 0 (station 201), positions 0-2: the record is new, and stores
        // what every cell of its row shows
        const char* stored;
    } cases[] = {
        {300, 1, 2, "Off", "Off", "0,0,1"},
        {301, 2, 4, "1x2", "12", "0,0,0"},
        {302, 1, 2, "2a7", "27", "0,26"},
        {305, 1, 2, "Mode 1", "Mode 1", "0,1"},
        {306, 1, 2, "203", "203", "0,2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        frmChild* sheet = ActiveSheet();
        ASSERT_EQ(grid->TextMatrix(c.row, 1), "201");
        TypeInto(*grid, c.row, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), c.shown);
        sheet->ExcutetbrChildFunction(1);
        const QStringList records = Records(c.mmc, c.mmc == 306 ? 2 : c.mmc == 302 || c.mmc == 305 ? 1 : 2);
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.front(), c.stored);
        sheet->ExcutetbrChildFunction(18);
        QCoreApplication::processEvents();
        ASSERT_TRUE(ActiveSheet());
        EXPECT_EQ(ActiveSheet()->grdForm->TextMatrix(c.row, c.col), c.shown);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    // 301 keeps 12 in its third number (column 4): stored 11; the numbers shown as 1 store 0.
    EXPECT_EQ(Records(301, 6).front(), "0,0,0,11,0,0,0");
}

TEST_F(Mmc300StationsTest, NumbersWithoutCaseLeaveTheSheetAndTables)
{
    FlexGrid* grid = Open(305);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("Edited"));
    for (std::int16_t mmc : {307, 3121}) {
        SCOPED_TRACE(mmc);
        std::int16_t tenant = 0;
        std::int16_t group = 0;
        LoadSheetMmc300(mmc, tenant, group);
        EXPECT_EQ(grid->TextMatrix(1, 2), "Edited");
        EXPECT_TRUE(SaveSheetMmc300(mmc, tenant, group));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"305\"")), 0);
}

// ---- 303: station lists ----------------------------------------------------------------------

TEST_F(Mmc300StationsTest, ListsShowEitherTenantsNumberAndARowForEveryStoredList)
{
    FlexGrid* grid = Open(303);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);  // the three stations of tenant 1, as empty rows
    EXPECT_EQ(Cells(*grid, 1, 0, 4), (QStringList{"", "", "", "", ""}));
    ASSERT_TRUE(Save(303));
    EXPECT_TRUE(TableRows(QStringLiteral("303")).isEmpty());  // saved as loaded: nothing written

    Exec(QStringLiteral("DELETE FROM \"303\""));
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (0, 1, -32768, 3, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (2, 99, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (1, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (3, 0, NULL, NULL, NULL)"));
    Load(303, 0);
    ASSERT_EQ(grid->Rows(), 5);  // four lists: one row more than the stations
    EXPECT_EQ(Cells(*grid, 1, 0, 4), (QStringList{"201", "202", "", "304", ""}));
    EXPECT_EQ(Cells(*grid, 2, 0, 4), (QStringList{"203", "", "", "", ""}));  // port 99: no row in 724
    EXPECT_EQ(Cells(*grid, 4, 0, 4), (QStringList{"304", "201", "", "", ""}));
    ASSERT_TRUE(Save(303));
    const QStringList stored{"0,1,-32768,3,<null>", "2,99,<null>,<null>,<null>", "1,<null>,<null>,<null>,<null>",
                             "3,0,<null>,<null>,<null>"};
    EXPECT_EQ(TableRows(QStringLiteral("303")), stored);  // saved as loaded: every list as stored

    // An edited row edits its own record in place, its cells left as loaded kept; clearing a
    // list's first station deletes that list only.
    grid->SetTextMatrix(1, 2, QStringLiteral("203"));
    grid->SetTextMatrix(3, 0, QString());
    ASSERT_TRUE(Save(303));
    EXPECT_EQ(TableRows(QStringLiteral("303")),
              (QStringList{"0,1,2,3,<null>", "2,99,<null>,<null>,<null>", "3,0,<null>,<null>,<null>"}));
}

TEST_F(Mmc300StationsTest, ListsFollowNumbersOf724ChangedSinceTheLastLoad)
{
    Exec(QStringLiteral("DELETE FROM \"303\""));
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (0, 3, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(303);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 1), (QStringList{"201", "304"}));

    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = '314' WHERE port_no = 3"));
    Load(303, 0);
    EXPECT_EQ(Cells(*grid, 1, 0, 1), (QStringList{"201", "314"}));
    // The new number is the port's when saved; the old one names none.
    grid->SetTextMatrix(1, 2, QStringLiteral("304"));
    ASSERT_TRUE(Save(303));
    EXPECT_EQ(TableRows(QStringLiteral("303")), QStringList{"0,3,-32768,<null>,<null>"});
}

TEST_F(Mmc300StationsTest, ListsResolveTenantOneNumbersFirstAndRefuseAListWithoutItsFirstStation)
{
    // 302 is the tenant-2 number of port 1 and here also the tenant-1 number of port 2.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '302' WHERE port_no = 2"));
    FlexGrid* grid = Open(303);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 0, QStringLiteral("302"));
    grid->SetTextMatrix(1, 1, QStringLiteral("777"));  // no station has it
    grid->SetTextMatrix(2, 2, QStringLiteral("201"));
    EXPECT_FALSE(Save(303));
    EXPECT_TRUE(Told(Lang(23000).arg(2)));
    EXPECT_TRUE(TableRows(QStringLiteral("303")).isEmpty());
    grid->SetTextMatrix(2, 2, QString());
    ASSERT_TRUE(Save(303));
    EXPECT_EQ(TableRows(QStringLiteral("303")), QStringList{"2,-32768,-32768,-32768,-32768"});
}

// ---- 308, 309: destinations ---------------------------------------------------------------------

TEST_F(Mmc300StationsTest, DestinationsShowTheFixedChoicesAndStoreThem)
{
    Exec(QStringLiteral("INSERT INTO \"308\" VALUES (0, 2000)"));
    Exec(QStringLiteral("INSERT INTO \"308\" VALUES (1, 3)"));  // port 3: no tenant-1 number
    FlexGrid* grid = Open(308);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"201", Lang(10001)}));
    EXPECT_EQ(Cells(*grid, 2, 1, 2), (QStringList{"202", ""}));
    EXPECT_EQ(Cells(*grid, 3, 1, 2), (QStringList{"203", Lang(10000)}));
    ASSERT_TRUE(Save(308));
    EXPECT_EQ(Records(308, 1), (QStringList{"0,2000", "1,3"}));  // saved as loaded: no record added
    grid->SetTextMatrix(1, 2, QStringLiteral("203"));
    grid->SetTextMatrix(3, 2, Lang(10001));
    ASSERT_TRUE(Save(308));
    EXPECT_EQ(Records(308, 1), (QStringList{"0,2", "1,3", "2,2000"}));

    // 309 shows text 10001 for an unset destination; saved as loaded it writes nothing, and
    // the text typed stores 2000.
    Exec(QStringLiteral("INSERT INTO \"309\" VALUES (1, 0)"));
    grid = Open(309);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 2), Lang(10001));
    EXPECT_EQ(grid->TextMatrix(2, 2), "201");
    ASSERT_TRUE(Save(309));
    EXPECT_EQ(Records(309, 1), (QStringList{"1,0"}));
    grid->SetTextMatrix(2, 2, Lang(10001));
    ASSERT_TRUE(Save(309));
    EXPECT_EQ(Records(309, 1), (QStringList{"1,2000"}));
}

TEST_F(Mmc300StationsTest, DestinationsOfCountries5And18DefaultToTheOperatorPort)
{
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (200, 1, '250', NULL)"));
    for (int country : {5, 18}) {
        SCOPED_TRACE(country);
        Exec(QStringLiteral("DELETE FROM \"309\""));
        gCountryId = std::uint8_t(country);
        FlexGrid* grid = Open(309);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(1, 2), "250");
        ASSERT_TRUE(Save(309));
        EXPECT_TRUE(Records(309, 1).isEmpty());  // the default shown, saved as loaded: no record
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc300StationsTest, UnsetDestinationKeepsItsStoredValueAcrossSavesOfOtherRows)
{
    // A port without a record shows a default that is no unset value: text 10001 (stored as
    // 2000) on 309, the operator port's number in countries 5 and 18. A record holding the
    // unset destination shows "None" (text 10000), as the print does; a "None" picked and
    // saved stays unset when the sheet is saved again with other rows edited.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (200, 1, '250', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (4, 1, '204', NULL)"));
    const QString none = Lang(10000);
    struct Case {
        int mmc;
        int country;
        QString defaultShown;  // what a port without a record shows
    } cases[] = {
        {308, 0, Lang(10000)}, {309, 0, Lang(10001)}, {308, 5, "250"},
        {309, 5, "250"},       {308, 18, "250"},      {309, 18, "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mmc << " country " << c.country);
        gCountryId = std::uint8_t(c.country);
        Exec(QStringLiteral("DELETE FROM \"%1\"").arg(c.mmc));
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (0, 2)").arg(c.mmc));
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (1, NULL)").arg(c.mmc));
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (4, -32768)").arg(c.mmc));
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"201", "203"}));
        EXPECT_EQ(Cells(*grid, 2, 1, 2), (QStringList{"202", none}));
        EXPECT_EQ(Cells(*grid, 3, 1, 2), (QStringList{"203", c.defaultShown}));
        EXPECT_EQ(Cells(*grid, 4, 1, 2), (QStringList{"204", none}));
        // Saved as loaded, the records stay as stored, and the port without one gets none.
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(Records(c.mmc, 1), (QStringList{"0,2", "1,<null>", "4,-32768"}));
        grid->SetTextMatrix(1, 2, none);
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(Records(c.mmc, 1), (QStringList{"0,-32768", "1,<null>", "4,-32768"}));

        Load(c.mmc, 0);
        EXPECT_EQ(grid->TextMatrix(1, 2), none);
        grid->SetTextMatrix(3, 2, QStringLiteral("201"));
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(Records(c.mmc, 1), (QStringList{"0,-32768", "1,<null>", "2,0", "4,-32768"}));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 310, 312, 317-321: per-port settings -------------------------------------------------

TEST_F(Mmc300StationsTest, PortSettingsShowTheirUnsetValuesAndStoreWhatTheColumnHolds)
{
    Exec(QStringLiteral("INSERT INTO \"310\" VALUES (0, 255)"));
    Exec(QStringLiteral("INSERT INTO \"312\" VALUES (0, 2, 255, 7)"));
    Exec(QStringLiteral("INSERT INTO \"317\" VALUES (0, 1)"));
    Exec(QStringLiteral("INSERT INTO \"320\" VALUES (0, 0)"));
    struct Case {
        int mmc;
        QStringList shown;     // row of station 201, then of 202 (no record), from column 2
        const char* typed;     // into station 202's first value cell
        QStringList stored;    // records of ports 0 and 1, positions 0-1 (0-2 for 312)
    } cases[] = {
        {310, {"1", "1"}, "5", {"0,255", "1,4"}},  // station 201 saved as loaded
        // 312: the record of 201 saved as loaded; 202's new record stores what its row shows
        // (the emptied cell its unset code 1)
        {312, {"Choice B", "Choice A", "Choice A", "Choice A"}, "", {"0,2,255", "1,1,1"}},
        {317, {"On", "Off"}, "auto", {"0,1", "1,2"}},
        {320, {"1", ""}, "5", {"0,0", "1,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        const int last = grid->Cols() - 1;
        EXPECT_EQ(Cells(*grid, 1, 2, last) + Cells(*grid, 2, 2, last), c.shown);
        grid->SetTextMatrix(2, 2, QString::fromLatin1(c.typed));
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(Records(c.mmc, c.mmc == 312 ? 2 : 1).mid(0, 2), c.stored);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    // 320: an emptied cell stores 255 and shows empty; "0" is no number it holds.
    FlexGrid* grid = Open(320);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QString());
    grid->SetTextMatrix(2, 2, QStringLiteral("0"));
    EXPECT_FALSE(Save(320));
    EXPECT_TRUE(Told(Lang(2545).arg(QStringLiteral("0"), QStringLiteral("202"), QStringLiteral("Number"))));
    grid->SetTextMatrix(2, 2, QStringLiteral("255"));
    ASSERT_TRUE(Save(320));
    EXPECT_EQ(Records(320, 1).mid(0, 2), (QStringList{"0,255", "1,254"}));
    Load(320, 0);
    EXPECT_EQ(grid->TextMatrix(1, 2), "");
}

TEST_F(Mmc300StationsTest, ThirdChoiceOnKinds17And18)
{
    MakeSheetInfoWritable();
    gSystemKind = 17;
    AddOwnSheet({312, 1, 2, 5, 1}, 1, kStation, {QStringLiteral("item_english")});
    for (const auto& [id, text] : {std::pair{1, "A"}, {2, "B"}, {10, "Ten"}, {11, "Eleven"}})
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, value, country, \"System\", "
                                     "\"Version\") VALUES (312, ?, ?, 0, ?, ?, ?)"),
                      {id, QString::fromLatin1(text), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')),
                       QStringLiteral("0000099999")});
    Exec(QStringLiteral("INSERT INTO \"312\" VALUES (0, 2, 1, 1)"));
    FlexGrid* grid = Open(312);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 2, 4), (QStringList{"B", "A", "Eleven"}));
    EXPECT_EQ(Cells(*grid, 2, 2, 4), (QStringList{"A", "A", "Ten"}));
    grid->SetTextMatrix(1, 4, QString());
    grid->SetTextMatrix(2, 4, QStringLiteral("B"));  // an item, but not of the third choice
    EXPECT_FALSE(Save(312));
    grid->SetTextMatrix(2, 4, QStringLiteral("Eleven"));
    ASSERT_TRUE(Save(312));
    // 202's record is new: it stores what every cell of its row shows.
    EXPECT_EQ(Records(312, 3).mid(0, 2), (QStringList{"0,2,1,0", "1,1,1,1"}));
}

TEST_F(Mmc300StationsTest, EntriesAreARecordAPortAndColumnCutTo16Bytes)
{
    Exec(QStringLiteral("INSERT INTO \"321\" VALUES (0, 1, 'Second')"));
    Exec(QStringLiteral("INSERT INTO \"321\" VALUES (0, 0, '   ')"));
    FlexGrid* grid = Open(321);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 6);
    EXPECT_EQ(Cells(*grid, 2, 1, 5), (QStringList{"201", "", "Second", "", ""}));
    grid->SetTextMatrix(2, 4, QStringLiteral("  12345678901234567890 "));
    ASSERT_TRUE(Save(321));
    const QStringList rows = QueryRows(QStringLiteral("SELECT port_no, table_no, entry_text FROM \"321\" "
                                                      "WHERE port_no = 0 ORDER BY table_no"));
    // Only the edited cell writes: the blank text stays as stored, no record is added for a
    // cell left as loaded.
    EXPECT_EQ(rows, (QStringList{"0,0,   ", "0,1,Second", "0,2,1234567890123456"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"321\"")), 3);
}

}  // namespace
}  // namespace tlm::test

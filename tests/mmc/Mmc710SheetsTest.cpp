// The sheets of MMC 710-719, 7131 and 7141 opened as the tree opens them on a new file, on the
// small numbering plan of StationPlanFixture (ports 0-3: 201/301, 202/302, 203/-, -/304) with
// a few ports of other devices, edited and saved through the dispatchers, and loaded again.

#include "mmc/StationPlanFixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

namespace tlm::test {
namespace {

class Mmc710SheetsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        StationPlanFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({710, 711, 712, 713, 714, 715, 716, 717, 718, 719, 7131, 7141});
        // A station group pilot (kind 30: device 102 from port 672), a port of no device, and
        // the port the routes of country 18 start on.
        const QVariantList more[] = {{680, 102, "5680", "6680"}, {681, 255, "5681", QVariant()}, {713, 1, "5713", "6713"}};
        for (const QVariantList& row : more)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {row[0], row[1], row[2], row[3]});
        for (const char* table : {"710", "711", "712", "713", "714", "715", "716", "717", "718", "719", "7131", "7141"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    static QStringList Rows(const QString& sql) { return QueryRows(sql); }
};

// ---- 710 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, CodeTableSavesChangedRowsUnderTheirNumbersAndShowsTheSecondNumberByKind)
{
    Exec(QStringLiteral("INSERT INTO \"710\" VALUES (0, 0, 'A1', 3, 4), (2, 0, '255', 255, 255), (0, 1, 'OTHER', 1, 1)"));
    FlexGrid* grid = Open(710);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 3), (QStringList{"1", "A1", "3", "5"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"2", "", "", ""}));
    EXPECT_EQ(Cells(*grid, 3, 0, 3), (QStringList{"3", "255", "", ""}));

    // A code of 12 bytes keeps 10; the entries keep their numbers past the blank row 2.
    grid->SetTextMatrix(1, 1, QStringLiteral("123456789012"));
    ASSERT_TRUE(Save(710));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"710\" WHERE tenant_no = 0 ORDER BY entry_no")),
              (QStringList{"0,0,1234567890,3,4", "2,0,255,255,255"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"710\" WHERE tenant_no = 1")), QStringList{"0,1,OTHER,1,1"});

    // Kinds 17 and 18 store the second number as shown.
    gSystemKind = 18;
    Load(710, 0);
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("4"));
    grid->SetTextMatrix(1, 3, QStringLiteral("5"));
    ASSERT_TRUE(Save(710));
    EXPECT_EQ(Rows(QStringLiteral("SELECT value_4 FROM \"710\" WHERE tenant_no = 0 AND entry_no = 0")), QStringList{"5"});

    // All codes blank: one placeholder entry, which loads as an empty sheet.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(710));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"710\" WHERE tenant_no = 0")), QStringList{"0,0,<null>,255,255"});
    Load(710, 0);
    EXPECT_EQ(Cells(*grid, 1, 0, 3), (QStringList{"1", "", "", ""}));

    // A number its column can't hold is refused and nothing is written.
    grid->SetTextMatrix(1, 1, QStringLiteral("X"));
    grid->SetTextMatrix(1, 2, QStringLiteral("300"));
    EXPECT_FALSE(Save(710));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"710\" WHERE tenant_no = 0")), QStringList{"0,0,<null>,255,255"});
}

TEST_F(Mmc710SheetsTest, CodeTableEditsAChangedEntryInPlace)
{
    // Stored out of entry order, entry 2 twice (the sheet shows its first row).
    Exec(QStringLiteral("INSERT INTO \"710\" VALUES (2, 0, 'C', 1, 1), (0, 0, 'A', 1, 1), (2, 0, 'D', 1, 1)"));
    const QString rows = QStringLiteral("SELECT rowid, entry_no, text_2 FROM \"710\" ORDER BY rowid");
    const QStringList stored = Rows(rows);
    FlexGrid* grid = Open(710);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("C"));

    // A changed entry keeps its record and its place; the others are not touched.
    grid->SetTextMatrix(1, 1, QStringLiteral("B"));
    ASSERT_TRUE(Save(710));
    EXPECT_EQ(Rows(rows), (QStringList{stored[0], stored[1].chopped(1) + QLatin1Char('B'), stored[2]}));

    // Entry 2 changed: its first row is edited and its second goes.
    grid->SetTextMatrix(3, 1, QStringLiteral("E"));
    ASSERT_TRUE(Save(710));
    EXPECT_EQ(Rows(rows), (QStringList{stored[0].chopped(1) + QLatin1Char('E'), stored[1].chopped(1) + QLatin1Char('B')}));
}

// ---- 711 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, TimeTableOfCountryFiveStartsWithTwoTimesAndAStoredRowWins)
{
    gCountryId = 5;
    FlexGrid* grid = Open(711);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->FixedRows(), 2);
    ASSERT_EQ(grid->Rows() - grid->FixedRows(), 7);
    EXPECT_EQ(Cells(*grid, 2, 1, 12), (QStringList{"0", "0", "1", "23", "59", "1", "", "", "", "", "", ""}));
    // Unchanged: the times shown are not written.
    ASSERT_TRUE(Save(711));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"711\"")), 0);

    // Only the changed slots are written: one saved blank stays blank; a setting shown as 3
    // is stored as 2, its blank times as unset.
    grid->SetTextMatrix(2, 1, QString());
    grid->SetTextMatrix(2, 2, QString());
    grid->SetTextMatrix(2, 3, QString());
    grid->SetTextMatrix(3, 9, QStringLiteral("3"));
    ASSERT_TRUE(Save(711));
    Load(711, 0);
    EXPECT_EQ(Cells(*grid, 2, 1, 6), (QStringList{"", "", "", "23", "59", "1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"711\" ORDER BY week_no, time_no")),
              (QStringList{"0,0,0,255,255,255", "0,1,2,255,255,2"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"711\" WHERE tenant_no = 1")), 0);

    // Another country: a tenant without rows is blank, and saved unchanged gets none.
    gCountryId = 0;
    Load(711, 1);
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    ASSERT_TRUE(Save(711, 1));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"711\" WHERE tenant_no = 1")), 0);
}

// ---- 712 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, RoutePageSavesItsChangedClassesAndKeepsAPortTheTenantCannotShow)
{
    // Zone 0: class 0 to port 0 (201), class 1 to port 3 (no tenant-1 number), setting 2.
    Exec(QStringLiteral("INSERT INTO \"712\" VALUES (0, 1, 0, 0, 0, 0), (0, 1, 0, 1, 3, 2), (0, 2, 0, 0, 1, 1)"));
    FlexGrid* grid = Open(712);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->FixedRows(), 3);
    Load(712, 0, 1);
    EXPECT_EQ(Cells(*grid, 3, 0, 4), (QStringList{"1", "201", "1", "", "3"}));
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("4"));

    // Unchanged: the two rows stay as they were, and no class is added.
    ASSERT_TRUE(Save(712, 0, 1));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"712\" WHERE tenant_no = 0 AND route_no = 1")), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port, class_setting FROM \"712\" WHERE route_no = 1 AND zone_no = 0 "
                                  "AND lcr_class < 3 ORDER BY lcr_class")),
              (QStringList{"0,0", "3,2"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"712\" WHERE route_no = 2")), QStringList{"0,2,0,0,1,1"});

    // A number typed is its port in the tenant; one no port has is stored as none.
    grid->SetTextMatrix(4, 5, QStringLiteral("202"));
    grid->SetTextMatrix(4, 6, QStringLiteral("3"));
    grid->SetTextMatrix(5, 1, QStringLiteral("999"));
    ASSERT_TRUE(Save(712, 0, 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port, class_setting FROM \"712\" WHERE route_no = 1 AND zone_no = 1 "
                                  "AND lcr_class = 2")),
              QStringList{"1,2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port FROM \"712\" WHERE route_no = 1 AND zone_no = 2 AND lcr_class = 0")),
              QStringList{"-32768"});
}

TEST_F(Mmc710SheetsTest, FirstRouteOfCountryEighteenStartsOnItsPort)
{
    gCountryId = 18;
    FlexGrid* grid = Open(712);
    ASSERT_TRUE(grid);
    // Tenant 2 shows the port's tenant-2 number, setting 1, in every class.
    Load(712, 1, 0);
    for (int c = 1; c <= 16; c += 2)
        EXPECT_EQ(Cells(*grid, 3, c, c + 1), (QStringList{"6713", "1"}));
    // Saved unchanged, the page gets no rows; a class whose setting is changed is written
    // with the port it shows.
    ASSERT_TRUE(Save(712, 1, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"712\" WHERE tenant_no = 1")), 0);
    grid->SetTextMatrix(3, 2, QStringLiteral("2"));
    ASSERT_TRUE(Save(712, 1, 0));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"712\" WHERE tenant_no = 1")), QStringList{"1,0,0,0,713,1"});
    // Another route loads blank; a page saved blank loads blank.
    Load(712, 1, 1);
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    Load(712, 1, 0);
    for (int r = 3; r < grid->Rows(); ++r)
        for (int c = 1; c <= 16; ++c)
            grid->SetTextMatrix(r, c, QString());
    ASSERT_TRUE(Save(712, 1, 0));
    Load(712, 1, 0);
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
}

// ---- 713, 7131 -------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, EntryListsSaveTheirChangedRowsInTheirOwnTable)
{
    struct Case {
        int mmc;
        int country;
        QString other;
        QString stored;
    };
    const QString text20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const Case cases[] = {{713, 0, QStringLiteral("7131"), QStringLiteral("0,0,7,ABCDEFGHIJKLMN,")},
                          {7131, 13, QStringLiteral("713"), QStringLiteral("0,0,7,ABCDEFGHIJKLMNOPQRST,")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        gCountryId = c.country;
        Exec(QStringLiteral("DELETE FROM \"%1\"").arg(c.mmc));
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 0, 255, 'X', '255')").arg(c.mmc));
        const QStringList other = TableRows(c.other);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"2", "", "X", ""}));
        grid->SetTextMatrix(1, 1, QStringLiteral("7"));
        grid->SetTextMatrix(1, 2, text20);
        ASSERT_TRUE(Save(c.mmc));
        // Only the changed row is written; the stored one keeps its values.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(c.mmc)), 2);
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"%1\" WHERE entry_no = 0").arg(c.mmc)), QStringList{c.stored});
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"%1\" WHERE entry_no = 1").arg(c.mmc)), QStringList{"1,0,255,X,255"});
        EXPECT_EQ(TableRows(c.other), other);
        CloseAllSheets();
    }
}

// ---- 714 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, DidDestinationsStoreTheirTypeAndLoadBack)
{
    FlexGrid* grid = Open(714);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 22);
    grid->SetTextMatrix(1, 1, QStringLiteral("100"));
    const QString texts[] = {"5680", "12", "B", "5681", "201", "D"};
    for (int j = 1; j <= 6; ++j)
        grid->SetTextMatrix(1, 2 * j + 1, texts[j - 1]);
    grid->SetTextMatrix(1, 16, GetLangText(10001));
    grid->SetTextMatrix(1, 15, QStringLiteral("B"));
    grid->SetTextMatrix(2, 1, QStringLiteral("200"));
    grid->SetTextMatrix(2, 16, GetLangText(10000));
    grid->SetTextMatrix(3, 1, QStringLiteral("300"));
    grid->SetTextMatrix(3, 16, QStringLiteral("202"));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(Rows(QStringLiteral("SELECT entry_no, option_2, incom_digit, dest_port, dest_value_1, dest_value_2, "
                                  "dest_value_3, dest_value_4, dest_value_5, dest_value_6, dest_type_1, dest_type_2, "
                                  "dest_type_3, dest_type_4, dest_type_5, dest_type_6, option_17, option_19, priority "
                                  "FROM \"714\" ORDER BY entry_no")),
              (QStringList{"0,0,100,2000,8,4863,-32768,-32768,0,-32768,2,14,4,0,1,8,2,255,255",
                           "1,0,200,-32768,-32768,-32768,-32768,-32768,-32768,-32768,0,0,0,0,0,0,0,255,255",
                           "2,0,300,1,-32768,-32768,-32768,-32768,-32768,-32768,0,0,0,0,0,0,0,255,255"}));
    Load(714, 0);
    EXPECT_EQ(Cells(*grid, 1, 1, 17),
              (QStringList{"100", "Group", "5680", "Digits", "12", "B", "B", "", "", "Station", "201", "D", "D", "",
                           "B", GetLangText(10001), "0"}));
    EXPECT_EQ(Cells(*grid, 2, 15, 21), (QStringList{"Normal", "", "0", "", "Not Set", "Not Set", "Not Set"}));
    EXPECT_EQ(grid->TextMatrix(3, 16), QStringLiteral("202"));
    EXPECT_EQ(grid->ColWidth(2), 0);

    // Unchanged: as loaded.
    const QStringList before = TableRows(QStringLiteral("714"));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(TableRows(QStringLiteral("714")), before);

    // Digits of five that are no number, and a choice that is no item text, are refused.
    grid->SetTextMatrix(2, 3, QStringLiteral("12345"));
    EXPECT_FALSE(Save(714));
    grid->SetTextMatrix(2, 3, QString());
    grid->SetTextMatrix(2, 15, QStringLiteral("Sometimes"));
    EXPECT_FALSE(Save(714));
    EXPECT_EQ(TableRows(QStringLiteral("714")), before);
}

TEST_F(Mmc710SheetsTest, DidEntryOfAPortWithoutNumberInTheTenantKeepsItAndVersionsGateTheLastColumns)
{
    // Entry 0 of tenant 1: port destination and destination 1 on port 3 (tenant 2 only).
    Exec(QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 255, '55', 3, 3, -32768, -32768, -32768, -32768, -32768, "
                        "1, 0, 0, 0, 0, 0, 255, 'NAME', 150, 1, 255, 2)"));
    FlexGrid* grid = Open(714);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 1, 3), (QStringList{"55", "Station", ""}));
    EXPECT_EQ(Cells(*grid, 1, 14, 21), (QStringList{"NAME", "", "", "0", "", "1", "Not Set", "2"}));
    // Unchanged: as stored, the unset option and the option the sheet can't show included.
    const QStringList before = TableRows(QStringLiteral("714"));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(TableRows(QStringLiteral("714")), before);
    // A changed name leaves the port the tenant can't show as it is.
    grid->SetTextMatrix(1, 14, QStringLiteral("OTHER"));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(TableRows(QStringLiteral("714")),
              QStringList{"0,0,255,55,3,3,-32768,-32768,-32768,-32768,-32768,1,0,0,0,0,0,255,OTHER,150,1,255,2"});

    // Version 2.05: the option column is hidden and not written, nor the last three: a
    // changed row keeps what they hold.
    gDbVersion = 205;
    Exec(QStringLiteral("UPDATE \"714\" SET option_19 = 7, priority = 9"));
    Load(714, 0);
    EXPECT_EQ(grid->ColWidth(18), 0);
    grid->SetTextMatrix(1, 14, QStringLiteral("NAME"));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(Rows(QStringLiteral("SELECT option_19, priority, did_name FROM \"714\"")), QStringList{"7,9,NAME"});
}

// Priority, DGP Tone and SLT Cadence offer "Not Set" beside the numbers typed into them: a
// number typed is kept and stored, "Not Set" stores 255, a text that is neither is refused.
TEST_F(Mmc710SheetsTest, DidLastColumnsTakeATypedNumberBesideNotSet)
{
    Exec(QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 255, '55', -32768, -32768, -32768, -32768, -32768, -32768, "
                        "-32768, 0, 0, 0, 0, 0, 0, 255, 'NAME', 150, 255, 255, 255)"));
    const struct {
        int col;
        const char* typed;
        const char* shown;   // after the edit
        const char* stored;  // priority, dgp tone, slt cadence after the save
    } cases[] = {
        {19, "3", "3", "3,255,255"},
        {20, "12", "12", "3,12,255"},
        {19, "Not Set", "Not Set", "255,12,255"},
        {21, "x1", "Not Set", "255,12,255"},  // refused: the cell keeps what it showed
    };
    FlexGrid* grid = Open(714);
    ASSERT_TRUE(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(*grid, 1, c.col, QLatin1String(c.typed));
        EXPECT_EQ(grid->TextMatrix(1, c.col), QLatin1String(c.shown));
        ASSERT_TRUE(Save(714));
        EXPECT_EQ(Rows(QStringLiteral("SELECT priority, dgp_tone, slt_cadence FROM \"714\"")),
                  QStringList{QLatin1String(c.stored)});
    }
}

TEST_F(Mmc710SheetsTest, DidPortDestinationClearedOverTheSpecialDestinationStoresNone)
{
    // Port 2000 is never hidden: it shows as text 10001, and a cell emptied over it (or set
    // to text 10000) stores no destination; an unchanged save keeps it.
    const QString row = QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 0, '55', 2000, -32768, -32768, -32768, -32768, "
                                       "-32768, -32768, 0, 0, 0, 0, 0, 0, 0, NULL, 255, 255, 255, 255)");
    for (const QString& typed : {QString(), GetLangText(10000)}) {
        SCOPED_TRACE(typed.toStdString());
        Exec(QStringLiteral("DELETE FROM \"714\""));
        Exec(row);
        FlexGrid* grid = Open(714);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(1, 16), GetLangText(10001));
        ASSERT_TRUE(Save(714));
        EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port FROM \"714\"")), QStringList{"2000"});
        grid->SetTextMatrix(1, 16, typed);
        ASSERT_TRUE(Save(714));
        EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port FROM \"714\"")), QStringList{"-32768"});
        Load(714, 0);
        EXPECT_EQ(grid->TextMatrix(1, 16), QString());
        CloseAllSheets();
    }
}

TEST_F(Mmc710SheetsTest, DidColumnsOfALaterDataVersionAreHiddenAndKeptBeforeIt)
{
    // Column 18 holds option_19 from 2.06, columns 19-21 priority, DGP tone and SLT cadence
    // from 2.20; before that they are hidden, not filled, and a changed row keeps what the
    // table holds there.
    struct Case {
        int version;
        bool option19;
        bool lastThree;
    };
    for (const Case& c : {Case{205, false, false}, Case{206, true, false}, Case{219, true, false}, Case{220, true, true}}) {
        SCOPED_TRACE(c.version);
        gDbVersion = c.version;
        Exec(QStringLiteral("DELETE FROM \"714\""));
        Exec(QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 0, '55', -32768, -32768, -32768, -32768, -32768, -32768, "
                            "-32768, 0, 0, 0, 0, 0, 0, 0, 'NAME', 7, 9, 8, 255)"));
        FlexGrid* grid = Open(714);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->ColWidth(18) != 0, c.option19);
        for (int col = 19; col <= 21; ++col)
            EXPECT_EQ(grid->ColWidth(col) != 0, c.lastThree) << col;
        const QStringList lastThree = c.lastThree ? QStringList{"9", "8", "Not Set"} : QStringList{"", "", ""};
        EXPECT_EQ(Cells(*grid, 1, 19, 21), lastThree);
        grid->SetTextMatrix(1, 14, QStringLiteral("OTHER"));
        ASSERT_TRUE(Save(714));
        EXPECT_EQ(Rows(QStringLiteral("SELECT did_name, option_19, priority, dgp_tone, slt_cadence FROM \"714\"")),
                  QStringList{"OTHER,7,9,8,255"});
        CloseAllSheets();
    }
}

// ---- 7141 ---------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, KindEighteenDidRingsAreTenantOneNumbersOnBothTenants)
{
    gSystemKind = 18;
    FlexGrid* grid = Open(7141);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 7);
    grid->SetTextMatrix(2, 1, QStringLiteral("77"));
    grid->SetTextMatrix(2, 2, QStringLiteral("B"));
    grid->SetTextMatrix(2, 3, QStringLiteral("202"));
    grid->SetTextMatrix(3, 4, QStringLiteral("NO DIGITS"));
    // The entry keeps the number of its row; a row without digits stores nothing.
    ASSERT_TRUE(Save(7141, 1));
    EXPECT_EQ(TableRows(QStringLiteral("7141")), QStringList{"1,1,0,77,137,1,0,"});
    Load(7141, 1);
    EXPECT_EQ(Cells(*grid, 2, 0, 6), (QStringList{"2", "77", "B", "202", "", "None", "0"}));
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());

    // A stored 255 in the number shows as it stands; the last digits cleared: the
    // placeholder.
    Exec(QStringLiteral("UPDATE \"7141\" SET option_2 = 255, option_6 = 255"));
    Load(7141, 1);
    EXPECT_EQ(Cells(*grid, 2, 5, 6), (QStringList{"None", "255"}));
    grid->SetTextMatrix(2, 1, QString());
    ASSERT_TRUE(Save(7141, 1));
    EXPECT_EQ(TableRows(QStringLiteral("7141")), QStringList{"0,1,0,<null>,-32768,-32768,0,<null>"});
}

TEST_F(Mmc710SheetsTest, KindEighteenDidShowsDamagedValuesWithinTheirColumnsAndKeepsThemWhenLeft)
{
    gSystemKind = 18;
    // A number beyond its byte, digits and a name past their widths with control characters.
    Exec(QStringLiteral("INSERT INTO \"7141\" VALUES (0, 1, 300, '12\t4567890123456789', 137, -32768, 0, 'NAME\nLONGER THAN ELEVEN')"));
    FlexGrid* grid = Open(7141);
    ASSERT_TRUE(grid);
    Load(7141, 1);
    EXPECT_EQ(Cells(*grid, 1, 1, 6), (QStringList{"12 4567890123456", "B", "", "NAME LONGER", "None", "0"}));

    // A save that changes only the second ring keeps the values the row was loaded with.
    grid->SetTextMatrix(1, 3, QStringLiteral("202"));
    ASSERT_TRUE(Save(7141, 1));
    EXPECT_EQ(TableRows(QStringLiteral("7141")),
              QStringList{"0,1,300,12\t4567890123456789,137,1,0,NAME\nLONGER THAN ELEVEN"});
}

// ---- 715, 717, 719 -----------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, MessagesShowTheirDefaultsUntilChangedAndCutToSixteenBytes)
{
    FlexGrid* grid = Open(715);
    ASSERT_TRUE(grid);
    const QString first = grid->TextMatrix(1, 1);
    EXPECT_FALSE(first.isEmpty());
    grid->SetTextMatrix(1, 1, QString());
    grid->SetTextMatrix(2, 1, QStringLiteral("12345678901234567"));
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (1, 0, 'OTHER')"));
    ASSERT_TRUE(Save(715));
    // Only the changed messages get rows; the others keep showing their defaults.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"715\" WHERE tenant_no = 0")), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT msg_text FROM \"715\" WHERE tenant_no = 0 AND msg_no < 2 ORDER BY msg_no")),
              (QStringList{"", "1234567890123456"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"715\" WHERE tenant_no = 1")), QStringList{"1,0,OTHER"});
    Load(715, 0);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
}

TEST_F(Mmc710SheetsTest, SingleRecordHidesItsThirdValueOutsideCountryZeroFrom304)
{
    struct Case {
        int country;
        int version;
        bool shown;
    };
    for (const Case& c : {Case{3, 305, false}, Case{0, 303, false}, Case{0, 304, true}}) {
        SCOPED_TRACE(c.country * 1000 + c.version);
        gCountryId = c.country;
        gDbVersion = c.version;
        Exec(QStringLiteral("DELETE FROM \"717\""));
        Exec(QStringLiteral("INSERT INTO \"717\" VALUES (1, NULL, 3)"));
        FlexGrid* grid = Open(717);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->RowHeight(3) != 0, c.shown);
        EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1) + Cells(*grid, 3, 1, 1), (QStringList{"1", "", "3"}));
        grid->SetTextMatrix(2, 1, QStringLiteral(" 7 "));
        ASSERT_TRUE(Save(717));
        EXPECT_EQ(TableRows(QStringLiteral("717")), QStringList{"1,7,3"});
        CloseAllSheets();
    }
}

TEST_F(Mmc710SheetsTest, NumberedTextsSaveTheirChangedRowsTrimmedAndKeepTheirSpareColumn)
{
    Exec(QStringLiteral("INSERT INTO \"719\" VALUES (0, 9, 'FIRST'), (200, 1, 'PAST THE SHEET')"));
    FlexGrid* grid = Open(719);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 1), (QStringList{"1", "FIRST"}));
    grid->SetTextMatrix(2, 1, QStringLiteral("  SECOND  "));
    ASSERT_TRUE(Save(719));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"719\" ORDER BY text_no")),
              (QStringList{"0,9,FIRST", "1,<null>,SECOND", "200,1,PAST THE SHEET"}));
}

// ---- 716 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, PinPagesLayThemselvesOutAndSaveTheirChangedRows)
{
    FlexGrid* grid = Open(716);
    ASSERT_TRUE(grid);
    // Page 0: no row shows item 10; blank stores 255.
    EXPECT_EQ(Cells(*grid, 1, 0, 1), (QStringList{"CCC Option", "Disable"}));
    grid->SetTextMatrix(1, 1, QStringLiteral("Enable"));
    ASSERT_TRUE(Save(716, 0, 0));
    EXPECT_EQ(TableRows(QStringLiteral("716")), QStringList{"0,0,-32768,1,<null>,255"});
    // A text that is no item text is refused; the table stays as it was.
    grid->SetTextMatrix(1, 1, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(716, 0, 0));
    EXPECT_EQ(TableRows(QStringLiteral("716")), QStringList{"0,0,-32768,1,<null>,255"});

    // Page 1: sixteen rows whatever they hold; "None" stores 0, blank 255; only the
    // changed rows are written.
    Load(716, 0, 1);
    ASSERT_EQ(grid->Rows(), 17);
    EXPECT_EQ(Cells(*grid, 1, 0, 2), (QStringList{"1", "", "None"}));
    grid->SetTextMatrix(1, 1, QStringLiteral("1234"));
    grid->SetTextMatrix(1, 2, QStringLiteral("Use"));
    grid->SetTextMatrix(2, 2, QString());
    ASSERT_TRUE(Save(716, 0, 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT entry_data, code_text, use_pin FROM \"716\" WHERE item_no = 1 ORDER BY entry_data")),
              (QStringList{"0,1234,1", "1,<null>,255"}));

    // Page 3: the tenant's stations in number order; PIN 5 stores 4, blank 255; a row of a
    // port the page doesn't list stays.
    Exec(QStringLiteral("INSERT INTO \"716\" VALUES (0, 3, 0, 2, NULL, 255), (0, 3, 3, 6, NULL, 255)"));
    Load(716, 0, 3);
    ASSERT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->ColWidth(0), 0);
    QStringList stations;
    for (int r = 1; r < grid->Rows(); ++r)
        stations << grid->TextMatrix(r, 1);
    EXPECT_EQ(stations.mid(0, 3), (QStringList{"201", "202", "203"}));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("3"));
    const QStringList before = TableRows(QStringLiteral("716"));
    ASSERT_TRUE(Save(716, 0, 3));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, entry_data FROM \"716\" WHERE item_no = 3 AND port_no IN (0, 3) "
                                  "ORDER BY port_no")),
              (QStringList{"0,2", "3,6"}));
    grid->SetTextMatrix(1, 2, QString());
    grid->SetTextMatrix(2, 2, QStringLiteral("5"));
    ASSERT_TRUE(Save(716, 0, 3));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, entry_data FROM \"716\" WHERE item_no = 3 AND port_no IN (0, 1, 3) "
                                  "ORDER BY port_no")),
              (QStringList{"0,255", "1,4", "3,6"}));
    Load(716, 0, 3);
    EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"201", ""}));

    // A tenant without listed stations: no row, and a save keeps the page's rows.
    const QStringList rows = TableRows(QStringLiteral("716"));
    Exec(QStringLiteral("DELETE FROM \"724\""));
    Load(716, 0, 3);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    ASSERT_TRUE(Save(716, 0, 3));
    EXPECT_EQ(TableRows(QStringLiteral("716")), rows);
}

TEST_F(Mmc710SheetsTest, CodedCellsRefuseATextThatIsNoItemOfTheirColumn)
{
    // A text the column's list does not offer is refused, naming the cell, and nothing is
    // written: a typo, an item of another column (a Use-PIN choice as the option, an option as
    // a Use-PIN choice) or the unset text of the DID's last columns as its choice.
    Exec(QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 0, '55', -32768, -32768, -32768, -32768, -32768, -32768, "
                        "-32768, 0, 0, 0, 0, 0, 0, 0, NULL, 255, 255, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"716\" VALUES (0, 0, -32768, 1, NULL, 255), (0, 1, -32768, 0, '11', 1)"));
    struct Case {
        int mmc;
        int group;
        int col;
        QString typed;
    };
    const Case cases[] = {
        {716, 0, 1, QStringLiteral("Enabled")}, {716, 0, 1, QStringLiteral("Use")},
        {716, 0, 1, QStringLiteral("Verify")},  {716, 1, 2, QStringLiteral("Maybe")},
        {716, 1, 2, QStringLiteral("Enable")},  {714, 0, 15, QStringLiteral("Not Set")},
    };
    const QStringList did = TableRows(QStringLiteral("714"));
    const QStringList pins = TableRows(QStringLiteral("716"));
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.mmc) + QLatin1Char('/') + c.typed).toStdString());
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        Load(c.mmc, 0, c.group);
        grid->SetTextMatrix(1, c.col, c.typed);
        const qsizetype shown = Boxes().size();
        EXPECT_FALSE(Save(c.mmc, 0, c.group));
        EXPECT_GT(Boxes().size(), shown);
        EXPECT_EQ(TableRows(QStringLiteral("714")), did);
        EXPECT_EQ(TableRows(QStringLiteral("716")), pins);
        CloseAllSheets();
    }
}

TEST_F(Mmc710SheetsTest, CodesNearTheIntegerLimitShowNoItemAndAreKept)
{
    // A stored code whose item id would pass the integer limit shows no item text, and an
    // unchanged save keeps it.
    Exec(QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 0, '55', -32768, -32768, -32768, -32768, -32768, -32768, "
                        "-32768, 0, 0, 0, 0, 0, 0, 2147483647, NULL, 255, 255, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"716\" VALUES (0, 0, -32768, 2147483647, NULL, 255), "
                        "(0, 1, -32768, 0, '11', 2147483647)"));
    struct Case {
        int mmc;
        int group;
        int col;
    };
    const QStringList did = TableRows(QStringLiteral("714"));
    const QStringList pins = TableRows(QStringLiteral("716"));
    for (const Case& c : {Case{714, 0, 15}, Case{716, 0, 1}, Case{716, 1, 2}}) {
        SCOPED_TRACE(c.mmc * 10 + c.group);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        Load(c.mmc, 0, c.group);
        EXPECT_EQ(grid->TextMatrix(1, c.col), QString());
        ASSERT_TRUE(Save(c.mmc, 0, c.group));
        EXPECT_EQ(TableRows(QStringLiteral("714")), did);
        EXPECT_EQ(TableRows(QStringLiteral("716")), pins);
        CloseAllSheets();
    }
}

// ---- 718 ----------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, StationCodesKeepAPortTheTenantCannotShow)
{
    Exec(QStringLiteral("INSERT INTO \"718\" VALUES (0, 3, 'AB', 0), (1, 1, NULL, 0)"));
    FlexGrid* grid = Open(718);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 2), (QStringList{"1", "", "AB"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 2), (QStringList{"2", "202", ""}));
    // Unchanged: as stored, and no row added.
    ASSERT_TRUE(Save(718));
    EXPECT_EQ(TableRows(QStringLiteral("718")), (QStringList{"0,3,AB,0", "1,1,<null>,0"}));
    // Tenant 2 shows its own numbers; a number no port has is stored as none.
    Load(718, 1);
    grid->SetTextMatrix(1, 1, QStringLiteral("302"));
    grid->SetTextMatrix(2, 1, QStringLiteral("999"));
    ASSERT_TRUE(Save(718, 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT value_1 FROM \"718\" WHERE tenant_no = 1 AND entry_no < 2 ORDER BY entry_no")),
              (QStringList{"1", "-32768"}));
}

// ---- Typing ------------------------------------------------------------------------------------

TEST_F(Mmc710SheetsTest, CellsTakeTheirKeysAndLengthsWhileTyped)
{
    struct Case {
        int mmc;
        int row;
        int col;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {710, 1, 1, QStringLiteral("12345678901*"), QStringLiteral("1234567890")},
        {711, 2, 1, QStringLiteral("1A2"), QStringLiteral("12")},
        {713, 1, 2, QStringLiteral("ABCDEFGHIJKLMNOPQ"), QStringLiteral("ABCDEFGHIJKLMN")},
        {715, 1, 1, QStringLiteral("HELLO THERE WORLD"), QStringLiteral("HELLO THERE WORL")},
        {719, 1, 1, QStringLiteral("T1"), QStringLiteral("T1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        TypeInto(*grid, c.row, c.col, c.typed);
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), c.kept);
        CloseAllSheets();
    }

    // A DID destination typed as "b" reads "B", and its hidden type column follows.
    FlexGrid* grid = Open(714);
    ASSERT_TRUE(grid);
    TypeInto(*grid, 1, 1, QStringLiteral("55"));
    TypeInto(*grid, 1, 5, QStringLiteral("b"));
    EXPECT_EQ(Cells(*grid, 1, 4, 5), (QStringList{"B", "B"}));
    ASSERT_TRUE(Save(714));
    EXPECT_EQ(Rows(QStringLiteral("SELECT dest_value_2, dest_type_2 FROM \"714\"")), QStringList{"-32768,4"});
}

}  // namespace
}  // namespace tlm::test

// The sheets of MMC 730-737 and 7361 opened as the tree opens them on a new file (system
// kind 30, the installed layouts, items and rules), edited and saved through the
// dispatchers, and loaded again; and the preview pages of the sheets as they were loaded.
//
// The numbering plan of every test: port 10 numbered 210/310, port 20 only 320 in tenant
// 2, port 30 230/330 (stations); port 677 (the pilot of station group 5) 5001 in tenant 1;
// ports 64-71 the ports of a card of type 5 at cabinet 0, slot 3, of which 70 is 202 and
// 71 (its port 7) 201 in tenant 1.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

namespace tlm::test {
namespace {

class Mmc730SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        gCountryId = 0;  // the main window starts with country 1
        TreeOf({730, 731, 732, 733, 734, 735, 736, 7361, 737});
        for (const char* table : {"724", "999", "9991", "601", "730", "731", "732", "733", "734", "735", "736", "7361", "737"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        const QVariantList plan[] = {{10, 1, "210", "310"}, {20, 1, QVariant(), "320"}, {30, 1, "230", "330"},
                                     {677, 102, "5001", QVariant()}, {70, 17, "202", QVariant()},
                                     {71, 17, "201", QVariant()}};
        for (const QVariantList& row : plan)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), row);
        Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 5)"));
        for (int position = 0; position < 8; ++position)
            Exec(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 17, 0, 3, ?)"), {64 + position, position});
    }



    static QString Device(const char* table, int port)
    {
        return gCustomerDb.Scalar(QStringLiteral("SELECT device FROM \"%1\" WHERE port_no = ?").arg(QLatin1String(table)), {port})
            .toString();
    }
};

TEST_F(Mmc730SheetsTest, DigitEntriesStayAtTheirRows)
{
    Exec(QStringLiteral("INSERT INTO \"730\" VALUES (0, 1, '999', 4)"));
    FlexGrid* grid = Open(730);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 51);
    EXPECT_EQ(Row(*grid, 50), (QStringList{"50", "", ""}));

    // Rows 2 and 5 filled: entries 1 and 4 (a save writes only the rows changed, each at its
    // own entry); a number without digits is not stored; 12 characters keep 10.
    grid->SetTextMatrix(2, 1, QStringLiteral("123456789012"));
    grid->SetTextMatrix(2, 2, QStringLiteral("1"));
    grid->SetTextMatrix(3, 2, QStringLiteral("7"));
    grid->SetTextMatrix(5, 1, QStringLiteral(" *9 "));
    ASSERT_TRUE(Save(730));
    const QStringList filled{"1,0,1234567890,0", "4,0,*9,255", "0,1,999,4"};
    EXPECT_EQ(Rows("730", "tenant_no, entry_no"), filled);
    Load(730, 0);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "1234567890", "1"}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"3", "", ""}));
    EXPECT_EQ(Row(*grid, 5), (QStringList{"5", "*9", ""}));

    // A number the column can't hold is refused before any write.
    for (const char* number : {"0", "256", "x"}) {
        grid->SetTextMatrix(2, 2, QLatin1String(number));
        EXPECT_FALSE(Save(730)) << number;
        EXPECT_EQ(Rows("730", "tenant_no, entry_no"), filled);
    }
    grid->SetTextMatrix(2, 2, QStringLiteral("255"));
    ASSERT_TRUE(Save(730));
    EXPECT_EQ(Rows("730", "tenant_no, entry_no").first(), QStringLiteral("1,0,1234567890,254"));

    // Cleared digits leave their entries empty; the other tenant stays.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(730));
    EXPECT_EQ(Rows("730", "tenant_no, entry_no"), (QStringList{"1,0,<null>,255", "4,0,<null>,255", "0,1,999,4"}));
    Load(730, 0);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "", ""}));
}

TEST_F(Mmc730SheetsTest, DigitsTypedIntoAnEntryWithoutThemTakeTheNumberTheRowShows)
{
    // Entries 0 and 1 hold no digits (Null, blanks) but a number: the sheet shows neither.
    Exec(QStringLiteral("INSERT INTO \"730\" VALUES (0, 0, NULL, 4), (1, 0, '   ', 7)"));
    FlexGrid* grid = Open(730);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "", ""}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "", ""}));

    // Digits typed into row 1 store the blank number the row shows, not the hidden one;
    // row 2, left as loaded, keeps its entry as stored.
    grid->SetTextMatrix(1, 1, QStringLiteral("55"));
    ASSERT_TRUE(Save(730));
    EXPECT_EQ(Rows("730", "tenant_no, entry_no"), (QStringList{"0,0,55,255", "1,0,   ,7"}));
    Load(730, 0);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "55", ""}));
}

TEST_F(Mmc730SheetsTest, ListsOfferEveryItemOfTheirRange)
{
    Exec(QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, 'c0', 1, 10)"));
    Exec(QStringLiteral("INSERT INTO \"737\" VALUES (0, 3, 12, 12)"));
    struct Case {
        int mmc;
        int country;
        int col;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {732, 0, 2, 12, "Station", "Digits"},    // the kinds, items 1-14 that have a text
        {737, 0, 2, 25, "-6.0 db", "+6.0 db"},   // the gains, items 0-24
        {737, 0, 3, 25, "-6.0 db", "+6.0 db"},
        {737, 1, 2, 25, "1", "25"},              // numbered gains 1-25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc * 100 + c.col * 10 + c.country);
        gCountryId = c.country;
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        grid->UserMoveTo(1, c.col);
        grid->UserClick();
        grid->UserDblClick();
        ASSERT_TRUE(grid->IsEditing());
        QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
        offered.removeAll(QString());
        ASSERT_EQ(offered.size(), c.count) << qPrintable(grid->ComboList());
        EXPECT_EQ(offered.first(), QLatin1String(c.first));
        EXPECT_EQ(offered.last(), QLatin1String(c.last));
        grid->CancelEdit();
        CloseAllSheets();
    }
}

TEST_F(Mmc730SheetsTest, CardPositionsKeepWhatIsMarkedAndDropTheRest)
{
    Exec(QStringLiteral("INSERT INTO \"731\" VALUES (1, 2), (0, 255), (0, 3), (NULL, 1)"));
    FlexGrid* grid = Open(731);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "4", "AA", "Keep"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "3", "AA", "Keep"}));

    const QStringList all{"0,3", "0,255", "1,2", "<null>,1"};
    ASSERT_TRUE(Save(731));
    EXPECT_EQ(Rows("731", "cabinet_no IS NULL, cabinet_no, slot_no"), all);

    grid->SetTextMatrix(1, 3, QStringLiteral("Kep"));
    EXPECT_FALSE(Save(731));
    EXPECT_EQ(Rows("731", "cabinet_no IS NULL, cabinet_no, slot_no"), all);

    grid->SetTextMatrix(1, 3, QStringLiteral("Drop"));
    ASSERT_TRUE(Save(731));
    EXPECT_EQ(Rows("731", "cabinet_no IS NULL, cabinet_no, slot_no"), (QStringList{"0,255", "1,2", "<null>,1"}));
}

TEST_F(Mmc730SheetsTest, DestinationsShowAndStoreEveryKind)
{
    struct Case {
        int type;
        QVariant value;
        const char* kind;
        const char* shown;
        QVariant saved;  // what an unchanged save stores
    } cases[] = {
        {6, 0, "Plan", "P01", 0},
        {6, 8, "Plan", "P09", 8},
        {6, 9, "Plan", "P10", 9},
        {6, 11, "Plan", "P12", 11},
        {13, 50, "SPDBIN", "SPD50", 50},
        {14, 0x123F, "Digits", "123", 0x123F},
        {2, 5, "Station Group", "5001", 5},   // port 672 + 5
        {1, 10, "Station", "210", 10},
        {4, QVariant(), "B", "B", QVariant()},
        {7, -32768, "C", "C", -32768},  // left as loaded: stored as it was
        {8, QVariant(), "D", "D", QVariant()},
        {4, 10, "B", "210", 10},              // a letter kind with a port shows the port
        {1, 20, "Station", "", 20},           // a port without a number here stays
        {1, -32768, "Station", "", -32768},
    };
    int entry = 0;
    for (const Case& c : cases)
        Exec(QStringLiteral("INSERT INTO \"732\" VALUES (0, 2, ?, ?, ?, ?)"), {entry, QStringLiteral("c%1").arg(entry++), c.type, c.value});
    Exec(QStringLiteral("INSERT INTO \"732\" VALUES (1, 2, 0, 'x', 1, 10), (0, 3, 0, 'y', 1, 10)"));

    FlexGrid* grid = Open(732);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 101);
    Load(732, 0, 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(*grid, i + 1), (QStringList{QString::number(i + 1), QStringLiteral("c%1").arg(i), cases[i].kind, cases[i].shown}));
    }
    EXPECT_EQ(Row(*grid, 100), (QStringList{"100", "", "", ""}));
    Load(732, 1, 2);  // the second tenant shows its own numbers
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "x", "Station", "310"}));
    Load(732, 0, 2);

    ASSERT_TRUE(Save(732, 0, 2));
    QStringList expected;
    entry = 0;
    for (const Case& c : cases) {
        expected << QStringLiteral("0,2,%1,c%1,%2,%3").arg(entry++).arg(c.type).arg(c.saved.isValid() ? c.saved.toString()
                                                                                                 : QStringLiteral("<null>"));
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"732\" WHERE tenant_no = 0 AND table_no = 2 ORDER BY entry_no")), expected);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"732\" WHERE NOT (tenant_no = 0 AND table_no = 2) ORDER BY tenant_no")),
              (QStringList{"0,3,0,y,1,10", "1,2,0,x,1,10"}));
}

TEST_F(Mmc730SheetsTest, DestinationsTypedTakeTheirKindAndCodesCutToFourBytes)
{
    FlexGrid* grid = Open(732);
    ASSERT_TRUE(grid);
    const auto entry = [grid](int row, const char* code, const char* kind, const char* destination) {
        grid->SetTextMatrix(row, 1, QLatin1String(code));
        grid->SetTextMatrix(row, 2, QLatin1String(kind));
        grid->SetTextMatrix(row, 3, QLatin1String(destination));
    };
    grid->SetTextMatrix(1, 1, QStringLiteral("ABCDE"));
    TypeInto(*grid, 1, 3, QStringLiteral("b"));
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "ABCDE", "B", "B"}));
    grid->SetTextMatrix(2, 1, QStringLiteral("2"));
    TypeInto(*grid, 2, 3, QStringLiteral("p10"));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "2", "Plan", "P10"}));
    grid->SetTextMatrix(3, 1, QStringLiteral("3"));
    TypeInto(*grid, 3, 3, QStringLiteral("spd999"));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"3", "3", "SPDBIN", "SPD999"}));
    entry(4, "4", "Digits", "123");
    entry(6, "6", "Station Group", "5001");
    // Each entry at its own row.
    ASSERT_TRUE(Save(732, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"732\" ORDER BY entry_no")),
              (QStringList{"0,0,0,ABCD,4,<null>", "0,0,1,2,6,9", "0,0,2,3,13,999", "0,0,3,4,14,4671", "0,0,5,6,2,5"}));
    Load(732, 0, 0);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "ABCD", "B", "B"}));
    EXPECT_EQ(Row(*grid, 6), (QStringList{"6", "6", "Station Group", "5001"}));

    // Cells the kind can't store are refused before any write: a group below the base
    // port, a number no port has, digits that are no digits, a plan P00 or past the twelve
    // plans, a kind that is no item text, a letter under a kind not its own.
    const QStringList before = TableRows(QStringLiteral("732"));
    const char* refused[][2] = {{"Station Group", "210"}, {"Station", "999"}, {"Digits", "12345"}, {"Plan", "P00"},
                                {"Plan", "P13"},          {"Statoin", "210"}, {"Station", "B"},    {"B", "C"},
                                {"Plan", "D"}};
    for (const auto& [kind, destination] : refused) {
        entry(9, "9", kind, destination);
        EXPECT_FALSE(Save(732, 0, 0)) << kind << " " << destination;
        EXPECT_EQ(TableRows(QStringLiteral("732")), before);
    }

    // Cleared codes leave their entries empty; a row without an entry gets none.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(732, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_no, entry_code, dest_type, dest_value FROM \"732\" ORDER BY entry_no")),
              (QStringList{"0,<null>,0,-32768", "1,<null>,0,-32768", "2,<null>,0,-32768", "3,<null>,0,-32768",
                           "5,<null>,0,-32768"}));
}

TEST_F(Mmc730SheetsTest, DestinationKindsWithoutItemTextKeepTheirCodes)
{
    // Kinds 3 and 5 have no item text: the kind cell shows nothing. Whatever else of the row
    // changes, the kind stays as stored, and so does a destination left as loaded.
    struct Case {
        int col;  // -1: saved as loaded
        const char* typed;
        QStringList stored;
    } cases[] = {
        {-1, "", {"0,0,0,12,3,10", "0,0,1,13,5,-32768"}},
        {1, "99", {"0,0,0,99,3,10", "0,0,1,13,5,-32768"}},
        {3, "230", {"0,0,0,12,3,30", "0,0,1,13,5,-32768"}},
    };
    FlexGrid* grid = Open(732);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        Exec(QStringLiteral("DELETE FROM \"732\""));
        Exec(QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, '12', 3, 10), (0, 0, 1, '13', 5, -32768)"));
        Load(732, 0, 0);
        EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "12", "", "210"}));
        EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "13", "", ""}));
        if (c.col >= 0)
            grid->SetTextMatrix(1, c.col, QLatin1String(c.typed));
        ASSERT_TRUE(Save(732, 0, 0));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"732\" ORDER BY entry_no")), c.stored);
    }
}

TEST_F(Mmc730SheetsTest, PlanCellsTheSheetCannotShowKeepTheirValues)
{
    // Plan 1 (row 2): destination kind 3 (no item text) to port 10, choice 3 (item 23, no
    // text), -32768 in a number shown one higher (column 2) and in one shown as stored
    // (column 21). These cells show empty; a save of an edit elsewhere in the plan keeps them.
    QVariantList plan{0, 0};
    for (int position = 2; position <= 26; ++position) {
        switch (position) {
        case 3: case 22: plan << -32768; break;
        case 11: case 23: plan << 3; break;
        case 12: plan << 10; break;
        default: plan << 0; break;
        }
    }
    struct Case {
        int col;  // -1: saved as loaded
        const char* typed;
        const char* stored;  // positions 2, 3, 11, 12, 22, 23
    } cases[] = {
        {-1, "", "0,-32768,3,10,-32768,3"},
        {1, "5", "4,-32768,3,10,-32768,3"},
        {11, "230", "0,-32768,3,30,-32768,3"},  // the kind beside it left as loaded
    };
    FlexGrid* grid = Open(733);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        Exec(QStringLiteral("DELETE FROM \"733\""));
        Exec(QStringLiteral("INSERT INTO \"733\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             SqlParams(plan.begin(), plan.end()));
        Load(733, 0);
        EXPECT_EQ((QStringList{grid->TextMatrix(2, 1), grid->TextMatrix(2, 2), grid->TextMatrix(2, 10), grid->TextMatrix(2, 11),
                               grid->TextMatrix(2, 21), grid->TextMatrix(2, 22)}),
                  (QStringList{"1", "", "", "210", "", ""}));
        if (c.col >= 0)
            grid->SetTextMatrix(2, c.col, QLatin1String(c.typed));
        ASSERT_TRUE(Save(733));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_2, value_3, value_11, value_12, value_22, value_23 FROM \"733\"")),
                  QStringList{QLatin1String(c.stored)});
    }
}

TEST_F(Mmc730SheetsTest, GroupDestinationsOnAKindWithoutBasePort)
{
    // Kind 25 has no base port: a stored group shows no number and stays as stored; a group
    // typed there is refused, for it could not be shown again.
    gSystemKind = 25;
    Exec(QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, '1', 2, 5)"));
    QVariantList plan{0, 0};
    for (int position = 2; position <= 26; ++position)
        plan << (position == 11 ? 2 : (position == 12 ? 5 : 0));
    Exec(QStringLiteral("INSERT INTO \"733\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         SqlParams(plan.begin(), plan.end()));
    struct Case {
        int mmc;
        int row;
        int kindCol;
    } cases[] = {{732, 1, 2}, {733, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        const QString table = QString::number(c.mmc);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(c.row, c.kindCol), QStringLiteral("Station Group"));
        EXPECT_EQ(grid->TextMatrix(c.row, c.kindCol + 1), QString());
        grid->SetTextMatrix(c.row, 1, QStringLiteral("2"));  // an edit beside it keeps the group
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2 = 2 AND %3 = 5")
                            .arg(table, c.mmc == 732 ? "dest_type" : "value_11", c.mmc == 732 ? "dest_value" : "value_12")),
                  1);
        grid->SetTextMatrix(c.row, c.kindCol + 1, QStringLiteral("5001"));
        const QStringList saved = TableRows(table);
        EXPECT_FALSE(Save(c.mmc));
        EXPECT_EQ(TableRows(table), saved);
        CloseAllSheets();
    }
}

TEST_F(Mmc730SheetsTest, PlansLoadDefaultsAndStoreTheirRanges)
{
    FlexGrid* grid = Open(733);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 14);
    ASSERT_EQ(grid->Cols(), 26);
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(13, 0), QStringLiteral("12"));
    EXPECT_EQ(grid->TextMatrix(2, 22), QStringLiteral("Hang Up"));
    for (int c : {10, 13, 16, 19})
        EXPECT_EQ(grid->ColWidth(c), 0) << c;
    EXPECT_NE(grid->ColWidth(4), 0);

    // Unchanged: no plan row is added for the defaults shown.
    ASSERT_TRUE(Save(733));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"733\" WHERE tenant_no = 0")), 0);

    // Destinations of every kind, numbers one higher, numbers as stored.
    grid->SetTextMatrix(3, 1, QStringLiteral("12"));
    grid->SetTextMatrix(3, 2, QStringLiteral("64"));
    grid->SetTextMatrix(3, 10, QStringLiteral("Station Group"));
    grid->SetTextMatrix(3, 11, QStringLiteral("5001"));
    TypeInto(*grid, 3, 14, QStringLiteral("p5"));
    EXPECT_EQ(grid->TextMatrix(3, 13), QStringLiteral("Plan"));
    grid->SetTextMatrix(3, 16, QStringLiteral("Digits"));
    grid->SetTextMatrix(3, 17, QStringLiteral("123"));
    grid->SetTextMatrix(3, 19, QStringLiteral("Station"));
    grid->SetTextMatrix(3, 20, QStringLiteral("230"));
    grid->SetTextMatrix(3, 21, QStringLiteral("99"));
    grid->SetTextMatrix(3, 22, QString());
    grid->SetTextMatrix(3, 25, QString());
    ASSERT_TRUE(Save(733));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"733\" WHERE plan_no = 1")),
              QStringList{"0,1,11,63,255,255,255,255,255,2,255,2,5,255,6,4,255,14,4671,255,1,30,99,255,255,10,255"});
    Load(733, 0);
    EXPECT_EQ(grid->TextMatrix(3, 11), QStringLiteral("5001"));
    EXPECT_EQ(grid->TextMatrix(3, 14), QStringLiteral("P05"));
    EXPECT_EQ(grid->TextMatrix(3, 17), QStringLiteral("123"));
    EXPECT_EQ(grid->TextMatrix(3, 20), QStringLiteral("230"));
    EXPECT_EQ(grid->TextMatrix(3, 22), QStringLiteral("Hang Up"));  // unset: its default text
    EXPECT_EQ(grid->TextMatrix(3, 25), QString());

    // Numbers outside their column's range are refused before any write.
    const QStringList before = TableRows(QStringLiteral("733"));
    const std::pair<int, const char*> refused[] = {{1, "13"}, {1, "0"}, {2, "65"}, {21, "100"}, {23, "0"}, {22, "Hang"}};
    for (const auto& [col, text] : refused) {
        const QString old = grid->TextMatrix(4, col);
        grid->SetTextMatrix(4, col, QLatin1String(text));
        EXPECT_FALSE(Save(733)) << col << " " << text;
        EXPECT_EQ(TableRows(QStringLiteral("733")), before);
        grid->SetTextMatrix(4, col, old);
    }

    // The other tenant is untouched; on kind 17 the headers change and columns 4-7 hide.
    Exec(QStringLiteral("INSERT INTO \"733\" (tenant_no, plan_no, value_2) VALUES (1, 0, 7)"));
    ASSERT_TRUE(Save(733));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"733\" WHERE tenant_no = 1")), 1);
    gSystemKind = 17;
    Load(733, 0);
    EXPECT_EQ((QStringList{grid->TextMatrix(0, 2), grid->TextMatrix(1, 2), grid->TextMatrix(1, 3), grid->TextMatrix(0, 23)}),
              (QStringList{GetLangText(9227), GetLangText(9222), GetLangText(8342), GetLangText(9228)}));
    EXPECT_EQ(grid->ColWidth(5), 0);
}

TEST_F(Mmc730SheetsTest, PlanDestinationsByTenantAndOnPort255)
{
    // Port 255 is a port like any other; the second tenant shows its own numbers.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (255, 1, '299', NULL)"));
    for (int tenant : {0, 1}) {
        QVariantList plan{tenant, 0};
        for (int position = 2; position <= 26; ++position)
            plan << (position == 11 || position == 14 ? 1 : (position == 12 ? 255 : (position == 15 ? 10 : 255)));
        Exec(QStringLiteral("INSERT INTO \"733\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             SqlParams(plan.begin(), plan.end()));
    }
    FlexGrid* grid = Open(733);
    ASSERT_TRUE(grid);
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 11), grid->TextMatrix(2, 14)}), (QStringList{"299", "210"}));
    Load(733, 1);
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 11), grid->TextMatrix(2, 14)}), (QStringList{"", "310"}));
    // Port 255 has no number in tenant 2: the destination stays through the save.
    ASSERT_TRUE(Save(733, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_12, value_15 FROM \"733\" WHERE plan_no = 0 ORDER BY tenant_no")),
              (QStringList{"255,10", "255,10"}));
}

TEST_F(Mmc730SheetsTest, MembersShowTheirTableNumberUntilStored)
{
    Exec(QStringLiteral("INSERT INTO \"734\" VALUES (0, 1, 255, 255, 2, 255, 4), (1, 0, 9, 9, 9, 9, 9)"));
    FlexGrid* grid = Open(734);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 22);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", "1", "", "", "", ""}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"2", "", "", "3", "", "5"}));
    EXPECT_EQ(Row(*grid, 21), (QStringList{"20", "20", "", "", "", ""}));
    // Unchanged: no row is added for the tables shown without one.
    ASSERT_TRUE(Save(734));
    EXPECT_EQ(Rows("734", "tenant_no, table_no"), (QStringList{"0,1,255,255,2,255,4", "1,0,9,9,9,9,9"}));

    grid->SetTextMatrix(2, 1, QStringLiteral("256"));
    EXPECT_FALSE(Save(734));
    grid->SetTextMatrix(2, 1, QString());
    ASSERT_TRUE(Save(734));
    EXPECT_EQ(Rows("734", "tenant_no, table_no").first(), QStringLiteral("0,0,255,255,255,255,255"));
}

TEST_F(Mmc730SheetsTest, StationValuesWriteOnlyTheChangedPorts)
{
    Exec(QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type) VALUES (0, 5, 3)"));
    Exec(QStringLiteral("INSERT INTO \"735\" VALUES (10, 0, 0), (99, 0, 7), (10, 1, 3)"));
    FlexGrid* grid = Open(735);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "1"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", ""}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"677", "5001", ""}));

    grid->SetTextMatrix(2, 2, QStringLiteral("255"));
    ASSERT_TRUE(Save(735));
    // Only the changed station is written: no row added for the pilot left as loaded.
    EXPECT_EQ(Rows("735", "tenant_no, port_no"), (QStringList{"10,0,0", "30,0,254", "99,0,7", "10,1,3"}));
    grid->SetTextMatrix(2, 2, QStringLiteral("0"));
    EXPECT_FALSE(Save(735));
}

TEST_F(Mmc730SheetsTest, CardNumbersSetTheDeviceOfTheirPort)
{
    Exec(QStringLiteral("INSERT INTO \"736\" VALUES (0, 3, 4), (1, 1, 9)"));
    FlexGrid* grid = Open(736);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"0", "3", "201", "71", "5"}));
    Load(736, 1);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    Load(736, 0);

    struct Case {
        const char* typed;
        const char* stored;
        const char* device;
        const char* reloaded;
    } cases[] = {
        {"64", "63", "15", "64"},
        {"", "255", "18", ""},
        {"1", "0", "15", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->SetTextMatrix(1, 4, QLatin1String(c.typed));
        ASSERT_TRUE(Save(736));
        EXPECT_EQ(Rows("736", "cabinet_no"), (QStringList{QStringLiteral("0,3,") + c.stored, "1,1,9"}));
        EXPECT_EQ(Device("724", 71), QLatin1String(c.device));
        EXPECT_EQ(Device("9991", 71), QLatin1String(c.device));
        Load(736, 0);
        EXPECT_EQ(grid->TextMatrix(1, 4), QLatin1String(c.reloaded));
    }
    for (const char* refused : {"65", "0", "x"}) {
        grid->SetTextMatrix(1, 4, QLatin1String(refused));
        EXPECT_FALSE(Save(736)) << refused;
        EXPECT_EQ(Rows("736", "cabinet_no").first(), QStringLiteral("0,3,0"));
    }

    // A stored 64 loads empty and stays, its port's device too, through an unchanged save.
    Exec(QStringLiteral("UPDATE \"736\" SET value_2 = 64 WHERE cabinet_no = 0"));
    Load(736, 0);
    EXPECT_EQ(grid->TextMatrix(1, 4), QString());
    ASSERT_TRUE(Save(736));
    EXPECT_EQ(Rows("736", "cabinet_no").first(), QStringLiteral("0,3,64"));
    EXPECT_EQ(Device("724", 71), QStringLiteral("15"));
    EXPECT_EQ(Device("724", 70), QStringLiteral("17"));  // a port not listed keeps its device
}

TEST_F(Mmc730SheetsTest, PortNumbersListTheNumberedPortsOfTheCards)
{
    Exec(QStringLiteral("INSERT INTO \"7361\" (port_no, value_1, value_2) VALUES (71, 2, 7), (70, 70, 1), (64, 5, 1)"));
    FlexGrid* grid = Open(7361);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"70", "202", ""}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"71", "201", "3"}));
    grid->SetTextMatrix(2, 2, QStringLiteral("10"));
    ASSERT_TRUE(Save(7361));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, value_1, value_2 FROM \"7361\" ORDER BY port_no")),
              (QStringList{"64,5,1", "70,70,1", "71,9,7"}));
    EXPECT_EQ(Device("724", 70), QStringLiteral("17"));  // left as loaded: its device stays
    EXPECT_EQ(Device("9991", 71), QStringLiteral("15"));
    EXPECT_EQ(Device("9991", 64), QStringLiteral("17"));
}

TEST_F(Mmc730SheetsTest, GainsAsTextsOrNumbersByCountry)
{
    Exec(QStringLiteral("DELETE FROM \"999\""));
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (1, 1, 5), (0, 2, 5), (0, 4, 38), (2, 5, 3)"));
    Exec(QStringLiteral("INSERT INTO \"737\" VALUES (1, 1, 14, 255), (2, 2, 1, 1)"));
    struct Case {
        int kind;
        int country;
        QStringList first;
        QStringList second;
        QStringList stored;  // after a save of the second card's first gain typed as shown
    } cases[] = {
        {30, 0, {"2", "2", "+1.0 db", ""}, {"1", "3", "+0.0 db", "+0.0 db"}, {"0,2,12,12", "1,1,14,255", "2,2,1,1"}},
        {30, 1, {"2", "2", "15", ""}, {"1", "3", "1", "1"}, {"0,2,0,0", "1,1,14,255", "2,2,1,1"}},
        {18, 1, {"1", "5", "+0.0 db", "+0.0 db"}, {}, {"1,1,14,255", "2,2,1,1"}},
        {12, 1, {"3", "6", "1", "1"}, {}, {"1,1,14,255", "2,2,1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.country);
        gSystemKind = c.kind;
        gCountryId = c.country;
        Exec(QStringLiteral("DELETE FROM \"737\" WHERE cabinet_no = 0"));
        FlexGrid* grid = Open(737);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Row(*grid, 1), c.first);
        // Saved as loaded, nothing is written; a card without a row gets one when a gain
        // of it is typed, the other gain stored as it shows.
        ASSERT_TRUE(Save(737));
        EXPECT_EQ(Rows("737", "cabinet_no, slot_no"), (QStringList{"1,1,14,255", "2,2,1,1"}));
        if (!c.second.isEmpty()) {
            EXPECT_EQ(Row(*grid, 2), c.second);
            grid->SetTextMatrix(2, 2, QStringLiteral(" ") + c.second.at(2));
            ASSERT_TRUE(Save(737));
        }
        EXPECT_EQ(Rows("737", "cabinet_no, slot_no"), c.stored);
        CloseAllSheets();
    }
}

TEST_F(Mmc730SheetsTest, EmptiedGainsKeepTheStoredGainAsTextsAndTakeTheFirstAsNumbers)
{
    // The card of type 5 at (0, 3) holds gains 14 and 3. An emptied cell in text mode (no
    // item means "no gain") keeps the stored gain; in numeric mode it stores the first gain.
    struct Case {
        int country;
        const char* stored;
        const char* shown;  // the emptied cell after the save
    } cases[] = {{0, "0,3,14,3", "+1.0 db"}, {1, "0,3,0,3", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        gCountryId = c.country;
        Exec(QStringLiteral("DELETE FROM \"737\""));
        Exec(QStringLiteral("INSERT INTO \"737\" VALUES (0, 3, 14, 3)"));
        FlexGrid* grid = Open(737);
        ASSERT_TRUE(grid);
        grid->SetTextMatrix(1, 2, QString());
        ASSERT_TRUE(Save(737));
        EXPECT_EQ(Rows("737", "cabinet_no, slot_no"), QStringList{QLatin1String(c.stored)});
        Load(737, 0);
        EXPECT_EQ(grid->TextMatrix(1, 2), QLatin1String(c.shown));
        CloseAllSheets();
    }
}

TEST_F(Mmc730SheetsTest, GainsRefuseWhatTheyCannotStore)
{
    FlexGrid* grid = Open(737);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 2);  // the card of type 5 at (0, 3)
    grid->SetTextMatrix(1, 2, QStringLiteral("+0.0 dB "));
    grid->SetTextMatrix(1, 3, QStringLiteral("+7.0 db"));
    EXPECT_FALSE(Save(737));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"737\"")), 0);
}

TEST_F(Mmc730SheetsTest, PreviewPagesOfTheLoadedSheets)
{
    Exec(QStringLiteral("INSERT INTO \"730\" VALUES (0, 0, '12', 4), (1, 0, '345', 255), (2, 0, '6', 0)"));
    ASSERT_TRUE(Open(730));
    const auto digits = [](int n, const char* text, const char* number) {
        return QStringLiteral("(") + AlignRight(QString::number(n), 4) + ") Digits: " + FillTo(QLatin1String(text), 13)
            + "Number: " + FillTo(QLatin1String(number), 7);
    };
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{digits(1, "12", "5") + digits(2, "345", ""), digits(3, "6", "1")}));

    Exec(QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, '12', 6, 9), (0, 0, 1, '3', 1, 10)"));
    ASSERT_TRUE(Open(732));
    const auto code = [](int n, const char* text, const char* destination) {
        return QStringLiteral("(") + AlignRight(QString::number(n), 4) + ") Code: " + FillTo(QLatin1String(text), 9)
            + "Destination: " + FillTo(QLatin1String(destination), 7);
    };
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"( Table : 1 )", code(1, "12", "P10") + code(2, "3", "210")}));

    Exec(QStringLiteral("INSERT INTO \"734\" VALUES (0, 0, 2, 255, 255, 255, 255)"));
    ASSERT_TRUE(Open(734));
    const QStringList members = PreviewOfSheet();
    ASSERT_EQ(members.size(), 10);
    const auto table = [](int n, const char* first) {
        QString entry = QStringLiteral("(") + AlignRight(QString::number(n), 3) + ") 1: " + FillTo(QLatin1String(first), 4);
        for (int m = 2; m <= 5; ++m)
            entry += QString::number(m) + ": " + Blanks(4);
        return entry;
    };
    EXPECT_TEXT(members[0], table(1, "3") + "  " + table(2, "2"));

    Exec(QStringLiteral("INSERT INTO \"735\" VALUES (10, 0, 0)"));
    ASSERT_TRUE(Open(735));
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"( 210)1   ( 230)    "}));

    Exec(QStringLiteral("INSERT INTO \"736\" VALUES (0, 3, 4)"));
    ASSERT_TRUE(Open(736));
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"Cabinet: 0       Slot: 3       Station: 201     Port: 71      Number: 5       "}));

    Exec(QStringLiteral("UPDATE \"999\" SET slot_no = 2"));
    ASSERT_TRUE(Open(737));
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"Cabinet: 1       Slot: 3       RX Gain: +0.0 db TX Gain: +0.0 db "}));

    // 731 has no page; 7361 goes to the formatter of the numbers no range takes, which has
    // none for it.
    Exec(QStringLiteral("INSERT INTO \"731\" VALUES (0, 3)"));
    Exec(QStringLiteral("INSERT INTO \"7361\" (port_no, value_1) VALUES (71, 2)"));
    for (int mmc : {731, 7361}) {
        ASSERT_TRUE(Open(mmc));
        EXPECT_TRUE(PreviewOfSheet().isEmpty()) << mmc;
    }

    ASSERT_TRUE(Open(733));
    const QStringList plans = PreviewOfSheet();
    ASSERT_FALSE(plans.isEmpty());
    EXPECT_TEXT(plans[0], "(Plan: 1    Next Plan: )");
}

}  // namespace
}  // namespace tlm::test

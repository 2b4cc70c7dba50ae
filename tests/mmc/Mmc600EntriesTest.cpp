// The station entries of 600 and group 0 of the small systems (6000): loaded, an entry
// taking a number of the tenant, saved back and printed.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

class Mmc600EntriesTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Port 6 is numbered in tenant 2 only; 32 and 39 are the group-0 pilots.
        SetUpRange({600, 6000}, {"600", "6000"},
                   {{3, 1, "203", "303"}, {4, 1, "204"}, {6, 1, {}, "306"}, {32, 102, " 132 "}, {39, 102, {}}});
    }

    static QStringList Column1(const FlexGrid& grid) { return ColumnCells(grid, 1, grid.FixedRows(), grid.Rows() - 1); }
};

TEST_F(Mmc600EntriesTest, EntriesOfATenantRoundTripAndKeepAStationTheTenantCannotShow)
{
    Exec(QStringLiteral("INSERT INTO \"600\" VALUES (3, 6, -32768, 4, NULL, -32768, 0, 7), "
                        "(3, 3, 3, 3, 3, 3, 1, 1)"));
    FlexGrid* grid = Open(600);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column1(*grid), (QStringList{"203", "", "", "204", "", ""}));
    // An unchanged save writes nothing: Null stays Null.
    ASSERT_TRUE(Save(600));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"600\" ORDER BY tenant_no")),
              (QStringList{"3,6,-32768,4,<null>,-32768,0,7", "3,3,3,3,3,3,1,1"}));
    // Only the edited entries change; the unset entry left as loaded stays Null.
    TypeInto(*grid, 3, 1, QStringLiteral("204"));
    grid->SetTextMatrix(4, 1, QString());
    ASSERT_TRUE(Save(600));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"600\" WHERE tenant_no = 0")),
              QStringList{"3,6,4,-32768,<null>,-32768,0,7"});
    // A number that is no station of the tenant is refused as it is typed: the pop-up offers
    // the tenant's numbers instead, and nothing picked brings the old text back.
    const QStringList offered = TypeLeavingPopup(*grid, 5, 1, QStringLiteral("306"));
    EXPECT_EQ(grid->TextMatrix(5, 1), "");
    EXPECT_TRUE(offered.contains("203") && offered.contains("204") && !offered.contains("306"))
        << qPrintable(offered.join(QLatin1Char(',')));
    // Tenant 2 shows its own numbers; a number tenant 2 lacks is refused at the save.
    Load(600, 1);
    EXPECT_EQ(Column1(*grid), (QStringList{"303", "303", "303", "303", "303", "303"}));
    grid->SetTextMatrix(2, 1, QStringLiteral("204"));
    int told = 0;
    gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
    EXPECT_FALSE(Save(600, 1));
    gMessageBoxHook = nullptr;
    EXPECT_GE(told, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT stn_port_2 FROM \"600\" WHERE tenant_no = 1")), QStringList{"3"});
}

TEST_F(Mmc600EntriesTest, SmallKindsShowTwoEntriesOfTheTenantsRecordAndStoreItsGroup3)
{
    gSystemKind = 17;
    Exec(QStringLiteral("INSERT INTO \"600\" VALUES (3, 4, 3, 3, 3, 3, 1, 0)"));
    FlexGrid* grid = Open(600);
    ASSERT_TRUE(grid);
    Load(600, 1);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), GetLangText(9222));
    EXPECT_EQ(grid->TextMatrix(2, 0), GetLangText(8342));
    EXPECT_EQ(Column1(*grid), (QStringList{"303", ""}));
    ASSERT_TRUE(Save(600, 1));
    EXPECT_EQ(TableRows(QStringLiteral("600")), QStringList{"3,4,3,3,3,3,1,0"});  // unchanged: nothing written
    // An edit writes the record: the entries the sheet lacks are none; a station the
    // tenant can't show is replaced only where the user typed over it.
    grid->SetTextMatrix(2, 1, QStringLiteral("303"));
    ASSERT_TRUE(Save(600, 1));
    EXPECT_EQ(TableRows(QStringLiteral("600")), QStringList{"3,3,-32768,-32768,-32768,-32768,1,1"});
}

TEST_F(Mmc600EntriesTest, GroupZeroShowsItsPilotAndSavesOneRecordOnlyWithADataColumn)
{
    struct Case {
        int kind;
        bool column;
    };
    for (const Case& c : {Case{18, true}, Case{19, false}, Case{30, false}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Exec(QStringLiteral("DELETE FROM \"6000\""));
        FlexGrid* grid = Open(6000);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->Cols() > grid->FixedCols(), c.column);
        EXPECT_EQ(grid->TextMatrix(5, 0), GetLangText(8004) + "1");
        // An unchanged save adds no record; an edit of the data column writes the one record.
        ASSERT_TRUE(Save(6000));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"6000\"")), 0);
        if (c.column) {
            TypeInto(*grid, 2, 1, QStringLiteral("5"));
            ASSERT_TRUE(Save(6000));
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT grp_value_1 FROM \"6000\"")), QStringList{"5"});
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    gSystemKind = 18;
    Exec(QStringLiteral("DELETE FROM \"6000\""));
    Exec(QStringLiteral("INSERT INTO \"6000\" VALUES (0, 0, 0, 2, 255, 40, 3, 4, 6, -32768, -32768, -32768, -32768, "
                        "-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, 4)"));
    FlexGrid* grid = Open(6000);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(0, 1), "132");
    EXPECT_EQ(Column1(*grid).mid(0, 6), (QStringList{"Mode 2", "0", "40", "203", "204", ""}));
    EXPECT_EQ(grid->TextMatrix(20, 1), "204");
    // The unset value shown as its default stays unset on an unchanged save.
    const QStringList before = TableRows(QStringLiteral("6000"));
    ASSERT_TRUE(Save(6000));
    EXPECT_EQ(TableRows(QStringLiteral("6000")), before);
}

class Mmc600EntriesPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override { SetUpRange({"600", "6000"}, {{1, 1, "201"}, {2, 1, "202", " "}, {32, 102, "132"}}); }
    static QString Tag(int tenant) { return TenantHeading(tenant) + QStringLiteral(" "); }
};

TEST_F(Mmc600EntriesPrintTest, EntriesStandOnTheTenantsLine)
{
    Insert(gCustomerDb, "600", {1, 2, -32768, QVariant(), -32768, -32768, 0, 0});
    Insert(gCustomerDb, "600", {2, -32768, -32768, -32768, -32768, -32768, 1, 1});
    const QString none = "(" + GetLangText(10000) + "   )";
    EXPECT_TEXT(SectionBody(600), (QStringList{Tag(1) + "1(201 )   2(202 )   3" + none + "4" + none + "5" + none + "6" + none,
                                               Tag(2) + "1(    )   2" + none + "3" + none + "4" + none + "5" + none
                                                   + "6" + none}));
    gSystemKind = 17;
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"600\" WHERE tenant_no = 1")));
    EXPECT_TEXT(SectionBody(600), (QStringList{Tag(1) + "1(201 )   2(202 )   ", Tag(2) + GetLangText(2247)}));
}

TEST_F(Mmc600EntriesPrintTest, GroupZeroPrintsItsPairsAndSixteenMembersFourToALine)
{
    gSystemKind = 17;
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 6000")));
    Captions(6000, {{0, "Group"}, {2, "Option"}, {3, "Value 1"}, {4, "Value 2"}, {5, "Dest"}});
    QVariantList row{0, 0, 0, 1, QVariant(), 255, 1, 1, 2, QVariant()};
    for (int m = 4; m <= 16; ++m)
        row << -32768;
    Insert(gCustomerDb, "6000", row);
    const QString none = FillTo("(" + GetLangText(10000) + ")", 9);
    QStringList expected{Tag(1) + "Group  : 132 ",
                         Blanks(10) + FillTo("Option    : Mode 1", 30) + "Value 1        : 0",
                         Blanks(10) + FillTo("Dest      : 201", 30) + "Value 2        : 35",
                         Blanks(10) + "Member    : 01(201 )   02(202 )   03" + none + "04" + none};
    expected << Blanks(22) + "05" + none + "06" + none + "07" + none + "08" + none;
    expected << Blanks(22) + "09" + none + "10" + none + "11" + none + "12" + none;
    expected << Blanks(22) + "13" + none + "14" + none + "15" + none + "16" + none;
    expected << Tag(2) + GetLangText(2247);
    EXPECT_TEXT(SectionBody(6000), expected);
}

}  // namespace
}  // namespace tlm::test

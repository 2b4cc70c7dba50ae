// The groups of the device-103 pilots, 603 and 6031: one column per pilot numbered in the
// tenant, saved back group by group, and printed.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

QStringList NoPorts(int count)
{
    QStringList cells;
    for (int i = 0; i < count; ++i)
        cells << QStringLiteral("-32768");
    return cells;
}

class Mmc600GroupsTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Pilots 712 (group 0) and 715 (group 3) of 603; 50 (group 2) of 6031; pilot 716 is
        // numbered in tenant 2 only. Stations 3 and 4, and 6 in tenant 2 only.
        SetUpRange({603, 6031}, {"603", "6031"},
                   {{712, 103, "712"}, {715, 103, "715"}, {716, 103, {}, "816"}, {3, 1, "203"}, {4, 1, "204"},
                    {6, 1, {}, "306"}});
    }

    static QStringList Row(const FlexGrid& grid, int row) { return Cells(grid, row, grid.FixedCols(), grid.Cols() - 1); }
};

TEST_F(Mmc600GroupsTest, EveryNumberedPilotHasAColumnAndAnUnchangedSaveKeepsTheRows)
{
    // Group 3: code 1, members 3, 6 (tenant 2 only) and 4. Group 4 has no numbered pilot.
    Exec(QStringLiteral("INSERT INTO \"603\" VALUES (0, 3, 3, 6, 4, %1, 1, NULL)").arg(NoPorts(96).join(',')));
    Exec(QStringLiteral("INSERT INTO \"603\" VALUES (0, 4, 3, %1, 2, NULL)").arg(NoPorts(98).join(',')));
    FlexGrid* grid = Open(603);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 0), (QStringList{"0", "3"}));
    EXPECT_EQ(Row(*grid, 1), (QStringList{"712", "715"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"Mode 0", "Mode 1"}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"", "203"}));
    EXPECT_EQ(Row(*grid, 4), (QStringList{"", ""}));
    EXPECT_EQ(Row(*grid, 5), (QStringList{"", "204"}));
    EXPECT_EQ(grid->TextMatrix(3, 0), GetLangText(8004) + "1");
    const QStringList before = TableRows(QStringLiteral("603"));
    ASSERT_TRUE(Save(603));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"603\" WHERE group_no IN (3, 4) ORDER BY group_no")), before);
    // A group without a record that the user left as loaded gets none.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT tenant_no, group_no, member_port_1, group_option FROM \"603\" "
                                       "WHERE group_no = 0")),
              QStringList{});

    // The members close up around the hidden one; a blank code stores 0; an unknown
    // option text is refused before anything is written.
    grid->SetTextMatrix(3, 2, QString());
    grid->SetTextMatrix(2, 2, QString());
    grid->SetTextMatrix(3, 1, QStringLiteral("204"));
    ASSERT_TRUE(Save(603));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT member_port_1, member_port_2, member_port_3, group_option "
                                       "FROM \"603\" WHERE group_no = 3")),
              QStringList{"6,4,-32768,0"});
    EXPECT_EQ(Count(QStringLiteral("SELECT member_port_1 FROM \"603\" WHERE group_no = 0")), 4);
    grid->SetTextMatrix(2, 1, QStringLiteral("Mode 9"));
    int told = 0;
    gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
    EXPECT_FALSE(Save(603));
    gMessageBoxHook = nullptr;
    EXPECT_GE(told, 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT group_option FROM \"603\" WHERE group_no = 0")), 0);
}

TEST_F(Mmc600GroupsTest, MembersAreTypedIntoTheInstalledDomain)
{
    FlexGrid* grid = Open(603);
    ASSERT_TRUE(grid);
    TypeInto(*grid, 3, 1, QStringLiteral("204"));
    EXPECT_EQ(grid->TextMatrix(3, 1), "204");
    ASSERT_TRUE(Save(603));
    EXPECT_EQ(Count(QStringLiteral("SELECT member_port_1 FROM \"603\" WHERE group_no = 0")), 4);
}

TEST_F(Mmc600GroupsTest, TenantTwoShowsItsOwnPilotsAndNoPilotLeavesNoColumn)
{
    FlexGrid* grid = Open(603);
    ASSERT_TRUE(grid);
    Load(603, 1);
    EXPECT_EQ(grid->Cols(), grid->FixedCols() + 1);
    EXPECT_EQ(Row(*grid, 0), QStringList{"4"});
    EXPECT_EQ(Row(*grid, 1), QStringList{"816"});
    Exec(QStringLiteral("DELETE FROM \"724\" WHERE device = 103"));
    Load(603, 0);
    EXPECT_EQ(grid->Cols(), grid->FixedCols());
    EXPECT_EQ(grid->TextMatrix(4, 0), GetLangText(8004) + "2");
}

TEST_F(Mmc600GroupsTest, FourMemberGroupsCountFromPort48OnEveryKindUnderAHiddenHeader)
{
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (48, 103, '48', NULL), (50, 103, '50', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"6031\" VALUES (0, 2, 4, -32768, -32768, -32768, 2)"));
    for (int kind : {17, 30}) {
        SCOPED_TRACE(kind);
        gSystemKind = kind;
        FlexGrid* grid = Open(6031);
        ASSERT_TRUE(grid);
        // The pilots 712-716 lie beyond group 254 of base 48: they have no column.
        EXPECT_EQ(Row(*grid, 0), (QStringList{"0", "2"}));
        EXPECT_EQ(Row(*grid, 2), (QStringList{"Mode 0", "Mode 2"}));
        EXPECT_EQ(Row(*grid, 3), (QStringList{"", "204"}));
        EXPECT_EQ(grid->RowHeight(0), 0);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

class Mmc600GroupsPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override
    {
        SetUpRange({"603", "6031"}, {{712, 103, "712"}, {713, 103, {}, "813"}, {48, 103, "48"}, {1, 1, "201"}});
        for (int mmc : {603, 6031})
            OwnCaptions(mmc, {{2, QStringLiteral("Option")}});
    }

    static QString Heading(int tenant) { return TenantHeading(tenant); }
    static QString None(const QString& index)
    {
        return FillTo(index + "(" + GetLangText(10000) + ")", 11);
    }
    static QString Opening()
    {
        return Blanks(7) + FillTo(GetLangText(8004), 11) + ": ";
    }
};

TEST_F(Mmc600GroupsPrintTest, GroupsPrintTheirOptionAndMembersUnderTheirPilot)
{
    gSystemKind = 17;  // six members, kind 17's base 48: pilot 48 is group 0
    QVariantList group0{0, 0, 1};
    for (int p = 3; p <= 100; ++p)
        group0 << -32768;
    group0 << QVariant() << QVariant();  // the option and the spare column
    Insert(gCustomerDb, "603", group0);
    QVariantList group1 = group0;
    group1[1] = 1;  // pilot 49 has no number: the group prints nothing
    Insert(gCustomerDb, "603", group1);
    EXPECT_TEXT(SectionBody(603),
                (QStringList{Heading(1), "(48  ) Option     : Mode 0",
                             Opening() + "01(201 )   " + None("02") + None("03") + None("04") + None("05"),
                             Blanks(20) + None("06"), Heading(2) + GetLangText(2247)}));
}

TEST_F(Mmc600GroupsPrintTest, FourMemberGroupsStandOnOneLine)
{
    Insert(gCustomerDb, "6031", {0, 0, 1, -32768, QVariant(), -32768, 1});
    EXPECT_TEXT(SectionBody(6031), (QStringList{Heading(1), "(48  ) Option     : Mode 1",
                                                Opening() + "1(201 )    " + None("2") + None("3") + None("4"),
                                                Heading(2) + GetLangText(2247)}));
}

}  // namespace
}  // namespace tlm::test

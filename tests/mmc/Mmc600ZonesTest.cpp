// The page zone sheets 604 and 605: loaded from the tenant's zone records, a member cell
// taking a station of the tenant once per zone, saved with the members closed up (a member
// the tenant can't show keeps its port), and printed.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Member ports: none from position first on (positions 2 to last).
QStringList NoMembers(int from, int last)
{
    QStringList cells;
    for (int p = from; p <= last; ++p)
        cells << QStringLiteral("-32768");
    return cells;
}

class Mmc600ZonesTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Port 6 is numbered in tenant 2 only.
        SetUpRange({604, 605}, {"604", "605"}, {{3, 1, "203"}, {4, 1, "204"}, {5, 1, "205"}, {6, 1, {}, "306"}});
    }

    static QStringList Column(const FlexGrid& grid, int col, int first, int last)
    {
        return ColumnCells(grid, col, first, last);
    }
};

TEST_F(Mmc600ZonesTest, InternalZonesRoundTripAndKeepAMemberTheTenantCannotShow)
{
    // Zone 1: members 3, 6 (tenant 2 only) and 4.
    Exec(QStringLiteral("INSERT INTO \"604\" VALUES (0, 1, 3, 6, 4, %1)").arg(NoMembers(5, 100).join(',')));
    FlexGrid* grid = Open(604);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(Column(*grid, 0, 2, 4), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(*grid, 2, 1, 4), (QStringList{"1", "203", "", "204"}));
    EXPECT_EQ(Column(*grid, 1, 2, 3), (QStringList{"", ""}));
    const QString zone1 = QStringLiteral("SELECT * FROM \"604\" WHERE tenant_no = 0 AND zone_no = 1");
    const QStringList stored = QueryRows(zone1);
    // An unchanged save keeps the zone's record and adds none for the zones without one.
    ASSERT_TRUE(Save(604));
    EXPECT_EQ(QueryRows(zone1), stored);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"604\" WHERE tenant_no = 0")), 1);

    // Member 1 emptied closes up; the hidden member keeps its port; a new member follows.
    grid->SetTextMatrix(2, 2, QString());
    TypeInto(*grid, 6, 2, QStringLiteral("205"));
    ASSERT_TRUE(Save(604));
    ASSERT_TRUE(Save(604));
    EXPECT_EQ(QueryRows(zone1), QStringList{(QStringList{"0", "1", "6", "4", "205"} + NoMembers(5, 100)).join(',')
                                                .replace("205", "5")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"604\"")), 1);

    // A number no port has in the tenant is refused and nothing is written.
    grid->SetTextMatrix(2, 3, QStringLiteral("306"));
    int told = 0;
    gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
    EXPECT_FALSE(Save(604));
    gMessageBoxHook = nullptr;
    EXPECT_GE(told, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT member_port_1 FROM \"604\" WHERE zone_no = 2")), QStringList{});
}

// A member cell takes a station number of the sheet's tenant, once per zone: any other number
// is refused as it is typed (the pop-up offers the tenant's stations), not at the save.
TEST_F(Mmc600ZonesTest, MemberCellsTakeTheTenantsStationsOncePerZone)
{
    Exec(QStringLiteral("INSERT INTO \"604\" VALUES (0, 1, 3, %1)").arg(NoMembers(3, 100).join(',')));
    Exec(QStringLiteral("INSERT INTO \"605\" (tenant_no, zone_no, member_port_1) VALUES (0, 5, 3)"));
    struct Case {
        int mmc;
        int row;
        int col;
        const char* typed;
        const char* shown;  // the cell afterwards: the typed number, or the old text back
        bool offered;       // the value pop-up came up
        bool told;          // the duplicate message came up
    };
    const Case cases[] = {
        {604, 3, 2, "204", "204", false, false},
        {604, 3, 2, "306", "", true, false},   // a number of tenant 2 only
        {604, 3, 2, "999", "", true, false},   // no port has it
        {604, 3, 2, "203", "", false, true},   // zone 1 has it in row 2
        {604, 2, 3, "203", "203", false, false},  // another zone may have it
        {605, 3, 1, "306", "", true, false},
        {605, 3, 1, "203", "", false, true},
        {605, 2, 2, "203", "203", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2, %3) %4").arg(c.mmc).arg(c.row).arg(c.col).arg(c.typed).toStdString());
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        const int boxes = Boxes().size();
        const QStringList offered = TypeLeavingPopup(*grid, c.row, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), QString::fromLatin1(c.shown));
        EXPECT_EQ(!offered.isEmpty(), c.offered) << qPrintable(offered.join(QLatin1Char(',')));
        if (c.offered)
            EXPECT_EQ(offered, (QStringList{"203", "204", "205"}));
        bool told = false;
        for (int b = boxes; b < Boxes().size(); ++b)
            told = told || Boxes().at(b).text.startsWith(Lang(2038));
        EXPECT_EQ(told, c.told);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600ZonesTest, ZoneHeadersAndRowsFollowTheSystemKind)
{
    struct Case {
        int kind;
        int rows;
        QStringList zoneHeader;
    };
    const Case cases[] = {
        {30, 101, {"0", "1", "2", "3", "4"}},
        {17, 6, {"1", "2", "3", "4", "*"}},
        {20, 14, {"1", "2", "3", "4", "*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        FlexGrid* grid = Open(604);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->Rows(), c.rows);
        EXPECT_EQ(Column(*grid, 0, 1, 1).size(), 1);
        QStringList header;
        for (int col = 1; col < grid->Cols(); ++col)
            header << grid->TextMatrix(1, col);
        EXPECT_EQ(header, c.zoneHeader);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600ZonesTest, ExternalZonesTakeTheirNumbersFromTheHeaderRow)
{
    Exec(QStringLiteral("INSERT INTO \"605\" (tenant_no, zone_no, member_port_1) VALUES (1, 6, 6)"));
    FlexGrid* grid = Open(605);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column(*grid, 0, 2, 9), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    Load(605, 1);
    EXPECT_EQ(grid->TextMatrix(2, 2), "306");
    grid->SetTextMatrix(1, 4, QStringLiteral("5"));  // column 4 now says zone 5
    grid->SetTextMatrix(3, 4, QStringLiteral("306"));
    ASSERT_TRUE(Save(605, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT tenant_no, zone_no, member_port_1 FROM \"605\" ORDER BY zone_no")),
              (QStringList{"1,5,6", "1,6,6"}));  // zone 7, left as loaded, gets no record
    // Row 0 is hidden on the kinds 17-29.
    gSystemKind = 18;
    Load(605, 0);
    EXPECT_EQ(grid->RowHeight(0), 0);
}

class Mmc600ZonesPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override
    {
        SetUpRange({"604", "605"}, {{1, 1, "201"}, {2, 1, {}, "302"}});
        for (int mmc : {604, 605})
            OwnCaptions(mmc, {{1, QStringLiteral("Zone")}});
    }

    static QString Heading(int tenant, const QString& label)
    {
        return TenantHeading(tenant) + QStringLiteral(" Zone : ") + label;
    }
    static QString None(int index, bool twoDigits = true)
    {
        const QString i = twoDigits ? QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')) : QString::number(index);
        return FillTo(i + "(" + GetLangText(10000) + ")", 11);
    }
};

TEST_F(Mmc600ZonesPrintTest, InternalZonesListTheirMembersSixToALine)
{
    gSystemKind = 20;  // twelve members
    Insert(gCustomerDb, "604", {0, 0, 1, 2}, "tenant_no, zone_no, member_port_1, member_port_2");
    QStringList expected{Heading(1, "1"), GetLangText(8004) + " : " + "01(201 )   " + None(2) + None(3) + None(4)
                                              + None(5) + None(6),
                         Blanks(9) + None(7) + None(8) + None(9) + None(10) + None(11) + None(12)};
    for (const QString& label : {"2", "3", "4", "*"})
        expected << Heading(1, label) << GetLangText(2247);
    for (const QString& label : {"1", "2", "3", "4", "*"})
        expected << Heading(2, label) << GetLangText(2247);
    EXPECT_TEXT(SectionBody(604), expected);
}

TEST_F(Mmc600ZonesPrintTest, ExternalZonesPrintZoneFiveAloneOnTheMiddleKinds)
{
    Insert(gCustomerDb, "605", {0, 5, 1}, "tenant_no, zone_no, member_port_1");
    gSystemKind = 18;
    EXPECT_TEXT(SectionBody(605), (QStringList{Heading(1, "5"), GetLangText(8004) + " : 1(201 )    " + None(2, false),
                                               Heading(2, "5"), GetLangText(2247)}));
    gSystemKind = 30;
    const QStringList body = SectionBody(605);
    ASSERT_EQ(body.size(), 3 + 3 * 2 + 4 * 2);
    EXPECT_EQ(body.at(1), GetLangText(8004) + " : 1(201 )    " + None(2, false) + None(3, false) + None(4, false));
    EXPECT_EQ(body.at(2), Blanks(9) + None(5, false) + None(6, false) + None(7, false) + None(8, false));
    EXPECT_EQ(body.at(3), Heading(1, "6"));
}

}  // namespace
}  // namespace tlm::test

// The station groups of 601 and of 6011 (kinds 17 and 18): one column per numbered pilot,
// the settings gated by kind and data version, the members saved back, and the print file.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QLabel>

namespace tlm::test {
namespace {

QStringList Repeat(const QString& cell, int count)
{
    QStringList cells;
    for (int i = 0; i < count; ++i)
        cells << cell;
    return cells;
}

class Mmc600StationGroupsTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Pilots of groups 0 and 3 on kind 30 (base 672), stations 3-5, 6 in tenant 2 only,
        // and port 100.
        SetUpRange({601, 6011}, {"601", "6011"},
                   {{672, 102, "672"}, {675, 102, "675"}, {3, 1, "203"}, {4, 1, "204"}, {5, 1, "205"},
                    {6, 1, {}, "306"}, {100, 1, "300"}});
    }

    // A 601 record of the group: members and options as given, everything else unset.
    void Insert601(int group, const QVariantList& first7, const QStringList& members = {})
    {
        QStringList cells;
        for (const QVariant& v : first7)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        QStringList ports = members;
        while (ports.size() < 48)
            ports << QStringLiteral("-32768");
        Exec(QStringLiteral("INSERT INTO \"601\" VALUES (0, %1, %2, %3, 'NAME', 0, 255, 255, 255)")
                 .arg(group)
                 .arg(cells.join(','))
                 .arg(ports.join(',')));
    }

    static int ColumnOf(const FlexGrid& grid, int group)
    {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (grid.TextMatrix(0, c) == QString::number(group))
                return c;
        }
        ADD_FAILURE() << "no column of group " << group;
        return -1;
    }
};

TEST_F(Mmc600StationGroupsTest, DestinationsShowPortsOrDigitsAndAnUnchangedSaveKeepsThem)
{
    gDbVersion = 206;
    struct Case {
        int stored;
        QString shown;
    };
    const Case cases[] = {{100, "300"}, {4097, PackedDigitsToText(4097)}, {-1, PackedDigitsToText(-1)}, {32767, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("DELETE FROM \"601\""));
        Insert601(3, {2, 1, 4, 5, c.stored}, {"3", "6", "4"});
        // The 255 the system sends for no value in row 8, shown as it stands.
        Exec(QStringLiteral("UPDATE \"601\" SET grp_value_3 = 255"));
        FlexGrid* grid = Open(601);
        ASSERT_TRUE(grid);
        const int col = ColumnOf(*grid, 3);
        ASSERT_GE(col, 0);
        EXPECT_EQ(grid->TextMatrix(7, col), c.shown);
        EXPECT_EQ(grid->TextMatrix(32, col), "203");
        EXPECT_EQ(grid->TextMatrix(33, col), "");
        EXPECT_EQ(grid->TextMatrix(8, col), "255");
        const QStringList before = QueryRows(QStringLiteral("SELECT * FROM \"601\" WHERE grp_no = 3"));
        ASSERT_TRUE(Save(601));
        QString after = QueryRows(QStringLiteral("SELECT * FROM \"601\" WHERE grp_no = 3")).value(0);
        // The unset settings take what the sheet showed; the rest stays as it was.
        EXPECT_EQ(after.section(',', 0, 56), before.value(0).section(',', 0, 56));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    EXPECT_FALSE(PackedDigitsToText(4097).isEmpty());
}

TEST_F(Mmc600StationGroupsTest, MembersCloseUpAndGroupZeroOfTheSmallKindsIsNotSaved)
{
    struct Case {
        int kind;
        bool groupZeroSaved;
    };
    for (const Case& c : {Case{30, true}, Case{19, false}, Case{5, true}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Exec(QStringLiteral("DELETE FROM \"601\""));
        Exec(QStringLiteral("DELETE FROM \"724\" WHERE device = 102"));
        const int base = c.kind == 19 ? 39 : c.kind == 5 ? 928 : 672;
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 102, '700', NULL), (?, 102, '701', NULL)"), {base, base + 1});
        FlexGrid* grid = Open(601);
        ASSERT_TRUE(grid);
        const int col = ColumnOf(*grid, 1);
        ASSERT_GE(col, 0);
        grid->SetTextMatrix(32, col, QStringLiteral("203"));
        grid->SetTextMatrix(35, col, QStringLiteral("204"));
        grid->SetTextMatrix(40, col, QStringLiteral("205"));
        // Group 0 edited too: on kinds 17-29 it lives in 6000, and 601 gets no record of it.
        const int zero = ColumnOf(*grid, 0);
        ASSERT_GE(zero, 0);
        grid->SetTextMatrix(32, zero, QStringLiteral("204"));
        ASSERT_TRUE(Save(601));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"601\" WHERE grp_no = 1")).value(0).section(',', 7, 54),
                  (QStringList{"3", "4", "5"} + Repeat("-32768", 45)).join(','));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"601\" WHERE grp_no = 0")), c.groupZeroSaved ? 1 : 0);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600StationGroupsTest, MembersAreTypedIntoTheDomainOfTheirGroupType)
{
    // Typed as a user types, through the cell rules: the installed domain of each group type
    // ("601" and the type code) lists the stations.
    for (const char* type : {"Linear", "UCD"}) {
        SCOPED_TRACE(type);
        Exec(QStringLiteral("DELETE FROM \"601\""));
        FlexGrid* grid = Open(601);
        ASSERT_TRUE(grid);
        const int col = ColumnOf(*grid, 0);
        ASSERT_GE(col, 0);
        grid->SetTextMatrix(3, col, QLatin1String(type));
        TypeInto(*grid, 32, col, QStringLiteral("203"));
        EXPECT_EQ(grid->TextMatrix(32, col), "203");
        ASSERT_TRUE(Save(601));
        EXPECT_EQ(Count(QStringLiteral("SELECT member_port_1 FROM \"601\" WHERE grp_no = 0")), 3);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600StationGroupsTest, SecondOptionCountsFromThirtyInCountryThirteen)
{
    gDbVersion = 106;
    ExecReference(QStringLiteral("INSERT INTO item_english VALUES (601, 35, 'Option 35', 35, ?, ?, '0000099999')"),
                  {QString(60, '1'), QString(60, '1')});
    struct Case {
        int country;
        QString text;
        int stored;
    };
    const Case cases[] = {{13, "Off", 0}, {13, "Option 35", 5}, {0, "Option 35", 15}, {0, "Off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " " << c.text.toStdString());
        gCountryId = c.country;
        FlexGrid* grid = Open(601);
        ASSERT_TRUE(grid);
        const int col = ColumnOf(*grid, 3);
        ASSERT_GE(col, 0) << grid->Cols() << " " << grid->TextMatrix(0, 1).toStdString();
        grid->SetTextMatrix(9, col, c.text);
        ASSERT_TRUE(Save(601));
        EXPECT_EQ(Count(QStringLiteral("SELECT grp_option_2 FROM \"601\" WHERE grp_no = 3")), c.stored);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600StationGroupsTest, SmallKindGroupsKeepTheirMembersInTheirOwnPositions)
{
    gSystemKind = 17;
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (32, 102, '32', NULL), (35, 102, '35', NULL)"));
    FlexGrid* grid = Open(6011);
    ASSERT_TRUE(grid);
    const int col = ColumnOf(*grid, 3);
    ASSERT_GE(col, 0);
    EXPECT_EQ(grid->TextMatrix(3, col), "VM/AA");  // group 3's default type
    EXPECT_EQ(grid->TextMatrix(3, ColumnOf(*grid, 0)), "Linear");
    EXPECT_EQ(grid->RowHeight(0), 0);
    grid->SetTextMatrix(8, col, QStringLiteral("203"));
    grid->SetTextMatrix(10, col, QStringLiteral("204"));
    grid->SetTextMatrix(12, col, QStringLiteral("205"));
    ASSERT_TRUE(Save(6011));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"6011\" WHERE grp_no = 3")),
              QStringList{"0,3,4,0,0,35,-32768,3,-32768,4,-32768,5,-32768,-32768,-32768,"});
    Load(6011, 0);
    EXPECT_EQ(grid->TextMatrix(10, col), "204");
}

class Mmc600StationGroupsPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override
    {
        SetUpRange({"601"}, {{40, 102, "140"}, {1, 1, "201"}});
        gSystemKind = 20;  // sixteen members
        OwnCaptions(601, {{2, "Name"}, {3, "Type"}, {4, "Option"}, {5, "Value 1"}, {6, "Value 2"}, {7, "Dest"},
                          {8, "Value 3"}, {9, "Option 2"}, {10, "Option 3"}});
    }
};

TEST_F(Mmc600StationGroupsPrintTest, AGroupPrintsFiveLinesOfPairsAndItsMembers)
{
    QVariantList row{0, 1, 3, QVariant(), 255, 40, 4097, 1};
    for (int m = 2; m <= 48; ++m)
        row << -32768;
    row << QStringLiteral("SALES") << QVariant() << 1 << QVariant() << QVariant();
    Insert(gCustomerDb, "601", row);
    const QString none = FillTo("(" + GetLangText(10000) + ")", 9);
    QStringList expected{"(" + GetLangText(8000) + "1)",
                         "(140 ) Name       : SALES",
                         Blanks(7) + FillTo("Type       : Ring All", 35) + "Value 1        : 0",
                         Blanks(7) + FillTo("Option     : Mode 0", 35) + "Value 2        : 40",
                         Blanks(7) + FillTo("Dest       : " + PackedDigitsToText(4097), 35) + "Value 3        : 0",
                         Blanks(7) + FillTo("Option 2   : On", 35) + "Option 3       : Off",
                         Blanks(7) + "Member     : 01(201 )   02" + none + "03" + none + "04" + none + "05" + none,
                         Blanks(20) + "06" + none + "07" + none + "08" + none + "09" + none + "10" + none,
                         Blanks(20) + "11" + none + "12" + none + "13" + none + "14" + none + "15" + none,
                         Blanks(20) + "16" + none,
                         "(" + GetLangText(8000) + "2)" + GetLangText(2247)};
    EXPECT_TEXT(SectionBody(601), expected);
}


// The group sheets say in their hint line which sheet to set first while they list nothing:
// 601 and 603 list the groups whose pilot has a number in the tenant, 607 the station groups
// of type UCD among those. A sheet that lists a group shows no hint.
class Mmc600FirstStepHintTest : public Range600SheetFixture {
protected:
    // Each test sets up its own plan (SetUpRange).
    void SetUp() override {}

    // The hint under the grid of the sheet opened for the MMC; "" when it is hidden.
    QString HintOf(int mmc)
    {
        if (!Open(mmc) || !ActiveSheet())
            return QStringLiteral("(not opened)");
        const frmChild& sheet = *ActiveSheet();
        return sheet.lblInfo->isVisibleTo(&sheet) ? sheet.lblInfo->text() : QString();
    }
};

TEST_F(Mmc600FirstStepHintTest, SheetsWithoutGroupsNameTheSheetToSetFirst)
{
    // The pilots of station group 0 and group 0 of 603 (kind 30) have no number; a station does.
    SetUpRange({601, 603, 607}, {"601", "603", "607"}, {{672, 102, {}}, {712, 103, {}}, {3, 1, "203"}});
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<int, const char*> cases[] = {{601, "MMC 724"}, {603, "MMC 724"}, {607, "MMC 601"}};
    for (const auto& [mmc, names] : cases) {
        const QString hint = HintOf(mmc);
        EXPECT_TRUE(hint.contains(QLatin1String(names))) << mmc << ": " << qPrintable(hint);
        CloseAllSheets();
    }
}

TEST_F(Mmc600FirstStepHintTest, SheetsThatListAGroupShowNoHint)
{
    SetUpRange({601, 603}, {"601", "603"}, {{672, 102, "672"}, {712, 103, "712"}, {3, 1, "203"}});
    ASSERT_FALSE(HasFatalFailure());
    for (int mmc : {601, 603}) {
        EXPECT_EQ(HintOf(mmc), QString()) << mmc;
        CloseAllSheets();
    }
}

}  // namespace
}  // namespace tlm::test

/*
 * Builds the station group report from rows of 601 or 6011 and numbers of the plan, and compares
 * its lines with texts put together from padded pieces. A group has no number of its own: it shows
 * that of its pilot, the port at a base plus the group's stored number. The system kind decides
 * the base, the table and how many members are listed, so each test sets it before it builds the
 * report.
 */
#include "print/ReportFixture.h"

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

class ReportGroups : public ReportFixture {
protected:
    // A row of 601 (or 6011): settings, destination, members from column 7, then the name
    // and, for 601, columns 56 to 58 at their places.
    static void Group(const QString& table, int tenant, int grp, const QVariantList& settings,
                      const QVariant& destination, const QVariantList& members,
                      const QVariant& name, const QVariantList& tail = {})
    {
        const int memberColumns = table == QStringLiteral("601") ? 48 : 8;
        QVariantList row{tenant, grp};
        row << settings;
        // The settings own columns 2 to 5. Filling them up with Null keeps the destination in
        // column 6 and the members from column 7 on, however few settings a test gives.
        while (row.size() < 6)
            row << QVariant();
        row << destination;
        // Members not given become Null so that the name lands in its own column: 7 + 48 = 55 in
        // 601, 7 + 8 = 15 in 6011.
        for (int k = 0; k < memberColumns; ++k)
            row << (k < members.size() ? members[k] : QVariant());
        row << name << tail;
        Row(table, row);
    }

    // 7 blanks, 11 places for the label and 2 for the colon and blank make 20, which is the indent
    // of the member lines after the first.
    static QString Setting(const QString& label) { return Blanks(7) + PadTo(label, 11) + QStringLiteral(": "); }
    static QString Members() { return Setting(GetLangText(8004)); }
    static QString NoneCell(const QString& label) { return PadTo(label + QStringLiteral("(") + None() + QStringLiteral(")"), 11); }
};

TEST_F(ReportGroups, GroupLinesWithDefaultsForUnsetValuesAndTenantTwoWithoutGroups)
{
    gSystemKind = 30;  // pilot base 672, 32 members
    Port(672, QStringLiteral("50"));
    Port(10, QStringLiteral("201"));
    // Type 3 is Ring All; the settings left Null must show their defaults, such as a ring time of
    // 35. Of the members port 10 has a number, while -32768 and port 99, which isn't in the plan,
    // both show None.
    Group(QStringLiteral("601"), 0, 0, {3}, 10, {10, -32768, 99}, QStringLiteral(" Sales "));

    const QStringList lines = Report(601, 2, 6);
    const QStringList expected = {
        QStringLiteral("(Tenant1)"),
        QStringLiteral("(50  ) Group Name : Sales"),
        Setting(QStringLiteral("Group Type")) + PadTo(QStringLiteral("Ring All"), 22)
            + PadTo(QStringLiteral("Next Time"), 15) + QStringLiteral(": 0"),
        Setting(QStringLiteral("Ring Mode")) + PadTo(QStringLiteral("Mode 0"), 22) + PadTo(QStringLiteral("Ring Time"), 15)
            + QStringLiteral(": 35"),
        Setting(QStringLiteral("Destination")) + PadTo(QStringLiteral("201"), 22)
            + PadTo(QStringLiteral("Queue Number"), 15) + QStringLiteral(": 0"),
        Setting(QStringLiteral("Option 1")) + PadTo(QStringLiteral("Off"), 22) + PadTo(QStringLiteral("Option 2"), 15)
            + QStringLiteral(": Off"),
        Members() + QStringLiteral("01(201 )   ") + NoneCell(QStringLiteral("02"))
            + NoneCell(QStringLiteral("03")) + NoneCell(QStringLiteral("04"))
            + NoneCell(QStringLiteral("05")),
    };
    ASSERT_GE(lines.size(), expected.size() + 2);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    // 32 members: cells 6-30 in five lines after 20 blanks, then 31 and 32.
    const int members = int(lines.size()) - 6 - 1;
    // Six lines stand before the members and tenant two's line after them, so 14 lines in all
    // leave 7.
    EXPECT_EQ(members, 7);
    EXPECT_EQ(lines[7], Blanks(20) + NoneCell(QStringLiteral("06")) + NoneCell(QStringLiteral("07"))
                            + NoneCell(QStringLiteral("08")) + NoneCell(QStringLiteral("09"))
                            + NoneCell(QStringLiteral("10")));
    EXPECT_EQ(lines[12], Blanks(20) + NoneCell(QStringLiteral("31")) + NoneCell(QStringLiteral("32")));
    EXPECT_EQ(lines.last(), QStringLiteral("(Tenant2)") + Lang(2247));
}

TEST_F(ReportGroups, PilotWithoutNumberLeavesItsGroupOut)
{
    gSystemKind = 30;
    // Group 0 has its pilot at 672 + 0, whose number is blank, so "Gone" must not print. Group 1
    // of either tenant has port 673 as its pilot, shown as 51 for tenant one and 61 for tenant
    // two.
    Port(672, QStringLiteral("   "));
    Port(673, QStringLiteral("51"), QStringLiteral("61"));
    Group(QStringLiteral("601"), 0, 0, {}, {}, {}, QStringLiteral("Gone"));
    Group(QStringLiteral("601"), 0, 1, {}, {}, {}, QVariant());
    Group(QStringLiteral("601"), 1, 1, {}, {}, {}, QStringLiteral("Second"));
    const QStringList lines = Report(601, 2, 6);
    QStringList groupLines;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1Char('(')))
            groupLines << line;
    // An empty name leaves nothing after ": "; tenant 2 reads tenant2_no.
    EXPECT_EQ(groupLines, (QStringList{QStringLiteral("(Tenant1)"), QStringLiteral("(51  ) Group Name : "),
                                       QStringLiteral("(Tenant2)"), QStringLiteral("(61  ) Group Name : Second")}));
}

TEST_F(ReportGroups, MemberLinesByKind)
{
    struct Case {
        int kind;
        int pilot;
        int memberLines;
        QString lastLine;
    };
    const Case cases[] = {
        // 48 members: 5 per line, the tenth line holds 46 to 48.
        {34, 1512, 10, Blanks(20) + QStringLiteral("46(2001)   ") + NoneCell(QStringLiteral("47"))
                           + NoneCell(QStringLiteral("48"))},
        // 16 members: the last line holds 16 alone.
        {19, 39, 4, Blanks(20) + NoneCell(QStringLiteral("16"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The plan and the groups are emptied together, or the second case would still find the
        // first one's pilot, port 5 and group row.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"601\"")));
        gSystemKind = std::uint8_t(c.kind);
        Port(c.pilot, QStringLiteral("2000"));
        Port(5, QStringLiteral("2001"));
        QVariantList members;
        // Member 46 is set for both kinds. Kind 34 shows it in its tenth line; kind 19 stops at 16
        // members and must not show it.
        for (int k = 1; k <= 48; ++k)
            members << (k == 46 ? QVariant(5) : QVariant());
        Group(QStringLiteral("601"), 0, 0, {}, {}, members, QStringLiteral("G"));
        const QStringList lines = Report(601, 2, 6);
        // Heading, group line, four settings lines, members, tenant 2's heading.
        ASSERT_EQ(lines.size(), 1 + 1 + 4 + c.memberLines + 1);
        EXPECT_EQ(lines[1], QStringLiteral("(2000) Group Name : G"));
        // The member lines start at index 6, so the last of ten is at 6 + 10 - 1 = 15.
        EXPECT_EQ(lines[6 + c.memberLines - 1], c.lastLine);
    }
}

TEST_F(ReportGroups, SmallKindGroupsHaveNoThirdSettingsLineAndMembersOneToEight)
{
    gSystemKind = 17;  // table 6011, pilot base 32
    // Group 2 has its pilot at 32 + 2 = 34.
    Port(34, QStringLiteral("30"));
    Port(40, QStringLiteral("2345"));
    Group(QStringLiteral("6011"), 0, 2, {0, 0, 7, 8}, 40, {40, QVariant(), QVariant(), QVariant(),
                                                          QVariant(), QVariant(), QVariant(), 40},
          QStringLiteral("Front"));
    const QStringList lines = Report(6011, 2, 6);
    // Two headings, the group line, three settings lines, and eight members in a line of five and
    // a line of three.
    ASSERT_EQ(lines.size(), 1 + 1 + 3 + 2 + 1) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(lines[1], QStringLiteral("(30  ) Group Name : Front"));
    EXPECT_EQ(lines[2], Setting(QStringLiteral("Group Type")) + PadTo(QStringLiteral("Linear"), 22)
                            + PadTo(QStringLiteral("Next Time"), 15) + QStringLiteral(": 7"));
    // The destination line ends with the number here; the larger kinds add the queue number after
    // it.
    EXPECT_EQ(lines[4], Setting(QStringLiteral("Destination")) + QStringLiteral("2345"));
    // Member labels have one digit here instead of two, but a cell is still 11 wide.
    EXPECT_EQ(lines[5], Members() + PadTo(QStringLiteral("1(2345)"), 11) + NoneCell(QStringLiteral("2"))
                            + NoneCell(QStringLiteral("3")) + NoneCell(QStringLiteral("4"))
                            + NoneCell(QStringLiteral("5")));
    EXPECT_EQ(lines[6], Blanks(20) + NoneCell(QStringLiteral("6")) + NoneCell(QStringLiteral("7"))
                            + PadTo(QStringLiteral("8(2345)"), 11));
}

}  // namespace
}  // namespace tlm::test

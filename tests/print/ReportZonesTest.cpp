/*
 * Checks the zone member reports, internal zones (604) and external zones (605). A row holds the
 * tenant, the zone and then the member ports, and each port prints as its number for that tenant.
 * gSystemKind decides which zones are printed, how many members they have and how the heading
 * marks the zone, so it is set before each kind's Report call. The tests pick one zone out of the
 * lines with Section and build the expected cells with the fixture's helpers.
 */
#include "print/ReportFixture.h"

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

// Builds the expected headings and cells and cuts a single zone out of a report. Tenants are
// passed counting from 0, as the rows store them, and shown counting from 1.
class ReportZones : public ReportFixture {
protected:
    static QString Heading(int tenant, const QString& zone, const QString& suffix)
    {
        return QStringLiteral("(Tenant%1) ").arg(tenant + 1) + zone + suffix;
    }
    static QString Members() { return Lang(8004) + QStringLiteral(" : "); }
    static QString NoneCell(const QString& label)
    {
        // A cell is 11 wide whether or not it has a number, so members stay in columns.
        return PadTo(label + QStringLiteral("(") + None() + QStringLiteral(")"), 11);
    }
    // The lines from the heading of a zone to the line before the next heading.
    static QStringList Section(const QStringList& lines, const QString& heading)
    {
        // The whole heading line must match. A heading that is not found gives an empty list, so a
        // comparison with expected lines fails instead of reading a wrong zone.
        const int at = int(lines.indexOf(heading));
        if (at < 0)
            return {};
        QStringList section{lines[at]};
        for (int i = at + 1; i < lines.size() && !lines[i].startsWith(QStringLiteral("(Tenant")); ++i)
            section << lines[i];
        return section;
    }
};

TEST_F(ReportZones, InternalZonesOfTheLargeKinds)
{
    gSystemKind = 30;
    Port(10, QStringLiteral("201"));
    Port(11, QStringLiteral("2002"), QStringLiteral("301"));
    // Zones are stored from 0, so 4 is the fifth. Its members are port 10, an unset -32768, port
    // 11 and port 12, which has no number; the columns left null are unset too.
    Row(QStringLiteral("604"), {0, 4, 10, -32768, 11, 12});
    Row(QStringLiteral("604"), {1, 0, 11});
    const QStringList lines = Report(604, 2, 7);

    // Zones without a row: heading, then the no-data line; the fifth zone " : 0".
    for (int zone = 0; zone < 4; ++zone) {
        EXPECT_EQ(Section(lines, Heading(0, QStringLiteral("Internal Zone"), QStringLiteral(" : %1").arg(zone + 1))),
                  (QStringList{Heading(0, QStringLiteral("Internal Zone"), QStringLiteral(" : %1").arg(zone + 1)),
                               Lang(2247)}));
    }
    const QStringList fifth = Section(lines, Heading(0, QStringLiteral("Internal Zone"), QStringLiteral(" : 0")));
    // 99 members: 16 lines of six and one of three.
    ASSERT_EQ(fifth.size(), 1 + 17);
    // Numbers are padded to four inside the brackets, so 201 prints as 01(201 ). Member 04 is port
    // 12 and prints like an unset one.
    EXPECT_EQ(fifth[1], Members() + QStringLiteral("01(201 )   ") + NoneCell(QStringLiteral("02"))
                            + QStringLiteral("03(2002)   ") + NoneCell(QStringLiteral("04"))
                            + NoneCell(QStringLiteral("05")) + NoneCell(QStringLiteral("06")));
    // Lines after the first start with nine blanks where the label stood.
    EXPECT_EQ(fifth[2].left(9 + 11), Blanks(9) + NoneCell(QStringLiteral("07")));
    EXPECT_EQ(fifth[17], Blanks(9) + NoneCell(QStringLiteral("97")) + NoneCell(QStringLiteral("98"))
                             + NoneCell(QStringLiteral("99")));

    // Tenant 2 reads tenant2_no.
    const QStringList second = Section(lines, Heading(1, QStringLiteral("Internal Zone"), QStringLiteral(" : 1")));
    ASSERT_EQ(second.size(), 18);
    EXPECT_TRUE(second[1].startsWith(Members() + QStringLiteral("01(301 )   "))) << qPrintable(second[1]);
    // Two tenants with five zones give 10 headings. The 8 zones without a row add one line each
    // and the 2 with a row 17 each, 52 in all.
    EXPECT_EQ(lines.size(), 2 * 5 + 4 * 2 + 17 * 2);
}

TEST_F(ReportZones, InternalZoneLinesBySmallKind)
{
    struct Case {
        int kind;
        QStringList memberLines;
    };
    // Kind 19 has 12 members, which fill two lines of six exactly, and a line of only the indent
    // follows. Kind 17 has 4 members, which leave their line unfilled, so nothing follows it.
    const Case cases[] = {
        {19, {Members() + NoneCell(QStringLiteral("01")) + NoneCell(QStringLiteral("02"))
                  + NoneCell(QStringLiteral("03")) + NoneCell(QStringLiteral("04"))
                  + NoneCell(QStringLiteral("05")) + NoneCell(QStringLiteral("06")),
              Blanks(9) + NoneCell(QStringLiteral("07")) + NoneCell(QStringLiteral("08"))
                  + NoneCell(QStringLiteral("09")) + NoneCell(QStringLiteral("10"))
                  + NoneCell(QStringLiteral("11")) + NoneCell(QStringLiteral("12")),
              Blanks(9)}},
        {17, {Members() + NoneCell(QStringLiteral("01")) + NoneCell(QStringLiteral("02"))
                  + NoneCell(QStringLiteral("03")) + NoneCell(QStringLiteral("04"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"604\"")));
        gSystemKind = std::uint8_t(c.kind);
        // A row without members is enough: the zone counts as present and prints every member as
        // unset, not the no-data line.
        Row(QStringLiteral("604"), {0, 4});
        const QStringList lines = Report(604, 2, 7);
        const QString heading = Heading(0, QStringLiteral("Internal Zone"), QStringLiteral(" : *"));
        EXPECT_EQ(Section(lines, heading), QStringList{heading} + c.memberLines);
    }
}

TEST_F(ReportZones, ExternalZones)
{
    gSystemKind = 30;
    Port(10, QStringLiteral("201"));
    // Here the zone is stored as the number shown, 6 for zone 6, unlike the internal zones. Port
    // 10 stands as member 1 and again as member 5, the first of the second line.
    Row(QStringLiteral("605"), {0, 6, 10, QVariant(), QVariant(), QVariant(), 10});
    const QStringList lines = Report(605, 2, 8);
    const QString zone = QStringLiteral("External Zone");
    EXPECT_EQ(Section(lines, Heading(0, zone, QStringLiteral(" : 5"))),
              (QStringList{Heading(0, zone, QStringLiteral(" : 5")), Lang(2247)}));
    // Eight members at four to a line fill both lines, so the line of blanks follows here as well.
    EXPECT_EQ(Section(lines, Heading(0, zone, QStringLiteral(" : 6"))),
              (QStringList{Heading(0, zone, QStringLiteral(" : 6")),
                           Members() + PadTo(QStringLiteral("1(201 )"), 11) + NoneCell(QStringLiteral("2"))
                               + NoneCell(QStringLiteral("3")) + NoneCell(QStringLiteral("4")),
                           Blanks(9) + PadTo(QStringLiteral("5(201 )"), 11) + NoneCell(QStringLiteral("6"))
                               + NoneCell(QStringLiteral("7")) + NoneCell(QStringLiteral("8")),
                           Blanks(9)}));
    // Zones 5 to 8 for both tenants; only zone 6 of tenant 1 has a row.
    EXPECT_EQ(lines.size(), 8 * 2 - 1 + 3);

    // The small kinds: zone 5 only, members 1 and 2 on one line.
    gSystemKind = 20;
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"605\"")));
    // The row belongs to tenant 2, but port 10 has only a tenant 1 number, so member 2 prints as
    // None.
    Row(QStringLiteral("605"), {1, 5, QVariant(), 10});
    EXPECT_EQ(Report(605, 2, 8),
              (QStringList{Heading(0, zone, QStringLiteral(" : 5")), Lang(2247),
                           Heading(1, zone, QStringLiteral(" : 5")),
                           Members() + NoneCell(QStringLiteral("1")) + PadTo(QStringLiteral("2(None)"), 11)}));
}

}  // namespace
}  // namespace tlm::test

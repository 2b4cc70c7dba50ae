/*
 * Checks the lines report 512 prints per tenant: a heading, then date cells seven to a line. The
 * tests add rows of tenant, entry and two values, and compare what Report returns; entry 200 holds
 * the group setting instead of a date. gSystemKind must be set before Report runs, since it
 * decides the number of cells and whether the heading names a group.
 */
#include "print/ReportFixture.h"

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

using ReportHolidays = ReportFixture;

TEST_F(ReportHolidays, CellsSevenToALineWithTheGroupInTheHeading)
{
    gSystemKind = 30;
    Row(QStringLiteral("512"), {0, 200, 0});
    Row(QStringLiteral("512"), {0, 0, 3, 5});
    Row(QStringLiteral("512"), {0, 1, 12, 25});
    Row(QStringLiteral("512"), {0, 2, 3, 25});
    Row(QStringLiteral("512"), {0, 3, 4, 255});      // second value unset
    Row(QStringLiteral("512"), {0, 4, QVariant(), 9});
    Row(QStringLiteral("512"), {0, 19, 10, 9});
    Row(QStringLiteral("512"), {0, 20, 1, 1});       // beyond the schedule: not shown

    const QStringList lines = Report(512, 3, 9);
    // Twenty cells make lines of 7, 7 and 6. Tenant 1's heading comes before them and tenant 2,
    // having no rows, adds a single line.
    ASSERT_EQ(lines.size(), 1 + 3 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("(Tenant1) Group : 1"));
    EXPECT_EQ(lines[1], QStringLiteral("01: 03-05   02: 12-25   03: 03-25   04:         05:         "
                                       "06:         07:         "));
    EXPECT_EQ(lines[2].size(), 7 * 12);
    EXPECT_EQ(lines[3], QStringLiteral("15:         16:         17:         18:         19:         "
                                       "20: 10-09   "));
    EXPECT_EQ(lines[4], QStringLiteral("(Tenant2) ") + Lang(2247));
}

TEST_F(ReportHolidays, GroupSettingInTheHeading)
{
    struct Case {
        int kind;
        QVariantList settingsRow;  // empty: no entry 200
        QString heading;
    };
    // The stored group counts from 0, so 4 prints as 5. A missing entry 200 and a stored 255 both
    // give text 10000, while kinds 17 and 18 name no group.
    const Case cases[] = {
        {30, {0, 200, 4}, QStringLiteral("(Tenant1) Group : 5")},
        {30, {}, QStringLiteral("(Tenant1) Group : ") + GetLangText(10000)},
        {30, {0, 200, 255}, QStringLiteral("(Tenant1) Group : ") + GetLangText(10000)},
        {17, {0, 200, 4}, QStringLiteral("(Tenant1) ")},
        {18, {}, QStringLiteral("(Tenant1) ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.heading));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"512\"")));
        gSystemKind = std::uint8_t(c.kind);
        // This date row keeps tenant 1 from being empty, as a tenant without rows gets the no-data
        // text beside its name.
        Row(QStringLiteral("512"), {0, 0, 1, 2});
        if (!c.settingsRow.isEmpty())
            Row(QStringLiteral("512"), c.settingsRow);
        const QStringList lines = Report(512, 3, 9);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], c.heading);
    }
}

TEST_F(ReportHolidays, SixtyEntriesOnTheLargestKinds)
{
    struct Case {
        int kind;
        int lines;
        QString last;
    };
    // Sixty cells fill eight lines and leave 57 to 60 for the ninth. Kind 33 stops at 20, so entry
    // 59 has no cell there, yet its row still brings out tenant 2's blank cells.
    const Case cases[] = {
        {5, 9, QStringLiteral("57:         58:         59:         60: 01-02   ")},
        {34, 9, QStringLiteral("57:         58:         59:         60: 01-02   ")},
        {33, 3, QStringLiteral("15:         16:         17:         18:         19:         20:         ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"512\"")));
        gSystemKind = std::uint8_t(c.kind);
        Row(QStringLiteral("512"), {1, 59, 1, 2});
        const QStringList lines = Report(512, 3, 9);
        // Tenant 1 has no rows; tenant 2's heading and its cells.
        ASSERT_EQ(lines.size(), 1 + 1 + c.lines);
        EXPECT_EQ(lines[0], QStringLiteral("(Tenant1) ") + Lang(2247));
        EXPECT_EQ(lines.last(), c.last);
    }
}

}  // namespace
}  // namespace tlm::test

// The DID translation report: the four lines of a 714 entry, its destinations and rings,
// the two lines of a 7141 entry on system kind 18, the tenant headings.

#include "ReportRowsFixture.h"

namespace tlm::test {
namespace {

const QVariant kNull;
// Stored where nothing is set: as an entry number it keeps the row out of the report, as a
// destination it shows None in a 714 entry and a blank in a 7141 entry.
constexpr int kNone = -32768;

class ReportDidTest : public ReportRowsFixture {
protected:
    void SetUp() override
    {
        ReportRowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The system kind fixes the ports that ring kinds 2 and 3 count from. Under 31 these are
        // 672 and 712, so ring value 5 leads to ports 677 and 717 below. Tests for another kind
        // set it again after this.
        gSystemKind = 31;
        for (auto [id, text] : {std::pair{1, "Digits"}, {14, "Name"}, {15, "Class"}, {16, "Dest"},
                                {17, "Opt"}, {18, "Time"}})
            Caption(714, id, QString::fromLatin1(text));
        // Only the two option texts below: an option without one shows blank.
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("DELETE FROM %1 WHERE mmc_no = 714").arg(Database::QuoteIdentifier(gItemTable))));
        // The class text is the item at 19 plus option_17: 2 gives item 21, Null and 255 give item
        // 19, and 1 would need item 20, which is left out to get a blank.
        Item(714, 19, QStringLiteral("Day"));
        Item(714, 21, QStringLiteral("Night"));
        Port(20, QStringLiteral("201"), QStringLiteral("301"));
        Port(21, QStringLiteral("202"));
        Port(677, QStringLiteral("2677"));
        Port(717, QStringLiteral("717 "));
        Port(30, QStringLiteral("  "));
    }

    // A 714 row: entry, tenant, digits, main destination, the six rings as (kind, value)
    // pairs, then option_2, option_17, name and option_19.
    static void Entry714(const QVariant& entry, int tenant, const QString& digits, const QVariant& dest,
                         const QVector<std::pair<QVariant, QVariant>>& rings, const QVariant& option2 = kNull,
                         const QVariant& option17 = kNull, const QVariant& name = kNull,
                         const QVariant& option19 = kNull)
    {
        // This is the column order, not that of the parameters: all six ring values come first and
        // all six ring kinds after them, so each pair is split over the two loops. A ring the
        // caller leaves out gets value -32768 and kind 0 and shows None.
        QVariantList values{entry, tenant, option2, digits, dest};
        for (int r = 0; r < 6; ++r)
            values << (r < rings.size() ? rings[r].second : QVariant(kNone));
        for (int r = 0; r < 6; ++r)
            values << (r < rings.size() ? rings[r].first : QVariant(0));
        values << option17 << name << option19;
        Row(QStringLiteral("714"), values);
    }
};

TEST_F(ReportDidTest, EntriesOfTenantOneInFourLinesAndTenantTwoWithoutRows)
{
    // Entry 0 prints as 1. Its rings go through port 21 itself, the fixed B, kind 0 for none, 672
    // + 5, 712 + 5, and kind 255, which shows None although port 20 has a number.
    Entry714(0, 0, QStringLiteral("  5551 "), 20,
             {{1, 21}, {4, 7}, {0, 20}, {2, 5}, {3, 5}, {255, 20}}, 3, 2, QStringLiteral("Sales"), 5);
    Entry714(kNone, 0, QStringLiteral("999"), 20, {{1, 21}}, 3, 2, QStringLiteral("Gone"), 5);
    // Destination 2000 has a text of its own, wider than its field, so it runs into Class uncut.
    // The Null ring kinds hide port 20, and 255 in option_19 leaves Time blank.
    Entry714(1, 0, QStringLiteral("77"), 2000, {{kNull, 20}, {kNull, 20}, {kNull, 20}, {kNull, 20}, {kNull, 20}, {kNull, 20}},
             kNull, kNull, kNull, 255);

    const QStringList lines = Report(714, 1, 4);
    const QStringList expected{
        QStringLiteral("(Tenant1)"),
        QStringLiteral("(1  ) Digits : 5551                        Name : Sales"),
        QStringLiteral("      Opt: 3           Dest: 201        Class: Night     Time: 5"),
        QStringLiteral("      Ring1(202 )      Ring2(B   )      Ring3(None)      "),
        QStringLiteral("      Ring4(2677)      Ring5(717 )      Ring6(None)      "),
        QStringLiteral("(2  ) Digits : 77                          Name : "),
        QStringLiteral("      Opt:             Dest: Special DestinationClass: Day       Time: "),
        QStringLiteral("      Ring1(None)      Ring2(None)      Ring3(None)      "),
        QStringLiteral("      Ring4(None)      Ring5(None)      Ring6(None)      "),
        QStringLiteral("(Tenant2)No corresponding data."),
    };
    EXPECT_EQ(lines, expected);
}

// Ring 1 of one entry under a system kind: what its parentheses hold.
TEST_F(ReportDidTest, RingDestinations)
{
    struct Case {
        int systemKind;
        QVariant kind;
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        {31, 4, 7, "B   "},      // "B" whatever the value
        {31, 4, kNone, "B   "},
        {31, 0, 20, "None"},
        {31, kNull, 20, "None"},
        {31, 255, 20, "None"},
        {31, 1, 20, "201 "},
        {31, 5, 21, "202 "},
        {31, 2, 5, "2677"},      // 5 + 672
        {31, 3, 5, "717 "},      // 5 + 712, the stored number trimmed
        {34, 2, -1492, "201 "},  // the base of kinds 34-37 is 1512
        {31, 1, 99, "None"},     // a port missing from the numbering plan
        {31, 1, 30, "None"},     // a port whose number is blank
        {31, 1, kNone, "None"},
        {25, 2, 5, "None"},      // a kind without base ports names no port
    };
    // Ring kinds 1 and 5 take the value as the port itself, 2 and 3 add a base to it. Under system
    // kind 34 a stored -1492 gives 1512 - 1492 = 20, the port numbered 201.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, ring kind %2, value %3")
                         .arg(c.systemKind)
                         .arg(c.kind.toString(), c.value.toString())
                         .toStdString());
        // The cases all write entry 0 of tenant one, so the row of the case before has to go
        // first.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"714\"")));
        gSystemKind = std::uint8_t(c.systemKind);
        Entry714(0, 0, QStringLiteral("1"), 20, {{c.kind, c.value}});
        const QStringList lines = Report(714, 1, 4);
        ASSERT_GE(lines.size(), 4);
        // Six blanks, "Ring1(", four places for the number and the closing bracket make 17
        // characters; Ring2 and Ring3 follow on the same line.
        EXPECT_EQ(lines[3].left(17).toStdString(), "      Ring1(" + std::string(c.shown) + ")");
    }
}

TEST_F(ReportDidTest, MainDestinationAndItemText)
{
    struct Case {
        QVariant dest;
        QVariant option17;
        const char* line2;
    };
    // The main destination is the port itself, with no base added: 677 finds 2677. Port 99 is
    // missing from the plan and shows None just like an unset value.
    const Case cases[] = {
        {kNone, kNull, "      Opt:             Dest: None       Class: Day       Time: "},
        {kNull, 255, "      Opt:             Dest: None       Class: Day       Time: "},
        {99, 1, "      Opt:             Dest: None       Class:           Time: "},
        {677, 2, "      Opt:             Dest: 2677       Class: Night     Time: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line2);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"714\"")));
        Entry714(0, 0, QStringLiteral("1"), c.dest, {}, kNull, c.option17);
        const QStringList lines = Report(714, 1, 4);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[2], QString::fromLatin1(c.line2));
    }
}

TEST_F(ReportDidTest, TenantTwoListShowsTenantOneNumbers)
{
    // Tenants are stored from 0, so 1 is tenant two. Port 20 has 301 as its second number, yet
    // both the destination and the ring must show 201.
    Entry714(0, 1, QStringLiteral("8"), 20, {{1, 20}});
    const QStringList lines = Report(714, 1, 4);
    // One line for tenant one, then tenant two's heading and the four lines of its entry.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("(Tenant1)No corresponding data."));
    EXPECT_EQ(lines[1], QStringLiteral("(Tenant2)"));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Dest: 201 "))) << qPrintable(lines[3]);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("      Ring1(201 )"))) << qPrintable(lines[4]);
}

TEST_F(ReportDidTest, KindEighteenEntriesInTwoLines)
{
    gSystemKind = 18;
    for (auto [id, text] : {std::pair{1, "Digits"}, {2, "Ring1"}, {3, "Ring2"}, {4, "Name"}, {5, "Class"}, {6, "Opt"}})
        Caption(7141, id, QString::fromLatin1(text));
    // In a 7141 entry the class is the item of the stored value itself: 3 gives Fwd, while Null
    // and 255 fall back to item 0.
    Item(7141, 0, QStringLiteral("Off"));
    Item(7141, 3, QStringLiteral("Fwd"));
    Port(23, QStringLiteral(" "));
    Port(24, QStringLiteral(" 204"), QStringLiteral("304"));
    const QString table = QStringLiteral("7141");
    // The columns are entry, tenant, option, digits, two rings, class and name. There is no ring
    // kind beside a ring as in 714; the value 137 alone prints B.
    Row(table, {0, 0, 4, QStringLiteral(" 123 "), 137, 20, 3, QStringLiteral("Front")});
    Row(table, {kNone, 0, 4, QStringLiteral("5"), 20, 20, 3, QStringLiteral("Gone")});
    Row(table, {11, 0, 255, QStringLiteral("9"), 23, kNone, kNull, kNull});
    // Port 24 keeps the blank stored before 204, where a 714 ring trims its number, and its second
    // number 304 isn't used. Port 99 isn't in the plan and leaves Ring2 blank.
    Row(table, {0, 1, kNull, QStringLiteral("55"), 24, 99, 255, QStringLiteral(" ")});

    const QStringList expected{
        QStringLiteral("(Tenant1) "),
        QStringLiteral("(  1) Digits: 123                          Name: Front"),
        QStringLiteral("      Ring1: B       Ring2: 201     Opt: 4         Class: Fwd     "),
        QStringLiteral("( 12) Digits: 9                            Name: "),
        QStringLiteral("      Ring1:         Ring2:         Opt:           Class: Off     "),
        QStringLiteral("(Tenant2) "),
        QStringLiteral("(  1) Digits: 55                           Name: "),
        QStringLiteral("      Ring1:  204    Ring2:         Opt:           Class: Off     "),
    };
    EXPECT_EQ(Report(7141, 1, 4), expected);
}

TEST_F(ReportDidTest, KindEighteenTenantWithoutRows)
{
    gSystemKind = 18;
    Row(QStringLiteral("7141"), {0, 1, 4, QStringLiteral("1"), kNone, kNone, 0, QStringLiteral("A")});
    const QStringList lines = Report(7141, 1, 4);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("(Tenant1) No corresponding data."));
    // Tenant one's heading with the no-data text, tenant two's heading, and the two lines of its
    // entry.
    EXPECT_EQ(lines.size(), 4);
}

}  // namespace
}  // namespace tlm::test

// The print-file sections of MMC 730-737, compared as exact lines, on the installed
// captions, item texts and language texts, system kind 30 (base port 672). Ports 10 and
// 677 are numbered 210 and 5001 in tenant 1, port 10 also 310 in tenant 2.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Runs the print writer over rows put straight into the customer tables and compares the lines it
// returns for MMC 730 to 737. SetUp empties the tables and numbers three ports, each test inserts
// its own rows, and SectionBody prints a section from what is stored at that moment. The expected
// lines are built by small helpers that repeat the column widths of the print, so a change of
// width fails a test just as a wrong value does. Stored tenants, tables, plans, cabinets and slots
// count from 0 and print from 1, and 255 stands for an unset value.
class Mmc730PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        EmptyTables({"724", "730", "731", "732", "733", "734", "735", "736", "737"});
        Insert(gCustomerDb, "724", {10, 1, QStringLiteral("210"), QStringLiteral("310")});
        // Port 30 has a number in tenant 2 only; the 735 test uses it to show that a port without
        // a number in a tenant is left out there.
        Insert(gCustomerDb, "724", {30, 1, QVariant(), QStringLiteral("330")});
        Insert(gCustomerDb, "724", {677, 102, QStringLiteral("5001"), QVariant()});
    }

    static QString Tenant(int n) { return QStringLiteral("(") + GetLangText(8000) + QString::number(n) + ") "; }
    // The heading of a numbered block of 732 and 733: tenant, label and number in two digits.
    static QString Block(int tenant, const QString& label, int n)
    {
        return QStringLiteral("(") + GetLangText(8000) + QString::number(tenant) + "   " + label + " : "
            + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + " ) ";
    }
    // The empty blocks from tenant 1's block `from` on, to tenant 2's twelfth.
    static QStringList EmptyBlocks(const QString& label, int from)
    {
        // The argument `from` shortens tenant 1 only; tenant 2 starts again at 1. From 2 on this
        // gives 11 + 12 = 23 lines.
        QStringList lines;
        for (int t = 1; t <= 2; ++t) {
            for (int n = t == 1 ? from : 1; n <= 12; ++n)
                lines << Block(t, label, n) + GetLangText(2247);
        }
        return lines;
    }
    // The cabinet and slot are given as printed, one above the stored values: the row with cabinet
    // 0, slot 3 is expected as Card(1, "04").
    static QString Card(int cabinet, const char* slot)
    {
        return GetLangText(227) + QString::number(cabinet) + " - " + GetLangText(228) + QLatin1String(slot) + " : ";
    }
};

TEST_F(Mmc730PrintTest, DigitEntriesTwoToALineCountingOnIntoTheSecondTenant)
{
    Insert(gCustomerDb, "730", {0, 0, QStringLiteral("12"), 4});
    Insert(gCustomerDb, "730", {1, 0, QStringLiteral(" 345 "), 255});
    Insert(gCustomerDb, "730", {2, 0, QVariant(), 255});
    // A row whose entry number is -32768 must not print. The row before it does print, as entry 3
    // with both fields blank, because only its values are unset.
    Insert(gCustomerDb, "730", {-32768, 0, QStringLiteral("9"), 1});
    Insert(gCustomerDb, "730", {0, 1, QStringLiteral("6"), 0});
    Insert(gCustomerDb, "730", {1, 1, QStringLiteral("7"), 1});
    const auto e = [](int n, const char* digits, const char* number) {
        return QStringLiteral("(") + AlignRight(QString::number(n), 3) + ") " + FillTo(QStringLiteral("Digits:") + digits, 20)
            + FillTo(QStringLiteral("Number:") + number, 13);
    };
    // The count of two to a line is not restarted by the tenant heading. Tenant 1 prints three
    // entries, so the first entry of tenant 2 is the fourth and closes its line, and its second
    // entry starts a new one.
    EXPECT_TEXT(SectionBody(730), (QStringList{Tenant(1), e(1, "12", "5") + e(2, "345", ""), e(3, "", ""), Tenant(2),
                                               e(1, "6", "1"), e(2, "7", "2")}));

    // 731 prints nothing between its title and its line ends; nor does 7361, which goes to
    // the writer of the numbers no range takes.
    Insert(gCustomerDb, "731", {0, 3});
    EXPECT_TRUE(SectionBody(731).isEmpty());
    EmptyTables({"7361"});
    Insert(gCustomerDb, "7361", {71, 2}, QStringLiteral("port_no, value_1"));
    EXPECT_TRUE(SectionBody(7361).isEmpty());
}

TEST_F(Mmc730PrintTest, DestinationTablesPrintEveryTableOfBothTenants)
{
    // The row holds tenant, table, entry, digits, destination type and value. A plan (type 6)
    // prints one up, so 9 gives P10, while type 13 prints its value as stored, SPD500.
    Insert(gCustomerDb, "732", {0, 0, 0, QStringLiteral("1"), 6, 9});
    Insert(gCustomerDb, "732", {0, 0, 1, QVariant(), 4, 10});
    // Entry 255 is left out, but 99 is a real entry and prints as 100. It is inserted before
    // entries 2 to 5 and still expected last, so the print goes by entry number and not by order
    // of insertion.
    Insert(gCustomerDb, "732", {0, 0, 255, QStringLiteral("Z"), 1, 10});
    Insert(gCustomerDb, "732", {0, 0, 99, QStringLiteral("X"), 1, 10});
    // A type 2 value counts from the base port: 672 + 5 = 677, whose number is 5001.
    Insert(gCustomerDb, "732", {0, 0, 2, QStringLiteral("2"), 2, 5});
    Insert(gCustomerDb, "732", {0, 0, 3, QStringLiteral("3"), 13, 500});
    Insert(gCustomerDb, "732", {0, 0, 4, QStringLiteral("4"), 6, -32768});
    Insert(gCustomerDb, "732", {0, 0, 5, QStringLiteral("5"), 0, 10});
    // Tables run from 0 to 11, so a row of table 12 must not show up anywhere.
    Insert(gCustomerDb, "732", {0, 12, 0, QStringLiteral("6"), 1, 10});
    const auto e = [](const char* n, const char* code, const char* destination) {
        return QStringLiteral("(") + QLatin1String(n) + ") " + FillTo(QStringLiteral("Code : ") + code, 25) + "Destination : "
            + destination;
    };
    const QStringList expected = QStringList{Block(1, "Table", 1), e("  1", "1", "P10"), e("  2", "", "B"),
                                             e("  3", "2", "5001"), e("  4", "3", "SPD500"), e("  5", "4", ""),
                                             e("  6", "5", ""), e("100", "X", "210")}
        + EmptyBlocks("Table", 2);
    EXPECT_TEXT(SectionBody(732), expected);
}

TEST_F(Mmc730PrintTest, PlansPrintEightLinesAStoredPlan)
{
    // Plan 1 of tenant 1: next plan 3; ring plans 1-5 and one unset; retry time 6; the four
    // steps to a station group, a plan, digits and a station.
    const QVariantList plan{0,  0, 2, 0,   1, 2,  3,      4, 255, 5, 255, 2, 5,  0,  6,  9,
                            1, 14, 0x123F, 2, 1, 10, 30, 1, 0,   15, 255};
    // The steps are triples of time, type and value from position 10 on. Step 2 is 0, 6, 9: time 1
    // and plan P10. Step 3 is 1, 14, 0x123F: time 2 and the hex digits before the F, 123. Retry
    // time prints one up (5 as 6), but retry count 30 and overflow wait 15 print as stored.
    Insert(gCustomerDb, "733", plan);
    const QString ring = QStringLiteral(" ") + FillTo(GetLangText(9227), 14) + ": (1)1    (2)2    (3)3    (4)4    (5)5    (6)     ";
    const auto step = [](int n, const char* time, const char* destination) {
        return QStringLiteral(" ") + FillTo(FillTo(QStringLiteral("Step %1 Time").arg(n), 14) + ": " + time, 23)
            + "Destination : " + destination;
    };
    const QStringList expected =
                QStringList{Block(1, "Plan", 1) + "Next Plan : 3", ring,
                            " " + FillTo("Retry Time    : 6", 23) + FillTo("Repeat Time : ", 17) + "Retry Count: 30",
                            " " + FillTo("Overflow Wait : 15", 23) + "Final Action : Repeat", step(1, "", "5001"),
                            step(2, "1", "P10"), step(3, "2", "123"), step(4, "3", "210")}
                    + EmptyBlocks("Plan", 2);
    EXPECT_TEXT(SectionBody(733), expected);
}

TEST_F(Mmc730PrintTest, DestinationsPrintTheirLettersDigitsAndPorts)
{
    // The letter kinds must ignore the value, so they are tried with -32768, null and a real port
    // number.
    struct Case {
        int type;
        QVariant value;
        const char* printed;
    } cases[] = {
        {7, -32768, "C"}, {8, QVariant(), "D"}, {7, 10, "C"},   // a letter kind prints its letter
        {14, 0x123F, "123"}, {3, 10, "210"},                    // a kind without item text: a port
        {0, 10, ""},                                            // type 0 prints nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case needs the table to itself, since its row always takes entry 0 of the same
        // table and is read back at lines[1], just below the heading.
        EmptyTables({"732"});
        Insert(gCustomerDb, "732", {0, 0, 0, QStringLiteral("1"), c.type, c.value});
        const QStringList lines = SectionBody(732);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TEXT(lines[1], "(  1) " + FillTo(QStringLiteral("Code : 1"), 25) + "Destination : " + QLatin1String(c.printed));
    }
}

TEST_F(Mmc730PrintTest, PlanFinalActionPrintsTheItemOfItsChoice)
{
    // The choice is item 20 + code; unset prints the first item, a code without item text
    // (or past the item ids) prints nothing.
    const std::pair<QVariant, const char*> cases[] = {
        {0, "Hang Up"}, {2, "Operator"}, {255, "Hang Up"}, {3, ""}, {2147483647, ""}, {-2147483647 - 1, ""},
    };
    for (const auto& [choice, printed] : cases) {
        SCOPED_TRACE(choice.toString().toStdString());
        EmptyTables({"733"});
        QVariantList plan{0, 0};
        // Position 23 holds the final action; the other values stay unset, so only the fourth line
        // of the plan depends on the case.
        for (int position = 2; position <= 26; ++position)
            plan << (position == 23 ? choice : QVariant(255));
        Insert(gCustomerDb, "733", plan);
        const QStringList lines = SectionBody(733);
        ASSERT_GE(lines.size(), 4);
        EXPECT_TEXT(lines[3], " " + FillTo(QStringLiteral("Overflow Wait : "), 23) + "Final Action : " + QLatin1String(printed));
    }
}

TEST_F(Mmc730PrintTest, SecondTenantsDestinationsPrintTenantOneNumbers)
{
    // Only tenant 2 holds rows: tenant 1's blocks are headings with text 2247, and a
    // station destination prints the port's tenant-1 number (210, not 310).
    Insert(gCustomerDb, "732", {1, 0, 0, QStringLiteral("7"), 1, 10});
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << Block(1, "Table", n) + GetLangText(2247);
    expected << Block(2, "Table", 1) << "(  1) " + FillTo("Code : 7", 25) + "Destination : 210";
    for (int n = 2; n <= 12; ++n)
        expected << Block(2, "Table", n) + GetLangText(2247);
    EXPECT_TEXT(SectionBody(732), expected);

    QVariantList plan{1, 11};
    for (int position = 2; position <= 26; ++position)
        plan << (position == 11 ? 1 : (position == 12 ? 10 : 255));
    Insert(gCustomerDb, "733", plan);
    const QStringList plans = SectionBody(733);
    // Tenant 1 gives 12 empty headings, tenant 2 another 11, and the stored twelfth plan 8 lines.
    // That plan therefore starts at index 23, and its first step, four lines further down, is at
    // 27.
    ASSERT_EQ(plans.size(), 12 + 11 + 8);
    EXPECT_TEXT(plans[23], Block(2, "Plan", 12) + "Next Plan : ");
    EXPECT_TEXT(plans[27], " " + FillTo(FillTo(QStringLiteral("Step 1 Time"), 14) + ": ", 23) + "Destination : 210");
}

TEST_F(Mmc730PrintTest, MemberTablesThreeToALine)
{
    // Table 1 has its members in the third and fifth places with unset ones between, which must
    // close up to 3+5 without stray plus signs.
    for (int table = 0; table < 4; ++table)
        Insert(gCustomerDb, "734", {0, table, table == 1 ? 255 : table, 255, table == 1 ? 2 : 255, 255, table == 1 ? 4 : 255});
    // An unset table number drops the whole row, even with members filled in. The next row has a
    // table number but no members, and keeps its label with a blank field.
    Insert(gCustomerDb, "734", {0, 255, 1, 1, 1, 1, 1});
    Insert(gCustomerDb, "734", {1, 0, 255, 255, 255, 255, 255});
    Insert(gCustomerDb, "734", {1, 19, 0, 1, 2, 3, 4});
    const auto e = [](int n, const QString& members) {
        return QStringLiteral("(") + FillTo(GetLangText(8481) + QString::number(n), 7) + ") " + FillTo(members, 15);
    };
    // Checks the helper itself against a spelled-out field: three characters of members and twelve
    // blanks make the width of 15.
    EXPECT_EQ(e(2, "3+5"), "(" + FillTo(GetLangText(8481) + "2", 7) + ") 3+5" + Blanks(12));
    EXPECT_TEXT(SectionBody(734), (QStringList{Tenant(1), e(1, "1") + e(2, "3+5") + e(3, "3"), e(4, "4"), Tenant(2),
                                               e(1, "") + e(20, "1+2+3+4+5")}));
}

TEST_F(Mmc730PrintTest, StationValuesSixToALineByTheTenantsNumbers)
{
    Insert(gCustomerDb, "735", {10, 0, 255});
    Insert(gCustomerDb, "735", {30, 0, 4});   // no number in tenant 1: left out
    Insert(gCustomerDb, "735", {677, 0, 0});
    Insert(gCustomerDb, "735", {30, 1, 4});
    // An entry is 12 wide: the number right-aligned in four places within brackets, a blank, and
    // the value one up filled to five. Port 10 has its value unset and keeps the blank field.
    EXPECT_TEXT(SectionBody(735), (QStringList{Tenant(1), "( 210)      (5001) 1    ", Tenant(2), "( 330) 5    "}));
}

TEST_F(Mmc730PrintTest, CardLinesOfNumbersAndGains)
{
    Insert(gCustomerDb, "736", {0, 3, 4});
    Insert(gCustomerDb, "736", {255, 1, 1});
    Insert(gCustomerDb, "736", {0, 9, 64});
    Insert(gCustomerDb, "736", {0, 8, 255});
    // The cards come in the order inserted, slot 10 before slot 09. An unset value leaves the bare
    // card heading, while the row of cabinet 255 is dropped.
    EXPECT_TEXT(SectionBody(736), (QStringList{Card(1, "04") + "5", Card(1, "10") + "65", Card(1, "09")}));

    Insert(gCustomerDb, "737", {1, 9, 4, 255});
    Insert(gCustomerDb, "737", {0, 0, 12, 14});
    gCountryId = 1;
    EXPECT_TEXT(SectionBody(737), (QStringList{Card(2, "10") + FillTo("(RX Gain) 5", 14) + "(TX Gain) ",
                                               Card(1, "01") + FillTo("(RX Gain) 13", 14) + "(TX Gain) 15"}));
    // The same two rows print again, now as decibels in half steps around the stored value 12: 4
    // gives (4 - 12) / 2 = -4.0, 12 gives +0.0 and 14 gives +1.0. The receive field widens from 14
    // to 20 to hold the longer text.
    gCountryId = 0;
    EXPECT_TEXT(SectionBody(737), (QStringList{Card(2, "10") + FillTo("(RX Gain) -4.0 db", 20) + "(TX Gain) ",
                                               Card(1, "01") + FillTo("(RX Gain) +0.0 db", 20) + "(TX Gain) +1.0 db"}));
}

}  // namespace
}  // namespace tlm::test

// The print-file sections of MMC 610-616, compared as exact lines, on the installed
// captions and item texts unless a test sets its own.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

class Mmc610PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        for (int mmc : {610, 611, 612, 614, 615, 616})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(mmc)));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        // Ports 0-4 numbered 201-205 in tenant 1; port 5 has a blank number, port 6 none.
        for (int port = 0; port <= 4; ++port)
            Insert(gCustomerDb, "724", {port, 1, QString::number(201 + port), QVariant()});
        Insert(gCustomerDb, "724", {5, 1, QStringLiteral("  "), QStringLiteral("305")});
        Insert(gCustomerDb, "724", {6, 1, QVariant(), QStringLiteral("306")});
    }

    static QStringList Body(int mmc) { return SectionBody(mmc); }
    static QString Station(const QString& number) { return QStringLiteral("(") + AlignRight(number, 4) + ") "; }
};

TEST_F(Mmc610PrintTest, EntriesPrintFiftyLinesUnderEachTenant)
{
    Insert(gCustomerDb, "610", {0, 8, QStringLiteral(" Hello "), 5});
    Insert(gCustomerDb, "610", {0, 9, QVariant(), 255});
    Insert(gCustomerDb, "610", {0, 0, QStringLiteral("  "), QVariant()});
    const QStringList lines = Body(610);
    ASSERT_EQ(lines.size(), 102);
    const QString entry = GetLangText(8003);
    const auto label = [&entry](const char* n) { return QStringLiteral("(") + entry + " : " + n + ") "; };
    EXPECT_EQ(lines[0], QStringLiteral("(") + GetLangText(8000) + "1)");
    EXPECT_TEXT(lines[1], FillTo(label("01") + "Text : ", 35) + "Value : ");
    EXPECT_TEXT(lines[9], FillTo(label("09") + "Text : Hello", 35) + "Value : 5");
    EXPECT_TEXT(lines[10], FillTo(label("10") + "Text : ", 35) + "Value : ");
    EXPECT_TEXT(lines[50], FillTo(label("50") + "Text :     ", 35) + "Value : ");
    // A tenant without rows: its heading and its fifty labels.
    EXPECT_EQ(lines[51], QStringLiteral("(") + GetLangText(8000) + "2)");
    EXPECT_TEXT(lines[52], FillTo(label("01") + "Text :     ", 35) + "Value : ");
}

// An entry's text prints as its column holds it (11 bytes, what the sheet's save keeps), so a
// text stored far beyond the column never fills the file with it.
TEST_F(Mmc610PrintTest, EntryTextPrintsNoMoreThanItsColumnHolds)
{
    struct Case {
        QString stored;
        QString printed;
    };
    const Case cases[] = {
        {QString(2000000, QLatin1Char('x')), QString(11, QLatin1Char('x'))},
        {QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("ABCDEFGHIJK")},
        {QStringLiteral("12345678901"), QStringLiteral("12345678901")},
        {QStringLiteral("  Front  Desk  "), QStringLiteral("Front  Desk")},
        {QStringLiteral("Caf\u00e9 lounge bar"), QStringLiteral("Caf\u00e9 lounge")},
    };
    const QString entry = GetLangText(8003);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.left(20).toStdString());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"610\"")));
        Insert(gCustomerDb, "610", {0, 2, c.stored, 7});
        const QStringList lines = Body(610);
        ASSERT_EQ(lines.size(), 102);
        EXPECT_TEXT(lines[3], FillTo(QStringLiteral("(") + entry + " : 03) Text : " + c.printed, 35) + "Value : 7");
    }
}

TEST_F(Mmc610PrintTest, StationListsSeveralToALine)
{
    // 611: three a line; 255 prints the text of code 0; ports without a number are left out.
    const QVariantList assigned[] = {{0, 1}, {1, 255}, {5, 1}, {2, QVariant()}, {6, 1}, {3, 1}};
    for (const QVariantList& row : assigned)
        Insert(gCustomerDb, "611", row);
    const auto a = [](const char* number, const QString& text) { return Station(QLatin1String(number)) + FillTo(text, 18); };
    EXPECT_TEXT(Body(611), (QStringList{a("201", "Assigned") + a("202", "Not Assigned") + a("203", "Not Assigned"),
                                        a("204", "Assigned")}));

    // 614: five a line; an unset number prints blank and counts.
    for (int port = 0; port <= 5; ++port)
        Insert(gCustomerDb, "614", {port, port == 1 ? QVariant(-32768) : (port == 2 ? QVariant() : QVariant(port * 10))});
    const auto n = [](const char* number, const char* value) {
        return Station(QLatin1String(number)) + FillTo(QLatin1String(value), 7);
    };
    EXPECT_TEXT(Body(614), (QStringList{n("201", "1") + n("202", "") + n("203", "") + n("204", "31") + n("205", "41")}));

    // 616: five a line; unset, unknown and blank-numbered references print blank.
    const QVariantList refs[] = {{0, 1}, {1, -32768}, {2, 6}, {3, 5}, {4, 40}, {6, 0}};
    for (const QVariantList& row : refs)
        Insert(gCustomerDb, "616", row);
    const auto r = [](const char* number, const char* ref) {
        return Station(QLatin1String(number)) + FillTo(QLatin1String(ref), 8);
    };
    EXPECT_TEXT(Body(616), (QStringList{r("201", "202") + r("202", "") + r("203", "") + r("204", "") + r("205", "")}));
}

TEST_F(Mmc610PrintTest, MemberListsNameTheirGroupsByTheSheetsCaptions)
{
    // Group 0: members 1-2 and 33; member 3 has a blank number, member 4 no row in 724.
    Insert(gCustomerDb, "615", {0, 0, 1, 5, 0, 1, 5, 40}, "group_no, seq_no, group_option, member_count, "
                                                            "member_port_1, member_port_2, member_port_3, member_port_4");
    Insert(gCustomerDb, "615", {0, 1, 1, 5, 2}, "group_no, seq_no, group_option, member_count, member_port_1");
    const QStringList lines = Body(615);
    ASSERT_EQ(lines.size(), 5 * 49);
    const QString group = QStringLiteral("(") + GetLangText(8257) + " : ";
    // The installed layout has 11 columns: the option caption is id 22.
    EXPECT_TEXT(lines[0], group + "Group 0) Option : Enable");
    const auto m = [](int n, const QString& number) {
        return FillTo(QStringLiteral("%1(").arg(n, 3, 10, QLatin1Char('0')) + number + ")", 13);
    };
    const QString none = GetLangText(10000);
    EXPECT_TEXT(lines[1], GetLangText(8004) + " : " + m(1, "201 ") + m(2, "202 ") + m(3, "    ") + m(4, none) + m(5, none));
    EXPECT_TEXT(lines[7], Blanks(9) + m(31, none) + m(32, none) + m(33, "203 ") + m(34, none) + m(35, none));
    EXPECT_TEXT(lines[48], Blanks(9) + m(236, none) + m(237, none) + m(238, none) + m(239, none) + m(240, none));
    // A group without records: the option of code 0 and every place empty.
    EXPECT_TEXT(lines[49], group + "Group 1) Option : Disable");
    EXPECT_TEXT(lines[50], GetLangText(8004) + " : " + m(1, none) + m(2, none) + m(3, none) + m(4, none) + m(5, none));
}

}  // namespace
}  // namespace tlm::test

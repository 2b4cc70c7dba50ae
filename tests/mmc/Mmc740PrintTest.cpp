// The print-file sections of MMC 740-765, compared as exact lines, on the installed
// captions, item texts and language texts, system kind 30. Ports 10, 30, 40 and 50 are
// numbered 201, 230, 240 and 250 in tenant 1; port 20 only 320 in tenant 2; port 60 has no
// row in 724.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Fixture for the print sections: it starts from emptied tables and one numbering plan, so a line
// in a section comes from rows the test itself put in.
class Mmc740PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A failed ASSERT in the base SetUp just returns from it and does not stop this function,
        // so without the check the inserts below would still run on a half-made setup.
        if (HasFatalFailure())
            return;
        // The kind decides how much prints: 755 gives three blocks on kind 30 but one on kind 10.
        gSystemKind = 30;
        // Rows left in these tables would add lines to the exact comparisons, so they are cleared
        // before the plan goes in.
        EmptyTables({"724", "740", "741", "743", "744", "745", "746", "747", "748", "749", "750", "751", "752", "753",
                     "754", "755", "756", "757", "759", "760", "761", "762", "765", "7511", "7531"});
        Insert(gCustomerDb, "724", {10, 1, QStringLiteral("201"), QStringLiteral("310")});
        // With no first number, rows of port 20 must drop out of the tenant 1 lists of 741, 743,
        // 748 and 749.
        Insert(gCustomerDb, "724", {20, 1, QVariant(), QStringLiteral("320")});
        Insert(gCustomerDb, "724", {30, 1, QStringLiteral("230"), QStringLiteral("330")});
        Insert(gCustomerDb, "724", {40, 1, QStringLiteral("240"), QStringLiteral(" ")});
        Insert(gCustomerDb, "724", {50, 1, QStringLiteral("250"), QVariant()});
    }

    // Ends in a blank, which Heading leaves out. 741 and 744 print the blank while 760 and 761 do
    // not, and the comparisons are exact.
    static QString Tenant(int n) { return QStringLiteral("(") + GetLangText(8000) + QString::number(n) + ") "; }
    static QString Heading(int n) { return QStringLiteral("(") + GetLangText(8000) + QString::number(n) + ")"; }
};

TEST_F(Mmc740PrintTest, MmcsWithoutLinesPrintOnlyTheirFrame)
{
    // Each item pairs an MMC number with one table row. The inner QVariantList is held as a single
    // QVariant, so at(1).toList() gives the row back whole.
    const QVariantList rows[] = {{740, QVariantList{1}}, {746, QVariantList{0, 3}}, {751, QVariantList{0, 2, 1, 1}},
                                 {752, QVariantList{0, 1}}, {753, QVariantList{0, 1}}, {754, QVariantList{1, 1}},
                                 {765, QVariantList{0, QStringLiteral("x")}}};
    for (const QVariantList& row : rows) {
        const int mmc = row.at(0).toInt();
        Insert(gCustomerDb, QString::number(mmc), row.at(1).toList());
        // The table holds a row at this point, so the bare frame shows that the section passes
        // over stored data, not that it had none.
        EXPECT_EQ(Section(mmc), (QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc), "", "", ""})) << mmc;
    }
    // 7511 and 7531 go to the writer of the numbers no range takes, which has no lines
    // for them.
    Insert(gCustomerDb, "7511", {10, 1, 1});
    Insert(gCustomerDb, "7531", {0, 1, 5, 0, 1, 5});
    EXPECT_TRUE(SectionBody(7511).isEmpty());
    EXPECT_TRUE(SectionBody(7531).isEmpty());
}

TEST_F(Mmc740PrintTest, StationOptionsPrintBothTenantsSixToALine)
{
    // Tenant 1: seven numbered stations (one unset option) and one without a number; none
    // for tenant 2 has a number there.
    for (int port : {10, 30, 40, 50})
        Insert(gCustomerDb, "741", {port, 0, port == 30 ? QVariant(255) : QVariant(1)});
    // Three more numbered ports bring tenant 1 from four stations to seven, one past a full line
    // of six.
    for (int i = 0; i < 3; ++i)
        Insert(gCustomerDb, "724", {100 + i, 1, QString::number(400 + i), QVariant()});
    for (int i = 0; i < 3; ++i)
        Insert(gCustomerDb, "741", {100 + i, 0, 0});
    // Column 2 holds the tenant counted from 0, so this row belongs to tenant 1, where port 20 has
    // no number and is left out.
    Insert(gCustomerDb, "741", {20, 0, 1});
    // A tenant 2 row whose port has no second number: the tenant's heading still prints, with
    // nothing after it.
    Insert(gCustomerDb, "741", {50, 1, 1});
    const auto e = [](const char* number, const char* option) {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(QLatin1String(option), 5);
    };
    EXPECT_TEXT(SectionBody(741),
                (QStringList{Tenant(1), e("201", "On") + e("230", "Off") + e("240", "On") + e("250", "On") + e("400", "Off") + e("401", "Off"),
                             e("402", "Off"), Tenant(2)}));
}

TEST_F(Mmc740PrintTest, StationDestinationsPrintTenantOneNumbers)
{
    // Columns are port, two destination ports and the option. Port 30 prints as its number 230;
    // port 20 has no tenant 1 number, so the second destination stays blank.
    Insert(gCustomerDb, "743", {10, 30, 20, 1});
    Insert(gCustomerDb, "743", {20, 10, 10, 1});        // no tenant-1 number: not printed
    // Neither -32768 nor a port missing from 724 gives a number, so both destinations are blank;
    // option code 255 prints as Off.
    Insert(gCustomerDb, "743", {30, -32768, 60, 255});  // port 60 has no 724 row
    EXPECT_TEXT(SectionBody(743),
                (QStringList{"( 201) " + FillTo("Destination 1: 230", 20) + FillTo("Destination 2: ", 20) + "Option: On",
                             "( 230) " + FillTo("Destination 1: ", 20) + FillTo("Destination 2: ", 20) + "Option: Off"}));
}

TEST_F(Mmc740PrintTest, TenantOptionsAndValues)
{
    // Tenant 0 is printed as tenant 1. Of its six values 1, 0, 255, 1, 0 and Null, the 255 and the
    // Null print as Off just like 0.
    Insert(gCustomerDb, "744", {0, 1, 0, 255, 1, 0, QVariant()});
    EXPECT_TEXT(SectionBody(744), (QStringList{Tenant(1), "(1) On      (2) Off     (3) Off     (4) On      (5) Off     (6) Off     ",
                                               Tenant(2) + GetLangText(2247)}));

    // 747: both tenants on one line; a tenant without a row prints nothing between its
    // parentheses, an unset value two blanks.
    Insert(gCustomerDb, "747", {0, 90});
    const QString t = GetLangText(8000);
    EXPECT_TEXT(SectionBody(747), (QStringList{"Value : " + t + "1(90)     " + t + "2()"}));
    // Insert adds to what is there, so the 90 stored for tenant 0 has to go before the next row
    // for the same tenant.
    EmptyTables({"747"});
    Insert(gCustomerDb, "747", {0, 255});
    Insert(gCustomerDb, "747", {1, 7});
    EXPECT_TEXT(SectionBody(747), (QStringList{"Value : " + t + "1(  )     " + t + "2(7)"}));

    // 745: no line end of its own.
    Insert(gCustomerDb, "745", {30});
    // Section is compared whole to show the missing line end: the text takes the place of the
    // first empty line of the frame, and two empty lines follow as before.
    EXPECT_TEXT(Section(745), (QStringList{"[ MMC 745 ]", "Station : 230", "", ""}));
    EmptyTables({"745"});
    // The value -32768 means no station, and language text 10000 prints in place of a number.
    Insert(gCustomerDb, "745", {-32768});
    EXPECT_TEXT(Section(745), (QStringList{"[ MMC 745 ]", "Station : " + GetLangText(10000), "", ""}));
}

TEST_F(Mmc740PrintTest, StationValuesPrintTenantOneStationsOnly)
{
    // 748: seven printed ports, six and one to a line; port 20 has only a tenant-2 number,
    // port 60 no 724 row.
    for (int i = 0; i < 4; ++i)
        Insert(gCustomerDb, "724", {100 + i, 1, QString::number(400 + i), QVariant()});
    // The position in this list is also the stored value, except 12 at position 0 and 255 at
    // position 4. So 30 prints 3 and 50 prints 5, the 255 of port 40 prints blank, and the 1 and 2
    // of ports 20 and 60 must not appear.
    const QVariantList ports{10, 20, 60, 30, 40, 50, 100, 101, 102};
    for (int i = 0; i < ports.size(); ++i)
        Insert(gCustomerDb, "748", {ports.at(i), i == 0 ? QVariant(12) : (i == 4 ? QVariant(255) : QVariant(i))});
    const auto e = [](const char* number, const char* value) {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(QLatin1String(value), 5);
    };
    // Checks the helper against a literal first, because the expected lines below are built with
    // it: the number right-aligned in four places, the value filled to five.
    EXPECT_EQ(e("201", "12"), QStringLiteral("( 201) 12   "));
    EXPECT_TEXT(SectionBody(748),
                (QStringList{e("201", "12") + e("230", "3") + e("240", "") + e("250", "5") + e("400", "6") + e("401", "7"),
                             e("402", "8")}));

    // 749: four make one line, no empty line after it.
    for (int port : {10, 20, 30, 40, 50})
        Insert(gCustomerDb, "749", {port, port == 40 ? QVariant() : QVariant(1)});
    const auto f = [](const char* number, const char* value) {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(QLatin1String(value), 9);
    };
    // Port 20 is left out for want of a tenant 1 number. The Null of port 40 prints as Off here,
    // where an unset value in 748 prints blank.
    EXPECT_TEXT(SectionBody(749), (QStringList{f("201", "On") + f("230", "On") + f("240", "Off") + f("250", "On")}));
}

TEST_F(Mmc740PrintTest, RecordFlagsAndCodeTables)
{
    // The columns are named because the row gives just the first two; the Null second value prints
    // its caption with nothing after it.
    Insert(gCustomerDb, "750", {5, QVariant()}, QStringLiteral("value_0, value_1"));
    EXPECT_TEXT(SectionBody(750), (QStringList{"First Value: 5     Second Value: "}));

    // 755: three blocks of three lines, one on kinds 9-16; flags 1 and 10 set.
    Insert(gCustomerDb, "755", {QStringLiteral(" 1000000001 ")});
    // Expected lines of one block, with set as the flag's place inside it, or 0 for none. The
    // blanks around the stored text do not count, so flag 10 is place 10 - 8 = 2 of block 2, and
    // block 3, past the end of the text, is all off.
    const auto block = [](int b, int set) {
        const auto cell = [set](int j) {
            // A short text padded inside the brackets, a long one closed at once: "1(Enable)".
            const QString inner = QString::number(j) + "(" + GetLangText(j == set ? 294 : 10000);
            return FillTo((inner.size() < 6 ? FillTo(inner, 6) : inner) + ")", 10);
        };
        return QStringList{QStringLiteral("(Block %1 )").arg(b), "Flags: " + cell(1) + cell(2) + cell(3) + cell(4),
                           Blanks(12) + cell(5) + cell(6) + cell(7) + cell(8)};
    };
    EXPECT_TEXT(SectionBody(755), block(1, 1) + block(2, 2) + block(3, 0));
    // Looks for the set flag's text directly, apart from the padding rules that the block helper
    // repeats.
    EXPECT_TRUE(SectionBody(755).at(1).contains(QStringLiteral("1(") + GetLangText(294) + QStringLiteral(")")));
    // On kind 10 the second block is left out even though its flag 10 is stored.
    gSystemKind = 10;
    EXPECT_TEXT(SectionBody(755), block(1, 1));
    // Put back because the sections checked below belong to kind 30.
    gSystemKind = 30;

    // 756 one line; 757 two lines of five, a stored 255 printing item 0.
    Insert(gCustomerDb, "756", {255});
    EXPECT_TEXT(SectionBody(756), (QStringList{"Setting : Off"}));
    // The 255 at choice 2 and the Null at choice 10 both print Off. On is filled to three places
    // so the closing brackets line up.
    Insert(gCustomerDb, "757", {1, 255, 0, 1, 1, 1, 1, 1, 1, QVariant()});
    EXPECT_TEXT(SectionBody(757), (QStringList{"Choice1(On )  Choice2(Off)  Choice3(Off)  Choice4(On )  Choice5(On )  ",
                                               "Choice6(On )  Choice7(On )  Choice8(On )  Choice9(On )  Choice10(Off)  "}));
}

TEST_F(Mmc740PrintTest, NamedEntriesPrintTwoLinesAnEntry)
{
    // Entry 7 is stored before entry 2 but prints after it, so the section sorts by entry number.
    // Its 255 and Null settings print as Off.
    Insert(gCustomerDb, "760", {0, QVariant(), 7, QStringLiteral("A"), 255, 255, 255, 255, 255, 255, 255, QVariant()});
    Insert(gCustomerDb, "760", {0, QVariant(), 2, QVariant(), 1, 0, 1, 0, 1, 0, 1, 0});
    // An entry number of -32768 marks no entry, so nothing of this row may print, although it has
    // a name and settings.
    Insert(gCustomerDb, "760", {0, QVariant(), -32768, QStringLiteral("X"), 1, 1, 1, 1, 1, 1, 1, 1});
    const QString off8 = [] {
        QString line;
        for (int k = 1; k <= 8; ++k)
            line += FillTo(QString::number(k) + "(Off", 5) + ")  ";
        return line;
    }();
    QString mixed;
    for (int k = 1; k <= 8; ++k)
        mixed += FillTo(QString::number(k) + (k % 2 ? "(On" : "(Off"), 5) + ")  ";
    EXPECT_TEXT(SectionBody(760), (QStringList{Heading(1), "(Entry: 2    " + FillTo("Name: ", 21) + ")", " Settings : " + mixed,
                                               "(Entry: 7    " + FillTo("Name: A", 21) + ")", " Settings : " + off8,
                                               Heading(2) + GetLangText(2247)}));
}

TEST_F(Mmc740PrintTest, KindEntriesPrintEightLinesATenant)
{
    // Entry numbers count from 0 and print from 1. Entry 0 has value 105, printed as 1.05, and a
    // name that loses its blanks; entry 1 has kind 255, printed as %; entry 2 has a Null value,
    // printed as 00.00.
    for (int e = 0; e <= 5; ++e)
        Insert(gCustomerDb, "761", {0, e == 1 ? QVariant(255) : QVariant(1), e, e == 0 ? QVariant(105) : (e == 2 ? QVariant() : QVariant(5)),
                                    e == 0 ? QVariant(QStringLiteral(" Ann ")) : QVariant()});
    // The caller passes the value with its closing bracket, since nothing is filled after it.
    const auto line = [](int j, const char* name, const char* kind, const QString& value) {
        return QStringLiteral("Entry%1: ").arg(j) + FillTo(QStringLiteral("Name(") + QLatin1String(name), 19) + ")  "
            + FillTo(QStringLiteral("Kind(") + QLatin1String(kind), 20) + ")  Value(" + value;
    };
    const QStringList expected{Heading(1),
                               line(1, "Ann", "Fixed", "1.05)"),
                               line(2, "", "%", "0.05)"),
                               line(3, "", "Fixed", "00.00)"),
                               line(4, "", "Fixed", "0.05)"),
                               line(5, "", "Fixed", "0.05)"),
                               line(6, "", "Fixed", "0.05)"),
                               "Entry7: " + GetLangText(2247),
                               "Entry8: " + GetLangText(2247),
                               Heading(2) + GetLangText(2247)};
    EXPECT_TEXT(SectionBody(761), expected);
    // Country 13 prints the stored number as it is, 105 and not 1.05.
    gCountryId = 13;
    EXPECT_EQ(SectionBody(761).at(1), line(1, "Ann", "Fixed", "105)"));
}

TEST_F(Mmc740PrintTest, NumberedEntriesPrintEntriesZeroToSix)
{
    Insert(gCustomerDb, "762", {0, QVariant(), 5});
    // An unset value of -32768 prints as three blanks, the same as the entries 2 to 6 that have no
    // row.
    Insert(gCustomerDb, "762", {1, QVariant(), -32768});
    // Entry 9 lies past the last printed level, so its 7 must not show up.
    Insert(gCustomerDb, "762", {9, QVariant(), 7});
    QString expected = "Level 0(  5)  Level 1(   )  ";
    for (int j = 2; j <= 6; ++j)
        expected += QStringLiteral("Level %1(   )  ").arg(j);
    EXPECT_TEXT(SectionBody(762), (QStringList{expected}));
}

}  // namespace
}  // namespace tlm::test

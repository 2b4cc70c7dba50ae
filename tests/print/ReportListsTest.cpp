/*
 * Checks the reports that list one entry per port: extension names (104), pickup groups (302),
 * extension details (100 with 301) and trunk names (404 with 405). Each test gives ports their
 * numbers with Port, adds the report's own rows and compares the lines from Report. A port is
 * listed only if it has a tenant 1 number that is not blank. The two reports that draw on a pair
 * of tables take their ports from the first, and from the second when the first is empty.
 */
#include "print/ReportFixture.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tlm::test {
namespace {

using ReportLists = ReportFixture;

TEST_F(ReportLists, ExtensionListFourEntriesOfTwentyTwoToALine)
{
    for (int i = 0; i < 9; ++i) {
        Port(i, QString::number(201 + i));
        Row(QStringLiteral("104"), {i, QStringLiteral("Name%1").arg(i)});
    }
    const QStringList lines = Report(104);
    ASSERT_EQ(lines.size(), 3);
    // An entry is the number in brackets, 7 characters, and the name padded to 15, so four entries
    // take 4 * 22 = 88.
    EXPECT_EQ(lines[0].size(), 88);
    EXPECT_EQ(lines[1].size(), 88);
    EXPECT_EQ(lines[2], QStringLiteral("( 209) Name8          "));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("( 201) Name0          ( 202) Name1")));
}

TEST_F(ReportLists, ExtensionListSkipsPortsWithoutTenantOneNumberAndBlanksNullNames)
{
    // Only ports 1 and 4 can appear. Port 1's null name still takes its 15 blanks, and port 4's
    // name is trimmed before it is padded. The five-digit number makes its label one character
    // longer, as numbers are padded to four.
    Port(1, QStringLiteral("201"));
    Port(2, QVariant(), QStringLiteral("301"));   // tenant 2 only
    Port(3, QStringLiteral("   "));               // blank
    Port(4, QStringLiteral("20345"));
    Row(QStringLiteral("104"), {1, QVariant()});
    Row(QStringLiteral("104"), {2, QStringLiteral("Gone")});
    Row(QStringLiteral("104"), {3, QStringLiteral("Gone")});
    Row(QStringLiteral("104"), {4, QStringLiteral("  Long name ")});
    Row(QStringLiteral("104"), {5, QStringLiteral("No plan row")});
    EXPECT_EQ(Report(104), QStringList{QStringLiteral("( 201) ") + Blanks(15)
                                       + QStringLiteral("(20345) Long name      ")});
}

TEST_F(ReportLists, PickupGroupsShowGroupPlusOneOrNone)
{
    // Null and -32768 both mean no group. Stored groups count from 0, so 0 prints as 1 and 14 as
    // 15.
    const QVariant groups[] = {QVariant(), 0, -32768, 14, 2, 3, 4};
    for (int i = 0; i < 7; ++i) {
        Port(i, QString::number(201 + i));
        Row(QStringLiteral("302"), {i, groups[i]});
    }
    const QStringList lines = Report(302, 2, 5);
    // Six entries of 7 + 7 characters go on a line, which leaves the seventh port for a second
    // one.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("( 201) ") + PadTo(None(), 7) + QStringLiteral("( 202) 1      ")
                            + QStringLiteral("( 203) ") + PadTo(None(), 7)
                            + QStringLiteral("( 204) 15     ( 205) 3      ( 206) 4      "));
    EXPECT_EQ(lines[1], QStringLiteral("( 207) 5      "));
}

TEST_F(ReportLists, ExtensionDetailsFields)
{
    Port(1, QStringLiteral("201"));
    Port(2, QStringLiteral("202"));
    Port(3, QStringLiteral("203"));
    // Port 2 is added before port 1 so that the order of the lines cannot come from the order of
    // the rows.
    Row(QStringLiteral("100"), {2, 255});
    Row(QStringLiteral("100"), {1, QVariant()});
    // The six values print one higher, in two digits: 8 gives 09 and 98 gives 99. 255 and null
    // count as 0 and give 01.
    Row(QStringLiteral("301"), {1, 0, 8, 9, 255, QVariant(), 98});
    Row(QStringLiteral("301"), {3, 0, 0, 0, 0, 0, 0});  // not in 100: not listed
    const QStringList lines = Report(100, 0, 1);
    ASSERT_EQ(lines.size(), 2);
    // Ports in port order; code unset reads as code 0's item text.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("( 201) Station Type : ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("RP1:01   RP2:09   RP3:10   RP4:01   RP5:01   RP6:99   ")))
        << qPrintable(lines[0]);
    // Port 2 has no row in 301, so its six fields print as if they were unset.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("( 202) ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("RP1:01   RP2:01   RP3:01   RP4:01   RP5:01   RP6:01   ")))
        << qPrintable(lines[1]);
}

TEST_F(ReportLists, ExtensionDetailsShowTheItemTextOfTheCode)
{
    struct Case {
        QVariant code;
        QString text;
    };
    // Unset codes, 255 or null, take the text of code 0. An unknown code such as 77 leaves the
    // text blank but keeps its width, so the fields after it stay in line.
    const Case cases[] = {
        {0, QStringLiteral("Normal")},
        {255, QStringLiteral("Normal")},
        {QVariant(), QStringLiteral("Normal")},
        {1, QStringLiteral("Executive")},
        {2, QStringLiteral("Secretary")},
        {77, QString()},  // no item text for the code
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Port(i, QString::number(201 + i));
        Row(QStringLiteral("100"), {i, cases[i].code});
    }
    const QStringList lines = Report(100, 0, 1);
    // The cases are read back by index, which works because case i uses port i and no port is left
    // out. In each line the 7-character number label comes first, then the 15-character caption
    // and the text padded to 17, together the 32 compared.
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(lines[i].mid(7, 32), QStringLiteral("Station Type : ") + PadTo(cases[i].text, 17))
            << qPrintable(lines[i]);
}

TEST_F(ReportLists, WidestExtensionDetailsLineStaysWithinThePage)
{
    // A five-digit number, the longest item text and the largest values in all six fields.
    Port(1, QStringLiteral("23456"));
    Row(QStringLiteral("100"), {1, 2});
    Row(QStringLiteral("301"), {1, 254, 254, 254, 254, 254, 254});
    // A four-digit number and two-digit values, as most systems have them.
    Port(2, QStringLiteral("2345"));
    Row(QStringLiteral("100"), {2, 2});
    Row(QStringLiteral("301"), {2, 98, 98, 98, 98, 98, 98});
    const QStringList lines = Report(100, 0, 1);
    ASSERT_EQ(lines.size(), 2);
    // The label takes 8, caption and text 32, five fields 9 each and the last one, RP6:255, 7 once
    // its trailing blanks are gone: 92. The second line has a label one shorter and a two-digit
    // last value, hence 90.
    EXPECT_EQ(TrimBlanks(lines[0]).size(), 92);
    EXPECT_EQ(TrimBlanks(lines[1]).size(), 90);
    // Character counts do not give the printed width, so the lines are also measured in the
    // document's body font against the page between its margins.
    const ReportPageFit fit = WidestOnReportPage(lines);
    EXPECT_TRUE(fit.Fits()) << fit.widest << " > " << fit.page << ": " << qPrintable(fit.line);
}

TEST_F(ReportLists, ExtensionDetailsFromThreeOhOneWhenHundredIsEmpty)
{
    Port(5, QStringLiteral("205"));
    Port(6, QVariant(), QStringLiteral("306"));
    // Port 6 has a number for tenant 2 only, so it is left out here too.
    Row(QStringLiteral("301"), {6, 1, 1, 1, 1, 1, 1});
    Row(QStringLiteral("301"), {5, 1, 2, 3, 4, 5, 6});
    const QStringList lines = Report(100, 0, 1);
    ASSERT_EQ(lines.size(), 1);
    // Code 0's item text padded to 17 stands between the caption and the six fields.
    EXPECT_EQ(lines[0].size(), 7 + QStringLiteral("Station Type : ").size() + 17 + 6 * 9);
    EXPECT_EQ(lines[0].mid(7, 32), QStringLiteral("Station Type : ") + PadTo(QStringLiteral("Normal"), 17));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("RP1:02   RP2:03   RP3:04   RP4:05   RP5:06   RP6:07   ")));
}

TEST_F(ReportLists, TrunkListTwoLabelledTexts)
{
    Port(700, QStringLiteral("701"));
    Port(701, QStringLiteral("702"));
    Port(702, QVariant(), QStringLiteral("703"));
    // The names go in out of port order and with blanks around them; the report is expected to
    // sort by port and trim.
    Row(QStringLiteral("404"), {701, QStringLiteral(" Line B ")});
    Row(QStringLiteral("404"), {700, QStringLiteral("Line A")});
    Row(QStringLiteral("404"), {702, QStringLiteral("Hidden")});
    Row(QStringLiteral("405"), {700, QStringLiteral("Alt A")});
    const QString n1 = Lang(8517) + QStringLiteral(" : ");
    const QString n2 = Lang(8518) + QStringLiteral(" : ");
    // The first text is padded to 20 so that the second caption lines up, while the second text
    // ends the line unpadded. Port 701 has no row in 405, so its line stops after the second
    // caption.
    EXPECT_EQ(Report(404, 1, 3),
              (QStringList{QStringLiteral("( 701) ") + n1 + PadTo(QStringLiteral("Line A"), 20) + n2
                               + QStringLiteral("Alt A"),
                           QStringLiteral("( 702) ") + n1 + PadTo(QStringLiteral("Line B"), 20) + n2}));
}

TEST_F(ReportLists, TrunkListFromFourOhFiveWhenFourOhFourIsEmpty)
{
    // The port comes from 405 alone, and the missing first name keeps its 20 blanks.
    Port(700, QStringLiteral("701"));
    Row(QStringLiteral("405"), {700, QStringLiteral("Alt A")});
    EXPECT_EQ(Report(404, 1, 3),
              QStringList{QStringLiteral("( 701) ") + Lang(8517) + QStringLiteral(" : ") + Blanks(20)
                          + Lang(8518) + QStringLiteral(" : Alt A")});
}

}  // namespace
}  // namespace tlm::test

// The print preview lines of the sheets of MMC 700-709, 7091 and 7092, built from small grid
// copies shaped as those sheets.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Turns small grids written as text into preview lines and compares them exactly. Each test hands
// SetGrid its rows as bar-separated cells, with the number of heading rows and the indexes of rows
// to hide, then asks Build for the lines of an MMC number. The hidden indexes count from the first
// heading row, so another heading row would shift them. Sheets differ in what blank and hidden
// rows give, which is why many grids hold a row meant to leave no trace.
class Mmc700PreviewTest : public PreviewFixture {
protected:
    // The number is right-aligned in four columns, so Lead("1") is "(   1) ", seven characters
    // wide.
    static QString Lead(const char* number) { return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") "; }
};

TEST_F(Mmc700PreviewTest, ClassesOfServiceFourToALineUnderThePage)
{
    form.groupCaption = QStringLiteral("Page");
    // The blanks around the group text must not reach the heading line.
    form.groupText = QStringLiteral(" TRK Group ");
    SetGrid({"ID|Feature|Setting", "180|TRUNK 9|Enable", "181|TRUNK 80|Disable", "182|HIDDEN|Enable", "183|TRUNK 82|Enable",
             "184|TRUNK 83|Enable", "185|A FEATURE NAME|Disable"},
            1, 1, {3});
    // A name that fits takes 11 columns, the colon and blank 2 and the setting 10, which makes 23
    // for each field.
    const auto field = [](const char* name, const char* setting) {
        return FillTo(FillTo(QLatin1String(name), 11) + ": " + QLatin1String(setting), 23);
    };
    // Hidden row 3 (182) leaves no gap: 183 and 184 move up to complete the first four, and 185
    // starts the second line.
    EXPECT_TEXT(Build(701), (QStringList{"( Page : TRK Group )",
                                         field("TRUNK 9", "Enable") + field("TRUNK 80", "Disable") + field("TRUNK 82", "Enable")
                                             + field("TRUNK 83", "Enable"),
                                         field("A FEATURE NAME", "Disable")}));
}

TEST_F(Mmc700PreviewTest, CodeListsThreeLinesPerFilledRow)
{
    QString group1 = "No|Code";
    QString group2 = "No|Code";
    for (int c = 2; c < 14; ++c) {
        group1 += c < 8 ? "|Tenant 1" : "|Tenant 2";
        // Columns 2-7 get B to G, and column 8 starts at B again because (8 - 2) % 6 = 0, so each
        // letter stands once under each tenant.
        group2 += QStringLiteral("|") + QChar(QLatin1Char(char('B' + (c - 2) % 6)));
    }
    // Entry 2 has every setting but no code, and entry 3 sits in hidden row 4, so entry 1 alone
    // gives lines.
    SetGrid({group1, group2, "1|81|Yes|No|Yes|No|Yes|No|No|No|No|No|No|Yes", "2||Yes|Yes|Yes|Yes|Yes|Yes|Yes|Yes|Yes|Yes|Yes|Yes",
             "3|99|No|No|No|No|No|No|No|No|No|No|No|No"},
            2, 1, {4});
    const auto s = [](const char* letter, const char* value) { return QLatin1String(letter) + QStringLiteral(": ") + FillTo(QLatin1String(value), 10); };
    for (int mmc : {702, 703})
        EXPECT_TEXT(Build(mmc), (QStringList{"(   1: 81           ) ",
                                             "  Tenant 1 ==> " + s("B", "Yes") + s("C", "No") + s("D", "Yes") + s("E", "No")
                                                 + s("F", "Yes") + s("G", "No"),
                                             "  Tenant 2 ==> " + s("B", "No") + s("C", "No") + s("D", "No") + s("E", "No")
                                                 + s("F", "No") + s("G", "Yes")}))
            << mmc;
}

TEST_F(Mmc700PreviewTest, KeypadTwoLinesOfSixKeysPerPosition)
{
    QStringList rows{"Key|X|Y"};
    for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"})
        rows << QLatin1String(key) + QStringLiteral("|A|None");
    SetGrid(rows, 1, 1, {5});  // a hidden row is shown all the same
    const auto b = [](const char* key, const char* text) { return FillTo(QLatin1String(key) + QStringLiteral(": ") + text, 10); };
    // A position is one grid column read downwards: twelve keys make two lines of six, the second
    // indented by the width of "(X) ".
    EXPECT_TEXT(Build(704), (QStringList{"(X) " + b("0", "A") + b("1", "A") + b("2", "A") + b("3", "A") + b("4", "A") + b("5", "A"),
                                         "    " + b("6", "A") + b("7", "A") + b("8", "A") + b("9", "A") + b("*", "A") + b("#", "A"),
                                         "(Y) " + b("0", "None") + b("1", "None") + b("2", "None") + b("3", "None") + b("4", "None")
                                             + b("5", "None"),
                                         "    " + b("6", "None") + b("7", "None") + b("8", "None") + b("9", "None") + b("*", "None")
                                             + b("#", "None")}));
    // Blocks past the last multiple of six are not shown.
    SetGrid({"Key|X", "0|A", "1|B"}, 1, 1);
    EXPECT_TRUE(Build(704).isEmpty());
}

TEST_F(Mmc700PreviewTest, SpeedDialNumbersRightAlignedInFour)
{
    // 50 joins destination and digits with a dash; 501 has no destination and so no dash; 500 is
    // blank throughout and still gets its line.
    SetGrid({"Speed No.|Name|Destination|Digits", "50|BOSS|201|0123", "500||| ", "501|X||77", "502|HIDDEN|1|1"}, 1, 1, {4});
    EXPECT_TEXT(Build(705), (QStringList{"(  50) Name: " + FillTo("BOSS", 15) + "Digits: 201-0123",
                                         "( 500) Name: " + Blanks(15) + "Digits: ", "( 501) Name: " + FillTo("X", 15) + "Digits: 77"}));
}

TEST_F(Mmc700PreviewTest, CodeRowsWithATextOneLineEach)
{
    // The captions come from the heading row. Entry 2 has no text in any column and is skipped,
    // and the two-digit code 77 gets the same four-character mark as 1234.
    SetGrid({"No.|Code|COS", "1|1234|1", "2||", "3|77|5", "4|HID|1"}, 1, 1, {4});
    // 707's codes are secrets: the mark stands in their place.
    EXPECT_TEXT(Build(707), (QStringList{Lead("1") + FillTo("Code: ****", 30) + FillTo("COS: 1", 30),
                                         Lead("3") + FillTo("Code: ****", 30) + FillTo("COS: 5", 30)}));
    SetGrid({"No.|Code", "1|AB", "2|", "3|CD"}, 1, 1);
    for (int mmc : {709, 7091, 7092})
        EXPECT_TEXT(Build(mmc), (QStringList{Lead("1") + FillTo("Code: AB", 30), Lead("3") + FillTo("Code: CD", 30)})) << mmc;
}

TEST_F(Mmc700PreviewTest, AccountCodesFourToALineBlankOnesIncluded)
{
    SetGrid({"No.|Code", "1|A", "2|", "3|C", "4|D", "5|HID", "6|F", "7|G"}, 1, 1, {5});
    const auto e = [](const char* n, const char* code) { return Lead(n) + FillTo(QLatin1String(code), 15); };
    // Unlike the lists of 709, blank entry 2 keeps its place in the line. Hidden entry 5 takes
    // none, so 6 opens the second line.
    EXPECT_TEXT(Build(708), (QStringList{e("1", "A") + e("2", "") + e("3", "C") + e("4", "D"), e("6", "F") + e("7", "G")}));
}

TEST_F(Mmc700PreviewTest, MmcsWithoutACaseGiveNoLines)
{
    // The grid holds a filled row, so the empty result comes from the MMC number and not from a
    // lack of data.
    SetGrid({"No.|Code", "1|A"}, 1, 1);
    for (int mmc : {700, 706})
        EXPECT_TRUE(Build(mmc).isEmpty()) << mmc;
}

}  // namespace
}  // namespace tlm::test

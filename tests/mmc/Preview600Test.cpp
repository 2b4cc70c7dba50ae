// The print preview lines of the sheets of MMC 600-699, 6000, 6011 and 6031, built from
// small grid copies shaped as those sheets.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Checks the exact preview lines of each sheet number against small grids typed in by the test.
// The flow is the same throughout: SetGrid lays out cells, fixed rows and columns and hidden rows,
// column widths or group texts may be changed, and Build returns the lines to compare. Many cases
// hide a row or column on purpose, because some sheets skip what is hidden and others print it all
// the same. Where two numbers share a layout, the second is compared with the first instead of
// being spelled out again.
class Preview600Test : public PreviewFixture {
protected:
    static QString Key(const QString& number) { return QStringLiteral("(") + AlignRight(number, 4) + ") "; }
    // A label filled to labelWidth, ": " and the value filled to valueWidth.
    static QString Pair(const QString& label, int labelWidth, const QString& value, int valueWidth)
    {
        return FillTo(label, labelWidth) + ": " + FillTo(value, valueWidth);
    }
};

TEST_F(Preview600Test, EntriesOf600AreOneParagraph)
{
    // Row 4 is hidden and drops out, while the shown row 3 without a station keeps its number and
    // an empty field of ten.
    SetGrid({"No|Station", "1|201", "2|202", "3|", "4|204"}, 1, 1, {4});
    EXPECT_TEXT(Build(600), (QStringList{"(1) 201       (2) 202       (3)           "}));
    // Without rows the paragraph is written all the same, empty.
    SetGrid({"No|Station"}, 1, 1);
    // The result is a list holding one empty line, which differs from the empty list of a number
    // without a sheet.
    EXPECT_TEXT(Build(600), QStringList{""});
}

TEST_F(Preview600Test, GroupColumnsPrintEveryRowFromThreeOn)
{
    // Rows 0-2: group number, pilot number, name; then two settings and three members
    // (one of them empty, one in a hidden row).
    const QStringList rows{"Group|0|1|2", "Pilot|500|501|502", "Name|Sales|Desk|Hidden", "Type|Ring|Hunt|x",
                           "Option|A|B|x",  "Member1|201|202|x",  "Member2||203|x",          "Member3|204||x"};
    // Each column is a group here. Hidden row 6, Member2, is still printed, whereas the column
    // hidden next takes its whole group away.
    SetGrid(rows, 1, 1, {6});
    form.grdPrint.SetColWidth(3, 0);
    const auto head = [](const char* pilot, const char* name) {
        return QStringLiteral("(") + AlignRight(QLatin1String(pilot), 4) + "   Name: " + FillTo(QLatin1String(name), 11) + ")";
    };
    const auto i601 = [](const char* label, const char* value) { return Pair(QLatin1String(label), 13, QLatin1String(value), 15); };
    // Five rows from row 3 on, three a line, give two lines for each group. The next group starts
    // on its own head line and does not fill up the place left over.
    EXPECT_TEXT(Build(601), (QStringList{head("500", "Sales"), i601("Type", "Ring") + i601("Option", "A") + i601("Member1", "201"),
                                         i601("Member2", "") + i601("Member3", "204"), head("501", "Desk"),
                                         i601("Type", "Hunt") + i601("Option", "B") + i601("Member1", "202"),
                                         i601("Member2", "203") + i601("Member3", "")}));
    EXPECT_EQ(Build(6011), Build(601));

    // 603 prints the same rows in narrower fields, 8 and 7 instead of 13 and 15, so that all five
    // fit on one line.
    const auto i603 = [](const char* label, const char* value) { return Pair(QLatin1String(label), 8, QLatin1String(value), 7); };
    const QStringList group0{head("500", "Sales"),
                             i603("Type", "Ring") + i603("Option", "A") + i603("Member1", "201") + i603("Member2", "")
                                 + i603("Member3", "204")};
    // Only the head and the member line of the first group are compared.
    EXPECT_TEXT(Build(603).mid(0, 2), group0);
    EXPECT_EQ(Build(6031), Build(603));
}

TEST_F(Preview600Test, ZoneColumnsNumberOnlyTheFilledMembers)
{
    SetGrid({"Mem|Zone|Zone", "|0|1", "1|201|", "2||", "3|203|205", "4|204|"}, 2, 1);
    form.grdPrint.SetRowHeight(5, 0);  // a hidden member row is printed
    const auto m = [](int n, const char* value) { return Pair(QStringLiteral("Mem%1").arg(n), 8, QLatin1String(value), 7); };
    // Members are numbered by filled cells and not by row: zone 0 has an empty second row, so 203
    // from the third becomes Mem2. In zone 1 the only value stands in the third row and is Mem1.
    EXPECT_TEXT(Build(604), (QStringList{"( Zone : 0 )", m(1, "201") + m(2, "203") + m(3, "204"), "( Zone : 1 )", m(1, "205")}));
    form.grdPrint.SetColWidth(1, 0);
    // Hiding a column removes its zone, head line included, although a hidden row changes nothing.
    EXPECT_TEXT(Build(605), (QStringList{"( Zone : 1 )", m(1, "205")}));
}

TEST_F(Preview600Test, CountsAreTenfoldSevenALine)
{
    QStringList rows{"Port|Station|Device|Blocks"};
    // Row 2 is empty and must print 0, row 3 holds " 2.5" with a leading blank and must print 25,
    // and the others print 10.
    for (int i = 1; i <= 9; ++i)
        rows << QStringLiteral("%1|%2|1|%3").arg(i).arg(200 + i).arg(i == 2 ? QString() : (i == 3 ? " 2.5" : "1"));
    SetGrid(rows, 1, 2, {9});
    form.groupCaption = QStringLiteral("System Blocks");
    // The total in the head is multiplied as well, 20 giving 200.
    form.groupText = QStringLiteral("20");
    const auto e = [](int i, const char* count) { return Key(QString::number(200 + i)) + FillTo(QLatin1String(count), 5); };
    const QString first = e(1, "10") + e(2, "0") + e(3, "25") + e(4, "10") + e(5, "10") + e(6, "10") + e(7, "10");
    // Row 9 is hidden, so eight stations remain: seven on the first line and one on the second.
    EXPECT_TEXT(Build(606), (QStringList{"( System Blocks : 200 )", first, e(8, "10")}));

    // 608 and 609: column 2, no head line; a hidden column changes nothing.
    SetGrid({"Port|Station|Value", "1|201|3", "2|202|x"}, 1, 2);
    form.grdPrint.SetColWidth(2, 0);
    // A value that is not a number counts as 0, so "x" prints 0 beside the 30 made from 3.
    EXPECT_TEXT(Build(608), (QStringList{Key("201") + FillTo("30", 5) + Key("202") + FillTo("0", 5)}));
    EXPECT_EQ(Build(609), Build(608));
}

TEST_F(Preview600Test, Group6000HeadsItsRowsAndSkipsNone)
{
    // Row 1 is both a fixed row and a hidden one, yet its option must be the first item printed.
    SetGrid({"|G0", "Option|Ring", "Value 1|0", "Value 2|35", "Dest|201"}, 2, 1, {1});
    const auto i = [](const char* label, const char* value) { return Pair(QLatin1String(label), 13, QLatin1String(value), 15); };
    EXPECT_TEXT(Build(6000), (QStringList{"(   G0 )", i("Option", "Ring") + i("Value 1", "0") + i("Value 2", "35"),
                                          i("Dest", "201")}));
}

TEST_F(Preview600Test, Settings607FixedLinesTimesAndFourItemsALine)
{
    // Row 0 and row 1 hold the two parts of each column's caption.
    QStringList top{"G", "Pilot"}, second{"", ""};
    // The parts differ by letter, "a" for row 0 and "b" for row 1, so the expected labels show
    // which part is used and in which order: column 7 reads "a7 b7" but column 8 "b8 a8".
    for (int c = 2; c < 26; ++c) {
        top << QStringLiteral("a%1").arg(c);
        // With its second part empty, column 2 must read " a2": the joining blank stays in front.
        second << (c == 2 ? QString() : QStringLiteral("b%1").arg(c));
    }
    QStringList entry{"1", "501"}, other{"2", "502"};
    for (int c = 2; c < 26; ++c) {
        entry << QStringLiteral("v%1").arg(c);
        other << QStringLiteral("w%1").arg(c);
    }
    // Columns 15 and 16 form the first time and 18 and 19 the second. Here 8 and 5 give "08:05",
    // and an empty hour with 7 gives "07" without a colon.
    entry[15] = "8", entry[16] = "5", entry[18] = "", entry[19] = "7";
    // The second record covers the other cases: both parts empty give no text, and 12 and 30 give
    // "12:30".
    other[15] = "", other[16] = "", other[18] = "12", other[19] = "30";
    SetGrid({top.join('|'), second.join('|'), entry.join('|'), other.join('|')}, 2, 2);
    // Column 9 belongs to the fixed lines, which take their columns by number whether shown or
    // not.
    form.grdPrint.SetColWidth(9, 0);   // printed all the same
    // From column 20 on the items run four a line over the shown columns, so 20, 22, 23 and 24
    // share a line and 25 starts the next.
    form.grdPrint.SetColWidth(21, 0);  // skipped
    const auto wide = [](const QString& label, const QString& value) { return FillTo(FillTo(label, 15) + ": " + value, 24); };
    const auto narrow = [](const QString& label, const QString& value) { return FillTo(FillTo(label, 11) + ": " + value, 20); };
    // Builds the lines of one record from its value prefix. The first time is filled to 24, which
    // keeps column 17 in its place even when the time is empty.
    const auto lines = [&](const QString& v, const QString& firstTime, const QString& secondTime) {
        const auto c = [&v](int col) { return v + QString::number(col); };
        return QStringList{
            wide(" a2", c(2)) + wide("b3 a3", c(3)) + narrow("a4", c(4)) + narrow("a5", c(5)),
            wide("a7 b7", c(7)) + wide("b8 a8", c(8)) + narrow("b9 a9", c(9)) + narrow("b10 a10", c(10)),
            wide("a11 b11", c(11)) + wide("a12 b12", c(12)) + narrow("a13", c(13)),
            wide("b14 a14", c(14)) + FillTo(firstTime, 24) + narrow("b17 a17", c(17)) + secondTime,
            wide("a20", c(20)) + wide("a22 b22", c(22)) + narrow("a23 b23", c(23)) + narrow("a24 b24", c(24)),
            wide("a25 b25", c(25))};
    };
    EXPECT_TEXT(Build(607), (QStringList{"( 501)"} + lines("v", "08:05", "07") + QStringList{"( 502)"}
                             + lines("w", "", "12:30")));
}

TEST_F(Preview600Test, EntriesOf610TwoALine)
{
    // The shown entry 2 is empty but keeps its half of the first line, while the hidden entry 4 is
    // left out.
    SetGrid({"Entry|Text|Value", "1|Desk|5", "2||", "3|Hall|7", "4|x|x"}, 1, 1, {4});
    form.grdPrint.SetColWidth(2, 0);  // every value column is printed
    const auto e = [](const char* n, const char* text, const char* value) {
        return QStringLiteral("(") + AlignRight(QLatin1String(n), 3) + ") Text: " + FillTo(QLatin1String(text), 9) + "Value: "
            + FillTo(QLatin1String(value), 9);
    };
    EXPECT_TEXT(Build(610), (QStringList{e("1", "Desk", "5") + e("2", "", ""), e("3", "Hall", "7")}));
}

// A 610 text stored far beyond its column previews as the column holds it (11 bytes).
TEST_F(Preview600Test, EntryTextOf610PreviewsNoMoreThanItsColumnHolds)
{
    // The second text tests a cut that falls on a blank: its first 11 characters are "Front Desk
    // ", and the blank at the end is not expected in the value.
    SetGrid({"Entry|Text|Value", "1|" + QString(5000, QLatin1Char('x')) + "|5", "2|Front Desk Hall|7"}, 1, 1);
    const auto e = [](const char* n, const QString& text, const char* value) {
        return QStringLiteral("(") + AlignRight(QLatin1String(n), 3) + ") Text: " + FillTo(text, 9) + "Value: "
            + FillTo(QLatin1String(value), 9);
    };
    EXPECT_TEXT(Build(610), (QStringList{e("1", QString(11, QLatin1Char('x')), "5") + e("2", "Front Desk", "7")}));
}

TEST_F(Preview600Test, StationSheetsOf611To616)
{
    QStringList rows{"Port|Station|Value"};
    for (int i = 1; i <= 9; ++i)
        rows << QStringLiteral("%1|%2|v%1").arg(i).arg(200 + i);
    // Station 202 is hidden and takes no place, so the first line of three holds 201, 203 and 204.
    SetGrid(rows, 1, 2, {2});
    const auto e = [](int i, int width) { return Key(QString::number(200 + i)) + FillTo(QStringLiteral("v%1").arg(i), width); };
    EXPECT_TEXT(Build(611), (QStringList{e(1, 20) + e(3, 20) + e(4, 20), e(5, 20) + e(6, 20) + e(7, 20), e(8, 20) + e(9, 20)}));
    EXPECT_EQ(Build(612), Build(611));
    // 616 has the layout of 611 with fields of 8 instead of 20 and six stations a line instead of
    // three.
    EXPECT_TEXT(Build(616), (QStringList{e(1, 8) + e(3, 8) + e(4, 8) + e(5, 8) + e(6, 8) + e(7, 8), e(8, 8) + e(9, 8)}));

    form.groupCaption = QStringLiteral("Page");
    form.groupText = QStringLiteral("  1");
    const auto n = [](int i) {
        return QStringLiteral("(") + AlignRight(QString::number(200 + i), 4) + ")" + FillTo(QStringLiteral("v%1").arg(i), 5);
    };
    // 614 adds a head line with the group text trimmed, and its eight stations share one line with
    // no blank after the bracket.
    EXPECT_TEXT(Build(614), (QStringList{"( Page : 1 )", n(1) + n(3) + n(4) + n(5) + n(6) + n(7) + n(8) + n(9)}));
}

TEST_F(Preview600Test, MemberGroupsOf615KeepTheirCaptionNumbers)
{
    // The fixture has no set-up of its own for captions, so this test makes the sheet info
    // writable before it replaces those of 615.
    MakeSheetInfoWritable();
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 615")));
    // Column c is headed by captions 2c and 2c + 1, so column 1 reads "c2 c3" and column 3 "c6
    // c7". Hiding column 2 must leave 4 and 5 unused, not move them to column 3.
    for (int id = 2; id <= 7; ++id)
        Caption(615, id, QStringLiteral("c%1").arg(id));
    QStringList rows{"|G0|G1|G2", "Option|Ring|Hunt|All"};
    // The first group has no second member, and the line must still show Member2 with an empty
    // value, since members here are labelled by row.
    for (int m = 1; m <= 6; ++m)
        rows << QStringLiteral("Member%1|%2||%3").arg(m).arg(m == 2 ? QString() : QString::number(200 + m)).arg(300 + m);
    SetGrid(rows, 1, 1);
    form.grdPrint.SetColWidth(2, 0);
    const auto m = [](int n, const QString& value) { return FillTo(QStringLiteral("Member%1").arg(n), 9) + ": " + FillTo(value, 7); };
    const QStringList expected{
        "(c2 c3   Option: " + FillTo("Ring", 11) + ")",
        m(1, "201") + m(2, "") + m(3, "203") + m(4, "204") + m(5, "205"),
        m(6, "206"),
        "(c6 c7   Option: " + FillTo("All", 11) + ")",
        m(1, "301") + m(2, "302") + m(3, "303") + m(4, "304") + m(5, "305"),
        m(6, "306")};
    EXPECT_TEXT(Build(615), expected);
    // Before data version 2.00 the head is the column's own caption.
    gDbVersion = 199;
    // Only the head line is compared, now with the G0 of row 0 in place of the two captions.
    EXPECT_TEXT(Build(615).first(), "(G0   Option: " + FillTo("Ring", 11) + ")");
}

TEST_F(Preview600Test, NumbersWithoutASheetGiveNoLines)
{
    // The grid has a row that could be printed, so the empty lists come from the sheet numbers
    // alone.
    SetGrid({"A|B", "1|2"}, 1, 1);
    for (int mmc : {602, 613, 617, 650, 699})
        EXPECT_TEXT(Build(mmc), QStringList{}) << mmc;
}

}  // namespace
}  // namespace tlm::test

// The print preview lines of the sheets of MMC 710-719, 7131 and 7141, built from small grid
// copies shaped as those sheets.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Checks the text lines that Build returns for a sheet number against lines assembled by hand.
// Each test fills the form's grid through SetGrid, which also takes the counts of heading rows and
// columns and the rows to hide, then narrows columns or sets the group fields where the layout
// depends on them, and only then calls Build. The expected lines use small local helpers that
// repeat the padding of one printed piece, so a changed width shows up as a text difference.
class Mmc710PreviewTest : public PreviewFixture {
protected:
    // The result is three characters wider than the padded number, which is why lines continuing a
    // width 4 lead start with Blanks(7) and those continuing a width 2 lead with Blanks(5).
    static QString Lead(const QString& number, int width) { return "(" + AlignRight(number, width) + ") "; }
};

TEST_F(Mmc710PreviewTest, TimeTableTwoLinesADayWithTimesOnlyWhenBothAreSet)
{
    // T1 has hour 8 but no minute, so its time stays blank while its setting 1 still prints; T3's
    // 8 and 5 become 08:05. Row 2 is passed as hidden, yet the day is expected in the output.
    SetGrid({"Day|T1|||T2|||T3|||T4||", "|H|M|S|H|M|S|H|M|S|H|M|S", "SUN|8||1|12|5|2|8|5||||"}, 2, 1, {2});
    const auto slot = [](const char* label, const char* time, const char* setting) {
        return QString(label) + ": " + FillTo(time, 8) + FillTo(QStringLiteral("S: ") + setting, 15);
    };
    EXPECT_TEXT(Build(711), (QStringList{"(SUN) " + slot("T1", "", "1") + slot("T2", "12:05", "2"),
                                         Blanks(6) + slot("T3", "08:05", "") + slot("T4", "", "")}));
}

TEST_F(Mmc710PreviewTest, RouteCountsShownClassesAndShowsAnOddLastOne)
{
    // The spaces around the 2 are there to be trimmed: the heading line expected below is "( Route
    // : 2 )".
    form.groupCaption = QStringLiteral("Route");
    form.groupText = QStringLiteral(" 2 ");
    QString captions = "Zone";
    QString zone1 = "1";
    // Class c fills columns 2c-1 and 2c with station 200+c and setting c, so a printed pair tells
    // which class it came from.
    for (int c = 1; c <= 8; ++c) {
        captions += "|D|S";
        zone1 += QStringLiteral("|%1|%2").arg(200 + c).arg(c);
    }
    // Three heading rows put the zones at rows 3, 4 and 5. Row 4 is hidden, and the other two
    // share the same content.
    SetGrid({"Zone|C1||C2||C3||C4||C5||C6||C7||C8|", "|||||||||||||||||", captions, zone1, "2||||||||||||||||", zone1}, 3, 1,
            {4});
    // Column 3 is the station of class 2; zero width takes the whole class out of the print, its
    // setting included.
    form.grdPrint.SetColWidth(3, 0);
    const auto entry = [](int n, int station, int setting) {
        return QString::number(n) + "(D: " + FillTo(QString::number(station), 6) + "S: " + FillTo(QString::number(setting), 3)
            + ")" + Blanks(6);
    };
    // Numbers count the classes shown, not their position in the grid: class 3 with station 203
    // prints as 2. Seven remain at two a line, so the last stands alone.
    const QStringList row{Lead("1", 2) + entry(1, 201, 1) + entry(2, 203, 3), Blanks(5) + entry(3, 204, 4) + entry(4, 205, 5),
                          Blanks(5) + entry(5, 206, 6) + entry(6, 207, 7), Blanks(5) + entry(7, 208, 8)};
    EXPECT_TEXT(Build(712), QStringList{"( Route : 2 )"} + row + row);
}

TEST_F(Mmc710PreviewTest, DidRowsWithDigitsTakeALineAndFourItemsALine)
{
    QStringList heading{"No", "Digits"};
    QStringList row{"1", "100"};
    // Type j lands in column 2j and Dest j in 2j+1, which makes columns 2 to 12 in steps of two
    // the types hidden below.
    for (int j = 1; j <= 6; ++j) {
        heading << QStringLiteral("Type%1").arg(j) << QStringLiteral("Dest%1").arg(j);
        row << "X" << QString::number(200 + j);
    }
    heading << "Name" << "Opt" << "Port" << "O2" << "O19" << "Pri" << "DGP" << "SLT";
    row << "NAME" << "B" << "201" << "0" << "" << "1" << "2" << "3";
    QStringList hidden = row;
    hidden[1] = "300";
    QStringList nameOnly = row;
    nameOnly[1] = "";
    // Only row 1 prints: row 2 has digits but is hidden, and row 3 is visible but has no digits,
    // even though its name and destinations are filled.
    SetGrid({heading.join('|'), row.join('|'), hidden.join('|'), nameOnly.join('|')}, 1, 1, {2});
    for (int c = 2; c <= 12; c += 2)
        form.grdPrint.SetColWidth(c, 0);
    const auto item = [](const QString& label, const QString& text) { return FillTo(label, 9) + ": " + FillTo(text, 8); };
    // The name goes on the digits line, leaving six destinations and seven options: three full
    // lines of four and SLT alone. The empty O19 still takes its place.
    EXPECT_TEXT(Build(714),
                (QStringList{Lead("1", 4) + "Digits: " + FillTo("100", 21) + "Name: NAME",
                             Blanks(7) + item("Dest1", "201") + item("Dest2", "202") + item("Dest3", "203") + item("Dest4", "204"),
                             Blanks(7) + item("Dest5", "205") + item("Dest6", "206") + item("Opt", "B") + item("Port", "201"),
                             Blanks(7) + item("O2", "0") + item("O19", "") + item("Pri", "1") + item("DGP", "2"),
                             Blanks(7) + item("SLT", "3")}));
}

TEST_F(Mmc710PreviewTest, ListsOfTheRange)
{
    // 710: rows with a code, each piece filled to 30 or 18.
    SetGrid({"No|Code|First|Second", "1|A1|3|5", "2|||", "3|B|1|"}, 1, 1);
    // Row 2 has no code and is skipped, while row 3 keeps its empty Second piece.
    EXPECT_TEXT(Build(710), (QStringList{Lead("1", 4) + FillTo("Code: A1", 30) + FillTo("First: 3", 18) + FillTo("Second: 5", 18),
                                         Lead("3", 4) + FillTo("Code: B", 30) + FillTo("First: 1", 18) + FillTo("Second: ", 18)}));
    // 713: every shown row, a line a column.
    SetGrid({"No|Num|T1|T2", "1|5|A|", "2|||"}, 1, 1, {2});
    // An empty T2 still gets its own line; row 2 is missing because it is hidden.
    EXPECT_TEXT(Build(713), (QStringList{Lead("1", 4) + "Num: 5", Blanks(7) + "T1: A", Blanks(7) + "T2: "}));
    // 715 and 719: three a line, hidden rows not counted.
    SetGrid({"No|Text", "1|A", "2|B", "3|C", "4|D", "5|E"}, 1, 1, {2});
    const auto text = [](const char* n, const char* t) { return Lead(n, 2) + FillTo(t, 24); };
    // With row 2 hidden, entry 4 moves up to complete the first line and 5 starts the next.
    const QStringList three{text("1", "A") + text("3", "C") + text("4", "D"), text("5", "E")};
    EXPECT_TEXT(Build(715), three);
    EXPECT_TEXT(Build(719), three);
    // 717: rows 1 and 2 only.
    SetGrid({"Item|Value", "Area|5", "Exchange|7", "Country|1"}, 1, 1, {2});
    // Hiding does not matter here: Exchange is the hidden row 2 and prints, Country is visible and
    // does not.
    EXPECT_TEXT(Build(717), (QStringList{"Area: 5" + Blanks(7) + "Exchange: 7" + Blanks(7)}));
    // 718: two a line; the last alone.
    SetGrid({"No|Stn|Code", "1|201|AB", "2||", "3|202|C"}, 1, 1);
    const auto station = [](const char* n, const char* s, const char* c) {
        return Lead(n, 4) + "Stn: " + FillTo(s, 9) + "Code: " + FillTo(c, 12);
    };
    // Unlike 710, a row with blank fields is kept and uses up half a line.
    EXPECT_TEXT(Build(718), (QStringList{station("1", "201", "AB") + station("2", "", ""), station("3", "202", "C")}));
}

TEST_F(Mmc710PreviewTest, PinPagesByTheChosenPage)
{
    form.groupCaption = QStringLiteral("Page");
    form.groupText = QStringLiteral("PIN");
    // The index selects the layout of 716: 3 gives stations with PINs, 1 numbered codes, 0 plain
    // item and setting pairs. The group text only feeds the heading.
    form.groupIndex = 3;
    QStringList rows{"|Station|PIN No"};
    for (int s = 0; s < 8; ++s)
        rows << QStringLiteral("%1|%2|%3").arg(s).arg(201 + s).arg(s == 0 ? "" : "2");
    SetGrid(rows, 1, 2);
    // The number in brackets is the station from column 1, not the row number in column 0.
    const auto pin = [](int station, const char* p) { return Lead(QString::number(station), 4) + FillTo(p, 6); };
    QString seven = pin(201, "");
    for (int s = 202; s <= 207; ++s)
        seven += pin(s, "2");
    // Seven stations fit a line, so 208 wraps; 201 keeps its six blank places although it has no
    // PIN.
    EXPECT_TEXT(Build(716), (QStringList{"( Page : PIN )", seven, pin(208, "2")}));

    form.groupText = QStringLiteral("Codes");
    form.groupIndex = 1;
    SetGrid({"Entry|Code|Use PIN", "1|11|None", "2||Use"}, 1, 1);
    // Hiding Use PIN leaves the code alone in each entry, and entry 2 prints even with an empty
    // code.
    form.grdPrint.SetColWidth(2, 0);
    EXPECT_TEXT(Build(716), (QStringList{"( Page : Codes )", Lead("1", 2) + "Code: " + FillTo("11", 10) + Lead("2", 2) + "Code: "
                                                                 + FillTo("", 10)}));

    form.groupText = QStringLiteral("CCC");
    form.groupIndex = 0;
    SetGrid({"FX Item|Setting", "CCC Option|Enable"}, 1, 1);
    // This page has neither a number lead nor padding.
    EXPECT_TEXT(Build(716), (QStringList{"( Page : CCC )", "CCC Option : Enable"}));
}

}  // namespace
}  // namespace tlm::test

// The print preview pages of MMC 800-829, 8071, 8201 and 8202, built from small grid copies
// shaped as the sheets are.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Pins the exact text lines that the print preview builds for each sheet of the 800 range. A test
// fills the form's grid through SetGrid, hides rows or columns where needed, sets the group
// caption and text that some titles use, and compares the result of Build with lines put together
// by FillTo and AlignRight. Build works on whatever the form holds at that moment, so the grid and
// group fields must be set before it is called.
class Mmc800PreviewTest : public PreviewFixture {
protected:
    // "(" + number right-aligned in 4 + ") " + value filled to 6: an 802 entry.
    static QString Access(int mmc, const QString& value)
    {
        return QStringLiteral("(") + AlignRight(QString::number(mmc), 4) + ") " + FillTo(value, 6);
    }
    // An 802 grid of the MMCs from first on, tenant 1 "Y", tenant 2 "N"; rows listed hidden.
    void AccessGrid(int count, const QList<int>& hidden = {})
    {
        // Row 0 is the header, so MMC 700 + i stands in grid row i + 1, and the hidden list counts
        // grid rows.
        QStringList rows{"MMC|T1|T2"};
        for (int i = 0; i < count; ++i)
            rows << QStringLiteral("%1|Y|N").arg(700 + i);
        SetGrid(rows, 1, 0, hidden);
        form.groupCaption = QStringLiteral("MMC");
        form.groupText = QStringLiteral(" 700 ");
    }
};

TEST_F(Mmc800PreviewTest, SheetsWithoutLayoutGiveNoLines)
{
    // The grid holds a data row, so the empty result comes from the sheet number and not from an
    // empty grid.
    SetGrid({"A|B", "1|2"}, 1, 0);
    for (int mmc : {800, 801, 806, 811, 813, 817, 827, 828})
        EXPECT_TEXT(Build(mmc), QStringList()) << mmc;
}

TEST_F(Mmc800PreviewTest, AccessListSixEntriesALineOfTheShownTenant)
{
    AccessGrid(15, {3});
    QStringList entries;
    for (int i = 0; i < 15; ++i) {
        // Hidden grid row 3 is MMC 702, i = 2. The 14 entries left break as 6, 6 and 2, which
        // shows that a hidden row takes no place in its line.
        if (i != 2)
            entries << Access(700 + i, QStringLiteral("Y"));
    }
    EXPECT_TEXT(Build(802), (QStringList{"( MMC : 700 )", entries.mid(0, 6).join(QString()), entries.mid(6, 6).join(QString()),
                                         entries.mid(12).join(QString())}));

    AccessGrid(12);
    // Twelve entries fill two lines exactly: the title and two lines make 3, with no empty line
    // after the last full one.
    EXPECT_EQ(Build(802).size(), 3);

    // The number 45 right-aligned in four; the tenant 2 column when tenant 1's is hidden.
    SetGrid({"MMC|T1|T2", "45|Y|N"}, 1, 0);
    // A column width of 0 is what hides a column, so the list falls back to the next tenant's
    // values.
    form.grdPrint.SetColWidth(1, 0);
    EXPECT_TEXT(Build(802), (QStringList{"( MMC : 700 )", "(  45) N     "}));
}

TEST_F(Mmc800PreviewTest, OneLinePerRowLayouts)
{
    // The blank after the 3 matters: titles in brackets drop it, while the plain "Slot : 3 " line
    // of 816 keeps it.
    form.groupCaption = QStringLiteral("Slot");
    form.groupText = QStringLiteral("3 ");
    const struct {
        int mmc;
        QStringList grid;
        int fixedCols;
        QStringList lines;
    } cases[] = {
        {803, {"Port|Card|Tenant", "1|SLI16|1", "2|SLI16|2"}, 1,
         {"( Slot : 3 )", "Port: " + FillTo("1", 18) + "Card: " + FillTo("SLI16", 18) + "Tenant: " + FillTo("1", 18),
          "Port: " + FillTo("2", 18) + "Card: " + FillTo("SLI16", 18) + "Tenant: " + FillTo("2", 18)}},
        {808, {"Cab|Slot|Level|Mode", "1|5|Normal|Single"}, 0,
         {"Cab: 1     Slot: 5     Level: Normal      Mode: Single      "}},
        {821, {"Cab|Slot|Opt", "2|10|Verylongoption"}, 0, {"Cab: 2     Slot: 10    Opt: Verylongoption "}},
        {826, {"No|Pos|Pos2", "1|SELF|2"}, 0, {"No : 1     Pos : SELF  Pos2 : 2     "}},
        {823, {"No|Item|Value", "1|Item one|3"}, 0, {"( Slot : 3 )", FillTo("Item one", 34) + ": 3"}},
        {829, {"Item|Value", "Address|10.0.0.1"}, 0, {"( Slot : 3 )", FillTo("Address", 23) + ": 10.0.0.1"}},
        {825, {"Item|Value", "Mode|1"}, 0, {FillTo("Mode", 23) + ": 1"}},
        {825, {"Item|Sub|Value", "Mode|A|1", "Hidden|B|2"}, 0, {FillTo("Mode A", 23) + ": 1"}},
        {816, {"D1|D2", "1|2"}, 0, {"Slot : 3 ", "D1: 1     D2: 2     "}},
        {809, {"Setting", "Enable"}, 0, {"Setting : Enable"}},
        {812, {"Country", "USA"}, 0, {"Country : USA"}},
    };
    for (const auto& c : cases) {
        // Only the three-row 825 grid hides a row, its last, so "Hidden B" must not appear among
        // the lines.
        SetGrid(c.grid, 1, c.fixedCols, c.mmc == 825 && c.grid.size() == 3 ? QList<int>{2} : QList<int>{});
        EXPECT_TEXT(Build(c.mmc), c.lines) << c.mmc;
    }
}

TEST_F(Mmc800PreviewTest, IoPortsTitleAndOneLinePerSetting)
{
    SetGrid({"Port|Use|S2|S3|S4|S5|S6|S7|S8", "2|SMDR|9600|8 bit|Odd|1 stop|5|On|300"}, 1, 1);
    QStringList expected{"( I/O Port : 2 )", FillTo("Port Use", 12) + ": SMDR"};
    const QStringList values{"9600", "8 bit", "Odd", "1 stop", "5", "On"};
    // The label takes the column's number and not its header text: column 2, headed S2, prints as
    // "Setting 2" with values.at(0), "9600".
    for (int c = 2; c <= 7; ++c)
        expected << FillTo(QStringLiteral("Setting %1").arg(c), 12) + ": " + values.at(c - 2);
    expected << FillTo("Setting 8", 29) + ": 300";
    EXPECT_TEXT(Build(804), expected);
}

TEST_F(Mmc800PreviewTest, OptionRecordGroupsOfEight)
{
    QStringList rows{"G|O|V"};
    // Rows 1 to 64 form groups A to H of eight, as row 9 gives 'A' + 8 / 8 = B; rows 65 to 80 all
    // carry N. The value is the row number's last digit, so a misplaced row shows up.
    for (int r = 1; r <= 80; ++r)
        rows << QStringLiteral("%1|o%2|%3").arg(r <= 64 ? QString(QChar(QLatin1Char('A' + (r - 1) / 8))) : QStringLiteral("N"))
                    .arg(r)
                    .arg(r % 10);
    // Row 9 (first of group B) hidden: nothing of the group; row 2 hidden: left out of A;
    // row 74 hidden.
    SetGrid(rows, 1, 2, {2, 9, 74});
    QStringList expected;
    QString a = "(   A) ";
    QStringList entries;
    for (int r = 1; r <= 8; ++r) {
        if (r != 2)
            entries << FillTo(QStringLiteral("o%1").arg(r), 4) + ": " + QString::number(r % 10) + "   ";
    }
    // Five entries go on the first line and the rest on a second, indented by the seven characters
    // of "(   A) ". Without row 2, group A gives o1, o3, o4, o5, o6 and then o7, o8.
    expected << a + entries.mid(0, 5).join(QString()) << QString(7, QLatin1Char(' ')) + entries.mid(5).join(QString());
    // Starts at group C, since hidden row 9 removes B as a whole.
    for (int g = 2; g < 8; ++g) {
        QString line = QStringLiteral("(   %1) ").arg(QChar(QLatin1Char('A' + g)));
        QString second(7, QLatin1Char(' '));
        for (int k = 0; k < 8; ++k) {
            const int r = g * 8 + 1 + k;
            (k < 5 ? line : second) += FillTo(QStringLiteral("o%1").arg(r), 4) + ": " + QString::number(r % 10) + "   ";
        }
        expected << line << second;
    }
    // Rows 65 to 72 share one line, numbered from 0 in place of their option names: row 65 gives
    // "0: 5" and row 72 gives "7: 2".
    QString numbers = "(N) ";
    for (int k = 0; k <= 7; ++k)
        numbers += QString::number(k) + ": " + QString::number((65 + k) % 10) + "   ";
    expected << numbers;
    // From row 73 on each shown row has a line of its own, with group and option joined as its
    // label.
    for (int r = 73; r <= 80; ++r) {
        if (r != 74)
            expected << FillTo(QStringLiteral("N o%1").arg(r), 17) + ": " + QString::number(r % 10);
    }
    EXPECT_TEXT(Build(805), expected);

    // Kinds 17 and 18: a line per shown row up to 64, the numbers line untested for height.
    gSystemKind = 17;
    // Hiding row 9 does not drop group B here: row 10 is the first line. Row 65 is hidden too, yet
    // the numbers line still begins with its value.
    SetGrid(rows, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 65, 73, 74, 75, 76, 77, 78, 79, 80});
    const QStringList small = Build(805);
    ASSERT_GE(small.size(), 2);
    EXPECT_EQ(Str(small.first()), Str(QStringLiteral("(   B) o10  : 0")));
    EXPECT_EQ(Str(small.last()), Str(numbers));
    // Rows 10 to 64 give 55 lines, and the numbers line makes 56.
    EXPECT_EQ(small.size(), 64 - 9 + 1);
}

TEST_F(Mmc800PreviewTest, TypeValuesABlockPerShownColumn)
{
    form.groupCaption = QStringLiteral(" Type ");
    form.groupText = QStringLiteral("ALL");
    QStringList rows{"|0|1|2", "Value|Type 1|Type 2|Type 3"};
    for (int j = 1; j <= 4; ++j)
        rows << QStringLiteral("Value %1|%1|%2|%3").arg(j).arg(j + 10).arg(j + 20);
    // Rows 0 and 1 are both headers, and the block titles come from row 1. Hidden row 3 holds
    // "Value 2", which is still expected in the blocks: here a hidden column drops its block, but
    // a hidden row stays.
    SetGrid(rows, 2, 1, {0, 3});
    form.grdPrint.SetColWidth(2, 0);
    const auto e = [](int j, int value) { return FillTo(QStringLiteral("Value %1").arg(j), 15) + ": " + FillTo(QString::number(value), 10); };
    EXPECT_TEXT(Build(807), (QStringList{"( Type : Type 1 )", "  " + e(1, 1) + e(2, 2) + e(3, 3), "  " + e(4, 4),
                                         "( Type : Type 3 )", "  " + e(1, 21) + e(2, 22) + e(3, 23), "  " + e(4, 24)}));

    form.groupText = QStringLiteral(" FX ");
    SetGrid({"Item|Value", "FX 1|1", "FX 2|2", "FX 3|3"}, 1, 1);
    EXPECT_TEXT(Build(8071), (QStringList{"( Type : FX )",
                                          "  " + FillTo("FX 1", 15) + ": " + FillTo("1", 10) + FillTo("FX 2", 15) + ": "
                                              + FillTo("2", 10) + FillTo("FX 3", 15) + ": " + FillTo("3", 10)}));
}

TEST_F(Mmc800PreviewTest, HaltLevelsByGridShape)
{
    // Three columns print padded label and value pairs, two columns leave the last value unpadded,
    // and a single row without a header prints as one label with its value.
    SetGrid({"Level|Card|State", "1|2|On"}, 1, 0);
    EXPECT_TEXT(Build(810), QStringList{"Level: 1     Card: 2     State: On             "});
    SetGrid({"Rack|Halt", "1|Yes", "2|No"}, 1, 0);
    EXPECT_TEXT(Build(810), (QStringList{"Rack: 1     Halt: Yes", "Rack: 2     Halt: No"}));
    SetGrid({"System Halt|Yes"}, 0, 0);
    EXPECT_TEXT(Build(810), QStringList{"System Halt : Yes"});
}

TEST_F(Mmc800PreviewTest, EntryListsAndTheirLineBreaks)
{
    // 820: three to a line, a hidden row not counted.
    SetGrid({"No|Number", "1|201", "2|202", "3|203", "4|204"}, 1, 0, {2});
    // Row 2 is hidden, so 201, 203 and 204 fill one line. Were the hidden row counted, the line
    // would break after 203.
    const auto e820 = [](const char* n, const char* v) { return "(" + FillTo(n, 6) + ") " + FillTo(v, 17); };
    EXPECT_TEXT(Build(820), (QStringList{e820("1", "201") + e820("3", "203") + e820("4", "204")}));

    // 822: a short last line ends with a line end of its own (an empty line after it); a
    // full one has nothing after it.
    const auto grid822 = [this](int count) {
        // The first two columns are filler that must not be printed; the entries come from Port
        // and Type.
        QStringList rows{"a|b|Port|Type"};
        for (int i = 1; i <= count; ++i)
            rows << QStringLiteral("x|y|%1|T%1").arg(i);
        SetGrid(rows, 1, 0);
    };
    const auto e822 = [](int i) { return "(" + AlignRight(QString::number(i), 4) + ") " + FillTo(QStringLiteral("T%1").arg(i), 8); };
    QString six;
    for (int i = 1; i <= 6; ++i)
        six += e822(i);
    grid822(7);
    EXPECT_TEXT(Build(822), (QStringList{six, e822(7), ""}));
    grid822(6);
    EXPECT_TEXT(Build(822), QStringList{six});

    // 824: the count runs over the whole sheet.
    SetGrid({"No|A|B|C|D", "1|a1|b1|c1|d1", "2|a2|b2|c2|d2"}, 1, 0);
    const auto e824 = [](const char* label, const QString& v) { return FillTo(label, 11) + ": " + FillTo(v, 15); };
    const QString six824(6, QLatin1Char(' '));
    // Each row starts a new line, but the break still falls after every third value of the sheet.
    // Row 1 uses up four, so in row 2 A and B are the fifth and sixth and the line breaks after B.
    EXPECT_TEXT(Build(824), (QStringList{"(  1) " + e824("A", "a1") + e824("B", "b1") + e824("C", "c1"), six824 + e824("D", "d1"),
                                         "(  2) " + e824("A", "a2") + e824("B", "b2"),
                                         six824 + e824("C", "c2") + e824("D", "d2")}));

    // 8201: the count starts again on every row, two to a line.
    SetGrid({"No|A|B|C", "1|a|b|c"}, 1, 1);
    const auto e8201 = [](const char* label, const char* v) { return FillTo(label, 11) + ": " + FillTo(v, 23); };
    // The continuation line is indented by nine blanks, the width of the bracketed number before
    // the first entry.
    EXPECT_TEXT(Build(8201), (QStringList{"(" + FillTo("1", 6) + ") " + e8201("A", "a") + e8201("B", "b"),
                                          QString(9, QLatin1Char(' ')) + e8201("C", "c")}));
    // The grid is still the one set for 8201, so both sheets must give the same lines from the
    // same cells.
    EXPECT_TEXT(Build(8202), Build(8201));
}

}  // namespace
}  // namespace tlm::test

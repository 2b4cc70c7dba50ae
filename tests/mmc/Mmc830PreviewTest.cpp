// The preview lines of the LAN and IP sheets and of the voice-over-IP and wireless sheets
// that share their formatter, built from grid copies shaped as their loaders build them.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Fills a copy of a sheet's grid by hand, has its preview lines built and compares them as exact
// text, padding included. A test first calls SetGrid with rows whose cells are split by bars; the
// list at its end names the rows to hide, counted from 0 with the heading row. HideCol and Group
// then adjust the form before Body builds the lines for a sheet number. The form, the system kind
// and the database version are shared state, so a value set early in a test still holds for its
// later Body calls.
class Mmc830PreviewTest : public PreviewFixture {
protected:
    QStringList Body(int mmc) { return Build(mmc); }
    // A width of 0 is what marks a column as hidden. The tests call this after SetGrid, on the
    // grid that is about to be built.
    void HideCol(int c) { form.grdPrint.SetColWidth(c, 0); }
    void Group(const QString& caption, const QString& text, int index = 0)
    {
        // The group stays on the form when SetGrid loads other rows, so one call can serve several
        // sheets in a test.
        form.groupCaption = caption;
        form.groupText = text;
        form.groupIndex = index;
    }
};

// ---- label and value ----------------------------------------------------------------------

TEST_F(Mmc830PreviewTest, LabelValueRowsPadTheNameToTheWidthOfTheSheet)
{
    // The width is the column where the colon stands, so it is also the length of the padded name.
    struct Case {
        int mmc;
        int width;
    };
    for (const Case& c : {Case{834, 16}, Case{835, 23}, Case{837, 30}, Case{8341, 23}, Case{8361, 30}, Case{8362, 30},
                          Case{8301, 14}}) {
        // Row 2 is hidden and must leave no gap. Names and values lose their outer blanks, a row
        // without a name keeps its full padding, and a row without a value still ends in a colon
        // and a blank. For 834 the name Alpha takes 5 of 16 places, so 11 blanks follow it.
        SetGrid({"Name|Value", " Alpha |  on the line ", "Hidden|x", "|7", "Empty|"}, 1, 1, {2});
        EXPECT_TEXT(Body(c.mmc), (QStringList{"Alpha" + Blanks(c.width - 5) + ": on the line", Blanks(c.width) + ": 7",
                                              "Empty" + Blanks(c.width - 5) + ": "}))
            << c.mmc;
    }
    // A name of 23 characters fills the width of 835 exactly, so the colon follows with no blank
    // between.
    SetGrid({"Name|Value", QString(23, QLatin1Char('n')) + "|v"}, 1, 1);
    EXPECT_TEXT(Body(835), QStringList{QString(23, QLatin1Char('n')) + ": v"});
}

TEST_F(Mmc830PreviewTest, GroupedLabelValueSheets)
{
    // The blanks around the 2 are deliberate: 845 and 8455 trim the group text in their title
    // line, while 8351 prints it as it stands.
    Group(QStringLiteral("Base"), QStringLiteral(" 2 "));
    SetGrid({"Name|Value", "Power|5"}, 1, 1);
    EXPECT_TEXT(Body(845), (QStringList{"( Base : 2 )", "Power" + Blanks(18) + ": 5"}));
    // The value of 8455 comes from the third column; the x of the spare column must not show up in
    // the line.
    SetGrid({"Name|Spare|Value", "Channel|x|11", "Hidden|x|1"}, 1, 1, {2});
    EXPECT_TEXT(Body(8455), (QStringList{"( Base : 2 )", "Channel" + Blanks(23) + ": 11"}));

    struct Case {
        int version;
        QStringList lines;
    };
    // From 202 to 203 the sheet gains a group line and its names move in by two blanks. The
    // padding shrinks from 18 to 16, so the colon stays in column 23 either way.
    for (const Case& c : {Case{202, {"Codec" + Blanks(18) + ": G711"}},
                          Case{203, {"Base :  2 ", "  Codec" + Blanks(16) + ": G711"}}}) {
        gDbVersion = std::int16_t(c.version);
        SetGrid({"Name|Value", "Codec|G711"}, 1, 1);
        EXPECT_TEXT(Body(8351), c.lines) << c.version;
    }
}

// ---- 830-838 ------------------------------------------------------------------------------

TEST_F(Mmc830PreviewTest, AddressRowsAndEntryLists)
{
    // The second address lacks its third octet, so the whole address prints blank rather than in
    // part. The third row is hidden.
    SetGrid({"Address|1|2|3|4", "IP Address 1|10|0|0|1", "IP Address 2|10|0||1", "IP Address 3|1|1|1|1"}, 1, 1, {3});
    EXPECT_TEXT(Body(830), (QStringList{"IP Address 1: 10.0.0.1", "IP Address 2: "}));

    Group(QStringLiteral("Table"), QStringLiteral("3"));
    // An entry without an address keeps its place in the line as blanks, but a hidden one gives
    // its place up: with entry 2 hidden, entry 3 moves into the third place and entry 4 starts the
    // next line.
    SetGrid({"Entry|1|2|3|4", "0|10|1|20|254", "1|||| ", "2|1|2|3|4", "3|9|9|9|9", "4|8|8|8|8"}, 1, 1, {3});
    EXPECT_TEXT(Body(833), (QStringList{"( Table : 3 )",
                                        "( 0) 10.1.20.254         ( 1)                     ( 3) 9.9.9.9             ",
                                        "( 4) 8.8.8.8             "}));

    // Here the address is a single cell and the entry number is filled to two digits with a zero.
    // The group set for 833 is still on the form, yet 838 prints no title line for it.
    SetGrid({"Entry|IP Address", "1|10.0.0.7", "2|", "10|1.1.1.1", "11|2.2.2.2"}, 1, 1);
    EXPECT_TEXT(Body(838), (QStringList{"01: 10.0.0.7             02:                      10: 1.1.1.1              ",
                                        "11: 2.2.2.2              "}));
}

TEST_F(Mmc830PreviewTest, TablesListThreePairsALine)
{
    // Four columns remain once the spare one is hidden, one more than a line holds, so Name 2 goes
    // to a second line indented under the table number. Empty cells are filled with blanks to keep
    // the columns aligned.
    SetGrid({"Table|Spare|Name 1|Value 1|Value 2|Name 2", "0||Web|1|1|", "1||||0|x"}, 1, 1, {});
    HideCol(1);
    EXPECT_TEXT(Body(832), (QStringList{"(  0) Name 1      :Web            Value 1     :1              Value 2     :1              ",
                                        "      Name 2      :               ",
                                        "(  1) Name 1      :               Value 1     :               Value 2     :0              ",
                                        "      Name 2      :x              "}));
}

TEST_F(Mmc830PreviewTest, LanCardsWrapTheirFurtherColumnsThreeALine)
{
    // The headings h0 to h18 only give the grid its 19 columns, as the expected labels do not come
    // from them. In the row, columns 2-5, 6-9 and 10-13 are the three addresses, the second left
    // empty, and columns 14-18 are the single values.
    gSystemKind = 30;
    QStringList head;
    for (int c = 0; c < 19; ++c)
        head << QStringLiteral("h%1").arg(c);
    QString row = "1|4|10|0|0|1|||||1|2|3|4|5|6|7|On|V1.2";
    SetGrid({head.join(QLatin1Char('|')), row}, 1, 2);
    const QStringList lines = Body(831);
    ASSERT_EQ(lines.size(), 4) << Str(lines);
    EXPECT_TEXT(lines[0], QStringLiteral("(Cabinet : 1     Slot : 4)"));
    EXPECT_TEXT(lines[1], QStringLiteral(" Addr 1 Oct 1 : 10.0.0.1           Addr 2 Oct 1 : ") + Blanks(19)
                              + QStringLiteral("Addr 3: 1.2.3.4"));
    EXPECT_TEXT(lines[2], QStringLiteral(" Value A    : 5                  Value B     : 6                  Value D    : 7"));
    EXPECT_TEXT(lines[3], QStringLiteral(" Option     : On                 Version     : V1.2") + Blanks(15));

    // With column 15 (Value B) hidden, the later values each move up one place. The label padding
    // belongs to the place and not to the value: Value D gets one more blank before its colon in
    // the second place than it had in the third.
    SetGrid({head.join(QLatin1Char('|')), row}, 1, 2);
    HideCol(15);
    const QStringList hidden = Body(831);
    ASSERT_EQ(hidden.size(), 4) << Str(hidden);
    EXPECT_TEXT(hidden[2], QStringLiteral(" Value A    : 5                  Value D     : 7                  Option     : On"));
    EXPECT_TEXT(hidden[3], QStringLiteral(" Version    : V1.2") + Blanks(15));
}

TEST_F(Mmc830PreviewTest, CardSettingsGiveABlockForEveryShownCard)
{
    // This grid is turned round: a card is a column, under two heading rows for cabinet and slot.
    // Hiding column 2 drops the whole block of slot 5, and hiding row 3 drops the Timeout line
    // from the blocks that remain.
    SetGrid({"Cabinet|1|1|2", "Slot|4|5|1", "IP Mode|Enable|Disable|Enable", "Timeout|3||"}, 2, 1, {3});
    HideCol(2);
    EXPECT_TEXT(Body(836), (QStringList{"( Cabinet: 1     Slot: 4 )", "IP Mode    : Enable", "( Cabinet: 2     Slot: 1 )",
                                        "IP Mode    : Enable"}));
}

TEST_F(Mmc830PreviewTest, EntryListAndSheetsWithoutLines)
{
    // These sheets give no preview lines even when the grid holds a filled row.
    for (int mmc : {839, 842, 843, 847, 849}) {
        SetGrid({"Entry|Text", "1|a"}, 1, 1);
        EXPECT_TRUE(Body(mmc).isEmpty()) << mmc;
    }
}

// ---- voice over IP ------------------------------------------------------------------------

TEST_F(Mmc830PreviewTest, VoiceCardsAndTables)
{
    SetGrid({"Cabinet|Slot|Mode|Codec|Hidden", "1|3|Auto|G711|x", "1|4|Off|G729|y"}, 1, 2, {2});
    HideCol(4);
    EXPECT_TEXT(Body(8311), (QStringList{"(Cabinet: 1     Slot: 3)", " Mode      : Auto", " Codec     : G711"}));

    struct Case {
        int settings;
        QStringList lines;
    };
    // A setting is a name filled to 7, a colon and a value filled to 12. Four fit on a line; a
    // fifth wraps behind 6 blanks, the length of the table number in front of the first line.
    const QString field = FillTo(QStringLiteral("S"), 7) + ":" + FillTo(QStringLiteral("v"), 12);
    for (const Case& c : {Case{4, {"( Way : In )", "(  0) " + field.repeated(4)}},
                          Case{5, {"( Way : In )", "(  0) " + field.repeated(4), Blanks(6) + field}}}) {
        Group(QStringLiteral("Way"), QStringLiteral(" In "), 1);
        QStringList head{"Table"}, row{"0"};
        for (int k = 0; k < c.settings; ++k) {
            head << "S";
            row << "v";
        }
        SetGrid({head.join(QLatin1Char('|')), row.join(QLatin1Char('|'))}, 1, 1);
        HideCol(1);  // listed all the same
        EXPECT_TEXT(Body(8321), c.lines) << c.settings;
    }
}

// ---- wireless -----------------------------------------------------------------------------

TEST_F(Mmc830PreviewTest, PortBlocksFollowTheLongestShownHeading)
{
    for (int mmc : {840, 846}) {
        // The hidden heading is the longest, so counting it would push the colon to the right.
        // Station stands in the block title and does not count either: Mode alone sets the width.
        SetGrid({"Port|Station|Mode|Very long name", "720|3201|A|B", "721|3202|C|D"}, 1, 2, {2});
        HideCol(3);
        EXPECT_TEXT(Body(mmc), (QStringList{"( Station : 3201 )", "  Mode : A"})) << mmc;
    }
}

TEST_F(Mmc830PreviewTest, SystemOptionsJoinGroupAndNameFromVersion206)
{
    struct Case {
        int version;
        QStringList lines;
    };
    // Before 206 the first two columns are name and value; from 206 they are joined by an
    // underscore and the third column is the value. The colon stands two places past the longest
    // shown name, at 8 for Longer and at 10 for Longer_x. The long name in the hidden row must not
    // widen it.
    for (const Case& c : {Case{205, {"Grp     : Opt", "Longer  : x"}},
                          Case{206, {"Grp_Opt   : 1", "Longer_x  : 2"}},
                          Case{300, {"Grp_Opt   : 1", "Longer_x  : 2"}}}) {
        gDbVersion = std::int16_t(c.version);
        SetGrid({"Group|Name|Value", "Grp|Opt|1", "Longer|x|2", "Hidden row name|z|3"}, 1, 1, {3});
        EXPECT_TEXT(Body(841), c.lines) << c.version;
    }
}

TEST_F(Mmc830PreviewTest, HandsetsListThreeALineAndEndTheLastWithALineBreak)
{
    struct Case {
        int rows;
        QStringList lines;
    };
    const QString item = "(3201) " + FillTo(QStringLiteral("Pair"), 20);
    // The line break added to the last line ends it in the document: an empty line follows.
    for (const Case& c : {Case{7, {item.repeated(3), item.repeated(3), item, ""}},
                          Case{6, {item.repeated(3), item.repeated(3)}}}) {
        QStringList rows{"Port|Station|Handset"};
        for (int r = 0; r < c.rows; ++r)
            rows << "720|3201|Pair";
        rows << "721|3299|Hidden";
        // The hidden row is the last one added. The heading is counted in the size, so its index
        // is the size less 1.
        SetGrid(rows, 1, 2, {int(rows.size()) - 1});
        EXPECT_TEXT(Body(844), c.lines) << c.rows;
    }
}

TEST_F(Mmc830PreviewTest, AddressEntriesOneALineOrFourALineOnTheSecondPage)
{
    // 848 prints one entry a line with the headings of the shown columns, and no title line
    // although a group is set.
    SetGrid({"Entry|Station|IP|Mac", "1|201|10.0.0.1|", "2|202|10.0.0.2|"}, 1, 1);
    HideCol(2);
    Group(QStringLiteral("Item"), QStringLiteral("IP Address"), 0);
    EXPECT_TEXT(Body(848), (QStringList{"(  1) Station: 201     Mac: ", "(  2) Station: 202     Mac: "}));

    // On the first page of 8480 (index 0) the title and the entry numbers remain even with all the
    // other columns hidden.
    SetGrid({"Entry|Station|IP|Mac", "1|201|10.0.0.1|", "2|||"}, 1, 1);
    HideCol(1);
    HideCol(2);
    HideCol(3);
    EXPECT_TEXT(Body(8480), (QStringList{"( Item : IP Address )", "(  1) ", "(  2) "}));

    Group(QStringLiteral("Item"), QStringLiteral("Mac Address"), 1);
    QStringList rows{"Entry|Station|IP|Mac"};
    // The entry number fills the last two digits of the address, so a misplaced entry shows up in
    // the comparison.
    for (int r = 1; r <= 10; ++r)
        rows << QStringLiteral("%1|||00A0C9FF0B%2").arg(r).arg(r, 2, 10, QLatin1Char('0'));
    SetGrid(rows, 1, 1);
    // Ten entries at four a line make lines of 4, 4 and 2 under the title, hence four lines. The
    // size is asserted first because the checks below index into the list.
    const QStringList lines = Body(8480);
    ASSERT_EQ(lines.size(), 4) << Str(lines);
    EXPECT_TEXT(lines[1], QStringLiteral("(  1) 00A0C9FF0B01    (  2) 00A0C9FF0B02    (  3) 00A0C9FF0B03    "
                                         "(  4) 00A0C9FF0B04    "));
    EXPECT_TEXT(lines[3], QStringLiteral("(  9) 00A0C9FF0B09    ( 10) 00A0C9FF0B10    "));
}

}  // namespace
}  // namespace tlm::test

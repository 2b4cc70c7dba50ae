// The print file and the preview of the 300 range, from small tables and reference rows of
// the test's own, compared as exact texts.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

#include <functional>

namespace tlm::test {
namespace {

class Mmc300PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        QList<int> range;
        for (int mmc = 300; mmc <= 399; ++mmc)
            range << mmc;
        ClearReferenceRows(range);
        EmptyTables({QStringLiteral("724")});
        // Port 2 has a number in tenant 2 only.
        Plan(0, "201");
        Plan(1, "202");
        Insert(gCustomerDb, QStringLiteral("724"), {2, 1, QVariant(), QStringLiteral("302")});
        Plan(3, "203");
    }

    static void Plan(int port, const QString& number)
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, 1, number, QVariant()});
    }
};

TEST_F(Mmc300PrintTest, CodedSettingsInLabelPairsUnderTheStation)
{
    Items(300, {{0, "Off"}, {1, "On"}});
    Captions(300, {{4, "Ring"}, {5, "Mode"}, {6, "Hold"}, {7, "Tone"}, {8, "Auto"}, {9, "Answer"}});
    Insert(gCustomerDb, "300", {0, 1, 0, 255}, "port_no, setting_1, setting_2, setting_3");
    Insert(gCustomerDb, "300", {2, 1, 1, 1}, "port_no, setting_1, setting_2, setting_3");
    const auto pair = [](const char* label, const char* value) {
        return FillTo(QString::fromLatin1(label), 20) + QStringLiteral(" : ") + QString::fromLatin1(value);
    };
    EXPECT_TEXT(SectionBody(300), (QStringList{"( 201) ", Blanks(7) + FillTo(pair("Ring_Mode", "On"), 33) + pair("Hold_Tone", "Off"),
                                        Blanks(7) + pair("Auto_Answer", "Off")}));
}

TEST_F(Mmc300PrintTest, NumbersAndRunsCountPrintedStationsOnly)
{
    // 301: unset (0 stored as 1 shown, 255 and Null as 1), 5 as 6; each entry filled to 8.
    Insert(gCustomerDb, "301", {0, 0, 255, QVariant(), 5, 29, 1});
    EXPECT_TEXT(SectionBody(301), (QStringList{"( 201) (1) 1   (2) 1   (3) 1   (4) 6   (5) 30  (6) 2   "}));

    // 302: seven printed stations give a line of five and one of two; port 2 is passed over.
    for (int port = 10; port < 16; ++port)
        Plan(port, QString::number(400 + port));
    Insert(gCustomerDb, "302", {0, 0});
    Insert(gCustomerDb, "302", {2, 4});
    for (int port = 10; port < 16; ++port)
        Insert(gCustomerDb, "302", {port, port == 12 ? -32768 : port});
    const QStringList lines = SectionBody(302);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TEXT(lines[0], "( 201) 1       ( 410) 11      ( 411) 12      ( 412) " + FillTo(Lang(10000), 8)
                              + "( 413) 14      ");
    EXPECT_TEXT(lines[1], "( 414) 15      ( 415) 16      ");
}

TEST_F(Mmc300PrintTest, CodedSettingAndDestinationRuns)
{
    Items(305, {{0, "Normal"}, {1, "Mode 1"}});
    Insert(gCustomerDb, "305", {0, 1});
    Insert(gCustomerDb, "305", {1, 255});
    Insert(gCustomerDb, "305", {3, 9});  // no item text: printed as nothing
    Insert(gCustomerDb, "305", {2, 1});
    EXPECT_TEXT(SectionBody(305), (QStringList{"( 201) " + FillTo("Mode 1", 18) + "( 202) " + FillTo("Normal", 18) + "( 203) "
                                        + Blanks(18)}));

    // 306: the destination's tenant-1 number and the digits, joined by "-"; a port without a
    // 724 row has no number.
    Insert(gCustomerDb, "306", {0, 1, QStringLiteral(" 99 ")});
    Insert(gCustomerDb, "306", {1, -32768, QStringLiteral("55")});
    Insert(gCustomerDb, "306", {3, 77, QVariant()});
    EXPECT_TEXT(SectionBody(306), (QStringList{"( 201) " + FillTo("202-99", 35) + "( 202) " + FillTo("55", 35), "( 203) " + Blanks(35)}));
}

TEST_F(Mmc300PrintTest, ListsAndDestinations)
{
    Captions(303, {{1, "List"}});
    Insert(gCustomerDb, "303", {0, 1, -32768, 2, 77});
    Insert(gCustomerDb, "303", {2, 1, 1, 1, 1});  // no tenant-1 number: not printed
    const QString none = Lang(10000);
    EXPECT_TEXT(SectionBody(303), QStringList{"( 201) List : " + FillTo("(1) 202", 12) + FillTo("(2) " + none, 12)
                                       + FillTo("(3) " + none, 12) + FillTo("(4) " + none, 12)});
    gSystemKind = 17;
    EXPECT_TEXT(SectionBody(303), QStringList{"( 201) List : " + FillTo("(1) 202", 12) + FillTo("(2) " + none, 12)});
    gSystemKind = 30;

    // 2000 prints text 10001, never looked up in 724 (where port 2000 has a number).
    Plan(2000, "999");
    Insert(gCustomerDb, "308", {0, 2000});
    Insert(gCustomerDb, "308", {1, -32768});
    Insert(gCustomerDb, "308", {3, 2});  // port 2: no tenant-1 number
    EXPECT_TEXT(SectionBody(308), QStringList{"( 201) " + FillTo(Lang(10001), 8) + "( 202) " + FillTo(none, 8) + "( 203) "
                                       + FillTo(none, 8)});
}

TEST_F(Mmc300PrintTest, CodedRunsOf317To319AndDestinationsOf309)
{
    for (int port = 10; port < 16; ++port)
        Plan(port, QString::number(400 + port));
    // 317: entries 8 wide, five a line; 318 and 319: 16 wide, three a line. Unset (255,
    // Null) prints code 0; port 2 has no tenant-1 number and is passed over.
    struct Case {
        int mmc;
        int width;
        int run;
    } cases[] = {{317, 8, 5}, {318, 16, 3}, {319, 16, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        Items(c.mmc, {{0, "Off"}, {1, "On"}});
        const QString table = QString::number(c.mmc);
        Insert(gCustomerDb, table, {2, 1});
        const QVariant codes[] = {1, 255, QVariant(), 1, 0, 1};
        for (int port = 10; port < 16; ++port)
            Insert(gCustomerDb, table, {port, codes[port - 10]});
        const char* shown[] = {"On", "Off", "Off", "On", "Off", "On"};
        QStringList expected;
        QString line;
        for (int i = 0; i < 6; ++i) {
            line += QStringLiteral("( %1) ").arg(410 + i) + FillTo(QString::fromLatin1(shown[i]), c.width);
            if ((i + 1) % c.run == 0) {
                expected << line;
                line.clear();
            }
        }
        if (!line.isEmpty())
            expected << line;
        EXPECT_TEXT(SectionBody(c.mmc), expected);
    }

    // 309: 2000 is text 10001; unset (-32768, Null) and a port without a tenant-1 number
    // text 10000; another port its tenant-1 number.
    Insert(gCustomerDb, "309", {0, 2000});
    Insert(gCustomerDb, "309", {1, -32768});
    Insert(gCustomerDb, "309", {3, 1});
    Insert(gCustomerDb, "309", {10, QVariant()});
    Insert(gCustomerDb, "309", {11, 2});
    Insert(gCustomerDb, "309", {12, 0});
    EXPECT_TEXT(SectionBody(309),
                (QStringList{"( 201) " + FillTo(Lang(10001), 8) + "( 202) " + FillTo(Lang(10000), 8) + "( 203) 202     "
                                 + "( 410) " + FillTo(Lang(10000), 8) + "( 411) " + FillTo(Lang(10000), 8),
                             QStringLiteral("( 412) 201     ")}));
}

TEST_F(Mmc300PrintTest, PortSettingsOfThe310Range)
{
    Insert(gCustomerDb, "310", {0, 255});
    Insert(gCustomerDb, "310", {1, 7});
    EXPECT_TEXT(SectionBody(310), QStringList{"( 201) 1   ( 202) 8   "});

    // 320: stored 0 as 01, 8 as 09, 9 as 10, 255 as text 10000.
    Insert(gCustomerDb, "320", {0, 0});
    Insert(gCustomerDb, "320", {1, 8});
    Insert(gCustomerDb, "320", {3, 9});
    Plan(4, "204");
    Insert(gCustomerDb, "320", {4, 255});
    EXPECT_TEXT(SectionBody(320), QStringList{"( 201) 01      ( 202) 09      ( 203) 10      ( 204) " + FillTo(Lang(10000), 8)});

    Items(312, {{1, "A"}, {2, "B"}, {10, "Ten"}});
    Captions(312, {{2, "One"}, {3, "Two"}, {4, "Three"}});
    Insert(gCustomerDb, "312", {0, 2, 255, 0});
    EXPECT_TEXT(SectionBody(312), QStringList{"( 201) " + FillTo("One: B", 15) + FillTo("Two: A", 15)});
    gSystemKind = 17;
    EXPECT_TEXT(SectionBody(312), QStringList{"( 201) " + FillTo("One: B", 15) + FillTo("Two: A", 15) + "Three: Ten"});
    gCountryId = 1;
    EXPECT_TEXT(SectionBody(312), QStringList{"( 201) " + FillTo("One : B", 20)});

    // 321: two entries a line; a missing one is text 10000; kinds other than 5-8 and 30-37
    // print entries 1 and 2 only.
    Insert(gCustomerDb, "321", {1, 1, QStringLiteral("Beta")});
    Insert(gCustomerDb, "321", {1, 0, QStringLiteral("Alpha")});
    Insert(gCustomerDb, "321", {2, 0, QStringLiteral("Hidden")});
    EXPECT_TEXT(SectionBody(321), QStringList{"( 202) " + FillTo("1 : Alpha", 35) + FillTo("2 : Beta", 35)});
    gSystemKind = 30;
    EXPECT_TEXT(SectionBody(321), (QStringList{"( 202) " + FillTo("1 : Alpha", 35) + FillTo("2 : Beta", 35),
                                        Blanks(7) + FillTo("3 : " + Lang(10000), 35) + FillTo("4 : " + Lang(10000), 35)}));
}

TEST_F(Mmc300PrintTest, TargetAndChoiceALineAStation)
{
    Items(316, {{1, "A"}, {2, "B"}});
    Captions(316, {{2, "Target"}, {3, "Choice"}});
    Insert(gCustomerDb, "316", {0, 1, 1});
    Insert(gCustomerDb, "316", {1, -32768, 255});
    Insert(gCustomerDb, "316", {2, 0, 1});           // no tenant-1 number: not printed
    Insert(gCustomerDb, "316", {3, 2, QVariant()});  // the target has no tenant-1 number
    Plan(4, "204");
    Insert(gCustomerDb, "316", {4, 77, 1});  // the target has no 724 row
    EXPECT_TEXT(SectionBody(316), (QStringList{"( 201) " + FillTo("Target : 202", 25) + "Choice : A",
                                               "( 202) " + FillTo("Target : " + Lang(10000), 25) + "Choice : B",
                                               "( 203) " + FillTo("Target : ", 25) + "Choice : B",
                                               "( 204) " + FillTo("Target : ", 25) + "Choice : A"}));
}

class Mmc300PreviewTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 300")));
    }
};

TEST_F(Mmc300PreviewTest, SettingsThreeToALineWithEachColumnsTitles)
{
    for (int k = 0; k < 6; ++k) {
        Caption(300, 2 * k + 4, QStringLiteral("S%1").arg(k + 1));
        Caption(300, 2 * k + 5, QStringLiteral("x"));
    }
    const auto entry = [](int k, const QString& value) {
        return FillTo(FillTo(QStringLiteral("S%1 x").arg(k), 17) + QStringLiteral(": ") + value, 26);
    };
    // Four shown data columns: the key and three entries, then 7 blanks and the fourth; a row
    // whose data columns are all hidden writes nothing.
    SetGrid({"Port|Stn|1|2|3|4|5|6", "0|201|On|Off|Hidden|A|B|Hidden", "1|202|a|b|c|d|e|f"}, 1, 2, {2});
    form.grdPrint.SetColWidth(4, 0);
    form.grdPrint.SetColWidth(7, 0);
    EXPECT_TEXT(Build(300), (QStringList{"( 201) " + entry(1, "On") + entry(2, "Off") + entry(4, "A"), Blanks(7) + entry(5, "B")}));
    for (int c = 2; c < 8; ++c)
        form.grdPrint.SetColWidth(c, 0);
    EXPECT_TEXT(Build(300), QStringList{});
}

TEST_F(Mmc300PreviewTest, ListsAndRowsOfTheStationSheets)
{
    QStringList rows{"Port|Stn|Group"};
    for (int i = 0; i < 15; ++i)
        rows << QStringLiteral("%1|%2|%3").arg(i).arg(201 + i).arg(i + 1);
    SetGrid(rows, 1, 2);
    const QStringList lines = Build(302);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 7 * 12);
    EXPECT_TEXT(lines[0].left(24), "( 201) 1    ( 202) 2    ");
    EXPECT_TEXT(lines[2], "( 215) 15   ");

    // 301: each shown column under its title of row 1.
    SetGrid({"Port|Stn|Numbers|Numbers", "Port|Stn|RP1|RP2", "0|201|1|30"}, 2, 2);
    EXPECT_TEXT(Build(301), QStringList{"( 201) RP1: 1     RP2: 30    "});

    // 306: the range text of both cells, or of the one that is set; two rows a line.
    SetGrid({"Port|Stn|Dest|Digits", "0|201|202|99", "1|202||55", "2|203||", "3|204|201|"}, 1, 2);
    EXPECT_TEXT(Build(306), (QStringList{"( 201) " + FillTo("202-99", 35) + "( 202) " + FillTo("55", 35),
                                         "( 203) " + Blanks(35) + "( 204) " + FillTo("201", 35)}));
}

TEST_F(Mmc300PreviewTest, PerPortSheetsFillTheirLinesWithShownRowsOnly)
{
    // Ten stations 201-210, 203 hidden: nine entries, cut into lines of the sheet's count.
    QStringList rows{"Port|Stn|Value"};
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("%1|%2|V%3").arg(i).arg(201 + i).arg(i);
    SetGrid(rows, 1, 2, {3});
    // The lines of the shown entries, each "( number) " and its text filled to width.
    const auto lines = [](int perLine, const std::function<QString(int)>& entry) {
        QStringList out;
        QString line;
        int count = 0;
        for (int i = 0; i < 10; ++i) {
            if (i == 2)
                continue;
            line += QStringLiteral("( %1) ").arg(201 + i) + entry(i);
            if (++count % perLine == 0) {
                out << line;
                line.clear();
            }
        }
        if (!line.isEmpty())
            out << line;
        return out;
    };
    struct Case {
        int mmc;
        int width;
        int perLine;
    } cases[] = {{305, 22, 3}, {308, 8, 6}, {309, 8, 6}, {317, 8, 6}, {310, 4, 8}, {320, 4, 8}, {318, 15, 4}, {319, 15, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        EXPECT_TEXT(Build(c.mmc), lines(c.perLine, [&c](int i) { return FillTo(QStringLiteral("V%1").arg(i), c.width); }));
    }

    // 312: each entry its columns' titles and cells, 18 wide; four rows a line in country 1,
    // one on kinds 17 and 18, two elsewhere.
    rows = QStringList{"Port|Stn|A|B"};
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("%1|%2|a%3|b%3").arg(i).arg(201 + i).arg(i);
    SetGrid(rows, 1, 2, {3});
    struct Layout {
        int country;
        int kind;
        int perLine;
    } layouts[] = {{1, 30, 4}, {1, 17, 4}, {0, 17, 1}, {0, 18, 1}, {0, 30, 2}, {0, 19, 2}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << "312 country " << l.country << " kind " << l.kind);
        gCountryId = std::uint8_t(l.country);
        gSystemKind = l.kind;
        EXPECT_TEXT(Build(312), lines(l.perLine, [](int i) {
                        return FillTo(QStringLiteral("A: a%1").arg(i), 18) + FillTo(QStringLiteral("B: b%1").arg(i), 18);
                    }));
    }

    // 316 and 321: a line a shown row, the titles of row 0 (316, ": ") or row 1 (321, ":").
    SetGrid({"Port|Stn|T|C", "0|201|202|A", "1|202|203|B", "2|203|201|A"}, 1, 2, {2});
    EXPECT_TEXT(Build(316), (QStringList{"( 201) " + FillTo("T: 202", 25) + FillTo("C: A", 25),
                                         "( 203) " + FillTo("T: 201", 25) + FillTo("C: A", 25)}));
    SetGrid({"Port|Stn|E|E", "Port|Stn|1|2", "0|201|x|y", "1|202|z|w", "2|203|u|v"}, 2, 2, {3});
    EXPECT_TEXT(Build(321), (QStringList{"( 201) " + FillTo("1:x", 21) + FillTo("2:y", 21),
                                         "( 203) " + FillTo("1:u", 21) + FillTo("2:v", 21)}));
}

TEST_F(Mmc300PreviewTest, BitMapsUnderTheGroupHeading)
{
    form.groupCaption = QStringLiteral("Station");
    form.groupText = QStringLiteral(" 201 ");
    QStringList rows{"Port|Stn|Map"};
    for (int i = 0; i < 7; ++i)
        rows << QStringLiteral("%1|%2|%3").arg(i).arg(201 + i).arg(i % 2 ? "Off" : "On");
    SetGrid(rows, 1, 2, {3});
    const QStringList lines = Build(314);
    ASSERT_EQ(lines.size(), 2);  // six shown rows fill one line
    EXPECT_TEXT(lines[0], "( Station : 201 )");
    EXPECT_TEXT(lines[1], "( 201) On     ( 202) Off    ( 204) Off    ( 205) On     ( 206) Off    ( 207) On     ");
    EXPECT_TEXT(Build(433), lines);

    SetGrid({"Port|Stn|M1|M2", "0|201|On|Off", "1|202|Off|On", "2|203|On|On"}, 1, 2);
    EXPECT_TEXT(Build(304), (QStringList{"( Station : 201 )",
                                         "( 201) M1: On      M2: Off          ( 202) M1: Off     M2: On           ",
                                         "( 203) M1: On      M2: On           "}));
}

TEST_F(Mmc300PreviewTest, CardPortsAndEntryMaps)
{
    // 324: the card line from the hidden caption row, then every port, hidden or not.
    form.tenantText = QStringLiteral("2");
    form.groupText = QStringLiteral("5");
    SetGrid({"Port|Pos|Stn|Setting", "||Card|Mode", "64|1|201|Standard", "65|2||Mode 1", "79|16|215|Mode 2"}, 1, 3, {1, 3});
    EXPECT_TEXT(Build(324), (QStringList{"( C2-S5) Card : Mode", "01-201  : Standard", "02-     : Mode 1", "16-215  : Mode 2"}));

    // 3041: two shown rows a line under the group heading.
    form.groupCaption = QStringLiteral("Entry");
    form.groupText = QStringLiteral("7");
    SetGrid({"Pos|M1|M2", "301|On|Off", "302|Off|On", "303|On|On", "304|Off|Off"}, 1, 1, {2});
    EXPECT_TEXT(Build(3041), (QStringList{"( Entry : 7 )", "(301) M1: On     M2: Off         (303) M1: On     M2: On          ",
                                          "(304) M1: Off    M2: Off         "}));
}

TEST_F(Mmc300PreviewTest, ListsEveryRowWithAFirstStation)
{
    SetGrid({"Stn|M|M|M|M", "201|202||204|", "|205|||", "203||||"}, 1, 0, {3});
    form.grdPrint.SetColWidth(4, 0);
    EXPECT_TEXT(Build(303), (QStringList{"Stn: 201   M1: 202   M2:       M3: 204   ", "Stn: 203   M1:       M2:       M3:       "}));
}

}  // namespace
}  // namespace tlm::test

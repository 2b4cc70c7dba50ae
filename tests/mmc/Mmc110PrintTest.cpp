// The print file and the preview of the station sheets 110, 1101, 111, 112 and 114, from
// small tables and reference rows of the test's own, compared as exact texts.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Gives each print-file test a known station plan: ports 0, 1 and 3 have the tenant-1 numbers 201,
// 1234 and 203. The tests then insert rows into a sheet's own table and compare what SectionBody
// returns for that sheet, so every expected station label comes from the rows made here.
class Mmc110PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // statements below would run on databases that may not be ready.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        // Captions and item texts are cleared so that a setting without a caption in the test
        // really has none; a stored label left behind would add lines to the expected text.
        for (const char* sql : {"DELETE FROM mmc_text WHERE mmc_no IN (110, 1101, 111, 112, 114)",
                                "DELETE FROM item_english WHERE mmc_no IN (110, 1101, 111, 112, 114)"})
            ASSERT_TRUE(gSheetInfoDb.Execute(QString::fromLatin1(sql))) << qPrintable(gSheetInfoDb.LastError());
        // Must come before the Plan calls: a port's first row gives its number, so a leftover row
        // would win over the one added below.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        // Port 2 has a number in tenant 2 only.
        Plan(0, "201");
        // Four digits fill the brackets exactly, as in "(1234)", while 201 is padded on the left
        // to "( 201)".
        Plan(1, "1234");
        Insert(gCustomerDb, QStringLiteral("724"), {2, 7, QVariant(), QStringLiteral("302")});
        Plan(3, "203");
    }

    // Adds a row and replaces none: calling it again for the same port leaves the earlier number
    // in force.
    static void Plan(int port, const char* number)
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, 7, QString::fromLatin1(number), QVariant()});
    }
};

// The value starts at offset 23 of the item (20 for the label, 3 for the separator). Behind a
// 7-character indent, "Tone A" ends at 36, which leaves room before the second item of the line at
// column 40.
QString Item110(const QString& label, const QString& value)
{
    return FillTo(label, 20) + QStringLiteral(" : ") + value;
}

TEST_F(Mmc110PrintTest, CodedSettingsTwoToALineUnderTheStationLabel)
{
    // Setting k takes its label from captions 2k+2 and 2k+3, joined by an underscore: setting 1 is
    // Ring_Mode (4, 5) and setting 5 is Auto_Answer (12, 13).
    Items(110, {{0, "Off"}, {1, "On"}, {5, "Tone A"}, {6, "Tone B"}});
    // The second setting has no first label: left out, its partner stays where it is.
    Captions(110, {{4, "Ring"}, {5, "Mode"}, {6, ""}, {7, "x"}, {8, "Tone"}, {9, "Kind"}, {10, "Hold"},
                   {11, "Music"}, {12, "Auto"}, {13, "Answer"}});
    // 255 and Null both count as unset, so settings 4 and 5 of this station print "Off", the item
    // of code 0.
    Insert(gCustomerDb, "110", {0, 1, 1, 0, 255, QVariant()}, "port_no, code_1, code_2, code_3, code_4, code_5");
    Insert(gCustomerDb, "110", {2, 1, 1, 1, 1, 1}, "port_no, code_1, code_2, code_3, code_4, code_5");
    // A code_3 of 1 selects item 5 + 1 = 6, "Tone B", while the same 1 in code_4 selects item 1,
    // "On".
    Insert(gCustomerDb, "110", {1, 0, 0, 1, 1, 0}, "port_no, code_1, code_2, code_3, code_4, code_5");
    // Seven blanks are as wide as the station label "( 201) ", which stands on a line of its own.
    const QString indent = Blanks(7);
    EXPECT_TEXT(SectionBody(110), (QStringList{
                               "( 201) ",
                               indent + Item110("Ring_Mode", "On"),
                               // code_3 0 is the item of id 5; an unset code prints the item of code 0
                               FillTo(indent + Item110("Tone_Kind", "Tone A"), 40) + Item110("Hold_Music", "Off"),
                               indent + Item110("Auto_Answer", "Off"),
                               "(1234) ",
                               indent + Item110("Ring_Mode", "Off"),
                               FillTo(indent + Item110("Tone_Kind", "Tone B"), 40) + Item110("Hold_Music", "On"),
                               indent + Item110("Auto_Answer", "Off"),
                           }));
}

// An unset third setting (255 or Null) prints the item text of code 0, as every unset code
// does: the items of the third setting begin at id 5 for the codes that are set only.
TEST_F(Mmc110PrintTest, AnUnsetThirdSettingPrintsTheItemOfCodeZero)
{
    for (int mmc : {110, 1101}) {
        SCOPED_TRACE(mmc);
        Items(mmc, {{0, "Off"}, {1, "On"}, {5, "Tone A"}});
        Captions(mmc, {{8, "Tone"}, {9, "Kind"}});
        const QString table = QString::number(mmc);
        // The rows go in as ports 0, 3, 1 and the stations are expected in that order, not by port
        // number. Settings 1 and 2 hold codes but have no captions, so only the third prints.
        Insert(gCustomerDb, table, {0, 0, 0, 255}, "port_no, code_1, code_2, code_3");
        Insert(gCustomerDb, table, {3, 0, 0, QVariant()}, "port_no, code_1, code_2, code_3");
        Insert(gCustomerDb, table, {1, 0, 0, 0}, "port_no, code_1, code_2, code_3");
        EXPECT_TEXT(SectionBody(mmc), (QStringList{"( 201) ", Blanks(7) + Item110("Tone_Kind", "Off"), "( 203) ",
                                            Blanks(7) + Item110("Tone_Kind", "Off"), "(1234) ",
                                            Blanks(7) + Item110("Tone_Kind", "Tone A")}));
    }
}

TEST_F(Mmc110PrintTest, EveryCodeOfTheTablePrintsTheSeventeenthAloneOnItsLine)
{
    Items(110, {{0, "Off"}, {1, "On"}});
    // Captions 34 and 35 belong to setting 16, 36 and 37 to setting 17. An even setting has the
    // right half of a line, so 16 is expected behind 40 blanks although nothing stands to its
    // left, and 17 starts the next line.
    Captions(110, {{34, "Sixteen"}, {35, "A"}, {36, "Seventeen"}, {37, "B"}});
    Insert(gCustomerDb, "110", {0, 1, 0}, "port_no, code_16, code_17");
    EXPECT_TEXT(SectionBody(110), (QStringList{"( 201) ", Blanks(40) + Item110("Sixteen_A", "On"),
                                        Blanks(7) + Item110("Seventeen_B", "Off")}));
}

TEST_F(Mmc110PrintTest, TheSubTablePrintsAsTheSettingsWithItsOwnTexts)
{
    Items(1101, {{0, "Low"}, {1, "High"}, {5, "Slow"}});
    // The empty caption 4 drops the first setting even though caption 5 has a text; the second
    // keeps its place at column 40.
    Captions(1101, {{4, ""}, {5, "First"}, {6, "Volume"}, {7, "Level"}, {8, "Tone"}, {9, "Speed"}});
    // Texts stored under 110 that would show up in the result if sheet 1101 looked up its labels
    // with the wrong sheet number.
    Captions(110, {{4, "Wrong"}, {5, "Texts"}});
    Insert(gCustomerDb, "1101", {0, 1, 1, 0}, "port_no, code_1, code_2, code_3");
    EXPECT_TEXT(SectionBody(1101), (QStringList{"( 201) ", Blanks(40) + Item110("Volume_Level", "High"),
                                         Blanks(7) + Item110("Tone_Speed", "Slow")}));
}

TEST_F(Mmc110PrintTest, OneNumberSevenItemsToALine)
{
    // The printed number is the stored one plus 1, right-aligned in five places: 11 gives "   12".
    Insert(gCustomerDb, "111", {0, 11});
    Insert(gCustomerDb, "111", {2, 3});  // no tenant-1 number: neither printed nor counted
    // 255 is unset and prints five blanks, so the item keeps its width of 11.
    Insert(gCustomerDb, "111", {1, 255});
    EXPECT_TEXT(SectionBody(111), (QStringList{"( 201)   12(1234)     "}));

    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"111\"")));
    // Fifteen stations, 410 to 424, with stored values 0 to 14, make two full lines of seven and
    // one item on a third.
    for (int port = 10; port < 25; ++port) {
        // The pointer from qPrintable lasts until the end of this statement, which is enough
        // because Plan turns it into a QString straight away.
        Plan(port, qPrintable(QString::number(400 + port)));
        Insert(gCustomerDb, "111", {port, port - 10});
        // Puts a row without a tenant-1 number in the middle of the first line. If it took up a
        // place, that line would hold six items and be 66 characters long instead of 77.
        if (port == 12)
            Insert(gCustomerDb, "111", {2, 3});
    }
    const QStringList lines = SectionBody(111);
    // Fatal on purpose, since the checks below index the list up to lines[2].
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 77);
    EXPECT_EQ(lines[1].size(), 77);
    EXPECT_TEXT(lines[2], "( 424)   15");
    EXPECT_TEXT(lines[0].left(22), "( 410)    1( 411)    2");
}

TEST_F(Mmc110PrintTest, AWideStationNumberIsWrittenWholeAndTheSectionGoesOn)
{
    // Five digits widen the brackets by one, so the item takes 12 characters and the next one
    // simply starts a column later.
    Plan(4, "12345");
    Insert(gCustomerDb, "111", {4, 0});
    Insert(gCustomerDb, "111", {0, 1});
    EXPECT_TEXT(SectionBody(111), (QStringList{"(12345)    1( 201)    2"}));
}

// The station numbers of a print file follow table 724 from one file to the next: a number
// changed through the program's connection or through another one is printed as it now
// stands. A port's first row (in table order) gives its number, trimmed; a port without a
// row between two with one changes none of them.
TEST_F(Mmc110PrintTest, StationNumbersFollowTheirTableFromOnePrintToTheNext)
{
    Insert(gCustomerDb, "111", {0, 1});
    // Port 9 has no row in table 724, so its value is left out between the two stations that
    // print.
    Insert(gCustomerDb, "111", {9, 2});
    Insert(gCustomerDb, "111", {3, 3});
    Plan(3, "999");  // a second row of port 3: not its number
    const QStringList before{"( 201)    2( 203)    4"};
    EXPECT_TEXT(SectionBody(111), before);
    EXPECT_TEXT(SectionBody(111), before);

    // The blanks around the number are part of the check: they must be gone before it is padded to
    // "( 301)".
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = ' 301 ' WHERE port_no = 0")));
    EXPECT_TEXT(SectionBody(111), (QStringList{"( 301)    2( 203)    4"}));

    // A second connection to the same database, so the change does not pass through gCustomerDb.
    Database other;
    ASSERT_TRUE(other.Open(gCustomerDb.Path()));
    // Limited to the lowest rowid because port 3 has two rows by now, and only the first one
    // decides the printed number.
    ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '303' WHERE rowid = "
                                             "(SELECT MIN(rowid) FROM \"724\" WHERE port_no = 3)")));
    other.Close();
    EXPECT_TEXT(SectionBody(111), (QStringList{"( 301)    2( 303)    4"}));

    // A port whose number becomes Null drops out together with its value, although its row in
    // table 111 remains.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = NULL WHERE port_no = 0")));
    EXPECT_TEXT(SectionBody(111), (QStringList{"( 303)    4"}));
}

// Adds the item texts and the two captions of sheet 112 to the station plan.
class Mmc110AlarmPrintTest : public Mmc110PrintTest {
protected:
    void SetUp() override
    {
        Mmc110PrintTest::SetUp();
        if (HasFatalFailure())
            return;
        Items(112, {{0, "None"}, {1, "Daily"}});
        Captions(112, {{11, "Name"}, {13, "Type"}});
    }

    // Builds the expected line of one entry, counted from 0. The entry and time words come from
    // GetLangText, so they follow the loaded texts, while "Type" and "Name" are the captions set
    // above. The caller passes the name already filled to 16 characters.
    static QString Line(const QString& prefix, int entry, const QString& type, const QString& time, const QString& name)
    {
        return prefix + GetLangText(8125 + entry) + QStringLiteral(" : ") + FillTo(QStringLiteral("Type(") + type + ")", 15)
            + GetLangText(8490) + time + Blanks(5) + QStringLiteral("Name(") + name + QStringLiteral(")");
    }
};

TEST_F(Mmc110AlarmPrintTest, ThreeEntriesAStationInPortOrder)
{
    // The columns are port, entry, type, hour, minute and name. Rows are inserted out of order on
    // purpose: the result is expected by port, then by entry.
    Insert(gCustomerDb, "112", {3, 0, QVariant(), 255, 255, QStringLiteral("ABCDEFGHIJKLMNOPQRST")});
    Insert(gCustomerDb, "112", {2, 0, 1, 1, 1, QStringLiteral("Tenant 2")});  // no tenant-1 number
    // Station 201 has rows for entries 0 and 2 only. Entry 1 is still expected, with the type of
    // code 0 and blank time and name, and a type of 255 prints the same "None".
    Insert(gCustomerDb, "112", {0, 2, 255, 12, 255, QStringLiteral("  ")});
    Insert(gCustomerDb, "112", {0, 0, 1, 7, 5, QStringLiteral("Wake")});
    const QString indent = Blanks(7);
    EXPECT_TEXT(SectionBody(112), (QStringList{
                               Line("( 201) ", 0, "Daily", "(07:05)", FillTo("Wake", 16)),
                               Line(indent, 1, "None", "(  :  )", Blanks(16)),
                               Line(indent, 2, "None", "(12:  )", Blanks(16)),
                               // a name stored longer than its column prints as the column holds it
                               Line("( 203) ", 0, "None", "(  :  )", "ABCDEFGHIJKLMNOP"),
                               Line(indent, 1, "None", "(  :  )", Blanks(16)),
                               Line(indent, 2, "None", "(  :  )", Blanks(16)),
                           }));
}

TEST_F(Mmc110AlarmPrintTest, TimeParts)
{
    // 255 and Null both mean a missing part, but 0 is a real value: 14 and 0 give "(14:00)", 0 and
    // 30 give "(00:30)". An hour without a minute still prints, as in "(09:  )".
    struct Case {
        QVariant hour;
        QVariant minute;
        const char* time;
    } cases[] = {
        {7, 5, "(07:05)"},           {12, 255, "(12:  )"},        {9, QVariant(), "(09:  )"},
        {255, 5, "(  : 05)"},        {QVariant(), 12, "(  :12)"}, {255, 255, "(  :  )"},
        {14, 0, "(14:00)"},          {0, 30, "(00:30)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Every case reuses port 0 and entry 0, so the row of the previous case has to go first.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"112\"")));
        Insert(gCustomerDb, "112", {0, 0, 1, c.hour, c.minute, QVariant()});
        const QStringList lines = SectionBody(112);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TEXT(lines[0], Line("( 201) ", 0, "Daily", QString::fromLatin1(c.time), Blanks(16)));
    }
}

TEST_F(Mmc110PrintTest, SixNumbersAHeadingAndOneLineOfThreePlaceValues)
{
    // Caption 4 is the heading behind the station label; the six values take their labels from the
    // odd captions 5 to 15.
    Captions(114, {{4, "Numeric"}, {5, "A"}, {7, "B"}, {9, "C"}, {11, "D"}, {13, "E"}, {15, "F"}});
    // Each value prints as the stored one plus 1, filled to three places: 9 gives "10 " and 8
    // gives "9  ". The 255 and the Null leave three blanks behind their labels.
    Insert(gCustomerDb, "114", {0, 9, 8, 255, QVariant(), 0, 13});
    Insert(gCustomerDb, "114", {2, 1, 1, 1, 1, 1, 1});
    EXPECT_TEXT(SectionBody(114), (QStringList{"( 201) Numeric", "       A:10 B:9  C:   D:   E:1  F:14 "}));
}

// ---- Preview ---------------------------------------------------------------------------------

class Mmc110PreviewTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Has to come before the delete below, which changes the sheet info database.
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no IN (110, 1101)")));
    }
};

// The preview joins the two caption parts with a blank, not an underscore; the "x" is the second
// part every setting gets in the test. An item is 27 wide, with the value starting at offset 18.
QString PreviewItem110(const QString& label, const QString& value)
{
    return FillTo(FillTo(label + QStringLiteral(" x"), 16) + QStringLiteral(": ") + value, 27);
}

TEST_F(Mmc110PreviewTest, CodedSettingsThreeToALineWithEachColumnsOwnHeaders)
{
    for (int mmc : {110, 1101}) {
        for (int k = 1; k <= 8; ++k) {
            // Same numbering as in the print file: setting 1 uses captions 4 and 5, setting 8 uses
            // 18 and 19.
            Caption(mmc, 2 * k + 2, QStringLiteral("S%1").arg(k));
            Caption(mmc, 2 * k + 3, QStringLiteral("x"));
        }
    }
    // Row 2, named in the last argument, is station 202, and it is absent from the expected lines.
    // The blanks around 201 and C check that cell texts are trimmed.
    SetGrid({"Port|Stn|1|2|3|4|5|6|7|8", "0| 201 |On|Off|Hidden|A|B| C |D|E", "1|202|a|b|c|d|e|f|g|h"}, 1, 2, {2});
    // Settings start at column 2, so column 4 is the third. Unlike a missing setting in the print
    // file, it leaves no gap: S4 moves up beside S2 but keeps its own label.
    form.grdPrint.SetColWidth(4, 0);
    const QStringList expected{
        "( 201) " + PreviewItem110("S1", "On") + PreviewItem110("S2", "Off") + PreviewItem110("S4", "A"),
        Blanks(7) + PreviewItem110("S5", "B") + PreviewItem110("S6", "C") + PreviewItem110("S7", "D"),
        Blanks(7) + PreviewItem110("S8", "E"),
    };
    EXPECT_TEXT(Build(110), expected);
    EXPECT_TEXT(Build(1101), expected);
}

TEST_F(Mmc110PreviewTest, OneNumberNineItemsToALine)
{
    QStringList rows{"Port|Stn|Value"};
    // Nineteen stations make two lines of nine and one of a single item. The cell value is shown
    // as it stands, without adding 1.
    for (int i = 0; i < 19; ++i)
        rows << QStringLiteral("%1|%2|%3").arg(i).arg(201 + i).arg(i + 1);
    SetGrid(rows, 1, 2);
    const QStringList lines = Build(111);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TEXT(lines[0].left(20), "( 201) 1  ( 202) 2  ");
    // Nine items of 10 characters: seven for the station label and three for the value.
    EXPECT_EQ(lines[0].size(), 90);
    EXPECT_EQ(lines[1].size(), 90);
    EXPECT_TEXT(lines[2], "( 219) 19 ");
}

TEST_F(Mmc110PreviewTest, AlarmEntriesOneLineEachWithTheSheetsHeaders)
{
    // The upper header row names the entry of each group of four columns, the lower one the field.
    // Both appear in the expected text, so the labels come from the grid here and not from
    // captions.
    SetGrid({"Port|Stn|Entry 1|Entry 1|Entry 1|Entry 1|Entry 2|Entry 2|Entry 2|Entry 2|Entry 3|Entry 3|Entry 3|Entry 3",
             "Port|Stn|Kind|Hour|Minute|Label|Kind|Hour|Minute|Label|Kind|Hour|Minute|Label",
             "0|201|Daily|7|5|Wake|None|12||Bob|Once|0|30|"},
            2, 2);
    const QString time = GetLangText(8490);
    EXPECT_TEXT(Build(112),
                (QStringList{"( 201) Entry 1 : Kind(Daily)     " + time + "(07:05)     Label(Wake            )",
                             // a time with one of its values only shows empty
                             "       Entry 2 : Kind(None )     " + time + "(  :  )     Label(Bob             )",
                             "       Entry 3 : Kind(Once )     " + time + "(00:30)     Label(                )"}));
}

TEST_F(Mmc110PreviewTest, SixNumbersOnOneLineWithoutHiddenColumns)
{
    SetGrid({"Port|Stn|N|N|N|N|N|N", "Port|Stn|S1|S2|S3|S4|S5|S6", "0|201|5|14|10|9|14|", "1|202|1|1|1|1|1|1"}, 2, 2, {3});
    // Column 3 is S2, so its 14 disappears and S3 follows S1 directly. The other cells keep their
    // width of 9, even the empty S6.
    form.grdPrint.SetColWidth(3, 0);
    EXPECT_TEXT(Build(114), (QStringList{"( 201) S1: 5    S3: 10   S4: 9    S5: 14   S6:      "}));
}

}  // namespace
}  // namespace tlm::test

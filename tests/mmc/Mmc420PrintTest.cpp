// The print-file sections of the digital trunk tables 420-437, compared as exact lines.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

constexpr int kTrunkDevice = 24;

class Mmc420PrintTest : public PrintFileFixture {
protected:
    // Every test in the suite starts from this state: system kind 30, a single known set of item
    // texts for 420 to 437, and an empty 724 table. The expected lines are spelled out from these
    // values, so a change here reaches every section compared below.
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the check keeps this
        // one from going on with a fixture that is half set up.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        for (int mmc = 420; mmc <= 437; ++mmc) {
            // Item and caption texts already in the reference database would show up in the
            // expected lines, so both are cleared for each sheet before the test texts go in.
            // Sheet 4261 lies outside this range, and its test clears its own.
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc}));
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
            // Item 4 is what 435 prints for an unset code, while 422 and 436 fall back to item 0.
            // With three distinct texts, a section that uses the wrong fallback fails its
            // comparison.
            Items(mmc, {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {4, QStringLiteral("Dflt")}});
        }
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }

    // Leaving out the second number stores Null, which means the port has no number in tenant 2.
    // The values go in without column names, so their order has to match the table's columns.
    static void Trunk(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kTrunkDevice, tenant1, tenant2});
    }
    static void Row(int mmc, const QVariantList& values)
    {
        Insert(gCustomerDb, QString::number(mmc), values);
    }
    // Builds a whole section as Section() returns it: title, lines, then three empty lines. The
    // tests that call SectionBody() compare without this frame.
    static QStringList Expect(int mmc, const QStringList& lines)
    {
        return QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc)} + lines + QStringList{"", "", ""};
    }
};

TEST_F(Mmc420PrintTest, PortValueLinesShowEachNumberedPortWithItsValues)
{
    Trunk(1, QStringLiteral("23"));
    Trunk(2, QVariant(), QStringLiteral("802"));  // tenant 2 only: not printed
    // A value prints as stored plus one, and 255 and Null both print as 1. So 0, 255, 2, Null, 0,
    // 0 gives 1, 1, 3, 1, 1, 1.
    Row(421, {1, 0, 255, 2, QVariant(), 0, 0});
    Row(421, {2, 0, 0, 0, 0, 0, 0});
    Row(421, {3, 0, 0, 0, 0, 0, 0});  // no 724 row: no number, not printed
    EXPECT_TEXT(Section(421), Expect(421, {"(  23) (1)1    (2)1    (3)3    (4)1    (5)1    (6)1    "}));
    // With the same rows stored, kind 17 prints only the first two of the six values.
    gSystemKind = 17;
    EXPECT_TEXT(Section(421), Expect(421, {"(  23) (1)1    (2)1    "}));

    // Codes print as item texts, with both 255 and Null shown as item 0: 1 gives On, the 255 in
    // second place and the Null in last place give Off.
    Row(422, {1, 1, 255, 0, 1, 0, 0, 0, QVariant()});
    EXPECT_TEXT(Section(422),
                Expect(422, {"(  23) (1)On   (2)Off  (3)Off  (4)On   (5)Off  (6)Off  (7)Off  (8)Off  "}));
}

TEST_F(Mmc420PrintTest, FlowingSectionsPutTheirPortsKToALine)
{
    // 434: seven entries of 10 a line; 435 and 437: five of 14.
    for (int port = 0; port < 9; ++port) {
        // Ports 0 to 8 get the numbers 21 to 29. Nine rows fill one 434 line of seven and leave
        // two over; the seven rows of 435 and 437 likewise fill a line of five and leave two.
        Trunk(port, QString::number(21 + port));
        // Only port 2 holds a real value. The 255 of the other ports prints as blank, but their
        // entries still take up their full width.
        Row(434, {port, port == 2 ? 5 : 255});
        if (port < 7) {
            Row(435, {port, port == 0 ? 1 : QVariant()});
            Row(437, {port, port == 1 ? QStringLiteral(" AB ") : QString()});
        }
    }
    // The prefix has two fixed spaces, so it is right for two-digit numbers only. It takes 7
    // characters, which leaves 3 for the value at width 10 and 7 at width 14.
    const auto entry = [](int number, const QString& value, int width) {
        return FillTo(QStringLiteral("(  %1) ").arg(number) + value, width);
    };
    QString first, second;
    for (int i = 0; i < 9; ++i)
        (i < 7 ? first : second) += entry(21 + i, i == 2 ? QStringLiteral("5") : QString(), 10);
    EXPECT_TEXT(Section(434), Expect(434, {first, second}));
    // Checks the helper itself against a literal, because the expected lines above are built with
    // it and a wrong padding there would be hard to spot.
    EXPECT_TEXT(entry(23, "5", 10), QStringLiteral("(  23) 5  "));

    first.clear();
    second.clear();
    // Port 0 stores code 1 and prints On; the Null codes of the other six print item 4, Dflt.
    for (int i = 0; i < 7; ++i)
        (i < 5 ? first : second) += entry(21 + i, i == 0 ? QStringLiteral("On") : QStringLiteral("Dflt"), 14);
    EXPECT_TEXT(Section(435), Expect(435, {first, second}));

    first.clear();
    second.clear();
    // The stored " AB " is expected without its surrounding blanks, and an empty text leaves only
    // the padded number.
    for (int i = 0; i < 7; ++i)
        (i < 5 ? first : second) += entry(21 + i, i == 1 ? QStringLiteral("AB") : QString(), 14);
    EXPECT_TEXT(Section(437), Expect(437, {first, second}));
}

TEST_F(Mmc420PrintTest, Settings436TakeThreeLinesAPort)
{
    Trunk(7, QStringLiteral("707"));
    // Captions 2 to 8 title settings 1 to 7, so a setting's caption number is one above its own.
    for (int i = 2; i <= 8; ++i)
        Caption(436, i, QStringLiteral("S%1").arg(i - 1));
    Row(436, {7, 1, 0, 255, 1, QVariant(), 0, 1});
    // The title is padded to 13, then ": " and the value fill the cell up to 20, which leaves 5
    // characters for the value.
    const auto cell = [](int i, const char* value) {
        return FillTo(FillTo(QStringLiteral("S%1").arg(i), 13) + ": " + value, 20);
    };
    // Seven settings at three a line give lines of 3, 3 and 1. The 7 blanks match the width of "(
    // 707) ", so the cells line up under the first line. The 255 and the Null both print Off.
    EXPECT_TEXT(Section(436), Expect(436, {"( 707) " + cell(1, "On") + cell(2, "Off") + cell(3, "Off"),
                                           Blanks(7) + cell(4, "On") + cell(5, "Off") + cell(6, "Off"),
                                           Blanks(7) + cell(7, "On")}));
}

TEST_F(Mmc420PrintTest, MmcsWithoutACaseWriteOnlyTheirFrame)
{
    Row(432, {1, 2, 3, 4, 5, 1});
    EXPECT_TEXT(Section(432), Expect(432, {}));
}

TEST_F(Mmc420PrintTest, SectionsWithoutLinesWriteTheirFrameOnly)
{
    // 424 writes no lines: its rows give the title and the closing line ends; an empty table
    // the title, text 2247 and the closing line ends.
    Row(424, {0, 3});
    EXPECT_TEXT(Section(424), (QStringList{"[ MMC 424 ]", "", "", ""}));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"424\"")));
    // Text 2247 takes the place of one empty line, so the section is four lines long with or
    // without rows.
    EXPECT_TEXT(Section(424), (QStringList{"[ MMC 424 ]", GetLangText(2247), "", ""}));
}

TEST_F(Mmc420PrintTest, TenantRecordsPrintBothTenants)
{
    Captions(420, {{0, "Stn"}, {1, "T1"}, {2, "K1"}, {3, "D1"}, {4, "T2"}, {5, "K2"}, {6, "D2"}, {7, "T3"}});
    Trunk(200, QStringLiteral("2000"));
    Insert(gCustomerDb, QStringLiteral("724"), {201, 25, QVariant(), QStringLiteral("3001")});
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"420\"")));
    // The record's tenant_no is 0 and prints as tenant 1. Leading blanks of a text are dropped.
    // The 255 in the K2 column prints text 10000, whereas the 255 in the D2 column prints nothing,
    // as does the Null text.
    Row(420, {200, 0, QStringLiteral(" A"), 1, 7, QVariant(), 255, 255, QStringLiteral("C")});
    const QString tenant1 = "(" + GetLangText(8000) + "1) ";
    const QString tenant2 = "(" + GetLangText(8000) + "2) ";
    const auto cell = [](const QString& text) { return FillTo(text, 20); };
    EXPECT_TEXT(SectionBody(420), (QStringList{tenant1 + "Stn : 2000",
                                               Blanks(10) + cell("T1 : A") + cell("K1 : On") + cell("D1 : 7"),
                                               Blanks(10) + cell("T2 : ") + cell("K2 : " + GetLangText(10000)) + cell("D2 : "),
                                               Blanks(10) + "T3 : C", tenant2 + GetLangText(2247)}));
    // No station, and a station with no number in its tenant (or no 724 row).
    Row(420, {QVariant(), 1, QString(), 0, 0, QString(), 0, 0, QString()});
    EXPECT_TEXT(SectionBody(420).at(4), tenant2 + "Stn : " + GetLangText(10000));
    // Port 999 has no 724 row. The tenant then prints text 2247, just as it does when it has no
    // record at all.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"420\" SET station_port = 999 WHERE tenant_no = 0")));
    EXPECT_TEXT(SectionBody(420).at(0), tenant1 + GetLangText(2247));
}

TEST_F(Mmc420PrintTest, DestinationsPrintFiveEntriesALinePerTenant)
{
    for (int port = 1; port <= 7; ++port)
        Trunk(port, QString::number(200 + port));
    // Port 9 is only a destination: it has no 428 row and so no entry of its own. Port 1 stores 9
    // and prints 305, the number of that port.
    Trunk(9, QStringLiteral("305"));
    // -32768 marks an unset destination and prints as text 10000.
    for (int port = 1; port <= 7; ++port)
        Row(428, {port, port == 1 ? 9 : -32768, 0});
    const QString none = GetLangText(10000);
    QString first = "( 201)" + FillTo("305", 7);
    for (int port = 2; port <= 5; ++port)
        first += QStringLiteral("( %1)").arg(200 + port) + FillTo(none, 7);
    const QString second = "( 206)" + FillTo(none, 7) + "( 207)" + FillTo(none, 7);
    EXPECT_TEXT(SectionBody(428), (QStringList{"(Tenant1)", first, second, "(Tenant2)" + GetLangText(2247)}));
}

TEST_F(Mmc420PrintTest, CardsPrintALineACardInCabinetAndSlotOrder)
{
    Captions(429, {{0, "Cab"}, {1, "Slot"}, {3, "Set"}});
    // A file holds a record of each card placed; this case starts from a table without them.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"429\"")));
    // Cabinet and slot are stored from 0 and printed from 1, so 1, 2 prints as 2, 3. The rows go
    // in out of order to prove the sorting. Cabinet 255 prints text 10000 and comes last.
    Row(429, {1, 2, 1});
    Row(429, {0, 4, 255});
    Row(429, {255, 0, 0});
    EXPECT_TEXT(SectionBody(429), (QStringList{"(Cab) " + FillTo("1", 6) + "(Slot) " + FillTo("5", 6) + "(Set) Off",
                                               "(Cab) " + FillTo("2", 6) + "(Slot) " + FillTo("3", 6) + "(Set) On",
                                               "(Cab) " + FillTo(GetLangText(10000), 6) + "(Slot) " + FillTo("1", 6)
                                                   + "(Set) Off"}));
}

TEST_F(Mmc420PrintTest, EntriesPrintEveryEntryOfAPairUnderItsHeading)
{
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 4261")));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 4261")));
    Captions(4261, {{3, "Text"}, {5, "Dest 1"}, {6, "Dest 2"}, {7, "Opt A"}, {8, "Opt B"}, {301, "Entry"}});
    Items(4261, {{1, "On"}, {11, "B1"}});
    Trunk(20, QStringLiteral("201"));
    Trunk(21, QStringLiteral("202"));
    Trunk(30, QStringLiteral("305"));
    // The "x" appears in no expected line. The two stored 1s print as different items: On is item
    // 1 and B1 is item 11, so the second option looks up its text 10 above its code. The Null
    // destination stays blank.
    Row(4261, {20, 0, QStringLiteral("Hello"), QStringLiteral("x"), 1, 30, QVariant(), 1});
    Row(4261, {21, 0, QStringLiteral("Hello"), QStringLiteral("x"), 1, 30, QVariant(), 1});
    const auto title = [](const char* text) { return FillTo(QLatin1String(text), 9) + ": "; };
    const QString noData = "  ==>  " + GetLangText(2247);
    QStringList expected{"( 201: 202) Entry : 1", Blanks(12) + title("Text") + FillTo("Hello", 22),
                         Blanks(12) + title("Dest 1") + FillTo("305", 22) + title("Dest 2") + Blanks(22),
                         Blanks(12) + title("Opt A") + FillTo("On", 22) + title("Opt B") + "B1"};
    // Entries without a record still print, one line each with text 2247, up to entry 8.
    for (int e = 2; e <= 8; ++e)
        expected << Blanks(12) + QStringLiteral("Entry : %1").arg(e) + noData;
    EXPECT_TEXT(SectionBody(4261), expected);
    // The lines below the heading are indented by 12 blanks, which only lines up while the heading
    // is that wide.
    EXPECT_EQ(QStringLiteral("( 201: 202) ").size(), 12);

    // Country 1 cuts the list to two entries: four lines for entry 1 and one line for the empty
    // entry 2.
    gCountryId = 1;
    EXPECT_EQ(SectionBody(4261).size(), 5);
}

TEST_F(Mmc420PrintTest, Entries426PrintTheirDestinationsByTenantOneNumberAGroupFromItsBase)
{
    Captions(426, {{4, "Text A"}, {5, "Text B"}, {18, "Opt A"}, {19, "Opt B"}, {301, "Entry"}});
    // The two options share one item list at different offsets: code_a 2 is item 22 and code_b 0
    // is item 30. When unset, they print items 21 and 31.
    Items(426, {{21, "A1"}, {22, "A2"}, {30, "B0"}, {31, "B1"}});
    Trunk(20, QStringLiteral("201"));
    Trunk(21, QStringLiteral("202"));
    Trunk(30, QStringLiteral("305"));
    // A stored group 5 prints the number of port 677, which is 672 + 5, while a stored port such
    // as 30 is looked up directly.
    Trunk(677, QStringLiteral("677"));  // group 5 on kind 30
    Trunk(40, QVariant(), QStringLiteral("940"));
    Trunk(50, QStringLiteral("501"));  // 51 has no 724 row
    // Destinations: port 30, group 5, none, port 40 (no tenant-1 number), port 99 (no 724
    // row), none; code_a 2, code_b unset.
    Row(426, {20, 0, QStringLiteral(" Hi "), QStringLiteral("There"), 2, 30, 5, -32768, 40, 99, -32768, 1, 2, 0, 1, 1,
              255, 255});
    Row(426, {21, 0, QStringLiteral(" Hi "), QStringLiteral("There"), 2, 30, 5, -32768, 40, 99, -32768, 1, 2, 0, 1, 1,
              255, 255});
    // The record is for entry 1, counted from 0, so the pair prints its first entry as having no
    // data and its second in full. Port 51 has no number, and the heading shows text 10000 in its
    // place.
    Row(426, {50, 1, QVariant(), QVariant(), 255, -32768, -32768, -32768, -32768, -32768, -32768, 255, 255, 255, 255,
              255, 255, 0});
    Row(426, {60, 0, QStringLiteral("Unnumbered"), QVariant(), 1, -32768, -32768, -32768, -32768, -32768, -32768, 255,
              255, 255, 255, 255, 255, 1});  // a port without a number: not printed
    gCountryId = 1;  // entries 1 and 2
    const QString none = GetLangText(10000), noData = "  ==>  " + GetLangText(2247);
    const QString dests = Blanks(12) + GetLangText(8610) + ": ";
    // A destination by its port's tenant-1 number (blank when it has none); an unset one
    // as text 10000.
    const auto dest = [](int i, const char* number) {
        return QStringLiteral("(%1)").arg(i) + FillTo(QLatin1String(number), 4) + "  ";
    };
    // Unlike a number, this text is not padded to four characters, so the entries after it shift
    // with its length.
    const auto unset = [&none](int i) { return QStringLiteral("(%1)").arg(i) + none + "  "; };
    const QString pair1 = "( 201: 202) ", pair2 = "( 501:" + none + ") ";
    EXPECT_TEXT(SectionBody(426),
                (QStringList{pair1 + "Entry : 1", FillTo(Blanks(12) + "Text A : Hi", 45) + "Text B : There",
                             dests + dest(1, "305") + dest(2, "677") + unset(3) + dest(4, "") + dest(5, "") + unset(6),
                             FillTo(Blanks(12) + "Opt A: A2", 45) + "Opt B: B1", pair1 + "Entry : 2" + noData,
                             pair2 + "Entry : 1" + noData, pair2 + "Entry : 2",
                             FillTo(Blanks(12) + "Text A : ", 45) + "Text B : ",
                             dests + unset(1) + unset(2) + unset(3) + unset(4) + unset(5) + unset(6),
                             FillTo(Blanks(12) + "Opt A: A1", 45) + "Opt B: B0"}));
}

TEST_F(Mmc420PrintTest, Ports430PrintABlockAPortWithTheirUnsetTexts)
{
    // Titled as the sheet heads its columns: column c by texts 2c and 2c + 1.
    Captions(430, {{4, "Code"}, {5, "1"}});
    Trunk(40, QStringLiteral("23"));
    // The columns are named because the row fills only some of them; the rest are left unset and
    // still print.
    Insert(gCustomerDb, QStringLiteral("430"), {40, 255, 255, 255, 255, 255},
           QStringLiteral("port_no, code_1, code_2, code_3, code_4, value_5"));
    const QStringList lines = SectionBody(430);
    // One heading line and 25 value lines. The count has to hold before the lines are indexed,
    // hence the fatal assertion.
    ASSERT_EQ(lines.size(), 26);
    EXPECT_TEXT(lines[0], QStringLiteral("(  23) "));
    EXPECT_TEXT(lines[1], Blanks(7) + FillTo("Code 1", 15) + ": Off");
    EXPECT_TEXT(lines[5], Blanks(7) + FillTo("", 15) + ": 23");
    EXPECT_TEXT(lines[6], Blanks(7) + FillTo("", 15) + ": 10");
}

}  // namespace
}  // namespace tlm::test

// The print-file sections of MMC 710-719, 7131 and 7141, compared as exact lines, on captions
// and item texts of the tests' own.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Each test seeds its captions, item texts and table rows, asks Body() for the section of one MMC
// number, and compares the returned lines with a list built from the same width helpers and
// language texts. SetUp() gives them a common start: system kind 30, emptied tables and a four-row
// numbering plan in table 724, which turns stored ports into station numbers. Rows and captions
// must be in place before Body() is called. Tests that cover several kinds change the global
// gSystemKind between calls and print the same rows again. Stored tenants and most stored entry
// numbers count from 0, while the printed ones count from 1.
class Mmc710PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so without this
        // check the statements below would still run on a fixture that failed to start.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        ClearReferenceRows({710, 711, 712, 713, 714, 715, 716, 717, 718, 719, 7131, 7141});
        // 724 is emptied as well, so the four rows below are the whole plan and a port outside
        // them has no number unless a test adds it.
        EmptyTables({"710", "711", "712", "713", "714", "715", "716", "717", "718", "719", "7131", "7141", "724"});
        // Port 0: 201 in tenant 1, 301 in tenant 2; port 1 has a tenant-2 number only; port
        // 680 is a station group pilot on kind 30, port 936 on kind 5.
        const QVariantList plan[] = {{0, 1, "201", "301"}, {1, 1, QVariant(), "302"}, {680, 102, "5680", "6680"},
                                     {936, 102, "5936", QVariant()}};
        for (const QVariantList& row : plan)
            Insert(gCustomerDb, "724", row);
    }

    // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to be void,
    // and a failure stops this loop but not the caller. The table names are digits, which SQL
    // accepts as identifiers only in quotes.
    static void EmptyTables(std::initializer_list<const char*> tables)
    {
        for (const char* table : tables)
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))));
    }

    static QStringList Body(int mmc) { return SectionBody(mmc); }
    // Sections 710, 711, 712, 716 and 7141 put a blank after the tenant heading; 714, 715, 718 and
    // 7131 don't. The flag has to match the section because lines are compared exactly.
    static QString Tenant(int n, bool spaced) { return "(" + GetLangText(8000) + QString::number(n) + (spaced ? ") " : ")"); }
    // This text follows a heading on the same line, be it that of a tenant, a day, a route or a
    // PIN page; it is not a line of its own.
    static QString NoData() { return GetLangText(2247); }
};

TEST_F(Mmc710PrintTest, CodeTablesOneLineAnEntryWithTheSecondNumberPlusOne)
{
    Captions(710, {{1, "Code"}, {2, "First"}, {3, "Second"}});
    // The second column is the tenant, so 1 puts these rows under tenant 2. The stored 3 prints as
    // 3, but the stored 4 prints as 5.
    Insert(gCustomerDb, "710", {0, 1, "A1", 3, 4});
    // 255 means unset for both numbers: it prints blank, and the second is not raised to 256. The
    // entry still gets its line, though its code is null too.
    Insert(gCustomerDb, "710", {1, 1, QVariant(), 255, 255});
    // An entry number of -32768 marks a row that prints nothing, so "GONE" must not show up in the
    // expected lines.
    Insert(gCustomerDb, "710", {-32768, 1, "GONE", 1, 1});
    EXPECT_TEXT(Body(710), (QStringList{Tenant(1, true) + NoData(), Tenant(2, true),
                                        "(1   ) " + FillTo("Code : A1", 25) + FillTo("First : 3", 15) + "Second : 5",
                                        "(2   ) " + FillTo("Code : ", 25) + FillTo("First : ", 15) + "Second : "}));
}

TEST_F(Mmc710PrintTest, TimeTableSlotsByTheirTimesAndSettings)
{
    // The four slot captions lie three ids apart, and the day names start at id 26, so day 6 has
    // caption 32.
    Captions(711, {{1, "A"}, {4, "B"}, {7, "C"}, {10, "D"}});
    for (int d = 0; d < 7; ++d)
        Caption(711, 26 + d, QStringLiteral("DAY%1").arg(d));
    Insert(gCustomerDb, "711", {0, 0, 0, 8, 5, 0});
    // The setting prints as stored plus one, so 0 in slot 0 gives 1, while 255 here leaves it
    // blank beside a valid 12-30.
    Insert(gCustomerDb, "711", {0, 0, 1, 12, 30, 255});
    // An hour of 255 blanks the whole time, the stored minute 30 included, but the setting 1 still
    // prints as 2.
    Insert(gCustomerDb, "711", {0, 0, 2, 255, 30, 1});
    // Slot 3 has no row. Because its day has others, it prints as an empty slot; a day with no row
    // at all prints the no-data text instead.
    QStringList expected{Tenant(1, true),
                         "DAY0: " + FillTo("A(08-05:1)", 17) + FillTo("B(12-30: )", 17) + FillTo("C(  -  :2)", 17)
                             + FillTo("D(  -  : )", 17)};
    for (int d = 1; d < 7; ++d)
        expected << QStringLiteral("DAY%1: ").arg(d) + NoData();
    expected << Tenant(2, true);
    for (int d = 0; d < 7; ++d)
        expected << QStringLiteral("DAY%1: ").arg(d) + NoData();
    EXPECT_TEXT(Body(711), expected);
}

TEST_F(Mmc710PrintTest, RoutesPrintTenantOneNumbersAndAClassWithoutRowAsBlank)
{
    Captions(712, {{35, "D"}, {36, "S"}, {301, "Route"}});
    // Tenant 1, route 8, zone 0, class 0: this prints under tenant 2 as route 09. Port 0 shows as
    // 201, its tenant-1 number, not 301, and setting 2 shows as 3.
    Insert(gCustomerDb, "712", {1, 8, 0, 0, 0, 2});
    Insert(gCustomerDb, "712", {1, 8, 0, 1, 1, 255});
    const QString none = GetLangText(10000);
    const auto entry = [](int n, const QString& station, const QString& setting) {
        return QString::number(n) + "(" + FillTo("D:" + station, 16) + FillTo("S:" + setting, 13) + ")   ";
    };
    struct Case {
        int kind;
        int routes;
        int classes;
    };
    // The kind sets how many routes a tenant lists and how many classes a zone has. The stored
    // route prints in four zones at two classes a line, so 8 classes make 16 lines below its
    // heading and 4 classes make 8.
    for (const Case& c : {Case{30, 32, 8}, Case{9, 16, 8}, Case{17, 16, 4}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        QStringList expected;
        for (int t = 1; t <= 2; ++t) {
            for (int i = 1; i <= c.routes; ++i) {
                const QString heading = Tenant(t, true) + QStringLiteral("Route : %1").arg(i, 2, 10, QLatin1Char('0')) + Blanks(4);
                // The one route with rows is number 9 of tenant 2; other routes shrink to a
                // heading with the no-data text.
                if (t == 1 || i != 9) {
                    expected << heading + NoData();
                    continue;
                }
                expected << heading;
                for (int z = 0; z < 4; ++z) {
                    QString line = GetLangText(8558) + QString::number(z + 1) + ": ";
                    for (int n = 1; n <= c.classes; ++n) {
                        if (z == 0 && n == 1)
                            line += entry(n, "201", "3");
                        else if (z == 0 && n == 2)
                            line += entry(n, none, "");  // port 1 has no tenant-1 number
                        else
                            line += entry(n, none, "");
                        // Two classes fill a line. The zone label stands on the first line of its
                        // zone, and seven blanks take its place on the next ones; the blanks set
                        // after the last pair are dropped when the zone ends.
                        if (n % 2 == 0) {
                            expected << line;
                            line = Blanks(7);
                        }
                    }
                }
            }
        }
        EXPECT_TEXT(Body(712), expected);
    }
}

TEST_F(Mmc710PrintTest, EntryListsLeftAlignTheirNumbersOnEveryKind)
{
    Insert(gCustomerDb, "7131", {0, 0, 12, "ONE", QVariant()});
    // 255 leaves the number blank, and a null text leaves its column empty. The 12 of the row
    // above prints as stored, without the plus one that entry numbers get.
    Insert(gCustomerDb, "7131", {1, 0, 255, QVariant(), "TWO"});
    const QStringList lines{Tenant(1, false), "(1  )" + FillTo("D:12", 6) + FillTo("I:ONE", 33) + "A:",
                            "(2  )" + FillTo("D:", 6) + FillTo("I:", 33) + "A:TWO", Tenant(2, false) + NoData()};
    EXPECT_TEXT(Body(7131), lines);
    // The rows stay as they are; the same expected list shows that kind 18 doesn't change the
    // layout.
    gSystemKind = 18;
    EXPECT_TEXT(Body(7131), lines);
}

// The option prints item 19 plus its code, so 2 gives item 21, "B". In a type 14 value the hex
// digits are the dialled digits and F is filler: 0x12FF prints "12". Type 0 means no destination
// whatever its value, so destination 6 with value 0 does not print port 0's 201.
TEST_F(Mmc710PrintTest, DidEntriesFourLinesWithTheirDestinations)
{
    Captions(714, {{1, "Digits"}, {14, "Name"}, {15, "Opt"}, {16, "Port"}, {17, "O2"}, {18, "O19"}});
    Items(714, {{19, "Normal"}, {21, "B"}});
    // Entry 0: type 2 value 8 (port 680 on kind 30, 936 on kind 5), type 14 "12", "B" and
    // "D", a station with a tenant-2 number only; entry 9 the placeholder form.
    Insert(gCustomerDb, "714", {0, 1, 3, "100", 2000, 8, 0x12FF, -32768, -32768, 1, 0, 2, 14, 4, 8, 1, 0, 2, "NAME", 150,
                                255, 255, 255});
    // Entry 9 prints as 10 with no lines for the numbers between. The option code 255 prints like
    // 0, as item 19 "Normal", whereas 255 in O19 prints blank.
    Insert(gCustomerDb, "714", {9, 1, 0, QVariant(), -32768, -32768, -32768, -32768, -32768, -32768, -32768, 0, 0, 0, 0, 0,
                                0, 255, QVariant(), 255, 255, 255, 255});
    const QString none = GetLangText(10000);
    const auto r = [](int j, const QString& text) { return GetLangText(8177) + QString::number(j) + "(" + FillTo(text, 4) + ")    "; };
    // The group number is the one part that depends on the kind, so it is a parameter and the
    // remaining text is shared by both runs.
    const auto lines = [&](const QString& group) {
        return QStringList{Tenant(1, false) + NoData(), Tenant(2, false),
                           "(1  ) " + FillTo("Digits : 100", 37) + "Name : NAME",
                           Blanks(6) + FillTo("O2: 3", 15) + FillTo("Port: " + GetLangText(10001), 15) + FillTo("Opt: B", 15)
                               + "O19: 150",
                           Blanks(6) + r(1, group) + r(2, "12") + r(3, "B"),
                           Blanks(6) + r(4, "D") + r(5, none) + r(6, none),
                           "(10 ) " + FillTo("Digits : ", 37) + "Name : ",
                           Blanks(6) + FillTo("O2: 0", 15) + FillTo("Port: " + none, 15) + FillTo("Opt: Normal", 15) + "O19: ",
                           Blanks(6) + r(1, none) + r(2, none) + r(3, none), Blanks(6) + r(4, none) + r(5, none) + r(6, none)};
    };
    EXPECT_TEXT(Body(714), lines("5680"));
    gSystemKind = 5;
    EXPECT_TEXT(Body(714), lines("5936"));
}

TEST_F(Mmc710PrintTest, CodesNearTheIntegerLimitPrintNoItem)
{
    // The DID choice (item 19 + code), the PIN option (10 + code) and Use-PIN choice
    // (20 + code) of a code near the integer limit have no item: they print blank.
    Captions(714, {{1, "Digits"}, {14, "Name"}, {15, "Opt"}, {16, "Port"}, {17, "O2"}, {18, "O19"}});
    Items(714, {{19, "Normal"}});
    // Adding 19 to 2147483647 would pass the int range. The row belongs to tenant 1, so its lines
    // come first: heading, digits line, then the options line at index 2.
    Insert(gCustomerDb, "714", {0, 0, 0, "100", -32768, -32768, -32768, -32768, -32768, -32768, -32768, 0, 0, 0, 0, 0, 0,
                                2147483647, QVariant(), 255, 255, 255, 255});
    const QStringList did = Body(714);
    // Checked fatally because indexing a shorter list below would be out of range.
    ASSERT_GE(did.size(), 3);
    EXPECT_TEXT(did[2], Blanks(6) + FillTo("O2: 0", 15) + FillTo("Port: " + GetLangText(10000), 15) + FillTo("Opt: ", 15)
                            + "O19: ");

    Items(716, {{0, "CCC"}, {1, "Codes"}, {2, "Short"}, {3, "PIN"}, {10, "Off"}, {20, "None"}});
    Insert(gCustomerDb, "716", {0, 0, -32768, 2147483647, QVariant(), 255});
    // Index 2 of the output is this code: the CCC line comes first, then the heading of the codes
    // page.
    Insert(gCustomerDb, "716", {0, 1, -32768, 0, "22", 2147483647});
    const QStringList pins = Body(716);
    ASSERT_GE(pins.size(), 3);
    EXPECT_TEXT(pins[0], Tenant(1, true) + FillTo("CCC", 12) + ": ");
    EXPECT_TEXT(pins[2], "(1 ) " + FillTo("Code : 22", 14) + FillTo("Pine Use : ", 17) + Blanks(3));
}

TEST_F(Mmc710PrintTest, KindEighteenDidEntriesTwoLinesWithRightAlignedNumbers)
{
    Captions(7141, {{1, "Digits"}, {2, "R1"}, {3, "R2"}, {4, "Name"}, {5, "Opt"}, {6, "Num"}});
    Items(7141, {{0, "None"}, {1, "One"}});
    // Ring value 137 prints "B". Ring 2 is port 1, which has no tenant-1 number, and here that
    // gives a blank rather than text 10000 as in section 714.
    Insert(gCustomerDb, "7141", {0, 0, 4, "77", 137, 1, 1, "N"});
    // An option of 255 falls back to item 0, "None", but 255 as the number prints blank.
    Insert(gCustomerDb, "7141", {11, 0, 255, QVariant(), 0, -32768, 255, QVariant()});
    EXPECT_TEXT(Body(7141),
                (QStringList{Tenant(1, true), "(  1) " + FillTo("Digits: 77", 37) + "Name: N",
                             Blanks(6) + FillTo("R1: B", 15) + FillTo("R2: ", 15) + FillTo("Num: 4", 15) + FillTo("Opt: One", 15),
                             "( 12) " + FillTo("Digits: ", 37) + "Name: ",
                             Blanks(6) + FillTo("R1: 201", 15) + FillTo("R2: ", 15) + FillTo("Num: ", 15) + FillTo("Opt: None", 15),
                             Tenant(2, true) + NoData()}));
}

TEST_F(Mmc710PrintTest, KindEighteenDidEntriesPrintDamagedValuesWithinTheirColumns)
{
    Captions(7141, {{1, "Digits"}, {2, "R1"}, {3, "R2"}, {4, "Name"}, {5, "Opt"}, {6, "Num"}});
    Items(7141, {{0, "None"}, {1, "One"}});
    // 300 doesn't fit a byte and prints blank. The tab and the newline print as blanks, the digits
    // are cut to 16 characters and the name to 11, which gives "NAME LONGER".
    Insert(gCustomerDb, "7141", {0, 0, 300, "12\t4567890123456789", 137, -32768, 1, "NAME\nLONGER THAN ELEVEN"});
    EXPECT_TEXT(Body(7141),
                (QStringList{Tenant(1, true), "(  1) " + FillTo("Digits: 12 4567890123456", 37) + "Name: NAME LONGER",
                             Blanks(6) + FillTo("R1: B", 15) + FillTo("R2: ", 15) + FillTo("Num: ", 15) + FillTo("Opt: One", 15),
                             Tenant(2, true) + NoData()}));
}

TEST_F(Mmc710PrintTest, MessagesAndNumberedTextsThreeToALineSkippingUnsetNumbers)
{
    // The fourth message is stored under number 255, so it is left out and leaves no gap: 1, 2, 3
    // fill one line and 5, 6, 7 the next.
    for (int m = 0; m < 7; ++m)
        Insert(gCustomerDb, "715", {0, m == 3 ? 255 : m, QStringLiteral("M%1").arg(m)});
    const auto message = [](int n, const char* text) { return "(" + FillTo(QString::number(n), 2) + ") " + FillTo(text, 20); };
    EXPECT_TEXT(Body(715), (QStringList{Tenant(1, false), message(1, "M0") + message(2, "M1") + message(3, "M2"),
                                        message(5, "M4") + message(6, "M5") + message(7, "M6"), Tenant(2, false) + NoData()}));
    // 255 is skipped as in 715, but number 13 with a null text still prints, as 14 with an empty
    // text. This section has no tenant heading.
    for (int n : {0, 9, 255, 12, 13})
        Insert(gCustomerDb, "719", {n, 0, n == 13 ? QVariant() : QVariant(QStringLiteral("T%1").arg(n))});
    const auto text = [](int n, const QString& t) { return "(" + FillTo(QString::number(n), 2) + ") " + FillTo(t, 19); };
    EXPECT_TEXT(Body(719), (QStringList{text(1, "T0") + text(10, "T9") + text(13, "T12"), text(14, "")}));
}

TEST_F(Mmc710PrintTest, SingleRecordOneLineOfItsFirstTwoValues)
{
    Captions(717, {{1, "Code"}, {2, "Area"}, {3, "Exchange"}});
    // Caption 1 is the common second word after captions 2 and 3. The third value, 9, appears
    // nowhere in the line.
    Insert(gCustomerDb, "717", {5, 7, 9});
    EXPECT_TEXT(Body(717), (QStringList{"Area Code : 5" + Blanks(8) + "Exchange Code : 7"}));
    // value_1 is the second column, the one holding 7, so clearing it empties the exchange part
    // and leaves the 5.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"717\" SET value_1 = NULL")));
    EXPECT_TEXT(Body(717), (QStringList{"Area Code : 5" + Blanks(8) + "Exchange Code : "}));
}

TEST_F(Mmc710PrintTest, StationCodesTwoToALineByTenantOneNumbers)
{
    Captions(718, {{1, "Stn"}, {2, "Code"}});
    // In this table the tenant is the last column and the second one is the port.
    Insert(gCustomerDb, "718", {0, 0, "AB", 1});
    Insert(gCustomerDb, "718", {1, 1, QVariant(), 1});
    // An unset port prints the same text 10000 as a port without a tenant-1 number. As the third
    // entry it stands alone on its line.
    Insert(gCustomerDb, "718", {2, -32768, QVariant(), 1});
    const QString none = GetLangText(10000);
    const auto entry = [](int n, const QString& station, const QString& code) {
        return "(" + FillTo(QString::number(n), 3) + ") " + FillTo("Stn : " + station, 18) + FillTo("Code : " + code, 15);
    };
    EXPECT_TEXT(Body(718), (QStringList{Tenant(1, false) + NoData(), Tenant(2, false),
                                        entry(1, "201", "AB") + entry(2, none, ""), entry(3, none, "")}));
}

TEST_F(Mmc710PrintTest, PinPagesOfBothTenants)
{
    Items(716, {{0, "CCC"}, {1, "Codes"}, {2, "Short"}, {3, "PIN"}, {10, "Off"}, {11, "On"}, {20, "None"}, {21, "Use"}});
    // The second column picks the page: 0 the CCC option, 1 the codes, 2 the short codes, 3 the
    // station PINs.
    Insert(gCustomerDb, "716", {0, 0, -32768, 1, QVariant(), 255});
    Insert(gCustomerDb, "716", {0, 1, -32768, 1, "22", 1});
    // Inserted after entry 1 but printed before it, so the codes come out by number and not in
    // insertion order. Its Use-PIN value 255 prints as item 20, "None".
    Insert(gCustomerDb, "716", {0, 1, -32768, 0, QVariant(), 255});
    Insert(gCustomerDb, "716", {0, 1, -32768, 2, "33", 255});
    Insert(gCustomerDb, "716", {0, 2, -32768, 0, "44", 255});
    // Seven stations of tenant 1 (port 1 has none there, port 99 no row in the plan).
    for (int p = 10; p < 17; ++p)
        Insert(gCustomerDb, "724", {p, 1, QString::number(200 + p), QVariant()});
    // A PIN prints as stored plus one, so 4 gives 5, and 255 counts as 0 and gives 1 for station
    // 210. Ports 1 and 99 drop out, which leaves seven stations: six on a line and one on the
    // next.
    for (int p : {1, 99, 10, 11, 12, 13, 14, 15, 16})
        Insert(gCustomerDb, "716", {0, 3, p, p == 10 ? 255 : 4, QVariant(), 255});
    const auto heading = [this](int t, const char* page) { return Tenant(t, true) + FillTo(page, 12) + ": "; };
    const auto code = [](int n, const char* text, const char* use) {
        return "(" + FillTo(QString::number(n), 2) + ") " + FillTo(QStringLiteral("Code : ") + text, 14)
            + FillTo(QStringLiteral("Pine Use : ") + use, 17) + Blanks(3);
    };
    const auto pin = [](int station, const char* p) { return "(" + AlignRight(QString::number(station), 4) + ") " + p + Blanks(4); };
    // Tenant 2 has no rows, yet its CCC page prints the default "Off"; its other three pages print
    // the no-data text.
    EXPECT_TEXT(Body(716),
                (QStringList{heading(1, "CCC") + "On", heading(1, "Codes"), code(1, "", "None") + code(2, "22", "Use"),
                             code(3, "33", "None"), heading(1, "Short"), "(1) " + FillTo("44", 14), heading(1, "PIN"),
                             pin(210, "1") + pin(211, "5") + pin(212, "5") + pin(213, "5") + pin(214, "5") + pin(215, "5"),
                             pin(216, "5"), heading(2, "CCC") + "Off", heading(2, "Codes") + NoData(),
                             heading(2, "Short") + NoData(), heading(2, "PIN") + NoData()}));
    // Kinds 17 and 18 leave the Use-PIN choice out.
    gSystemKind = 18;
    const QStringList lines = Body(716);
    ASSERT_GT(lines.size(), 3);
    // Without the choice the line still ends after two codes: entry 3 exists but is not on it.
    EXPECT_EQ(lines[2], "(1 ) " + FillTo("Code : ", 14) + "(2 ) " + FillTo("Code : 22", 14));
}

}  // namespace
}  // namespace tlm::test

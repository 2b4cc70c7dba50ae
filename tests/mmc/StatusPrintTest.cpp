// The print file of the status and alarm tables (MMC 850-860): sections written from small
// customer tables and reference rows of the test's own, compared line by line with the
// expected bytes.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Compares sections of the print file for MMC 850-860 and 8511 with the expected lines. SetUp
// empties the reference rows and customer tables involved, so a section shows what the test itself
// adds with Captions, Items, Card, Station and Insert. Section or SectionBody then writes it for
// the kind in gSystemKind, which is 34 unless a test sets another before the call.
class StatusPrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 34;
        // The range runs up to 8511 to take in that MMC too, so the captions and items of the
        // numbers between 860 and 8511 go as well.
        for (const char* sql : {"DELETE FROM card_define", "DELETE FROM mmc_text WHERE mmc_no BETWEEN 850 AND 8511",
                                "DELETE FROM item_english WHERE mmc_no BETWEEN 850 AND 8511"})
            ASSERT_TRUE(gSheetInfoDb.Execute(QString::fromLatin1(sql))) << qPrintable(gSheetInfoDb.LastError());
        // The table names are plain digits and have to be quoted to be read as identifiers.
        for (const char* table : {"724", "850", "851", "852", "853", "854", "856", "859", "860", "999"})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM ")
                                            + Database::QuoteIdentifier(QString::fromLatin1(table))))
                << table << qPrintable(gCustomerDb.LastError());
    }

    // The family decides which kinds see the name: kinds 30 and 34 print cards of family 1, kind
    // 12 those of family 2.
    static void Card(int id, const QString& name, int family = 1)
    {
        Insert(gSheetInfoDb, QStringLiteral("card_define"), {id, name, family, kAll, kAll, kVersions},
               QStringLiteral("card_id, card_name, syskind, country, \"System\", \"Version\""));
    }
    // Tenant 2 gets no number, so a number printed for the port can come from tenant 1 alone.
    static void Station(int port, const QVariant& tenant1)
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, 1, tenant1, QVariant()});
    }
};

// ---- 850 --------------------------------------------------------------------------------

class ResourceMapPrintTest : public StatusPrintTest {
protected:
    void SetUp() override
    {
        StatusPrintTest::SetUp();
        if (HasFatalFailure())
            return;
        // Caption 29 is missing; caption 52 is wider than its field.
        Captions(850, {{3, "STN"},   {4, "Used"},  {6, "Total"}, {7, "TRK"},   {8, "Used"},  {10, "Total"},
                       {11, "DSP"},  {12, "Used"}, {14, "Total"}, {15, "DTMF"}, {16, "Used"}, {18, "Total"},
                       {19, "CAB1"}, {20, "Main"}, {22, "Opt1"}, {24, "Opt2"}, {26, "Map"},  {27, "CAB1"},
                       {28, "Power"}, {30, "Opt3"}, {32, "Opt4"}, {34, "Opt5"}, {35, "CAB2"}, {36, "Link"},
                       {38, "Main"}, {40, "Opt1"}, {42, "Opt2"}, {43, "CAB2"}, {45, "CAB3"}, {46, "Link"},
                       {48, "Main"}, {50, "Opt1"}, {52, "A-Very-Long-Label"}, {53, "CAB3"}});
        // Id 1 exists in both families, so KEYSET in a line shows that the family was respected.
        // The blanks around the name must not reach the print.
        Card(1, " KEYSET ");
        Card(1, "OTHER", 2);
        Card(24, "UBJC");
        Card(52, "UBJX");
        Card(47, "GRUMT8");
        Card(34, "OLDGRUMT", 2);
    }

    // A record of table 850: positions 0-25 as given, slot bytes 0 but those listed.
    static void Record(const QVariantList& head, const QList<std::pair<int, QVariant>>& slotBytes)
    {
        // The byte of a slot is at position 26 + 9 * cabinet + slot: cabinet 0, slot 2 gives 28
        // and cabinet 1, slot 3 gives 38. A shorter or empty head is filled with 0, which is a
        // value and not the unset 255.
        QVariantList values = head;
        while (values.size() < 56)
            values << 0;
        for (const auto& [position, value] : slotBytes)
            values[position] = value;
        Insert(gCustomerDb, QStringLiteral("850"), values);
    }
    // Positions 0-25 of a record all unset (255), table 850 emptied for it.
    static QVariantList UnsetHead()
    {
        // EXPECT is needed here because ASSERT can't be used in a function that returns a value.
        // The table is emptied because the section prints its first record alone; a record left
        // from the case before would hide the new one.
        EXPECT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"850\"")));
        return QVariantList(26, 255);
    }
    // Cabinet and slot are stored from 0 and printed from 1, so cabinet 0, slot 2 prints as C1-S3.
    static void Slot(int cabinet, int slot, int card)
    {
        Insert(gCustomerDb, QStringLiteral("999"), {cabinet, slot, card, 0, 0, 0});
    }
};

TEST_F(ResourceMapPrintTest, FirstRecordWithCardLinesOfItsFamily)
{
    const QVariant null;
    // An unset or null count leaves its field blank, while an unset, null or unnamed card (99)
    // prints the text for none. The 2 at position 20 is a presence value other than 1 and prints
    // as off for CAB2. The slot bytes 2 and 3 belong to the card lines at the end.
    Record({12, 255, null, 7, 1, 2, 3, 4, 1, 255, 99, 5, 1, null, 1, 24, 0, 255, 255, 255, 2, 1, 1, 255, null, null},
           {{28, 2}, {44, 3}});
    // Only the first record is printed.
    Record({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {});
    Slot(0, 2, 24);
    Slot(0, 3, 1);  // neither UBJ nor GRUMT: no line
    Slot(1, 9, 52);
    Slot(2, 0, 47);  // shares position 44 with cabinet 1, slot 9
    Slot(0, 5, 48);  // a GRUMT id the family doesn't name
    // Id 34 is named OLDGRUMT in family 2 alone, so kind 34 prints no line for it, unlike id 48,
    // which gets a line without a name.
    Slot(0, 7, 34);  // a GRUMT id of another family

    const QString on = Lang(294);
    const QString off = Lang(295);
    const QString none = Lang(10000);
    // Pads an item to its field. The text must not be longer than the width, so the item with the
    // overlong label is written out below with the single blank that follows it.
    const auto item = [](const QString& text, int width) { return text + Blanks(width - int(text.size())); };
    // Seven fixed lines come first, then the card lines, which are not sorted by cabinet and slot:
    // C1-S6 follows C3-S1. Byte 2 has bit 0 clear and bit 1 set, so UBJ 1 is off and UBJ 2 on;
    // byte 3 prints as 11000000 for the GRUMT card.
    EXPECT_TEXT(
        SectionBody(850),
        (QStringList{
            "(STN   ) Used: 12    Total: " + Blanks(15) + "(TRK   ) Used: " + Blanks(6) + "Total: 7" + Blanks(14),
            "(DSP   ) Used: 1" + Blanks(5) + "Total: 2" + Blanks(14) + "(DTMF  ) Used: 3" + Blanks(5) + "Total: 4"
                + Blanks(14),
            "(CAB1  ) Main: KEYSET" + Blanks(5) + item("Opt1: " + none, 17) + item("Opt2: " + none, 17)
                + "Map: 10100000" + Blanks(4),
            "(      ) " + item("Opt3: " + none, 17) + "Opt4: KEYSET" + Blanks(5) + "Opt5: UBJC" + Blanks(7),
            "(CAB2  ) " + item("Link    : " + off, 17) + item("Main    : " + none, 17) + item("Opt1    : " + none, 17)
                + item("Opt2    : " + none, 17),
            "(CAB3  ) " + item("Link    : " + on, 17) + "Main    : KEYSET" + Blanks(1) + item("Opt1    : " + none, 17)
                + "A-Very-Long-Label : " + none + " ",
            "(Power ) " + item("CAB1: " + on, 17) + item("CAB2: " + off, 17) + "CAB3: " + off,
            "(C1-S3 ) " + item("UBJ 1   : " + off, 17) + item("UBJ 2   : " + on, 17),
            "(C2-S10) " + item("UBJ 1   : " + on, 17) + item("UBJ 2   : " + on, 17),
            "(C3-S1 ) GRUMT8  : 11000000",
            "(C1-S6 ) " + item(none, 8) + ": 00000000",
        }));
}

TEST_F(ResourceMapPrintTest, PresenceCountsOnlyForOne)
{
    struct Case {
        QVariant value;
        int text;
    } cases[] = {{1, 294}, {0, 295}, {2, 295}, {255, 295}, {QVariant(), 295}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        QVariantList head = UnsetHead();
        // Position 12 is the presence of CAB1, the first item of the seventh line.
        head[12] = c.value;
        Record(head, {});
        const QStringList body = SectionBody(850);
        ASSERT_GE(body.size(), 7);
        // The cut takes the label of 9 characters and the first item of 17, so the other two
        // cabinets don't matter here.
        EXPECT_TEXT(body[6].left(9 + 17), "(Power ) " + ("CAB1: " + Lang(c.text)).leftJustified(17));
    }
}

TEST_F(ResourceMapPrintTest, SlotBytesAsStored)
{
    Slot(0, 2, 24);  // UBJ
    Slot(2, 0, 47);  // GRUMT
    const auto item = [](const QString& text, int width) { return text + Blanks(width - int(text.size())); };
    // Unlike the positions before 26, a slot byte of 255 is not unset: it is eight set bits, and
    // both UBJ items are on. Null reads as 0. With 2, bit 1 alone is set, which is the second UBJ
    // item and the second digit.
    struct Case {
        QVariant value;
        int first;
        int second;
        const char* bits;
    } cases[] = {{255, 294, 294, "11111111"}, {QVariant(), 295, 295, "00000000"}, {2, 295, 294, "01000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // 26 + 18 is cabinet 2, slot 0, the GRUMT card; both cards get the same byte to show its
        // two forms side by side.
        Record(UnsetHead(), {{26 + 2, c.value}, {26 + 18, c.value}});
        const QStringList body = SectionBody(850);
        ASSERT_GE(body.size(), 9);
        EXPECT_TEXT(body.mid(7, 2), (QStringList{"(C1-S3 ) " + item("UBJ 1   : " + Lang(c.first), 17)
                                                     + item("UBJ 2   : " + Lang(c.second), 17),
                                                 "(C3-S1 ) GRUMT8  : " + QString::fromLatin1(c.bits)}));
    }
}

TEST_F(ResourceMapPrintTest, MapBitZeroFirst)
{
    // The lowest bit is printed first: 5 is bits 0 and 2 and gives 10100000, and 128 ends up as
    // the last digit. The value 255 is a full map here, although the other fields of the head take
    // it as unset.
    struct Case {
        QVariant value;
        const char* bits;
    } cases[] = {{0, "00000000"},   {QVariant(), "00000000"}, {255, "11111111"},
                 {5, "10100000"},   {128, "00000001"},        {1, "10000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        QVariantList head = UnsetHead();
        head[11] = c.value;
        Record(head, {});
        const QStringList body = SectionBody(850);
        ASSERT_GE(body.size(), 3);
        // The map is the last item of the third line: 5 characters of label and 8 digits, padded
        // to 17.
        EXPECT_TEXT(body[2].right(17), ("Map: " + QString::fromLatin1(c.bits)).leftJustified(17));
    }
}

TEST_F(ResourceMapPrintTest, CardLinesByKind)
{
    Record({}, {{26 + 2, 1}, {26 + 9 + 3, 255}});
    Slot(0, 2, 24);
    // A second card row on the same slot reads the same byte, so kind 30 prints the UBJ line
    // twice, once for 24 and once for 29. Neither id has a name in card_define for id 29, and the
    // line needs none.
    Slot(0, 2, 29);  // a UBJ id on both families
    Slot(1, 3, 34);  // GRUMT of the older family
    Slot(1, 3, 47);  // GRUMT of the current family
    const QString ubj = "(C1-S3 ) " + ("UBJ 1   : " + Lang(294)).leftJustified(17)
        + ("UBJ 2   : " + Lang(295)).leftJustified(17);
    struct Case {
        int kind;
        // Kind 12 knows 29 and 34 but not 24 and 47, which leaves one line of each type. Kinds 17
        // and 21 end after the seven fixed lines.
        QStringList cardLines;
    } cases[] = {
        {30, {ubj, ubj, "(C2-S4 ) GRUMT8  : 11111111"}},
        {12, {ubj, "(C2-S4 ) OLDGRUMT: 11111111"}},
        {17, {}},
        {21, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        const QStringList body = SectionBody(850);
        ASSERT_GE(body.size(), 7);
        EXPECT_TEXT(body.mid(7), c.cardLines);
    }
}

// ---- 851 --------------------------------------------------------------------------------

TEST_F(StatusPrintTest, EntryListInEntryOrderWithoutEmptyEntries)
{
    Captions(851, {{1, "Nm"}, {2, "Number"}, {3, "Type"}, {4, "Extension"}, {5, "Memo"}});
    const QVariant null;
    // The rows go in out of order to show the sorting by entry number. Numbers are stored from 0,
    // so 9 prints as 10 and 254 as 255; a stored 255 or a null marks an empty entry and is left
    // out, whatever its texts.
    Insert(gCustomerDb, "851", {9, "Tenth", "2010", "B", "x", "last"});
    Insert(gCustomerDb, "851", {255, "Gone", "1", "1", "1", "1"});
    Insert(gCustomerDb, "851", {0, "  First  ", null, "  ", "201", null});
    Insert(gCustomerDb, "851", {null, "NoEntry", "1", "1", "1", "1"});
    Insert(gCustomerDb, "851", {254, "A name longer than the field", "N", "T", "E", "M"});

    // Both lines reach the second column at the same place: the name label and its field take 6 +
    // 13 characters, the number label and its field 8 + 11. A name of 16 characters overruns its
    // 13 and is followed by one blank.
    EXPECT_TEXT(SectionBody(851),
                (QStringList{
                    "(  1) Nm  : First" + Blanks(8) + "Extension : 201" + Blanks(13) + "Memo: ",
                    Blanks(6) + "Number: " + Blanks(11) + "Type      : ",
                    "( 10) Nm  : Tenth" + Blanks(8) + "Extension : x" + Blanks(15) + "Memo: last",
                    Blanks(6) + "Number: 2010" + Blanks(7) + "Type      : B",
                    // A text prints as its column of 16 characters holds it.
                    "(255) Nm  : A name longer th Extension : E" + Blanks(15) + "Memo: M",
                    Blanks(6) + "Number: N" + Blanks(10) + "Type      : T",
                }));
}

TEST_F(StatusPrintTest, MissingPositionEndsTheSectionWithItsClosingLines)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE \"851\"")));
    // The section needs six columns and this table has two. The row is valid as far as it goes,
    // yet no part of it is printed: the title and the closing lines remain.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"851\" (entry_no TINYINT, text_1 TEXT)")));
    Insert(gCustomerDb, "851", {0, "x"});
    EXPECT_TEXT(Section(851), (QStringList{"[ MMC 851 ]", "", "", ""}));
}

// ---- 852, 853, 854 ---------------------------------------------------------------------

TEST_F(StatusPrintTest, AlarmListInRingOrder)
{
    Captions(852, {{1, "Level"}, {2, "Output"}, {3, "Alarm ID"}, {4, "Description"}});
    Items(852, {{0, "Off"}, {1, "Minor"}, {2, "Major"}});
    const QVariant null;
    // number, setting 1, setting 2, alarm id, text, ring
    Insert(gCustomerDb, "852", {2, 1, 255, "FAN", " Fan stopped ", 0});
    // The last column sets the order: rings 0, 2 and 3 bring the numbers 3, 1 and 2. The row with
    // number 255 is left out although its ring would place it second. Settings of 255 or null read
    // as 0, which prints the item Off.
    Insert(gCustomerDb, "852", {0, 255, 2, null, null, 2});
    Insert(gCustomerDb, "852", {255, 1, 1, "GONE", "never", 1});
    Insert(gCustomerDb, "852", {1, null, 1, "PWR", "", 3});

    const QString second = Blanks(6) + "Level       : ";
    EXPECT_TEXT(SectionBody(852),
                (QStringList{
                    "(  3) Alarm ID    : FAN" + Blanks(10) + "Description : Fan stopped",
                    second + "Minor" + Blanks(8) + "Output      : Off",
                    "(  1) Alarm ID    : " + Blanks(13) + "Description : ",
                    second + "Off" + Blanks(10) + "Output      : Major",
                    "(  2) Alarm ID    : PWR" + Blanks(10) + "Description : ",
                    second + "Off" + Blanks(10) + "Output      : Minor",
                }));
}

TEST_F(StatusPrintTest, PortStatesByGroupFiveToALine)
{
    Captions(853, {{301, "Type"}});
    // Items 0-8 name the groups, and a state is looked up 10 higher, so state 2 is item 12, Busy.
    Items(853, {{0, "Stn"}, {1, "G1"}, {2, "G2"}, {3, "G3"}, {4, "G4"}, {5, "G5"}, {6, "G6"}, {7, "G7"},
                {8, "G8"}, {10, "Off"}, {11, "On"}, {12, "Busy"}});
    for (int port = 0; port < 7; ++port)
        Station(port, QString::number(201 + port));
    Station(7, "  ");  // no number: left out and not counted
    const QVariant null;
    // Ports are filed out of order and printed in port order. Ports 0, 3 and 6 are on; the unset
    // state of port 4 reads as 0, Off.
    for (const int port : {6, 0, 1, 2, 7, 3, 4, 5})
        Insert(gCustomerDb, "853", {port, 2, port == 4 ? 255 : (port % 3 == 0 ? 1 : 0)});
    // The smallest 16-bit number and null both mark a row without a port, so neither prints.
    Insert(gCustomerDb, "853", {-32768, 2, 0});
    Insert(gCustomerDb, "853", {null, 2, 0});
    Insert(gCustomerDb, "853", {9, 2, 0});  // no row in 724
    Insert(gCustomerDb, "853", {0, 5, 2});  // a number group: port 0 prints 1

    const QString nothing = Lang(2247);
    const auto e = [](const QString& port, const QString& state) {
        return "(" + Blanks(4 - int(port.size())) + port + ") " + state + Blanks(8 - int(state.size()));
    };
    // The nine groups print whether or not they have ports; one without puts the text on its title
    // line. Seven ports with a number make a line of five and a line of two.
    EXPECT_TEXT(SectionBody(853),
                (QStringList{
                    "(Type : Stn) " + nothing,
                    "(Type : G1) " + nothing,
                    "(Type : G2) ",
                    e("201", "On") + e("202", "Off") + e("203", "Off") + e("204", "On") + e("205", "Off"),
                    e("206", "Off") + e("207", "On"),
                    "(Type : G3) " + nothing,
                    "(Type : G4) " + nothing,
                    "(Type : G5) ",
                    e("1", "Busy"),
                    "(Type : G6) " + nothing,
                    "(Type : G7) " + nothing,
                    "(Type : G8) " + nothing,
                }));
}

// The sections read table 724 as the print file keeps it: a number changed or a row taken
// away between two sections is printed so.
TEST_F(StatusPrintTest, PortStatesFollowEditsOf724MadeBetweenSections)
{
    Captions(853, {{301, "Type"}});
    Items(853, {{0, "Stn"}, {1, "G1"}, {2, "G2"}, {10, "Off"}, {11, "On"}});
    Station(0, "201");
    Station(1, "202");
    Insert(gCustomerDb, "853", {0, 2, 1});
    Insert(gCustomerDb, "853", {1, 2, 0});
    const QString nothing = Lang(2247);
    const auto e = [](const QString& port, const QString& state) {
        return "(" + Blanks(4 - int(port.size())) + port + ") " + state + Blanks(8 - int(state.size()));
    };
    // Groups 0 and 1 have no ports, so the first four lines end with the single line of states of
    // group 2.
    const auto lines = [&](const QString& states) {
        return QStringList{"(Type : Stn) " + nothing, "(Type : G1) " + nothing, "(Type : G2) ", states};
    };
    EXPECT_TEXT(SectionBody(853).mid(0, 4), lines(e("201", "On") + e("202", "Off")));

    // The change goes straight to the table, without a call that announces it. Numbers kept from
    // the first section would still print 201 here.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '301' WHERE port_no = 0")));
    EXPECT_TEXT(SectionBody(853).mid(0, 4), lines(e("301", "On") + e("202", "Off")));

    // The row of port 1 in 853 stays; without its row in 724 the port has no number and drops out.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 1")));
    EXPECT_TEXT(SectionBody(853).mid(0, 4), lines(e("301", "On")));
}

TEST_F(StatusPrintTest, PortStatesFiveEntriesMakeOneLine)
{
    Captions(853, {{301, "T"}});
    Items(853, {{4, "N"}, {10, "Off"}});
    // Group 4 prints the port counted from 1 and needs no rows in 724, so ports 0-4 give 1-5.
    for (int port = 0; port < 5; ++port)
        Insert(gCustomerDb, "853", {port, 4, 0});
    const QStringList body = SectionBody(853);
    // Nine group titles and one line of entries: a line filled by its fifth entry is not followed
    // by an empty one. Groups without an item keep their line with an empty name.
    ASSERT_EQ(body.size(), 10);
    EXPECT_TEXT(body[4], "(T : N) ");
    EXPECT_TEXT(body[5], "(   1) Off     (   2) Off     (   3) Off     (   4) Off     (   5) Off     ");
    EXPECT_TEXT(body[6], "(T : ) " + Lang(2247));
}

TEST_F(StatusPrintTest, ClockTimesOnOneLine)
{
    Captions(854, {{3, "Day"}, {4, "Night"}, {5, "Weekend"}, {6, "Holiday"}});
    // The rows are taken in the order stored and matched with Day, Night, Weekend and Holiday. An
    // unset hour or minute blanks the whole time but keeps its five characters and its place, so
    // 12:30 stays with Weekend.
    Insert(gCustomerDb, "854", {7, 5});
    Insert(gCustomerDb, "854", {255, 0});
    Insert(gCustomerDb, "854", {12, 30});
    Insert(gCustomerDb, "854", {8, QVariant()});
    EXPECT_TEXT(SectionBody(854), (QStringList{"Day(07:05) Night(     ) Weekend(12:30) Holiday(     ) "}));
}

// ---- 856, 859, 860 ---------------------------------------------------------------------

TEST_F(StatusPrintTest, StationEntriesWithWhoAndWhen)
{
    gSystemKind = 30;
    Captions(856, {{2, "Start"}, {6, "End"}});
    Station(999, " 3999 ");
    Station(998, "  ");
    const QVariant null;
    // port, entry, month, day, hour, minute, month, day, hour, minute
    Insert(gCustomerDb, "856", {1000, 3, 1, 2, 3, 4, 12, 31, 23, 59});
    Insert(gCustomerDb, "856", {999, 0, 13, 5, 24, 60, 255, 1, 1, 1});
    Insert(gCustomerDb, "856", {-32768, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(gCustomerDb, "856", {null, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    // Null and 255 differ here: four nulls give question marks throughout, whereas 255 as the day
    // stops the stamp after "01-" with the unset text.
    Insert(gCustomerDb, "856", {998, 11, null, null, null, null, 1, 255, 1, 1});
    // The start stops at its unset hour after the date. Zeros are printed as they are, even as
    // month and day.
    Insert(gCustomerDb, "856", {5, 12, 2, 3, 255, 1, 0, 0, 0, 0});
    // Numbers no byte holds read as unset ones, as on the sheet.
    Insert(gCustomerDb, "856", {1000, 4, 3, 7775, 1, 1, -1, 1, 1, 1});

    const QString unset = Lang(9231);
    EXPECT_TEXT(SectionBody(856),
                (QStringList{
                    "( 1: 3999 )",
                    Blanks(5) + "Start: ?\?-05  ??:??" + Blanks(5) + "End: " + unset,
                    "( 4: OMBRI )",
                    Blanks(5) + "Start: 01-02  03:04" + Blanks(5) + "End: 12-31  23:59" + Blanks(5),
                    "( 5: OMBRI )",
                    Blanks(5) + "Start: 03-" + unset + "End: " + unset,
                    "(12: " + Lang(9183) + " )",
                    Blanks(5) + "Start: ?\?-??  ??:??" + Blanks(5) + "End: 01-" + unset,
                    "(13: " + Lang(9183) + " )",
                    Blanks(5) + "Start: 02-03  " + unset + "End: 00-00  00:00" + Blanks(5),
                }));
}

TEST_F(StatusPrintTest, StationEntriesAboveTheLastPortOfTheKind)
{
    // Ports on both sides of the two limits: 1879 and 479 have numbers, 1880 and 480 have none.
    Station(1879, "1879");
    Station(479, "479");
    Insert(gCustomerDb, "856", {1880, 0, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(gCustomerDb, "856", {1879, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(gCustomerDb, "856", {480, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(gCustomerDb, "856", {479, 3, 1, 1, 1, 1, 1, 1, 1, 1});
    // Above its last port a kind prints OMBRI even for a port that has a number, as 1879 does on
    // kind 2. Up to that port a missing number prints the text of 9183, as 480 does on kind 34.
    struct Case {
        int kind;
        QStringList who;
    } cases[] = {
        {34, {"( 1: OMBRI )", "( 2: 1879 )", "( 3: " + Lang(9183) + " )", "( 4: 479 )"}},
        {2, {"( 1: OMBRI )", "( 2: OMBRI )", "( 3: OMBRI )", "( 4: 479 )"}},
        // No last port on these kinds: every port is a station.
        {17, {"( 1: " + Lang(9183) + " )", "( 2: 1879 )", "( 3: " + Lang(9183) + " )", "( 4: 479 )"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        QStringList who;
        const QStringList body = SectionBody(856);
        // An entry makes two lines, and the first of them names the station.
        for (int i = 0; i < body.size(); i += 2)
            who << body[i];
        EXPECT_TEXT(who, c.who);
    }
}

TEST_F(StatusPrintTest, CardVersionsNineteenLines)
{
    QList<std::pair<int, QString>> captions{{3, "Ver"}};
    // The label of position p is caption 5 + 3 * p, so position 19 has caption 62.
    for (int p = 0; p < 20; ++p)
        captions.push_back({5 + 3 * p, QStringLiteral("Pos%1").arg(p)});
    Captions(859, captions);
    Card(3, "DLI8");
    QVariantList values;
    // The first 20 values are the cards and the next 20 the versions, so the version of position p
    // is at 20 + p and equals p unless changed below.
    for (int p = 0; p < 20; ++p)
        values << 3;
    for (int p = 0; p < 20; ++p)
        values << p;
    values[2] = 255;   // no card
    values[4] = 77;    // a card the family doesn't name
    values[20] = 12;   // version of position 0
    values[25] = 7;    // version of position 5, read for position 0 on three-cabinet kinds
    values[21] = QVariant();
    Insert(gCustomerDb, "859", values);

    const QString none = Lang(10000);
    const QString noCard = Blanks(10);
    const auto line = [](int p, const QString& card, const QString& version) {
        const QString caption = QStringLiteral("Pos%1").arg(p);
        return caption + Blanks(17 - int(caption.size())) + ": " + card + "Ver: " + version;
    };
    // Position 0 prints V07 because kind 34 reads position 5's version for it. Positions 0 and 1
    // never show their card 3, a null version prints a text, and an unset or unnamed card the text
    // for none.
    QStringList expected{line(0, noCard, "V07"), line(1, noCard, Lang(9183)), line(2, none.leftJustified(10), "V02"),
                         line(3, "DLI8      ", "V03"), line(4, none.leftJustified(10), "V04")};
    // Position 5 has no line, which makes 19 of the 20. Versions are filled to two digits.
    for (int p = 6; p < 20; ++p) {
        const bool versionRow = p == 6 || p == 10 || p == 11 || p == 15 || p == 16;
        expected << line(p, versionRow ? noCard : QStringLiteral("DLI8      "),
                         (p < 10 ? QStringLiteral("V0") : QStringLiteral("V")) + QString::number(p));
    }
    EXPECT_TEXT(SectionBody(859), expected);

    // The first position's version comes from position 25 only on the three-cabinet kinds.
    for (const auto& [kind, version] : {std::pair{5, "V07"}, std::pair{8, "V07"}, std::pair{37, "V07"},
                                        std::pair{30, "V12"}, std::pair{9, "V12"}, std::pair{4, "V12"}}) {
        SCOPED_TRACE(kind);
        gSystemKind = kind;
        const QStringList body = SectionBody(859);
        ASSERT_FALSE(body.isEmpty());
        EXPECT_TRUE(body[0].endsWith(QStringLiteral("Ver: ") + version)) << Str(body[0]);
    }
}

TEST_F(StatusPrintTest, SystemOptionsEightLines)
{
    Captions(860, {{2, "Opt A"}, {3, "Opt B"}, {4, "Opt C"}, {5, "Opt D"}, {6, "Opt E"}, {7, "Opt F"},
                   {8, "Opt G"}, {9, "Opt H"}});
    // The items have gaps so that a wrong offset finds no text: an option looks up its value plus
    // an offset of its own, such as 10 for C or 15 for D.
    Items(860, {{0, "I0"}, {1, "I1"}, {5, "I5"}, {6, "I6"}, {10, "I10"}, {12, "I12"}, {15, "I15"}, {16, "I16"}});
    const auto lines = [](const QStringList& values) {
        QStringList out;
        const char* names = "ABCDEFGH";
        for (int i = 0; i < 8; ++i)
            out << QStringLiteral(" Opt ") + QLatin1Char(names[i]) + Blanks(32) + ": " + values[i];
        return out;
    };
    // Values 2, 1 and 1 for C, D and E give items 12, 16 and 6 through the offsets 10, 15 and 5. G
    // prints its number, 45, without an item, and the unset 255 of H prints nothing.
    Insert(gCustomerDb, "860", {1, 0, 2, 1, 1, 0, 45, 255},
           "spare_0, spare_1, spare_2, spare_3, spare_4, option_5, spare_6, spare_7");
    EXPECT_TEXT(SectionBody(860), lines({"I1", "I0", "I12", "I16", "I6", "I15", "45", ""}));

    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"860\"")));
    // Options A-F read an unset or null value as 0 and print the first item of their range. G and
    // H keep the two apart: null is empty, 0 prints 0.
    Insert(gCustomerDb, "860", {255, QVariant(), 255, 255, QVariant(), 255, QVariant(), 0},
           "spare_0, spare_1, spare_2, spare_3, spare_4, option_5, spare_6, spare_7");
    EXPECT_TEXT(SectionBody(860), lines({"I0", "I0", "I10", "I15", "I5", "I15", "", "0"}));
}

TEST_F(StatusPrintTest, MmcsWithoutLinesPrintTheirTitleOnly)
{
    for (const int mmc : {855, 8511}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        // The table is made anew with a row in it, so the bare title shows that the MMC has no
        // lines rather than that its table is missing or empty.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + Database::QuoteIdentifier(table)));
        ASSERT_TRUE(
            gCustomerDb.Execute(QStringLiteral("CREATE TABLE %1 (a, b)").arg(Database::QuoteIdentifier(table))));
        Insert(gCustomerDb, table, {1, 2});
        EXPECT_TEXT(Section(mmc), (QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc), "", "", ""}));
    }
}

// The installed captions: every label the print file reads is there for the current kinds,
// so no section prints an empty label.
class StatusPrintCaptions : public AppFixture {};

TEST_F(StatusPrintCaptions, InstalledForEveryLabelThePrintReads)
{
    // For 859 the ids leave out 20, the label of position 5 (5 + 3 * 5), which gets no line.
    // Caption 29 of 850 is asked for here, although the small caption set of the section tests
    // omits it.
    struct Case {
        int mmc;
        QList<int> textIds;
    } cases[] = {
        {850, {3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 18, 19, 20, 22, 24, 26, 27, 28, 29, 30, 32, 34, 35, 36,
               38, 40, 42, 43, 45, 46, 48, 50, 52, 53}},
        {851, {1, 2, 3, 4, 5}},
        {852, {1, 2, 3, 4}},
        {853, {301}},
        {854, {3}},
        {856, {2, 6}},
        {859, {3, 5, 8, 11, 14, 17, 23, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 56, 59, 62}},
        {860, {2, 3, 4, 5, 6, 7, 8, 9}},
    };
    gCountryId = 0;
    gDbVersion = 305;
    // Captions are looked up for the current kind, so the lists are checked once for 30 and once
    // for 34.
    for (const int systemKind : {30, 34}) {
        gSystemKind = systemKind;
        for (const Case& c : cases) {
            Recordset captions =
                gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"), {c.mmc});
            // EXPECT lets the loop go on, so one run names all the missing captions with their MMC
            // and kind.
            for (const int textId : c.textIds)
                EXPECT_FALSE(GetTextById(captions, textId).isEmpty())
                    << c.mmc << " caption " << textId << " kind " << systemKind;
        }
    }
}

}  // namespace
}  // namespace tlm::test

// The print preview pages of MMC 850-999, built from small grid copies as the sheets leave
// them; 999 also reads the ports of its cards from 9991.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Compares print preview pages line by line: a test fills the form's grid with SetGrid, sets the
// group or tenant text where the page has a title, and checks what Build returns for an MMC
// number. The last argument of SetGrid lists the hidden grid rows, counted with the header as row
// 0. Pages tested with hidden rows skip them, except 862, which prints them. The expected lines
// spell out their padding, so a changed field width fails here.
class StatusPreviewTest : public PreviewFixture {};

TEST_F(StatusPreviewTest, ResourceMapTwoEntriesALine)
{
    // The first two cells join to a name padded to 17 characters, and the value fills 20 after its
    // colon; blanks around a cell are dropped. Hidden row 3 takes no place in the pairing, so CAB1
    // opens the second line.
    SetGrid({"Place|Name|Value", "STN|Used|12", "TRK|Used|7", "X|Hidden|1", " CAB1 | Main | KEYSET "}, 1, 2, {3});
    form.grdPrint.SetColWidth(2, 0);  // a column hidden by width is printed all the same
    EXPECT_TEXT(Build(850),
                (QStringList{"STN Used" + Blanks(9) + ": 12" + Blanks(18) + "TRK Used" + Blanks(9) + ": 7" + Blanks(19),
                             "CAB1 Main" + Blanks(8) + ": KEYSET" + Blanks(14)}));
}

TEST_F(StatusPreviewTest, EntryListTwoLinesAnEntry)
{
    // Extension, the fifth column, moves up beside the name, and the other titles follow on the
    // second line with values padded to 14. An empty cell still fills its field: Type of entry 10
    // prints 14 blanks.
    SetGrid({"No|Nm|Number|Type|Extension|Memo|More", "1|First|2010|B|201|note|x", "2|Gone|||||", "10|Tenth||||M|"}, 1,
            1, {2});
    EXPECT_TEXT(Build(851), (QStringList{"(  1) Nm  : First" + Blanks(9) + "Extension: 201",
                                         Blanks(6) + "Number : 2010" + Blanks(10) + "Type: B" + Blanks(13) + "Memo: note"
                                             + Blanks(10) + "More: x" + Blanks(13),
                                         "( 10) Nm  : Tenth" + Blanks(9) + "Extension: ",
                                         Blanks(6) + "Number : " + Blanks(14) + "Type: " + Blanks(14) + "Memo: M"
                                             + Blanks(13) + "More: " + Blanks(14)}));
}

TEST_F(StatusPreviewTest, AlarmListPairsRunOnAcrossRows)
{
    // Three value columns: the pairing shifts by one column from row to row.
    SetGrid({"No|Level|Output|Alarm ID", "1|Minor|Off|FAN", "2|Major|On|PWR", "3|Off|Off|DOOR"}, 1, 1);
    // The first of a pair is padded to 12 + 2 + 15 = 29 characters so that the second lines up;
    // the second ends its line unpadded.
    const auto v = [](const char* title, const QString& value, bool padded) {
        const QString text = QString::fromLatin1(title).leftJustified(12) + ": " + value;
        return padded ? text.leftJustified(12 + 2 + 15) : text;
    };
    // Row 1 uses up one pair and leaves Alarm ID as the first of the next. Level of row 2 is
    // therefore the second of that pair: it is unpadded and the line breaks right after it. After
    // six cells the count is even again, and row 3 prints like row 1. The row number opens a new
    // line in either case.
    EXPECT_TEXT(Build(852), (QStringList{"(  1) " + v("Level", "Minor", true) + v("Output", "Off", false),
                                         Blanks(6) + v("Alarm ID", "FAN", true),
                                         "(  2) " + v("Level", "Major", false),
                                         Blanks(6) + v("Output", "On", true) + v("Alarm ID", "PWR", false),
                                         "(  3) " + v("Level", "Off", true) + v("Output", "Off", false),
                                         Blanks(6) + v("Alarm ID", "DOOR", true)}));
}

TEST_F(StatusPreviewTest, PortStatesSixToALineUnderTheGroupTitle)
{
    // The caption keeps its trailing blank while the group text is trimmed, which gives the two
    // blanks before the colon in the title.
    form.groupCaption = QStringLiteral("Type ");
    form.groupText = QStringLiteral(" Station ");
    QStringList rows{"Port|Number|State"};
    for (int i = 0; i < 8; ++i)
        rows << QStringLiteral("%1|%2|%3").arg(i).arg(201 + i).arg(i % 2 ? "On" : "Off");
    // Hidden row 4 is number 204. It leaves no gap in the count of six, so the first line runs on
    // to 207 and 208 starts the second.
    SetGrid(rows, 1, 1, {4});
    const auto e = [](int n, const char* state) {
        return QStringLiteral("( %1) ").arg(n) + QString::fromLatin1(state).leftJustified(8);
    };
    EXPECT_TEXT(Build(853), (QStringList{"( Type  : Station )",
                                         e(201, "Off") + e(202, "On") + e(203, "Off") + e(205, "Off") + e(206, "On")
                                             + e(207, "Off"),
                                         e(208, "On")}));

    // With the header row alone the title still prints, without port lines.
    SetGrid({"Port|Number|State"}, 1, 1);
    EXPECT_TEXT(Build(853), (QStringList{"( Type  : Station )"}));
}

TEST_F(StatusPreviewTest, ClockTimesZeroFilled)
{
    // A time needs both its parts: Weekend has an hour but no minute and prints none. A cell is
    // read up to the first character that is no digit, so " 9x" counts as 9 and is filled to 09.
    SetGrid({"Name|Hour|Minute", "Day|7|5", "Night|12|30", "Weekend|8|", "Holiday||", "Odd| 9x|0"}, 1, 1);
    EXPECT_TEXT(Build(854),
                (QStringList{"( Day ) 07:05", "( Night ) 12:30", "( Weekend ) ", "( Holiday ) ", "( Odd ) 09:00"}));
}

TEST_F(StatusPreviewTest, StationEntriesWithTheirStamps)
{
    SetGrid({"No|Station|Start||||End|||", "1|201|3|5|30||12|31|23|59", "2|OMBRI|Not set||||1|2|3|4"}, 1, 1);
    EXPECT_TEXT(
        Build(856),
        (QStringList{"(  1) Station    : 201",
                     Blanks(6) + "Start     : " + QStringLiteral("03-05 30:??").leftJustified(20)
                         + "End       : " + QStringLiteral("12-31 23:59").leftJustified(20),
                     "(  2) Station    : OMBRI",
                     Blanks(6) + "Start     : Not setEnd       : " + QStringLiteral("01-02 03:04").leftJustified(20)}));
}

TEST_F(StatusPreviewTest, CardVersionsPrefixesByRow)
{
    QStringList rows{"Pos|Name|Card|Version"};
    for (int r = 1; r <= 12; ++r)
        rows << QStringLiteral("%1|Row%1|C%1|V%1").arg(r);
    SetGrid(rows, 1, 3, {3});
    QStringList expected;
    for (int r = 1; r <= 12; ++r) {
        if (r == 3)
            continue;
        const QString name = QStringLiteral("Row%1").arg(r);
        // The grid row decides the prefix, not the count of printed lines: with row 3 hidden, row
        // 11 is the tenth line and still gets the bare bracket.
        const QString prefix = (r == 1 || r == 11) ? QStringLiteral("(") : QStringLiteral("(Pos%1 ").arg(r);
        // These rows print the version alone and drop the card cell, though the grid holds one.
        // The others print the card padded to 5 first, so row 4 ends in "C4    : V4".
        const bool versionRow = r == 1 || r == 2 || r == 6 || r == 7 || r == 11 || r == 12;
        expected << (prefix + name).leftJustified(22) + ") "
                        + (versionRow ? QStringLiteral("V%1").arg(r)
                                      : QStringLiteral("C%1").arg(r).leftJustified(5) + " : V" + QString::number(r));
    }
    EXPECT_TEXT(Build(859), expected);
}

TEST_F(StatusPreviewTest, SystemOptionsOneLineARow)
{
    // An empty value keeps its colon and blank, so Counter still has a line; the hidden row has
    // none.
    SetGrid({"Option|Value", "Ring mode|On", "Hidden|x", "Counter|"}, 1, 1, {2});
    EXPECT_TEXT(Build(860), (QStringList{QStringLiteral("Ring mode").leftJustified(50) + ": On",
                                         QStringLiteral("Counter").leftJustified(50) + ": "}));
}

TEST_F(StatusPreviewTest, CardPortStatesEveryPortRow)
{
    form.tenantText = QStringLiteral("1");
    form.groupText = QStringLiteral("3 ");
    // Row 1 carries no port; its last two cells complete the title, whose C1-S3 comes from the
    // tenant text and the trimmed group text. Row 3 is hidden and is expected all the same, as
    // 12-202. Positions are filled to two digits, numbers are not padded.
    SetGrid({"Port|Pos|Number|State", "||Card|Normal", "0|1|201|Off", "1|12|202|On", "2|5|20345|Off"}, 1, 1, {3});
    EXPECT_TEXT(Build(862),
                (QStringList{"( C1-S3 ) Card : Normal", "01-201  : Off", "12-202  : On", "05-20345  : Off"}));
}

TEST_F(StatusPreviewTest, TimeValuesInSeconds)
{
    // The value is padded to 5 characters before the unit, so the unit stays in its column even
    // for the timer without a value.
    SetGrid({"Timer|Seconds", "Restart Timer 1|30", "Hidden|1", "Restart Timer 9|"}, 1, 1, {2});
    EXPECT_TEXT(Build(902), (QStringList{QStringLiteral("Restart Timer 1").leftJustified(21) + ": 30   (sec)",
                                         QStringLiteral("Restart Timer 9").leftJustified(21) + ":      (sec)"}));
}

TEST_F(StatusPreviewTest, HexDumpJoinsTheValueCells)
{
    // The address is right-aligned in 8 characters. A blank cell adds nothing to the dump, so FF,
    // blank and 1 close up to FF1.
    SetGrid({"Address|0|1|2", "00000000|0A|0B|0C", "10|FF| |1"}, 1, 1);
    EXPECT_TEXT(Build(990), (QStringList{"(00000000) 0A0B0C", "(      10) FF1"}));
    // With two fixed columns the dump starts at the third, and the Extra cell is left out.
    SetGrid({"Address|Extra|0|1", "00000000|x|0A|0B"}, 1, 2);
    EXPECT_TEXT(Build(990), (QStringList{"(00000000) 0A0B"}));
}

TEST_F(StatusPreviewTest, LogEntriesWithTheirDumpInPairs)
{
    form.groupCaption = QStringLiteral("Log");
    form.groupText = QStringLiteral("Restart");
    QStringList header{"No", "Clear", "Date", "Time", "Code", "Count"};
    for (int c = 6; c < 22; ++c)
        header << (c == 6 ? QStringLiteral("Dump") : QString());
    // The Clear cell, "No", has no place in the expected lines; the entry goes from its number
    // straight to the date.
    QStringList cells{"1", "No", "2005-12-01", "00:07:30", "Power fail", "2"};
    for (int c = 6; c < 22; ++c)
        cells << QStringLiteral("D%1").arg(c);
    SetGrid({header.join(QLatin1Char('|')), cells.join(QLatin1Char('|'))}, 1, 1);
    QStringList expected{"( Log : Restart )",
                         "(  1) Date: 2005-12-01  00:07:30" + Blanks(5)
                             + "Code: " + QStringLiteral("Power fail").leftJustified(30) + "Count: 2",
                         Blanks(4) + "Dump: D6 D7"};
    // The 16 dump cells are columns 6-21. The first pair stands beside the label, and the other
    // seven, from 8 and 9 to 20 and 21, get indented lines of their own.
    for (int c = 8; c < 22; c += 2)
        expected << Blanks(24) + QStringLiteral("D%1 D%2").arg(c).arg(c + 1);
    EXPECT_TEXT(Build(997), expected);

    SetGrid({header.join(QLatin1Char('|'))}, 1, 1);
    EXPECT_TEXT(Build(997), (QStringList{"( Log : Restart )"}));
}

TEST_F(StatusPreviewTest, NumbersWithoutAPageAddNoLine)
{
    // The grid has a data row, so an empty result is due to the MMC number and not to an empty
    // grid.
    SetGrid({"A|B", "1|2"}, 1, 1);
    for (const int mmc : {855, 998, 8511, 106}) {
        SCOPED_TRACE(mmc);
        EXPECT_TRUE(Build(mmc).isEmpty());
    }
}

// Brings together the three sources of page 999: the grid gives slots and cards, table 9991 the
// ports of a card, and device_define the device names. SetUp replaces the rows of both tables, so
// the ports and names a page shows are the test's own.
class CardPreviewTest : public StatusPreviewTest {
protected:
    void SetUp() override
    {
        StatusPreviewTest::SetUp();
        // A fatal failure inside a called function returns from that function alone, so it has to
        // be checked here before the databases are changed.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/cards.tlm"), true));
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM device_define")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"9991\"")));
        const QString cols = QStringLiteral("device_id, device_name, country, \"System\", \"Version\"");
        for (const auto& [id, name] :
             {std::pair{1, "SLT"}, std::pair{12, "KEYSET"}, std::pair{65, "VERY LONG DEVICE NAME"}})
            ASSERT_TRUE(
                gSheetInfoDb.Execute(QStringLiteral("INSERT INTO device_define (%1) VALUES (?, ?, ?, ?, ?)").arg(cols),
                                     {id, QString::fromLatin1(name), kAll, kAll, kVersions}));
        form.groupCaption = QStringLiteral("Cabinet");
    }

    // A failed ASSERT returns from this helper, which must be void for that, and the calling test
    // goes on with the port missing.
    static void Port(int port, const QVariant& device, int cabinet, int slot, int position)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (?, ?, ?, ?, ?)"),
                                        {port, device, cabinet, slot, position}));
    }

    // The sheet of a cabinet: slots 1-12, the cards given by grid row.
    void SlotGrid(const QMap<int, QString>& cards, const QList<int>& hidden = {})
    {
        QStringList rows{"Slot|Card"};
        // A row without an entry in cards gets an empty card cell, which still makes a slot line
        // on the page.
        for (int r = 1; r <= 12; ++r)
            rows << QStringLiteral("%1|%2").arg(r).arg(cards.value(r));
        SetGrid(rows, 1, 1, hidden);
    }

    static QString SlotLine(int slot, const QString& card)
    {
        return "Slot : " + QString::number(slot).leftJustified(14) + "Card : " + card;
    }
    // The padding doesn't cut: a name of more than 18 characters stays whole and makes the entry
    // longer.
    static QString E(int position, const QString& device)
    {
        return "(" + QString::number(position).leftJustified(2) + ") " + device.leftJustified(18);
    }
};

TEST_F(CardPreviewTest, PortsOfEachCardThreeToALine)
{
    form.groupText = QString();  // nothing chosen: cabinet 0
    Port(0, 1, 0, 0, 0);
    Port(1, 255, 0, 0, 1);
    Port(3, 12, 0, 0, 3);
    Port(2, QVariant(), 0, 0, 2);
    Port(10, 65, 0, 0, 10);
    Port(11, 1, 0, 0, 11);
    Port(40, 255, 0, 1, 0);  // a card whose ports have no device
    Port(41, QVariant(), 0, 1, 1);
    Port(70, 99, 0, 2, 4);   // a device id device_define lacks
    Port(72, 1, 0, 2, 8);    // past the eight ports of the card
    Port(200, 12, 1, 0, 0);  // another cabinet
    Port(96, 1, 0, 3, 0);    // a card no card row names has no ports to list
    SlotGrid({{1, "SLI16"}, {2, "SLI8"}, {3, "TRK8"}, {4, "X"}, {5, "Hidden"}}, {5});

    // Positions 1 and 2, with device 255 and null, take no place among the three of a line. The
    // 21-character name overruns its field and is followed by one blank, hence the extra " ".
    // Position 10 prints under SLI16, while position 8 is past the end of TRK8.
    QStringList expected{"( Cabinet :  )", SlotLine(1, "SLI16"),
                         " " + E(0, "SLT") + E(3, "KEYSET") + E(10, "VERY LONG DEVICE NAME") + " ", " " + E(11, "SLT"),
                         SlotLine(2, "SLI8"), SlotLine(3, "TRK8"), " " + E(4, "99"), SlotLine(4, "X")};
    for (int slot = 5; slot <= 12; ++slot) {
        if (slot != 5)
            expected << SlotLine(slot, QString());
    }
    EXPECT_TEXT(Build(999), expected);
}

TEST_F(CardPreviewTest, RotatedSlotsOfTheFirstCabinetReadTheirTableSlot)
{
    // Cabinet 0 of the three-cabinet kinds lists table slot 8 last and 9-11 as 8-10. In the
    // option slots 9-11 only a MISC card has ports.
    for (int slot = 8; slot <= 11; ++slot)
        Port(100 + slot, 1, 0, slot, slot);
    // The ports above use their slot as position, so the number printed tells which table slot was
    // read. This one, in cabinet 1, shows that slot 8 stays in row 9 there.
    Port(300, 12, 1, 8, 0);
    QMap<int, QString> cards;
    for (int r = 9; r <= 12; ++r)
        cards[r] = QStringLiteral("SLI16");
    SlotGrid(cards, {1, 2, 3, 4, 5, 6, 7, 8});
    // Group "1" is cabinet 0. On kinds 34 and 5 grid row 12 reads table slot 8, and rows 9-11 stay
    // without ports because SLI16 is no MISC card. Kind 30 has no rotation, so row 9 reads slot 8.
    struct Case {
        int kind;
        const char* group;
        QStringList ports;  // the port line under grid rows 9-12
    } cases[] = {
        {34, "1", {{}, {}, {}, " " + E(8, "SLT")}},
        {5, "1", {{}, {}, {}, " " + E(8, "SLT")}},
        {30, "1", {" " + E(8, "SLT"), {}, {}, {}}},
        {34, "2", {" " + E(0, "KEYSET"), {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " cabinet " + c.group);
        gSystemKind = c.kind;
        form.groupText = QString::fromLatin1(c.group);
        QStringList expected{QStringLiteral("( Cabinet : %1 )").arg(c.group)};
        for (int r = 9; r <= 12; ++r) {
            expected << SlotLine(r, QStringLiteral("SLI16"));
            if (!c.ports[r - 9].isEmpty())
                expected << c.ports[r - 9];
        }
        EXPECT_TEXT(Build(999), expected);
    }
}

// A MISC card in an option slot lists the option ports of its cabinet, as the print file
// does, and not the fixed ports table 9991 files under the same slot after them.
TEST_F(CardPreviewTest, AMiscCardListsTheOptionPortsOfItsCabinet)
{
    struct Case {
        int kind;
        int row;  // the MISC card's grid row in cabinet 0
        int fixedPort;
    };
    for (const Case c : {Case{30, 10, 200}, Case{30, 12, 200}, Case{34, 9, 600}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " row " << c.row);
        gSystemKind = std::uint8_t(c.kind);
        form.groupText = QStringLiteral("1");
        // The cases file ports 192-199 anew, so the rows of the case before have to go first.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"9991\"")));
        // None of the three rows maps to table slot 10: rows 10 and 12 of kind 30 are slots 9 and
        // 11, and row 9 of kind 34 is slot 9. The ports must therefore be found by cabinet, not by
        // the card's slot.
        for (int position = 0; position < 8; ++position)
            Port(192 + position, 12, 0, 10, position);
        // The fixed ports have another device and positions 8 and 9, so they would show as two SLT
        // entries after the eighth port.
        Port(c.fixedPort, 1, 0, 10, 8);
        Port(c.fixedPort + 1, 1, 0, 10, 9);
        QList<int> hidden;
        for (int r = 1; r <= 12; ++r) {
            if (r != c.row)
                hidden << r;
        }
        SlotGrid({{c.row, "MISC"}}, hidden);
        EXPECT_TEXT(Build(999), (QStringList{"( Cabinet : 1 )", SlotLine(c.row, "MISC"),
                                             " " + E(0, "KEYSET") + E(1, "KEYSET") + E(2, "KEYSET"),
                                             " " + E(3, "KEYSET") + E(4, "KEYSET") + E(5, "KEYSET"),
                                             " " + E(6, "KEYSET") + E(7, "KEYSET")}));
    }
}

}  // namespace
}  // namespace tlm::test

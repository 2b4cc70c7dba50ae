// The print-file sections of MMC 830-837 and 8301, with the installed captions and item
// texts of the range, compared as exact lines.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Writes records straight into the customer database, has the print-file section of a sheet
// produced from them and compares its lines exactly. SetUp empties the tables involved, so a
// section reflects just the records a test inserts. The records mix proper values with NULL, 255
// and half-filled addresses, because how an unset value prints differs from sheet to sheet: blank,
// zeros or a default text. SectionBody gives the lines under the section's heading, and a test may
// insert more records and call it again.
class Mmc830PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be checked here before the database is touched.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        // Table 724 is cleared too, since 834 looks up a station number in it. Table 999 with the
        // placed cards is not in this list; the test that depends on it clears it itself.
        for (const char* table : {"830", "831", "832", "833", "834", "835", "836", "837", "838", "839", "8301", "724"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    // ASSERT_TRUE needs a function returning void. When a statement fails, this returns to the
    // test, which runs on but is already marked as failed.
    static void Exec(const QString& sql) { ASSERT_TRUE(gCustomerDb.Execute(sql)) << qPrintable(gCustomerDb.LastError()); }
};

TEST_F(Mmc830PrintTest, AddressesPrintThreeLinesAndZerosForAPartAddress)
{
    Exec(QStringLiteral("INSERT INTO \"830\" VALUES (192,168,1,10, 10,NULL,0,2, 1,2,3,4, 5,6,7,8, 1)"));
    EXPECT_TEXT(SectionBody(830), (QStringList{" IP Address 1 : 192.168.1.10", " IP Address 2 : 0.0.0.0",
                                               " IP Address 3 : 1.2.3.4"}));
}

TEST_F(Mmc830PrintTest, LanCardsPrintFiveLinesACardWithAPlace)
{
    // The LAN card (46) in cabinet 1, slot 5; the record of slot 6 has no card placed and the
    // record of slot 256 no place: only the placed card's block is printed.
    Exec(QStringLiteral("DELETE FROM \"999\""));
    // Cabinet and slot are stored from 0 and printed from 1, so the pair 0, 4 becomes CAB1 -
    // SLOT5.
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 46)"));
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_value_a) VALUES (0, 5, 4)"));
    // The second address has just its first octet and prints blank, unlike the zeros of 830. Value
    // B holds 255, which also prints as blank.
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_addr1_octet1, card_addr1_octet2, card_addr1_octet3, "
                        "card_addr1_octet4, card_addr2_octet1, card_value_a, card_value_b, card_value_d, card_option, "
                        "card_version_no) VALUES (0, 4, 10,0,0,1, 9, 3, 255, 7, 1, 12)"));
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no) VALUES (0, 255)"));
    EXPECT_TEXT(SectionBody(831),
                (QStringList{"(CAB1 - SLOT5)",
                             " Addr 1 Oct 1: 10.0.0.1              Addr 2 Oct 1:                       ",
                             " Addr 3      :                       Value A     : 3",
                             " Value B     :                       Value D     : 7",
                             " Option      : Enable                Version     : V12"}));
}

TEST_F(Mmc830PrintTest, TablesCountFromOneAndEndWithABlankLine)
{
    // Stored table 4 prints as 5, and the record numbered 255 is left out. NULL and 255 both come
    // out as an empty field, which is still filled to 15 characters.
    Exec(QStringLiteral("INSERT INTO \"832\" VALUES (4, 0, 'Web', 1, 255, NULL, 3, NULL, 255, 1), "
                        "(255, 0, 'Gone', 1, 1, NULL, 1, 1, 1, 1)"));
    const QString b15(15, QLatin1Char(' '));
    EXPECT_TEXT(SectionBody(832),
                (QStringList{"(Table : 5)", " Name 1     : Web            Value 1    : 1              ",
                             " Value 2    : " + b15 + "Name 2     : " + b15,
                             " Value 3    : 3              Value 4    : " + b15,
                             " Value 5    : " + b15 + "Choice     : On             ", " "}));
}

TEST_F(Mmc830PrintTest, EntriesPrintThreeALineForEveryTableOfTheKind)
{
    // The entries are inserted in the order 3, 0, 1 to show that they print sorted by number.
    // Entry 1 lacks an octet and keeps its place blank, while entry 255 is left out. Unlike in
    // 832, the table number prints as stored.
    Exec(QStringLiteral("INSERT INTO \"833\" VALUES (2, 3, 10,1,20,254), (2, 0, 10,0,0,1), (2, 1, 10,0,0,NULL), "
                        "(2, 255, 1,1,1,1), (40, 0, 1,2,3,4)"));
    const QString full = " ( 0) 10.0.0.1           ( 1)                    ( 3) 10.1.20.254        ";
    struct Case {
        int kind;
        QStringList lines;
    };
    // Table 40 prints for kind 35 but lies beyond the tables of kind 5. The line with a single
    // blank follows a table whose last line is full with three entries; table 40, with one entry,
    // has none.
    const Case cases[] = {
        {35, {"(Table : 2)", full, " ", "(Table : 40)", " ( 0) 1.2.3.4            "}},
        {5, {"(Table : 2)", full, " "}},
    };
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_TEXT(SectionBody(833), c.lines) << c.kind;
    }
    // A fourth entry starts a second line, which is not full, so the blank line goes away. The
    // kind is still 5 from the last case, which keeps table 40 out.
    Exec(QStringLiteral("INSERT INTO \"833\" VALUES (2, 4, 8,8,8,8)"));
    EXPECT_TEXT(SectionBody(833), (QStringList{"(Table : 2)", full, " ( 4) 8.8.8.8            "}));
}

TEST_F(Mmc830PrintTest, SettingsPrintElevenLinesWithTheTenantOneStation)
{
    // The station port 904 in the 834 record is looked up here and prints as the first tenant's
    // number, 201, not as 301.
    Exec(QStringLiteral("INSERT INTO \"724\" (port_no, tenant1_no, tenant2_no) VALUES (904, '201', '301')"));
    // Unset choices still print a text: the NULL in setting_1 gives No and the 255 in setting_3
    // gives On. A timer without a value, such as Timer 4, stays blank.
    Exec(QStringLiteral("INSERT INTO \"834\" (setting_0, setting_1, setting_2, setting_3, addr_octet1, addr_octet2, "
                        "addr_octet3, addr_octet4, setting_14, setting_18, setting_20, setting_22, station_port) "
                        "VALUES (1, NULL, 'ab', 255, 10, 1, 2, 3, 250, 1, 90, 1, 904)"));
    const QStringList lines = SectionBody(834);
    ASSERT_EQ(lines.size(), 11) << Str(lines);
    EXPECT_TEXT(lines[0], QStringLiteral("System Mode    : Enable             Port Type      : No                 "));
    EXPECT_TEXT(lines[1], QStringLiteral("Area Code      : ab                 Link Mode      : On                 "));
    EXPECT_TEXT(lines[5], QStringLiteral("Gateway IP     : 10.1.2.3           Timer 1        : 250"));
    EXPECT_TEXT(lines[7], QStringLiteral("Timer 4        :                    Protocol       : On                 "));
    EXPECT_TEXT(lines[9], QStringLiteral("Monitor        : Off                Register       : On                 "));
    EXPECT_TEXT(lines[10], QStringLiteral("Service        : Off                Manager        : 201                "));
}

TEST_F(Mmc830PrintTest, OptionsPrintSeventeenLines)
{
    // An unset choice prints its default text, so the NULL in opt_0 gives Auto, while an unset
    // number prints blank whether it holds NULL or 255.
    Exec(QStringLiteral("INSERT INTO \"835\" (opt_0, opt_1, opt_5, opt_6, opt_10, opt_18) VALUES (NULL, 1, 7, NULL, 255, 5)"));
    const QStringList lines = SectionBody(835);
    ASSERT_EQ(lines.size(), 17) << Str(lines);
    EXPECT_TEXT(lines[0], QStringLiteral("Operation Mode         : Auto"));
    EXPECT_TEXT(lines[1], QStringLiteral("Option 1               : Enable"));
    EXPECT_TEXT(lines[5], QStringLiteral("Number 1               : 7"));
    EXPECT_TEXT(lines[6], QStringLiteral("Number 2               : "));
    EXPECT_TEXT(lines[9], QStringLiteral("Number 5               : "));  // index 10 follows 8: 9 is left out
}

TEST_F(Mmc830PrintTest, CardSettingsPrintSortedCardsAndSkipAnUnplacedOne)
{
    // The card of cabinet 1 is inserted first but must print second, and the record with slot 255
    // not at all. A NULL octet blanks the whole address, a NULL option prints Disable, and the
    // blanks around the host name are trimmed.
    Exec(QStringLiteral("INSERT INTO \"836\" (cabinet_no, slot_no, card_opt_2, addr1_octet1, addr1_octet2, addr1_octet3, "
                        "addr1_octet4, card_text_8) VALUES (1, 2, 1, 10,0,NULL,5, ' host '), (0, 7, NULL, 1,2,3,4, NULL), "
                        "(0, 255, 1, 1,1,1,1, 'x')"));
    EXPECT_TEXT(SectionBody(836),
                (QStringList{"(CAB1 - SLOT8)", " IP Mode    : Disable", " Addr Mode  : Static", " IP Address : 1.2.3.4",
                             " Host Name  : ", " Domain     : ", " User Name  : ", " Option 5   : Disable",
                             " Option 6   : Disable", "(CAB2 - SLOT3)", " IP Mode    : Enable", " Addr Mode  : Static",
                             " IP Address : ", " Host Name  : host", " Domain     : ", " User Name  : ",
                             " Option 5   : Disable", " Option 6   : Disable"}));
}

TEST_F(Mmc830PrintTest, SipOptionsPrintTheItemZeroAndServerLines)
{
    // Ports and timers are split into a high and a low byte: 156 * 256 + 64 = 40000. If one byte
    // is NULL it counts as 0, so NULL and 7 give 7, and 4 with no low byte gives 1024; with both
    // unset the line is blank. A 255 is an ordinary byte here, hence 65280. The domain text skips
    // its NULL byte and reads AB.
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_19, data_20, data_21, data_22, data_38, data_39, data_40, "
                        "data_41, data_44, data_54, data_58, data_59) VALUES (0, 2, 65, NULL, 66, 156, 64, NULL, 7, 4, 255, "
                        "3, NULL)"));
    // The label, with its leading blank, is filled to 26 characters so that the colons line up.
    const auto line = [](const QString& label, const QString& value) {
        return FillTo(QStringLiteral(" ") + label, 26) + QStringLiteral(": ") + value;
    };
    const QStringList item0 = {line("Auth Type", "Digest"), line("Proxy Domain", "AB"), line("SIP Port", "40000"),
                               line("RTP Port", "7"), line("Register Time", ""), line("Session Time", ""),
                               line("Retry Count", ""), line("Timer T1", "1024"), line("Timer T2", ""),
                               line("Timer T4", ""), line("Timer B", ""), line("Media Port", "65280"),
                               line("Max Sessions", "4"), line("DTMF Type", "RFC2833")};
    EXPECT_TEXT(SectionBody(837), item0);
    // The server settings sit in a second record, item 2, and add their two lines after the
    // fourteen of item 0. An unset Server Use prints Off.
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_2, data_4, data_5, data_6, data_7) VALUES (2, 255, 192,168,0,10)"));
    EXPECT_TEXT(SectionBody(837), (item0 + QStringList{line("Server Use", "Off"), line("Server IP", "192.168.0.10")}));
    // The server record is still there, but without the item 0 record the section has no lines at
    // all.
    Exec(QStringLiteral("DELETE FROM \"837\" WHERE item = 0"));
    EXPECT_TEXT(SectionBody(837), QStringList());
}

TEST_F(Mmc830PrintTest, ListsWithoutASectionAndTheVoiceAddresses)
{
    // Both tables get a record, so the bare headings below show that these sheets print no data,
    // not that there was none to print.
    Exec(QStringLiteral("INSERT INTO \"838\" VALUES (0, 0, 1,2,3,4)"));
    Exec(QStringLiteral("INSERT INTO \"839\" VALUES (0, 0, 'a', 'b', 1, 0, 0)"));
    EXPECT_TEXT(Section(838), (QStringList{"[ MMC 838 ]", "", "", ""}));
    EXPECT_TEXT(Section(839), (QStringList{"[ MMC 839 ]", "", "", ""}));

    // The test's own wording, in place of the installed captions and items of 8301.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 8301")));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 8301")));
    Captions(8301, {{2, "Address A"}, {3, "Address B"}, {4, "Address C"}, {5, "Codec"}, {6, "Address D"}});
    Items(8301, {{0, "G711"}, {1, "G729"}});
    // The second address has one octet and the third none, and both print blank. The code 255
    // matches neither item and falls back to the text of item 0, G711.
    Exec(QStringLiteral("INSERT INTO \"8301\" (addr1_1, addr1_2, addr1_3, addr1_4, addr2_1, row4_code, addr4_1, addr4_2, "
                        "addr4_3, addr4_4) "
                        "VALUES (10,0,0,1, 5, 255, 1,1,1,1)"));
    EXPECT_TEXT(SectionBody(8301), (QStringList{" Address A    : 10.0.0.1", " Address B    : ", " Address C    : ",
                                                " Codec        : G711", " Address D    : 1.1.1.1"}));
}

TEST_F(Mmc830PrintTest, VoiceAddressesLineUpWithTheInstalledCaptions)
{
    // This runs with the installed captions, which the test above replaces with its own wording.
    Exec(QStringLiteral("INSERT INTO \"8301\" (addr1_1, addr1_2, addr1_3, addr1_4, row4_code) VALUES (10,0,0,1, 0)"));
    const QStringList lines = SectionBody(8301);
    ASSERT_EQ(lines.size(), 5);
    // A leading blank and a caption filled to 13 characters put the colon at index 14; a longer
    // installed caption would push it out of line and fail here.
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf(QStringLiteral(": ")), 14) << qPrintable(line);
}

}  // namespace
}  // namespace tlm::test

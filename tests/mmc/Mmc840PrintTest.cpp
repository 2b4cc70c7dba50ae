// The print-file lines of the wireless sheets (840-849, 8480), compared as exact text, on
// the installed captions and item texts. Kind 34 (handsets from port 720), data version 305.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"
#include "sheet/SheetCells.h"

#include <QHash>

namespace tlm::test {
namespace {

// Prints the section of a sheet to text and compares it line by line with text built from the
// installed captions and items. SetUp empties the tables after the base fixture has prepared the
// database and adds three ports, so what prints comes from the records each test inserts. The
// small helpers rebuild the padding of a printed line. Since the data version decides both number
// format and captions, a test must set it before building its expected lines.
class Mmc840PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the statements below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        // With this kind handset offsets count from port 720, so the stored code 5 in the address
        // test leads to port 725 and its number 3725.
        gSystemKind = 34;
        // Table 845 is not in this list; the test that prints it empties it itself.
        for (const char* table : {"724", "840", "841", "844", "846", "847", "848", "849", "8480"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // Port 901 has a tenant-1 number; 902 only a tenant-2 number; 903 no row at all.
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (901, 1, '201', NULL), (902, 1, NULL, '3902'), "
                            "(725, 69, '3725', NULL)"));
    }

    static void Exec(const QString& sql) { ExecCustomer(sql); }

    static QString M(int mmc, int id) { return InstalledCaption(mmc, id); }

    // The caption of the 841 sheet row of printed value N: text N before 2.06, later the
    // two caption cells of the row that shows the value.
    static QString OptionCaption(int n)
    {
        if (gDbVersion < 206)
            return M(841, n);
        // Printed value n maps to a sheet row r, whose two captions are texts 2r + 1 and 2r + 2.
        // Value 12 stands in row 21 and so takes texts 43 and 44. A number not listed here falls
        // back to row 0 and would give the heading captions.
        const QHash<int, int> rowOf{{2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},   {12, 21},
                                    {13, 27}, {14, 35}, {15, 28}, {16, 34}, {17, 41}, {18, 42}};
        const int r = rowOf.value(n);
        return M(841, 2 * r + 1) + QLatin1Char(' ') + M(841, 2 * r + 2);
    }
    static QString I(int mmc, int id) { return InstalledItem(mmc, id); }

    // A label/value pair: the label filled to width, ": ", the value filled to 20.
    static QString Pair(int mmc, int id, int width, const QString& value)
    {
        // The separator comes on top of the width, so a pair of width 12 takes 12 + 2 + 20 = 34
        // characters when its texts fit.
        return FillTo(M(mmc, id), width) + QStringLiteral(": ") + FillTo(value, 20);
    }
};

TEST_F(Mmc840PrintTest, PortsPrintUnderTheirTenantOneNumberOnly)
{
    // 903 and 902 have data too, so their absence from the output is due to the missing tenant-1
    // number. In the record of 901 the Null octet blanks the address, while the Null MAC byte
    // prints as FF between C9 and 0B.
    Exec(QStringLiteral("INSERT INTO \"840\" (port_no, ip_1, ip_2, ip_3, ip_4, mac_1, mac_2, mac_3, mac_4, mac_5, mac_6, "
                        "text16, text8, option_13, option_14, option_15) VALUES "
                        "(903, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 'x', 'y', 1, 1, 1), "
                        "(902, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 'x', 'y', 1, 1, 1), "
                        "(901, 10, 0, NULL, 1, 0, 160, 201, NULL, 11, 30, ' Desk ', NULL, 255, NULL, 255)"));
    // As wide as "( 201) ", so the settings line up under the end of the number.
    const QString indent(7, QLatin1Char(' '));
    EXPECT_TEXT(SectionBody(840),
                (QStringList{"( 201) ",
                             indent + Pair(840, 2, 12, "") + Pair(840, 3, 12, "00A0C9FF0B1E"),
                             indent + Pair(840, 4, 12, "Desk") + Pair(840, 5, 12, ""),
                             indent + Pair(840, 6, 12, I(840, 0)) + Pair(840, 7, 12, I(840, 10)),
                             indent + Pair(840, 8, 12, I(840, 21))}));
}

TEST_F(Mmc840PrintTest, PhonesPrintTheirElevenSettings)
{
    // Values are given in column order, so a change to the table's columns shifts them. The stored
    // 0 in the fourth column prints as 0, although the sheet shows 1 for it. 'hint' and 4660 are
    // stored but belong to no printed setting, and four bytes of 255 print unsigned as 4294967295.
    Exec(QStringLiteral("INSERT INTO \"846\" VALUES (901, 1, NULL, 0, 255, 1, 7, 192, 168, 0, 10, 0, 160, 201, 91, 126, "
                        "63, 'ann', NULL, 'hint', 255, 255, 255, 255, 1, 4660)"));
    Exec(QStringLiteral("INSERT INTO \"846\" (port_no, value_20, option_24) VALUES (902, 1, 0)"));
    const QString indent(7, QLatin1Char(' '));
    EXPECT_TEXT(SectionBody(846),
                (QStringList{"( 201) ",
                             indent + Pair(846, 2, 11, I(846, 1)) + Pair(846, 3, 11, I(846, 10)),
                             indent + Pair(846, 4, 11, "0") + Pair(846, 5, 11, ""),
                             indent + Pair(846, 7, 11, "7") + Pair(846, 8, 11, "192.168.0.10"),
                             indent + Pair(846, 9, 11, "00A0C95B7E3F") + Pair(846, 10, 11, "ann"),
                             indent + Pair(846, 11, 11, "") + Pair(846, 13, 11, "4294967295"),
                             indent + Pair(846, 14, 11, I(846, 21))}));
    Exec(QStringLiteral("UPDATE \"846\" SET option_24 = NULL WHERE port_no = 901"));
    EXPECT_EQ(SectionBody(846).last(), indent + Pair(846, 14, 11, GetLangText(10000)));
    // A byte of the number beyond a byte counts as an unset one, as on the sheet.
    Exec(QStringLiteral("UPDATE \"846\" SET value_20 = 7775, value_21 = -1, value_22 = 1, value_23 = 2 "
                        "WHERE port_no = 901"));
    // Index 5 is the sixth line, which pairs settings 11 and 13. The section is printed anew after
    // each UPDATE.
    EXPECT_EQ(SectionBody(846).at(5), indent + Pair(846, 11, 11, "") + Pair(846, 13, 11, "258"));
}

TEST_F(Mmc840PrintTest, OptionsPrintTwelveLinesInEitherLayout)
{
    // One record serves both layouts: 105 prints V1.05 when read as decimal and V0.69 as hex 0x69,
    // and 123 gives V1.23 or V0.7B. Both -32768 and Null print blank.
    Exec(QStringLiteral("INSERT INTO \"841\" (version_1, version_2, version_3, version_4, version_5, ip_1, ip_2, ip_3, "
                        "ip_4, option_14, option_15, digit_code_1, digit_code_2, option_18, option_19) VALUES "
                        "(105, 123, -32768, NULL, 21, 10, 0, 0, 1, NULL, 255, ' 6583 ', NULL, NULL, 1)"));
    const auto line = [](int id, const QString& value) {
        // OptionCaption reads the data version at the moment of the call, so this must run only
        // after the loop has set it. The value is not padded.
        return FillTo(QStringLiteral(" ") + OptionCaption(id), 26) + QStringLiteral(": ") + value;
    };
    struct Case {
        int version;
        QStringList versions;
        QString option18;
        QString option19;
    };
    // Null and 1 print different items at 205 but the same item 51 at 305.
    const Case a{205, {"V1.05", "V1.23", "", "", "V0.21"}, I(841, 0), I(841, 1)};
    const Case b{305, {"V0.69", "V0.7B", "", "", "V0.15"}, I(841, 51), I(841, 51)};
    for (const Case& c : {a, b}) {
        gDbVersion = std::int16_t(c.version);
        QStringList expected;
        for (int k = 0; k < 5; ++k)
            expected << line(k + 2, c.versions.at(k));
        expected << line(12, "10.0.0.1") << line(13, I(841, 11)) << line(14, "") << line(15, "6583") << line(16, "")
                 << line(17, c.option18) << line(18, c.option19);
        EXPECT_TEXT(SectionBody(841), expected) << c.version;
    }
}

TEST_F(Mmc840PrintTest, OptionVersionsStoredNegativePrintTheDigitsTheSheetShows)
{
    gDbVersion = 305;
    // The stored 16 bits are read as unsigned hex: -28672 is 0x9000 and prints V90.00, and -1 is
    // 0xFFFF. Only -32768 stands for unset.
    Exec(QStringLiteral("INSERT INTO \"841\" (version_1, version_2, version_3) VALUES (-28672, -1, 416)"));
    const QStringList body = SectionBody(841);
    ASSERT_GE(body.size(), 3);
    const QStringList shown{"V90.00", "VFF.FF", "V1.A0"};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(body.at(k), FillTo(QStringLiteral(" ") + OptionCaption(k + 2), 26) + QStringLiteral(": ") + shown.at(k));
}

TEST_F(Mmc840PrintTest, AddressListPadsTheKindAndSkipsUnnumberedEntries)
{
    // Inserted out of order to show that the lines come out by entry. Entry 255 is skipped, entry
    // 0 prints as 1 with an unset kind, and entry 2 keeps its line although the Null octet blanks
    // its address.
    Exec(QStringLiteral("INSERT INTO \"848\" VALUES (2, 1, 10, 1, 2, NULL), (255, 1, 1, 1, 1, 1), (0, 255, 10, 0, 0, 1)"));
    EXPECT_TEXT(SectionBody(848),
                (QStringList{"(  1) " + M(848, 1) + ": " + FillTo(I(848, 0), 7) + M(848, 2) + ": 10.0.0.1",
                             "(  3) " + M(848, 1) + ": " + FillTo(I(848, 1), 7) + M(848, 2) + ": "}));
}

TEST_F(Mmc840PrintTest, AddressPagesStandTwoAndThreeToALine)
{
    // Index 255 is left out. The other three give two entries on the first line and one on the
    // second, and a code of 255 or Null prints as no handset.
    Exec(QStringLiteral("INSERT INTO \"8480\" (item, \"index\", entry_code, octet_1, octet_2, octet_3, octet_4) VALUES "
                        "(0, 0, 255, 10, 0, 0, 1), (0, 255, 5, 1, 1, 1, 1), (0, 1, 5, NULL, 1, 1, 1), "
                        "(0, 2, NULL, 10, 0, 0, 3)"));
    const auto ip = [](int n, const QString& handset, const QString& address) {
        return "(  " + QString::number(n) + ") " + M(8480, 1) + ": " + FillTo(handset, 5) + FillTo(address, 20);
    };
    const QString none = I(8480, 0);
    const QString noData = GetLangText(2247);
    // The MAC page has no records, so its heading and the no-data text share one line. The empty
    // line between the pages stays in either case.
    EXPECT_TEXT(SectionBody(8480),
                (QStringList{"( " + M(8480, 2) + " )", ip(1, none, "10.0.0.1") + ip(2, "3725", ""),
                             ip(3, none, "10.0.0.3"), "", "( " + M(8480, 3) + " )" + noData}));

    Exec(QStringLiteral("DELETE FROM \"8480\""));
    // Now the other page is the empty one. Four entries fill a line of three and start a second,
    // and 255 and Null bytes both print as FF.
    Exec(QStringLiteral("INSERT INTO \"8480\" (item, \"index\", octet_1, octet_2, octet_3, octet_4, octet_5, octet_6) "
                        "VALUES (1, 0, 0, 160, 201, 255, 11, 30), (1, 1, NULL, 1, 2, 3, 4, 5), (1, 2, 1, 1, 1, 1, 1, 1), "
                        "(1, 3, 2, 2, 2, 2, 2, 2)"));
    const auto mac = [](int n, const QString& digits) { return "(  " + QString::number(n) + ") " + FillTo(digits, 20); };
    EXPECT_TEXT(SectionBody(8480),
                (QStringList{"( " + M(8480, 2) + " )" + noData, "", "( " + M(8480, 3) + " )",
                             mac(1, "00A0C9FF0B1E") + mac(2, "FF0102030405") + mac(3, "010101010101"),
                             mac(4, "020202020202")}));
}

TEST_F(Mmc840PrintTest, SheetsWithoutASectionPrintOnlyTheFrame)
{
    // The three tables get a record first, so that a bare frame cannot be put down to empty
    // tables.
    Exec(QStringLiteral("INSERT INTO \"844\" VALUES (720, 1)"));
    Exec(QStringLiteral("INSERT INTO \"847\" (group_index) VALUES (0)"));
    Exec(QStringLiteral("INSERT INTO \"849\" VALUES (0, 0, 1)"));
    for (int mmc : {844, 847, 849})
        EXPECT_EQ(Section(mmc), (QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc), "", "", ""})) << mmc;
}

// The interface card and base stations of a 2.xx file.
TEST_F(Mmc840PrintTest, StationsPrintEveryBaseStationHeading)
{
    ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/old.tlm"), false));
    // The shared fixture works at version 305, so the version has to be lowered to match the old
    // file before anything prints.
    gDbVersion = 205;
    // The 2.00 template holds the factory-default interface card and base stations 1-8; this
    // file keeps a card and one station of its own and lacks the others.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT group_concat(wbs_no) FROM (SELECT wbs_no FROM \"845\" ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("0,1,2,3,4,5,6,7,8"));
    Exec(QStringLiteral("DELETE FROM \"845\""));
    QVariantList card{0, QVariant()};
    for (int p = 2; p <= 55; ++p)
        card << 32;
    card[2] = 65;  // "A" then blanks
    card[3] = QVariant();
    for (int p = 30; p <= 33; ++p)
        card[p] = 10;
    card[52] = QVariant();
    // Fields 48 to 51 choose the items of rows 9 to 12 as 20 plus the value: 5 gives item 25 and
    // the filler 32 gives item 52. Both 255 and Null fall back to item 20.
    card[48] = 5;
    card[49] = 255;
    card[50] = QVariant();
    Insert(gCustomerDb, QStringLiteral("845"), card);
    // Positions 2 to 13 are three addresses, the last blank because its final octet is Null.
    // Positions 14 to 19 are the MAC, where Null prints as FF.
    QVariantList station{1, QVariant(), 192, 168, 0, 10, 0, 0, 0, 0, 255, 255, 255, QVariant(), 0, 160, QVariant(), 255, 0, 1};
    for (int p = 20; p <= 55; ++p)
        station << 32;
    // The letter W; the 19 filler bytes after it print as blanks, so the text keeps its full 20
    // characters.
    station[20] = 87;
    station[40] = 15;
    Insert(gCustomerDb, QStringLiteral("845"), station);
    const auto line = [](int mmc, int r, const QString& value) {
        return FillTo(QStringLiteral(" ") + M(mmc, r + 1), 23) + QStringLiteral(": ") + value;
    };
    QStringList expected{"( DUZ ) ",
                         line(8450, 1, "A    "),
                         line(8450, 2, "     "),
                         line(8450, 5, "10.10.10.10"),
                         line(8450, 6, "32.32.32.32"),
                         line(8450, 7, ""),
                         line(8450, 9, I(8450, 25)),
                         line(8450, 10, I(8450, 20)),
                         line(8450, 11, I(8450, 20)),
                         line(8450, 12, I(8450, 52)),
                         "( WBS1 ) ",
                         line(8451, 1, "192.168.0.10"),
                         line(8451, 2, "0.0.0.0"),
                         line(8451, 3, ""),
                         line(8451, 4, "00A0FFFF0001"),
                         line(8451, 5, "W" + Blanks(19)),
                         line(8451, 6, "15")};
    // Stations 2 to 8 have no record, yet each still gets its heading, with the no-data text on
    // the same line.
    for (int n = 2; n <= 8; ++n)
        expected << QStringLiteral("( WBS%1 ) ").arg(n) + GetLangText(2247);
    EXPECT_TEXT(SectionBody(845), expected);
}

}  // namespace
}  // namespace tlm::test

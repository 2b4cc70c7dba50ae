// The print file of MMC 722-729 and 7261: sections written from small customer tables and
// reference rows of the test's own, compared line by line with the expected bytes.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Writes sections of the print file from rows the tests insert and compares them line by line.
// Customer data goes into gCustomerDb and the names, captions and ranges into gSheetInfoDb;
// Section then returns the lines written for one table. SetUp clears the reference rows and fixes
// gSystemKind, which selects the rows that apply, so a test sees just what it inserted. Tables
// other than 724 are made by MakeTable before they are filled.
class PrintFile720Test : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Set again for each test, as some switch to 17 in their body. Under 30 the tests expect
        // port_info rows of syskind 7 and card_define rows of syskind 1 to be used.
        gSystemKind = 30;
        // Item names of 7223 go too, because the key pages 722 and 723 both take their feature
        // names from there.
        for (const char* sql : {"DELETE FROM item_info WHERE mmc_no IN (724, 7223)",
                                "DELETE FROM device_define", "DELETE FROM port_info",
                                "DELETE FROM card_define",
                                "DELETE FROM mmc_text WHERE mmc_no BETWEEN 720 AND 7261",
                                "DELETE FROM item_english WHERE mmc_no BETWEEN 720 AND 7261"})
            ASSERT_TRUE(gSheetInfoDb.Execute(QString::fromLatin1(sql))) << qPrintable(gSheetInfoDb.LastError());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }

    // A customer table made afresh with the given columns (all untyped but the texts).
    static void MakeTable(const QString& table, const QStringList& columns)
    {
        // Names are quoted because tables are called by number and a column may be named "index".
        // The columns get no type, so a stored value keeps the kind it was inserted with: 1.0
        // stays a real and "1" a text, which later tests depend on.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + Database::QuoteIdentifier(table)));
        QStringList quoted;
        for (const QString& c : columns)
            quoted << Database::QuoteIdentifier(c);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE %1 (%2)")
                                            .arg(Database::QuoteIdentifier(table), quoted.join(QLatin1Char(',')))))
            << qPrintable(gCustomerDb.LastError());
    }

    static void ItemInfo(int mmc, int id, const QString& name, bool applies = true)
    {
        // With applies false the row exists but is marked kNone, so a test can tell a name that
        // doesn't apply from one that is absent.
        Insert(gSheetInfoDb, QStringLiteral("item_info"),
               {mmc, id, name, applies ? kAll : kNone, kAll, QString(), kVersions});
    }
};

TEST_F(PrintFile720Test, EmptyTableWritesNoDataUnderTheTitle)
{
    EXPECT_TEXT(Section(724), (QStringList{"[ MMC 724 ]", "No corresponding data.", "", ""}));
}

TEST_F(PrintFile720Test, NumberingPlanByGroupWithWholeLinesForWideNames)
{
    const QString cols = QStringLiteral("syskind, cabinet, slot, type, start, \"end\", spare_6, system, country, \"Version\"");
    Insert(gSheetInfoDb, "port_info", {7, 200, 255, 1, 0, 3, QVariant(), "CABINET-1", kAll, kVersions}, cols);
    // Inserted before TRUNK but printed after it: the groups don't come in insertion order.
    // Cabinet 202 and start 750 are both above TRUNK's 201 and 100.
    Insert(gSheetInfoDb, "port_info", {7, 202, 255, 104, 750, 751, QVariant(), "RESERVED", kAll, kVersions}, cols);
    // Not applicable to the data: printed all the same.
    Insert(gSheetInfoDb, "port_info", {7, 201, 255, 2, 100, 101, QVariant(), "TRUNK", kNone, kVersions}, cols);
    // Another syskind: although its range is the same as CABINET-1's, this group must not appear.
    Insert(gSheetInfoDb, "port_info", {3, 200, 255, 1, 0, 3, QVariant(), "OTHER FAMILY", kAll, kVersions}, cols);
    const QString devCols = QStringLiteral("device_id, device_name, country, \"System\", \"Version\"");
    Insert(gSheetInfoDb, "device_define", {1, "SLT", kAll, kAll, kVersions}, devCols);
    Insert(gSheetInfoDb, "device_define", {7, "VERY LONG DEVICE NAME X", kAll, kAll, kVersions}, devCols);
    // A reserved port is named from item_info by its number less 742, so port 750 reads item 8.
    // The name is used although it is marked as not applying.
    ItemInfo(724, 750 - 742, "Paging", false);
    Insert(gCustomerDb, "724", {0, 1, " 201 ", QVariant()});
    // Ports 1 and 2 are left out, one with device 255 and one with Null, even though both have
    // numbers. Port 3 stays: its blank tenant 1 number prints as None.
    Insert(gCustomerDb, "724", {1, 255, "202", "302"});
    Insert(gCustomerDb, "724", {2, QVariant(), "203", QVariant()});
    Insert(gCustomerDb, "724", {3, 7, "  ", "3001"});
    Insert(gCustomerDb, "724", {750, 104, QVariant(), QVariant()});

    EXPECT_TEXT(Section(724),
              (QStringList{"[ MMC 724 ]",
                           "(CABINET-1)",
                           " (0   )SLT              Tenant1 : 201       Tenant2 : None",
                           " (3   )VERY LONG DEVICE NAME X Tenant1 : None      Tenant2 : 3001",
                           "(TRUNK)No corresponding data.",
                           "(RESERVED)",
                           " (750 )Paging           Tenant1 : None      Tenant2 : None",
                           "", "", ""}));
}

// Sets up the key tables and the feature names they share. The two tables hold their last columns
// in opposite order: 722 has the code before the argument, 723 the argument before the code, so
// rows can't be copied from one to the other.
class KeyPrintTest : public PrintFile720Test {
protected:
    void SetUp() override
    {
        PrintFile720Test::SetUp();
        if (HasFatalFailure())
            return;
        MakeTable("722", {"port_no", "key_no", "feature_code", "feature_arg"});
        MakeTable("723", {"keyset", "key_no", "feature_arg", "feature_code"});
        // Code 1 has three names: the last one that applies, "SpeedLast", is the one printed, and
        // "NotHere" after it is passed over.
        ItemInfo(7223, 1, "Speed");
        ItemInfo(7223, 1, "SpeedLast");
        ItemInfo(7223, 1, "NotHere", false);
        ItemInfo(7223, 2, "Page");
        ItemInfo(7223, 3, "Hidden", false);
        ItemInfo(7223, 4, "VeryLongFeatureName");
        // Keyset types are items 320 plus the keyset number, so rows with keyset 0 print under
        // KS-A and those with 1 under KS-B.
        ItemInfo(7223, 320, "KS-A");
        ItemInfo(7223, 321, "KS-B");
        ItemInfo(7223, 322, "KS-C", false);
    }
};

TEST_F(KeyPrintTest, StationKeysThreeToALine)
{
    Insert(gCustomerDb, "724", {5, 1, "201", QVariant()});
    Insert(gCustomerDb, "724", {6, 1, QVariant(), "600"});  // no tenant 1 number: left out
    Insert(gCustomerDb, "724", {8, 1, "2020", QVariant()});
    Insert(gCustomerDb, "724", {9, 255, "209", QVariant()});  // no device: left out
    // Port 5: keys 1, 3, 4, 9, 10 printed; key 2 has no feature.
    Insert(gCustomerDb, "722", {5, 9, 2, QVariant()});
    Insert(gCustomerDb, "722", {5, 0, 1, 7});
    // Feature 255 leaves the key out, while an argument of -32768 or Null leaves just the argument
    // blank. Feature 3, whose name doesn't apply, prints a blank name with its argument 12.
    Insert(gCustomerDb, "722", {5, 1, 255, 4});
    Insert(gCustomerDb, "722", {5, 2, 2, -32768});
    Insert(gCustomerDb, "722", {5, 3, 3, 12});
    Insert(gCustomerDb, "722", {5, 8, 4, 5});
    Insert(gCustomerDb, "722", {6, 0, 1, 1});
    Insert(gCustomerDb, "722", {7, 0, 1, 1});  // a port the plan doesn't hold
    Insert(gCustomerDb, "722", {9, 0, 1, 1});
    // Three keys fill the line exactly. The next line's leading blank is written at once, which is
    // why a line of one blank follows in the expected text.
    Insert(gCustomerDb, "722", {8, 0, 2, 1});
    Insert(gCustomerDb, "722", {8, 1, 2, 2});
    Insert(gCustomerDb, "722", {8, 2, 2, 3});

    const QString tail = Blanks(5);
    EXPECT_TEXT(Section(722),
              (QStringList{"[ MMC 722 ]",
                           "( 201) ",
                           " 01(SpeedLast  7      )" + tail + "03(Page              )" + tail
                               + "04(           12     )" + tail,
                           // A name wider than its field is written whole.
                           " 09(VeryLongFeatureName 5      )" + tail + "10(Page              )" + tail,
                           "(2020) ",
                           " 01(Page       1      )" + tail + "02(Page       2      )" + tail
                               + "03(Page       3      )" + tail,
                           " ",
                           "", "", ""}));
}

// Table 724 is read once for the sections of a print file while the file is unchanged: an
// edit made between two sections, through the program's connection or another, is printed.
TEST_F(KeyPrintTest, StationLinesFollowEditsOf724MadeBetweenSections)
{
    Insert(gCustomerDb, "724", {5, 1, "201", QVariant()});
    Insert(gCustomerDb, "724", {8, 1, "208", QVariant()});
    Insert(gCustomerDb, "722", {5, 0, 2, QVariant()});
    Insert(gCustomerDb, "722", {8, 0, 2, QVariant()});
    const QString page = QStringLiteral(" 01(Page              )") + Blanks(5);
    const QStringList both{"[ MMC 722 ]", "( 201) ", page, "( 208) ", page, "", "", ""};
    EXPECT_TEXT(Section(722), both);
    // The second call repeats the first with nothing changed, so reading from the kept copy must
    // give the same lines.
    EXPECT_TEXT(Section(722), both);

    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '301' WHERE port_no = 5")));
    EXPECT_TEXT(Section(722), (QStringList{"[ MMC 722 ]", "( 301) ", page, "( 208) ", page, "", "", ""}));

    // A second connection changes the file without gCustomerDb executing anything. Device 255
    // takes station 208 out, so an outdated copy of 724 would still show it.
    Database other;
    ASSERT_TRUE(other.Open(gCustomerDb.Path()));
    ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE \"724\" SET device = 255 WHERE port_no = 8")));
    other.Close();
    EXPECT_TEXT(Section(722), (QStringList{"[ MMC 722 ]", "( 301) ", page, "", "", ""}));
}

TEST_F(KeyPrintTest, KeysetTypesWithTheirOwnArgumentWidth)
{
    // The order is keyset, key, argument, feature: this prints Page with argument 3 as key 1. The
    // argument has 5 columns here against 7 on page 722.
    Insert(gCustomerDb, "723", {0, 0, 3, 2});
    Insert(gCustomerDb, "723", {0, 1, -32768, 255});
    Insert(gCustomerDb, "723", {2, 0, 3, 2});  // keyset type that doesn't apply

    EXPECT_TEXT(Section(723), (QStringList{"[ MMC 723 ]", "(KS-A) ", " 01(Page       3    )" + Blanks(5),
                                         "(KS-B) No corresponding data.", "", "", ""}));
}

// The keys of a keyset are the rows "keyset = k" finds, in key order whatever their table
// order; an argument is decoded by its feature: the same stored argument shows a station's
// number under a station feature and itself under a numbered one, on one page.
TEST_F(KeyPrintTest, KeysetKeysInKeyOrderWithEachArgumentDecodedByItsFeature)
{
    // Feature 17 reads its argument as a port: 5 becomes 201, the tenant 1 number of port 5. Under
    // feature 2 the same 5 is printed as it stands.
    ItemInfo(7223, 17, "Call");
    Insert(gCustomerDb, "724", {5, 1, "201", QVariant()});
    Insert(gCustomerDb, "723", {1, 2, 5, 2});
    Insert(gCustomerDb, "723", {0, 1, 5, 17});
    Insert(gCustomerDb, "723", {1.0, 0, 5, 17});  // a real keyset number finds its keyset
    // If this row were matched, KS-B would show a key 02 with argument 9.
    Insert(gCustomerDb, "723", {"1", 1, 9, 2});   // a text keyset number does not
    Insert(gCustomerDb, "723", {0, 0, 5, 2});

    const QString tail = Blanks(5);
    EXPECT_TEXT(Section(723), (QStringList{"[ MMC 723 ]", "(KS-A) ",
                                         " 01(Page       5    )" + tail + "02(Call       201  )" + tail, "(KS-B) ",
                                         " 01(Call       201  )" + tail + "03(Page       5    )" + tail, "", "",
                                         ""}));
}

TEST_F(PrintFile720Test, TenantTable725EntriesTwoToALine)
{
    QStringList cols{"tenant_no"};
    for (int i = 1; i <= 25; ++i)
        cols << QStringLiteral("c%1").arg(i);
    MakeTable("725", cols);
    for (int i = 2; i <= 24; ++i)
        Caption(725, i, QStringLiteral("Cap%1").arg(i));
    Item(725, 0, "Off");
    Item(725, 1, "On");
    Item(725, 10, "Ten");
    // The list starts with the tenant number, 0 for Tenant1, so row[i] is column ci after the
    // loop. Column i prints under caption i + 1.
    QVariantList row{0};
    for (int i = 1; i <= 25; ++i)
        row << QVariant();
    row[1] = 1;
    // Code 1 has an item name and prints "On"; 42 has none and prints as a number. 255 falls back
    // to code 0 in column 3 but prints nothing in column 21.
    row[2] = 42;
    row[3] = 255;
    row[12] = QStringLiteral(" Name ");
    row[21] = 255;
    row[22] = 7;
    row[14] = 3.5;  // a real reads by its whole part, as the sheet shows it
    Insert(gCustomerDb, "725", row);

    const auto entry = [](const QString& label, const QString& value) {
        QString e = label + Blanks(19 - int(label.size())) + ": " + value;
        return e + Blanks(37 - int(e.size()));
    };
    const QStringList lines = Section(725);
    // The title and tenant line, 12 lines for 23 entries, the line of the second tenant and three
    // empty strings at the end.
    ASSERT_EQ(lines.size(), 2 + 12 + 1 + 3);
    EXPECT_TEXT(lines[1], "(Tenant1) ");
    EXPECT_TEXT(lines[2], entry("Cap2", "On") + entry("Cap3", "42"));
    EXPECT_TEXT(lines[3], entry("Cap4", "Off") + entry("Cap5", "Off"));  // 255 and Null: code 0
    EXPECT_TEXT(lines[7], entry("Cap12", "Off") + entry("Cap13", "Name"));
    EXPECT_TEXT(lines[8], entry("Cap14", "Off") + entry("Cap15", "3"));
    EXPECT_TEXT(lines[11], entry("Cap20", "Off") + entry("Cap21", "Ten"));  // column 20 Null: code 10
    EXPECT_TEXT(lines[12], entry("Cap22", "") + entry("Cap23", "7"));  // column 21 holds 255
    EXPECT_TEXT(lines[13], entry("Cap24", "Off"));  // entry 23 alone
    EXPECT_TEXT(lines[14], "(Tenant2) No corresponding data.");

    gSystemKind = 17;
    const QStringList short17 = Section(725);
    ASSERT_EQ(short17.size(), 2 + 8 + 1 + 3);
    EXPECT_TEXT(short17[9], entry("Cap16", "Off"));  // entry 15 alone
}

TEST_F(PrintFile720Test, TenantTables726And7261CharacterGroups)
{
    for (const int mmc : {726, 7261}) {
        SCOPED_TRACE(mmc);
        // 726 has 7 columns before its first character group and 7261 has 6; both have 9 and then
        // 6 characters, giving 22 and 21.
        const int last = mmc == 726 ? 22 : 21;
        QStringList cols{"tenant_no"};
        for (int i = 1; i <= last; ++i)
            cols << QStringLiteral("c%1").arg(i);
        MakeTable(QString::number(mmc), cols);
        for (int i = 1; i <= 46; ++i)
            Caption(mmc, i, QStringLiteral("C%1").arg(i));
        Item(mmc, 0, "No");
        QVariantList row{1};
        for (int i = 1; i <= last; ++i)
            row << QStringLiteral("x");
        // Column 1 is a coded setting, where 255 means code 0, "No". The blank set next is the
        // first character of the first group, column 8 or 7.
        row[1] = 255;
        row[mmc == 726 ? 8 : 7] = QStringLiteral("  ");  // blank character: label only
        Insert(gCustomerDb, QString::number(mmc), row);
    }
    const auto e = [](const QString& label, const QString& value) {
        QString s = label + Blanks(13 - int(label.size())) + ": " + value;
        return s + Blanks(19 - int(s.size()));
    };
    const auto first = [](const QString& label, const QString& value) {
        QString s = label + Blanks(18 - int(label.size())) + ": " + value;
        return s + Blanks(35 - int(s.size()));
    };
    const QString b = Blanks(16);
    const QStringList lines726 = Section(726);
    EXPECT_TEXT(lines726.mid(0, 3), (QStringList{"[ MMC 726 ]", "(Tenant1) No corresponding data.", "(Tenant2) "}));
    EXPECT_TEXT(lines726[3], first("C3", "No") + first("C5", "No"));  // coded: 255 and "x" give code 0
    EXPECT_TEXT(lines726[6], first("C15", "x"));
    // Column c of a group takes caption 2c + 2, so column 8 is C18 and column 16 is C34. The group
    // titles C17 and C35 fall between.
    EXPECT_TEXT(lines726.mid(7, 5), (QStringList{"(C17)     " + e("C18", "") + e("C20", "x"), b + e("C22", "x") + e("C24", "x"),
                                               b + e("C26", "x") + e("C28", "x"), b + e("C30", "x") + e("C32", "x"),
                                               b + e("C34", "x")}));
    EXPECT_TEXT(lines726.mid(12), (QStringList{"(C35) " + e("C36", "x") + e("C38", "x"), b + e("C40", "x") + e("C42", "x"),
                                             b + e("C44", "x") + e("C46", "x"), b, "", "", ""}));

    const QStringList lines7261 = Section(7261);
    EXPECT_TEXT(lines7261[5], first("C11", "x") + first("C13", "x"));
    // Here a title line holds one entry and later lines two. Nine characters end on a full line,
    // so the indent of another line follows; six end on a half line and leave none.
    EXPECT_TEXT(lines7261.mid(6), (QStringList{"(C15)     " + e("C16", ""), b + e("C18", "x") + e("C20", "x"),
                                             b + e("C22", "x") + e("C24", "x"), b + e("C26", "x") + e("C28", "x"),
                                             b + e("C30", "x") + e("C32", "x"), b, "(C33) " + e("C34", "x"),
                                             b + e("C36", "x") + e("C38", "x"), b + e("C40", "x") + e("C42", "x"),
                                             b + e("C44", "x"), "", "", ""}));
}

TEST_F(PrintFile720Test, CardViewLinesWithPrintYearRule)
{
    MakeTable("727", {"index", "card_type", "date_year", "date_month", "date_day", "ver_major", "ver_minor", "ver_mark"});
    const QString cols = QStringLiteral("card_id, card_name, syskind, country, \"System\", \"Version\"");
    // Of the two names for card 5 just the second applies, and it prints without its blank. Card 9
    // has no name that applies, so its column stays empty.
    Insert(gSheetInfoDb, "card_define", {5, "SLI8", 1, kNone, kAll, kVersions}, cols);
    Insert(gSheetInfoDb, "card_define", {5, "SLI8 ", 1, kAll, kAll, kVersions}, cols);
    Insert(gSheetInfoDb, "card_define", {9, "TRK", 1, kNone, kAll, kVersions}, cols);
    Insert(gSheetInfoDb, "card_define", {5, "OTHER", 2, kAll, kAll, kVersions}, cols);
    Insert(gCustomerDb, "727", {0, 5, 5, 3, 15, 1, 5, "A"});
    // Index 255 is left out; were it printed, the same card and date would appear twice.
    Insert(gCustomerDb, "727", {255, 5, 5, 3, 15, 1, 5, "A"});
    // Two-digit years up to 79 are shown as 20xx and 80 as 1980. Slots run ten to a cabinet: index
    // 3 is CAB1-SLOT3, 12 is CAB2-SLOT2.
    Insert(gCustomerDb, "727", {3, 9, 79, 10, 1, 12, 34, QVariant()});
    Insert(gCustomerDb, "727", {12, 255, 80, 255, 255, 255, 255, " "});
    Insert(gCustomerDb, "727", {21, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "LONGMARK"});

    EXPECT_TEXT(Section(727), (QStringList{"[ MMC 727 ]",
                                         "CAB1-SLOT12     : SLI8         A01.05  2005-03-15",
                                         "CAB1-SLOT3      :              ?12.34  2079-10-01",
                                         "CAB2-SLOT2      : None         ???.??  1980-?\?-??",
                                         "CAB3-SLOT1      : None         LONGMARK??.?? " "???\?-?\?-??",
                                         "", "", ""}));

    gSystemKind = 17;
    ASSERT_TRUE(gCustomerDb.Execute("DELETE FROM \"727\""));
    // Cards 100 and 38 print names that no card_define row here supplies. The lines keep table
    // order: index 4 comes before index 0.
    Insert(gCustomerDb, "727", {4, 100, 1, 2, 3, 4, 5, "B"});
    Insert(gCustomerDb, "727", {0, 38, 1, 2, 3, 4, 5, "B"});
    EXPECT_TEXT(Section(727), (QStringList{"[ MMC 727 ]", "ROM             : AA           B04.05  2001-02-03",
                                         Blanks(16) + ": Orlek-AP     B04.05  2001-02-03", "", "", ""}));
}

TEST_F(PrintFile720Test, ClipEntriesInEntryOrder)
{
    MakeTable("728", {"entry_no", "number", "clip_name"});
    Caption(728, 1, "Number");
    Caption(728, 2, "Name");
    // Entries print in number order with their stored number, not one higher as tenants do. Those
    // with -32768 or Null as number are left out, whatever their texts.
    Insert(gCustomerDb, "728", {1, " 0212 ", QVariant()});
    Insert(gCustomerDb, "728", {0, QVariant(), "Bob"});
    Insert(gCustomerDb, "728", {-32768, "999", "Gone"});
    Insert(gCustomerDb, "728", {QVariant(), "998", "Gone"});

    EXPECT_TEXT(Section(728), (QStringList{"[ MMC 728 ]", "(0   ) Number: " + Blanks(24) + "Name: Bob",
                                         "(1   ) Number: 0212" + Blanks(20) + "Name: ", "", "", ""}));
}

TEST_F(PrintFile720Test, RatesEightPerTenant)
{
    MakeTable("729", {"tenant_no", "rate", "value_1", "value_2", "value_3", "value_4", "value_5"});
    Caption(729, 0, "Rate");
    Caption(729, 7, "Start");
    Caption(729, 8, "Unit");
    Caption(729, 11, "Charge");
    // value_5 is the charge on the rate's first line; the other four are two pairs of start and
    // unit. 2.0 prints as 2, while Null and -32768 print as 0.
    Insert(gCustomerDb, "729", {0, 0, 1, 2.0, QVariant(), -32768, 100});

    QStringList expected{"[ MMC 729 ]", "(Tenant1) ", "Rate 1 : Charge : 100",
                         Blanks(14) + "1st Start : 1" + Blanks(15) + "1st Unit : 2",
                         Blanks(14) + "2nd Start : 0" + Blanks(15) + "2nd Unit : 0"};
    for (int k = 2; k <= 8; ++k)
        expected << QStringLiteral("Rate %1 : No corresponding data.").arg(k);
    expected << "(Tenant2) No corresponding data." << "" << "" << "";
    EXPECT_TEXT(Section(729), expected);
}

TEST_F(PrintFile720Test, FailedWriteIsReported)
{
    QBuffer buffer;  // never opened: every write fails
    gPrintFile = &buffer;
    // Table 724 is empty but present, so the false result comes from the failed write and not from
    // a table that can't be read.
    std::int16_t mmc = 724;
    QString title = QStringLiteral("MMC 724");
    EXPECT_FALSE(PrintFileData(mmc, title));
}

}  // namespace
}  // namespace tlm::test

// The print-file sections of 202-209 and 2021 (compared as exact lines) and the preview
// lines of their sheets and of the station lists that share their layout.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"
#include "mmc/200/Mmc200.h"

namespace tlm::test {
namespace {

// Device code given to each port that Station adds to 724.
constexpr int kStationDevice = 7;

// Each test puts a few records into the customer tables, has the section of one number written and
// compares it line by line, padding included. Stations come from 724 and are joined to the records
// by port. The expected lines end with three empty ones, which belong to the frame of a section.
// The small lambdas in the tests rebuild the padding of one entry, so a changed width shows up in
// one place.
class Mmc200PrintTest : public PrintFileFixture {
protected:
    // Runs before each test and leaves no captions, the same three item texts for the coded
    // sheets, and empty customer tables. Tests add captions themselves where the section prints
    // them.
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp does not leave this function, so it has to be asked
        // for before the databases are used.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        Database reference;
        // Opens the file behind gSheetInfoDb through an object of its own, which then does the
        // deleting.
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        for (int mmc : {201, 202, 2021, 203, 204, 205, 206, 207, 208, 209}) {
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc}));
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
        }
        // Code 255 has no text here and neither has 2. The tests expect 255 to print as "Off", the
        // text of code 0.
        for (int mmc : {204, 206, 207, 208, 209})
            Items(mmc, {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {3, QStringLiteral("Three")}});
        // A new file holds a record for each tenant: the tests make their own.
        for (const char* table : {"724", "201", "202", "2021", "203", "206"})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))));
    }

    // Leaving out tenant2 stores Null, a port without a number there. Passing an empty QVariant as
    // tenant1 does the same for the first tenant.
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }

    // The label counts tenants from 1, while tenant_no in the tables counts from 0: Tenant(2)
    // belongs to the record with tenant_no 1.
    static QString Tenant(int n) { return QStringLiteral("(") + GetLangText(8000) + QString::number(n) + ") "; }
};

// The record has values for the first tenant alone. The second tenant has no record and gets one
// line with message 2247 instead of seven empty entries.
TEST_F(Mmc200PrintTest, TenantValuesGoTwoToALineUnderTheirLabels)
{
    // Caption numbers run from 2 to 8 for the seven values, so the caption of value n is n + 1.
    Captions(202, {{2, QStringLiteral("First")}, {3, QStringLiteral("Second")}, {4, QStringLiteral("Third")},
                   {5, QStringLiteral("Fourth")}, {6, QStringLiteral("Fifth")}, {7, QStringLiteral("Sixth")},
                   {8, QStringLiteral("Seventh")}});
    Insert(gCustomerDb, QStringLiteral("202"),
           {0, QStringLiteral("a"), QVariant(), QStringLiteral(" c "), QStringLiteral("  "), QStringLiteral("e"),
            QStringLiteral("f"), QStringLiteral("g")});
    // The label takes 12 characters and " : " three, which leaves 20 of the 35 for the value.
    const auto entry = [](const QString& label, const QString& value) {
        return FillTo(FillTo(label, 12) + " : " + value, 35);
    };
    // Null and a text of blanks print as empty values but keep their entry, so "Third" still opens
    // the second line. The seventh value stands alone on the last line.
    EXPECT_TEXT(Section(202), (QStringList{QStringLiteral("[ MMC 202 ]"),
                                           Tenant(1) + entry("First", "a") + entry("Second", ""),
                                           Blanks(10) + entry("Third", "c") + entry("Fourth", ""),
                                           Blanks(10) + entry("Fifth", "e") + entry("Sixth", "f"),
                                           Blanks(10) + entry("Seventh", "g"),
                                           Tenant(2) + GetLangText(2247), "", "", ""}));
    // With kind 17 the same record prints its first two values and nothing more.
    gSystemKind = 17;
    EXPECT_TEXT(Section(202), (QStringList{QStringLiteral("[ MMC 202 ]"),
                                           Tenant(1) + entry("First", "a") + entry("Second", ""),
                                           Tenant(2) + GetLangText(2247), "", "", ""}));
}

// Sections 203 and 206 have one value for each tenant and put both on a single line. Every
// combination has to fill both places, with text 10000 where there is nothing to show.
TEST_F(Mmc200PrintTest, TheTenantsStationAndOptionPrintOneLineForBothTenants)
{
    // Port 1 has a number in tenant 2 alone, port 2 in both, and its tenant-1 number has blanks
    // that must not be printed.
    Station(1, QVariant(), QStringLiteral("302"));
    Station(2, QStringLiteral(" 203 "), QStringLiteral("303"));
    struct Case {
        QVariantList tenant1;  // station_port, tenant_no
        QVariantList tenant2;
        QString first;
        QString second;
    };
    const QString none = GetLangText(10000);
    // In the first case port 2 is 203 for tenant 1 and port 1 is 302 for tenant 2: a port is
    // looked up in the number column of the tenant whose record names it.
    const Case cases[] = {
        {{2, 0}, {1, 1}, QStringLiteral("203"), QStringLiteral("302")},
        {{1, 0}, {}, none, none},  // no tenant-1 number; no record
        {{-32768, 0}, {42, 1}, none, none},  // unset; no row in 724
        {{QVariant(), 0}, {2, 1}, none, QStringLiteral("303")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " " + c.second.toStdString());
        // The records of the case before would otherwise stay and be printed too.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"203\"")));
        Insert(gCustomerDb, QStringLiteral("203"), c.tenant1);
        // An empty list stands for a tenant without a record.
        if (!c.tenant2.isEmpty())
            Insert(gCustomerDb, QStringLiteral("203"), c.tenant2);
        EXPECT_TEXT(Section(203), (QStringList{QStringLiteral("[ MMC 203 ]"),
                                               Tenant(1) + FillTo(c.first, 10) + Tenant(2) + FillTo(c.second, 10),
                                               "", "", ""}));
    }
    // Entered in reverse tenant order, yet the first tenant must print first. Its 255 gives "Off".
    Insert(gCustomerDb, QStringLiteral("206"), {1, 3});
    Insert(gCustomerDb, QStringLiteral("206"), {0, 255});
    EXPECT_TEXT(Section(206), (QStringList{QStringLiteral("[ MMC 206 ]"),
                                           Tenant(1) + FillTo("Off", 26) + Tenant(2) + FillTo("Three", 26), "",
                                           "", ""}));
    // A missing record prints text 10000, whereas the unset code 255 of the other tenant prints
    // "Off". The two cases must not be merged.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"206\" WHERE tenant_no = 1")));
    EXPECT_TEXT(Section(206), (QStringList{QStringLiteral("[ MMC 206 ]"),
                                           Tenant(1) + FillTo("Off", 26) + Tenant(2) + FillTo(none, 26), "", "",
                                           ""}));
}

// The entry count that breaks the lines may go up for printed stations only. Counting a skipped
// one would end a line too early.
TEST_F(Mmc200PrintTest, StationListsPrintTenant1StationsOnlyAndBreakLinesOnPrintedEntries)
{
    Station(0, QStringLiteral("201"));
    Station(1, QVariant(), QStringLiteral("302"));  // tenant 2 only: left out, not counted
    Station(2, QStringLiteral("203"));
    // A number made of blanks counts as no number, so port 3 is left out although it has a record.
    Station(3, QStringLiteral("  "));
    Station(4, QStringLiteral("205"));
    Station(5, QStringLiteral("20006"));  // wider than its field: written whole
    // Port 9 has no row in 724 and is skipped. Of these seven records the ports 0, 2, 4 and 5
    // print.
    for (const auto& [port, code] : {std::pair{0, 1}, {1, 3}, {2, 255}, {3, 1}, {4, 3}, {5, 0}, {9, 1}})
        Insert(gCustomerDb, QStringLiteral("204"), {port, code});
    // A Null option prints like 255, as "Off".
    Insert(gCustomerDb, QStringLiteral("204"), {6, QVariant()});
    Station(6, QStringLiteral("207"));
    // The tag holds the number right-aligned in four places, as in "( 201)", followed by a blank
    // and a text field of 18.
    const auto e = [](const QString& tag, const QString& text) { return tag + " " + FillTo(text, 18); };
    // Three entries fill a line. Ports 0, 2 and 4 make the first one, although port 1 lies between
    // them, and 5 and 6 make the second.
    EXPECT_TEXT(Section(204), (QStringList{QStringLiteral("[ MMC 204 ]"),
                                           e("( 201)", "On") + e("( 203)", "Off") + e("( 205)", "Three"),
                                           e("(20006)", "Off") + e("( 207)", "Off"), "", "", ""}));

    // Four entries a line: a full last line is not followed by an empty one.
    for (const auto& [port, code] : {std::pair{0, 1}, {2, 3}, {4, 255}, {5, 0}})
        Insert(gCustomerDb, QStringLiteral("207"), {port, code});
    // The option of 208 is its last column: the 1 gives "On", and the 3 in the middle column must
    // not be printed.
    Insert(gCustomerDb, QStringLiteral("208"), {0, 3, 1});
    const auto f = [](const QString& tag, const QString& text) { return tag + " " + FillTo(text, 10); };
    EXPECT_TEXT(Section(207), (QStringList{QStringLiteral("[ MMC 207 ]"),
                                           f("( 201)", "On") + f("( 203)", "Three") + f("( 205)", "Off")
                                               + f("(20006)", "Off"),
                                           "", "", ""}));
    EXPECT_TEXT(Section(208), (QStringList{QStringLiteral("[ MMC 208 ]"), f("( 201)", "On"), "", "", ""}));
}

// A destination is stored as a port and printed as that port's tenant-1 number. The station whose
// record it is must have such a number too, otherwise the record is left out.
TEST_F(Mmc200PrintTest, DestinationListsPrintTenant1NumbersOrNone)
{
    Captions(209, {{3, QStringLiteral("Mode")}});
    Station(0, QStringLiteral("201"));
    Station(1, QVariant(), QStringLiteral("302"));
    Station(2, QStringLiteral("203"));
    Station(3, QStringLiteral("204"));
    const QString none = GetLangText(10000);
    // Port 0 points to port 2 and prints 203. The unset destination and port 1, which has no
    // number in tenant 1, both print as none.
    for (const auto& [port, dest] : {std::pair{0, 2}, {2, -32768}, {3, 1}})
        Insert(gCustomerDb, QStringLiteral("205"), {port, dest});
    // Its destination, port 0, has a number, but the station itself has none in tenant 1, so no
    // entry appears.
    Insert(gCustomerDb, QStringLiteral("205"), {1, 0});  // tenant 2 only
    const auto e = [](const QString& tag, const QString& text) { return tag + " " + FillTo(text, 8); };
    EXPECT_TEXT(Section(205), (QStringList{QStringLiteral("[ MMC 205 ]"),
                                           e("( 201)", "203") + e("( 203)", none) + e("( 204)", none), "", "",
                                           ""}));

    // The three values are station, destination and option. Null and 255 still give a complete
    // entry, none and "Off", and the last station points to itself.
    Insert(gCustomerDb, QStringLiteral("209"), {0, 2, 1});
    Insert(gCustomerDb, QStringLiteral("209"), {2, QVariant(), 255});
    Insert(gCustomerDb, QStringLiteral("209"), {3, 3, 3});
    // An entry takes 8 characters for the destination and 18 for the caption with its option; two
    // of them fill a line.
    const auto g = [](const QString& tag, const QString& dest, const QString& option) {
        return tag + " " + FillTo(dest, 8) + FillTo("Mode : " + option, 18);
    };
    EXPECT_TEXT(Section(209), (QStringList{QStringLiteral("[ MMC 209 ]"),
                                           g("( 201)", "203", "On") + g("( 203)", none, "Off"),
                                           g("( 204)", "204", "Three"), "", "", ""}));
}

// The stored passcode must not reach the print file, so a section with a record looks like an
// empty one: heading and closing lines.
TEST_F(Mmc200PrintTest, PasscodesWriteOnlyTheFrame)
{
    Insert(gCustomerDb, QStringLiteral("201"), {0, QStringLiteral("1234")});
    EXPECT_TEXT(Section(201), (QStringList{QStringLiteral("[ MMC 201 ]"), "", "", ""}));
}

// Calls the writers without the section frame around them, so that what they write by themselves
// can be seen byte by byte.
TEST_F(Mmc200PrintTest, TheSecondWriterOpensWithAnEmptyLineTheFirstWithNone)
{
    Station(0, QStringLiteral("201"));
    struct Case {
        void (*writer)(Recordset&, std::int16_t&);
        int mmc;
        QByteArray written;
    };
    // 201 and 200 leave the output of the first writer empty, while the second writer puts out a
    // line end before anything else.
    const Case cases[] = {{&PrintFileMmc200, 201, ""}, {&PrintFileMmc200, 200, ""}, {&PrintFileMmc210, 213, "\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The writers send their output to this global, which is pointed at a local buffer for one
        // call. It is set back to null before the buffer goes out of scope, or it would keep
        // pointing at a destroyed object.
        gPrintFile = &buffer;
        Recordset rows = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"724\""));
        std::int16_t mmc = std::int16_t(c.mmc);
        c.writer(rows, mmc);
        gPrintFile = nullptr;
        EXPECT_EQ(buffer.data(), c.written);
    }
}

// The preview reads the cells of the form's grid, so these tests set the cells by hand and choose
// the layout through the number passed to Build.
class Mmc200PreviewTest : public PreviewFixture {};

// Hidden rows take no place: "Sixth" follows "Fourth" directly instead of leaving a gap.
TEST_F(Mmc200PreviewTest, TenantValuesGoThreeToALineWithoutHiddenRows)
{
    SetGrid({"Setting|Value", "First| 1 ", "Second|2", "Third|3", "Fourth|4", "Hidden|5", "Sixth|6", "Seventh|7"}, 1,
            1, {5});
    // The label takes 13 characters and ": " two, leaving 9 of the 24 for the value.
    const auto e = [](const QString& label, const QString& value) {
        return FillTo(FillTo(label, 13) + ": " + value, 24);
    };
    for (int mmc : {202, 2021}) {
        SCOPED_TRACE(mmc);
        EXPECT_TEXT(Build(mmc), (QStringList{e("First", "1") + e("Second", "2") + e("Third", "3"),
                                             e("Fourth", "4") + e("Sixth", "6") + e("Seventh", "7")}));
    }
    // The grid stays filled between calls, so this hides the seventh value on top of the fifth. A
    // height of 0 has to count as hidden, however it was set.
    form.grdPrint.SetRowHeight(7, 0);
    EXPECT_TEXT(Build(202), (QStringList{e("First", "1") + e("Second", "2") + e("Third", "3"),
                                         e("Fourth", "4") + e("Sixth", "6")}));
}

TEST_F(Mmc200PreviewTest, OneCellSheetsShowTheirHeaderAndValue)
{
    // The blanks around header and value are cut, but the " : " between them stays.
    SetGrid({" Station ", " 201 "}, 1, 0);
    EXPECT_TEXT(Build(203), (QStringList{QStringLiteral("Station : 201")}));
    SetGrid({"Option", "On"}, 1, 0);
    EXPECT_TEXT(Build(206), (QStringList{QStringLiteral("Option : On")}));
    // The grid still holds the option from above. That nothing comes out shows that these two
    // numbers have no preview, not that the grid is empty.
    EXPECT_TRUE(Build(201).isEmpty());
    EXPECT_TRUE(Build(200).isEmpty());
}

// Eight sheets share one form of line and differ in the width of the value and in the entries a
// line holds.
TEST_F(Mmc200PreviewTest, StationListsFillLinesWithTheirOwnWidthAndCount)
{
    struct Case {
        int mmc;
        int width;
        int perLine;
    };
    const Case cases[] = {{204, 14, 4}, {205, 8, 6}, {207, 10, 5}, {208, 14, 4},
                          {217, 8, 6},  {218, 18, 3}, {222, 8, 6}, {223, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        // perLine + 1 shown stations, and a hidden one among them.
        QStringList rows{QStringLiteral("Port|Stn|Value")};
        QString full;
        // For 204 this makes stations 201 to 205: four fill the first line, and 205 begins the
        // second. The values have blanks on both sides that must be cut.
        for (int i = 0; i <= c.perLine; ++i) {
            rows << QStringLiteral("%1|%2| v%1 ").arg(i).arg(201 + i);
            if (i < c.perLine)
                full += QStringLiteral("( %1) ").arg(201 + i) + FillTo(QStringLiteral("v%1").arg(i), c.width);
        }
        // Index 2 of the list is grid row 2, the row hidden below. It lies within the first line,
        // so counting it would break that line one entry early.
        rows.insert(2, QStringLiteral("99|299|hidden"));
        SetGrid(rows, 1, 2, {2});
        const QString last = QStringLiteral("( %1) ").arg(201 + c.perLine) + FillTo(QStringLiteral("v%1").arg(c.perLine), c.width);
        EXPECT_TEXT(Build(c.mmc), (QStringList{full, last}));
        // A new call (after a range selection) starts from an empty line and count 1.
        EXPECT_TEXT(Build(c.mmc), (QStringList{full, last}));
    }
}

// Five blanks follow the destination whatever its length, so "Mode" is not aligned between the
// lines. An empty destination leaves "Dest: " with those blanks, and the third station is hidden.
TEST_F(Mmc200PreviewTest, DestinationsAndOptionsShowOneLineAStation)
{
    SetGrid({"Port|Stn|Dest|Mode", "0|201| 305 |On", "1|202||Disable", "2|203|x|y"}, 1, 2, {3});
    EXPECT_TEXT(Build(209), (QStringList{"( 201) Dest: 305" + Blanks(5) + "Mode: On",
                                         "( 202) Dest: " + Blanks(5) + "Mode: Disable"}));
}

}  // namespace
}  // namespace tlm::test

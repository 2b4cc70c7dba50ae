// The print-file sections of MMC 500-515, compared as exact lines, on the installed
// captions and item texts unless a test sets its own.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"

namespace tlm::test {
namespace {

// Stores rows in emptied customer tables, builds the print-file section of one sheet from them and
// compares its lines exactly. SetUp gives each test the same start: system kind 30 and no records
// in the tables used. A test then inserts its rows, and where needed its own captions or item
// list, before it calls Section, which reads the state of that moment; a later insert or change of
// kind shows in the next call. The expected texts mix literals with GetLangText lookups, so widths
// and blanks count as much as values.
class Mmc500PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the tables are touched.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        // Table 724 holds the station numbers that 502 and 514 print for their ports, so leftover
        // rows there would change those sections.
        QStringList tables{QStringLiteral("724")};
        for (int mmc : {500, 501, 502, 503, 504, 505, 506, 507, 508, 510, 511, 512, 513, 514, 515})
            tables << QString::number(mmc);
        EmptyTables(tables);
    }

    static void OwnCaptions(int mmc, const QList<std::pair<int, QString>>& captions)
    {
        // All texts of the sheet go first, so a column not named in captions has none and prints a
        // blank label.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
        Captions(mmc, captions);
    }

    static QStringList With(const QString& title, const QStringList& lines)
    {
        // Wraps the expected lines in the title and the three empty lines that close a section.
        // 505 ends with two, so its test writes the list out.
        return QStringList{QStringLiteral("[ ") + title + QStringLiteral(" ]")} + lines + QStringList{"", "", ""};
    }
};

TEST_F(Mmc500PrintTest, TenantRecordListsItsSettingsUnderTheSpacedHeading)
{
    OwnCaptions(500, {{2, "Abc"}, {3, "A caption longer than 16"}});
    // Tenant 0 with nine settings. The second is 255 and the third Null; both count as unset and
    // print nothing after the colon.
    Insert(gCustomerDb, "500", {0, 5, 255, QVariant(), 7, 8, 9, 10, 11, 12});
    const QString heading = QStringLiteral("( ") + GetLangText(8000) + "1 ) ";
    // Captions 2 and 3 belong to settings 1 and 2. A label is one blank plus a 16-character field,
    // hence 17 blanks where no caption exists; a longer caption is not cut.
    const QStringList tenant1{heading,
                              " Abc" + Blanks(13) + ": 5",
                              " A caption longer than 16: ",
                              Blanks(17) + ": ",
                              Blanks(17) + ": 7",
                              Blanks(17) + ": 8"};
    // Kind 17 prints the first five settings only. Tenant 2 has no record and gets a single line
    // with text 2247.
    gSystemKind = 17;
    EXPECT_TEXT(Section(500), With("MMC 500", tenant1 + QStringList{"( " + GetLangText(8000) + "2 ) " + GetLangText(2247)}));
    gSystemKind = 30;
    // Kind 30 prints all nine settings: the title, a heading with nine lines, the line of tenant 2
    // and three closing lines.
    EXPECT_EQ(Section(500).size(), 1 + 10 + 1 + 3);
}

TEST_F(Mmc500PrintTest, DateAndTimeIsOneLineClosedByTheFrame)
{
    // The year is stored as an offset from 2000, and weekday 5 is FRI, counted from Sunday as 0.
    Insert(gCustomerDb, "505", {24, 5, 17, 5, 9, 30});
    EXPECT_TEXT(Section(505), (QStringList{"[ MMC 505 ]", "2024-05-17-FRI-09-30", "", ""}));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"505\" SET year = 255, month = NULL, day = 255, "
                                                   "day_of_week = 255, hour = 255, minute = 255")));
    // Unset parts, 255 or Null alike, leave blanks of their own width (4, 2, 2, 3, 2, 2), so the
    // dashes stay in place.
    EXPECT_TEXT(Section(505), (QStringList{"[ MMC 505 ]", "    -  -  -   -  -  ", "", ""}));
}

TEST_F(Mmc500PrintTest, TimesOfDayPrintTheirSetPartsInTwoDigits)
{
    // Tenant number 1 is the second tenant; the first has no record. Time 2 has a minute but no
    // hour and prints "  :30", where the preview would blank the whole time. Time 3 has neither
    // part and prints text 10000.
    Insert(gCustomerDb, "513", {1, 9, 5, 255, 30, 255, QVariant()});
    const QString label = "(" + QStringLiteral("Tenant");
    EXPECT_TEXT(Section(513), With("MMC 513", {label + "1) " + GetLangText(2247), label + "2)",
                                               Blanks(10) + FillTo("Time 1(09:05)", 20) + FillTo("Time 2(  :30)", 20)
                                                   + FillTo("Time 3(" + GetLangText(10000) + ")", 20)}));
}

TEST_F(Mmc500PrintTest, TwoValueSheetsPrintBesideTheCaptionsOfTheirSheetColumns)
{
    // The unset pulse value prints as 33, the default its sheet shows; speed code 1 prints as 20
    // pps.
    Insert(gCustomerDb, "504", {255, 1});
    EXPECT_TEXT(Section(504), With("MMC 504", {FillTo("Pulse Value : 33", 30) + "Pulse Speed : 20 pps"}));
    // 508: the sheet shows setting_2 under caption 0 and setting_1 under caption 1.
    Insert(gCustomerDb, "508", {1, 7, -32768});
    // The stored -32768 prints as 100, not as an empty value.
    EXPECT_TEXT(Section(508), With("MMC 508", {"(Tenant1) " + GetLangText(2247),
                                               "(Tenant2) " + FillTo("Setting 2 : 100", 25) + "Setting 1 : 7"}));
}

TEST_F(Mmc500PrintTest, StationTimersLabelEachSettingWithItsColumnCaption)
{
    Insert(gCustomerDb, "724", {3, 7, "201", "301"});
    // Port 4 has a blank number in tenant 1, so its 502 record must not print, although it has a
    // number in tenant 2.
    Insert(gCustomerDb, "724", {4, 7, "  ", "302"});
    // Here 255 is an ordinary value and prints as such, while Null prints empty. The sixth value
    // is not printed.
    Insert(gCustomerDb, "502", {3, 1, 2, 255, QVariant(), 5, 6});
    Insert(gCustomerDb, "502", {4, 1, 1, 1, 1, 1, 1});
    // The names count positions from 0: even is the left item of a line (timers 1, 3, 5), odd the
    // right one. The left item is padded to 37 characters so that the right one starts in a fixed
    // column.
    const auto even = [](int n, const QString& v) { return FillTo(FillTo("Timer " + QString::number(n), 28) + ": " + v, 37); };
    const auto odd = [](int n, const QString& v) { return FillTo("Timer " + QString::number(n), 23) + ": " + v; };
    EXPECT_TEXT(Section(502), With("MMC 502", {"( 201) " + even(1, "1") + odd(2, "2"), Blanks(7) + even(3, "255") + odd(4, ""),
                                               Blanks(7) + even(5, "5")}));
}

TEST_F(Mmc500PrintTest, HolidaysPrintTheGroupAndEveryEntryByItsPosition)
{
    Insert(gCustomerDb, "512", {0, 0, 1, 1});
    Insert(gCustomerDb, "512", {0, 1, 12, 25});
    // A month without its day is no date: position 3 prints its number alone.
    Insert(gCustomerDb, "512", {0, 2, 5, 255});
    // Entry 200 holds the tenant's group in the month column, counted from 0: the unset one prints
    // text 10000, and the 3 of tenant 2 below prints as 4.
    Insert(gCustomerDb, "512", {0, 200, 255, QVariant()});
    Insert(gCustomerDb, "512", {1, 200, 3, QVariant()});
    QStringList lines{TenantTag(0) + QStringLiteral("Group : ") + GetLangText(10000)};
    QString line;
    for (int j = 1; j <= 20; ++j) {
        line += FillTo(TwoDigits(j) + ": " + (j == 1 ? "01-01" : j == 2 ? "12-25" : ""), 12);
        if (j % 6 == 0) {
            lines << line;
            line.clear();
        }
    }
    // Entries 19 and 20 are left over after the three full lines of six.
    lines << line;
    // Tenant 2 has a group record but no holidays, and still prints all 20 numbered places.
    QStringList second{TenantTag(1) + QStringLiteral("Group : 4")};
    for (int j = 1; j <= 20; j += 6) {
        QString items;
        for (int k = j; k < j + 6 && k <= 20; ++k)
            items += FillTo(TwoDigits(k) + ": ", 12);
        second << items;
    }
    EXPECT_TEXT(Section(512), With("MMC 512", lines + second));
}

TEST_F(Mmc500PrintTest, PeriodsPrintTheFirstTenEntriesWithTheirDates)
{
    Insert(gCustomerDb, "515", {0, 10, 3, 27, 10, 30});
    // Entry numbers count from 0, so this is entry 10. Unset parts do not drop the line: a missing
    // month leaves two blanks before the dash.
    Insert(gCustomerDb, "515", {9, 255, 5, 255, 255, 12});
    // The eleventh entry is complete but lies past the ten that print, so it must not appear.
    Insert(gCustomerDb, "515", {10, 11, 1, 1, 1, 1});
    EXPECT_TEXT(Section(515), With("MMC 515", {"Entry : 01 ==> " + FillTo("Year: 2010", 20) + FillTo("Start Month: 03-27", 20)
                                                   + FillTo("End Month: 10-30", 20),
                                               "Entry : 10 ==> " + FillTo("Year: ", 20) + FillTo("Start Month: 05-", 20)
                                                   + FillTo("End Month:   -12", 20)}));
}

TEST_F(Mmc500PrintTest, ToneStationsSetSettingRecordAndWeeks)
{
    Insert(gCustomerDb, "724", {3, 7, "201", "301"});
    // Three cases: port 3 has number 201, port 2000 has no row in 724 and prints text 10001, and
    // -32768 means no station and prints text 10000.
    for (int tone = 0; tone < 7; ++tone)
        Insert(gCustomerDb, "514", {0, tone, tone == 0 ? QVariant(3) : tone == 1 ? QVariant(2000) : QVariant(-32768)});
    // An item as wide as its field or wider (text 10001 here) is followed directly by the next.
    const auto item = [](int tone, const QString& v) {
        const QString text = FillTo("Tone " + QString::number(tone + 1), 19) + ": " + v;
        return text + Blanks(35 - int(text.size()));
    };
    const QString none = GetLangText(10000);
    EXPECT_TEXT(Section(514), With("MMC 514", {"(Tenant1)", Blanks(10) + item(0, "201") + item(1, GetLangText(10001)),
                                               Blanks(10) + item(2, none) + item(3, none),
                                               Blanks(10) + item(4, none) + item(5, none), Blanks(10) + item(6, none),
                                               "(Tenant2) " + GetLangText(2247)}));

    // Mode code 1 prints as Disable, and an unset first value keeps its caption and its field.
    Insert(gCustomerDb, "511", {1, 255, 7});
    EXPECT_TEXT(Section(511), With("MMC 511", {FillTo(FillTo("Mode: Disable", 23) + "Value 1: ", 50) + "Value 2: 7"}));

    // Tenant 0, weekday 1 (Monday, as Sunday is 0), then range 1 from 8:30 to 12:00. The loop
    // below unsets the 20 cells of the other five ranges.
    QVariantList day{0, 1, 8, 30, 12, 0};
    for (int i = 0; i < 20; ++i)
        day << 255;
    Insert(gCustomerDb, "507", day);
    const QStringList week = Section(507);
    ASSERT_GT(week.size(), 4);
    EXPECT_TEXT(week.mid(1, 3), (QStringList{"(" + GetLangText(8000) + "1)", "Sunday: " + GetLangText(2247),
                                             "Monday: 1(08:30-12:00)  2(  :  -  :  )  3(  :  -  :  )"}));
    EXPECT_TEXT(week.at(4), Blanks(5) + "4(  :  -  :  )  5(  :  -  :  )  6(  :  -  :  )");
}

// The installed timer names fit the print layout: on every line a timer's name and at least
// one blank fill the 31 characters before its ": ", for every country and both model
// families, so no name pushes its value (or the second timer of the line) out of place.
TEST_F(Mmc500PrintTest, InstalledTimerNamesFitTheirFieldOfThePrintLine)
{
    Insert(gCustomerDb, "501", {0, 51, 20, 255});
    for (int kind : {30, 34}) {
        for (int country = 0; country <= 46; ++country) {
            gSystemKind = decltype(gSystemKind)(kind);
            gCountryId = decltype(gCountryId)(country);
            const QStringList body = SectionBody(501);
            int timers = 0;
            for (const QString& line : body) {
                // Tenant headings start with a parenthesis and hold no timers.
                if (line.startsWith(QLatin1Char('(')))
                    continue;
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", country " << country << ": " << line.toStdString());
                // A timer takes 43 characters (31 for the name, 2 for the colon and blank, 10 for
                // the value) after one leading blank: 44 for one timer, 87 for two. The assertion
                // also keeps the positions read below inside the line.
                ASSERT_TRUE(line.size() == 44 || line.size() == 87);
                for (qsizetype at = 1; at < line.size(); at += 43) {
                    // The name field ends at offset 30, which has to be blank, so a name may have
                    // 30 characters at most.
                    EXPECT_EQ(line.mid(at + 30, 3), QStringLiteral(" : "));
                    EXPECT_FALSE(line.at(at).isSpace());
                    ++timers;
                }
            }
            // Without this count, a section that lists no timers would pass unnoticed.
            EXPECT_GT(timers, 100);
        }
    }
}

TEST_F(Mmc500PrintTest, ItemListsPrintTheirCountryAndKindRowsWhateverTheVersion)
{
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no IN (501, 506, 510)")));
    // One digit per system kind, kind 1 first. The 30th digit is 0, so an item with this mask does
    // not apply to kind 30, the kind set in SetUp.
    const QString otherKind = QString(29, QLatin1Char('0')) + QStringLiteral("0") + QString(30, QLatin1Char('1'));
    for (const auto& [mmc, id, name, system, version] :
         {std::tuple{501, 1, "ONE", kAll, kVersions}, {501, 2, "TWO", kAll, QStringLiteral("0000000001")},
          {501, 3, "OTHER KIND", otherKind, kVersions}, {501, 4, "FOUR", kAll, kVersions},
          {510, 1, "RING 1", kAll, kVersions}, {510, 2, "RING TWO LONG", kAll, kVersions},
          {506, 0, "DIAL", kAll, kVersions}})
        Insert(gSheetInfoDb, "item_info", {mmc, id, QString::fromLatin1(name), kAll, system, "1", version});
    // No row exists for timer 2 of tenant 1. The print file then leaves the value empty and does
    // not fall back on the item's default "1". The 255 of timer 4 prints as a number.
    Insert(gCustomerDb, "501", {0, 1, 9, 255});
    Insert(gCustomerDb, "501", {0, 4, 255, 255});
    Insert(gCustomerDb, "501", {1, 2, QVariant(), 255});
    const auto timer = [](const QString& name, const QString& v) { return FillTo(name, 31) + ": " + FillTo(v, 10); };
    EXPECT_TEXT(Section(501), With("MMC 501", {"( " + GetLangText(8000) + "1 ) ", " " + timer("ONE", "9") + timer("TWO", ""),
                                               " " + timer("FOUR", "255"), "( " + GetLangText(8000) + "2 ) ",
                                               " " + timer("ONE", "") + timer("TWO", ""), " " + timer("FOUR", "")}));

    // Ring 1 has its first Off time at 255 and its second On time Null; both print empty. Ring 2
    // has no record and still prints its four captions.
    Insert(gCustomerDb, "510", {1, 10, 255, QVariant(), 4});
    const QString first = GetLangText(8616) + "  ";
    const QString second = GetLangText(8617) + " ";
    // The name field is 11 wide. "RING TWO LONG" has 13 characters and pushes its first line two
    // places right, while its second line keeps the indent of 13.
    EXPECT_TEXT(Section(510), With("MMC 510", {FillTo("RING 1", 11) + ": " + FillTo(first + "On (100 msec) : 10", 28)
                                                   + first + "Off (100 msec) : ",
                                               Blanks(13) + FillTo(second + "On (100 msec) : ", 28) + second + "Off (100 msec) : 4",
                                               "RING TWO LONG: " + FillTo(first + "On (100 msec) : ", 28) + first + "Off (100 msec) : ",
                                               Blanks(13) + FillTo(second + "On (100 msec) : ", 28) + second + "Off (100 msec) : "}));

    // An unset tone type prints as Cadence, whereas an unset time, here the last one, prints
    // empty.
    Insert(gCustomerDb, "506", {0, 255, 1, 2, 3, 255});
    EXPECT_TEXT(Section(506), With("MMC 506", {FillTo("DIAL", 14) + ": Type(Cadence)",
                                               Blanks(16) + FillTo(first + "On (50 msec) : 1", 28) + first + "Off (50 msec) : 2",
                                               Blanks(16) + FillTo(second + "On (50 msec) : 3", 28) + second + "Off (50 msec) : "}));
}

}  // namespace
}  // namespace tlm::test

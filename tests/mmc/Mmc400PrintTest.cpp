// The print-file sections of the trunk tables 400-419, compared as exact lines.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Fills small trunk tables and compares the text printed for them line by line, with padding, line
// breaks and closing blank lines. The fixture plants a few item texts per table and empties the
// numbering plan; a test then numbers its trunks in 724, adds captions and records, and compares
// Section() with the lines built by Expect(). The printed text also depends on the globals
// gSystemKind and gCountryId, so a test that needs other values sets them before it calls
// Section().
constexpr int kTrunkDevice = 17;

class Mmc400PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp() ends only that function, so without this check the
        // rows below would be written to databases that may not be open.
        if (HasFatalFailure())
            return;
        // Set anew for each test because one of them switches to kind 17, which shortens sections
        // 403 and 410.
        gSystemKind = 30;
        for (int mmc = 400; mmc <= 419; ++mmc) {
            // Ids 13, 15 and 25 serve the sub-values of 411, which are looked up at an offset: 3 +
            // 10, 5 + 10 and 5 + 20. An id left out here, such as 2, 3 or 23, prints as empty
            // text, and the 411 cases count on that.
            ClearReferenceRows({mmc});
            Items(mmc, {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {4, QStringLiteral("None")},
                        {13, QStringLiteral("T3")}, {15, QStringLiteral("T5")}, {25, QStringLiteral("W5")}});
        }
        EmptyTables({QStringLiteral("724")});
    }

    // Leaving out tenant2 stores Null. A trunk with a number in tenant 2 only is left out of the
    // printed sections, so tenant1 decides whether its records show.
    static void Trunk(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kTrunkDevice, tenant1, tenant2});
    }
    // The values go in by position, port number first, so their order must follow the table's
    // columns.
    static void Row(int mmc, const QVariantList& values)
    {
        Insert(gCustomerDb, QString::number(mmc), values);
    }
    // A section with n data lines has n + 4 entries: the title, the lines and three empty ones.
    static QStringList Expect(int mmc, const QStringList& lines)
    {
        return QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc)} + lines + QStringList{"", "", ""};
    }
};

TEST_F(Mmc400PrintTest, FlowingSectionsPutTheirTrunksKToALineInTableOrder)
{
    // Ports 0-9 numbered 21-30; port 10 numbered in tenant 2 only; port 11 without a 724 row.
    for (int port = 0; port < 10; ++port)
        Trunk(port, QString::number(21 + port));
    Trunk(10, QVariant(), QStringLiteral("99"));
    for (int port = 0; port <= 11; ++port)
        Row(402, {port, port % 2});
    // The two fixed spaces suit two-digit numbers only, as the brackets hold four places.
    const auto entry = [](int number, const char* value) {
        return QStringLiteral("(  %1) ").arg(number) + FillTo(QLatin1String(value), 7);
    };
    // Ports 10 and 11 have records in 402 too but print nothing, having no tenant-1 number. The
    // ten others fill two lines of five exactly, and no empty third line follows.
    EXPECT_TEXT(Section(402),
                Expect(402, {entry(21, "Off") + entry(22, "On") + entry(23, "Off") + entry(24, "On") + entry(25, "Off"),
                             entry(26, "On") + entry(27, "Off") + entry(28, "On") + entry(29, "Off") + entry(30, "On")}));
    // One more printable trunk gives a last line of one entry; a four-character number
    // fills the places.
    Trunk(12, QStringLiteral("1234"));
    // 255 is an unset option and prints as item 0, "Off".
    Row(402, {12, 255});
    const QStringList lines = Section(402);
    // Eleven entries, five to a line, make three data lines: 1 title + 3 + 3 blank = 7, so
    // lines[3] is the last data line.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TEXT(lines[3], QStringLiteral("(1234) ") + FillTo(QStringLiteral("Off"), 7));
}

TEST_F(Mmc400PrintTest, NamesAndDestinationsPrintTheirOwnTexts)
{
    Trunk(1, QStringLiteral("201"));
    Trunk(2, QStringLiteral("202"));
    Trunk(3, QVariant(), QStringLiteral("303"));
    Row(404, {1, QStringLiteral("  East  ")});
    // A Null name still takes its 16 places, so the columns after it would stay aligned.
    Row(404, {2, QVariant()});
    EXPECT_TEXT(Section(404), Expect(404, {QStringLiteral("( 201) ") + FillTo("East", 16) + "( 202) " + Blanks(16)}));

    const QString none = GetLangText(10000);
    // 406: a port by its tenant-1 number, unset and a port without one as text 10000, a
    // dial string as dialled.
    Row(406, {1, 2, -32768, 3, 4863, QVariant(), 32767});
    // 4863 is hex 12FF: one dialled digit per four bits, with F filling the unused places, hence
    // "12".
    const auto dest = [](int j, const QString& text) { return FillTo(QStringLiteral("(%1)").arg(j) + text, 10); };
    EXPECT_TEXT(Section(406), Expect(406, {QStringLiteral("( 201) ") + dest(1, "202") + dest(2, none) + dest(3, none)
                                           + dest(4, "12") + dest(5, none) + dest(6, none)}));
    // 408: 2000 is text 10001.
    Row(408, {1, 2000, -32768});
    // Only the first destination is printed: trunk 1 shows its 2000 and not the unset second
    // value.
    Row(408, {2, 1, 1});
    EXPECT_TEXT(Section(408), Expect(408, {QStringLiteral("( 201) ") + FillTo(GetLangText(10001), 8)
                                           + QStringLiteral("( 202) ") + FillTo("201", 8)}));
}

TEST_F(Mmc400PrintTest, LabelledOptionsBreakAfterEveryThirdColumnIndex)
{
    Trunk(1, QStringLiteral("21"));
    for (int j = 1; j <= 9; ++j) {
        // Option 3 gets no first caption, and an option without one is not printed, although its
        // record holds 1.
        if (j != 3)
            Caption(400, 2 * j + 2, QStringLiteral("Opt"));
        Caption(400, 2 * j + 3, QString::number(j));
    }
    // After the port come options 1 to 9; option 4 (255) and option 5 (Null) both print "Off".
    Row(400, {1, 1, 0, 1, 255, QVariant(), 1, 1, 1, 1});
    const auto e = [](int j, const char* value) {
        return FillTo(FillTo(QStringLiteral("Opt_%1").arg(j), 14) + " :" + QLatin1String(value), 24);
    };
    // The break belongs to the index and not to the number of entries. Skipping option 3 skips its
    // break too, so five entries share the first line; the break after 9 leaves a last line of
    // just the seven-place indent.
    EXPECT_TEXT(Section(400), Expect(400, {QStringLiteral("(  21) ") + e(1, "On") + e(2, "Off") + e(4, "Off")
                                               + e(5, "Off") + e(6, "On"),
                                           Blanks(7) + e(7, "On") + e(8, "On") + e(9, "On"), Blanks(7)}));
}

TEST_F(Mmc400PrintTest, PerTrunkLinesFollowTheKindAndTheCountry)
{
    Trunk(1, QStringLiteral("21"));
    Row(403, {1, 1, 0, 1, 0, 1, 0});
    Row(410, {1, 0, 1, 0, 1, 0, 1});
    // 403 and 410 differ in spacing: 410 has a blank after the bracket and fills to 10 places, 403
    // has none and fills to 11.
    const auto e403 = [](int j, const char* v) { return FillTo(QStringLiteral("(%1)").arg(j) + v, 11); };
    const auto e410 = [](int j, const char* v) { return FillTo(QStringLiteral("(%1) ").arg(j) + v, 10); };
    EXPECT_TEXT(Section(403), Expect(403, {QStringLiteral("(  21)") + e403(1, "On") + e403(2, "Off") + e403(3, "On")
                                           + e403(4, "Off") + e403(5, "On") + e403(6, "Off")}));
    gSystemKind = 17;
    EXPECT_TEXT(Section(403), Expect(403, {QStringLiteral("(  21)") + e403(1, "On") + e403(2, "Off")}));
    // Kinds 17 and 18: option_1 holds the two flags the sheet shows (A + 2 x B); option_2
    // is not printed.
    struct Flags {
        QVariant option1;
        const char* a;
        const char* b;
    };
    // 2 is 0 + 2 x 1, so A is off and B on. 255 has both low bits set but prints two "Off", so the
    // value must not simply be masked.
    for (const Flags f : {Flags{0, "Off", "Off"}, Flags{1, "On", "Off"}, Flags{2, "Off", "On"}, Flags{3, "On", "On"},
                          Flags{255, "Off", "Off"}, Flags{QVariant(), "Off", "Off"}}) {
        SCOPED_TRACE(f.option1.toString().toStdString());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"410\"")));
        Row(410, {1, f.option1, 1, 0, 1, 0, 1});
        EXPECT_TEXT(Section(410), Expect(410, {QStringLiteral("(  21) ") + e410(1, f.a) + e410(2, f.b)}));
    }

    Captions(411, {{2, QStringLiteral("Kind")}, {3, QStringLiteral("Sub")}});
    struct Case {
        QVariant line;
        QVariant sub;
        int country;
        QString kind;
        QString value;
    };
    // The sub-value is named as the sheet shows it: item value + 10 in countries 0 and 1
    // whatever the kind; elsewhere + 10 after kind 0, none after kind 4, + 20 after others.
    const Case cases[] = {
        {0, 5, 0, "Off", "T5"},   {1, 5, 0, "On", "T5"},   {2, 3, 1, "", "T3"},
        {3, 5, 0, "", "T5"},      {0, 255, 1, "Off", "None"},
        {0, 255, 2, "Off", ""},   {0, 5, 2, "Off", "T5"},  {1, 5, 2, "On", "W5"},
        {4, 5, 2, "None", ""},
        // An unset line kind counts as one other than 0: its sub-value is item 3 + 20.
        {QVariant(), 3, 2, "None", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Each case needs the table emptied first, or the earlier record of trunk 1 would print as
        // well.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"411\"")));
        Row(411, {1, c.line, c.sub});
        gCountryId = c.country;
        EXPECT_TEXT(Section(411),
                    Expect(411, {QStringLiteral("(  21) ") + FillTo("Kind : " + c.kind, 30) + "Sub : " + c.value}));
    }
}

TEST_F(Mmc400PrintTest, TwoLineAndRingAndNumberSections)
{
    Trunk(1, QStringLiteral("21"));
    Trunk(2, QStringLiteral("22"));
    // Captions pair up six ids apart, 2 with 8 up to 5 with 11, and are joined by an underscore:
    // "A" and "1" give "A_1".
    Captions(413, {{2, "A"}, {8, "1"}, {3, "B"}, {9, "2"}, {4, "C"}, {10, "3"}, {5, "D"}, {11, "4"}});
    Row(413, {1, 1, 0, 255, 1});
    const auto e = [](const QString& label, int width, const char* v) {
        return FillTo(FillTo(label, width) + " : " + v, 35);
    };
    // Options go two to a line, with the label padded to 15 places on the left and 10 on the
    // right; the second line is indented by the width of "(  21) ".
    EXPECT_TEXT(Section(413), Expect(413, {QStringLiteral("(  21) ") + e("A_1", 15, "On") + e("B_2", 10, "Off"),
                                           Blanks(7) + e("C_3", 15, "Off") + e("D_4", 10, "On")}));

    Captions(416, {{2, "Ring"}, {3, "Value"}});
    Row(416, {1, 1, 7});
    // Unset values print as "Off" for the option and 0 for the number.
    Row(416, {2, 255, 255});
    EXPECT_TEXT(Section(416), Expect(416, {QStringLiteral("(  21) ") + FillTo("Ring : On", 42) + "Value : 7",
                                           QStringLiteral("(  22) ") + FillTo("Ring : Off", 42) + "Value : 0"}));

    // 419 prints its numbers as the sheet shows them; 418 its item texts. Each caption
    // stands beside the value of the column it heads: 418's caption 2 heads option_2,
    // caption 3 option_1.
    Captions(419, {{2, "N1"}, {3, "N2"}});
    Captions(418, {{2, "Second"}, {3, "First"}});
    // Numbers print one higher, so 0 gives 1, and 255 gives "No"; the third value, 3, is not
    // printed.
    Row(419, {1, 0, 255, 3});
    Row(418, {1, 1, 0});
    EXPECT_TEXT(Section(419), Expect(419, {QStringLiteral("(  21) ") + FillTo("N1: 1  N2: No", 32)}));
    EXPECT_TEXT(Section(418), Expect(418, {QStringLiteral("(  21) ") + FillTo("Second: Off  First: On", 32)}));
}

TEST_F(Mmc400PrintTest, TheTrunkListSummaryAndSecondOptionsPrintTheTitleOnly)
{
    // The trunk is numbered and has a record in each table, so the empty sections can't come from
    // missing data.
    Trunk(1, QStringLiteral("21"));
    Row(407, {1});
    Row(417, {1, 1, 1});
    Insert(gCustomerDb, QStringLiteral("409"), {1}, QStringLiteral("trunk_port"));
    for (int mmc : {407, 409, 417})
        EXPECT_TEXT(Section(mmc), Expect(mmc, {}));
}

}  // namespace
}  // namespace tlm::test

// The print-file sections of MMC 701-709, 7091 and 7092, compared as exact lines, on captions
// and item texts of the tests' own.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Prints one MMC's section from rows the test itself stored and compares its body line by line.
// SetUp empties the reference and customer tables involved, so that captions, item texts and
// settings are those a test adds through Captions, Items and Insert before it calls Body. The
// system kind is a global that shapes the sections of 701 to 703; it starts at 30 and some tests
// change it before printing. Stored numbers count from 0, while printed classes, entries and
// tenants count from 1.
class Mmc700PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // lines below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Tests overwrite this global, so it is set again for each one.
        gSystemKind = 30;
        ClearReferenceRows({701, 702, 703, 704, 705, 707, 708, 709, 7091, 7092});
        // 724 is emptied too, because the destinations of 705 are printed through its port
        // numbers.
        EmptyTables({"701", "702", "703", "704", "705", "707", "708", "709", "7091", "7092", "724"});
        // Port 0 is 9 in tenant 1; port 1 has a number in tenant 2 only.
        Insert(gCustomerDb, "724", {0, 1, QStringLiteral("9"), QStringLiteral("209")});
        Insert(gCustomerDb, "724", {1, 1, QVariant(), QStringLiteral("301")});
    }

    static QStringList Body(int mmc) { return SectionBody(mmc); }
    static QString Tenant(int n) { return QStringLiteral("(") + GetLangText(8000) + QString::number(n) + ") "; }
};

// ---- 701 ---------------------------------------------------------------------------------------

class Mmc701PrintTest : public Mmc700PrintTest {
protected:
    void SetUp() override
    {
        // The base must run first: it empties table 701, which would otherwise remove the rows
        // inserted below.
        Mmc700PrintTest::SetUp();
        if (HasFatalFailure())
            return;
        // The features already in item_info would print lines of their own and break the exact
        // comparison.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no = 701")));
        // PICKUP applies; OLD is left out only by its versions (still printed); GONE is left
        // out by the system kinds.
        const QVariantList features[] = {{5, "PICKUP", kVersions, kAll},
                                         {248, "TOLL TYPE", kVersions, kAll},
                                         {7, "OLD", QStringLiteral("0000000100"), kAll},
                                         {9, "GONE", kVersions, kNone}};
        // The last two values of each feature are stored in swapped places: f[3], the system
        // kinds, goes before f[2], the versions.
        for (const QVariantList& f : features)
            Insert(gSheetInfoDb, "item_info", {701, f[0], f[1], kAll, f[3], kAll, f[2]});
        // Items 0 and 1 serve ordinary features. A toll type takes item 10 + its code, so codes 0,
        // 3 and 7 give T1, T4 and T8.
        Items(701, {{0, "Off"}, {1, "On"}, {10, "T1"}, {13, "T4"}, {17, "T8"}});
        Insert(gCustomerDb, "701", {0, 0, 5, 1});
        // 255 is an unset value; it prints item 0, "Off", just as a class without a row does.
        Insert(gCustomerDb, "701", {0, 1, 5, 255});
        Insert(gCustomerDb, "701", {0, 0, 248, 3});
        Insert(gCustomerDb, "701", {1, 2, 5, 1});  // another tenant: not read
    }
};

TEST_F(Mmc701PrintTest, TenClassesGiveTwoLinesPerFeature)
{
    // Kind 20: ten classes, and 248 is an ordinary feature (the toll type is 240 there).
    gSystemKind = 20;
    // A cell is 9 wide: 4 for the class number in brackets and 5 for the item text.
    const auto c = [](int l, const char* text) { return FillTo(QStringLiteral("(%1)").arg(l, 2, 10, QLatin1Char('0')) + text, 9); };
    QString off;
    for (int l = 3; l <= 6; ++l)
        off += c(l, "Off");
    const QString rest = Blanks(13) + c(7, "Off") + c(8, "Off") + c(9, "Off") + c(10, "Off");
    // Features print in the order of their numbers 5, 7, 248, although 248 was inserted before 7.
    // Here 248 takes its stored 3 as a plain item number, and item 3 has no text, so class 1 stays
    // blank.
    EXPECT_TEXT(Body(701), (QStringList{"PICKUP     : " + c(1, "On") + c(2, "Off") + off, rest,
                                        "OLD        : " + c(1, "Off") + c(2, "Off") + off, rest,
                                        "TOLL TYPE  : " + c(1, "") + c(2, "Off") + off, rest}));
}

TEST_F(Mmc701PrintTest, ThirtyClassesEndEachFeatureWithALineOfBlanks)
{
    const QStringList lines = Body(701);
    // Three features of six lines each: 30 classes fill five lines of six, and the line of 13
    // blanks follows.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_TEXT(lines[0], "PICKUP     : (01)On   (02)Off  (03)Off  (04)Off  (05)Off  (06)Off  ");
    EXPECT_TEXT(lines[4], Blanks(13) + "(25)Off  (26)Off  (27)Off  (28)Off  (29)Off  (30)Off  ");
    EXPECT_TEXT(lines[5], Blanks(13));
    EXPECT_TEXT(lines[6], "OLD        : (01)Off  (02)Off  (03)Off  (04)Off  (05)Off  (06)Off  ");
    // Class 1 stores 3 and prints item 10 + 3 = 13, "T4". The classes without a row print item 17,
    // "T8".
    EXPECT_TEXT(lines[12], "TOLL TYPE  : (01)T4   (02)T8   (03)T8   (04)T8   (05)T8   (06)T8   ");
    EXPECT_TEXT(lines[17], Blanks(13));
}

TEST_F(Mmc701PrintTest, ATollTypeNearTheIntegerLimitPrintsNoItem)
{
    // Adding 10 to this value would pass the largest 32-bit signed integer. The cell must come out
    // blank and the other classes unchanged.
    ExecCustomer(QStringLiteral("UPDATE \"701\" SET feat_value = 2147483647 WHERE cos_no = 0 AND feat_no = 248"));
    const QStringList lines = Body(701);
    ASSERT_EQ(lines.size(), 18);
    EXPECT_TEXT(lines[12], "TOLL TYPE  : (01)     (02)T8   (03)T8   (04)T8   (05)T8   (06)T8   ");
}

// ---- 702, 703 ----------------------------------------------------------------------------------

TEST_F(Mmc700PrintTest, CodeListsPrintTwoGroupsPerCodeOnTheLargerKinds)
{
    for (int mmc : {702, 703}) {
        Items(mmc, {{0, "No"}, {1, "Yes"}});
        const QString table = QString::number(mmc);
        // The twelve settings are six for each tenant, B to G. The unset 255 and the null both
        // print item 0, "No", and the blanks around the code are dropped.
        Insert(gCustomerDb, table, {1, QStringLiteral(" 81 "), 1, 0, 255, QVariant(), 1, 0, 1, 1, 1, 1, 1, 1});
        // A code of blanks counts as none, so this entry prints nothing although all its settings
        // are on.
        Insert(gCustomerDb, table, {0, QStringLiteral("  "), 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    }
    const QString first = "(2  ) 81           : " + Tenant(1) + "B:Yes  C:No   D:No   E:No   F:Yes  G:No   ";
    // The second line is indented by 21, the width of the number, the code and the colon, so the
    // two tenants stand under each other.
    const QString second = Blanks(21) + Tenant(2) + "B:Yes  C:Yes  D:Yes  E:Yes  F:Yes  G:Yes  ";
    struct Case {
        int kind;
        QStringList lines;
    };
    // Kinds 30 and 5 print both tenants and kind 21 only the first, all from the same stored rows.
    for (const Case& c : {Case{30, {first, second}}, Case{5, {first, second}}, Case{21, {first}}}) {
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_TEXT(Body(702), c.lines) << c.kind;
        EXPECT_TEXT(Body(703), c.lines) << c.kind;
    }
}

// ---- 704 ---------------------------------------------------------------------------------------

TEST_F(Mmc700PrintTest, KeypadPrintsThreePositionsOfTwoLines)
{
    Items(704, {{0, "None"}, {65, "A"}, {66, "B"}, {35, "#"}});
    // The values after the position are the keys 0 to 9, * and #. Key * is unset (255) and prints
    // item 0, "None"; 35 is the item "#".
    Insert(gCustomerDb, "704", {0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 255, 35});
    // The null for key 0 prints "None" as well.
    Insert(gCustomerDb, "704", {1, QVariant(), 66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Position 3 lies past X, Y and Z and must not print. Position 2 has no row, yet Z still
    // prints with "None" for every key.
    Insert(gCustomerDb, "704", {3, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65});
    const QString none = "(2) None  (3) None  (4) None  (5) None  ";
    const QString rest = "    (6) None  (7) None  (8) None  (9) None  ";
    EXPECT_TEXT(Body(704), (QStringList{"X : (0) None  (1) A     " + none, rest + "(*) None  (#) #     ",
                                        "Y : (0) None  (1) B     " + none, rest + "(*) None  (#) None  ",
                                        "Z : (0) None  (1) None  " + none, rest + "(*) None  (#) None  "}));
}

// ---- 705 ---------------------------------------------------------------------------------------

TEST_F(Mmc700PrintTest, SpeedDialPrintsTenantOneNumbersWithTheDigits)
{
    Captions(705, {{1, "Name"}, {3, "Destination"}});
    // The values are list length, number, destination port, digits and name. Port 1 has no number
    // in tenant 1, so only the digits 55 are left, without a dash.
    Insert(gCustomerDb, "705", {30, 501, 1, QStringLiteral("55"), QVariant()});
    Insert(gCustomerDb, "705", {30, 500, 0, QStringLiteral("0123"), QStringLiteral("BOSS")});
    // -32768 stands for no destination, and the blanks around digits and name are dropped.
    Insert(gCustomerDb, "705", {30, 502, -32768, QStringLiteral(" 77 "), QStringLiteral(" X ")});
    // An entry without a number is left out.
    Insert(gCustomerDb, "705", {30, QVariant(), 0, QStringLiteral("1"), QStringLiteral("NONE")});
    // With a destination but no digits, the 9 of port 0 prints without a dash. Inserted last, the
    // entry still prints first because the list goes by number.
    Insert(gCustomerDb, "705", {30, 50, 0, QVariant(), QVariant()});
    EXPECT_TEXT(Body(705), (QStringList{"(50) Name  : ", "      Destination : 9",
                                        "(500) Name  : BOSS", "      Destination : 9-0123",
                                        "(501) Name  : ", "      Destination : 55",
                                        "(502) Name  : X", "      Destination : 77"}));
}

// ---- 707, 708 ----------------------------------------------------------------------------------

// The codes are secrets: the mark stands in their place.
TEST_F(Mmc700PrintTest, AuthorisationCodesOneLineEachUnderTheirTenant)
{
    Captions(707, {{1, "Code"}, {2, "COS"}});
    // An entry without a code still gets its line: 15 blanks replace the mark, so the class column
    // stays aligned.
    Insert(gCustomerDb, "707", {0, 0, QVariant(), 0});
    // The unset 255 prints class 1, as a stored 0 does, while the 9 of the last entry prints as
    // 10.
    Insert(gCustomerDb, "707", {1, 0, QStringLiteral(" 4321 "), 255});
    Insert(gCustomerDb, "707", {-32768, 0, QStringLiteral("GONE"), 1});
    Insert(gCustomerDb, "707", {2, 0, QStringLiteral("12"), 9});
    // Tenant 2 has no rows, so its heading and text 2247 share one line, whereas the heading of
    // tenant 1 stands alone.
    EXPECT_TEXT(Body(707), (QStringList{Tenant(1), "(1  ) Code : " + Blanks(15) + "COS : 1",
                                        "(2  ) Code : ****           COS : 1", "(3  ) Code : ****           COS : 10",
                                        Tenant(2) + GetLangText(2247)}));
}

TEST_F(Mmc700PrintTest, AccountCodesThreeToALineCountingOnIntoTheSecondTenant)
{
    for (int e = 0; e < 4; ++e) {
        Insert(gCustomerDb, "708", {e, 0, e == 2 ? QVariant() : QVariant(QStringLiteral("A%1").arg(e))});
        Insert(gCustomerDb, "708", {e, 1, QStringLiteral("B%1").arg(e)});
    }
    // This entry is not printed and takes no place in the count; otherwise the lines of tenant 2
    // would break elsewhere.
    Insert(gCustomerDb, "708", {-32768, 1, QStringLiteral("GONE")});
    const auto e = [](int n, const QString& code) { return "(" + FillTo(QString::number(n), 3) + ") " + FillTo(code, 17); };
    // The break comes after every third entry counted over both tenants. Tenant 1 takes places 1
    // to 4, so B0 and B1 are 5 and 6 and end a line, and B2 and B3 follow as 7 and 8. The printed
    // numbers do start again at 1.
    EXPECT_TEXT(Body(708), (QStringList{Tenant(1), e(1, "A0") + e(2, "A1") + e(3, ""), e(4, "A3"), Tenant(2),
                                        e(1, "B0") + e(2, "B1"), e(3, "B2") + e(4, "B3")}));
}

// ---- 709, 7091, 7092 ---------------------------------------------------------------------------

TEST_F(Mmc700PrintTest, TenantListsThreeToALineCountingOnIntoTheSecondTenant)
{
    const auto e = [](int n, const QString& text) { return "(" + FillTo(QString::number(n), 3) + ") " + FillTo(text, 17); };
    for (int mmc : {709, 7091, 7092}) {
        const QString table = QString::number(mmc);
        for (int n = 0; n < 4; ++n) {
            // In these tables the tenant comes before the entry number, the other way round from
            // 707 and 708.
            Insert(gCustomerDb, table, {0, n, QStringLiteral("T%1").arg(n)});
            // The null entry keeps its number and place, so U0 and the blank fill places 5 and 6
            // and the line ends there.
            Insert(gCustomerDb, table, {1, n, n == 1 ? QVariant() : QVariant(QStringLiteral("U%1").arg(n))});
        }
        EXPECT_TEXT(Body(mmc), (QStringList{Tenant(1), e(1, "T0") + e(2, "T1") + e(3, "T2"), e(4, "T3"), Tenant(2),
                                            e(1, "U0") + e(2, ""), e(3, "U2") + e(4, "U3")}))
            << mmc;
    }
    // A tenant without rows: its heading and text 2247 on one line.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"709\" WHERE tenant_no = 1")));
    EXPECT_TEXT(Body(709).last(), Tenant(2) + GetLangText(2247));
}

}  // namespace
}  // namespace tlm::test

// IPv4 addresses typed as twelve digits and the other cells of the LAN, voice-over-IP and
// wireless sheets: the entry checks, the address and network setting cells, the address
// and port-number cells, and the rules of the base-station parameter sheet (8455).

#include "core/mduLogic.h"
#include "rules/AddressRules.h"
#include "rules/CellRules.h"
#include "rules/RuleFamilies.h"
#include "sheet/SheetEditFixture.h"

#include <functional>
#include <iterator>

namespace tlm::test {
namespace {

using Rule = std::function<void(RuleCell&)>;

// What an edit should come to: the cell text afterwards ("" for the old text back when
// refused), and the message shown ("" for none).
struct Outcome {
    // Compared with gCellValid after the rule has run. When it is false, cell is not looked at,
    // because a refused edit must leave kOld in the grid.
    bool accepted;
    QString cell;
    // Empty means that no box may appear. Otherwise exactly one new box must appear, with this
    // text, the title below and the critical icon.
    QString message;
    QString title;
};

// Fixture for rules that run after an edit. Edit sets up the grid and the globals and runs the
// rule, ExpectOutcome compares the globals, the cell and the recorded boxes with an Outcome, and
// RunCases does both for a table of cases. The message builders call Lang when a test asks for
// them, so the expected text comes from the same string table the rules use.
class AddressRulesTest : public SheetEditFixture {
protected:
    // Neither an address nor a number, and no case types it, so finding it in a cell proves the
    // rule put the old text back.
    static inline const QString kOld = QStringLiteral("old");

    static QString LengthMessage()
    {
        return Lang(2033) + QStringLiteral(" (12) ") + Lang(2034);
    }
    static QString DotMessage() { return Lang(2390) + QStringLiteral("\r\n") + Lang(2391); }
    // The blank after 255 matters, as ExpectOutcome compares the whole string. The port-number and
    // 0 to 60 messages further down have no blank in that place.
    static QString OctetMessage()
    {
        return Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 255 ") + Lang(2027);
    }
    // Empty message and title: an accepted edit must also be a silent one.
    static Outcome Taken(const QString& cell) { return {true, cell, {}, {}}; }
    static Outcome TooShort() { return {false, {}, LengthMessage(), Lang(2024)}; }
    static Outcome Dotted() { return {false, {}, DotMessage(), Lang(2024)}; }
    // The title is Lang(2028), the one the range refusals use. The length and dot refusals carry
    // Lang(2024), so a mix-up of reasons shows in the title too.
    static Outcome OctetOut() { return {false, {}, OctetMessage(), Lang(2028)}; }

    // The cell shows kOld when entered, is typed over with text, and the rule runs on it as
    // the after-edit dispatcher hands it over.
    void Edit(FlexGrid& grid, std::int16_t mmc, int row, int col, const QString& text,
              const Rule& rule)
    {
        // The old text goes in before the cell is selected and the typed text after it, the order
        // of a real edit.
        grid.SetTextMatrix(row, col, kOld);
        grid.Select(row, col);
        // Refusals take the text they put back from this global, not from the grid, where the
        // typed text has already replaced it. It is set after Select, so the rule finds kOld
        // whatever the selection change did.
        gOldCellValue = kOld;
        grid.SetTextMatrix(row, col, text);
        // Must be reset for each case. The address check does nothing when it finds the flag
        // false, so a refusal left over from the case before would hide the next result.
        gCellValid = true;
        RuleCell cell;
        cell.mmc = mmc;
        cell.row = row;
        cell.col = col;
        // value is trimmed while the grid keeps the text as typed. Rules can measure either one:
        // for "ab   " value has two characters and the cell five.
        cell.value = TrimBlanks(text);
        cell.grid = &grid;
        rule(cell);
    }

    // boxesBefore has to be read before the edit, because Boxes() keeps growing through a test and
    // only the difference belongs to this case.
    void ExpectOutcome(FlexGrid& grid, int row, int col, int boxesBefore, const Outcome& want,
                       const QString& what)
    {
        SCOPED_TRACE(qPrintable(what));
        EXPECT_EQ(gCellValid, want.accepted);
        EXPECT_EQ(grid.TextMatrix(row, col), want.accepted ? want.cell : kOld);
        if (want.message.isEmpty()) {
            EXPECT_EQ(Boxes().size(), boxesBefore);
            return;
        }
        // Asserted, since last() needs a non-empty list. A failure leaves only this helper, so
        // RunCases still goes on to the next case.
        ASSERT_EQ(Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(Boxes().last().text, want.message);
        EXPECT_EQ(Boxes().last().title, want.title);
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    }

    // The mmc is the number handed to the rule, not that of the open sheet, so one grid can serve
    // cases for several MMCs as long as it has the row and column.
    struct Case {
        std::int16_t mmc;
        int row;
        int col;
        QString typed;
        Outcome want;
    };

    void RunCases(FlexGrid& grid, const Rule& rule, std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            const int boxes = Boxes().size();
            Edit(grid, c.mmc, c.row, c.col, c.typed, rule);
            // The description names MMC, cell and typed text, so a failure in a long table can be
            // traced to its case.
            ExpectOutcome(grid, c.row, c.col, boxes, c.want,
                          QStringLiteral("%1 (%2, %3) \"%4\"").arg(c.mmc).arg(c.row).arg(c.col).arg(c.typed));
        }
    }
};

// ---- The twelve-digit address rule ---------------------------------------------------------

TEST_F(AddressRulesTest, TwelveDigitsBecomeTheDottedAddress)
{
    FlexGrid& grid = *OpenSheet(848, 4, 4)->grdForm;
    const Rule rule = RunAddressPortRules;
    // The digits are read in groups of three and lose their leading zeros: 192 168 001 010 becomes
    // 192.168.1.10. The second case has thirteen digits; the last 9 is dropped, so the length
    // check refuses short text but not long text.
    RunCases(grid, rule,
             {
                 {848, 1, 2, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {848, 1, 2, QStringLiteral("1921680010109"), Taken(QStringLiteral("192.168.1.10"))},
                 {848, 1, 2, QStringLiteral("010000000001"), Taken(QStringLiteral("10.0.0.1"))},
                 {848, 1, 2, QStringLiteral("000000000000"), Taken(QStringLiteral("0.0.0.0"))},
                 {848, 1, 2, QStringLiteral("255255255255"), Taken(QStringLiteral("255.255.255.255"))},
                 {8480, 2, 2, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
             });
}

TEST_F(AddressRulesTest, AddressRefusalsNameTheirReason)
{
    FlexGrid& grid = *OpenSheet(848, 4, 4)->grdForm;
    const Rule rule = RunAddressPortRules;
    RunCases(grid, rule,
             {
                 {848, 1, 2, QStringLiteral("19216800101"), TooShort()},
                 {848, 1, 2, QStringLiteral("192.168.1.10"), Dotted()},
                 {848, 1, 2, QStringLiteral("192.168.001.010"), Dotted()},
                 {848, 1, 2, QStringLiteral("256000000000"), OctetOut()},
                 {848, 1, 2, QStringLiteral("192168001256"), OctetOut()},
                 // A typed minus sign is no octet either.
                 {848, 1, 2, QStringLiteral("-12168001010"), OctetOut()},
                 {848, 1, 2, QStringLiteral("192-01001010"), OctetOut()},
                 {8480, 1, 2, QStringLiteral("1"), TooShort()},
             });
}

// Several checks can run on one edit. Once one has refused it, the address check must leave the
// cell alone and show no second message.
TEST_F(AddressRulesTest, AnEarlierRefusalIsNotRewritten)
{
    FlexGrid& grid = *OpenSheet(848, 4, 4)->grdForm;
    grid.SetTextMatrix(1, 2, QStringLiteral("192168001010"));
    gCellValid = false;
    // The result is true although the cell stays invalid: it says that this check did not refuse,
    // so callers have to read gCellValid for the state of the edit.
    EXPECT_TRUE(CheckTwelveDigitAddress(grid, 1, 2, QStringLiteral("192168001010")));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("192168001010"));
    EXPECT_FALSE(gCellValid);
    EXPECT_TRUE(Boxes().isEmpty());
}

// The last argument picks the text whose length counts. The same cell is refused by its trimmed
// value of eleven characters and accepted by its cell text of twelve.
TEST_F(AddressRulesTest, LengthIsMeasuredOnTheTextTheCallerNames)
{
    FlexGrid& grid = *OpenSheet(848, 4, 4)->grdForm;
    // Eleven digits and a blank: twelve characters in the cell, eleven typed.
    const QString cellText = QStringLiteral("19216800101 ");
    const QString value = QStringLiteral("19216800101");

    grid.SetTextMatrix(1, 2, cellText);
    gOldCellValue = kOld;
    gCellValid = true;
    EXPECT_FALSE(CheckTwelveDigitAddress(grid, 1, 2, value, AddressLength::TypedValue));
    EXPECT_EQ(Boxes().last().text, LengthMessage());
    EXPECT_EQ(grid.TextMatrix(1, 2), kOld);

    // The refusal above put kOld in the cell, so the text is written again. The flag has to be
    // true again as well, or the check would return true without rewriting anything.
    grid.SetTextMatrix(1, 2, cellText);
    gCellValid = true;
    EXPECT_TRUE(CheckTwelveDigitAddress(grid, 1, 2, value, AddressLength::CellText));
    // The twelve characters split into 192, 168, 001 and "01 "; the last group counts as 1 despite
    // its blank.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("192.168.1.1"));
}

// ---- Address and port-number cells -----------------------------------------------------------

TEST_F(AddressRulesTest, PortNumbersAndAddressCellsOfTheLanSheets)
{
    // Large enough for the highest cell used below, row 25 and column 2.
    FlexGrid& grid = *OpenSheet(837, 26, 3)->grdForm;
    const Rule rule = RunAddressPortRules;
    // Put together without a blank between 65535 and Lang(2027), unlike OctetMessage.
    const QString portRange = Lang(2025) + QStringLiteral(" 1024 ") + Lang(2026)
                              + QStringLiteral(" 65535") + Lang(2027);
    const Outcome portOut{false, {}, portRange, Lang(2028)};
    // A typed "1" tells the kinds of cell apart: an address cell finds it too short, a port cell
    // finds it below 1024, and a cell without a rule keeps it. That is how rows next to a checked
    // one, such as 8341 row 14 or 837 row 25, are shown to be left alone.
    RunCases(grid, rule,
             {
                 {8341, 15, 1, QStringLiteral("1024"), Taken(QStringLiteral("1024"))},
                 {8341, 16, 1, QStringLiteral("65535"), Taken(QStringLiteral("65535"))},
                 {8341, 15, 1, QStringLiteral("1023"), portOut},
                 {8341, 15, 1, QStringLiteral("65536"), portOut},
                 {8341, 14, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {837, 7, 1, QStringLiteral("80"), portOut},
                 {837, 18, 2, QStringLiteral("5060"), Taken(QStringLiteral("5060"))},
                 {8370, 17, 1, QStringLiteral("70000"), portOut},
                 {837, 23, 1, QStringLiteral("010000000001"), Taken(QStringLiteral("10.0.0.1"))},
                 {837, 24, 2, QStringLiteral("1"), TooShort()},
                 {837, 25, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 // Without the length step a short text stays as typed.
                 {8361, 5, 1, QStringLiteral("19216800101"), Taken(QStringLiteral("19216800101"))},
                 {8361, 5, 1, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {8362, 7, 1, QStringLiteral("192.168.1.10"), Dotted()},
                 {8362, 7, 1, QStringLiteral("300168001010"), OctetOut()},
                 {8362, 6, 1, QStringLiteral("192.168.1.10"), Taken(QStringLiteral("192.168.1.10"))},
                 {848, 1, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 // Not an MMC of this family.
                 {840, 1, 2, QStringLiteral("1"), Taken(QStringLiteral("1"))},
             });
}

// ---- Address and network setting cells ------------------------------------------------------

TEST_F(AddressRulesTest, NetworkSettingCellsTakeTheirOneRule)
{
    FlexGrid& grid = *OpenSheet(834, 24, 10)->grdForm;
    const Rule rule = RunNetworkSettingRules;
    // Range refusal for 834 rows 13 to 15. Its upper end is 32766, so 32767 is already refused.
    const auto m1 = [&] {
        return Outcome{false, {}, Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 32766 ") + Lang(2027),
                       Lang(2028)};
    };
    // Range refusal for 834 row 18. The lower bound stands in parentheses in the text, and a typed
    // "x" gets this same message rather than one of its own.
    const auto m2 = [&] {
        return Outcome{false, {}, Lang(2025) + QStringLiteral(" (1) ") + Lang(2026) + QStringLiteral(" 250 ") + Lang(2027),
                       Lang(2028)};
    };
    // Range refusal for column 5 of 8311, again without a blank before Lang(2027).
    const Outcome sixtyOut{false, {},
                           Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 60") + Lang(2027),
                           Lang(2028)};
    // Limits are tried on both sides: 32766 and 32767, 250 and 251, 60 and 61. "1.2.3.4.5.6." is
    // twelve characters long, so it gets past the length check and is refused for its dots. The
    // last case, 848, has an address rule in the other family, yet this one must pass it by.
    RunCases(grid, rule,
             {
                 {8301, 4, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {8301, 3, 1, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {8301, 3, 1, QStringLiteral("1"), TooShort()},
                 {8201, 1, 3, QStringLiteral("010001002003"), Taken(QStringLiteral("10.1.2.3"))},
                 {8201, 1, 7, QStringLiteral("1"), TooShort()},
                 {8201, 1, 8, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {8202, 1, 2, QStringLiteral("1.2.3.4.5.6."), Dotted()},
                 {8202, 1, 3, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {838, 2, 1, QStringLiteral("999000000000"), OctetOut()},
                 {838, 2, 2, QStringLiteral("999000000000"), Taken(QStringLiteral("999000000000"))},
                 {829, 4, 2, QStringLiteral("1"), TooShort()},
                 {829, 5, 2, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {836, 4, 1, QStringLiteral("1"), TooShort()},
                 {836, 9, 1, QStringLiteral("127000000001"), Taken(QStringLiteral("127.0.0.1"))},
                 {834, 11, 1, QStringLiteral("1"), TooShort()},
                 {834, 12, 1, QStringLiteral("0"), Taken(QStringLiteral("0"))},
                 {834, 15, 1, QStringLiteral("32766"), Taken(QStringLiteral("32766"))},
                 {834, 13, 1, QStringLiteral("32767"), m1()},
                 {834, 14, 1, QStringLiteral("-1"), m1()},
                 {834, 18, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {834, 18, 1, QStringLiteral("250"), Taken(QStringLiteral("250"))},
                 {834, 18, 1, QStringLiteral("0"), m2()},
                 {834, 18, 1, QStringLiteral("251"), m2()},
                 {834, 18, 1, QStringLiteral("x"), m2()},
                 {834, 19, 1, QStringLiteral("0"), Taken(QStringLiteral("0"))},
                 {8311, 1, 5, QStringLiteral("60"), Taken(QStringLiteral("60"))},
                 {8311, 1, 5, QStringLiteral("61"), sixtyOut},
                 {8311, 1, 9, QStringLiteral("1"), TooShort()},
                 {8311, 1, 6, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 // Not an MMC of this family.
                 {848, 1, 2, QStringLiteral("1"), Taken(QStringLiteral("1"))},
             });
}

// Text over its limit raises a question instead of a refusal. Yes keeps the first characters up to
// the limit, No puts the old text back and marks the cell invalid.
TEST_F(AddressRulesTest, TextLimitsAskBeforeCutting)
{
    FlexGrid& grid = *OpenSheet(834, 12, 3)->grdForm;
    const Rule rule = RunNetworkSettingRules;
    const struct {
        std::int16_t mmc;
        int row;
        int col;
        QString typed;
        QMessageBox::StandardButton answer;  // NoButton: no question expected
        // A No gives a refusal with no message of its own, since the question is the only box.
        // ExpectOutcome would demand either no box or a critical one, so this test does its own
        // checks.
        Outcome want;
    } cases[] = {
        {836, 8, 1, QStringLiteral("abc"), QMessageBox::NoButton, Taken(QStringLiteral("abc"))},
        {836, 8, 1, QStringLiteral("abcd"), QMessageBox::Yes, Taken(QStringLiteral("abc"))},
        {836, 5, 1, QStringLiteral("abcdefghijklmnop"), QMessageBox::NoButton,
         Taken(QStringLiteral("abcdefghijklmnop"))},
        {836, 7, 1, QStringLiteral("abcdefghijklmnopq"), QMessageBox::Yes,
         Taken(QStringLiteral("abcdefghijklmnop"))},
        {834, 3, 1, QStringLiteral("abcde"), QMessageBox::No, {false, {}, {}, {}}},
        {834, 10, 2, QStringLiteral("abcdefghijklmnopq"), QMessageBox::No, {false, {}, {}, {}}},
        // Blanks count: the untrimmed text is measured and cut.
        {834, 3, 1, QStringLiteral("ab   "), QMessageBox::Yes, Taken(QStringLiteral("ab  "))},
        {8201, 2, 1, QStringLiteral("ABCDEFGHIJKLM"), QMessageBox::Yes, Taken(QStringLiteral("ABCDEFGHIJKL"))},
        {8202, 2, 1, QStringLiteral("ABCDEFGHIJKL"), QMessageBox::NoButton, Taken(QStringLiteral("ABCDEFGHIJKL"))},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 (%2, %3) \"%4\"").arg(c.mmc).arg(c.row).arg(c.col).arg(c.typed);
        SCOPED_TRACE(qPrintable(what));
        const int boxes = Boxes().size();
        // The answer has to be queued before the edit, because the rule opens its question while
        // it runs.
        if (c.answer != QMessageBox::NoButton)
            AnswerBoxes({c.answer});
        Edit(grid, c.mmc, c.row, c.col, c.typed, rule);
        EXPECT_EQ(gCellValid, c.want.accepted);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.want.accepted ? c.want.cell : kOld);
        const bool asked = c.answer != QMessageBox::NoButton;
        ASSERT_EQ(Boxes().size(), boxes + (asked ? 1 : 0));
        if (asked) {
            // Limits by cell: 836 takes 3 characters in row 8 and 16 in rows 5 and 7, 834 takes 4
            // in row 3 and 16 in row 10, and 8201 and 8202 take 12.
            const int limit = c.mmc == 836 ? (c.row == 8 ? 3 : 16) : (c.mmc == 834 ? (c.row == 3 ? 4 : 16) : 12);
            EXPECT_EQ(Boxes().last().icon, QMessageBox::Question);
            // The question must name the limit, for example " (4) " for 834 row 3.
            EXPECT_TRUE(Boxes().last().text.contains(QStringLiteral(" (%1) ").arg(limit)));
        }
    }
}

// ---- Entry checks of the wireless and voice-over-IP sheets ----------------------------------

TEST_F(AddressRulesTest, WirelessAndVoiceOverIpAddressCells)
{
    FlexGrid& grid = *OpenSheet(841, 14, 4)->grdForm;
    const Rule rule = CheckAddressEntry;
    // The pairs show where the address cells end: 840 column 2 but not 3, 841 row 11 but not 10,
    // 8451 row 1 but not 4. 848 is handled by RunAddressPortRules, so here its "1" stays as typed.
    RunCases(grid, rule,
             {
                 {840, 1, 2, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {840, 3, 2, QStringLiteral("1"), TooShort()},
                 {840, 3, 3, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {841, 11, 1, QStringLiteral("1"), TooShort()},
                 {841, 10, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {8372, 3, 1, QStringLiteral("192.168.1.10"), Dotted()},
                 {8372, 7, 3, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {8372, 5, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {8450, 6, 1, QStringLiteral("256000000000"), OctetOut()},
                 {8450, 8, 1, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 {8451, 1, 2, QStringLiteral("1"), TooShort()},
                 {8451, 4, 2, QStringLiteral("1"), Taken(QStringLiteral("1"))},
                 // Not an MMC of this family.
                 {848, 1, 2, QStringLiteral("1"), Taken(QStringLiteral("1"))},
             });
}

TEST_F(AddressRulesTest, RemoteAddressOf840AndAddressOf846)
{
    // Needs 22 columns, as the cases reach column 21, the neighbour of the address in column 20.
    FlexGrid& grid = *OpenSheet(840, 3, 22)->grdForm;
    const Rule rule = CheckAddressEntry;
    RunCases(grid, rule,
             {
                 {840, 1, 20, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
                 {840, 1, 20, QStringLiteral("1010"), TooShort()},
                 {840, 1, 21, QStringLiteral("1010"), Taken(QStringLiteral("1010"))},
                 {846, 1, 8, QStringLiteral("010000000001"), Taken(QStringLiteral("10.0.0.1"))},
                 {846, 2, 8, QStringLiteral("0101"), TooShort()},
                 {846, 2, 8, QStringLiteral("300000000001"), OctetOut()},
                 {846, 1, 9, QStringLiteral("0101"), Taken(QStringLiteral("0101"))},
             });
}

// Column 4 of the 840 sheet goes through two steps in a fixed order, the cut to twelve characters
// and then the search for the same name in the other rows. The box counts in this test add up from
// edit to edit.
TEST_F(AddressRulesTest, NamesOfThe840SheetAreCutAndUnique)
{
    FlexGrid& grid = *OpenSheet(840, 5, 6)->grdForm;
    const Rule rule = CheckAddressEntry;
    grid.SetTextMatrix(2, 4, QStringLiteral("ABCDEFGHIJKL"));
    grid.SetTextMatrix(3, 4, QStringLiteral("ABCDEFGHIJKL"));
    grid.SetTextMatrix(4, 4, QStringLiteral("XYZ "));

    // Cut to twelve first, then the same as rows 2 and 3: one message, the old text back.
    AnswerBoxes({QMessageBox::Yes});
    // Thirteen letters; Yes cuts the M, and what is left equals rows 2 and 3. Two matching rows
    // still give one message, so with the question there are two boxes.
    Edit(grid, 840, 1, 4, QStringLiteral("ABCDEFGHIJKLM"), rule);
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes().at(0).icon, QMessageBox::Question);
    EXPECT_EQ(Boxes().at(1).text, Lang(2038));
    EXPECT_EQ(Boxes().at(1).title, Lang(2024));
    EXPECT_EQ(grid.TextMatrix(1, 4), kOld);
    EXPECT_FALSE(gCellValid);

    // Blanks around the texts don't make them other names.
    Edit(grid, 840, 1, 4, QStringLiteral(" XYZ"), rule);
    // " XYZ" against "XYZ " in row 4 is a duplicate after trimming, and the third box reports it.
    EXPECT_EQ(Boxes().size(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 4), kOld);

    // Eleven letters that begin the names in rows 2 and 3. Whole names are compared, so this is
    // another name and no box is added.
    Edit(grid, 840, 1, 4, QStringLiteral("ABCDEFGHIJK"), rule);
    EXPECT_EQ(Boxes().size(), 3);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("ABCDEFGHIJK"));

    // Answered No: refused without looking for the name.
    AnswerBoxes({QMessageBox::No});
    Edit(grid, 840, 4, 4, QStringLiteral("ABCDEFGHIJKLMN"), rule);
    // One more box, the question. Cut to twelve letters the text would have matched rows 2 and 3,
    // so a search after the No would have brought a fifth.
    EXPECT_EQ(Boxes().size(), 4);
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(4, 4), kOld);
}

// ---- The base-station parameter sheet ----------------------------------------------------------

class Mmc8455RulesTest : public AddressRulesTest {
protected:
    // Adds the 8455 sheet to the address fixture. The tests call HandleMmc8455Cell directly, with
    // the event number first: 0 when a cell is entered, 1 for a key, 2 for the drop-down list and
    // 3 after an edit. The value cell is in column 2.
    void SetUp() override
    {
        AddressRulesTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before a sheet is opened.
        if (HasFatalFailure())
            return;
        m_grid = OpenSheet(8455, 130, 3, 1, 2)->grdForm;
    }

    // key goes by reference because a refused key comes back as 0. Events other than 1 still need
    // a variable to bind to it.
    void Run(std::uint8_t event, int row, int& key)
    {
        HandleMmc8455Cell(event, TrimBlanks(m_grid->TextMatrix(row, 2)), row, 2, key);
    }

    // Types text over the old text of the value cell in row and runs the after-edit rules.
    void EditRow(int row, const QString& text, const QString& old = kOld)
    {
        // Same order as in Edit, but the old text can be chosen. List rows need one that reads
        // like a list entry, such as "On".
        m_grid->SetTextMatrix(row, 2, old);
        m_grid->Select(row, 2);
        gOldCellValue = old;
        m_grid->SetTextMatrix(row, 2, text);
        gCellValid = true;
        int key = 0;
        HandleMmc8455Cell(3, TrimBlanks(text), row, 2, key);
    }

    // Points at the grid of the open sheet; the fixture does not delete it.
    FlexGrid* m_grid = nullptr;
};

TEST_F(Mmc8455RulesTest, RowsOfTheStationsStatusAreReadOnly)
{
    // Row 124 comes up again after the editable row 126, so the change back to read-only is
    // covered as well.
    for (const int row : {124, 125, 123, 1, 126, 124}) {
        // Starts from the opposite of what is expected, so a handler that left the property alone
        // would fail on each row.
        m_grid->SetEditable(row == 124 || row == 125 ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone);
        int key = 0;
        Run(0, row, key);
        EXPECT_EQ(m_grid->Editable(), row == 124 || row == 125 ? 0 : 2) << "row " << row;
    }
}

TEST_F(Mmc8455RulesTest, KeysByRow)
{
    // editText is what the editor already holds when the key arrives. Row 1 takes a sixth
    // character but no seventh, row 2 stops at five, row 4 at thirteen. Address rows take digits
    // up to twelve and refuse even a dot, since addresses are typed without dots. Rows 3 and 126
    // are filled from a list and 124 is read-only, so a digit is refused there.
    const struct {
        int row;
        QString editText;
        int key;
        bool accepted;
    } cases[] = {
        {1, QStringLiteral("abcde"), 'f', true},
        {1, QStringLiteral("abcdef"), 'g', false},
        {2, QStringLiteral("abcde"), 'f', false},
        {4, QStringLiteral("ABCDEFGHIJKL"), 'M', true},
        {4, QStringLiteral("ABCDEFGHIJKLM"), 'N', false},
        {5, QStringLiteral("19216800101"), '0', true},
        {5, QStringLiteral("192168001010"), '0', false},
        {5, QString(), 'a', false},
        {122, QString(), '.', false},
        {9, QStringLiteral("1"), '2', true},
        {9, QStringLiteral("12"), '3', false},
        {14, QString(), 'x', false},
        {42, QStringLiteral("abcdefghijk"), '-', true},
        {43, QStringLiteral("6553"), '5', true},
        {50, QStringLiteral("655350"), '1', false},
        {89, QString(), '9', true},
        {3, QString(), '1', false},
        {126, QString(), '1', false},
        {124, QString(), '1', false},
        {60, QString(), '1', false},
    };
    for (const auto& c : cases) {
        OpenEditor(*m_grid, c.row, 2, c.editText);
        // A copy, because the handler overwrites it with 0 when it refuses the key.
        int key = c.key;
        Run(1, c.row, key);
        EXPECT_EQ(key, c.accepted ? c.key : 0) << "row " << c.row << " \"" << qPrintable(c.editText)
                                               << "\" key " << char(c.key);
    }
}

TEST_F(Mmc8455RulesTest, KeyLimitCountsBytesOfTheCodePage)
{
    // The code page decides how many bytes a character takes, so it is set before the key is
    // tried.
    SetLegacyCodePage(LegacyCodePage::Cp949);
    // Three Hangul syllables take six bytes: row 1 is full.
    OpenEditor(*m_grid, 1, 2, QString::fromUtf8("\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4"));
    int key = 'a';
    Run(1, 1, key);
    // Counted in characters the row would hold three of its six and take the key. Counted in
    // bytes, 3 times 2 is 6 and the row is full.
    EXPECT_EQ(key, 0);
}

TEST_F(Mmc8455RulesTest, ListsByRow)
{
    // Lists are built from the item rows stored for the MMC. Leftover rows would add entries to
    // the expected strings.
    RemoveItems(8455);  // these item rows stand in place of the installed ones
    AddItem(8455, 0, QStringLiteral("Off"));
    AddItem(8455, 1, QStringLiteral("On"));
    AddItem(8455, 20, QStringLiteral("A"));
    AddItem(8455, 23, QStringLiteral("B"));
    AddItem(8455, 40, QStringLiteral("C"));
    AddItem(8455, 50, QStringLiteral("Auto"));
    AddItem(8455, 51, QStringLiteral("Manual"));
    AddItem(8455, 60, QStringLiteral("L0"));
    AddItem(8455, 62, QStringLiteral("L2"));
    AddItem(8455, 65, QStringLiteral("L5"));
    // Become rows 9 to 14, the source of the list in row 126. The empty text and the 0 are left
    // out there, and " 12 " is listed as 12.
    const QStringList numbers{QStringLiteral("3"), QStringLiteral(""), QStringLiteral("0"),
                              QStringLiteral(" 12 "), QStringLiteral("5"), QStringLiteral("1")};
    for (int i = 0; i < numbers.size(); ++i)
        m_grid->SetTextMatrix(9 + i, 2, numbers.at(i));

    // Two ways to join items. Rows 24 and 27 skip unused numbers, so items 20, 23 and 40 give A, B
    // and C in a row. Rows 30 and 127 keep a place for each number: from 60 on that is L0, empty,
    // L2, empty, empty, and row 30 goes on to L5 at 65 while row 127 ends at 64.
    const struct {
        int row;
        QString list;
    } cases[] = {
        {3, QStringLiteral("Off|On")},
        {51, QStringLiteral("Off|On")},
        {52, QStringLiteral("Off|On")},
        {29, QStringLiteral("Auto|Manual")},
        {24, QStringLiteral("|A|B|C")},
        {27, QStringLiteral("|A|B|C")},
        {30, QStringLiteral("|L0||L2|||L5")},
        {127, QStringLiteral("|L0||L2||")},
        {126, Lang(10000) + QStringLiteral("|3|12|5|1")},
        {4, QString()},
        {9, QString()},
    };
    for (const auto& c : cases) {
        // Rows without a list, such as 4 and 9, must clear what the row entered before them left
        // behind.
        m_grid->SetComboList(QStringLiteral("stale"));
        int key = 0;
        Run(2, c.row, key);
        EXPECT_EQ(m_grid->ComboList(), c.list) << "row " << c.row;
    }
}

TEST_F(Mmc8455RulesTest, ChecksAfterAnEdit)
{
    const QString letters13 = QStringLiteral("ABCDEFGHIJKLM");
    const QString range1024 = Lang(2025) + QStringLiteral(" 1024 ") + Lang(2026)
                              + QStringLiteral(" 65535") + Lang(2027);
    // Empty text is treated by row: 4, 5 and 81 accept it, while port row 43 refuses it as out of
    // range. In row 123 the blank makes twelve characters, but the trimmed value has eleven and is
    // too short.
    const struct {
        int row;
        QString typed;
        Outcome want;
    } cases[] = {
        {4, letters13, Taken(letters13)},
        {4, QString(), Taken(QString())},
        {5, QString(), Taken(QString())},
        {6, QStringLiteral("192168001010"), Taken(QStringLiteral("192.168.1.10"))},
        {28, QStringLiteral("19216800101"), TooShort()},
        {41, QStringLiteral("192.168.1.10"), Dotted()},
        {121, QStringLiteral("192168001256"), OctetOut()},
        // Measured without the blanks around it.
        {123, QStringLiteral(" 19216800101"), TooShort()},
        {43, QStringLiteral("1024"), Taken(QStringLiteral("1024"))},
        {50, QStringLiteral("65535"), Taken(QStringLiteral("65535"))},
        {43, QString(), {false, {}, range1024, Lang(2028)}},
        {50, QStringLiteral("1023"), {false, {}, range1024, Lang(2028)}},
        {81, QString(), Taken(QString())},
        {89, QStringLiteral("9999"), Taken(QStringLiteral("9999"))},
        {89, QStringLiteral("10000"),
         {false, {}, Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 9999") + Lang(2027), Lang(2028)}},
        {60, QStringLiteral("anything"), Taken(QStringLiteral("anything"))},
    };
    for (const auto& c : cases) {
        const int boxes = Boxes().size();
        EditRow(c.row, c.typed);
        ExpectOutcome(*m_grid, c.row, 2, boxes, c.want,
                      QStringLiteral("row %1 \"%2\"").arg(c.row).arg(c.typed));
    }
}

// Row 4 takes empty text or exactly thirteen letters. Twelve are refused, and longer text goes
// through the question about cutting.
TEST_F(Mmc8455RulesTest, TheThirteenLetterRowTakesNoShorterText)
{
    EditRow(4, QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(m_grid->TextMatrix(4, 2), kOld);
    ASSERT_EQ(Boxes().size(), 1);
    // A fixed English text with the information icon and no title, not a Lang string, so
    // ExpectOutcome can't check it.
    EXPECT_EQ(Boxes().last().text, QStringLiteral("You must input just 13 letters in this field."));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Information);
    EXPECT_TRUE(Boxes().last().title.isEmpty());
}

TEST_F(Mmc8455RulesTest, TextRowsAskBeforeCutting)
{
    // Yes cuts to the limit of the row: 6 in row 1, 12 in row 42, 13 in row 4.
    const struct {
        int row;
        QString typed;
        QMessageBox::StandardButton answer;
        bool accepted;
        QString cell;
    } cases[] = {
        {1, QStringLiteral("abcdefg"), QMessageBox::Yes, true, QStringLiteral("abcdef")},
        {2, QStringLiteral("abcdef"), QMessageBox::No, false, kOld},
        {42, QStringLiteral("abcdefghijklm"), QMessageBox::Yes, true, QStringLiteral("abcdefghijkl")},
        // Fourteen letters, as pasted into the editor.
        {4, QStringLiteral("ABCDEFGHIJKLMN"), QMessageBox::Yes, true, QStringLiteral("ABCDEFGHIJKLM")},
        {4, QStringLiteral("ABCDEFGHIJKLMN"), QMessageBox::No, false, kOld},
    };
    for (const auto& c : cases) {
        const int boxes = Boxes().size();
        AnswerBoxes({c.answer});
        EditRow(c.row, c.typed);
        // Exactly one box. Fourteen letters cut to thirteen satisfy the exact-length rule of row
        // 4, so its own message must not follow the question.
        ASSERT_EQ(Boxes().size(), boxes + 1) << "row " << c.row;
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Question) << "row " << c.row;
        EXPECT_EQ(gCellValid, c.accepted) << "row " << c.row;
        EXPECT_EQ(m_grid->TextMatrix(c.row, 2), c.cell) << "row " << c.row;
    }
    // At the limit nothing is asked.
    EditRow(1, QStringLiteral("abcdef"));
    EXPECT_EQ(m_grid->TextMatrix(1, 2), QStringLiteral("abcdef"));
    // Still one box for each case above, so the edit of exactly six letters added none.
    EXPECT_EQ(Boxes().size(), int(std::size(cases)));
}

TEST_F(Mmc8455RulesTest, AnEmptiedListRowGetsItsTextBackWithoutARefusal)
{
    // Rows filled from a drop-down list. Emptying one is undone quietly: the old text returns,
    // gCellValid stays true and no box appears, unlike a refusal.
    for (const int row : {3, 24, 29, 30, 51, 126, 127}) {
        EditRow(row, QString(), QStringLiteral("On"));
        EXPECT_EQ(m_grid->TextMatrix(row, 2), QStringLiteral("On")) << "row " << row;
        EXPECT_TRUE(gCellValid) << "row " << row;
        EditRow(row, QStringLiteral("Off"), QStringLiteral("On"));
        EXPECT_EQ(m_grid->TextMatrix(row, 2), QStringLiteral("Off")) << "row " << row;
    }
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(Mmc8455RulesTest, NumbersOfRows9To14AreUniqueAsNumbers)
{
    // Writes all six rows for each case, which also clears what the edit before it left there.
    const auto fill = [&](QStringList texts) {
        for (int i = 0; i < texts.size(); ++i)
            m_grid->SetTextMatrix(9 + i, 2, texts.at(i));
    };
    const Outcome duplicate{false, {}, Lang(2038), Lang(2024)};
    // Upper end with country 0. With country 1 it is 11, so 12 is refused there although country 0
    // would take it.
    const Outcome range13{false, {},
                          Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 13") + Lang(2027),
                          Lang(2028)};
    const Outcome range11{false, {},
                          Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 11") + Lang(2027),
                          Lang(2028)};
    const struct {
        int country;
        // The entry for the edited row itself is overwritten by EditRow; the other five are what
        // the typed number is compared with.
        QStringList others;  // rows 9 to 14 before the edit
        int row;
        QString typed;
        // An accepted number is rewritten in plain form: "05" becomes 5 and an empty cell 0. Texts
        // are compared as numbers, so "05" clashes with "5" and "3" with " 3 ". Zero is exempt and
        // may stand in several rows.
        Outcome want;
    } cases[] = {
        {0, {"", "", "", "", "", ""}, 10, QStringLiteral("05"), Taken(QStringLiteral("5"))},
        {0, {"", "", "5", "", "", ""}, 10, QStringLiteral("05"), duplicate},
        {0, {"", "", "3", "", "", ""}, 10, QStringLiteral("3"), duplicate},
        {0, {"", "", " 3 ", "", "", ""}, 14, QStringLiteral("3"), duplicate},
        {0, {"0", "", "", "", "", ""}, 10, QStringLiteral("0"), Taken(QStringLiteral("0"))},
        {0, {"0", "", "", "", "", ""}, 10, QStringLiteral("00"), Taken(QStringLiteral("0"))},
        {0, {"", "", "", "", "", ""}, 11, QString(), Taken(QStringLiteral("0"))},
        {0, {"", "", "", "", "", ""}, 12, QStringLiteral("13"), Taken(QStringLiteral("13"))},
        {0, {"", "", "", "", "", ""}, 12, QStringLiteral("14"), range13},
        {1, {"", "", "", "", "", ""}, 12, QStringLiteral("11"), Taken(QStringLiteral("11"))},
        {1, {"", "", "", "", "", ""}, 12, QStringLiteral("12"), range11},
        // A number only outside the block doesn't count.
        {0, {"", "", "", "", "", ""}, 9, QStringLiteral("7"), Taken(QStringLiteral("7"))},
    };
    // Rows 8 and 15 lie just outside the block on either side, for the case that types 7 into row
    // 9.
    m_grid->SetTextMatrix(8, 2, QStringLiteral("7"));
    m_grid->SetTextMatrix(15, 2, QStringLiteral("7"));
    for (const auto& c : cases) {
        gCountryId = static_cast<std::uint8_t>(c.country);
        fill(c.others);
        const int boxes = Boxes().size();
        EditRow(c.row, c.typed);
        ExpectOutcome(*m_grid, c.row, 2, boxes, c.want,
                      QStringLiteral("country %1, row %2 \"%3\" among %4")
                          .arg(c.country)
                          .arg(c.row)
                          .arg(c.typed, c.others.join(QLatin1Char(','))));
    }
}

// ---- Through the sheet window's grid events ---------------------------------------------------

TEST_F(AddressRulesTest, AnAddressTypedIntoTheAddressListSheet)
{
    // Here the globals are not set by hand. Selecting, editing and committing in the grid must
    // make the sheet window save the old text, run the rule and mark the sheet as changed.
    FlexGrid& grid = *OpenSheet(848, 4, 4)->grdForm;
    const struct {
        QString typed;
        QString cell;
        int message;  // 0: none
    } cases[] = {
        {QStringLiteral("192168001010"), QStringLiteral("192.168.1.10"), 0},
        {QStringLiteral("19216800101"), QStringLiteral("192.168.1.10"), 2033},
        {QStringLiteral("256000000000"), QStringLiteral("192.168.1.10"), 2025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        gSheetModified = false;
        const int boxes = Boxes().size();
        // Moves away first, so that selecting (1, 2) is a real change of cell in each round; the
        // round before ended on that cell.
        grid.Select(2, 1);
        grid.Select(1, 2);
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
        grid.EditCell();
        ASSERT_TRUE(grid.IsEditing());
        grid.SetEditText(c.typed);
        grid.CommitEdit();
        EXPECT_EQ(grid.TextMatrix(1, 2), c.cell);
        // A refused entry must not mark the sheet as changed.
        EXPECT_EQ(gSheetModified, c.message == 0);
        ASSERT_EQ(Boxes().size(), boxes + (c.message ? 1 : 0));
        if (c.message)
            EXPECT_TRUE(BoxShown(c.message));
    }
}

TEST_F(Mmc8455RulesTest, ANumberTypedIntoTheSheet)
{
    // Another number of the block, to show that the 5 typed below is compared with it and does not
    // clash.
    m_grid->SetTextMatrix(12, 2, QStringLiteral("7"));
    m_grid->Select(10, 2);
    EXPECT_EQ(m_grid->Editable(), 2);
    m_grid->EditCell();
    ASSERT_TRUE(m_grid->IsEditing());
    // Each key passes through the key rule: 0 is taken, x is no digit, 5 makes "05", and 9 is
    // refused because two characters fill the cell.
    for (const int key : {'0', 'x', '5', '9'})
        m_grid->SendEditKey(key);
    EXPECT_EQ(m_grid->EditText(), QStringLiteral("05"));
    m_grid->CommitEdit();
    // Commit runs the after-edit rule, which rewrites "05" as the number 5.
    EXPECT_EQ(m_grid->TextMatrix(10, 2), QStringLiteral("5"));
    EXPECT_TRUE(gSheetModified);
    EXPECT_TRUE(Boxes().isEmpty());

    m_grid->Select(124, 2);
    // Entering row 124 switches editing off again, after row 10 had it on.
    EXPECT_EQ(m_grid->Editable(), 0);
}

}  // namespace
}  // namespace tlm::test

// The after-edit rules of the destination, code and text sheets (222, 426, 708, 714, 715,
// 718) and of the code and entry lists keyed by column 1 (512, 702, 703, 707, 709, 7091,
// 7092, 710, 711), driven through the sheet's after-edit event.

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "rules/ValueDomains.h"
#include "sheet/frmCellSelection.h"
#include "sheet/SheetEditFixture.h"

#include <QListWidget>
#include <QTest>

namespace tlm::test {
namespace {

using B = QMessageBox;
// Name of the event under which the 707, 710, 711 and 512 tests clear and add their rule rows.
// Rows filed under another event name would leave those tests without the generic check they set
// up.
const QString kAfterEdit = QStringLiteral("AfterEdit");

// Each test opens a sheet, puts texts into its grid, runs one edit through EditCell and then
// compares the cell texts, the return value and the message boxes. EditCell is expected to return
// true when a value ends up accepted, even one picked from a pop-up or cut, and false when the old
// text comes back. The box list keeps growing within a test, so the tests note its size first and
// look only at what was added.
class DestinationRulesTest : public SheetEditFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the customer database is created in the
        // directory UserDir() gives. A failed assertion here is fatal, so the test body does not
        // run against missing tables.
        SheetEditFixture::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/destinations.tlm")));
        // The tenant numbers are TEXT, so that a number such as 20A can be stored and its letter
        // case matters. The table has no key, so a test may insert the same port twice.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"221\" (port_no SMALLINT, type TINYINT)")));
    }

    // An empty QVariant stands for a port that has no number in that tenant, which is the default
    // for the second tenant. A failed ASSERT leaves only this helper, not the calling test, which
    // then goes on without the row.
    static void AddPort(int port, int device, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                                        {port, device, tenant1, tenant2}));
    }
    static void AddStationType(int port, int type)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"221\" VALUES (?, ?)"), {port, type}));
    }

    // The kind texts of the destination sheets: item n reads "kind n", in place of the MMC's
    // installed item rows.
    void AddKindItems(int mmc)
    {
        // The existing items go first, so that a kind text found in a cell can only come from the
        // rows added here. Ids 4, 6, 7 and 8 have no text at all.
        RemoveItems(mmc);
        for (const int id : {1, 2, 3, 5, 9, 10})
            AddItem(mmc, id, QStringLiteral("kind %1").arg(id));
    }

    // The tagged truncation question with limit n.
    static QString CutQuestion(int limit)
    {
        // The limit is part of the text, so comparing a box with this string also proves which
        // limit the rule applied, for example 9 instead of 16 on sheet 715.
        return Lang(2392) + QStringLiteral(" (%1) ").arg(limit) + Lang(2393) + "\r\n" + Lang(2394);
    }
    static QString RowDuplicateText(int number)
    {
        // The number is the one shown in column 0 of the row that already holds the value, without
        // leading zeros: a row labelled 007 is named as 7, whatever its position in the grid.
        return Lang(2038) + Lang(2395) + QString::number(number);
    }
    static QString RangeText(int minimum, int maximum)
    {
        return Lang(2025) + ' ' + QString::number(minimum) + ' ' + Lang(2026) + ' ' + QString::number(maximum)
               + Lang(2027);
    }

    // The texts of the boxes shown since `from`.
    QStringList BoxTextsSince(int from) const
    {
        QStringList texts;
        // Pass the box count taken before the edit. Comparing the whole list then checks the order
        // of the boxes and also that no further one appeared.
        for (int i = from; i < Boxes().size(); ++i)
            texts << Boxes().at(i).text;
        return texts;
    }
};

// ---- Length limits of the text cells ---------------------------------------------------------

struct LengthCase {
    int mmc;
    int row;
    int col;
    // Longest text accepted without a question, counted in characters.
    int limit;
};

TEST_F(DestinationRulesTest, TextCellsAreCutToTheirLimitOnYes)
{
    // Sheet 715 appears on both sides of its boundary: row 25 still allows 16 characters, row 26
    // only 9. Its columns 1 to 3 share these limits.
    const LengthCase cases[] = {
        {426, 1, 4, 10}, {426, 1, 5, 20}, {708, 1, 1, 12}, {714, 1, 1, 16}, {714, 1, 14, 11},
        {715, 1, 1, 16}, {715, 25, 2, 16}, {715, 26, 1, 9},  {715, 30, 3, 9}, {718, 1, 2, 4},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 row %2 col %3").arg(c.mmc).arg(c.row).arg(c.col).toStdString());
        // One size serves all cases: 32 rows reach row 30 of sheet 715 and 20 columns reach column
        // 14 of sheet 714.
        frmChild* sheet = OpenSheet(c.mmc, 32, 20);
        FlexGrid& grid = *sheet->grdForm;
        // A text of the limit: no question.
        int boxes = Boxes().size();
        // The last allowed character is a z, so a cut one place too short shows. With limit 4 the
        // text is aaaz; the later input aaazyz must be cut back to exactly aaaz.
        const QString exact = QString(c.limit - 1, QLatin1Char('a')) + QLatin1Char('z');
        EXPECT_TRUE(EditCell(*sheet, c.row, c.col, exact));
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), exact);
        EXPECT_EQ(Boxes().size(), boxes);
        // One more: the question; Yes keeps the first `limit` characters.
        grid.SetTextMatrix(c.row, c.col, QStringLiteral("old"));
        AnswerBoxes({B::Yes});
        boxes = Boxes().size();
        EXPECT_TRUE(EditCell(*sheet, c.row, c.col, exact + QStringLiteral("yz")));
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), exact);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, CutQuestion(c.limit));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Question);
        EXPECT_EQ(Boxes().last().title, QString());
        // No brings the old text back.
        grid.SetTextMatrix(c.row, c.col, QStringLiteral("old"));
        AnswerBoxes({B::No});
        // Refusing the cut refuses the whole edit: the cell gets its earlier text, not the long
        // one.
        EXPECT_FALSE(EditCell(*sheet, c.row, c.col, exact + QStringLiteral("yz")));
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), QStringLiteral("old"));
    }
}

// A character outside the basic plane counts once and is never cut in half.
TEST_F(DestinationRulesTest, LimitsCountCharactersNotCodeUnits)
{
    frmChild* sheet = OpenSheet(718, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // one character, two code units
    const int boxes = Boxes().size();
    // Four characters but five code units, so a limit of 4 measured with QString::size() would
    // wrongly ask here.
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("ab") + clef + QStringLiteral("c")));
    EXPECT_EQ(Boxes().size(), boxes);
    AnswerBoxes({B::Yes});
    // Five characters in six code units. Keeping the first four code units would leave abc and
    // half a surrogate pair; keeping four characters leaves abc and the whole clef.
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("abc") + clef + QStringLiteral("d")));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("abc") + clef);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, CutQuestion(4));
}

TEST_F(DestinationRulesTest, TheShortMessagesBeginAtRow26)
{
    frmChild* sheet = OpenSheet(715, 32, 4);
    const QString twelve = QStringLiteral("abcdefghijkl");
    // Twelve characters fit the limit of 16 in row 3, so no answer is prepared and no box may
    // appear. The same text in row 30 exceeds 9 and is cut to abcdefghi.
    EXPECT_TRUE(EditCell(*sheet, 3, 1, twelve));
    EXPECT_TRUE(Boxes().isEmpty());
    AnswerBoxes({B::Yes});
    EXPECT_TRUE(EditCell(*sheet, 30, 1, twelve));
    EXPECT_EQ(sheet->grdForm->TextMatrix(30, 1), QStringLiteral("abcdefghi"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, CutQuestion(9));
}

// ---- 222 ---------------------------------------------------------------------------------------

TEST_F(DestinationRulesTest, StationOfTheOfferedPortsInTheTenantShown)
{
    AddStationType(3, 5);
    AddStationType(4, 5);
    AddStationType(5, 1);   // another type: never offered
    AddStationType(6, 5);   // no 724 row: no entry
    AddStationType(7, 5);   // no number in tenant 1: no entry there
    AddStationType(8, 5);
    AddPort(3, 7, "201", "301");
    AddPort(4, 7, "202", "302");
    AddPort(5, 7, "203", "303");
    AddPort(7, 7, QVariant(), "307");
    // Listed with a capital A, so that typing 20a tests an exact comparison: it does not match and
    // leads to the pop-up.
    AddPort(8, 7, "20A", "308");
    const struct {
        const char* name;
        int tenant;          // index of the tenant selector ("1", "2")
        const char* typed;
        const char* pick;    // nullptr: no pop-up expected
        QStringList offered;
        const char* after;   // nullptr: the old value
    } cases[] = {
        {"a number of tenant 1 stands", 0, "202", nullptr, {}, "202"},
        {"another type's number", 0, "203", "201", {"201", "202", "20A"}, "201"},
        {"no pick", 0, "203", "", {"201", "202", "20A"}, nullptr},
        {"letter case counts", 0, "20a", "20A", {"201", "202", "20A"}, "20A"},
        {"a number of tenant 2 stands", 1, "307", nullptr, {}, "307"},
        {"tenant 1's number in tenant 2", 1, "202", "302", {"301", "302", "307", "308"}, "302"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = OpenSheet(222, 4, 3);
        // The selector belongs to the opened sheet, so the tenant is chosen after OpenSheet and
        // before the edit. Index 0 makes the rule read tenant1_no, index 1 tenant2_no.
        ChooseTenant(*sheet, c.tenant);
        sheet->grdForm->SetTextMatrix(1, 2, QStringLiteral("old"));
        const int boxes = Boxes().size();
        // An empty pick means the pop-up is left without a choice. The object lives for one pass
        // of the loop, so Shown() and Offered() speak of this case alone.
        const PopupAnswer popup(c.pick ? QString::fromLatin1(c.pick) : QString());
        // A picked number counts as an accepted edit although the typed one was wrong. Only the
        // case without a pick returns false.
        EXPECT_EQ(EditCell(*sheet, 1, 2, QString::fromLatin1(c.typed)), c.after != nullptr);
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 2), c.after ? QString::fromLatin1(c.after) : QStringLiteral("old"));
        EXPECT_EQ(popup.Shown(), c.pick ? 1 : 0);
        EXPECT_EQ(popup.Offered(), c.offered);
        // A wrong number is handled by the pop-up alone. Even leaving it without a choice restores
        // the old value with no message.
        EXPECT_EQ(Boxes().size(), boxes);
    }
}

TEST_F(DestinationRulesTest, NoOfferedStationRefusesWithAMessage)
{
    // Without a port of the type, and with the type's only port unnumbered in the tenant.
    for (const bool unnumbered : {false, true}) {
        SCOPED_TRACE(unnumbered);
        if (unnumbered) {
            AddStationType(7, 5);
            AddPort(7, 7, QVariant(), "307");
        }
        // The second pass inserts port 3 again, since both passes share the test's database. That
        // changes nothing: its type is 1, so it is offered in neither pass.
        AddStationType(3, 1);
        AddPort(3, 7, "201");
        frmChild* sheet = OpenSheet(222, 4, 3);
        sheet->grdForm->SetTextMatrix(1, 2, QStringLiteral("old"));
        // The pick is ready although no pop-up is expected. If one did open, Shown() would reveal
        // it. The typed 201 is a real number, but of a port of the wrong type.
        const PopupAnswer popup(QStringLiteral("201"));
        const int boxes = Boxes().size();
        EXPECT_FALSE(EditCell(*sheet, 1, 2, QStringLiteral("201")));
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 2), QStringLiteral("old"));
        EXPECT_EQ(popup.Shown(), 0);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, Lang(2023));
        EXPECT_EQ(Boxes().last().title, Lang(2024));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    }
}

TEST_F(DestinationRulesTest, OtherColumnsOf222HaveNoRule)
{
    frmChild* sheet = OpenSheet(222, 4, 4);
    // No port carries 999 and the tables are empty, so the station rule of column 2 would refuse
    // this text.
    EXPECT_TRUE(EditCell(*sheet, 1, 3, QStringLiteral("999")));
    EXPECT_TRUE(Boxes().isEmpty());
}

// ---- Kinds of the destinations of 426 and 714 ----------------------------------------------

TEST_F(DestinationRulesTest, DestinationKindFollowsTheDeviceOfTheStation)
{
    // The test's rows stand in place of the installed ones.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = 4260")));
    // The devices admitted as destinations of sheet 426 are filed under 4260, while those of sheet
    // 714 use its own number. All seven devices of the cases must be listed, or their numbers
    // would not be accepted.
    AddLineType(4260, {7, 100, 101, 102, 103, 104, 105});
    AddKindItems(426);
    const struct {
        int device;
        const char* kind;
    } devices[] = {
        {100, "kind 10"}, {101, "kind 9"}, {102, "kind 2"}, {103, "kind 3"},
        {104, "kind 5"},  {105, "kind 5"}, {7, "kind 1"},
    };
    int port = 10;
    for (const auto& d : devices) {
        // Ports run from 10 to 16, giving 210 to 216 in the first tenant and 310 to 316 in the
        // second. Device 103 is the fourth entry and so gets port 13 with 213 and 313.
        AddPort(port, d.device, QString::number(200 + port), QString::number(300 + port));
        ++port;
    }
    frmChild* sheet = OpenSheet(426, 4, 19);
    FlexGrid& grid = *sheet->grdForm;
    port = 10;
    for (const auto& d : devices) {
        SCOPED_TRACE(d.device);
        // Station numbers stand in the odd columns 7 to 17, each with its kind in the column to
        // the left.
        for (const int col : {7, 9, 11, 13, 15, 17}) {
            // Devices 104 and 105 give the same kind. Without clearing, the text left by 104 would
            // let the check for 105 pass even if nothing had been written.
            grid.SetTextMatrix(1, col - 1, QString());
            EXPECT_TRUE(EditCell(*sheet, 1, col, QString::number(200 + port))) << col;
            EXPECT_EQ(grid.TextMatrix(1, col - 1), QString::fromLatin1(d.kind)) << col;
        }
        ++port;
    }
    // The second tenant's numbers are looked up in its own column.
    ChooseTenant(*sheet, 1);
    grid.SetTextMatrix(1, 6, QString());
    // 313 exists only in tenant2_no, at port 13 with device 103, hence kind 3. A lookup in the
    // first tenant's column would find nothing.
    EXPECT_TRUE(EditCell(*sheet, 1, 7, QStringLiteral("313")));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("kind 3"));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(DestinationRulesTest, ANumberNoPortCarriesLeavesTheKind)
{
    // The refused value brings back an old number that no port carries (any more): the
    // kind beside it stays as it was, for whatever row of 724 there is.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no IN (4260, 714)")));
    AddLineType(4260, {7});
    AddLineType(714, {7});
    AddKindItems(426);
    AddKindItems(714);
    // These two ports give the kind lookup something wrong to find: taking the first or any other
    // row for 999 would write kind 3 or kind 1 beside it.
    AddPort(10, 103, "210");
    AddPort(11, 7, "211");
    const struct {
        int mmc;
        int col;
    } cells[] = {{426, 7}, {426, 17}, {714, 5}, {714, 13}};
    for (const auto& c : cells) {
        // The trace packs both numbers into one: sheet 714, column 13 shows as 71413.
        SCOPED_TRACE(c.mmc * 100 + c.col);
        frmChild* sheet = OpenSheet(c.mmc, 4, 19);
        FlexGrid& grid = *sheet->grdForm;
        grid.SetTextMatrix(1, c.col - 1, QStringLiteral("kind before"));
        grid.SetTextMatrix(1, c.col, QStringLiteral("999"));
        // The braces matter: with round brackets this line would declare a function named popup
        // instead of creating the object.
        const PopupAnswer popup{QString()};
        // 555 belongs to no port, so the pop-up opens, and leaving it without a pick restores 999.
        // The kind must survive that restored value as well.
        EXPECT_FALSE(EditCell(*sheet, 1, c.col, QStringLiteral("555")));
        EXPECT_EQ(popup.Shown(), 1);
        EXPECT_EQ(grid.TextMatrix(1, c.col), QStringLiteral("999"));
        EXPECT_EQ(grid.TextMatrix(1, c.col - 1), QStringLiteral("kind before"));
    }
}

// ---- 714 ---------------------------------------------------------------------------------------

TEST_F(DestinationRulesTest, RingDestinationsTakeBusyDisconnectOrAStation)
{
    // The test's row stands in place of the installed one.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = 714")));
    // Both devices used below are admitted, 103 giving kind 3 and 7 giving kind 1.
    AddLineType(714, {7, 103});
    AddKindItems(714);
    AddPort(10, 103, "210");
    AddPort(11, 7, "211");
    const struct {
        const char* typed;
        const char* pick;       // nullptr: no pop-up expected
        const char* cell;       // column 5 after the edit
        const char* kind;       // column 4 after the edit
    } cases[] = {
        {"b", nullptr, "B", "B"},
        {"D", nullptr, "D", "D"},
        {"210", nullptr, "210", "kind 3"},
        {"211", nullptr, "211", "kind 1"},
        {"555", "B", "B", "B"},
        {"555", "211", "211", "kind 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmChild* sheet = OpenSheet(714, 4, 19);
        FlexGrid& grid = *sheet->grdForm;
        // A text that no case expects, so a kind column that was not rewritten fails the
        // comparison.
        grid.SetTextMatrix(1, 4, QStringLiteral("kind before"));
        const PopupAnswer popup(c.pick ? QString::fromLatin1(c.pick) : QString());
        EXPECT_TRUE(EditCell(*sheet, 1, 5, QString::fromLatin1(c.typed)));
        EXPECT_EQ(grid.TextMatrix(1, 5), QString::fromLatin1(c.cell));
        EXPECT_EQ(grid.TextMatrix(1, 4), QString::fromLatin1(c.kind));
        EXPECT_EQ(popup.Shown(), c.pick ? 1 : 0);
    }
}

TEST_F(DestinationRulesTest, IncomingDigitsMoveUpIntoTheFirstEmptyRow)
{
    frmChild* sheet = OpenSheet(714, 11, 19);
    FlexGrid& grid = *sheet->grdForm;
    // Column 0 is filled with 001 to 010, because a refusal names the other row by this text: row
    // 9 reads 009 and is reported as 9.
    for (int r = 1; r < 11; ++r)
        grid.SetTextMatrix(r, 0, QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
    FillRows(grid, 1, {{{}, "100"}, {{}, "101"}, {{}, ""}, {{}, "103"}, {{}, ""}});
    grid.SetTextMatrix(9, 1, QStringLiteral("555"));

    // Rows 3 and 5 are empty above row 6. The digits go to row 3, the topmost one, the edited row
    // is left empty and row 5 stays free.
    EXPECT_TRUE(EditCell(*sheet, 6, 1, QStringLiteral("4321")));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("4321"));
    EXPECT_EQ(grid.TextMatrix(6, 1), QString());
    EXPECT_EQ(grid.TextMatrix(5, 1), QString());

    // Digits row 9 holds already: refused, naming row 9 by its column 0.
    EXPECT_FALSE(EditCell(*sheet, 6, 1, QStringLiteral("555")));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, RowDuplicateText(9));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_EQ(grid.TextMatrix(6, 1), QString());
    EXPECT_EQ(grid.TextMatrix(5, 1), QString());

    // The first row has nothing above it: the digits stay.
    grid.SetTextMatrix(1, 1, QString());
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("77")));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("77"));
}

TEST_F(DestinationRulesTest, CutDigitsAreTestedForDuplicatesAsCut)
{
    frmChild* sheet = OpenSheet(714, 4, 19);
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(3, 0, QStringLiteral("3"));
    grid.SetTextMatrix(3, 1, QStringLiteral("1234567890123456"));
    grid.SetTextMatrix(1, 1, QStringLiteral("old"));
    AnswerBoxes({B::Yes});
    // Seventeen digits are cut to the sixteen that row 3 holds. The question therefore comes first
    // and the duplicate message second, and even after Yes the old text returns.
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("12345678901234567")));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("old"));
    EXPECT_EQ(BoxTextsSince(0), QStringList({CutQuestion(16), RowDuplicateText(3)}));
    // Answered No, the duplicate search does not run.
    AnswerBoxes({B::No});
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("12345678901234567")));
    // Two boxes came from the first edit, so counting from 2 leaves only this edit's question.
    EXPECT_EQ(BoxTextsSince(2), QStringList({CutQuestion(16)}));
}

TEST_F(DestinationRulesTest, DigitCountAndNumberOf714)
{
    frmChild* sheet = OpenSheet(714, 4, 19);
    FlexGrid& grid = *sheet->grdForm;
    // The code's length is the upper bound for column 17: five digits allow 0 to 5, so 6 is
    // refused with the range 0 to 5. Column 18 has the fixed range 0 to 99.
    grid.SetTextMatrix(1, 1, QStringLiteral("12345"));
    const struct {
        int col;
        const char* typed;
        int maximum;  // -1: accepted
    } cases[] = {
        {17, "5", -1}, {17, "0", -1}, {17, "6", 5}, {18, "99", -1}, {18, "100", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.typed);
        // A valid value to fall back on, different from all typed ones, so that a refusal visibly
        // restores it.
        grid.SetTextMatrix(1, c.col, QStringLiteral("1"));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, c.col, QString::fromLatin1(c.typed)), c.maximum < 0);
        if (c.maximum < 0) {
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, RangeText(0, c.maximum));
            EXPECT_EQ(grid.TextMatrix(1, c.col), QStringLiteral("1"));
        }
    }
}

// ---- 708 ---------------------------------------------------------------------------------------

TEST_F(DestinationRulesTest, AccountCodesAreUnique)
{
    frmChild* sheet = OpenSheet(708, 5, 3);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"1", "1111"}, {"2", "old"}, {"3", "123456789012"}});
    EXPECT_FALSE(EditCell(*sheet, 2, 1, QStringLiteral("1111")));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("old"));
    ASSERT_EQ(Boxes().size(), 1);
    // Unlike sheet 714, the duplicate message here ends without a row number.
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    // Cut to twelve, the code clashes with row 3.
    AnswerBoxes({B::Yes});
    // The thirteen characters match no row as typed. Only the cut text 123456789012 equals row 3,
    // so the duplicate search must work on the cut text.
    EXPECT_FALSE(EditCell(*sheet, 2, 1, QStringLiteral("1234567890123")));
    EXPECT_EQ(BoxTextsSince(1), QStringList({CutQuestion(12), Lang(2038)}));
    EXPECT_TRUE(EditCell(*sheet, 2, 1, QStringLiteral("2222")));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2222"));
}

// ---- 718 ---------------------------------------------------------------------------------------

TEST_F(DestinationRulesTest, Mmc718CodeIsAPilotOfTheGroupsOfDomain74)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"601\" (tenant_no TINYINT, grp_no TINYINT, type TINYINT)")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"601\" VALUES (0, 5, 2)")));
    // A group's pilot number is found at the port that lies its group number above the station
    // group base, here base plus 5. The row in 601 and this port must agree, or 500 would not be
    // offered.
    AddPort(*StationGroupBase(gSystemKind) + 5, 102, "500");
    frmChild* sheet = OpenSheet(718, 4, 3);
    // Accepted as typed, so this edit runs before any pop-up answer is prepared.
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("500")));
    const PopupAnswer popup{QString()};
    sheet->grdForm->SetTextMatrix(1, 1, QStringLiteral("old"));
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("501")));
    EXPECT_EQ(popup.Offered(), QStringList({"500"}));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("old"));
}

// ---- 702, 703, 709, 7091, 7092 -------------------------------------------------------------

TEST_F(DestinationRulesTest, CodeListKeysAreCutAndResetTheirRow)
{
    // Item 0 supplies the text that a reset writes on sheets 702 and 703. Replacing the existing
    // items makes that text known to the test.
    for (int mmc : {702, 703}) {
        RemoveItems(mmc);
        AddItem(mmc, 0, QStringLiteral("none"));
    }
    const struct {
        int mmc;
        int length;
        B::StandardButton answer;  // NoButton: no question expected
        int limit;
        // Whether the columns after the key are expected to fall back to item 0. This needs an
        // accepted key on 702 or 703; after No, or on the other lists, they keep their texts.
        bool resets;
    } cases[] = {
        {702, 12, B::NoButton, 12, true}, {702, 15, B::Yes, 12, true}, {702, 15, B::No, 12, false},
        {703, 13, B::Yes, 12, true},      {709, 4, B::NoButton, 4, false}, {709, 5, B::Yes, 4, false},
        {7091, 6, B::No, 4, false},       {7092, 14, B::NoButton, 14, false}, {7092, 15, B::Yes, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mmc).arg(c.length).toStdString());
        frmChild* sheet = OpenSheet(c.mmc, 4, 5);
        FlexGrid& grid = *sheet->grdForm;
        FillRows(grid, 1, {{"1", "old", "a", "b", "c"}});
        if (c.answer != B::NoButton)
            AnswerBoxes({c.answer});
        const int boxes = Boxes().size();
        const QString typed = QStringLiteral("123456789012345").left(c.length);
        EXPECT_EQ(EditCell(*sheet, 1, 1, typed), c.answer != B::No);
        if (c.answer == B::NoButton) {
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, CutQuestion(c.limit));
        }
        // For example, fifteen digits on 702 become 123456789012 after Yes, while No leaves old in
        // place.
        const QString key = c.answer == B::No ? QStringLiteral("old") : typed.left(c.limit);
        const QStringList expected = c.resets ? QStringList{"1", key, "none", "none", "none"}
                                              : QStringList{"1", key, "a", "b", "c"};
        EXPECT_EQ(RowTexts(grid, 1), expected);
    }
}

TEST_F(DestinationRulesTest, ACodeListKeyHeldElsewhereIsRefusedBeforeTheQuestion)
{
    AddItem(702, 0, QStringLiteral("none"));
    frmChild* sheet = OpenSheet(702, 5, 4);
    FlexGrid& grid = *sheet->grdForm;
    // Row 3 is labelled 007, so the message must say 7 and not 3. Its key is longer than the limit
    // of 12, which lets the same fifteen digits be typed: cut first, they would no longer match
    // it.
    FillRows(grid, 1, {{"1", "old", "a", "b"}, {"2", "x"}, {"007", "123456789012345"}});
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("123456789012345")));
    EXPECT_EQ(BoxTextsSince(0), QStringList({RowDuplicateText(7)}));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "old", "a", "b"}));
    // Column 2 of the code lists has no rule.
    frmChild* other = OpenSheet(709, 4, 4);
    FillRows(*other->grdForm, 1, {{"1", "1234", "x"}, {"2", "5678", "x"}});
    EXPECT_TRUE(EditCell(*other, 1, 2, QStringLiteral("y")));
    EXPECT_TRUE(EditCell(*other, 2, 2, QStringLiteral("a long text of any kind")));
    // Still the one box from sheet 702: neither the repeated x nor the long text in column 2
    // raised anything.
    EXPECT_EQ(Boxes().size(), 1);
}

// ---- 707, 710, 711, 512 through the AfterEdit table step --------------------------------------

TEST_F(DestinationRulesTest, Mmc707MarksANewCodeOnlyAfterTheGenericCheckPassed)
{
    // Column 1 is a number 1-9999 by its rule row.
    ClearRuleRows(kAfterEdit, 707);
    // The rule string has one character for each column, starting with column 0, and the list
    // gives their parameters in the same order. 00019999 holds the two limits as four digits each,
    // 0001 and 9999.
    AddRuleRow(kAfterEdit, 707, 0, QStringLiteral("02"), {QString(), QStringLiteral("00019999")});
    frmChild* sheet = OpenSheet(707, 5, 3);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"1", "12", ""}, {"2", "34", ""}, {"3", "old", "x"}});
    EXPECT_TRUE(EditCell(*sheet, 3, 1, QStringLiteral("56")));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("1"));

    // The successful edit wrote 1 here. Putting x back shows whether a refused code touches the
    // mark.
    grid.SetTextMatrix(3, 2, QStringLiteral("x"));
    EXPECT_FALSE(EditCell(*sheet, 3, 1, QStringLiteral("12")));
    EXPECT_EQ(BoxTextsSince(0), QStringList({RowDuplicateText(1)}));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("56"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("x"));

    // Refused by the range: no duplicate search and column 2 is left alone.
    EXPECT_FALSE(EditCell(*sheet, 3, 1, QStringLiteral("0")));
    EXPECT_EQ(BoxTextsSince(1), QStringList({RangeText(1, 9999)}));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("x"));
}

TEST_F(DestinationRulesTest, Mmc710DigitCountIsNeverBelowItsCodeLength)
{
    // Column 1 a text of at least 2 characters, column 2 a number 0-16, column 3 no check.
    ClearRuleRows(kAfterEdit, 710);
    // Character by character, 0324 covers columns 0 to 3. The 2 is the least length for column 1,
    // and 00000016 gives column 2 the limits 0 and 16.
    AddRuleRow(kAfterEdit, 710, 0, QStringLiteral("0324"),
               {QString(), QStringLiteral("2"), QStringLiteral("00000016"), QString()});
    frmChild* sheet = OpenSheet(710, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"1", "", "", ""}, {"2", "99", "2", "1"}});
    // Accepting a code also fills the rest of its row: the count becomes the code's length, here
    // 4, and column 3 becomes 1.
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("1234")));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "1234", "4", "1"}));

    const struct {
        const char* typed;
        int minimum;  // the range named; -1 accepted
        int maximum;
    } counts[] = {{"4", -1, 0}, {"16", -1, 0}, {"3", 4, 16}, {"17", 0, 16}};
    // The standing code 1234 raises the lower bound to 4. 3 passes the generic 0 to 16 but fails
    // the second check, which names 4 to 16; 17 already fails the first, so only 0 to 16 is named.
    for (const auto& c : counts) {
        SCOPED_TRACE(c.typed);
        grid.SetTextMatrix(1, 2, QStringLiteral("8"));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, 2, QString::fromLatin1(c.typed)), c.minimum < 0);
        if (c.minimum < 0) {
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            // A count the generic range refuses is not tested a second time.
            EXPECT_EQ(BoxTextsSince(boxes), QStringList({RangeText(c.minimum, c.maximum)}));
            EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("8"));
        }
    }

    // A code another row holds is refused naming that row.
    const int boxes = Boxes().size();
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("99")));
    EXPECT_EQ(BoxTextsSince(boxes), QStringList({RowDuplicateText(2)}));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1234"));

    // A code the generic check refuses still sets the count and the flag, from the code
    // that stands again.
    FillRows(grid, 1, {{"1", "abc", "9", "0"}});
    // x is shorter than the two characters required, so abc returns. The count still changes from
    // 9 to 3 and the flag from 0 to 1.
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("x")));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "abc", "3", "1"}));
}

TEST_F(DestinationRulesTest, Mmc711StartTimesResetTheColumnAfterThem)
{
    ClearRuleRows(kAfterEdit, 711);
    // All six editable columns are left unchecked by the generic step, so any change beside the
    // edited cell comes from the sheet's own rule.
    AddRuleRow(kAfterEdit, 711, 0, QStringLiteral("0444444"));
    frmChild* sheet = OpenSheet(711, 3, 7);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"1", "a", "b", "c", "d", "e", "f"}});
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("x")));
    EXPECT_TRUE(EditCell(*sheet, 1, 3, QStringLiteral("y")));
    // Editing columns 2 and 3 has no side effect. Only columns 1 and 4 reset their right-hand
    // neighbour to 0, as the next two edits show.
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "a", "x", "y", "d", "e", "f"}));
    EXPECT_TRUE(EditCell(*sheet, 1, 4, QStringLiteral("z")));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "a", "x", "y", "z", "0", "f"}));
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("w")));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"1", "w", "0", "y", "z", "0", "f"}));
}

TEST_F(DestinationRulesTest, Mmc512RefusesASecondPair)
{
    AddRuleRow(kAfterEdit, 512, 0, QStringLiteral("044"));
    frmChild* sheet = OpenSheet(512, 7, 3);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"1", "5", "7"}, {"2", "5", "8"}, {"3", "5", ""}, {"4", "", ""}, {"5", "", "7"}});
    // A row without its second value holds no pair.
    EXPECT_TRUE(EditCell(*sheet, 4, 1, QStringLiteral("5")));
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(EditCell(*sheet, 4, 2, QStringLiteral("9")));
    // 5 with 7 is the pair of row 1, so the second value goes back to 9, which had been accepted
    // with the same 5.
    EXPECT_FALSE(EditCell(*sheet, 4, 2, QStringLiteral("7")));
    EXPECT_EQ(BoxTextsSince(0), QStringList({RowDuplicateText(1)}));
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("9"));
    // Completing the pair from column 1 is refused as well.
    EXPECT_FALSE(EditCell(*sheet, 5, 1, QStringLiteral("5")));
    EXPECT_EQ(BoxTextsSince(1), QStringList({RowDuplicateText(1)}));
    EXPECT_EQ(grid.TextMatrix(5, 1), QString());
}

}  // namespace
}  // namespace tlm::test

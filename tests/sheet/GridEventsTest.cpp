// The events of the sheet grid: entering a cell, opening the editor, the key filter of
// the open editor, the list before an edit and the checks after it.

#include "core/mduLogic.h"
#include "rules/CellRules.h"
#include "sheet/GridEvents.h"
#include "SheetEditFixture.h"

#include <QSignalBlocker>

namespace tlm::test {
namespace {

// A sheet number no installed sheet uses: its rule rows are the test's own.
constexpr int kTestMmc = 9990;

// The tests call the sheet's grid handlers directly, so the test must first set up what a real
// event would bring: the selected cell, the Editable state, the old value or the open editor. The
// results are read back from the grid, from globals such as gOldCellValue, gCellValid and
// gSheetModified, and from the message boxes recorded in Boxes().
class GridEventsTest : public SheetEditFixture {};

// ---- Entering a cell -----------------------------------------------------------------------

TEST_F(GridEventsTest, ClickKeepsTheTrimmedOldValueAndAsksTheRuleRowForEditability)
{
    // One flag character per column, counted from column 0. With "0110", columns 1 and 2 are open,
    // column 3 is closed by its own "0", and column 4 has no character and counts as closed.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("0110"));
    frmChild* sheet = OpenSheet(kTestMmc, 4, 5);
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(1, 1, QStringLiteral("  201 "));

    // Column 2 comes again at the end, after two closed columns, to show that a click turns
    // editing back on and does not just turn it off.
    const struct {
        int col;
        int editable;
    } cases[] = {{1, 2}, {2, 2}, {3, 0}, {4, 0} /* past the end of edit_flags */, {2, 2}};
    for (const auto& c : cases) {
        grid.Select(1, c.col);
        sheet->grdForm_Click();
        EXPECT_EQ(grid.Editable(), c.editable) << "column " << c.col;
    }
    // The loop ended on column 2, so the cell with the padded text has to be clicked once more
    // before the old value is compared. The text "  201 " must arrive as "201".
    grid.Select(1, 1);
    sheet->grdForm_Click();
    EXPECT_EQ(gOldCellValue, QStringLiteral("201"));
}

TEST_F(GridEventsTest, RuleRowMakesACellEditableButNotTheFixedCells)
{
    // The flags open column 1 for the whole sheet, header row included. The 0 expected for cell
    // (0, 1) therefore comes from the cell being fixed, which outranks the rule row.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("111"));
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(2, 2);
    sheet->grdForm_RowColChange();
    EXPECT_EQ(grid.Editable(), 2);
    grid.Select(0, 1);
    sheet->grdForm_RowColChange();
    EXPECT_EQ(grid.Editable(), 0);
}

// The two handlers differ on a fixed cell. A click there leaves both the old value and the
// Editable state alone, while a cell change still stores the trimmed header text, here "Port" from
// " Port ".
TEST_F(GridEventsTest, ClickOnFixedCellChangesNothingWhileCellChangeAlwaysTakesTheOldValue)
{
    frmChild* sheet = OpenSheet(kTestMmc, 1, 3);  // no data rows
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(0, 1, QStringLiteral(" Port "));
    grid.Select(0, 1);
    // Both values are set to something the handler would not produce for this cell, so a click
    // that touched either of them would show up.
    gOldCellValue = QStringLiteral("kept");
    grid.SetEditable(FlexGrid::EditKeyboardMouse);

    sheet->grdForm_Click();
    EXPECT_EQ(gOldCellValue, QStringLiteral("kept"));
    EXPECT_EQ(grid.Editable(), 2);

    sheet->grdForm_RowColChange();
    EXPECT_EQ(gOldCellValue, QStringLiteral("Port"));
}

TEST_F(GridEventsTest, SheetsTheWindowJudgesItselfOnAClick)
{
    // No rule rows are added here, because the decision comes from the window's own conditions on
    // sheet, version, group, row and cell text. Group 2, row 1 of 8351 shows the version limit:
    // open at 213, locked at 214. On 8471 the cell's text decides: the language text 10000 locks
    // it and "5" leaves it open.
    const struct {
        const char* name;
        int mmc;
        int version;
        int group;
        int row;
        QString text;
        int clickEditable;
    } cases[] = {
        {"8351 group 1 row 3 locked", 8351, 213, 1, 3, {}, 0},
        {"8351 group 1 row 7 open", 8351, 213, 1, 7, {}, 2},
        {"8351 group 2 row 1 below 214", 8351, 213, 2, 1, {}, 2},
        {"8351 group 2 row 1 from 214", 8351, 214, 2, 1, {}, 0},
        {"8351 other group any row", 8351, 214, 0, 30, {}, 2},
        {"8362 upper rows", 8362, 305, -1, 19, {}, 2},
        {"841 row 21", 841, 206, -1, 21, {}, 2},
        {"841 row 11", 841, 206, -1, 11, {}, 0},
        {"841 row 124", 841, 206, -1, 124, {}, 2},
        {"8471 none text", 8471, 305, -1, 1, GetLangText(10000), 0},
        {"8471 other text", 8471, 305, -1, 1, QStringLiteral("5"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gDbVersion = std::int16_t(c.version);
        // The sheet needs 130 rows because the highest row in the table is 124.
        frmChild* sheet = OpenSheet(c.mmc, 130, 3);
        ChooseGroup(*sheet, c.group);
        FlexGrid& grid = *sheet->grdForm;
        grid.SetTextMatrix(c.row, 1, c.text);
        grid.Select(c.row, 1);
        // The grid starts in the opposite state to the one expected. A click that left Editable
        // untouched would otherwise pass by luck.
        grid.SetEditable(c.clickEditable == 2 ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
        sheet->grdForm_Click();
        EXPECT_EQ(grid.Editable(), c.clickEditable);
    }
}

// The same cell gets two answers, depending on the handler. A click applies the window's own lock
// on group 1, row 3 and gives 0. A cell change passes over that lock and takes the flag "1" that
// the row "011" holds for column 1, which gives 2. The click goes first so that the second call
// has to overturn a closed state.
TEST_F(GridEventsTest, CellChangeOn8351LeavesTheDecisionToTheRules)
{
    gDbVersion = 213;
    AddRuleRow(QStringLiteral("KeyPressEdit"), 8351, 0, QStringLiteral("011"));
    frmChild* sheet = OpenSheet(8351, 10, 3);
    ChooseGroup(*sheet, 1);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(3, 1);
    sheet->grdForm_Click();
    EXPECT_EQ(grid.Editable(), 0);
    sheet->grdForm_RowColChange();  // the rules open it by their KeyPressEdit row
    EXPECT_EQ(grid.Editable(), 2);
}

// The slot is one less than the grid row, so row 7 gives slot 6. The header row gives 0 and not
// -1. Going through row 6 first shows that the slot follows a second move and is not fixed by the
// first.
TEST_F(GridEventsTest, CardSlotFollowsTheRowByClickAndByKeyboard)
{
    frmChild* sheet = OpenSheet(999, 13, 5);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(6, 1);
    sheet->grdForm_RowColChange();
    grid.Select(7, 1);
    sheet->grdForm_RowColChange();
    EXPECT_EQ(sheet->mCardSlot, 6);
    // The slot is cleared because the cell change has already set it to 6. Without this the click
    // would pass even if it did nothing.
    sheet->mCardSlot = 0;
    sheet->grdForm_Click();
    EXPECT_EQ(sheet->mCardSlot, 6);
    grid.Select(0, 1);
    sheet->grdForm_RowColChange();
    EXPECT_EQ(sheet->mCardSlot, 0);
}

// ---- Opening the editor --------------------------------------------------------------------

TEST_F(GridEventsTest, DoubleClickOpensTheEditorOnlyOnAnEditableCell)
{
    // The closed case has to run first, since nothing ends the edit that the second double click
    // starts.
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(1, 1);
    grid.SetEditable(FlexGrid::EditNone);
    sheet->grdForm_DblClick();
    EXPECT_FALSE(grid.IsEditing());
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    sheet->grdForm_DblClick();
    EXPECT_TRUE(grid.IsEditing());
}

TEST_F(GridEventsTest, APlainKeyOpensTheEditorAndTheMovingKeysDoNot)
{
    // The shift column uses 1 for Shift, 2 for Ctrl and 4 for Alt, and any of these alone stops
    // key 65 from opening the editor. The last row shows that sheet 714 also refuses a plain
    // letter, although the cell is editable.
    const struct {
        const char* name;
        int mmc;
        int key;
        int shift;
        bool opens;
    } cases[] = {
        {"letter", kTestMmc, 65, 0, true},
        {"digit", kTestMmc, 48, 0, true},
        {"Enter", kTestMmc, 13, 0, true},
        {"Delete", kTestMmc, 46, 0, true},
        {"left arrow", kTestMmc, 37, 0, false},
        {"right arrow", kTestMmc, 39, 0, false},
        {"page up", kTestMmc, 33, 0, false},
        {"page down", kTestMmc, 34, 0, false},
        {"end", kTestMmc, 35, 0, false},
        {"home", kTestMmc, 36, 0, false},
        {"up arrow", kTestMmc, 38, 0, false},
        {"down arrow", kTestMmc, 40, 0, false},
        {"shift", kTestMmc, 65, 1, false},
        {"ctrl", kTestMmc, 65, 2, false},
        {"alt", kTestMmc, 65, 4, false},
        {"letter on 714", 714, 65, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case keeps an editor opened by one key from counting as opened by
        // the next.
        frmChild* sheet = OpenSheet(c.mmc, 4, 3);
        FlexGrid& grid = *sheet->grdForm;
        grid.Select(1, 1);
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
        int key = c.key;
        sheet->grdForm_KeyDown(key, c.shift);
        EXPECT_EQ(grid.IsEditing(), c.opens);
    }
}

// ---- Keys typed into the editor ------------------------------------------------------------

TEST_F(GridEventsTest, EnterMovesDownExceptOnTheLastRow)
{
    // Four rows are numbered 0 to 3. Enter in row 2 therefore has a row to move to, and Enter in
    // row 3 has none and must stay. In both cases the key code comes back as 13: Enter is not
    // swallowed the way a refused key is, which comes back as 0.
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    OpenEditor(grid, 2, 1, QStringLiteral("7"));
    int key = 13;
    sheet->grdForm_KeyPressEdit(2, 1, key);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("7"));  // the edit was ended

    OpenEditor(grid, 3, 1, QStringLiteral("8"));
    key = 13;
    sheet->grdForm_KeyPressEdit(3, 1, key);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(grid.Row(), 3);
}

// One key typed into an open editor. editText is what the editor holds before the key, so a length
// limit is tested by the text plus one more character. col1Text goes into column 1 of the same
// row, for sheets where that column changes what another column accepts. The version and group
// select between the variants of one sheet.
struct KeyCase {
    const char* name;
    int mmc;
    int version;
    int group;
    int row;
    int col;
    QString col1Text;
    QString editText;
    int key;
    bool accepted;
};

TEST_F(GridEventsTest, KeyFilterOfTheSheetsTheWindowJudgesItself)
{
    const QString five = QStringLiteral("12345");
    // Several cases come in pairs on either side of a limit. On 601 a digit after "1234" makes
    // five and is taken, while on 615 a sixth digit is refused; star and hash still pass after
    // five on 601 and 603. On 804 the fifth digit in column 8 is refused when column 1 holds
    // OMBRI, spaces around it ignored, and taken when it holds X.
    const KeyCase cases[] = {
        {"805 first digit", 805, 305, -1, 65, 1, {}, {}, '1', true},
        {"805 second digit", 805, 305, -1, 65, 1, {}, QStringLiteral("1"), '2', false},
        {"601 star after five", 601, 305, -1, 26, 1, {}, five, '*', true},
        {"603 hash after five", 603, 305, -1, 30, 1, {}, five, '#', true},
        {"615 digit after five", 615, 305, -1, 26, 1, {}, five, '6', false},
        {"601 digit after four", 601, 305, -1, 26, 1, {}, QStringLiteral("1234"), '5', true},
        {"601 letter", 601, 305, -1, 26, 1, {}, {}, 'a', false},
        {"715 any key below nine", 715, 305, -1, 26, 1, {}, QStringLiteral("abcdefgh"), 'x', true},
        {"715 ninth byte", 715, 305, -1, 26, 1, {}, QStringLiteral("abcdefghi"), 'x', false},
        {"716 group 1 column 1", 716, 305, 1, 1, 1, {}, QStringLiteral("1234"), '5', false},
        {"716 group 2 column 1", 716, 305, 2, 1, 1, {}, QStringLiteral("1234"), '5', true},
        {"716 group 1 other column", 716, 305, 1, 1, 2, {}, {}, 'x', true},
        {"804 OMBRI four digits", 804, 305, -1, 1, 8, QStringLiteral(" OMBRI "), QStringLiteral("1234"), '5', false},
        {"804 other five digits", 804, 305, -1, 1, 8, QStringLiteral("X"), QStringLiteral("1234"), '5', true},
        {"837 row 26 twelve digits", 837, 305, -1, 26, 1, {}, QStringLiteral("12345678901"), '2', true},
        {"8351 group 1 row 3", 8351, 213, 1, 3, 1, {}, {}, '1', false},
        {"8351 group 1 row 1 below 214", 8351, 213, 1, 1, 1, {}, {}, 'x', true},
        {"8351 group 1 row 1 from 214", 8351, 214, 1, 1, 1, {}, {}, 'x', false},
        {"8351 group 1 row 4 binary", 8351, 214, 1, 4, 1, {}, {}, '2', false},
        {"8351 other row 8 below 214", 8351, 213, 0, 8, 1, {}, QStringLiteral("1"), '2', true},
        {"8351 other row 8 from 214", 8351, 214, 0, 8, 1, {}, {}, '2', false},
        {"8362 star", 8362, 305, -1, 19, 1, {}, QStringLiteral("12345678901234567"), '*', true},
        {"8362 digit at 17", 8362, 305, -1, 19, 1, {}, QStringLiteral("12345678901234567"), '1', false},
        {"840 column 11 binary", 840, 305, -1, 1, 11, {}, {}, '1', true},
        {"840 column 11 other digit", 840, 305, -1, 1, 11, {}, {}, '2', false},
        {"841 row 21", 841, 206, -1, 21, 1, {}, QStringLiteral("123456789012"), '3', true},
        {"841 row 28 any", 841, 206, -1, 28, 1, {}, QStringLiteral("abc"), '#', true},
        {"841 row 11 none", 841, 206, -1, 11, 1, {}, {}, '1', false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        gDbVersion = std::int16_t(c.version);
        // The size covers the largest row and column in the table, row 65 and column 11.
        frmChild* sheet = OpenSheet(c.mmc, 70, 14);
        ChooseGroup(*sheet, c.group);
        FlexGrid& grid = *sheet->grdForm;
        // Column 1 is filled before the editor opens, because the filter reads it while column 8
        // is being edited on 804. In the cases that edit column 1 itself this text is empty.
        grid.SetTextMatrix(c.row, 1, c.col1Text);
        OpenEditor(grid, c.row, c.col, c.editText);
        int key = c.key;
        sheet->grdForm_KeyPressEdit(c.row, c.col, key);
        // A refused key is reported by setting the caller's variable to 0. An accepted one keeps
        // its code.
        EXPECT_EQ(key, c.accepted ? c.key : 0);
    }
}

// Group 1, row 3 of 8351 refuses even a plain digit in the key filter cases. Key 8 must still come
// through unchanged, or wrong text already in the editor could not be deleted with it.
TEST_F(GridEventsTest, BackspaceIsNeverRefused)
{
    gDbVersion = 213;
    AddRuleRow(QStringLiteral("KeyPressEdit"), 8351, 0, QStringLiteral("011"));
    frmChild* sheet = OpenSheet(8351, 10, 3);
    ChooseGroup(*sheet, 1);
    OpenEditor(*sheet->grdForm, 3, 1, QStringLiteral("x"));  // a row that takes no key
    int key = 8;
    sheet->grdForm_KeyPressEdit(3, 1, key);
    EXPECT_EQ(key, 8);
}

TEST_F(GridEventsTest, OtherSheetsGoToTheKeyPressEditRows)
{
    // The flags give column 1 class 2, which takes digits, and the list holds the byte limit for
    // each column, here 3 for column 1. The text "12" plus "3" reaches the limit and passes, "123"
    // plus "4" goes over it, and "a" fails on its class although the editor is empty.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("02"),
               {QStringLiteral("0"), QStringLiteral("3")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    const struct {
        QString editText;
        int key;
        bool accepted;
    } cases[] = {{{}, '1', true}, {QStringLiteral("12"), '3', true}, {QStringLiteral("123"), '4', false},
                 {{}, 'a', false}};
    for (const auto& c : cases) {
        OpenEditor(grid, 1, 1, c.editText);
        int key = c.key;
        sheet->grdForm_KeyPressEdit(1, 1, key);
        EXPECT_EQ(key, c.accepted ? c.key : 0) << qPrintable(c.editText) << " + " << char(c.key);
        grid.CancelEdit();
    }
}

TEST_F(GridEventsTest, LengthLimitCountsBytesOfTheCodePage)
{
    // Class 1 lets the letter x through, so the limit of 4 bytes alone decides the outcome.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("01"),
               {QStringLiteral("0"), QStringLiteral("4")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    const QString hangulOne = QStringLiteral("\uAC00");
    const QString hangulTwo = QStringLiteral("\uAC00\uB098");

    SetLegacyCodePage(LegacyCodePage::Cp949);
    // A Hangul syllable takes two bytes in code page 949, and the typed x adds one. One syllable
    // gives 2 + 1 = 3 and passes, two give 4 + 1 = 5 and fail. With "a" in front of one syllable
    // the sum is 3 + 1 = 4, just within the limit, and with "ab" it is 5. Counting characters
    // would let all four through.
    const struct {
        QString editText;
        bool accepted;
    } korean[] = {{hangulOne, true}, {hangulTwo, false}, {QStringLiteral("a") + hangulOne, true},
                  {QStringLiteral("ab") + hangulOne, false}};
    for (const auto& c : korean) {
        OpenEditor(grid, 1, 1, c.editText);
        int key = 'x';
        sheet->grdForm_KeyPressEdit(1, 1, key);
        EXPECT_EQ(key, c.accepted ? int('x') : 0) << qPrintable(c.editText);
        grid.CancelEdit();
    }

    // In the western code page each of the two characters takes one byte.
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    // This is the text that was refused under code page 949. It now counts 2 + 1 = 3 bytes, so the
    // result depends on the code page in force when the key arrives.
    OpenEditor(grid, 1, 1, hangulTwo);
    int key = 'x';
    sheet->grdForm_KeyPressEdit(1, 1, key);
    EXPECT_EQ(key, int('x'));
}

TEST_F(GridEventsTest, StationCellsOf112FollowTheDeviceOfThePort)
{
    // The filter looks up the port in the customer database, so the file and its table "724" must
    // exist before a key is sent. Port 3 has device 5 and port 4 has device 1; port 9 is left out
    // on purpose.
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/plan.tlm")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, tenant2_no TEXT)")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (3, 5, '203', NULL), (4, 1, '204', NULL)")));
    frmChild* sheet = OpenSheet(112, 6, 14);
    FlexGrid& grid = *sheet->grdForm;
    // Column 0 of the edited row names the port. Device 5 on port 3 refuses the key even in an
    // empty editor. For port 4 the limit is 17 bytes: a key after 16 is taken and a key after 17
    // is refused. A port with no row in the table is treated as an ordinary one and takes the key.
    const struct {
        const char* name;
        QString port;
        int col;
        QString editText;
        bool accepted;
    } cases[] = {
        {"device without station", QStringLiteral("3"), 5, {}, false},
        {"ordinary station", QStringLiteral("4"), 9, QStringLiteral("1234567890123456"), true},
        {"seventeen bytes", QStringLiteral("4"), 13, QStringLiteral("12345678901234567"), false},
        {"port not in the plan", QStringLiteral("9"), 5, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetTextMatrix(1, 0, c.port);
        OpenEditor(grid, 1, c.col, c.editText);
        int key = '7';
        sheet->grdForm_KeyPressEdit(1, c.col, key);
        EXPECT_EQ(key, c.accepted ? int('7') : 0);
        grid.CancelEdit();
    }
}

TEST_F(GridEventsTest, Mmc845GoesToTheRulesUnderItsSubTable)
{
    // The installed rows of the two pages give way to the test's own.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM KeyPressEdit WHERE mmc_no IN (8450, 8451)")));
    // The two rows give column 1 opposite flags. If the sheet number 845 or the wrong page were
    // used for the lookup, at least one of the two passes would fail.
    AddRuleRow(QStringLiteral("KeyPressEdit"), 8450, 0, QStringLiteral("010"));
    AddRuleRow(QStringLiteral("KeyPressEdit"), 8451, 0, QStringLiteral("001"));
    frmChild* sheet = OpenSheet(845, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    for (const auto& [table, editable] : {std::pair{"8450", 2}, std::pair{"8451", 0}}) {
        // The text of txtTemp tells the handlers which page is shown, so it has to be set before
        // the click. The click and the key filter must both follow it: 8450 opens the cell and
        // takes the letter, 8451 does neither.
        sheet->txtTemp->setText(QString::fromLatin1(table));
        grid.Select(1, 1);
        sheet->grdForm_Click();
        EXPECT_EQ(grid.Editable(), editable) << table;
        OpenEditor(grid, 1, 1, QString());
        int key = 'a';
        sheet->grdForm_KeyPressEdit(1, 1, key);
        EXPECT_EQ(key, editable ? int('a') : 0) << table;
        grid.CancelEdit();
    }
}

// ---- The list before an edit ---------------------------------------------------------------

TEST_F(GridEventsTest, ListsFromTheBeforeEditRows)
{
    AddItem(kTestMmc, 1, QStringLiteral("One"));
    AddItem(kTestMmc, 3, QStringLiteral("Three"));
    // Column 1: item texts 1-3; column 2: numbers 1-5. The first row has no rule for
    // column 1 and column 3 has no rule at all; a row for another system never counts.
    AddRuleRow(QStringLiteral("BeforeEdit"), kTestMmc, 0, QStringLiteral("0023"),
               {{}, {}, QStringLiteral("001005"), QStringLiteral("001002")}, kNoSystem);
    // Flag 3 makes a number list and flag 2 an item text list, with the first and last number
    // packed as three digits each: "001005" is 1 to 5. This row has 0 for column 1, so the search
    // must go on to the next row to find "001003". Taking the other system's row instead would
    // give column 2 item texts and column 3 a list.
    AddRuleRow(QStringLiteral("BeforeEdit"), kTestMmc, 0, QStringLiteral("0030"),
               {{}, {}, QStringLiteral("001005"), {}});
    AddRuleRow(QStringLiteral("BeforeEdit"), kTestMmc, 0, QStringLiteral("02"),
               {{}, QStringLiteral("001003")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 4);
    FlexGrid& grid = *sheet->grdForm;

    // Item 2 does not exist, so the range 1 to 3 yields two entries with no gap between them. The
    // leading bar marks a list that also accepts typing.
    const struct {
        int row;
        int col;
        QString list;
    } cases[] = {
        {1, 1, QStringLiteral("|One|Three")},
        {1, 2, QStringLiteral("|1|2|3|4|5")},
        {1, 3, QString()},
        {0, 1, QString()},  // header
    };
    for (const auto& c : cases) {
        // The old list is planted so that the header and column 3 pass only if the handler clears
        // it. A list left from the previous cell would otherwise be offered in a cell that has
        // none.
        grid.SetComboList(QStringLiteral("left over"));
        bool cancel = false;
        sheet->grdForm_BeforeEdit(c.row, c.col, cancel);
        EXPECT_EQ(grid.ComboList(), c.list) << c.row << "," << c.col;
        EXPECT_FALSE(cancel);
    }
}

TEST_F(GridEventsTest, ListsTheWindowGivesItself)
{
    frmChild* sheet = OpenSheet(823, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    // The expected texts are built from the sheet's own item rows, so the test does not depend on
    // their wording.
    Recordset items = OpenItemRows(823);
    const QString items0to3 = ItemList(items, 0, 3);
    const QString items10to11 = ItemList(items, 10, 11);
    // The list for column 2 is chosen by the text in column 0 of the same row. For 48 and 51 it is
    // the bare numbers 0 to 3, for 50 the item texts with those numbers, and for 47 the items 10
    // to 11.
    const struct {
        QString column0;
        QString list;
    } cases[] = {{QStringLiteral("48"), QStringLiteral("0|1|2|3")}, {QStringLiteral("51"), QStringLiteral("0|1|2|3")},
                 {QStringLiteral("50"), items0to3}, {QStringLiteral("47"), items10to11}};
    for (const auto& c : cases) {
        grid.SetTextMatrix(1, 0, c.column0);
        bool cancel = false;
        sheet->grdForm_BeforeEdit(1, 2, cancel);
        EXPECT_EQ(grid.ComboList(), c.list) << qPrintable(c.column0);
    }

    frmChild* yesNo = OpenSheet(7531, 4, 4);
    // The cell's present text decides whether there is a list at all. The spaces around None check
    // that it is trimmed before it is compared.
    yesNo->grdForm->SetTextMatrix(1, 1, QStringLiteral(" None "));
    yesNo->grdForm->SetTextMatrix(2, 1, QStringLiteral("Yes"));
    bool cancel = false;
    yesNo->grdForm_BeforeEdit(1, 1, cancel);
    EXPECT_EQ(yesNo->grdForm->ComboList(), QString());
    yesNo->grdForm_BeforeEdit(2, 1, cancel);
    EXPECT_EQ(yesNo->grdForm->ComboList(), QStringLiteral("No|Yes"));
}

TEST_F(GridEventsTest, Mmc8351GroupOneRowTwoHasAnOpenListFrom214)
{
    AddItem(8351, 117, QStringLiteral("Low"));
    frmChild* sheet = OpenSheet(8351, 10, 3);
    ChooseGroup(*sheet, 1);
    FlexGrid& grid = *sheet->grdForm;
    bool cancel = false;
    // The version is changed while the sheet is already open, so the handler must read gDbVersion
    // at each edit and not keep the value from opening.
    gDbVersion = 213;
    sheet->grdForm_BeforeEdit(2, 1, cancel);
    EXPECT_EQ(grid.ComboList(), QString());
    gDbVersion = 214;
    sheet->grdForm_BeforeEdit(2, 1, cancel);
    EXPECT_TRUE(grid.ComboList().startsWith(QLatin1Char('|')));
    EXPECT_TRUE(FlexGrid::ComboAcceptsTyping(grid.ComboList()));
}

// ---- The checks after an edit --------------------------------------------------------------

TEST_F(GridEventsTest, UnchangedTextChangesNothing)
{
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    gOldCellValue = QStringLiteral("201");
    // The verdict starts as false, the opposite of what a passed check leaves. It stays false for
    // "201" and "  201 ", which shows that the handler returns before any check when the trimmed
    // text equals the old value. With "202" the checks run and set it to true.
    gCellValid = false;
    for (const QString& text : {QStringLiteral("201"), QStringLiteral("  201 ")}) {
        grid.SetTextMatrix(1, 1, text);
        sheet->grdForm_AfterEdit(1, 1);
        EXPECT_FALSE(gSheetModified);
        EXPECT_FALSE(gCellValid);  // not even the verdict is touched
    }
    grid.SetTextMatrix(1, 1, QStringLiteral("202"));
    sheet->grdForm_AfterEdit(1, 1);
    EXPECT_TRUE(gCellValid);
    EXPECT_TRUE(gSheetModified);
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(GridEventsTest, TypedTextThatIsNoItemOfTheListIsRefusedAsTheCellIsLeft)
{
    AddItem(kTestMmc, 1, QStringLiteral("On"));
    AddItem(kTestMmc, 3, QStringLiteral("Off"));
    // Column 1: an open list of item texts 1-3; column 2: an open list of numbers 1-5.
    AddRuleRow(QStringLiteral("BeforeEdit"), kTestMmc, 0, QStringLiteral("023"),
               {{}, QStringLiteral("001003"), QStringLiteral("001005")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 4);
    FlexGrid& grid = *sheet->grdForm;

    // "OnMaybe" and "O" show that neither a longer text nor the start of an item counts as a
    // match. A match that differs only in letter case is taken, but the cell then shows the item's
    // own spelling. In column 2 the 7 lies outside the list of 1 to 5 and is still taken, because
    // an open number list is only a suggestion here.
    const struct {
        int col;
        QString text;
        bool refused;
        QString shown = {};  // when taken and shown otherwise than typed
    } cases[] = {
        {1, QStringLiteral("OnMaybe"), true},
        {1, QStringLiteral("O"), true},
        {1, QStringLiteral("off"), false, QStringLiteral("Off")},  // an item in another letter case
        {1, QStringLiteral("On"), false},
        {1, QStringLiteral("  "), false},   // a cleared cell
        {2, QStringLiteral("7"), false},    // numbers are not item texts: the column's own checks
    };
    for (const auto& c : cases) {
        grid.Select(1, c.col);
        bool cancel = false;
        // BeforeEdit has to run for this column first, so that the grid holds its list when
        // AfterEdit judges the text.
        sheet->grdForm_BeforeEdit(1, c.col, cancel);
        gOldCellValue = QStringLiteral("old");
        // An accepted case leaves this flag set, so it is cleared each time. Otherwise a refused
        // case after an accepted one would seem to have modified the sheet.
        gSheetModified = false;
        // Boxes() keeps growing through the test, so each case compares the count before and after
        // its own edit.
        const qsizetype boxes = Boxes().size();
        grid.SetTextMatrix(1, c.col, c.text);
        sheet->grdForm_AfterEdit(1, c.col);
        EXPECT_EQ(!gCellValid, c.refused) << c.text.toStdString();
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.refused ? QStringLiteral("old") : c.shown.isEmpty() ? c.text : c.shown)
            << c.text.toStdString();
        EXPECT_EQ(gSheetModified, !c.refused) << c.text.toStdString();
        ASSERT_EQ(Boxes().size() - boxes, c.refused ? 1 : 0) << c.text.toStdString();
        if (c.refused) {
            // One box, with the reason: the text and the items the cell takes.
            EXPECT_EQ(Boxes().last().text, Lang(2546).arg(c.text, QStringLiteral("On, Off")));
            EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
        }
    }
}

// A list that takes no typing holds one of its entries or nothing: any other text put into
// the cell is refused as it is left, naming the entries.
TEST_F(GridEventsTest, TextThatIsNoEntryOfAFixedListIsRefusedAsTheCellIsLeft)
{
    frmChild* sheet = OpenSheet(826, 4, 3);  // column 1 offers 1, 2, 3 and SELF
    FlexGrid& grid = *sheet->grdForm;
    const struct {
        QString text;
        bool refused;
        QString shown = {};  // when taken and shown otherwise than typed
    } cases[] = {
        {QStringLiteral("4"), true},
        {QStringLiteral("SEL"), true},   // only the start of an entry
        {QStringLiteral("SELF"), false},
        {QStringLiteral("self"), false, QStringLiteral("SELF")},  // an entry in another letter case
        {QStringLiteral("2"), false},
    };
    for (const auto& c : cases) {
        grid.Select(1, 1);
        bool cancel = false;
        sheet->grdForm_BeforeEdit(1, 1, cancel);
        // This is a precondition of the test. If the list accepted typing, the cases below would
        // exercise the open list and not the fixed one.
        ASSERT_FALSE(FlexGrid::ComboAcceptsTyping(grid.ComboList())) << qPrintable(grid.ComboList());
        // The old value is itself an entry of the list and differs from the texts tried, so a
        // restored cell can be told from one that kept the new text.
        gOldCellValue = QStringLiteral("3");
        const qsizetype boxes = Boxes().size();
        grid.SetTextMatrix(1, 1, c.text);
        sheet->grdForm_AfterEdit(1, 1);
        EXPECT_EQ(grid.TextMatrix(1, 1), c.refused ? QStringLiteral("3") : c.shown.isEmpty() ? c.text : c.shown)
            << c.text.toStdString();
        ASSERT_EQ(Boxes().size() - boxes, c.refused ? 1 : 0) << c.text.toStdString();
        if (c.refused)
            EXPECT_EQ(Boxes().last().text, Lang(2546).arg(c.text, QStringLiteral("1, 2, 3, SELF")));
    }
}

// One finished edit and its outcome. A message of 0 means that no box at all may appear, and any
// other number means exactly one box. modified is separate from cellAfter, because some edits put
// the old value back and still mark the sheet as modified, such as two digits in row 3 of 841.
struct AfterEditCase {
    const char* name;
    int mmc;
    int version;
    int group;
    int row;
    QString text;
    QMessageBox::StandardButton answer;  // NoButton: no question expected
    QString cellAfter;                   // "old" stands for the old value
    bool modified;
    int message;                         // language text the box begins with, 0 none
};

TEST_F(GridEventsTest, RulesOfTheSheetsTheWindowChecksItself)
{
    const QString old = QStringLiteral("old");
    using B = QMessageBox;
    const AfterEditCase cases[] = {
        {"841 row 3 three digits", 841, 206, -1, 3, QStringLiteral("305"), B::NoButton, QStringLiteral("V3.05"), true, 0},
        {"841 row 3 four digits", 841, 206, -1, 3, QStringLiteral("1203"), B::NoButton, QStringLiteral("V12.03"), true, 0},
        {"841 row 3 two digits", 841, 206, -1, 3, QStringLiteral("12"), B::NoButton, old, true, 0},
        {"841 row 3 out of range", 841, 206, -1, 3, QStringLiteral("10000"), B::NoButton, old, false, 2025},
        {"841 row 3 above 7FFF", 841, 206, -1, 3, QStringLiteral("9999"), B::NoButton, QStringLiteral("V99.99"), true, 0},
        {"841 row 3 the unset pattern", 841, 206, -1, 3, QStringLiteral("8000"), B::NoButton, old, false, 0},
        {"841 row 6 leading zeros", 841, 206, -1, 6, QStringLiteral("007"), B::NoButton, QStringLiteral("7"), true, 0},
        {"841 row 21 address", 841, 206, -1, 21, QStringLiteral("192168001010"), B::NoButton, QStringLiteral("192.168.1.10"), true, 0},
        {"841 row 21 octet", 841, 206, -1, 21, QStringLiteral("300168001010"), B::NoButton, old, false, 2025},
        {"841 row 21 dotted", 841, 206, -1, 21, QStringLiteral("192.168.1.10"), B::NoButton, old, false, 2390},
        {"841 row 21 ten digits", 841, 206, -1, 21, QStringLiteral("1921680010"), B::NoButton, old, false, 2033},
        {"841 row 43 zero", 841, 206, -1, 43, QStringLiteral("0"), B::NoButton, QStringLiteral("0"), true, 0},
        {"841 row 43 below 30", 841, 206, -1, 43, QStringLiteral("20"), B::NoButton, old, false, 2025},
        {"841 row 43 not tens", 841, 206, -1, 43, QStringLiteral("35"), B::NoButton, old, true, 2039},
        {"841 row 43 top", 841, 206, -1, 43, QStringLiteral("1800"), B::NoButton, QStringLiteral("1800"), true, 0},
        {"841 row 51 eight", 841, 206, -1, 51, QStringLiteral("12345678"), B::NoButton, QStringLiteral("12345678"), true, 0},
        {"841 row 51 seven", 841, 206, -1, 51, QStringLiteral("1234567"), B::NoButton, old, false, 2033},
        {"841 row 51 nine", 841, 206, -1, 51, QStringLiteral("123456789"), B::Yes, QStringLiteral("12345678"), true, 2392},
        {"841 row 27 emptied", 841, 206, -1, 27, QStringLiteral("  "), B::NoButton, old, true, 0},
        {"841 below 206 goes to the rules", 841, 205, -1, 3, QStringLiteral("12"), B::NoButton, QStringLiteral("12"), true, 0},
        {"8362 row 19 cut", 8362, 305, -1, 19, QStringLiteral("12345678901234567"), B::Yes, QStringLiteral("1234567890123456"), true, 2392},
        {"8362 row 19 refused", 8362, 305, -1, 19, QStringLiteral("12345678901234567"), B::No, old, false, 2392},
        {"8362 row 19 sixteen", 8362, 305, -1, 19, QStringLiteral("1234567890123456"), B::NoButton, QStringLiteral("1234567890123456"), true, 0},
        {"8351 group 2 row 1 at 213", 8351, 213, 2, 1, QStringLiteral("1"), B::NoButton, old, false, 2025},
        {"8351 group 2 row 1 at 214", 8351, 214, 2, 1, QStringLiteral("1"), B::NoButton, QStringLiteral("1"), true, 0},
        {"8351 group 2 row 1 emptied at 214", 8351, 214, 2, 1, QString(), B::NoButton, old, true, 0},
        {"8351 other group row 13", 8351, 214, 0, 13, QStringLiteral("499"), B::NoButton, old, false, 2025},
        {"8351 group 1 row 4 short", 8351, 214, 1, 4, QStringLiteral("101"), B::NoButton, old, false, 2033},
    };
    for (const AfterEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        gDbVersion = std::int16_t(c.version);
        gSheetModified = false;
        // The count is taken before the sheet opens, so a box shown during opening would also fail
        // the case.
        const int boxesBefore = Boxes().size();
        frmChild* sheet = OpenSheet(c.mmc, 130, 3);
        ChooseGroup(*sheet, c.group);
        FlexGrid& grid = *sheet->grdForm;
        grid.Select(c.row, 1);
        // The old value is set by hand because no click or cell change comes before this edit.
        // AfterEdit compares the new text with it and puts it back on refusal.
        gOldCellValue = old;
        grid.SetTextMatrix(c.row, 1, c.text);
        // The answer must be queued before AfterEdit, which asks its question during the call.
        if (c.answer != B::NoButton)
            AnswerBoxes({c.answer});
        sheet->grdForm_AfterEdit(c.row, 1);

        EXPECT_EQ(grid.TextMatrix(c.row, 1), c.cellAfter == old ? old : c.cellAfter);
        EXPECT_EQ(gSheetModified, c.modified);
        if (c.message == 0) {
            EXPECT_EQ(Boxes().size(), boxesBefore);
        } else {
            ASSERT_EQ(Boxes().size(), boxesBefore + 1);
            // Only the beginning is compared, since limits and further texts follow it. The full
            // wording is checked in the next test.
            EXPECT_TRUE(Boxes().last().text.startsWith(Lang(c.message)));
        }
    }
}

TEST_F(GridEventsTest, MessagesOfTheAfterEditChecks)
{
    // From version 206 the window checks sheet 841 itself. At 205 the same edits would go to the
    // rules and these messages would not appear.
    gDbVersion = 206;
    frmChild* sheet = OpenSheet(841, 130, 3);
    FlexGrid& grid = *sheet->grdForm;
    // Runs one edit and returns the newest box. It suits only texts that bring up a box, because
    // after a silent edit last() would return the box of an earlier call.
    const auto edit = [&](int row, const QString& text) {
        grid.Select(row, 1);
        gOldCellValue = QStringLiteral("old");
        grid.SetTextMatrix(row, 1, text);
        sheet->grdForm_AfterEdit(row, 1);
        return Boxes().last();
    };
    MessageBoxRequest box = edit(43, QStringLiteral("20"));
    // The comparison is exact, spaces included: this message has no space after 1800, while the
    // one for the address groups has one after 255.
    EXPECT_EQ(box.text, Lang(2025) + " 30 " + Lang(2026) + " 1800" + Lang(2027));
    EXPECT_EQ(box.title, Lang(2028));
    EXPECT_EQ(box.icon, QMessageBox::Critical);

    box = edit(21, QStringLiteral("192168300010"));
    EXPECT_EQ(box.text, Lang(2025) + " 0 " + Lang(2026) + " 255 " + Lang(2027));

    // Eleven digits, one short of the four groups of three, so the message names the required
    // length of 12.
    box = edit(21, QStringLiteral("19216800101"));
    EXPECT_EQ(box.text, Lang(2033) + " (12) " + Lang(2034));
    EXPECT_EQ(box.title, Lang(2024));

    // This text is exactly 12 characters long, dots included. The length check would let it pass,
    // so the message must come from the check for digits.
    box = edit(21, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(box.text, Lang(2390) + "\r\n" + Lang(2391));

    // Nine characters against a limit of 8. No answer is queued here, because the test looks at
    // the question itself and not at what happens to the cell.
    box = edit(28, QStringLiteral("123456789"));
    EXPECT_EQ(box.text, Lang(2392) + " (8) " + Lang(2393) + "\r\n" + Lang(2394));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
}

// ---- Printing ------------------------------------------------------------------------------

TEST_F(GridEventsTest, PageDoesNotBreakInsideAMergedBlock)
{
    // Column 0 merges equal neighbours, so the two "A" cells in rows 2 and 3 form one block.
    // Column 1 is not merged, and its equal empty cells must not hold a page together.
    FlexGrid grid;
    grid.SetRows(5);
    grid.SetCols(2);
    grid.SetMergeCells(FlexGrid::MergeFree);
    grid.SetMergeCol(0, true);
    grid.SetTextMatrix(2, 0, QStringLiteral("A"));
    grid.SetTextMatrix(3, 0, QStringLiteral("A"));
    grid.SetTextMatrix(4, 0, QStringLiteral("B"));
    for (int row = 1; row < 5; ++row) {
        // The flag goes in as true, and the handler may only withdraw it. The break is taken to
        // fall above the given row: row 3 would separate the two "A" cells and is refused, while
        // row 2 starts the block and row 4 starts "B", so both are allowed.
        bool mayBreak = true;
        SheetGridPageBreak(grid, row, mayBreak);
        EXPECT_EQ(mayBreak, row != 3) << row;
    }
}

}  // namespace
}  // namespace tlm::test

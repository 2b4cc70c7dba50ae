// The generic cell rules: editability and key classes from the KeyPressEdit rows, the
// lists of the BeforeEdit rows, the range check, the truncation question and the reading
// of numbers from cell texts.

#include "core/mduLogic.h"
#include "rules/CellRules.h"
#include "sheet/SheetEditFixture.h"

#include <tuple>

namespace tlm::test {
namespace {

// Runs the generic cell rules against rule rows written into the reference database and reads the
// outcome from the open sheet. The usual path is AddRuleRow, OpenSheet, then SetCellEditable,
// FilterEditKey or BuildCellComboList for one cell; the answer is the grid's Editable value, the
// key left or set to 0, or the combo list. Most list tests first open the rows with OpenRuleRows
// and let FindRuleRow deliver the position to pass on. Several tests delete a sheet's rows before
// adding their own, so that installed rows do not answer instead. Globals such as gSystemKind,
// gOnLine and gCellValid also carry input or results.
constexpr int kTestMmc = 9971;  // no installed rule row uses it

class CellRulesTest : public SheetEditFixture {};

// A row that does not apply to the open system is passed over, however much it allows. 0111 would
// open columns 1 to 3, but 010 decides: column 1 is editable, column 2 is not, and column 3 lies
// past the last character and counts as having no rule.
TEST_F(CellRulesTest, FirstApplicableKeyPressEditRowDecidesEditability)
{
    // Only the second row applies to the open data.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("0111"), {}, kNoSystem);
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("010"));
    // Rows by grid row.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc + 1, 1, QStringLiteral("0x1"));
    frmChild* sheet = OpenSheet(kTestMmc, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    const struct {
        int col;
        int editable;
    } cases[] = {{1, 2}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value, 0 where 2 is expected and 2 where 0 is,
        // so a call that changed nothing would fail.
        grid.SetEditable(FlexGrid::EditKeyboardMouse - c.editable);
        SetCellEditable(kTestMmc, 1, c.col);
        EXPECT_EQ(grid.Editable(), c.editable) << "column " << c.col;
    }

    SetCellEditable(kTestMmc + 1, 1, 1);  // "x" is no rule
    EXPECT_EQ(grid.Editable(), 0);
    SetCellEditable(kTestMmc + 1, 2, 1);
    EXPECT_EQ(grid.Editable(), 2);
}

// Guards against an answer kept from an earlier call: the same cells are asked again after a rule
// row and then the system kind have changed, with the sheet left open.
TEST_F(CellRulesTest, EditabilityFollowsAnEditedRuleRowAndTheSystemKind)
{
    // One row for the open system kind, one for another kind; the cells are asked again
    // after the reference rows change and after the kind changes in the same run.
    const auto kind = gSystemKind;
    // Picks a kind that is sure to differ from the open one, whichever that is.
    const auto other = decltype(kind)(kind == 30 ? 34 : 30);
    QString thisKind = kNoSystem;
    // The mask has one character for each system kind, starting with kind 1, so kind 30 is
    // switched on at index 29.
    thisKind[kind - 1] = QLatin1Char('1');
    QString otherKind = kNoSystem;
    otherKind[other - 1] = QLatin1Char('1');
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("01"), {}, thisKind);
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("001"), {}, otherKind);
    frmChild* sheet = OpenSheet(kTestMmc, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    // Sets the grid to editable first, so that a 0 can only come from the rule call.
    const auto editableAt = [&](int col) {
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
        SetCellEditable(kTestMmc, 1, col);
        return grid.Editable();
    };
    EXPECT_EQ(editableAt(1), 2);
    EXPECT_EQ(editableAt(2), 0);

    // The condition on the flags hits the row of the open kind alone; the 001 of the other kind
    // stays.
    ASSERT_TRUE(m_reference.Execute(
        QStringLiteral("UPDATE KeyPressEdit SET edit_flags = '00' WHERE mmc_no = ? AND edit_flags = '01'"),
        {kTestMmc}));
    // An answer remembered from the call above would still be 2.
    EXPECT_EQ(editableAt(1), 0);

    gSystemKind = other;
    const int otherCol1 = editableAt(1);
    const int otherCol2 = editableAt(2);
    // The kind is put back before the results are compared, since the last check asks under the
    // first kind again.
    gSystemKind = kind;
    EXPECT_EQ(otherCol1, 0);
    EXPECT_EQ(otherCol2, 2);
    // Column 2 was editable a moment ago under the other kind, and that answer must not carry
    // over.
    EXPECT_EQ(editableAt(2), 0);
}

TEST_F(CellRulesTest, ReadOnlySheetsAndFixedCellsAreNeverEditable)
{
    frmChild* sheet = OpenSheet(727, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    SetCellEditable(727, 1, 1);
    EXPECT_EQ(grid.Editable(), 0);
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    // Column 0 is the fixed column of the grid, which stays closed on an ordinary sheet too.
    SetCellEditable(kTestMmc, 1, 0);
    EXPECT_EQ(grid.Editable(), 0);
}

struct FilterCase {
    const char* name;
    int mmc;
    QString flags;      // rule characters from column 0
    QString left;       // text of the cell left of column 2
    QString editText;
    int key;
    // An accepted key comes back unchanged, a refused one as 0.
    bool accepted;
};

// The edited cell is in column 2, so the third flag character gives the class. The left and
// editText fields matter on sheets where the allowed keys depend on the feature name and on what
// is already typed.
TEST_F(CellRulesTest, KeyClassesOfTheRuleCharacter)
{
    // Class 4 lets q through on a sheet without a key set of its own, while 702 and 835 narrow it.
    // On 722 a star after PAGE is taken only while the text is empty, and after NPG only behind
    // two characters, so the same key passes in one case and fails in the next.
    const FilterCase cases[] = {
        {"class 1 control key", kTestMmc, QStringLiteral("001"), {}, {}, 3, true},
        {"class 2 digit", kTestMmc, QStringLiteral("002"), {}, {}, '7', true},
        {"class 2 control key", kTestMmc, QStringLiteral("002"), {}, {}, 22, false},
        {"class 3 hash", kTestMmc, QStringLiteral("003"), {}, {}, '#', true},
        {"class 3 star", kTestMmc, QStringLiteral("003"), {}, {}, '*', true},
        {"class 3 letter", kTestMmc, QStringLiteral("003"), {}, {}, 'a', false},
        {"class 4 without a set", kTestMmc, QStringLiteral("004"), {}, {}, 'q', true},
        {"class 4 on 702 X", 702, QStringLiteral("004"), {}, {}, 'X', true},
        {"class 4 on 702 star", 702, QStringLiteral("004"), {}, {}, '*', true},
        {"class 4 on 702 hash", 702, QStringLiteral("004"), {}, {}, '#', false},
        {"class 4 on 835 one", 835, QStringLiteral("004"), {}, {}, '1', true},
        {"class 4 on 835 two", 835, QStringLiteral("004"), {}, {}, '2', false},
        {"class 4 on 835 letter", 835, QStringLiteral("004"), {}, {}, 'k', true},
        {"722 PAGE first star", 722, QStringLiteral("003"), QStringLiteral("PAGE"), {}, '*', true},
        {"722 PAGE later star", 722, QStringLiteral("003"), QStringLiteral("PAGE"), QStringLiteral("*1"), '*', false},
        {"722 PAGE digit", 722, QStringLiteral("003"), QStringLiteral("PAGE"), QStringLiteral("*1"), '2', true},
        {"722 NPG star third", 722, QStringLiteral("003"), QStringLiteral("NPG"), QStringLiteral("12"), '*', true},
        {"722 NPG star first", 722, QStringLiteral("003"), QStringLiteral("NPG"), {}, '*', false},
        {"723 other feature hash", 723, QStringLiteral("003"), QStringLiteral("CALL"), {}, '#', true},
        {"no rule at the position", kTestMmc, QStringLiteral("010"), {}, {}, '1', false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Many cases share a sheet number, and the row of the case before would be found first if
        // it stayed.
        m_reference.Execute(QStringLiteral("DELETE FROM KeyPressEdit WHERE mmc_no = ?"), {c.mmc});
        // The parameter of a column limits the text length. 10 is far above the two characters of
        // the longest text here, so a refusal comes from the key class alone.
        AddRuleRow(QStringLiteral("KeyPressEdit"), c.mmc, 0, c.flags,
                   {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10")});
        frmChild* sheet = OpenSheet(c.mmc, 3, 3);
        FlexGrid& grid = *sheet->grdForm;
        grid.SetTextMatrix(1, 1, c.left);
        OpenEditor(grid, 1, 2, c.editText);
        // FilterEditKey changes the key in place, so it works on a copy and the case keeps the
        // typed key for the comparison.
        int key = c.key;
        FilterEditKey(std::int16_t(c.mmc), 1, 2, key);
        EXPECT_EQ(key, c.accepted ? c.key : 0);
    }
}

// For keys, a 0 at the cell's column is no refusal but sends the search on to the next row. The
// second row gives column 1 class 1 with a limit of 2, and even this class, which takes control
// keys, stops at the limit.
TEST_F(CellRulesTest, LaterRowWithARuleIsUsedAndTheLimitHoldsForEveryClass)
{
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("00"));
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("01"),
               {QStringLiteral("0"), QStringLiteral("2")});
    frmChild* sheet = OpenSheet(kTestMmc, 3, 3);
    FlexGrid& grid = *sheet->grdForm;
    OpenEditor(grid, 1, 1, QStringLiteral("a"));
    int key = 'b';
    FilterEditKey(kTestMmc, 1, 1, key);
    // One character is in the editor, so b becomes the second and still fits.
    EXPECT_EQ(key, int('b'));
    grid.SetEditText(QStringLiteral("ab"));
    key = 'c';
    FilterEditKey(kTestMmc, 1, 1, key);
    // With ab in the editor, c would be the third character and is swallowed.
    EXPECT_EQ(key, 0);
}

TEST_F(CellRulesTest, CellWithoutAKeyPressEditRowIsReadOnlyAndTakesNoKey)
{
    // The row exists but applies to no system kind, so the cell is treated as if it had no row at
    // all.
    AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("01"), {}, kNoSystem);
    frmChild* sheet = OpenSheet(kTestMmc, 3, 3);
    FlexGrid& grid = *sheet->grdForm;
    // Whatever the cell before allowed.
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    SetCellEditable(kTestMmc, 1, 1);
    EXPECT_EQ(grid.Editable(), 0);
    OpenEditor(grid, 1, 1, QString());
    int key = 'z';
    FilterEditKey(kTestMmc, 1, 1, key);
    EXPECT_EQ(key, 0);
}

// The rule row allows columns 0 to 9 on the sheet, so a 0 in a case comes from an exception built
// in for that sheet number and not from the rule.
TEST_F(CellRulesTest, OverridesOfSingleSheets)
{
    struct Case {
        const char* name;
        int mmc;
        int row;
        int col;
        QList<std::tuple<int, int, QString>> cells;  // texts of other cells
        int editable;
    };
    // The exceptions look at other cells: 702 needs a text in column 1, 426 closes column 7 when
    // column 3 holds 32, 807 closes row 11 under a header of 12 while 8071 does not. On 724 the
    // plan number in column 6 is closed for device 31.
    const Case cases[] = {
        {"702 without a key", 702, 1, 2, {}, 0},
        {"702 with a key", 702, 1, 2, {{1, 1, QStringLiteral("5")}}, 2},
        {"426 code 32, column 5", 426, 1, 5, {{1, 3, QStringLiteral("32")}}, 2},
        {"426 code 32, column 7", 426, 1, 7, {{1, 3, QStringLiteral("32")}}, 0},
        {"426 other code, column 7", 426, 1, 7, {{1, 3, QStringLiteral("31")}}, 2},
        {"426 column 8", 426, 1, 8, {}, 0},
        {"807 row 11 under 12", 807, 11, 2, {{0, 2, QStringLiteral("12")}}, 0},
        {"8071 row 11 under 12", 8071, 11, 2, {{0, 2, QStringLiteral("12")}}, 2},
        {"724 plan number", 724, 1, 5, {}, 2},
        {"724 plan number of device 31", 724, 1, 6, {{1, 1, QStringLiteral("31")}}, 0},
        {"724 other column", 724, 1, 3, {}, 0},
        {"824 column 2 of text 10000", 824, 1, 2, {{1, 1, Lang(10000)}}, 0},
        {"824 column 2", 824, 1, 2, {{1, 1, QStringLiteral("x")}}, 2},
        {"read-only sheet", 727, 1, 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_reference.Execute(QStringLiteral("DELETE FROM KeyPressEdit WHERE mmc_no = ?"), {c.mmc});
        AddRuleRow(QStringLiteral("KeyPressEdit"), c.mmc, 0, QStringLiteral("1111111111"));
        // 13 rows and 10 columns make room for row 11 and column 8, which the cases ask for.
        frmChild* sheet = OpenSheet(c.mmc, 13, 10);
        FlexGrid& grid = *sheet->grdForm;
        for (const auto& [r, col, text] : c.cells)
            grid.SetTextMatrix(r, col, text);
        SetCellEditable(std::int16_t(c.mmc), c.row, c.col);
        EXPECT_EQ(grid.Editable(), c.editable);
    }
}

// The station number in column 2 is looked up in table 724 of the customer file, and the device
// found there decides about column 3. The rule row opens column 3, so a 0 comes from the lookup.
TEST_F(CellRulesTest, StationSettingFollowsTheDeviceOfTheStation)
{
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/stations.tlm")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
    // Device 24 takes the setting and device 1 does not; a Null device counts as not taking it.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "INSERT INTO \"724\" VALUES (1, 24, '201', NULL), (2, 1, '202', NULL), (3, NULL, '203', NULL)")));
    AddRuleRow(QStringLiteral("KeyPressEdit"), 306, 0, QStringLiteral("0111"));
    frmChild* sheet = OpenSheet(306, 3, 4);
    FlexGrid& grid = *sheet->grdForm;
    const struct {
        QString station;
        int editable;
    } cases[] = {{QStringLiteral("201"), 2}, {QStringLiteral("202"), 0}, {QStringLiteral("203"), 0},
                 {QStringLiteral("2'01"), 0}, {QString(), 0}};
    // The quote in 2'01 would end an SQL text early if it were pasted into a query. That station
    // and the empty one are simply not found, which leaves the cell closed.
    for (const auto& c : cases) {
        grid.SetTextMatrix(1, 2, c.station);
        SetCellEditable(306, 1, 3);
        EXPECT_EQ(grid.Editable(), c.editable) << qPrintable(c.station);
    }
}

// With item 5 as the chosen group, rows 1, 9 and 17, eight apart, are editable, and row 5 inside
// the first block is not.
TEST_F(CellRulesTest, BlockRowsOfTheCopySheetByGroup)
{
    RemoveItems(853);
    // The removed items are replaced by a single one with a known id, so the group's text leads to
    // id 5 and nothing else.
    AddItem(853, 5, QStringLiteral("EIGHT"));
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM KeyPressEdit WHERE mmc_no = 853")));
    AddRuleRow(QStringLiteral("KeyPressEdit"), 853, 0, QStringLiteral("01"));
    frmChild* sheet = OpenSheet(853, 20, 2);
    ChooseGroup(*sheet, 0, 1);
    // The text is set on the group's entry after it has been chosen, because the rule goes by the
    // text shown there.
    sheet->cboGroup->setItemText(0, QStringLiteral("EIGHT"));
    FlexGrid& grid = *sheet->grdForm;
    for (int row : {1, 9, 17, 5}) {
        SetCellEditable(853, row, 1);
        EXPECT_EQ(grid.Editable(), row == 5 ? 0 : 2) << "row " << row;
    }
}

// While on line, link kinds 0 and 1 lock the cell beside OMBRI and kind 2 leaves it open. The rule
// row allows column 2 throughout, so the lock comes from the link.
TEST_F(CellRulesTest, OmbriRowIsLockedOnLineOverASerialLink)
{
    AddRuleRow(QStringLiteral("KeyPressEdit"), 804, 0, QStringLiteral("011"));
    frmChild* sheet = OpenSheet(804, 3, 3);
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(1, 1, QStringLiteral("OMBRI"));
    gOnLine = true;
    for (int kind : {0, 1, 2}) {
        gLinkKind = std::uint8_t(kind);
        SetCellEditable(804, 1, 2);
        EXPECT_EQ(grid.Editable(), kind == 2 ? 2 : 0) << "link kind " << kind;
    }
    // Switched off again so that the on-line state does not reach a later test.
    gOnLine = false;
}

// Asking about a cell of the layout sheet also fills the second grid with the ports of that row's
// slot. Row 2 is slot 1, whose group runs from port 16 to 23.
TEST_F(CellRulesTest, CardLayoutListsThePortsOfTheSlot)
{
    // Family 7 (kinds 30-33), cabinet 0, slot 1 starting at port 16.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM port_info WHERE cabinet < 200")));
    // Only one port group is left in cabinet 0, so the ports listed can come from nowhere else.
    Insert(QStringLiteral("port_info"),
           {QStringLiteral("syskind"), QStringLiteral("cabinet"), QStringLiteral("slot"), QStringLiteral("type"),
            QStringLiteral("start"), QStringLiteral("\"end\""), QStringLiteral("system"), QStringLiteral("country"),
            QStringLiteral("\"Version\"")},
           {7, 0, 1, 1, 16, 23, QStringLiteral("SLOT"), kAllCountries, kAllVersions});
    Insert(QStringLiteral("card_define"),
           {QStringLiteral("card_id"), QStringLiteral("card_name"), QStringLiteral("port_count"), QStringLiteral("syskind"),
            QStringLiteral("kind"), QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
           {201, QStringLiteral("TEST8"), 8, 1, 2, kAllCountries, kAllSystems, kAllVersions});
    AddDevice(211, QStringLiteral("Test Phone"), 1);
    frmChild* sheet = OpenSheet(999, 13, 5);
    ChooseGroup(*sheet, 0, 3);
    FlexGrid& ports = *sheet->grdToll;
    // Three columns are checked below: the port, its running number in the slot and the name of
    // its device.
    ports.SetCols(3);
    // The slot's card is written straight into the map, as the list is built from the maps and not
    // from the text in the grid.
    gSlotCards[0][1] = 201;
    gPortDevices[17] = 211;
    SetCellEditable(999, 2, 1);
    EXPECT_EQ(sheet->grdForm->Editable(), 2);
    // One header row and eight ports. Port p stands in row p - 16 + 1, so port 17 with the test
    // device is in row 2.
    ASSERT_EQ(ports.Rows(), 9);
    EXPECT_EQ(ports.TextMatrix(1, 0), QStringLiteral("16"));
    EXPECT_EQ(ports.TextMatrix(8, 0), QStringLiteral("23"));
    EXPECT_EQ(ports.TextMatrix(8, 1), QStringLiteral("8"));
    EXPECT_EQ(ports.TextMatrix(2, 2), QStringLiteral("Test Phone"));
    EXPECT_EQ(ports.TextMatrix(3, 2), QString());

    gSlotCards[0][1] = kNoCard;
    SetCellEditable(999, 2, 3);
    EXPECT_EQ(sheet->grdForm->Editable(), 0);
    // A slot without a card leaves only the header row, so the eight ports of the call before have
    // to be cleared away.
    EXPECT_EQ(ports.Rows(), 1);
}

// Both limits belong to the range. A value outside clears gCellValid, shows a message with the
// limits and puts gOldCellValue back into the grid's current cell, whichever cell that is.
TEST_F(CellRulesTest, ValueRangeMessageAndRefusalOfTheCurrentCell)
{
    frmChild* sheet = OpenSheet(kTestMmc, 4, 4);
    FlexGrid& grid = *sheet->grdForm;
    // In the last case the minimum 9 is above the maximum 3, so 5 is refused and no value could
    // pass.
    const struct {
        int minimum;
        int maximum;
        int value;
        bool inRange;
    } cases[] = {{1, 255, 1, true}, {1, 255, 255, true}, {1, 255, 0, false}, {1, 255, 256, false},
                 {-10, 5, -11, false}, {9, 3, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const int boxes = Boxes().size();
        grid.Select(2, 2);
        grid.SetTextMatrix(2, 2, QStringLiteral("typed"));
        grid.SetTextMatrix(1, 1, QStringLiteral("tested"));  // not the current cell
        gOldCellValue = QStringLiteral("old");
        // Set to true before each call, so a false can only stem from this check.
        gCellValid = true;
        CheckValueRange(std::int16_t(c.minimum), c.maximum, c.value);
        EXPECT_EQ(gCellValid, c.inRange);
        EXPECT_EQ(grid.TextMatrix(2, 2), c.inRange ? QStringLiteral("typed") : QStringLiteral("old"));
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("tested"));
        ASSERT_EQ(Boxes().size(), boxes + (c.inRange ? 0 : 1));
        if (!c.inRange) {
            const MessageBoxRequest& box = Boxes().last();
            // For 1 and 255 the text is built as three language pieces around the numbers, with no
            // blank between the maximum and the last piece.
            EXPECT_EQ(box.text, Lang(2025) + ' ' + QString::number(c.minimum) + ' ' + Lang(2026) + ' '
                                    + QString::number(c.maximum) + Lang(2027));
            EXPECT_EQ(box.title, Lang(2028));
            EXPECT_EQ(box.icon, QMessageBox::Critical);
        }
    }
    // The last box belongs to the reversed range and the one before it to the minimum of -10,
    // which shows that the sign is printed.
    EXPECT_TRUE(Boxes().at(Boxes().size() - 2).text.contains(QStringLiteral(" -10 ")));
}

// The number at the start of the text counts and the rest is ignored; a text without one gives 0.
// Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4.
TEST_F(CellRulesTest, NumbersOfCellTexts)
{
    const struct {
        const char* text;
        int whole;
    } cases[] = {{"12ab", 12}, {"ab", 0}, {" 7", 7}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"-4", -4}};
    for (const auto& c : cases)
        EXPECT_EQ(CellWholeNumber(QString::fromLatin1(c.text)), c.whole) << c.text;
}

// The list of column 5 depends on the cell to its left: a slash there, even with blanks around it,
// offers the twelve months, and another text leaves no list.
TEST_F(CellRulesTest, MonthNamesFollowASlash)
{
    AddRuleRow(QStringLiteral("BeforeEdit"), 115, 0, QStringLiteral("000004"));
    frmChild* sheet = OpenSheet(115, 3, 6);
    FlexGrid& grid = *sheet->grdForm;
    Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), 115);
    int position = 0;
    ASSERT_TRUE(FindRuleRow(rules, 1, 5, true, &position));
    grid.SetTextMatrix(1, 4, QStringLiteral(" / "));
    BuildCellComboList(115, rules, 1, 5, std::uint8_t(position));
    EXPECT_EQ(FlexGrid::ComboEntries(grid.ComboList()).size(), 12);
    EXPECT_TRUE(grid.ComboList().startsWith(QStringLiteral("Jan|Feb")));
    grid.SetTextMatrix(1, 4, QStringLiteral("-"));
    BuildCellComboList(115, rules, 1, 5, std::uint8_t(position));
    // The month list of the first call must be gone, so an unsuitable neighbour clears the list
    // and does not just skip building it.
    EXPECT_EQ(grid.ComboList(), QString());
}

// A range field is two right-aligned three-character numbers; read with or without its
// leading blanks it gives the same list.
TEST_F(CellRulesTest, RangeFieldsReadTheSameWithOrWithoutLeadingBlanks)
{
    // The first three characters are the start and the last three the end: "  1 14" splits into "
    // 1" and " 14", which gives the numbers 1 to 14.
    const struct {
        const char* parameter;
        int first;
        int last;
    } cases[] = {{"  0126", 0, 126}, {"000126", 0, 126}, {"  1 14", 1, 14}, {" 12 25", 12, 25}};
    for (const auto& c : cases) {
        // The loop reuses one sheet number, so the row of the case before is removed before the
        // new range is added.
        ClearRuleRows(QStringLiteral("BeforeEdit"), kTestMmc);
        AddRuleRow(QStringLiteral("BeforeEdit"), kTestMmc, 0, QStringLiteral("03"),
                   {QString(), QString::fromLatin1(c.parameter)});
        frmChild* sheet = OpenSheet(kTestMmc, 3, 3);
        Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), kTestMmc);
        int position = 0;
        ASSERT_TRUE(FindRuleRow(rules, 1, 1, true, &position)) << c.parameter;
        // The position FindRuleRow delivered is handed on, so the list is built from the parameter
        // of the matching column.
        BuildCellComboList(kTestMmc, rules, 1, 1, std::uint8_t(position));
        // The list opens with a blank entry (the cleared cell), then the numbers.
        QStringList entries = FlexGrid::ComboEntries(sheet->grdForm->ComboList());
        entries.removeAll(QString());
        ASSERT_FALSE(entries.isEmpty()) << c.parameter;
        EXPECT_EQ(entries.first(), QString::number(c.first)) << c.parameter;
        EXPECT_EQ(entries.last(), QString::number(c.last)) << c.parameter;
        // Both ends are listed, so 0 to 126 gives 127 entries. First, last and count together
        // catch a list with a gap.
        EXPECT_EQ(entries.size(), c.last - c.first + 1) << c.parameter;
    }
}

// The parameter 9401 names a LineType row, whose types select the stations of table 724 by device.
// The tenant chosen on the sheet decides which number column is read, and some sheets put fixed
// texts before the stations.
TEST_F(CellRulesTest, StationListOfALineTypeRowAfterTheFirstEntriesOfTheSheet)
{
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/lists.tlm")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
    // The rows cover the edge cases: 201 is stored with blanks that the list drops, and Null or
    // empty numbers give no entry.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "INSERT INTO \"724\" VALUES (1, 27, ' 201 ', '301'), (2, 27, NULL, '302'), (3, 25, '', NULL)")));
    Insert(QStringLiteral("LineType"),
           {QStringLiteral("mmc_no"), QStringLiteral("type_cnt"), QStringLiteral("type_1"), QStringLiteral("type_2"),
            QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
           {9401, 2, 27, 25, kAllCountries, kAllSystems, kAllVersions});
    // Tenant index 0 reads tenant1_no and finds only 201, index 1 reads tenant2_no and finds 301
    // and 302. Where a sheet has fixed texts, they take the place of the blank first entry.
    const struct {
        int mmc;
        int tenant;
        QString list;
    } cases[] = {
        {kTestMmc, 0, QStringLiteral("|201")},
        {kTestMmc, 1, QStringLiteral("|301|302")},
        {308, 0, Lang(10000) + QStringLiteral("|201")},
        {714, 0, Lang(10000) + '|' + Lang(10001) + QStringLiteral("|201")},
        {514, 0, Lang(10001) + QStringLiteral("|201")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmc);
        m_reference.Execute(QStringLiteral("DELETE FROM BeforeEdit WHERE mmc_no = ?"), {c.mmc});
        AddRuleRow(QStringLiteral("BeforeEdit"), c.mmc, 0, QStringLiteral("01"), {QString(), QStringLiteral("9401")});
        frmChild* sheet = OpenSheet(c.mmc, 3, 3);
        {
            // Keeps the box from signalling while it is refilled; otherwise slots connected to it
            // would run on a half-filled list. The braces end the blocking before the list is
            // built.
            const QSignalBlocker blocker(sheet->cboTenant);
            sheet->cboTenant->clear();
            sheet->cboTenant->addItems({QStringLiteral("T1"), QStringLiteral("T2")});
            sheet->cboTenant->setCurrentIndex(c.tenant);
        }
        Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), std::int16_t(c.mmc));
        int position = 0;
        ASSERT_TRUE(FindRuleRow(rules, 1, 1, true, &position));
        BuildCellComboList(std::int16_t(c.mmc), rules, 1, 1, std::uint8_t(position));
        EXPECT_EQ(sheet->grdForm->ComboList(), c.list);
    }
}

// Sheet 601 offers a different choice depending on the header text above the cell, and the card
// layout builds its list without any rule row.
TEST_F(CellRulesTest, StationGroupAndCardLayoutLists)
{
    RemoveItems(601);
    // Item 2 gets an empty text, to see whether a blank name keeps its place in the list.
    for (int id = 0; id <= 6; ++id)
        AddItem(601, id, id == 2 ? QString() : QStringLiteral("T%1").arg(id));
    // This row counts by grid row: the 1 is the fourth character and belongs to row 3, which is
    // why 4 is passed as the position.
    AddRuleRow(QStringLiteral("BeforeEdit"), 601, 1, QStringLiteral("0001"));
    frmChild* sheet = OpenSheet(601, 12, 3);
    FlexGrid& grid = *sheet->grdForm;
    Recordset rules = OpenRuleRows(QStringLiteral("BeforeEdit"), 601);
    ASSERT_TRUE(FindRuleRow(rules, 3, 1, true));
    grid.SetTextMatrix(0, 1, QStringLiteral("0"));
    BuildCellComboList(601, rules, 3, 1, 4);
    // A header of 0 narrows the list to items 0 and 5.
    EXPECT_EQ(grid.ComboList(), QStringLiteral("T0|T5"));
    grid.SetTextMatrix(0, 1, QStringLiteral("3"));
    BuildCellComboList(601, rules, 3, 1, 4);
    // Another header lists all seven items; the empty place between T1 and T3 is item 2.
    EXPECT_EQ(grid.ComboList(), QStringLiteral("T0|T1||T3|T4|T5|T6"));

    // Card layout: kinds 17 and 18 have no card list; a small system's row 12 lists kinds 3-5.
    Insert(QStringLiteral("card_define"),
           {QStringLiteral("card_id"), QStringLiteral("card_name"), QStringLiteral("port_count"), QStringLiteral("syskind"),
            QStringLiteral("kind"), QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
           {240, QStringLiteral("ZZCARD"), 8, 1, 5, kAllCountries, kAllSystems, kAllVersions});
    frmChild* cards = OpenSheet(999, 13, 4);
    // An empty record set is enough here, because the card list comes from card_define and not
    // from the BeforeEdit rows.
    Recordset none;
    BuildCellComboList(999, none, 12, 1, 2);
    EXPECT_TRUE(cards->grdForm->ComboList().startsWith(Lang(10000) + '|'));
    EXPECT_TRUE(cards->grdForm->ComboList().endsWith(QStringLiteral("|ZZCARD")));
    // The new card has kind 5, so it is offered in row 12 but must not show up in an ordinary row
    // such as 4.
    BuildCellComboList(999, none, 4, 1, 2);
    EXPECT_FALSE(cards->grdForm->ComboList().contains(QStringLiteral("ZZCARD")));
    gSystemKind = 17;
    // Cleared first, because the list of row 4 is still in the grid and would hide that kind 17
    // builds none.
    cards->grdForm->SetComboList(QString());
    BuildCellComboList(999, none, 12, 1, 2);
    EXPECT_EQ(cards->grdForm->ComboList(), QString());
}

}  // namespace
}  // namespace tlm::test

// The secondary grid: the eight values of MMC 807 and 8071 and the ports of the chosen
// slot on the MMC 999 card layout sheet.

#include "core/mduLogic.h"
#include "SheetEditFixture.h"

namespace tlm::test {
namespace {

// Calls the grid handlers of a sheet window directly, on a secondary grid that the helpers lay out
// by hand in place of the sheet's own set-up. OpenValueSheet builds the value grid and
// OpenCardSheet the port grid, whose behaviour hangs on the card number put into gSlotCards. Edit
// then replays one user edit in the order the handlers need. Results are read from the grid
// (editable state, combo list, cell text) and from shared globals: gCellValid, gSheetModified and
// gPortDevices.
class SecondaryGridTest : public SheetEditFixture {
protected:
    // The 807 value grid as its set-up lays it out: 9 rows, 2 columns, values 1.
    frmChild* OpenValueSheet(int mmc = 807)
    {
        frmChild* sheet = OpenSheet(mmc, 3, 3);
        FlexGrid& grid = *sheet->grdToll;
        // Row 0 is the header and column 0 the label column, so the eight values sit in rows 1 to
        // 8 of column 1.
        grid.SetRows(9);
        grid.SetCols(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        for (int row = 1; row < 9; ++row)
            grid.SetTextMatrix(row, 1, QStringLiteral("1"));
        return sheet;
    }

    // The 999 port grid of cabinet 0, slot 5 holding the card given: ports 16-19.
    frmChild* OpenCardSheet(std::uint8_t card)
    {
        frmChild* sheet = OpenSheet(999, 13, 5);
        ChooseGroup(*sheet, 0, 3);
        // The slot's card and the sheet's chosen slot have to name the same slot, 5. The card
        // number is all this helper varies between its callers.
        gSlotCards[0][5] = card;
        sheet->mCardSlot = 5;
        FlexGrid& grid = *sheet->grdToll;
        grid.SetRows(5);
        grid.SetCols(3);
        grid.SetFixedRows(1);
        grid.SetFixedCols(2);
        // Column 0 takes the port number and column 1 the position on the card: k = 2 gives port
        // 17, which is the index into gPortDevices that a later test checks for row 2.
        for (int k = 1; k <= 4; ++k) {
            grid.SetTextMatrix(k, 0, QString::number(15 + k));
            grid.SetTextMatrix(k, 1, QString::number(k));
        }
        return sheet;
    }

    // One edit of a cell: the click that keeps the old value, the new text, AfterEdit.
    static void Edit(frmChild& sheet, int row, int col, const QString& text)
    {
        FlexGrid& grid = *sheet.grdToll;
        grid.Select(row, col);
        // The click has to come before the new text is written. After it, the kept value would be
        // the new one, and AfterEdit could neither see a change nor put the old value back.
        sheet.grdToll_Click();
        grid.SetTextMatrix(row, col, text);
        sheet.grdToll_AfterEdit(row, col);
    }
};

TEST_F(SecondaryGridTest, ValueGridOpensOnlyItsValueColumn)
{
    frmChild* sheet = OpenValueSheet();
    FlexGrid& grid = *sheet->grdToll;
    grid.Select(3, 1);
    sheet->grdToll_Click();
    EXPECT_EQ(grid.Editable(), 2);
    sheet->grdToll_DblClick();
    EXPECT_TRUE(grid.IsEditing());
    // Ends the edit the double click began, so that the click on the label column starts from a
    // closed cell.
    grid.CancelEdit();
    grid.Select(3, 0);
    sheet->grdToll_Click();
    EXPECT_EQ(grid.Editable(), 0);
}

// A refused key comes back as 0, an accepted one unchanged. The key check looks at length and
// digits and not at the limit: row 3 takes the 2 that makes 12, though its highest value is 8, and
// the range check after the edit deals with that. Keys 8 and 13 (Backspace and Enter) pass even
// when the text is full.
TEST_F(SecondaryGridTest, ValueGridTakesDigitsUpToItsWidth)
{
    frmChild* sheet = OpenValueSheet(8071);
    FlexGrid& grid = *sheet->grdToll;
    const struct {
        int row;
        QString editText;
        int key;
        bool accepted;
    } cases[] = {{2, QStringLiteral("10"), '0', true},  {2, QStringLiteral("100"), '0', false},
                 {3, QStringLiteral("1"), '2', true},   {3, QStringLiteral("12"), '3', false},
                 {3, QString(), 'a', false},            {3, QStringLiteral("12"), 8, true},
                 {3, QStringLiteral("12"), 13, true}};
    for (const auto& c : cases) {
        grid.Select(c.row, 1);
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
        // The cell itself holds 1 in each case, so the differing answers to a key come from the
        // text in the open editor, which is why the cell is opened first.
        grid.EditCell();
        grid.SetEditText(c.editText);
        int key = c.key;
        sheet->grdToll_KeyPressEdit(c.row, 1, key);
        EXPECT_EQ(key, c.accepted ? c.key : 0) << c.row << " " << qPrintable(c.editText) << " " << c.key;
        grid.CancelEdit();
    }
}

// A value outside 1 to the row's limit is put back and reported: 17 in row 2 returns to 1, clears
// gCellValid and shows one box naming 16. A blanked cell is put back too, but counts as valid and
// shows no box.
TEST_F(SecondaryGridTest, ValueGridRangeCheck)
{
    const struct {
        const char* name;
        int row;
        QString text;
        QString cellAfter;
        bool valid;
        QString limit;  // limit named in the message, "" for none
    } cases[] = {
        {"row 2 top", 2, QStringLiteral("16"), QStringLiteral("16"), true, {}},
        {"row 2 above", 2, QStringLiteral("17"), QStringLiteral("1"), false, QStringLiteral("16")},
        {"row 2 three digits", 2, QStringLiteral("100"), QStringLiteral("1"), false, QStringLiteral("16")},
        {"row 3 above", 3, QStringLiteral("9"), QStringLiteral("1"), false, QStringLiteral("8")},
        {"row 3 zero", 3, QStringLiteral("0"), QStringLiteral("1"), false, QStringLiteral("8")},
        {"emptied", 4, QStringLiteral(" "), QStringLiteral("1"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = OpenValueSheet();
        gSheetModified = false;
        // The recorded boxes pile up over the cases, so the number before the edit is what the
        // later count is compared with.
        const int boxes = Boxes().size();
        Edit(*sheet, c.row, 1, c.text);
        EXPECT_EQ(sheet->grdToll->TextMatrix(c.row, 1), c.cellAfter);
        EXPECT_EQ(gCellValid, c.valid);
        EXPECT_TRUE(gSheetModified);  // marked even when the value was put back
        if (c.limit.isEmpty()) {
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            // Asserted, not just expected, because the next two checks read the last box.
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, Lang(2025) + " 1 " + Lang(2026) + ' ' + c.limit + Lang(2027));
            EXPECT_EQ(Boxes().last().title, Lang(2028));
        }
    }
}

// Spaces around a value are no change: " 1 " is compared with the kept "1" and the sheet stays
// unmarked.
TEST_F(SecondaryGridTest, EditWithoutChangeLeavesTheSheetUnmodified)
{
    frmChild* sheet = OpenValueSheet();
    Edit(*sheet, 3, 1, QStringLiteral(" 1 "));
    EXPECT_FALSE(gSheetModified);
}

TEST_F(SecondaryGridTest, PortsOfACardWithoutDevicesAreReadOnly)
{
    frmChild* sheet = OpenCardSheet(7);
    FlexGrid& grid = *sheet->grdToll;
    grid.Select(1, 2);
    // Switched on beforehand, so that the 0 read after the click is the click handler's own doing.
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    sheet->grdToll_Click();
    EXPECT_EQ(grid.Editable(), 0);
    sheet->grdToll_DblClick();
    EXPECT_FALSE(grid.IsEditing());
}

// Card 24 offers two fixed choices in the device column. Nothing can be typed there, so letters
// and digits are swallowed, while Enter still gets through to finish the edit.
TEST_F(SecondaryGridTest, CardWithTwoDeviceChoices)
{
    frmChild* sheet = OpenCardSheet(24);
    FlexGrid& grid = *sheet->grdToll;
    grid.Select(1, 2);
    sheet->grdToll_Click();
    EXPECT_EQ(grid.Editable(), 2);
    bool cancel = false;
    sheet->grdToll_BeforeEdit(1, 2, cancel);
    EXPECT_EQ(grid.ComboList(), QStringLiteral("PORUX|MOH"));
    // Asked right after the device column, so a list left over from that column would show here.
    sheet->grdToll_BeforeEdit(1, 1, cancel);
    EXPECT_EQ(grid.ComboList(), QString());

    for (const int typed : {int('P'), int('1')}) {
        int key = typed;
        sheet->grdToll_KeyPressEdit(1, 2, key);
        EXPECT_EQ(key, 0);
    }
    int enter = 13;
    sheet->grdToll_KeyPressEdit(1, 2, enter);
    EXPECT_EQ(enter, 13);
}

// A device is offered if its kind fits the card and its row applies to the open system. With card
// 0 that leaves the kind 1 device 201: 202 is of kind 2, and 203 and 204 are stored under
// kNoSystem.
TEST_F(SecondaryGridTest, DeviceListAndPortMap)
{
    AddDevice(201, QStringLiteral("Test Phone"), 1);
    AddDevice(202, QStringLiteral("Test Other Kind"), 2);
    AddDevice(203, QStringLiteral("Test Elsewhere"), 1, kNoSystem);
    AddDevice(204, QStringLiteral("Test Elsewhere"), 2, kNoSystem);
    frmChild* sheet = OpenCardSheet(0);
    FlexGrid& grid = *sheet->grdToll;

    bool cancel = false;
    sheet->grdToll_BeforeEdit(2, 2, cancel);
    const QStringList entries = FlexGrid::ComboEntries(grid.ComboList());
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("None"));
    EXPECT_TRUE(entries.contains(QStringLiteral("Test Phone")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Test Other Kind")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Test Elsewhere")));

    // Row 2 is port 17.
    Edit(*sheet, 2, 2, QStringLiteral("Test Phone"));
    EXPECT_EQ(gPortDevices[17], 201);
    EXPECT_TRUE(gSheetModified);

    // A name that finds no applying device leaves the port map as it was, at 201, and does not
    // clear it.
    Edit(*sheet, 2, 2, QStringLiteral("Test Elsewhere"));  // only in rows that don't apply
    EXPECT_EQ(gPortDevices[17], 201);

    // The first list entry is the way to free a port: it writes kNoDevice over 201.
    Edit(*sheet, 2, 2, QStringLiteral("None"));
    EXPECT_EQ(gPortDevices[17], kNoDevice);
}

}  // namespace
}  // namespace tlm::test

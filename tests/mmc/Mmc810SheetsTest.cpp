// The sheets of MMC 810-829, 8201 and 8202 opened as the tree opens them on a new file (the
// installed layouts, items and rules), edited, saved through the dispatchers and loaded
// again; and the print-file lines of 820-829, 8201 and 8202.
//
// Kind 34 unless a test says otherwise. Numbering plan: ports 602-610 numbered 2602-2610 in
// tenant 1 (602 also 3602 in tenant 2), port 904 numbered 201 in tenant 1.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "mmc/810/Sheets810.h"

#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "platform/LegacyText.h"
#include "rules/CellRules.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class Mmc810SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 34;
        gCountryId = 0;
        FillCodeTables();  // the device ids of 822, as the start of the program fills them
        TreeOf({810, 811, 812, 816, 820, 8201, 8202, 821, 822, 823, 824, 825, 826, 829});
        for (const char* table : {"724", "999", "9991", "810", "811", "812", "816", "820", "8201", "8202", "821",
                                  "822", "823", "824", "825", "826", "829"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        for (int port = 602; port <= 610; ++port) {
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, ?)"),
                 {port, QString::number(port + 2000), port == 602 ? QVariant("3602") : QVariant()});
            Exec(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 1, 0, 1, ?)"), {port, port - 602});
        }
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (904, 1, '201', NULL)"));
    }

    static void ChooseGroup(int index)
    {
        QComboBox* box = ActiveSheet()->cboGroup;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
};

// ---- 810, 811, 812 ------------------------------------------------------------------------------

TEST(Mmc810HaltLevelTest, GroupIndexGivesTheLevelOfTheSystemKind)
{
    struct Case {
        int kind;
        int group;
        int level;
    };
    const Case cases[] = {{10, 1, 2}, {10, 0, 0}, {30, 1, 2}, {6, 1, 1}, {6, 2, 2}, {34, 2, 2}, {34, 3, 0}, {30, 2, 0}};
    const int kind = gSystemKind;
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_EQ(HaltLevel810(c.group), c.level) << c.kind << "/" << c.group;
    }
    gSystemKind = std::uint8_t(kind);
}

TEST_F(Mmc810SheetsTest, HaltLevelsKeepTheRowsOfTheLevelSavedLast)
{
    Exec(QStringLiteral("INSERT INTO \"810\" VALUES (3, 0, 4)"));
    FlexGrid* grid = Open(810);
    ASSERT_NE(grid, nullptr);
    Load(810, 0, 1);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Column(*grid, 1, 1, 3), QStringList(3, Item(810, 0)));
    grid->SetTextMatrix(2, 1, Item(810, 1));
    ASSERT_TRUE(Save(810, 0, 1));
    EXPECT_EQ(TableRows("810"), (QStringList{"0,0,255", "2,1,255", "0,2,255"}));

    Load(810, 0, 0);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), Item(810, 0));
    grid->SetTextMatrix(0, 1, Item(810, 1));
    ASSERT_TRUE(Save(810, 0, 0));
    EXPECT_EQ(TableRows("810"), QStringList{"1,255,255"});
    EXPECT_FALSE(ActiveSheet()->cboGroup->isEnabled());
    Load(810, 0, 0);
    EXPECT_EQ(grid->TextMatrix(0, 1), Item(810, 1));
    EXPECT_FALSE(ActiveSheet()->cboGroup->isEnabled());

    grid->SetTextMatrix(0, 1, QStringLiteral("Halt now"));
    EXPECT_FALSE(Save(810, 0, 0));
    EXPECT_EQ(TableRows("810"), QStringList{"1,255,255"});
}

TEST_F(Mmc810SheetsTest, CardLevelListsTheKnownCardsOnly)
{
    // Cabinet 1 slot 5 holds card 18, cabinet 2 slot 1 an empty slot, cabinet 3 slot 12 a
    // card the family does not list.
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 18), (1, 0, 255), (2, 11, 250)"));
    Exec(QStringLiteral("INSERT INTO \"810\" VALUES (3, 0, 4)"));
    FlexGrid* grid = Open(810);
    ASSERT_NE(grid, nullptr);
    Load(810, 0, 2);
    ASSERT_EQ(grid->Rows(), 37);
    EXPECT_EQ(grid->RowHeight(5), 400);
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("DTI30"));
    EXPECT_EQ(grid->TextMatrix(5, 3), Item(810, 1));
    EXPECT_EQ(grid->RowHeight(13), 0);
    EXPECT_EQ(grid->RowHeight(36), 0);
    EXPECT_EQ((QStringList{grid->TextMatrix(36, 0), grid->TextMatrix(36, 1)}), (QStringList{"3", "12"}));
    grid->SetTextMatrix(5, 3, Item(810, 0));
    ASSERT_TRUE(Save(810, 0, 2));
    EXPECT_EQ(TableRows("810"), QStringList{"0,0,4"});
    // The cabinet and slot cells are captions: a text put into one leaves the card's row
    // where the load put it.
    grid->SetTextMatrix(5, 1, Item(810, 1));
    grid->SetTextMatrix(5, 3, Item(810, 1));
    ASSERT_TRUE(Save(810, 0, 2));
    EXPECT_EQ(TableRows("810"), QStringList{"3,0,4"});
}

// The card level is group 1 on the kinds without cabinets (the default kind 30 among them)
// and group 2 on the three-cabinet kinds: on both the status of a card opens with the halt
// list, the slot stays a caption, and a card halted there is saved.
TEST_F(Mmc810SheetsTest, CardLevelOpensTheStatusOfACardOnEveryKind)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 18)"));
    const struct {
        int kind;
        int group;
    } cases[] = {{30, 1}, {34, 2}};
    const QString halts = Item(810, 0) + QLatin1Char('|') + Item(810, 1);
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"810\""));
        gSystemKind = std::uint8_t(c.kind);
        FlexGrid* grid = Open(810);
        ASSERT_NE(grid, nullptr);
        ChooseGroup(c.group);
        Load(810, 0, c.group);
        ASSERT_GT(grid->Rows(), 5) << c.kind;
        ASSERT_GT(grid->RowHeight(5), 0) << c.kind;
        ASSERT_EQ(grid->TextMatrix(5, 2), QStringLiteral("DTI30")) << c.kind;
        const struct {
            int col;
            int editable;
            QString list;
        } cells[] = {{1, FlexGrid::EditNone, QString()}, {3, FlexGrid::EditKeyboardMouse, halts}};
        for (const auto& cell : cells) {
            grid->SetEditable(FlexGrid::EditKeyboardMouse - cell.editable);
            SetCellEditable(810, 5, cell.col);
            EXPECT_EQ(grid->Editable(), cell.editable) << c.kind << " column " << cell.col;
            bool cancel = false;
            ActiveSheet()->grdForm_BeforeEdit(5, cell.col, cancel);
            EXPECT_EQ(grid->ComboList(), cell.list) << c.kind << " column " << cell.col;
        }
        grid->SetTextMatrix(5, 3, Item(810, 1));
        ASSERT_TRUE(Save(810, 0, c.group)) << c.kind;
        EXPECT_EQ(TableRows("810"), QStringList{"3,0,4"}) << c.kind;
    }
}

TEST_F(Mmc810SheetsTest, SystemSettingAndCountryKeepOneRow)
{
    Exec(QStringLiteral("INSERT INTO \"811\" VALUES (3)"));
    FlexGrid* grid = Open(811);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 0), Item(811, 0));
    grid->SetTextMatrix(1, 0, Item(811, 1));
    ASSERT_TRUE(Save(811));
    EXPECT_EQ(TableRows("811"), QStringList{"1"});

    Exec(QStringLiteral("INSERT INTO \"812\" VALUES (255), (2)"));
    const int country = gCountryId;
    grid = Open(812);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 0), Item(812, 1));
    grid->SetTextMatrix(1, 0, Item(812, 2));
    ASSERT_TRUE(Save(812));
    // The edit goes into the first row, in place; the row after it stays.
    EXPECT_EQ(TableRows("812"), (QStringList{"2", "2"}));
    EXPECT_EQ(gCountryId, country);
}

// ---- 816 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, CodePairsPackTwoCodesInAByte)
{
    FlexGrid* grid = Open(816);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), GetLangText(294));
    EXPECT_EQ((QStringList{grid->TextMatrix(6, 0), grid->TextMatrix(6, 1), grid->TextMatrix(11, 0)}),
              (QStringList{"4", "0", "5"}));
    for (int hidden : {4, 5, 10})
        EXPECT_EQ(grid->RowHeight(hidden), 0) << hidden;
    // An unchanged save adds no row; an edit adds it, with the chosen group entry, the
    // edited row packed and every row left as loaded (hidden ones too) unset.
    ASSERT_TRUE(Save(816));
    EXPECT_TRUE(TableRows("816").isEmpty());
    grid->SetTextMatrix(1, 2, Item(816, 3));
    grid->SetTextMatrix(1, 3, Item(816, 1));
    ASSERT_TRUE(Save(816));
    const QStringList rows = TableRows("816");
    ASSERT_EQ(rows.size(), 1);
    const QStringList values = rows.first().split(QLatin1Char(','));
    EXPECT_EQ(values.at(0), QStringLiteral("1"));
    for (int unset : {2, 4, 5, 10})
        EXPECT_EQ(values.at(unset), QStringLiteral("255")) << unset;
    EXPECT_EQ(values.at(1), QStringLiteral("19"));

    Exec(QStringLiteral("UPDATE \"816\" SET group_choice = 7, row_2 = 33"));
    Load(816, 0, 0);
    EXPECT_EQ(ActiveSheet()->cboGroup->currentIndex(), 1);
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 2), grid->TextMatrix(2, 3)}), (QStringList{Item(816, 1), Item(816, 2)}));
    ChooseGroup(0);
    ASSERT_TRUE(Save(816));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT group_choice, row_2 FROM \"816\"")), QStringList{"0,33"});
}

// Codes 15 and 15 would pack into 255, the byte that marks a row unset: the pair is refused
// and the row keeps what it stores; every other pair with a 15 is stored.
TEST_F(Mmc810SheetsTest, CodePairsRefuseTheOnePairThatPacksToUnset)
{
    Exec(QStringLiteral("INSERT INTO \"816\" (group_choice, row_1) VALUES (1, 19)"));
    FlexGrid* grid = Open(816);
    ASSERT_NE(grid, nullptr);
    const struct {
        int low;
        int high;
        const char* stored;  // row_1 after the save; refused when it is the old one
        bool saved;
    } cases[] = {{15, 15, "19", false}, {15, 14, "239", true}, {14, 15, "254", true}, {0, 15, "240", true}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("UPDATE \"816\" SET row_1 = 19"));
        Load(816, 0, 0);
        grid->SetTextMatrix(1, 2, Item(816, c.low));
        grid->SetTextMatrix(1, 3, Item(816, c.high));
        const int boxes = Boxes().size();
        EXPECT_EQ(Save(816), c.saved) << c.low << "/" << c.high;
        // The refusal names the row by its block and position: a position repeats per block.
        if (!c.saved && Boxes().size() > boxes)
            EXPECT_EQ(Boxes().at(boxes).text, Lang(2545).arg(Item(816, 15), QStringLiteral("Block 3, Position 0"),
                                                             QStringLiteral("High Code")));
        EXPECT_EQ(Boxes().size(), boxes + (c.saved ? 0 : 1));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT row_1 FROM \"816\"")), QStringList{QLatin1String(c.stored)})
            << c.low << "/" << c.high;
    }
}

// ---- 820, 8201, 8202 ---------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, EntryTextsMoveUpOverBlankRows)
{
    FlexGrid* grid = Open(820);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 21);
    EXPECT_EQ(grid->TextMatrix(1, 0), GetLangText(9229));
    EXPECT_EQ(grid->TextMatrix(11, 0), GetLangText(9230) + QStringLiteral("10"));
    grid->SetTextMatrix(1, 1, QStringLiteral(" first "));
    grid->SetTextMatrix(2, 1, QStringLiteral("second"));
    grid->SetTextMatrix(5, 1, QStringLiteral("fifth"));
    ASSERT_TRUE(Save(820));
    QStringList expected{"first,0", "second,1", "fifth,2"};
    for (int entry = 3; entry < 20; ++entry)
        expected << QStringLiteral("<null>,%1").arg(entry);
    EXPECT_EQ(TableRows("820"), expected);

    grid->SetTextMatrix(1, 1, QString());
    ASSERT_TRUE(Save(820));
    EXPECT_EQ(TableRows("820").first(), QStringLiteral("<null>,0"));
}

TEST_F(Mmc810SheetsTest, AddressesAreTypedAsTwelveDigitsAndKeptWithoutAName)
{
    FlexGrid* grid = Open(8201);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 51);
    TypeInto(*grid, 1, 2, QStringLiteral("010000000254"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("10.0.0.254"));
    TypeInto(*grid, 3, 3, QStringLiteral("192168001010"));
    grid->SetTextMatrix(4, 1, QStringLiteral("Named"));
    ASSERT_TRUE(Save(8201));
    const QStringList rows = QueryRows(QStringLiteral("SELECT entry_no, entry_name, ip1_1, ip1_2, ip1_3, ip1_4, ip2_1, ip2_4 "
                                                      "FROM \"8201\" ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"0,<null>,10,0,0,254,<null>,<null>", "1,<null>,<null>,<null>,<null>,<null>,192,10",
                                           "2,Named,<null>,<null>,<null>,<null>,<null>,<null>",
                                           "3,<null>,<null>,<null>,<null>,<null>,<null>,<null>"}));
    Load(8201, 0, 0);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("10.0.0.254"));
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("192.168.1.10"));

    grid->SetTextMatrix(5, 2, QStringLiteral("1.2.3"));
    EXPECT_FALSE(Save(8201));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"8201\" WHERE ip1_1 = 10")), 1);
}

TEST_F(Mmc810SheetsTest, AddressWithOptionLoadsUnsetAsItemZero)
{
    Exec(QStringLiteral("INSERT INTO \"8202\" VALUES ('one', 0, NULL, 10, 0, NULL, 1, 255)"));
    FlexGrid* grid = Open(8202);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 1), grid->TextMatrix(1, 2), grid->TextMatrix(1, 3)}),
              (QStringList{"one", "", Item(8202, 0)}));
    EXPECT_EQ(grid->TextMatrix(2, 3), Item(8202, 0));
    grid->SetTextMatrix(3, 3, Item(8202, 1));
    // The entries move up over the blank ones; the option left as loaded keeps its 255, and
    // the address the sheet could not show (an octet unset) keeps its stored octets.
    ASSERT_TRUE(Save(8202));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_no, entry_name, ip_1, ip_3, ip_4, entry_option FROM \"8202\" ORDER BY rowid")).mid(0, 3),
              (QStringList{"0,one,10,<null>,1,255", "1,<null>,<null>,<null>,<null>,1", "2,<null>,<null>,<null>,<null>,0"}));
}

// ---- 821 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, CardOptionsFollowTheCardsOfTheFamily)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 2, 18), (1, 8, 48), (0, 3, 5)"));
    Exec(QStringLiteral("INSERT INTO \"821\" VALUES (2, 0, 3)"));
    FlexGrid* grid = Open(821);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 0), grid->TextMatrix(1, 1), grid->TextMatrix(1, 2)}),
              (QStringList{"1", "3", Item(821, 0)}));
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 0), grid->TextMatrix(2, 1), grid->TextMatrix(2, 2)}),
              (QStringList{"2", "9", Item(821, 0)}));
    // Only the card whose option changed gets a row; the row of no listed card stays.
    grid->SetTextMatrix(2, 2, Item(821, 1));
    ASSERT_TRUE(Save(821));
    EXPECT_EQ(TableRows("821"), (QStringList{"2,0,3", "1,8,1"}));

    // No card of the family: no row, and loading writes nothing.
    Exec(QStringLiteral("DELETE FROM \"999\""));
    Load(821, 0, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    EXPECT_EQ(TableRows("821").size(), 2);

    // A kind outside both families lists the stored rows.
    gSystemKind = 18;
    Load(821, 0, 0);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 0), grid->TextMatrix(1, 1), grid->TextMatrix(1, 2)}),
              (QStringList{"3", "1", Item(821, 3)}));
}

// ---- 822 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, DeviceTypesGoIntoThePlanAndThePortMap)
{
    Exec(QStringLiteral("INSERT INTO \"822\" VALUES (603, 14), (604, 3)"));
    FlexGrid* grid = Open(822);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 10);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 0), grid->TextMatrix(1, 2), grid->TextMatrix(9, 0)}),
              (QStringList{"602", "2602", "610"}));
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 1), grid->TextMatrix(2, 3)}), (QStringList{"5", Item(822, 0)}));
    EXPECT_EQ((QStringList{grid->TextMatrix(3, 1), grid->TextMatrix(3, 3)}), (QStringList{"25", Item(822, 3)}));
    Load(822, 1, 0);
    EXPECT_EQ(grid->Rows(), 2);

    Load(822, 0, 0);
    grid->SetTextMatrix(1, 3, Item(822, 11));
    ASSERT_TRUE(Save(822));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT device_index FROM \"822\" WHERE port_no = 602")), QStringList{"11"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 602")), QStringList{"54"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = 602")), QStringList{"54"});
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("54"));
    // Only the port whose type changed is written: the others keep their rows (or lack).
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"822\"")), 3);

    // A port made a wireless IP phone gets the default rows of the phone sheets, once.
    Exec(QStringLiteral("DELETE FROM \"840\""));
    Exec(QStringLiteral("DELETE FROM \"846\""));
    for (int pass = 0; pass < 2; ++pass) {
        Load(822, 0, 0);
        grid->SetTextMatrix(2, 3, Item(822, pass == 0 ? 5 : 6));
        ASSERT_TRUE(Save(822));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 603")), QStringList{pass == 0 ? "49" : "50"});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no FROM \"840\"")), QStringList{"603"});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, option_1 FROM \"846\"")), QStringList{"603,0"});
    }

    // An item past the 14 types ends the save before any write.
    ExecReference(QStringLiteral("INSERT INTO item_english VALUES (822, 14, 'Spare', 14, ?, ?, '0000099999')"),
                  {QString(47, QLatin1Char('1')), QString(40, QLatin1Char('1'))});
    grid->SetTextMatrix(1, 3, Item(822, 0));
    grid->SetTextMatrix(2, 3, QStringLiteral("Spare"));
    EXPECT_FALSE(Save(822));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 602")), QStringList{"54"});
}

// ---- 823 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, ClassesSaveOneClassOrAll)
{
    FlexGrid* grid = Open(823);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 55);
    const auto rowOf = [grid](int item) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0).toInt() == item)
                return r;
        return -1;
    };
    EXPECT_EQ(grid->TextMatrix(rowOf(5), 2), Item(823, 11));
    EXPECT_EQ(grid->TextMatrix(rowOf(50), 2), Item(823, 0));
    EXPECT_EQ(grid->TextMatrix(rowOf(49), 2), QStringLiteral("0"));

    ChooseGroup(30);
    Load(823, 0, 30);
    grid->SetTextMatrix(rowOf(5), 2, Item(823, 10));
    grid->SetTextMatrix(rowOf(49), 2, QStringLiteral("3"));
    ASSERT_TRUE(Save(823, 0, 30));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT cos_no) FROM \"823\"")), 30);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"823\" WHERE item_5 = 0 AND item_49 = 3 AND item_50 = 0 "
                                   "AND item_0 = 1")),
              30);

    ChooseGroup(29);
    Load(823, 0, 29);
    EXPECT_EQ(grid->TextMatrix(rowOf(49), 2), QStringLiteral("3"));
    grid->SetTextMatrix(rowOf(49), 2, QStringLiteral("2"));
    ASSERT_TRUE(Save(823, 0, 29));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT cos_no, item_49 FROM \"823\" WHERE item_49 <> 3")), QStringList{"29,2"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"823\"")), 30);

    grid->SetTextMatrix(rowOf(3), 2, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(823, 0, 29));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT item_3 FROM \"823\" WHERE cos_no = 29")), QStringList{"1"});

    // On-line, an empty table is an empty sheet: the system has no classes to show.
    Exec(QStringLiteral("DELETE FROM \"823\""));
    gOnLine = true;
    Load(823, 0, 29);
    gOnLine = false;
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

// A number item the user clears stores 0 (the number of the blank cell), whether it held a
// number or was unset; a blank number left as loaded keeps what it stores.
TEST_F(Mmc810SheetsTest, ClassesStoreZeroForAClearedNumber)
{
    FlexGrid* grid = Open(823);
    ASSERT_NE(grid, nullptr);
    const auto rowOf = [grid](int item) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0).toInt() == item)
                return r;
        return -1;
    };
    const struct {
        const char* before;
        bool cleared;
        const char* after;
    } cases[] = {{"3", true, "0"}, {"255", true, "0"}, {"3", false, "3"}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"823\""));
        Exec(QStringLiteral("INSERT INTO \"823\" (cos_no, item_49, item_48) VALUES (1, %1, 7)").arg(QLatin1String(c.before)));
        ChooseGroup(1);
        Load(823, 0, 1);
        if (c.cleared)
            grid->SetTextMatrix(rowOf(49), 2, QString());
        else
            grid->SetTextMatrix(rowOf(48), 2, QStringLiteral("8"));
        ASSERT_TRUE(Save(823, 0, 1)) << c.before;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT item_49 FROM \"823\" WHERE cos_no = 1")), QStringList{QLatin1String(c.after)})
            << c.before << (c.cleared ? " cleared" : " left");
    }
}

// ---- 824 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, PortEntriesShowTheStationsOfTheirPorts)
{
    gSystemKind = 30;
    Exec(QStringLiteral("INSERT INTO \"824\" VALUES (0, 'desk', 1, 255, 7, 1)"));
    FlexGrid* grid = Open(824);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 1), grid->TextMatrix(1, 2), grid->TextMatrix(1, 3), grid->TextMatrix(1, 4),
                           grid->TextMatrix(1, 5), grid->TextMatrix(1, 6)}),
              (QStringList{"201", "desk", Item(824, 1), "0", "7", Item(824, 1)}));
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 1), grid->TextMatrix(2, 2)}), (QStringList{GetLangText(10000), ""}));

    struct Case {
        QString typed;
        QString stored;
    };
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const Case names[] = {{QStringLiteral("abcdefghij"), QStringLiteral("abcdefgh")},
                          {QStringLiteral("abc") + QString::fromUtf8("\xea\xb0\x80\xea\xb0\x81\xea\xb0\x82"),
                           QStringLiteral("abc") + QString::fromUtf8("\xea\xb0\x80\xea\xb0\x81")}};
    for (const Case& c : names) {
        grid->SetTextMatrix(1, 2, c.typed);
        ASSERT_TRUE(Save(824));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_name FROM \"824\" WHERE entry_no = 0")), QStringList{c.stored});
    }
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    // The entries left as loaded get no row.
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM \"824\" WHERE entry_no = 1")).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"824\"")), 1);
}

// An entry without a name shows an empty row; a save leaves its stored wait length, value,
// code and display code as they are, whether the row is left as loaded or only its name is
// typed (the cell rules count the wait stations from these values).
TEST_F(Mmc810SheetsTest, PortEntriesWithoutANameKeepTheirValues)
{
    gSystemKind = 30;
    const struct {
        const char* typed;  // nullptr: the row is left as loaded
        const char* stored;
    } cases[] = {{nullptr, "<null>,1,5,7,0"}, {"desk", "desk,1,5,7,0"}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"824\""));
        Exec(QStringLiteral("INSERT INTO \"824\" VALUES (0, NULL, 1, 5, 7, 0)"));
        FlexGrid* grid = Open(824);
        ASSERT_NE(grid, nullptr);
        for (int col = 2; col <= 6; ++col)
            EXPECT_EQ(grid->TextMatrix(1, col), QString()) << col;
        if (c.typed)
            grid->SetTextMatrix(1, 2, QLatin1String(c.typed));
        ASSERT_TRUE(Save(824));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_name, entry_code, wait_len, entry_value, stn_disp FROM \"824\"")),
                  QStringList{QLatin1String(c.stored)});
    }
}

// The display code is stored from data version 2.09 on kinds 30 and above: elsewhere its
// column is hidden and locked (a paste skips it), so no value typed there is dropped by a
// save that reports success; the stored value stays.
TEST_F(Mmc810SheetsTest, PortEntriesDisplayCodeOnlyWhereItIsStored)
{
    const struct {
        int kind;
        int version;
        bool stored;
    } cases[] = {{30, 208, false}, {30, 209, true}, {34, 200, false}, {34, 305, true}, {10, 305, false}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"824\""));
        Exec(QStringLiteral("INSERT INTO \"824\" VALUES (0, 'desk', 1, 2, 7, 0)"));
        gSystemKind = std::uint8_t(c.kind);
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(824);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->IsColHidden(6), !c.stored) << c.kind << " at " << c.version;
        grid->SetEditable(c.stored ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
        SetCellEditable(824, 1, 6);
        EXPECT_EQ(grid->Editable(), c.stored ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone)
            << c.kind << " at " << c.version;
        if (c.stored)
            grid->SetTextMatrix(1, 6, Item(824, 1));
        grid->SetTextMatrix(1, 4, QStringLiteral("9"));
        ASSERT_TRUE(Save(824)) << c.kind << " at " << c.version;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT wait_len, stn_disp FROM \"824\"")),
                  QStringList{c.stored ? QStringLiteral("9,1") : QStringLiteral("9,0")})
            << c.kind << " at " << c.version;
    }
}

// ---- 825 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, SettingsRecordKeepsWhatTheSheetCannotShow)
{
    gDbVersion = 305;
    FlexGrid* grid = Open(825);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 24);
    EXPECT_EQ(grid->TextMatrix(1, 2), Item(825, 1));
    for (int r : {2, 5, 6, 9, 12, 15, 18, 21})
        EXPECT_EQ(grid->TextMatrix(r, 2), Item(825, 0)) << r;
    for (int r : {3, 4, 7, 8, 23})
        EXPECT_EQ(grid->TextMatrix(r, 2), QString()) << r;
    // An unchanged save adds no row.
    ASSERT_TRUE(Save(825));
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM \"825\"")).isEmpty());

    // Packed digits no port has, and a number the tenant does not have, stay through a
    // save that changes other cells; a number typed becomes its port.
    Exec(QStringLiteral("INSERT INTO \"825\" (vm_sts, station_port, operator_port_1) VALUES (1, 5000, 603)"));
    Load(825, 1, 0);
    EXPECT_EQ(grid->TextMatrix(3, 2), QString());
    EXPECT_EQ(grid->TextMatrix(7, 2), QString());
    grid->SetTextMatrix(10, 2, QStringLiteral("3602"));
    grid->SetTextMatrix(4, 2, QStringLiteral("9'1"));
    ASSERT_TRUE(Save(825, 1, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT station_port, operator_port_1, operator_port_2, setting_text FROM \"825\"")),
              QStringList{"5000,603,602,9'1"});
    Load(825, 0, 0);
    EXPECT_EQ((QStringList{grid->TextMatrix(7, 2), grid->TextMatrix(10, 2)}), (QStringList{"2603", "2602"}));
}

// A stored station is a 16-bit port: one beyond that range names no station (the cell is
// blank, not the station of the port its low bits give) and is kept by a save of other cells.
TEST_F(Mmc810SheetsTest, SettingsRecordShowsNoStationForAPortBeyondSixteenBits)
{
    gDbVersion = 305;
    const struct {
        qint64 port;
        const char* shown;
    } cases[] = {{602, "2602"}, {602 + 65536, ""}, {-32769, ""}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"825\""));
        Exec(QStringLiteral("INSERT INTO \"825\" (vm_sts, station_port) VALUES (1, ?)"), {c.port});
        FlexGrid* grid = Open(825);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(3, 2), QLatin1String(c.shown)) << c.port;
        grid->SetTextMatrix(4, 2, QStringLiteral("kept"));
        ASSERT_TRUE(Save(825)) << c.port;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT station_port FROM \"825\"")), QStringList{QString::number(c.port)});
    }
}

TEST_F(Mmc810SheetsTest, SettingsRecordBelowVersion220HasFiveRows)
{
    gDbVersion = 219;
    FlexGrid* grid = Open(825);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(Column(*grid, 1, 1, 5), (QStringList{Item(825, 1), Item(825, 0), "", "", Item(825, 0)}));
    grid->SetTextMatrix(3, 1, QStringLiteral("2604"));
    grid->SetTextMatrix(1, 1, QString());
    // The new record takes the cells edited; the codes left as loaded are stored unset,
    // which shows them as they were shown.
    ASSERT_TRUE(Save(825));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT vm_sts, setting_code_1, station_port, setting_text, setting_code_4 FROM \"825\"")),
              QStringList{"1,<null>,604,<null>,<null>"});
    Load(825, 0, 0);
    EXPECT_EQ(Column(*grid, 1, 1, 5), (QStringList{Item(825, 1), Item(825, 0), "2604", "", Item(825, 0)}));
}

// ---- 826 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, CardPositionsShowDefaultsAndSelf)
{
    Exec(QStringLiteral("INSERT INTO \"826\" VALUES (1, 255, 2), (40, 0, 0)"));
    FlexGrid* grid = Open(826);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 1), grid->TextMatrix(1, 2)}), (QStringList{"1", "1"}));
    EXPECT_EQ((QStringList{grid->TextMatrix(2, 1), grid->TextMatrix(2, 2)}), (QStringList{"SELF", "SELF"}));
    EXPECT_EQ((QStringList{grid->TextMatrix(9, 1), grid->TextMatrix(9, 2)}), (QStringList{"3", "3"}));
    EXPECT_EQ((QStringList{grid->TextMatrix(10, 1), grid->TextMatrix(10, 2)}), (QStringList{"SELF", "SELF"}));
    grid->SetTextMatrix(3, 2, QString());
    ASSERT_TRUE(Save(826));
    // Only the entry changed is written (a new one takes both its cells); the entries left
    // as loaded keep their rows, or their lack, and an entry past the sheet stays.
    const QStringList rows = QueryRows(QStringLiteral("SELECT * FROM \"826\" ORDER BY entry_no"));
    EXPECT_EQ(rows, (QStringList{"1,255,2", "2,0,255", "40,0,0"}));

    grid->SetTextMatrix(4, 1, QStringLiteral("0"));
    EXPECT_FALSE(Save(826));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"826\" ORDER BY entry_no")), rows);
}

// ---- 829 ---------------------------------------------------------------------------------------

TEST_F(Mmc810SheetsTest, PortSettingsOfTheChosenPort)
{
    Exec(QStringLiteral("INSERT INTO \"829\" VALUES (24, 1, 255, 2, 192, 168, NULL, 1, -32768, 7, 255, 3, 4, "
                        "255, 0, 1, 2, 3, 0, 1, 2, 255)"));
    FlexGrid* grid = Open(829);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(18, 1), QStringLiteral("60"));  // port 19 has no record: defaults
    ChooseGroup(5);
    Load(829, 0, 5);
    EXPECT_EQ(Column(*grid, 1, 1, 9), (QStringList{Item(829, 11), Item(829, 0), Item(829, 2), "", "5000", "7",
                                                 Item(829, 10), "3", "4"}));
    EXPECT_EQ(grid->TextMatrix(10, 1), QStringLiteral("Off"));  // unset: the row's default
    EXPECT_EQ(grid->TextMatrix(14, 1), Item(829, 23));
    EXPECT_EQ(grid->TextMatrix(18, 1), QStringLiteral("60"));

    // The edited cells are written; the unset number the sheet shows as its default (5000)
    // stays unset.
    TypeInto(*grid, 4, 1, QStringLiteral("010000001025"));
    grid->SetTextMatrix(18, 1, QString());
    grid->SetTextMatrix(1, 1, QString());
    ASSERT_TRUE(Save(829, 0, 5));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT prt_code1, prt_addr4, prt_addr5, prt_addr6, prt_addr7, prt_number8, "
                                       "prt_code17, prt_number21 FROM \"829\" WHERE prt_port = 24")),
              QStringList{"2,10,0,1,25,-32768,3,60"});
    Load(829, 0, 5);
    EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("10.0.1.25"));

    // A text of another row's list is no setting of this row.
    grid->SetTextMatrix(10, 1, Item(829, 30));
    grid->SetTextMatrix(10, 1, QStringLiteral("Sometimes"));
    EXPECT_FALSE(Save(829, 0, 5));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"829\"")), 1);
}

// A stored code beyond the ten ids of its row's list shows blank (not the text of another
// row's list) and stays through a save of other cells; a code of the list shows its text.
TEST_F(Mmc810SheetsTest, PortSettingsKeepACodeBeyondTheirList)
{
    const struct {
        int row;
        const char* column;
        int code;
        QString shown;
    } cases[] = {{2, "prt_code2", 10, QString()},  {2, "prt_code2", 2, Item(829, 2)}, {1, "prt_code1", 10, QString()},
                 {7, "prt_code10", 2, Item(829, 12)}, {7, "prt_code10", 12, QString()}, {14, "prt_code17", 10, QString()},
                 {3, "prt_code3", 2147483647, QString()}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"829\""));
        Exec(QStringLiteral("INSERT INTO \"829\" (prt_port, %1, prt_number21) VALUES (19, ?, 50)").arg(QLatin1String(c.column)),
             {c.code});
        FlexGrid* grid = Open(829);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(c.row, 1), c.shown) << c.column << " " << c.code;
        grid->SetTextMatrix(18, 1, QStringLiteral("61"));
        ASSERT_TRUE(Save(829)) << c.column << " " << c.code;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT %1, prt_number21 FROM \"829\"").arg(QLatin1String(c.column))),
                  QStringList{QStringLiteral("%1,61").arg(c.code)}) << c.column;
    }
}

// ---- Print file --------------------------------------------------------------------------------

class Mmc810PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 34;
        for (const char* table : {"724", "820", "8201", "8202", "821", "822", "823", "824", "825", "826", "829"})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))));
    }

    static void Exec(const QString& sql) { ExecCustomer(sql); }

    static QString M(int mmc, int id) { return InstalledCaption(mmc, id); }
    static QString I(int mmc, int id) { return InstalledItem(mmc, id); }
};

TEST_F(Mmc810PrintTest, EntryLinesBreakAfterEveryThirdPresentEntry)
{
    for (int e : {0, 1, 3, 4, 5, 6})
        Exec(QStringLiteral("INSERT INTO \"820\" VALUES ('v%1', %1)").arg(e));
    const auto item = [](const QString& label, const QString& value) {
        return FillTo(label, 6) + QStringLiteral(": ") + FillTo(value, 16);
    };
    const QString d = GetLangText(9229);
    const QString e = GetLangText(9230);
    EXPECT_EQ(SectionBody(820), (QStringList{item(d, "v0") + item(e + "01", "v1") + item(e + "03", "v3") + item(e + "04", "v4")
                                                 + item(e + "05", "v5"),
                                             item(e + "06", "v6")}))
        << Str(SectionBody(820));
}

TEST_F(Mmc810PrintTest, NamedAddressEntries)
{
    Exec(QStringLiteral("INSERT INTO \"8201\" (entry_name, entry_no, ip1_1, ip1_2, ip1_3, ip1_4, ip2_1, ip2_2, ip2_3) "
                        "VALUES ('gw', 2, 10, 0, 0, 254, 1, 2, 3)"));
    Exec(QStringLiteral("INSERT INTO \"8202\" VALUES (NULL, 0, NULL, 10, 1, 2, 3, 255)"));
    const QString heading8201 = FillTo(QStringLiteral("(") + GetLangText(9230) + QStringLiteral("02"), 9)
        + FillTo(M(8201, 1) + QStringLiteral(": gw"), 23) + QStringLiteral(")");
    const auto address = [this](int a, const QString& dotted) {
        return FillTo(M(8201, a + 1), 11) + QStringLiteral(": ") + FillTo(dotted, 20);
    };
    EXPECT_EQ(SectionBody(8201), (QStringList{heading8201, " " + address(1, "10.0.0.254") + address(2, ""),
                                              " " + address(3, "") + address(4, ""), " " + address(5, "") + address(6, ""),
                                              " "}))
        << Str(SectionBody(8201));
    EXPECT_EQ(SectionBody(8202),
              (QStringList{FillTo(QStringLiteral("(") + GetLangText(9229), 9) + FillTo(M(8202, 1) + QStringLiteral(": "), 23)
                               + QStringLiteral(")"),
                           " " + FillTo(M(8202, 2), 11) + ": " + FillTo("10.1.2.3", 25) + FillTo(M(8202, 3), 8) + ": "
                               + I(8202, 0)}))
        << Str(SectionBody(8202));
}

TEST_F(Mmc810PrintTest, CardOptionsAndPositions)
{
    Exec(QStringLiteral("INSERT INTO \"821\" VALUES (1, 9, 1), (0, 8, 255), (255, 0, 1)"));
    const QString cab = GetLangText(227);
    const QString slot = GetLangText(228);
    const QString option = M(821, 2) + QStringLiteral(": ");
    EXPECT_EQ(SectionBody(821), (QStringList{cab + "1 - " + slot + "09 : " + option + I(821, 0),
                                             cab + "2 - " + slot + "10 : " + option + I(821, 1)}));

    Exec(QStringLiteral("INSERT INTO \"826\" VALUES (1, 255, 2), (0, 0, 3), (255, 0, 0), (2, 1, 9)"));
    EXPECT_EQ(SectionBody(826), (QStringList{M(826, 0) + "1 : " + cab + "1-" + slot + "04",
                                             M(826, 0) + "2 : " + cab + "SELF-" + slot + "SELF",
                                             M(826, 0) + "3 : " + cab + "2-" + slot + "10"}));

    // 822 has no lines of its own: the title and the closing line ends only.
    Exec(QStringLiteral("INSERT INTO \"822\" VALUES (602, 3)"));
    EXPECT_EQ(Section(822), (QStringList{"[ MMC 822 ]", "", "", ""}));
}

TEST_F(Mmc810PrintTest, ClassesPrintEveryClass)
{
    Exec(QStringLiteral("INSERT INTO \"823\" (cos_no, item_0, item_1, item_49, item_50) VALUES (0, 1, 255, 3, 2)"));
    const QStringList body = SectionBody(823);
    const QString label = M(823, 301);
    ASSERT_GE(body.size(), 30);
    EXPECT_EQ(body.at(0), "(" + label + " : 01) ");
    EXPECT_EQ(body.at(1), " " + FillTo("Item 00", 34) + ": " + FillTo(I(823, 11), 6) + FillTo("Item 01", 26) + ": "
                              + FillTo(I(823, 10), 6));
    EXPECT_EQ(body.at(25), " " + FillTo("Item 48", 34) + ": " + FillTo("0", 6) + FillTo("Item 49", 26) + ": " + FillTo("3", 6));
    EXPECT_EQ(body.at(26).left(43), " " + FillTo("Item 50", 34) + ": " + FillTo(I(823, 2), 6)) << Str(body.at(26));
    EXPECT_TRUE(body.contains("(" + label + " : 07) " + GetLangText(2247)));
    EXPECT_EQ(body.size(), 28 + 29);
}

TEST_F(Mmc810PrintTest, PortEntriesSettingsAndPortRecords)
{
    Exec(QStringLiteral("INSERT INTO \"824\" VALUES (9, 'b', 255, 3, 255, 1), (0, 'a', 1, 255, 5, 1), (255, 'x', 0, 0, 0, 0)"));
    const auto line = [this](int no, const QString& name, const QString& code, const QString& wait, const QString& value) {
        return "(" + AlignRight(QString::number(no), 2) + ") " + FillTo(M(824, 2) + " : " + name, 20)
            + FillTo(M(824, 3) + " : " + code, 16) + FillTo(M(824, 4) + " : " + wait, 18) + M(824, 5) + " : " + value;
    };
    EXPECT_EQ(SectionBody(824), (QStringList{line(1, "a", I(824, 1), "", "5"), line(10, "b", I(824, 0), "3", "")}));

    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (602, 1, '123456789', '55')"));
    Exec(QStringLiteral("INSERT INTO \"825\" (vm_sts, setting_code_1, station_port, setting_text, setting_code_4) "
                        "VALUES (255, 1, 602, ' 77 ', NULL)"));
    // Each line names its values as the sheet's rows do, in the short and the long layout.
    for (const int version : {219, 305}) {
        gDbVersion = version;
        const auto c = [](const char* caption, int width) { return FillTo(QString::fromLatin1(caption), width) + ": "; };
        EXPECT_EQ(SectionBody(825), (QStringList{c("VM Status", 23) + FillTo(I(825, 0), 9) + c("Setting 1", 21) + I(825, 1),
                                                 c("Station", 23) + "123456789" + c("Dial Text", 21) + "77",
                                                 c("Setting 4", 23) + I(825, 0)}))
            << version;
    }

    Exec(QStringLiteral("INSERT INTO \"829\" (prt_port, prt_code1, prt_number9, prt_code17, prt_number21) "
                        "VALUES (20, 1, -32768, 3, 255), (90, 0, 0, 0, 0)"));
    const QStringList body = SectionBody(829);
    ASSERT_EQ(body.size(), 10);
    EXPECT_EQ(body.at(0), "(" + M(829, 301) + " : " + I(829, 120) + " )");
    EXPECT_EQ(body.at(1), " " + FillTo(M(829, 2), 20) + ": " + FillTo(I(829, 11), 12) + FillTo(M(829, 3), 22) + ": "
                              + I(829, 0));
    EXPECT_EQ(body.at(3), " " + FillTo(M(829, 6), 20) + ": " + FillTo("", 12) + FillTo(M(829, 7), 22) + ": ");
    EXPECT_EQ(body.at(7), " " + FillTo(M(829, 14), 20) + ": " + FillTo(I(829, 50), 12) + FillTo(M(829, 15), 22) + ": "
                              + I(829, 23));
    EXPECT_EQ(body.at(9).right(2), QStringLiteral(": "));
}

// A stored code beyond its row's own list of ten prints nothing, not another row's text.
TEST_F(Mmc810PrintTest, PortSettingsPrintNoTextForACodeBeyondTheirList)
{
    Exec(QStringLiteral("INSERT INTO \"829\" (prt_port, prt_code1, prt_code2, prt_code16, prt_code17) VALUES (20, 10, 10, 2, 10)"));
    const QStringList body = SectionBody(829);
    ASSERT_EQ(body.size(), 10);
    EXPECT_EQ(body.at(1), " " + FillTo(M(829, 2), 20) + ": " + FillTo("", 12) + FillTo(M(829, 3), 22) + ": ");
    EXPECT_EQ(body.at(7), " " + FillTo(M(829, 14), 20) + ": " + FillTo(I(829, 52), 12) + FillTo(M(829, 15), 22) + ": ");
}

}  // namespace
}  // namespace tlm::test

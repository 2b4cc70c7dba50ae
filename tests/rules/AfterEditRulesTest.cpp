// The after-edit frame: the rules of a cleared cell, the dispatch of a value to the rule
// of its MMC, and the AfterEdit table step (generic checks by rule character) with what it
// hands on to the MMC rules.

#include "core/mduLogic.h"
#include "core/DialPlan.h"
#include "rules/AfterEdit.h"
#include "rules/CellRules.h"
#include "sheet/SheetEditFixture.h"
#include "support/GuiHelpers.h"

#include <algorithm>

namespace tlm::test {
namespace {

// The length rule test counts its MMC numbers up from this one, so a rule table row stored under a
// number just above it could reach those cases.
constexpr int kTestMmc = 9993;  // no block of its own: the table step serves it
const QString kAfterEdit = QStringLiteral("AfterEdit");

// Base of the tests in this file. A test puts its rule rows, items or maps in place first, then
// opens a sheet and edits one cell, and reads the outcome from the return value, the grid and the
// recorded message boxes.
class AfterEditRulesTest : public SheetEditFixture {
protected:
    // A sheet of the MMC whose cells of row 1 (from column 0) hold these texts.
    frmChild* SheetWithRow(int mmc, const QStringList& row, int rows = 4)
    {
        // The sheet gets as many columns as the row has texts, but at least two, so that a short
        // row still leaves a column 1 to edit. The explicit int lets std::max compare the list
        // size with a plain literal.
        frmChild* sheet = OpenSheet(mmc, rows, std::max<int>(row.size(), 2));
        FillRows(*sheet->grdForm, 1, {row});
        return sheet;
    }
};

// ---- Cleared cells -------------------------------------------------------------------------

struct ClearedCase {
    const char* name;
    int mmc;
    // Also fixes the width of the sheet, through SheetWithRow, so a rule that empties the rest of
    // the row ends at the last text listed here.
    QStringList before;  // row 1, from column 0
    int col;
    bool none;           // cleared to text 10000 rather than ""
    // Compared over its own length only; a cell beyond the last text listed here is not looked at.
    QStringList after;   // "<none>" stands for text 10000
};

// Clearing counts as accepted even when the rule puts the old value back: EditCell returns true,
// the sheet is marked modified and no box appears in every case. What tells the rules apart is
// therefore the row that is left afterwards.
TEST_F(AfterEditRulesTest, ClearedCellsAreNeverRefused)
{
    RemoveItems(102);  // these item rows stand in place of the installed ones
    // Clearing column 5 of 102 while column 2 shows "Four" must set column 2 to the text of item
    // 0, here "Zero". Known texts for both ids let the table state that result.
    AddItem(102, 0, QStringLiteral("Zero"));
    AddItem(102, 4, QStringLiteral("Four"));
    // The real text comes from the language table, so the cases carry this mark and the loop swaps
    // it for Lang(10000) before comparing.
    const QString none = QStringLiteral("<none>");
    // Most rows keep a filled cell behind the last one the rule empties, to show where it stops.
    // In 760 column 1, for example, "b" to "i" in columns 2-9 go and "j" in column 10 stays. The
    // 711 pair shows a rule that looks at its neighbour: column 5 gets "e" back while column 4
    // holds "d", but stays empty once column 4 is empty.
    const ClearedCase cases[] = {
        {"no rule for the MMC: the cell stays empty", 222, {"0", "a", "b", "c"}, 2, false, {"0", "a", "", "c"}},
        {"old value back", 805, {"0", "a", "b"}, 1, false, {"0", "a", "b"}},
        {"760 column 1 empties 2-9", 760, {"0", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 1, false,
         {"0", "", "", "", "", "", "", "", "", "", "j"}},
        {"760 column 1 set to none empties 2-9", 760, {"0", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 1, true,
         {"0", none, "", "", "", "", "", "", "", "", "j"}},
        {"760 column 5 old value back", 760, {"0", "a", "b", "c", "d", "e"}, 5, false, {"0", "a", "b", "c", "d", "e"}},
        {"305 empty: old value back", 305, {"0", "a", "b"}, 1, false, {"0", "a", "b"}},
        {"305 none: stays", 305, {"0", "a", "b"}, 1, true, {"0", none, "b"}},
        {"224 column 2 empty: old value back", 224, {"0", "a", "b"}, 2, false, {"0", "a", "b"}},
        {"224 column 2 none: stays", 224, {"0", "a", "b"}, 2, true, {"0", "a", none}},
        {"115 column 4 empties 4-6", 115, {"0", "a", "b", "c", "d", "e", "f", "g"}, 4, true,
         {"0", "a", "b", "c", "", "", "", "g"}},
        {"115 column 5 old value back", 115, {"0", "a", "b", "c", "d", "e", "f"}, 5, false,
         {"0", "a", "b", "c", "d", "e", "f"}},
        {"115 column 2 empties column 3", 115, {"0", "a", "b", "c", "d"}, 2, false, {"0", "a", "", "", "d"}},
        {"102 column 5 under item 4", 102, {"0", "a", "Four", "c", "d", "e"}, 5, false,
         {"0", "a", "Zero", "c", "d", ""}},
        {"102 column 5 under another text", 102, {"0", "a", "Zero", "c", "d", "e"}, 5, false,
         {"0", "a", "Zero", "c", "d", ""}},
        {"102 column 2 old value back", 102, {"0", "a", "Four", "c"}, 2, false, {"0", "a", "Four", "c"}},
        {"702 column 1 empties the rest of the row", 702, {"0", "a", "b", "c", "d"}, 1, false, {"0", "", "", "", ""}},
        {"702 column 3 old value back", 702, {"0", "a", "b", "c", "d"}, 3, false, {"0", "a", "b", "c", "d"}},
        {"607 column 15 empties 16", 607, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "a", "b", "c"},
         15, false, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "", "", "c"}},
        {"607 column 16 empties 15", 607, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "a", "b", "c"},
         16, false, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "", "", "c"}},
        {"711 column 5 under a filled column 4", 711, {"0", "a", "b", "c", "d", "e", "f"}, 5, false,
         {"0", "a", "b", "c", "d", "e", "f"}},
        {"711 column 5 under an empty column 4", 711, {"0", "a", "b", "c", "", "e", "f"}, 5, false,
         {"0", "a", "b", "c", "", "", "f"}},
        {"711 column 4 empties column 5", 711, {"0", "a", "b", "c", "d", "e", "f"}, 4, false,
         {"0", "a", "b", "c", "", "", "f"}},
        {"722 column 1 empties the argument", 722, {"1", "HOLD", "12"}, 1, false, {"1", "", ""}},
        {"732 column 2 empties 2 and 3", 732, {"0", "a", "b", "c", "d"}, 2, true, {"0", "a", "", "", "d"}},
        {"804 column 6 stays", 804, {"0", "a", "b", "c", "d", "e", "f", "g"}, 6, false,
         {"0", "a", "b", "c", "d", "e", "", "g"}},
        {"804 column 7 old value back", 804, {"0", "a", "b", "c", "d", "e", "f", "g"}, 7, false,
         {"0", "a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const ClearedCase& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = SheetWithRow(c.mmc, c.before);
        // Reset after the row is filled, so that a true value further down can come from the edit
        // alone.
        gSheetModified = false;
        // Boxes are compared by count before and after, since the list keeps growing over the
        // cases.
        const int boxes = Boxes().size();
        // Two blanks are typed instead of an empty string, which also proves that a cell of
        // nothing but blanks is treated as cleared.
        EXPECT_TRUE(EditCell(*sheet, 1, c.col, c.none ? Lang(10000) : QStringLiteral("  ")));
        EXPECT_TRUE(gSheetModified);
        EXPECT_EQ(Boxes().size(), boxes);
        QStringList expected = c.after;
        // This replaces inside the strings, which is harmless here because no other expected text
        // contains the mark.
        expected.replaceInStrings(none, Lang(10000));
        QStringList shown = RowTexts(*sheet->grdForm, 1).mid(0, expected.size());
        if (!c.none)  // the untrimmed blanks typed count as a cleared cell
            shown.replaceInStrings(QStringLiteral("  "), QString());
        EXPECT_EQ(shown, expected);
    }
}

// Columns 5 and 6 of sheet 724 mirror tenant1_no and tenant2_no of the port named in column 0.
// Clearing one of them must empty that number alone, in the entry of that port.
TEST_F(AfterEditRulesTest, ClearedPlanNumberLeavesTheWorkingCopy)
{
    // Thirty entries make port 12 a valid index and leave 99, used further down, outside the copy.
    gDialPlanPorts.resize(30);
    gDialPlanPorts[12].tenant1_no = QStringLiteral("201");
    gDialPlanPorts[12].tenant2_no = QStringLiteral("301");
    frmChild* sheet = SheetWithRow(724, {"12", "1", "", "", "", "201", "301"});
    EXPECT_TRUE(EditCell(*sheet, 1, 5, QString()));
    EXPECT_EQ(gDialPlanPorts[12].tenant1_no, QString());
    EXPECT_EQ(gDialPlanPorts[12].tenant2_no, QStringLiteral("301"));
    // The none text also clears the number: the copy gets an empty string, not the text shown in
    // the cell.
    EXPECT_TRUE(EditCell(*sheet, 1, 6, Lang(10000)));
    EXPECT_EQ(gDialPlanPorts[12].tenant2_no, QString());

    // A row naming no port of the copy changes nothing.
    gDialPlanPorts[12].tenant1_no = QStringLiteral("201");
    // The port is read from column 0 at the time of the edit, so changing this text redirects the
    // next one. The number of port 12 is set again first, so that a wrong write to it would show.
    sheet->grdForm->SetTextMatrix(1, 0, QStringLiteral("99"));
    sheet->grdForm->SetTextMatrix(1, 5, QStringLiteral("201"));
    EXPECT_TRUE(EditCell(*sheet, 1, 5, QString()));
    EXPECT_EQ(gDialPlanPorts[12].tenant1_no, QStringLiteral("201"));
}

TEST_F(AfterEditRulesTest, ClearedSlotEmptiesTheCardAndItsPorts)
{
    gSystemKind = 30;  // port family 7
    // Slot 2 of cabinet 1 holds ports 16 to 23. The ports seeded with device 9 run from 14 to 33,
    // so a loop that starts too early or runs too far is caught at 15 or 24.
    AddPortGroup(7, 1, 2, 1, 16, 23);
    AddPortGroup(8, 1, 3, 1, 24, 31);  // another family: not the open system's
    frmChild* sheet = OpenSheet(999, 13, 5);
    ChooseGroup(*sheet, 1);
    gSlotCards[1][2] = 7;
    gSlotCards[1][3] = 8;
    for (int port = 14; port <= 33; ++port)
        gPortDevices[port] = 9;
    FlexGrid& grid = *sheet->grdForm;
    // Slot n stands in grid row n + 1: row 3 is slot 2 and row 4 is slot 3.
    grid.SetTextMatrix(3, 1, QStringLiteral("CARD A"));
    grid.SetTextMatrix(4, 1, QStringLiteral("CARD B"));

    EXPECT_TRUE(EditCell(*sheet, 3, 1, Lang(10000)));  // slot 2 of cabinet 1
    // With a matching port group the rule empties the cell itself, so not even the none text typed
    // into it remains.
    EXPECT_EQ(grid.TextMatrix(3, 1), QString());
    EXPECT_EQ(gSlotCards[1][2], kNoCard);
    for (int port = 14; port <= 33; ++port)
        EXPECT_EQ(gPortDevices[port], port >= 16 && port <= 23 ? kNoDevice : 9) << port;

    // A slot without a port group of the family: maps unchanged, the cell stays cleared.
    EXPECT_TRUE(EditCell(*sheet, 4, 1, Lang(10000)));
    // Here the typed none text stays in the cell, unlike in row 3, because no port group of the
    // open family was found for slot 3.
    EXPECT_EQ(grid.TextMatrix(4, 1), Lang(10000));
    EXPECT_EQ(gSlotCards[1][3], 8);
    // Port 24 belongs to slot 3 in the other family alone, so its device must survive.
    EXPECT_EQ(gPortDevices[24], 9);
}

// ---- The table step ------------------------------------------------------------------------

TEST_F(AfterEditRulesTest, RangeOfTheFirstApplicableRowWithARule)
{
    // If this row were used, the range would be 1 to 9999 and the value 256 would pass, so the
    // refusal of 256 proves that the row is skipped.
    AddRuleRow(kAfterEdit, kTestMmc, 0, QStringLiteral("02"), {QString(), QStringLiteral("00019999")},
               kNoSystem);                                                   // never applies
    // This row does apply, but its character for column 1 is 0. The search has to go on to the
    // next row instead of ending here without a check.
    AddRuleRow(kAfterEdit, kTestMmc, 0, QStringLiteral("00"));               // no rule at the cell
    // The parameter is two fields of four characters, lower bound then upper bound: "   1" and "
    // 255" give 1 to 255. The padding matters, since the split goes by position.
    AddRuleRow(kAfterEdit, kTestMmc, 0, QStringLiteral("02"), {QString(), QStringLiteral("   1 255")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    // Both ends of the range belong to it. A text is judged by its leading digits: "12ab" counts
    // as 12 and stays in the cell as typed, while "abc" has none and is refused.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"1", true}, {"255", true}, {"0", false}, {"256", false}, {"12ab", true}, {"abc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A known value inside the range, so that a refusal can be recognised by the 7 coming
        // back.
        sheet->grdForm->SetTextMatrix(1, 1, QStringLiteral("7"));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, 1, QString::fromLatin1(c.typed)), c.accepted);
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("7"));
        if (!c.accepted) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            // The bounds appear as plain numbers, without the padding they have in the parameter.
            EXPECT_EQ(Boxes().last().text, Lang(2025) + " 1 " + Lang(2026) + " 255" + Lang(2027));
            EXPECT_EQ(Boxes().last().title, Lang(2028));
        }
        // The bounds stay readable after the edit, whether the value was accepted or refused; this
        // is what the table step hands on to the MMC rules.
        EXPECT_EQ(AfterEditRangeBounds().lower, 1);
        EXPECT_EQ(AfterEditRangeBounds().upper, 255);
    }
    // A cell without a rule gets no check, and no bounds.
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("99999")));
    // The bounds of the earlier edits must be gone, or a later rule would work with the 255 of
    // another cell.
    EXPECT_EQ(AfterEditRangeBounds().upper, 0);
}

TEST_F(AfterEditRulesTest, RowsByGridRow)
{
    // With 1 as the third argument, the positions in the flags and parameters stand for grid rows,
    // not columns. Position 2 holds the rule 2 and the range 5 to 9, so a 1 in column 1 passes in
    // row 1 and fails in row 2.
    AddRuleRow(kAfterEdit, kTestMmc, 1, QStringLiteral("002"), {QString(), QString(), QStringLiteral("00050009")});
    frmChild* sheet = OpenSheet(kTestMmc, 4, 3);
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("1")));   // row 1: no rule
    EXPECT_FALSE(EditCell(*sheet, 2, 1, QStringLiteral("1")));  // row 2: 5 to 9
    EXPECT_TRUE(EditCell(*sheet, 2, 2, QStringLiteral("9")));
}

struct LengthCase {
    const char* name;
    QString flags;  // rule character of column 1
    const char* parameter;
    const char* typed;
    // Decides two things in the loop: whether an answer is queued, and whether a box that appears
    // must be a refusal or a question.
    QMessageBox::StandardButton answer;  // NoButton: no question expected
    // Also gives the expected result of EditCell, which is true for a cut text as well, because
    // the shortened value is accepted.
    const char* cellAfter;               // nullptr: the old value
    QString message;                     // the whole text of the box; "" none
};

TEST_F(AfterEditRulesTest, LengthRules)
{
    const QString tooShort = Lang(2033) + " 12 " + Lang(2034);
    // The two questions differ only in the blanks around the number: rule 5 writes " 4 ", rule 6
    // writes "12" without any. The whole text is compared, so the two forms must not be merged.
    const QString cutSpaced = Lang(2392) + " 4 " + Lang(2393) + "\r\n" + Lang(2394);
    const QString cutUnspaced = Lang(2392) + "12" + Lang(2393) + "\r\n" + Lang(2394);
    using B = QMessageBox;
    // Rule 6 wants an exact length: 11 characters are refused, 13 are cut to 12 if the user
    // agrees. Rule 3 checks the minimum alone and rule 5 the maximum alone. Blanks count: " abc "
    // has five characters and becomes " abc", with its leading blank kept. Rule 4 lets eight
    // characters pass a parameter of 4.
    const LengthCase cases[] = {
        {"6: exactly 12", "06", "12", "123456789012", B::NoButton, "123456789012", QString()},
        {"6: 11 too short", "06", "12", "12345678901", B::NoButton, nullptr, tooShort},
        {"6: 13 cut", "06", "12", "1234567890123", B::Yes, "123456789012", cutUnspaced},
        {"6: 13 refused", "06", "12", "1234567890123", B::No, nullptr, cutUnspaced},
        {"3: shorter than 12", "03", "12", "1234", B::NoButton, nullptr, tooShort},
        {"3: longer stays", "03", "12", "12345678901234", B::NoButton, "12345678901234", QString()},
        {"5: 6 characters cut to 4", "05", "4", "abcdef", B::Yes, "abcd", cutSpaced},
        {"5: refused", "05", "4", "abcdef", B::No, nullptr, cutSpaced},
        {"5: counts the blanks of the cell", "05", "4", " abc ", B::Yes, " abc", cutSpaced},
        {"5: 4 characters stay", "05", "4", "abcd", B::NoButton, "abcd", QString()},
        {"4: nothing", "04", "4", "abcdefgh", B::NoButton, "abcdefgh", QString()},
    };
    int mmc = kTestMmc;
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A number of its own for each case, since the rule rows added earlier stay in the table
        // and the first row with a rule at the cell would win.
        ++mmc;
        AddRuleRow(kAfterEdit, mmc, 0, c.flags, {QString(), QString::fromLatin1(c.parameter)});
        frmChild* sheet = SheetWithRow(mmc, {"0", "old"});
        // An answer is queued only where a question is expected.
        if (c.answer != B::NoButton)
            AnswerBoxes({c.answer});
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, 1, QString::fromLatin1(c.typed)), c.cellAfter != nullptr);
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), c.cellAfter ? QString::fromLatin1(c.cellAfter) : QStringLiteral("old"));
        if (c.message.isEmpty()) {
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, c.message);
            // A text that is too short leaves no choice and gets an error box with a title. A text
            // that is too long gets a Yes/No question without a title.
            if (c.answer == B::NoButton) {
                EXPECT_EQ(Boxes().last().title, Lang(2024));
                EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
            } else {
                EXPECT_EQ(Boxes().last().title, QString());
                EXPECT_EQ(Boxes().last().icon, QMessageBox::Question);
                EXPECT_EQ(Boxes().last().buttons, B::Yes | B::No);
            }
        }
    }
}

// ---- The dispatch --------------------------------------------------------------------------

TEST_F(AfterEditRulesTest, Mmc601RowsOutsideItsOwnRuleGoOnToTheTableStep)
{
    // A range every row of column 1 would get from the table step.
    ClearRuleRows(kAfterEdit, 601);
    // The range is 1 to 7777, so the "0" typed below is out of range wherever the table step is
    // reached.
    AddRuleRow(kAfterEdit, 601, 0, QStringLiteral("02"), {QString(), QStringLiteral("00017777")});
    frmChild* sheet = OpenSheet(601, 40, 3);
    // A value pop-up of the entry rows' own rule closes without a pick.
    const ModalWatcher watcher([](QWidget* modal) { modal->hide(); });
    // Looks only at boxes added since the given index. The leading blank fits the way the range
    // message writes its upper bound, so finding " 7777" means that the table step has spoken.
    const auto rangeShown = [this](int from) {
        for (int i = from; i < Boxes().size(); ++i) {
            if (Boxes().at(i).text.contains(QStringLiteral(" 7777")))
                return true;
        }
        return false;
    };
    // These two rows are outside the MMC's own rule, so the value is refused by the table row and
    // its range is named.
    for (const int row : {5, 20}) {
        const int boxes = Boxes().size();
        EXPECT_FALSE(EditCell(*sheet, row, 1, QStringLiteral("0"))) << row;
        EXPECT_TRUE(rangeShown(boxes)) << row;
    }
    for (const int row : {3, 32, 39}) {
        const int boxes = Boxes().size();
        // The result is left unchecked, because the MMC's own rule may accept or refuse the value.
        // What counts is that the range of the table row is not mentioned.
        EditCell(*sheet, row, 1, QStringLiteral("0"));
        EXPECT_FALSE(rangeShown(boxes)) << row;
    }
}

TEST_F(AfterEditRulesTest, MmcsWithABlockOfTheirOwnNeverReachTheTableStep)
{
    // A rule row that would refuse everything: none of these MMCs reads it.
    const ModalWatcher watcher([](QWidget* modal) { modal->hide(); });
    // The flags put rule 2 on columns 1 to 3 with 7777 as both bounds, so the 5 typed into column
    // 3 would be refused with a message naming 7777 if the row were read.
    for (const int mmc : {222, 724, 732, 853, 999})
        AddRuleRow(kAfterEdit, mmc, 0, QStringLiteral("0222"),
                   {QString(), QStringLiteral("77777777"), QStringLiteral("77777777"), QStringLiteral("77777777")});
    gDialPlanPorts.resize(30);
    for (const int mmc : {222, 724, 732, 853, 999}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = OpenSheet(mmc, 13, 4);
        const int boxes = Boxes().size();
        EditCell(*sheet, 1, 3, QStringLiteral("5"));
        // Boxes from the MMC's own rule are allowed here; only one that names the bound of the
        // table row counts as a failure.
        for (int i = boxes; i < Boxes().size(); ++i)
            EXPECT_FALSE(Boxes().at(i).text.contains(QStringLiteral("7777"))) << Boxes().at(i).text.toStdString();
    }
}

TEST_F(AfterEditRulesTest, AnMmcWithoutAfterEditRowsGetsNoCheck)
{
    // 8372 goes to the entry checks only through a rule row of its own.
    ClearRuleRows(kAfterEdit, 8372);
    frmChild* sheet = OpenSheet(8372, 4, 3);
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("192168001010")));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("192168001010"));
    EXPECT_TRUE(Boxes().isEmpty());
}

// The SIP sheet is one sheet for 8370-8375: each group has the rule rows of 8370 + its index.
TEST_F(AfterEditRulesTest, TheSipSheetTakesTheRulesOfItsGroup)
{
    // Twenty characters are more than the 14 allowed for the user agent, so the same text
    // separates that field from the URI fields that take it whole.
    const QString longText(20, QLatin1Char('u'));
    // The group picks the rules: 8372 is reached both from a sheet opened as 8370 with group 2 and
    // from one opened as 8372. An address is read as four blocks of three digits, and leading
    // zeros are dropped, so "010000000001" becomes 10.0.0.1. "Off" is taken in row 2 but refused
    // in row 5, since each of these rows accepts the texts of its own block of ids.
    const struct {
        const char* name;
        int mmc;
        int group;
        int row;
        QString typed;
        const char* cellAfter;  // nullptr: refused
    } cases[] = {
        {"SVR Option address in twelve digits", 8370, 2, 3, QStringLiteral("192168001010"), "192.168.1.10"},
        {"SVR Option address too short", 8370, 2, 7, QStringLiteral("1010"), nullptr},
        {"opened as 8372, SVR Option address", 8372, 2, 4, QStringLiteral("010000000001"), "10.0.0.1"},
        {"SVR Option row 1 takes an option of ids 0-4", 8370, 2, 1, QStringLiteral("On"), "On"},
        {"SVR Option row 2 takes the texts of ids 5-9", 8370, 2, 2, QStringLiteral("Off"), "Off"},
        {"SVR Option row 6 takes the texts of ids 15-19", 8370, 2, 6, QStringLiteral("Manual"), "Manual"},
        {"SVR Option row 5 refuses a text of another block", 8370, 2, 5, QStringLiteral("Off"), nullptr},
        {"SVR Option row 1 refuses a text of no item", 8370, 2, 1, QStringLiteral("Ab 12"), nullptr},
        {"SIP URI takes more than the user agent", 8370, 1, 1, longText, "uuuuuuuuuuuuuuuuuuuu"},
        {"SVR URI 2 takes more than the user agent", 8374, 4, 1, longText, "uuuuuuuuuuuuuuuuuuuu"},
        {"SIP Option user agent is cut at 14 (refused)", 8370, 0, 1, longText, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = OpenSheet(c.mmc, 21, 2);
        ChooseGroup(*sheet, c.group, 5);
        // Written after the group is chosen, so that the change of group cannot replace the value
        // a refusal has to bring back.
        sheet->grdForm->SetTextMatrix(c.row, 1, QStringLiteral("old"));
        // Group 0 has a single case, the user agent that is too long. Answering No to the cut
        // keeps the old value.
        if (c.group == 0)
            AnswerBoxes({QMessageBox::No});  // the question whether to cut
        const PopupAnswer popup;              // the block's texts offered: none picked
        EXPECT_EQ(EditCell(*sheet, c.row, 1, c.typed), c.cellAfter != nullptr);
        EXPECT_EQ(sheet->grdForm->TextMatrix(c.row, 1),
                  c.cellAfter ? QString::fromLatin1(c.cellAfter) : QStringLiteral("old"));
    }
}

// 8480 column 2 has an address rule of its own; column 1 goes on to the table step, whose
// row takes a station of a handset port only.
TEST_F(AfterEditRulesTest, Mmc8480StationsAreHandsetPorts)
{
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/handsets.tlm")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
    // Ports 10 and 11 have devices 65 and 69, port 12 has device 7. Station 2012 therefore exists
    // but is on a port of another kind.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (10, 65, '2010', NULL), (11, 69, '2011', NULL), (12, 7, '2012', NULL)")));
    // Stored line types of 8480 are removed first, so that 65 and 69 alone decide which ports
    // count.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = 8480")));
    AddLineType(8480, {65, 69});
    // 2012 fails because of its device and 9999 because no port has that number. Column 2 follows
    // the address rule instead: twelve digits pass, four do not.
    const struct {
        int col;
        const char* typed;
        bool taken;
    } cases[] = {
        {1, "2010", true}, {1, "2011", true}, {1, "2012", false}, {1, "9999", false},
        {2, "192168001010", true}, {2, "1010", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        frmChild* sheet = OpenSheet(8480, 4, 4);
        sheet->grdForm->SetTextMatrix(1, c.col, QStringLiteral("old"));
        const PopupAnswer popup{QString()};
        EXPECT_EQ(EditCell(*sheet, 1, c.col, QString::fromLatin1(c.typed)), c.taken);
        // Only the absence of the typed text is checked, so the test does not fix what a refused
        // cell shows instead.
        if (!c.taken)
            EXPECT_NE(sheet->grdForm->TextMatrix(1, c.col), QString::fromLatin1(c.typed));
    }
}

// The address cells of 838 and 8202 let digits through and take an address typed as twelve.
TEST_F(AfterEditRulesTest, LanAddressCellsTakeTwelveDigits)
{
    const struct {
        int mmc;
        int col;
        const char* typed;
        const char* cellAfter;  // nullptr: refused
    } cases[] = {
        {838, 1, "192168001010", "192.168.1.10"},
        {838, 1, "1921680", nullptr},
        {8202, 2, "010000000001", "10.0.0.1"},
        {8202, 2, "10.0.0.1", nullptr},
    };
    for (const auto& c : cases) {
        // Joins MMC and column into one number for the trace, for example 83801 for column 1 of
        // 838.
        SCOPED_TRACE(c.mmc * 100 + c.col);
        frmChild* sheet = OpenSheet(c.mmc, 4, 4);
        FlexGrid& grid = *sheet->grdForm;
        for (const char key : QByteArray(c.typed)) {
            // The dots are left out, because the test claims nothing about what the key filter
            // does with them.
            if (key < '0' || key > '9')
                continue;
            // The filter takes the key by reference and can change it, so a copy is passed and
            // then compared with the key that was sent.
            int keyAscii = key;
            FilterEditKey(std::int16_t(c.mmc), 1, c.col, keyAscii);
            EXPECT_EQ(keyAscii, key);
        }
        grid.SetTextMatrix(1, c.col, QStringLiteral("old"));
        EXPECT_EQ(EditCell(*sheet, 1, c.col, QString::fromLatin1(c.typed)), c.cellAfter != nullptr);
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.cellAfter ? QString::fromLatin1(c.cellAfter) : QStringLiteral("old"));
    }
}

TEST_F(AfterEditRulesTest, KeyArgumentsAreCheckedInTheArgumentColumnOnly)
{
    // A feature whose argument is a station or up to four dialled digits.
    AddItemInfo(7223, 55, QStringLiteral("OTDTEST"));
    // Hides a modal window the argument check may open, so that the test does not wait for a user.
    const ModalWatcher watcher([](QWidget* modal) { modal->hide(); });
    // Columns 2 and 3 start with the same text, so the different outcome of typing "12345" into
    // them comes from the column and not from the old value.
    frmChild* sheet = SheetWithRow(722, {"1", "OTDTEST", "5551", "5551"});
    // Five digits are one more than the feature takes, so the edit is refused and 5551 comes back.
    EXPECT_FALSE(EditCell(*sheet, 1, 2, QStringLiteral("12345")));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 2), QStringLiteral("5551"));
    const int boxes = Boxes().size();
    // The same five digits pass one column further on, without a box, because column 3 is not the
    // argument of the key.
    EXPECT_TRUE(EditCell(*sheet, 1, 3, QStringLiteral("12345")));
    EXPECT_EQ(Boxes().size(), boxes);
}

}  // namespace
}  // namespace tlm::test

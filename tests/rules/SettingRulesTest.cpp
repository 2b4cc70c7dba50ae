// The after-edit rules of the system and table setting sheets (760, 801, 804, 805, 824,
// 826) and of the station, trunk and port setting sheets (101, 306, 316, 411, 420, 430,
// 761, 807, 8071, 854), each edit made through the sheet grid's after-edit event.

#include "core/mduLogic.h"
#include "sheet/SheetEditFixture.h"

#include <initializer_list>

namespace tlm::test {
namespace {

// Name of the rule table as AddRuleRow and ClearRuleRows take it. ClearAfterEditRows spells the
// same name inside its SQL text, so the two have to change together.
const QString kAfterEdit = QStringLiteral("AfterEdit");

// One edit of a cell: the text it holds when entered, the text typed, the answer to a
// question if one comes, and what should follow.
struct EditCase {
    int row;
    int col;
    QString old;
    QString typed;
    // What EditCell has to return. True does not mean the typed text stays: on sheet 101 the edit
    // "123" is accepted and leaves the cell empty.
    bool accepted;
    QString after;    // the cell afterwards
    // A case may give {} here, because QString compares a null string and an empty one as equal.
    QString message;  // the text of the box shown, "" for none
};

// Shared steps of the tests. A test first writes the rule rows and items it depends on into the
// reference database, then opens a sheet, fills rows and makes its edits. Each edit is judged by
// three results: what EditCell returns, the text left in the cell, and the box shown. Rows a test
// does not replace stay as installed, so a test whose outcome hangs on one particular check clears
// the rows of its MMC first.
class SettingRulesTest : public SheetEditFixture {
protected:
    // The expected text is built from the same Lang entries as the box and compared whole, so the
    // blanks count: one on each side of the minimum, one before the maximum and none after it.
    static QString RangeMessage(int minimum, int maximum)
    {
        return Lang(2025) + QStringLiteral(" %1 ").arg(minimum) + Lang(2026)
               + QStringLiteral(" %1").arg(maximum) + Lang(2027);
    }
    static QString ExactLengthMessage(int length)
    {
        return Lang(2033) + QStringLiteral(" (%1) ").arg(length) + Lang(2034);
    }
    // The question runs over two lines parted by a carriage return and line feed. The limit is the
    // number of characters that are left if the answer is Yes.
    static QString CutQuestion(int limit)
    {
        return Lang(2392) + QStringLiteral(" (%1) ").arg(limit) + Lang(2393) + QStringLiteral("\r\n")
               + Lang(2394);
    }

    // The text of the box shown since `before` boxes; "" when none (more than one fails).
    QString MessageSince(int before) const
    {
        // A failed EXPECT does not leave the method, so with two boxes the count is reported and
        // the text of the later box is still compared by the caller.
        EXPECT_LE(Boxes().size(), before + 1) << "more than one message for one edit";
        return Boxes().size() > before ? Boxes().last().text : QString();
    }

    // Runs the cases in order on one open sheet. Only the edited cell is set back before a case;
    // what earlier cases left in other cells stays and can matter to later ones. Answers to
    // questions are not part of a case: the test queues them with AnswerBoxes beforehand, in the
    // order the boxes will come.
    void RunEdits(frmChild& sheet, std::initializer_list<EditCase> cases)
    {
        FlexGrid& grid = *sheet.grdForm;
        for (const EditCase& c : cases) {
            // Names the case in any failure below, since all cases share the same EXPECT lines.
            SCOPED_TRACE(qPrintable(QStringLiteral("row %1 column %2: \"%3\" over \"%4\"")
                                        .arg(c.row).arg(c.col).arg(c.typed, c.old)));
            // The starting text is written straight into the grid, so that a refused edit has a
            // known text to return to.
            grid.SetTextMatrix(c.row, c.col, c.old);
            // Counted before the edit, so that boxes from earlier cases are not taken for this
            // one's.
            const int before = Boxes().size();
            EXPECT_EQ(EditCell(sheet, c.row, c.col, c.typed), c.accepted);
            EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.after);
            EXPECT_EQ(MessageSince(before), c.message);
        }
    }

    // The installed AfterEdit rows of the MMC give way to the test's own.
    void ClearAfterEditRows(int mmc)
    {
        // A failing ASSERT leaves this helper only; the calling test goes on unless it checks for
        // a fatal failure itself.
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = ?"), {mmc}))
            << qPrintable(m_reference.LastError());
    }

    // An AfterEdit row of the MMC without a check of its own (character 4) at the given
    // grid indexes, by column or by row.
    void AddPlainRule(int mmc, std::initializer_list<int> indexes, int byRow = 0)
    {
        // One character per grid index, counted from 0, with '0' for the indexes not named. For
        // example {1, 2} gives "044" and {2, 11} gives "004000000004".
        QString flags;
        for (int index : indexes) {
            // Grows the string only when the index lies beyond its end, so the indexes may come in
            // any order without losing a character already set.
            if (flags.size() <= index)
                flags.resize(index + 1, QLatin1Char('0'));
            flags[index] = QLatin1Char('4');
        }
        AddRuleRow(kAfterEdit, mmc, byRow, flags);
    }

    // An AfterEdit range rule (character 2) at one grid column.
    void AddRangeRule(int mmc, int col, int lower, int upper)
    {
        // The parameters stand at the same positions as the flags, so the columns before the
        // rule's own need empty entries. Column 2 with 1 to 300 gives the flags "002" and the
        // parameters "", "", "00010300".
        QStringList parameters;
        for (int i = 0; i < col; ++i)
            parameters << QString();
        // Both bounds share one string of four digits each. The padding fills up but does not cut,
        // so a bound above 9999 would shift the digits; keep the bounds within 0 to 9999.
        parameters << QStringLiteral("%1%2").arg(lower, 4, 10, QLatin1Char('0')).arg(upper, 4, 10, QLatin1Char('0'));
        AddRuleRow(kAfterEdit, mmc, 0, QString(col, QLatin1Char('0')) + QLatin1Char('2'), parameters);
    }
};

// ---- 760 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, NewNameResetsTheRowUnlessRefused)
{
    // Item 0 is replaced by one of known text, because that text is what the reset cells are
    // expected to show.
    RemoveItems(760);
    AddItem(760, 0, QStringLiteral("OFF"));
    const QStringList row{"1", "OLD", "A", "B", "C", "D", "E", "F", "G", "H"};
    // Eight cells, columns 2 to 9. Column 0 and the name in column 1 are not part of the reset.
    const QStringList reset{"OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"};
    const struct {
        const char* name;
        QString typed;
        QMessageBox::StandardButton answer;
        bool accepted;
        QString name1;
    } cases[] = {
        {"ten characters", QStringLiteral("ABCDEFGHIJ"), QMessageBox::NoButton, true, QStringLiteral("ABCDEFGHIJ")},
        {"eleven, cut", QStringLiteral("ABCDEFGHIJK"), QMessageBox::Yes, true, QStringLiteral("ABCDEFGHIJ")},
        {"eleven, not cut", QStringLiteral("ABCDEFGHIJK"), QMessageBox::No, false, QStringLiteral("OLD")},
    };
    // Each case opens a sheet of its own and closes it, so a row reset by one case cannot make the
    // next one pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = OpenSheet(760, 3, 10);
        FlexGrid& grid = *sheet->grdForm;
        FillRows(grid, 1, {row, row});
        // An answer is queued only where a question is due. Ten characters still fit, so the first
        // case expects no box at all.
        if (c.answer != QMessageBox::NoButton)
            AnswerBoxes({c.answer});
        const int before = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, 1, c.typed), c.accepted);
        EXPECT_EQ(MessageSince(before), c.answer == QMessageBox::NoButton ? QString() : CutQuestion(10));
        EXPECT_EQ(grid.TextMatrix(1, 1), c.name1);
        // A cut name counts as a new name and resets the row; only the answer No leaves the cells
        // as they were, along with the old name.
        EXPECT_EQ(RowTexts(grid, 1).mid(2), c.accepted ? reset : row.mid(2));
        EXPECT_EQ(RowTexts(grid, 2), row) << "another row";
        sheet->close();
    }
}

// ---- 801 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, CodeOfRowOneHasExactlyFourCharacters)
{
    // The answers go to the first three cases in turn: Ok closes the error about "abc", Yes cuts
    // "abcde" to "abcd", and No brings back "1234". The last two cases show no box; "ab" passes
    // because it is typed in row 2.
    frmChild* sheet = OpenSheet(801, 3, 4);
    AnswerBoxes({QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No});
    RunEdits(*sheet, {
                         {1, 2, "1234", "abc", false, "1234", ExactLengthMessage(4)},
                         {1, 2, "1234", "abcde", true, "abcd", CutQuestion(4)},
                         {1, 3, "1234", "abcde", false, "1234", CutQuestion(4)},
                         {1, 1, "1234", "wxyz", true, "wxyz", {}},
                         {2, 1, "1234", "ab", true, "ab", {}},
                     });
    EXPECT_EQ(Boxes().first().title, Lang(2024));
    EXPECT_EQ(Boxes().first().icon, QMessageBox::Critical);
}

// ---- 804 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, UseOfColumnOneIsUniqueButForItemZeroAndTheLastRow)
{
    // The test's own item 0 in place of the installed ones.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 804").arg(gItemTable)));
    // The text of item 0 may stand in several rows: row 2 already holds "NONE" and row 3 takes it
    // as well.
    AddItem(804, 0, QStringLiteral("NONE"));
    frmChild* sheet = OpenSheet(804, 5, 9);
    // Row 4 is the grid's last row.
    FillRows(*sheet->grdForm, 1, {{"0", "CALL"}, {"1", "NONE"}, {"2", ""}, {"3", "TIME"}});
    const QString clash = Lang(2040);
    // Blanks around the text are ignored in the comparison, but case is not: " CALL " clashes with
    // row 1 and "call" does not. The last row is exempt when it is edited itself, yet its "TIME"
    // still blocks row 3. The final case can therefore put "CALL" into row 4 although row 1 holds
    // it.
    RunEdits(*sheet, {
                         {3, 1, "", "CALL", false, "", clash},
                         {3, 1, "", " CALL ", false, "", clash},
                         {3, 1, "", "TIME", false, "", clash},
                         {3, 1, "", "NONE", true, "NONE", {}},
                         {3, 1, "NONE", "call", true, "call", {}},
                         {4, 1, "TIME", "CALL", true, "CALL", {}},
                     });
    EXPECT_EQ(Boxes().first().title, Lang(2024));
    EXPECT_EQ(Boxes().first().icon, QMessageBox::Critical);
}

TEST_F(SettingRulesTest, NumbersOfTheUseSheetAreBounded)
{
    frmChild* sheet = OpenSheet(804, 4, 9);
    // Column 1 decides the upper bound of column 8. "OMBRI", with or without blanks around it,
    // allows 999; "CALL" allows 3599, and so the lower-case "ombri" in row 3 can take 1000.
    FillRows(*sheet->grdForm, 1, {{"0", " OMBRI "}, {"1", "CALL"}, {"2", "ombri"}});
    // Column 6 is tried at and just beyond both ends of 1 to 99. Column 7 takes 5000, which shows
    // that the bounds of its neighbours do not reach it.
    RunEdits(*sheet, {
                         {1, 6, "5", "0", false, "5", RangeMessage(1, 99)},
                         {1, 6, "5", "1", true, "1", {}},
                         {1, 6, "5", "99", true, "99", {}},
                         {1, 6, "5", "100", false, "5", RangeMessage(1, 99)},
                         {1, 8, "5", "999", true, "999", {}},
                         {1, 8, "5", "1000", false, "5", RangeMessage(0, 999)},
                         {2, 8, "5", "3599", true, "3599", {}},
                         {2, 8, "5", "3600", false, "5", RangeMessage(0, 3599)},
                         {3, 8, "5", "1000", true, "1000", {}},
                         {1, 7, "5", "5000", true, "5000", {}},
                     });
}

// ---- 805 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, DigitsOfTheRowsAbove64AndOfTheLastRow)
{
    // With 80 rows the last one is row 79. Row 64 is still free, row 65 is held to one digit, and
    // rows 74 and 75 are exceptions that take 10 and 12. The last row has the narrower range 0 to
    // 7, which goes before the 0 to 9 of row 78.
    frmChild* sheet = OpenSheet(805, 80, 3);
    RunEdits(*sheet, {
                         {64, 1, "1", "10", true, "10", {}},
                         {65, 1, "1", "10", false, "1", RangeMessage(0, 9)},
                         {65, 2, "1", "9", true, "9", {}},
                         {74, 1, "1", "10", true, "10", {}},
                         {75, 1, "1", "12", true, "12", {}},
                         {78, 1, "1", "10", false, "1", RangeMessage(0, 9)},
                         {79, 1, "1", "8", false, "1", RangeMessage(0, 7)},
                         {79, 1, "1", "7", true, "7", {}},
                     });
    // The last row is bounded however short the grid.
    sheet->close();
    // Here row 39 is the last one and lies below 65, so its refusal of 8 can come only from being
    // last. Row 38 takes the same 8.
    frmChild* shorter = OpenSheet(805, 40, 3);
    RunEdits(*shorter, {
                           {39, 1, "1", "8", false, "1", RangeMessage(0, 7)},
                           {38, 1, "1", "8", true, "8", {}},
                       });
}

// ---- 824 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, WaitEntryNameFillsTheEmptyCellsOfItsRow)
{
    // Item 0 supplies the text expected in the empty cells of columns 3 and 6.
    AddItem(824, 0, QStringLiteral("OFF"));
    frmChild* sheet = OpenSheet(824, 5, 7);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1,
             {{"0", "5012"},
              {"1", Lang(10000), "", "ON", "", "7", "ON"},
              {"2", "12"},
              {"3", "12"}});

    // Columns 4 and 5 receive lengths: 4 for the code "5012" in column 1 and 3 for the name "abc"
    // in column 2.
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("abc")));
    EXPECT_EQ(RowTexts(grid, 1), (QStringList{"0", "5012", "abc", "OFF", "4", "3", "OFF"}));

    // Cells that hold a value keep it; a code of text 10000 gives column 4 no length.
    EXPECT_TRUE(EditCell(*sheet, 2, 2, QStringLiteral("abcde")));
    EXPECT_EQ(RowTexts(grid, 2), (QStringList{"1", Lang(10000), "abcde", "ON", "", "7", "ON"}));

    // A cut name: column 5 gets the length of what is left.
    AnswerBoxes({QMessageBox::Yes});
    // The ten letters are cut to eight before the lengths are taken, so column 5 holds 8 and not
    // 10.
    EXPECT_TRUE(EditCell(*sheet, 3, 2, QStringLiteral("abcdefghij")));
    EXPECT_EQ(RowTexts(grid, 3), (QStringList{"2", "12", "abcdefgh", "OFF", "2", "8", "OFF"}));

    // Not cut: refused, nothing filled.
    AnswerBoxes({QMessageBox::No});
    EXPECT_FALSE(EditCell(*sheet, 4, 2, QStringLiteral("abcdefghij")));
    EXPECT_EQ(RowTexts(grid, 4), (QStringList{"3", "12", "", "", "", "", ""}));
}

// The lower bounds come from the row itself: column 5 may not go below the 3 letters of "abc", nor
// column 4 below the 4 digits of "5012". The upper bounds, 20 and 8, are fixed. Changing the row's
// code or name therefore changes the messages expected here.
TEST_F(SettingRulesTest, WaitEntryLengthsStartAtTheLengthsOfCodeAndName)
{
    frmChild* sheet = OpenSheet(824, 3, 7);
    FillRows(*sheet->grdForm, 1, {{"0", "5012", "abc", "OFF", "4", "3", "OFF"}});
    RunEdits(*sheet, {
                         {1, 5, "3", "2", false, "3", RangeMessage(3, 20)},
                         {1, 5, "3", "21", false, "3", RangeMessage(3, 20)},
                         {1, 5, "4", "3", true, "3", {}},
                         {1, 5, "3", "20", true, "20", {}},
                         {1, 4, "4", "3", false, "4", RangeMessage(4, 8)},
                         {1, 4, "4", "8", true, "8", {}},
                         {1, 4, "4", "9", false, "4", RangeMessage(4, 8)},
                     });
}

// ---- 826 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, SelfStandsInBothCellsOfAPairOrInNeither)
{
    frmChild* sheet = OpenSheet(826, 3, 5);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"0", "3", "4", "5", "6"}});
    // The steps build on each other in one row, so their order matters and each list shows all
    // four cells after that step.
    const struct {
        const char* name;
        int col;
        QString typed;
        QStringList after;  // columns 1-4
    } steps[] = {
        {"SELF in column 2 links column 1", 2, "SELF", {"SELF", "SELF", "5", "6"}},
        {"another value frees column 1", 2, "7", {"1", "7", "5", "6"}},
        {"column 1 pairs with column 2", 1, "SELF", {"SELF", "SELF", "5", "6"}},
        {"lower case links nothing", 4, "self", {"SELF", "SELF", "5", "self"}},
        {"column 4 pairs with column 3", 4, " SELF ", {"SELF", "SELF", "SELF", "SELF"}},
        {"column 3 pairs with column 2", 3, "8", {"SELF", "1", "8", "SELF"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(EditCell(*sheet, 1, s.col, s.typed));
        EXPECT_EQ(RowTexts(grid, 1).mid(1), s.after);
    }
}

// ---- 101, 306, 316, 411 ------------------------------------------------------------------------

TEST_F(SettingRulesTest, ShortCodeIsEmptiedAndTaken)
{
    frmChild* sheet = OpenSheet(101, 3, 4);
    // The length is taken without outer blanks: " 12 " has four characters but counts as two and
    // is emptied. No box is shown, and the edit still counts as accepted.
    RunEdits(*sheet, {
                         {1, 2, "9999", "123", true, "", {}},
                         {1, 2, "9999", " 12 ", true, "", {}},
                         {1, 2, "9999", "1234", true, "1234", {}},
                         {2, 3, "9999", "ab", true, "", {}},
                     });
}

// The installed rows of both MMCs are replaced by plain ones, so the message about equal numbers
// is the only one that can come from these edits. Sheet 306 compares when column 2 is edited;
// sheet 316 compares from either side.
TEST_F(SettingRulesTest, TwoNumbersOfARowDiffer)
{
    ClearAfterEditRows(306);
    ClearAfterEditRows(316);
    AddPlainRule(306, {1, 2});
    AddPlainRule(316, {1, 2, 3});
    const QString same = Lang(2036);
    frmChild* sheet306 = OpenSheet(306, 3, 4);
    FillRows(*sheet306->grdForm, 1, {{"0", "201", "202"}});
    // The second case leaves 203 in column 2, and the third types that same 203 into column 1. It
    // has to pass, since on this sheet an edit of column 1 is not compared.
    RunEdits(*sheet306, {
                            {1, 2, "202", "201", false, "202", same},
                            {1, 2, "202", "203", true, "203", {}},
                            // Column 1 is not compared.
                            {1, 1, "201", "203", true, "203", {}},
                        });
    EXPECT_EQ(Boxes().first().title, Lang(2024));
    EXPECT_EQ(Boxes().first().icon, QMessageBox::Critical);
    sheet306->close();

    frmChild* sheet316 = OpenSheet(316, 3, 4);
    FlexGrid& grid = *sheet316->grdForm;
    FillRows(grid, 1, {{"0", "201", "202", "x"}});
    RunEdits(*sheet316, {
                            {1, 2, "202", "201", false, "202", same},
                            {1, 1, "201", "202", false, "201", same},
                            {1, 3, "x", "y", true, "y", {}},
                        });
    EXPECT_EQ(RowTexts(grid, 1), (QStringList{"0", "201", "202", "y"}));
}

// The refusal of 999 puts back 202, which equals column 1. If the comparison ran after a refusal,
// it would find the two equal and show a second box, which MessageSince reports.
TEST_F(SettingRulesTest, SameNumbersAreNotToldTwiceAfterARefusal)
{
    // The stored row already holds one number twice; a value the range refuses brings
    // the range message only.
    ClearAfterEditRows(306);
    AddRangeRule(306, 2, 1, 300);
    frmChild* sheet = OpenSheet(306, 3, 4);
    FillRows(*sheet->grdForm, 1, {{"0", "202", "202"}});
    RunEdits(*sheet, {{1, 2, "202", "999", false, "202", RangeMessage(1, 300)}});
}

TEST_F(SettingRulesTest, TrunkDefaultFollowsTheChoiceAndTheCountry)
{
    RemoveItems(411);
    AddItem(411, 0, QStringLiteral("NONE"));
    AddItem(411, 1, QStringLiteral("ONE"));
    AddItem(411, 2, QStringLiteral("TWO"));
    AddItem(411, 3, QStringLiteral("THREE"));
    AddItem(411, 4, QStringLiteral("FOUR"));
    AddItem(411, 10, QStringLiteral("TEN"));
    AddItem(411, 20, QStringLiteral("TWENTY"));
    // With country 5, NONE selects item 10 and TWO or THREE item 20. With countries 1 and 0, TWO
    // or THREE select item 10 and NONE selects nothing. Where no item is selected, column 3 is
    // emptied and does not keep "OLD".
    const struct {
        std::uint8_t country;
        QString chosen;
        QString column3;
    } cases[] = {
        {5, "NONE", "TEN"}, {5, "TWO", "TWENTY"}, {5, "THREE", "TWENTY"}, {5, "ONE", ""},
        {5, "FOUR", ""},    {1, "NONE", ""},      {1, "TWO", "TEN"},      {0, "THREE", "TEN"},
        {0, "FOUR", ""},
    };
    frmChild* sheet = OpenSheet(411, 3, 5);
    FlexGrid& grid = *sheet->grdForm;
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("country %1, %2").arg(c.country).arg(c.chosen)));
        // The country changes while the sheet stays open, so the rule has to read it at each edit
        // and not once at opening.
        gCountryId = c.country;
        FillRows(grid, 1, {{"0", "", "x", "OLD", "y"}});
        EXPECT_TRUE(EditCell(*sheet, 1, 2, c.chosen));
        EXPECT_EQ(RowTexts(grid, 1), (QStringList{"0", "", c.chosen, c.column3, "y"}));
    }
    // Only a choice of column 2 sets column 3.
    gCountryId = 5;
    FillRows(grid, 1, {{"0", "NONE", "x", "OLD", "y"}});
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("TWO")));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("OLD"));
}

// ---- 420 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, DigitCountsFollowTheirKind)
{
    AddPlainRule(420, {2, 3, 5, 6, 7});
    frmChild* sheet = OpenSheet(420, 3, 8);
    FlexGrid& grid = *sheet->grdForm;
    // Columns 2 and 5 hold a kind, and columns 3 and 6 the digit count that belongs to it. ANI
    // allows 1 to 10 and DNIS 1 to 7.
    FillRows(grid, 1, {{"0", "", "ANI", "5", "", "DNIS", "5", "x"}});
    RunEdits(*sheet, {
                         {1, 3, "5", "10", true, "10", {}},
                         {1, 3, "5", "11", false, "5", RangeMessage(1, 10)},
                         {1, 3, "5", "0", false, "5", RangeMessage(1, 10)},
                         {1, 6, "5", "7", true, "7", {}},
                         {1, 6, "5", "8", false, "5", RangeMessage(1, 7)},
                         {1, 7, "x", "99", true, "99", {}},
                     });
    // Written straight into the grid, so the count in column 6 is not emptied as it would be by an
    // edit. With TRUNK neither range applies and 99 is taken.
    grid.SetTextMatrix(1, 5, QStringLiteral("TRUNK"));
    RunEdits(*sheet, {{1, 6, "5", "99", true, "99", {}}});

    // A new kind empties the count beside it.
    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("DNIS")));
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    EXPECT_TRUE(EditCell(*sheet, 1, 5, QStringLiteral("ANI")));
    EXPECT_EQ(grid.TextMatrix(1, 6), QString());
    // Emptying stops at the count next to the kind; column 7 keeps the 99 typed earlier.
    EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("99"));
}

// A refused kind must not empty its count, because the old kind comes back and the count still
// belongs to it.
TEST_F(SettingRulesTest, RefusedKindKeepsItsCount)
{
    ClearAfterEditRows(420);
    // The parameter stands at index 2, beside the flag '3' of column 2. With it the two letters
    // "AN" are refused.
    AddRuleRow(kAfterEdit, 420, 0, QStringLiteral("003"), {QString(), QString(), QStringLiteral("3")});
    frmChild* sheet = OpenSheet(420, 3, 7);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 1, {{"0", "", "DNIS", "5"}});
    EXPECT_FALSE(EditCell(*sheet, 1, 2, QStringLiteral("AN")));
    EXPECT_EQ(RowTexts(grid, 1).mid(0, 4), (QStringList{"0", "", "DNIS", "5"}));
}

// ---- 430 -------------------------------------------------------------------------------------

class PortBlockTest : public SettingRulesTest {
protected:
    void SetUp() override
    {
        SettingRulesTest::SetUp();
        // After a fatal failure in the base set-up the database may not be usable, so nothing more
        // is tried. A fatal failure in SetUp also keeps the test body from running.
        if (!HasFatalFailure())
            ClearAfterEditRows(430);
    }

    // Rows 1-7 hold the ports 30, 31, 32, 40, 63, 64 and 100; every setting cell "s".
    frmChild* PortSheet()
    {
        frmChild* sheet = OpenSheet(430, 8, 27);
        FlexGrid& grid = *sheet->grdForm;
        // The ports lie on both sides of the block limits, 31 and 32 as well as 63 and 64. The
        // block follows from the port number in column 0 and not from the grid row, so row 4
        // stands for port 40.
        const int ports[] = {30, 31, 32, 40, 63, 64, 100};
        for (int r = 0; r < 7; ++r) {
            grid.SetTextMatrix(r + 1, 0, QString::number(ports[r]));
            for (int c = 1; c < grid.Cols(); ++c)
                grid.SetTextMatrix(r + 1, c, QStringLiteral("s"));
        }
        return sheet;
    }
    static QStringList Column(const FlexGrid& grid, int col)
    {
        QStringList texts;
        for (int r = 1; r < grid.Rows(); ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }
};

TEST_F(PortBlockTest, SettingHoldsForEveryPortOfTheBlock)
{
    // The flags end at column 6 ("0004004"), so columns 25 and 26 have no rule of their own and
    // are still copied through the block.
    AddPlainRule(430, {3, 6});
    const struct {
        const char* name;
        int row;
        int col;
        QStringList column;  // the column afterwards, ports 30, 31, 32, 40, 63, 64, 100
    } cases[] = {
        {"port 40, column 6: ports 32-63", 4, 6, {"s", "s", "7", "7", "7", "s", "s"}},
        {"port 31, column 6: ports 0-31", 2, 6, {"7", "7", "s", "s", "s", "s", "s"}},
        {"column 3 is no setting of the block", 4, 3, {"s", "s", "s", "7", "s", "s", "s"}},
        {"port 100 is in no block", 7, 6, {"s", "s", "s", "s", "s", "s", "7"}},
        {"column 25 without a rule row", 4, 25, {"s", "s", "7", "7", "7", "s", "s"}},
        {"column 26 without a rule row", 3, 26, {"s", "s", "7", "7", "7", "s", "s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = PortSheet();
        EXPECT_TRUE(EditCell(*sheet, c.row, c.col, QStringLiteral("7")));
        EXPECT_EQ(Column(*sheet->grdForm, c.col), c.column);
        sheet->close();
    }
}

// Neither the refused 50 nor the 3 that comes back may reach the other ports of the block, which
// keep "s".
TEST_F(PortBlockTest, RefusedSettingIsNotCopied)
{
    AddRangeRule(430, 7, 0, 10);
    frmChild* sheet = PortSheet();
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(4, 7, QStringLiteral("3"));
    EXPECT_FALSE(EditCell(*sheet, 4, 7, QStringLiteral("50")));
    EXPECT_EQ(Column(grid, 7), (QStringList{"s", "s", "s", "3", "s", "s", "s"}));
}

// ---- 761 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, DigitsAreReadAsHundredths)
{
    ClearAfterEditRows(761);
    AddPlainRule(761, {1, 2});
    frmChild* sheet = OpenSheet(761, 3, 4);
    // The digits typed become a number with two decimals: 5 gives 0.05 and 125 gives 1.25. Only
    // the first four digits are used, so 10245 ends as 10.24, the same as 1024. Column 1 keeps its
    // text as typed.
    RunEdits(*sheet, {
                         {1, 2, "1", "5", true, "0.05", {}},
                         {1, 2, "1", "25", true, "0.25", {}},
                         {1, 2, "1", "125", true, "1.25", {}},
                         {1, 2, "1", "1024", true, "10.24", {}},
                         {1, 2, "1", "10245", true, "10.24", {}},
                         {1, 1, "1", "125", true, "125", {}},
                     });
    // For this country the text stays as typed, in the same cell and on the same open sheet.
    gCountryId = 13;
    RunEdits(*sheet, {{1, 2, "1", "125", true, "125", {}}});
}

// The range is checked on the digits typed, before they become hundredths: 10245 exceeds 9999,
// although 10.24 would not. After the refusal "0.50" has to return unchanged, without being
// converted itself.
TEST_F(SettingRulesTest, RefusedHundredthsKeepTheOldText)
{
    ClearAfterEditRows(761);
    AddRangeRule(761, 2, 0, 9999);
    frmChild* sheet = OpenSheet(761, 3, 4);
    RunEdits(*sheet, {
                         {1, 2, "0.50", "10245", false, "0.50", RangeMessage(0, 9999)},
                         {1, 2, "0.50", "75", true, "0.75", {}},
                     });
}

// ---- 807, 8071 -------------------------------------------------------------------------------

TEST_F(SettingRulesTest, RowTwoValuesAreCopiedAlongTheRow)
{
    // The last argument makes the indexes rows, so rows 2 and 11 have a plain rule whatever column
    // is edited.
    AddPlainRule(807, {2, 11}, 1);
    AddPlainRule(8071, {2, 11}, 1);
    const struct {
        int col;
        // The groups are columns 4 and 5, and columns 6 to 10. Columns 1, 3 and 11 also write into
        // 4 and 5, but nothing is copied back to them. An edit of column 12 stays where it is.
        QList<int> set;  // the other columns of row 2 that take the value
    } cases[] = {
        {1, {4, 5}}, {3, {4, 5}}, {11, {4, 5}}, {4, {5}}, {5, {4}},
        {6, {7, 8, 9, 10}}, {10, {6, 7, 8, 9}}, {12, {}},
    };
    for (int mmc : {807, 8071}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 column %2").arg(mmc).arg(c.col)));
            frmChild* sheet = OpenSheet(mmc, 13, 15);
            FlexGrid& grid = *sheet->grdForm;
            QStringList expected;
            for (int col = 0; col < grid.Cols(); ++col) {
                grid.SetTextMatrix(2, col, QStringLiteral("s"));
                // The whole row is compared, column 0 included, so a value copied one column too
                // far shows up as well.
                expected << (col == c.col || c.set.contains(col) ? QStringLiteral("9") : QStringLiteral("s"));
            }
            EXPECT_TRUE(EditCell(*sheet, 2, c.col, QStringLiteral("9")));
            EXPECT_EQ(RowTexts(grid, 2), expected);
            sheet->close();
        }
    }
}

// The same edit runs on both sheets: 8071 spreads it to columns 11 to 14, and 807 keeps it in
// column 3. Columns 10 and 15 hold "s" on either side of the group and guard its ends.
TEST_F(SettingRulesTest, RowElevenOf8071SetsColumns11To14)
{
    AddPlainRule(807, {2, 11}, 1);
    AddPlainRule(8071, {2, 11}, 1);
    for (int mmc : {807, 8071}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = OpenSheet(mmc, 13, 16);
        FlexGrid& grid = *sheet->grdForm;
        for (int col = 0; col < grid.Cols(); ++col)
            grid.SetTextMatrix(11, col, QStringLiteral("s"));
        EXPECT_TRUE(EditCell(*sheet, 11, 3, QStringLiteral("9")));
        const QStringList row = RowTexts(grid, 11);
        for (int col = 0; col < grid.Cols(); ++col) {
            const bool set = col == 3 || (mmc == 8071 && col >= 11 && col <= 14);
            EXPECT_EQ(row.at(col), set ? QStringLiteral("9") : QStringLiteral("s")) << "column " << col;
        }
        sheet->close();
    }
}

TEST_F(SettingRulesTest, RefusedRowTwoValueIsNotCopied)
{
    // The test's own range 0-10 in place of the installed one.
    ClearRuleRows(kAfterEdit, 807);
    QStringList parameters{QString(), QString(), QStringLiteral("00000010")};
    // Written by hand because AddRangeRule makes rules by column. Here the position in the flags
    // is the row, so index 2 bounds the whole of row 2.
    AddRuleRow(kAfterEdit, 807, 1, QStringLiteral("002"), parameters);
    frmChild* sheet = OpenSheet(807, 4, 12);
    FlexGrid& grid = *sheet->grdForm;
    FillRows(grid, 2, {{"0", "1", "2", "3", "4", "5"}});
    EXPECT_FALSE(EditCell(*sheet, 2, 1, QStringLiteral("50")));
    EXPECT_EQ(RowTexts(grid, 2).mid(0, 6), (QStringList{"0", "1", "2", "3", "4", "5"}));
}

// ---- 854 -------------------------------------------------------------------------------------

TEST_F(SettingRulesTest, NewColumnOneStartsColumnTwoAtZeroEvenWhenRefused)
{
    // With the range 1 to 10, 5 is taken and 50 is refused.
    AddRangeRule(854, 1, 1, 10);
    frmChild* sheet = OpenSheet(854, 3, 4);
    FlexGrid& grid = *sheet->grdForm;
    const struct {
        QString typed;
        bool accepted;
        QString column1;
    } cases[] = {{"5", true, "5"}, {"50", false, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        FillRows(grid, 1, {{"0", "3", "7", "x"}});
        EXPECT_EQ(EditCell(*sheet, 1, 1, c.typed), c.accepted);
        // Column 2 goes from 7 to 0 in both cases, even where column 1 returns to 3. This differs
        // from sheets 420, 430 and 807, where a refusal leaves the other cells alone, so the reset
        // here must not be made to depend on acceptance.
        EXPECT_EQ(RowTexts(grid, 1), (QStringList{"0", c.column1, "0", "x"}));
    }
}

}  // namespace
}  // namespace tlm::test

// The after-edit rules of the station group, group entry, speed-dial block, zone, share and
// member sheets, driven through the sheet's after-edit event.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "rules/CellRules.h"
#include "sheet/frmCellSelection.h"
#include "sheet/SheetEditFixture.h"

#include <QListWidget>
#include <QTest>

namespace tlm::test {
namespace {

// Device types of the test ports.
constexpr int kStation = 5;
// Ports of this type make up the domain that turns stations away, so a test can tell the two
// domains apart by number: 201 to 203 against 301.
constexpr int kTrunk = 7;

// Common ground of the tests below: a customer database with three stations and one trunk. A
// member check compares the typed number with the ports of the line types set for the sheet, so a
// test chooses its domain with AddLineType and needs no further ports unless it uses up the three
// stations.
class GroupRulesTest : public SheetEditFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the database is created under the directory
        // that UserDir() returns.
        SheetEditFixture::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/groups.tlm")));
        // A table name made of digits is not a plain SQL identifier, so it stays in double quotes
        // here and in the later statements.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
        // Left empty here, so no port has a partner until a test inserts pairs.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"217\" (port_no SMALLINT, pair_port SMALLINT)")));
        // With these four ports a station domain offers 201, 202 and 203, and a trunk domain
        // offers 301 alone.
        AddPort(1, kStation, QStringLiteral("201"));
        AddPort(2, kStation, QStringLiteral("202"));
        AddPort(3, kStation, QStringLiteral("203"));
        AddPort(10, kTrunk, QStringLiteral("301"));
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. The number goes to
    // tenant1_no, and tenant2_no stays NULL.
    static void AddPort(int port, int device, const QString& number)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, NULL)"),
                                        {port, device, number}));
    }

    // The range message of minimum..maximum as the range check shows it.
    static QString RangeText(int minimum, int maximum)
    {
        // For 0 and 250 this gives Lang(2025), " 0 ", Lang(2026), " 250" and Lang(2027). No blank
        // precedes the last piece, and the comparison is exact, so spacing matters.
        return Lang(2025) + ' ' + QString::number(minimum) + ' ' + Lang(2026) + ' ' + QString::number(maximum)
               + Lang(2027);
    }

    // The text of the last message box shown since `before` boxes, "" when none was.
    QString BoxSince(int before) const
    {
        // The caller takes Boxes().size() before the edit. If one edit shows several boxes, only
        // the last is returned, so tests that care about the number compare the size as well.
        return Boxes().size() > before ? Boxes().last().text : QString();
    }
};

// ---- Station groups ----------------------------------------------------------------------

class GroupSheetTest : public GroupRulesTest {
protected:
    // Gives the group types known codes. The rules find a type by its name in row 3 and then work
    // with its code, so these pairs decide which domain and which checks a column gets.
    void SetUp() override
    {
        GroupRulesTest::SetUp();
        // Existing items go first, so that a name such as Ring stands for just the code given
        // here.
        RemoveItems(601);
        AddItem(601, 1, QStringLiteral("Ring"));
        AddItem(601, 2, QStringLiteral("Hunt"));
        AddItem(601, 3, QStringLiteral("Voice"));
        AddItem(601, 4, QStringLiteral("Mail"));
        // This is the text the rule writes below a Voice or Mail type.
        AddItem(601, 10, QStringLiteral("n/a"));
        AddItem(601, 12, QStringLiteral("Trunks"));
        // The line types of a group's entries are filed under 601 followed by the code of the
        // group type: Hunt is 2 and gives 6012, Trunks is 12 and gives 60112.
        RemoveLineTypes(6012);
        AddLineType(6012, {kStation});
        AddLineType(60112, {kTrunk});
    }

    // The size makes room for row 43 and column 5, the highest cell the station group tests touch.
    frmChild* OpenGroups() { return OpenSheet(601, 44, 6); }
};

// The type stands in row 3 and the rule writes into row 4 of the same column. Types that don't
// call for it must leave row 4 as it was.
TEST_F(GroupSheetTest, VoiceAndMailTypesFillTheRowBelow)
{
    frmChild* sheet = OpenGroups();
    FlexGrid& grid = *sheet->grdForm;
    // The last case shows that the type name is matched with its letter case: "mail" is accepted
    // as text but fills nothing.
    const struct {
        const char* type;
        bool fillsRow4;
    } cases[] = {{"Voice", true}, {"Mail", true}, {"Ring", false}, {"Hunt", false}, {"mail", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Both rows are reset for each case. Otherwise the "n/a" left by Voice would still stand
        // when Ring is tried.
        grid.SetTextMatrix(3, 5, QStringLiteral("Ring"));
        grid.SetTextMatrix(4, 5, QStringLiteral("15"));
        const int boxes = Boxes().size();
        EXPECT_TRUE(EditCell(*sheet, 3, 5, QString::fromLatin1(c.type)));
        EXPECT_EQ(grid.TextMatrix(4, 5), c.fillsRow4 ? QStringLiteral("n/a") : QStringLiteral("15"));
        // The neighbouring column stays empty, so the fill is confined to the edited column.
        EXPECT_EQ(grid.TextMatrix(4, 4), QString());
        EXPECT_EQ(Boxes().size(), boxes);
    }
}

// The type in row 3 of the same column selects the domain. A number outside it brings up the
// pop-up with the members of that domain, and leaving the pop-up without a pick restores the old
// text.
TEST_F(GroupSheetTest, EntryBelongsToTheDomainOfItsGroupType)
{
    frmChild* sheet = OpenGroups();
    FlexGrid& grid = *sheet->grdForm;
    // A type name without an item counts as code 0, so its domain is filed under 6010. The set-up
    // doesn't provide that one.
    RemoveLineTypes(6010);
    AddLineType(6010, {kTrunk});
    grid.SetTextMatrix(3, 1, QStringLiteral("Hunt"));    // code 2: stations
    grid.SetTextMatrix(3, 2, QStringLiteral("Trunks"));  // code 12: trunks
    grid.SetTextMatrix(3, 3, QStringLiteral("Other"));   // no item: code 0
    // An empty offered list means that no pop-up is expected. Column 1 refuses 301 and offers the
    // three stations, while column 2 refuses 201 and offers the trunk.
    const struct {
        int col;
        const char* typed;
        bool accepted;
        QStringList offered;
    } cases[] = {
        {1, "202", true, {}},
        {1, "301", false, {"201", "202", "203"}},
        {2, "301", true, {}},
        {2, "201", false, {"301"}},
        {3, "301", true, {}},
        {3, "202", false, {"301"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.typed);
        grid.SetTextMatrix(33, c.col, QStringLiteral("old"));
        // Created before the edit, because the pop-up opens and has to be answered while EditCell
        // is still running. A new one for each case keeps the offered lists apart.
        PopupAnswer popup;
        EXPECT_EQ(EditCell(*sheet, 33, c.col, QString::fromLatin1(c.typed)), c.accepted);
        EXPECT_EQ(popup.Offered(), c.offered);
        // The cell held "old" before the edit, so finding it again proves that the refusal
        // restored the text.
        EXPECT_EQ(grid.TextMatrix(33, c.col), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("old"));
    }
}

// The comparison covers the entry rows of the edited column only, from row 33 down to the last
// row, 43.
TEST_F(GroupSheetTest, EntryIsUniqueAmongTheEntriesOfItsGroup)
{
    frmChild* sheet = OpenGroups();
    FlexGrid& grid = *sheet->grdForm;
    // Both columns get the same type, so 201 belongs to the domain of each and only the duplicate
    // check can tell them apart.
    for (int col : {1, 2})
        grid.SetTextMatrix(3, col, QStringLiteral("Hunt"));
    // Placed in the last row, so the search has to reach the end of the entries to find it.
    grid.SetTextMatrix(43, 1, QStringLiteral("201"));
    grid.SetTextMatrix(20, 1, QStringLiteral("202"));  // above the entries: not one of them

    // 201 is a valid station, so it passes the domain check and is refused only because row 43
    // holds it. The cell was empty before and is empty again.
    EXPECT_FALSE(EditCell(*sheet, 33, 1, QStringLiteral("201")));
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_EQ(grid.TextMatrix(33, 1), QString());

    // Counted after the refusal, so its box is not charged to the accepted edits that follow.
    const int boxes = Boxes().size();
    // Column 2 may repeat the 201 of column 1, row 34 may repeat the 202 of row 20, and 203 stands
    // nowhere else.
    EXPECT_TRUE(EditCell(*sheet, 33, 2, QStringLiteral("201")));
    EXPECT_TRUE(EditCell(*sheet, 34, 1, QStringLiteral("202")));
    EXPECT_TRUE(EditCell(*sheet, 40, 1, QStringLiteral("203")));
    EXPECT_EQ(Boxes().size(), boxes);
}

TEST_F(GroupSheetTest, OtherRowsGoToTheTableStep)
{
    frmChild* sheet = OpenGroups();
    FlexGrid& grid = *sheet->grdForm;
    // Only column 1 gets a type. Column 2 stays without one at first, which is why 251 passes
    // there.
    grid.SetTextMatrix(3, 1, QStringLiteral("Hunt"));
    // Rows 6 and 7 have a rule row without a check of its own; row 6 of a group of type
    // item 2 then takes 0-250.
    AddRuleRow(QStringLiteral("AfterEdit"), 601, 1, QStringLiteral("00000044"));
    // Each character of the flag string belongs to the row of its index: the two 4s of "00000044"
    // are at index 6 and 7. Index 5 is 0, so row 5 takes "abc" unchecked.
    const struct {
        int row;
        int col;
        const char* typed;
        QString message;
    } cases[] = {
        {6, 1, "0", {}},
        {6, 1, "250", {}},
        {6, 1, "251", RangeText(0, 250)},
        {6, 2, "251", {}},  // no group type
        {7, 1, "251", {}},
        {5, 1, "abc", {}},  // no rule row for the cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.col) + " " + c.typed);
        // Gives the cell a fixed old text, so a case doesn't start from what the one before it
        // left.
        grid.SetTextMatrix(c.row, c.col, QStringLiteral("9"));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, c.row, c.col, QString::fromLatin1(c.typed)), c.message.isEmpty());
        EXPECT_EQ(BoxSince(boxes), c.message);
    }
    // Voice has code 3, not 2, so the limit of 250 does not apply and 300 stands in row 6.
    grid.SetTextMatrix(3, 2, QStringLiteral("Voice"));
    EXPECT_TRUE(EditCell(*sheet, 6, 2, QStringLiteral("300")));
}

// Rows with a rule of their own must not be measured by the rule table too. All three rows get the
// same length check, and only the plain row 5 may show its effect.
TEST_F(GroupSheetTest, TypeAndEntryRowsSkipTheTableStep)
{
    frmChild* sheet = OpenGroups();
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(3, 1, QStringLiteral("Hunt"));
    // A minimum length of 9 on rows 3, 5 and 33: only row 5 is measured by it.
    QStringList parameters(34);
    // The parameter list is indexed by row, so its 34 places reach exactly to row 33.
    for (int index : {3, 5, 33})
        parameters[index] = QStringLiteral("9");
    QString flags(35, QLatin1Char('0'));
    // These positions count from 1, so row 5 is position 6 and is written at index 5, the same
    // index as its parameter.
    for (int position : {4, 6, 34})
        flags[position - 1] = QLatin1Char('3');
    AddRuleRow(QStringLiteral("AfterEdit"), 601, 1, flags, parameters);

    const int boxes = Boxes().size();
    // "Voice" has five characters and would fail a minimum of 9. It is accepted, and the row below
    // is still filled, so its own rule ran and the table step did not.
    EXPECT_TRUE(EditCell(*sheet, 3, 2, QStringLiteral("Voice")));
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("n/a"));
    EXPECT_TRUE(EditCell(*sheet, 33, 1, QStringLiteral("201")));
    EXPECT_EQ(Boxes().size(), boxes);
    // Three characters against nine: the same rule row that the two edits above passed by refuses
    // this one.
    EXPECT_FALSE(EditCell(*sheet, 5, 1, QStringLiteral("abc")));
    EXPECT_TRUE(BoxShown(2033));
}

// ---- Group entries ------------------------------------------------------------------------

TEST_F(GroupRulesTest, GroupEntriesAreMembersAndUniqueInTheirColumn)
{
    // Replaces the line types of the sheet, so that only 201, 202 and 203 are members.
    RemoveLineTypes(603);
    AddLineType(603, {kStation});
    frmChild* sheet = OpenSheet(603, 8, 4, 2);
    FlexGrid& grid = *sheet->grdForm;
    // Filling starts at row 2 and column 0: row 2 gets 999 and 202 in columns 1 and 2, row 3 gets
    // 201 and 203.
    FillRows(grid, 2, {{"", "999", "202"}, {"", "201", "203"}});
    const struct {
        int row;
        int col;
        const char* typed;
        bool accepted;
    } cases[] = {
        {5, 1, "201", false},  // row 3 holds it
        {5, 2, "201", true},   // another column
        {5, 1, "203", true},   // another column holds it
        {5, 2, "202", true},   // row 2 is not compared
        {2, 1, "888", true},   // nor checked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.col) + " " + c.typed);
        grid.SetTextMatrix(c.row, c.col, QStringLiteral("old"));
        const int boxes = Boxes().size();
        PopupAnswer popup;
        EXPECT_EQ(EditCell(*sheet, c.row, c.col, QString::fromLatin1(c.typed)), c.accepted);
        // Numbers typed into row 5 are stations, and row 2 is not checked, so a refusal here can
        // come only from the duplicate check and not from the domain.
        EXPECT_EQ(popup.Shown(), 0);
        EXPECT_EQ(BoxSince(boxes), c.accepted ? QString() : Lang(2038));
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("old"));
    }
}

// An entry refused by its domain gets no duplicate message, even when its old text equals
// another row's.
TEST_F(GroupSheetTest, DomainRefusalEndsTheRule)
{
    // Both sheets get the station domain. Sheet 601 needs none here, as Hunt already leads to one.
    RemoveLineTypes(603);
    AddLineType(603, {kStation});
    RemoveLineTypes(615);
    AddLineType(615, {kStation});
    // In each case the edited row and the clash row hold 202. If the rule went on after restoring
    // the old text, it would find that pair and show a duplicate message.
    const struct {
        int mmc;
        int row;
        int clashRow;
    } cases[] = {{601, 33, 40}, {603, 5, 3}, {615, 4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmc);
        frmChild* sheet = OpenSheet(c.mmc, 44, 4, 2);
        FlexGrid& grid = *sheet->grdForm;
        // Needed for 601, where row 3 holds the group type. On 603 row 3 is the clash row, so this
        // text must be written before the 202 that replaces it.
        grid.SetTextMatrix(3, 1, QStringLiteral("Hunt"));
        grid.SetTextMatrix(c.row, 1, QStringLiteral("202"));
        grid.SetTextMatrix(c.clashRow, 1, QStringLiteral("202"));
        const int boxes = Boxes().size();
        PopupAnswer popup;
        EXPECT_FALSE(EditCell(*sheet, c.row, 1, QStringLiteral("999")));
        // 999 is no port, so the domain pop-up opens once and is left without a pick. No message
        // box may follow it.
        EXPECT_EQ(popup.Shown(), 1);
        EXPECT_EQ(Boxes().size(), boxes);
        EXPECT_EQ(grid.TextMatrix(c.row, 1), QStringLiteral("202"));
    }
}

// ---- Speed-dial blocks --------------------------------------------------------------------

TEST_F(GroupRulesTest, SpeedDialBlocksWithinTheSystemTotal)
{
    // What is left is the total for the system kind less the selector's blocks and the other rows.
    // Kind 30 holds 20 + 5 + 5 + 120 = 150 of 150, so 0 is left; kind 17 holds 20 + 2 + 3 + 3 = 28
    // and leaves 2; kind 19 holds 48 and leaves 2. The fixed range of 0 to 5 is checked first, so
    // 6 gets that message even when nothing is left. Empty texts count as 0.
    const struct {
        const char* name;
        int kind;
        const char* system;  // the group selector's text: the system's own blocks
        QStringList others;
        const char* typed;
        QString message;
    } cases[] = {
        {"kind 30 full", 30, "20", {"5", "5", "120"}, "0", {}},
        // Nothing left: the blocks are used up, not a range of 0 to 0.
        {"kind 30 full", 30, "20", {"5", "5", "120"}, "3",
         QStringLiteral("No speed dial blocks are left: 150 are held already, and the system has 150 in all. "
                        "Lower some first.")},
        {"kind 30 full, beyond 5", 30, "20", {"5", "5", "120"}, "6", RangeText(0, 5)},
        {"kind 5 allows 100", 5, "20", {"5", "5", "120"}, "5", {}},
        {"kind 17", 17, "20", {"2", "3", "3"}, "2", {}},
        {"kind 17", 17, "20", {"2", "3", "3"}, "3", RangeText(0, 2)},
        {"other kind", 19, "45", {"1", "1", "1"}, "3", RangeText(0, 2)},
        {"halves round at each addition", 30, "147", {"1", "0.5", "0.5"}, "2", RangeText(0, 1)},
        {"empty selector and rows", 30, "", {"", "", ""}, "5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typed);
        // The total depends on the kind, so it is set before the sheet is opened and edited.
        gSystemKind = std::uint8_t(c.kind);
        frmChild* sheet = OpenSheet(606, 5, 4);
        ChooseGroupText(*sheet, {QString::fromLatin1(c.system)}, 0);
        FlexGrid& grid = *sheet->grdForm;
        // The other holders go to rows 1 to 3 of column 3, and row 4 is the one edited.
        for (int i = 0; i < c.others.size(); ++i)
            grid.SetTextMatrix(1 + i, 3, c.others.at(i));
        grid.SetTextMatrix(4, 3, QStringLiteral("5"));  // the edited row's own blocks do not count
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 4, 3, QString::fromLatin1(c.typed)), c.message.isEmpty());
        EXPECT_EQ(BoxSince(boxes), c.message);
        EXPECT_EQ(grid.TextMatrix(4, 3), c.message.isEmpty() ? QString::fromLatin1(c.typed) : QStringLiteral("5"));
    }
}

// ---- Numbers by version and group -----------------------------------------------------------

TEST_F(GroupRulesTest, NumberRangeByVersionAndGroup)
{
    // Version 132 allows 1 to 400. At 133 and 305, group 0 has 1 to 300, and at 305 group 1 has
    // 301 to 500, so 300 and 301 change sides with the group. The cases sit on the borders of
    // these ranges.
    const struct {
        int version;
        int group;
        const char* typed;
        QString message;
    } cases[] = {
        {132, 0, "400", {}},
        {132, 0, "401", RangeText(1, 400)},
        {132, 1, "1", {}},
        {305, 1, "300", RangeText(301, 500)},
        {305, 1, "301", {}},
        {305, 1, "500", {}},
        {305, 0, "1", {}},
        {305, 0, "300", {}},
        {305, 0, "301", RangeText(1, 300)},
        {305, 0, "0", RangeText(1, 300)},
        {133, 0, "301", RangeText(1, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.group) + " " + c.typed);
        gDbVersion = std::int16_t(c.version);
        frmChild* sheet = OpenSheet(614, 3, 3);
        // The group is chosen on the open sheet and before the edit, because the range is picked
        // by it.
        ChooseGroup(*sheet, c.group);
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 1, 2, QString::fromLatin1(c.typed)), c.message.isEmpty());
        EXPECT_EQ(BoxSince(boxes), c.message);
    }
}

// Ports 1 and 3 are partners. A number accepted for one is also written to the row of the other,
// while a refused number must reach neither.
TEST_F(GroupRulesTest, AcceptedNumberGoesToThePartnerPort)
{
    // The pair is stored in both directions, so the partner can be looked up from either port.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"217\" VALUES (1, 3), (3, 1)")));
    frmChild* sheet = OpenSheet(614, 4, 3);
    ChooseGroup(*sheet, 0);
    FlexGrid& grid = *sheet->grdForm;
    // Column 0 holds the port number by which the partner's row is found. Port 2 lies between the
    // two, so a copy to the next row would show.
    FillRows(grid, 1, {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}});

    EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("150")));
    EXPECT_EQ(RowTexts(grid, 3), (QStringList{"3", "c", "150"}));
    EXPECT_EQ(RowTexts(grid, 2), (QStringList{"2", "b", "20"}));

    // 301 is one above the range of group 0. Row 3 gets back the 150 that the first edit wrote
    // there, and row 1 keeps its own.
    EXPECT_FALSE(EditCell(*sheet, 3, 2, QStringLiteral("301")));
    EXPECT_EQ(RowTexts(grid, 1), (QStringList{"1", "a", "150"}));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("150"));
}

// ---- Unique columns ------------------------------------------------------------------------

TEST_F(GroupRulesTest, ValueIsUniqueInItsColumn)
{
    // Both sheets follow the same rule, so one body covers them.
    for (int mmc : {604, 605}) {
        SCOPED_TRACE(mmc);
        ClearRuleRows(QStringLiteral("AfterEdit"), mmc);
        // Here the flag string is indexed by column: the 4s stand for columns 1 and 2, and column
        // 0 has no check.
        AddRuleRow(QStringLiteral("AfterEdit"), mmc, 0, QStringLiteral("044"));
        frmChild* sheet = OpenSheet(mmc, 5, 3);
        FlexGrid& grid = *sheet->grdForm;
        FillRows(grid, 1, {{"1", "A", "B"}, {"2", " C ", ""}});

        EXPECT_FALSE(EditCell(*sheet, 4, 1, QStringLiteral("A")));
        EXPECT_EQ(Boxes().last().text, Lang(2038));
        EXPECT_EQ(grid.TextMatrix(4, 1), QString());
        // Row 2 holds the letter with blanks around it and still counts as a duplicate, so blanks
        // at the ends don't matter.
        EXPECT_FALSE(EditCell(*sheet, 3, 1, QStringLiteral("C")));

        const int boxes = Boxes().size();
        // The A of row 1 is in column 1, so column 2 may take it.
        EXPECT_TRUE(EditCell(*sheet, 4, 2, QStringLiteral("A")));
        EXPECT_TRUE(EditCell(*sheet, 3, 1, QStringLiteral("a")));  // letter case counts
        EXPECT_EQ(Boxes().size(), boxes);
    }
}

// ---- Shares ------------------------------------------------------------------------------

TEST_F(GroupRulesTest, SharesInTensWithinTheSystemTotal)
{
    // The checks run in order: 0 to 50, then tens, then what is left. With 1000 + 480 of 1500
    // held, 20 is left: 60 fails the first, 25 the second although it is also above 20, and 30 the
    // third. On 609 the totals are 2000 for kind 30, 1000 for kind 1 and 300 for kind 19, and a
    // text such as "x" counts as 0.
    const struct {
        int mmc;
        int kind;
        QStringList others;
        const char* typed;
        QString message;  // "" accepted
    } cases[] = {
        {608, 5, {"1000", "480"}, "0", {}},
        {608, 5, {"1000", "480"}, "10", {}},
        {608, 5, {"1000", "480"}, "20", {}},
        {608, 5, {"1000", "480"}, "30", RangeText(0, 20)},
        {608, 5, {"1000", "480"}, "25", Lang(2039)},
        {608, 5, {"1000", "480"}, "60", RangeText(0, 50)},
        {608, 17, {"50", "50"}, "0", {}},
        {608, 17, {"50", "50"}, "10", RangeText(0, 0)},
        {609, 30, {"1990", ""}, "10", {}},
        {609, 30, {"1990", ""}, "20", RangeText(0, 10)},
        {609, 1, {"990", "x"}, "20", RangeText(0, 10)},
        {609, 19, {"290", ""}, "20", RangeText(0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " kind " + std::to_string(c.kind) + " " + c.typed);
        gSystemKind = std::uint8_t(c.kind);
        frmChild* sheet = OpenSheet(c.mmc, 4, 3);
        FlexGrid& grid = *sheet->grdForm;
        grid.SetTextMatrix(1, 2, c.others.at(0));
        grid.SetTextMatrix(2, 2, c.others.at(1));
        grid.SetTextMatrix(3, 2, QStringLiteral("50"));  // the edited row's own share does not count
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 3, 2, QString::fromLatin1(c.typed)), c.message.isEmpty());
        EXPECT_EQ(BoxSince(boxes), c.message);
        if (!c.message.isEmpty()) {
            // The message about tens comes with one title and the range messages with another.
            EXPECT_EQ(Boxes().last().title, Lang(c.message == Lang(2039) ? 2024 : 2028));
            EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("50"));
        }
    }
}

// ---- Rows of the first item ----------------------------------------------------------------

TEST_F(GroupRulesTest, AtMostAHundredRowsOfTheFirstItem)
{
    // The name in brackets is that of item 1, so this text must change together with the item
    // added below.
    const QString limit = QStringLiteral("You can assign max 100 about the [ Fixed ]");
    // The edited row counts too: 99 others and this one make 100 and pass, while 100 others would
    // make 101. Only column 2 is limited, and only for item 1.
    const struct {
        const char* name;
        int mmc;
        int others;      // other rows holding item 1
        int col;
        const char* old;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"99 others", 611, 99, 2, "Free", "Fixed", true},
        {"100 others", 611, 100, 2, "Free", "Fixed", false},
        {"100 others", 612, 100, 2, "", "Fixed", false},
        {"another item", 611, 100, 2, "Fixed", "Free", true},
        {"another column", 612, 100, 3, "", "Fixed", true},
    };
    for (int mmc : {611, 612}) {
        RemoveItems(mmc);
        AddItem(mmc, 1, QStringLiteral("Fixed"));
        AddItem(mmc, 2, QStringLiteral("Free"));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mmc));
        // Rows 1 to 100 can hold the item, and the edited row 103 lies beyond them, so filling
        // never touches it.
        frmChild* sheet = OpenSheet(c.mmc, 104, 4);
        FlexGrid& grid = *sheet->grdForm;
        for (int r = 1; r <= c.others; ++r)
            grid.SetTextMatrix(r, 2, QStringLiteral("Fixed"));
        grid.SetTextMatrix(103, c.col, QString::fromLatin1(c.old));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, 103, c.col, QString::fromLatin1(c.typed)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(Boxes().size(), boxes);
            continue;
        }
        // Fatal on failure, because the lines after it read the last box.
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, limit);
        EXPECT_EQ(Boxes().last().title, QString());
        EXPECT_EQ(Boxes().last().icon, QMessageBox::NoIcon);
        EXPECT_EQ(grid.TextMatrix(103, c.col), QString::fromLatin1(c.old));
    }
}

// ---- Zone members --------------------------------------------------------------------------

class ZoneMemberTest : public GroupRulesTest {
protected:
    // Column 1 takes stations through line type set 615, and columns 7 and 8 take trunks through
    // set 6150. The sheet is opened last, when both sets are in place.
    void SetUp() override
    {
        GroupRulesTest::SetUp();
        RemoveLineTypes(615);
        RemoveLineTypes(6150);
        AddLineType(615, {kStation});
        AddLineType(6150, {kTrunk});
        m_sheet = OpenSheet(615, 8, 9);
    }
    FlexGrid& Grid() { return *m_sheet->grdForm; }
    // Null until SetUp has opened the sheet, so Grid() may be used only after that.
    frmChild* m_sheet = nullptr;
};

// Only the member moves. The other cells of both rows stay, so row 4 keeps "c" and "z" around its
// new member and row 6 keeps "e" and "w".
TEST_F(ZoneMemberTest, NewMemberMovesUpToTheFirstEmptyRow)
{
    // 201 to 203 are used up by the first edit, so the second needs a further station.
    AddPort(4, kStation, QStringLiteral("204"));
    FillRows(Grid(), 2, {{"a", "201", "x"}, {"b", "202", "y"}, {"c", "", "z"}, {"d", "", ""}, {"e", "", "w"}});
    EXPECT_TRUE(EditCell(*m_sheet, 6, 1, QStringLiteral("203")));
    EXPECT_EQ(RowTexts(Grid(), 4).mid(0, 3), (QStringList{"c", "203", "z"}));
    EXPECT_EQ(RowTexts(Grid(), 6).mid(0, 3), (QStringList{"e", "", "w"}));

    // No empty row above: the member stays where it was typed.
    EXPECT_TRUE(EditCell(*m_sheet, 5, 1, QStringLiteral("204")));
    // Row 4 was filled by the first edit, which makes row 5 itself the first empty one.
    EXPECT_EQ(Grid().TextMatrix(5, 1), QStringLiteral("204"));
    EXPECT_EQ(Grid().TextMatrix(6, 1), QString());
}

TEST_F(ZoneMemberTest, MemberIsUniqueInItsColumn)
{
    // Rows 3 and 4 are empty in column 1, so the search for a duplicate has to pass over a gap to
    // find 202 in row 5.
    FillRows(Grid(), 2, {{"", "201"}, {"", ""}, {"", ""}, {"", "202"}});
    EXPECT_FALSE(EditCell(*m_sheet, 2, 1, QStringLiteral("202")));
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Grid().TextMatrix(2, 1), QStringLiteral("201"));
    EXPECT_EQ(Grid().TextMatrix(5, 1), QStringLiteral("202"));

    // The same member in another column is no duplicate; column 7 takes trunks.
    Grid().SetTextMatrix(2, 7, QStringLiteral("old"));
    EXPECT_TRUE(EditCell(*m_sheet, 2, 7, QStringLiteral("301")));
    PopupAnswer popup;
    // A station is outside the trunk domain of column 8, so the pop-up offers 301 and the entry is
    // dropped. It must not have moved up to row 2 either.
    EXPECT_FALSE(EditCell(*m_sheet, 3, 8, QStringLiteral("202")));
    EXPECT_EQ(popup.Offered(), QStringList{QStringLiteral("301")});
    EXPECT_EQ(Grid().TextMatrix(2, 8), QString());
}

// The member rows start at row 2. Text in row 1 is neither checked against the domain nor moved.
TEST_F(ZoneMemberTest, FirstRowIsLeftAlone)
{
    const int boxes = Boxes().size();
    EXPECT_TRUE(EditCell(*m_sheet, 1, 1, QStringLiteral("anything")));
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("anything"));
    EXPECT_EQ(Boxes().size(), boxes);
}

}  // namespace
}  // namespace tlm::test

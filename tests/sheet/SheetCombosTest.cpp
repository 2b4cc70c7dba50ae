// The set-up of a sheet's selectors before loading: list kinds from excep_info, the
// station lists by tenant, the per-MMC entries, secondary grids, card slots, and the rows
// and tables some MMCs prepare for their loaders.

#include "SelectorFixture.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCombosDetail.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>

#include <functional>

namespace tlm::test {
namespace {

// Checks how a sheet's selectors and grids are prepared before its data is loaded. A test writes
// reference rows and customer rows, sets the globals for system kind, version or country, and
// calls Fill, which runs FillSheetCombos on the one open sheet; it then reads the group selector,
// the two grids, gPortBitTable or the recorded loads. Several tests change the rows and call Fill
// again, to show that nothing stale from the first run survives. The SelectorEntriesTest cases
// need no sheet and try the entry helpers on plain combo boxes.
class SheetCombosTest : public SelectorFixture {
protected:
    // With applies set to false the System mask is forty zeros, so the row is in the table but
    // fits no system kind. Tests use such rows to show that they are skipped.
    void AddItemInfo(int mmc, int id, const QString& name, const QString& countryDefault = {},
                     bool applies = true)
    {
        AddRefNamed(QStringLiteral("item_info"),
                    {QStringLiteral("mmc_no"), QStringLiteral("id"), QStringLiteral("name"),
                     QStringLiteral("country"), QStringLiteral("System"),
                     QStringLiteral("country_default"), QStringLiteral("Version")},
                    {mmc, id, name, AllCountries(),
                     applies ? AllSystems() : QString(40, QLatin1Char('0')), countryDefault,
                     AllVersions()});
    }
};

// The range text holds a first and a last number, right-aligned in three places each. "  1 10"
// gives 1 to 10; 802 counts in hundreds, so "  1  9" gives 100 to 900. A first number above the
// last gives an empty list, not an error.
TEST_F(SheetCombosTest, NumberListsOfKindZero)
{
    struct Case {
        int mmc;
        QString range;
        QStringList expected;
    };
    const QVector<Case> cases = {
        {833, QStringLiteral("  1 10"), Numbers(1, 10)},
        {802, QStringLiteral("  1  9"),
         {"100", "200", "300", "400", "500", "600", "700", "800", "900"}},
        {605, QStringLiteral(" 10  5"), {}},
        {604, QStringLiteral("3"), {}},  // no last value: 3 to 0 is none
    };
    // The installed list ranges of 802 and 833 give way to the test's own.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM excep_info WHERE mmc_no IN (802, 833)")));
    // All rows go in before the first sheet is set up, so each sheet has to find its own among
    // them.
    for (const Case& c : cases)
        AddException(c.mmc, 0, c.range);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        Fill(c.mmc);
        EXPECT_EQ(GroupEntries(), c.expected);
        // value(0) of an empty list is an empty string, so the same check covers the cases without
        // entries.
        EXPECT_EQ(m_sheet->cboGroup->currentText(), c.expected.value(0));
    }
}

// SetEntries is held against a twin box that is cleared and then filled: same entries, same index,
// same text, whether the list grows, shrinks, stays equal or empties. It must also raise no change
// signal, which would otherwise set off a sheet's handlers in the middle of its set-up.
TEST(SelectorEntriesTest, SetEntriesLeavesTheSelectorAsClearingThenAddingWould)
{
    struct Case {
        const char* name;
        QStringList before;
        bool editable;
        QStringList after;
    };
    const Case cases[] = {
        {"the same list", {"1", "2", "3"}, false, {"1", "2", "3"}},
        {"the same list, editable", {"1", "2"}, true, {"1", "2"}},
        {"one more", {"1", "2"}, false, {"1", "2", "3"}},
        {"one less", {"1", "2", "3"}, true, {"1", "2"}},
        {"another text", {"1", "2"}, false, {"1", "x"}},
        {"emptied", {"1"}, true, {}},
        {"from empty", {}, false, {"7"}},
        {"empty to empty", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        QComboBox twin;  // cleared, then given the entries
        int raised = 0;
        QObject::connect(&box, &QComboBox::currentIndexChanged, [&raised] { ++raised; });
        QObject::connect(&box, &QComboBox::currentTextChanged, [&raised] { ++raised; });
        // Both boxes start with the last entry chosen and, if editable, with text typed by hand,
        // so a selection or text that outlives the new list would show up. An empty list gives
        // index -1 here, which Qt takes as no selection.
        for (QComboBox* b : {&box, &twin}) {
            b->setEditable(c.editable);
            b->addItems(c.before);
            b->setCurrentIndex(int(c.before.size()) - 1);
            if (c.editable)
                b->setEditText(QStringLiteral("typed"));
        }
        // Filling the box above raised signals of its own; the count starts again just before the
        // call under test.
        raised = 0;
        combos::SetEntries(&box, c.after);
        combos::ClearSelector(&twin);
        combos::AddEntries(&twin, c.after);
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i);
        EXPECT_EQ(entries, c.after);
        EXPECT_EQ(box.currentIndex(), twin.currentIndex());
        // Qt by itself selects the first entry added to an empty box. The helpers have to leave
        // the selector without a selection, and the caller picks the entry afterwards.
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_EQ(box.currentText(), twin.currentText());
        EXPECT_EQ(raised, 0);
    }
}

// A selector given the same list again is checked against what it holds now, whatever was
// done to its list in between.
TEST(SelectorEntriesTest, SetEntriesAgainRestoresAListChangedInBetween)
{
    const QStringList list{"1", "2", "3"};
    struct Case {
        const char* name;
        std::function<void(QComboBox&)> change;
    };
    // Each change breaks a different shortcut for telling that the list is still the same:
    // comparing the count misses changed texts and a new order, and watching the box's first model
    // misses a model put in its place.
    const Case cases[] = {
        {"nothing", [](QComboBox&) {}},
        {"a text changed", [](QComboBox& b) { b.setItemText(1, QStringLiteral("x")); }},
        {"an entry added", [](QComboBox& b) { b.addItem(QStringLiteral("4")); }},
        {"an entry removed", [](QComboBox& b) { b.removeItem(0); }},
        {"an entry inserted", [](QComboBox& b) { b.insertItem(0, QStringLiteral("0")); }},
        {"the same count of other texts",
         [](QComboBox& b) {
             b.clear();
             b.addItems({"7", "8", "9"});
         }},
        {"another model",
         [](QComboBox& b) {
             // The box is the model's parent and deletes it, so the model lives no longer than the
             // case.
             auto* model = new QStandardItemModel(&b);
             for (const char* text : {"a", "b", "c"})
                 model->appendRow(new QStandardItem(QString::fromLatin1(text)));
             b.setModel(model);
         }},
        {"the list sorted", [](QComboBox& b) { b.model()->sort(0, Qt::DescendingOrder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        combos::SetEntries(&box, list);
        c.change(box);
        combos::SetEntries(&box, list);
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i);
        EXPECT_EQ(entries, list);
        // Restoring the list also drops any selection the change left behind, such as the one Qt
        // makes when a cleared box is filled again.
        EXPECT_EQ(box.currentIndex(), -1);
        // And once more, the list as it was left.
        combos::SetEntries(&box, QStringList{"1", "2"});
        // After the repair the selector still has to notice a shorter list that begins with the
        // same texts.
        EXPECT_EQ(box.count(), 2);
    }
}

// The wide list runs from 0 to 95, the narrow one is the table's 0 to 15. Kind 34 at version 305
// gets the wide one with gOption25 set; at version 205 the option does not help. Kind 6 gets it
// without the option at version 206, but not at 205 and not for country 1.
TEST_F(SheetCombosTest, Mmc606TakesTheWideRangeOnNewerData)
{
    // The installed list range of 606 gives way to the test's own.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM excep_info WHERE mmc_no = 606")));
    AddException(606, 0, QStringLiteral("  0 15"));
    struct Case {
        int kind, version, country;
        bool option25;
        bool wide;
    };
    const Case cases[] = {
        {34, 305, 0, true, true},  {34, 305, 0, false, false}, {6, 206, 0, false, true},
        {6, 206, 1, false, false}, {6, 205, 0, false, false},  {34, 205, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " version " << c.version
                                        << " country " << c.country << " option25 " << c.option25);
        gSystemKind = std::uint8_t(c.kind);
        gDbVersion = std::int16_t(c.version);
        gCountryId = std::uint8_t(c.country);
        // TearDown clears this option, while kind, version and country are set afresh by the next
        // SetUp, so the last case does not leak into other tests.
        gOption25 = c.option25;
        Fill(606);
        EXPECT_EQ(GroupEntries(), c.wide ? Numbers(0, 95) : Numbers(0, 15));
    }
}

// A kind 1 sheet lists the numbers of the ports whose device type is in its LineType row. Tenant 0
// reads the first number column and tenant 1 the second. Sorting is by text, so 1000 comes before
// 201 and 40 before 7. Two ports with the same number give two entries, and blank or null numbers
// give none.
TEST_F(SheetCombosTest, StationListOfTheTenantSortedAsText)
{
    AddException(105, 1, QString());
    AddLineType(105, {10, 11});
    AddPort(1, 10, "30", "7");
    AddPort(2, 10, "1000", QVariant());
    AddPort(3, 11, "201", "40");
    AddPort(4, 12, "55", "55");  // a device type the sheet doesn't list
    AddPort(5, 10, " ", "8");    // no number in tenant 1
    AddPort(6, 11, "30", QVariant());

    Fill(105, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"1000", "201", "30", "30"}));
    EXPECT_EQ(m_sheet->cboGroup->currentText(), QStringLiteral("1000"));

    Fill(105, 1);
    EXPECT_EQ(GroupEntries(), (QStringList{"40", "7", "8"}));
}

// Guards against a station list remembered from an earlier set-up: the rows of 724 are changed by
// plain SQL between two fills, and the second fill has to show them.
TEST_F(SheetCombosTest, StationListFollowsEditsOf724MadeBefore)
{
    AddException(105, 1, QString());
    AddLineType(105, {10, 11});
    AddPort(1, 10, "30", QVariant());
    AddPort(2, 11, "201", QVariant());
    AddPort(3, 10, "44", QVariant());
    Fill(105, 0);
    // Proves that the first fill has read the old rows; without that, the second one would have
    // nothing stale to get rid of.
    ASSERT_EQ(GroupEntries(), (QStringList{"201", "30", "44"}));

    // A number changed, a port moved to a device the sheet doesn't list, one deleted, one added.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '31' WHERE port_no = 1")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET device = 12 WHERE port_no = 2")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 3")));
    AddPort(4, 11, "500", QVariant());
    // Port 1 now shows 31, port 2 drops out with device 12, port 3 is gone and port 4 brings 500.
    Fill(105, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"31", "500"}));
}

TEST_F(SheetCombosTest, StationListWithoutLineTypeIsEmpty)
{
    AddException(105, 1, QString());
    AddLineType(118, {10});  // another MMC's row is not taken
    AddPort(1, 10, "30", QVariant());
    Fill(105, 0);
    EXPECT_TRUE(GroupEntries().isEmpty());
    EXPECT_TRUE(m_sheet->cboGroup->currentText().isEmpty());
}

// On kind 21 the listed type 53 adds nothing of its own: port 2 with device 53 stays out, and the
// number of the device 39 port appears a single time.
TEST_F(SheetCombosTest, KindTwentyOneListsDeviceThirtyNineOnce)
{
    gSystemKind = 21;
    AddException(105, 1, QString());
    AddLineType(105, {39, 53});
    AddPort(1, 39, "100", QVariant());
    AddPort(2, 53, "500", QVariant());
    Fill(105, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"100"}));
}

// Table 611 decides which stations are listed. A mark of 1 lists the station; a mark of 0, a null
// mark and a port without a row, such as port 4, all leave it out.
TEST_F(SheetCombosTest, Mmc117ListsOnlyAssignedStations)
{
    // Does nothing if the customer file has the table already. AddCustomer inserts by position, so
    // port and mark have to be the table's two columns in this order.
    Customer(QStringLiteral("CREATE TABLE IF NOT EXISTS \"611\" (port_no SMALLINT, assigned TINYINT)"));
    AddException(117, 1, QString());
    AddLineType(117, {10});
    AddPort(1, 10, "21", QVariant());
    AddPort(2, 10, "22", QVariant());
    AddPort(3, 10, "23", QVariant());
    AddPort(4, 10, "24", QVariant());
    AddCustomer(QStringLiteral("611"), {1, 1});
    AddCustomer(QStringLiteral("611"), {2, 0});
    AddCustomer(QStringLiteral("611"), {3, QVariant()});
    Fill(117, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"21"}));
}

// Which row decides whether a station is listed: the first row of its number in 724 gives
// the port, the first row of that port in 611 its mark; the list is sorted as text.
TEST_F(SheetCombosTest, Mmc117TakesTheFirstRowOfANumberAndOfAPort)
{
    Customer(QStringLiteral("CREATE TABLE IF NOT EXISTS \"611\" (port_no SMALLINT, assigned TINYINT)"));
    AddException(117, 1, QString());
    AddLineType(117, {10});
    AddPort(1, 10, "300", QVariant());
    AddPort(2, 10, "21", QVariant());
    AddPort(3, 10, "4", QVariant());
    AddPort(5, 10, "21", QVariant());  // a second port with number 21: port 2 decides
    AddPort(6, 10, "55", QVariant());
    AddCustomer(QStringLiteral("611"), {1, 1});
    AddCustomer(QStringLiteral("611"), {2, 0});
    AddCustomer(QStringLiteral("611"), {5, 1});
    // The order of these inserts is part of the test: port 3 gets its 1 before its 0, and port 6
    // its 0 before its 1.
    AddCustomer(QStringLiteral("611"), {3, 1});
    AddCustomer(QStringLiteral("611"), {3, 0});  // a later row of port 3 changes nothing
    AddCustomer(QStringLiteral("611"), {6, 0});
    AddCustomer(QStringLiteral("611"), {6, 1});  // nor of port 6
    Fill(117, 0);
    // 300 is listed through port 1 and 4 through the first row of port 3. Number 21 is judged by
    // port 2, whose mark is 0, although port 5 is marked; 55 fails on the first row of port 6. As
    // text, 300 sorts before 4.
    EXPECT_EQ(GroupEntries(), (QStringList{"300", "4"}));
}

// Two LineType rows are at work. The row of 304 picks the stations in the selector, the row of 400
// the ports marked in gPortBitTable. Port 7 with device 12 is therefore marked but not offered as
// a station, while port 50 is offered but lies outside the table.
TEST_F(SheetCombosTest, BitMapSheetMarksThePortsOfTheTenant)
{
    AddException(304, 1, QStringLiteral("40"));
    AddLineType(304, {10});
    AddLineType(400, {10, 12});
    AddPort(3, 10, "203", QVariant());
    AddPort(7, 12, "207", QVariant());
    AddPort(50, 10, "250", QVariant());  // beyond the table of this sheet
    AddPort(8, 10, QVariant(), "308");

    Fill(304, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"203", "250", GetLangText(8612)}));
    // The range text 40 names the last port, and port 0 has an entry too, which makes 41.
    ASSERT_EQ(gPortBitTable.size(), 41);
    for (int port = 0; port < gPortBitTable.size(); ++port) {
        SCOPED_TRACE(port);
        EXPECT_EQ(gPortBitTable[port].listed, (port == 3 || port == 7) ? 1 : 0);
        EXPECT_EQ(gPortBitTable[port].bit, 0);
    }

    Fill(304, 1);
    EXPECT_EQ(GroupEntries(), (QStringList{"308", GetLangText(8612)}));
    // The marks are made anew for the tenant: port 3 has no number in tenant 1 and loses the mark
    // it got in the fill before.
    EXPECT_EQ(gPortBitTable[3].listed, 0);
    EXPECT_EQ(gPortBitTable[8].listed, 1);
}

// The assigned stations of 117 and the listed ports of 304 come from the copy of 724: an
// edit of 724 made before the sheet is set up again counts.
TEST_F(SheetCombosTest, AssignedStationsAndListedPortsFollowEditsOf724MadeBefore)
{
    Customer(QStringLiteral("CREATE TABLE IF NOT EXISTS \"611\" (port_no SMALLINT, assigned TINYINT)"));
    AddException(117, 1, QString());
    AddLineType(117, {10});
    AddException(304, 1, QStringLiteral("40"));
    AddLineType(304, {10});
    AddLineType(400, {10});
    AddPort(1, 10, "21", QVariant());
    AddPort(2, 10, "22", QVariant());
    AddPort(3, 10, "23", QVariant());
    AddCustomer(QStringLiteral("611"), {1, 1});
    AddCustomer(QStringLiteral("611"), {2, 0});
    AddCustomer(QStringLiteral("611"), {3, 1});
    Fill(117, 0);
    ASSERT_EQ(GroupEntries(), (QStringList{"21", "23"}));
    Fill(304, 0);
    // All three ports have to be marked at this point, so that the marks expected to vanish later
    // were really there.
    ASSERT_EQ(gPortBitTable[1].listed + gPortBitTable[2].listed + gPortBitTable[3].listed, 3);

    // A number changed, a port moved to another device, one deleted, one added (assigned).
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '31' WHERE port_no = 1")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET device = 12 WHERE port_no = 2")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 3")));
    AddPort(4, 10, "24", QVariant());
    // Port 4 needs its own row in 611, or 117 would leave it out. The rows for ports 2 and 3 stay,
    // and port 3 shows that a mark without a port in 724 lists nothing.
    AddCustomer(QStringLiteral("611"), {4, 1});
    Fill(117, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"24", "31"}));
    // Port 2 loses its mark here because the row of 400 names just type 10 in this test; in the
    // test before, type 12 was named as well.
    Fill(304, 0);
    for (int port = 0; port < gPortBitTable.size(); ++port)
        EXPECT_EQ(gPortBitTable[port].listed, (port == 1 || port == 4) ? 1 : 0) << "port " << port;
}

// Item rows of a kind 2 sheet go into the main grid, id in column 0 and name in column 1, and the
// group selector stays empty. They keep the order in which they were written, 5, 2, 9, and are not
// sorted by id. Rows 6 and 7 don't apply and leave no gap.
TEST_F(SheetCombosTest, ItemRowsOfKindTwoFillTheGrid)
{
    // The test's rows stand in place of the installed ones.
    for (const char* table : {"item_info", "excep_info"})
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 210").arg(QLatin1String(table))));
    AddException(210, 2, QString());
    AddItemInfo(210, 5, QStringLiteral("Five"));
    AddItemInfo(210, 6, QStringLiteral("Six"), {}, false);
    AddItemInfo(210, 2, QStringLiteral("Two"));
    AddItemInfo(210, 7, QStringLiteral("Seven"), {}, false);
    AddItemInfo(210, 9, QStringLiteral("Nine"));
    FlexGrid* grid = m_sheet->grdForm;
    grid->SetCols(2);
    grid->SetFixedRows(1);
    grid->SetRows(10);
    // A leftover beyond the new rows: the grid has to shrink from ten rows to the header and three
    // items.
    grid->SetTextMatrix(8, 1, QStringLiteral("old"));

    Fill(210);
    ASSERT_EQ(grid->Rows(), 4);
    const QStringList ids{"5", "2", "9"};
    const QStringList names{"Five", "Two", "Nine"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid->TextMatrix(r, 0), ids.at(r - 1));
        EXPECT_EQ(grid->TextMatrix(r, 1), names.at(r - 1));
        EXPECT_EQ(grid->CellAlignmentAt(r, 1), int(FlexGrid::AlignLeftCenter));
    }
    EXPECT_TRUE(GroupEntries().isEmpty());
}

// The item rows are set up four times with something different in between: nothing, the system
// kind, then the rows themselves. A remembered result must be used again only where neither the
// kind nor the table has changed.
TEST_F(SheetCombosTest, ItemRowsOfKindTwoFollowEditedRowsAndTheSystemKind)
{
    for (const char* table : {"item_info", "excep_info"})
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 210").arg(QLatin1String(table))));
    AddException(210, 2, QString());
    AddItemInfo(210, 5, QStringLiteral("Five"));
    // The mask is 34 zeros, a one and five zeros, forty places in all. The one stands in place 35,
    // counted from 1, so the row applies to kind 35 and not to 34.
    AddRefNamed(QStringLiteral("item_info"),
                {QStringLiteral("mmc_no"), QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("country"),
                 QStringLiteral("System"), QStringLiteral("Version")},
                {210, 8, QStringLiteral("Kind 35 only"), AllCountries(),
                 QString(34, QLatin1Char('0')) + QStringLiteral("1") + QString(5, QLatin1Char('0')), AllVersions()});
    FlexGrid* grid = m_sheet->grdForm;
    grid->SetCols(2);
    grid->SetFixedRows(1);
    // Reads the rows below the header as "id name", so that a doubled, missing or misplaced row
    // shows in one comparison.
    const auto names = [grid] {
        QStringList shown;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            shown << grid->TextMatrix(r, 0) + QLatin1Char(' ') + grid->TextMatrix(r, 1);
        return shown;
    };
    const int kind = gSystemKind;
    gSystemKind = 34;
    Fill(210);
    EXPECT_EQ(names(), QStringList({"5 Five"}));
    // The second set-up has to replace the rows and not add them again below the first ones.
    Fill(210);  // set up again, nothing changed
    EXPECT_EQ(names(), QStringList({"5 Five"}));
    gSystemKind = 35;
    Fill(210);
    EXPECT_EQ(names(), QStringList({"5 Five", "8 Kind 35 only"}));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("UPDATE item_info SET name = 'Renamed' WHERE mmc_no = 210 AND id = 5")));
    AddItemInfo(210, 1, QStringLiteral("Added"));
    // The new name has to appear although kind and sheet are the same as before. The added row
    // comes last despite its low id of 1.
    Fill(210);
    EXPECT_EQ(names(), QStringList({"5 Renamed", "8 Kind 35 only", "1 Added"}));
    gSystemKind = std::uint8_t(kind);
}

// A kind 3 sheet offers the item texts whose ids lie in the range, here 0 to 5. Ids 2 and 4 have
// no text and are left out, and 6 lies beyond the range. An entry's place is then no longer its
// id: "Three" stands at index 2.
TEST_F(SheetCombosTest, ItemTextsOfKindThreeSkipIdsWithoutText)
{
    AddException(853, 3, QStringLiteral("  0  5"));
    AddItemText(853, 0, QStringLiteral("Zero"));
    AddItemText(853, 1, QStringLiteral("One"));
    AddItemText(853, 3, QStringLiteral("Three"));
    AddItemText(853, 5, QStringLiteral("Five"));
    AddItemText(853, 6, QStringLiteral("Six"));
    Fill(853);
    EXPECT_EQ(GroupEntries(), (QStringList{"Zero", "One", "Three", "Five"}));
}

TEST_F(SheetCombosTest, WithoutListTheSelectorEndsEmpty)
{
    // Old entries with the second one chosen, so that a set-up that merely adds nothing would be
    // found out.
    SetEntries(m_sheet->cboGroup, {"old", "entries"}, 1);
    Fill(600);
    EXPECT_TRUE(GroupEntries().isEmpty());
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), -1);
    EXPECT_TRUE(m_sheet->cboGroup->currentText().isEmpty());
}

// These lists are fixed in code and vary with the system kind, data version or gWbsType. The cases
// sit on both sides of a switch: 3041 offers 400 numbers at version 132 and 300 at 133, 8351 is
// empty at 202 and has three entries at 203, and 810 offers "Rack Halt" on kinds 5 and 37 but not
// on 4 and 33.
TEST_F(SheetCombosTest, FixedEntriesByMmcKindAndVersion)
{
    struct Case {
        int mmc, kind, version, wbs;
        QStringList expected;
    };
    // Number lists of this sort end with one more entry, the language text 8612, after the last
    // number.
    auto withAll = [](QStringList list) { return list << GetLangText(8612); };
    // Two fixed entries come first, so the numbered ones begin at index 2: with a count of 8 the
    // list has ten entries.
    auto wbs = [](const QString& prefix, int count) {
        QStringList list{"WLAN", "SIP"};
        for (int i = 1; i <= count; ++i)
            list << prefix + QString::number(i);
        return list;
    };
    const QVector<Case> cases = {
        {3041, 1, 132, 0, withAll(Numbers(1, 400))},
        {3041, 1, 133, 0, withAll(Numbers(1, 300))},
        {4331, 1, 305, 0, withAll(Numbers(301, 500))},
        {3141, 1, 305, 0, withAll(Numbers(1, 300))},
        {3141, 1, 305, 0, withAll(Numbers(1, 300))},  // the list already held, set again
        {3041, 1, 132, 0, withAll(Numbers(1, 400))},
        {8351, 1, 202, 0, {}},
        {8351, 1, 203, 0, {"XEQ 3", "XEQ 2", "XEQ 1"}},
        {709, 16, 305, 0, {"PBX Access", "Special", "Emergency"}},
        {7091, 17, 305, 0, {"PBX Access", "Special"}},
        {7092, 30, 305, 0, {"PBX Access", "Special", "Emergency"}},
        {810, 4, 305, 0, {"System Halt", "Card Halt"}},
        {810, 33, 305, 0, {"System Halt", "Card Halt"}},
        {810, 5, 305, 0, {"System Halt", "Rack Halt", "Card Halt"}},
        {810, 37, 305, 0, {"System Halt", "Rack Halt", "Card Halt"}},
        {8455, 31, 305, 1, wbs(QStringLiteral("COMBO WBS "), 8)},
        {8455, 35, 305, 1, wbs(QStringLiteral("COMBO WBS "), 24)},
        {8455, 31, 305, 0, wbs(QStringLiteral("BASIC WBS "), 40)},
        {8455, 35, 305, 0, wbs(QStringLiteral("BASIC WBS "), 80)},
        {8451, 1, 305, 0, {"DUZ", "WBS 1", "WBS 2", "WBS 3", "WBS 4", "WBS 5", "WBS 6", "WBS 7", "WBS 8"}},
        {816, 1, 305, 0, {GetLangText(295), GetLangText(294)}},
        {614, 1, 305, 0, {GetLangText(9000), GetLangText(8516)}},
        {1081, 1, 305, 0, {"Station", "STN Group"}},
        {701, 1, 305, 0, {"Features", "STN Group", "TRK Group", "PORUX", "Toll Type"}},
    };
    // The cases share one sheet and the selector is not cleared between them. That is what makes
    // the repeated 3141 case and the return to 3041 meaningful: a list already held must neither
    // double nor keep a longer list's tail.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MMC " << c.mmc << " kind " << c.kind << " version "
                                        << c.version << " wbs " << c.wbs);
        gSystemKind = std::uint8_t(c.kind);
        gDbVersion = std::int16_t(c.version);
        gWbsType = std::uint8_t(c.wbs);
        Fill(c.mmc);
        EXPECT_EQ(GroupEntries(), c.expected);
        // A filled selector ends on its first entry. An empty one, as for 8351 at version 202, has
        // no selection.
        EXPECT_EQ(m_sheet->cboGroup->currentIndex(), c.expected.isEmpty() ? -1 : 0);
    }
}

// The tenant argument is the cabinet here, and the sheet's MMC decides which card is looked for:
// 324 lists the slots with card 59, 862 those with card 23. Slots are stored from 0 and shown from
// 1, so slots 2 and 5 appear as 3 and 6, in slot order and not in the order they were written.
TEST_F(SheetCombosTest, CardSlotListOfTheCabinet)
{
    AddCard(0, 5, 59);
    AddCard(0, 2, 59);
    AddCard(0, 3, 23);
    AddCard(1, 4, 23);
    m_sheet->lblIndex2->setText(QStringLiteral("7"));

    // Cabinet 1 has no card 59. The selector is emptied and disabled, while the group index and
    // its label keep the 7 they came with.
    Fill(324, 1, 7);
    EXPECT_TRUE(GroupEntries().isEmpty());
    EXPECT_FALSE(m_sheet->cboGroup->isEnabled());
    EXPECT_EQ(m_group, 7);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("7"));

    // The passed group 7 gives way to the first listed slot. The set-up writes back its stored
    // number, 2, while the selector shows 3, and it enables the selector again.
    Fill(324, 0, 7);
    EXPECT_EQ(GroupEntries(), (QStringList{"3", "6"}));
    EXPECT_TRUE(m_sheet->cboGroup->isEnabled());
    EXPECT_EQ(m_sheet->cboGroup->currentText(), QStringLiteral("3"));
    EXPECT_EQ(m_group, 2);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("2"));

    // The same cabinet that was empty for 324 has a match for 862: slot 4, shown as 5.
    Fill(862, 1, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"5"}));
    EXPECT_EQ(m_group, 4);
}

// For this sheet the set-up also loads the first occupied slot. A slot counts as occupied if it
// holds a card number other than 255 or null, so of slots 0, 3, 4 and 6 just 0 and 3 are listed,
// as 1 and 4.
TEST_F(SheetCombosTest, Mmc803ListsOccupiedSlotsAndLoadsTheFirst)
{
    gSystemKind = 34;
    ShowMmc(803);
    // The load happens inside the set-up, so a recording loader has to be in place before Fill; it
    // also gives the grid a data row so that the sheet counts as loaded.
    Record(803);
    AddCard(0, 0, 5);
    AddCard(0, 4, 255);
    AddCard(0, 6, QVariant());
    AddCard(0, 3, 12);
    AddCard(0, 8, 7);  // slot 8 of the first cabinet is no card slot on kind 34
    AddCard(1, 8, 7);

    Fill(803, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"1", "4"}));
    EXPECT_TRUE(m_sheet->cboGroup->isEnabled());
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 0);
    // One load per set-up: filling the selector and choosing its first entry must not bring about
    // a second one.
    ASSERT_EQ(m_loads.size(), 1);
    EXPECT_EQ(m_loads.back().group, 0);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));

    Fill(803, 1);
    EXPECT_EQ(GroupEntries(), (QStringList{"9"}));
    ASSERT_EQ(m_loads.size(), 2);
    // The loader gets the stored slot 8, not the 9 the selector shows. In the second cabinet slot
    // 8 does count as a card slot.
    EXPECT_EQ(m_loads.back().group, 8);
}

// The one card sits in slot 8 of the first cabinet, which kind 34 does not count, so the cabinet
// is treated as empty. The sheet still gets an entry and one load of slot 0, with both selectors
// disabled so that nothing else can be chosen.
TEST_F(SheetCombosTest, Mmc803WithoutCardsOffersOneDisabledSlot)
{
    gSystemKind = 34;
    ShowMmc(803);
    Record(803);
    AddCard(0, 8, 7);
    Fill(803, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"1"}));
    EXPECT_FALSE(m_sheet->cboGroup->isEnabled());
    EXPECT_FALSE(m_sheet->cboTenant->isEnabled());
    ASSERT_EQ(m_loads.size(), 1);
    EXPECT_EQ(m_loads.back().group, 0);
}

TEST_F(SheetCombosTest, FxGridOfMmc807)
{
    // The installed row labels give way to the test's own.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 807")));
    // Ids 40 to 47 are the labels of the eight value rows. The spaces around each text are there
    // to be trimmed.
    for (int id = 40; id <= 47; ++id) {
        AddRefNamed(QStringLiteral("mmc_text"),
                    {QStringLiteral("mmc_no"), QStringLiteral("text_id"), QStringLiteral("caption_text"),
                     QStringLiteral("country"), QStringLiteral("System"), QStringLiteral("Version")},
                    {807, id, QStringLiteral(" FX %1 ").arg(id), AllCountries(), AllSystems(),
                     AllVersions()});
    }
    Fill(807);
    EXPECT_EQ(GroupEntries(), (QStringList{"ALL", "FX"}));
    FlexGrid* toll = m_sheet->grdToll;
    // A header and eight values, one label column and one value column: the same shape that the
    // tests of the grid's editing build by hand.
    EXPECT_EQ(toll->Rows(), 9);
    EXPECT_EQ(toll->Cols(), 2);
    EXPECT_EQ(toll->FixedRows(), 1);
    EXPECT_EQ(toll->FixedCols(), 1);
    EXPECT_EQ(toll->ColWidth(0), 1800);
    EXPECT_EQ(toll->ColWidth(1), 1100);
    EXPECT_EQ(toll->TextMatrix(0, 0), GetLangText(8289));
    EXPECT_EQ(toll->TextMatrix(0, 1), GetLangText(8546));
    EXPECT_EQ(toll->ColAlignment(0), int(FlexGrid::AlignCenterCenter));
    EXPECT_EQ(toll->ColAlignment(1), int(FlexGrid::AlignCenterCenter));
    // The label's id is the row number plus 39: row 1 shows text 40 and row 8 text 47.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(toll->TextMatrix(r, 0), QStringLiteral("FX %1").arg(39 + r));
}

// The system kind decides which of the two port map steps runs: kind 31 takes the single cabinet
// one, kind 1 the other. The counters show that one fill runs one of them and leaves the other
// alone.
TEST_F(SheetCombosTest, CardGridOfMmc999)
{
    int single = 0;
    int multi = 0;
    // These steps refer to local counters of this test. TearDown puts the saved steps back, so
    // none of them is called once the counters are gone.
    gSheetSetupSteps.loadCardPortMapsSingleCabinet = [&] { ++single; };
    gSheetSetupSteps.loadCardPortMapsMultiCabinet = [&] { ++multi; };

    gSystemKind = 31;
    Fill(999, 0, 0);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(multi, 0);

    gSystemKind = 1;
    Fill(999, 0, 2);
    EXPECT_EQ(multi, 1);
    EXPECT_EQ(GroupEntries(), (QStringList{"1", "2", "3"}));
    FlexGrid* toll = m_sheet->grdToll;
    EXPECT_EQ(toll->Rows(), 33);
    EXPECT_EQ(toll->Cols(), 3);
    EXPECT_EQ(toll->FixedRows(), 1);
    EXPECT_EQ(toll->FixedCols(), 2);
    // A width of 0 hides the first column; the user sees the port in column 1 and its device in
    // column 2.
    EXPECT_EQ(toll->ColWidth(0), 0);
    EXPECT_EQ(toll->ColWidth(1), 1100);
    EXPECT_EQ(toll->ColWidth(2), 2200);
    EXPECT_EQ(toll->TextMatrix(0, 1), GetLangText(8382));
    EXPECT_EQ(toll->TextMatrix(0, 2), GetLangText(8180));
    // 32 port rows below the header, numbered on from 400: row r shows 399 + r, up to 431 in row
    // 32.
    EXPECT_EQ(toll->TextMatrix(1, 1), QStringLiteral("400"));
    EXPECT_EQ(toll->TextMatrix(32, 1), QStringLiteral("431"));
    EXPECT_TRUE(toll->Visible());
}

// An empty table 701 is filled with four classes, 0 to 3, and one row in each for every item that
// applies. Three items apply here, which makes 12 rows, all for tenant 0.
TEST_F(SheetCombosTest, EmptyClassOfServiceTableGetsItsDefaultsOnce)
{
    Customer(QStringLiteral("CREATE TABLE IF NOT EXISTS \"701\" (tenant_no TINYINT, cos_no TINYINT, "
                            "feat_no TINYINT, setting TINYINT)"));
    // A new file holds the factory classes already; the fill is for a table without rows.
    Customer(QStringLiteral("DELETE FROM \"701\""));
    AddItemInfo(701, 10, QStringLiteral("Feature 10"));
    AddItemInfo(701, 240, QStringLiteral("Special"));
    // Were this item taken as well, there would be 16 rows and not 12.
    AddItemInfo(701, 12, QStringLiteral("Not here"), {}, false);
    AddItemInfo(701, 11, QStringLiteral("Feature 11"));
    gSystemKind = 18;

    Fill(701);
    Recordset rows = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"701\""));
    ASSERT_EQ(rows.RecordCount(), 12);
    int row = 0;
    // Rows run class by class, with the items in the order of item_info. Row 10 is class 10 / 3 =
    // 3 and item 10 % 3 = 1, which is feature 240. That feature is set to 7 in class 3 and to 0 in
    // the others; the remaining features are set to 1.
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext(), ++row) {
        const int cls = row / 3;
        const int feature = QVector<int>{10, 240, 11}.at(row % 3);
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.Int(0), 0);
        EXPECT_EQ(rows.Int(1), cls);
        EXPECT_EQ(rows.Int(2), feature);
        EXPECT_EQ(rows.Int(3), feature == 240 ? (cls == 3 ? 7 : 0) : 1);
    }

    // The table has rows now, so a second set-up must add nothing, or it would write defaults on
    // top of the customer's own settings.
    Fill(701);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"701\"")).toInt(), 12);
}

// The access rows are sorted by their number, so 100 comes before 801 although it was added last.
// Rows whose number is blank or null are dropped. The two marks are shown as item texts, 0 as "No"
// and 1 as "Yes", and a null mark reads as 0.
TEST_F(SheetCombosTest, AccessListRowsOfMmc802)
{
    // The test's own list and item texts in place of a new file's list and the installed texts.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"802\"")));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 802").arg(gItemTable)));
    AddItemText(802, 0, QStringLiteral("No"));
    AddItemText(802, 1, QStringLiteral("Yes"));
    AddCustomer(QStringLiteral("802"), {"801", 1, 0});
    AddCustomer(QStringLiteral("802"), {"  ", 1, 1});
    AddCustomer(QStringLiteral("802"), {QVariant(), 1, 1});
    AddCustomer(QStringLiteral("802"), {"100", QVariant(), 1});
    FlexGrid* grid = m_sheet->grdForm;
    grid->SetCols(3);
    grid->SetFixedRows(1);
    // More rows than the list needs, so the grid has to shrink to the header and two entries.
    grid->SetRows(6);

    Fill(802);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("100"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("No"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Yes"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("801"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("Yes"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("No"));
}

// An alarm row shows its id plus 1 in column 0, the trimmed name in column 3 and the trimmed
// country default in column 4: id 0 becomes 1 and " 3 " becomes 3. The row with id 2 doesn't
// apply, yet the numbering still follows the ids, so the second row shows 5 and not 2.
TEST_F(SheetCombosTest, AlarmRowsOfMmc852)
{
    AddItemInfo(852, 0, QStringLiteral(" A1 "), QStringLiteral(" 3 "));
    AddItemInfo(852, 2, QStringLiteral("A2"), QStringLiteral("0"), false);
    AddItemInfo(852, 4, QStringLiteral("B7"), QStringLiteral("x"));
    FlexGrid* grid = m_sheet->grdForm;
    grid->SetCols(5);
    grid->SetFixedRows(1);
    grid->SetRows(1);

    Fill(852);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("A1"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("B7"));
}

// Steps that belong to certain ranges are function members of gSheetSetupSteps and may be empty.
// The set-up has to check for that, since calling an empty std::function throws; the first two
// fills run without any step.
TEST_F(SheetCombosTest, RangeStepsRunWhereInstalled)
{
    // Without its steps a key or numbering-plan sheet is set up with what the table gives.
    Fill(723);
    Fill(724);
    EXPECT_TRUE(GroupEntries().isEmpty());

    QStringList keyStations;
    std::int16_t keyTenant = -1;
    // Gets the tenant and the finished station list, sorted and limited to that tenant, so the
    // step need not read 724 itself.
    gSheetSetupSteps.stationKeySets = [&](std::int16_t tenant, const QStringList& stations) {
        keyTenant = tenant;
        keyStations = stations;
    };
    gSheetSetupSteps.keySetTypes = [](frmChild& sheet) { sheet.cboGroup->addItem(QStringLiteral("Type A")); };
    gSheetSetupSteps.numberingPlan = [](frmChild& sheet) { sheet.cboGroup->addItem(QStringLiteral("CABINET-1")); };

    AddException(722, 1, QString());
    AddLineType(722, {10});
    AddPort(1, 10, QVariant(), "22");
    AddPort(2, 10, QVariant(), "21");
    Fill(722, 1);
    // Tenant 1 is passed on as it is, and its stations come from the second number column, sorted
    // to 21 and 22 although 22 was added first.
    EXPECT_EQ(keyTenant, 1);
    EXPECT_EQ(keyStations, (QStringList{"21", "22"}));
    EXPECT_EQ(GroupEntries(), keyStations);

    // The step just adds an entry. The stations of 722 must be gone by then, and the selector has
    // to end on what the step added.
    Fill(723);
    EXPECT_EQ(m_sheet->cboGroup->currentText(), QStringLiteral("Type A"));
    Fill(724);
    EXPECT_EQ(m_sheet->cboGroup->currentText(), QStringLiteral("CABINET-1"));
}

}  // namespace
}  // namespace tlm::test

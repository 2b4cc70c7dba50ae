// The tenant and group selectors of a sheet: the save question for the slice being left,
// the indexes given to the loader, the per-MMC variants and the typed station number.

#include "SelectorFixture.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

#include <QAction>

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

// Picks entries in the tenant and group selectors and checks which slice is saved and which is
// loaded. Prepare shows an MMC with recorded loaders and savers, and each recorded call holds the
// MMC, the tenant index and the group index. lblIndex1 and lblIndex2 hold the indexes of the slice
// on show, while the selectors already hold the user's new pick. A save therefore uses the labels'
// old values, a load the new ones, and a refused change sets the selectors back.
class SheetSelectorsTest : public SelectorFixture {
protected:
    // A layout row for a sheet that is redrawn: one fixed row, four columns.
    void AddSheetDraw(int mmc)
    {
        // The values match the column names by position. The row is needed where a pick switches
        // to another sheet number, as with 1082, 7092, 8450 and 8451, and it applies to all
        // countries, systems and versions.
        AddRefNamed(QStringLiteral("sheet_draw"),
                    {QStringLiteral("mmc_no"), QStringLiteral("combo_flags"),
                     QStringLiteral("fixed_cols"), QStringLiteral("fixed_rows"),
                     QStringLiteral("cols"), QStringLiteral("rows"), QStringLiteral("country"),
                     QStringLiteral("System"), QStringLiteral("Version")},
                    {mmc, QStringLiteral("11"), 0, 1, 4, 2, AllCountries(), AllSystems(),
                     AllVersions()});
    }

    // A sheet of the MMC showing tenant `tenant` of "1", "2" and entry `group` of `groups`.
    void Prepare(int mmc, const QStringList& groups, int group, int tenant = 0)
    {
        ShowMmc(mmc);
        Record(static_cast<std::int16_t>(mmc));
        // The entries are filled in before the labels, so the labels end up with the starting
        // slice whatever the selectors did meanwhile.
        SetEntries(m_sheet->cboTenant, {"1", "2"}, tenant);
        m_sheet->lblIndex1->setText(QString::number(tenant));
        SetEntries(m_sheet->cboGroup, groups, group);
        // A group of -1 means that no entry is chosen yet. The label still needs a usable index
        // and gets 0.
        m_sheet->lblIndex2->setText(QString::number(qMax(group, 0)));
    }

    // Counts over the whole test, so a test with several passes compares the number before and
    // after a pick.
    int SaveQuestions() const
    {
        int count = 0;
        for (const MessageBoxRequest& box : Boxes())
            count += box.text == Lang(2010) && box.title == Lang(2011) ? 1 : 0;
        return count;
    }
};

TEST_F(SheetSelectorsTest, GroupPickOffersToSaveTheSliceBeingLeft)
{
    struct Case {
        bool modified;
        QMessageBox::StandardButton answer;
        int questions;
        QVector<SheetCall> saves;
    };
    // Prepared with tenant 1 and group 0, a Yes must save {201, 1, 0}, the slice being left,
    // although the selector already stands on group 2. The load {201, 1, 2} follows in all three
    // cases.
    const Case cases[] = {
        {true, QMessageBox::Yes, 1, {{201, 1, 0}}},
        {true, QMessageBox::No, 1, {}},
        {false, QMessageBox::Yes, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " answer " << int(c.answer));
        m_loads.clear();
        m_saves.clear();
        Prepare(201, {"A", "B", "C"}, 0, 1);
        gSheetModified = c.modified;
        // Set beforehand so that the save has a flag to clear.
        gSheetSent = true;
        const int before = SaveQuestions();
        AnswerBoxes({c.answer});
        PickGroup(2);
        EXPECT_EQ(SaveQuestions() - before, c.questions);
        EXPECT_EQ(m_saves, c.saves);
        EXPECT_EQ(m_loads, (QVector<SheetCall>{{201, 1, 2}}));
        EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("2"));
        EXPECT_FALSE(gSheetModified);
        if (!c.saves.isEmpty())
            EXPECT_FALSE(gSheetSent);  // saved to the file only, not sent
        // The unmodified case asks nothing, so its answer is withdrawn here rather than left for a
        // later box.
        AnswerBoxes({});
    }
}

TEST_F(SheetSelectorsTest, FailedSaveKeepsTheSliceShown)
{
    Prepare(201, {"A", "B", "C"}, 1);
    m_saveResult = false;
    gSheetModified = true;
    AnswerBoxes({QMessageBox::Yes});
    PickGroup(2);
    EXPECT_EQ(m_saves.size(), 1);
    // A load would overwrite the changes that could not be saved, so none may happen, and the
    // selector goes back to the entry its label names.
    EXPECT_TRUE(m_loads.isEmpty());
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 1);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("1"));

    AnswerBoxes({QMessageBox::Yes});
    PickTenant(1);
    // Counted over both picks: the flag was still set, so the tenant change tried to save again
    // and was held back in the same way.
    EXPECT_EQ(m_saves.size(), 2);
    EXPECT_TRUE(m_loads.isEmpty());
    EXPECT_EQ(m_sheet->cboTenant->currentIndex(), 0);
    EXPECT_EQ(m_sheet->lblIndex1->text(), QStringLiteral("0"));
}

TEST_F(SheetSelectorsTest, PicksDuringSetUpLoadOnlyMmc803)
{
    Prepare(201, {"A", "B"}, 0);
    // While a sheet is being set up, its selectors are filled by the program. Such changes must
    // neither load nor move the labels.
    m_sheet->mSettingUp = true;
    PickGroup(1);
    PickTenant(1);
    EXPECT_TRUE(m_loads.isEmpty());
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));
    EXPECT_EQ(m_sheet->lblIndex1->text(), QStringLiteral("0"));

    Prepare(803, {"2", "5"}, 0);
    m_sheet->mSettingUp = true;
    PickGroup(1);
    m_sheet->mSettingUp = false;
    // 803 loads even during set-up. Entry "5" is a slot number counted from one, so the loader
    // gets 4.
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{803, 0, 4}}));
}

TEST_F(SheetSelectorsTest, GroupIndexBySlotNumberAndItemCode)
{
    AddItemText(853, 10, QStringLiteral("Ten"));
    AddItemText(853, 20, QStringLiteral("Twenty"));
    struct Case {
        int mmc;
        QStringList entries;
        int group;
    };
    // What the loader gets depends on the MMC. Under 324 and 862 the entry is a number counted
    // from one, so "6" gives 5 and "9" gives 8. Under 853 it is the item's code, so "Twenty" gives
    // 20. Under 201 it is the position, so the same "6" gives 1.
    const Case cases[] = {
        {324, {"3", "6"}, 5},
        {862, {"1", "9"}, 8},
        {853, {"Ten", "Twenty"}, 20},
        {201, {"3", "6"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        m_loads.clear();
        Prepare(c.mmc, c.entries, 0);
        PickGroup(1);
        EXPECT_EQ(m_loads, (QVector<SheetCall>{{std::int16_t(c.mmc), 0, std::int16_t(c.group)}}));
        EXPECT_EQ(m_sheet->lblIndex2->text(), QString::number(c.group));
    }
}

TEST_F(SheetSelectorsTest, ValuesChosenInTheSelectorOnlyMarkTheSheet)
{
    // In these sheets the selector holds a value of the sheet and does not choose a slice. A pick
    // is therefore an edit: it sets the modified flag, loads nothing and leaves the index label
    // alone.
    for (int mmc : {512, 816, 849}) {
        SCOPED_TRACE(mmc);
        Prepare(mmc, {"A", "B"}, 0);
        gSheetModified = false;
        PickGroup(1);
        EXPECT_TRUE(gSheetModified);
        EXPECT_TRUE(m_loads.isEmpty());
        EXPECT_EQ(SaveQuestions(), 0);
        EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));
    }
}

TEST_F(SheetSelectorsTest, Mmc606CountStaysWithinTheSystemBudget)
{
    gSystemKind = 30;
    Prepare(606, Numbers(0, 20), 3);
    FlexGrid* grid = m_sheet->grdForm;
    grid->SetCols(4);
    grid->SetFixedRows(1);
    grid->SetRows(3);
    // With 100 and 40 in the last column, 10 is the highest count accepted. The two picks below
    // try both sides of that limit, 11 and then 10.
    grid->SetTextMatrix(1, 3, QStringLiteral("100"));
    grid->SetTextMatrix(2, 3, QStringLiteral("40"));
    // The cell last edited keeps its new text when a count is refused.
    grid->Select(1, 1);
    grid->SetTextMatrix(1, 1, QStringLiteral("edited"));
    gOldCellValue = QStringLiteral("before");

    PickGroup(11);
    // Going back to entry 3 checks that count again, and this must not bring up a second box.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().front().icon, QMessageBox::Critical);
    // The blanks matter: a plain "0" would also be found inside "10".
    EXPECT_TRUE(Boxes().front().text.contains(QStringLiteral(" 0 ")));
    EXPECT_TRUE(Boxes().front().text.contains(QStringLiteral(" 10")));
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 3);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("3"));
    EXPECT_TRUE(gSheetModified);  // the previous count, checked again, stands
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("edited"));
    EXPECT_EQ(gOldCellValue, QStringLiteral("before"));

    // Cleared so that the accepted count has to set the flag by itself.
    gSheetModified = false;
    PickGroup(10);
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("10"));
    EXPECT_TRUE(m_loads.isEmpty());
}

TEST_F(SheetSelectorsTest, Mmc1081ShowsTheOverviewWithoutAskingToSave)
{
    // Entry 1 of 1081 draws a different sheet, 1082, which needs its own layout row and its own
    // recorded loader.
    AddSheetDraw(1082);
    Prepare(1081, {"Station", "STN Group"}, 0);
    Record(1082);
    gSheetModified = true;
    PickGroup(1);
    EXPECT_EQ(SaveQuestions(), 0);
    EXPECT_TRUE(m_saves.isEmpty());
    // The overview is loaded as 1082 with group 1, but the label stays at 0 because the slice of
    // 1081 has not changed.
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{1082, 0, 1}}));
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));
}

TEST_F(SheetSelectorsTest, Mmc709SwitchesItsSubTableAfterTheFullSave)
{
    AddSheetDraw(7092);
    Prepare(709, {"PBX Access", "Special", "Emergency"}, 0);
    Record(7092);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::Yes});
    PickGroup(2);
    EXPECT_EQ(SaveQuestions(), 1);
    // The save runs under 709, before the sheet takes its new number. Saving after the switch
    // would write the old rows as those of 7092.
    EXPECT_EQ(m_saves, (QVector<SheetCall>{{709, 0, 0}}));
    EXPECT_EQ(m_sheet->txtMmc->text(), QStringLiteral("7092"));
    // The sub-table is already named by the number 7092, so the loader gets group 0, while the
    // label keeps the entry's position 2.
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{7092, 0, 0}}));
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 2);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("2"));
    EXPECT_FALSE(gSheetModified);
}

TEST_F(SheetSelectorsTest, Mmc709FailedRequestKeepsTheSubTableShown)
{
    Prepare(709, {"PBX Access", "Special", "Emergency"}, 0);
    gOnLine = true;
    // Filled in so that the test can see the failed request clear it.
    gCurItemIndex = QStringLiteral("4");
    PickGroup(1);  // the link of this build answers every request with a failure
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().back().text, Lang(2309));
    EXPECT_EQ(Boxes().back().title, Lang(2308));
    EXPECT_EQ(Boxes().back().icon, QMessageBox::Critical);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    // The request comes before the switch, so after a failure the number, label and selector still
    // describe the sub-table on show.
    EXPECT_EQ(m_sheet->txtMmc->text(), QStringLiteral("709"));
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 0);
    EXPECT_TRUE(m_loads.isEmpty());
}

TEST_F(SheetSelectorsTest, Mmc845SwitchesBetweenItsTwoTables)
{
    AddSheetDraw(8450);
    AddSheetDraw(8451);
    QStringList entries{"DUZ"};
    // Entry 0 belongs to table 8450 and the eight entries after it to 8451, where the group index
    // tells them apart.
    for (int i = 1; i <= 8; ++i)
        entries << QStringLiteral("WBS %1").arg(i);
    Prepare(845, entries, 0);
    Record(8450);
    Record(8451);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::Yes});
    PickGroup(3);
    EXPECT_EQ(m_saves, (QVector<SheetCall>{{8450, 0, 0}}));  // the base station's table
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{8451, 0, 3}}));
    EXPECT_EQ(m_sheet->txtMmc->text(), QStringLiteral("845"));
    // txtMmc stays 845 for both tables, so txtTemp is what tells which of the two is on show. The
    // save above went to 8450 for that reason.
    EXPECT_EQ(m_sheet->txtTemp->text(), QStringLiteral("8451"));
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 3);
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("3"));
    EXPECT_FALSE(gSheetModified);

    PickGroup(0);
    EXPECT_EQ(m_loads.back(), (SheetCall{8450, 0, 0}));
    EXPECT_EQ(m_sheet->txtTemp->text(), QStringLiteral("8450"));
}

TEST_F(SheetSelectorsTest, Mmc999CabinetIsShownFromTheStoredMaps)
{
    int reads = 0;
    // The step is replaced by a counter, which shows that the maps are read once for the pick.
    gSheetSetupSteps.loadCardPortMapsMultiCabinet = [&] { ++reads; };
    Prepare(999, {"1", "2", "3"}, 0);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::No});
    PickGroup(1);
    EXPECT_EQ(reads, 1);
    // After No the cabinet being left is not saved, yet the new one is still loaded.
    EXPECT_TRUE(m_saves.isEmpty());
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{999, 0, 1}}));
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 1);
    EXPECT_EQ(m_sheet->grdToll->TextMatrix(1, 1), QStringLiteral("200"));
}

TEST_F(SheetSelectorsTest, TypedStationNumberSelectsItsEntry)
{
    Prepare(722, {"1000", "201", "30"}, 0);
    m_sheet->cboGroup->setEditable(true);

    // The blank at the end is dropped before the comparison, so "201 " finds the second entry.
    m_sheet->cboGroup->setEditText(QStringLiteral("201 "));
    int key = 13;
    m_sheet->cboGroup_KeyDown(key, 0);
    EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 1);
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{722, 0, 1}}));
    EXPECT_TRUE(Boxes().isEmpty());

    // The comparison is by text: "0201" is not "201" although the numbers are equal, and a blank
    // inside "3 0" is not removed to make "30".
    for (const QString& typed : {QStringLiteral("0201"), QStringLiteral("3 0")}) {
        SCOPED_TRACE(qPrintable(typed));
        m_sheet->cboGroup->setEditText(typed);
        key = 13;
        m_sheet->cboGroup_KeyDown(key, 0);
        EXPECT_TRUE(BoxShown(2012));
        EXPECT_EQ(Boxes().back().title, Lang(2013));
        EXPECT_EQ(m_loads.size(), 1);
    }

    // Other keys, and other sheets, are left to the selector.
    m_sheet->cboGroup->setEditText(QStringLiteral("30"));
    key = 9;
    m_sheet->cboGroup_KeyDown(key, 0);
    // An unchanged key code means the handler did not use the key.
    EXPECT_EQ(key, 9);
    ShowMmc(201);
    key = 13;
    m_sheet->cboGroup_KeyDown(key, 0);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(m_loads.size(), 1);
}

TEST_F(SheetSelectorsTest, TenantChangeSavesTheOldTenantThenLoadsTheNew)
{
    Prepare(201, {"A", "B"}, 1, 0);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::Yes});
    PickTenant(1);
    EXPECT_EQ(SaveQuestions(), 1);
    // The old tenant 0 is saved and the new tenant 1 loaded, both with group 1: a tenant change
    // keeps the group where the list stays the same.
    EXPECT_EQ(m_saves, (QVector<SheetCall>{{201, 0, 1}}));
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{201, 1, 1}}));
    EXPECT_EQ(m_sheet->lblIndex1->text(), QStringLiteral("1"));
    EXPECT_FALSE(gSheetModified);
    EXPECT_FALSE(gSheetSent);
}

TEST_F(SheetSelectorsTest, TenantChangeRebuildsTheStationList)
{
    AddException(105, 1, QString());
    AddLineType(105, {10});
    // Each port has one number per tenant. Port 1 comes second for tenant 2, because the list is
    // sorted by station number (31, 32) and not by port.
    AddPort(1, 10, "21", "32");
    AddPort(2, 10, "22", "31");
    Prepare(105, {}, -1);
    Fill(105, 0);
    EXPECT_EQ(GroupEntries(), (QStringList{"21", "22"}));
    PickTenant(1);
    EXPECT_EQ(GroupEntries(), (QStringList{"31", "32"}));
    EXPECT_EQ(m_loads, (QVector<SheetCall>{{105, 1, 0}}));
}

TEST_F(SheetSelectorsTest, TenantChangeListsTheMarkedStationsOfTheNewTenant)
{
    // The one-station sheets and the table that marks their stations.
    const struct {
        int mmc;
        const char* marks;
    } cases[] = {{117, "611"}, {118, "612"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmc);
        m_loads.clear();
        // Both passes use the same port numbers, so the rows of the first are removed before the
        // second adds its own.
        Customer(QStringLiteral("DELETE FROM \"724\""));
        Customer(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(c.marks)));
        AddException(c.mmc, 1, QString());
        AddLineType(c.mmc, {10});
        AddPort(1, 10, "21", "31");
        // Port 2 has no number for tenant 2 and port 3 is not marked below. Tenant 1 therefore
        // lists 21, 22 and 24, and tenant 2 only 31 and 34.
        AddPort(2, 10, "22", QVariant());
        AddPort(3, 10, "23", "33");
        AddPort(4, 10, "24", "34");
        for (const auto& [port, assigned] : {std::pair{1, 1}, {2, 1}, {3, 0}, {4, 1}})
            AddCustomer(QLatin1String(c.marks), {port, assigned});
        Prepare(c.mmc, {}, -1);
        Fill(c.mmc, 0);
        ASSERT_EQ(GroupEntries(), (QStringList{"21", "22", "24"}));
        // The last station of tenant 1 is shown; tenant 2 lists two stations only.
        PickGroup(2);
        m_loads.clear();
        PickTenant(1);
        EXPECT_EQ(GroupEntries(), (QStringList{"31", "34"}));
        // Index 2 was on show, but the new list ends at index 1, so the selection, the label and
        // the load all start again at 0.
        EXPECT_EQ(m_sheet->cboGroup->currentIndex(), 0);
        EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("0"));
        EXPECT_EQ(m_loads, (QVector<SheetCall>{{static_cast<std::int16_t>(c.mmc), 1, 0}}));
    }
}

TEST_F(SheetSelectorsTest, TenantChangeOfSlotSheetsListsTheCabinetsSlots)
{
    gSystemKind = 34;
    // The arguments are cabinet, slot and card, and the tenant selector chooses the cabinet here.
    // Slots are stored from zero and listed from one, so slots 2 and 3 of cabinet 1 appear as "3"
    // and "4", and picking "3" loads index 2.
    AddCard(1, 2, 40);
    AddCard(1, 3, 59);
    AddCard(0, 8, 40);

    Prepare(803, {"1"}, 0);
    PickTenant(1);
    EXPECT_EQ(GroupEntries(), (QStringList{"3", "4"}));
    EXPECT_TRUE(m_sheet->cboGroup->isEnabled());
    EXPECT_EQ(m_loads.back(), (SheetCall{803, 1, 2}));
    EXPECT_EQ(m_sheet->lblIndex2->text(), QStringLiteral("2"));

    PickTenant(0);  // only slot 8, which isn't offered on this system
    // With no slot to offer, 803 shows a single disabled "1" and loads index 0.
    EXPECT_EQ(GroupEntries(), (QStringList{"1"}));
    EXPECT_FALSE(m_sheet->cboGroup->isEnabled());
    EXPECT_EQ(m_loads.back(), (SheetCall{803, 0, 0}));

    m_loads.clear();
    Prepare(324, {"7"}, 0);
    // Prepare put the entry's position 0 in the label, but for 324 the label holds the slot index,
    // which is 6 for entry "7".
    m_sheet->lblIndex2->setText(QStringLiteral("6"));
    PickTenant(1);
    // 324 lists only slots with card 59, so of cabinet 1 only slot 3 remains, shown as "4".
    EXPECT_EQ(GroupEntries(), (QStringList{"4"}));
    EXPECT_EQ(m_loads.back(), (SheetCall{324, 1, 3}));
    PickTenant(0);  // no card 59 there: the slot of the slice left stays
    EXPECT_TRUE(GroupEntries().isEmpty());
    EXPECT_FALSE(m_sheet->cboGroup->isEnabled());
    // Unlike 803, this sheet does not fall back to 0 when its list is empty: index 3 from the
    // previous load is used again.
    EXPECT_EQ(m_loads.back(), (SheetCall{324, 0, 3}));
}

}  // namespace
}  // namespace tlm::test

// The item lists (MakeTreeItemList), the MMC tree (BuildMmcTree, RefreshMmcTree) and the
// tree's click, double-click and Enter.

#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace tlm::test {
namespace {

// Checks how the MMC item list is built for the SUPER and ADMIN modes, how the tree groups it, and
// what clicks, typed keys and double-clicks on the tree do. MakeTreeItemList turns database rows
// into items, gTreeItems holds them, RefreshMmcTree makes nodes of them, and gCurItemIndex names
// the one to open. Globals for version, system kind, user mode, on-line state and grouping steer
// each step. They have to be set before the list or the tree is built, and a change shows only
// after a rebuild. Tests that draw the tree create the window first and set gMenuDisplay
// themselves.
class MmcTree : public AppFixture {
protected:
    // The starting point is SUPER mode, off-line, at version 305. That is above the change at 300
    // which swaps 845 for 8455, so tests of the older list lower gDbVersion themselves.
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gUserMode = SUPER;
        gOnLine = false;
    }

    // A customer file whose table 802 holds these (mmc_no, tenant1) rows.
    void MakeAccessList(const std::vector<std::pair<QString, int>>& rows)
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so the test
        // would go on with an incomplete table.
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/admin.tlm")));
        ASSERT_TRUE(gCustomerDb.CreateTable(
            QStringLiteral("802"), {{QStringLiteral("mmc_no"), ColumnDef::Type::Text, 10},
                                    {QStringLiteral("tenant1"), ColumnDef::Type::Byte},
                                    {QStringLiteral("tenant2"), ColumnDef::Type::Byte}}));
        for (const auto& [mmc, tenant1] : rows) {
            ASSERT_TRUE(gCustomerDb.Execute(
                QStringLiteral("INSERT INTO \"802\" (mmc_no, tenant1, tenant2) VALUES (?, ?, 0)"),
                {mmc, tenant1}));
        }
    }

    // Builds a list for one mask bit: 1 is the tree, while 2, 4 and 8 are the print and transfer
    // lists. EXPECT is used because an ASSERT can't return from a function that has a result.
    // After a failure the caller still gets whatever the list holds.
    static QVector<TreeItem> List(std::uint8_t mask)
    {
        QVector<TreeItem> list;
        QString error;
        EXPECT_TRUE(MakeTreeItemList(mask, list, &error)) << qPrintable(error);
        return list;
    }

    static std::vector<int> Numbers(const QVector<TreeItem>& list)
    {
        std::vector<int> numbers;
        for (const TreeItem& item : list)
            numbers.push_back(item.mmc_no);
        return numbers;
    }

    static bool Holds(const QVector<TreeItem>& list, int mmc)
    {
        return std::any_of(list.begin(), list.end(), [mmc](const TreeItem& i) { return i.mmc_no == mmc; });
    }

    static TreeItem Item(int index, int mmc, int group, const QString& text)
    {
        TreeItem item;
        // The index passes through a byte here, so this helper suits hand-made lists with indexes
        // up to 255; 256 would become 0.
        item.index = static_cast<std::uint8_t>(index);
        item.mmc_no = static_cast<std::int16_t>(mmc);
        item.mmc_group = static_cast<std::uint8_t>(group);
        item.text = text;
        return item;
    }

    // Top-level nodes as (key, children's keys).
    static std::vector<std::pair<QString, QStringList>> Nodes()
    {
        std::vector<std::pair<QString, QStringList>> nodes;
        QTreeWidget* tree = mdiOmbri::Instance()->TreeView();
        // Reads two levels, groups and their items, in display order. Comparing the result
        // therefore checks the order of the groups as well as their contents.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* parent = tree->topLevelItem(i);
            QStringList children;
            for (int c = 0; c < parent->childCount(); ++c)
                children << TreeNodeKey(parent->child(c));
            nodes.emplace_back(TreeNodeKey(parent), children);
        }
        return nodes;
    }

    // Walks the whole tree, closed groups included, and gives the first node with the key, or null
    // when there is none.
    static QTreeWidgetItem* FindNode(const QString& key)
    {
        QTreeWidget* tree = mdiOmbri::Instance()->TreeView();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (TreeNodeKey(*it) == key)
                return *it;
        }
        return nullptr;
    }
};

TEST_F(MmcTree, SuperListFollowsNameOrderApplicabilityAndMask)
{
    const QVector<TreeItem> tree = List(1);
    ASSERT_GT(tree.size(), 200);
    for (int i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(tree[i].text.toStdString());
        EXPECT_EQ(tree[i].index, i);
        EXPECT_EQ(tree[i].selected, 255);
        EXPECT_FALSE(tree[i].text.isEmpty());
        if (i > 0)  // text order of the names, not the order of the numbers
            EXPECT_LE(tree[i - 1].text.compare(tree[i].text, Qt::CaseInsensitive), 0);
    }
    const std::vector<int> numbers = Numbers(tree);
    // Gives the position of an MMC in the list, or the list's size if it isn't there.
    const auto at = [&](int mmc) { return std::find(numbers.begin(), numbers.end(), mmc) - numbers.begin(); };
    // As text "1081" comes before "109", because the third character 8 is less than 9. By value
    // 109 would come first.
    EXPECT_LT(at(1081), at(109));

    // Rows that don't apply to the open data, or lack the mask, give no item.
    EXPECT_TRUE(Holds(tree, 8455));
    EXPECT_FALSE(Holds(tree, 845));
    EXPECT_FALSE(Holds(tree, 7091));   // a sub-table listed only for print and transfer
    // Only the mask differs from the check above, so the row itself applies to the open data and
    // its mask alone keeps it out of the tree.
    EXPECT_TRUE(Holds(List(4), 7091));
    // The read-only overview has no message id: in no transfer list.
    EXPECT_FALSE(Holds(List(4), 108));
    EXPECT_FALSE(Holds(List(8), 108));

    // Versions before 300 hold 845 in place of 8455. The list is built anew, as the one made above
    // doesn't follow the global.
    gDbVersion = 299;
    const QVector<TreeItem> older = List(1);
    EXPECT_TRUE(Holds(older, 845));
    EXPECT_FALSE(Holds(older, 8455));
    EXPECT_FALSE(Holds(older, 862));

    gSystemKind = 5;  // a kind no row is made for
    EXPECT_TRUE(List(1).isEmpty());
}

TEST_F(MmcTree, AdminWithoutAccessRowsOffersTheFiveFixedItems)
{
    gUserMode = ADMIN;
    // The only row has 0 for tenant 1 and so grants nothing, which leaves just the fixed items.
    MakeAccessList({{QStringLiteral("102"), 0}});
    struct Case {
        int version;
        int thirdMmc;
    };
    // 299 and 300 are the two sides of the version limit; only the third fixed item changes
    // between them.
    for (const Case c : {Case{299, 845}, Case{300, 8455}}) {
        SCOPED_TRACE(c.version);
        gDbVersion = static_cast<std::int16_t>(c.version);
        const QVector<TreeItem> list = List(1);
        ASSERT_EQ(list.size(), 5);
        EXPECT_EQ(Numbers(list), (std::vector<int>{8301, 8311, c.thirdMmc, 8480, 849}));
        // These arrays run parallel to the list, one entry for each fixed item. The third entry is
        // the same for 845 and 8455, so both versions share them.
        const int msgIds[] = {203, 192, 155, 158, 159};
        const int groups[] = {3, 3, 3, 3, 6};
        const int strings[] = {4182, 4570, 4219, 4222, 4223};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list[i].index, i);
            EXPECT_EQ(list[i].msg_id, msgIds[i]);
            EXPECT_EQ(list[i].mmc_group, groups[i]);
            EXPECT_EQ(list[i].string_id, strings[i]);
            EXPECT_EQ(list[i].text, Lang(strings[i]));
            // The fixed items carry the mark 1. Items granted by table 802 carry 0, as the next
            // test checks.
            EXPECT_EQ(list[i].marked, 1);
            EXPECT_EQ(list[i].selected, 255);
        }
    }
}

TEST_F(MmcTree, AdminAccessNumbersMatchNamesByTheirBeginningOnly)
{
    gUserMode = ADMIN;
    // In mmc_no order: "%", " 830 " (trimmed), "8_1", "" and "999"; 102 is closed to tenant 1.
    MakeAccessList({{QStringLiteral("999"), 1},
                    {QStringLiteral(" 830 "), 1},
                    {QStringLiteral("8_1"), 1},
                    {QStringLiteral("%"), 1},
                    {QString(), 1},
                    {QStringLiteral("102"), 0}});
    const QVector<TreeItem> list = List(1);
    // 830 takes in 8301 as well; % and _ are plain characters, a blank number opens nothing.
    EXPECT_EQ(Numbers(list), (std::vector<int>{830, 8301, 999, 8301, 8311, 8455, 8480, 849}));
    EXPECT_EQ(list[0].marked, 0);
    EXPECT_EQ(list[2].index, 2);

    // The print and transfer lists of the ADMIN mode are the tree's list, field by field.
    gTreeItems = list;
    // A freshly built item has 255 here. The changed value must turn up in the copies, which
    // proves that they come from gTreeItems and not from a new reading of table 802.
    gTreeItems[1].selected = 0;
    for (const std::uint8_t mask : {2, 4, 8}) {
        const QVector<TreeItem> copy = List(mask);
        ASSERT_EQ(copy.size(), gTreeItems.size());
        for (int i = 0; i < copy.size(); ++i) {
            EXPECT_EQ(copy[i].index, gTreeItems[i].index);
            EXPECT_EQ(copy[i].msg_id, gTreeItems[i].msg_id);
            EXPECT_EQ(copy[i].mmc_no, gTreeItems[i].mmc_no);
            EXPECT_EQ(copy[i].mmc_group, gTreeItems[i].mmc_group);
            EXPECT_EQ(copy[i].text, gTreeItems[i].text);
            EXPECT_EQ(copy[i].marked, gTreeItems[i].marked);
            EXPECT_EQ(copy[i].selected, gTreeItems[i].selected);
            EXPECT_EQ(copy[i].string_id, gTreeItems[i].string_id);
        }
    }
}

TEST_F(MmcTree, AdminListFailsWithoutAccessTable)
{
    gUserMode = ADMIN;
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/empty.tlm")));
    // The list starts with an old item so that the last check means something: a failure has to
    // empty the list and not leave the earlier contents.
    QVector<TreeItem> list{Item(0, 100, 1, QStringLiteral("100 old"))};
    QString error;
    EXPECT_FALSE(MakeTreeItemList(1, list, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(MmcTree, ListsWithoutWindowLeaveNoTree)
{
    // The test needs a program without a window. If one were left over, the two calls below would
    // fill its tree and prove nothing.
    ASSERT_EQ(mdiOmbri::Instance(), nullptr);
    gTreeItems = List(1);
    BuildMmcTree();
    RefreshMmcTree();  // nothing to show them in: nothing happens
    EXPECT_GT(gTreeItems.size(), 200);
}

TEST_F(MmcTree, NumberModeGroupsByHundredsInFirstMetOrder)
{
    // The pointer isn't kept: once created, the window is reached through mdiOmbri::Instance().
    new mdiOmbri;
    gMenuDisplay = false;
    gTreeItems = {Item(0, 830, 3, QStringLiteral("830 System IP Addresses")),
                  Item(1, 102, 1, QStringLiteral("102 Station Destinations")),
                  Item(2, 8301, 3, QStringLiteral("8301 VoIP IP Addresses")),
                  Item(3, 999, 8, QStringLiteral("Card list")),  // no number: keeps 800
                  Item(4, 9901, 6, QStringLiteral("9901 Memory Dump")),
                  Item(5, 1081, 8, QStringLiteral("1081 Station Overview"))};
    RefreshMmcTree();
    // The hundreds come from the number that begins the text, and a fourth digit doesn't count:
    // 8301 goes to 800 and 1081 to 100. "Card list" has no number and stays with the group of the
    // item before it, although its mmc_no is 999. The key's prefix still follows mmc_group. 9901
    // is in group 6 and isn't shown off-line.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("MMC800"), {QStringLiteral("co0"), QStringLiteral("co2"), QStringLiteral("da3")}},
        {QStringLiteral("MMC100"), {QStringLiteral("st1"), QStringLiteral("da5")}}};
    EXPECT_EQ(Nodes(), expected);
    EXPECT_EQ(FindNode(QStringLiteral("MMC800"))->text(0), QStringLiteral("800..."));
    EXPECT_EQ(FindNode(QStringLiteral("co2"))->text(0), QStringLiteral("8301 VoIP IP Addresses"));
    EXPECT_EQ(mdiOmbri::Instance()->ModeLabel()->text(), Lang(6001));
    // Refreshing the tree also stores the grouping: 0 for numbers, 1 for functions.
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("MENUDISPLAY")),
              QStringLiteral("0"));
}

// In the number mode an MMC number typed whole finds its item, not the hundreds group whose
// caption begins with it.
TEST_F(MmcTree, ANumberTypedWholeFindsItsItemBeforeItsGroup)
{
    new mdiOmbri;
    gMenuDisplay = false;
    gTreeItems = {Item(0, 300, 1, QStringLiteral("300 Station Settings A")),
                  Item(1, 301, 1, QStringLiteral("301 Station Settings B"))};
    RefreshMmcTree();
    MmcTreeView* tree = mdiOmbri::Instance()->TreeView();
    // With no current node to begin with, the node found below can only be the work of the search.
    tree->setCurrentItem(nullptr);
    tree->keyboardSearch(QStringLiteral("300"));
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("300 Station Settings A"));
}

TEST_F(MmcTree, OnLineGroupShowsOnlyOnLineAfterTheOtherGroups)
{
    new mdiOmbri;
    // The groups are mixed on purpose, with an on-line item first. The "on" node must still come
    // last, and each key must keep the item's place in this list, as in "on3".
    gTreeItems = {Item(0, 9901, 6, QStringLiteral("9901 Memory Dump")),
                  Item(1, 100, 1, QStringLiteral("100 Station Setting")),
                  Item(2, 400, 2, QStringLiteral("400 Trunk Options")),
                  Item(3, 997, 6, QStringLiteral("997 Restart and Exception Log")),
                  Item(4, 101, 1, QStringLiteral("101 Station Passcode"))};
    struct Case {
        bool functional;
        bool onLine;
        std::vector<std::pair<QString, QStringList>> nodes;
    };
    const QStringList online{QStringLiteral("on0"), QStringLiteral("on3")};
    const std::vector<std::pair<QString, QStringList>> byGroup = {
        {QStringLiteral("st"), {QStringLiteral("st1"), QStringLiteral("st4")}},
        {QStringLiteral("tr"), {QStringLiteral("tr2")}}};
    const std::vector<std::pair<QString, QStringList>> byNumber = {
        {QStringLiteral("MMC100"), {QStringLiteral("st1"), QStringLiteral("st4")}},
        {QStringLiteral("MMC400"), {QStringLiteral("tr2")}}};
    // Takes the nodes by value, so the off-line expectations stay as they are and serve both
    // cases.
    auto with = [&](auto nodes) {
        nodes.emplace_back(QStringLiteral("on"), online);
        return nodes;
    };
    const Case cases[] = {{true, false, byGroup},
                          {true, true, with(byGroup)},
                          {false, false, byNumber},
                          {false, true, with(byNumber)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functional ? "functional" : "number");
        gMenuDisplay = c.functional;
        gOnLine = c.onLine;
        RefreshMmcTree();
        EXPECT_EQ(Nodes(), c.nodes);
        EXPECT_EQ(mdiOmbri::Instance()->ModeLabel()->text(), Lang(c.functional ? 6000 : 6001));
    }
    // gOnLine is still true from the last case, which is why the "on" node can be looked up here.
    gMenuDisplay = true;
    RefreshMmcTree();
    ASSERT_NE(FindNode(QStringLiteral("st")), nullptr);
    EXPECT_EQ(FindNode(QStringLiteral("st"))->text(0), Lang(6002));
    EXPECT_EQ(FindNode(QStringLiteral("on"))->text(0), Lang(6007));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("MENUDISPLAY")),
              QStringLiteral("1"));
}

// A click on a group keeps the item clicked before as the current item, but Enter on the
// group opens or closes the group and does not open that item: Enter opens the node it is
// pressed on. The opener consumes the item it opens.
TEST_F(MmcTree, EnterOpensTheNodeItIsPressedOnAndAGroupOpensOrCloses)
{
    new mdiOmbri;
    gMenuDisplay = true;
    gTreeItems = List(1);
    RefreshMmcTree();
    mdiOmbri::Instance()->TreePane()->setEnabled(true);  // as with a file open (state 2)
    MmcTreeView* tree = mdiOmbri::Instance()->TreeView();
    QTreeWidgetItem* group = FindNode(QStringLiteral("st"));
    ASSERT_NE(group, nullptr);
    QTreeWidgetItem* item = group->child(group->childCount() - 1);
    // A key is a two-letter prefix and the list index, so the part from position 2 on is what
    // gCurItemIndex must hold.
    const QString index = TreeNodeKey(item).mid(2);
    // Moving the tree's current node is enough to make the item current, with no call of
    // NodeClick. Moving on to the group must then leave it alone.
    tree->setCurrentItem(item);
    EXPECT_EQ(gCurItemIndex, index);
    tree->setCurrentItem(group);
    tree->NodeClick(group);
    EXPECT_EQ(gCurItemIndex, index);

    // Starts once closed and once open, so that Enter is seen to work in both directions.
    for (const bool expanded : {false, true}) {
        group->setExpanded(expanded);
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_EQ(group->isExpanded(), !expanded);
        EXPECT_EQ(gCurItemIndex, index) << "no sheet is opened from a group node";
    }
    // visualItemRect is in viewport coordinates, so the event is sent to the viewport and not to
    // the tree itself.
    QMouseEvent press(QEvent::MouseButtonDblClick, tree->visualItemRect(group).center(),
                      tree->viewport()->mapToGlobal(tree->visualItemRect(group).center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &press);
    EXPECT_EQ(gCurItemIndex, index) << "nor by a double-click on it";

    // Calls the key handler directly: Escape must bring up no message box.
    tree->KeyDown(Qt::Key_Escape);
    EXPECT_TRUE(Boxes().isEmpty());
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Return);  // the sheet opener takes the item and clears it
    EXPECT_TRUE(gCurItemIndex.isEmpty());
}

// Typing an MMC number finds its item in a closed group, in either grouping; the keys typed
// one after another make one text.
TEST_F(MmcTree, TypingANumberFindsItsItemInAClosedGroup)
{
    new mdiOmbri;
    mdiOmbri::Instance()->TreePane()->setEnabled(true);  // as with a file open (state 2)
    MmcTreeView* tree = mdiOmbri::Instance()->TreeView();
    gTreeItems = {Item(0, 100, 1, QStringLiteral("100 Station Setting")),
                  Item(1, 101, 1, QStringLiteral("101 Station Passcode")),
                  Item(2, 724, 4, QStringLiteral("724 Numbering Plan")),
                  Item(3, 725, 4, QStringLiteral("725 Forward Plan"))};
    struct Case {
        bool functional;
        const char* typed;
        const char* key;  // the node found; "" for none
    };
    // Each text finds the first item that begins with it: "10" fits 100 and 101 and stops at 100,
    // and "72" stops at 724. No item begins with "9".
    const Case cases[] = {
        {false, "725", "sy3"}, {true, "725", "sy3"}, {false, "101", "st1"},
        {true, "10", "st0"},   {false, "72", "sy2"}, {true, "9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.functional);
        gMenuDisplay = c.functional;
        RefreshMmcTree();
        // All groups are closed and nothing is current, so an open parent or a current item
        // afterwards is due to the typing alone.
        tree->collapseAll();
        tree->setCurrentItem(nullptr);
        gCurItemIndex.clear();
        // A pause longer than the keyboard interval: the case's keys start a text of their own.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        // The keys arrive one at a time. "72" still fits 724, and only the last key of "725" moves
        // on to the next item.
        QTest::keyClicks(tree, QString::fromLatin1(c.typed));
        const QString key = QString::fromLatin1(c.key);
        if (key.isEmpty()) {
            EXPECT_TRUE(gCurItemIndex.isEmpty());
            continue;
        }
        QTreeWidgetItem* node = tree->currentItem();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(TreeNodeKey(node), key);
        // A parent shows that an item was found and not a group. It must be open, or the found
        // item would stay hidden.
        ASSERT_NE(node->parent(), nullptr);
        EXPECT_TRUE(node->parent()->isExpanded());
        // The search has to make the item current as a click does, so that Enter can open it.
        EXPECT_EQ(gCurItemIndex, key.mid(2));
    }
}

TEST_F(MmcTree, OpenChoosesDumpWindowOrSheetAndIgnoresBadIndexes)
{
    new mdiOmbri;
    MmcTreeView& tree = *mdiOmbri::Instance()->TreeView();
    gTreeItems = {Item(0, 100, 1, QStringLiteral("100 Station Setting")),
                  Item(1, 9901, 6, QStringLiteral("9901 Memory Dump"))};
    // What opens: nothing; the sheet opener (which clears the current item); or the dump
    // window (which keeps it, to read the item's message id from it).
    enum class Opens { Nothing, Sheet, DumpWindow };
    struct Case {
        const char* current;
        int version;
        Opens opens;
    };
    // 9901 opens the dump window from version 214 on; at 213 it goes to the sheet opener like an
    // ordinary item. The list has two items, so "2" is one past the end. "0001" is refused
    // although item 1 exists, because an index must be written without leading zeros.
    const Case cases[] = {{"1", 214, Opens::DumpWindow}, {"1", 213, Opens::Sheet},
                          {"0", 214, Opens::Sheet},      {"", 305, Opens::Nothing},
                          {"2", 305, Opens::Nothing},    {"255", 305, Opens::Nothing},
                          {"0001", 305, Opens::Nothing}, {"-1", 305, Opens::Nothing},
                          {"x", 305, Opens::Nothing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        SCOPED_TRACE(c.version);
        // The boxes of earlier cases stay in the list, so a case that opens nothing is judged by
        // the count not growing.
        const int boxesBefore = Boxes().size();
        gCurItemIndex = QString::fromLatin1(c.current);
        gDbVersion = static_cast<std::int16_t>(c.version);
        tree.DblClick();
        if (c.opens == Opens::Nothing)
            EXPECT_EQ(Boxes().size(), boxesBefore);
        // Only the sheet opener clears the current item; in the other two outcomes it must keep
        // the text exactly as it was set.
        EXPECT_EQ(gCurItemIndex, c.opens == Opens::Sheet ? QString() : QString::fromLatin1(c.current));
    }
}

}  // namespace
}  // namespace tlm::test

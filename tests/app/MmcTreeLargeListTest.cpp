// Item lists longer than a byte can count: the list builder keeps every row with its
// index, and the tree opens the items past index 255 as it opens the first ones.

#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/mduStartUp.h"
#include "platform/Database.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"

#include <QCoreApplication>

namespace tlm::test {
namespace {

// Takes the tree's item list past 256 entries from two sides. One test adds 300 rows to the sheet
// database and has MakeTreeItemList read them back. The others fill gTreeItems by hand and drive
// the tree's click, double-click and Return handlers. A node key carries the item's list index, a
// click puts that index into gCurItemIndex as text, and the opener looks the item up from there.
// The path runs through globals, so the window has to exist and gTreeItems be filled before
// RefreshMmcTree.
constexpr int kItems = 600;

class MmcTreeLargeList : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gUserMode = SUPER;
        gOnLine = false;
        gOption5 = true;
        gOption33 = true;
        gSheetModified = false;
    }
    // The inner block ends the guard's life before the pending events run. The two options are put
    // back because they are globals that outlive the test.
    void TearDown() override
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        gOption5 = false;
        gOption33 = false;
        AppFixture::TearDown();
    }

    // kItems items over the function groups 1-5, each its own MMC 20000 + index, whose
    // text begins with a number of the hundreds 100-900.
    static void MakeItems()
    {
        gTreeItems.clear();
        for (int i = 0; i < kItems; ++i) {
            TreeItem item;
            item.index = static_cast<std::uint16_t>(i);
            item.msg_id = 1;
            // The highest number is 20599, which still fits the signed 16-bit field. Item 256 gets
            // group 1 + 256 % 5 = 2 and the text "500 Item 256", as 256 % 9 is 4.
            item.mmc_no = static_cast<std::int16_t>(20000 + i);
            item.mmc_group = static_cast<std::uint8_t>(1 + i % 5);
            item.text = QStringLiteral("%1 Item %2").arg(100 + (i % 9) * 100).arg(i);
            gTreeItems.append(item);
        }
    }

    static QTreeWidgetItem* FindNode(const QString& key)
    {
        QTreeWidget* tree = mdiOmbri::Instance()->TreeView();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (TreeNodeKey(*it) == key)
                return *it;
        }
        return nullptr;
    }

    // Builds the key a node must carry: the prefix of the item's group, then its list index. Item
    // 257 has group 3, so its key is "co257". The table covers groups 1 to 5 only, so an item of a
    // higher group would read past its end.
    static QString ItemKey(int index)
    {
        static const char* const keys[] = {"st", "tr", "co", "sy", "gr"};
        return QString::fromLatin1(keys[gTreeItems.at(index).mmc_group - 1]) + QString::number(index);
    }
};

TEST_F(MmcTreeLargeList, TheBuilderKeepsEveryRowPastAByteWithItsIndex)
{
    // The real rows are counted before any are added, so the test depends on no fixed size of the
    // sheet database.
    const QVector<TreeItem> before = [] {
        QVector<TreeItem> list;
        EXPECT_TRUE(MakeTreeItemList(1, list));
        return list;
    }();
    ASSERT_FALSE(before.isEmpty());

    // Rows of test MMCs 20000-20299 whose names sort after every real one.
    MakeSheetInfoWritable();
    ASSERT_TRUE(gSheetInfoDb.BeginTransaction());
    for (int i = 0; i < 300; ++i) {
        // The number in the name is padded to three digits so that text order is number order.
        // Unpadded, "Z10" would sort before "Z2" and the last loop would fail.
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO TREE_TEXT (msg_id, mmc_no, mmc_name, mmc_group, flag, string_id, "
                           "country, \"System\", \"Version\") VALUES (0, ?, ?, 1, 1, 4000, ?, ?, ?)"),
            {20000 + i, QStringLiteral("Z%1 Test").arg(i, 3, 10, QLatin1Char('0')), QString(47, QLatin1Char('1')),
             QString(40, QLatin1Char('1')), QStringLiteral("0020000399")}))
            << qPrintable(gSheetInfoDb.LastError());
    }
    ASSERT_TRUE(gSheetInfoDb.Commit());

    QVector<TreeItem> list;
    ASSERT_TRUE(MakeTreeItemList(1, list));
    // The 300 added rows alone exceed a byte, however few real rows there are.
    ASSERT_EQ(list.size(), before.size() + 300);
    for (int i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i].index, i);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(list[before.size() + i].mmc_no, 20000 + i);
}

TEST_F(MmcTreeLargeList, ItemsPastIndex255OpenFromTheTree)
{
    new mdiOmbri;
    MakeItems();
    MmcTreeView& tree = *mdiOmbri::Instance()->TreeView();
    // Both sides of the byte limit, then the last item. Cut to a byte, 256 would become 0, 511
    // would become 255 and 599 would become 87, and the MMC comparison below would show the wrong
    // sheet.
    const int indexes[] = {0, 254, 255, 256, 257, 511, kItems - 1};
    for (const bool functional : {true, false}) {
        gMenuDisplay = functional;
        RefreshMmcTree();
        for (const int index : indexes) {
            SCOPED_TRACE(testing::Message() << (functional ? "functional" : "number") << " index " << index);
            QTreeWidgetItem* node = FindNode(ItemKey(index));
            ASSERT_NE(node, nullptr);
            tree.NodeClick(node);
            ASSERT_EQ(gCurItemIndex, QString::number(index));
            // A click on a group or hundreds node keeps the item.
            tree.NodeClick(node->parent());
            ASSERT_EQ(gCurItemIndex, QString::number(index));
            tree.KeyDown(Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(gCurItemIndex.isEmpty());
            ASSERT_NE(ActiveSheet(), nullptr);
            EXPECT_EQ(ActiveSheet()->Mmc(), gTreeItems.at(index).mmc_no);
        }
        // This guard lasts to the end of the pass, so the sheets of one grouping are closed before
        // the other is built.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(MmcTreeLargeList, CurrentItemsNoItemHoldsOpenNothing)
{
    new mdiOmbri;
    MakeItems();
    MmcTreeView& tree = *mdiOmbri::Instance()->TreeView();
    // "600" is one past the last item. Item 256 exists, so "0256", "+256" and the padded forms are
    // refused for their spelling and not for their value.
    for (const char* current : {"600", "0256", "+256", " 256", "256 ", "99999", "65535", "1e2", ""}) {
        SCOPED_TRACE(current);
        gCurItemIndex = QString::fromLatin1(current);
        tree.DblClick();
        EXPECT_EQ(gCurItemIndex, QString::fromLatin1(current));
        EXPECT_EQ(gSheetCount, 0);
    }
    // Only item nodes make an item current: not "MMC100", "st" or a key with a sign.
    for (const char* key : {"MMC100", "MMC900", "st", "on", "st-1", "xx12", "st123456"})
        EXPECT_EQ(ItemIndexOfNodeKey(QString::fromLatin1(key)), QString()) << key;
    // Item 599 is in group 5 and its own key would be "gr599". "da599" is accepted all the same:
    // the function judges the form of the key and doesn't compare the prefix with the item.
    EXPECT_EQ(ItemIndexOfNodeKey(QStringLiteral("da599")), QStringLiteral("599"));
}

}  // namespace
}  // namespace tlm::test

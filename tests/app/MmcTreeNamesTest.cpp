// The names in the tree pane: a name wider than the pane is shown whole (the tree scrolls
// sideways to it), never cut short to fit the pane.

#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/mduStartUp.h"
#include "support/AppFixture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace tlm::test {
namespace {

class MmcTreeNames : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gUserMode = SUPER;
        gOnLine = false;
    }

    static TreeItem Item(int index, int mmc, int group, const QString& text)
    {
        TreeItem item;
        item.index = static_cast<std::uint16_t>(index);
        item.msg_id = 1;
        item.mmc_no = static_cast<std::int16_t>(mmc);
        item.mmc_group = static_cast<std::uint8_t>(group);
        item.text = text;
        return item;
    }
};

TEST_F(MmcTreeNames, NamesWiderThanThePaneAreShownWhole)
{
    auto* window = new mdiOmbri;
    gTreeItems = {Item(0, 100, 1, QStringLiteral("100 Station Setting")),
                  Item(1, 741, 1, QStringLiteral("741 Station Options per Tenant")),
                  Item(2, 8455, 3, QStringLiteral("8455 Base Station Parameters of Every Wireless Card"))};
    for (const bool functional : {true, false}) {
        SCOPED_TRACE(functional ? "functional" : "number");
        gMenuDisplay = functional;
        RefreshMmcTree();
        window->show();
        MmcTreeView* tree = window->TreeView();
        tree->expandAll();
        QCoreApplication::processEvents();

        const QFontMetrics metrics(tree->font());
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        int widest = 0;
        int items = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (ItemIndexOfNodeKey(TreeNodeKey(*it)).isEmpty())
                continue;
            ++items;
            const int needed = metrics.horizontalAdvance((*it)->text(0)) + 2 * margin;
            widest = std::max(widest, needed);
            EXPECT_GE(tree->visualItemRect(*it).width(), needed) << qPrintable((*it)->text(0));
        }
        EXPECT_EQ(items, 3);
        // The longest name does not fit the pane at its width: the tree scrolls to it.
        ASSERT_GT(widest, tree->viewport()->width());
        EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    }
}

}  // namespace
}  // namespace tlm::test

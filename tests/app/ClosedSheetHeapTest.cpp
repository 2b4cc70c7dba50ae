// A sheet opened from the tree and closed by its window leaves nothing behind: opened and
// closed again and again in the program's main window, with the program's style, the heap
// in use stays where the first openings left it.

#include "app/MmcTree.h"
#include "app/ProgramStyle.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/FullConfiguration.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TLM_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TLM_HEAP_OF_SANITIZER)
#define TLM_HEAP_OF_SANITIZER 1
#endif
#ifdef TLM_HEAP_OF_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace tlm::test {
namespace {

// Bytes allocated and not freed: the sanitizer's count where it serves the allocations,
// else the C library's.
double HeapInUse()
{
#ifdef TLM_HEAP_OF_SANITIZER
    return double(__sanitizer_get_current_allocated_bytes());
#else
    return double(mallinfo2().uordblks);
#endif
}

class ClosedSheetHeapTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The style as the program's start sets it up.
        m_styleBefore = QApplication::style()->name();
        SetUpProgramStyle();
        m_window = new mdiOmbri();
        m_window->show();
        QApplication::setActiveWindow(m_window);
        gOnLine = false;
        gUserMode = SUPER;
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        gOption5 = true;
        gOption33 = true;
        const QString path = QDir(UserDir()).filePath(QStringLiteral("ports.tlm"));
        QString error;
        // Enough stations for the station sheets to scroll, on cards in every slot.
        const auto sizeOf = [](Database& layout, int mmc) {
            return mmc == 999 ? TableSize{999, 6, 12} : SizeByFirstColumn(layout, mmc, 64, 72, 8);
        };
        ASSERT_TRUE(FillConfiguration(path, ConfigurationTables(sizeOf), &error)) << qPrintable(error);
        ASSERT_TRUE(gCustomerDb.Open(path));
        // The file open, as File Open leaves the main window.
        SetMainState(2);
        gTreeItems.clear();
        ASSERT_TRUE(MakeTreeItemList(1, gTreeItems, &error)) << qPrintable(error);
        BuildMmcTree();
        Settle();
    }

    void TearDown() override
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        Settle();
        delete m_window;
        gCustomerDb.Close();
        if (QStyle* before = QStyleFactory::create(m_styleBefore))
            QApplication::setStyle(before);
        AppFixture::TearDown();
    }

    // The events that wait, until none is left (the windows painted), and the windows
    // closed meanwhile deleted.
    static void Settle()
    {
        for (int pass = 0; pass < 50; ++pass)
            if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
                break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTreeWidgetItem* NodeOf(int mmc) const
    {
        for (QTreeWidgetItemIterator it(m_window->TreeView()); *it; ++it) {
            const int index = TreeItemIndexOf(ItemIndexOfNodeKey(TreeNodeKey(*it)));
            if (index >= 0 && gTreeItems.at(index).mmc_no == mmc)
                return *it;
        }
        return nullptr;
    }

    // Enter on the item's node in the tree; the sheet then in front, painted.
    frmChild* OpenFromTree(QTreeWidgetItem* node)
    {
        MmcTreeView* tree = m_window->TreeView();
        tree->setCurrentItem(node);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        Settle();
        return ActiveSheet();
    }

    // Closes the sheet's window as its close button does.
    static bool CloseWindowOf(frmChild* sheet)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
        if (!sub || !sub->close())
            return false;
        Settle();
        return true;
    }

    mdiOmbri* m_window = nullptr;
    QString m_styleBefore;
};

TEST_F(ClosedSheetHeapTest, OpeningAndClosingASheetAgainAndAgainKeepsTheHeapWhereItWas)
{
    constexpr int kMmc = 101;
    QTreeWidgetItem* node = NodeOf(kMmc);
    ASSERT_NE(node, nullptr);

    // The first openings fill what the program keeps for every sheet (the reference
    // statements, the style's pictures, the fonts).
    constexpr int kWarmUp = 10;
    for (int i = 0; i < kWarmUp; ++i) {
        frmChild* sheet = OpenFromTree(node);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->Mmc(), kMmc);
        if (i == 0) {
            // The sheet is one a technician scrolls, in a maximised window whose buttons
            // stand in the menu bar.
            EXPECT_GT(sheet->grdForm->Rows() - sheet->grdForm->FixedRows(), 30);
            EXPECT_TRUE(sheet->grdFormView->verticalScrollBar()->isVisible());
            EXPECT_TRUE(sheet->parentWidget()->isMaximized());
        }
        ASSERT_TRUE(CloseWindowOf(sheet));
    }

    constexpr int kOpenings = 100;
    const double before = HeapInUse();
    for (int i = 0; i < kOpenings; ++i) {
        frmChild* sheet = OpenFromTree(node);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(CloseWindowOf(sheet));
    }
    const double grown = HeapInUse() - before;
    EXPECT_EQ(Boxes().size(), 0) << qPrintable(Boxes().isEmpty() ? QString() : Boxes().front().text);
    // What stays after a closed sheet, on average: nothing but the odd block the heap keeps
    // for itself. A sheet that left the pictures of its window behind kept 2.5 to 7 KB.
    EXPECT_LT(grown / kOpenings, 512.0) << "the heap grew by " << grown / 1024 << " KB in " << kOpenings
                                        << " openings";
}

}  // namespace
}  // namespace tlm::test

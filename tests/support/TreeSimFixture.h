#pragma once
// The program's main window with its tree, for tests that open sheets as a user does (a
// click and a double-click on the tree's node) and that link to the simulated system.
// The data's country, kind and version start at 1, 30 and 3.05.

#include "app/MmcTree.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "link/LinkOnOff.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/SimProcess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace tlm::test {

class TreeSimFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gUserMode = SUPER;
        gOnLine = false;
        gSheetModified = false;
        gMenuDisplay = true;
        m_window = new mdiOmbri();
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }
    void TearDown() override
    {
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        delete m_window;
        m_sim.Stop();
        gLinkKind = 0;
        gIpAddr.clear();
        gOnLine = false;
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;
        ForgetLinkedSystemPasscode();
        AppFixture::TearDown();
    }

    // The item of the MMC in the main list, -1 when it has none.
    static int ItemOf(int mmc)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems[i].mmc_no == mmc)
                return i;
        }
        return -1;
    }

    // A double-click on the MMC's node of the tree, after a click on it.
    void OpenFromTree(int mmc)
    {
        const int index = ItemOf(mmc);
        ASSERT_GE(index, 0) << "MMC " << mmc << " has no tree item";
        MmcTreeView* tree = m_window->TreeView();
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !node; ++it) {
            if (ItemIndexOfNodeKey(TreeNodeKey(*it)) == QString::number(index))
                node = *it;
        }
        ASSERT_NE(node, nullptr) << "MMC " << mmc << " has no tree node";
        EXPECT_EQ(node->text(0), gTreeItems[index].text);
        tree->NodeClick(node);
        tree->DblClick();
        QCoreApplication::processEvents();
    }

    // The Link menu's On-Line, the passcode dialog answered with the system's passcode.
    void LinkOn(const QString& passcode)
    {
        ModalWatcher watcher([passcode](QWidget* modal) {
            auto* dialog = qobject_cast<frmPW*>(modal);
            if (!dialog)
                return;
            QTimer::singleShot(0, dialog, [dialog, passcode] {
                dialog->txtPassword->setText(passcode);
                dialog->cmdOk_Click();
            });
        });
        m_window->LinkMenuClick(0);
    }

    mdiOmbri* m_window = nullptr;
    SimProcess m_sim;
};

}  // namespace tlm::test

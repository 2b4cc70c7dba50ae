// The keyboard on a sheet and on the main window: every accelerator runs its command once,
// also when the key is let go while the command still runs; the arrows in an open list
// cell and on a sheet just opened from the tree.

#include "app/DatabaseFileDialog.h"
#include "app/MmcTree.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "platform/FlexGridView.h"
#include "sheet/ProgramWindowFixture.h"
#include "support/GuiHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace tlm::test {
namespace {

class SheetKeysTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        // Message boxes, the input box and the file dialog each run a loop of their own
        // while they are up, as the real ones do: the key's release is handled meanwhile.
        m_boxHook = gMessageBoxHook;
        gMessageBoxHook = [this](const MessageBoxRequest& request) {
            QCoreApplication::processEvents();
            return m_boxHook(request);
        };
        gInputBoxHook = [this](const QString&, const QString&) {
            ++m_inputBoxes;
            QCoreApplication::processEvents();
            return QString();
        };
        gFileDialogHook = [this] {
            ++m_fileDialogs;
            QCoreApplication::processEvents();
            return QString();
        };
        m_callAnswer = [](const QString&) { QCoreApplication::processEvents(); };
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        ProgramWindowFixture::TearDown();
    }

    // The key pressed on the widget with the focus, its release already waiting in the
    // queue: the release is handled while the key's command runs.
    static void PressAndLetGo(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
        QTest::keyPress(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    frmChild* OpenInFront(int mmc)
    {
        frmChild* sheet = Open(mmc);
        if (sheet) {
            QApplication::setActiveWindow(m_window);
            sheet->grdFormView->setFocus();
        }
        return sheet;
    }

    int BoxesOf(int number) const
    {
        int count = 0;
        for (const MessageBoxRequest& box : Boxes())
            count += box.text.contains(Lang(number)) ? 1 : 0;
        return count;
    }

    MessageBoxHook m_boxHook;
    int m_inputBoxes = 0;
    int m_fileDialogs = 0;
};

TEST_F(SheetKeysTest, EverySheetAcceleratorRunsItsCommandOnce)
{
    FixtureSheet(9801);
    SetItems({9801});
    struct Case {
        const char* name;
        Qt::Key key;
        std::function<void(frmChild&)> before;
        std::function<int()> runs;
    };
    const Case cases[] = {
        {"Ctrl+S saves", Qt::Key_S, [](frmChild&) { gSheetModified = true; },
         [this] { return int(m_saves.size()); }},
        {"Ctrl+R over rows asks for the start value", Qt::Key_R,
         [](frmChild& sheet) { sheet.grdForm->Select(1, 1, 3, 1); }, [this] { return m_inputBoxes; }},
        {"Ctrl+R over one row says so", Qt::Key_R, [](frmChild& sheet) { sheet.grdForm->Select(2, 1); },
         [this] { return BoxesOf(9323); }},
        {"Ctrl+P previews", Qt::Key_P, [](frmChild&) {},
         [this] { return int(Calls(QStringLiteral("ShowPrintPreview")).size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = OpenInFront(9801);
        ASSERT_NE(sheet, nullptr);
        c.before(*sheet);
        PressAndLetGo(c.key, Qt::ControlModifier);
        EXPECT_EQ(c.runs(), 1);
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        m_saves.clear();
        m_calls.clear();
        m_inputBoxes = 0;
    }

    // Find opens its dialog once.
    int finds = 0;
    const ModalWatcher watcher([&finds](QWidget* modal) {
        ++finds;
        modal->close();
    });
    frmChild* sheet = OpenInFront(9801);
    ASSERT_NE(sheet, nullptr);
    sheet->ToolButton(9)->setEnabled(true);   // as on a sheet that offers Find
    PressAndLetGo(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, 1);
}

TEST_F(SheetKeysTest, EveryMainWindowAcceleratorRunsItsCommandOnce)
{
    FixtureSheet(9801);
    SetItems({9801});
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int state;           // the main window's state while the key is pressed
        bool sheetInFront;
        std::function<int()> runs;
    };
    int dialogs = 0;
    const ModalWatcher watcher([&dialogs](QWidget* modal) {
        ++dialogs;
        modal->close();
    });
    const Case cases[] = {
        {"Ctrl+P prints to a file", Qt::Key_P, Qt::ControlModifier, 2, true, [&dialogs] { return dialogs; }},
        // Out of a grid: in one, Ctrl+A selects (CtrlAInAGridSelectsItsDataCells).
        {"Ctrl+A shows About", Qt::Key_A, Qt::ControlModifier, 2, false, [&dialogs] { return dialogs; }},
        {"F1 opens the help", Qt::Key_F1, Qt::NoModifier, 2, true, [this] { return BoxesOf(9333); }},
        {"Ctrl+E asks before it ends", Qt::Key_E, Qt::ControlModifier, 2, true, [this] { return BoxesOf(2275); }},
        {"Ctrl+N asks for the new file", Qt::Key_N, Qt::ControlModifier, 1, false, [this] { return m_fileDialogs; }},
        {"Ctrl+O asks for the file", Qt::Key_O, Qt::ControlModifier, 1, false, [this] { return m_fileDialogs; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == 2 && !gCustomerDb.IsOpen())
            ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        SetMainState(static_cast<std::uint8_t>(c.state));
        QApplication::setActiveWindow(m_window);
        if (c.sheetInFront)
            ASSERT_NE(OpenInFront(9801), nullptr);
        else
            m_window->setFocus();
        if (c.key == Qt::Key_E)
            AnswerBoxes({QMessageBox::No});   // the program goes on
        dialogs = 0;
        m_fileDialogs = 0;
        const int before = c.runs();
        PressAndLetGo(c.key, c.modifiers);
        EXPECT_EQ(c.runs() - before, 1);
        // The sheet's own command of the key did not run beside it.
        EXPECT_TRUE(Calls(QStringLiteral("ShowPrintPreview")).isEmpty());
        EXPECT_TRUE(m_window->isVisible());
    }
}

// Ctrl+S saves the sheet where the technician stands: the current cell stays, on the grid
// and on its view.
TEST_F(SheetKeysTest, CtrlSKeepsTheCurrentCell)
{
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = OpenInFront(9801);
    ASSERT_NE(sheet, nullptr);
    FlexGridView& view = *sheet->grdFormView;
    FlexGrid& grid = *sheet->grdForm;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(&view, key);
    const int row = grid.Row();
    const int col = grid.Col();
    ASSERT_GT(row, grid.FixedRows());
    ASSERT_GT(col, grid.FixedCols());
    gSheetModified = true;
    PressAndLetGo(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_saves.size(), 1);
    EXPECT_FALSE(gSheetModified);
    EXPECT_EQ(grid.Row(), row);
    EXPECT_EQ(grid.Col(), col);
    EXPECT_EQ(view.currentIndex().row(), row);
    EXPECT_EQ(view.currentIndex().column(), col);
}

// Ctrl+A in a sheet's grid is the grid's: it selects the data cells, and the main window's
// About, whose shortcut it is elsewhere, stays closed.
TEST_F(SheetKeysTest, CtrlAInAGridSelectsItsDataCells)
{
    FixtureSheet(9801);
    SetItems({9801});
    int dialogs = 0;
    const ModalWatcher watcher([&dialogs](QWidget* modal) {
        ++dialogs;
        modal->close();
    });
    frmChild* sheet = OpenInFront(9801);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    ASSERT_GT(grid.Rows(), grid.FixedRows() + 1);
    grid.Select(grid.FixedRows() + 1, grid.FixedCols());
    PressAndLetGo(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(grid.Row(), grid.FixedRows());
    EXPECT_EQ(grid.Col(), grid.FixedCols());
    EXPECT_EQ(grid.RowSel(), grid.Rows() - 1);
    EXPECT_EQ(grid.ColSel(), grid.Cols() - 1);
    EXPECT_TRUE(Calls(QStringLiteral("ShowPrintPreview")).isEmpty());
}

// ---- Arrows ------------------------------------------------------------------------------

class SheetArrowsTest : public SheetKeysTest {
protected:
    // Opens the MMC's item from the tree with a double-click, as the user does.
    frmChild* OpenFromTree(int mmc)
    {
        SetMainState(2);
        RefreshMmcTree();
        QApplication::setActiveWindow(m_window);
        MmcTreeView* tree = m_window->TreeView();
        tree->expandAll();
        QCoreApplication::processEvents();
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int index = TreeItemIndexOf(ItemIndexOfNodeKey(TreeNodeKey(*it)));
            if (index >= 0 && gTreeItems.at(index).mmc_no == mmc)
                node = *it;
        }
        if (!node)
            return nullptr;
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        return ActiveSheet();
    }
};

TEST_F(SheetArrowsTest, FirstDownOnASheetOpenedFromTheTreeMovesToTheNextRow)
{
    // A loaded sheet's current cell is its header corner; the first Down goes on to the
    // first row, and the view shows each step.
    FixtureSheet(100);
    SetItems({999, 100});
    for (int mmc : {999, 100}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = OpenFromTree(mmc);
        ASSERT_NE(sheet, nullptr);
        // The wait box has gone: the main window is active again, the sheet grid focused.
        QApplication::setActiveWindow(m_window);
        QCoreApplication::processEvents();
        FlexGridView& view = *sheet->grdFormView;
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_EQ(QApplication::focusWidget(), &view);
        const QModelIndex shown = view.currentIndex();
        EXPECT_EQ(shown.isValid(), grid.IsDataCell(grid.Row(), grid.Col()));

        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(grid.Row(), shown.isValid() ? shown.row() + 1 : grid.FixedRows());
        EXPECT_EQ(view.currentIndex().row(), grid.Row());
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(view.currentIndex().row(), grid.Row());
        EXPECT_EQ(grid.Row(), grid.FixedRows() + 1);
    }
}

TEST_F(SheetArrowsTest, UpAndDownInAnOpenListStepThroughItsEntries)
{
    SetItems({999});
    frmChild* sheet = OpenFromTree(999);
    ASSERT_NE(sheet, nullptr);
    QApplication::setActiveWindow(m_window);
    FlexGridView& view = *sheet->grdFormView;
    FlexGrid& grid = *sheet->grdForm;
    const QPoint cell = view.visualRect(view.model()->index(2, 1)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<QComboBox*>(view.editorWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isEditable());
    ASSERT_GE(list->count(), 3);
    const int first = list->currentIndex();

    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(view.editorWidget(), list);
    EXPECT_EQ(list->currentIndex(), first + 1);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(view.editorWidget(), list);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(list->currentIndex(), first + 2);
    const QString chosen = list->currentText();
    EXPECT_EQ(grid.Row(), 2);

    // Enter takes the entry the arrows reached.
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), chosen);
}

}  // namespace
}  // namespace tlm::test

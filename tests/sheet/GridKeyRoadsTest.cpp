// Keys on a shown sheet as a technician walks it: the arrows and the other moving keys go
// from cell to cell without opening an editor, typing opens it; a letter typed into the open
// value pop-up finds its entry; a message box leaves the current cell shown and the next
// key where it was.

#include "harness/NewFiles.h"
#include "sheet/ShownSheetFixture.h"
#include "sheet/frmCellSelection.h"

#include <QListWidget>
#include <QTest>

#include <utility>
#include <vector>

namespace tlm::test {
namespace {

class GridKeyRoadsTest : public ShownSheetFixture {
protected:
    // The first column of the row, from the left, whose cell takes typing; from the second
    // shown column on when asked (a column to move to on either side).
    static int FirstEditableColumn(frmChild& sheet, int row, bool notFirst = false)
    {
        FlexGrid& grid = *sheet.grdForm;
        bool first = true;
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (sheet.grdFormView->isColumnHidden(c))
                continue;
            if (std::exchange(first, false) && notFirst)
                continue;
            Click(*sheet.grdFormView, row, c);
            if (grid.Editable() == FlexGrid::EditKeyboardMouse && grid.Col() == c)
                return c;
        }
        return -1;
    }
};

// On an editable cell of 724 and 102, every moving key moves the current cell and opens no
// editor; a digit typed there opens it with the digit.
TEST_F(GridKeyRoadsTest, MovingKeysMoveFromAnEditableCellAndTypingOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kNewFiles[0]));
    ASSERT_NO_FATAL_FAILURE(NumberPorts());
    struct Case {
        const char* name;
        Qt::Key key;
        int rows;  // the current row's move: +1 down, -1 up, 0 none
        int cols;  // the current column's move: +1 right, -1 left, 0 none, 2 to another one
    };
    const Case cases[] = {
        {"Right", Qt::Key_Right, 0, 1}, {"Left", Qt::Key_Left, 0, -1},          {"Down", Qt::Key_Down, 1, 0},
        {"Up", Qt::Key_Up, -1, 0},      {"Page Down", Qt::Key_PageDown, 1, 0}, {"Home", Qt::Key_Home, 0, 2},
    };
    for (int mmc : {724, 102}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = Show(mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGridView& view = *sheet->grdFormView;
        FlexGrid& grid = *sheet->grdForm;
        const int row = grid.FixedRows() + 1;
        const int col = FirstEditableColumn(*sheet, row, true);
        ASSERT_GT(col, grid.FixedCols()) << "an editable cell with a column on its left";
        ASSERT_LT(col, grid.Cols() - 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Click(view, row, col);
            ASSERT_EQ(grid.Editable(), FlexGrid::EditKeyboardMouse);
            QTest::keyClick(&view, c.key);
            EXPECT_FALSE(grid.IsEditing());
            EXPECT_EQ(view.editorWidget(), nullptr);
            if (c.rows > 0)
                EXPECT_GT(grid.Row(), row);
            else if (c.rows < 0)
                EXPECT_LT(grid.Row(), row);
            else
                EXPECT_EQ(grid.Row(), row);
            if (c.cols == 2)
                EXPECT_NE(grid.Col(), col);
            else if (c.cols > 0)
                EXPECT_GT(grid.Col(), col);
            else if (c.cols < 0)
                EXPECT_LT(grid.Col(), col);
            else
                EXPECT_EQ(grid.Col(), col);
            EXPECT_EQ(view.currentIndex().row(), grid.Row());
            EXPECT_EQ(view.currentIndex().column(), grid.Col());
        }
        Click(view, row, col);
        QTest::keyClick(&view, Qt::Key_7);
        EXPECT_TRUE(grid.IsEditing());
        EXPECT_EQ(grid.Row(), row);
        EXPECT_EQ(grid.Col(), col);
        EXPECT_EQ(grid.EditText(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        CloseSheets();
    }
}

// A letter typed into the value pop-up of the key sheet moves to the first entry that starts
// with it and leaves the pop-up open; Enter then puts that entry into the cell.
TEST_F(GridKeyRoadsTest, ALetterInTheValuePopUpFindsItsEntry)
{
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kNewFiles[0]));
    ASSERT_NO_FATAL_FAILURE(NumberPorts());
    frmChild* sheet = Show(722);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    QString wanted;
    int wantedRow = -1;
    bool stayedOpen = false;
    int currentAfter = -1;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* form = qobject_cast<frmCellSelection*>(modal);
        if (!form) {
            modal->close();
            return;
        }
        // The first entry whose first letter no entry before it has, past the first one.
        QListWidget* list = form->lstCellItem;
        QString letters;
        for (int i = 0; i < list->count() && wantedRow < 0; ++i) {
            const QChar first = list->item(i)->text().trimmed().front().toLower();
            if (i > 0 && first.isLetter() && !letters.contains(first)) {
                wantedRow = i;
                wanted = list->item(i)->text();
            }
            letters += first;
        }
        if (wantedRow < 0) {
            QTest::keyClick(list, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(list, wanted.trimmed().front().toLower().toLatin1());
        stayedOpen = form->isVisible();
        currentAfter = list->currentRow();
        QTest::keyClick(list, Qt::Key_Return);
    });
    Click(*sheet->grdFormView, 1, 1);
    // A start no feature name has: the pop-up offers the whole list.
    Type(*sheet->grdFormView, QStringLiteral("ZZQ\n"));
    ASSERT_EQ(watcher.Seen(), QStringList{QStringLiteral("tlm::frmCellSelection")});
    ASSERT_GT(wantedRow, 0) << "the pop-up offers entries of two first letters";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(currentAfter, wantedRow);
    EXPECT_EQ(grid.TextMatrix(1, 1), wanted.trimmed());
}

// A message box shown from a key on the grid (Repeat over one row says it takes rows) gives
// the focus back to the grid: its current cell is shown and the first arrow moves from it.
TEST_F(GridKeyRoadsTest, AfterAMessageBoxTheNextArrowMovesFromTheCurrentCell)
{
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kNewFiles[0]));
    ASSERT_NO_FATAL_FAILURE(NumberPorts());
    frmChild* sheet = Show(724);
    ASSERT_NE(sheet, nullptr);
    FlexGridView& view = *sheet->grdFormView;
    FlexGrid& grid = *sheet->grdForm;
    const int row = grid.FixedRows() + 1;
    const int col = FirstEditableColumn(*sheet, row);
    ASSERT_GE(col, grid.FixedCols());
    Click(view, row, col);
    // A real box, answered with Enter as it comes up.
    const MessageBoxHook answering = gMessageBoxHook;
    gMessageBoxHook = nullptr;
    int boxes = 0;
    ModalWatcher watcher([&boxes](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal)) {
            ++boxes;
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });
    Ctrl(view, Qt::Key_R);
    gMessageBoxHook = answering;
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(QApplication::activeWindow(), m_window);
    ASSERT_EQ(QApplication::focusWidget(), &view);
    EXPECT_EQ(view.currentIndex(), view.model()->index(row, col));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), row + 1);
    EXPECT_EQ(grid.Col(), col);
}

}  // namespace
}  // namespace tlm::test

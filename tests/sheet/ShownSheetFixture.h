#pragma once
// Sheets shown in the program's main window on a file made through File New, driven as a
// technician drives them: a click on a cell of the grid view, keys typed where the focus is
// (the view until an editor opens, then the editor), and the sheet's accelerators
// (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+R, Ctrl+S) pressed on the view.

#include "core/DialogSupport.h"
#include "harness/SheetHarness.h"
#include "platform/FlexGridView.h"

#include <QTest>

namespace tlm::test {

class ShownSheetFixture : public SheetHarness {
protected:
    void TearDown() override
    {
        gInputBoxHook = nullptr;
        SheetHarness::TearDown();
    }

    // The sheet opened from the tree, in front, its grid view laid out and with the focus.
    frmChild* Show(int mmc)
    {
        frmChild* sheet = OpenMmc(mmc);
        if (!sheet)
            return nullptr;
        QApplication::setActiveWindow(m_window);
        sheet->grdFormView->setFocus();
        QCoreApplication::processEvents();
        gSheetModified = false;
        return sheet;
    }

    static void Click(FlexGridView& view, int row, int col)
    {
        const QModelIndex cell = view.model()->index(row, col);
        view.scrollTo(cell);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
        QCoreApplication::processEvents();
    }

    // A click on the first cell and a Shift+click on the last: the block between them is
    // selected.
    static void SelectBlock(FlexGridView& view, int row1, int col1, int row2, int col2)
    {
        Click(view, row1, col1);
        const QModelIndex last = view.model()->index(row2, col2);
        view.scrollTo(last);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, view.visualRect(last).center());
        QCoreApplication::processEvents();
    }

    // Keys typed where the focus is: the grid view until an editor opens, then the editor.
    // '\n' is Enter, '\t' Tab.
    static void Type(FlexGridView& view, const QString& keys)
    {
        for (QChar key : keys) {
            QWidget* target = &view;
            if (view.editorWidget())
                target = QApplication::focusWidget() ? QApplication::focusWidget() : view.editorWidget();
            if (key == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else if (key == QLatin1Char('\t'))
                QTest::keyClick(target, Qt::Key_Tab);
            else
                QTest::keyClick(target, key.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    // Ctrl and the letter pressed on the grid view (C copy, V paste, X cut, R repeat, S save).
    static void Ctrl(QWidget& view, Qt::Key key)
    {
        QTest::keyClick(&view, key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // The data row whose caption (column 0) reads the label; -1 when none does.
    static int RowLabelled(const FlexGrid& grid, const QString& label)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0).trimmed() == label)
                return r;
        return -1;
    }

    // The entries the list of the cell being edited offers, trimmed, blanks left out.
    static QStringList Offered(const FlexGrid& grid)
    {
        QStringList entries;
        for (const QString& entry : FlexGrid::ComboEntries(grid.ComboList()))
            if (!entry.trimmed().isEmpty())
                entries << entry.trimmed();
        return entries;
    }
};

}  // namespace tlm::test

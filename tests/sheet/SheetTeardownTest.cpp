// Closing sheets and grid views touches no object whose destructor has run. The test build
// has Qt's assertions and the sanitizers on, so a call into a half-destroyed view fails
// these tests even when every expectation holds.
#include "sheet/SheetWindowFixture.h"

#include "platform/FlexGridView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace tlm::test {
namespace {

class SheetTeardownTest : public SheetWindowFixture {};

// A cell editor open in the sheet's grid when the window goes.
void OpenEditor(frmChild* sheet)
{
    FlexGrid* grid = sheet->grdForm;
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    grid->Select(1, 1);
    grid->EditCell();
    QCoreApplication::processEvents();
    ASSERT_NE(sheet->grdFormView->editorWidget(), nullptr);
}

TEST_F(SheetTeardownTest, TwoSheetsCloseInEitherOrder)
{
    FixtureSheet(9101);
    FixtureSheet(9102);
    AddKeyRule(9102, QStringLiteral("1111"));
    struct Case {
        const char* name;
        bool firstOpenedFirst;
        bool editorOpen;
    };
    for (const Case& c : {Case{"first, then second", true, false}, Case{"second, then first", false, false},
                          Case{"first, with an editor open", true, true},
                          Case{"second, with an editor open", false, true}}) {
        SCOPED_TRACE(c.name);
        SetItems({9101, 9102});
        QPointer<frmChild> first = Open(9101);
        QPointer<frmChild> second = Open(9102);
        ASSERT_TRUE(first && second);
        if (c.editorOpen)
            OpenEditor(second);
        for (frmChild* sheet : c.firstOpenedFirst ? QVector<frmChild*>{first, second}
                                                  : QVector<frmChild*>{second, first}) {
            SheetCloseWithoutAsking quiet;
            qobject_cast<QMdiSubWindow*>(sheet->parentWidget())->close();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(second.isNull());
        EXPECT_EQ(gSheetCount, 0);
    }
}

TEST(GridViewTeardownTest, ViewsGoWithTheirEditorsAndGrids)
{
    struct Case {
        const char* name;
        bool ownGrid;
        bool editorOpen;
        bool editorClosedJustBefore;  // waiting for its deferred deletion
    };
    for (const Case& c : {Case{"own grid", true, false, false}, Case{"own grid, editor open", true, true, false},
                          Case{"own grid, editor just closed", true, true, true},
                          Case{"grid of its own owner, editor open", false, true, false}}) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        auto* ownersGrid = c.ownGrid ? nullptr : new FlexGrid(&owner);
        auto* view = ownersGrid ? new FlexGridView(ownersGrid, &owner) : new FlexGridView(&owner);
        FlexGrid* grid = view->grid();
        grid->SetRows(5);
        grid->SetCols(3);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetEditable(FlexGrid::EditKeyboardMouse);
        owner.resize(300, 200);
        owner.show();
        view->ApplyLayout();
        if (c.editorOpen) {
            grid->Select(2, 2);
            grid->EditCell();
            QCoreApplication::processEvents();
            ASSERT_NE(view->editorWidget(), nullptr);
        }
        if (c.editorClosedJustBefore)
            QTest::keyClick(view->editorWidget(), Qt::Key_Escape);
        QPointer<FlexGrid> gridAlive(grid);
        delete view;
        EXPECT_EQ(gridAlive.isNull(), c.ownGrid);
        if (ownersGrid)
            EXPECT_FALSE(ownersGrid->IsEditing()) << "an edit without its editor is ended";
    }
}

}  // namespace
}  // namespace tlm::test

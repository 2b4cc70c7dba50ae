// Closing sheets and grid views touches no object whose destructor has run. The test build
// has Qt's assertions and the sanitizers on, so a call into a half-destroyed view fails
// these tests even when every expectation holds.
#include "sheet/ProgramWindowFixture.h"
#include "sheet/SheetWindowFixture.h"

#include "platform/FlexGridView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QEventLoop>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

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

// What a sheet leaves behind once closed, in the program's main window: however often a
// sheet is opened and closed (with an editor open, by Close All or by opening its MMC again),
// the widgets of the program, the objects of its main window and of the application stay as
// many as after the first. Closed windows go when the event loop next runs, as in the program.
class SheetLeftoversTest : public ProgramWindowFixture {};

TEST_F(SheetLeftoversTest, OpeningAndClosingSheetsLeavesNothingBehind)
{
    FixtureSheet(9101);
    FixtureSheet(9102);
    AddKeyRule(9101, QStringLiteral("1111"));
    SetItems({9101, 9102});
    const auto runEventLoop = [] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const auto closeAll = [&runEventLoop] {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        runEventLoop();
    };
    const auto census = [] {
        QMap<QString, int> byClass;
        for (QWidget* widget : QApplication::allWidgets())
            ++byClass[QString::fromLatin1(widget->metaObject()->className())];
        for (QObject* object : TheMainFrame()->Window()->findChildren<QObject*>())
            ++byClass[QStringLiteral("main window's ") + QString::fromLatin1(object->metaObject()->className())];
        for (QObject* object : qApp->findChildren<QObject*>())
            ++byClass[QStringLiteral("application's ") + QString::fromLatin1(object->metaObject()->className())];
        return byClass;
    };
    // The first openings may make what the program keeps for the rest of the run.
    ASSERT_NE(Open(9101), nullptr);
    ASSERT_NE(Open(9102), nullptr);
    closeAll();
    const QMap<QString, int> before = census();
    for (int i = 0; i < 4; ++i) {
        frmChild* sheet = Open(9101);
        ASSERT_NE(sheet, nullptr);
        OpenEditor(sheet);
        ASSERT_NE(Open(9102), nullptr);
        {
            SheetCloseWithoutAsking quiet;
            ASSERT_NE(Open(9102), nullptr) << "the MMC's window opened again in place of the first";
        }
        runEventLoop();
        closeAll();
    }
    const QMap<QString, int> after = census();
    QStringList grown;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key()))
            grown << QStringLiteral("%1: %2 -> %3").arg(it.key()).arg(before.value(it.key())).arg(it.value());
    EXPECT_TRUE(grown.isEmpty()) << qPrintable(grown.join(QStringLiteral("; ")));
    EXPECT_TRUE(TheMainFrame()->MdiArea()->subWindowList().isEmpty());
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

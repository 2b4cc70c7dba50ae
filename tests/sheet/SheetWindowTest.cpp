// The sheet window: its set-up by MMC (buttons, Find, hint line, secondary grid, the 845
// sub-table), colours, size, shortcuts, unloading, and the sheet state each window keeps
// while another is in front.

#include "app/frmDisplay.h"
#include "core/frmDispMsg.h"
#include "platform/FlexGridView.h"
#include "print/frmPrint.h"
#include "sheet/ProgramWindowFixture.h"
#include "sheet/SheetWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace tlm::test {
namespace {

// Drives the sheet window through the same opener the tree uses and checks what each opened sheet
// shows, saves and leaves in the program's globals. A test registers its MMCs, fills the item
// list, sets the globals it depends on and only then calls Open, because the sheet is set up while
// it opens. The loaders and savers record their calls in m_loads and m_saves, which is how a test
// knows which sheet's data was touched. Tests that walk through cases close their sheets at the
// end of a pass so that the next one opens afresh.
class SheetWindowTest : public SheetWindowFixture {};

TEST_F(SheetWindowTest, ToolbarHasTwentyPositionsWithTooltipsFromTheirTags)
{
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tbrChild->actions().size(), 20);
    // Toolbar position to the number of its text. The eight positions left out (2, 4, 8, 10, 13,
    // 15, 17, 19) must be separators, so adding or moving a button means changing this map too.
    const std::map<int, int> tips = {{1, 170}, {3, 171},  {5, 172},  {6, 173},  {7, 174},  {9, 175},
                                     {11, 176}, {12, 177}, {14, 178}, {16, 179}, {18, 180}, {20, 181}};
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        QAction* button = sheet->ToolButton(i);
        ASSERT_NE(button, nullptr);
        const auto tip = tips.find(i);
        EXPECT_EQ(button->isSeparator(), tip == tips.end());
        if (tip != tips.end()) {
            // Compared through Lang rather than with fixed words, so the check holds whichever
            // language is loaded.
            EXPECT_EQ(button->toolTip(), Lang(tip->second));
            EXPECT_TRUE(button->text().isEmpty());
        }
    }
    // Positions count from 1, so 0 and 21 lie just outside the range and must give null instead of
    // a neighbouring button.
    EXPECT_EQ(sheet->ToolButton(0), nullptr);
    EXPECT_EQ(sheet->ToolButton(21), nullptr);
}

TEST_F(SheetWindowTest, ButtonsAndFindByMmc)
{
    // Cut 5, Copy 6, Paste 7, Save 1, Print 3, Find 9.
    struct Case {
        int mmc;
        std::vector<int> disabled;
    };
    // Only the buttons that must be off are listed. 1081 and 108 stand side by side because their
    // numbers begin alike but differ on Save, so a match on leading digits would fail here.
    const Case cases[] = {
        {1081, {5, 6, 7}},         // Save stays
        {108, {5, 6, 7, 1}},       // all four
        {724, {6, 7}},             // Cut stays
        {101, {3}},
        {105, {9}},                // no Find
        {100, {}},
        {3041, {}},
        {420, {9}},
    };
    for (const Case& c : cases)
        FixtureSheet(static_cast<std::int16_t>(c.mmc));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->Mmc(), c.mmc);
        // All six buttons are checked for each MMC, so one that is disabled without being listed
        // fails as well.
        for (int button : {1, 3, 5, 6, 7, 9}) {
            const bool off = std::find(c.disabled.begin(), c.disabled.end(), button) != c.disabled.end();
            EXPECT_EQ(sheet->ToolButton(button)->isEnabled(), !off) << "button " << button;
        }
        // The guard lives until the end of the pass and therefore covers CloseAllSheets below it.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(SheetWindowTest, Mmc845LoadsItsFirstSubTableOnceAndShowsTheAddressHint)
{
    // All three numbers get a loader, so loading the parent or the second sub-table would show up
    // in m_loads instead of going unnoticed.
    FixtureSheet(845);
    FixtureSheet(8450);
    FixtureSheet(8451);
    SetItems({845});
    frmChild* sheet = Open(845);
    ASSERT_NE(sheet, nullptr);
    // Equality with a one-element list checks the count too: a second load of 8450 would fail. The
    // window goes on answering 845, while txtTemp holds the sub-table's number.
    EXPECT_EQ(m_loads, QVector<int>{8450});
    EXPECT_EQ(sheet->Mmc(), 845);
    EXPECT_EQ(sheet->txtTemp->text(), QStringLiteral("8450"));
    // The group list may be empty with the test's data; a selection can be checked only when there
    // are entries.
    if (sheet->cboGroup->count() > 0)
        EXPECT_EQ(sheet->cboGroup->currentIndex(), 0);
    EXPECT_TRUE(sheet->HintShown());
    EXPECT_EQ(sheet->HintText(),
              QStringLiteral(" in [IP Address] field, Available input value is only numeric data."
                             "    (ex, 111.11.1.111 -> 111011001111)"));
}

TEST_F(SheetWindowTest, HintLineByMmcAndVersion)
{
    struct Case {
        int mmc;
        int version;
        const char* hint;  // nullptr: hidden
    };
    // 732 appears twice to fix the version limit: 213 shows no hint, 214 does. 100 stands for an
    // MMC that has no hint at all.
    const Case cases[] = {
        {732, 213, nullptr},
        {732, 214,
         "If you want to input the [System Speed Number] in [Dest] field, Input [SPD50~SPD999] or "
         "[SPD500~SPD999]."},
        {722, 305, " If you want to view a list of features, type [?] and press Enter "},
        {120, 305, "[AOM Cursor] 0 : Previous Position"},
        {761, 305,
         " in [Tax Value] field, Avariable input value is only numeric data.    (ex, 11.11% -> 1111, "
         "11% -> 1100)"},
        {8480, 305,
         " in [IP Address] field, Available input value is only numeric data.    (ex, 111.11.1.111 -> "
         "111011001111)"},
        {100, 305, nullptr},
    };
    for (const Case& c : cases)
        FixtureSheet(static_cast<std::int16_t>(c.mmc));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mmc << " " << c.version);
        // Must come before Open, since the hint is settled while the sheet is set up. The
        // fixture's SetUp puts 305 back for the next test.
        gDbVersion = static_cast<std::int16_t>(c.version);
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->HintShown(), c.hint != nullptr);
        if (c.hint)
            EXPECT_EQ(sheet->HintText(), QString::fromLatin1(c.hint));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(SheetWindowTest, SecondaryGridSitsFurtherRightForTheOnLineCardSheet)
{
    FixtureSheet(999);
    FixtureSheet(9801);
    m_callAnswer = [](const QString&) { gLinkState = LINK_STATE_OK; };
    struct Case {
        int mmc;
        bool online;
        int offset;
    };
    // The wide offset needs both conditions: 999 off-line and another MMC on-line each keep 3000.
    for (const Case& c : {Case{999, false, 3000}, Case{999, true, 6500}, Case{9801, true, 3000}}) {
        SCOPED_TRACE(testing::Message() << c.mmc << " " << c.online);
        gOnLine = c.online;
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        // 360 twips of left margin plus the offset: 3360 in the usual case, 6860 for 999 on-line.
        EXPECT_EQ(sheet->TollLeftTwips(), 360 + c.offset);
        // The position is measured from the main grid and only the offset is converted. At 96 dpi,
        // with 1440 twips to the inch, 3000 twips are 200 pixels.
        EXPECT_EQ(sheet->TollView()->x(),
                  sheet->grdFormView->x() + FlexGridView::TwipsToPixels(c.offset, sheet->logicalDpiX()));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(SheetWindowTest, WindowWithoutAnItemShowsNoSheet)
{
    // With no current item the constructor has no MMC to set up. The window is built directly
    // here, not by the opener, so it has no MDI window around it.
    gCurItemIndex.clear();
    frmChild sheet;
    EXPECT_TRUE(sheet.txtMmc->text().isEmpty());
    EXPECT_FALSE(sheet.grdForm->Visible());
    EXPECT_FALSE(sheet.HintShown());
    // The same 360 + 3000 as for an ordinary sheet, so the default offset applies even without an
    // MMC.
    EXPECT_EQ(sheet.TollLeftTwips(), 3360);
    EXPECT_EQ(sheet.lblIndex1->text(), QStringLiteral("0"));
    EXPECT_EQ(sheet.lblIndex2->text(), QStringLiteral("0"));
    HideWaitMessage();
}

TEST_F(SheetWindowTest, GridsTakeTheColourSettings)
{
    // The settings hold blue in the high byte and red in the low one, the reverse of QColor's
    // argument order: 0x0000FF becomes QColor(255, 0, 0), and 0x00FFFF is red plus green. The
    // fixture restores the saved colours in TearDown.
    gFixedBack = 0x0000FF;   // red
    gFixedFont = 0x00FF00;   // green
    gFieldBack = 0xFF0000;   // blue
    gFieldFont = 0x000000;
    gAlterColor = 0x00FFFF;  // yellow
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    ASSERT_NE(sheet, nullptr);
    for (FlexGrid* grid : {sheet->grdForm, sheet->grdToll}) {
        EXPECT_EQ(grid->BackColorFixed(), QColor(255, 0, 0));
        EXPECT_EQ(grid->ForeColorFixed(), QColor(0, 255, 0));
        EXPECT_EQ(grid->BackColor(), QColor(0, 0, 255));
        EXPECT_EQ(grid->ForeColor(), QColor(0, 0, 0));
        EXPECT_EQ(grid->BackColorAlternate(), QColor(255, 255, 0));
    }
}

TEST_F(SheetWindowTest, ResizeFollowsTheWindowAboveItsLimits)
{
    gCurItemIndex.clear();
    frmChild sheet;
    HideWaitMessage();
    // Sizes go through the sheet's own conversion, so the expected pixels hold at any screen
    // resolution.
    auto px = [&](int twips) { return sheet.TwipsToPixels(twips); };
    // Width: exactly 1500 twips leaves the grid as it is; above, window - 1000.
    sheet.grdFormView->resize(px(777), px(888));
    sheet.resize(px(1500), px(3195 + 1));
    // Called by hand because the window is never shown, and Qt holds back the resize event of a
    // hidden widget until it is.
    sheet.Resize();
    EXPECT_EQ(sheet.grdFormView->width(), px(777));
    EXPECT_EQ(sheet.grdFormView->height(), px(888));
    // Well above both limits: the width becomes 6000 - 1000 = 5000 twips and the height 8000 - 195
    // - 2000 = 5805.
    sheet.resize(px(6000), px(8000));
    sheet.Resize();
    EXPECT_EQ(sheet.grdFormView->width(), px(5000));
    EXPECT_EQ(sheet.grdFormView->height(), px(8000 - 195 - 2000));
}

TEST_F(SheetWindowTest, ShortcutsRunTheirCommandsWhenTheButtonIsEnabled)
{
    // The result is the toolbar position of the command, or 0 for none. Ctrl must be the only
    // modifier: plain S and Ctrl+Alt+S both give 0.
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_S, Qt::ControlModifier), 1);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_R, Qt::ControlModifier), 20);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_C, Qt::ControlModifier), 6);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_F, Qt::ControlModifier), 9);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_P, Qt::ControlModifier), 3);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_V, Qt::ControlModifier), 7);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_X, Qt::ControlModifier), 5);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_S, Qt::NoModifier), 0);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier), 0);
    EXPECT_EQ(frmChild::ShortcutCommand(Qt::Key_A, Qt::ControlModifier), 0);

    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    ASSERT_NE(sheet, nullptr);
    auto ctrlS = [&] {
        // The text is the control character that Ctrl+S produces, 0x13 for the 19th letter. The
        // key goes to the grid view, as when the user is working in the grid, and has to take
        // effect on the sheet from there.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        QApplication::sendEvent(sheet->grdFormView, &press);
        QCoreApplication::processEvents();
    };
    gSheetModified = true;
    ctrlS();
    EXPECT_EQ(m_saves, QVector<int>{9801});
    EXPECT_FALSE(gSheetModified);

    // With Save disabled (an empty sheet) the shortcut does nothing.
    sheet->ToolButton(1)->setEnabled(false);
    // The successful save cleared the flag, so it is set again; finding it still set afterwards
    // shows that no save ran.
    gSheetModified = true;
    ctrlS();
    EXPECT_EQ(m_saves.size(), 1);
    EXPECT_TRUE(gSheetModified);

    // Ctrl+R repeats: one row selected gives its message.
    sheet->grdForm->Select(2, 1);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    QApplication::sendEvent(sheet->grdFormView, &repeat);
    EXPECT_TRUE(BoxShown(9323));
}

// Sheets in the program's main window, closed through its menus.
class SheetInMainWindowTest : public ProgramWindowFixture {};

// The print preview shows its sheet as it was copied: it goes when the sheet goes.
TEST_F(SheetInMainWindowTest, APrintPreviewGoesWithItsSheet)
{
    FixtureSheet(9801);
    SetItems({9801});
    struct Case {
        const char* way;
        std::function<void(frmChild&)> closeSheet;
    };
    // Each way of closing destroys or will destroy the sheet, so the pass must not use its pointer
    // after closeSheet.
    const Case cases[] = {
        {"Window > Close All",
         [this](frmChild&) { m_window->MenuItem(mdiOmbri::MenuArray::Window_Menu, 7)->trigger(); }},
        {"the sheet's Close", [](frmChild& sheet) { sheet.ToolButton(16)->trigger(); }},
        {"the file closed", [this](frmChild&) { m_window->FileMenuClick(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Closing the file leaves no customer database open, and a sheet needs one. Checking here
        // keeps the passes independent of their order.
        if (!gCustomerDb.IsOpen())
            ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        SetMainState(2);
        frmChild* sheet = Open(9801);
        ASSERT_NE(sheet, nullptr);
        sheet->ToolButton(3)->trigger();   // Print
        ASSERT_NE(frmPrint::Instance(), nullptr);
        ASSERT_TRUE(frmPrint::Instance()->isVisible());
        c.closeSheet(*sheet);
        // Deferred deletions normally wait for an event loop, which the test does not run; this
        // carries them out before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(gSheetCount, 0);
        // A preview already deleted and one merely hidden both count as gone.
        EXPECT_TRUE(!frmPrint::Instance() || !frmPrint::Instance()->isVisible());
    }
}

TEST_F(SheetWindowTest, UnloadLowersTheSheetCountButNotBelowZero)
{
    FixtureSheet(9801);
    FixtureSheet(9802);
    SetItems({9801, 9802});
    Open(9801);
    frmChild* second = Open(9802);
    ASSERT_EQ(gSheetCount, 2);
    // 16 is the toolbar's Close, here run directly as a command.
    second->ExcutetbrChildFunction(16);
    QCoreApplication::processEvents();
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_EQ(MmcsOpen(), QStringList{QStringLiteral("9801")});

    // The count is forced to 0 while a sheet is still open, so an unguarded decrement on closing
    // it would give -1.
    gSheetCount = 0;
    qobject_cast<QMdiSubWindow*>(Sheets().first()->parentWidget())->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(gSheetCount, 0);
    EXPECT_TRUE(Sheets().isEmpty());
}

TEST_F(SheetWindowTest, EachSheetKeepsItsOwnChanges)
{
    FixtureSheet(9801);
    FixtureSheet(9802);
    FixtureSheet(9803);
    SetItems({9801, 9802, 9803});
    frmChild* a = Open(9801);
    frmChild* b = Open(9802);
    frmChild* c = Open(9803);
    ASSERT_EQ(ActiveSheet(), c);

    // An edit of A, then C in front: C is clean, A's changes wait behind it.
    BringToFront(a);
    ASSERT_EQ(ActiveSheet(), a);
    // The global flag and old value belong to the sheet in front. When another comes forward they
    // are stored with the window left behind and replaced by the newcomer's own, so they must be
    // set after BringToFront(a).
    gSheetModified = true;
    gOldCellValue = QStringLiteral("old of A");
    BringToFront(c);
    EXPECT_FALSE(gSheetModified);
    EXPECT_TRUE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
    EXPECT_FALSE(c->IsModified());

    // B closed by its title bar: nothing to save for B, A's changes stay.
    qobject_cast<QMdiSubWindow*>(b->parentWidget())->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(m_saves.isEmpty());
    EXPECT_TRUE(a->IsModified());

    // A back in front has its own changes and old value.
    BringToFront(a);
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(gOldCellValue, QStringLiteral("old of A"));

    // A closed while C is in front: A's own question and save; C stays clean.
    BringToFront(c);
    // The answer is queued first because the question appears inside close().
    AnswerBoxes({QMessageBox::Yes});
    qobject_cast<QMdiSubWindow*>(a->parentWidget())->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(BoxShown(2010));
    // The saver is given A's number although C was in front, so A's state was in place during the
    // save; the checks below show that C is in front again afterwards.
    EXPECT_EQ(m_saves, QVector<int>{9801});
    EXPECT_EQ(MmcsOpen(), QStringList{QStringLiteral("9803")});
    EXPECT_EQ(ActiveSheet(), c);
    EXPECT_FALSE(gSheetModified);
}

TEST_F(SheetWindowTest, ACommandOfASheetBehindWorksOnThatSheet)
{
    FixtureSheet(9801);
    FixtureSheet(9802);
    SetItems({9801, 9802});
    frmChild* a = Open(9801);
    frmChild* b = Open(9802);
    BringToFront(a);
    gSheetModified = true;
    BringToFront(b);
    ASSERT_FALSE(gSheetModified);

    // Save on a sheet behind first brings that sheet forward, so the globals it reads are its own.
    // Unlike the close above, the command leaves the sheet in front.
    a->ExcutetbrChildFunction(1);
    EXPECT_EQ(m_saves, QVector<int>{9801});
    EXPECT_EQ(ActiveSheet(), a);
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
}

TEST_F(SheetWindowTest, TitleBarCloseOfAChangedSheetOffersToSave)
{
    FixtureSheet(9801);
    SetItems({9801});
    struct Case {
        QMessageBox::StandardButton answer;
        bool saveWorks;
        bool stays;
        int saves;
    };
    // No closes without saving, Yes closes after one save, and Yes with a failing save keeps the
    // window open after one attempt, with its changes still marked.
    const Case cases[] = {{QMessageBox::No, true, false, 0},
                          {QMessageBox::Yes, true, false, 1},
                          {QMessageBox::Yes, false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.saveWorks);
        // The recorded saves pile up over the passes, so they are cleared to make the expected
        // count that of this pass alone.
        m_saves.clear();
        m_saveResult = c.saveWorks;
        frmChild* sheet = Open(9801);
        gSheetModified = true;
        AnswerBoxes({c.answer});
        qobject_cast<QMdiSubWindow*>(sheet->parentWidget())->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_saves.size(), c.saves);
        EXPECT_EQ(Sheets().size(), c.stays ? 1 : 0);
        EXPECT_EQ(gSheetCount, c.stays ? 1 : 0);
        if (c.stays)
            EXPECT_TRUE(gSheetModified);
        // The failed save leaves a changed sheet open; it is closed here without a question so
        // that the pass ends with none.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

}  // namespace
}  // namespace tlm::test

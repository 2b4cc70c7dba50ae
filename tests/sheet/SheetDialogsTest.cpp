// The three small dialogs of the sheet frame: the value pop-up list of the cell rules, the
// search dialog of the Find command, and the duplicate-number dialog of the numbering
// plan sheet.

#include "app/mdiOmbri.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/frmCellSelection.h"
#include "sheet/frmChild.h"
#include "sheet/frmDuplicate.h"
#include "sheet/frmFind.h"
#include "sheet/mduSheet.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace tlm::test {
namespace {

// ---- Value pop-up list -----------------------------------------------------------------

class CellSelectionTest : public AppFixture {
protected:
    // The pick comes back through the global gCellSelection, which outlives a test, so it is
    // emptied around each one; otherwise a value picked in one test could satisfy the next.
    void SetUp() override
    {
        AppFixture::SetUp();
        gCellSelection.clear();
    }
    void TearDown() override
    {
        gCellSelection.clear();
        AppFixture::TearDown();
    }

    // A loaded and shown (not modal) list with the entries, as a rule leaves it.
    std::unique_ptr<frmCellSelection> ShowList(const QStringList& entries)
    {
        // The form is shown with show() rather than run in a modal loop, so control returns to the
        // test, which can send keys and clicks itself. The caller owns the form, and it stays
        // readable after it has hidden itself.
        auto form = std::make_unique<frmCellSelection>();
        form->lstCellItem->addItems(entries);
        form->show();
        // Lets the pending show and layout events run, so the list is really on screen before keys
        // or clicks reach it.
        QApplication::processEvents();
        return form;
    }
};

// The entries 30, 10, 20 are sorted neither way: ascending order would change the first row and
// descending order the last, so checking rows 0 and 2 is enough to show that nothing sorts them.
TEST_F(CellSelectionTest, CaptionAndEntriesInTheOrderAdded)
{
    auto form = ShowList({QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("20")});
    EXPECT_EQ(form->windowTitle(), Lang(160));
    ASSERT_EQ(form->lstCellItem->count(), 3);
    EXPECT_EQ(form->lstCellItem->item(0)->text(), QStringLiteral("30"));
    EXPECT_EQ(form->lstCellItem->item(2)->text(), QStringLiteral("20"));
}

// Each case sends one key to a fresh list of Alpha, Beta and Gamma with Beta current, then checks
// whether the list is still open, what was picked and, if open, where the current row is.
TEST_F(CellSelectionTest, TypedCharactersPickLeaveOrMoveInTheList)
{
    struct Case {
        const char* name;
        Qt::Key key;
        QString text;
        bool staysOpen;
        // Expected content of gCellSelection; it is empty both while the list stays open and when
        // it is left without a pick.
        QString picked;  // with the second entry selected
        // Not compared for the keys that close the list, so the 1 in those cases is only a filler.
        int current;     // the current row afterwards, while open
    };
    // Only "g" changes the row, from 1 to 2, where Gamma is. The signs #, ( and %, the digit and
    // "x" start none of the three entries, so row 1 is still expected for them although some case
    // names speak of moving.
    const Case cases[] = {
        {"letter moves to the entry it starts", Qt::Key_G, QStringLiteral("g"), true, QString(), 2},
        {"letter no entry starts with stays", Qt::Key_X, QStringLiteral("x"), true, QString(), 1},
        {"# moves in the list", Qt::Key_NumberSign, QStringLiteral("#"), true, QString(), 1},
        {"( moves in the list", Qt::Key_ParenLeft, QStringLiteral("("), true, QString(), 1},
        {"digit moves in the list", Qt::Key_7, QStringLiteral("7"), true, QString(), 1},
        {"% moves in the list", Qt::Key_Percent, QStringLiteral("%"), true, QString(), 1},
        {"Enter picks the selected entry", Qt::Key_Return, QStringLiteral("\r"), false,
         QStringLiteral("Beta"), 1},
        {"Space picks the selected entry", Qt::Key_Space, QStringLiteral(" "), false,
         QStringLiteral("Beta"), 1},
        {"Escape leaves without a pick", Qt::Key_Escape, QStringLiteral("\x1b"), false, QString(), 1},
        {"Backspace leaves without a pick", Qt::Key_Backspace, QStringLiteral("\b"), false, QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the global, so the Beta picked by the Enter case would otherwise still
        // be there when the Escape case expects nothing.
        gCellSelection.clear();
        auto form = ShowList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        form->lstCellItem->setCurrentRow(1);
        // The event is built by hand so that key code and text are both exactly those of the case,
        // control characters included. sendEvent delivers it before returning, so the result can
        // be checked at once.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(form->lstCellItem, &press);
        EXPECT_EQ(form->isVisible(), c.staysOpen);
        EXPECT_EQ(gCellSelection, c.picked);
        if (c.staysOpen)
            EXPECT_EQ(form->lstCellItem->currentRow(), c.current);
    }
}

// Characters typed into the open list find the first entry that starts with them, in any
// letter case and past leading blanks; typed in quick succession they spell more of it, and
// the same letter again steps on to the next entry that starts with it. The list stays open
// until Enter picks the entry found.
TEST_F(CellSelectionTest, TypeAheadFindsTheEntryThatStartsWithTheKeys)
{
    // Four entries count as starting with "c": Call Park, " Camp On", Conference and "call
    // pickup". One has a leading blank and one a small letter, so matching has to skip blanks and
    // ignore case to reach them all.
    const QStringList entries = {QStringLiteral("Hold"),       QStringLiteral("Call Park"),
                                 QStringLiteral(" Camp On"),   QStringLiteral("Conference"),
                                 QStringLiteral("call pickup"), QStringLiteral("DND")};
    struct Case {
        const char* name;
        QString keys;
        QString found;
    };
    // "ccc" goes Call Park, " Camp On", Conference; two more steps reach "call pickup" and wrap
    // round to Call Park. With "co" the first letter stops at Call Park and the second moves on to
    // Conference. With "cx" the row reached by "c" is kept.
    const Case cases[] = {
        {"first entry of the letter", QStringLiteral("c"), QStringLiteral("Call Park")},
        {"capital letter", QStringLiteral("D"), QStringLiteral("DND")},
        {"more letters spell more of it", QStringLiteral("co"), QStringLiteral("Conference")},
        {"leading blanks are not typed", QStringLiteral("cam"), QStringLiteral(" Camp On")},
        {"the same letter steps on", QStringLiteral("ccc"), QStringLiteral("Conference")},
        {"and round to the first again", QStringLiteral("ccccc"), QStringLiteral("Call Park")},
        {"a start no entry has stays", QStringLiteral("cx"), QStringLiteral("Call Park")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCellSelection.clear();
        auto form = ShowList(entries);
        // Starts on Hold, which none of the typed texts matches, so each expected entry has to be
        // reached by the search.
        form->lstCellItem->setCurrentRow(0);
        // The keys are sent without a delay between them, so they count as typed in quick
        // succession.
        QTest::keyClicks(form->lstCellItem, c.keys);
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(form->lstCellItem->currentItem()->text(), c.found);
        // Enter has to hand over the entry as it is stored: for "cam" the pick is " Camp On" with
        // its leading blank, although the blank was not typed.
        QTest::keyClick(form->lstCellItem, Qt::Key_Return);
        EXPECT_EQ(gCellSelection, c.found);
    }
}

// Down goes from row 0 to 1 and End to the last row, 2. Neither may close the list or pick, and
// Enter then takes Gamma, which proves that both keys moved the current row.
TEST_F(CellSelectionTest, NavigationKeysStayWithTheList)
{
    auto form = ShowList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    form->lstCellItem->setCurrentRow(0);
    QTest::keyClick(form->lstCellItem, Qt::Key_Down);
    QTest::keyClick(form->lstCellItem, Qt::Key_End);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->lstCellItem, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gCellSelection, QStringLiteral("Gamma"));
}

// The row the list shows as current is the one Enter picks, though no click or arrow key
// selected it; a list without a current row gives nothing.
TEST_F(CellSelectionTest, EnterPicksTheCurrentRowThoughNoneIsSelected)
{
    auto form = ShowList({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // NoUpdate makes row 1 current without selecting it, and clearSelection removes any selection
    // left, so current row and selection differ when Enter arrives.
    form->lstCellItem->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    form->lstCellItem->clearSelection();
    QTest::keyClick(form->lstCellItem, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gCellSelection, QStringLiteral("Beta"));

    // gCellSelection still holds Beta from the first half and the test does not clear it, so the
    // empty value expected below also shows that an old pick does not survive an empty list.
    auto empty = ShowList({});
    QTest::keyClick(empty->lstCellItem, Qt::Key_Return);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(gCellSelection, QString());
}

TEST_F(CellSelectionTest, DoubleClickOnTheThirdEntryPicksExactlyIt)
{
    auto form = ShowList({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("Night 3"),
                          QStringLiteral("104")});
    QListWidgetItem* third = form->lstCellItem->item(2);
    // Forces the item layout now, because visualItemRect gives a usable rectangle only once the
    // rows have been placed. The rectangle is in viewport coordinates, which is why the clicks go
    // to the viewport and not to the list.
    form->lstCellItem->doItemsLayout();
    const QPoint centre = form->lstCellItem->visualItemRect(third).center();
    // The first click of a double-click selects the entry, the second picks it.
    QTest::mouseClick(form->lstCellItem->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // A single click must not close the list, or the double-click would have nothing left to act
    // on.
    EXPECT_TRUE(form->isVisible());
    QTest::mouseDClick(form->lstCellItem->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gCellSelection, QStringLiteral("Night 3"));
}

// The deactivation is sent straight to the form, so the test does not depend on the window system
// moving the focus. Beta is current at that moment, so an empty result shows that hiding does not
// count as a pick.
TEST_F(CellSelectionTest, LosingTheFocusHidesWithoutAPick)
{
    auto form = ShowList({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    form->lstCellItem->setCurrentRow(1);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(form.get(), &deactivate);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gCellSelection, QString());
}

// AskCellSelection blocks until the list is closed, so everything about the open list is checked
// or copied inside the watcher's callback; the form no longer exists when the call returns.
TEST_F(CellSelectionTest, AskRunsTheWholeProtocolBesideTheTreePane)
{
    auto* main = new mdiOmbri();
    main->show();
    QApplication::processEvents();
    // A stale value put there on purpose: the callback checks that it is gone before the user
    // could pick anything.
    gCellSelection = QStringLiteral("left over");
    QPoint shownAt;
    QString captionShown;
    // Has to be in place before the blocking call, as its callback is what closes the list. An
    // ASSERT inside the lambda only leaves the lambda, not the test.
    ModalWatcher watcher([&](QWidget* modal) {
        auto* form = qobject_cast<frmCellSelection*>(modal);
        ASSERT_NE(form, nullptr);
        shownAt = form->pos();
        captionShown = form->windowTitle();
        EXPECT_EQ(gCellSelection, QString()) << "cleared before the list is shown";
        // Row 1 is the entry "6", which must come back both as the return value and in
        // gCellSelection.
        form->lstCellItem->setCurrentRow(1);
        QTest::keyClick(form->lstCellItem, Qt::Key_Space);
    });
    const QString picked = AskCellSelection({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
    EXPECT_EQ(picked, QStringLiteral("6"));
    EXPECT_EQ(gCellSelection, QStringLiteral("6"));
    EXPECT_EQ(captionShown, Lang(160));
    QWidget* pane = main->TreePane();
    const QPoint paneTopLeft = pane->mapToGlobal(QPoint(0, 0));
    // With no sheet open the list stands beside the tree pane: strictly right of the pane's right
    // edge and below its top. Both points are in screen coordinates, since form->pos() of a
    // top-level window is too.
    EXPECT_GT(shownAt.x(), paneTopLeft.x() + pane->width());
    EXPECT_GT(shownAt.y(), paneTopLeft.y());
    // Unloaded afterwards.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmCellSelection*>(window), nullptr);
    // The loop above looks at top-level windows; this also covers a form still held as a child of
    // the main window.
    EXPECT_EQ(main->findChild<frmCellSelection*>(), nullptr);
}

// One watcher serves both calls. The first list is left with Escape; the second call has no
// entries and must return at once without a window, yet still empty the left-over value. One
// window seen in total proves that.
TEST_F(CellSelectionTest, AskLeftWithEscapeOrWithNoEntriesGivesNothing)
{
    ModalWatcher watcher([](QWidget* modal) {
        auto* form = qobject_cast<frmCellSelection*>(modal);
        ASSERT_NE(form, nullptr);
        form->lstCellItem->setCurrentRow(0);
        QTest::keyClick(form->lstCellItem, Qt::Key_Escape);
    });
    EXPECT_EQ(AskCellSelection({QStringLiteral("1"), QStringLiteral("2")}), QString());
    EXPECT_EQ(gCellSelection, QString());
    gCellSelection = QStringLiteral("left over");
    EXPECT_EQ(AskCellSelection({}), QString());
    EXPECT_EQ(gCellSelection, QString());
    EXPECT_TRUE(watcher.Seen().size() == 1) << "an empty list is not shown";
}

// ---- Search dialog ---------------------------------------------------------------------

class FindDialogTest : public AppFixture {
protected:
    // The main window comes after the base set-up and before any sheet, as OpenSheet adds its
    // sheet to this window's MDI area and the dialogs take the window as parent.
    void SetUp() override
    {
        AppFixture::SetUp();
        m_main = new mdiOmbri();
        m_main->show();
    }

    // A sheet of the MMC in front, its grid of `rows` x `cols` with one fixed row and
    // `fixedCols` fixed columns, texts from `cells` row by row.
    frmChild* OpenSheet(int mmc, const std::vector<QStringList>& cells, int fixedCols = 0,
                        int fixedRows = 1)
    {
        gCurItemIndex.clear();
        frmChild* sheet = AddSheetInFront(m_main->MdiArea());
        // The MMC number is passed on only as this text of the sheet, and it decides which field
        // and which kind of search the dialog offers.
        sheet->txtMmc->setText(QString::number(mmc));
        FlexGrid* grid = sheet->grdForm;
        // The first row sets the number of columns, so later rows should not be longer. The grid
        // gets its full size before the fixed rows and columns are marked off in it.
        grid->SetCols(cells.empty() ? 1 : int(cells.front().size()));
        grid->SetRows(int(cells.size()));
        grid->SetFixedRows(fixedRows);
        grid->SetFixedCols(fixedCols);
        for (int r = 0; r < int(cells.size()); ++r)
            for (int c = 0; c < int(cells[r].size()); ++c)
                grid->SetTextMatrix(r, c, cells[r][c]);
        // Puts the selection on the first free cell, a known start: tests of a failed search can
        // then tell whether the selection was left alone.
        grid->Select(fixedRows, fixedCols);
        // The dialog searches the active sheet, so a sheet that did not come to the front would
        // make the later results meaningless.
        EXPECT_EQ(ActiveSheet(), sheet);
        return sheet;
    }

    // The dialog as the Find command shows it, not modal so the test can drive it.
    std::unique_ptr<frmFind> ShowDialog()
    {
        // A successful search hides the dialog but does not destroy it here, so its result and
        // fields can still be read until the pointer goes out of scope.
        auto dialog = std::make_unique<frmFind>(m_main);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Calls the button's handler directly, so the search has finished, message boxes included,
    // when this returns. The click on the real button is covered by the Find command test.
    void Search(frmFind& dialog, const QString& text)
    {
        dialog.txtFind->setText(text);
        dialog.cmdFind_Click();
    }

    static QStringList Row(std::initializer_list<const char*> texts)
    {
        QStringList row;
        for (const char* text : texts)
            row << QString::fromUtf8(text);
        return row;
    }

    mdiOmbri* m_main = nullptr;
};

// Needs no window: the function works from an MMC number and a grid alone. Each case names another
// source for the entries, either the header row or the first data row, and either one column or
// all those shown.
TEST(FindFieldEntries, DependOnTheSheet)
{
    FlexGrid grid;
    grid.SetRows(3);
    grid.SetCols(5);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    // The blanks around Port are there to be trimmed: the cases for 303, 3141 and 724 expect it
    // without them.
    const char* headers[] = {" Port ", "Station", "Name", "Hidden", "Cos"};
    const char* row1[] = {"P1", "Tone", "Ring", "Off", "Mode"};
    for (int c = 0; c < 5; ++c) {
        grid.SetTextMatrix(0, c, QString::fromUtf8(headers[c]));
        grid.SetTextMatrix(1, c, QString::fromUtf8(row1[c]));
    }
    // Width 0 hides column 3, so "Hidden" is missing from the entries of 724 and "Off" from those
    // of 604, which lists the texts of row 1.
    grid.SetColWidth(3, 0);

    struct Case {
        int mmc;
        QStringList entries;
    };
    const Case cases[] = {
        {405, {QStringLiteral("Station")}},
        {4251, {QStringLiteral("Station")}},
        {303, {QStringLiteral("Port")}},
        {3141, {QStringLiteral("Port")}},
        {601, {QStringLiteral("P1")}},
        {604, {QStringLiteral("P1"), QStringLiteral("Tone"), QStringLiteral("Ring"), QStringLiteral("Mode")}},
        {724, {QStringLiteral("Port"), QStringLiteral("Station"), QStringLiteral("Name"), QStringLiteral("Cos")}},
        {822, {QStringLiteral("Name")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        // Starts at the opposite of the expected value, so the function has to write it; the last
        // check below starts from true for the same reason.
        bool enabled = false;
        EXPECT_EQ(FindFieldEntries(c.mmc, grid, &enabled), c.entries);
        EXPECT_TRUE(enabled);
    }
    // No searchable column: the field says so and cannot be changed.
    bool enabled = true;
    EXPECT_EQ(FindFieldEntries(602, grid, &enabled), QStringList{GetLangText(10000)});
    EXPECT_FALSE(enabled);
}

// Both columns are fixed, so even 405, which elsewhere offers Station, has no column to search:
// the field shows the single text 10000 and is disabled.
TEST_F(FindDialogTest, GridOfFixedColumnsOnlyGivesAFieldThatCannotChange)
{
    OpenSheet(405, {Row({"No", "Station"}), Row({"1", "201"})}, 2);
    auto dialog = ShowDialog();
    EXPECT_EQ(dialog->windowTitle(), Lang(300));
    EXPECT_EQ(dialog->cmdFind->text(), Lang(300));
    EXPECT_EQ(dialog->Label1[0]->text(), Lang(301));
    EXPECT_EQ(dialog->Label1[1]->text(), Lang(302));
    ASSERT_EQ(dialog->cboFind->count(), 1);
    EXPECT_EQ(dialog->cboFind->currentText(), Lang(10000));
    EXPECT_FALSE(dialog->cboFind->isEnabled());
    // Three ways to ask for the focus, because hasFocus is false while the window is not the
    // active one; the dialog's own focusWidget still names the field that would get it.
    EXPECT_TRUE(dialog->txtFind->hasFocus() || QApplication::focusWidget() == dialog->txtFind ||
                dialog->focusWidget() == dialog->txtFind);
}

// "ab1" is the start of both Ab12 and Ab123 and must not be found, while " AB123 " is found in row
// 3 despite its blanks and capitals.
TEST_F(FindDialogTest, ColumnSearchIgnoresCaseButNeedsTheWholeText)
{
    frmChild* sheet = OpenSheet(405, {Row({"No", "Station", "Name"}), Row({"1", "201", "Front"}),
                                      Row({"2", "Ab12", "Desk"}), Row({"3", "Ab123", "Hall"})});
    FlexGrid* grid = sheet->grdForm;

    auto dialog = ShowDialog();
    EXPECT_EQ(dialog->cboFind->currentText(), QStringLiteral("Station"));
    Search(*dialog, QStringLiteral("ab1"));
    // A miss shows box 2247, empties the text, leaves the dialog open and keeps the selection on
    // row 1, where OpenSheet put it.
    EXPECT_TRUE(BoxShown(2247));
    EXPECT_EQ(Boxes().back().title, Lang(2013));
    EXPECT_TRUE(dialog->isVisible()) << "stays after a failed search";
    EXPECT_EQ(dialog->txtFind->text(), QString());
    EXPECT_EQ(grid->Row(), 1);

    Search(*dialog, QStringLiteral(" AB123 "));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    // Still the one box of the first search, so a hit is not announced.
    EXPECT_EQ(Boxes().size(), 1);
}

// Blanks alone are no search: no box and no closing. The text 999 is in no cell, so each search
// that runs leaves a box that can be counted.
TEST_F(FindDialogTest, EmptyTextDoesNothingAndEnterSearchesOnce)
{
    OpenSheet(405, {Row({"No", "Station"}), Row({"1", "201"})});
    auto dialog = ShowDialog();
    Search(*dialog, QStringLiteral("   "));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Boxes().isEmpty());

    dialog->txtFind->setText(QStringLiteral("999"));
    // Return in a dialog can reach both the text field and a default button; a single box shows
    // that only one search is run.
    QTest::keyClick(dialog->txtFind, Qt::Key_Return);
    EXPECT_EQ(Boxes().size(), 1) << "one search, one not-found box";
    EXPECT_TRUE(dialog->isVisible());
}

// Numbers match from their start: 201, 205 and 206 fit "20", but 3020 does not. Yes at 201 goes on
// to 205, No stops there, so row 4 is selected in the name column and 206 is not offered.
TEST_F(FindDialogTest, BrowseOffersEveryMatchInTurnAndNoSelectsTheName)
{
    frmChild* sheet = OpenSheet(701, {Row({"No", "Station", "Name"}), Row({"1", "100", "Lobby"}),
                                      Row({"2", "201", "Front"}), Row({"3", "3020", "Desk"}),
                                      Row({"4", "205", "Hall"}), Row({"5", "206", "Stock"})});
    FlexGrid* grid = sheet->grdForm;
    // The answers are used up in this order and must be set before the search, since the boxes
    // come up while Search is still running.
    AnswerBoxes({QMessageBox::Yes, QMessageBox::No});
    auto dialog = ShowDialog();
    Search(*dialog, QStringLiteral("20"));
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes()[0].text, QStringLiteral("201 : Front\r\n") + Lang(2251));
    EXPECT_EQ(Boxes()[1].text, QStringLiteral("205 : Hall\r\n") + Lang(2251));
    EXPECT_EQ(Boxes()[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 2);
}

// For 702 the text is compared with the name in column 1, ignoring case, and the box shows columns
// 0 and 1. No at the first match selects that name, at row 1, column 1.
TEST_F(FindDialogTest, BrowseOfTheSecondKindAsksWithColumnsZeroAndOne)
{
    frmChild* sheet = OpenSheet(702, {Row({"Trunk", "Name"}), Row({"701", "Line A"}),
                                      Row({"702", "Line B"})}, 1);
    AnswerBoxes({QMessageBox::No});
    auto dialog = ShowDialog();
    Search(*dialog, QStringLiteral("line"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].text, QStringLiteral("701 : Line A\r\n") + Lang(2251));
    EXPECT_EQ(sheet->grdForm->Row(), 1);
    EXPECT_EQ(sheet->grdForm->Col(), 1);
}

TEST_F(FindDialogTest, BrowseWithoutFurtherMatchEndsNotFoundAndKeepsTheSelection)
{
    frmChild* sheet = OpenSheet(701, {Row({"No", "Station", "Name"}), Row({"1", "201", "Front"}),
                                      Row({"2", "202", "Desk"})});
    // A cell other than the one OpenSheet selects, so that "kept" can be told from "set back to
    // the start".
    sheet->grdForm->Select(2, 0);
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    auto dialog = ShowDialog();
    Search(*dialog, QStringLiteral("20"));
    // Two matches answered with Yes and then the not-found box make three.
    ASSERT_EQ(Boxes().size(), 3);
    EXPECT_EQ(Boxes()[2].text, Lang(2247));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtFind->text(), QString());
    EXPECT_EQ(sheet->grdForm->Row(), 2);
    EXPECT_EQ(sheet->grdForm->Col(), 0);

    // A new search starts again from the top.
    AnswerBoxes({QMessageBox::No});
    Search(*dialog, QStringLiteral("20"));
    // The list of boxes keeps growing over both searches, so index 3 is the first box of the
    // second one; it offers 201 again and not the row after the last match.
    EXPECT_EQ(Boxes()[3].text, QStringLiteral("201 : Front\r\n") + Lang(2251));
    EXPECT_EQ(sheet->grdForm->Row(), 1);
}

// The numbers 1 to 6 stand in the second fixed row and the data cells are empty, so "5" can only
// match a column header. The hit gives the column, 5, and the row is the first one after the two
// fixed rows, 2.
TEST_F(FindDialogTest, ColumnHeadersOf601SelectTheFirstDataRow)
{
    frmChild* sheet = OpenSheet(601, {Row({"", "A", "B", "C", "D", "E", "F"}),
                                      Row({"Cos", "1", "2", "3", "4", "5", "6"}),
                                      Row({"x", "", "", "", "", "", ""}),
                                      Row({"y", "", "", "", "", "", ""})},
                                1, 2);
    auto dialog = ShowDialog();
    EXPECT_EQ(dialog->cboFind->currentText(), QStringLiteral("Cos"));
    Search(*dialog, QStringLiteral("5"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(sheet->grdForm->Row(), 2);
    EXPECT_EQ(sheet->grdForm->Col(), 5);
}

// Column 1 is hidden, so the list holds Grp, Mode, Tone and Ring, and index 2 means grid column 3,
// not 2. "low" misses because case counts here, and "Low" is then found in row 3 by the same
// dialog.
TEST_F(FindDialogTest, ChosenColumnOf604MatchesWithCase)
{
    frmChild* sheet = OpenSheet(604, {Row({"", "", "", "", ""}),
                                      Row({"Grp", "Hide", "Mode", "Tone", "Ring"}),
                                      Row({"1", "x", "day", "HIGH", "a"}),
                                      Row({"2", "y", "night", "Low", "b"})},
                                0, 2);
    sheet->grdForm->SetColWidth(1, 0);
    auto dialog = ShowDialog();
    ASSERT_EQ(dialog->cboFind->count(), 4);
    dialog->cboFind->setCurrentIndex(2);  // third shown column: Tone
    Search(*dialog, QStringLiteral("low"));
    EXPECT_TRUE(BoxShown(2247));
    EXPECT_TRUE(dialog->isVisible());
    Search(*dialog, QStringLiteral("Low"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(sheet->grdForm->Row(), 3);
    EXPECT_EQ(sheet->grdForm->Col(), 3);
}

// The same mapping past a hidden column as for 604, but with entries from the header row and
// without regard to case: index 2 is Name, grid column 3, where "BOSS" finds Boss.
TEST_F(FindDialogTest, ChosenColumnOf722IgnoresCaseAndAFixedColumnShowsTheFirstFreeOne)
{
    frmChild* sheet = OpenSheet(722, {Row({"Key", "Hide", "Type", "Name", "Arg"}),
                                      Row({"1", "", "CO", "Line", "1"}),
                                      Row({"2", "", "DSS", "Boss", "201"})},
                                1);
    sheet->grdForm->SetColWidth(1, 0);
    auto dialog = ShowDialog();
    ASSERT_EQ(dialog->cboFind->count(), 4);
    dialog->cboFind->setCurrentIndex(2);  // third shown column: Name
    Search(*dialog, QStringLiteral("BOSS"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(sheet->grdForm->Row(), 2);
    EXPECT_EQ(sheet->grdForm->Col(), 3);

    // The fixed key column: the row found is shown in the first scrollable column.
    auto again = ShowDialog();
    // Entry 0 is the key column, which is fixed. The match "2" is in row 2, column 0, but the
    // selection goes to column 1, the first one that is not fixed, even though its width is 0.
    again->cboFind->setCurrentIndex(0);
    Search(*again, QStringLiteral("2"));
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(sheet->grdForm->Row(), 2);
    EXPECT_EQ(sheet->grdForm->Col(), 1);
}

// 706 offers no field here. The text "x" does stand in the grid, but with no column to look in the
// search ends by closing the dialog, without the not-found box.
TEST_F(FindDialogTest, FieldNamingNoColumnClosesWithoutAMessage)
{
    OpenSheet(706, {Row({"No", "Name"}), Row({"1", "x"})});
    auto dialog = ShowDialog();
    EXPECT_FALSE(dialog->cboFind->isEnabled());
    Search(*dialog, QStringLiteral("x"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Boxes().isEmpty());
}

// ShowFindDialog runs modally, so the watcher fills in the text and clicks the real button, which
// also proves that the button is connected to the search. The sheet's selection is checked after
// the call has returned.
TEST_F(FindDialogTest, FindCommandShowsTheDialogModalOverTheSheetInFront)
{
    frmChild* sheet = OpenSheet(405, {Row({"No", "Station"}), Row({"1", "201"}), Row({"2", "202"})});
    QString caption;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmFind*>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        dialog->txtFind->setText(QStringLiteral("202"));
        QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
    });
    ShowFindDialog(m_main);
    EXPECT_EQ(caption, Lang(300));
    EXPECT_EQ(sheet->grdForm->Row(), 2);
    EXPECT_EQ(sheet->grdForm->Col(), 1);
}

// The value pop-up of a rule over an open sheet: at the sheet's current cell.
class CellSelectionAtCellTest : public FindDialogTest {};

TEST_F(CellSelectionAtCellTest, ListShowsRightAtTheCurrentCell)
{
    frmChild* sheet = OpenSheet(405, {Row({"No", "Station"}), Row({"1", "201"}), Row({"2", "202"}),
                                      Row({"3", "203"})},
                                1);
    // The sheet on screen, as the tree opens it.
    sheet->grdForm->SetVisible(true);
    // A widget counts as visible only if all its parents are, so every one between the grid view
    // and the main window is shown as well.
    for (QWidget* w = sheet->grdFormView; w && w != m_main; w = w->parentWidget())
        w->show();
    QApplication::processEvents();
    // Laid out only after the parents are shown and their events handled, because the cell
    // rectangles below are taken from the laid-out view.
    sheet->grdFormView->ApplyLayout();
    ASSERT_TRUE(sheet->grdFormView->isVisible());
    // The first and the last data row, so the list has to follow the current cell and cannot pass
    // by standing at one fixed place.
    for (int row : {1, 3}) {
        sheet->grdForm->Select(row, 1);
        QApplication::processEvents();
        FlexGridView* view = sheet->grdFormView;
        // visualRect is relative to the viewport, whereas the list is a window in screen
        // coordinates, so the corner is mapped to the screen and the size is kept.
        const QRect local = view->visualRect(view->model()->index(row, 1));
        const QRect cell(view->viewport()->mapToGlobal(local.topLeft()), local.size());
        QRect shown;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* form = qobject_cast<frmCellSelection*>(modal);
            ASSERT_NE(form, nullptr);
            // The frame is included, as it is the outer edge of the window that must touch the
            // cell.
            shown = form->frameGeometry();
            QTest::keyClick(form->lstCellItem, Qt::Key_Escape);
        });
        (void)AskCellSelection({QStringLiteral("5"), QStringLiteral("6")});
        // A default QRect is invalid, so this fails if the list was not shown at all. In the next
        // check, bottom() is the last row inside a rectangle: a cell with top 100 and height 20
        // ends at 119, and a list right below it starts at 120.
        ASSERT_TRUE(shown.isValid()) << "row " << row;
        // Just below the cell, or just above it when the screen has no room below; its left
        // edge at the cell's unless the screen's edge is nearer.
        EXPECT_TRUE(shown.top() == cell.bottom() + 1 || shown.bottom() + 1 == cell.top())
            << "row " << row << ": cell " << cell.top() << "-" << cell.bottom() << ", list " << shown.top() << "-"
            << shown.bottom();
        EXPECT_LE(std::abs(shown.left() - cell.left()), shown.width()) << "row " << row;
    }
}

// ---- Duplicate-number dialog -------------------------------------------------------------

class DuplicateDialogTest : public AppFixture {
protected:
    // Sets up a port table whose device ids cover the ways a name is found or missing: 1 and 2 get
    // rows in the database, 77 gets none, and ports 742 and 900 are reserved ones.
    void SetUp() override
    {
        AppFixture::SetUp();
        // The system kind is global, so the old value is kept here for TearDown to put back.
        m_savedKind = gSystemKind;
        gSystemKind = 30;  // reserved-port names: item id = port - 742
        // Device names in the test's copy of the reference database.
        Database reference;
        ASSERT_TRUE(reference.Open(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/SheetInfo.mdb"))));
        for (const auto& [id, name] : {std::pair{1, "SLT"}, std::pair{2, "DLI"}}) {
            ASSERT_TRUE(reference.Execute(
                QStringLiteral("INSERT INTO device_define (device_id, device_name) VALUES (?, ?)"),
                {id, QString::fromUtf8(name)}))
                << qPrintable(reference.LastError());
        }
        // Indexed directly by port number, so it must be larger than the highest port used, 900.
        gDialPlanPorts = QVector<DialPlanPort>(1000);
        // The values begin with the device id, the number in tenant 1 and the number in tenant 2.
        // Ports 11 and 742 share 30 in tenant 2, which lets a test tell clearing by port from
        // clearing by number.
        Port(10) = {1, QStringLiteral("201"), QStringLiteral("301"), true};
        Port(11) = {2, QStringLiteral("20"), QStringLiteral("30"), true};
        Port(12) = {77, QStringLiteral("2019"), QStringLiteral("3019"), true};
        Port(742) = {104, QStringLiteral("500"), QStringLiteral("30"), true};
        Port(900) = {104, QStringLiteral("501"), QStringLiteral("600"), true};
        // Starts as true, so a false value after the question can only come from refusing it.
        gCellValid = true;
    }
    // The dialog is a single shared instance that a test may leave loaded, so it is unloaded
    // first, before the port table and the system kind are taken back.
    void TearDown() override
    {
        frmDuplicate::Unload();
        gDialPlanPorts.clear();
        gSystemKind = m_savedKind;
        gCellValid = true;
        AppFixture::TearDown();
    }

    // Returns a reference into the global table, so tests read the very entries that the dialog
    // changes.
    static DialPlanPort& Port(int port) { return gDialPlanPorts[port]; }

    // The conflicts the after-edit rule lists for a number typed in the tenant.
    static void ListConflicts(int tenant, std::initializer_list<int> ports)
    {
        // Resetting comes first: it sets the tenant and drops the rows of an earlier question.
        // Each conflict is then added with the port's number in that same tenant.
        frmDuplicate* dialog = frmDuplicate::Instance();
        dialog->ResetConflicts(tenant);
        for (int port : ports)
            dialog->AddConflict(port, tenant == 1 ? Port(port).tenant1_no : Port(port).tenant2_no);
    }

    std::uint8_t m_savedKind = 0;
};

// The texts are copied inside the callback because the dialog is unloaded once the question is
// answered. Ports 10 and 11 get SLT and DLI through their ids 1 and 2; port 742 gives item id 742
// - 742 = 0, Operator Group; port 900 gives 158, which has no name.
TEST_F(DuplicateDialogTest, ShowsPortsWithTheirDeviceNames)
{
    ListConflicts(2, {10, 11, 12, 742, 900});
    QStringList names;
    QStringList headers;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmDuplicate*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int c = 0; c < 3; ++c)
            headers << dialog->grdData->TextMatrix(0, c);
        for (int r = 1; r < dialog->grdData->Rows(); ++r)
            names << dialog->grdData->TextMatrix(r, 1);
        EXPECT_EQ(dialog->cmdSave->text(), Lang(233));
        EXPECT_EQ(dialog->cmdCancel->text(), Lang(144));
        EXPECT_EQ(dialog->lblInfo[2]->text(), Lang(231));
        EXPECT_EQ(dialog->lblInfo[3]->text(), Lang(232));
        EXPECT_EQ(dialog->windowTitle(), Lang(230));
        EXPECT_EQ(dialog->grdData->ColAlignment(1), FlexGrid::AlignCenterCenter);
        dialog->cmdCancel->click();
    });
    AskOverWriteDuplicates();
    EXPECT_EQ(headers, (QStringList{Lang(8382), Lang(9001), Lang(8000) + QStringLiteral("2")}));
    // Port 12's device has no row; port 900 is reserved without a name row.
    EXPECT_EQ(names, (QStringList{QStringLiteral("SLT"), QStringLiteral("DLI"), QString(),
                                  QStringLiteral("Operator Group"), QString()}));
}

// Over-writing clears tenant 2 of ports 10 and 742 only. Port 11 holds the same 30 as port 742
// did, but keeps it because it was not listed, and the tenant 1 numbers stay.
TEST_F(DuplicateDialogTest, OverWriteClearsOnlyTheListedNumbersOfThatTenant)
{
    ListConflicts(2, {10, 742});
    ModalWatcher watcher([](QWidget* modal) {
        auto* dialog = qobject_cast<frmDuplicate*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cmdSave->click();
    });
    EXPECT_TRUE(AskOverWriteDuplicates());
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Port(10).tenant2_no, QString());
    EXPECT_EQ(Port(742).tenant2_no, QString());
    EXPECT_EQ(Port(10).tenant1_no, QStringLiteral("201"));
    EXPECT_EQ(Port(742).tenant1_no, QStringLiteral("500"));
    EXPECT_EQ(Port(11).tenant2_no, QStringLiteral("30")) << "not listed";
    EXPECT_FALSE(frmDuplicate::IsLoaded());
}

TEST_F(DuplicateDialogTest, CancelAndEscapeLeaveThePortCopyAsItWas)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Set again in each round, since the refusal of the round before has left it false.
        gCellValid = true;
        ListConflicts(1, {10, 11});
        ModalWatcher watcher([escape](QWidget* modal) {
            auto* dialog = qobject_cast<frmDuplicate*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->cmdCancel->click();
        });
        // Refusing returns false and marks the cell invalid, while both ports keep their numbers;
        // the dialog is unloaded as it is after over-writing.
        EXPECT_FALSE(AskOverWriteDuplicates());
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(Port(10).tenant1_no, QStringLiteral("201"));
        EXPECT_EQ(Port(11).tenant1_no, QStringLiteral("20"));
        EXPECT_FALSE(frmDuplicate::IsLoaded());
    }
}

TEST_F(DuplicateDialogTest, NothingListedIsNotShownAndAccepts)
{
    ListConflicts(1, {});
    // Not expected to run; it closes any window that does appear, so the test would fail on the
    // check below instead of waiting for an answer.
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(AskOverWriteDuplicates());
    EXPECT_TRUE(watcher.Seen().isEmpty());
    // ListConflicts has already loaded the dialog through Instance(), so the question must unload
    // it even when it has nothing to show.
    EXPECT_FALSE(frmDuplicate::IsLoaded());
}

// Three rows for tenant 1 are followed by one for tenant 2, without asking in between. Only port
// 742 with its number 30 may remain, and the header of the number column must have changed to
// tenant 2 as well.
TEST_F(DuplicateDialogTest, ResetDropsTheRowsOfTheLastQuestion)
{
    ListConflicts(1, {10, 11, 12});
    ListConflicts(2, {742});
    frmDuplicate* dialog = frmDuplicate::Instance();
    EXPECT_EQ(dialog->ConflictCount(), 1);
    EXPECT_EQ(dialog->grdData->TextMatrix(1, 0), QStringLiteral("742"));
    EXPECT_EQ(dialog->grdData->TextMatrix(1, 2), QStringLiteral("30"));
    EXPECT_EQ(dialog->grdData->TextMatrix(0, 2), Lang(8000) + QStringLiteral("2"));
}

}  // namespace
}  // namespace tlm::test

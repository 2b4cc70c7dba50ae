// The sheet colour dialog: colour conversion, load, the colour buttons, the alternate-row
// box, OK, Default and Close, and what reaches the settings.

#include "app/frmDisplay.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "mmc/TablesSheetFixture.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <deque>

namespace tlm::test {
namespace {

// Drives frmDisplay without a user: a hook stands in for the colour picker and takes its answers
// from a queue, and the tests call the click handlers directly. Results are compared in three
// places: the dialog's own colours, the global colours and the stored OPTION values. A dialog
// reads the globals when it is constructed, so each test sets them first, and it queues an answer
// before the click that uses it. Colour indexes run fixed back, fixed font, data back, data font,
// alternate; buttons 0, 1 and 2 are OK, Default and Close. The second fixture repeats this with
// open sheets and reads what their grids show.
constexpr std::int32_t kRed = 0x000000FF;       // 0x00BBGGRR
constexpr std::int32_t kGreen = 0x0000FF00;
constexpr std::int32_t kBlue = 0x00FF0000;
constexpr std::int32_t kGrey = 0x00C0C0C0;

// A value of the OPTION settings.
QString Stored(const char* name)
{
    // A value that was never written reads back as an empty string, which is how the tests tell
    // that nothing was stored.
    return GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), QString::fromLatin1(name));
}

// Isolates the global colour settings: SetUp saves them and starts from system colours, TearDown
// puts them back, so no test sees the colours another one chose.
class DisplayDialogTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The order here is the one TearDown restores by index and the one Colors() returns; a
        // change has to be made in all of them.
        m_saved = {gFixedBack, gFixedFont, gFieldBack, gFieldFont, gAlterColor};
        m_savedAlternate = gAlternate;
        // System colours as the starting point let a test set only the colours it is about and
        // still know the other values.
        gFixedBack = kOleButtonFace;
        gFixedFont = kOleButtonText;
        gFieldBack = kOleWindow;
        gFieldFont = kOleWindowText;
        gAlterColor = kOleWindow;
        gAlternate = false;
        // The colour dialog answers with the queued colours (invalid = Cancel).
        gColorDialogHook = [this](const QColor& initial, const QString& title) {
            // Each request is recorded before it is answered, so a cancelled one is counted too.
            m_asked.push_back({initial, title});
            // An empty queue answers as Cancel, so a click without a queued colour keeps the old
            // one and does not wait for a user.
            if (m_colors.empty())
                return QColor();
            const QColor answer = m_colors.front();
            m_colors.pop_front();
            return answer;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture does.
        gColorDialogHook = nullptr;
        gFixedBack = m_saved[0];
        gFixedFont = m_saved[1];
        gFieldBack = m_saved[2];
        gFieldFont = m_saved[3];
        gAlterColor = m_saved[4];
        gAlternate = m_savedAlternate;
        AppFixture::TearDown();
    }

    void AnswerColor(std::int32_t ole) { m_colors.push_back(OleColorToQColor(ole)); }
    // An invalid colour is what the hook returns for Cancel; queued explicitly, it can also stand
    // between real answers.
    void AnswerCancel() { m_colors.push_back(QColor()); }

    struct Asked {
        QColor initial;
        QString title;
    };
    std::deque<Asked> m_asked;

private:
    std::deque<QColor> m_colors;
    SheetColors m_saved{};
    bool m_savedAlternate = false;
};

TEST(OleColorTest, ConvertsPlainAndSystemColours)
{
    // A palette of its own, with a different triple for each role, keeps the result independent of
    // the desktop theme and makes a mixed-up role show as a wrong colour.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(13, 14, 15));
    struct Case {
        std::int32_t ole;
        QColor color;
    };
    // The high bit marks a system colour index, looked up in the palette; an index without a role
    // of its own falls back to WindowText. Other values are plain colours with red in the lowest
    // byte: 0x00332211 gives red 0x11, green 0x22, blue 0x33.
    const Case cases[] = {
        {kOleButtonFace, QColor(1, 2, 3)},
        {kOleButtonText, QColor(4, 5, 6)},
        {kOleWindow, QColor(7, 8, 9)},
        {kOleWindowText, QColor(10, 11, 12)},
        {static_cast<std::int32_t>(0x800000FFu), QColor(13, 14, 15)},  // unknown index
        {0x00332211, QColor(0x11, 0x22, 0x33)},
        {kRed, QColor(255, 0, 0)},
        {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleColorToQColor(c.ole, &palette), c.color) << std::hex << c.ole;

    EXPECT_EQ(QColorToOleColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
    EXPECT_EQ(QColorToOleColor(QColor(255, 255, 255)), 0x00FFFFFF);
    // Button face is stored as its signed decimal.
    EXPECT_EQ(QString::number(kOleButtonFace), QStringLiteral("-2147483633"));
}

TEST_F(DisplayDialogTest, LoadShowsTheSettingsOnThePreview)
{
    gFixedBack = kGrey;
    gFieldBack = kBlue;
    gAlterColor = kGreen;
    gAlternate = true;
    frmDisplay dialog;
    EXPECT_EQ(dialog.windowTitle(), Lang(240));
    EXPECT_EQ(dialog.cmdButton[1]->text(), Lang(249));
    EXPECT_EQ(dialog.cmdColor[1]->text(), Lang(246));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(gDialogs[DialogSlot::frmDisplay], &dialog);
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmDisplay]);

    // The two font colours were not set above, so they still hold the system values from SetUp.
    EXPECT_EQ(dialog.Colors(), (SheetColors{kGrey, kOleButtonText, kBlue, kOleWindowText, kGreen}));
    EXPECT_FALSE(dialog.Changed());
    EXPECT_TRUE(dialog.chkAlter->isChecked());
    EXPECT_TRUE(dialog.cmdColor[4]->isEnabled());

    QTableWidget* grid = dialog.grdSheet;
    ASSERT_GE(grid->rowCount(), 3);
    ASSERT_GE(grid->columnCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "ABC");
    EXPECT_EQ(grid->item(1, 1)->text(), "123");
    EXPECT_EQ(grid->item(1, 2)->text(), "456");
    // Row 0 and column 0 of the preview are the fixed cells. Row 1 is the first data row and takes
    // the data back colour, row 2 the alternate one.
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(grid->item(1, 1)->background().color(), QColor(0, 0, 255));
    EXPECT_EQ(grid->item(2, 1)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(dialog.lblColor[2]->palette().color(QPalette::Window), QColor(0, 0, 255));

    // Nothing was changed, so Close ends the dialog without its question.
    dialog.cmdButton_Click(2);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDisplay]);
}

TEST_F(DisplayDialogTest, AlternateClearAtLoadDisablesItsButton)
{
    frmDisplay dialog;
    EXPECT_FALSE(dialog.chkAlter->isChecked());
    EXPECT_FALSE(dialog.cmdColor[4]->isEnabled());
}

TEST_F(DisplayDialogTest, ColourButtonTakesTheChosenColourOrKeepsItOnCancel)
{
    frmDisplay dialog;
    AnswerColor(kRed);
    dialog.cmdColor_Click(0);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, Lang(245));
    EXPECT_EQ(dialog.Color(0), kRed);
    EXPECT_EQ(dialog.grdSheet->item(0, 0)->background().color(), QColor(255, 0, 0));

    // Cancel: the system colour stays a system colour, but the dialog counts as changed.
    frmDisplay second;
    AnswerCancel();
    second.cmdColor_Click(1);
    // Had the shown colour been converted back on Cancel, a fixed RGB value would replace the
    // system index and the setting would no longer follow the system.
    EXPECT_EQ(second.Color(1), kOleButtonText);
    EXPECT_TRUE(second.Changed());
    // Queued before Close because the question is asked and answered inside the click.
    AnswerBoxes({QMessageBox::No});
    second.cmdButton_Click(2);
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_EQ(Boxes().back().title, Lang(2011));
    EXPECT_EQ(Stored("FIXEDFONT"), QString());
}

TEST_F(DisplayDialogTest, DataBackColourMovesTheAlternateOnlyWhileTheBoxIsClear)
{
    struct Case {
        bool alternate;
        std::int32_t alterAfter;
    };
    // Both runs start with a green alternate and choose blue as data back. With the box clear the
    // alternate follows to blue; with it ticked it stays green.
    for (const Case& c : {Case{false, kBlue}, Case{true, kGreen}}) {
        gAlterColor = kGreen;
        gAlternate = c.alternate;
        frmDisplay dialog;
        AnswerColor(kBlue);
        dialog.cmdColor_Click(2);
        EXPECT_EQ(dialog.Color(2), kBlue);
        EXPECT_EQ(dialog.Color(4), c.alterAfter) << "ticked " << c.alternate;
    }
}

TEST_F(DisplayDialogTest, RetickingBringsBackTheRememberedAlternateColour)
{
    gFieldBack = kGrey;
    gAlterColor = kGreen;
    gAlternate = true;
    {
        frmDisplay dialog;
        // Clearing the box gives the alternate the data back colour, grey here, while green is
        // remembered for a later tick. The toggle alone does not count as a change.
        dialog.chkAlter->setChecked(false);
        EXPECT_EQ(dialog.Color(4), kGrey);
        EXPECT_FALSE(dialog.cmdColor[4]->isEnabled());
        EXPECT_FALSE(dialog.Changed());
        dialog.chkAlter->setChecked(true);
        EXPECT_EQ(dialog.Color(4), kGreen);

        // A colour chosen with the alternate button is the one that comes back.
        AnswerColor(kRed);
        dialog.cmdColor_Click(4);
        dialog.chkAlter->setChecked(false);
        dialog.chkAlter->setChecked(true);
        EXPECT_EQ(dialog.Color(4), kRed);

        // Cleared at OK: the alternate colour stored is the data back colour.
        dialog.chkAlter->setChecked(false);
        dialog.cmdButton_Click(0);
    }
    EXPECT_EQ(Stored("ALTERNATE"), "False");
    // Both hold 0x00C0C0C0, stored as decimal 12632256.
    EXPECT_EQ(Stored("ALTERCOLOR"), Stored("FIELDBACK"));
    EXPECT_EQ(Stored("FIELDBACK"), QString::number(kGrey));
    EXPECT_FALSE(gAlternate);
    EXPECT_EQ(gAlterColor, kGrey);

    // Opened again: ticking brings back the stored alternate colour.
    frmDisplay again;
    again.chkAlter->setChecked(true);
    // The remembered red lived only in the first dialog. After OK the settings hold grey for both
    // colours, so ticking makes no visible difference until another colour is chosen.
    EXPECT_EQ(again.Color(4), kGrey);
}

TEST_F(DisplayDialogTest, TogglingOnlyThenCloseAsksNothingAndStoresNothing)
{
    frmDisplay dialog;
    dialog.chkAlter->setChecked(true);
    dialog.chkAlter->setChecked(false);
    dialog.cmdButton_Click(2);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(Stored("ALTERNATE"), QString());
    EXPECT_EQ(Stored("FIXEDBACK"), QString());
    EXPECT_FALSE(gAlternate);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDisplay]);
}

TEST_F(DisplayDialogTest, DefaultThenCloseYesStoresTheSystemColours)
{
    // None of the five starts at its system value, so Default has to replace every one of them to
    // pass.
    gFixedBack = kRed;
    gFixedFont = kGreen;
    gFieldBack = kBlue;
    gFieldFont = kGrey;
    gAlterColor = kGreen;
    gAlternate = true;
    frmDisplay dialog;
    dialog.cmdButton_Click(1);
    EXPECT_FALSE(dialog.chkAlter->isChecked());
    EXPECT_EQ(Stored("FIXEDBACK"), QString());   // nothing stored before OK
    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdButton_Click(2);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].icon, QMessageBox::Question);
    EXPECT_EQ(Boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    // System colours are stored as indexes, not as the RGB they show at the moment. Fixed font,
    // for example, is 0x80000012, which is -2147483648 + 18 = -2147483630.
    EXPECT_EQ(Stored("FIXEDBACK"), "-2147483633");
    EXPECT_EQ(Stored("FIXEDFONT"), "-2147483630");
    EXPECT_EQ(Stored("FIELDBACK"), "-2147483643");
    EXPECT_EQ(Stored("FIELDFONT"), "-2147483640");
    EXPECT_EQ(Stored("ALTERCOLOR"), "-2147483643");
    EXPECT_EQ(Stored("ALTERNATE"), "False");
    EXPECT_EQ(gFixedBack, kOleButtonFace);
    EXPECT_EQ(gAlterColor, kOleWindow);
    EXPECT_FALSE(gAlternate);

    // The start-up reader takes the stored values back.
    gFixedBack = 0;
    // The global was just overwritten with 0, so only a read of the stored value can bring the
    // button face back.
    ReadDisplaySettings();
    EXPECT_EQ(gFixedBack, kOleButtonFace);
    EXPECT_FALSE(gAlternate);
}

TEST_F(DisplayDialogTest, CloseNoDropsTheChoice)
{
    frmDisplay dialog;
    AnswerColor(kRed);
    dialog.cmdColor_Click(3);
    AnswerBoxes({QMessageBox::No});
    dialog.cmdButton_Click(2);
    EXPECT_EQ(Boxes().size(), 1);
    // The choice lived in the dialog alone; answering No leaves both the global and the stored
    // value as they were.
    EXPECT_EQ(gFieldFont, kOleWindowText);
    EXPECT_EQ(Stored("FIELDFONT"), QString());
}

TEST_F(DisplayDialogTest, OkWithoutSheetStoresTheSettingsOnly)
{
    gAlternate = false;
    frmDisplay dialog;
    AnswerColor(kRed);
    dialog.cmdColor_Click(1);
    dialog.chkAlter->setChecked(true);
    dialog.cmdButton_Click(0);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(gFixedFont, kRed);
    EXPECT_TRUE(gAlternate);
    // kRed is 0x000000FF, so its decimal text is 255. The box is stored as the word True or False,
    // not as a number.
    EXPECT_EQ(Stored("FIXEDFONT"), "255");
    EXPECT_EQ(Stored("ALTERNATE"), "True");
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDisplay]);
}

// Real sheet windows on a customer file, and the colour dialog answering from a queue.
class DisplayOnSheetsTest : public TablesSheetFixture {
protected:
    // The colours are set before the base fixture starts, so whatever it builds begins with the
    // system colours.
    void SetUp() override
    {
        m_saved = {gFixedBack, gFixedFont, gFieldBack, gFieldFont, gAlterColor};
        m_savedAlternate = gAlternate;
        gFixedBack = kOleButtonFace;
        gFixedFont = kOleButtonText;
        gFieldBack = kOleWindow;
        gFieldFont = kOleWindowText;
        gAlterColor = kOleWindow;
        gAlternate = false;
        TablesSheetFixture::SetUp();
        gColorDialogHook = [this](const QColor&, const QString&) {
            if (m_colors.empty())
                return QColor();
            const QColor answer = m_colors.front();
            m_colors.pop_front();
            return answer;
        };
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base fixture is taken down first, and the colours are put back
        // after it.
        TablesSheetFixture::TearDown();
        gColorDialogHook = nullptr;
        gFixedBack = m_saved[0];
        gFixedFont = m_saved[1];
        gFieldBack = m_saved[2];
        gFieldFont = m_saved[3];
        gAlterColor = m_saved[4];
        gAlternate = m_savedAlternate;
    }
    void AnswerColor(std::int32_t ole) { m_colors.push_back(OleColorToQColor(ole)); }

    // What the sheet grid's view shows for a cell.
    static QColor Shown(const frmChild& sheet, int row, int col, int role)
    {
        // Asking the view's model checks the colour a cell really gets, beyond the grid's colour
        // properties. Rows count from the top, so row 0 is the header.
        const QAbstractItemModel* model = sheet.grdFormView->model();
        return model->data(model->index(row, col), role).value<QColor>();
    }

private:
    std::deque<QColor> m_colors;
    SheetColors m_saved{};
    bool m_savedAlternate = false;
};

TEST_F(DisplayOnSheetsTest, OkColoursEveryOpenSheetAtOnce)
{
    ASSERT_NE(Open(725), nullptr);
    frmChild* behind = ActiveSheet();
    ASSERT_NE(Open(726), nullptr);
    frmChild* front = ActiveSheet();
    // Two different sheets are needed: the one behind shows that OK reaches more than the active
    // sheet.
    ASSERT_NE(behind, front);

    constexpr std::int32_t kYellow = 0x0000FFFF;
    constexpr std::int32_t kWhite = 0x00FFFFFF;
    frmDisplay dialog;
    // Ticked first, because with the box clear OK would store the data back colour as the
    // alternate one and yellow would be lost.
    dialog.chkAlter->setChecked(true);
    // Listed in button order, with five different colours, so that a swapped pair can't go
    // unnoticed.
    const std::array<std::int32_t, 5> chosen = {kRed, kWhite, kGrey, kBlue, kYellow};
    for (int row = 0; row < 5; ++row) {
        AnswerColor(chosen[row]);
        dialog.cmdColor_Click(row);
    }
    dialog.cmdButton_Click(0);

    const QColor fixedBack = OleColorToQColor(kRed);
    const QColor fixedText = OleColorToQColor(kWhite);
    const QColor dataBack = OleColorToQColor(kGrey);
    const QColor dataText = OleColorToQColor(kBlue);
    const QColor alternate = OleColorToQColor(kYellow);
    for (frmChild* sheet : {behind, front}) {
        SCOPED_TRACE(sheet->Mmc());
        for (const FlexGrid* grid : {sheet->grdForm, sheet->grdToll}) {
            EXPECT_EQ(grid->BackColorFixed(), fixedBack);
            EXPECT_EQ(grid->ForeColorFixed(), fixedText);
            EXPECT_EQ(grid->BackColor(), dataBack);
            EXPECT_EQ(grid->ForeColor(), dataText);
            EXPECT_EQ(grid->BackColorAlternate(), alternate);
        }
        // Away from the current cell and the selection: the header row, a data row and
        // the alternate row after it.
        const FlexGrid& grid = *sheet->grdForm;
        // The highest row read is FixedRows() + 3; six rows are enough for up to two fixed rows.
        ASSERT_GE(grid.Rows(), 6);
        // Counted from the first data row, even offsets are plain and odd ones alternate. With one
        // fixed row, row 3 shows the data back colour and row 4 the alternate.
        const int dataRow = grid.FixedRows() + 2;
        const int col = grid.Cols() - 1;
        ASSERT_FALSE(grid.IsFixedCell(dataRow, col));
        // A selected cell may show other colours than its row, so the comparison stops here if the
        // chosen cells are not ordinary ones.
        ASSERT_FALSE(grid.IsSelected(dataRow, col) || grid.IsSelected(dataRow + 1, col));
        EXPECT_EQ(Shown(*sheet, 0, col, Qt::BackgroundRole), fixedBack);
        EXPECT_EQ(Shown(*sheet, 0, col, Qt::ForegroundRole), fixedText);
        EXPECT_EQ(Shown(*sheet, dataRow, col, Qt::BackgroundRole), dataBack);
        EXPECT_EQ(Shown(*sheet, dataRow, col, Qt::ForegroundRole), dataText);
        EXPECT_EQ(Shown(*sheet, dataRow + 1, col, Qt::BackgroundRole), alternate);
    }

    // With the box clear, alternate rows show the data back colour.
    frmDisplay second;
    second.chkAlter->setChecked(false);
    second.cmdButton_Click(0);
    EXPECT_FALSE(gAlternate);
    // Offset 3 is an alternate row, yellow until this second OK.
    EXPECT_EQ(Shown(*front, front->grdForm->FixedRows() + 3, front->grdForm->Cols() - 1, Qt::BackgroundRole),
              dataBack);
    EXPECT_EQ(Stored("ALTERCOLOR"), QString::number(kGrey));
}

TEST_F(DisplayDialogTest, EscapeRunsCloseAndClosingFromOutsideAsksNothing)
{
    {
        frmDisplay dialog;
        dialog.show();
        // Escape takes the same way as the Close button, which asks nothing while the dialog is
        // unchanged.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(Boxes().isEmpty());
    }
    frmDisplay changed;
    changed.show();
    AnswerColor(kRed);
    changed.cmdColor_Click(0);
    // The dialog holds a changed colour, so the Close button would ask here. Closing from outside
    // drops the choice without a question that nobody may be there to answer.
    changed.close();   // the link's end unloads every open dialog
    EXPECT_FALSE(changed.isVisible());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDisplay]);
    EXPECT_EQ(Stored("FIXEDBACK"), QString());
}

TEST_F(DisplayDialogTest, ShownModalFromTheMenuEntry)
{
    bool seen = false;
    // Set up before the dialog is shown, because ShowDisplayDialog returns only once the dialog is
    // closed; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmDisplay*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = gDialogOpen[DialogSlot::frmDisplay];
        // Ends the modal loop, which lets ShowDisplayDialog return to the test.
        dialog->cmdButton_Click(2);
    });
    ShowDisplayDialog(nullptr);
    // Also shows that the timer ran and found the dialog open, since seen is set nowhere else.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDisplay]);
}

}  // namespace
}  // namespace tlm::test

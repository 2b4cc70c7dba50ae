// The main window: its layout after load, the commands of its menus and toolbar, the
// command line, the language change, the tree pane and quitting.

#include "core/MainFrame.h"
#include "app/DatabaseFileDialog.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "core/Services.h"
#include "link/LinkSettings.h"
#include "platform/Settings.h"
#include "mmc/TablesSheetFixture.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace tlm::test {
namespace {

using Menu = mdiOmbri::MenuArray;

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_window = new mdiOmbri();
        m_window->show();
        // The file dialog answers from here: it records what the window looked like when
        // it was asked, and cancels unless a name is given.
        gFileDialogHook = [this] {
            ++m_fileDialogs;
            m_transferModeAtDialog = gTransferMode;
            m_enabledAtDialog = MainWindowEnabled();
            return m_fileName;
        };
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        gLinkKind = 0;
        gOnLine = false;
        gFileListMode = 0;
        AppFixture::TearDown();
    }

    QMdiSubWindow* AddSheet(const QString& title)
    {
        return test::AddStandInSheet(m_window->MdiArea(), title);
    }

    mdiOmbri* m_window = nullptr;
    int m_fileDialogs = 0;
    int m_transferModeAtDialog = -1;
    bool m_enabledAtDialog = true;
    QString m_fileName;
};

TEST_F(MainWindowTest, LoadSetsCaptionsTooltipsAndStartValues)
{
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Tarrowline Manager ( Tarrowline K70 )"));
    EXPECT_TRUE(m_window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(gSystemKind, 30);
    EXPECT_EQ(gCountryId, 1);
    EXPECT_TRUE(gOption33);
    EXPECT_FALSE(gOption25);
    EXPECT_FALSE(gOption5);
    EXPECT_TRUE(gFirstReply);
    // The communication log is written only when the user turned it on.
    EXPECT_FALSE(gCommLogOn);

    // Menu captions: top-level i from text i, items from their base plus index.
    struct Item {
        Menu array;
        int index;
        int langId;
    };
    const Item items[] = {
        {Menu::mnuMain, 0, 0},    {Menu::mnuMain, 3, 3},    {Menu::mnuMain, 6, 6},
        {Menu::File_Menu, 0, 20}, {Menu::File_Menu, 7, 27}, {Menu::Link_Menu, 5, 40},
        {Menu::Opt_Menu, 3, 53},  {Menu::Card_Menu, 1, 61}, {Menu::Window_Menu, 7, 77},
        {Menu::Help_Menu, 3, 88}, {Menu::Rpt_Menu, 3, 93},
    };
    for (const Item& item : items) {
        QAction* action = m_window->MenuItem(item.array, item.index);
        ASSERT_NE(action, nullptr) << item.langId;
        EXPECT_FALSE(Lang(item.langId).isEmpty()) << item.langId;
        EXPECT_EQ(action->text(), Lang(item.langId)) << item.langId;
    }
    // Items that keep their own captions.
    EXPECT_EQ(m_window->MenuItem(Menu::mnuLang, 3)->text(), QStringLiteral("Portugal"));
    EXPECT_EQ(m_window->MenuItem(Menu::Rpt_Menu4, 4)->text(), QStringLiteral("CLIP &Translation"));
    // Hidden at design and never shown; language items 2-4 disabled.
    for (const auto& [array, index] : {std::pair{Menu::File_Menu, 3}, std::pair{Menu::Link_Menu, 6},
                                        std::pair{Menu::Link_Menu, 7}, std::pair{Menu::Opt_Menu, 2}})
        EXPECT_FALSE(m_window->MenuItem(array, index)->isVisible());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_window->MenuItem(Menu::mnuLang, i)->isEnabled(), i < 2 || i > 4) << i;
    EXPECT_EQ(m_window->MenuItem(Menu::File_Menu, 7)->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(m_window->MenuItem(Menu::Help_Menu, 0)->shortcut(), QKeySequence(Qt::Key_F1));

    // Toolbar: 23 positions, 8 of them separators; the others have a tooltip from their
    // language text and no caption.
    int separators = 0;
    for (int index = 1; index <= mdiOmbri::kToolButtons; ++index) {
        QAction* button = m_window->ToolButton(index);
        ASSERT_NE(button, nullptr) << index;
        if (button->isSeparator()) {
            ++separators;
            continue;
        }
        const int tag = button->property("Tag").toInt();
        EXPECT_GE(tag, 100) << index;
        EXPECT_LE(tag, 114) << index;
        EXPECT_FALSE(button->toolTip().isEmpty()) << index;
        EXPECT_EQ(button->toolTip(), Lang(tag)) << index;
        EXPECT_TRUE(button->iconText().isEmpty()) << index;
    }
    EXPECT_EQ(separators, 8);
    EXPECT_EQ(m_window->ToolButton(0), nullptr);
    EXPECT_EQ(m_window->ToolButton(24), nullptr);

    // The link timers: their intervals, all disarmed.
    struct Timer {
        QTimer* timer;
        int interval;
    };
    for (const Timer& t : {Timer{m_window->LanTimer(), 100}, Timer{m_window->SioLinkTimer(), 5000},
                           Timer{m_window->ModemTimer(), 60000}, Timer{m_window->MsgWaitTimer(), 15000},
                           Timer{m_window->LockOutTimer(), 58000}, Timer{m_window->AliveTimer(), 55000}}) {
        EXPECT_EQ(t.timer->interval(), t.interval) << qPrintable(t.timer->objectName());
        EXPECT_FALSE(t.timer->isActive()) << qPrintable(t.timer->objectName());
    }
    // Date and time panels are filled.
    EXPECT_FALSE(m_window->StatusPanel(5).isEmpty());
    EXPECT_FALSE(m_window->StatusPanel(6).isEmpty());
}

TEST_F(MainWindowTest, CommandLineSwitches)
{
    const SettingsFile launcher(QStringLiteral("Fennick Launcher"), QStringLiteral("Fennick Launcher"));
    ASSERT_TRUE(launcher.Write(QString(), QStringLiteral("Country ID"), QStringLiteral("USA")));
    const QString plain = QStringLiteral("Tarrowline Manager ( Tarrowline K70 )");

    // "/off": the Open dialog, and the caption stays whatever the launcher says.
    m_window->RunCommandLine(QStringLiteral("/mode:1 /off"));
    EXPECT_EQ(m_fileDialogs, 1);
    EXPECT_EQ(m_window->windowTitle(), plain);

    // Case matters: "/OFF" is no switch, so the launcher's country changes the caption.
    m_window->RunCommandLine(QStringLiteral("/OFF"));
    EXPECT_EQ(m_fileDialogs, 1);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Tarrowline Manager ( ZorvK70 R2 )"));

    // "/on:" wins over "/off": the on-line road (a fresh work database, then the link,
    // which fails at once: serial port 1 names a device that doesn't exist), no file dialog.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup),
                  SerialDeviceSettingName(1), QDir(UserDir()).filePath(QStringLiteral("no-such-tty")));
    gLinkKind = 0;
    gComPort = 1;
    // The window's own start-up command line, queued when it was shown, runs first.
    QCoreApplication::processEvents();
    m_window->setWindowTitle(plain);
    m_window->RunCommandLine(QStringLiteral("/off /on:"));
    EXPECT_EQ(m_fileDialogs, 1);
    EXPECT_EQ(m_window->windowTitle(), plain);
    EXPECT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(),
              QFileInfo(WorkDatabasePath()).canonicalFilePath());
    EXPECT_FALSE(gOnLine);
}

TEST_F(MainWindowTest, OnLineStopsWhenTheWorkDatabaseCannotBeMade)
{
    // No template: the copy tells the user and the link is never tried.
    ASSERT_TRUE(QFile::remove(TemplatePath(true)));
    m_window->LinkMenuClick(0);
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(MainWindowTest, DownloadQuestionLeadsToTheFileDialogs)
{
    const QString existing = QDir(UserDir()).filePath(QStringLiteral("old.tlm"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Toolbar Download, Yes: the New dialog in transfer mode 2, main window disabled
    // meanwhile. An existing name makes New ask before replacing; No stops there.
    m_fileName = existing;
    AnswerBoxes({QMessageBox::Yes, QMessageBox::No});
    m_window->ToolbarButtonClick(11);
    ASSERT_GE(Boxes().size(), 1);
    EXPECT_EQ(Boxes().at(0).title, Lang(2274));
    EXPECT_EQ(Boxes().at(0).text, Lang(9192) + "\r\n" + Lang(9193) + "\r\n" + Lang(9194));
    EXPECT_EQ(Boxes().at(0).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(m_fileDialogs, 1);
    EXPECT_EQ(m_transferModeAtDialog, 2);
    EXPECT_FALSE(m_enabledAtDialog);
    EXPECT_TRUE(m_window->isEnabled());
    EXPECT_TRUE(BoxShown(2110));

    // No: the Open dialog; a missing name makes Open offer a new file; No stops there.
    m_fileName = QDir(UserDir()).filePath(QStringLiteral("missing.tlm"));
    AnswerBoxes({QMessageBox::No, QMessageBox::No});
    m_window->LinkMenuClick(2);
    EXPECT_EQ(m_fileDialogs, 2);
    EXPECT_EQ(m_transferModeAtDialog, 2);
    EXPECT_TRUE(BoxShown(2130));

    // Cancel: no dialog, transfer mode back to 0.
    AnswerBoxes({QMessageBox::Cancel});
    m_window->LinkMenuClick(2);
    EXPECT_EQ(m_fileDialogs, 2);
    EXPECT_EQ(gTransferMode, 0);

    // Upload: the Open dialog in transfer mode 1.
    m_fileName.clear();
    m_window->ToolbarButtonClick(10);
    EXPECT_EQ(m_fileDialogs, 3);
    EXPECT_EQ(m_transferModeAtDialog, 1);
}

TEST_F(MainWindowTest, LinkCommandsCloseTheSheetsFirst)
{
    QPointer<QMdiSubWindow> sheet = AddSheet(QStringLiteral("MMC 100"));
    gTransferMode = 1;
    AnswerBoxes({QMessageBox::Cancel});
    m_window->LinkMenuClick(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull() || sheet->isHidden());
    EXPECT_EQ(gSheetCount, 0);
}

TEST_F(MainWindowTest, FileUploadNeedsALinkOrALan)
{
    // Off-line on a serial link: text 2281 only.
    gLinkKind = 0;
    m_window->ToolbarButtonClick(15);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().at(0).text, Lang(2281));
    EXPECT_TRUE(Boxes().at(0).title.isEmpty());
    EXPECT_EQ(gFileListMode, 0);

    // On the LAN the connect is tried; its failure is told by the connect itself, and
    // the wait box is gone again.
    gLinkKind = 2;
    m_window->OptMenuClick(1);
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_NE(Boxes().at(1).text, Lang(2281));
    EXPECT_TRUE(m_window->isEnabled());
}

TEST_F(MainWindowTest, LanguageChange)
{
    const QString key = SettingsKey(kSectionFormDef);
    SaveRegString(RegRoot::LocalMachine, key, QStringLiteral("USE_LANG"), QStringLiteral("0"));
    gUseLang = 0;

    // The language in use: no question, nothing written.
    m_window->LangMenuClick(0);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(EndCode(), -1);

    // Another language, answered No: nothing changes.
    AnswerBoxes({QMessageBox::No});
    m_window->LangMenuClick(5);
    EXPECT_TRUE(BoxShown(9195));
    EXPECT_EQ(gUseLang, 0);
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("USE_LANG")), QStringLiteral("0"));
    EXPECT_EQ(EndCode(), -1);

    // Yes: ticked, stored, told, and the program ends.
    m_window->LangMenuClick(5);
    EXPECT_EQ(gUseLang, 5);
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("USE_LANG")), QStringLiteral("5"));
    EXPECT_TRUE(BoxShown(9196));
    EXPECT_EQ(EndCode(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_window->MenuItem(Menu::mnuLang, i)->isChecked(), i == 5) << i;
}

TEST_F(MainWindowTest, SplitterWidthIsClampedInTwips)
{
    struct Case {
        int startTwips;
        int dragTwips;
        int expectedTwips;
    };
    for (const Case& c : {Case{2000, -500, 1800}, Case{4500, 600, 4800}, Case{1800, -1000, 1800}}) {
        m_window->SetTreePaneWidthTwips(c.startTwips);
        m_window->SplitterMouseDown(200);
        m_window->SplitterMouseUp(200 + m_window->TwipsToPixels(c.dragTwips));
        EXPECT_EQ(m_window->TreePaneWidthTwips(), c.expectedTwips) << c.startTwips << " " << c.dragTwips;
        EXPECT_EQ(m_window->TreePane()->width(), m_window->TwipsToPixels(c.expectedTwips));
    }
    // Within the limits the pane follows the drag (to the pixel).
    m_window->SetTreePaneWidthTwips(3000);
    m_window->SplitterMouseDown(10);
    m_window->SplitterMouseUp(10 + m_window->TwipsToPixels(600));
    EXPECT_NEAR(m_window->TreePaneWidthTwips(), 3600, 20);
}

TEST_F(MainWindowTest, ClosingTheTreePaneAndChangeBringItBack)
{
    gMenuDisplay = true;
    m_window->TreePaneCancelClick();
    EXPECT_TRUE(m_window->TreePane()->isHidden());
    EXPECT_FALSE(gMenuDisplay);
    m_window->ToolbarButtonClick(5);
    EXPECT_TRUE(gMenuDisplay);
    EXPECT_FALSE(m_window->TreePane()->isHidden());
}

TEST_F(MainWindowTest, WindowArrangement)
{
    QMdiSubWindow* a = AddSheet(QStringLiteral("MMC 100"));
    QMdiSubWindow* b = AddSheet(QStringLiteral("MMC 200"));
    m_window->WindowMenuClick(5);
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized());

    m_window->WindowMenuClick(2);
    EXPECT_FALSE(a->isMinimized());
    EXPECT_FALSE(b->isMinimized());

    // Tile vertically: side by side, the full height each.
    m_window->WindowMenuClick(4);
    EXPECT_EQ(a->geometry().top(), b->geometry().top());
    EXPECT_NE(a->geometry().left(), b->geometry().left());
    // Tile horizontally: one above the other.
    m_window->WindowMenuClick(3);
    EXPECT_EQ(a->geometry().left(), b->geometry().left());
    EXPECT_NE(a->geometry().top(), b->geometry().top());

    m_window->WindowMenuClick(7);
    EXPECT_EQ(gSheetCount, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int open = 0;
    for (QMdiSubWindow* sub : m_window->MdiArea()->subWindowList())
        open += sub->isHidden() ? 0 : 1;
    EXPECT_EQ(open, 0);
}

TEST_F(MainWindowTest, WindowMenuListsTheOpenSheets)
{
    QMenu* menu = m_window->MenuItem(Menu::mnuMain, 4)->menu();
    ASSERT_NE(menu, nullptr);
    auto listed = [&] {
        QList<QAction*> after;
        const QList<QAction*> actions = menu->actions();
        const qsizetype last = actions.indexOf(m_window->MenuItem(Menu::Window_Menu, 7));
        for (qsizetype i = last + 1; i < actions.size(); ++i) {
            if (!actions.at(i)->isSeparator())
                after.append(actions.at(i));
        }
        return after;
    };
    emit menu->aboutToShow();
    EXPECT_TRUE(listed().isEmpty());

    QMdiSubWindow* first = AddSheet(QStringLiteral("MMC 100"));
    AddSheet(QStringLiteral("MMC 724"));
    emit menu->aboutToShow();
    emit menu->aboutToShow();  // rebuilt, not added twice
    const QList<QAction*> entries = listed();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.at(0)->text().endsWith(QStringLiteral("MMC 100")));
    EXPECT_TRUE(entries.at(1)->text().endsWith(QStringLiteral("MMC 724")));
    entries.at(0)->trigger();
    EXPECT_EQ(m_window->MdiArea()->currentSubWindow(), first);
}

TEST_F(MainWindowTest, ReportItemsNameTheirMmcs)
{
    struct Case {
        int menu;
        int item;
        std::uint8_t systemKind;
        std::int32_t mmc;
        int group;
        int report;
    };
    const Case cases[] = {
        {1, 0, 30, 104, 0, 0},  {1, 2, 30, 722, 0, 2},   {2, 0, 30, 404, 1, 3},
        {2, 1, 18, 7141, 1, 4}, {2, 1, 17, 714, 1, 4},   {3, 1, 17, 6011, 2, 6},
        {3, 1, 18, 6011, 2, 6}, {3, 1, 30, 601, 2, 6},   {3, 3, 30, 605, 2, 8},
        {4, 0, 30, 512, 3, 9},  {4, 4, 30, 728, 3, 13},
    };
    for (const Case& c : cases) {
        gSystemKind = c.systemKind;
        const mdiOmbri::ReportTarget target = mdiOmbri::ReportMenuTarget(c.menu, c.item);
        EXPECT_EQ(target.mmc, c.mmc) << c.menu << "/" << c.item;
        EXPECT_EQ(target.group, c.group) << c.menu << "/" << c.item;
        EXPECT_EQ(target.report, c.report) << c.menu << "/" << c.item;
    }
    EXPECT_EQ(mdiOmbri::ReportMenuTarget(4, 5).mmc, 0);
    EXPECT_EQ(mdiOmbri::ReportMenuTarget(0, 0).mmc, 0);
}

TEST_F(MainWindowTest, MissingFilesAreReported)
{
    // Customer utility, help file, conversion log.
    m_window->ToolbarButtonClick(23);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().at(0).text, mdiOmbri::CustomerUtilityPath() + "\r\n" + Lang(9333));
    EXPECT_TRUE(Boxes().at(0).title.isEmpty());

    m_window->ToolbarButtonClick(21);
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes().at(1).text.endsWith(Lang(9333)));
    EXPECT_TRUE(Boxes().at(1).text.contains(QStringLiteral("Help_eng.hlp")));

    QFile::remove(QDir(WritableDataDir()).filePath(QStringLiteral("conversion.log")));
    m_window->HelpMenuClick(3);
    ASSERT_EQ(Boxes().size(), 3);
    EXPECT_EQ(Boxes().at(2).text, Lang(9330));
}

TEST_F(MainWindowTest, SetCardConfigurationWithoutMmc999DoesNothing)
{
    gTreeItems.clear();
    TreeItem item;
    item.mmc_no = 100;
    gTreeItems.append(item);
    m_window->CardMenuClick(0);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(MainWindowTest, QuitAsksFirst)
{
    AnswerBoxes({QMessageBox::No});
    m_window->FileMenuClick(7);
    EXPECT_TRUE(BoxShown(2275));
    EXPECT_EQ(Boxes().at(0).title, Lang(2276));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(EndCode(), -1);
    EXPECT_TRUE(gSheetInfoDb.IsOpen());

    // Yes while on-line: the link is ended, the databases closed, the program ends.
    gOnLine = true;
    AnswerBoxes({QMessageBox::Yes});
    m_window->close();
    EXPECT_FALSE(gOnLine);
    EXPECT_FALSE(gSheetInfoDb.IsOpen());
    EXPECT_FALSE(gLangDb.IsOpen());
    EXPECT_EQ(EndCode(), 0);
}

// A window manager's close while the window waits (the wait box of a link or sheet step is
// up) or while a dialog of it is open is refused without a question; once that is over, the
// close asks as usual.
TEST_F(MainWindowTest, ACloseDuringAWaitOrADialogIsRefusedUntilItIsOver)
{
    struct Case {
        const char* name;
        std::function<std::function<void()>()> begin;  // begins the wait, returns its end
    };
    const Case cases[] = {
        {"wait box",
         [] {
             ShowWaitMessage(QStringLiteral("Linking"), QStringLiteral("Please wait"));
             return std::function<void()>([] { HideWaitMessage(); });
         }},
        {"dialog",
         [this] {
             auto* dialog = new QDialog(m_window);
             dialog->setModal(true);
             dialog->show();
             return std::function<void()>([dialog] { delete dialog; });
         }},
        {"the upload's card comparison",
         [this] {
             // A file whose cards the system's copy lacks: the comparison stays up, not
             // modal, with the file open in place of the work database.
             const QString file = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
             EXPECT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
             EXPECT_TRUE(CopyTemplateDatabase(file, true));
             EXPECT_TRUE(gCustomerDb.Open(file));
             gDbPath = file;
             gTransferMode = 1;
             ShowCompareDialog(m_window);
             QPointer<QWidget> comparison = gDialogs[DialogSlot::frmCompare];
             EXPECT_TRUE(comparison && comparison->isVisible());
             EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
             return std::function<void()>([comparison] {
                 if (comparison)
                     QTest::keyClick(comparison, Qt::Key_Escape);  // the upload given up
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::function<void()> end = c.begin();
        QCloseEvent close;
        QCoreApplication::sendEvent(m_window->windowHandle(), &close);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_FALSE(BoxShown(2275));
        EXPECT_TRUE(m_window->isVisible());
        end();
    }
    AnswerBoxes({QMessageBox::No});
    QCloseEvent close;
    QCoreApplication::sendEvent(m_window->windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(BoxShown(2275));
    EXPECT_EQ(EndCode(), -1);
}

// Quitting with a real sheet open: the 725 sheet on a customer file.
class QuitWithSheetTest : public TablesSheetFixture {
protected:
    void TearDown() override
    {
        gServiceCallHook = nullptr;
        gOnLine = false;
        TablesSheetFixture::TearDown();
    }

    // Reopens the customer file read-only (true) or writable: its saves fail or succeed.
    static void ReopenCustomerFile(bool readOnly)
    {
        const QString path = gCustomerDb.Path();
        gCustomerDb.Close();
        ASSERT_TRUE(gCustomerDb.Open(path, readOnly)) << qPrintable(gCustomerDb.LastError());
    }

    static QString StoredName()
    {
        return gCustomerDb.Scalar(QStringLiteral("SELECT tenant_name FROM \"725\" WHERE tenant_no = 0")).toString();
    }
};

TEST_F(QuitWithSheetTest, AFailedSaveOnQuitKeepsTheProgramAndTheSheet)
{
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    frmChild* sheet = ActiveSheet();
    const QString storedBefore = StoredName();  // the file's default name of tenant 0
    ASSERT_NE(storedBefore, QStringLiteral("Front desk"));
    grid->SetTextMatrix(12, 1, QStringLiteral("Front desk"));
    gSheetModified = true;
    const QString path = gCustomerDb.Path();
    ReopenCustomerFile(true);

    // Quit: Yes; save the sheet: Yes. The save fails.
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    EXPECT_FALSE(m_main->close());
    EXPECT_TRUE(BoxShown(2275));
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_TRUE(BoxShown(2249));  // not saved
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(EndCode(), -1);
    EXPECT_TRUE(gCustomerDb.IsOpen());
    EXPECT_TRUE(gSheetInfoDb.IsOpen());
    EXPECT_TRUE(gLangDb.IsOpen());
    EXPECT_EQ(ActiveSheet(), sheet);
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(grid->TextMatrix(12, 1), QStringLiteral("Front desk"));
    EXPECT_EQ(StoredName(), storedBefore);

    // Once the file can be written, the same quit saves the sheet, then ends.
    ReopenCustomerFile(false);
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    EXPECT_TRUE(m_main->close());
    EXPECT_EQ(EndCode(), 0);
    EXPECT_FALSE(gCustomerDb.IsOpen());
    ASSERT_TRUE(gCustomerDb.Open(path, true));
    EXPECT_EQ(StoredName(), QStringLiteral("Front desk"));
}

TEST_F(QuitWithSheetTest, OnLineTheSheetIsSentBeforeTheLinkEnds)
{
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    QStringList calls;
    gServiceCallHook = [&calls](const QString& call) {
        if (call.startsWith(QStringLiteral("UploadMmcTable")))
            gLinkState = LINK_STATE_OK;
        if (call.startsWith(QStringLiteral("UploadMmcTable")) || call == QLatin1String("LinkOff"))
            calls << call;
    };
    gOnLine = true;
    grid->SetTextMatrix(12, 1, QStringLiteral("Front desk"));
    gSheetModified = true;

    // A failed save ends nothing: the link stays up and nothing is sent.
    ReopenCustomerFile(true);
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    EXPECT_FALSE(m_main->close());
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(EndCode(), -1);

    ReopenCustomerFile(false);
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    EXPECT_TRUE(m_main->close());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("UploadMmcTable 168 241"), QStringLiteral("LinkOff")}));
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(EndCode(), 0);
}

}  // namespace
}  // namespace tlm::test

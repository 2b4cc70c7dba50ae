// The start dialog: the "/mode:" switch, the preselected user mode, the model name, and
// what OK and Cancel leave behind.
#include "app/frmStart.h"
#include "app/mdiOmbri.h"
#include "core/AppPaths.h"
#include "core/MainFrame.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace tlm {
namespace {

// Checks the start dialog from its command line switch to the main window that OK opens, working
// on settings and database copies in temporary folders. The switch parser is tested as a plain
// function; the other tests share a fixture that redirects both folders and replaces the calls
// that would end the program or show a box. A test stores settings first, since the dialog shows
// their effect as soon as it is constructed, then clicks or types, and reads back the settings,
// the globals and the main window. Those globals and that window are process-wide, so each start
// has to be undone before the next.
TEST(ModeSwitch, ParsesTheCharacterAfterTheSwitch)
{
    struct Case {
        const char* commandLine;
        bool present;
        int mode;
    };
    // One character decides: "/mode:12" is ADMIN because of its 1, while "/mode: 1" is SUPER
    // because a space follows the colon. The switch may stand anywhere in the line, even directly
    // behind a file name, but is matched in lower case only.
    const Case cases[] = {
        {"/mode:1", true, ADMIN},
        {"/mode:7", true, ADMIN},
        {"/on:x /mode:12 /off", true, ADMIN},
        {"file.tlm/mode:1", true, ADMIN},
        {"/mode:0", true, SUPER},
        {"/mode:x", true, SUPER},
        {"/mode:", true, SUPER},
        {"/mode: 1", true, SUPER},
        {"/MODE:1", false, SUPER},
        {"/Mode:1", false, SUPER},
        {"", false, SUPER},
        {"/off", false, SUPER},
    };
    for (const Case& c : cases) {
        const ModeSwitch result = ParseModeSwitch(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(result.present, c.present) << c.commandLine;
        // Without a switch the mode carries no meaning, so the SUPER in those rows is a filler.
        if (c.present)
            EXPECT_EQ(result.mode, c.mode) << c.commandLine;
    }
}

// Settings and installation of the test's own; hooks record what would end the program
// or be shown.
class FrmStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_install.isValid());
        // Has to come before a test body touches settings or builds a dialog, otherwise the normal
        // settings root would be read and written.
        SettingsFile::SetConfigRootOverride(m_config.path());
        SetInstallDirOverride(m_install.path());
        // This hook returns, so the code that asked for the end of the program keeps running.
        // Tests can therefore also check what happens after that request.
        gEndProgramHook = [this](int code) { m_endCode = code; };
        gMessageBoxHook = [this](const MessageBoxRequest& request) {
            m_boxes.push_back(request);
            return int(QMessageBox::Ok);
        };
        // TearDown puts these two back as they were; the table names are reset to those of
        // language 0 instead.
        m_useLang = gUseLang;
        m_userMode = gUserMode;
    }
    void TearDown() override
    {
        // The window goes first, while the databases are open and the overrides still apply.
        // Deleting a null pointer does nothing, so tests that never opened a window can share
        // this.
        delete mdiOmbri::Instance();
        CloseRunTimeDatabases();
        SettingsFile::SetConfigRootOverride(QString());
        SetInstallDirOverride(QString());
        // Both hooks hold a pointer to this fixture, which is destroyed after the test, so neither
        // may stay installed.
        gEndProgramHook = nullptr;
        gMessageBoxHook = nullptr;
        gUseLang = m_useLang;
        gUserMode = m_userMode;
        const ItemTables english = ItemTablesForLanguage(0);
        gItemTable = english.item;
        gDefaultTable = english.defaults;
    }

    // LinkInfo.mdb is not copied, because a successful start makes it in the user's data folder.
    void InstallReferenceDatabases()
    {
        ASSERT_TRUE(QDir().mkpath(m_install.filePath("DB_K70P")));
        for (const char* name : {"SheetInfo.mdb", "LangTable.mdb"}) {
            ASSERT_TRUE(QFile::copy(QDir(TLM_DATA_DIR).filePath(name),
                                    m_install.filePath(QStringLiteral("DB_K70P/") + name)));
        }
    }
    // Returns the stored text unconverted, so a test can tell "01" from "1".
    static QString Read(const char* name)
    {
        return GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), name);
    }
    static void Write(const char* name, const QString& text)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), name, text);
    }
    // Looks at the whole settings root, so an empty folder left behind counts as something stored
    // too.
    bool NothingStored() const
    {
        return QDir(m_config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }
    // Button 0 is OK and 1 is Cancel. The events go straight to the button, so the dialog's
    // reaction has run when this returns, and the dialog need not have been shown.
    static void Click(frmStart& dialog, int button)
    {
        QTest::mouseClick(dialog.cmdButtons[button], Qt::LeftButton);
    }

    // Both folders are removed when the fixture is destroyed, which is after TearDown has closed
    // the databases.
    QTemporaryDir m_config;
    QTemporaryDir m_install;
    // Empty means the end was never requested, which must differ from code 0, the one Cancel
    // gives.
    std::optional<int> m_endCode;
    std::vector<MessageBoxRequest> m_boxes;
    int m_useLang = 0;
    std::uint8_t m_userMode = 0;
};

TEST_F(FrmStartTest, ShowsItsFixedTextsAndTheLatestVersion)
{
    // The version is the newest that version_info lists, as File New offers it.
    InstallReferenceDatabases();
    // The databases must be in place before this line: the version label is checked without any
    // click.
    frmStart dialog(QStringLiteral(""));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.Label1[1]->text(), "Tarrowline K70");
    EXPECT_EQ(dialog.Label1[0]->text(), "V3.06  2004.10.30");
    ASSERT_EQ(dialog.cboUser->count(), 2);
    EXPECT_EQ(dialog.cboUser->itemText(0), "SUPER");
    EXPECT_EQ(dialog.cboUser->itemText(1), "ADMIN");
    EXPECT_EQ(dialog.cmdButtons[0]->text(), "OK");
    EXPECT_EQ(dialog.cmdButtons[1]->text(), "Cancel");
    EXPECT_NE(dialog.findChild<QLabel*>("lblUserMode"), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblUserMode")->text(), "User Mode");
}

TEST_F(FrmStartTest, ModelNameFollowsTheLauncherCountry)
{
    const SettingsFile launcher(QStringLiteral("Fennick Launcher"), QStringLiteral("Fennick Launcher"));
    struct Case {
        const char* country;
        const char* model;
    };
    // The country is compared exactly: lower case or a trailing space already falls back to the
    // usual model name.
    for (const Case& c : {Case{"USA", "ZorvK70 R2"}, Case{"usa", "Tarrowline K70"},
                          Case{"USA ", "Tarrowline K70"}, Case{"", "Tarrowline K70"}}) {
        ASSERT_TRUE(launcher.Write(QString(), QStringLiteral("Country ID"), c.country));
        frmStart dialog(QStringLiteral(""));
        EXPECT_EQ(dialog.Label1[1]->text(), c.model) << "'" << c.country << "'";
    }
}

TEST_F(FrmStartTest, PreselectsTheModeFromTheSwitchOrTheSettings)
{
    struct Case {
        const char* name;
        const char* commandLine;
        const char* stored;  // nullptr: not stored
        // Row in the user list: 0 is SUPER, 1 is ADMIN and -1 means nothing is selected.
        int index;
        bool timer;
    };
    // A recognised switch wins over the stored mode and is the only thing that starts the timer.
    // "/MODE:1" is not recognised, so in that row the stored "1" selects ADMIN and the timer stays
    // idle.
    const Case cases[] = {
        {"switch admin", "/mode:1", "0", 1, true},
        {"switch super over stored admin", "/mode:0", "1", 0, true},
        {"capital switch uses the setting", "/MODE:1", "1", 1, false},
        {"stored admin", "", "1", 1, false},
        {"nothing stored", "", nullptr, 0, false},
        {"stored without list entry", "", "5", -1, false},
    };
    for (const Case& c : cases) {
        if (c.stored)
            Write("USER_MODE", c.stored);
        frmStart dialog(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(dialog.cboUser->currentIndex(), c.index) << c.name;
        EXPECT_EQ(dialog.tmrWait->isActive(), c.timer) << c.name;
        EXPECT_EQ(dialog.tmrWait->interval(), 1000) << c.name;
        dialog.tmrWait->stop();
        // Each row starts without a settings file. Otherwise the "1" of "stored admin" would still
        // be there for "nothing stored", which expects row 0.
        QFile::remove(SettingsFile(kSettingsOrganisation, kSettingsApplication).FilePath());
    }
    EXPECT_FALSE(m_endCode.has_value());
}

TEST_F(FrmStartTest, OkBuildsTheContextAndStoresLanguageAndMode)
{
    InstallReferenceDatabases();
    // The name is normally that of language 0 already, so without a wrong value here the check
    // below would pass even if OK never set it.
    gItemTable = "stale";
    frmStart dialog(QStringLiteral(""));
    dialog.show();
    dialog.cboUser->setCurrentIndex(1);
    Click(dialog, 0);

    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(m_endCode.has_value());
    EXPECT_EQ(Read("USE_LANG"), "0") << "a missing language is stored as 0";
    EXPECT_EQ(Read("USER_MODE"), "1");
    EXPECT_EQ(gUseLang, 0);
    EXPECT_EQ(gUserMode, ADMIN);
    EXPECT_EQ(gItemTable, "item_english");
    EXPECT_EQ(gDefaultTable, "default_english");
    // OK opens all of these and leaves them open for the main window; TearDown closes them.
    EXPECT_TRUE(gSheetInfoDb.IsOpen());
    EXPECT_TRUE(gLangDb.IsOpen());
    EXPECT_TRUE(gLinkInfoDb.IsOpen());
    EXPECT_TRUE(gLangRs.IsOpen());
    // The site book is a written file: it is made in the user's data folder.
    EXPECT_TRUE(QFileInfo::exists(QDir(UserDataDir()).filePath("LinkInfo.mdb")));
    EXPECT_FALSE(QFileInfo::exists(m_install.filePath("DB_K70P/LinkInfo.mdb")));
    EXPECT_EQ(gPartnerCodes.size(), 60);
    for (bool open : gDialogOpen)
        EXPECT_FALSE(open);

    ASSERT_NE(mdiOmbri::Instance(), nullptr);
    EXPECT_TRUE(mdiOmbri::Instance()->isVisible());
    EXPECT_EQ(mdiOmbri::Instance()->windowTitle(), "Tarrowline Manager ( Tarrowline K70 )");
    EXPECT_FALSE(dialog.isVisible());
}

// A later start (a mode stored) completed by keys alone: the focus is on the mode list, so
// the arrows pick the mode, and Enter starts with it through OK, the default button; the
// program never ends on a key meant for the list.
TEST_F(FrmStartTest, KeysAloneStartInTheModeTheArrowsPick)
{
    InstallReferenceDatabases();
    struct Case {
        const char* name;
        const char* stored;
        std::vector<Qt::Key> keys;
        const char* mode;
    };
    // The list has two rows and does not wrap: Down on row 1 stays there, so the last case still
    // stores "1".
    const Case cases[] = {
        {"Enter", "0", {Qt::Key_Return}, "0"},
        {"Down, Enter", "0", {Qt::Key_Down, Qt::Key_Return}, "1"},
        {"Up, Enter", "1", {Qt::Key_Up, Qt::Key_Return}, "0"},
        {"Down past the last, Enter", "1", {Qt::Key_Down, Qt::Key_Return}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("USER_MODE", c.stored);
        frmStart dialog(QStringLiteral(""));
        dialog.show();
        // Keyboard focus needs an active window, and the pending show and activation events must
        // be handled before the focus is checked.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        ASSERT_EQ(dialog.focusWidget(), dialog.cboUser);
        EXPECT_TRUE(dialog.cmdButtons[0]->isDefault());
        // The focus is asked for again before each key, so the keys go where a user's would.
        for (Qt::Key key : c.keys)
            QTest::keyClick(dialog.focusWidget(), key);
        EXPECT_FALSE(m_endCode.has_value());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Read("USER_MODE"), c.mode);
        ASSERT_NE(mdiOmbri::Instance(), nullptr);
        EXPECT_TRUE(mdiOmbri::Instance()->isVisible());
        // Without this the next row would find the old window and pass even if its own Enter
        // opened nothing.
        delete mdiOmbri::Instance();
        CloseRunTimeDatabases();
    }
}

TEST_F(FrmStartTest, OkKeepsTheStoredLanguage)
{
    InstallReferenceDatabases();
    struct Case {
        const char* stored;
        int language;
        const char* item;
        const char* defaults;
    };
    // The language number is kept even where it shares tables: 3 stays 3 but uses the English
    // ones.
    for (const Case& c : {Case{"3", 3, "item_english", "default_english"},
                          Case{"1", 1, "item_korea", "default_korea"},
                          Case{"7", 7, "item_italy", "default_italy"}}) {
        Write("USE_LANG", c.stored);
        frmStart dialog(QStringLiteral(""));
        Click(dialog, 0);
        EXPECT_EQ(gUseLang, c.language) << c.stored;
        EXPECT_EQ(gItemTable, c.item) << c.stored;
        EXPECT_EQ(gDefaultTable, c.defaults) << c.stored;
        EXPECT_EQ(Read("USE_LANG"), c.stored);
        EXPECT_EQ(Read("USER_MODE"), "0");
        delete mdiOmbri::Instance();
    }
}

// OK stores the language and the mode as numbers; a settings file that holds them so already
// is not written again (the same file, the same bytes), one that holds another text is.
TEST_F(FrmStartTest, OkWritesBackTheLanguageAndModeOnlyWhereTheirTextsDiffer)
{
    InstallReferenceDatabases();
    struct Case {
        const char* useLang;
        const char* userMode;
        const char* storedLang;
        const char* storedMode;
        bool written;
    };
    // " 3" is read as 3 and "4.0" as 4, so the plain number replaces the text. "01" selects ADMIN
    // and becomes "1", while "5" has no list entry and becomes "0". The first two rows already
    // hold the final text, so the file must stay untouched.
    const Case cases[] = {
        {"0", "0", "0", "0", false},
        {"7", "1", "7", "1", false},
        {" 3", "0", "3", "0", true},
        {"4.0", "1", "4", "1", true},
        {"0", "01", "0", "1", true},
        {"2", "5", "2", "0", true},
    };
    const QString file = SettingsFile(kSettingsOrganisation, kSettingsApplication).FilePath();
    // A write replaces the file: another file (inode) from then on.
    const auto identity = [&file] {
        struct stat info {};
        QFile f(file);
        if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !f.open(QIODevice::ReadOnly))
            return std::make_pair(qulonglong(0), QByteArray());
        return std::make_pair(qulonglong(info.st_ino), f.readAll());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "USE_LANG '" << c.useLang << "', USER_MODE '" << c.userMode << "'");
        Write("USE_LANG", c.useLang);
        Write("USER_MODE", c.userMode);
        // Taken after the test's own two writes, so just the dialog's count, including those made
        // while it is constructed.
        const auto before = identity();
        ASSERT_FALSE(before.second.isEmpty());
        frmStart dialog(QStringLiteral(""));
        Click(dialog, 0);
        EXPECT_EQ(Read("USE_LANG"), c.storedLang);
        EXPECT_EQ(Read("USER_MODE"), c.storedMode);
        EXPECT_EQ(identity() != before, c.written);
        delete mdiOmbri::Instance();
    }
}

TEST_F(FrmStartTest, OkWithAModeWithoutListEntryStoresSuper)
{
    InstallReferenceDatabases();
    Write("USER_MODE", "5");
    // The stored 5 leaves the list without a selection, and OK treats that as SUPER.
    frmStart dialog(QStringLiteral(""));
    Click(dialog, 0);
    EXPECT_EQ(Read("USER_MODE"), "0");
    EXPECT_EQ(gUserMode, SUPER);
}

TEST_F(FrmStartTest, MissingReferenceDatabaseEndsTheProgramWritingNothing)
{
    // Just the language tables are installed, so the error has to name SheetInfo.mdb.
    ASSERT_TRUE(QDir().mkpath(m_install.filePath("DB_K70P")));
    ASSERT_TRUE(QFile::copy(QDir(TLM_DATA_DIR).filePath("LangTable.mdb"),
                            m_install.filePath("DB_K70P/LangTable.mdb")));
    frmStart dialog(QStringLiteral(""));
    dialog.show();
    Click(dialog, 0);

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(m_boxes[0].text.contains("SheetInfo.mdb")) << qPrintable(m_boxes[0].text);
    // A failed start ends with 1, a cancelled one with 0.
    EXPECT_EQ(m_endCode, 1);
    EXPECT_TRUE(NothingStored());
    EXPECT_EQ(mdiOmbri::Instance(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(QFileInfo::exists(m_install.filePath("DB_K70P/LinkInfo.mdb")));
}

TEST_F(FrmStartTest, CancelEndsTheProgramWritingNothing)
{
    InstallReferenceDatabases();
    // The switch starts the timer, so this also shows that Cancel stops it; left running, it would
    // confirm the dialog a second later.
    frmStart dialog(QStringLiteral("/mode:1"));
    dialog.show();
    Click(dialog, 1);
    EXPECT_EQ(m_endCode, 0);
    EXPECT_FALSE(dialog.tmrWait->isActive());
    EXPECT_TRUE(NothingStored());
    // The file is installed, but the databases are opened by OK, not by showing the dialog.
    EXPECT_FALSE(gSheetInfoDb.IsOpen());
    EXPECT_EQ(mdiOmbri::Instance(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FrmStartTest, ModeSwitchConfirmsByItselfAfterOneSecond)
{
    InstallReferenceDatabases();
    frmStart dialog(QStringLiteral("/mode:1"));
    dialog.show();
    // Half of the timer's 1000 ms. The wait also runs the event loop, without which the timer
    // could not fire.
    QTest::qWait(500);
    EXPECT_EQ(mdiOmbri::Instance(), nullptr) << "confirmed too early";
    // Returns as soon as the window exists; 2000 ms is just the limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([] { return mdiOmbri::Instance() != nullptr; }, 2000));
    EXPECT_EQ(Read("USER_MODE"), "1");
    EXPECT_FALSE(dialog.tmrWait->isActive());
}

// What a main window shows: every menu item and toolbar button with its caption, state and
// shortcut, the status panels 1-4 (5 and 6 are the clock), the caption and window state.
QStringList Face(const mdiOmbri& window)
{
    QStringList face;
    for (int array = 0; array <= static_cast<int>(MainFrame::MenuArray::Rpt_Menu4); ++array) {
        for (int index = 0;; ++index) {
            const QAction* item = window.MenuItem(static_cast<MainFrame::MenuArray>(array), index);
            // Indexes may have gaps. Below 16 a missing item is skipped, and from 16 on the first
            // missing one ends the array: with items 0, 1 and 3, index 2 is passed over and the
            // loop stops at 16.
            if (!item && index >= 16)
                break;
            if (item) {
                face << QStringLiteral("menu %1.%2 %3 enabled %4 visible %5 checked %6 %7")
                            .arg(array).arg(index).arg(item->text())
                            .arg(item->isEnabled()).arg(item->isVisible()).arg(item->isChecked())
                            .arg(item->shortcut().toString());
            }
        }
    }
    // Tool buttons count from 1, unlike the menu items.
    for (int index = 1; index <= mdiOmbri::kToolButtons; ++index) {
        const QAction* button = window.ToolButton(index);
        face << QStringLiteral("button %1 %2 %3 enabled %4 visible %5")
                    .arg(index).arg(button->text(), button->toolTip())
                    .arg(button->isEnabled()).arg(button->isVisible());
    }
    for (int panel = 1; panel <= 4; ++panel)
        face << QStringLiteral("panel %1 %2").arg(panel).arg(window.StatusPanel(panel));
    face << window.windowTitle() << QString::number(int(window.windowState()))
         << QString::number(window.TreePane()->isEnabled());
    return face;
}

frmStart* ShownStartDialog()
{
    // Main does not hand out its dialog, so it is looked up among the top-level widgets; null
    // means none is visible.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* start = qobject_cast<frmStart*>(w); start && start->isVisible())
            return start;
    }
    return nullptr;
}

int MainWindowsMade()
{
    int count = 0;
    // Hidden windows count too, which is how one made ahead is seen while Instance() is still
    // null.
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<mdiOmbri*>(w) ? 1 : 0;
    return count;
}

// The start makes the main window's widgets before its dialog is up; OK opens that window.
TEST_F(FrmStartTest, TheStartOpensTheWindowItMadeAheadAsOneMadeAtOnce)
{
    InstallReferenceDatabases();
    // Language 1 instead of the default 0, so a window that kept the default would show the wrong
    // check mark below.
    Write("USE_LANG", "1");
    Write("USER_MODE", "1");
    QTemporaryDir lockDir;
    // Main returns with the dialog up, and the lock it took is held until ReleaseInstanceLock. The
    // lock file sits in a folder of its own, apart from any running program's.
    ASSERT_TRUE(Main(lockDir.filePath("instance.lock")));
    frmStart* start = ShownStartDialog();
    ASSERT_NE(start, nullptr);
    // Made, but nobody's main window while the dialog is up.
    EXPECT_EQ(MainWindowsMade(), 1);
    EXPECT_EQ(mdiOmbri::Instance(), nullptr);
    EXPECT_EQ(TheMainFrame(), nullptr);

    Click(*start, 0);
    mdiOmbri* opened = mdiOmbri::Instance();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(TheMainFrame(), opened);
    EXPECT_EQ(gUseLang, 1);
    for (int language = 0; language < 10; ++language) {
        const QAction* item = opened->MenuItem(MainFrame::MenuArray::mnuLang, language);
        EXPECT_EQ(item->isChecked(), language == 1) << language;
    }
    EXPECT_FALSE(opened->StatusPanel(5).isEmpty()) << "the clock runs";
    EXPECT_NE(opened->LockOutTimer(), nullptr);
    // Taken before a second window exists, so making that one cannot influence it.
    const QStringList face = Face(*opened);
    {
        // The reference for the comparison, constructed directly. The block ends its life before
        // the opened window is deleted.
        mdiOmbri madeAtOnce;
        EXPECT_EQ(face, Face(madeAtOnce));
    }
    delete opened;
    // No event loop runs here, so objects marked with deleteLater would still be counted unless
    // their events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MainWindowsMade(), 0);
    ReleaseInstanceLock();
}

TEST_F(FrmStartTest, ACancelledStartTakesTheWindowMadeAheadWithIt)
{
    InstallReferenceDatabases();
    QTemporaryDir lockDir;
    ASSERT_TRUE(Main(lockDir.filePath("instance.lock")));
    frmStart* start = ShownStartDialog();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(MainWindowsMade(), 1);
    Click(*start, 1);
    EXPECT_EQ(m_endCode, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Instance() was null before the click as well, so this count is what proves that the hidden
    // window is gone.
    EXPECT_EQ(MainWindowsMade(), 0);
    EXPECT_EQ(mdiOmbri::Instance(), nullptr);
    EXPECT_EQ(TheMainFrame(), nullptr);
    // Gives up the lock so that another test can call Main in the same process.
    ReleaseInstanceLock();
}

}  // namespace
}  // namespace tlm

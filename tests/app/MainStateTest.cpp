// The four main window states: menus, toolbar, tree pane and status panels by state and
// user mode, the sheets closed on every switch, and the idle timers of the link.

#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/mduDefine.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QCloseEvent>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace tlm::test {
namespace {

using Menu = mdiOmbri::MenuArray;

// Builds a real main window for each test, sets the program's global state by hand, calls
// SetMainState, CloseAllSheets or SetLockOutTimer, and reads the outcome back from the window's
// menus, buttons, panels and timers and from the same globals. Because the switch takes user mode,
// country, system kind and link data from globals, each test must set them before the call.
class MainStateTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_window = new mdiOmbri();
    }
    // Puts back the link globals and the item table name, which outlive the window, so that a test
    // which left a modem link or a wrong table name does not change the next one. This comes
    // before the base class takes its own part down.
    void TearDown() override
    {
        gLinkKind = 0;
        gOnLine = false;
        gSystemVersion = 0;
        gRemoteTelNo.clear();
        gIpAddr.clear();
        gLockOutTicks = 0;
        gItemTable = QStringLiteral("item_english");
        AppFixture::TearDown();
    }

    QMdiSubWindow* AddSheet(const QString& title)
    {
        return test::AddStandInSheet(m_window->MdiArea(), title);
    }

    // Leaves gCustomerDb open on a new site.tlm in the user folder. It does not set gDbPath; a
    // test that needs the path there assigns the return value. The check is EXPECT_TRUE because
    // ASSERT_TRUE works only in functions that return void.
    QString OpenCustomerFile()
    {
        const QString path = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
        EXPECT_TRUE(gCustomerDb.Create(path));
        return path;
    }

    mdiOmbri* m_window = nullptr;
};

// One control the state switch sets, and how to read it.
struct Probe {
    const char* name;
    // Takes the window as an argument rather than holding it, so that the table can be built
    // without one.
    std::function<bool(mdiOmbri*)> read;
};

// The order of this list is a contract with the expected strings in the test below: character n of
// a string, spaces left out, belongs to entry n here. An entry added, removed or moved needs the
// same change in every string. E in a name stands for enabled, V for visible.
std::vector<Probe> StateProbes()
{
    auto menuE = [](Menu array, int index) {
        // The inner lambda copies array and index, since it is called long after this function and
        // its parameters are gone.
        return [array, index](mdiOmbri* w) { return w->MenuItem(array, index)->isEnabled(); };
    };
    auto menuV = [](Menu array, int index) {
        return [array, index](mdiOmbri* w) { return w->MenuItem(array, index)->isVisible(); };
    };
    auto buttonE = [](int index) { return [index](mdiOmbri* w) { return w->ToolButton(index)->isEnabled(); }; };
    auto buttonV = [](int index) { return [index](mdiOmbri* w) { return w->ToolButton(index)->isVisible(); }; };
    return {
        {"File New E", menuE(Menu::File_Menu, 0)},
        {"File Open E", menuE(Menu::File_Menu, 1)},
        {"File Close E", menuE(Menu::File_Menu, 2)},
        {"File Print E", menuE(Menu::File_Menu, 5)},
        {"Link On-Line V", menuV(Menu::Link_Menu, 0)},
        {"Link Off-Line V", menuV(Menu::Link_Menu, 1)},
        {"Link Download E", menuE(Menu::Link_Menu, 2)},
        {"Link Upload E", menuE(Menu::Link_Menu, 3)},
        {"Link CommSetup E", menuE(Menu::Link_Menu, 5)},
        {"Option Import E", menuE(Menu::Opt_Menu, 0)},
        {"Option File Upload E", menuE(Menu::Opt_Menu, 1)},
        {"Option Language E", menuE(Menu::Opt_Menu, 3)},
        {"Help Conversion E", menuE(Menu::Help_Menu, 3)},
        {"Card menu E", menuE(Menu::mnuMain, 3)},
        {"Report menu V", menuV(Menu::mnuMain, 6)},
        {"button 1 New E", buttonE(1)},
        {"button 2 Open E", buttonE(2)},
        {"button 3 Close E", buttonE(3)},
        {"button 5 Change E", buttonE(5)},
        {"button 7 Connect E", buttonE(7)},
        {"button 8 Disconnect E", buttonE(8)},
        {"button 10 Upload E", buttonE(10)},
        {"button 11 Download E", buttonE(11)},
        {"button 13 Card E", buttonE(13)},
        {"button 15 Program E", buttonE(15)},
        {"button 16 Setup E", buttonE(16)},
        {"separator 22 V", buttonV(22)},
        {"button 23 Customer V", buttonV(23)},
        {"tree pane E", [](mdiOmbri* w) { return w->TreePane()->isEnabled(); }},
    };
}

// Runs every state in both user modes and compares all probes with one string of 0 and 1 per case.
// States 1 and 3 share their rows: the controls look the same, and what sets state 3 apart, the
// closing of the file and the link, is checked in a later test.
TEST_F(MainStateTest, MenusButtonsAndPaneFollowStateAndUserMode)
{
    // Expected values in the order of StateProbes(), grouped by five.
    struct Case {
        std::uint8_t state;
        std::uint8_t mode;
        // The spaces serve the reader only and are dropped before the comparison. In state 2 as
        // SUPER the first group 00111 reads: New and Open disabled, Close and Print enabled,
        // On-Line visible.
        const char* expected;
    };
    const Case cases[] = {
        {1, SUPER, "11001 00010 11000 11001 00001 1000"},
        {1, ADMIN, "01001 00010 01000 01001 00000 1110"},
        {3, SUPER, "11001 00010 11000 11001 00001 1000"},
        {3, ADMIN, "01001 00010 01000 01001 00000 1110"},
        {2, SUPER, "00111 00011 10110 00111 00011 1001"},
        {2, ADMIN, "00111 00011 00001 00111 00000 1111"},
        {4, SUPER, "00000 11100 10010 00010 11111 0001"},
        {4, ADMIN, "00000 11100 00000 00010 11100 0111"},
    };
    const std::vector<Probe> probes = StateProbes();
    gCountryId = 5;
    for (const Case& c : cases) {
        // The mode must be set before the switch, which reads it to decide the controls that
        // differ between SUPER and ADMIN.
        gUserMode = c.mode;
        // Start each case from the other side so that every value is really set.
        SetMainState(c.state == 2 || c.state == 4 ? 1 : 2);
        SetMainState(c.state);
        std::string expected;
        for (const char ch : std::string(c.expected)) {
            if (ch != ' ')
                expected.push_back(ch);
        }
        // Stops the test here on a mismatch, because the loop below indexes the string by probe
        // number. Five groups of five and one of four make 29, one for each probe.
        ASSERT_EQ(expected.size(), probes.size());
        for (size_t i = 0; i < probes.size(); ++i) {
            EXPECT_EQ(probes[i].read(m_window), expected[i] == '1')
                << "state " << int(c.state) << (c.mode == SUPER ? " SUPER " : " ADMIN ") << probes[i].name;
        }
        EXPECT_EQ(gMainState, c.state);
    }
}

TEST_F(MainStateTest, CustomerButtonOnlyForItsCountriesInAdminWithAFile)
{
    struct Case {
        std::uint8_t state;
        std::uint8_t country;
        bool enabled;
    };
    gUserMode = ADMIN;
    // The button needs both a state with a file, 2 or 4, and country 23 or 24. Each of the false
    // cases breaks just one of the two: 22 and 1 fail by country, states 1 and 3 by state.
    for (const Case& c : {Case{2, 23, true}, Case{2, 24, true}, Case{2, 22, false}, Case{4, 24, true},
                          Case{4, 1, false}, Case{1, 23, false}, Case{3, 24, false}}) {
        gCountryId = c.country;
        // States 1, 3 and 4 are entered from 2, and state 2 from 1. For the cases with country 23
        // or 24 in state 1 or 3 the button was thus enabled a moment before, so the expected false
        // has to come from the switch itself.
        SetMainState(c.state == 2 ? 1 : 2);
        SetMainState(c.state);
        EXPECT_EQ(m_window->ToolButton(23)->isEnabled(), c.enabled)
            << "state " << int(c.state) << " country " << int(c.country);
    }
}

// A state number outside the range still closes the sheets and applies the user mode, but leaves
// the state's own controls, the panels and gMainState alone.
TEST_F(MainStateTest, StateOutsideOneToFourSetsOnlyTheUserModePart)
{
    gUserMode = ADMIN;
    // One of the two countries that enable the customer button, so the ADMIN half of the loop can
    // check enabled as well as visible.
    gCountryId = 23;
    SetMainState(2);
    const QString panel1 = m_window->StatusPanel(1);
    for (const std::uint8_t state : {std::uint8_t(0), std::uint8_t(5)}) {
        QPointer<QMdiSubWindow> sheet = AddSheet(QStringLiteral("MMC 100"));
        gUserMode = SUPER;
        SetMainState(state);
        // No event loop runs in the test, so a sheet that was closed with a deferred delete would
        // linger. This delivers those deletes, after which the QPointer is null; a sheet that is
        // only hidden counts as closed too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull() || sheet->isHidden()) << "sheet left open at state " << int(state);
        EXPECT_EQ(gSheetCount, 0);
        EXPECT_FALSE(m_window->ToolButton(22)->isVisible());
        EXPECT_FALSE(m_window->ToolButton(23)->isVisible());
        EXPECT_FALSE(m_window->MenuItem(Menu::mnuMain, 6)->isVisible());
        // The state part is left as state 2 set it.
        EXPECT_TRUE(m_window->MenuItem(Menu::File_Menu, 2)->isEnabled());
        EXPECT_EQ(m_window->StatusPanel(1), panel1);
        EXPECT_EQ(gMainState, 2);
        // Each round goes to SUPER and back to ADMIN, so the hidden and the visible values are
        // both set anew for state 0 and for state 5.
        gUserMode = ADMIN;
        SetMainState(state);
        EXPECT_TRUE(m_window->ToolButton(23)->isVisible());
        EXPECT_TRUE(m_window->ToolButton(23)->isEnabled());
        EXPECT_TRUE(m_window->MenuItem(Menu::mnuMain, 6)->isVisible());
    }
}

TEST_F(MainStateTest, StartPanelsAndStateThreeAfterStateTwo)
{
    // The window's own load set state 1.
    const QStringList start{Lang(6040), Lang(6041), Lang(6040), Lang(6040)};
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_EQ(m_window->StatusPanel(panel), start.at(panel - 1)) << panel;

    gDbPath = OpenCustomerFile();
    gDbVersion = 305;
    gCountryId = 23;
    gSystemKind = 33;
    SetMainState(2);
    EXPECT_EQ(m_window->StatusPanel(1), Lang(6042));
    // Version 305 is shown as V3.05: the hundreds before the point, the remaining two digits after
    // it.
    EXPECT_EQ(m_window->StatusPanel(2), gDbPath + QStringLiteral(" (V3.05)"));
    EXPECT_EQ(m_window->StatusPanel(3), QStringLiteral("Australia"));
    EXPECT_EQ(m_window->StatusPanel(4), QStringLiteral("Tarrowline K70M"));
    EXPECT_TRUE(gCustomerDb.IsOpen());

    // Gives state 3 something to clear: a link, a transfer mode, a current item and a tree entry.
    // Without these values the checks below would pass on defaults.
    gOnLine = true;
    gTransferMode = 2;
    gCurItemIndex = QStringLiteral("4");
    m_window->TreeView()->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Station")}));
    SetMainState(3);
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_EQ(m_window->StatusPanel(panel), start.at(panel - 1)) << panel;
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_EQ(m_window->TreeView()->topLevelItemCount(), 0);
}

TEST_F(MainStateTest, ModelNameBySystemKindAndCountry)
{
    struct Case {
        std::uint8_t kind;
        std::uint8_t country;
        const char* model;
    };
    // Kinds 30 and 33 give the M names; 34, 21 and 29 give the L names. Since 34 lies above 33 and
    // still gives an L name, the choice is not a plain split by size. Country 1 has names of its
    // own.
    for (const Case& c : {Case{30, 5, "Tarrowline K70M"}, Case{33, 5, "Tarrowline K70M"},
                          Case{33, 1, "ZorvK70M R2"}, Case{34, 5, "Tarrowline K70L"},
                          Case{21, 5, "Tarrowline K70L"}, Case{21, 1, "ZorvK70L R2"},
                          Case{29, 1, "ZorvK70L R2"}}) {
        gSystemKind = c.kind;
        gCountryId = c.country;
        // From the second case on the state is already 2, so this also shows that a repeated
        // switch to the same state refreshes the panel.
        SetMainState(2);
        EXPECT_EQ(m_window->StatusPanel(4), QString::fromLatin1(c.model))
            << "kind " << int(c.kind) << " country " << int(c.country);
    }
}

TEST_F(MainStateTest, OnLinePanelNamesTheLinkAndTheSystemsVersion)
{
    // In comm_info the address column holds the site's name and the port column the number or IP
    // address it is looked up by. The kind codes differ from gLinkKind: a modem is 2 in the table
    // but 1 in gLinkKind, a LAN is 1 in the table but 2 there.
    ASSERT_TRUE(gLinkInfoDb.Execute(
        QStringLiteral("INSERT INTO comm_info (address, port, kind) VALUES (?, ?, ?)"),
        {QStringLiteral("Harbour Office"), QStringLiteral("0301234567"), 2}));
    ASSERT_TRUE(gLinkInfoDb.Execute(
        QStringLiteral("INSERT INTO comm_info (address, port, kind) VALUES (?, ?, ?)"),
        {QStringLiteral("Main Site"), QStringLiteral("10.0.0.7"), 1}));
    // A modem row under the LAN address must not name the LAN site (kinds differ).
    ASSERT_TRUE(gLinkInfoDb.Execute(
        QStringLiteral("INSERT INTO comm_info (address, port, kind) VALUES (?, ?, ?)"),
        {QStringLiteral("Wrong Kind"), QStringLiteral("10.0.0.8"), 2}));

    gOnLine = true;
    gSystemVersion = 305;
    // Differs from the system's version on purpose: panel 2 must show V3.05 from gSystemVersion,
    // not V3.00 from the file.
    gDbVersion = 300;
    gComPort = 1;
    gBaudRate = 19200;
    struct Case {
        const char* name;
        std::uint8_t kind;
        QString telNo;
        QString ip;
        QString expected;
    };
    // The site name is added only when a row matches both the number and the kind of link. The
    // number with quotes matches no row, so it appears as it stands with no name after it.
    const Case cases[] = {
        {"serial", 0, {}, {}, Lang(6044) + QStringLiteral(" : COM 1 - 19200.8.None.1 (V3.05)")},
        {"modem in the site book", 1, QStringLiteral("0301234567"), {},
         Lang(6045) + QStringLiteral(" : 0301234567 (V3.05) : Harbour Office")},
        {"modem not in the site book", 1, QStringLiteral("0309999"), {},
         Lang(6045) + QStringLiteral(" : 0309999 (V3.05)")},
        {"LAN in the site book", 2, {}, QStringLiteral("10.0.0.7"),
         Lang(6046) + QStringLiteral(" : 10.0.0.7 (V3.05) : Main Site")},
        {"LAN under another kind only", 2, {}, QStringLiteral("10.0.0.8"),
         Lang(6046) + QStringLiteral(" : 10.0.0.8 (V3.05)")},
        {"quote in the number", 1, QStringLiteral("03' OR '1'='1"), {},
         Lang(6045) + QStringLiteral(" : 03' OR '1'='1 (V3.05)")},
    };
    for (const Case& c : cases) {
        gLinkKind = c.kind;
        gRemoteTelNo = c.telNo;
        gIpAddr = c.ip;
        SetMainState(4);
        EXPECT_EQ(m_window->StatusPanel(1), Lang(6043)) << c.name;
        EXPECT_EQ(m_window->StatusPanel(2), c.expected) << c.name;
    }
    EXPECT_TRUE(gSql.contains(QStringLiteral("comm_info")));

    // An unknown link kind leaves panel 2 as it was.
    m_window->SetStatusPanel(2, QStringLiteral("before"));
    gLinkKind = 7;
    SetMainState(4);
    EXPECT_EQ(m_window->StatusPanel(2), QStringLiteral("before"));
}

TEST_F(MainStateTest, FailingStepEndsTheSwitch)
{
    SetMainState(2);
    // Set after the switch to state 2, so that only the switch to state 3 meets the missing table.
    gItemTable = QStringLiteral("no_such_table");
    QPointer<QMdiSubWindow> sheet = AddSheet(QStringLiteral("MMC 300"));
    OpenCustomerFile();
    SetMainState(3);
    // The sheets were closed before the failing query; nothing after it changed.
    EXPECT_EQ(gSheetCount, 0);
    EXPECT_TRUE(sheet.isNull() || sheet->isHidden());
    // The state number, the open file and panel 1 still belong to state 2, although the sheets are
    // already gone: a failed switch does not bring them back.
    EXPECT_EQ(gMainState, 2);
    EXPECT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(m_window->StatusPanel(1), Lang(6042));
    EXPECT_TRUE(gSql.contains(QStringLiteral("no_such_table")));
}

// The switch must work on the globals even when there is no window to update: the file is closed
// and the link flag cleared all the same.
TEST_F(MainStateTest, WithoutTheWindowTheModuleStateStillChanges)
{
    delete m_window;
    m_window = nullptr;
    OpenCustomerFile();
    gOnLine = true;
    SetMainState(3);
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_FALSE(gOnLine);
    SetLockOutTimer(true);  // nothing to arm, nothing breaks
    CloseAllSheets();
}

TEST_F(MainStateTest, CloseAllSheetsClosesTheCountedWindows)
{
    QPointer<QMdiSubWindow> first = AddSheet(QStringLiteral("MMC 100"));
    QPointer<QMdiSubWindow> second = AddSheet(QStringLiteral("MMC 101"));
    QPointer<QMdiSubWindow> third = AddSheet(QStringLiteral("MMC 102"));
    auto open = [](const QPointer<QMdiSubWindow>& s) { return !s.isNull() && !s->isHidden(); };

    // A count of 0 closes nothing.
    gSheetCount = 0;
    CloseAllSheets();
    EXPECT_TRUE(open(first) && open(second) && open(third));

    // The count decides how many windows close, the one in front first.
    m_window->MdiArea()->setActiveSubWindow(second);
    // The second sheet was made active first, so a count of one must close it and not the third,
    // which was added last.
    gSheetCount = 1;
    CloseAllSheets();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open(second));
    EXPECT_TRUE(open(first) && open(third));
    EXPECT_EQ(gSheetCount, 0);

    // Matches the two sheets still open, so both close and the count ends at 0.
    gSheetCount = 2;
    CloseAllSheets();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open(first));
    EXPECT_FALSE(open(third));
    EXPECT_EQ(gSheetCount, 0);
}

// A sheet that stays open (its save failed) stops the closing, and the state switch with
// it: the file stays open with its sheet.
TEST_F(MainStateTest, ASheetThatStaysOpenStopsTheSwitch)
{
    class StaysOpen : public QWidget {
    protected:
        // Qt treats an ignored close event as a refusal: the close fails and the window stays,
        // just as with a sheet that cannot save.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    OpenCustomerFile();
    SetMainState(2);
    QMdiSubWindow* sub = m_window->MdiArea()->addSubWindow(new StaysOpen);
    sub->show();
    // Set by hand because the sheet went straight into the MDI area, and CloseAllSheets goes by
    // this count: at 0 it would close nothing and never meet the refusal.
    gSheetCount = 1;

    EXPECT_FALSE(CloseAllSheets());
    EXPECT_EQ(gSheetCount, 1);
    SetMainState(3);
    EXPECT_TRUE(gCustomerDb.IsOpen());
    EXPECT_FALSE(sub->isHidden());
    // Lang(6041) is the text state 3 puts in panel 2, so its absence shows that the switch stopped
    // before the panels.
    EXPECT_NE(m_window->StatusPanel(2), Lang(6041));
}

// What SetLockOutTimer does depends on gLinkKind at the moment of the call. On a LAN it neither
// starts nor stops anything, so a timer armed for serial or modem has to be disarmed before the
// link kind changes to LAN.
TEST_F(MainStateTest, LockOutTimersByLinkKind)
{
    QTimer* lockOut = m_window->LockOutTimer();
    QTimer* alive = m_window->AliveTimer();

    // LAN: timers and tick counter untouched.
    gLinkKind = 2;
    // Started directly, since SetLockOutTimer would not do it on a LAN; the call with false must
    // then leave it running and the ticks at 7.
    lockOut->start();
    gLockOutTicks = 7;
    SetLockOutTimer(false);
    EXPECT_TRUE(lockOut->isActive());
    EXPECT_EQ(gLockOutTicks, 7);
    lockOut->stop();
    SetLockOutTimer(true);
    EXPECT_FALSE(lockOut->isActive());
    EXPECT_FALSE(alive->isActive());

    // Serial: the lock-out only.
    gLinkKind = 0;
    SetLockOutTimer(true);
    EXPECT_TRUE(lockOut->isActive());
    EXPECT_FALSE(alive->isActive());
    EXPECT_EQ(gLockOutTicks, 0);

    // Modem: both, and both disarmed again.
    gLinkKind = 1;
    // A count left from before must go back to 0 on arming, or the new idle period would begin
    // part used.
    gLockOutTicks = 3;
    SetLockOutTimer(true);
    EXPECT_TRUE(lockOut->isActive());
    EXPECT_TRUE(alive->isActive());
    EXPECT_EQ(gLockOutTicks, 0);
    SetLockOutTimer(false);
    EXPECT_FALSE(lockOut->isActive());
    EXPECT_FALSE(alive->isActive());
}

}  // namespace
}  // namespace tlm::test

#pragma once
// mdiOmbri: the main window. An MDI frame whose central area holds the sheet windows, with
// the menus, the toolbar tbrMmc, the MMC tree pane picForm docked on the left, the status
// bar with six panels and the six timers of the system link. It starts maximised in state 1
// (no customer file). Which commands are usable is decided by SetMainState (MainState.h);
// every command handler is public so that the toolbar, the command line and the tests run
// the same code as the menus. The floors below reach it through MainFrame, which it installs
// while it exists.
//
// Closing the window asks first; a Yes closes the sheet windows (each offering its save),
// then ends the link when on-line, closes the databases kept open for the run and ends the
// program. A sheet whose save fails stays open, and so does the program. A close asked
// while the window is locked for a wait (a transfer, the link, a sheet being read) or while
// a dialog of it is open is refused without a question.

#include "app/MmcTree.h"
#include "core/MainFrame.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <cstdint>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace tlm {

class mdiOmbri : public QMainWindow, public MainFrame {
    Q_OBJECT
public:
    static constexpr int kToolButtons = 23;
    static constexpr int kStatusPanels = 6;
    // Tree pane width limits and design width, in twips.
    static constexpr int kPaneMinTwips = 1800;
    static constexpr int kPaneMaxTwips = 4800;
    static constexpr int kPaneDesignTwips = 3015;

    explicit mdiOmbri(QWidget* parent = nullptr);
    ~mdiOmbri() override;

    // The window's menus, toolbar, tree pane and status bar made ahead, while nothing needs
    // them yet: hidden, and not the main window until Open. Nothing of the run's state (the
    // language, the settings, the databases) is read before Open.
    static std::unique_ptr<mdiOmbri> BuildAhead();
    // What the constructor does after making the widgets: the window becomes the main window,
    // checks the language in use, starts its clock and timers, takes the design size and
    // state 1 and its captions in the language in use. Once; the constructor has done it.
    void Open();

    // The main window while it exists, else nullptr.
    static mdiOmbri* Instance();

    QWidget* Window() override { return this; }
    QMdiArea* MdiArea() const override { return m_mdiArea; }
    // The tree pane (picForm), its caption line (lblMode) and its tree (tvTreeView).
    QWidget* TreePane() const override { return m_treePane; }
    QLabel* ModeLabel() const { return m_modeLabel; }
    MmcTreeView* TreeView() const override { return m_treeView; }

    // A menu item by array and index (for mnuMain the top-level menu's own action);
    // nullptr for an index the array doesn't have.
    QAction* MenuItem(MenuArray array, int index) const override;
    // Toolbar position 1-23 of tbrMmc (separators included); nullptr outside 1-23.
    QAction* ToolButton(int index) const override;
    QToolBar* Toolbar() const { return m_toolbar; }

    // Status bar panels 1-6 (5 date, 6 time).
    void SetStatusPanel(int panel, const QString& text) override;
    QString StatusPanel(int panel) const;
    // The text the panel shows at its width: cut in the middle when it is wider.
    QString StatusPanelShown(int panel) const;
    // A passing note in the status bar (what a command did), over panels 1-4 for a few
    // seconds; the message it shows now, "" when none.
    void ShowStatusMessage(const QString& text) override;
    QString StatusMessage() const;

    // The supervision timers of the link, disabled until SetLockOutTimer arms them:
    // tmrLockOut (58 s) and tmrAlive (55 s), intervals scaled by the link's timer setting;
    // their handlers are the link's (link/Supervision.h).
    QTimer* LockOutTimer() const override { return m_tmrLockOut; }
    QTimer* AliveTimer() const override { return m_tmrAlive; }
    // The window's design timers of the link's waits, never armed: the link runs its
    // waits (byte wait, reply wait, other-user ticks, modem dial) on timers of its own, so
    // that it works without a main window.
    QTimer* LanTimer() const { return m_tmrLAN; }
    QTimer* SioLinkTimer() const { return m_tmrSioLink; }
    QTimer* ModemTimer() const { return m_tmrModem; }
    QTimer* MsgWaitTimer() const { return m_tmrMsgWait; }

    // ---- Commands ---------------------------------------------------------------------
    void FileMenuClick(int index);
    void LinkMenuClick(int index);
    void OptMenuClick(int index);
    void LangMenuClick(int index);
    void CardMenuClick(int index);
    void WindowMenuClick(int index);
    void HelpMenuClick(int index);
    // menu 1-4 (Rpt_Menu1-4), item index within it.
    void ReportMenuClick(int menu, int item);
    // Position 1-23 of tbrMmc: runs the command of the menu item the button stands for.
    void ToolbarButtonClick(int index);
    // The start's command line: "/on:" links at once, else "/off" opens the file dialog,
    // else the launcher's country may change the caption.
    void RunCommandLine(const QString& commandLine);
    // Change: the tree in the other grouping.
    void ChangeTreeGrouping();
    // Customer: the customer utility, or a message when it isn't installed.
    void StartCustomerUtility();

    // What a report item hands to ReportForEachMMC; mmc 0 for an item that doesn't exist.
    struct ReportTarget {
        std::int32_t mmc = 0;
        std::uint8_t group = 0;
        std::uint8_t report = 0;
    };
    static ReportTarget ReportMenuTarget(int menu, int item);
    static QString CustomerUtilityPath();

    // ---- Tree pane ------------------------------------------------------------------------
    // imgCancel: hides the pane and inverts gMenuDisplay without rebuilding the tree.
    void TreePaneCancelClick();
    // imgSplitter: press and release x positions in pixels; the release sets the pane
    // width, clamped to 1800-4800 twips, and runs Resize.
    void SplitterMouseDown(int xPixels);
    void SplitterMouseUp(int xPixels);
    int TreePaneWidthTwips() const { return m_paneTwips; }
    void SetTreePaneWidthTwips(int twips);
    // Lays the tree pane out for its width.
    void Resize();

    // Twips <-> pixels at the screen's logical DPI (1440 twips per inch).
    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Unopened {};
    mdiOmbri(QWidget* parent, Unopened);

    void BuildMenus();
    void BuildToolbar();
    void BuildTreePane();
    void BuildStatusBar();
    void BuildTimers();
    void LocalizeCaptions();
    void UpdateClock();
    void FillWindowList();
    void ArrangeSheets(int arrangement);
    QAction* AddItem(QMenu* menu, MenuArray array, int index, const QString& designCaption,
                     int langId);
    QAction* AddSeparator(QMenu* menu, MenuArray array, int index);

    QMdiArea* m_mdiArea = nullptr;
    QWidget* m_treePane = nullptr;
    QWidget* m_paneBody = nullptr;
    QLabel* m_modeLabel = nullptr;
    MmcTreeView* m_treeView = nullptr;
    QWidget* m_imgCancel = nullptr;
    QWidget* m_imgSplitter = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    std::array<QMenu*, 7> m_mainMenus{};
    std::array<QVector<QAction*>, 13> m_menuItems{};
    std::array<QAction*, kToolButtons + 1> m_toolButtons{};
    std::array<QLabel*, kStatusPanels + 1> m_panels{};
    bool m_opened = false;
    QTimer* m_clock = nullptr;
    QTimer* m_tmrLAN = nullptr;
    QTimer* m_tmrSioLink = nullptr;
    QTimer* m_tmrModem = nullptr;
    QTimer* m_tmrMsgWait = nullptr;
    QTimer* m_tmrLockOut = nullptr;
    QTimer* m_tmrAlive = nullptr;
    int m_splitterPressX = 0;
    int m_paneTwips = kPaneDesignTwips;
    bool m_commandLineRun = false;
};

}  // namespace tlm

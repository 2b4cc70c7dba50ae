#pragma once
// The main window as the floors below it reach it: the MDI area that holds the sheet
// windows and the other child windows, the tree pane, the switches that enable the window,
// its menu items and toolbar buttons, the texts of its status bar and the link's two
// supervision timers. The main window installs itself while it exists; tests install a
// stand-in of their own. With none installed there is no main window, and the callers go
// on without one.

#include <QString>

class QAction;
class QMdiArea;
class QTimer;
class QTreeWidget;
class QWidget;

namespace tlm {

class MainFrame {
public:
    // The menu arrays, each addressed by its item index as the menu tables number them
    // (separators and hidden items count). mnuMain are the top-level menus 0-6; mnuLang
    // the language submenu 0-9; Rpt_Menu1-4 the report submenus.
    enum class MenuArray {
        mnuMain,
        File_Menu,
        Link_Menu,
        Opt_Menu,
        Card_Menu,
        Window_Menu,
        Help_Menu,
        Rpt_Menu,
        mnuLang,
        Rpt_Menu1,
        Rpt_Menu2,
        Rpt_Menu3,
        Rpt_Menu4,
    };

    virtual ~MainFrame() = default;

    // The window: the parent of what is opened for it, disabled while the program is busy.
    virtual QWidget* Window() = 0;
    // The MDI area of the sheet windows.
    virtual QMdiArea* MdiArea() const = 0;
    // The tree pane (picForm) and its tree (tvTreeView).
    virtual QWidget* TreePane() const = 0;
    virtual QTreeWidget* TreeView() const = 0;
    // A menu item by array and index (for mnuMain the top-level menu's own action);
    // nullptr for an index the array doesn't have.
    virtual QAction* MenuItem(MenuArray array, int index) const = 0;
    // Toolbar position 1-23 (separators included); nullptr outside 1-23.
    virtual QAction* ToolButton(int index) const = 0;
    // Status bar panels 1-6, and a passing note over them (what a command did).
    virtual void SetStatusPanel(int panel, const QString& text) = 0;
    virtual void ShowStatusMessage(const QString& text) = 0;
    // The link's supervision timers: tmrLockOut and tmrAlive.
    virtual QTimer* LockOutTimer() const = 0;
    virtual QTimer* AliveTimer() const = 0;
};

// The installed main window; nullptr when there is none.
MainFrame* TheMainFrame();
// Installs the main window (nullptr: none). A window uninstalls itself when it goes.
void InstallMainFrame(MainFrame* frame);

// The main window as a widget, the parent of what is opened for it; nullptr when there is
// none.
QWidget* MainWindow();
// Enables or disables the main window as a whole; nothing when there is none. Disabled,
// the window takes no input from the technician and keeps its look.
void SetMainWindowEnabled(bool enabled);
// False while the main window is disabled; true when there is none.
bool MainWindowEnabled();

}  // namespace tlm

/*
 * Builds the main window and turns menu, toolbar and tree pane clicks into calls to dialogs,
 * sheets and the link. Building is split in two: the widgets can be made ahead, and Open later
 * registers the window, makes the timers and resets the run's globals. Menu positions double as
 * command numbers, and the toolbar reuses the menu handlers for all but its tree grouping and
 * customer utility buttons. The handlers share their state through globals such as gOnLine,
 * gTransferMode and gSheetCount. Closing keeps a fixed order: sheets, link, databases, link port,
 * end of the program.
 */
#include "app/mdiOmbri.h"
#include "core/DialogSupport.h"

#include "app/DatabaseFileDialog.h"
#include "app/MmcTree.h"
#include "app/ToolbarPictures.h"
#include "app/ToolbarStyle.h"
#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmDisplay.h"
#include "app/frmPW.h"
#include "app/frmStart.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "core/ReferenceDatabases.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkSettings.h"
#include "link/Supervision.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

// The one registered window, behind Instance(). A QPointer turns null by itself when the window is
// destroyed, so a late caller gets null and not a dangling pointer.
QPointer<mdiOmbri>& TheMainWindow()
{
    static QPointer<mdiOmbri> window;
    return window;
}

const QString kCaption = QStringLiteral("Tarrowline Manager ( Tarrowline K70 )");
const QString kCaptionUsa = QStringLiteral("Tarrowline Manager ( ZorvK70 R2 )");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kTextFileTitle = 2411;
constexpr int kTextUnreadable = 2412;

// Tree caption line and close picture sizes, in twips.
constexpr int kTreeTopTwips = 360;
// At 96 dots per inch the four values give an offset of 4 pixels, a picture of 16, a splitter of 6
// and a left margin of 2 (1.67 rounded).
constexpr int kCancelPosTwips = 60;
constexpr int kCancelSizeTwips = 240;
constexpr int kSplitterWidthTwips = 90;
constexpr int kTreeLeftTwips = 25;

// The body of the tree pane: lays its children out whenever its size changes.
class PaneBody : public QWidget {
public:
    // The owner is the main window above this widget in the parent chain, so it is borrowed and
    // never deleted here.
    PaneBody(mdiOmbri* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

    // Children are placed by hand (Resize), so the body has no layout to ask.
    QSize minimumSizeHint() const override { return {0, 0}; }
    // Hints at the width the body already has, so the hint asks for no change; the real width is
    // fixed on the dock by SetTreePaneWidthTwips.
    QSize sizeHint() const override { return {width(), 400}; }

protected:
    // Resize only places the children and never sizes the body itself, so this can't run in a
    // circle.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_owner->Resize();
    }

private:
    mdiOmbri* m_owner;
};

// The tree pane has no title bar of its own.
class NoTitleBar : public QWidget {
public:
    using QWidget::QWidget;
    // A widget given as title bar replaces the dock's own one, and its empty size makes the bar
    // take no room.
    QSize sizeHint() const override { return {0, 0}; }
};

// imgSplitter: the drag handle at the pane's right edge.
class SplitterHandle : public QWidget {
public:
    // Only press and release are handled: the pane takes its new width when the button is let go,
    // not during the drag.
    SplitterHandle(mdiOmbri* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_owner->SplitterMouseDown(qRound(event->position().x()));
    }
    // Qt sends the release to the widget that got the press, even when the pointer has left it, so
    // x can be negative or far beyond the handle's width.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_owner->SplitterMouseUp(qRound(event->position().x()));
    }

private:
    mdiOmbri* m_owner;
};

// A status bar panel. A text wider than the panel is cut in the middle, so the end of a
// file's path and the version after it stay in sight; the whole text is the tooltip.
class StatusPanelLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The text as it fits the panel right now; it changes with the panel's width, while text()
    // stays whole.
    QString Shown() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
    }
    // QLabel would ask for the width of its whole text, and a long file path would then keep the
    // window from being made narrower. Four average characters plus the margins are enough here,
    // since the text is cut to fit.
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * 4 + contentsMargins().left() + contentsMargins().right(),
                QLabel::minimumSizeHint().height()};
    }

protected:
    // Draws the text itself because QLabel would paint it uncut. As the base class isn't called,
    // the frame has to be drawn here too.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()), Shown());
    }
};

// The toolbar: position, language text of the tooltip (0 for a separator), picture.
struct ToolButtonDef {
    int index;
    const char* name;
    int langId;
    QStyle::StandardPixmap picture;
};

// The index is both the slot in m_toolButtons and the case in ToolbarButtonClick, so a button
// added or moved here must be renumbered there as well. A null name makes a separator, whose
// picture is never used.
constexpr ToolButtonDef kToolButtonDefs[] = {
    {1, "New", 100, QStyle::SP_FileIcon},
    {2, "Open", 101, QStyle::SP_DialogOpenButton},
    {3, "Close", 102, QStyle::SP_DialogCloseButton},
    {4, nullptr, 0, QStyle::SP_CustomBase},
    {5, "Change", 103, QStyle::SP_FileDialogListView},
    {6, nullptr, 0, QStyle::SP_CustomBase},
    {7, "Connect", 104, QStyle::SP_DriveNetIcon},
    {8, "Disconnect", 105, QStyle::SP_BrowserStop},
    {9, nullptr, 0, QStyle::SP_CustomBase},
    {10, "Upload", 106, QStyle::SP_ArrowUp},
    {11, "Download", 107, QStyle::SP_ArrowDown},
    {12, nullptr, 0, QStyle::SP_CustomBase},
    {13, "Card", 108, QStyle::SP_ComputerIcon},
    {14, nullptr, 0, QStyle::SP_CustomBase},
    {15, "Program", 109, QStyle::SP_DriveHDIcon},
    {16, "Setup", 110, QStyle::SP_FileDialogDetailedView},
    {17, nullptr, 0, QStyle::SP_CustomBase},
    {18, "Exit", 111, QStyle::SP_DialogCancelButton},
    {19, nullptr, 0, QStyle::SP_CustomBase},
    {20, "About", 112, QStyle::SP_MessageBoxInformation},
    {21, "Help", 113, QStyle::SP_DialogHelpButton},
    {22, nullptr, 0, QStyle::SP_CustomBase},
    {23, "Customer", 114, QStyle::SP_DirHomeIcon},
};

// The customer file open off-line when On-Line is chosen, with what was taken from it.
// Going on-line puts the work database in its place; when the link or the log-in does not
// come through, the user gets the file back as it was instead of a closed one.
struct OffLineFile {
    QString path;
    std::uint8_t countryId = 0;
    std::uint8_t systemKind = 0;
    std::int16_t dbVersion = 0;
    bool option5 = false;
    bool option25 = false;
    bool option33 = true;
    std::uint8_t wbsType = 0;
};

// Gives nothing unless a file is open in state 2 and the link is down. It has to be called before
// the work database is made, while the globals still describe the user's file.
std::optional<OffLineFile> CurrentOffLineFile()
{
    if (gMainState != 2 || gOnLine || !gCustomerDb.IsOpen())
        return std::nullopt;
    // The values are matched to the fields by position. The three option flags are of one type, so
    // two of them swapped here would still compile.
    return OffLineFile{gDbPath, gCountryId, gSystemKind, gDbVersion,
                       gOption5, gOption25, gOption33, gWbsType};
}

// Opens into a local Database first, so gCustomerDb and the other globals are replaced only after
// the file has opened. When it doesn't open, the window goes to state 3, the same state as after
// File Close, and the user is told.
void ReopenOffLineFile(const OffLineFile& file, QWidget* owner)
{
    Database db;
    if (!db.Open(file.path)) {
        SetMainState(3);
        LangMessageBox(QMessageBox::Critical, kTextUnreadable, kTextFileTitle, QMessageBox::Ok, owner);
        return;
    }
    gCustomerDb = std::move(db);
    gDbPath = file.path;
    gCountryId = file.countryId;
    gSystemKind = file.systemKind;
    gDbVersion = file.dbVersion;
    gOption5 = file.option5;
    gOption25 = file.option25;
    gOption33 = file.option33;
    gWbsType = file.wbsType;
    // The tree list is made and drawn after the database and its globals are back, and state 2 is
    // set last, when the tree matches the file again.
    MakeTreeItemList(1, gTreeItems);
    RefreshMmcTree();
    SetMainState(2);
}

}  // namespace

// The direct way: builds the widgets and opens the window in one go, for a caller that has no
// window made ahead.
mdiOmbri::mdiOmbri(QWidget* parent) : mdiOmbri(parent, Unopened{})
{
    Open();
}

// Builds widgets only. The window isn't registered, the clock doesn't run and no caption is
// translated until Open is called.
mdiOmbri::mdiOmbri(QWidget* parent, Unopened) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiOmbri"));
    setWindowTitle(kCaption);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(QColor(0x00, 0x80, 0x80));
    setCentralWidget(m_mdiArea);

    // The status bar first: its panels measure text without any picture, while the menu bar,
    // the tool bar and the tree pane's buttons take the style's standard pictures, whose
    // image readers the start's pictures thread is loading meanwhile.
    BuildStatusBar();
    BuildMenus();
    BuildToolbar();
    BuildTreePane();
}

// The window has no parent, so the returned pointer is its only owner. Open must be called on it
// before it serves as the main window.
std::unique_ptr<mdiOmbri> mdiOmbri::BuildAhead()
{
    return std::unique_ptr<mdiOmbri>(new mdiOmbri(nullptr, Unopened{}));
}

void mdiOmbri::Open()
{
    // A second call would make a second set of timers and reset the globals in the middle of a
    // run.
    if (m_opened)
        return;
    m_opened = true;
    // Registered before anything else, so that code called further down already finds the window
    // through Instance() and TheMainFrame().
    TheMainWindow() = this;
    InstallMainFrame(this);

    // The language in use is the checked one.
    const QVector<QAction*>& languages = m_menuItems[static_cast<size_t>(MenuArray::mnuLang)];
    // The position in the menu is the language number. A gUseLang outside the list leaves every
    // entry unchecked.
    for (int i = 0; i < languages.size(); ++i)
        languages.at(i)->setChecked(i == gUseLang);
    m_clock->start();
    // The first tick comes only after a second; this call fills the date and time panels at once.
    UpdateClock();
    BuildTimers();

    // Load: centred at the design size, shown maximised.
    resize(TwipsToPixels(11805), TwipsToPixels(8190));
    CentreOnScreen(this);
    // The size and place above become the normal geometry to which the window returns from
    // maximised: 787 by 546 pixels at 96 dots per inch.
    setWindowState(Qt::WindowMaximized);

    // Starting values for the run. They are in place before SetMainState(1), so no value left from
    // before can reach it. System kind, country, gWbsType and the three options are also what
    // CurrentOffLineFile keeps for a file.
    gTransferMode = 0;
    gFirstReply = true;
    gOption33 = true;
    gCommLogOn = CommLogWanted();
    gSystemKind = 30;
    gCountryId = 1;
    gWbsType = 0;
    gOption25 = false;
    gOption5 = false;
    gNewProtocol = false;

    SetMainState(1);
    // Done here and not while building, because a window made ahead exists before the language
    // table is open.
    LocalizeCaptions();
    Resize();
}

// Unregisters only itself. A window made ahead and then dropped was never registered and must not
// clear the entry of another one.
mdiOmbri::~mdiOmbri()
{
    if (TheMainWindow() == this)
        TheMainWindow() = nullptr;
    if (TheMainFrame() == this)
        InstallMainFrame(nullptr);
}

mdiOmbri* mdiOmbri::Instance()
{
    return TheMainWindow().data();
}

// ---- Building the window --------------------------------------------------------------------

QAction* mdiOmbri::AddItem(QMenu* menu, MenuArray array, int index, const QString& designCaption,
                           int langId)
{
    auto* action = menu->addAction(designCaption);
    // The "Tag" property is what LocalizeCaptions reads as the text number. With 0 no tag is set,
    // and the design caption stays for good.
    if (langId > 0)
        action->setProperty("Tag", QString::number(langId));
    QVector<QAction*>& items = m_menuItems[static_cast<size_t>(array)];
    // Growing the list fills skipped positions with null, so code that walks m_menuItems has to
    // allow for null entries.
    if (items.size() <= index)
        items.resize(index + 1);
    items[index] = action;
    return action;
}

// A separator takes a slot like any item, which keeps the positions equal to the numbers used in
// the click handlers.
QAction* mdiOmbri::AddSeparator(QMenu* menu, MenuArray array, int index)
{
    QAction* action = menu->addSeparator();
    QVector<QAction*>& items = m_menuItems[static_cast<size_t>(array)];
    if (items.size() <= index)
        items.resize(index + 1);
    items[index] = action;
    return action;
}

void mdiOmbri::BuildMenus()
{
    static const char* const kMainCaptions[] = {"&File", "&Link", "&Option", "&Card Configuration",
                                                "&Window", "&Help", "&Report"};
    QVector<QAction*>& mainItems = m_menuItems[static_cast<size_t>(MenuArray::mnuMain)];
    for (int i = 0; i < 7; ++i) {
        m_mainMenus[i] = menuBar()->addMenu(QString::fromLatin1(kMainCaptions[i]));
        m_mainMenus[i]->setObjectName(QStringLiteral("mnuMain_%1").arg(i));
        QAction* action = m_mainMenus[i]->menuAction();
        // The main menus are tagged 0 to 6, so text number 0 counts here, whereas AddItem takes 0
        // as no text.
        action->setProperty("Tag", QString::number(i));
        mainItems.append(action);
    }

    // File.
    {
        QMenu* m = m_mainMenus[0];
        const auto array = MenuArray::File_Menu;
        AddItem(m, array, 0, QStringLiteral("&New"), 20)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
        AddItem(m, array, 1, QStringLiteral("&Open"), 21)->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        AddItem(m, array, 2, QStringLiteral("&Close"), 22);
        // Hidden, yet it keeps slot 3 so that the items after it hold their numbers.
        AddItem(m, array, 3, QStringLiteral("Save &As"), 23)->setVisible(false);
        AddSeparator(m, array, 4);
        AddItem(m, array, 5, QStringLiteral("&Print"), 25)->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
        AddSeparator(m, array, 6);
        AddItem(m, array, 7, QStringLiteral("E&xit"), 27)->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
        // Only the numbers listed here are connected. A new item needs its number both in this
        // list and in the switch of FileMenuClick; the other menus work the same way.
        for (int i : {0, 1, 2, 5, 7})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { FileMenuClick(i); });
    }
    // Link.
    {
        QMenu* m = m_mainMenus[1];
        const auto array = MenuArray::Link_Menu;
        AddItem(m, array, 0, QStringLiteral("Mode &On-Line"), 35);
        AddItem(m, array, 1, QStringLiteral("Mode O&ff-Line"), 36);
        AddItem(m, array, 2, QStringLiteral("&Download from System"), 37);
        AddItem(m, array, 3, QStringLiteral("&Upload to System"), 38);
        AddSeparator(m, array, 4);
        AddItem(m, array, 5, QStringLiteral("Comm&Setup"), 40);
        AddSeparator(m, array, 6)->setVisible(false);
        AddItem(m, array, 7, QStringLiteral("MODEM Test"), 0)->setVisible(false);
        for (int i : {0, 1, 2, 3, 5})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { LinkMenuClick(i); });
    }
    // Option, with the language submenu.
    {
        QMenu* m = m_mainMenus[2];
        const auto array = MenuArray::Opt_Menu;
        AddItem(m, array, 0, QStringLiteral("File &Import"), 50);
        AddItem(m, array, 1, QStringLiteral("File &Upload"), 51);
        AddItem(m, array, 2, QStringLiteral("Database &Conversion"), 52)->setVisible(false);
        QMenu* lang = m->addMenu(QStringLiteral("Select &Language"));
        lang->setObjectName(QStringLiteral("mnuLang"));
        QAction* langMenu = lang->menuAction();
        langMenu->setProperty("Tag", QStringLiteral("53"));
        QVector<QAction*>& items = m_menuItems[static_cast<size_t>(array)];
        // The submenu comes from addMenu and not from AddItem, so its entry is put into slot 3 by
        // hand, where MenuItem finds it like the rest.
        items.resize(4);
        items[3] = langMenu;
        for (int i : {0, 1})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { OptMenuClick(i); });

        static const char* const kLanguages[] = {"English", "Korean", "German", "Portugal", "Norsk",
                                                 "Danish",  "Dutch",  "Italian", "Spanish", "Swedish"};
        for (int i = 0; i < 10; ++i) {
            // Text number 0: the language names stay the same whatever language is in use.
            QAction* item = AddItem(lang, MenuArray::mnuLang, i, QString::fromLatin1(kLanguages[i]), 0);
            item->setCheckable(true);
            // German, Portugal and Norsk are listed but can't be chosen; they keep their places,
            // so the later numbers don't shift.
            if (i >= 2 && i <= 4)
                item->setEnabled(false);
            connect(item, &QAction::triggered, this, [this, i] { LangMenuClick(i); });
        }
    }
    // Card Configuration.
    {
        QMenu* m = m_mainMenus[3];
        const auto array = MenuArray::Card_Menu;
        AddItem(m, array, 0, QStringLiteral("&Set Card Configuration"), 60);
        AddItem(m, array, 1, QStringLiteral("&View Card Configuration"), 61);
        for (int i : {0, 1})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { CardMenuClick(i); });
    }
    // Window, followed by the list of open windows.
    {
        QMenu* m = m_mainMenus[4];
        m_windowMenu = m;
        const auto array = MenuArray::Window_Menu;
        AddItem(m, array, 0, QStringLiteral("&Display Setup"), 70);
        AddSeparator(m, array, 1);
        AddItem(m, array, 2, QStringLiteral("&Cascade"), 72);
        AddItem(m, array, 3, QStringLiteral("Tile &Horizontally"), 73);
        AddItem(m, array, 4, QStringLiteral("Tile &Vertically"), 74);
        AddItem(m, array, 5, QStringLiteral("&Arrange Icons"), 75);
        AddSeparator(m, array, 6);
        AddItem(m, array, 7, QStringLiteral("Close A&ll"), 77);
        for (int i : {0, 2, 3, 4, 5, 7})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { WindowMenuClick(i); });
        // The list is made anew each time the menu opens, so it follows the windows and titles of
        // that moment.
        connect(m, &QMenu::aboutToShow, this, &mdiOmbri::FillWindowList);
    }
    // Help.
    {
        QMenu* m = m_mainMenus[5];
        const auto array = MenuArray::Help_Menu;
        AddItem(m, array, 0, QStringLiteral("&Contents/Index"), 85)->setShortcut(QKeySequence(Qt::Key_F1));
        AddItem(m, array, 1, QStringLiteral("&About"), 86)->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        AddItem(m, array, 2, QStringLiteral("About &History"), 87);
        AddItem(m, array, 3, QStringLiteral("&Database Conversion Informations"), 88);
        for (int i : {0, 1, 2, 3})
            connect(MenuItem(array, i), &QAction::triggered, this, [this, i] { HelpMenuClick(i); });
    }
    // Report, four submenus whose items keep their own captions.
    {
        QMenu* m = m_mainMenus[6];
        struct Sub {
            const char* caption;
            int langId;
            MenuArray array;
            QStringList items;
        };
        // The order is a contract with ReportMenuTarget: the submenu's place plus 1 is its outer
        // case, and the item's place is its inner case. "Trunk List", for example, is menu 2, item
        // 0.
        const Sub subs[] = {
            {"Extension Reports", 90, MenuArray::Rpt_Menu1,
             {QStringLiteral("Extension &List"), QStringLiteral("Extension &Details"),
              QStringLiteral("&Key Programming")}},
            {"Trunk Reports", 91, MenuArray::Rpt_Menu2,
             {QStringLiteral("Trunk &List"), QStringLiteral("&DID Translation")}},
            {"Group Reports", 92, MenuArray::Rpt_Menu3,
             {QStringLiteral("&Pickup Groups"), QStringLiteral("&Station Groups"),
              QStringLiteral("&Internal Page Zones"), QStringLiteral("&External Page Zones")}},
            {"Tables", 93, MenuArray::Rpt_Menu4,
             {QStringLiteral("&Holiday Schedule"), QStringLiteral("&System Speed Dial"),
              QStringLiteral("&Authorisation Codes"), QStringLiteral("Account &Codes"),
              QStringLiteral("CLIP &Translation")}},
        };
        QVector<QAction*>& rptItems = m_menuItems[static_cast<size_t>(MenuArray::Rpt_Menu)];
        for (int s = 0; s < 4; ++s) {
            QMenu* sub = m->addMenu(QString::fromLatin1(subs[s].caption));
            sub->setObjectName(QStringLiteral("Rpt_Menu%1").arg(s + 1));
            sub->menuAction()->setProperty("Tag", QString::number(subs[s].langId));
            rptItems.append(sub->menuAction());
            for (int i = 0; i < subs[s].items.size(); ++i) {
                QAction* item = AddItem(sub, subs[s].array, i, subs[s].items.at(i), 0);
                const int menu = s + 1;
                connect(item, &QAction::triggered, this, [this, menu, i] { ReportMenuClick(menu, i); });
            }
        }
    }
}

void mdiOmbri::BuildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("tbrMmc"));
    m_toolbar->setObjectName(QStringLiteral("tbrMmc"));
    // The style's look, its edge lines drawn on this thread (ToolbarStyle.h).
    auto* style = new ToolbarStyle();
    // setStyle doesn't take ownership of the style; the toolbar as parent deletes it.
    style->setParent(m_toolbar);
    m_toolbar->setStyle(style);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->toggleViewAction()->setVisible(false);
    // Together with the hidden toggle action this leaves no context menu by which the toolbar
    // could be switched off. Unlike NoContextMenu, this policy doesn't hand the request on to the
    // main window.
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const ToolButtonDef& def : kToolButtonDefs) {
        QAction* action = nullptr;
        if (def.name == nullptr) {
            action = m_toolbar->addSeparator();
        } else {
            action = m_toolbar->addAction(StandardPicture(def.picture), QString::fromLatin1(def.name));
            // The object name keeps the English name for look-ups; the visible text is emptied
            // later by LocalizeCaptions.
            action->setObjectName(QString::fromLatin1(def.name));
            action->setProperty("Tag", QString::number(def.langId));
            const int index = def.index;
            connect(action, &QAction::triggered, this, [this, index] { ToolbarButtonClick(index); });
        }
        m_toolButtons[def.index] = action;
    }
}

void mdiOmbri::BuildTreePane()
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("picForm"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new NoTitleBar(dock));
    dock->toggleViewAction()->setVisible(false);
    m_treePane = dock;

    // From here on a size change of the body calls Resize, although its children don't exist yet;
    // Resize therefore checks for them.
    m_paneBody = new PaneBody(this, dock);
    m_paneBody->setObjectName(QStringLiteral("picFormBody"));
    m_modeLabel = new QLabel(QStringLiteral("Functional  Mode"), m_paneBody);
    m_modeLabel->setObjectName(QStringLiteral("lblMode"));
    m_modeLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_modeLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_modeLabel->setFont(bold);
    m_treeView = new MmcTreeView(m_paneBody);

    auto* cancel = new QToolButton(m_paneBody);
    cancel->setObjectName(QStringLiteral("imgCancel"));
    cancel->setAutoRaise(true);
    cancel->setIcon(StandardPicture(QStyle::SP_TitleBarCloseButton));
    // A click on the close picture leaves the keyboard focus where it was, for instance in an open
    // sheet.
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QToolButton::clicked, this, &mdiOmbri::TreePaneCancelClick);
    m_imgCancel = cancel;

    // Made last of the children. Resize relies on this: once the splitter exists, the close button
    // does too.
    m_imgSplitter = new SplitterHandle(this, m_paneBody);
    m_imgSplitter->setObjectName(QStringLiteral("imgSplitter"));

    dock->setWidget(m_paneBody);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Comes after m_treePane is set, as otherwise only the number would be stored and the dock
    // would keep its width.
    SetTreePaneWidthTwips(kPaneDesignTwips);
}

void mdiOmbri::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(false);
    // Panels are numbered from 1, as in SetStatusPanel and the other accessors.
    for (int panel = 1; panel <= kStatusPanels; ++panel) {
        auto* label = new StatusPanelLabel(bar);
        label->setObjectName(QStringLiteral("sbStatusBar_%1").arg(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[panel] = label;
        // Panels 1 to 4 stand on the left, and only panel 2 stretches into free space. The rest
        // are permanent widgets on the right, which a passing message of ShowStatusMessage doesn't
        // cover; the date and time in 5 and 6 stay visible.
        if (panel <= 4)
            bar->addWidget(label, panel == 2 ? 1 : 0);
        else
            bar->addPermanentWidget(label);
    }
    // Only prepared here. Open starts it, so a window made ahead has no running clock.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &mdiOmbri::UpdateClock);
}

// Makes the timers with their names and intervals but starts none of them. Only the alive and
// lock-out timers are handed on for connecting here.
void mdiOmbri::BuildTimers()
{
    auto make = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        return timer;
    };
    m_tmrLAN = make("tmrLAN", 100);
    m_tmrSioLink = make("tmrSioLink", 5000);
    m_tmrModem = make("tmrModem", 60000);
    m_tmrMsgWait = make("tmrMsgWait", 15000);
    m_tmrLockOut = make("tmrLockOut", 58000);
    m_tmrAlive = make("tmrAlive", 55000);
    ConnectSupervisionTimers(m_tmrAlive, m_tmrLockOut);
}

void mdiOmbri::LocalizeCaptions()
{
    // Menus: every item with a language text number; separators and the language and
    // report items have none and keep their captions.
    for (const QVector<QAction*>& items : m_menuItems) {
        for (QAction* action : items) {
            if (!action || action->isSeparator())
                continue;
            bool ok = false;
            // An item without a tag gives an empty text, for which toInt reports failure, so it is
            // passed over. The tag "0" converts and is a valid number.
            const int number = action->property("Tag").toString().toInt(&ok);
            if (!ok)
                continue;
            const QString text = GetLangText(number);
            // A missing language text leaves the design caption, so no menu entry becomes blank.
            if (!text.isEmpty())
                action->setText(text);
        }
    }
    // Toolbar: no caption, the language text as tooltip.
    for (QAction* action : m_toolButtons) {
        if (!action || action->isSeparator())
            continue;
        const QString tag = action->property("Tag").toString().trimmed();
        if (tag.isEmpty())
            continue;
        action->setToolTip(GetLangText(tag.toInt()));
        // Takes away the English name given when the button was made. The tooltip set just before
        // is explicit and isn't derived from this text.
        action->setText(QString());
    }
}

// ---- Accessors ------------------------------------------------------------------------------

QAction* mdiOmbri::MenuItem(MenuArray array, int index) const
{
    const QVector<QAction*>& items = m_menuItems[static_cast<size_t>(array)];
    // Null stands for a number outside the menu, and a gap in the numbering gives null as well, so
    // callers have to test the result.
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.at(index);
}

QAction* mdiOmbri::ToolButton(int index) const
{
    // Slots start at 1. The result can also be a separator, since separators have slots of their
    // own.
    if (index < 1 || index > kToolButtons)
        return nullptr;
    return m_toolButtons[index];
}

// Numbers outside 1 to kStatusPanels are ignored. The tooltip always gets the whole text, because
// the panel may show it cut.
void mdiOmbri::SetStatusPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= kStatusPanels) {
        m_panels[panel]->setText(text);
        m_panels[panel]->setToolTip(text);
    }
}

QString mdiOmbri::StatusPanelShown(int panel) const
{
    // The cast holds because BuildStatusBar fills these slots with StatusPanelLabel objects and
    // nothing else. StatusPanel gives the whole text instead.
    if (panel >= 1 && panel <= kStatusPanels)
        return static_cast<const StatusPanelLabel*>(m_panels[panel])->Shown();
    return QString();
}

QString mdiOmbri::StatusPanel(int panel) const
{
    if (panel >= 1 && panel <= kStatusPanels)
        return m_panels[panel]->text();
    return QString();
}

void mdiOmbri::ShowStatusMessage(const QString& text)
{
    // The message goes away by itself after 5 seconds, and the covered panels show again.
    constexpr int kShownMs = 5000;
    statusBar()->showMessage(text, kShownMs);
}

QString mdiOmbri::StatusMessage() const
{
    return statusBar()->currentMessage();
}

void mdiOmbri::UpdateClock()
{
    const QLocale locale;
    SetStatusPanel(5, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    SetStatusPanel(6, locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

// An inch has 1440 twips, so the result follows the screen: 360 twips are 24 pixels at 96 dots per
// inch and 30 at 120. If no resolution is reported, 96 is used.
int mdiOmbri::TwipsToPixels(int twips) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return qRound(double(twips) * dpi / 1440.0);
}

// The reverse of TwipsToPixels, so 10 pixels at 96 dots per inch are 150 twips. Both round, so
// converting there and back can differ slightly.
int mdiOmbri::PixelsToTwips(int pixels) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return qRound(double(pixels) * 1440.0 / dpi);
}

// ---- Window events ---------------------------------------------------------------------

void mdiOmbri::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown; the flag lets the command
    // line run for the first one only.
    if (m_commandLineRun)
        return;
    m_commandLineRun = true;
    // The command line runs once the window is on the screen.
    QTimer::singleShot(0, this, [this] { RunCommandLine(ProgramCommandLine()); });
}

void mdiOmbri::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Resize();
}

void mdiOmbri::closeEvent(QCloseEvent* event)
{
    // While the window is locked (a transfer, the link, a sheet being read: every wait
    // runs inside this window's event loop, often from a dialog of it) or a dialog of it
    // is open, a close would take the window, the link and the databases from under the
    // work in hand. It is refused, as the window refuses the technician's other input
    // then; once the wait is over the window closes as usual. The upload's card comparison
    // waits for its answer without being modal, with the file to upload open in place of
    // the work database: the upload is in hand until it is answered.
    const QWidget* comparison = gDialogOpen[DialogSlot::frmCompare] ? gDialogs[DialogSlot::frmCompare].data() : nullptr;
    const bool comparing = comparison && comparison->isVisible();
    // Refused without a question or message. The flag of the comparison alone isn't enough; its
    // dialog must also be visible to hold up the close.
    if (!MainWindowEnabled() || QApplication::activeModalWidget() || comparing) {
        event->ignore();
        return;
    }
    const int answer = LangMessageBox(QMessageBox::Question, 2275, 2276,
                                      QMessageBox::Yes | QMessageBox::No, this);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // The sheets close first, while the link is still up: a sheet that offers its save
    // can still send it. A save asked for that fails keeps its sheet open, in front and
    // modified, and the program with it: nothing is closed and nothing ends.
    if (gSheetCount != 0 && !CloseAllSheets()) {
        event->ignore();
        return;
    }
    m_mdiArea->closeAllSubWindows();
    // A subwindow that refused its close is still visible here. In that case the whole close is
    // called off, before the link or a database has been touched.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (!sub->isHidden()) {
            event->ignore();
            return;
        }
    }
    // From here there is no way back. The link goes down while the databases are still open, and
    // the port is closed whether or not the window was on-line.
    if (gOnLine)
        LinkOff();
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    CloseLinkPort();
    event->accept();
    // main() turned off quitting with the last window, so accepting the close doesn't end the
    // event loop; the program has to be ended explicitly.
    EndProgram(0);
}

void mdiOmbri::RunCommandLine(const QString& commandLine)
{
    // "/on:" is tested first and wins when both switches are given; it acts as Link, Mode On-Line.
    // "/off" acts as File, Open. Either one returns before the country is looked up, so the USA
    // caption is set only for a start without them.
    if (commandLine.contains(QStringLiteral("/on:"), Qt::CaseSensitive)) {
        LinkMenuClick(0);
        return;
    }
    if (commandLine.contains(QStringLiteral("/off"), Qt::CaseSensitive)) {
        FileMenuClick(1);
        return;
    }
    const QString country = GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue);
    if (country == QStringLiteral("USA"))
        setWindowTitle(kCaptionUsa);
}

// ---- File menu ---------------------------------------------------------------------------

void mdiOmbri::FileMenuClick(int index)
{
    switch (index) {
    case 0:
    case 1:
        // The window is locked before the file choice starts, and closeEvent refuses to close
        // while it is locked. The index goes along as the kind of choice: 0 for New, 1 for Open.
        SetMainWindowEnabled(false);
        SelectDatabaseFile(static_cast<std::int16_t>(index));
        break;
    case 2:
        SetMainState(3);
        break;
    case 5:
        ShowPrintFileDialog(this);
        break;
    case 7:
        // Goes through closeEvent, so Exit asks the same question and passes the same checks as
        // the title bar's close button.
        close();
        break;
    default:
        break;
    }
}

// ---- Link menu ---------------------------------------------------------------------------

void mdiOmbri::LinkMenuClick(int index)
{
    // Clears the mode of an earlier transfer; only the download and upload cases below set it
    // again. Every command of this menu also starts by closing the open sheets.
    gTransferMode = 0;
    if (gSheetCount != 0)
        CloseAllSheets();
    switch (index) {
    case 0: {
        gFirstReply = true;
        gLanTickCount = 0;
        ApplySupervisionIntervals();
        // Taken before the template copy and the link, which replace the file the globals
        // describe. It is empty when no file was open off-line.
        const std::optional<OffLineFile> openFile = CurrentOffLineFile();
        // Without a fresh work database there is nothing to link into; the copy has told
        // the user why.
        if (!CopyTemplateDatabase(WorkDatabasePath(), true))
            return;
        if (gCommLogOn)
            OpenCommLog();
        // Link kind 1 has to dial first, and a failed dial skips LinkOn. Other kinds go to LinkOn
        // directly.
        if ((gLinkKind != 1 || DialModem(false)) && LinkOn()) {
            gOnLine = true;
            ShowPasscodeDialog(this);
        }
        // gOnLine is tested afresh, as it may have been dropped during the log-in. So the user's
        // file comes back after a failed dial, a failed link and a failed log-in alike.
        if (!gOnLine && openFile)
            ReopenOffLineFile(*openFile, this);
        break;
    }
    case 1:
        LinkOff();
        break;
    case 2: {
        // The mode is set before the file choice, which runs with it in force. Yes puts the
        // download into a new file, No into an existing one, and Cancel sets the mode back to 0.
        gTransferMode = 2;
        const QString prompt = GetLangText(9192) + kCrLf + GetLangText(9193) + kCrLf + GetLangText(9194);
        const int answer = ShowMessageBox(QMessageBox::Question, prompt, GetLangText(2274),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        if (answer == QMessageBox::Yes) {
            FileMenuClick(0);
        } else if (answer == QMessageBox::No) {
            FileMenuClick(1);
        } else {
            gTransferMode = 0;
        }
        break;
    }
    case 3:
        gTransferMode = 1;
        FileMenuClick(1);
        break;
    case 5:
        ShowLinkSetupDialog(this);
        break;
    case 7:
        ShowModemTestDialog(this);
        break;
    default:
        break;
    }
}

// ---- Option menu -------------------------------------------------------------------------

void mdiOmbri::OptMenuClick(int index)
{
    if (gSheetCount != 0)
        CloseAllSheets();
    switch (index) {
    case 0:
        ShowImportDialog(this);
        break;
    case 1:
        // The upload needs a running link or link kind 2; otherwise the user gets a message and no
        // connection is tried.
        if (gOnLine || gLinkKind == 2) {
            gFileListMode = 1;
            ShowWaitMessage(GetLangText(9197), GetLangText(343));
            if (RequestFileUploadConnect()) {
                HideWaitMessage();
                ShowFileUploadDialog(this);
            } else {
                UnloadFileUploadDialog();
            }
        } else {
            ShowMessageBox(QMessageBox::Information, GetLangText(2281), QString(), QMessageBox::Ok, this);
        }
        break;
    default:
        break;
    }
}

void mdiOmbri::LangMenuClick(int index)
{
    // Choosing the language already in use asks nothing and changes nothing.
    if (index == gUseLang)
        return;
    const int answer = ShowMessageBox(QMessageBox::Question, GetLangText(9195), QString(),
                                      QMessageBox::Yes | QMessageBox::No, this);
    if (answer != QMessageBox::Yes)
        return;
    const QVector<QAction*>& items = m_menuItems[static_cast<size_t>(MenuArray::mnuLang)];
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i))
            items.at(i)->setChecked(i == index);
    }
    // No caption is changed in the running window. The number is saved first and the program then
    // ends, so the new language comes in with the next start.
    gUseLang = index;
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("USE_LANG"),
                  QString::number(index));
    ShowMessageBox(QMessageBox::NoIcon, GetLangText(9196), QString(), QMessageBox::Ok, this);
    EndProgram(0);
}

// ---- Card Configuration menu ---------------------------------------------------------------

void mdiOmbri::CardMenuClick(int index)
{
    // Looks for the tree item numbered 999 and opens its sheet. If the tree has no such item, the
    // command does nothing.
    if (index == 0) {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems.at(i).mmc_no == 999) {
                // OpenMmcSheet takes no argument and works from this global, which holds the
                // position in gTreeItems as text, not the item's number 999.
                gCurItemIndex = QString::number(i);
                OpenMmcSheet();
                return;
            }
        }
    } else if (index == 1) {
        ShowCardDialog(this);
    }
}

// ---- Window menu ----------------------------------------------------------------------------

void mdiOmbri::WindowMenuClick(int index)
{
    switch (index) {
    case 0:
        ShowDisplayDialog(this);
        break;
    case 2:
    case 3:
    case 4:
        // Minimised sheets are restored first so that they take part in the arrangement.
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
            if (sub->isMinimized())
                sub->showNormal();
        }
        // Items 2, 3 and 4 become arrangement 0 (cascade), 1 (tile horizontally) and 2 (tile
        // vertically).
        ArrangeSheets(index - 2);
        break;
    case 5:
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
            sub->showMinimized();
        break;
    case 7:
        if (gSheetCount != 0)
            CloseAllSheets();
        break;
    default:
        break;
    }
}

// Cascading is left to QMdiArea. Tiling is worked out here, since the area's own tiling offers no
// choice between rows and columns.
void mdiOmbri::ArrangeSheets(int arrangement)
{
    if (arrangement == 0) {
        m_mdiArea->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        // Hidden windows are left out, as they would leave empty cells.
        if (!sub->isHidden())
            windows.append(sub);
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(windows.size());
    // Each cell ends where the next one begins, as both edges come from the same formula. A height
    // of 500 with 3 windows gives the edges 0, 166, 333 and 500, so the rounding leaves no gap and
    // the last cell reaches the border.
    for (int i = 0; i < n; ++i) {
        QRect cell;
        if (arrangement == 1) {
            // Tile horizontally: one above the other, each the full width.
            const int top = area.height() * i / n;
            const int bottom = area.height() * (i + 1) / n;
            cell = QRect(0, top, area.width(), bottom - top);
        } else {
            // Tile vertically: side by side, each the full height.
            const int left = area.width() * i / n;
            const int right = area.width() * (i + 1) / n;
            cell = QRect(left, 0, right - left, area.height());
        }
        // A maximised window is first made normal, so that the cell set next is the size it shows.
        windows.at(i)->showNormal();
        windows.at(i)->setGeometry(cell);
    }
}

void mdiOmbri::FillWindowList()
{
    // Removes the entries of the last opening, including their separator; the fixed items above
    // aren't in this list. deleteLater puts the deletion off until control is back in the event
    // loop.
    for (QAction* action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        // The number goes in first and the title last, so a "%1" inside a title is not replaced.
        // The "&" makes the first digit the access key.
        QAction* action = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == current);
        // A window can be gone before its entry is used; the guarded pointer is then null and the
        // click does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
        m_windowListActions.append(action);
    }
}

// ---- Help menu -------------------------------------------------------------------------------

void mdiOmbri::HelpMenuClick(int index)
{
    switch (index) {
    case 0: {
        const QString path = HelpFilePath();
        // A missing help file and one that the desktop can't open lead to the same message, which
        // names the path.
        if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            ShowMessageBox(QMessageBox::Information, QDir::toNativeSeparators(path) + kCrLf + GetLangText(9333),
                           QString(), QMessageBox::Ok, this);
        }
        break;
    }
    case 1:
        ShowAboutDialog(this);
        break;
    case 2:
        ShowDetailsDialog(this);
        break;
    case 3:
        if (QFileInfo::exists(QDir(WritableDataDir()).filePath(QStringLiteral("conversion.log"))))
            ShowConversionLog(this);
        else
            ShowMessageBox(QMessageBox::Information, GetLangText(9330), QString(), QMessageBox::Ok, this);
        break;
    default:
        break;
    }
}

// ---- Report menus ----------------------------------------------------------------------------

mdiOmbri::ReportTarget mdiOmbri::ReportMenuTarget(int menu, int item)
{
    // Gives the item number, group and report number for a menu entry. Report numbers run on
    // across the submenus from 0 to 13. Two entries depend on gSystemKind, so the target is worked
    // out at each click: DID Translation is 7141 for kind 18 and 714 otherwise, and Station Groups
    // is 6011 for kinds 17 and 18 and 601 otherwise.
    switch (menu) {
    case 1:
        switch (item) {
        case 0: return {104, 0, 0};
        case 1: return {100, 0, 1};
        case 2: return {722, 0, 2};
        default: break;
        }
        break;
    case 2:
        switch (item) {
        case 0: return {404, 1, 3};
        case 1: return {gSystemKind == 18 ? 7141 : 714, 1, 4};
        default: break;
        }
        break;
    case 3:
        switch (item) {
        case 0: return {302, 2, 5};
        case 1: return {(gSystemKind == 17 || gSystemKind == 18) ? 6011 : 601, 2, 6};
        case 2: return {604, 2, 7};
        case 3: return {605, 2, 8};
        default: break;
        }
        break;
    case 4:
        switch (item) {
        case 0: return {512, 3, 9};
        case 1: return {606, 3, 10};
        case 2: return {707, 3, 11};
        case 3: return {708, 3, 12};
        case 4: return {728, 3, 13};
        default: break;
        }
        break;
    default:
        break;
    }
    return {};
}

void mdiOmbri::ReportMenuClick(int menu, int item)
{
    const ReportTarget target = ReportMenuTarget(menu, item);
    // An unknown menu or item comes back with mmc 0 and starts no report.
    if (target.mmc != 0)
        ReportForEachMMC(target.mmc, target.group, target.report);
}

// ---- Toolbar ---------------------------------------------------------------------------------

void mdiOmbri::ToolbarButtonClick(int index)
{
    // Maps the button numbers of kToolButtonDefs to menu commands. The two numberings differ:
    // button 10, Upload, is item 3 of the Link menu, and button 11, Download, is item 2.
    switch (index) {
    case 1: FileMenuClick(0); break;
    case 2: FileMenuClick(1); break;
    case 3: FileMenuClick(2); break;
    case 5: ChangeTreeGrouping(); break;
    case 7: LinkMenuClick(0); break;
    case 8: LinkMenuClick(1); break;
    case 10: LinkMenuClick(3); break;
    case 11: LinkMenuClick(2); break;
    case 13: CardMenuClick(0); break;
    case 15: OptMenuClick(1); break;
    case 16: LinkMenuClick(5); break;
    case 18: FileMenuClick(7); break;
    case 20: HelpMenuClick(1); break;
    case 21: HelpMenuClick(0); break;
    case 23: StartCustomerUtility(); break;
    default: break;
    }
}

void mdiOmbri::ChangeTreeGrouping()
{
    // The wait cursor is an application-wide stack, so each set needs its restore; a return added
    // in between would leave it on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gMenuDisplay = !gMenuDisplay;
    RefreshMmcTree();
    QApplication::restoreOverrideCursor();
}

QString mdiOmbri::CustomerUtilityPath()
{
    return QStringLiteral("c:\\Program Files\\Korlund Electronics\\VORN_OMBRI\\Patron Kit\\pkit.exe");
}

void mdiOmbri::StartCustomerUtility()
{
    const QString path = CustomerUtilityPath();
    // A directory of that name doesn't count as the program; it leads to the message below like a
    // missing file.
    if (QFileInfo(path).isFile()) {
        // A program of its own: started detached, its window takes the focus itself.
        QProcess::startDetached(path, {});
        return;
    }
    ShowMessageBox(QMessageBox::Information, path + kCrLf + GetLangText(9333), QString(),
                   QMessageBox::Ok, this);
}

// ---- Tree pane ---------------------------------------------------------------------------

void mdiOmbri::TreePaneCancelClick()
{
    m_treePane->hide();
    // The flag is flipped without redrawing the tree. The next press of the Change button flips it
    // back, so the tree is then drawn with the grouping it had before the pane was hidden.
    gMenuDisplay = !gMenuDisplay;
}

void mdiOmbri::SplitterMouseDown(int xPixels)
{
    // Measured from the left edge of the handle, in the same coordinates as the release.
    m_splitterPressX = xPixels;
}

void mdiOmbri::SplitterMouseUp(int xPixels)
{
    // The handle doesn't move during the drag, so the difference is the distance travelled.
    // Pressed at 3 and released at 43 with 96 dots per inch, the pane gets 40 pixels or 600 twips
    // wider; a drag to the left gives a negative value.
    SetTreePaneWidthTwips(m_paneTwips + PixelsToTwips(xPixels - m_splitterPressX));
    Resize();
}

void mdiOmbri::SetTreePaneWidthTwips(int twips)
{
    // The limited value is what is stored, so the next drag starts from the width the pane really
    // has.
    m_paneTwips = std::clamp(twips, kPaneMinTwips, kPaneMaxTwips);
    if (m_treePane)
        m_treePane->setFixedWidth(TwipsToPixels(m_paneTwips));
}

void mdiOmbri::Resize()
{
    // Size events arrive while the window is still being built. The splitter is the last child
    // made, so this test covers the close button as well.
    if (!m_paneBody || !m_modeLabel || !m_treeView || !m_imgSplitter)
        return;
    const int width = m_paneBody->width();
    const int treeTop = TwipsToPixels(kTreeTopTwips);
    const int splitterWidth = TwipsToPixels(kSplitterWidthTwips);
    const int treeLeft = TwipsToPixels(kTreeLeftTwips);
    // A minimised window gets height 0, and a body lower than the caption line must not give a
    // negative height.
    const int treeHeight = isMinimized() ? 0 : std::max(0, m_paneBody->height() - treeTop);

    m_modeLabel->setGeometry(0, 0, width, treeTop);
    const int cancelPos = TwipsToPixels(kCancelPosTwips);
    const int cancelSize = TwipsToPixels(kCancelSizeTwips);
    m_imgCancel->setGeometry(cancelPos, cancelPos, cancelSize, cancelSize);
    // The mode label spans the whole caption line, so the close button has to be lifted above it
    // to be seen and clicked.
    m_imgCancel->raise();
    // The tree gets what the margin and the splitter leave. With a body 300 pixels wide at 96 dots
    // per inch that is 300 - 6 - 2 = 292, and the splitter starts at 294.
    m_treeView->setGeometry(treeLeft, treeTop, std::max(0, width - splitterWidth - treeLeft), treeHeight);
    m_imgSplitter->setGeometry(width - splitterWidth, treeTop, splitterWidth, treeHeight);
}

}  // namespace tlm

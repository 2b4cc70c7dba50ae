#pragma once
// frmChild: the sheet window. One MDI child of the main window per open MMC (at most ten);
// it shows the MMC's sheet grid grdForm (and for some MMCs the secondary grid grdToll),
// the tenant and group selectors, a title line and a hint line, and a toolbar of twenty
// numbered commands.
//
// Every sheet operation outside the window reaches the sheet in front through
// ActiveSheet(), never through a stored pointer.
//
// The sheet state (gSheetModified, gSheetSent, gCellValid, gOldCellValue) is one set of
// shared variables that always describes the active sheet: a window keeps its own copy
// while another sheet is in front, and puts it back when it comes to the front again.
//
// The handlers of the window are defined in the files of their concern:
//   frmChild.cpp        set-up, resize, shortcuts, unload, the per-window sheet state
//   SheetCommands.cpp   ExcutetbrChildFunction, DirectMoveToMmc, MouseWheel
//   SheetSelectors.cpp  the tenant and group selectors
//   GridEvents.cpp      the events of grdForm
//   SecondaryGrid.cpp   the events of grdToll

#include "sheet/mduSheet.h"

#include <QPointer>
#include <QString>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace tlm {

class FlexGrid;
class FlexGridView;

class frmChild : public QWidget {
    Q_OBJECT
public:
    // Set-up: builds the sheet of the item gCurItemIndex names (an empty gCurItemIndex
    // gives a window without a sheet).
    explicit frmChild(QWidget* parent = nullptr);
    ~frmChild() override;

    // Design size of the window, in twips.
    static constexpr int kDesignWidthTwips = 11400;
    static constexpr int kDesignHeightTwips = 7980;
    static constexpr int kToolbarTwips = 645;
    static constexpr int kStripTwips = 480;

    // ---- Public methods ---------------------------------------------------------------
    // Scrolls the sheet grid by the wheel; only the sign of delta counts.
    void MouseWheel(int keys, int delta, int x, int y);
    // Runs the sheet command of that number (toolbar button index): 1 Save, 3 Print,
    // 5 Cut, 6 Copy, 7 Paste, 9 Find, 11 Previous, 12 Next, 14 Help, 16 Close, 18 Reload,
    // 20 Repeat.
    void ExcutetbrChildFunction(std::uint8_t command);
    // 11 Previous, 12 Next.
    void DirectMoveToMmc(std::uint8_t command);

    // ---- Controls ----------------------------------------------------------------------
    QToolBar* tbrChild = nullptr;
    // Toolbar button by its number 1-20 (separators included); nullptr out of range.
    QAction* ToolButton(int index) const;
    QWidget* Picture1 = nullptr;     // selector strip
    QLabel* lblTenant = nullptr;
    QComboBox* cboTenant = nullptr;
    QLabel* lblGroup = nullptr;
    QComboBox* cboGroup = nullptr;
    QLabel* lblIndex1 = nullptr;     // hidden: tenant index as decimal text
    QLabel* lblIndex2 = nullptr;     // hidden: group index as decimal text
    QLineEdit* txtMmc = nullptr;     // hidden: the sheet's MMC number
    QLineEdit* txtTemp = nullptr;    // hidden: table number of the rules (8450/8451)
    QComboBox* cboSort = nullptr;    // hidden work list that keeps its entries sorted
    QLabel* lblTitle = nullptr;
    QWidget* picBottom = nullptr;    // grid area
    FlexGrid* grdForm = nullptr;     // the sheet grid (model)
    FlexGridView* grdFormView = nullptr;
    FlexGrid* grdToll = nullptr;     // the secondary grid (model)
    // Its view, made when the grid is first shown or asked for (TollView); nullptr until
    // then: most sheets never show it.
    FlexGridView* grdTollView = nullptr;
    QLabel* lblInfo = nullptr;       // hint line

    // ---- Window state ------------------------------------------------------------------
    bool mSettingUp = false;
    int mTollLeftTwips = 0;          // where the secondary grid stands, in twips
    QRect mTollGeometry;             // and its view, in pixels, until the view is made
    std::uint8_t mCardSlot = 0;
    int mCopyRowSpan = 0;
    int mCopyColSpan = 0;
    // Set by the sheet's loader when it knows the sheet lists nothing although the grid has
    // rows (a sheet of columns, a group without ports); the hint line after the load names
    // the sheet to set first then. Cleared before each load.
    bool mListsNothing = false;

    // The MMC number the sheet shows (numeric value of txtMmc; 0 when empty).
    std::int16_t Mmc() const;
    // Tenant and group index (numeric values of lblIndex1 and lblIndex2).
    std::int16_t TenantIndex() const;
    std::int16_t GroupIndex() const;
    // Whether this sheet has changes not saved: the shared gSheetModified while it is the
    // active sheet, its own kept copy otherwise.
    bool IsModified() const;
    // True once the window has been unloaded (closed).
    bool IsUnloaded() const { return m_unloaded; }
    // Whether this sheet's last save reached the system (on-line), kept the same way.
    bool IsSent() const;

    // Sizes grdForm to the window: width - 1000 twips when the window is wider than 1500,
    // height - (toolbar - 450) - 2000 when that leaves more than 3000.
    void Resize();
    // Twips <-> pixels at the window's logical DPI.
    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;
    // The hint line's text and whether it is shown (lblInfo).
    QString HintText() const;
    bool HintShown() const;
    // Left edge of grdToll in twips inside the grid area.
    int TollLeftTwips() const;
    // The secondary grid's view, made on the first call.
    FlexGridView* TollView();
    // The command of a key typed anywhere in the window (Ctrl+C 6, Ctrl+F 9, Ctrl+P 3,
    // Ctrl+R 20, Ctrl+S 1, Ctrl+V 7, Ctrl+X 5), 0 for any other key.
    static std::uint8_t ShortcutCommand(int qtKey, Qt::KeyboardModifiers modifiers);

    // ---- Handlers (defined in the files named above) ------------------------------------
    void cboTenant_Click();
    void cboGroup_Click();
    void cboGroup_KeyDown(int& keyCode, int shift);

    void grdForm_Click();
    void grdForm_RowColChange();
    void grdForm_DblClick();
    void grdForm_KeyDown(int& keyCode, int shift);
    void grdForm_BeforeEdit(int row, int col, bool& cancel);
    void grdForm_KeyPressEdit(int row, int col, int& keyAscii);
    void grdForm_AfterEdit(int row, int col);

    void grdToll_Click();
    void grdToll_DblClick();
    void grdToll_KeyDown(int& keyCode, int shift);
    void grdToll_BeforeEdit(int row, int col, bool& cancel);
    void grdToll_KeyPressEdit(int row, int col, int& keyAscii);
    void grdToll_AfterEdit(int row, int col);

signals:
    // The window was unloaded: what shows this sheet elsewhere (its print preview) goes.
    void Unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The wheel over a grid view moves the current row of the sheet grid.
    void TakeWheelOf(FlexGridView* view);
    friend void TakeSheetState(frmChild* sheet);
    void BuildControls();
    void SetUp();
    void Unload();
    // Close (command 16) and a close by the title bar: the save questions. False when the
    // window must stay open (the save the user asked for failed).
    bool OfferToSaveBeforeClose();
    // Unloads the window (closes its MDI sub-window) without a question.
    void UnloadWindow();
    // The commands that fill cells (Cut, Paste, Repeat) write each cell as the user's edit
    // of it: entered as he enters it (its editability decided, its list built), the text
    // put in, then the after-edit handling with its rules (on the card sheet the card rule).
    // A cell closed to edits is not written; a refused text leaves the cell as it was, the
    // rules having said why. keysAsTyped: the keys typing drops (past the editor's length)
    // are dropped; otherwise each key is judged alone and the whole text by the checks after
    // the write (a Repeat counting on, whose numbers are not to lose digits without a word).
    enum class CellEdit { Closed, Taken, Refused };
    CellEdit WriteCellAsEdit(FlexGrid& grid, int row, int col, const QString& text, bool keysAsTyped = true);
    bool CellIsEditable(FlexGrid& grid, int row, int col);
    void RunCommand(std::uint8_t command, std::int16_t mmc, std::int16_t tenantIndex,
                    std::int16_t groupIndex);
    // Makes this sheet the one in front (its window active, its state in the shared one).
    void BringToFront();
    void SaveCommand(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
    // The one road of every save of the sheet: the Save command, the save a selector offers
    // before it leaves a slice, and the save offered before the window closes. The slice
    // (tenant, group) is written to the file; on-line, a save that sends goes on to the
    // system. A reset the save asked for (gResetRequired) is taken here and carried out,
    // whatever the sending: on-line the table is sent and the link ends; off-line a reset
    // of 8455 reopens its sheet.
    enum class SaveSending {
        SendOnLine,  // the Save command: on-line the table goes to the system
        FileOnly,    // a selector's save: the file only (gSheetSent false), unless a reset
    };
    enum class SaveOutcome {
        Failed,          // nothing was written; the sheet keeps its changes
        Saved,           // written to the file
        SavedAndSent,    // written and sent to the system
        WindowClosing,   // written, and the reset closed the sheet (link ended or reopened)
    };
    SaveOutcome SaveSheet(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex,
                          SaveSending sending);
    // The slice the selectors show, as the commands pass it to the loaders and savers.
    void ShownSlice(std::int16_t mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex) const;
    // What follows a save that reached the file (`saved`: the MMC the save dispatcher
    // stored) on the road that goes on: the table sent on-line, the reset carried out.
    SaveOutcome FinishSave(std::int16_t mmc, std::int16_t saved, bool resetRequired);
    void PrintCommand(std::int16_t mmc);
    void CutCopyCommand(bool cut);
    void PasteCommand(std::int16_t mmc, std::int16_t groupIndex);
    void HelpCommand(std::int16_t mmc);
    void CloseCommand();
    void ReloadCommand();
    void RepeatCommand();
    FlexGrid* FocusedGrid() const;

    // This sheet's copy of the shared sheet state while another sheet is in front.
    struct KeptState {
        bool modified = false;
        bool sent = true;
        bool cellValid = true;
        QString oldCellValue;
    };
    KeptState m_kept;
    bool m_unloaded = false;
    bool m_unloading = false;
    // The key press whose shortcut ran last: the event, its time, the last widget it
    // reached on its way up, and whether its command still runs.
    struct ShortcutPress {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        QPointer<QWidget> at;
        bool running = false;
    };
    ShortcutPress m_shortcutPress;
};

// Makes the sheet of the window the owner of the shared sheet state: the sheet that owned
// it keeps its values, the arriving sheet's values are put back. Runs when a sheet window
// comes to the front; harmless for the sheet that owns the state already.
void TakeSheetState(frmChild* sheet);

// While one lives, sheet windows close without the save question (closing them all after
// the link was lost, at the end of the program).
class SheetCloseWithoutAsking {
public:
    SheetCloseWithoutAsking();
    ~SheetCloseWithoutAsking();
    SheetCloseWithoutAsking(const SheetCloseWithoutAsking&) = delete;
    SheetCloseWithoutAsking& operator=(const SheetCloseWithoutAsking&) = delete;
    static bool Active();
};

// Help of a sheet: opens the help file at the MMC as context. When gHelpHook is set it is
// asked instead (returns whether the file opened).
using HelpHook = std::function<bool(const QString& path, int context)>;
inline HelpHook gHelpHook;

// The sheet window in front (the active MDI child of the main window), or nullptr.
frmChild* ActiveSheet();

}  // namespace tlm

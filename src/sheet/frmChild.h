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

#include <QString>
#include <QWidget>

#include <cstdint>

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
    FlexGridView* grdTollView = nullptr;
    QLabel* lblInfo = nullptr;       // hint line

    // ---- Window state ------------------------------------------------------------------
    bool mSettingUp = false;
    std::uint8_t mCardSlot = 0;
    int mCopyRowSpan = 0;
    int mCopyColSpan = 0;

    // The MMC number the sheet shows (numeric value of txtMmc; 0 when empty).
    std::int16_t Mmc() const;
    // Tenant and group index (numeric values of lblIndex1 and lblIndex2).
    std::int16_t TenantIndex() const;
    std::int16_t GroupIndex() const;
    // Whether this sheet has changes not saved: the shared gSheetModified while it is the
    // active sheet, its own kept copy otherwise.
    bool IsModified() const;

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
};

// The sheet window in front (the active MDI child of the main window), or nullptr.
frmChild* ActiveSheet();

}  // namespace tlm

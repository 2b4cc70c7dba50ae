#pragma once
// FlexGrid: the grid every sheet and many dialogs are built on, as a plain data model.
//
// The loaders, savers, cell rules and print formatters work on a FlexGrid through the
// operations of the old grid control they were written against (TextMatrix, Rows, Cols,
// FixedRows, Select, Clip, Sort, ...). It needs no window: headless code fills, reads and
// edits it, and FlexGridView (FlexGridView.h) shows it on screen.
//
// Conventions of the model:
//  - Rows and columns count from 0; fixed (title) rows and columns are ordinary cells of
//    the grid at the top and left (indexes 0 .. FixedRows-1 / FixedCols-1).
//  - Sizes are in twips (1440 per inch). -1 means the default size; 0 hides the row or
//    column (once RowHeightMin / ColWidthMin allow it: the displayed and returned size is
//    never below the minimum).
//  - A call with a row or column outside the grid does nothing (getters give "" or 0):
//    the callers skip a failing statement and go on, so nothing here throws or crashes.
//  - Events are Qt signals of this object. They are raised by the view (user actions) and
//    by the programmatic calls that raised them in the control: setting Row/Col/Select
//    raises RowColChange when the current cell changes, EditCell raises BeforeEdit, and
//    ending an edit raises AfterEdit. Handlers are connected directly (same thread), so
//    the reference arguments (cancel, key codes) come back to the grid.
//  - Key codes of KeyDown are Windows virtual-key codes (38 Up, 40 Down, 65 'A', ...) and
//    the shift argument is a bit mask (1 Shift, 2 Ctrl, 4 Alt); KeyPressEdit passes the
//    character code (8 Backspace, 13 Enter, otherwise the typed character).

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace tlm {

class FlexGridView;
class FlexGridDelegate;

class FlexGrid : public QObject {
    Q_OBJECT
public:
    // Alignment codes of ColAlignment and CellAlignment.
    enum Alignment {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9,  // text left, numbers right, vertically centred (column default)
    };
    // MergeCells modes. Merging joins adjacent cells of equal, non-empty text in rows
    // flagged by MergeRow (side by side) and columns flagged by MergeCol (one above the
    // other). Merges never cross the border between fixed and scrollable cells.
    enum MergeMode {
        MergeNever = 0,
        MergeFree = 1,
        MergeRestrictRows = 2,     // a row merges only where the row above merged too
        MergeRestrictColumns = 3,  // a column merges only where the column to its left merged too
        MergeRestrictAll = 4,      // both restrictions
        MergeFixedOnly = 5,        // only fixed cells merge
        // Any other value merges nothing.
    };
    enum EditableMode { EditNone = 0, EditKeyboard = 1, EditKeyboardMouse = 2 };
    enum SortOrder {
        SortNone = 0,
        SortGenericAscending = 1,  // numbers as numbers when both read as numbers, else text (case ignored)
        SortGenericDescending = 2,
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8,
        SortUseColSort = 10,  // each key column by its ColSort
    };
    enum ClearWhere { ClearEverywhere = 0, ClearScrollable = 1, ClearSelection = 2 };
    enum ClearWhat { ClearEverything = 0, ClearText = 1, ClearFormatting = 2 };
    enum FillStyleMode { FillSingle = 0, FillRepeat = 1 };

    static constexpr int TwipsPerInch = 1440;
    static constexpr int DefaultColWidth = 1200;
    static constexpr int DefaultRowHeight = 300;

    explicit FlexGrid(QObject* parent = nullptr);
    ~FlexGrid() override;

    // ---- Size -------------------------------------------------------------------------
    // A new grid has 50 rows, 10 columns, one fixed row and one fixed column.
    int Rows() const { return m_rows; }
    void SetRows(int rows);  // fewer rows than FixedRows lowers FixedRows
    int Cols() const { return m_cols; }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int fixedRows);  // more fixed rows than Rows adds rows
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int fixedCols);
    bool IsFixedCell(int row, int col) const;
    bool IsDataCell(int row, int col) const;  // inside the grid and not fixed

    // ---- Cell text --------------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Text of the current cell; setting it with FillStyle 1 fills the selection.
    QString Text() const;
    void SetText(const QString& text);
    // Clears text and/or formatting of all cells, the non-fixed cells, or the selection.
    void Clear(int where = ClearEverywhere, int what = ClearEverything);

    // ---- What the cells showed when they were loaded ----------------------------------
    // The sheets' savers write back a cell the user left alone exactly as it was stored:
    // they ask here whether its text is still the one it had when the sheet was filled from
    // its tables (or last saved). MarkLoaded keeps the text of every data cell as its loaded
    // text; the loaded texts move with their rows (Sort), and a row added afterwards has
    // none. A cell without a loaded text counts as edited, so a grid never marked is edited
    // throughout.
    void MarkLoaded();
    // Marks the data cells of rows row1..row2 only (a part of the grid filled again).
    void MarkLoadedRows(int row1, int row2);
    // Drops the loaded texts of rows row1..row2: every cell of them counts as edited (a row
    // whose record is written afresh stores what it shows).
    void UnmarkLoadedRows(int row1, int row2);
    bool IsCellMarked(int row, int col) const;
    // The text the cell had when it was marked ("" when it has none).
    QString LoadedText(int row, int col) const;
    // Whether a data cell's text differs from its loaded text, or it has none. False for a
    // fixed cell or one outside the grid.
    bool CellEdited(int row, int col) const;
    // Whether any data cell of the row is edited.
    bool RowEdited(int row) const;
    // Whether any data cell of the grid is edited.
    bool AnyEdited() const;

    // ---- Sizes in twips ---------------------------------------------------------------
    int ColWidth(int col) const;  // the width shown: own or default, at least ColWidthMin
    void SetColWidth(int col, int twips);  // -1 = default, 0 = hidden
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColWidthMin() const { return m_colWidthMin; }
    void SetColWidthMin(int twips);
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeightMin(int twips);
    bool IsRowHidden(int row) const { return RowHeight(row) == 0; }
    bool IsColHidden(int col) const { return ColWidth(col) == 0; }

    // ---- Alignment and cell formats ---------------------------------------------------
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int fillStyle);
    // Cell properties of the current cell; setting them with FillStyle 1 applies them to
    // every cell of the selection.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void SetCellForeColor(const QColor& color);
    // The alignment a cell is shown with (its own, else its column's), and a cell's own
    // colours (invalid when it has none).
    int CellAlignmentAt(int row, int col) const;
    QColor CellBackColorAt(int row, int col) const;
    QColor CellForeColorAt(int row, int col) const;

    // ---- Merging ----------------------------------------------------------------------
    int MergeCells() const { return m_mergeMode; }
    void SetMergeCells(int mode);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    // The merged blocks (x = column, y = row) of more than one cell, top to bottom.
    QVector<QRect> MergedRanges() const;
    // The block a cell belongs to (1 x 1 when it is not merged; empty outside the grid).
    QRect MergedRange(int row, int col) const;

    // ---- Colours (invalid QColor = the platform's default colour) ----------------------
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& color);
    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor& color);
    QColor BackColorFixed() const { return m_backColorFixed; }
    void SetBackColorFixed(const QColor& color);
    QColor ForeColorFixed() const { return m_foreColorFixed; }
    void SetForeColorFixed(const QColor& color);
    // Back colour of every second scrollable row (the second, fourth, ...).
    QColor BackColorAlternate() const { return m_backColorAlternate; }
    void SetBackColorAlternate(const QColor& color);

    // ---- Current cell and selection ---------------------------------------------------
    int Row() const { return m_row; }
    void SetRow(int row);  // collapses the selection to the new current cell
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);  // moves the far corner of the selection
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    // Current cell (row1, col1) and far corner (row2, col2; -1 = the same as the first).
    void Select(int row1, int col1, int row2 = -1, int col2 = -1);
    // The selection with row1 <= row2 and col1 <= col2.
    void GetSelection(int& row1, int& col1, int& row2, int& col2) const;
    bool IsSelected(int row, int col) const;

    // ---- Scrolling --------------------------------------------------------------------
    int TopRow() const;  // first scrollable row shown
    void SetTopRow(int row);
    void ShowCell(int row, int col);  // scrolls the cell into view
    // True when the row is shown in full on screen. Without a view: a fixed row, or a
    // shown row at or below TopRow.
    bool RowIsVisible(int row) const;

    // ---- Search, clipboard text, sorting ----------------------------------------------
    // First row from startRow (-1 = the first scrollable row) whose cell in col holds the
    // text (fullMatch) or begins with it; -1 when none.
    int FindRow(const QString& text, int startRow, int col, bool caseSensitive = true,
                bool fullMatch = true) const;
    // Text of the selection: cells joined by TAB, rows by CR.
    QString Clip() const;
    // Spreads TAB/CR text (LF and CR LF are read as row breaks too) from the top left cell
    // of the selection over the selection, or, when one cell is selected, as far as the
    // text reaches; it stops at the grid's edge.
    void SetClip(const QString& text);
    int ColSort(int col) const;
    void SetColSort(int col, int order);
    // Sorts the selected rows (every scrollable row when one row is selected; fixed rows
    // never) by the selected columns, left to right, stable. Whole rows move: text,
    // formats and row heights.
    void Sort(int order);

    // ---- Editing ----------------------------------------------------------------------
    int Editable() const { return m_editable; }
    void SetEditable(int mode);
    // The list of the next editor: entries joined by "|"; "" = plain text editor; a list
    // beginning with "|" lets the user type a value of his own.
    QString ComboList() const { return m_comboList; }
    void SetComboList(const QString& list);
    // A grid holding secrets (station passcodes): its view's editor shows dots for what is
    // typed, and its cells outside the fixed ones show a mark per character. With a column
    // given, only that column holds them (authorisation codes beside their numbers).
    bool MaskedEditing() const { return m_maskedEditing; }
    void SetMaskedEditing(bool masked, int column = -1)
    {
        m_maskedEditing = masked;
        m_maskedColumn = column;
    }
    // Whether the cells of the column hold secrets.
    bool MaskedColumn(int col) const { return m_maskedEditing && (m_maskedColumn < 0 || col == m_maskedColumn); }
    static QStringList ComboEntries(const QString& list);
    static bool ComboAcceptsTyping(const QString& list);

    // Opens the editor on the current cell: only on a scrollable cell while Editable is
    // not 0. Raises BeforeEdit first; a cancel keeps the editor closed.
    void EditCell();
    bool IsEditing() const { return m_editing; }
    int EditRow() const { return m_editing ? m_editRow : -1; }
    int EditCol() const { return m_editing ? m_editCol : -1; }
    QString EditText() const { return m_editing ? m_editText : m_textBeforeKeys; }
    void SetEditText(const QString& text);
    // The text that keys put to the KeyPressEdit rules without the editor (a paste, a Repeat)
    // follow, as typing would have left it: what EditText() gives while the editor is
    // closed. Empty (the default) when no such keys are put.
    void SetTextBeforeKeys(const QString& text) { m_textBeforeKeys = text; }
    // One key typed into the open editor: raises KeyPressEdit and applies the key it
    // leaves (8 removes the last character, 13 ends the edit, 27 cancels it, 0 nothing,
    // any other code is added). Returns that key.
    int SendEditKey(int keyAscii);
    // Raises KeyPressEdit for the open editor and returns the key the handlers left.
    int RaiseKeyPressEdit(int keyAscii);
    // Ends the edit: the text goes into the cell, then AfterEdit. Setting Row, Col or
    // Select, and every change of the grid's shape, end an open edit this way first.
    void CommitEdit();
    void CancelEdit();  // closes the editor; the cell keeps its text; no AfterEdit

    // ---- User actions (the view calls these; tests may drive the grid with them) ------
    void UserMoveTo(int row, int col);    // click or arrow key: new current cell
    void UserExtendTo(int row, int col);  // Shift+click, drag, Shift+arrow
    void UserClick();
    // DblClick, then the grid's own editor opening on an editable cell.
    void UserDblClick(bool openEditor = true);
    // KeyDown; returns the key the handlers left (0 = cancelled).
    int UserKeyDown(int keyCode, int shift);
    // A printable key on the grid: opens the editor when the cell is editable and types
    // the key into it. Returns whether an editor took the key.
    bool UserTypeKey(int keyAscii);

    static int KeyCodeFromQt(int qtKey);
    static int ShiftFromQt(Qt::KeyboardModifiers modifiers);
    // The text a character code types ("" for control codes).
    static QString KeyText(int keyAscii);
    // Whether a text reads as a decimal number (blanks around it allowed).
    static bool IsNumberText(const QString& text);

    // ---- Visibility, batch changes, printing ------------------------------------------
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool redraw);  // false: the view waits until it is true again

    using PageBreakHandler = std::function<void(int row, bool& mayBreak)>;
    void SetPageBreakHandler(PageBreakHandler handler) { m_pageBreakHandler = std::move(handler); }
    // Whether a printed page may break before the row (true unless the handler says no).
    bool QueryPageBreak(int row) const;

signals:
    // Events of the control.
    void RowColChange();
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void BeforeEdit(int row, int col, bool& cancel);
    void KeyPressEdit(int row, int col, int& keyAscii);
    void AfterEdit(int row, int col);

    // Notifications for the view.
    void RowsAboutToChange(int oldRows, int newRows);
    void RowsChanged(int oldRows, int newRows);
    void ColsAboutToChange(int oldCols, int newCols);
    void ColsChanged(int oldCols, int newCols);
    void CellsChanged(int row1, int col1, int row2, int col2);
    void LayoutChanged();  // sizes, fixed counts, merges, alignment, colours, texts in bulk
    void SelectionChanged();
    void EditStarted(int row, int col);
    void EditEnded();
    void EditTextSet(const QString& text);  // EditText set by code while the editor is open
    void ScrollRequested(int row, int col, bool toTop);
    void VisibleChanged(bool visible);

private:
    friend class FlexGridView;
    friend class FlexGridDelegate;

    struct Cell {
        QString text;
        QString loaded;       // the text when last marked (MarkLoaded)
        bool marked = false;  // whether loaded holds a text
        int alignment = -1;  // -1: the column's
        QColor back;
        QColor fore;
    };
    struct RowInfo {
        int height = -1;
        bool merge = false;
    };
    struct ColInfo {
        int width = -1;
        int alignment = AlignGeneral;
        bool merge = false;
        int sort = SortNone;
    };

    bool ValidCell(int row, int col) const;
    void EndEdit(bool commit, bool notifyView);
    void ClampCurrent();
    void SetCurrent(int row, int col, int rowSel, int colSel, bool raiseEvents);
    void NotifyCells(int row1, int col1, int row2, int col2);
    void NotifyLayout();
    void InvalidateMerges();
    void ComputeMerges() const;
    template <typename F>
    void ForTargetCells(F apply);  // current cell, or the selection with FillStyle 1

    // Used by the view.
    void SetTopRowFromView(int row) { m_topRow = row; }
    void SetEditTextFromView(const QString& text) { m_editText = text; }
    void FinishEditFromView(bool commit) { EndEdit(commit, false); }
    void SetRowVisibleQuery(std::function<bool(int)> query) { m_rowVisibleQuery = std::move(query); }

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QVector<QVector<Cell>> m_cells;  // [row][col]
    // Emptied rows of m_cols cells taken off by SetRows, reused when rows are added again.
    QVector<QVector<Cell>> m_spareRows;
    QVector<RowInfo> m_rowInfo;
    QVector<ColInfo> m_colInfo;
    int m_colWidthMin = 0;
    int m_rowHeightMin = 0;
    int m_fillStyle = FillSingle;
    int m_mergeMode = MergeNever;
    mutable bool m_mergesValid = false;
    mutable QVector<QRect> m_merges;
    mutable QVector<int> m_mergeIndex;  // per cell: index into m_merges or -1

    QColor m_backColor;
    QColor m_foreColor;
    QColor m_backColorFixed;
    QColor m_foreColorFixed;
    QColor m_backColorAlternate;

    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_topRow = 0;

    int m_editable = EditNone;
    QString m_comboList;
    bool m_maskedEditing = false;
    int m_maskedColumn = -1;
    bool m_editing = false;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_editText;
    QString m_textBeforeKeys;

    bool m_visible = true;
    bool m_redraw = true;
    PageBreakHandler m_pageBreakHandler;
    std::function<bool(int)> m_rowVisibleQuery;
};

}  // namespace tlm

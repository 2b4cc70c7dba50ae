#pragma once
// FlexGridView: shows and edits a FlexGrid (FlexGrid.h).
//
// A QTableView over FlexGridModel, a Qt model adapter of the grid. The fixed rows and
// columns are cells of the grid like any other; three overlay views sharing the model
// (top rows, left columns, their corner) keep them on screen while the rest scrolls.
// Sizes come from the grid in twips, turned into pixels by the screen's logical DPI; a
// size of 0 hides the row or column; merged blocks become spans.
//
// The view turns user actions into the grid's user actions (FlexGrid::UserMoveTo,
// UserClick, UserDblClick, UserKeyDown, ...), so the grid raises its events in the order
// of the control: mouse press -> RowColChange, release -> Click; double-click ->
// DblClick -> BeforeEdit -> editor; each typed key -> KeyPressEdit; Enter, Tab, a click
// elsewhere or a change of the current cell -> AfterEdit; Escape cancels the edit.
// The editor is a line edit, or a combo box when ComboList is not empty (editable when
// the list begins with "|").

#include <QAbstractTableModel>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

class QComboBox;

namespace tlm {

class FlexGrid;
class FlexGridPane;
class FlexGridView;

// The grid as a Qt table model: texts, alignment and colours (fixed cells, alternate
// rows, the selection). Editing goes through the grid, not through setData.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid, QObject* parent = nullptr);

    FlexGrid* grid() const { return m_grid; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Qt alignment flags of a grid alignment code for a cell text.
    static Qt::Alignment AlignmentFlags(int alignment, const QString& text);

private:
    void RefreshAll();

    QPointer<FlexGrid> m_grid;
    bool m_insertingRows = false;
    bool m_removingRows = false;
    bool m_insertingCols = false;
    bool m_removingCols = false;
};

// Editors of the view: creates them from the grid's ComboList and passes every typed key
// through the grid's KeyPressEdit.
class FlexGridEditValidator;

class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FlexGridDelegate(FlexGridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Ends the edit of the editor with its text stored (AfterEdit).
    void CommitEditor(QWidget* editor);
    static QString EditorText(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    friend class FlexGridEditValidator;
    void TypeIntoEditor(QWidget* editor, int keyAscii);
    // The keys typed into a list that takes no typing: the entry they name becomes the
    // current one, else the editor shows them; the grid's EditText follows.
    void ShowTypedInFixedList(QComboBox* combo, const QString& typed);
    // Up or Down in a fixed list moves its current entry; true when the key was taken.
    static bool StepThroughList(QWidget* editor, const QKeyEvent* event);
    // The editor's text is about to become input: the characters it adds to the grid's
    // EditText pass KeyPressEdit one at a time; input keeps those let in. False when a
    // handler ended the edit.
    bool LetInsertedText(QString& input, int& pos);

    FlexGridView* m_view;
    bool m_typing = false;
    // The key event the editor is about to take has passed KeyPressEdit already.
    bool m_keyPassed = false;
    mutable bool m_settingData = false;
};

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    // A view with a grid of its own (a child of the view).
    explicit FlexGridView(QWidget* parent = nullptr);
    // A view of a grid owned elsewhere.
    explicit FlexGridView(FlexGrid* grid, QWidget* parent = nullptr);
    ~FlexGridView() override;

    FlexGrid* grid() const { return m_grid; }
    FlexGridModel* gridModel() const { return m_model; }
    // The open cell editor, or nullptr.
    QWidget* editorWidget() const { return m_editor; }

    // Applies the grid's sizes, hidden rows and columns, merges and frozen areas now
    // (otherwise this happens once the event loop runs after a batch of changes).
    void ApplyLayout();

    static int TwipsToPixels(int twips, int dpi);

    // When false the mouse wheel does not scroll the view; WheelTurned is raised anyway.
    bool wheelScrolls() const { return m_wheelScrolls; }
    void setWheelScrolls(bool scrolls) { m_wheelScrolls = scrolls; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A wheel turn over the grid: shift mask as in KeyDown, delta in eighths of a degree.
    void WheelTurned(int shift, int delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    friend class FlexGridDelegate;
    friend class FlexGridPane;

    void Init(FlexGrid* grid);
    void ScheduleLayout();
    // Runs the delayed layout of the view and its panes when their column count changed
    // since their last layout.
    void LayOutColumnsNow();
    void PositionOverlays();
    void SyncOverlayScroll();
    void SyncCurrentFromGrid();
    void UpdateTopRowFromView();
    int ComputeTopRow() const;
    bool RowFullyShown(int row) const;
    void EnsureCellVisible(int row, int col, bool rowToTop);
    void OpenEditor(int row, int col);
    void CloseEditorWidget();
    void ForwardToEditor(QKeyEvent* event);
    void Navigate(CursorAction action, Qt::KeyboardModifiers modifiers);
    int FirstShownDataRow() const;
    int FirstShownDataCol() const;

    QPointer<FlexGrid> m_grid;
    FlexGridModel* m_model = nullptr;
    FlexGridDelegate* m_delegate = nullptr;
    FlexGridPane* m_top = nullptr;
    FlexGridPane* m_left = nullptr;
    FlexGridPane* m_corner = nullptr;
    QAbstractItemModel* m_paneModel = nullptr;  // what the frozen areas show, once one is made
    QPointer<QWidget> m_editor;
    QVector<QRect> m_appliedSpans;
    bool m_spansStale = true;
    bool m_layoutPending = false;
    bool m_syncing = false;
    // The grid's current cell moved while its redraw was off: the view follows when it is
    // turned back on.
    bool m_currentStale = false;
    // The column count changed since the view's last layout (which waits, as for the rows).
    bool m_columnsPending = false;
    bool m_pressed = false;
    bool m_wheelScrolls = true;
    int m_topHeight = 0;  // pixels of the shown fixed rows
    int m_leftWidth = 0;  // pixels of the shown fixed columns
};

}  // namespace tlm

#include "platform/FlexGridView.h"

#include "platform/FlexGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace tlm {

namespace {

// Cell text as shown: CR LF, LF CR and a lone CR break the line like LF.
// The most characters a cell shows: far more than any column holds or a cell is wide, and
// few enough that a text stored far beyond its column (a hostile file) costs a paint little.
constexpr qsizetype kMostShownChars = 1024;

QString DisplayText(const QString& text)
{
    if (text.size() > kMostShownChars) {
        // Cut on a character boundary, never between the halves of a surrogate pair.
        qsizetype cut = kMostShownChars;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        return DisplayText(text.left(cut));
    }
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void SetupTableLook(QTableView* view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setAutoScroll(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(true);
}

// A header taking many section sizes in a row: it tells no one of each (the view takes its
// geometry once when all are set), and it doesn't repaint for each, which would find the
// position of every section on screen, measuring all the sections before it again. The
// headers of the views are hidden.
class QuietHeader {
public:
    explicit QuietHeader(QHeaderView* header)
        : m_header(header), m_blocker(header), m_updates(header->updatesEnabled())
    {
        header->setUpdatesEnabled(false);
    }
    ~QuietHeader() { m_header->setUpdatesEnabled(m_updates); }
    QuietHeader(const QuietHeader&) = delete;
    QuietHeader& operator=(const QuietHeader&) = delete;

private:
    QHeaderView* m_header;
    QSignalBlocker m_blocker;
    bool m_updates;
};

// A table view lays itself out at once on every change of its column count, while a change
// of its row count waits for its delayed item layout. The columns wait as the rows do: the
// delayed layout runs before the view itself reads its geometry (visual rects, hit tests,
// scrolling to an index, paints), and FlexGridView runs it before reading any.
template <class View>
void DeferColumnCountLayout(View* view, void (QTableView::*countChanged)(int, int), std::function<void()> schedule)
{
    QHeaderView* header = view->horizontalHeader();
    if (!QObject::disconnect(header, &QHeaderView::sectionCountChanged, view, countChanged)
        && !QObject::disconnect(header, SIGNAL(sectionCountChanged(int, int)), view, SLOT(columnCountChanged(int, int))))
        return;  // not connected as expected: the view keeps its own way
    QObject::connect(header, &QHeaderView::sectionCountChanged, view, [schedule = std::move(schedule)] { schedule(); });
}

}  // namespace

namespace {

// What the frozen areas show: the cells of the view's model, in a shape of their own that
// follows the grid's when the view lays itself and the areas out (ApplyLayout), by the net
// change: a grid shrunk and grown back in between costs the areas nothing. Every change of a
// model's shape costs each of its views work of its own, and three areas sit over each view;
// until they are laid out again they show nothing of a new shape anyway.
class FlexGridPaneModel : public QAbstractTableModel {
public:
    // The cells' changes come through the view's model, cut to the areas' shape; the model's
    // reset (its grid gone) is the areas' too.
    FlexGridPaneModel(FlexGridModel* source, QObject* parent)
        : QAbstractTableModel(parent), m_source(source), m_rows(source->rowCount()), m_cols(source->columnCount())
    {
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    const int r2 = std::min(to.row(), m_rows - 1);
                    const int c2 = std::min(to.column(), m_cols - 1);
                    if (from.row() <= r2 && from.column() <= c2)
                        emit dataChanged(index(from.row(), from.column()), index(r2, c2), roles);
                });
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &FlexGridPaneModel::beginResetModel);
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_rows = m_source->rowCount();
            m_cols = m_source->columnCount();
            endResetModel();
        });
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_cols;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() ? m_source->data(m_source->index(index.row(), index.column()), role) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? m_source->flags(m_source->index(index.row(), index.column())) : Qt::NoItemFlags;
    }

    // The grid's rows and columns, told as one insertion or removal of each.
    void FollowShape()
    {
        using Self = FlexGridPaneModel;
        Follow(m_rows, m_source->rowCount(), &Self::beginInsertRows, &Self::endInsertRows, &Self::beginRemoveRows,
               &Self::endRemoveRows);
        Follow(m_cols, m_source->columnCount(), &Self::beginInsertColumns, &Self::endInsertColumns,
               &Self::beginRemoveColumns, &Self::endRemoveColumns);
    }

private:
    // One count (rows or columns) brought from shown to now.
    template <typename Begin, typename End>
    void Follow(int& shown, int now, Begin beginInsert, End endInsert, Begin beginRemove, End endRemove)
    {
        if (now > shown) {
            (this->*beginInsert)(QModelIndex(), shown, now - 1);
            shown = now;
            (this->*endInsert)();
        } else if (now < shown) {
            (this->*beginRemove)(QModelIndex(), now, shown - 1);
            shown = now;
            (this->*endRemove)();
        }
    }

    FlexGridModel* m_source;
    int m_rows = 0;
    int m_cols = 0;
};

}  // namespace

// One frozen area (fixed rows, fixed columns or their corner) laid over the main view.
// It shows the same model, never takes the focus, and passes clicks to the grid and
// wheel turns to the main view.
class FlexGridPane : public QTableView {
public:
    explicit FlexGridPane(FlexGridView* owner) : QTableView(owner), m_owner(owner)
    {
        SetupTableLook(this);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Without frame, scroll bars or headers its viewport, which fills its background,
        // covers it whole: the main view doesn't paint the cells it hides.
        setAttribute(Qt::WA_OpaquePaintEvent);
        DeferColumnCountLayout(this, &FlexGridPane::columnCountChanged, [this] { scheduleDelayedItemsLayout(); });
    }

    // Runs the delayed item layout now when one is due.
    void LayOutItemsNow() { executeDelayedItemsLayout(); }
    // Takes the geometry of its rows and columns (scroll ranges) now.
    void UpdateGeometriesNow() { updateGeometries(); }

    // Makes the view's frozen areas its fixed rows and columns need (the top for fixed rows,
    // the left for fixed columns, their corner for both) and has not yet, over one model of
    // their own that follows the view's. Each area is a table view of its own: a sheet
    // without fixed columns makes one.
    static void MakeAreas(FlexGridView* view, bool top, bool left)
    {
        bool made = false;
        const auto make = [view, &made](FlexGridPane*& pane, bool needed) {
            if (pane || !needed)
                return;
            if (!view->m_paneModel)
                view->m_paneModel = new FlexGridPaneModel(view->m_model, view);
            pane = new FlexGridPane(view);
            pane->setModel(view->m_paneModel);
            pane->hide();
            connect(pane->horizontalScrollBar(), &QScrollBar::rangeChanged, view, &FlexGridView::SyncOverlayScroll);
            connect(pane->verticalScrollBar(), &QScrollBar::rangeChanged, view, &FlexGridView::SyncOverlayScroll);
            made = true;
        };
        make(view->m_top, top);
        make(view->m_left, left);
        make(view->m_corner, top && left);
        if (view->m_corner)
            view->m_corner->raise();
        // The rows, columns and spans of a new area are all still to be set.
        if (made)
            view->m_spansStale = true;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (m_pressed && m_owner->grid()) {
            m_pressed = false;
            m_owner->grid()->UserClick();
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && m_owner->grid())
            m_owner->grid()->UserDblClick(false);
    }
    void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(m_owner->viewport(), event); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        RepaintLeftEdgesOfTopBlocks(event->rect());
    }

private:
    // A table view without headers keeps the first pixel column of a merged block that
    // begins in the top row out of its clip (as if the block were in the first column, to
    // leave room for the left grid line), so the lines between the rows the block covers
    // show there as dots. That pixel column is painted again as the block's cell.
    void RepaintLeftEdgesOfTopBlocks(const QRect& dirty)
    {
        if (!showGrid() || m_owner->m_appliedSpans.isEmpty() || model()->rowCount() == 0 || isRowHidden(0))
            return;
        QPainter painter(viewport());
        for (const QRect& block : std::as_const(m_owner->m_appliedSpans)) {
            if (block.y() != 0 || block.height() < 2 || block.x() >= model()->columnCount() || isColumnHidden(block.x()))
                continue;
            int height = 0;
            for (int r = 0; r < block.height() && r < model()->rowCount(); ++r)
                height += isRowHidden(r) ? 0 : rowHeight(r);
            // The cell without its bottom grid line, and without the top line of the view.
            const QRect edge(columnViewportPosition(block.x()), rowViewportPosition(0) + 1, 1, height - 2);
            if (edge.height() <= 0 || !edge.intersects(dirty))
                continue;
            int width = 0;
            for (int c = block.x(); c < block.x() + block.width() && c < model()->columnCount(); ++c)
                width += isColumnHidden(c) ? 0 : columnWidth(c);
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = QRect(edge.x(), rowViewportPosition(0), width - 1, height - 1);
            painter.save();
            painter.setClipRect(edge & dirty);
            itemDelegate()->paint(&painter, option, model()->index(0, block.x()));
            painter.restore();
        }
    }

    FlexGridView* m_owner;
    bool m_pressed = false;
};

// ---- FlexGridModel ---------------------------------------------------------------------

FlexGridModel::FlexGridModel(FlexGrid* grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid)
{
    if (!grid)
        return;
    connect(grid, &FlexGrid::RowsAboutToChange, this, [this](int oldRows, int newRows) {
        if (newRows > oldRows) {
            beginInsertRows(QModelIndex(), oldRows, newRows - 1);
            m_insertingRows = true;
        } else {
            beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
            m_removingRows = true;
        }
    });
    connect(grid, &FlexGrid::RowsChanged, this, [this] {
        if (m_insertingRows)
            endInsertRows();
        if (m_removingRows)
            endRemoveRows();
        m_insertingRows = m_removingRows = false;
    });
    connect(grid, &FlexGrid::ColsAboutToChange, this, [this](int oldCols, int newCols) {
        if (newCols > oldCols) {
            beginInsertColumns(QModelIndex(), oldCols, newCols - 1);
            m_insertingCols = true;
        } else {
            beginRemoveColumns(QModelIndex(), newCols, oldCols - 1);
            m_removingCols = true;
        }
    });
    connect(grid, &FlexGrid::ColsChanged, this, [this] {
        if (m_insertingCols)
            endInsertColumns();
        if (m_removingCols)
            endRemoveColumns();
        m_insertingCols = m_removingCols = false;
    });
    connect(grid, &FlexGrid::CellsChanged, this, [this](int r1, int c1, int r2, int c2) {
        emit dataChanged(index(r1, c1), index(r2, c2));
    });
    connect(grid, &FlexGrid::LayoutChanged, this, &FlexGridModel::RefreshAll);
    connect(grid, &FlexGrid::SelectionChanged, this, &FlexGridModel::RefreshAll);
    connect(grid, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_grid = nullptr;
        endResetModel();
    });
}

void FlexGridModel::RefreshAll()
{
    // Nothing is shown again while the grid's redraw is off; turning it back on refreshes
    // everything.
    if (m_grid && !m_grid->Redraw())
        return;
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->Rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->Cols();
}

Qt::Alignment FlexGridModel::AlignmentFlags(int alignment, const QString& text)
{
    if (alignment == FlexGrid::AlignGeneral)
        return Qt::AlignVCenter | (FlexGrid::IsNumberText(text) ? Qt::AlignRight : Qt::AlignLeft);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment >= 3 && alignment <= 5)
        horizontal = Qt::AlignHCenter;
    else if (alignment >= 6 && alignment <= 8)
        horizontal = Qt::AlignRight;
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal | vertical[std::clamp(alignment, 0, 8) % 3];
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!m_grid || !index.isValid())
        return QVariant();
    const FlexGrid& g = *m_grid;
    const int row = index.row();
    const int col = index.column();
    const bool fixed = g.IsFixedCell(row, col);
    // The selection is highlighted, except its current cell, which has the focus frame.
    const auto highlighted = [&] {
        return !fixed && g.IsSelected(row, col) && !(row == g.Row() && col == g.Col());
    };
    const QPalette palette = QGuiApplication::palette();
    switch (role) {
    case Qt::DisplayRole:
        // The cells of a grid whose entries are secret show one mark per character.
        if (g.MaskedColumn(col) && !fixed && !g.TextMatrix(row, col).isEmpty())
            return QString(std::min(g.TextMatrix(row, col).size(), kMostShownChars), QLatin1Char('*'));
        return DisplayText(g.TextMatrix(row, col));
    case Qt::EditRole:
        return g.TextMatrix(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentFlags(g.CellAlignmentAt(row, col), g.TextMatrix(row, col)));
    case Qt::BackgroundRole: {
        if (highlighted())
            return palette.color(QPalette::Highlight);
        const QColor own = g.CellBackColorAt(row, col);
        if (own.isValid())
            return own;
        if (fixed)
            return g.BackColorFixed().isValid() ? g.BackColorFixed() : palette.color(QPalette::Button);
        if ((row - g.FixedRows()) % 2 == 1 && g.BackColorAlternate().isValid())
            return g.BackColorAlternate();
        return g.BackColor().isValid() ? g.BackColor() : palette.color(QPalette::Base);
    }
    case Qt::ForegroundRole: {
        if (highlighted())
            return palette.color(QPalette::HighlightedText);
        const QColor own = g.CellForeColorAt(row, col);
        if (own.isValid())
            return own;
        if (fixed)
            return g.ForeColorFixed().isValid() ? g.ForeColorFixed() : palette.color(QPalette::ButtonText);
        return g.ForeColor().isValid() ? g.ForeColor() : palette.color(QPalette::Text);
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!m_grid || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_grid->IsDataCell(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// ---- FlexGridDelegate ------------------------------------------------------------------

FlexGridDelegate::FlexGridDelegate(FlexGridView* view) : QStyledItemDelegate(view), m_view(view) {}

// Text that reaches a line editor other than by a key the delegate passed on (an input
// method's composed text, a paste, a drop) is let in one character at a time through
// KeyPressEdit, each judged against the text before it as a typed key is: the cell's key
// rules and length limit hold for it too. Characters refused are left out.
class FlexGridEditValidator : public QValidator {
public:
    FlexGridEditValidator(FlexGridDelegate* delegate, QObject* parent)
        : QValidator(parent), m_delegate(delegate)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        FlexGrid* grid = m_delegate->m_view->grid();
        if (!grid || !grid->IsEditing() || m_delegate->m_typing || m_delegate->m_settingData)
            return Acceptable;
        if (m_delegate->m_keyPassed) {
            m_delegate->m_keyPassed = false;
            return Acceptable;
        }
        return m_delegate->LetInsertedText(input, pos) ? Acceptable : Invalid;
    }

private:
    FlexGridDelegate* m_delegate;
};

namespace {

// The text typed into a fixed list since its editor opened, held on the editor.
constexpr const char* kTypedProperty = "flexGridTyped";

// The text a fixed list shows and ends its edit with when no entry is current: the keys
// typed into it ("" when none were typed).
QString TypedIntoFixedList(const QComboBox* combo)
{
    if (combo->isEditable() || combo->currentIndex() >= 0)
        return QString();
    return combo->property(kTypedProperty).toString();
}

// The list editor of a cell. It tells a pick in its drop-down (the drop-down has just
// closed when the pick arrives) from a step by the arrow keys or the wheel. A list that
// takes no typing shows the keys typed into it while they name none of its entries.
class FlexGridCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // True while the drop-down is open, and while the events of its closing run.
    bool PopupOpenOrJustClosed() const { return m_popupClosed || (view() && view()->isVisible()); }

    void hidePopup() override
    {
        m_popupClosed = true;
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, [this] { m_popupClosed = false; });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QString typed = TypedIntoFixedList(this);
        if (typed.isEmpty()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = typed;
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    bool m_popupClosed = false;
};

}  // namespace

bool FlexGridDelegate::LetInsertedText(QString& input, int& pos)
{
    FlexGrid* grid = m_view->grid();
    const QString before = grid->EditText();
    int head = 0;
    while (head < before.size() && head < input.size() && before.at(head) == input.at(head))
        ++head;
    int tail = 0;
    while (tail < before.size() - head && tail < input.size() - head
           && before.at(before.size() - 1 - tail) == input.at(input.size() - 1 - tail))
        ++tail;
    const QString inserted = input.mid(head, input.size() - head - tail);
    if (inserted.isEmpty())
        return true;
    const QString left = before.left(head);
    const QString right = before.right(tail);
    QString taken;
    for (char32_t c : inserted.toUcs4()) {
        grid->SetEditTextFromView(left + taken + right);
        const int key = grid->RaiseKeyPressEdit(int(c));
        if (!grid->IsEditing())
            return false;
        taken += FlexGrid::KeyText(key);
    }
    grid->SetEditTextFromView(before);
    input = left + taken + right;
    pos = int(left.size() + taken.size());
    return true;
}

QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    FlexGrid* grid = m_view->grid();
    if (!grid || !grid->IsEditing())
        return nullptr;
    const QString list = grid->ComboList();
    QWidget* editor = nullptr;
    if (list.isEmpty()) {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (grid->MaskedColumn(grid->EditCol()))
            line->setEchoMode(QLineEdit::Password);
        line->setValidator(new FlexGridEditValidator(const_cast<FlexGridDelegate*>(this), line));
        connect(line, &QLineEdit::textChanged, m_view, [this, grid](const QString& text) {
            if (!m_settingData && grid)
                grid->SetEditTextFromView(text);
        });
        editor = line;
    } else {
        auto* combo = new FlexGridCombo(parent);
        const bool typing = FlexGrid::ComboAcceptsTyping(list);
        combo->setEditable(typing);
        if (typing) {
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The editor shows what was typed and nothing more: an entry completed into
            // the text would be stored by Tab or a click elsewhere while Enter stores the
            // keys, and the cell judges what it is given.
            combo->setCompleter(nullptr);
            combo->setValidator(new FlexGridEditValidator(const_cast<FlexGridDelegate*>(this), combo));
        }
        combo->addItems(FlexGrid::ComboEntries(list));
        combo->setMaxVisibleItems(20);
        auto sync = [this, grid](const QString& text) {
            if (!m_settingData && grid)
                grid->SetEditTextFromView(text);
        };
        if (typing)
            connect(combo, &QComboBox::editTextChanged, m_view, sync);
        else
            connect(combo, &QComboBox::currentTextChanged, m_view, sync);
        // Picking an entry ends the edit with it. A list that takes typing also takes the
        // arrow keys as steps through its entries: only a pick in its drop-down ends it.
        connect(combo, &QComboBox::activated, m_view, [this, combo, typing] {
            if (!typing || combo->PopupOpenOrJustClosed())
                const_cast<FlexGridDelegate*>(this)->CommitEditor(combo);
        });
        editor = combo;
    }
    m_view->m_editor = editor;
    // An editor that goes away while the grid still edits (the view was reset, say)
    // cancels the edit, so the grid never waits for an editor that is gone.
    connect(editor, &QObject::destroyed, m_view, [view = m_view] {
        if (view->m_editor.isNull() && view->grid() && view->grid()->IsEditing())
            view->grid()->FinishEditFromView(false);
    });
    return editor;
}

void FlexGridDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    FlexGrid* grid = m_view->grid();
    if (!grid || !grid->IsEditing())
        return;
    const QString text = grid->EditText();
    if (EditorText(editor) == text && editor->property("flexGridReady").toBool())
        return;
    const bool first = !editor->property("flexGridReady").toBool();
    editor->setProperty("flexGridReady", true);
    m_settingData = true;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        if (first)
            line->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // The entry of the cell's text is the current one, so the arrow keys step on
            // from it, not from the list's first entry.
            if (first)
                combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
            if (first && combo->lineEdit())
                combo->lineEdit()->selectAll();
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    }
    m_settingData = false;
}

QString FlexGridDelegate::EditorText(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString typed = TypedIntoFixedList(combo);
        return typed.isEmpty() ? combo->currentText() : typed;
    }
    return QString();
}

void FlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    FlexGrid* grid = m_view->grid();
    if (!grid || !grid->IsEditing())
        return;
    // A fixed list that shows no entry and was typed nothing (the cell held a text outside
    // the list) keeps the cell's text.
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!(combo && !combo->isEditable() && combo->currentIndex() < 0 && TypedIntoFixedList(combo).isEmpty()))
        grid->SetEditTextFromView(EditorText(editor));
    if (m_view->m_editor == editor)
        m_view->m_editor = nullptr;
    grid->FinishEditFromView(true);
}

void FlexGridDelegate::CommitEditor(QWidget* editor)
{
    // An editor already closed (its edit ended by a handler, or committed once) stays so.
    if (m_view->m_editor != editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FlexGridDelegate::TypeIntoEditor(QWidget* editor, int keyAscii)
{
    QString text = FlexGrid::KeyText(keyAscii);
    int key = 0;
    if (keyAscii == 8) {
        key = Qt::Key_Backspace;
        text = QStringLiteral("\b");
    } else if (text.isEmpty()) {
        return;
    }
    m_typing = true;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    m_typing = false;
}

namespace {

// The character code a key event types into the editor: 8, 9, 13, 27 or a printable
// character; -1 for keys that only move or select (arrows, Delete, shortcuts).
int EditKeyCode(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    default: break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return -1;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return -1;
    return int(text.toUcs4().value(0));
}

// The line editor of a text editor or of a combo that takes typing; nullptr otherwise.
const QLineEdit* EditorLine(QWidget* editor)
{
    if (const auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    if (const auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

void FlexGridDelegate::ShowTypedInFixedList(QComboBox* combo, const QString& typed)
{
    FlexGrid* grid = m_view->grid();
    combo->setProperty(kTypedProperty, typed);
    int found = -1;
    QString text = typed;
    if (typed.isEmpty()) {
        // Nothing typed (any more): the entry of the cell's text, as the editor opened.
        text = grid->TextMatrix(grid->EditRow(), grid->EditCol());
        found = combo->findText(text);
    } else {
        for (int i = 0; i < combo->count() && found < 0; ++i) {
            if (combo->itemText(i).compare(typed, Qt::CaseInsensitive) == 0)
                found = i;
        }
    }
    combo->setCurrentIndex(found);
    grid->SetEditTextFromView(found >= 0 ? combo->itemText(found) : text);
    combo->update();
}

bool FlexGridDelegate::StepThroughList(QWidget* editor, const QKeyEvent* event)
{
    // Up and Down in a list that takes no typing step to the entry above or below and
    // leave the list open: only Enter, Tab, a click or a pick in the drop-down ends the
    // edit with an entry. (The combo box itself would take the step as a pick.)
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || combo->isEditable() || event->modifiers() != Qt::NoModifier)
        return false;
    int step = 0;
    if (event->key() == Qt::Key_Down)
        step = 1;
    else if (event->key() == Qt::Key_Up)
        step = -1;
    else
        return false;
    const int next = std::clamp(combo->currentIndex() + step, 0, combo->count() - 1);
    if (combo->count() > 0 && next != combo->currentIndex())
        combo->setCurrentIndex(next);
    return true;
}

bool FlexGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    FlexGrid* grid = m_view->grid();
    if (!editor || !grid || !grid->IsEditing() || m_typing)
        return QStyledItemDelegate::eventFilter(object, event);
    m_keyPassed = false;

    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int code = EditKeyCode(keyEvent);
        switch (code) {
        case -1:
            if (StepThroughList(editor, keyEvent)) {
                editor->setProperty(kTypedProperty, QString());  // typing names an entry afresh
                return true;
            }
            return QStyledItemDelegate::eventFilter(object, event);
        case 27:
            grid->CancelEdit();
            return true;
        case 9: {
            // Tab ends the edit with its text stored and moves to the next cell (Shift+Tab:
            // the previous one), unless the edit's handlers moved elsewhere or edit again.
            const bool back =
                keyEvent->key() == Qt::Key_Backtab || (keyEvent->modifiers() & Qt::ShiftModifier);
            const int row = grid->Row();
            const int col = grid->Col();
            QPointer<FlexGridView> view = m_view;
            CommitEditor(editor);
            FlexGrid* after = view ? view->grid() : nullptr;
            if (!after || after->IsEditing() || after->Row() != row || after->Col() != col)
                return true;
            // The next shown data cell in reading order (the previous one for Shift+Tab):
            // along the row, then on from the first (last) column of the next (previous) row.
            const int step = back ? -1 : 1;
            int r = row;
            int c = col;
            for (;;) {
                c += step;
                if (c >= after->Cols() || c < after->FixedCols()) {
                    c = back ? after->Cols() - 1 : after->FixedCols();
                    do
                        r += step;
                    while (r >= after->FixedRows() && r < after->Rows() && view->isRowHidden(r));
                }
                if (r < after->FixedRows() || r >= after->Rows())
                    return true;  // no cell past the last (before the first): stay
                if (!view->isColumnHidden(c))
                    break;
            }
            after->UserMoveTo(r, c);
            view->SyncCurrentFromGrid();
            view->EnsureCellVisible(r, c, false);
            return true;
        }
        default:
            break;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
            // A list that takes no typing takes every key here. The keys typed since it opened
            // make a text: while it names an entry (in full, letter case aside) that entry is
            // the current one; otherwise no entry is, the editor shows the text, and Enter,
            // Tab or a click elsewhere end the edit with it, for the cell to judge. A text is
            // never taken as an entry it only begins. Backspace takes the last key back.
            QString typed = combo->property(kTypedProperty).toString();
            // The handlers judge a character against the keys typed so far (their length,
            // say); Enter and Backspace against the entry shown.
            const QString shown = grid->EditText();
            const bool character = code >= 32;
            if (character)
                grid->SetEditTextFromView(typed);
            const int key = grid->RaiseKeyPressEdit(code);
            if (!grid->IsEditing())
                return true;  // a handler ended the edit
            if (character)
                grid->SetEditTextFromView(shown);
            if (key == 0)
                return true;
            if (key == 13) {
                CommitEditor(editor);
                return true;
            }
            if (key == 8)
                typed.chop(1);
            else
                typed += FlexGrid::KeyText(key);
            ShowTypedInFixedList(combo, typed);
            return true;
        }
        // A key typed over selected text replaces it: the handlers judge the key against
        // the text without the selection (a length limit, say), then see the text as it is.
        const QString whole = grid->EditText();
        const QLineEdit* line = EditorLine(editor);
        const bool overSelection = code != 8 && line && line->hasSelectedText();
        if (overSelection)
            grid->SetEditTextFromView(QString(line->text()).remove(line->selectionStart(), line->selectionLength()));
        const int key = grid->RaiseKeyPressEdit(code);
        if (overSelection && grid->IsEditing())
            grid->SetEditTextFromView(whole);
        if (!grid->IsEditing() || key == 0)
            return true;  // a handler ended the edit, or swallowed the key
        if (key == 13) {
            CommitEditor(editor);
            return true;
        }
        if (key == code) {
            m_keyPassed = true;
            return false;  // the editor takes the key as typed
        }
        TypeIntoEditor(editor, key);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- FlexGridView ----------------------------------------------------------------------

FlexGridView::FlexGridView(QWidget* parent) : QTableView(parent)
{
    Init(new FlexGrid(this));
}

FlexGridView::FlexGridView(FlexGrid* grid, QWidget* parent) : QTableView(parent)
{
    Init(grid);
}

FlexGridView::~FlexGridView()
{
    // Once this body ends the view is only a QTableView, then a QWidget, while its children
    // (the panes and their scroll bars, editors waiting for deletion, a grid of its own) are
    // still to be destroyed. None of them may call back into it from then on.
    // Editors waiting for deletion would pass their last events through the delegate.
    // An editor still open validates its text once more when it loses the focus.
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
        child->removeEventFilter(m_delegate);
        if (auto* line = qobject_cast<QLineEdit*>(child))
            line->setValidator(nullptr);
    }
    if (m_grid) {
        // The grid may outlive its view: an edit still open has no editor any more.
        if (m_grid->IsEditing())
            m_grid->FinishEditFromView(false);
        m_grid->SetRowVisibleQuery(nullptr);
        disconnect(m_grid, nullptr, this, nullptr);
        // A grid of the view's own goes now, while the view and its model are whole: its
        // end resets the model, and the views of the model follow the reset.
        if (m_grid->parent() == this)
            delete m_grid.data();
    }
}

void FlexGridView::Init(FlexGrid* grid)
{
    m_grid = grid;
    SetupTableLook(this);
    setFocusPolicy(Qt::StrongFocus);
    m_model = new FlexGridModel(grid, this);
    setModel(m_model);
    DeferColumnCountLayout(this, &FlexGridView::columnCountChanged, [this] {
        m_columnsPending = true;
        scheduleDelayedItemsLayout();
    });
    m_delegate = new FlexGridDelegate(this);
    setItemDelegate(m_delegate);
    // The frozen areas are made by the first layout that finds the view on screen with fixed
    // rows or columns to show (ApplyLayout): a view never shown, or without fixed cells,
    // needs none.

    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FlexGridView::SyncOverlayScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        SyncOverlayScroll();
        UpdateTopRowFromView();
    });

    if (!grid)
        return;
    grid->SetRowVisibleQuery([this](int row) { return RowFullyShown(row); });
    connect(grid, &FlexGrid::LayoutChanged, this, [this] {
        ScheduleLayout();
        if (m_currentStale && m_grid && m_grid->Redraw()) {
            m_currentStale = false;
            SyncCurrentFromGrid();
        }
    });
    connect(grid, &FlexGrid::RowsChanged, this, [this] {
        m_spansStale = true;
        ScheduleLayout();
    });
    connect(grid, &FlexGrid::ColsChanged, this, [this] {
        m_spansStale = true;
        ScheduleLayout();
    });
    connect(grid, &FlexGrid::CellsChanged, this, [this] {
        if (m_grid && m_grid->MergeCells() != FlexGrid::MergeNever)
            ScheduleLayout();
    });
    connect(grid, &FlexGrid::SelectionChanged, this, [this] {
        if (m_grid && !m_grid->Redraw())
            m_currentStale = true;
        else
            SyncCurrentFromGrid();
    });
    connect(grid, &FlexGrid::EditStarted, this, &FlexGridView::OpenEditor);
    connect(grid, &FlexGrid::EditEnded, this, &FlexGridView::CloseEditorWidget);
    connect(grid, &FlexGrid::EditTextSet, this, [this](const QString&) {
        if (m_editor)
            m_delegate->setEditorData(m_editor, QModelIndex());
    });
    connect(grid, &FlexGrid::ScrollRequested, this, [this](int row, int col, bool toTop) {
        if (m_layoutPending)
            ApplyLayout();
        EnsureCellVisible(row, col, toTop);
    });
    connect(grid, &FlexGrid::VisibleChanged, this, &QWidget::setVisible);
    if (!grid->Visible())
        hide();
    ApplyLayout();
    SyncCurrentFromGrid();
}

int FlexGridView::TwipsToPixels(int twips, int dpi)
{
    if (twips <= 0)
        return 0;
    return std::max(1, int(qRound(double(twips) * dpi / FlexGrid::TwipsPerInch)));
}

void FlexGridView::ScheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_layoutPending)
            ApplyLayout();
    });
}

void FlexGridView::LayOutColumnsNow()
{
    if (!m_columnsPending)
        return;
    m_columnsPending = false;
    executeDelayedItemsLayout();
    for (FlexGridPane* pane : {m_top, m_left, m_corner}) {
        if (pane)
            pane->LayOutItemsNow();
    }
}

namespace {

// A column shows its labels whole: a label of a fixed cell (a heading, or a row's caption
// in a fixed column) wider than its column widens the column on screen, up to a limit. The
// grid's own width (what prints and what the sheets read) stays. Hidden columns, hidden
// rows and labels spread over merged cells keep their width.
void WidenColumnsToLabels(const FlexGrid& g, const QVector<QRect>& spans, const QFontMetricsF& metrics, int margin,
                          QVector<int>& colPixels)
{
    constexpr int kLongestLabel = 64;  // characters measured; a longer text is no label
    constexpr int kWidestLabelColumn = 320;
    const auto spread = [&spans](int r, int c) {
        return std::any_of(spans.begin(), spans.end(),
                           [r, c](const QRect& s) { return s.width() > 1 && s.contains(c, r); });
    };
    // A Latin-1 text whose characters' own advances add up to no more than its column
    // fits without being shaped as a whole (shaping the row captions of a long sheet one by
    // one costs more than the rest of its layout); the advances are taken once per
    // character. Advances are fractions of a pixel: a text needs its width rounded up, or
    // the last word of a label that seems to fit wraps.
    std::array<qreal, 256> advances;
    advances.fill(-1);
    const auto surelyFits = [&](const QString& text, int pixels) {
        qreal sum = margin;
        for (QChar ch : text) {
            const char16_t code = ch.unicode();
            if (code >= advances.size())
                return false;
            if (advances[code] < 0)
                advances[code] = metrics.horizontalAdvance(ch);
            sum += advances[code];
            if (sum > pixels)
                return false;
        }
        return true;
    };
    // A label of several lines (a heading of two rows in one cell, say) is as wide as its
    // widest line.
    const auto fit = [&](int r, int c) {
        if (colPixels[c] <= 0 || colPixels[c] >= kWidestLabelColumn)
            return;
        const QString text = g.TextMatrix(r, c);
        if (text.isEmpty() || text.size() > kLongestLabel)
            return;
        int wanted = 0;
        for (const QString& line : DisplayText(text).split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && !surelyFits(line, colPixels[c]))
                wanted = std::max(wanted, std::min(kWidestLabelColumn, int(std::ceil(metrics.horizontalAdvance(line))) + margin));
        }
        if (wanted > colPixels[c] && !spread(r, c))
            colPixels[c] = wanted;
    };
    const int rows = g.Rows();
    const int cols = g.Cols();
    for (int r = 0; r < std::min(g.FixedRows(), rows); ++r) {
        if (g.RowHeight(r) == 0)
            continue;
        for (int c = 0; c < cols; ++c)
            fit(r, c);
    }
    for (int c = 0; c < std::min(g.FixedCols(), cols); ++c) {
        for (int r = g.FixedRows(); r < rows; ++r) {
            if (g.RowHeight(r) != 0)
                fit(r, c);
        }
    }
}

}  // namespace

void FlexGridView::ApplyLayout()
{
    m_layoutPending = false;
    if (!m_grid || !m_grid->Redraw())
        return;
    if (m_paneModel)
        static_cast<FlexGridPaneModel*>(m_paneModel)->FollowShape();
    LayOutColumnsNow();
    const FlexGrid& g = *m_grid;
    const int rows = g.Rows();
    const int cols = g.Cols();
    QVector<int> colPixels(cols);
    QVector<int> rowPixels(rows);
    for (int c = 0; c < cols; ++c)
        colPixels[c] = TwipsToPixels(g.ColWidth(c), logicalDpiX());
    for (int r = 0; r < rows; ++r)
        rowPixels[r] = TwipsToPixels(g.RowHeight(r), logicalDpiY());
    const QVector<QRect> spans = g.MergedRanges();
    // A cell's text stands inside the margins of its focus frame, left of its grid line.
    const int labelMargin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    WidenColumnsToLabels(g, spans, QFontMetricsF(font()), labelMargin, colPixels);
    m_topHeight = 0;
    for (int r = 0; r < g.FixedRows() && r < rows; ++r)
        m_topHeight += rowPixels[r];
    m_leftWidth = 0;
    for (int c = 0; c < g.FixedCols() && c < cols; ++c)
        m_leftWidth += colPixels[c];
    if (isVisible())
        FlexGridPane::MakeAreas(this, m_topHeight > 0, m_leftWidth > 0);
    const bool spansChanged = m_spansStale || spans != m_appliedSpans;

    for (QTableView* view : std::initializer_list<QTableView*>{this, m_top, m_left, m_corner}) {
        if (!view)
            continue;
        // The sizes go to the headers unannounced: a table view told of each resized row or
        // column repaints them once more from a timer of its own, after the repaint of every
        // cell below. It takes its geometry once, here, instead.
        bool resized = false;
        {
            const QuietHeader quietColumns(view->horizontalHeader());
            const QuietHeader quietRows(view->verticalHeader());
            for (int c = 0; c < cols; ++c) {
                const bool hide = colPixels[c] == 0;
                if (view->isColumnHidden(c) != hide) {
                    view->setColumnHidden(c, hide);
                    resized = true;
                }
                if (!hide && view->columnWidth(c) != colPixels[c]) {
                    view->setColumnWidth(c, colPixels[c]);
                    resized = true;
                }
            }
            for (int r = 0; r < rows; ++r) {
                const bool hide = rowPixels[r] == 0;
                if (view->isRowHidden(r) != hide) {
                    view->setRowHidden(r, hide);
                    resized = true;
                }
                if (!hide && view->rowHeight(r) != rowPixels[r]) {
                    view->setRowHeight(r, rowPixels[r]);
                    resized = true;
                }
            }
        }
        if (resized) {
            if (view == this)
                updateGeometries();
            else
                static_cast<FlexGridPane*>(view)->UpdateGeometriesNow();
        }
        if (spansChanged) {
            view->clearSpans();
            for (const QRect& span : spans)
                view->setSpan(span.y(), span.x(), span.height(), span.width());
        }
    }
    m_appliedSpans = spans;
    m_spansStale = false;

    PositionOverlays();
    SyncOverlayScroll();
    UpdateTopRowFromView();
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{this, m_top, m_left, m_corner})
        if (view)
            view->viewport()->update();
}

void FlexGridView::PositionOverlays()
{
    const QRect area = viewport()->geometry();
    const int top = std::min(m_topHeight, area.height());
    const int left = std::min(m_leftWidth, area.width());
    if (m_top) {
        m_top->setGeometry(area.x(), area.y(), area.width(), top);
        m_top->setVisible(top > 0);
    }
    if (m_left) {
        m_left->setGeometry(area.x(), area.y(), left, area.height());
        m_left->setVisible(left > 0);
    }
    if (m_corner) {
        m_corner->setGeometry(area.x(), area.y(), left, top);
        m_corner->setVisible(top > 0 && left > 0);
        m_corner->raise();
    }
}

void FlexGridView::SyncOverlayScroll()
{
    const auto follow = [](QScrollBar* pane, const QScrollBar* main) {
        if (pane->maximum() < main->value())
            pane->setRange(0, main->maximum());
        pane->setValue(main->value());
    };
    if (m_top) {
        follow(m_top->horizontalScrollBar(), horizontalScrollBar());
        m_top->verticalScrollBar()->setValue(0);
    }
    if (m_left) {
        follow(m_left->verticalScrollBar(), verticalScrollBar());
        m_left->horizontalScrollBar()->setValue(0);
    }
    if (m_corner) {
        m_corner->verticalScrollBar()->setValue(0);
        m_corner->horizontalScrollBar()->setValue(0);
    }
}

void FlexGridView::SyncCurrentFromGrid()
{
    if (!m_grid || !selectionModel())
        return;
    m_currentStale = false;
    m_syncing = true;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (m_grid->IsDataCell(row, col))
        selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->clearCurrentIndex();
    m_syncing = false;
}

int FlexGridView::ComputeTopRow() const
{
    if (!m_grid)
        return 0;
    const int row = rowAt(m_topHeight);
    return row < m_grid->FixedRows() ? m_grid->FixedRows() : row;
}

void FlexGridView::UpdateTopRowFromView()
{
    if (m_grid)
        m_grid->SetTopRowFromView(ComputeTopRow());
}

bool FlexGridView::RowFullyShown(int row) const
{
    const_cast<FlexGridView*>(this)->LayOutColumnsNow();
    if (!m_grid || row < 0 || row >= m_grid->Rows() || isRowHidden(row))
        return false;
    if (row < m_grid->FixedRows())
        return true;
    const int y = rowViewportPosition(row);
    return y >= m_topHeight && y + rowHeight(row) <= viewport()->height();
}

void FlexGridView::EnsureCellVisible(int row, int col, bool rowToTop)
{
    if (!m_grid)
        return;
    LayOutColumnsNow();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (row >= m_grid->FixedRows() && row < m_grid->Rows() && !isRowHidden(row)) {
        const int position = verticalHeader()->sectionPosition(row);  // in the content
        const int height = rowHeight(row);
        const int shown = viewport()->height() - m_topHeight;
        int value = vertical->value();
        if (rowToTop || position - m_topHeight < value)
            value = position - m_topHeight;
        else if (position - m_topHeight + height > value + shown)
            value = std::min(position - m_topHeight, position + height - m_topHeight - shown);
        vertical->setValue(value);
    }
    if (col >= m_grid->FixedCols() && col < m_grid->Cols() && !isColumnHidden(col)) {
        const int position = horizontalHeader()->sectionPosition(col);
        const int width = columnWidth(col);
        const int shown = viewport()->width() - m_leftWidth;
        int value = horizontal->value();
        if (position - m_leftWidth < value)
            value = position - m_leftWidth;
        else if (position - m_leftWidth + width > value + shown)
            value = std::min(position - m_leftWidth, position + width - m_leftWidth - shown);
        horizontal->setValue(value);
    }
    UpdateTopRowFromView();
}

void FlexGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    EnsureCellVisible(index.row(), index.column(), hint == PositionAtTop);
}

int FlexGridView::FirstShownDataRow() const
{
    for (int r = m_grid ? m_grid->FixedRows() : 0; m_grid && r < m_grid->Rows(); ++r)
        if (!isRowHidden(r))
            return r;
    return -1;
}

int FlexGridView::FirstShownDataCol() const
{
    for (int c = m_grid ? m_grid->FixedCols() : 0; m_grid && c < m_grid->Cols(); ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

QModelIndex FlexGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (!m_grid || !next.isValid())
        return next;
    // The cursor stays on the scrollable cells.
    int row = next.row();
    int col = next.column();
    if (row < m_grid->FixedRows())
        row = FirstShownDataRow();
    if (col < m_grid->FixedCols())
        col = FirstShownDataCol();
    if (row < 0 || col < 0)
        return QModelIndex();
    return m_model->index(row, col);
}

void FlexGridView::Navigate(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!m_grid)
        return;
    const bool extend = modifiers & Qt::ShiftModifier;
    const int fromRow = extend ? m_grid->RowSel() : m_grid->Row();
    const int fromCol = extend ? m_grid->ColSel() : m_grid->Col();
    QModelIndex next;
    if (m_grid->IsDataCell(fromRow, fromCol)) {
        m_syncing = true;
        selectionModel()->setCurrentIndex(m_model->index(fromRow, fromCol), QItemSelectionModel::NoUpdate);
        m_syncing = false;
        next = moveCursor(action, modifiers);
    } else {
        const int row = FirstShownDataRow();
        const int col = FirstShownDataCol();
        if (row >= 0 && col >= 0)
            next = m_model->index(row, col);
    }
    if (!next.isValid()) {
        SyncCurrentFromGrid();
        return;
    }
    if (extend)
        m_grid->UserExtendTo(next.row(), next.column());
    else
        m_grid->UserMoveTo(next.row(), next.column());
    SyncCurrentFromGrid();
    EnsureCellVisible(next.row(), next.column(), false);
}

void FlexGridView::OpenEditor(int row, int col)
{
    if (!m_grid)
        return;
    if (m_layoutPending)
        ApplyLayout();
    SyncCurrentFromGrid();
    EnsureCellVisible(row, col, false);
    const QModelIndex index = m_model->index(row, col);
    const bool opened = QTableView::edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    if (!opened || !m_editor) {
        m_editor = nullptr;
        m_grid->FinishEditFromView(false);
    }
}

void FlexGridView::CloseEditorWidget()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    m_editor = nullptr;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FlexGridView::ForwardToEditor(QKeyEvent* event)
{
    if (!m_editor)
        return;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   event->count());
    QCoreApplication::sendEvent(m_editor, &copy);
}

void FlexGridView::mousePressEvent(QMouseEvent* event)
{
    if (!m_grid)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressed = true;
    if (!index.isValid() || !m_grid->IsDataCell(index.row(), index.column()))
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        m_grid->UserExtendTo(index.row(), index.column());
    else
        m_grid->UserMoveTo(index.row(), index.column());
    event->accept();
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_grid || !m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_grid->IsDataCell(index.row(), index.column())
        && (index.row() != m_grid->RowSel() || index.column() != m_grid->ColSel()))
        m_grid->UserExtendTo(index.row(), index.column());
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_grid || !m_pressed)
        return;
    m_pressed = false;
    m_grid->UserClick();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_grid || event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onCurrent = index.isValid() && index.row() == m_grid->Row() && index.column() == m_grid->Col();
    m_grid->UserDblClick(onCurrent);
}

void FlexGridView::keyPressEvent(QKeyEvent* event)
{
    if (!m_grid) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int keyCode = FlexGrid::KeyCodeFromQt(event->key());
    int shift = FlexGrid::ShiftFromQt(event->modifiers());
    // A modifier key held down counts in its own mask, whatever the platform reports.
    if (event->key() == Qt::Key_Shift)
        shift |= 1;
    else if (event->key() == Qt::Key_Control)
        shift |= 2;
    else if (event->key() == Qt::Key_Alt)
        shift |= 4;
    if (keyCode != 0 && m_grid->UserKeyDown(keyCode, shift) == 0) {
        event->accept();
        return;
    }
    if (m_grid->IsEditing()) {
        // A KeyDown handler opened the editor: the key goes on into it.
        if (!event->text().isEmpty() && event->text().at(0).isPrint())
            ForwardToEditor(event);
        event->accept();
        return;
    }
    const auto navigate = [&](CursorAction action) {
        Navigate(action, event->modifiers());
        event->accept();
    };
    switch (event->key()) {
    case Qt::Key_Up: return navigate(MoveUp);
    case Qt::Key_Down: return navigate(MoveDown);
    case Qt::Key_Left: return navigate(MoveLeft);
    case Qt::Key_Right: return navigate(MoveRight);
    case Qt::Key_PageUp: return navigate(MovePageUp);
    case Qt::Key_PageDown: return navigate(MovePageDown);
    case Qt::Key_Home: return navigate(MoveHome);
    case Qt::Key_End: return navigate(MoveEnd);
    default: break;
    }
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        if (m_grid->Editable() != FlexGrid::EditNone) {
            m_grid->EditCell();
            if (m_grid->IsEditing())
                ForwardToEditor(event);
        }
        event->accept();
        return;
    }
    event->ignore();
}

void FlexGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // A view that gets the focus without a current cell makes its first cell current;
    // the grid's own current cell (the header corner after a sheet is loaded, say) is the
    // one shown, so the arrows start from where the grid is.
    SyncCurrentFromGrid();
}

void FlexGridView::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method (Korean, say) opens the editor like a typed key.
    if (m_grid && !m_grid->IsEditing() && !event->commitString().isEmpty()
        && m_grid->Editable() != FlexGrid::EditNone) {
        m_grid->EditCell();
        if (m_editor) {
            QInputMethodEvent copy(event->preeditString(), event->attributes());
            copy.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
            QCoreApplication::sendEvent(m_editor, &copy);
        }
        event->accept();
        return;
    }
    QTableView::inputMethodEvent(event);
}

void FlexGridView::wheelEvent(QWheelEvent* event)
{
    emit WheelTurned(FlexGrid::ShiftFromQt(event->modifiers()), event->angleDelta().y());
    if (!m_wheelScrolls) {
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void FlexGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    PositionOverlays();
}

void FlexGridView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    ApplyLayout();
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // While the grid's layout waits to be applied, every cell is repainted when it is (see
    // ApplyLayout): the two cells need no repaint of their own, which would make the view lay
    // its items out first. No editor is open (none to commit), and the view neither scrolls nor
    // opens an editor on a current change (no auto scroll, no edit triggers).
    if (m_layoutPending && !m_editor && !QAccessible::isActive() && !hasAutoScroll()
        && editTriggers() == NoEditTriggers) {
        setAttribute(Qt::WA_InputMethodEnabled, current.isValid() && (current.flags() & Qt::ItemIsEditable));
        return;
    }
    QTableView::currentChanged(current, previous);
}

void FlexGridView::updateGeometries()
{
    m_columnsPending = false;
    QTableView::updateGeometries();
    PositionOverlays();
    SyncOverlayScroll();
}

}  // namespace tlm

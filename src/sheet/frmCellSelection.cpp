#include "sheet/frmCellSelection.h"

#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tlm {

namespace {

constexpr int kTextCaption = 160;

// Place of the list beside the tree pane, in twips.
constexpr int kGapRightOfPaneTwips = 100;
constexpr int kBelowPaneTopTwips = 1500;

// Design size of the window, in twips.
constexpr int kWidthTwips = 2400;
constexpr int kHeightTwips = 2800;
// Room the title bar takes beside the caption: the window's icon, its buttons, the edges.
constexpr int kTitleBarRoomTwips = 1800;

// The start of an entry's text as the type-ahead compares it: blanks before it are not
// typed.
bool EntryStartsWith(const QString& entry, const QString& typed)
{
    int at = 0;
    while (at < entry.size() && entry.at(at).isSpace())
        ++at;
    return QStringView(entry).mid(at).startsWith(typed, Qt::CaseInsensitive);
}

}  // namespace

frmCellSelection::frmCellSelection(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCellSelection"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetLangText(kTextCaption));

    lstCellItem = new QListWidget(this);
    lstCellItem->setObjectName(QStringLiteral("lstCellItem"));
    lstCellItem->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCellItem->installEventFilter(this);
    connect(lstCellItem, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { lstCellItem_DblClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstCellItem);

    // At least as wide as its caption with the title bar's icon and buttons beside it, so
    // the caption isn't cut.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) +
                           FlexGridView::TwipsToPixels(kTitleBarRoomTwips, dpi);
    resize(std::max(FlexGridView::TwipsToPixels(kWidthTwips, dpi), titleWidth),
           FlexGridView::TwipsToPixels(kHeightTwips, dpi));
}

frmCellSelection::~frmCellSelection() = default;

void frmCellSelection::lstCellItem_DblClick()
{
    PickSelected();
}

bool frmCellSelection::Form_KeyPress(int keyAscii)
{
    if (keyAscii == 13 || keyAscii == 32) {
        PickSelected();
        return true;
    }
    const QChar typed{char16_t(keyAscii)};
    if (keyAscii > 32 && keyAscii <= 0xFFFF && typed.isPrint()) {
        TypeAhead(QString(typed));
        return true;
    }
    // Escape and the other keys that type no character leave the list without a pick.
    done(QDialog::Rejected);
    return true;
}

void frmCellSelection::TypeAhead(const QString& typed)
{
    const bool goesOn = m_typedAt.isValid() && m_typedAt.elapsed() <= QApplication::keyboardInputInterval();
    m_typedAt.start();
    m_typed = goesOn ? m_typed + typed : typed;
    QString start = m_typed;
    int from = 0;
    if (m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size()) {
        // "aaa": the next entry that starts with "a", after the current one.
        start = typed;
        from = lstCellItem->currentRow() + 1;
    }
    const int count = lstCellItem->count();
    for (int step = 0; step < count; ++step) {
        const int row = (from + step) % count;
        if (EntryStartsWith(lstCellItem->item(row)->text(), start)) {
            lstCellItem->setCurrentRow(row);
            return;
        }
    }
}

void frmCellSelection::Form_Deactivate()
{
    if (isVisible())
        done(QDialog::Rejected);
}

void frmCellSelection::PickSelected()
{
    // The row the list shows as current is the one picked, whether or not a click or an
    // arrow key selected it; without one, the selected row.
    const QListWidgetItem* item = lstCellItem->currentItem();
    if (!item) {
        const QList<QListWidgetItem*> selected = lstCellItem->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    gCellSelection = item ? item->text() : QString();
    done(QDialog::Accepted);
}

bool frmCellSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstCellItem && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Navigation keys, Tab and lone modifiers type no character: the list's own.
        if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        return Form_KeyPress(text.at(0).unicode());
    }
    return QDialog::eventFilter(watched, event);
}

bool frmCellSelection::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key reaching the window itself (the list without the focus).
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
            Form_KeyPress(text.at(0).unicode()))
            return true;
        break;
    }
    case QEvent::WindowDeactivate:
        Form_Deactivate();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

namespace {

// The place of the list at the current cell of the sheet in front: its top left corner
// at the cell's bottom left corner, or above the cell when the screen has no room below;
// kept on the screen. False when no sheet shows its current cell.
bool PlaceAtCurrentCell(frmCellSelection* form)
{
    frmChild* sheet = ActiveSheet();
    FlexGridView* view = sheet ? sheet->grdFormView : nullptr;
    FlexGrid* grid = sheet ? sheet->grdForm : nullptr;
    if (!view || !grid || !view->isVisible() || !grid->IsDataCell(grid->Row(), grid->Col()))
        return false;
    const QRect cell = view->visualRect(view->model()->index(grid->Row(), grid->Col()));
    if (!cell.isValid() || !view->viewport()->rect().intersects(cell))
        return false;
    const QPoint below = view->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    const QPoint above = view->viewport()->mapToGlobal(cell.topLeft());
    const QSize size = form->frameGeometry().size().expandedTo(form->size());
    QPoint at = below;
    if (const QScreen* screen = view->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom() && above.y() - size.height() >= room.top())
            at.setY(above.y() - size.height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    form->move(at);
    return true;
}

}  // namespace

void PlaceCellSelection(frmCellSelection* form)
{
    if (!form)
        return;
    if (PlaceAtCurrentCell(form))
        return;
    MainFrame* main = TheMainFrame();
    QWidget* pane = main ? main->TreePane() : nullptr;
    if (!pane) {
        CentreOnScreen(form);
        return;
    }
    const int dpi = pane->logicalDpiX() > 0 ? pane->logicalDpiX() : 96;
    const QPoint paneTopLeft = pane->mapToGlobal(QPoint(0, 0));
    form->move(paneTopLeft.x() + pane->width() + FlexGridView::TwipsToPixels(kGapRightOfPaneTwips, dpi),
               paneTopLeft.y() + FlexGridView::TwipsToPixels(kBelowPaneTopTwips, dpi));
}

QString AskCellSelection(const QStringList& entries)
{
    gCellSelection.clear();
    if (entries.isEmpty())
        return {};
    // Parented to the main window so it stays in front of it; unloaded when the call ends.
    auto form = std::make_unique<frmCellSelection>(MainWindow());
    form->lstCellItem->clear();
    form->lstCellItem->addItems(entries);
    // The first entry is the current one, shown selected: Enter or Space picks it, the
    // arrow keys move on from it.
    form->lstCellItem->setCurrentRow(0);
    PlaceCellSelection(form.get());
    gCellSelection.clear();
    form->exec();
    return gCellSelection;
}

}  // namespace tlm

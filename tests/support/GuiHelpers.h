#pragma once
// Helpers of the tests that drive windows: answering modal dialogs as they come up, typing
// into a grid's cell, and stand-in sheet windows for the main window's MDI area.

#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tlm::test {

// Handles every modal dialog that comes up while it lives, once each: a window shown (or
// hidden, uncovering another) has the watcher look at the modal window in front at the
// next turn of the event loop's timers, so a dialog run by exec() is handled inside its own
// loop, after what a test set to run on the dialog's first turn (a zero-time single shot).
class ModalWatcher : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;
    explicit ModalWatcher(Handler handler) : m_handler(std::move(handler))
    {
        m_look.setSingleShot(true);
        QObject::connect(&m_look, &QTimer::timeout, this, [this] { Look(); });
        QCoreApplication::instance()->installEventFilter(this);
        // A dialog already up when the watch begins.
        LookSoon();
    }
    // Class names of the dialogs handled, in order.
    const QStringList& Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            LookSoon();
        return false;
    }

private:
    // A timer of its own, started again at each call, not a posted call: the timers started
    // before the window came up fire first.
    void LookSoon() { m_look.start(0); }

    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_handled.contains(modal))
            return;
        m_handled << modal;
        m_seen << QString::fromLatin1(modal->metaObject()->className());
        m_handler(modal);
    }

    Handler m_handler;
    QTimer m_look;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_seen;
};

// Opens the editor on the cell as a user does, empties it and types the text, then Enter.
inline void TypeInto(FlexGrid& grid, int row, int col, const QString& text)
{
    grid.UserMoveTo(row, col);
    grid.UserClick();
    grid.UserDblClick();
    ASSERT_TRUE(grid.IsEditing()) << "cell (" << row << ", " << col << ") takes no typing";
    while (!grid.EditText().isEmpty())
        grid.SendEditKey(8);
    for (QChar key : text)
        grid.SendEditKey(key.unicode());
    grid.SendEditKey(13);
}

// True when the preview pane of the window (print preview, report, conversion log) shows
// its page across without a horizontal scroll: the window opened wide enough for it.
inline bool PageFitsAcross(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    auto* pane = window.findChild<QPrintPreviewWidget*>();
    auto* view = pane ? pane->findChild<QGraphicsView*>() : nullptr;
    return view && view->sceneRect().width() * view->transform().m11() <= view->viewport()->width();
}

// An empty sub-window standing for a sheet window, counted in gSheetCount.
inline QMdiSubWindow* AddStandInSheet(QMdiArea* area, const QString& title)
{
    auto* content = new QWidget;
    content->setWindowTitle(title);
    QMdiSubWindow* sub = area->addSubWindow(content);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    ++gSheetCount;
    return sub;
}

// Shows the content as a sub-window in front of the MDI area.
inline QMdiSubWindow* ShowInFront(QMdiArea* area, QWidget* content)
{
    QMdiSubWindow* sub = area->addSubWindow(content);
    sub->show();
    area->setActiveSubWindow(sub);
    return sub;
}

// A sheet window set up from the current item (none when gCurItemIndex is empty), in
// front of the MDI area, its wait box hidden.
inline frmChild* AddSheetInFront(QMdiArea* area)
{
    auto* sheet = new frmChild();
    HideWaitMessage();
    ShowInFront(area, sheet);
    return sheet;
}

}  // namespace tlm::test

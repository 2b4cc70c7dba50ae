#pragma once
// Helpers of the tests that drive windows: answering modal dialogs as they come up, and
// stand-in sheet windows for the main window's MDI area.

#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "sheet/frmChild.h"

#include <QApplication>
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

#include <functional>

namespace tlm::test {

// Handles every modal dialog that comes up while it lives, once each.
class ModalWatcher {
public:
    using Handler = std::function<void(QWidget*)>;
    explicit ModalWatcher(Handler handler) : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_handled.contains(modal))
                return;
            m_handled << modal;
            m_seen << QString::fromLatin1(modal->metaObject()->className());
            m_handler(modal);
        });
        m_timer.start(5);
    }
    // Class names of the dialogs handled, in order.
    const QStringList& Seen() const { return m_seen; }

private:
    Handler m_handler;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_seen;
};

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

#include "core/MainFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tlm {

namespace {

MainFrame* g_mainFrame = nullptr;

// What the technician does with mouse, keyboard, pen or touch; the events a disabled
// window would not take.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// The main window locked while the program is busy. Qt's own disabling repaints every
// control of the window greyed and again when enabled, which costs more than the work
// of a short wait; the lock drops the input to the window instead and leaves its look
// alone. It filters the application's events while the window is locked: what reaches
// the window's native window (the mouse, the keys), a control of it (events sent to a
// widget directly), or an action or shortcut of it (a popup menu counts as the window
// that opened it). Other windows, the wait box among them, are left alone.
class MainWindowLock final : public QObject {
public:
    explicit MainWindowLock(QWidget* window) : m_window(window) {}

    QWidget* Window() const { return m_window; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!m_window || !IsInput(event->type()) || !InLockedWindow(receiver))
            return false;
        // A button let go reaches the native window, which ends the press it began (the
        // control pressed stops taking the mouse), and is dropped at the control.
        if (event->type() == QEvent::MouseButtonRelease && receiver->isWindowType())
            return false;
        // A key the window would take as its own stops any shortcut it would trigger.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

private:
    bool InLockedWindow(QObject* receiver) const
    {
        if (receiver->isWindowType())
            return receiver == m_window->windowHandle();
        QObject* object = receiver;
        while (object && !object->isWidgetType())
            object = object->parent();
        for (auto* widget = static_cast<QWidget*>(object); widget;) {
            QWidget* window = widget->window();
            if (window == m_window)
                return true;
            if (window->windowType() != Qt::Popup)
                return false;
            widget = window->parentWidget();
        }
        return false;
    }

    QPointer<QWidget> m_window;
};

MainWindowLock* g_lock = nullptr;

}  // namespace

MainFrame* TheMainFrame()
{
    return g_mainFrame;
}

void InstallMainFrame(MainFrame* frame)
{
    g_mainFrame = frame;
}

QWidget* MainWindow()
{
    return g_mainFrame ? g_mainFrame->Window() : nullptr;
}

void SetMainWindowEnabled(bool enabled)
{
    if (enabled) {
        if (g_lock) {
            QCoreApplication::instance()->removeEventFilter(g_lock);
            delete g_lock;
            g_lock = nullptr;
        }
        return;
    }
    QWidget* window = MainWindow();
    if (!window || (g_lock && g_lock->Window() == window))
        return;
    SetMainWindowEnabled(true);
    g_lock = new MainWindowLock(window);
    QCoreApplication::instance()->installEventFilter(g_lock);
}

bool MainWindowEnabled()
{
    QWidget* window = MainWindow();
    return !window || (window->isEnabled() && !(g_lock && g_lock->Window() == window));
}

}  // namespace tlm

#include "app/AppIdentity.h"

#include "core/mduDefine.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// The resources of the program's library are put in place by name, outside any namespace.
static void InitProgramResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    (void)registered;
}

namespace tlm {

QIcon ProgramIcon()
{
    InitProgramResources();
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/AppIcon-%1.png").arg(size), QSize(size, size));
    return icon;
}

bool DefaultWindowTitle::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: the title is in place when the
    // desktop first draws it.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if ((type == Qt::Window || type == Qt::Dialog) && widget->windowTitle().isEmpty())
            widget->setWindowTitle(kProgramTitle);
    }
    return QObject::eventFilter(watched, event);
}

void SetUpProgramIdentity()
{
    QApplication::setWindowIcon(ProgramIcon());
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new DefaultWindowTitle(qApp));
}

}  // namespace tlm

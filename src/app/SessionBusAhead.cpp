#include "app/SessionBusAhead.h"

#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QGuiApplication>

#if defined(TLM_HAVE_QTDBUS)
#include <QDBusConnection>
#endif

namespace tlm {

namespace {

// The platforms whose accessibility bridge connects to the session bus.
bool PlatformUsesSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

void ConnectSessionBusAhead()
{
#if defined(TLM_HAVE_QTDBUS)
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !PlatformUsesSessionBus())
        return;
    StartThreadAhead("session bus", [] { (void)QDBusConnection::sessionBus(); });
#endif
}

}  // namespace tlm

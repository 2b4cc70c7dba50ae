#include "app/SessionBusAhead.h"

#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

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

#if defined(TLM_HAVE_QTDBUS)
// The places the bus library looks in, as this process finds them.
SessionBusPlaces SessionBusPlacesHere()
{
    SessionBusPlaces places;
    places.address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    places.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The bus library runs the launcher from its own folder, else by name from the path.
    places.launcherInstalled = QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable()
                               || !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
    return places;
}
#endif

}  // namespace

bool SessionBusReachable(const SessionBusPlaces& places)
{
    if (!places.address.isEmpty() || places.launcherInstalled)
        return true;
    // Whatever stands at the per-user bus's place is left for the bus library to judge.
    if (places.runtimeDir.isEmpty())
        return false;
    const QFileInfo userBus(places.runtimeDir + QStringLiteral("/bus"));
    return userBus.exists() && !userBus.isDir();
}

void ConnectSessionBusAhead()
{
#if defined(TLM_HAVE_QTDBUS)
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !PlatformUsesSessionBus())
        return;
    if (!SessionBusReachable(SessionBusPlacesHere()))
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
    StartThreadAhead("session bus", [] { (void)QDBusConnection::sessionBus(); });
#endif
}

}  // namespace tlm

#include "app/SessionBusAhead.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <thread>

#if defined(TLM_HAVE_QTDBUS)
#include <QDBusConnection>
#endif

namespace tlm {

namespace {

// The thread of ConnectSessionBusAhead; waited for when the application ends, at the latest
// when the program's static objects go.
struct SessionBusThread {
    std::thread thread;
    ~SessionBusThread() { Wait(); }
    void Wait()
    {
        if (thread.joinable())
            thread.join();
    }
};

SessionBusThread& TheSessionBusThread()
{
    static SessionBusThread sessionBus;
    return sessionBus;
}

void WaitForSessionBusThread()
{
    TheSessionBusThread().Wait();
}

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
    SessionBusThread& sessionBus = TheSessionBusThread();
    if (sessionBus.thread.joinable())
        return;
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(&WaitForSessionBusThread);
        return true;
    }();
    (void)waitedForAtTheEnd;
    sessionBus.thread = std::thread([] { (void)QDBusConnection::sessionBus(); });
#endif
}

}  // namespace tlm

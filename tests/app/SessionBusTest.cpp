// Whether the start leaves the session bus to the bus library or tells it at once that none
// can be reached (which spares the program a fork to run a launcher that is not there).

#include "app/SessionBusAhead.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tlm::test {
namespace {

enum class AtBusPlace { Nothing, File, Folder };

struct BusCase {
    const char* name;
    const char* address;
    bool runtimeDir;
    AtBusPlace atBus;
    bool launcher;
    bool reachable;
};

TEST(SessionBusTest, OnlyWithNoAddressNoUserBusAndNoLauncherIsTheBusOutOfReach)
{
    const BusCase cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", false, AtBusPlace::Nothing, false, true},
        {"a launcher", "", false, AtBusPlace::Nothing, true, true},
        {"a user bus", "", true, AtBusPlace::File, false, true},
        {"an address and a launcher", "unix:abstract=x", true, AtBusPlace::Nothing, true, true},
        {"nothing at all", "", false, AtBusPlace::Nothing, false, false},
        {"a runtime folder without a bus", "", true, AtBusPlace::Nothing, false, false},
        {"a folder named bus", "", true, AtBusPlace::Folder, false, false},
    };
    for (const BusCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        const QString busPath = runtime.filePath(QStringLiteral("bus"));
        if (c.atBus == AtBusPlace::File) {
            QFile bus(busPath);
            ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
        } else if (c.atBus == AtBusPlace::Folder) {
            ASSERT_TRUE(QDir().mkpath(busPath));
        }
        SessionBusPlaces places;
        places.address = QString::fromLatin1(c.address);
        places.runtimeDir = c.runtimeDir ? runtime.path() : QString();
        places.launcherInstalled = c.launcher;
        EXPECT_EQ(SessionBusReachable(places), c.reachable);
    }
}

}  // namespace
}  // namespace tlm::test

#pragma once
// The desktop session's message bus connected on a thread of its own while the start goes on.
// Where Qt's accessibility bridge is part of the platform (X11, Wayland), the first widget
// made asks for it, and the bridge connects to the session bus and waits for the connection;
// where no session bus runs, the bus library first tries to launch one, which cost the start
// dialog 30-50 ms. Qt keeps one session bus connection per process and hands the same to
// every caller; a later caller waits only for what is left of the first one's connecting.
// Needs the QGuiApplication; on other platforms (offscreen, minimal) it does nothing. The
// thread is waited for when the application ends.
//
// When no bus can be reached at all (no bus address, no per-user bus socket and no launcher
// installed), the bus library would still fork this process to run the launcher it cannot
// find; that fork, with the copy-on-write faults it leaves behind, cost the start 10-15 ms.
// The bus address is then set to one that fails at once: the connection fails as it would
// have, without the fork. Call it before any other thread of the program runs.

#include <QString>

namespace tlm {

void ConnectSessionBusAhead();

// Where the bus library looks for the session bus: the address in the environment, the
// per-user bus socket in the runtime folder, and whether its launcher is installed.
struct SessionBusPlaces {
    QString address;
    QString runtimeDir;
    bool launcherInstalled = false;
};

// Whether the bus library could reach or start a session bus from these places.
bool SessionBusReachable(const SessionBusPlaces& places);

}  // namespace tlm

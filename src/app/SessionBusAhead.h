#pragma once
// The desktop session's message bus connected on a thread of its own while the start goes on.
// Where Qt's accessibility bridge is part of the platform (X11, Wayland), the first widget
// made asks for it, and the bridge connects to the session bus and waits for the connection;
// where no session bus runs, the bus library first tries to launch one, which cost the start
// dialog 30-50 ms. Qt keeps one session bus connection per process and hands the same to
// every caller; a later caller waits only for what is left of the first one's connecting.
// Needs the QGuiApplication; on other platforms (offscreen, minimal) it does nothing. The
// thread is waited for when the application ends.

namespace tlm {

void ConnectSessionBusAhead();

}  // namespace tlm

#pragma once
// Supervision of the main link while it is up: the keep-alive of the modem link (tmrAlive)
// and the idle lock-out of the serial and modem links (tmrLockOut). Both timers belong to
// the main window, which arms them through SetLockOutTimer; their handlers are here and
// work on any timer handed to them, so they run without a main window too.
//
// Neither handler starts an exchange while another one runs (the link's busy guard).

class QTimer;

namespace tlm {

// Sets the intervals of the two timers (55 s and 58 s, scaled by the link's timer setting)
// and connects them to their handlers. The timers stay as they are, armed or not.
void ConnectSupervisionTimers(QTimer* alive, QTimer* lockOut);
// Sets the intervals of the connected timers anew from the timer setting.
void ApplySupervisionIntervals();

// tmrAlive: stops itself, exchanges the keep-alive message on the serial line (the answer
// is read and not evaluated) and starts itself again while the tool is on-line. Nothing is
// sent while another exchange runs.
void tmrAlive_Timer(QTimer& timer);

// tmrLockOut: one idle tick. At gLockOutLimit ticks the count is reset, the timer stopped,
// the link ended and the user told. A limit of 0 means no lock-out; a tick that finds an
// exchange running is not idle time and is not counted.
void tmrLockOut_Timer(QTimer& timer);

}  // namespace tlm

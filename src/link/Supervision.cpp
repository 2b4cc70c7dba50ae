/*
 * Watches over an open link with two timers: one sends a keep-alive request, the other ends the
 * link after a set number of ticks. ConnectSupervisionTimers must run first, since
 * ApplySupervisionIntervals reaches only the timers stored there. Both handlers hold back while
 * another exchange is running.
 */
#include "link/Supervision.h"

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace tlm {

namespace {

constexpr int kTextLinkEnded = 2279;
constexpr int kTextLinkEndedTitle = 2280;

// The QPointer turns null when the timer is destroyed, so a later interval change skips it.
QPointer<QTimer>& AliveTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

QPointer<QTimer>& LockOutTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

}  // namespace

void ConnectSupervisionTimers(QTimer* alive, QTimer* lockOut)
{
    AliveTimer() = alive;
    LockOutTimer() = lockOut;
    if (alive)
        QObject::connect(alive, &QTimer::timeout, alive, [alive] { tmrAlive_Timer(*alive); });
    if (lockOut)
        QObject::connect(lockOut, &QTimer::timeout, lockOut,
                         [lockOut] { tmrLockOut_Timer(*lockOut); });
    ApplySupervisionIntervals();
}

void ApplySupervisionIntervals()
{
    if (QTimer* alive = AliveTimer())
        alive->setInterval(ScaledMs(KEEP_ALIVE_MS));
    if (QTimer* lockOut = LockOutTimer())
        lockOut->setInterval(ScaledMs(LOCKOUT_TICK_MS));
}

void tmrAlive_Timer(QTimer& timer)
{
    // Stopped so that it can't fire again during its own exchange.
    timer.stop();
    if (!LinkExchangeBusy() && LinkPort::Instance().IsSerialOpen()) {
        LinkBusyGuard busy;
        QByteArray message;
        BuildGenerationRequest(message, MSG_ID_KEEP_ALIVE, SUB_NONE, 0, gNewProtocol);
        if (SendSerialFrame(message) && WaitForEnquiry()) {
            QByteArray answer;
            // The answer is taken off the line and dropped; its content decides nothing.
            ReceiveSerialFrame(answer);
        }
    }
    // Started again whatever the exchange gave, unless the link ended meanwhile.
    if (gOnLine)
        timer.start();
}

void tmrLockOut_Timer(QTimer& timer)
{
    // A limit of 0 or less turns the lock-out off. Busy ticks are not counted, but the count so
    // far is kept.
    if (gLockOutLimit <= 0 || LinkExchangeBusy())
        return;
    ++gLockOutTicks;
    if (gLockOutTicks < gLockOutLimit)
        return;
    gLockOutTicks = 0;
    // Stopped before the message box, which could otherwise let further ticks arrive while it is
    // open.
    timer.stop();
    LinkOff();
    LangMessageBox(QMessageBox::Information, kTextLinkEnded, kTextLinkEndedTitle);
}

}  // namespace tlm

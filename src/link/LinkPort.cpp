// LinkPort, the waits of the link and the busy guard.

#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "link/Link.h"
#include "platform/SerialTransport.h"
#include "platform/TcpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

namespace tlm {

namespace {
// Set by the transport's Failed signal, cleared by OpenTcp and read by WaitLanConnect.
bool gConnectFailed = false;
bool gExchangeBusy = false;

// The time limit of a reply or connect. When it runs out it sets both the failed state and
// gWaitDone, which lets the wait loops below end. It is created on first use and needs the
// application object by then.
QTimer& MsgWaitTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] {
            gLinkState = LINK_STATE_FAILED;
            gWaitDone = true;
        });
        return t;
    }();
    return *timer;
}

// Counts the time allowed for the other-user notice. At the last tick it ends the wait but leaves
// gLinkState alone, so silence isn't taken for an error.
QTimer& LanTickTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        QObject::connect(t, &QTimer::timeout, [t] {
            ++gLanTickCount;
            if (frmDispMsg* box = frmDispMsg::Current(); box && box->prgLoad)
                box->prgLoad->setValue(box->prgLoad->maximum() * gLanTickCount / OTHER_USER_TICKS);
            if (gLanTickCount >= OTHER_USER_TICKS) {
                t->stop();
                gWaitDone = true;
                gLanTickCount = 0;
            }
        });
        return t;
    }();
    return *timer;
}
}  // namespace

// ---- LinkPort ---------------------------------------------------------------------------
LinkPort& LinkPort::Instance()
{
    // Never deleted, so no static destructor runs on the transports after the application object
    // has gone.
    static LinkPort* port = new LinkPort();
    return *port;
}

LinkPort::LinkPort()
    : m_serial(std::make_unique<SerialTransport>()), m_tcp(std::make_unique<TcpTransport>())
{
    connect(m_tcp.get(), &TcpTransport::Connected, this, [] { LanConnected(); });
    // Bytes that come while the receiver is busy (a message box of a link reply runs its
    // own event loop) are read when it returns.
    connect(m_tcp.get(), &TcpTransport::DataArrival, this, [this](qint64) {
        while (m_tcp->BytesAvailable() > 0)
            LanDataArrival(m_tcp->ReadAll());
    });
    connect(m_tcp.get(), &TcpTransport::Failed, this, [](const QString&) { gConnectFailed = true; });
}

// Defined where both transport types are complete, as std::unique_ptr needs to delete them.
LinkPort::~LinkPort() = default;

bool LinkPort::OpenSerial(int portNumber, int baudRate, QString* error)
{
    CloseSerial();
    return m_serial->Open(SerialDevicePath(portNumber), baudRate, error);
}

// True means only that the connect was started. Its outcome comes later through LanConnected or
// the Failed signal, and WaitLanConnect waits for it.
bool LinkPort::OpenTcp(const QString& host, int port, QString* error)
{
    if (host.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No address given.");
        return false;
    }
    // Cleared before Connect, so that a failure signalled during that call isn't lost.
    gConnectFailed = false;
    m_tcp->Connect(host.trimmed(), port);
    return true;
}

void LinkPort::Close()
{
    CloseSerial();
    CloseTcp();
}

void LinkPort::CloseSerial() { m_serial->Close(); }

void LinkPort::CloseTcp()
{
    if (m_tcp->State() != TCP_STATE_CLOSED)
        m_tcp->Close();
}

bool LinkPort::IsSerialOpen() const { return m_serial->IsOpen(); }
int LinkPort::TcpState() const { return m_tcp->State(); }
bool LinkPort::SendTcp(const QByteArray& bytes) { return m_tcp->Send(bytes); }
SerialTransport& LinkPort::Serial() { return *m_serial; }
TcpTransport& LinkPort::Tcp() { return *m_tcp; }

// ---- Waits ------------------------------------------------------------------------------
void YieldEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Runs its own event loop, so timers and arriving LAN data are still handled during the pause.
void PauseMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ScaledMs(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

void StartMsgWait() { MsgWaitTimer().start(ScaledMs(REPLY_TIMEOUT_MS)); }

void RestartMsgWait()
{
    // Starts the same interval afresh. An idle timer stays idle, so data that arrives outside a
    // wait can't cause a time-out later.
    if (MsgWaitTimer().isActive())
        MsgWaitTimer().start();
}
void StopMsgWait() { MsgWaitTimer().stop(); }
bool MsgWaitActive() { return MsgWaitTimer().isActive(); }

void StartLanTick() { LanTickTimer().start(ScaledMs(OTHER_USER_TICK_MS)); }
void StopLanTick() { LanTickTimer().stop(); }

// The caller clears gWaitDone first and starts a timer: the loop sleeps until an event comes, and
// a silent peer sends none. A closed connection ends it as lost.
void WaitLanReply()
{
    while (!gWaitDone) {
        if (LinkPort::Instance().TcpState() == TCP_STATE_CLOSED) {
            gLinkState = LINK_STATE_LOST;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool LinkInputWaiting() { return LinkPort::Instance().Tcp().InputWaiting(); }

void WaitLanConnect()
{
    while (!gWaitDone) {
        // A failed connect ends the wait early. The timer is stopped too, so that it can't fire
        // into a later exchange.
        if (gConnectFailed || LinkPort::Instance().TcpState() == TCP_STATE_CLOSED) {
            StopMsgWait();
            gLinkState = LINK_STATE_FAILED;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// ---- Busy guard -------------------------------------------------------------------------
bool LinkExchangeBusy() { return gExchangeBusy; }
// Guards nest: each restores the value it found. When RequestMsg's guard ends inside LinkOn, the
// flag stays true until LinkOn's own guard goes.
LinkBusyGuard::LinkBusyGuard() : m_wasBusy(gExchangeBusy) { gExchangeBusy = true; }
LinkBusyGuard::~LinkBusyGuard() { gExchangeBusy = m_wasBusy; }

}  // namespace tlm

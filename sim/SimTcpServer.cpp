/*
 * Listens on a main and a take-over port and gives each accepted socket a session. Incoming bytes
 * are cut into messages for the session, whose answers come back through the SimLinkPort calls and
 * go out on the same socket. The socket owns its Connection, which holds the session, so deleting
 * the socket after a disconnect frees all three. The sessions work against one SimSystem, which
 * must outlive them.
 */
#include "sim/SimTcpServer.h"

#include "sim/SimSystem.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tlm::sim {

namespace {
// The notice goes out a moment after the connection is made, inside the tool's wait for it.
constexpr int kNoticeDelayMs = 10;
}  // namespace

// One tool's connection: bytes gathered into 80-byte messages for its session.
class SimTcpServer::Connection : public QObject, public SimLinkPort {
public:
    Connection(SimSystem& system, QTcpSocket* socket, bool takeover)
        : QObject(socket),
          m_socket(socket),
          m_session(system, *this, true, takeover,
                    QHostAddress(socket->peerAddress().toIPv4Address()).toString())
    {
        connect(socket, &QTcpSocket::readyRead, this, [this]() { Read(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, &system]() {
            system.Trace(QStringLiteral("%1 disconnected").arg(m_session.Peer()));
            // The session drops its answer first; deleteLater then waits for the event loop, so
            // neither this object nor the session is destroyed while its own code is still
            // running.
            m_session.Abandon();
            m_socket->deleteLater();
        });
    }

    SimSession& Session() { return m_session; }

    bool SendMessage(const QByteArray& msg) override
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->write(msg);
        // True even when the socket has closed and the message was dropped: the session goes on at
        // once, as this port never calls MessageSent or MessageFailed.
        return true;
    }

    void SendNotice(const QByteArray& msg) override { SendMessage(msg); }

    // What was written goes out first, then the connection closes.
    void CutLine() override
    {
        m_socket->flush();
        // The disconnected signal can fire before this returns, so Abandon may run inside the
        // session's own call to CutLine.
        m_socket->disconnectFromHost();
    }

private:
    void Read()
    {
        m_buffer.append(m_socket->readAll());
        // TCP keeps no message borders: 200 bytes give two messages and leave 40 for the next
        // read. The state is tested each round because Receive may cut the line, and the rest must
        // then go unanswered.
        while (m_buffer.size() >= kMsgSize && m_socket->state() == QAbstractSocket::ConnectedState) {
            const QByteArray msg = m_buffer.left(kMsgSize);
            m_buffer.remove(0, kMsgSize);
            m_session.Receive(msg);
        }
    }

    QTcpSocket* m_socket;
    QByteArray m_buffer;
    SimSession m_session;
};

SimTcpServer::SimTcpServer(SimSystem& system, QObject* parent) : QObject(parent), m_system(system) {}

SimTcpServer::~SimTcpServer() = default;

bool SimTcpServer::Listen(const QHostAddress& address, quint16 port, quint16 takeoverPort, QString* error)
{
    m_main = new QTcpServer(this);
    m_takeover = new QTcpServer(this);
    if (!m_main->listen(address, port)) {
        *error = QStringLiteral("can't listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_main->errorString());
        return false;
    }
    if (!m_takeover->listen(address, takeoverPort)) {
        *error = QStringLiteral("can't listen on %1:%2: %3")
                     .arg(address.toString())
                     .arg(takeoverPort)
                     .arg(m_takeover->errorString());
        return false;
    }
    connect(m_main, &QTcpServer::newConnection, this, [this]() { Accept(m_main, false); });
    connect(m_takeover, &QTcpServer::newConnection, this, [this]() { Accept(m_takeover, true); });
    return true;
}

quint16 SimTcpServer::Port() const
{
    // The port really bound, which matters when Listen was given 0 and the platform chose one; 0
    // before Listen.
    return m_main ? m_main->serverPort() : 0;
}

quint16 SimTcpServer::TakeoverPort() const
{
    return m_takeover ? m_takeover->serverPort() : 0;
}

void SimTcpServer::Accept(QTcpServer* server, bool takeover)
{
    // Several tools may be waiting by the time the signal is handled, so the queue is emptied.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // Turns off the gathering of small writes, which could hold back an 80-byte message.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* connection = new Connection(m_system, socket, takeover);
        m_system.Trace(QStringLiteral("%1 connected to the %2 port")
                           .arg(connection->Session().Peer(), takeover ? QStringLiteral("take-over") : QStringLiteral("main")));
        if (takeover)
            continue;
        QPointer<QTcpSocket> guard(socket);
        // With the connection as context, the timer is dropped if it is destroyed first; the state
        // test covers a socket closed but not yet deleted.
        QTimer::singleShot(kNoticeDelayMs, connection, [this, connection, guard]() {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            // Looked up when the timer fires, so a link or take-over made during the delay counts.
            const QString other = m_system.OtherUserAddress(&connection->Session());
            if (!other.isEmpty())
                connection->Session().SendOtherUserNotice(other);
        });
    }
}

}  // namespace tlm::sim

#include "platform/TcpTransport.h"

#include <QTcpSocket>

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace tlm {

TcpTransport::TcpTransport(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    // The link is a conversation of small messages, each waiting for its answer: they go
    // out at once, not held back for more bytes to fill a segment (Nagle).
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit Connected();
    });
    connect(m_socket, &QTcpSocket::readyRead, this,
            [this] { emit DataArrival(m_socket->bytesAvailable()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_closing)
            emit Closed();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_closing)
            return;
        emit Failed(m_socket->errorString());
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            emit Closed();
    });
}

TcpTransport::~TcpTransport()
{
    m_closing = true;
    m_socket->abort();
}

void TcpTransport::Connect(const QString& host, int port)
{
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    m_host = host;
    m_port = port;
    m_socket->connectToHost(host, static_cast<quint16>(port));
}

void TcpTransport::Close()
{
    m_closing = true;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
    if (m_socket->state() != QAbstractSocket::UnconnectedState &&
        m_socket->state() != QAbstractSocket::ClosingState)
        m_socket->abort();
}

int TcpTransport::State() const
{
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return StateOpen;
    default:
        return StateClosed;
    }
}

bool TcpTransport::Send(const QByteArray& bytes)
{
    const int state = State();
    if (state != StateConnected && state != StateOpen)
        return false;
    // Connected with nothing queued before them: handed straight to the system, so that
    // whatever the caller does next happens while the bytes travel (the socket's own
    // queue would first wake the event loop to watch for room, then flush). What the
    // system does not take at once, and any error, goes the socket's own way below.
    qint64 sent = 0;
    if (state == StateConnected && m_socket->bytesToWrite() == 0 && m_socket->socketDescriptor() >= 0) {
        ssize_t n = -1;
        do {
            n = ::send(int(m_socket->socketDescriptor()), bytes.constData(), std::size_t(bytes.size()),
                       MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n == bytes.size())
            return true;
        sent = n > 0 ? n : 0;
    }
    const qint64 rest = bytes.size() - sent;
    if (m_socket->write(bytes.constData() + sent, rest) != rest)
        return false;
    // Handed to the system now rather than at the next turn of the event loop.
    if (state == StateConnected)
        m_socket->flush();
    return true;
}

QByteArray TcpTransport::ReadAll() { return m_socket->readAll(); }
qint64 TcpTransport::BytesAvailable() const { return m_socket->bytesAvailable(); }

bool TcpTransport::InputWaiting() const
{
    if (m_socket->bytesAvailable() > 0)
        return true;
    const qintptr descriptor = m_socket->socketDescriptor();
    int waiting = 0;
    return descriptor >= 0 && ::ioctl(int(descriptor), FIONREAD, &waiting) == 0 && waiting > 0;
}

}  // namespace tlm

#include "platform/TcpTransport.h"

#include <QTcpSocket>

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
    if (m_socket->write(bytes) != bytes.size())
        return false;
    // Handed to the system now rather than at the next turn of the event loop, so that
    // whatever the caller does next happens while the bytes travel.
    if (state == StateConnected)
        m_socket->flush();
    return true;
}

QByteArray TcpTransport::ReadAll() { return m_socket->readAll(); }
qint64 TcpTransport::BytesAvailable() const { return m_socket->bytesAvailable(); }

}  // namespace tlm

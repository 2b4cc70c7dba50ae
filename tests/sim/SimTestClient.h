#pragma once
// A bare client for the simulator's tests: the tool's messages built byte by byte here (not
// with the tool's link code), sent over a plain socket, answers read with bounded waits.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTcpSocket>

#include <cstdint>

namespace tlm::test {

// An 80-byte message as the tool sends it: header, data, 0xFF up to the end.
inline QByteArray MessageBytes(std::uint8_t id, std::uint8_t sub, std::uint8_t mode, int seq, std::uint8_t status,
                               const QByteArray& data = {})
{
    QByteArray msg(80, char(0xFF));
    msg[0] = 1;
    msg[1] = char(id);
    msg[2] = char(sub);
    msg[3] = char(mode);
    msg[4] = char(seq >> 8);
    msg[5] = char(seq & 0xFF);
    msg[6] = char(data.size());
    msg[7] = char(status);
    msg.replace(8, data.size(), data);
    return msg;
}

// A request in the old generation (seq 1, status 0xEF) or the new (seq 0, status 0xFF).
inline QByteArray RequestBytes(std::uint8_t id, std::uint8_t sub = 0xFF, bool newGeneration = false)
{
    return MessageBytes(id, sub, 0xF0, newGeneration ? 0 : 1, newGeneration ? 0xFF : 0xEF);
}

// The tool's block acknowledgement.
inline QByteArray AckBytes(std::uint8_t id, bool newGeneration = false)
{
    return MessageBytes(id, 0xFF, 0xF0, newGeneration ? 0 : 1, newGeneration ? 0x01 : 0xE1);
}

inline std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

class SimTestClient {
public:
    static constexpr int kWaitMs = 5000;

    bool Connect(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_socket.waitForConnected(kWaitMs);
    }
    void Close()
    {
        m_socket.abort();
        m_buffer.clear();
    }
    bool Send(const QByteArray& bytes)
    {
        if (m_socket.write(bytes) != bytes.size())
            return false;
        return m_socket.waitForBytesWritten(kWaitMs);
    }
    // The next count bytes, or what came before the wait ended.
    QByteArray Read(int count, int waitMs = kWaitMs)
    {
        QDeadlineTimer deadline(waitMs);
        while (m_buffer.size() < count && !deadline.hasExpired()) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                if (m_socket.state() != QAbstractSocket::ConnectedState)
                    break;
            m_buffer.append(m_socket.readAll());
        }
        const QByteArray out = m_buffer.left(count);
        m_buffer.remove(0, out.size());
        return out;
    }
    QByteArray ReadMessage(int waitMs = kWaitMs) { return Read(80, waitMs); }
    // True when the simulator closed the connection within the wait.
    bool WaitClosed(int waitMs = kWaitMs)
    {
        QDeadlineTimer deadline(waitMs);
        while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            if (m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                m_buffer.append(m_socket.readAll());
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }
    QTcpSocket& Socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

}  // namespace tlm::test

#pragma once
// A bare client for the simulator's tests: the tool's messages built byte by byte here (not
// with the tool's link code), sent over a plain socket, answers read with bounded waits.

#include "platform/Database.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTcpSocket>

#include <QFile>

#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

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

// Fills table 724 of a customer file (message 118, records of 10 bytes: the port as a word
// and two 4-byte number texts) with ports 1..count numbered 201, 202, ...
inline bool FillNumberingPlan(const QString& path, int count)
{
    Database db;
    if (!db.Open(path) || !db.BeginTransaction())
        return false;
    for (int port = 1; port <= count; ++port) {
        const QString number = QString::number(200 + port);
        if (!db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {port, 1, number, number}))
            return false;
    }
    return db.Commit();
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

// The tool's end of a serial line, driven byte by byte: the bid, frames out and in.
class SerialTestPort {
public:
    static constexpr char kStx = 0x02, kEtx = 0x03, kEnq = 0x05, kAck = 0x06, kNak = 0x15;
    static constexpr int kWaitMs = 5000;

    ~SerialTestPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Open(const QString& device)
    {
        m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        termios tio = {};
        ::tcgetattr(m_fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_fd, TCSANOW, &tio);
        return true;
    }
    bool Write(const QByteArray& bytes)
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // The next byte, or -1 when none came within the wait.
    int ReadByte(int waitMs = kWaitMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return -1;
        unsigned char c = 0;
        return ::read(m_fd, &c, 1) == 1 ? c : -1;
    }
    // Bytes up to and including the first byte equal to `until`, at most `max`.
    QByteArray ReadUntil(char until, int max = 1024, int waitMs = kWaitMs)
    {
        QByteArray out;
        while (out.size() < max) {
            const int b = ReadByte(waitMs);
            if (b < 0)
                break;
            out.append(char(b));
            if (char(b) == until)
                break;
        }
        return out;
    }
    // A frame as the tool builds it: STX, length, payload, XOR of length and payload, ETX.
    static QByteArray Frame(const QByteArray& payload)
    {
        QByteArray frame;
        frame.append(kStx);
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xFF));
        frame.append(payload);
        char sum = 0;
        for (int i = 1; i < frame.size(); ++i)
            sum = char(sum ^ frame[i]);
        frame.append(sum);
        frame.append(kEtx);
        return frame;
    }
    // Bid, then the frame; true when both were answered ACK.
    bool SendFrame(const QByteArray& payload)
    {
        if (!Write(QByteArray(1, kEnq)) || ReadByte() != kAck)
            return false;
        return Write(Frame(payload)) && ReadByte() == kAck;
    }
    // Waits for the system's bid, answers it, and reads one whole frame (unanswered).
    QByteArray ReadFrameAfterBid()
    {
        if (ReadByte() != kEnq)
            return {};
        Write(QByteArray(1, kAck));
        QByteArray frame;
        int b = -1;
        while ((b = ReadByte()) >= 0 && char(b) != kStx) {
        }
        if (b < 0)
            return {};
        frame.append(kStx);
        for (int i = 0; i < 2; ++i) {
            if ((b = ReadByte()) < 0)
                return {};
            frame.append(char(b));
        }
        const int length = (std::uint8_t(frame[1]) << 8) | std::uint8_t(frame[2]);
        while (frame.size() < length + 5 && (b = ReadByte()) >= 0)
            frame.append(char(b));
        return frame;
    }
    // A frame from the system, answered ACK; its payload (empty on a bad frame or none).
    QByteArray ReceiveFrame()
    {
        const QByteArray frame = ReadFrameAfterBid();
        if (frame.size() < 5 || frame != Frame(frame.mid(3, frame.size() - 5))) {
            Write(QByteArray(1, kNak));
            return {};
        }
        Write(QByteArray(1, kAck));
        return frame.mid(3, frame.size() - 5);
    }

private:
    int m_fd = -1;
};

}  // namespace tlm::test

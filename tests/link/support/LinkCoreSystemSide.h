#pragma once
// The system's end of the link for the link-core tests: a socat pty pair with a scripted
// serial system on one end, and a scripted TCP system on a loopback port. Both answer in
// the test's own thread, inside the event loops that the link's waits run.

#include "link/LinkMessage.h"
#include "link/SerialFrame.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <functional>

namespace tlm::test {

// Two connected pseudo-terminals made by socat; stopped when destroyed.
class LinkCorePtyPair {
public:
    LinkCorePtyPair()
    {
        m_socat.setProcessChannelMode(QProcess::SeparateChannels);
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0"),
                                                QStringLiteral("pty,raw,echo=0")});
        QByteArray err;
        const QRegularExpression pty(QStringLiteral("PTY is (\\S+)"));
        for (int i = 0; i < 50 && m_paths.size() < 2; ++i) {
            if (!m_socat.waitForReadyRead(200) && m_socat.state() != QProcess::Running)
                break;
            err += m_socat.readAllStandardError();
            m_paths.clear();
            for (auto it = pty.globalMatch(QString::fromLatin1(err)); it.hasNext();)
                m_paths << it.next().captured(1);
        }
    }
    ~LinkCorePtyPair()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(2000)) {
                m_socat.kill();
                m_socat.waitForFinished(2000);
            }
        }
    }
    bool Ok() const { return m_paths.size() == 2; }
    QString Tool() const { return m_paths.value(0); }
    QString System() const { return m_paths.value(1); }

private:
    QProcess m_socat;
    QStringList m_paths;
};

// The serial system: answers the tool's bids with ACK, takes its frames (ACK, or NAK when
// told), hands each good payload to the responder and sends the frames the responder
// returns, each behind its own bid. A frame given with a "first try" is sent once in that
// form (e.g. corrupted) and again as itself when the tool refuses it.
class LinkCoreSerialSystem : public QObject {
public:
    struct Out {
        QByteArray frame;
        QByteArray firstTry;  // sent instead of frame on the first attempt, when not empty
        bool holdAfter = false;  // after this frame, wait for a frame from the tool
    };
    using Responder = std::function<QList<Out>(const QByteArray& payload)>;

    explicit LinkCoreSerialSystem(const QString& device)
    {
        m_port.setPortName(device);
        m_ok = m_port.open(QIODevice::ReadWrite);
        m_port.setBaudRate(19200);
        QObject::connect(&m_port, &QSerialPort::readyRead, this, [this] { OnBytes(); });
    }
    bool Ok() const { return m_ok; }

    Responder responder = [](const QByteArray&) { return QList<Out>{}; };
    bool answerBids = true;   // ACK the tool's ENQ
    int nakFrames = 0;        // refuse this many of the tool's next frames

    QList<QByteArray> received;   // payloads of the good frames the tool sent
    QByteArray answers;           // ACK / NAK bytes the tool gave to our frames
    int bidsSeen = 0;
    QByteArray allBytes;          // every byte the tool sent

    // Bytes written as they are, outside the handshake.
    void WriteRaw(const QByteArray& bytes) { Write(bytes); }

    static Out Frame(const QByteArray& payload) { return {BuildSerialFrame(payload), {}}; }

private:
    enum class State { Idle, WaitBidAnswer, WaitFrameAnswer };

    void Write(const QByteArray& bytes) { m_port.write(bytes); }

    void SendNext()
    {
        if (m_state != State::Idle || m_out.empty() || m_hold)
            return;
        m_state = State::WaitBidAnswer;
        Write(QByteArray(1, char(ENQ)));
    }

    void OnBytes()
    {
        const QByteArray bytes = m_port.readAll();
        allBytes += bytes;
        for (char c : bytes)
            OnByte(static_cast<std::uint8_t>(c));
    }

    void OnByte(std::uint8_t b)
    {
        if (m_state == State::WaitBidAnswer) {
            if (b == ACK) {
                Out& out = m_out.front();
                const bool first = !out.firstTry.isEmpty();
                Write(first ? out.firstTry : out.frame);
                out.firstTry.clear();
                m_state = State::WaitFrameAnswer;
            } else if (b == NAK) {
                m_state = State::Idle;
                SendNext();
            }
            return;
        }
        if (m_state == State::WaitFrameAnswer) {
            if (b == ACK || b == NAK) {
                answers.append(char(b));
                if (b == ACK) {
                    m_hold = m_out.front().holdAfter;
                    m_out.pop_front();
                }
                m_state = State::Idle;
                SendNext();
            }
            return;
        }
        if (!m_reader.InFrame() && b == ENQ) {
            ++bidsSeen;
            if (answerBids)
                Write(QByteArray(1, char(ACK)));
            return;
        }
        switch (m_reader.Feed(b)) {
        case SerialFrameReader::Result::NeedMore:
            return;
        case SerialFrameReader::Result::Frame:
            if (nakFrames > 0) {
                --nakFrames;
                Write(QByteArray(1, char(NAK)));
                return;
            }
            Write(QByteArray(1, char(ACK)));
            m_hold = false;
            received << m_reader.Payload();
            for (const Out& out : responder(m_reader.Payload()))
                m_out.push_back(out);
            SendNext();
            return;
        default:
            Write(QByteArray(1, char(NAK)));
        }
    }

    QSerialPort m_port;
    bool m_ok = false;
    SerialFrameReader m_reader;
    std::deque<Out> m_out;
    State m_state = State::Idle;
    bool m_hold = false;
};

// The TCP system: listens on a free loopback port; every whole 80-byte message from the
// tool goes to the responder, whose chunks are written as they are (one write each).
// A responder may close the connection instead (cut = true).
class LinkCoreTcpSystem : public QObject {
public:
    struct Answer {
        QList<QByteArray> chunks;
        bool cut = false;
    };
    using Responder = std::function<Answer(const QByteArray& message)>;

    LinkCoreTcpSystem()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                m_socket = s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { OnBytes(s); });
            }
        });
    }
    int Port() const { return m_server.serverPort(); }
    bool Connected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    Responder responder = [](const QByteArray&) { return Answer{}; };
    QList<QByteArray> received;

private:
    void OnBytes(QTcpSocket* s)
    {
        m_pending += s->readAll();
        while (m_pending.size() >= MSG_SIZE) {
            const QByteArray msg = m_pending.left(MSG_SIZE);
            m_pending.remove(0, MSG_SIZE);
            received << msg;
            const Answer answer = responder(msg);
            for (const QByteArray& chunk : answer.chunks) {
                s->write(chunk);
                s->flush();
            }
            if (answer.cut) {
                s->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_pending;
};

// A reply block: message msgId, seq, status, and data bytes (data_len = data.size()).
inline QByteArray LinkCoreBlock(std::uint8_t msgId, std::uint16_t seq, std::uint8_t status,
                                const QByteArray& data = {})
{
    QByteArray msg;
    BuildRequestMsg(msg, msgId, seq, static_cast<std::uint8_t>(data.size()), status);
    msg.replace(MsgByte::data, data.size(), data);
    return msg.left(MSG_SIZE);
}

}  // namespace tlm::test

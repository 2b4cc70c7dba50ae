#pragma once
// A relay on loopback between the tool and the simulator that garbles what the tool sends:
// the bytes from position `from` of each connection, `length` of them, are XORed with a
// pattern of non-zero bytes, except those at the message offsets `kept` (a byte's position
// modulo 80: 1 keeps every message's id). What the simulator sends goes back untouched. It runs in the
// test's thread, on the event loop the tool's waits turn.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <utility>

namespace tlm::test {

class GarblingRelay : public QObject {
public:
    GarblingRelay(quint16 systemPort, qint64 from, qint64 length, std::uint8_t seed, QSet<int> kept = {})
        : m_systemPort(systemPort), m_from(from), m_length(length), m_seed(seed), m_kept(std::move(kept))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
    }

    quint16 Port() const { return m_server.serverPort(); }
    bool Listening() const { return m_server.isListening(); }
    // Bytes of the tool's last connection, and how many of them were garbled.
    qint64 Sent() const { return m_sent; }
    qint64 Garbled() const { return m_garbled; }

private:
    void Accept()
    {
        while (QTcpSocket* tool = m_server.nextPendingConnection()) {
            tool->setParent(this);
            auto* system = new QTcpSocket(this);
            m_sent = 0;
            m_garbled = 0;
            m_pending.clear();
            QPointer<QTcpSocket> toolSide(tool);
            QPointer<QTcpSocket> systemSide(system);
            QObject::connect(system, &QTcpSocket::connected, this, [this, systemSide] {
                if (systemSide && !m_pending.isEmpty())
                    systemSide->write(m_pending);
                m_pending.clear();
            });
            QObject::connect(tool, &QTcpSocket::readyRead, this, [this, toolSide, systemSide] {
                if (!toolSide)
                    return;
                QByteArray bytes = toolSide->readAll();
                Garble(bytes);
                if (systemSide && systemSide->state() == QAbstractSocket::ConnectedState)
                    systemSide->write(bytes);
                else
                    m_pending += bytes;
            });
            QObject::connect(system, &QTcpSocket::readyRead, this, [toolSide, systemSide] {
                if (toolSide && systemSide)
                    toolSide->write(systemSide->readAll());
            });
            QObject::connect(tool, &QTcpSocket::disconnected, this, [systemSide] {
                if (systemSide)
                    systemSide->disconnectFromHost();
            });
            QObject::connect(system, &QTcpSocket::disconnected, this, [toolSide] {
                if (toolSide)
                    toolSide->disconnectFromHost();
            });
            system->connectToHost(QHostAddress::LocalHost, m_systemPort);
        }
    }

    void Garble(QByteArray& bytes)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const qint64 at = m_sent + i;
            if (at < m_from || at >= m_from + m_length || m_kept.contains(int(at % kMessageSize)))
                continue;
            // A byte of the pattern: never 0, so every byte of the range changes.
            const auto mask = std::uint8_t(((at - m_from) * 73 + m_seed) % 255 + 1);
            bytes[i] = char(std::uint8_t(bytes[i]) ^ mask);
            ++m_garbled;
        }
        m_sent += bytes.size();
    }

    static constexpr qint64 kMessageSize = 80;

    QTcpServer m_server;
    quint16 m_systemPort;
    qint64 m_from;
    qint64 m_length;
    std::uint8_t m_seed;
    QSet<int> m_kept;
    qint64 m_sent = 0;
    qint64 m_garbled = 0;
    QByteArray m_pending;
};

}  // namespace tlm::test

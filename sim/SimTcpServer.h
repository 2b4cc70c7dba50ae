#pragma once
// The system's LAN side: the main link port and the take-over port. Every connection
// carries 80-byte messages as they are, one SimSession per connection. A tool that
// connects to the main port while another is linked (or while a simulated other user is)
// gets the other-user notice at once.

#include "sim/SimSession.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace tlm::sim {

class SimSystem;

class SimTcpServer : public QObject {
    Q_OBJECT
public:
    explicit SimTcpServer(SimSystem& system, QObject* parent = nullptr);
    ~SimTcpServer() override;

    // Port 0 picks a free port. False with a reason when a port can't be bound.
    bool Listen(const QHostAddress& address, quint16 port, quint16 takeoverPort, QString* error);
    quint16 Port() const;
    quint16 TakeoverPort() const;

private:
    class Connection;
    void Accept(QTcpServer* server, bool takeover);

    SimSystem& m_system;
    QTcpServer* m_main = nullptr;
    QTcpServer* m_takeover = nullptr;
};

}  // namespace tlm::sim

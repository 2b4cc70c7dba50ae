#pragma once
// TcpTransport: one TCP connection (QTcpSocket) with the states and events a link reads:
// 0 closed, 1 open (connecting), 7 connected; Connected, DataArrival and Closed.

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace tlm {

class TcpTransport : public QObject {
    Q_OBJECT
public:
    static constexpr int StateClosed = 0;
    static constexpr int StateOpen = 1;
    static constexpr int StateConnected = 7;

    explicit TcpTransport(QObject* parent = nullptr);
    ~TcpTransport() override;

    // Starts connecting (an earlier connection is dropped first); the outcome comes as
    // Connected or Failed.
    void Connect(const QString& host, int port);
    // Closes the connection; bytes already handed over are still sent.
    void Close();
    int State() const;
    QString RemoteHost() const { return m_host; }
    int RemotePort() const { return m_port; }

    // Sends the bytes as they are, at once when connected (no delay for small segments);
    // false when not connected or open.
    bool Send(const QByteArray& bytes);
    // Every byte received and not yet read.
    QByteArray ReadAll();
    qint64 BytesAvailable() const;
    // Whether bytes wait to be read: read already (BytesAvailable) or still with the
    // system, whose DataArrival is yet to come. Asks the system without waiting.
    bool InputWaiting() const;

signals:
    void Connected();
    void DataArrival(qint64 bytesTotal);
    // The connection ended (by the peer or after an error); not emitted for Close().
    void Closed();
    // A connect failed or the connection broke, with the system's description.
    void Failed(const QString& description);

private:
    QTcpSocket* m_socket;
    QString m_host;
    int m_port = 0;
    bool m_closing = false;
};

}  // namespace tlm

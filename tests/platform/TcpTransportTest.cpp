#include "platform/TcpTransport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

using namespace tlm;

namespace {

// Runs the event loop until done() holds or 10 s have gone; whether it held.
bool RunUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class TcpTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
        m_transport.Connect(QStringLiteral("127.0.0.1"), m_server.serverPort());
        ASSERT_TRUE(RunUntil([&] { return m_server.hasPendingConnections() && m_transport.State() == TcpTransport::StateConnected; }));
        m_peer.reset(m_server.nextPendingConnection());
        ASSERT_NE(m_peer, nullptr);
        // A small window on the peer's side, so that the system's buffers fill early.
        m_peer->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
    }

    QTcpServer m_server;
    TcpTransport m_transport;
    std::unique_ptr<QTcpSocket> m_peer;
};

// Sends go straight to the system while nothing waits before them, and through the socket's
// own queue once the system takes no more: the peer gets every byte in the order sent.
TEST_F(TcpTransportTest, BytesQueuedBehindAFullSystemBufferArriveWholeAndInOrder)
{
    // Far more than the system's buffers hold, so that later sends find earlier bytes
    // still queued; the peer takes some now and then, so that the system has room again
    // while bytes are still queued.
    constexpr int kSends = 200;
    constexpr int kBytes = 64 * 1024;
    QByteArray expected;
    QByteArray received;
    for (int i = 0; i < kSends; ++i) {
        if (i % 10 == 9 && m_peer->waitForReadyRead(100))
            received += m_peer->read(4 * kBytes);
        QByteArray bytes(kBytes, '\0');
        for (int at = 0; at < kBytes; at += 4) {
            const quint32 word = quint32(i) * kBytes + quint32(at);
            bytes[at] = char(word >> 24);
            bytes[at + 1] = char(word >> 16);
            bytes[at + 2] = char(word >> 8);
            bytes[at + 3] = char(word);
        }
        ASSERT_TRUE(m_transport.Send(bytes)) << "send " << i;
        expected += bytes;
    }

    ASSERT_TRUE(RunUntil([&] {
        received += m_peer->readAll();
        return received.size() >= expected.size();
    })) << received.size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);

    // A small message after the queue has drained goes out at once.
    ASSERT_TRUE(m_transport.Send(QByteArray("end")));
    QByteArray tail;
    ASSERT_TRUE(RunUntil([&] {
        tail += m_peer->readAll();
        return tail.size() >= 3;
    }));
    EXPECT_EQ(tail, QByteArray("end"));
}

// Bytes the peer sent are seen waiting before their arrival is handled, and no longer once
// they are read.
TEST_F(TcpTransportTest, InputWaitingSeesBytesBeforeTheirArrivalIsHandled)
{
    EXPECT_FALSE(m_transport.InputWaiting());
    int arrivals = 0;
    QObject::connect(&m_transport, &TcpTransport::DataArrival, [&](qint64) { ++arrivals; });

    ASSERT_EQ(m_peer->write("reply"), 5);
    ASSERT_TRUE(m_peer->waitForBytesWritten(5000));
    // Without the event loop: the bytes are with the system, not read yet.
    QDeadlineTimer deadline(5000);
    while (!m_transport.InputWaiting() && !deadline.hasExpired()) {
    }
    EXPECT_TRUE(m_transport.InputWaiting());
    EXPECT_EQ(arrivals, 0);

    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }));
    EXPECT_TRUE(m_transport.InputWaiting());  // read by the socket, not taken yet
    EXPECT_EQ(m_transport.ReadAll(), QByteArray("reply"));
    EXPECT_FALSE(m_transport.InputWaiting());
}

// Closed: nothing to send to and nothing waiting.
TEST(TcpTransportClosedTest, SendFailsAndNothingWaits)
{
    TcpTransport transport;
    EXPECT_FALSE(transport.Send(QByteArray("x")));
    EXPECT_FALSE(transport.InputWaiting());
}

}  // namespace

// mduComm: the serial primitives of the main link: the bid, a frame out with its answer,
// the system's bid and a frame in. Every wait is guarded by the byte wait (tmrSioLink): 5 s
// (scaled) of silence ends it; each byte that arrives stops the timer and a byte that
// doesn't end the wait starts it again.

#include "core/mduDefine.h"
#include "link/Link.h"
#include "platform/SerialTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tlm {

namespace {
constexpr int SEND_TRIES = 10;
constexpr int ENQ_TRIES = 10;

QTimer& SioLinkTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [t] {
            t->stop();
            gByteTimeout = true;
        });
        return t;
    }();
    return *timer;
}

SerialLineStandIn* gStandIn = nullptr;

// The line the primitives work on: the stand-in when one is set, else the main link's port.
class LineIo {
public:
    bool IsOpen() { return gStandIn || Port().IsOpen(); }
    bool ReadByte(std::uint8_t* byte) { return gStandIn ? gStandIn->ReadByte(byte) : Port().ReadByte(byte); }
    void Write(const QByteArray& bytes)
    {
        if (gStandIn)
            gStandIn->Write(bytes);
        else
            Port().Write(bytes);
    }
    void FlushOutput()
    {
        if (!gStandIn)
            Port().FlushOutput();
    }
    void DiscardInput()
    {
        if (!gStandIn)
            Port().DiscardInput();
    }
    qint64 BytesToWrite() { return gStandIn ? 0 : Port().BytesToWrite(); }

private:
    static SerialTransport& Port() { return LinkPort::Instance().Serial(); }
};

LineIo Line() { return {}; }

// One byte wait: Start arms the timer, Next returns the next byte (false at the time-out),
// Restart arms the timer again after a byte that didn't end the wait. The timer is
// stopped when the wait ends either way.
class ByteWait {
public:
    ByteWait() : m_interval(ScaledMs(SERIAL_BYTE_TIMEOUT_MS)) { Restart(); }
    ~ByteWait() { SioLinkTimer().stop(); }
    ByteWait(const ByteWait&) = delete;
    ByteWait& operator=(const ByteWait&) = delete;

    void Restart()
    {
        gByteTimeout = false;
        SioLinkTimer().start(m_interval);
    }

    bool Next(std::uint8_t* byte)
    {
        for (;;) {
            if (Line().ReadByte(byte)) {
                SioLinkTimer().stop();
                return true;
            }
            if (gStandIn)
                gByteTimeout = true;  // a stand-in with nothing to give stays silent
            if (gByteTimeout)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    int m_interval;
};

void LogBytes(std::uint8_t direction, const QByteArray& bytes)
{
    if (gCommLogOn)
        WriteCommLog(direction, bytes);
}

void LogByte(std::uint8_t direction, std::uint8_t byte)
{
    LogBytes(direction, QByteArray(1, static_cast<char>(byte)));
}

void Answer(std::uint8_t byte)
{
    Line().FlushOutput();
    Line().Write(QByteArray(1, static_cast<char>(byte)));
    LogByte(0, byte);
}
}  // namespace

void SetSerialLineStandIn(SerialLineStandIn* line) { gStandIn = line; }

bool SerialLineOpen() { return Line().IsOpen(); }

bool SendSerialFrame(const QByteArray& payload)
{
    const QByteArray frame = BuildSerialFrame(payload);
    for (int attempt = 0; attempt < SEND_TRIES; ++attempt) {
        Line().DiscardInput();
        if (!SendEnquiry())
            break;
        if (SendFrameWaitAck(frame))
            return true;
    }
    return IsLinkOffMessage(payload);
}

bool SendEnquiry()
{
    if (!Line().IsOpen())
        return false;
    for (int bid = 0; bid < ENQ_TRIES; ++bid) {
        ByteWait wait;
        Line().FlushOutput();
        Line().Write(QByteArray(1, static_cast<char>(ENQ)));
        LogByte(0, ENQ);
        std::uint8_t byte = 0;
        while (wait.Next(&byte)) {
            LogByte(1, byte);
            if (byte == ACK)
                return true;
            if (byte == NAK)
                break;
            wait.Restart();
        }
        YieldEvents();
    }
    return false;
}

bool SendFrameWaitAck(const QByteArray& frame)
{
    LineIo line = Line();
    line.FlushOutput();
    line.Write(frame);
    ByteWait wait;
    while (line.IsOpen() && line.BytesToWrite() > 0 && !gByteTimeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LogBytes(0, frame);
    wait.Restart();
    std::uint8_t byte = 0;
    while (wait.Next(&byte)) {
        LogByte(1, byte);
        if (byte == ACK)
            return true;
        if (byte == NAK)
            return false;
        wait.Restart();
    }
    return false;
}

bool WaitForEnquiry()
{
    ByteWait wait;
    std::uint8_t byte = 0;
    while (wait.Next(&byte)) {
        LogByte(1, byte);
        if (byte == ENQ) {
            Answer(ACK);
            return true;
        }
        wait.Restart();
    }
    return false;
}

bool ReceiveSerialFrame(QByteArray& payload)
{
    SerialFrameReader reader;
    ByteWait wait;
    std::uint8_t byte = 0;
    while (wait.Next(&byte)) {
        switch (reader.Feed(byte)) {
        case SerialFrameReader::Result::NeedMore:
            wait.Restart();
            continue;
        case SerialFrameReader::Result::Frame:
            LogBytes(1, reader.Frame());
            payload = reader.Payload();
            Answer(ACK);
            return true;
        case SerialFrameReader::Result::BadChecksum:
            LogBytes(1, reader.Frame());
            Answer(NAK);
            return false;
        case SerialFrameReader::Result::BadEnd:
        case SerialFrameReader::Result::TooLong:
            Answer(NAK);
            return false;
        }
    }
    Answer(NAK);
    return false;
}

}  // namespace tlm

#include "sim/SimSerialLine.h"

#include "sim/SimProgramFiles.h"
#include "sim/SimSystem.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <fcntl.h>
#include <sys/prctl.h>
#include <thread>
#include <termios.h>
#include <unistd.h>

namespace tlm::sim {

namespace {

constexpr int kBidWaitMs = 3000;       // for the tool's ACK to a bid
constexpr int kAckWaitMs = 3000;       // for the tool's ACK or NAK to a frame
constexpr int kFrameSilenceMs = 1000;  // silence that ends a frame being received
constexpr int kBidTries = 10;
constexpr int kSendTries = 10;
constexpr int kDialDelayMs = 200;      // from the dial command to CONNECT
constexpr int kGuardMs = 500;          // silence around the "+++" escape
constexpr int kMaxCommandLine = 256;

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(12).toHex(' '));
}

// 8 data bits, no parity, no echo, no line editing.
void MakeRaw(int fd)
{
    termios tio = {};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

}  // namespace

void LinePacer::SetRate(int baud)
{
    using namespace std::chrono;
    m_byte = baud > 0 ? nanoseconds((10LL * 1000000000LL + baud - 1) / baud) : nanoseconds(0);
    m_freeAt = Clock::now();
    // Wake-ups as close to each byte's time as the system allows (the default slack of
    // 50 us is a tenth of a byte at 19200 baud).
    if (baud > 0)
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

void LinePacer::Begin(Clock::time_point ready)
{
    const Clock::time_point earliest = Clock::now() - m_byte;
    m_freeAt = std::max({m_freeAt, ready, earliest});
}

void LinePacer::Byte(bool last)
{
    if (!On())
        return;
    m_freeAt += m_byte;
    if (!last) {
        std::this_thread::sleep_until(m_freeAt);
        return;
    }
    // A wake-up comes some tens of microseconds late: the last stretch is waited out here.
    constexpr std::chrono::microseconds kWakeUpLateness{100};
    std::this_thread::sleep_until(m_freeAt - kWakeUpLateness);
    while (Clock::now() < m_freeAt) {
    }
}

SimSerialLine::SimSerialLine(SimSystem& system, SimProgramFiles* programFiles, QObject* parent)
    : QObject(parent), m_system(system), m_programFiles(programFiles)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SimSerialLine::OnTimeout);
    m_guard.setSingleShot(true);
    connect(&m_guard, &QTimer::timeout, this, [this]() {
        if (m_plus != 3)
            return;
        // The escape: back to command mode, the call stays up.
        m_plus = 0;
        m_dataMode = false;
        ResetProtocol();
        Write("\r\nOK\r\n");
    });
    m_sinceByte.start();
}

SimSerialLine::~SimSerialLine()
{
    FlushDumps();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_toolEnd >= 0)
        ::close(m_toolEnd);
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}

bool SimSerialLine::Open(const QString& device, QString* error)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = QStringLiteral("can't open %1: %2").arg(device, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    MakeRaw(fd);
    return Attach(fd, device, error);
}

bool SimSerialLine::OpenPty(const QString& link, QString* error)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char* toolEnd = fd >= 0 && ::grantpt(fd) == 0 && ::unlockpt(fd) == 0 ? ::ptsname(fd) : nullptr;
    if (toolEnd)
        m_toolEnd = ::open(toolEnd, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_toolEnd < 0) {
        *error = QStringLiteral("can't make a pty pair: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Raw from the start: nothing the tool writes is echoed back to it.
    MakeRaw(m_toolEnd);
    QFile::remove(link);
    if (!QFile::link(QFile::decodeName(toolEnd), link)) {
        *error = QStringLiteral("can't link %1 to %2").arg(link, QFile::decodeName(toolEnd));
        ::close(fd);
        return false;
    }
    m_link = link;
    return Attach(fd, QStringLiteral("a pty pair, the tool's end at %1").arg(link), error);
}

bool SimSerialLine::Attach(int fd, const QString& what, QString* error)
{
    m_fd = fd;
    if (!OpenDumps(error))
        return false;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimSerialLine::OnReadable);
    m_modem = m_system.Config().modem;
    m_txPace.SetRate(m_system.Config().lineRate);
    m_rxPace.SetRate(m_system.Config().lineRate);
    NewSession();
    m_system.Trace(QStringLiteral("serial line on %1%2").arg(what, m_modem ? QStringLiteral(" behind a modem") : QString()));
    return true;
}

bool SimSerialLine::OpenDumps(QString* error)
{
    const QString dir = m_system.Config().lineDumpDir;
    if (dir.isEmpty())
        return true;
    m_toolDump = std::make_unique<QFile>(dir + QStringLiteral("/tool-to-system.raw"));
    m_systemDump = std::make_unique<QFile>(dir + QStringLiteral("/system-to-tool.raw"));
    for (QFile* file : {m_toolDump.get(), m_systemDump.get()}) {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            *error = QStringLiteral("can't open %1").arg(file->fileName());
            return false;
        }
    }
    return true;
}

// The bytes are written out once the event loop is back, after the answer they are part
// of: the files' writes keep off the line's turnarounds.
void SimSerialLine::Dump(QByteArray& pending, const char* bytes, qsizetype size)
{
    if (!m_toolDump || size <= 0)
        return;
    pending.append(bytes, size);
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, [this]() { FlushDumps(); });
    }
}

void SimSerialLine::FlushDumps()
{
    m_flushQueued = false;
    if (!m_toolDump)
        return;
    m_toolDump->write(m_toolPending);
    m_systemDump->write(m_systemPending);
    m_toolPending.clear();
    m_systemPending.clear();
}

void SimSerialLine::NewSession()
{
    m_session = std::make_unique<SimSession>(m_system, *this, false, false, QStringLiteral("serial"));
    if (m_modem) {
        // The system hangs up once the tool has logged off. The tool's side has hung up
        // too, so no NO CARRIER is left waiting on the line for its next dial.
        connect(m_session.get(), &SimSession::LoggedOff, this, [this]() {
            QMetaObject::invokeMethod(this, [this]() { HangUp(false); }, Qt::QueuedConnection);
        });
    }
}

void SimSerialLine::ResetProtocol()
{
    m_timer.stop();
    m_state = State::Idle;
    m_reader.Reset();
    m_out.clear();
    if (m_session)
        m_session->Abandon();
}

void SimSerialLine::OnReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        // The far end is gone for good (a pty pair's other side closed with no relay).
        m_system.Trace(QStringLiteral("serial line closed"));
        m_notifier->setEnabled(false);
        return;
    }
    Dump(m_toolPending, buffer, n);
    m_rxPace.Begin();
    for (ssize_t i = 0; i < n; ++i) {
        const char byte = buffer[i];
        // On a paced line a byte is there only once it has crossed the line.
        m_rxPace.Byte();
        if (m_rxPace.On())
            m_handling = m_rxPace.Through();
        if (m_modem && !m_dataMode)
            OnModemByte(byte);
        else if (m_modem)
            OnDataModeByte(byte);
        else
            OnByte(byte);
        m_sinceByte.restart();
    }
    m_handling.reset();
}

void SimSerialLine::Write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return;
    if (!m_txPace.On()) {
        WriteRaw(bytes.constData(), bytes.size());
        return;
    }
    // A paced line hands each byte over when it has crossed the line. An answer to a byte
    // starts when that byte was through: the simulator's own wake-up and handling are no
    // part of the line (the system stands for one that answers at once).
    m_txPace.Begin(m_handling.value_or(LinePacer::Clock::now()));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        m_txPace.Byte(i == bytes.size() - 1);
        WriteRaw(bytes.constData() + i, 1);
    }
}

void SimSerialLine::WriteRaw(const char* bytes, qsizetype size)
{
    qsizetype done = 0;
    int stalls = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size_t(size - done));
        if (n > 0) {
            Dump(m_systemPending, bytes + done, n);
            done += n;
            stalls = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && ++stalls < 1000) {
            ::usleep(1000);
        } else {
            m_system.Trace(QStringLiteral("serial write failed"));
            return;
        }
    }
}

void SimSerialLine::OnByte(char byte)
{
    if (m_dead)
        return;
    switch (m_state) {
    case State::Idle:
        if (byte == kEnq) {
            Write(QByteArray(1, kAck));
            m_state = State::Receiving;
            m_reader.Reset();
            m_timer.start(kFrameSilenceMs);
        }
        break;
    case State::Receiving: {
        if (!m_reader.InFrame() && byte == kEnq) {
            // The tool bids again: it missed the answer to its bid.
            Write(QByteArray(1, kAck));
            m_timer.start(kFrameSilenceMs);
            break;
        }
        const FrameReader::Result result = m_reader.Feed(byte);
        if (result == FrameReader::Result::Pending) {
            m_timer.start(kFrameSilenceMs);
            break;
        }
        m_timer.stop();
        m_state = State::Idle;
        if (result == FrameReader::Result::Good) {
            Write(QByteArray(1, kAck));
            Deliver(m_reader.Payload());
        } else {
            m_system.Trace(QStringLiteral("serial: a damaged frame, NAK"));
            Write(QByteArray(1, kNak));
        }
        StartNext();
        break;
    }
    case State::Bidding:
        if (byte == kAck) {
            QByteArray frame = MakeFrame(m_out.first().payload);
            if (m_system.TakeCorruptChecksum()) {
                m_system.Trace(QStringLiteral("serial: sending a wrong checksum"));
                frame[frame.size() - 2] = char(frame[frame.size() - 2] ^ 0x5A);
            }
            Write(frame);
            m_state = State::AwaitFrameAck;
            m_timer.start(kAckWaitMs);
        } else if (byte == kNak) {
            m_timer.stop();
            ++m_bids;
            if (m_bids >= kBidTries)
                GiveUp();
            else
                Bid();
        } else if (byte == kEnq) {
            Collide();
        }
        break;
    case State::AwaitFrameAck:
        if (byte == kAck) {
            m_timer.stop();
            m_state = State::Idle;
            const Outgoing sent = m_out.takeFirst();
            if (sent.fromSession && m_session)
                m_session->MessageSent();
            StartNext();
        } else if (byte == kNak) {
            m_timer.stop();
            RetryOrGiveUp();
        } else if (byte == kEnq) {
            Collide();
        }
        break;
    }
}

void SimSerialLine::OnTimeout()
{
    switch (m_state) {
    case State::Idle:
        break;
    case State::Receiving:
        if (m_reader.InFrame())
            Write(QByteArray(1, kNak));
        m_reader.Reset();
        m_state = State::Idle;
        StartNext();
        break;
    case State::Bidding:
        ++m_bids;
        if (m_bids >= kBidTries)
            GiveUp();
        else
            Bid();
        break;
    case State::AwaitFrameAck:
        RetryOrGiveUp();
        break;
    }
}

void SimSerialLine::Deliver(const QByteArray& payload)
{
    if (!payload.isEmpty() && std::uint8_t(payload[0]) == kClassFile) {
        m_system.Trace(QStringLiteral("serial <- program-file message %1").arg(Hex(payload)));
        if (m_programFiles) {
            for (const QByteArray& reply : m_programFiles->HandleSerialPayload(payload))
                m_out.append(Outgoing{reply, false});
        }
        return;
    }
    if (payload.size() != kMsgSize) {
        m_system.Trace(QStringLiteral("serial: a payload of %1 bytes ignored").arg(payload.size()));
        return;
    }
    if (m_session)
        m_session->Receive(payload);
}

bool SimSerialLine::CanSend() const
{
    return !m_dead && m_fd >= 0 && (!m_modem || m_dataMode);
}

bool SimSerialLine::SendMessage(const QByteArray& msg)
{
    if (!CanSend())
        return true;  // into the void: nobody is on the line
    m_out.append(Outgoing{msg, true});
    StartNext();
    return false;
}

void SimSerialLine::SendNotice(const QByteArray& msg)
{
    if (!CanSend())
        return;
    m_out.append(Outgoing{msg, false});
    StartNext();
}

void SimSerialLine::StartNext()
{
    if (m_state != State::Idle || m_out.isEmpty() || !CanSend())
        return;
    m_bids = 0;
    m_attempts = 0;
    Bid();
}

void SimSerialLine::Bid()
{
    m_state = State::Bidding;
    Write(QByteArray(1, kEnq));
    m_timer.start(kBidWaitMs);
}

void SimSerialLine::RetryOrGiveUp()
{
    ++m_attempts;
    if (m_attempts >= kSendTries) {
        GiveUp();
        return;
    }
    m_bids = 0;
    Bid();
}

void SimSerialLine::GiveUp()
{
    m_timer.stop();
    m_state = State::Idle;
    if (!m_out.isEmpty()) {
        const Outgoing lost = m_out.takeFirst();
        m_system.Trace(QStringLiteral("serial: gave up sending %1").arg(Hex(lost.payload)));
        if (lost.fromSession && m_session)
            m_session->MessageFailed();
    }
    StartNext();
}

void SimSerialLine::Collide()
{
    // The tool bids while the system does: the tool goes first, and what the system was
    // answering is dropped (the tool has moved on).
    m_timer.stop();
    if (!m_out.isEmpty() && m_out.first().fromSession) {
        m_out.removeFirst();
        if (m_session)
            m_session->MessageFailed();
    }
    Write(QByteArray(1, kAck));
    m_state = State::Receiving;
    m_reader.Reset();
    m_timer.start(kFrameSilenceMs);
}

void SimSerialLine::CutLine()
{
    ResetProtocol();
    if (m_modem) {
        QMetaObject::invokeMethod(this, [this]() { HangUp(true); }, Qt::QueuedConnection);
        return;
    }
    // A direct line stays dead.
    m_dead = true;
}

// ---- the modem stand-in ----

void SimSerialLine::OnModemByte(char byte)
{
    if (byte == '\r' || byte == '\n') {
        QString line = QString::fromLatin1(m_commandLine).trimmed().toUpper();
        m_commandLine.clear();
        // Bytes before the "AT" (a bid of a tool that thinks the call is up) are no command.
        const int at = line.indexOf(QLatin1String("AT"));
        if (at > 0)
            line = line.mid(at);
        if (!line.isEmpty())
            RunModemCommand(line);
        return;
    }
    if (m_commandLine.size() < kMaxCommandLine)
        m_commandLine.append(byte);
}

void SimSerialLine::OnDataModeByte(char byte)
{
    // "+++" with a guard time of silence before and after it leaves data mode.
    if (byte == '+' && m_plus < 3 && (m_plus > 0 || m_sinceByte.elapsed() >= kGuardMs)) {
        ++m_plus;
        if (m_plus == 3)
            m_guard.start(kGuardMs);
        return;
    }
    if (m_plus > 0) {
        m_guard.stop();
        const int held = m_plus;
        m_plus = 0;
        for (int i = 0; i < held; ++i)
            OnByte('+');
    }
    // A command line typed at a connected modem between frames (a tool that starts over
    // without hanging up) is taken as the modem's: the call ends and the command runs.
    if (m_state == State::Idle && m_out.isEmpty()) {
        if (byte == '\r' || byte == '\n') {
            const QString line = QString::fromLatin1(m_sniffLine).trimmed().toUpper();
            m_sniffLine.clear();
            if (line.startsWith(QLatin1String("AT"))) {
                HangUp(false);
                RunModemCommand(line);
                return;
            }
        } else if (byte >= 0x20 && byte < 0x7F && m_sniffLine.size() < kMaxCommandLine) {
            m_sniffLine.append(byte);
        } else {
            m_sniffLine.clear();
        }
    } else {
        m_sniffLine.clear();
    }
    OnByte(byte);
}

void SimSerialLine::RunModemCommand(const QString& line)
{
    m_system.Trace(QStringLiteral("modem: %1").arg(line));
    if (!line.startsWith(QLatin1String("AT")))
        return;
    const QString command = line.mid(2);
    if (command.startsWith(QLatin1Char('D'))) {
        const int token = ++m_dialToken;
        QTimer::singleShot(kDialDelayMs, this, [this, token]() {
            if (token != m_dialToken || m_dataMode)
                return;
            const QString dialReply = m_system.Config().faults.dialReply;
            if (!dialReply.isEmpty()) {
                Write("\r\n" + dialReply.toLatin1() + "\r\n");
                return;
            }
            Write(QStringLiteral("\r\nCONNECT %1\r\n").arg(m_system.Config().modemRate).toLatin1());
            m_connected = true;
            m_dataMode = true;
            m_dead = false;
            ResetProtocol();
            NewSession();
        });
        return;
    }
    if (command.startsWith(QLatin1Char('H'))) {
        HangUp(false);
        Write("\r\nOK\r\n");
        return;
    }
    if (command.startsWith(QLatin1Char('O')) && m_connected) {
        Write(QStringLiteral("\r\nCONNECT %1\r\n").arg(m_system.Config().modemRate).toLatin1());
        m_dataMode = true;
        return;
    }
    if (command.startsWith(QLatin1Char('Z')))
        HangUp(false);
    Write("\r\nOK\r\n");
}

void SimSerialLine::HangUp(bool noCarrier)
{
    ++m_dialToken;
    const bool wasUp = m_connected;
    ResetProtocol();
    m_connected = false;
    m_dataMode = false;
    m_plus = 0;
    m_guard.stop();
    m_sniffLine.clear();
    m_commandLine.clear();
    NewSession();
    if (wasUp && noCarrier)
        Write("\r\nNO CARRIER\r\n");
}

}  // namespace tlm::sim

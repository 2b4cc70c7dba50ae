#pragma once
// The system's serial side on a device (one end of a pty pair): the ENQ/ACK/NAK bid before
// every frame in both directions, frames checked and answered ACK or NAK, frames sent again
// after a NAK or silence, and program-file payloads (class 0xFA) handed to the program-file
// storage. With the modem stand-in in front, the line first talks AT commands; a dial
// answers CONNECT and the protocol runs until the modem hangs up.

#include "sim/SimSession.h"
#include "sim/SimWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace tlm {
class SimProgramFiles;
}

namespace tlm::sim {

class SimSystem;

// One direction of a serial line at a fixed rate: a byte occupies the line for 10 bit times
// (start bit, 8 data bits, stop bit) and the next one can follow only when it is through.
class LinePacer {
public:
    using Clock = std::chrono::steady_clock;
    // baud 0: no pacing. A byte's time is rounded up to the nanosecond: never faster.
    void SetRate(int baud);
    bool On() const { return m_byte.count() > 0; }
    // Starts a run of bytes that are all at hand: the first follows the last byte sent, or
    // `ready` when the line has been idle since. `ready` is the moment the bytes were there
    // to send; it is taken back no further than one byte time before now, so the first
    // byte never crosses before it was written. (A late wake-up inside a run doesn't slow
    // the line.)
    void Begin(Clock::time_point ready);
    void Begin() { Begin(Clock::now()); }
    // Blocks until one more byte of the run has crossed the line. The last byte of a run is
    // what the other end waits for: it is handed over at its time, not a wake-up later.
    void Byte(bool last = false);
    // When the last byte of the run is through.
    Clock::time_point Through() const { return m_freeAt; }

private:
    std::chrono::nanoseconds m_byte{0};
    Clock::time_point m_freeAt{};
};

class SimSerialLine : public QObject, public SimLinkPort {
    Q_OBJECT
public:
    SimSerialLine(SimSystem& system, SimProgramFiles* programFiles, QObject* parent = nullptr);
    ~SimSerialLine() override;

    // Opens the device raw (8 data bits, no parity, no echo). False with a reason.
    bool Open(const QString& device, QString* error);
    // Makes a pty pair, raw, and links its other end (the tool's) at link. False with a reason.
    bool OpenPty(const QString& link, QString* error);

    bool SendMessage(const QByteArray& msg) override;
    void SendNotice(const QByteArray& msg) override;
    void CutLine() override;

private:
    enum class State { Idle, Receiving, Bidding, AwaitFrameAck };
    struct Outgoing {
        QByteArray payload;
        bool fromSession = false;
    };

    bool Attach(int fd, const QString& what, QString* error);
    bool OpenDumps(QString* error);
    void Dump(QByteArray& pending, const char* bytes, qsizetype size);
    void FlushDumps();
    void OnReadable();
    void OnByte(char byte);
    void OnTimeout();
    void Deliver(const QByteArray& payload);
    void Write(const QByteArray& bytes);
    void WriteRaw(const char* bytes, qsizetype size);
    bool CanSend() const;
    void StartNext();
    void Bid();
    void RetryOrGiveUp();
    void GiveUp();
    void Collide();
    void NewSession();
    void ResetProtocol();

    // The modem stand-in.
    void OnModemByte(char byte);
    void OnDataModeByte(char byte);
    void RunModemCommand(const QString& line);
    void HangUp(bool noCarrier);

    SimSystem& m_system;
    SimProgramFiles* m_programFiles;
    int m_fd = -1;
    int m_toolEnd = -1;  // with OpenPty: the tool's end, held so that the pair outlives its closing
    QString m_link;
    // With --line-dump: the bytes of each way, written out once the line waits.
    std::unique_ptr<QFile> m_toolDump, m_systemDump;
    QByteArray m_toolPending, m_systemPending;
    bool m_flushQueued = false;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_timer;
    State m_state = State::Idle;
    FrameReader m_reader;
    QList<Outgoing> m_out;
    int m_bids = 0;
    int m_attempts = 0;
    std::unique_ptr<SimSession> m_session;
    bool m_dead = false;
    LinePacer m_txPace;  // the system's output
    LinePacer m_rxPace;  // the tool's output, as it reaches the system
    // While a received byte is handled: the moment it was through the line. An answer to
    // it starts from there, not from when the simulator got round to writing it.
    std::optional<LinePacer::Clock::time_point> m_handling;

    bool m_modem = false;
    bool m_dataMode = false;
    bool m_connected = false;
    QByteArray m_commandLine;
    QByteArray m_sniffLine;
    int m_plus = 0;
    QElapsedTimer m_sinceByte;
    QTimer m_guard;
    int m_dialToken = 0;
};

}  // namespace tlm::sim

#pragma once
// The system's serial side on a device (one end of a pty pair): the ENQ/ACK/NAK bid before
// every frame in both directions, frames checked and answered ACK or NAK, frames sent again
// after a NAK or silence, and program-file payloads (class 0xFA) handed to the program-file
// storage. With the modem stand-in in front, the line first talks AT commands; a dial
// answers CONNECT and the protocol runs until the modem hangs up.

#include "sim/SimSession.h"
#include "sim/SimWire.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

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
    // baud 0: no pacing.
    void SetRate(int baud);
    bool On() const { return m_byte.count() > 0; }
    // Starts a run of bytes that are all at hand: the first follows the last byte sent, or
    // now when the line has been idle. (A late wake-up inside a run doesn't slow the line.)
    void Begin();
    // Blocks until one more byte of the run has crossed the line.
    void Byte();

private:
    std::chrono::nanoseconds m_byte{0};
    std::chrono::steady_clock::time_point m_freeAt{};
};

class SimSerialLine : public QObject, public SimLinkPort {
    Q_OBJECT
public:
    SimSerialLine(SimSystem& system, SimProgramFiles* programFiles, QObject* parent = nullptr);
    ~SimSerialLine() override;

    // Opens the device raw (8 data bits, no parity, no echo). False with a reason.
    bool Open(const QString& device, QString* error);

    bool SendMessage(const QByteArray& msg) override;
    void SendNotice(const QByteArray& msg) override;
    void CutLine() override;

private:
    enum class State { Idle, Receiving, Bidding, AwaitFrameAck };
    struct Outgoing {
        QByteArray payload;
        bool fromSession = false;
    };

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

#pragma once
// Modem dialling on the main serial port: DialModem (Services.h) opens the port with RTS
// on, resets the local modem, dials the remote number with AT commands and waits for the
// connection. "CONNECT" (with or without the line speed behind it) or the carrier-detect
// line coming on is a connection; "BUSY", "NO CARRIER", "NO ANSWER", "NO DIALTONE" and
// "ERROR" end the dial at once as a failure; silence ends it when the dial wait runs out.
// On success the port stays open for the link on; on any failure it is closed and the
// user told.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

namespace tlm {

class SerialTransport;

// Waits and pauses of the dial, before scaling by the link's timer setting.
constexpr int MODEM_DIAL_TIMEOUT_MS = 60000;
constexpr int MODEM_COMMAND_PAUSE_MS = 500;
constexpr int MODEM_CONNECTED_PAUSE_MS = 2000;

// The text received from the modem during the current dial, and whether its wait is over.
inline QString gModemReply;
inline bool gModemWaitDone = false;

// Modem commands (each sent followed by CR LF).
inline const QString kModemReset = QStringLiteral("ATZ0");
inline const QString kModemNoDialToneWait = QStringLiteral("ATS6=0");
inline const QString kModemDial = QStringLiteral("ATDT");
inline const QString kModemVerbose = QStringLiteral("ATQ0V1E0");

// The result words a modem answers with.
enum class ModemWord { None, Ok, Connect, Busy, NoCarrier, NoAnswer, NoDialtone, Error };

// The decisive word that comes first in the text received so far (case-sensitive,
// anywhere in the text); None while there is none. "OK" counts only when okDecides.
ModemWord FirstModemWord(const QString& reply, bool okDecides);
// The word as the modem writes it ("NO CARRIER"); "" for None.
QString ModemWordText(ModemWord word);
bool IsModemSuccess(ModemWord word);
// One arrival of the modem's bytes during a dial: appends them to reply, one character per
// byte, and gives the decisive word now first in it ("OK" counting only when okDecides).
ModemWord TakeModemBytes(QString* reply, const QByteArray& bytes, bool okDecides);

// How often the carrier-detect line is read while a modem wait runs (the driver tells no
// change by itself).
constexpr int CARRIER_POLL_MS = 100;

// Watches the carrier-detect line while a modem wait runs: onCarrier runs once when the
// line comes on after it was last read off. A line that is on from the start, goes off, or
// can't be read (a pseudo-terminal has none) ends nothing.
class CarrierWatch : public QObject {
    Q_OBJECT
public:
    // read gives the line's state (nothing: unknown).
    CarrierWatch(std::function<std::optional<bool>()> read, std::function<void()> onCarrier,
                 QObject* parent = nullptr);
    explicit CarrierWatch(SerialTransport& line, std::function<void()> onCarrier, QObject* parent = nullptr);
    ~CarrierWatch() override;

    void Start();
    void Stop();
    // Reads the line once and acts on what it shows (the timer does this every poll);
    // nothing while stopped.
    void Poll();

private:
    std::function<std::optional<bool>()> m_read;
    std::function<void()> m_onCarrier;
    QTimer* m_timer = nullptr;
    std::optional<bool> m_last;
};

}  // namespace tlm

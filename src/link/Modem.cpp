/*
 * Dials a remote modem and holds its caller until the dial is decided, running the event loop
 * meanwhile. DialModem sets up competing ways to end the wait: a result word in the received text,
 * the carrier watch, a line failure and the dial timer. Each sets gLinkState first and
 * gModemWaitDone last, and the loop then reads both; a cancel is picked up by the loop itself.
 * Received bytes gather in gModemReply, so a word split over several arrivals is still found. The
 * signal handlers refer to DialModem's locals, so they are disconnected before it returns.
 */
#include "link/Modem.h"

#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "link/SiteBook.h"
#include "link/frmModemTest.h"
#include "platform/SerialTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <utility>

namespace tlm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct WordText {
    ModemWord word;
    QString text;
};

const std::array<WordText, 7>& Words()
{
    static const std::array<WordText, 7> words = {{
        {ModemWord::Connect, QStringLiteral("CONNECT")},
        {ModemWord::Busy, QStringLiteral("BUSY")},
        {ModemWord::NoCarrier, QStringLiteral("NO CARRIER")},
        {ModemWord::NoAnswer, QStringLiteral("NO ANSWER")},
        {ModemWord::NoDialtone, QStringLiteral("NO DIALTONE")},
        {ModemWord::Error, QStringLiteral("ERROR")},
        {ModemWord::Ok, QStringLiteral("OK")},
    }};
    return words;
}

bool SendCommand(SerialTransport& line, const QString& command)
{
    return line.Write((command + kCrLf).toLatin1());
}

// Every byte waiting on the line.
QByteArray ReadWaiting(SerialTransport& line)
{
    QByteArray bytes;
    std::uint8_t byte = 0;
    while (line.ReadByte(&byte))
        bytes.append(char(byte));
    return bytes;
}

void ShowCancelButton()
{
    // With no message box up, or one lacking the button, nothing changes; hence the call after
    // ShowWaitMessage.
    if (frmDispMsg* box = frmDispMsg::Current(); box && box->cmdCancel) {
        box->cmdCancel->setVisible(true);
        box->cmdCancel->setEnabled(true);
    }
}

}  // namespace

ModemWord FirstModemWord(const QString& reply, bool okDecides)
{
    ModemWord first = ModemWord::None;
    qsizetype at = -1;
    // The earliest position in the text wins, not the order of the table: "BUSY", CR LF, "NO
    // CARRIER" gives Busy (position 0 against 6). An OK that doesn't decide is skipped, so it
    // can't hide a later word.
    for (const WordText& w : Words()) {
        if (w.word == ModemWord::Ok && !okDecides)
            continue;
        const qsizetype pos = reply.indexOf(w.text);
        if (pos >= 0 && (at < 0 || pos < at)) {
            at = pos;
            first = w.word;
        }
    }
    return first;
}

QString ModemWordText(ModemWord word)
{
    for (const WordText& w : Words()) {
        if (w.word == word)
            return w.text;
    }
    return QString();
}

bool IsModemSuccess(ModemWord word)
{
    return word == ModemWord::Connect || word == ModemWord::Ok;
}

ModemWord TakeModemBytes(QString* reply, const QByteArray& bytes, bool okDecides)
{
    // Goes through an unsigned byte, so 0xE9 becomes U+00E9 even where char is signed. The whole
    // text is searched again each time, which finds a "CONNECT" that came as "CONN" and "ECT".
    for (const char byte : bytes)
        reply->append(QChar(static_cast<std::uint8_t>(byte)));
    return FirstModemWord(*reply, okDecides);
}

// ---- CarrierWatch ---------------------------------------------------------------------------

CarrierWatch::CarrierWatch(std::function<std::optional<bool>()> read, std::function<void()> onCarrier,
                           QObject* parent)
    : QObject(parent), m_read(std::move(read)), m_onCarrier(std::move(onCarrier)), m_timer(new QTimer(this))
{
    m_timer->setInterval(CARRIER_POLL_MS);
    connect(m_timer, &QTimer::timeout, this, &CarrierWatch::Poll);
}

// The line is held by reference and must outlive the watch.
CarrierWatch::CarrierWatch(SerialTransport& line, std::function<void()> onCarrier, QObject* parent)
    : CarrierWatch([&line] { return line.CarrierDetect(); }, std::move(onCarrier), parent)
{
}

CarrierWatch::~CarrierWatch() = default;

void CarrierWatch::Start()
{
    // The state at the start is the base: a line that is already on must be read off before it can
    // count as coming on.
    m_last = m_read();
    m_timer->start();
}

void CarrierWatch::Stop()
{
    m_timer->stop();
}

void CarrierWatch::Poll()
{
    if (!m_timer->isActive())
        return;  // stopped, or fired already
    const std::optional<bool> now = m_read();
    if (!now)
        return;  // unknown this time: the last state read stands
    // Needs a known off before the on. Off, unknown, on fires, since the unknown reading left
    // m_last alone; unknown at the start and then on does not.
    const bool cameOn = *now && m_last.has_value() && !*m_last;
    m_last = now;
    if (!cameOn)
        return;
    // Stopped before the handler is called, so no later poll can run it again until the next
    // Start.
    Stop();
    if (m_onCarrier)
        m_onCarrier();
}

// In a test the number comes from the modem dialog; otherwise gRemoteTelNo must belong to a stored
// modem site. The calls that pause or wait let events run, so the dial's state is kept in globals
// that other code can see change.
bool DialModem(bool test)
{
    ShowWaitMessage(GetLangText(6021), GetLangText(6020));

    LinkPort& port = LinkPort::Instance();
    SerialTransport& line = port.Serial();
    port.CloseSerial();
    QString error;
    if (!port.OpenSerial(gComPort, gBaudRate, &error)) {
        HideWaitMessage();
        ShowMessageBox(QMessageBox::Warning, GetLangText(2452) + kCrLf + error,
                       QStringLiteral("Failed Link"));
        return false;
    }
    // The modem's port runs with RTS on (a line without RTS takes the dial all the same).
    line.SetRequestToSend(true);

    // The replies to these two commands are not examined; the pauses keep the commands apart, and
    // what has come in is discarded before the dial.
    SendCommand(line, kModemReset);
    PauseMs(MODEM_COMMAND_PAUSE_MS);
    SendCommand(line, kModemNoDialToneWait);
    PauseMs(MODEM_COMMAND_PAUSE_MS);

    QString number;
    QString waitLine;
    if (test) {
        frmModem* dialog = frmModem::Current();
        number = dialog ? TrimBlanks(dialog->txtRemote->text()) : QString();
        waitLine = number + QStringLiteral(" : ") + QStringLiteral("Testing MODEM Link .....");
    } else {
        number = gRemoteTelNo;
        // An empty number is not looked up and ends like an unknown one. The port is already open
        // by now, so this exit has to close it.
        const std::optional<SiteEntry> site =
            number.isEmpty() ? std::nullopt : FindSiteByPort(gLinkInfoDb, SITE_KIND_MODEM, number);
        if (!site) {
            HideWaitMessage();
            port.CloseSerial();
            ShowMessageBox(QMessageBox::Information, GetLangText(2144), QString());
            return false;
        }
        waitLine = TrimBlanks(site->address) + QStringLiteral(" : ") + TrimBlanks(site->port);
    }

    ShowWaitMessage(waitLine, GetLangText(9207) + QStringLiteral("...."));
    ShowCancelButton();

    // The answers to the set-up commands are over; only what answers the dial counts.
    YieldEvents();
    line.DiscardInput();
    gModemReply.clear();
    // Must be false before the handlers are connected: left true by the previous dial, it would
    // make the byte and carrier handlers return at once.
    gModemWaitDone = false;
    gUserCancel = false;
    gLinkState = LINK_STATE_OK;
    ModemWord result = ModemWord::None;

    QTimer dialWait;
    dialWait.setSingleShot(true);
    QObject::connect(&dialWait, &QTimer::timeout, [] {
        gLinkState = LINK_STATE_FAILED;
        gModemWaitDone = true;
    });
    const auto onBytes = [&line, &result, &dialWait] {
        // Once the wait is over a late word can't overturn the outcome, for example a NO CARRIER
        // after the carrier has already counted as the connection.
        if (gModemWaitDone)
            return;
        const ModemWord word = TakeModemBytes(&gModemReply, ReadWaiting(line), false);
        if (word == ModemWord::None)
            return;
        dialWait.stop();
        result = word;
        gLinkState = word == ModemWord::Connect ? LINK_STATE_OK : LINK_STATE_FAILED;
        gModemWaitDone = true;
    };
    const QMetaObject::Connection arrival = QObject::connect(&line, &SerialTransport::ReadyRead, onBytes);
    const QMetaObject::Connection failure =
        QObject::connect(&line, &SerialTransport::Failed, [&dialWait](const QString&) {
            dialWait.stop();
            gLinkState = LINK_STATE_FAILED;
            gModemWaitDone = true;
        });
    // The carrier coming on is the modems' connection, whatever the text says.
    CarrierWatch carrier(line, [&dialWait] {
        // Whichever comes first, carrier or word, decides. When the carrier does, result stays
        // None, and the success path doesn't read it.
        if (gModemWaitDone)
            return;
        dialWait.stop();
        gLinkState = LINK_STATE_OK;
        gModemWaitDone = true;
    });

    // Sent after the handlers are in place, so a quick answer or a failure during the write is not
    // missed. The wait is 60000 ms at a scale of 100 percent and 30000 ms at 50.
    const bool sent = SendCommand(line, kModemDial + number);
    dialWait.start(ScaledMs(MODEM_DIAL_TIMEOUT_MS));
    carrier.Start();
    if (!sent) {
        dialWait.stop();
        gLinkState = LINK_STATE_FAILED;
        gModemWaitDone = true;
    }

    QString message;
    QString title;
    for (;;) {
        onBytes();  // bytes that came before the signal was connected
        if (gModemWaitDone) {
            dialWait.stop();
            carrier.Stop();
            if (gLinkState == LINK_STATE_OK) {
                // The line lives on after success, while the handlers refer to locals that end
                // with this call.
                QObject::disconnect(arrival);
                QObject::disconnect(failure);
                ShowWaitMessage(waitLine, QStringLiteral("Connected to remote MODEM !!!"));
                PauseMs(MODEM_CONNECTED_PAUSE_MS);
                HideWaitMessage();
                return true;
            }
            message = QStringLiteral("Failed connection to remote MODEM.");
            title = QStringLiteral("Failed Link");
            break;
        }
        // Sleeps until there is an event. The dial timer wakes it even on a silent line, so the
        // loop always comes to an end.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // An answer handled in the same round as the cancel wins over it.
        if (gUserCancel && !gModemWaitDone) {
            dialWait.stop();
            carrier.Stop();
            gLinkState = LINK_STATE_FAILED;
            message = QStringLiteral("Canceled connection to remote MODEM.");
            title = QStringLiteral("Canceled Link");
            break;
        }
    }
    QObject::disconnect(arrival);
    QObject::disconnect(failure);

    HideWaitMessage();
    port.CloseSerial();
    // A timeout, line failure or cancel leaves result at None, so no word is added. Busy gets a
    // box of its own before the general one; NO CARRIER is put on a second line below the failure
    // message.
    if (result == ModemWord::Busy)
        ShowMessageBox(QMessageBox::NoIcon, QStringLiteral("Busy..."), kProgramTitle);
    else if (result != ModemWord::None)
        message += kCrLf + ModemWordText(result);
    ShowMessageBox(QMessageBox::Information, message, title);
    return false;
}

}  // namespace tlm

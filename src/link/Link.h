#pragma once
// Link: what the parts of the program call of the system link. One thread: every wait
// yields to the Qt event loop until the event handler (byte arrival, socket event, timer)
// ends it, and the calls below return only when their exchange is over.
//
// - LinkPort: the transport of the main link (serial line or TCP connection).
// - The serial primitives (bid, frame out, frame in) on the serial transport.
// - The request and reply exchange (RequestMsg in Services.h), its bookkeeping and waits.
// - The communication log.
// The outcome of every exchange is gLinkState (Services.h: LINK_STATE_*).

#include "link/LinkMessage.h"
#include "link/LinkSettings.h"
#include "link/SerialFrame.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <cstdint>
#include <memory>

namespace tlm {

class SerialTransport;
class TcpTransport;

// ---- Link variables ---------------------------------------------------------------------
inline std::uint8_t gAwaitedMsgId = 255;  // id of the reply awaited; 255 = none
inline double gRxDataCount = 0;           // LAN: data bytes of the current reply in gRxBuffer
inline std::int16_t gRxBlockCount = 0;    // LAN: seq of the last accepted data block
inline QByteArray gLanRxRaw;              // LAN: raw bytes since the last whole set of blocks
inline bool gLanPartial = false;          // LAN: gLanRxRaw holds an incomplete block
inline double gLanRxRawCount = 0;         // LAN: number of bytes in gLanRxRaw
inline QByteArray gLanOtherUserNotice;     // LAN: the last other-user notice (its bytes 8-11: the address)
inline bool gWaitDone = false;            // the current LAN wait is over
inline bool gUploadPartSent = false;
inline QByteArray gUploadBlock;           // the upload block being sent (80 bytes)
inline bool gByteTimeout = false;         // the serial byte wait ran out
inline std::uint8_t gLanTickCount = 0;    // ticks of tmrLAN in the other-user wait
// The progress bar of the bulk progress window (prgMmc), set by that window while it is
// shown; exchanges move it while gTransferMode is 1 or 2, else the wait box's prgLoad.
inline QPointer<QProgressBar> gBulkProgressBar;

// Timer intervals before scaling (LinkSettings: ScaledMs).
constexpr int SERIAL_BYTE_TIMEOUT_MS = 5000;   // tmrSioLink
constexpr int REPLY_TIMEOUT_MS = 15000;        // tmrMsgWait
constexpr int OTHER_USER_TICK_MS = 100;        // tmrLAN
constexpr int OTHER_USER_TICKS = 30;
constexpr int CONNECT_DELAY_MS = 500;
constexpr int TAKEOVER_SETTLE_MS = 3000;
constexpr int KEEP_ALIVE_MS = 55000;           // tmrAlive
constexpr int LOCKOUT_TICK_MS = 58000;         // tmrLockOut
constexpr int LAN_RX_SETTLE_MS = 10;

// ---- The transport of the main link -----------------------------------------------------
// TCP states as the link reads them.
constexpr int TCP_STATE_CLOSED = 0;
constexpr int TCP_STATE_OPEN = 1;       // connecting
constexpr int TCP_STATE_CONNECTED = 7;

class LinkPort : public QObject {
    Q_OBJECT
public:
    static LinkPort& Instance();
    ~LinkPort() override;

    // Opens serial port number portNumber (its device from SerialDevicePath) at the rate
    // with ",n,8,1". Any earlier serial port is closed first. False with the system's
    // description of the error when the port can't be opened.
    bool OpenSerial(int portNumber, int baudRate, QString* error = nullptr);
    // Starts connecting to host:port and returns at once (TCP state 1). When the
    // connection stands, the Connect handler runs: tmrMsgWait stopped, gLinkState = 1,
    // gWaitDone = true. Every arrival goes to the LAN receiver (LanDataArrival). False
    // with a description when the connect can't be started (empty host).
    bool OpenTcp(const QString& host, int port, QString* error = nullptr);
    // Closes the serial port and the TCP connection when open.
    void Close();
    void CloseSerial();
    void CloseTcp();

    bool IsSerialOpen() const;
    int TcpState() const;  // TCP_STATE_*
    // SendData: false when the connection isn't connected or open.
    bool SendTcp(const QByteArray& bytes);

    SerialTransport& Serial();
    TcpTransport& Tcp();

private:
    LinkPort();
    std::unique_ptr<SerialTransport> m_serial;
    std::unique_ptr<TcpTransport> m_tcp;
};

// ---- Waits ------------------------------------------------------------------------------
// Lets pending events run once.
void YieldEvents();
// Waits ms (scaled by the timer setting) while the event loop runs.
void PauseMs(int ms);

// tmrMsgWait: the LAN connect and reply wait (15 s scaled, restarted at every arrival);
// when it runs out: gLinkState = 0, gWaitDone = true.
void StartMsgWait();
void StopMsgWait();
// Starts the running reply wait anew (an arrival); nothing when no wait is on.
void RestartMsgWait();
bool MsgWaitActive();
// tmrLAN: the other-user wait after a LAN connect; 100 ms ticks (scaled) counted in
// gLanTickCount, the wait box's progress bar filled, and after 30 ticks gWaitDone = true.
void StartLanTick();
void StopLanTick();
// Yields until gWaitDone. While waiting for a reply: when the connection closes,
// gLinkState = LINK_STATE_LOST and the wait ends. While waiting for a connect: a refused
// or failed connect ends the wait with gLinkState = LINK_STATE_FAILED.
void WaitLanReply();
void WaitLanConnect();
// Whether the system's bytes wait on the LAN link to be taken (their arrival not handled
// yet); asks without waiting. Work done at the turns of the event loop while the link
// waits ends its turn early then, so that the link takes and acknowledges them first.
bool LinkInputWaiting();

// The busy guard: true while an exchange (request, upload, link on/off) runs; the
// keep-alive and the lock-out start nothing then.
bool LinkExchangeBusy();
class LinkBusyGuard {
public:
    LinkBusyGuard();
    ~LinkBusyGuard();
    LinkBusyGuard(const LinkBusyGuard&) = delete;
    LinkBusyGuard& operator=(const LinkBusyGuard&) = delete;

private:
    bool m_wasBusy;
};

// ---- Serial primitives (module mduComm) -------------------------------------------------
// Sends one payload as a frame with the bid handshake, up to 10 attempts. The link-off
// message counts as sent even when the system never answered.
bool SendSerialFrame(const QByteArray& payload);
// The bid: up to 10 ENQs, true on ACK.
bool SendEnquiry();
// Outputs a built frame and waits for ACK (true) or NAK / silence (false).
bool SendFrameWaitAck(const QByteArray& frame);
// Waits for the system's ENQ and answers ACK; false after 5 s (scaled) of silence.
bool WaitForEnquiry();
// Receives one frame, answers ACK (true, payload filled) or NAK (false).
bool ReceiveSerialFrame(QByteArray& payload);

// A serial line of the program's own making, for tests and fuzzing: while one is set, the
// serial primitives above read and write through it and leave the port of LinkPort alone.
// ReadByte gives the next byte that has come; when it has none, the line is silent and the
// byte wait runs out at once. Discarding input drops nothing of it.
class SerialLineStandIn {
public:
    virtual ~SerialLineStandIn() = default;
    virtual bool ReadByte(std::uint8_t* byte) = 0;
    virtual void Write(const QByteArray& bytes) = 0;
};
// Sets the stand-in (nullptr: the port again).
void SetSerialLineStandIn(SerialLineStandIn* line);
// True when the serial primitives have a line: the stand-in, or the open port.
bool SerialLineOpen();

// ---- Request and reply ------------------------------------------------------------------
// The serial reply loop for one request (decides the protocol generation); outcome in
// gLinkState.
void ReceiveReplyBlocks(std::uint8_t msgId);
// The LAN receiver: processes bytes that arrived on the main link's connection. Whole
// 80-byte blocks are handled at once; an incomplete block waits in gLanRxRaw for the rest.
void LanDataArrival(const QByteArray& bytes);
// The Connect handler of the main link's connection.
void LanConnected();

// A LAN reply's data as it comes, for the data transfer to decode ahead while the system
// sends the rest (defined there). TakeReplyDataSoFar: once the request is sent (no data
// yet), and after an arrival whose blocks were acknowledged while the reply goes on, the
// first byteCount bytes of gRxBuffer are the data of the reply to msgId so far (the
// request's are none); DecodeReceivedTable ends what was begun with the whole
// data. DropReplyDataSoFar: the exchange is over (or a new one starts) without it; what
// was begun is dropped and its table keeps its rows.
void TakeReplyDataSoFar(std::uint8_t msgId, std::int32_t byteCount);
void DropReplyDataSoFar();

// The progress bar an exchange moves: the bulk window's (gBulkProgressBar) while
// gTransferMode is bulkMode, else the wait box's; nullptr when neither is shown.
QProgressBar* LinkProgressBar(std::uint8_t bulkMode);

// ---- Upload blocks ----------------------------------------------------------------------
constexpr int MAX_UPLOAD_BLOCKS = 32767;
// The blocks that carry image (record length recordLength) for message msgId with the
// upload code, in sending order (80 bytes each). Empty when the image needs more than
// MAX_UPLOAD_BLOCKS blocks.
QList<QByteArray> PlanUploadBlocks(std::uint8_t msgId, std::uint8_t uploadCode,
                                   std::uint8_t recordLength, const QByteArray& image,
                                   bool newProtocol);
// Sends one upload block and waits for its acknowledgement, up to 10 attempts; false
// (with its box shown and gLinkState set to a failure) when it was not acknowledged.
// During a bulk upload (gTransferMode 1) a failure that ends the run (gLinkState
// LINK_STATE_LOST or LINK_STATE_FAILED) shows no box here: the run reports it with how
// far it got, through UploadFailureText.
bool SendUploadBlock(const QByteArray& block);
// The message of an upload the system did not take, by gLinkState: the connection lost
// (LINK_STATE_LOST) or the data not sent; *title gets its title.
QString UploadFailureText(QString* title);

// Evaluates a message 254 from the system (link reply, other-user notice, forced
// log-off). message holds 80 or more bytes.
void HandleLinkReply(QByteArray& message);

// ---- Communication log ------------------------------------------------------------------
// OpenCommLog is in Services.h. The log is written only when the user turned it on
// (CommLogWanted) and gCommLogOn is set; it lives in the user's data folder.
// direction 0 = sent, any other value = received.
void WriteCommLog(std::uint8_t direction, const QByteArray& bytes);
void CloseCommLog();
QString CommLogPath();

}  // namespace tlm

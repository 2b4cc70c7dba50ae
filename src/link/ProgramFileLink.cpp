/*
 * Exchanges program-file messages over a TCP socket or the serial line, with waits that keep the
 * event loop running. A wait has to be armed before it is entered; waitDone ends it and waitOk
 * tells how it went. On the LAN, DataArrival gathers the pieces in fileRxBuffer and ends the wait
 * when a message is complete, while on the serial line the receive loops fetch frames themselves.
 * The message timer and the check timer share waitDone: the first clears waitOk when it runs out,
 * the second clears progressSeen.
 */
#include "link/ProgramFileLink.h"

#include "core/mduDefine.h"
#include "link/Link.h"
#include "link/LinkSettings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>

namespace tlm {

namespace {

// Lets events run, waiting for the next one when none is pending.
void YieldUntilEvent()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

ProgramFileLink::ProgramFileLink(QObject* parent) : QObject(parent)
{
    m_msgWait.setSingleShot(true);
    m_check.setSingleShot(true);
    connect(&m_msgWait, &QTimer::timeout, this, &ProgramFileLink::OnMsgWaitTimeout);
    connect(&m_check, &QTimer::timeout, this, &ProgramFileLink::OnCheckTimeout);
}

ProgramFileLink::~ProgramFileLink()
{
    if (m_socket)
        m_socket->abort();
}

bool ProgramFileLink::IsLan()
{
    return gLinkKind == 2;
}

void ProgramFileLink::CloseSocket()
{
    // abort closes at once and drops unsent bytes, so the socket is free for a new connect
    // straight away.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

int ProgramFileLink::SocketState() const
{
    if (!m_socket)
        return TCP_STATE_CLOSED;
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
        return TCP_STATE_CONNECTED;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return TCP_STATE_OPEN;
    default:
        return TCP_STATE_CLOSED;
    }
}

bool ProgramFileLink::ConnectLan(const QString& host)
{
    if (!m_socket) {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, [this] {
            m_msgWait.stop();
            waitOk = true;
            waitDone = true;
        });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { DataArrival(m_socket->readAll()); });
        // A refused connect or a connection lost while a wait runs ends that wait as failed.
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
            // An error outside a wait leaves waitOk alone, so the result of the last wait isn't
            // overwritten.
            if (!waitDone) {
                m_msgWait.stop();
                waitOk = false;
                waitDone = true;
            }
        });
    }
    CloseSocket();
    // Armed after the old connection is closed, so nothing that the closing sets off can end the
    // new wait.
    ArmWait(FILE_CONNECT_WAIT_MS);
    m_socket->connectToHost(host, quint16(LinkFilePort()));
    Wait();
    // Checked again because the connection can be lost between the end of the wait and this line.
    return waitOk && SocketState() == TCP_STATE_CONNECTED;
}

bool ProgramFileLink::SendMessage(const QByteArray& message)
{
    if (!IsLan())
        return SendSerialFrame(message);
    const int state = SocketState();
    if (state != TCP_STATE_CONNECTED && state != TCP_STATE_OPEN)
        return false;
    // True means that the socket took all the bytes for sending, not that the other side has them.
    return m_socket->write(message) == message.size();
}

void ProgramFileLink::ArmWait(int ms)
{
    waitDone = false;
    // Success is assumed until a timeout, an error or a refusing reply clears it; a complete
    // progress message on the LAN relies on this and leaves waitOk as it is.
    waitOk = true;
    m_msgWait.setInterval(ScaledMs(ms));
    m_msgWait.start();
}

void ProgramFileLink::Wait()
{
    // Without a running timer a silent line would hold this loop for good, so ArmWait or
    // StartCheck must come first.
    while (!waitDone)
        YieldUntilEvent();
}

void ProgramFileLink::StartCheck()
{
    waitDone = false;
    m_check.setInterval(ScaledMs(FILE_CHECK_MS));
    m_check.start();
}

void ProgramFileLink::StopCheck()
{
    m_check.stop();
}

void ProgramFileLink::ResetReceive()
{
    rxPending = false;
    progressUnread = false;
    fileRxBuffer.clear();
}

QList<FileWriteProgress> ProgramFileLink::TakeProgress()
{
    progressUnread = false;
    return DecodeWriteProgress(fileRxBuffer);
}

void ProgramFileLink::OnMsgWaitTimeout()
{
    m_msgWait.stop();
    waitOk = false;
    waitDone = true;
}

void ProgramFileLink::OnCheckTimeout()
{
    m_check.stop();
    progressSeen = false;
    waitDone = true;
}

void ProgramFileLink::RxMsgForFileUpload(int frameLength)
{
    Q_UNUSED(frameLength);  // the frame reader bounds every frame itself
    QByteArray payload;
    for (;;) {
        // The time ran out, and OnMsgWaitTimeout has already set waitOk to false. When a frame
        // does come, this method sets waitOk but not waitDone.
        if (waitDone)
            return;
        QCoreApplication::processEvents();
        if (!WaitForEnquiry())
            continue;
        payload.clear();
        // A frame too short for a header counts as a failed frame.
        if (ReceiveSerialFrame(payload) && payload.size() >= FILE_REPLY_SIZE)
            break;
    }
    m_msgWait.stop();
    if (std::uint8_t(payload[1]) == FILE_MSG_PROGRESS && payload.size() >= FILE_PROGRESS_SIZE) {
        fileRxBuffer = payload.left(FILE_PROGRESS_SIZE);
        progressUnread = true;
        waitOk = true;
    } else {
        waitOk = IsFileReplyAccepted(payload);
    }
}

bool ProgramFileLink::CollectSerialList()
{
    bool first = true;
    // The message timer isn't restarted between records here, so one armed wait covers the whole
    // list.
    while (!waitDone) {
        QCoreApplication::processEvents();
        QByteArray payload;
        if (!WaitForEnquiry() || !ReceiveSerialFrame(payload))
            continue;
        if (!IsValidFileListRecord(payload))
            continue;
        // The old content is dropped at the first valid record, so a wait that brings none leaves
        // the buffer as it was.
        if (first) {
            fileRxBuffer.clear();
            first = false;
        }
        if (fileRxBuffer.size() + payload.size() > FILE_RX_BUFFER_MAX)
            continue;  // more than the tool holds: the rest is not taken
        fileRxBuffer.append(payload);
        if (std::uint8_t(payload[7]) == STATUS_LAST_BLOCK) {
            m_msgWait.stop();
            waitOk = true;
            waitDone = true;
            return true;
        }
    }
    return false;
}

void ProgramFileLink::DataArrival(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // The kind of what is held is decided by byte 1 of the first message.
    QByteArray held = rxPending ? fileRxBuffer + bytes : bytes;
    // Outside list mode a zero kind byte is taken as an upload reply. The change is made in the
    // held bytes, so later pieces of the message see the same kind.
    if (held.size() >= 2 && std::uint8_t(held[1]) == 0 && gFileListMode == 0)
        held[1] = char(FILE_MSG_UPLOAD);
    const std::uint8_t id = held.size() >= 2 ? std::uint8_t(held[1]) : 0;
    // A single byte doesn't show its kind yet and is kept until the next piece arrives.
    const bool known = held.size() < 2 || (id >= FILE_MSG_LIST && id <= FILE_MSG_DELETE);
    if (!known || held.size() > FILE_RX_BUFFER_MAX) {
        // Not a program-file message, or more than the tool holds: dropped. The wait's
        // timer goes on running, so the wait still ends.
        rxPending = false;
        fileRxBuffer.clear();
        return;
    }
    m_msgWait.stop();
    fileRxBuffer = held;
    const qsizetype count = held.size();
    bool complete = false;
    if (count >= 2) {
        switch (id) {
        case FILE_MSG_LIST:
            // The list ends when whole records are held and byte 7 of the last one marks the last
            // block. With two records held, that byte is at FILE_LIST_RECORD_SIZE + 7.
            complete = count % FILE_LIST_RECORD_SIZE == 0
                       && std::uint8_t(held[count - FILE_LIST_RECORD_SIZE + 7]) == STATUS_LAST_BLOCK;
            if (complete)
                waitOk = true;
            break;
        case FILE_MSG_PROGRESS:
            // Even part of a progress message shows that the other side is alive, so this is set
            // before the size is checked.
            if (gFileListMode == 0)
                progressSeen = true;
            complete = count % FILE_PROGRESS_SIZE == 0;
            if (complete)
                progressUnread = true;
            break;
        default:  // a reply to an upload or delete request
            complete = count >= FILE_REPLY_SIZE;
            if (complete)
                waitOk = IsFileReplyAccepted(held);
            break;
        }
    }
    if (complete) {
        rxPending = false;
        waitDone = true;
    } else {
        rxPending = true;
        // Restarted at each incomplete piece, so the timer measures the silence between pieces and
        // not the length of the whole transfer.
        m_msgWait.start();  // its full interval anew
    }
}

}  // namespace tlm

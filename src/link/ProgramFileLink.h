#pragma once
// ProgramFileLink: the transport and the waits of the program-file messages. On a LAN link
// they go over a TCP connection of their own (sckFile, the system's file port); on a direct
// serial or modem link every message is one frame on the main serial port.
//
// One thread: a wait yields to the event loop until the socket's Connect or DataArrival, the
// message-wait timer (tmrMsgWait) or the check timer (tmrCheck) ends it by setting
// waitDone. At most one wait runs at a time.

#include "link/ProgramFileMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace tlm {

// Waits of the program-file exchanges, before scaling by the link's timer setting.
constexpr int FILE_CONNECT_WAIT_MS = 3000;
constexpr int FILE_REPLY_WAIT_MS = 5000;
constexpr int FILE_FINAL_WAIT_MS = 30000;
constexpr int FILE_LIST_WAIT_MS = 60000;
constexpr int FILE_CHECK_MS = 40000;
constexpr int FILE_CHUNK_DELAY_MS = 40;

// Serial frame lengths of the replies awaited: an 8-byte reply, a 12-byte progress record.
constexpr int FILE_REPLY_FRAME = 13;
constexpr int FILE_PROGRESS_FRAME = 17;

class ProgramFileLink : public QObject {
    Q_OBJECT
public:
    explicit ProgramFileLink(QObject* parent = nullptr);
    ~ProgramFileLink() override;

    // True on a LAN link (gLinkKind 2), else the serial line carries the messages.
    static bool IsLan();

    // ---- LAN connection (sckFile) ----
    // Closes the connection when it isn't closed.
    void CloseSocket();
    // TCP state as the link reads it: 0 closed, 1 connecting, 7 connected.
    int SocketState() const;
    // Connects to host at the file port and waits (3 s, scaled): true when connected.
    bool ConnectLan(const QString& host);

    // ---- Sending ----
    // LAN: the bytes as they are, only while the connection is connected or connecting.
    // Serial: one frame with the bid handshake.
    bool SendMessage(const QByteArray& message);

    // ---- Waits ----
    // Arms tmrMsgWait with ms (scaled): waitDone = false, waitOk = true.
    void ArmWait(int ms);
    // Yields until waitDone.
    void Wait();
    // Arms tmrCheck (40 s scaled; it ends the wait with progressSeen = false), and stops it.
    void StartCheck();
    void StopCheck();
    // Empties the receive assembly (before a request, the file, a delete request).
    void ResetReceive();

    // ---- Serial receiving ----
    // Receives one program-file message: a progress record is kept in the receive buffer
    // (waitOk = true); any other message sets waitOk by its acceptance. Returns when a
    // message came or the wait ended (timer).
    void RxMsgForFileUpload(int frameLength);
    // Collects list records until the last (true) or the end of the wait (false). Records
    // that are not valid list records are skipped.
    bool CollectSerialList();

    // The progress records held; they count as read from now on.
    QList<FileWriteProgress> TakeProgress();

    // ---- LAN receiving: the assembly of arriving bytes ----
    void DataArrival(const QByteArray& bytes);

    // State of the current wait and the receive assembly.
    bool waitDone = true;
    bool waitOk = false;
    bool progressSeen = false;
    bool rxPending = false;
    // Progress records came (and are held) that nobody has read yet: a record that arrives
    // between two waits is not lost.
    bool progressUnread = false;
    QByteArray fileRxBuffer;
    int RxCount() const { return int(fileRxBuffer.size()); }

private:
    void OnMsgWaitTimeout();
    void OnCheckTimeout();

    QTcpSocket* m_socket = nullptr;
    QTimer m_msgWait;
    QTimer m_check;
};

}  // namespace tlm

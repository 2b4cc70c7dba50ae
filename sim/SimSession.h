#pragma once
// One link between the system and a tool, whatever carries it: takes the tool's 80-byte
// messages and answers them — link on and off, data requests answered in blocks with a
// pause for the tool's acknowledgement every 24 blocks and after the last, upload blocks
// acknowledged one by one and stored when the last arrives, keep-alive — committing the
// faults the system was told to.

#include "sim/SimWire.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

namespace tlm::sim {

class SimSystem;

// The data blocks that answer a request for message id with a table image of records of
// recordLength bytes: whole records per block (as many as fit in 72 bytes), a longer record
// in parts of 72 bytes with a part counter in byte 2 that runs down to 0 on the part ending
// the record; seq 1, 2, ...; the last block marked by status 0xEF (old generation) or seq 0
// (new). An empty image gives one empty last block.
QVector<QByteArray> ReplyBlocks(std::uint8_t id, const QByteArray& image, int recordLength, bool newGeneration);
// The tool acknowledges every 24th block and the last one.
constexpr int kAckEvery = 24;

// What carries a session's messages.
class SimLinkPort {
public:
    virtual ~SimLinkPort() = default;
    // Sends one message. True when it is on its way at once; false when the port tells the
    // session later through MessageSent or MessageFailed.
    virtual bool SendMessage(const QByteArray& msg) = 0;
    // Sends a message that needs no word back (a notice of the system).
    virtual void SendNotice(const QByteArray& msg) = 0;
    // Cuts the line (the cut fault).
    virtual void CutLine() = 0;
};

class SimSession : public QObject {
    Q_OBJECT
public:
    // lan: the TCP link (always the old generation's codes); takeover: a connection to the
    // take-over port; peer: the tool's address, as another tool would be told.
    SimSession(SimSystem& system, SimLinkPort& port, bool lan, bool takeover, const QString& peer,
               QObject* parent = nullptr);
    ~SimSession() override;

    // One message from the tool.
    void Receive(const QByteArray& msg);
    // The port delivered, or gave up on, the message it was handed last.
    void MessageSent();
    void MessageFailed();

    // Notices of the system that come unasked.
    void SendOtherUserNotice(const QString& address);
    void ForceLogOff();

    // Drops whatever is being answered (a new exchange, or the line was lost).
    void Abandon();

    QString Peer() const { return m_peer; }
    bool NewGeneration() const { return m_newGeneration; }
    bool LinkedOn() const { return m_linkedOn; }

signals:
    // The tool logged off (the modem then hangs up).
    void LoggedOff();

private:
    struct Item {
        QByteArray msg;
        bool awaitAck = false;   // wait for the tool's block acknowledgement after it
        bool dataBlock = false;  // counts for the cut fault
    };

    void HandleLink(const MsgHeader& h);
    // A data request: the table of the message id, or for a memory dump the page from the
    // address the request names.
    void HandleRequest(const MsgHeader& h, const QByteArray& msg);
    void HandleUploadBlock(const MsgHeader& h, const QByteArray& msg);
    bool IsBlockAck(const MsgHeader& h) const;
    bool TakesUploadBlock(const MsgHeader& h) const;

    // Queues an answer to message id, after the pauses the system was told to make.
    void Answer(std::uint8_t id, const QVector<Item>& items);
    void Pump();
    void AfterSent(const Item& item);

    QByteArray StatusMessage(std::uint8_t id, std::uint8_t status, std::uint8_t sub = kSubNone) const;

    SimSystem& m_system;
    SimLinkPort& m_port;
    bool m_lan;
    bool m_takeover;
    bool m_newGeneration;
    QString m_peer;
    bool m_linkedOn = false;
    bool m_dead = false;  // the line was cut: nothing more is answered

    // The answer in progress.
    QVector<Item> m_queue;
    Item m_inFlight;
    bool m_sending = false;
    bool m_awaitAck = false;
    std::uint8_t m_answerId = 0;
    int m_blocksSent = 0;
    int m_token = 0;  // bumped to cancel a delayed answer

    // The upload in progress.
    bool m_uploading = false;
    int m_tablesReceived = 0;     // upload tables taken whole
    std::uint8_t m_uploadId = 0;
    int m_uploadSeq = 0;          // block number of the last block of the table in hand
    QByteArray m_uploadImage;
    QByteArray m_lastBlock;       // the last upload block taken, to spot a block sent again
    QVector<Item> m_lastBlockAck; // and its acknowledgement
};

}  // namespace tlm::sim

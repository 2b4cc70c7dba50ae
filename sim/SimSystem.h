#pragma once
// The simulated system itself: its customer file, the system information it reports at
// link on, the faults it was told to commit, and who is linked to it. The transports
// (TCP, serial) each run a SimSession per connection against this one system.

#include "platform/Database.h"
#include "sim/SimOptions.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace tlm::sim {

class SimSession;

// The wire code of an internal system kind (the inverse of the tool's code map); a kind
// without a code is sent as it is.
std::uint8_t SystemKindCode(int kind);
// The high nibble of the new generation's link reply for a system kind (0 when none).
std::uint8_t SystemFamilyNibble(int kind);
// The version value the system reports for a data version code (305 -> 153).
int SystemVersionValue(int dbVersion);

class SimSystem : public QObject {
    Q_OBJECT
public:
    explicit SimSystem(const SimConfig& config, QObject* parent = nullptr);
    ~SimSystem() override;

    // Opens the customer file and the record dictionary, sets the country, system kind and
    // data version the codec works with, and builds the system information record.
    bool Open(QString* error);

    const SimConfig& Config() const { return m_config; }
    SimFaults& Faults() { return m_config.faults; }

    // The 12 data bytes of the link-on reply.
    QByteArray SystemInfoRecord() const { return m_infoRecord; }
    int SystemKind() const { return m_systemKind; }

    // The record image of the table of message id; false when the system has no such table.
    bool EncodeTable(std::uint8_t id, QByteArray* image, int* recordLength);
    // The memory dump from the address the request names (hexadecimal digits; anything else
    // reads from 0), as the system answers it: a page of 1024 bytes in 32 records of 72
    // bytes, each its address as 8 characters and its 32 bytes of a made-up memory as 64
    // hex digit characters (upper case), two a byte.
    static QByteArray MemoryDump(const QByteArray& address, int* recordLength);
    // The byte of the made-up memory at an address.
    static std::uint8_t MemoryByte(quint32 address);
    // Replaces the table of message id by the records of image; false when it can't.
    bool StoreTable(std::uint8_t id, const QByteArray& image);

    // Linked users (LAN): the address of another linked tool as the session would be told
    // in the other-user notice, or "" when no other tool is linked.
    QString OtherUserAddress(const SimSession* session) const;
    void LinkedOn(SimSession* session);
    void LinkedOff(SimSession* session);
    // A take-over connection logged the other tool off: the linked tool (if a real one)
    // gets the forced log-off, a simulated other user is gone.
    void TakeOver(SimSession* session);
    void SessionGone(SimSession* session);

    // True when the next frame sent is to carry a wrong checksum (counts the fault down).
    bool TakeCorruptChecksum();
    // True when a reply is to be cut after `sent` data blocks (the fault is then used up).
    bool TakeCut(int sent);
    // True when an upload is to be cut as its next table begins, after `received` tables
    // taken whole (the fault is then used up).
    bool TakeTableCut(int received);

    // The trace on standard error (--verbose).
    bool Tracing() const { return m_config.verbose; }
    void Trace(const QString& text) const;

private:
    SimConfig m_config;
    Database m_db;
    QByteArray m_infoRecord;
    int m_systemKind = 30;
    QPointer<SimSession> m_linked;
};

}  // namespace tlm::sim

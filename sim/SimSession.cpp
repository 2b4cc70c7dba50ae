/*
 * Answers one tool's messages on a LAN or serial link and collects the tables it uploads. Receive
 * sorts a message into upload block, acknowledgement or request; the handlers build a list of
 * items, which Answer queues at once or after a delay and Pump hands to the port one by one. Pump
 * halts while the port is busy with a message or the tool owes an acknowledgement; MessageSent or
 * that acknowledgement starts it again. Abandon has to run before a new answer, since Answer alone
 * would leave an old wait for an acknowledgement standing. SimSystem supplies the tables and the
 * faults that bend this course.
 */
#include "sim/SimSession.h"

#include "sim/SimSystem.h"

#include <QHostAddress>
#include <QTimer>

namespace tlm::sim {

namespace {

// An upload image never holds more than the tool can send (32767 blocks of 72 bytes).
constexpr int kMaxUploadBytes = 32767 * kDataSize;

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(12).toHex(' '));
}

// An IPv4 address as four bytes in dotted order.
QByteArray AddressBytes(const QString& address)
{
    // Text that is no IPv4 address converts to 0 and so gives four zero bytes.
    const quint32 v = QHostAddress(address).toIPv4Address();
    QByteArray bytes(4, 0);
    bytes[0] = char(v >> 24);
    bytes[1] = char(v >> 16);
    bytes[2] = char(v >> 8);
    bytes[3] = char(v);
    return bytes;
}

}  // namespace

// Cuts a table image into numbered messages. The image is first split into chunks along record
// borders, because the last block is marked differently and the number of blocks must be known
// before the headers are made.
QVector<QByteArray> ReplyBlocks(std::uint8_t id, const QByteArray& image, int recordLength, bool newGeneration)
{
    struct Chunk {
        int offset;
        int length;
        std::uint8_t part;
    };
    QVector<Chunk> chunks;
    const int r = recordLength > 0 ? recordLength : kDataSize;
    if (r <= kDataSize) {
        // Only whole records share a block: with records of 20 bytes a block takes 3 of them, 60
        // bytes, and the other 12 stay unused.
        const int perBlock = (kDataSize / r) * r;
        for (int at = 0; at < image.size(); at += perBlock)
            chunks.append({at, std::min(perBlock, int(image.size()) - at), kSubNone});
    } else {
        // A long record goes in parts of 72 bytes, the part counter running down to 0 on
        // the part that ends the record.
        for (int start = 0; start < image.size(); start += r) {
            const int end = std::min(start + r, int(image.size()));
            // A record of 200 bytes starts at part 200 / 72 = 2 and goes out as 72 bytes (part 2),
            // 72 bytes (part 1) and 56 bytes (part 0).
            int part = r / kDataSize;
            int at = start;
            while (end - at > kDataSize) {
                chunks.append({at, kDataSize, std::uint8_t(part)});
                at += kDataSize;
                --part;
            }
            chunks.append({at, end - at, 0});
        }
    }
    // An empty image still gets one block with no data, so the tool receives an end of table to
    // acknowledge.
    if (chunks.isEmpty())
        chunks.append({0, 0, kSubNone});

    QVector<QByteArray> blocks;
    blocks.reserve(chunks.size());
    const int n = chunks.size();
    for (int k = 1; k <= n; ++k) {
        const Chunk& c = chunks[k - 1];
        const bool last = k == n;
        MsgHeader h;
        h.id = id;
        h.sub = c.part;
        // The end of the table is told in one of two ways. Three blocks are numbered 1, 2, 0 in
        // the new generation, all with kStatusMore; otherwise they are 1, 2, 3 and the third
        // carries kStatusLastBlock.
        h.seq = std::uint16_t(last && newGeneration ? 0 : k);
        h.dataLen = std::uint8_t(c.length);
        h.status = last && !newGeneration ? kStatusLastBlock : kStatusMore;
        blocks.append(MakeMessage(h, image.mid(c.offset, c.length)));
    }
    return blocks;
}

SimSession::SimSession(SimSystem& system, SimLinkPort& port, bool lan, bool takeover, const QString& peer,
                       QObject* parent)
    : QObject(parent),
      m_system(system),
      m_port(port),
      m_lan(lan),
      m_takeover(takeover),
      m_newGeneration(!lan && system.Config().newGeneration),
      m_peer(peer)
{
}

SimSession::~SimSession()
{
    // The system is handed this pointer at log-on, so it has to hear when the session goes.
    m_system.SessionGone(this);
}

// Takes one whole message. The order of the checks matters: upload blocks and acknowledgements
// must be picked out before Abandon, which would throw away the very answer an acknowledgement is
// meant to continue.
void SimSession::Receive(const QByteArray& msg)
{
    if (m_dead)
        return;
    const MsgHeader h = ReadHeader(msg);
    if (m_system.Tracing())
        m_system.Trace(QStringLiteral("%1 <- %2").arg(m_peer, Hex(msg)));

    if (h.mode >= kModeUploadOnline && h.mode <= kModeUploadLast) {
        HandleUploadBlock(h, msg);
        return;
    }
    if (IsBlockAck(h)) {
        // An acknowledgement for another message id, or one nobody waits for, is dropped without
        // touching the answer in hand.
        if (m_awaitAck && h.id == m_answerId) {
            m_awaitAck = false;
            Pump();
        }
        return;
    }
    // A message that is neither a request nor an upload block (its mode byte damaged on
    // the way) is not taken: no answer, and the exchange in hand goes on.
    if (h.mode != kModeRequest) {
        m_system.Trace(QStringLiteral("%1: message %2 with mode %3 not taken").arg(m_peer).arg(h.id).arg(h.mode, 2, 16));
        return;
    }
    // Anything else starts a new exchange; an answer still going out is dropped.
    Abandon();
    // Log-off comes before the faults, so a fault set for the link message can't keep the tool
    // from leaving; log-on does pass through them.
    if (h.id == kIdLink && h.sub == kSubLinkOff) {
        HandleLink(h);
        return;
    }

    SimFaults& faults = m_system.Faults();
    // The count runs down with each request: a value of 2 gives two busy answers, and the third
    // request is handled normally.
    if (faults.busy.value(h.id) > 0) {
        --faults.busy[h.id];
        Answer(h.id, {Item{StatusMessage(h.id, kStatusBusy, h.sub)}});
        return;
    }
    if (faults.noMmc.contains(h.id)) {
        Answer(h.id, {Item{StatusMessage(h.id, kStatusNoMmc, h.sub)}});
        return;
    }
    if (faults.emptyReply.contains(h.id)) {
        // The status alone, without a data block: the reply holds no data bytes.
        Answer(h.id, {Item{StatusMessage(h.id, kStatusDone, h.sub)}});
        return;
    }
    if (h.id == kIdLink) {
        HandleLink(h);
    } else if (h.id == kIdKeepAlive) {
        Answer(h.id, {Item{StatusMessage(h.id, kStatusDone)}});
    } else {
        HandleRequest(h, msg);
    }
}

// An upload block is taken when it claims no more data than a message holds, its status is
// one an upload block carries, and its block number begins a table (1, or 0 for a table of
// one block in the new generation) or goes on from the table in hand (the new generation
// numbers its last block 0).
bool SimSession::TakesUploadBlock(const MsgHeader& h) const
{
    if (h.dataLen > kDataSize || (h.status != kStatusMore && h.status != kStatusLastBlock))
        return false;
    const bool newGenerationLast = h.seq == 0 && h.status == kStatusMore;
    if (h.seq == 1 || newGenerationLast)
        return true;
    return m_uploading && m_uploadId == h.id && h.seq == m_uploadSeq + 1;
}

bool SimSession::IsBlockAck(const MsgHeader& h) const
{
    // Acknowledgements share the request mode and are told apart by status and missing data. Link
    // and keep-alive messages are excepted, so they reach their own handling whatever status they
    // carry.
    return h.mode == kModeRequest && h.dataLen == 0 && (h.status == kStatusDone || h.status == kAckNew)
           && h.id != kIdLink && h.id != kIdKeepAlive;
}

void SimSession::HandleLink(const MsgHeader& h)
{
    // Log-off gets no reply. On a modem line LoggedOff leads to a hang-up that replaces this
    // session, which is why the receiver there queues it.
    if (h.sub == kSubLinkOff) {
        m_system.Trace(QStringLiteral("%1 logs off%2").arg(m_peer, m_takeover ? QStringLiteral(" (take-over)") : QString()));
        if (m_takeover)
            m_system.TakeOver(this);
        m_system.LinkedOff(this);
        m_linkedOn = false;
        emit LoggedOff();
        return;
    }
    if (h.sub != kSubLinkOn)
        return;

    const std::uint8_t family = std::uint8_t(SystemFamilyNibble(m_system.SystemKind()) << 4);
    MsgHeader reply;
    reply.id = kIdLink;
    reply.sub = kSubLinkOn;
    reply.seq = m_newGeneration ? 0 : 1;
    QByteArray data;
    if (m_system.Faults().denyLogon) {
        // In the new generation the status holds the family in its high four bits and the result
        // in the low ones: a family nibble of 3 gives 0x31 for accepted and 0x32 for denied.
        reply.status = m_newGeneration ? std::uint8_t(family | 2) : kStatusDenied;
    } else if (const QString other = m_system.OtherUserAddress(this); !other.isEmpty()) {
        reply.status = kStatusOtherUser;
        data = AddressBytes(other);
    } else {
        reply.status = m_newGeneration ? std::uint8_t(family | 1) : kStatusDone;
        data = m_system.SystemInfoRecord();
        // Only tools on the LAN hear of one another.
        if (m_lan)
            m_system.LinkedOn(this);
        m_linkedOn = true;
    }
    reply.dataLen = std::uint8_t(data.size());
    Answer(kIdLink, {Item{MakeMessage(reply, data)}});
}

void SimSession::HandleRequest(const MsgHeader& h, const QByteArray& msg)
{
    QByteArray image;
    int recordLength = 0;
    if (h.id == kIdMemoryDump) {
        image = SimSystem::MemoryDump(MessageData(msg), &recordLength);
    } else if (!m_system.EncodeTable(h.id, &image, &recordLength)) {
        m_system.Trace(QStringLiteral("no table for message %1").arg(h.id));
        Answer(h.id, {Item{StatusMessage(h.id, kStatusNoMmc, h.sub)}});
        return;
    }
    const QVector<QByteArray> blocks = ReplyBlocks(h.id, image, recordLength, m_newGeneration);
    QVector<Item> items;
    items.reserve(blocks.size());
    // The tool must acknowledge every kAckEvery-th block and the last one. If kAckEvery were 4, a
    // reply of 10 blocks would pause after blocks 4, 8 and 10.
    for (int k = 1; k <= blocks.size(); ++k)
        items.append(Item{blocks[k - 1], k == blocks.size() || k % kAckEvery == 0, true});
    Answer(h.id, items);
}

void SimSession::HandleUploadBlock(const MsgHeader& h, const QByteArray& msg)
{
    // The same block again: the tool did not get its acknowledgement.
    if (msg == m_lastBlock && !m_lastBlockAck.isEmpty()) {
        Abandon();
        Answer(h.id, m_lastBlockAck);
        return;
    }
    Abandon();
    if (!TakesUploadBlock(h)) {
        // Refused, and the table in hand stays as it was: the tool sends the block again.
        m_system.Trace(QStringLiteral("upload block %1 of message %2 not taken (status %3, %4 bytes)")
                           .arg(h.seq)
                           .arg(h.id)
                           .arg(h.status, 2, 16)
                           .arg(h.dataLen));
        Answer(h.id, {Item{StatusMessage(h.id, kStatusDenied, h.sub)}});
        return;
    }
    // Block 1 also restarts a table that was left unfinished; the bytes gathered so far are
    // discarded.
    if (!m_uploading || m_uploadId != h.id || h.seq == 1) {
        if (m_system.TakeTableCut(m_tablesReceived)) {
            m_system.Trace(QStringLiteral("cutting the line after %1 uploaded tables").arg(m_tablesReceived));
            m_dead = true;
            m_port.CutLine();  // may delete this session later; nothing follows
            return;
        }
        m_uploading = true;
        m_uploadId = h.id;
        m_uploadImage.clear();
    }
    m_uploadImage.append(MessageData(msg));
    m_uploadSeq = h.seq;
    const bool last = h.status == kStatusLastBlock || h.seq == 0;
    std::uint8_t status = m_newGeneration ? kAckNew : kStatusDone;
    // Dropping the table also ends the upload, so the block with the next number is refused by
    // TakesUploadBlock until a new table begins.
    if (m_uploadImage.size() > kMaxUploadBytes) {
        m_uploading = false;
        m_uploadImage.clear();
        status = kStatusNoMmc;
    } else if (last) {
        m_uploading = false;
        // Counts completed tables, even those StoreTable turns down; TakeTableCut is asked with
        // this count when the next one starts.
        ++m_tablesReceived;
        const bool stored = m_system.StoreTable(h.id, m_uploadImage);
        m_system.Trace(QStringLiteral("upload of message %1: %2 bytes %3")
                           .arg(h.id)
                           .arg(m_uploadImage.size())
                           .arg(stored ? QStringLiteral("stored") : QStringLiteral("not stored")));
        m_uploadImage.clear();
        if (!stored)
            status = kStatusNoMmc;
    }
    const QVector<Item> ack{Item{StatusMessage(h.id, status, h.sub)}};
    // Recorded before Answer, which may drop or delay the acknowledgement: the tool's repeat must
    // find it here. Refused blocks never get this far and are judged afresh.
    m_lastBlock = msg;
    m_lastBlockAck = ack;
    Answer(h.id, ack);
}

QByteArray SimSession::StatusMessage(std::uint8_t id, std::uint8_t status, std::uint8_t sub) const
{
    MsgHeader h;
    h.id = id;
    h.sub = sub;
    h.seq = m_newGeneration ? 0 : 1;
    h.status = status;
    return MakeMessage(h);
}

void SimSession::Answer(std::uint8_t id, const QVector<Item>& items)
{
    const SimFaults& faults = m_system.Faults();
    if (faults.dropReply.contains(id)) {
        m_system.Trace(QStringLiteral("dropping the answer to message %1").arg(id));
        return;
    }
    m_answerId = id;
    m_blocksSent = 0;
    const int delay = m_system.Config().delayMs + faults.delayReplyMs.value(id, 0);
    if (delay <= 0) {
        m_queue = items;
        Pump();
        return;
    }
    // Abandon raises m_token as well, so a delayed answer whose exchange has been replaced finds
    // another number when its timer fires and sends nothing.
    const int token = ++m_token;
    QTimer::singleShot(delay, this, [this, token, items]() {
        if (token != m_token || m_dead)
            return;
        m_queue = items;
        Pump();
    });
}

void SimSession::Pump()
{
    while (!m_dead && !m_sending && !m_awaitAck && !m_queue.isEmpty()) {
        const Item item = m_queue.takeFirst();
        // Asked before the block is sent, with the number of data blocks of this answer already
        // out; status messages don't count.
        if (item.dataBlock && m_system.TakeCut(m_blocksSent)) {
            m_system.Trace(QStringLiteral("cutting the line after %1 blocks").arg(m_blocksSent));
            m_queue.clear();
            m_dead = true;
            m_port.CutLine();  // may delete this session later; nothing follows
            return;
        }
        if (m_system.Tracing())
            m_system.Trace(QStringLiteral("%1 -> %2").arg(m_peer, Hex(item.msg)));
        // True means the message is done with at once; false means the port reports later through
        // MessageSent or MessageFailed. That report must not come from inside SendMessage, because
        // m_sending is set only afterwards and MessageSent ignores a report without it.
        if (m_port.SendMessage(item.msg)) {
            AfterSent(item);
        } else {
            m_sending = true;
            m_inFlight = item;
        }
    }
}

void SimSession::AfterSent(const Item& item)
{
    if (item.dataBlock)
        ++m_blocksSent;
    if (item.awaitAck)
        m_awaitAck = true;
}

void SimSession::MessageSent()
{
    if (!m_sending)
        return;
    m_sending = false;
    const Item item = m_inFlight;
    m_inFlight = Item{};
    AfterSent(item);
    Pump();
}

// A lost message ends the whole answer, as the blocks behind it would leave a gap; the tool has to
// ask again.
void SimSession::MessageFailed()
{
    m_sending = false;
    m_inFlight = Item{};
    m_queue.clear();
    m_awaitAck = false;
}

// Calls off the answer in hand, including a delayed one. m_sending is left alone on purpose: the
// port may still hold the old message, and the next answer waits in m_queue until MessageSent
// pumps it.
void SimSession::Abandon()
{
    m_queue.clear();
    m_awaitAck = false;
    m_inFlight = Item{};
    ++m_token;
}

void SimSession::SendOtherUserNotice(const QString& address)
{
    if (m_dead)
        return;
    MsgHeader h;
    h.id = kIdLink;
    h.seq = 1;
    h.dataLen = 4;
    h.status = kStatusOtherUser;
    m_system.Trace(QStringLiteral("%1: another user at %2").arg(m_peer, address));
    // Notices go past m_queue and m_sending, so one can be sent in the middle of an answer without
    // disturbing its count or its acknowledgements.
    m_port.SendNotice(MakeMessage(h, AddressBytes(address)));
}

// Tells the tool it is logged off. Unlike a log-off by the tool, this neither calls LinkedOff nor
// emits LoggedOff, so it causes no hang-up on a modem line.
void SimSession::ForceLogOff()
{
    if (m_dead)
        return;
    Abandon();
    m_linkedOn = false;
    MsgHeader h;
    h.id = kIdLink;
    h.sub = kSubLinkOff;
    h.seq = m_newGeneration ? 0 : 1;
    h.status = m_newGeneration ? kStatusMore : kStatusLastBlock;
    m_port.SendNotice(MakeMessage(h));
}

}  // namespace tlm::sim

/*
 * Plays the system's store of program files, kept as plain files in one folder, and answers list,
 * upload and delete messages. LAN sockets and serial payloads both lead to HandleMessage; an
 * accepted upload switches that link's Session to collecting, and TakeUploadData stores the file
 * once it is complete. The LAN side cuts a byte stream into messages itself, while the serial side
 * gets one message or data block per call. Both share the folder and the options, but not their
 * Session.
 */
#include "SimProgramFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tlm {

namespace {

constexpr std::uint8_t kClassFile = 0xFA;
constexpr std::uint8_t kIdList = 18;
constexpr std::uint8_t kIdUpload = 19;
constexpr std::uint8_t kIdProgress = 20;
constexpr std::uint8_t kIdDelete = 21;
constexpr std::uint8_t kStatusLast = 0xEF;
constexpr std::uint8_t kStatusMore = 0xFF;
constexpr std::uint8_t kStatusDone = 0xE1;
constexpr std::uint8_t kStatusDenied = 0xE2;

// 28 fixed bytes plus four entries of 36, each 12 of name, 4 of size and 20 of date. ListRecords
// writes at literal offsets that rely on these sums.
constexpr int kListRecordSize = 172;
constexpr int kListEntrySize = 36;
constexpr int kEntriesPerRecord = 4;
constexpr int kUploadRequestSize = 48;
constexpr int kDeleteRequestSize = 20;
constexpr int kHeaderSize = 8;
constexpr int kStoredNameSize = 12;
// Pause between the messages the system sends one after another on the LAN, so that each
// arrives on its own.
constexpr int kLanSpacingMs = 30;

// Most significant byte first: 0x00012345 is stored as 00 01 23 45. The array must already hold at
// + 4 bytes.
void PutU32(QByteArray& bytes, int at, std::uint32_t value)
{
    bytes[at] = char((value >> 24) & 0xFF);
    bytes[at + 1] = char((value >> 16) & 0xFF);
    bytes[at + 2] = char((value >> 8) & 0xFF);
    bytes[at + 3] = char(value & 0xFF);
}

// Each byte passes through uint8_t before it is widened, because a plain char may be signed and
// 0xF0 would then fill the upper bits with ones.
std::uint32_t GetU32(const QByteArray& bytes, int at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16)
           | (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

void PutText(QByteArray& bytes, int at, int width, const QByteArray& text, char pad)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = i < text.size() ? text[i] : pad;
}

// A stored name as the system accepts it: plain printable characters, no folder part.
bool IsSafeStoredName(const QString& name)
{
    // The name gets joined to the folder path, so a separator or a dot name could lead outside it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// Length of a complete message of the given id that arrives with its header (0: unknown id).
int MessageLength(std::uint8_t msgId)
{
    switch (msgId) {
    case kIdList:
        return kHeaderSize;
    case kIdUpload:
        return kUploadRequestSize;
    case kIdDelete:
        return kDeleteRequestSize;
    default:
        return 0;
    }
}

}  // namespace

// Receive state of one link: each LAN connection has its own, the serial side a single one. While
// uploading is true, expected is above 0 and data is shorter than expected.
struct SimProgramFiles::Session {
    QByteArray buffer;                // bytes of a message not yet complete (LAN)
    bool uploading = false;           // an accepted upload request waits for its file bytes
    std::uint32_t expected = 0;       // file length of the request
    QByteArray data;                  // file bytes received so far
    QString name;                     // stored name of the file being uploaded
    std::uint8_t kind = 0;
};

SimProgramFiles::SimProgramFiles(const QString& programDir, QObject* parent)
    : SimProgramFiles(programDir, Options{}, parent)
{
}

SimProgramFiles::SimProgramFiles(const QString& programDir, const Options& options, QObject* parent)
    : QObject(parent), m_dir(programDir), m_options(options), m_serial(std::make_unique<Session>())
{
    QDir().mkpath(m_dir);
}

SimProgramFiles::~SimProgramFiles() = default;

// May be called again to move to another address: the server is made once and closed first, since
// listen() fails on one that is already listening. With port 0 a free port is picked, which Port()
// then tells.
bool SimProgramFiles::Listen(const QHostAddress& address, quint16 port)
{
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &SimProgramFiles::OnNewConnection);
    }
    if (m_server->isListening())
        m_server->close();
    return m_server->listen(address, port);
}

quint16 SimProgramFiles::Port() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

void SimProgramFiles::OnNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto session = std::make_shared<Session>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, session] {
            Session& s = *session;
            QByteArray bytes = socket->readAll();
            QList<QByteArray> answers;
            // One read may hold part of a message, several messages, or a request with file bytes
            // behind it. If 148 bytes begin with a 48-byte upload request that is accepted, the
            // first pass handles it and puts 100 back into bytes, and the second pass takes those
            // as file data.
            while (!bytes.isEmpty()) {
                if (s.uploading) {
                    // Raw file bytes: as many as the request announced.
                    const qsizetype want = qsizetype(s.expected) - s.data.size();
                    // Takes no more than is missing, since the rest belongs to the next message:
                    // with 1000 announced, 900 held and 150 arriving, 100 are taken and 50 go
                    // round again. want is above 0 here, as a zero length is refused and the last
                    // byte ends the upload.
                    const qsizetype take = std::min<qsizetype>(want, bytes.size());
                    const bool last = take == want;
                    answers += TakeUploadData(s, bytes.left(take), last);
                    bytes.remove(0, take);
                    continue;
                }
                s.buffer += bytes;
                bytes.clear();
                if (s.buffer.size() < 2)
                    break;
                const int length = MessageLength(std::uint8_t(s.buffer[1]));
                if (length == 0) {
                    s.buffer.clear();  // not a program-file message: dropped
                    break;
                }
                if (s.buffer.size() < length)
                    break;
                const QByteArray message = s.buffer.left(length);
                bytes = s.buffer.mid(length);
                s.buffer.clear();
                answers += HandleMessage(s, message);
            }
            // Each answer goes on its own, a short pause after the one before.
            QPointer<QTcpSocket> guard(socket);
            for (int i = 0; i < answers.size(); ++i) {
                const QByteArray answer = answers[i];
                if (i == 0) {
                    socket->write(answer);
                    socket->flush();
                } else {
                    // Delays all count from now, so the third answer goes after 60 ms. The socket
                    // may be deleted in the meantime, which the QPointer notices.
                    QTimer::singleShot(i * kLanSpacingMs, this, [guard, answer] {
                        if (guard && guard->state() == QAbstractSocket::ConnectedState) {
                            guard->write(answer);
                            guard->flush();
                        }
                    });
                }
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Expects one whole payload per call and does no buffering. Bytes 4 and 5 hold the block number,
// high byte first. An empty list means there is nothing to answer.
QList<QByteArray> SimProgramFiles::HandleSerialPayload(const QByteArray& payload)
{
    Session& s = *m_serial;
    if (payload.size() < kHeaderSize)
        return {};
    const std::uint8_t id = std::uint8_t(payload[1]);
    const int seq = (std::uint8_t(payload[4]) << 8) | std::uint8_t(payload[5]);
    if (id == kIdUpload && seq != 0) {
        // A data block (the request itself carries block number 0): header, then the file bytes.
        if (!s.uploading)
            return {};
        const qsizetype want = qsizetype(s.expected) - s.data.size();
        const QByteArray take = payload.mid(kHeaderSize).left(want);
        // The upload ends at the block marked as last or when the length is reached, whichever
        // comes first. With 300 announced, a second block of 200 is cut to 100 and completes the
        // file. A marked block that leaves it short is refused in TakeUploadData.
        return TakeUploadData(s, take, std::uint8_t(payload[7]) == kStatusLast || take.size() == want);
    }
    const int length = MessageLength(id);
    if (length == 0 || payload.size() < length)
        return {};
    s.uploading = false;  // any other message gives up an unfinished upload
    s.data.clear();
    return HandleMessage(s, payload.left(length));
}

// Both callers pass exactly MessageLength bytes, and that function knows three ids, so what is
// neither list nor delete is an upload request and the fixed offsets are in range.
QList<QByteArray> SimProgramFiles::HandleMessage(Session& session, const QByteArray& message)
{
    const std::uint8_t id = std::uint8_t(message[1]);
    QDir dir(m_dir);
    if (id == kIdList) {
        if (!m_options.sendList)
            return {};
        return ListRecords();
    }
    if (id == kIdDelete) {
        const QString name = QString::fromLatin1(message.mid(kHeaderSize, kStoredNameSize)).trimmed();
        if (!IsSafeStoredName(name) || !QFileInfo(dir.filePath(name)).isFile() || !dir.remove(name))
            return {Reply(kIdDelete, kStatusDenied)};
        emit FileDeleted(name);
        return {Reply(kIdDelete, kStatusDone)};
    }
    // Upload request.
    m_lastKind = std::uint8_t(message[2]);
    m_lastOption = std::uint8_t(message[3]);
    // The 14-byte field is cut to the 12 characters a stored name may have. The second trim
    // removes a space the cut can leave at the end, as in ABCDEFGHIJK LM.
    const QString name = QString::fromLatin1(message.mid(10, 14)).trimmed().left(kStoredNameSize).trimmed();
    const std::uint32_t length = GetU32(message, 24);
    std::uint64_t used = 0;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files))
        used += std::uint64_t(info.size());
    // A file about to be replaced counts as used too: with 900 of 1000 taken, 100 bytes fit and
    // 101 do not, whatever the name.
    const bool fits = used + length <= m_options.totalSize;
    if (m_options.refuseUpload || !IsSafeStoredName(name) || length == 0 || !fits)
        return {Reply(kIdUpload, kStatusDenied)};
    session.uploading = true;
    session.expected = length;
    session.data.clear();
    session.name = name;
    session.kind = std::uint8_t(message[2]);
    return {Reply(kIdUpload, kStatusDone)};
}

// Collects pieces until last, then returns the whole run of answers at once: the acknowledgement,
// the progress records and a closing record. The session is reset before the checks, so each
// outcome leaves the link ready for a new request.
QList<QByteArray> SimProgramFiles::TakeUploadData(Session& session, const QByteArray& bytes, bool last)
{
    session.data += bytes;
    if (!last)
        return {};
    session.uploading = false;
    const QByteArray data = session.data;
    session.data.clear();
    if (data.size() != qsizetype(session.expected))
        return {Reply(kIdUpload, kStatusDenied)};

    QList<QByteArray> answers{Reply(kIdUpload, kStatusDone)};
    const int steps = std::max(1, m_options.progressSteps);
    auto progress = [&](std::uint8_t state, std::uint32_t written, int seq) {
        QByteArray record(12, char(0xFF));
        record[0] = char(kClassFile);
        record[1] = char(kIdProgress);
        record[2] = char(session.kind);
        record[4] = char((seq >> 8) & 0xFF);
        record[5] = char(seq & 0xFF);
        record[7] = char(state);
        PutU32(record, 8, written);
        return record;
    };
    // The full length is left to the closing record: 1000 bytes with 3 steps report 250, 500 and
    // 750. The product is 64 bits wide because length times step can pass 32 bits.
    for (int i = 1; i <= steps; ++i)
        answers += progress(0x80, std::uint32_t(std::uint64_t(session.expected) * i / (steps + 1)), i);
    if (m_options.writeError >= 0 && m_options.writeError <= 8) {
        answers += progress(std::uint8_t(m_options.writeError), 0, steps + 1);
        return answers;
    }
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves an
    // older file of that name as it was.
    QSaveFile file(QDir(m_dir).filePath(session.name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        answers += progress(0, 0, steps + 1);  // the storage could not be written
        return answers;
    }
    emit FileStored(session.name);
    answers += progress(kStatusLast, session.expected, steps + 1);
    return answers;
}

QList<QByteArray> SimProgramFiles::ListRecords() const
{
    struct Entry {
        QByteArray name;
        std::uint32_t size;
        QByteArray date;
    };
    QList<Entry> entries;
    std::uint64_t used = 0;
    const QFileInfoList infos = QDir(m_dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : infos) {
        // Counted before the filter, so files that cannot be listed still show in the used total.
        used += std::uint64_t(info.size());
        const QString name = info.fileName();
        if (name.size() > kStoredNameSize || !IsSafeStoredName(name))
            continue;
        entries.append({name.toLatin1(), std::uint32_t(info.size()),
                        info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1()});
    }

    // Rounds up to whole records: 5 entries give (5 + 3) / 4 = 2. An empty folder still gets one
    // record, so the request is answered with a record marked as last.
    const int count = std::max<int>(1, int((entries.size() + kEntriesPerRecord - 1) / kEntriesPerRecord));
    QList<QByteArray> records;
    for (int r = 0; r < count; ++r) {
        QByteArray record(kListRecordSize, char(0xFF));
        record[0] = char(kClassFile);
        record[1] = char(kIdList);
        record[4] = char(((r + 1) >> 8) & 0xFF);
        record[5] = char((r + 1) & 0xFF);
        const int first = r * kEntriesPerRecord;
        const int inRecord = std::clamp<int>(int(entries.size()) - first, 0, kEntriesPerRecord);
        // Bytes in use after the 8-byte header: a full record gives 20 + 4 * 36 = 164. The record
        // keeps its 172 bytes either way, with unused entries left at 0xFF.
        record[6] = char(20 + kListEntrySize * inRecord);
        record[7] = char(r == count - 1 ? kStatusLast : kStatusMore);
        PutU32(record, 8, m_options.totalSize);
        PutU32(record, 12, std::uint32_t(std::min<std::uint64_t>(used, 0xFFFFFFFFu)));
        PutText(record, 16, 11, m_options.family.toLatin1(), ' ');
        record[27] = char(m_options.optionFlag ? 1 : 0);
        for (int e = 0; e < inRecord; ++e) {
            const Entry& entry = entries[first + e];
            const int at = 28 + e * kListEntrySize;
            // Names are padded with 0xFF as the system's storage keeps them.
            PutText(record, at, kStoredNameSize, entry.name, char(0xFF));
            PutU32(record, at + 12, entry.size);
            PutText(record, at + 16, 20, entry.date, ' ');
        }
        records.append(record);
    }
    return records;
}

// A bare header: bytes 2 and 3 keep 0xFF, and the status sits in byte 7, as in the list and
// progress records.
QByteArray SimProgramFiles::Reply(std::uint8_t msgId, std::uint8_t status) const
{
    QByteArray reply(kHeaderSize, char(0xFF));
    reply[0] = char(kClassFile);
    reply[1] = char(msgId);
    reply[4] = 0;
    reply[5] = 0;
    reply[6] = 0;
    reply[7] = char(status);
    return reply;
}

}  // namespace tlm

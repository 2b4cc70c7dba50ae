/*
 * Builds the requests of the program-file exchange as byte arrays and turns the received bytes
 * into lists, progress values and yes/no results. The functions share no changing state: a builder
 * returns a finished message, and a reader works on bytes that were collected beforehand. Header
 * and record fields are read through ByteAt and U32At, which give zero past the end, so short
 * input yields zeros instead of an access out of range. Field widths count legacy bytes, not
 * characters of the QString. One constant name table links file kinds and system families.
 */
#include "link/ProgramFileMessage.h"

#include "platform/LegacyText.h"

namespace tlm {

namespace {

constexpr std::uint8_t kFileClass = 0xFA;
constexpr std::uint8_t kFiller = 0xFF;
// Ends an upload as the status of a short last block; the list and delete requests carry it too.
constexpr std::uint8_t kStatusLast = 0xEF;

std::uint8_t ByteAt(const QByteArray& bytes, qsizetype i)
{
    return i >= 0 && i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
}

// Big-endian. Bytes past the end count as zero, so a field cut after 00 01 reads as 0x00010000.
std::uint32_t U32At(const QByteArray& bytes, qsizetype i)
{
    return (std::uint32_t(ByteAt(bytes, i)) << 24) | (std::uint32_t(ByteAt(bytes, i + 1)) << 16)
           | (std::uint32_t(ByteAt(bytes, i + 2)) << 8) | std::uint32_t(ByteAt(bytes, i + 3));
}

// Bytes i to i + 3 must exist already; the upload request is created at full size before this is
// called.
void PutU32(QByteArray& bytes, int i, std::uint32_t value)
{
    bytes[i] = char(value >> 24);
    bytes[i + 1] = char(value >> 16);
    bytes[i + 2] = char(value >> 8);
    bytes[i + 3] = char(value);
}

// The text as exactly width bytes: cut (never inside a double-byte character) or padded
// with blanks on the right.
QByteArray FieldBytes(const QString& text, int width)
{
    QByteArray bytes = ToLegacyBytes(CutToByteLength(text, width));
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

// Bytes [from, from + count) of the header with the zero bytes left out, as text.
QString NonZeroText(const QByteArray& header, int from, int count)
{
    // A zero byte is skipped and does not end the text: 41 00 42 reads as AB.
    QByteArray bytes;
    for (int i = from; i < from + count; ++i) {
        const std::uint8_t b = ByteAt(header, i);
        if (b != 0)
            bytes.append(char(b));
    }
    return FromLegacyBytes(bytes);
}

// A text field of a list entry: 0xFF bytes read as blanks, then trimmed.
QString EntryText(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    for (char& c : copy) {
        // Replaced before the conversion, while the filler is still a single byte, so that
        // trimmed() can remove it at the ends.
        if (std::uint8_t(c) == 0xFF)
            c = ' ';
    }
    return FromLegacyBytes(copy).trimmed();
}

// Version and date of the upload request: trimmed, then blank-padded to 10 bytes.
QByteArray LeftAligned(const QByteArray& header, int from)
{
    // Example: two blanks, 1.20 and four blanks give lead = 2 and end = 6, so the four characters
    // come first and six blanks follow.
    QByteArray bytes(10, '\0');
    for (int i = 0; i < 10; ++i)
        bytes[i] = char(ByteAt(header, from + i));
    // Only blanks move: leading blanks go behind, zero bytes stay as they are.
    qsizetype lead = 0;
    while (lead < bytes.size() && bytes[lead] == ' ')
        ++lead;
    qsizetype end = bytes.size();
    // The bound at lead covers a field of blanks only: lead is then 10, nothing is kept and ten
    // blanks are appended.
    while (end > lead && bytes[end - 1] == ' ')
        --end;
    QByteArray out = bytes.mid(lead, end - lead);
    out.append(QByteArray(10 - out.size(), ' '));
    return out;
}

// Rows are the kinds 0-3, columns the families 0-3, so [0][2] is Zorv K30-RWQ. Within a column the
// four endings must differ, because KindFromProgramName tells the kinds apart by them.
const char* const kProgramNames[4][4] = {
    {"Zorv xxx-RWQ", "Zorv K70-RWQ", "Zorv K30-RWQ", "Zorv K70-YQR"},
    {"Zorv xxx-LAN", "Zorv K70-LAN", "Zorv K30-LAN", "Zorv K70-LAN"},
    {"Zorv xxx-DJX", "Zorv K70-DJX", "Zorv K30-DJX", "Zorv K70-FXW"},
    {"Zorv xxx-PRI", "Zorv K70-PRI", "Zorv K30-PRI", "Zorv K70-PRI"},
};

}  // namespace

void BuildFileMsgHeader(QByteArray& msg, std::uint8_t msgId, std::uint8_t kind, std::uint8_t option,
                        std::uint16_t value, std::uint8_t status)
{
    if (msg.size() < 8)
        msg.resize(8);
    msg[0] = char(kFileClass);
    msg[1] = char(msgId);
    msg[2] = char(kind);
    msg[3] = char(option);
    // High byte first: block 300 goes out as 01 2C.
    msg[4] = char(value >> 8);
    msg[5] = char(value & 0xFF);
    msg[6] = char(kFiller);
    msg[7] = char(status);
}

QByteArray BuildFileListRequest()
{
    QByteArray msg(FILE_LIST_REQUEST_SIZE, '\0');
    BuildFileMsgHeader(msg, FILE_MSG_LIST, 0xFF, 0xFF, 1, kStatusLast);
    return msg;
}

QByteArray BuildFileDeleteRequest(std::uint8_t kind, const QString& storedName)
{
    QByteArray msg(FILE_DELETE_REQUEST_SIZE, '\0');
    BuildFileMsgHeader(msg, FILE_MSG_DELETE, kind, 0xFF, 1, kStatusLast);
    // The field has exactly the length of the range it replaces, so the message stays at 8 + 12 =
    // 20 bytes.
    msg.replace(8, FILE_STORED_NAME_SIZE, FieldBytes(storedName, FILE_STORED_NAME_SIZE));
    return msg;
}

QByteArray BuildFileDataBlock(std::uint8_t kind, std::uint16_t block, std::uint8_t status,
                              const QByteArray& data)
{
    QByteArray msg(8, '\0');
    BuildFileMsgHeader(msg, FILE_MSG_UPLOAD, kind, 0xFF, block, status);
    // A full serial chunk of 240 bytes makes a message of 248 bytes, within the 512 a frame reader
    // accepts.
    msg.append(data);
    return msg;
}

QByteArray BuildFileUploadRequest(const QByteArray& header, const QString& fileName,
                                  std::uint32_t fileLength, std::uint8_t kind, std::uint8_t option)
{
    // Layout: 0-7 message header, 8-9 two bytes of the file header, 10-23 name, 24-27 length,
    // 28-37 version, 38-47 date. Each replace puts in as many bytes as it takes out; otherwise the
    // later fields would shift.
    QByteArray msg(FILE_UPLOAD_REQUEST_SIZE, '\0');
    msg[0] = char(kFileClass);
    msg[1] = char(FILE_MSG_UPLOAD);
    msg[2] = char(kind);
    msg[3] = char(option);
    msg[4] = 0;
    msg[5] = 0;
    msg[6] = char(kFiller);
    msg[7] = char(kFiller);
    // Copied as raw bytes, without text conversion; both are zero when the header given is shorter
    // than 65 bytes.
    msg[8] = char(ByteAt(header, 64));
    msg[9] = char(ByteAt(header, 65));
    msg.replace(10, FILE_UPLOAD_NAME_SIZE, FieldBytes(fileName, FILE_UPLOAD_NAME_SIZE));
    PutU32(msg, 24, fileLength);
    msg.replace(28, 10, LeftAligned(header, 16));
    msg.replace(38, 10, LeftAligned(header, 32));
    return msg;
}

QList<FileChunk> CutFileIntoChunks(const QByteArray& file, int chunk)
{
    QList<FileChunk> chunks;
    // With a step of zero the loop below would never advance.
    if (chunk <= 0)
        return chunks;
    for (qsizetype at = 0; at < file.size(); at += chunk) {
        const qsizetype remaining = file.size() - at;
        // Example: 600 bytes in chunks of 240 give two pieces of 240 with 0xFF, then 120 bytes
        // with 0xEF. An empty file gives no piece.
        if (remaining >= chunk)
            chunks.append({file.mid(at, chunk), 0xFF});
        else
            chunks.append({file.mid(at), kStatusLast});
    }
    return chunks;
}

ProgramFileHeader ReadProgramFileHeader(const QByteArray& header)
{
    return {NonZeroText(header, 0, 14), NonZeroText(header, 16, 10), NonZeroText(header, 32, 10)};
}

bool IsFileReplyAccepted(const QByteArray& reply)
{
    // Must come before byte 7 is read; a shorter reply counts as refused.
    if (reply.size() < FILE_REPLY_SIZE)
        return false;
    const std::uint8_t status = std::uint8_t(reply[7]);
    return status == 0xE1 || status == 1;
}

bool IsValidFileListRecord(const QByteArray& record)
{
    // The upper bound is 20 + 144 = 164. A count below 20 still passes, and DecodeFileList takes
    // no entries from such a record.
    return record.size() == FILE_LIST_RECORD_SIZE && ByteAt(record, 1) == FILE_MSG_LIST
           && ByteAt(record, 6) <= 20 + FILE_LIST_ENTRY_AREA;
}

// Works in two passes: the first checks each record and joins the entry areas, the second cuts the
// joined bytes into entries. An entry may therefore begin in one record and end in the next.
bool DecodeFileList(const QByteArray& records, FileList* list)
{
    if (records.isEmpty() || records.size() % FILE_LIST_RECORD_SIZE != 0)
        return false;
    FileList out;
    QByteArray entryBytes;
    for (qsizetype at = 0; at < records.size(); at += FILE_LIST_RECORD_SIZE) {
        const QByteArray record = records.mid(at, FILE_LIST_RECORD_SIZE);
        if (!IsValidFileListRecord(record))
            return false;
        // The count includes 20 bytes that are not entries: 92 leaves 72 bytes, which is two
        // entries of 36.
        const int valid = int(ByteAt(record, 6)) - 20;
        if (valid > 0)
            entryBytes.append(record.mid(FILE_LIST_ENTRIES_AT, valid));
    }
    // These offsets lie in the first record, so the sizes, the family and the option flag of later
    // records are not read.
    out.totalSize = U32At(records, 8);
    out.usedSize = U32At(records, 12);
    out.family = FamilyFromText(FromLegacyBytes(records.mid(16, 11)));
    out.optionAllowed = ByteAt(records, 27) != 0;
    // Left-over bytes too few for a whole entry are dropped.
    for (qsizetype at = 0; at + FILE_LIST_ENTRY_SIZE <= entryBytes.size(); at += FILE_LIST_ENTRY_SIZE) {
        FileListEntry entry;
        entry.name = EntryText(entryBytes.mid(at, 12));
        entry.size = U32At(entryBytes, at + 12);
        entry.date = EntryText(entryBytes.mid(at + 16, 20));
        out.entries.append(entry);
    }
    *list = out;
    return true;
}

QList<FileWriteProgress> DecodeWriteProgress(const QByteArray& records)
{
    QList<FileWriteProgress> out;
    for (qsizetype at = 0; at + FILE_PROGRESS_SIZE <= records.size(); at += FILE_PROGRESS_SIZE)
        out.append({ByteAt(records, at + 7), U32At(records, at + 8)});
    return out;
}

int FamilyFromText(const QString& text)
{
    const QString family = text.trimmed().toUpper();
    // The whole text is compared, so ZORVK70P is not taken for ZORVK70 and the order of the tests
    // does not matter.
    if (family == QLatin1String("ZORVK30"))
        return FAMILY_K30;
    if (family == QLatin1String("ZORVK70"))
        return FAMILY_K70;
    if (family == QLatin1String("ZORVK70P"))
        return FAMILY_K70P;
    return FAMILY_NONE;
}

QString ProgramName(int kind, int family)
{
    // Guards the table access; a kind or family outside 0-3 gives an empty name.
    if (kind < 0 || kind > 3 || family < 0 || family > 3)
        return {};
    return QString::fromLatin1(kProgramNames[kind][family]);
}

int KindFromProgramName(const QString& name, int family, int current)
{
    const QString suffix = name.trimmed().right(3);
    for (int k = 0; k < 4; ++k) {
        // Case counts here. In family 3 the ending YQR gives kind 0, while RWQ matches no row and
        // leaves current.
        if (suffix == ProgramName(k, family).right(3))
            return k;
    }
    return current;
}

QString OlderFileProgramName(const QString& ownFileName, int family)
{
    const QString prefix = ownFileName.trimmed().left(3).toUpper();
    int kind = -1;
    // Both prefixes mean kind 0, and the family alone decides the ending: yqr1.pgm in family 1
    // becomes Zorv K70-RWQ.
    if (prefix == QLatin1String("RWQ") || prefix == QLatin1String("YQR"))
        kind = 0;
    else if (prefix == QLatin1String("LAN"))
        kind = 1;
    else if (prefix == QLatin1String("DJX"))
        kind = 2;
    else if (prefix == QLatin1String("PRI"))
        kind = 3;
    return kind < 0 ? QString() : ProgramName(kind, family);
}

bool FamilyAcceptsProgram(const QString& programName, int family)
{
    // Eight characters stop before the hyphen, so only the family part is judged, not the kind.
    const QString head = programName.trimmed().left(8);
    if (head == QLatin1String("Zorv xxx"))
        return true;
    if (family == FAMILY_K30)
        return head == QLatin1String("Zorv K30");
    if (family == FAMILY_K70)
        return head == QLatin1String("Zorv K70");
    return true;
}

}  // namespace tlm

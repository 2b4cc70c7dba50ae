#pragma once
// The program-file messages (message class 0xFA): the list of the files in the system's
// storage, the upload of a program file (*.PGM) with the system's writing progress, and the
// deletion of a stored file. They begin with the 8-byte header of the link message but have
// lengths of their own; all numbers are big-endian, texts single-byte legacy characters.
//
//   header: class 0xFA, id 18-21, kind, option, seq (16 bits), data length, status

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace tlm {

constexpr std::uint8_t FILE_MSG_LIST = 18;
constexpr std::uint8_t FILE_MSG_UPLOAD = 19;
constexpr std::uint8_t FILE_MSG_PROGRESS = 20;
constexpr std::uint8_t FILE_MSG_DELETE = 21;

constexpr int FILE_REPLY_SIZE = 8;
constexpr int FILE_LIST_REQUEST_SIZE = 8;
constexpr int FILE_LIST_RECORD_SIZE = 172;
constexpr int FILE_LIST_ENTRY_SIZE = 36;
constexpr int FILE_LIST_ENTRIES_AT = 28;
// The entry area of a list record: its valid-byte count (byte 6) is at most 20 + this.
constexpr int FILE_LIST_ENTRY_AREA = FILE_LIST_RECORD_SIZE - FILE_LIST_ENTRIES_AT;
constexpr int FILE_UPLOAD_REQUEST_SIZE = 48;
constexpr int FILE_PROGRESS_SIZE = 12;
constexpr int FILE_DELETE_REQUEST_SIZE = 20;
constexpr int FILE_STORED_NAME_SIZE = 12;
constexpr int FILE_UPLOAD_NAME_SIZE = 14;

// Payload size of a file block on the serial line and of a raw chunk on the LAN.
constexpr int FILE_SERIAL_CHUNK = 240;
constexpr int FILE_LAN_CHUNK = 1024;

// The program file's header: the part of the file the tool reads.
constexpr int PGM_HEADER_SIZE = 512;

// Upload options (byte 3 of the upload request).
constexpr std::uint8_t FILE_OPTION_UPLOAD_RESTART = 1;
constexpr std::uint8_t FILE_OPTION_UPLOAD_ONLY = 2;
constexpr std::uint8_t FILE_OPTION_RESTART_ONLY = 3;

// Writing state of a progress record: finished; 0-8 are error codes; anything else: writing.
constexpr std::uint8_t FILE_WRITE_FINISHED = 0xEF;
constexpr std::uint8_t FILE_WRITE_LAST_ERROR = 8;

// The most bytes of list records held at once (190 records).
constexpr int FILE_RX_BUFFER_MAX = 32767;

// Families of the system (from the list's family text): 0 unknown, 1 K70, 2 K30, 3 K70P.
constexpr int FAMILY_NONE = 0;
constexpr int FAMILY_K70 = 1;
constexpr int FAMILY_K30 = 2;
constexpr int FAMILY_K70P = 3;

// ---- Building ---------------------------------------------------------------------------
// Bytes 0-7 of msg (which already has its final length, at least 8 bytes): 0xFA, id, kind,
// option, value high byte, value low byte, 0xFF, status.
void BuildFileMsgHeader(QByteArray& msg, std::uint8_t msgId, std::uint8_t kind, std::uint8_t option,
                        std::uint16_t value, std::uint8_t status);
// FA 12 FF FF 00 01 FF EF.
QByteArray BuildFileListRequest();
// The 20-byte delete request: header FA 15 kind FF 00 01 FF EF, then the stored name cut or
// blank-padded to 12 bytes.
QByteArray BuildFileDeleteRequest(std::uint8_t kind, const QString& storedName);
// A serial data block: header FA 13 kind FF block FF status, then the file bytes.
QByteArray BuildFileDataBlock(std::uint8_t kind, std::uint16_t block, std::uint8_t status,
                              const QByteArray& data);
// The 48-byte upload request of a program file. header: the file's first bytes (missing
// bytes count as zero); fileName: the file's own name (no folder), cut or blank-padded to 14
// bytes; fileLength: the file's length in bytes.
QByteArray BuildFileUploadRequest(const QByteArray& header, const QString& fileName,
                                  std::uint32_t fileLength, std::uint8_t kind, std::uint8_t option);

// One piece of the file as it goes: FILE_SERIAL_CHUNK or FILE_LAN_CHUNK bytes with status
// 0xFF while at least a whole chunk remains, then the rest (fewer bytes) with status 0xEF.
// A file that is a whole number of chunks long has no piece with 0xEF.
struct FileChunk {
    QByteArray bytes;
    std::uint8_t status = 0xFF;
};
QList<FileChunk> CutFileIntoChunks(const QByteArray& file, int chunk);

// ---- The program file's header ----------------------------------------------------------
struct ProgramFileHeader {
    QString name;     // bytes 0-13, zero bytes skipped (not trimmed)
    QString version;  // bytes 16-25, zero bytes skipped
    QString date;     // bytes 32-41, zero bytes skipped
};
ProgramFileHeader ReadProgramFileHeader(const QByteArray& header);

// ---- Reading the system's messages ------------------------------------------------------
// A reply (8 bytes or more) is accepted when its byte 7 is 0xE1 or 1.
bool IsFileReplyAccepted(const QByteArray& reply);

struct FileListEntry {
    QString name;
    std::uint32_t size = 0;
    QString date;
};

struct FileList {
    std::uint32_t totalSize = 0;
    std::uint32_t usedSize = 0;
    int family = FAMILY_NONE;     // FAMILY_NONE when the family text is none of the three
    bool optionAllowed = false;   // the first record's option flag
    QList<FileListEntry> entries;
};

// A list record as the tool takes it: 172 bytes of message 18 whose valid-byte count does
// not reach beyond the record's entry area.
bool IsValidFileListRecord(const QByteArray& record);
// The list of one or more 172-byte records. False (list untouched) when the bytes are not
// whole records or a record is not valid.
bool DecodeFileList(const QByteArray& records, FileList* list);

struct FileWriteProgress {
    std::uint8_t state = 0;
    std::uint32_t written = 0;
};
// The progress records held: one per whole 12 bytes, in order.
QList<FileWriteProgress> DecodeWriteProgress(const QByteArray& records);

// ---- Program names, kinds and families --------------------------------------------------
// The family of a family text ("ZORVK70" 1, "ZORVK30" 2, "ZORVK70P" 3), compared trimmed and
// upper-cased; FAMILY_NONE for any other text.
int FamilyFromText(const QString& text);
// The program name of a file kind 0-3 in a family 0-3 ("Zorv K70-RWQ").
QString ProgramName(int kind, int family);
// The kind whose program name ends like the trimmed name (last three characters); current
// when none does.
int KindFromProgramName(const QString& name, int family, int current);
// For older files whose header names "ORV PLUS": the program name chosen by the first three
// characters of the file's own name (RWQ or YQR, LAN, DJX, PRI); empty for another prefix.
QString OlderFileProgramName(const QString& ownFileName, int family);
// Whether a program name suits the family: "Zorv xxx" suits all; family 2 wants "Zorv K30",
// family 1 "Zorv K70"; families 0 and 3 take any name.
bool FamilyAcceptsProgram(const QString& programName, int family);

}  // namespace tlm

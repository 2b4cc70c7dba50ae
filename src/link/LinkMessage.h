#pragma once
// LinkMessage: the fixed 80-byte message of the main link, its 8-byte header and the codes
// of both protocol generations. All multi-byte numbers are big-endian.
//
//   byte 0 msg_class, 1 msg_id, 2 sub, 3 mode, 4-5 seq, 6 data_len, 7 status, 8-79 data.
//
// Messages are plain byte arrays (QByteArray), as the transports carry them.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace tlm {

constexpr int MSG_SIZE = 80;
constexpr int MSG_HEADER_SIZE = 8;
constexpr int MSG_DATA_SIZE = 72;

constexpr std::uint8_t MSG_CLASS_DATA = 0x01;
constexpr std::uint8_t MSG_CLASS_FILE = 0xFA;
constexpr std::uint8_t MSG_ID_LINK = 254;
constexpr std::uint8_t MSG_ID_KEEP_ALIVE = 255;
constexpr std::uint8_t MSG_ID_MEMORY_DUMP = 237;
constexpr std::uint8_t SUB_NONE = 0xFF;
constexpr std::uint8_t SUB_LINK_ON = 1;
constexpr std::uint8_t SUB_LINK_OFF = 0;
constexpr std::uint8_t MODE_REQUEST = 0xF0;
constexpr std::uint8_t MSG_FILLER = 0xFF;

// Status codes (old generation: the whole byte; new generation: the low nibble 0-3).
constexpr std::uint8_t STATUS_NO_MMC = 0xE0;
constexpr std::uint8_t STATUS_DONE = 0xE1;
constexpr std::uint8_t STATUS_DENIED = 0xE2;
constexpr std::uint8_t STATUS_BUSY = 0xE3;
constexpr std::uint8_t STATUS_OTHER_USER = 0xEA;
constexpr std::uint8_t STATUS_LAST_BLOCK = 0xEF;
constexpr std::uint8_t STATUS_MORE = 0xFF;

// Status of a block acknowledgement.
constexpr std::uint8_t BLOCK_ACK_NEW = 1;
constexpr std::uint8_t BLOCK_ACK_OLD = 0xE1;

// Byte offsets of the header fields.
namespace MsgByte {
constexpr int msg_class = 0;
constexpr int msg_id = 1;
constexpr int sub = 2;
constexpr int mode = 3;
constexpr int seq_high = 4;
constexpr int seq_low = 5;
constexpr int data_len = 6;
constexpr int status = 7;
constexpr int data = 8;
}  // namespace MsgByte

struct LinkMessageHeader {
    std::uint8_t msg_class = MSG_CLASS_DATA;
    std::uint8_t msg_id = 0;
    std::uint8_t sub = SUB_NONE;
    std::uint8_t mode = MODE_REQUEST;
    std::uint16_t seq = 0;
    std::uint8_t data_len = 0;
    std::uint8_t status = STATUS_MORE;
};

// Fills all 80 bytes of msg (resized to MSG_SIZE): class 1, the id, sub 0xFF, mode 0xF0,
// seq big-endian, the data length, the status, and 72 filler bytes 0xFF. Callers change
// byte 2 or data bytes where their message needs it.
void BuildRequestMsg(QByteArray& msg, std::uint8_t msgId, std::uint16_t seq,
                     std::uint8_t dataLength, std::uint8_t status);

// Writes bytes 0-7 (class 1 and the fields given); the data bytes stay as they are. A msg
// shorter than the header is first grown to MSG_HEADER_SIZE.
void BuildMsgHeader(QByteArray& msg, std::uint8_t msgId, std::uint8_t sub, std::uint8_t mode,
                    std::uint16_t seq, std::uint8_t dataLength, std::uint8_t status);

// The header fields of bytes 0-7; nothing when msg is shorter than the header.
std::optional<LinkMessageHeader> ReadMsgHeader(const QByteArray& msg);

// Sequence number of bytes 4-5 (0 when msg is too short).
std::uint16_t MsgSeq(const QByteArray& msg);
// Byte i of msg as an unsigned number (0 when msg is too short).
std::uint8_t MsgByteAt(const QByteArray& msg, int i);

// One message from the peer read as a link message: exactly MSG_SIZE bytes with a data
// length of at most MSG_DATA_SIZE. data receives the data_len valid data bytes. A message of
// another size or with a longer data length is refused (false) and nothing is written.
bool ReadLinkMessage(const QByteArray& msg, LinkMessageHeader* header, QByteArray* data);

// ---- The two protocol generations --------------------------------------------------------
// seq and status of a request, keep-alive and link-off message.
constexpr std::uint16_t RequestSeq(bool newProtocol) { return newProtocol ? 0 : 1; }
constexpr std::uint8_t RequestStatus(bool newProtocol)
{
    return newProtocol ? STATUS_MORE : STATUS_LAST_BLOCK;
}
// seq and status of a serial block acknowledgement (the LAN always uses the old ones).
constexpr std::uint16_t BlockAckSeq(bool newProtocol) { return newProtocol ? 0 : 1; }
constexpr std::uint8_t BlockAckStatus(bool newProtocol)
{
    return newProtocol ? BLOCK_ACK_NEW : BLOCK_ACK_OLD;
}
// The status of a received message as the serial reply loop reads it: the whole byte in
// the old generation, the low nibble in the new one.
constexpr std::uint8_t ReceivedStatus(std::uint8_t status, bool newProtocol)
{
    return newProtocol ? static_cast<std::uint8_t>(status & 0x0F) : status;
}

// What a received status means, 0/0xE0, 1/0xE1, 2/0xE2 and 3/0xE3 read alike; any other
// status is a data block.
enum class ReplyStatus { NoMmc, Done, Denied, Busy, Data };
ReplyStatus ClassifyReplyStatus(std::uint8_t receivedStatus);

// A request, keep-alive or link message of the given generation: BuildRequestMsg with the
// generation's seq and status, then byte 2 = sub.
void BuildGenerationRequest(QByteArray& msg, std::uint8_t msgId, std::uint8_t sub,
                            std::uint8_t dataLength, bool newProtocol);

// True for the link-off message (byte 1 = 254 and byte 2 = 0).
bool IsLinkOffMessage(const QByteArray& msg);

}  // namespace tlm

#pragma once
// The bytes on the wire as the system sees them: the 80-byte message with its 8-byte
// header, the serial frame around it, and a frame reader fed one byte at a time.
//
// Written for the simulator on its own (not shared with the tool's link code), so the two
// sides of a test check each other.

#include <QByteArray>

#include <cstdint>

namespace tlm::sim {

constexpr int kMsgSize = 80;
constexpr int kHeaderSize = 8;
constexpr int kDataSize = 72;

constexpr std::uint8_t kClassData = 0x01;
constexpr std::uint8_t kClassFile = 0xFA;

constexpr std::uint8_t kIdLink = 254;
constexpr std::uint8_t kIdKeepAlive = 255;
constexpr std::uint8_t kIdMemoryDump = 237;
constexpr std::uint8_t kIdDump = 237;

constexpr std::uint8_t kSubNone = 0xFF;
constexpr std::uint8_t kSubLinkOn = 1;
constexpr std::uint8_t kSubLinkOff = 0;

constexpr std::uint8_t kModeRequest = 0xF0;
constexpr std::uint8_t kModeUploadOnline = 0xF1;
constexpr std::uint8_t kModeUploadLast = 0xF4;

constexpr std::uint8_t kStatusNoMmc = 0xE0;
constexpr std::uint8_t kStatusDone = 0xE1;
constexpr std::uint8_t kStatusDenied = 0xE2;
constexpr std::uint8_t kStatusBusy = 0xE3;
constexpr std::uint8_t kStatusOtherUser = 0xEA;
constexpr std::uint8_t kStatusLastBlock = 0xEF;
constexpr std::uint8_t kStatusMore = 0xFF;
constexpr std::uint8_t kAckNew = 0x01;

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr int kFrameOverhead = 5;
// Longest payload the simulator takes in a frame: an 80-byte message, or a program-file
// message (at most 8 + 240 bytes). A longer length field is refused at once.
constexpr int kMaxFramePayload = 512;

// The fields of a message header.
struct MsgHeader {
    std::uint8_t msgClass = kClassData;
    std::uint8_t id = 0;
    std::uint8_t sub = kSubNone;
    std::uint8_t mode = kModeRequest;
    std::uint16_t seq = 0;
    std::uint8_t dataLen = 0;
    std::uint8_t status = 0;
};

// An 80-byte message: the header, then data (at most 72 bytes), then 0xFF up to the end.
QByteArray MakeMessage(const MsgHeader& header, const QByteArray& data = {});
// The header of a message (zeros for bytes beyond its end).
MsgHeader ReadHeader(const QByteArray& msg);
// The data_len bytes behind the header, bounded by the data area and the message.
QByteArray MessageData(const QByteArray& msg);

// A frame: STX, 16-bit length, payload, XOR of the length bytes and payload, ETX.
QByteArray MakeFrame(const QByteArray& payload);
std::uint8_t FrameChecksum(const QByteArray& payloadWithLength);

// Collects one frame from bytes as they arrive. Bytes before STX are dropped.
class FrameReader {
public:
    enum class Result { Pending, Good, Bad };
    // Feeds one byte. Good: Payload() holds the frame's payload; Bad: a damaged frame
    // (no ETX, wrong checksum, or a length beyond kMaxFramePayload). Either ends the
    // frame, and the reader starts over with the next byte.
    Result Feed(char byte);
    // True while a frame has begun and is not complete.
    bool InFrame() const { return !m_frame.isEmpty(); }
    void Reset() { m_frame.clear(); m_length = -1; }
    const QByteArray& Payload() const { return m_payload; }

private:
    QByteArray m_frame;
    QByteArray m_payload;
    int m_length = -1;
};

}  // namespace tlm::sim

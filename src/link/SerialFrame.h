#pragma once
// SerialFrame: how a payload travels on the serial line, and the control characters of
// the bid handshake.
//
//   STX, length (16 bits, big-endian), payload, checksum, ETX
//
// The checksum is the XOR of both length bytes and the whole payload. A link message gives
// an 85-byte frame; program-file messages use other payload lengths.

#include <QByteArray>

#include <cstdint>

namespace tlm {

constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t ENQ = 0x05;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;

constexpr int FRAME_OVERHEAD = 5;
// The longest payload the tool accepts from the line. The longest message of either
// family is 248 bytes; a length field beyond this bound is refused at once.
constexpr int FRAME_MAX_PAYLOAD = 512;

// The frame of a payload (payload.size() + 5 bytes).
QByteArray BuildSerialFrame(const QByteArray& payload);

// XOR of frame bytes 1 .. total - 3 (total = frame length in bytes); 0 when total < 5 or
// the frame holds fewer than total bytes.
std::uint8_t CalcFrameChecksum(const QByteArray& frame, int total);
// True when the XOR of bytes 1 .. total - 3 equals byte total - 2.
bool CheckFrameChecksum(const QByteArray& frame, int total);

// Reads frames from the line one byte at a time. Bytes before an STX are dropped. The
// reader holds at most FRAME_MAX_PAYLOAD + FRAME_OVERHEAD bytes; after a result other than
// NeedMore, the next byte starts a new search for STX.
class SerialFrameReader {
public:
    enum class Result {
        NeedMore,     // no complete frame yet (also for a dropped byte before STX)
        Frame,        // a good frame: Payload() and Frame() hold it
        BadEnd,       // a complete frame whose last byte is not ETX
        BadChecksum,  // a complete frame ending with ETX whose checksum is wrong
        TooLong,      // the length field is beyond FRAME_MAX_PAYLOAD
    };

    Result Feed(std::uint8_t byte);
    void Reset();

    // True while a frame has begun (an STX was taken) and is not complete.
    bool InFrame() const { return m_count > 0 && !m_done; }
    // The bytes of the last complete frame (or of the frame being read).
    const QByteArray& Frame() const { return m_frame; }
    // The payload of the last good frame.
    QByteArray Payload() const;

private:
    QByteArray m_frame;
    int m_count = 0;
    int m_length = -1;
    bool m_done = false;
};

}  // namespace tlm

/*
 * Wraps payloads into serial frames and recognises frames in a stream of single bytes. Building
 * and checking use the same CalcFrameChecksum, so both cover the same bytes. The reader keeps its
 * state between Feed calls: it waits for STX, takes the length from the next two bytes, then
 * collects until the frame is complete. The result stays readable until the next Feed or Reset.
 */
#include "link/SerialFrame.h"

namespace tlm {

QByteArray BuildSerialFrame(const QByteArray& payload)
{
    const int length = static_cast<int>(payload.size());
    QByteArray frame;
    frame.reserve(length + FRAME_OVERHEAD);
    frame.append(static_cast<char>(STX));
    frame.append(static_cast<char>((length >> 8) & 0xFF));
    frame.append(static_cast<char>(length & 0xFF));
    frame.append(payload);
    // Holds the checksum's place, since the calculation needs the frame at full length.
    frame.append('\0');
    frame.append(static_cast<char>(ETX));
    frame[length + 3] = static_cast<char>(CalcFrameChecksum(frame, length + FRAME_OVERHEAD));
    return frame;
}

std::uint8_t CalcFrameChecksum(const QByteArray& frame, int total)
{
    if (total < FRAME_OVERHEAD || frame.size() < total)
        return 0;
    std::uint8_t sum = 0;
    // For a payload of 3 bytes total is 8: bytes 1-5 are combined, and STX, the checksum at 6 and
    // ETX at 7 stay out.
    for (int i = 1; i <= total - 3; ++i)
        sum ^= static_cast<std::uint8_t>(frame[i]);
    return sum;
}

bool CheckFrameChecksum(const QByteArray& frame, int total)
{
    if (total < FRAME_OVERHEAD || frame.size() < total)
        return false;
    return CalcFrameChecksum(frame, total) == static_cast<std::uint8_t>(frame[total - 2]);
}

void SerialFrameReader::Reset()
{
    m_frame.clear();
    m_count = 0;
    m_length = -1;
    m_done = false;
}

SerialFrameReader::Result SerialFrameReader::Feed(std::uint8_t byte)
{
    if (m_done)
        Reset();
    if (m_count == 0) {
        if (byte != STX)
            return Result::NeedMore;
        m_frame.reserve(FRAME_MAX_PAYLOAD + FRAME_OVERHEAD);
    }
    m_frame.append(static_cast<char>(byte));
    ++m_count;
    if (m_count == 3) {
        m_length = static_cast<std::uint8_t>(m_frame[1]) << 8 | static_cast<std::uint8_t>(m_frame[2]);
        if (m_length > FRAME_MAX_PAYLOAD) {
            m_done = true;
            return Result::TooLong;
        }
    }
    // The length is -1 until the third byte has come; a length of 0 completes the frame at 5
    // bytes.
    if (m_length < 0 || m_count < m_length + FRAME_OVERHEAD)
        return Result::NeedMore;
    m_done = true;
    if (byte != ETX)
        return Result::BadEnd;
    if (!CheckFrameChecksum(m_frame, m_count))
        return Result::BadChecksum;
    return Result::Frame;
}

QByteArray SerialFrameReader::Payload() const
{
    if (m_length <= 0 || m_frame.size() < m_length + FRAME_OVERHEAD)
        return {};
    return m_frame.mid(3, m_length);
}

}  // namespace tlm

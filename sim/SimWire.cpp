/*
 * Builds and takes apart the simulator's messages and serial frames. What MakeMessage lays out can
 * be wrapped by MakeFrame; in the other direction FrameReader strips the frame from its payload,
 * and ReadHeader and MessageData split that into fields and data. The free functions keep no
 * state; only the reader carries a partial frame from one byte to the next.
 */
#include "sim/SimWire.h"

#include <algorithm>

namespace tlm::sim {

QByteArray MakeMessage(const MsgHeader& header, const QByteArray& data)
{
    QByteArray msg(kMsgSize, char(0xFF));
    msg[0] = char(header.msgClass);
    msg[1] = char(header.id);
    msg[2] = char(header.sub);
    msg[3] = char(header.mode);
    msg[4] = char(header.seq >> 8);
    msg[5] = char(header.seq & 0xFF);
    msg[6] = char(header.dataLen);
    msg[7] = char(header.status);
    // Data beyond 72 bytes is dropped. The length byte above comes from header.dataLen, not from
    // data, so the caller keeps the two in step.
    const int n = std::min<int>(data.size(), kDataSize);
    for (int i = 0; i < n; ++i)
        msg[kHeaderSize + i] = data[i];
    return msg;
}

MsgHeader ReadHeader(const QByteArray& msg)
{
    auto at = [&](int i) { return i < msg.size() ? std::uint8_t(msg[i]) : std::uint8_t(0); };
    MsgHeader h;
    h.msgClass = at(0);
    h.id = at(1);
    h.sub = at(2);
    h.mode = at(3);
    h.seq = std::uint16_t(at(4) << 8 | at(5));
    h.dataLen = at(6);
    h.status = at(7);
    return h;
}

QByteArray MessageData(const QByteArray& msg)
{
    if (msg.size() <= kHeaderSize)
        return {};
    const int len = std::min({int(std::uint8_t(msg[6])), kDataSize, int(msg.size()) - kHeaderSize});
    return msg.mid(kHeaderSize, len);
}

std::uint8_t FrameChecksum(const QByteArray& payloadWithLength)
{
    std::uint8_t sum = 0;
    for (char c : payloadWithLength)
        sum ^= std::uint8_t(c);
    return sum;
}

QByteArray MakeFrame(const QByteArray& payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + kFrameOverhead);
    frame.append(kStx);
    frame.append(char(payload.size() >> 8));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    // mid(1) leaves STX out of the checksum. A payload of the single byte 0x41 has the length
    // bytes 00 01, so the checksum is 0x00 ^ 0x01 ^ 0x41 = 0x40 and the frame is 02 00 01 41 40
    // 03.
    frame.append(char(FrameChecksum(frame.mid(1))));
    frame.append(kEtx);
    return frame;
}

FrameReader::Result FrameReader::Feed(char byte)
{
    if (m_frame.isEmpty()) {
        if (byte == kStx)
            m_frame.append(byte);
        return Result::Pending;
    }
    m_frame.append(byte);
    if (m_frame.size() == 3) {
        m_length = std::uint8_t(m_frame[1]) << 8 | std::uint8_t(m_frame[2]);
        if (m_length > kMaxFramePayload) {
            Reset();
            return Result::Bad;
        }
    }
    if (m_length < 0 || m_frame.size() < m_length + kFrameOverhead)
        return Result::Pending;
    // Copied out before Reset clears it, so every return below leaves the reader waiting for a new
    // STX. m_payload changes only on Good.
    const QByteArray frame = m_frame;
    const int total = m_length + kFrameOverhead;
    Reset();
    if (frame[total - 1] != kEtx)
        return Result::Bad;
    if (FrameChecksum(frame.mid(1, total - 3)) != std::uint8_t(frame[total - 2]))
        return Result::Bad;
    m_payload = frame.mid(3, total - kFrameOverhead);
    return Result::Good;
}

}  // namespace tlm::sim

/*
 * Builds and takes apart the link's fixed-size messages, whose header fields sit at the MsgByte
 * offsets. Request building goes from the generation variant through the plain one to the header
 * writer; reading goes through a bounds-checked byte access, so short input can't cause a read
 * past the end. Nothing is kept between calls.
 */
#include "link/LinkMessage.h"

namespace tlm {

void BuildRequestMsg(QByteArray& msg, std::uint8_t msgId, std::uint16_t seq,
                     std::uint8_t dataLength, std::uint8_t status)
{
    // Resizes as well as fills, so nothing of the earlier contents of msg survives; the header
    // must be written after it.
    msg.fill(static_cast<char>(MSG_FILLER), MSG_SIZE);
    BuildMsgHeader(msg, msgId, SUB_NONE, MODE_REQUEST, seq, dataLength, status);
}

void BuildMsgHeader(QByteArray& msg, std::uint8_t msgId, std::uint8_t sub, std::uint8_t mode,
                    std::uint16_t seq, std::uint8_t dataLength, std::uint8_t status)
{
    // Only grows a short buffer: in a longer one the bytes behind the header stay as they are.
    if (msg.size() < MSG_HEADER_SIZE)
        msg.resize(MSG_HEADER_SIZE);
    msg[MsgByte::msg_class] = static_cast<char>(MSG_CLASS_DATA);
    msg[MsgByte::msg_id] = static_cast<char>(msgId);
    msg[MsgByte::sub] = static_cast<char>(sub);
    msg[MsgByte::mode] = static_cast<char>(mode);
    // High byte first: 300 is stored as 1 and 44, and MsgSeq gets 1 * 256 + 44 back.
    msg[MsgByte::seq_high] = static_cast<char>(seq >> 8);
    msg[MsgByte::seq_low] = static_cast<char>(seq & 0xFF);
    msg[MsgByte::data_len] = static_cast<char>(dataLength);
    msg[MsgByte::status] = static_cast<char>(status);
}

std::uint8_t MsgByteAt(const QByteArray& msg, int i)
{
    // A 0 may mean a zero byte or an index outside the message; callers that must tell them apart
    // check the size first.
    return (i >= 0 && i < msg.size()) ? static_cast<std::uint8_t>(msg[i]) : 0;
}

std::uint16_t MsgSeq(const QByteArray& msg)
{
    return static_cast<std::uint16_t>(MsgByteAt(msg, MsgByte::seq_high) << 8 |
                                      MsgByteAt(msg, MsgByte::seq_low));
}

std::optional<LinkMessageHeader> ReadMsgHeader(const QByteArray& msg)
{
    if (msg.size() < MSG_HEADER_SIZE)
        return std::nullopt;
    LinkMessageHeader h;
    h.msg_class = MsgByteAt(msg, MsgByte::msg_class);
    h.msg_id = MsgByteAt(msg, MsgByte::msg_id);
    h.sub = MsgByteAt(msg, MsgByte::sub);
    h.mode = MsgByteAt(msg, MsgByte::mode);
    h.seq = MsgSeq(msg);
    h.data_len = MsgByteAt(msg, MsgByte::data_len);
    h.status = MsgByteAt(msg, MsgByte::status);
    return h;
}

bool ReadLinkMessage(const QByteArray& msg, LinkMessageHeader* header, QByteArray* data)
{
    if (msg.size() != MSG_SIZE)
        return false;
    const auto h = ReadMsgHeader(msg);
    // Checked before any output is written, so a refused message leaves header and data untouched;
    // mid() would silently cut an overlong length short.
    if (!h || h->data_len > MSG_DATA_SIZE)
        return false;
    if (header)
        *header = *h;
    if (data)
        *data = msg.mid(MsgByte::data, h->data_len);
    return true;
}

ReplyStatus ClassifyReplyStatus(std::uint8_t receivedStatus)
{
    // Each outcome has two codes, a small number and a STATUS_ constant; any other value counts as
    // Data, not as an error.
    switch (receivedStatus) {
    case 0:
    case STATUS_NO_MMC:
        return ReplyStatus::NoMmc;
    case 1:
    case STATUS_DONE:
        return ReplyStatus::Done;
    case 2:
    case STATUS_DENIED:
        return ReplyStatus::Denied;
    case 3:
    case STATUS_BUSY:
        return ReplyStatus::Busy;
    default:
        return ReplyStatus::Data;
    }
}

void BuildGenerationRequest(QByteArray& msg, std::uint8_t msgId, std::uint8_t sub,
                            std::uint8_t dataLength, bool newProtocol)
{
    BuildRequestMsg(msg, msgId, RequestSeq(newProtocol), dataLength, RequestStatus(newProtocol));
    // Has to follow BuildRequestMsg, which sets this byte to SUB_NONE.
    msg[MsgByte::sub] = static_cast<char>(sub);
}

bool IsLinkOffMessage(const QByteArray& msg)
{
    // Without the size test a missing sub byte would be compared as 0.
    return msg.size() > MsgByte::sub && MsgByteAt(msg, MsgByte::msg_id) == MSG_ID_LINK &&
           MsgByteAt(msg, MsgByte::sub) == SUB_LINK_OFF;
}

}  // namespace tlm

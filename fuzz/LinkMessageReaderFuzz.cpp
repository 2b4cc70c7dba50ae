// The 80-byte message reader on messages from the peer: any bytes, cut into messages as
// the LAN receiver cuts them; an accepted message never yields more data than it holds.
// fuzz-sources: src/link/LinkMessage.cpp

#include "link/LinkMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The whole input as one message (any length), then every 80-byte block of it.
    tlm::LinkMessageHeader header;
    QByteArray payload;
    if (tlm::ReadLinkMessage(bytes, &header, &payload) && bytes.size() != tlm::MSG_SIZE)
        std::abort();
    for (qsizetype at = 0; at + tlm::MSG_SIZE <= bytes.size(); at += tlm::MSG_SIZE) {
        const QByteArray msg = bytes.mid(at, tlm::MSG_SIZE);
        if (!tlm::ReadLinkMessage(msg, &header, &payload))
            continue;
        if (header.data_len > tlm::MSG_DATA_SIZE || payload.size() != header.data_len ||
            header.seq != tlm::MsgSeq(msg))
            std::abort();
        for (bool newProtocol : {false, true})
            (void)tlm::ClassifyReplyStatus(tlm::ReceivedStatus(header.status, newProtocol));
    }
    (void)tlm::ReadMsgHeader(bytes);
    (void)tlm::IsLinkOffMessage(bytes);
    return 0;
}

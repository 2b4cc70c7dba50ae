// fuzz-links: app
//
// The serial exchange of one request on a line whose other end is the input: the request
// sent with its bid, then the reply loop (ReceiveReplyBlocks) with the system's bids, its
// frames, the acknowledgements every 24 blocks and at the last, the protocol generation
// decided by the first reply, status replies, repeats after busy answers, the link-on reply
// and whole replies decoded into the customer file. The line ends when the input does: the
// system then goes silent.
//
// Input: byte 0 flags (bit 0 the whole request (RequestMsg), else the reply loop alone;
// bit 1 the new generation; bit 2 the first reply after a link start; bit 3 on-line;
// bit 4 link on (message 254, sub 1) asked for instead of byte 1), byte 1 the message id,
// byte 2 the system kind (30 + n % 8); then what the system sends (SerialSystemSide).

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

namespace {
fuzz::FuzzSerialLine gLine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    SetSerialLineStandIn(&gLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    gLinkKind = 0;
    const std::uint8_t flags = in.Byte();
    gNewProtocol = flags & 2;
    gFirstReply = flags & 4;
    gOnLine = flags & 8;
    const bool linkOn = flags & 16;
    std::uint8_t msgId = in.Byte();
    if (linkOn)
        msgId = MSG_ID_LINK;
    gSystemKind = static_cast<std::uint8_t>(30 + in.Byte() % 8);
    gLine.Reset(fuzz::SerialSystemSide(in, msgId));

    if (flags & 1) {
        RequestMsg(msgId, linkOn ? SUB_LINK_ON : SUB_NONE, QString());
    } else {
        gAwaitedMsgId = msgId;
        ReceiveReplyBlocks(msgId);
    }
    if (gLinkState > LINK_STATE_OTHER_USER)
        std::abort();
    fuzz::DrainEvents();
    return 0;
}

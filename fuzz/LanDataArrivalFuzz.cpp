// fuzz-links: app
//
// The LAN receiver (LanDataArrival) fed a stream from the system cut at random points, as
// the socket delivers it: blocks of a reply for the message awaited, stray and foreign
// blocks, status messages, link messages (the link-on reply, the other-user notice, the
// forced log-off), and bytes that are no message at all. Whole replies are decoded into the
// customer file. Whatever comes, the receiver keeps at most an incomplete block, counts no
// block past the highest number and holds no more data than the blocks it took.
//
// Input: byte 0 flags (bit 0 on-line, bit 1 a reply wait on, bit 2 ADMIN mode), byte 1 the
// message awaited, byte 2 the system kind (30 + n % 8), byte 3 the number of cuts (% 16),
// then two bytes per cut; the rest is the stream.

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    const std::uint8_t flags = in.Byte();
    gOnLine = flags & 1;
    gUserMode = (flags & 4) ? ADMIN : SUPER;
    gAwaitedMsgId = in.Byte();
    gSystemKind = static_cast<std::uint8_t>(30 + in.Byte() % 8);
    QList<int> cuts;
    for (int n = in.Byte() % 16; n > 0; --n)
        cuts.append(in.Word());
    if (flags & 2)
        StartMsgWait();

    for (const QByteArray& piece : fuzz::CutStream(in.Rest(), cuts)) {
        LanDataArrival(piece);
        if (gLanRxRaw.size() >= MSG_SIZE || gLanPartial != !gLanRxRaw.isEmpty() ||
            gLanRxRawCount != double(gLanRxRaw.size()))
            std::abort();
        if (gRxBlockCount < 0 || gRxDataCount < 0 || gRxDataCount > double(gRxBlockCount) * MSG_DATA_SIZE)
            std::abort();
    }
    StopMsgWait();
    fuzz::DrainEvents();
    return 0;
}

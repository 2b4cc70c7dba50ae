// The serial frame reader fed the line's bytes one at a time: whatever arrives, a frame it
// accepts has a bounded length, a payload of exactly that length and a good checksum, and
// its buffer never grows past the bound.
// fuzz-sources: src/link/SerialFrame.cpp

#include "link/SerialFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using tlm::SerialFrameReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SerialFrameReader reader;
    for (std::size_t i = 0; i < size; ++i) {
        const SerialFrameReader::Result result = reader.Feed(data[i]);
        if (reader.Frame().size() > tlm::FRAME_MAX_PAYLOAD + tlm::FRAME_OVERHEAD)
            std::abort();
        if (result != SerialFrameReader::Result::Frame)
            continue;
        const QByteArray frame = reader.Frame();
        const QByteArray payload = reader.Payload();
        if (frame.size() != payload.size() + tlm::FRAME_OVERHEAD ||
            payload.size() > tlm::FRAME_MAX_PAYLOAD ||
            !tlm::CheckFrameChecksum(frame, static_cast<int>(frame.size())))
            std::abort();
        // What the builder makes of the payload is the frame that was read.
        if (tlm::BuildSerialFrame(payload) != frame)
            std::abort();
    }
    return 0;
}

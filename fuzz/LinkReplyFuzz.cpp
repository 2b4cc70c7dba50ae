// fuzz-links: app
//
// The system's link messages (message 254): the answer to link on in both generations with
// the system-information record, refusals, the other-user notice and the forced log-off.
// Either one message handed to HandleLinkReply as a receiver hands it on, or the whole
// link on (LinkOn on a modem link, whose line is the input): the link-on request, its
// reply and the read list after it. The system's passcode never stays in the message or
// in the received record, and what is kept of it is at most four characters.
//
// Input: byte 0 flags (bit 0 the whole link on, else one message; bit 1 the new generation;
// bit 2 a LAN link; bit 3 on-line; bit 4 ADMIN mode), byte 1 the system kind before the
// reply; then the message (any length), or what the system sends (SerialSystemSide).

#include "FuzzSupport.h"
#include "link/LinkOnOff.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

namespace {

fuzz::FuzzSerialLine gLine;

void CheckPasscodeTaken(const QByteArray& before, const QByteArray& after)
{
    if (LinkedSystemPasscode().size() > kSysInfoPasscodeLength)
        std::abort();
    // An accepted old-generation reply with system information.
    if (before.size() < MSG_SIZE || MsgByteAt(before, MsgByte::sub) != SUB_LINK_ON || gNewProtocol)
        return;
    const std::uint8_t status = MsgByteAt(before, MsgByte::status);
    const int length = MsgByteAt(before, MsgByte::data_len);
    if (status == STATUS_NO_MMC || status == STATUS_DENIED || status == STATUS_OTHER_USER || length == 0 ||
        length > MSG_DATA_SIZE)
        return;
    for (int i = kSysInfoPasscodeOffset; i < kSysInfoPasscodeOffset + kSysInfoPasscodeLength && i < length; ++i) {
        if (MsgByteAt(after, MsgByte::data + i) != 0xFF)
            std::abort();
    }
}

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
    const std::uint8_t flags = in.Byte();
    gNewProtocol = flags & 2;
    gLinkKind = (flags & 4) ? 2 : 0;
    gOnLine = flags & 8;
    gUserMode = (flags & 16) ? ADMIN : SUPER;
    gSystemKind = in.Byte();

    if (flags & 1) {
        // A modem link: the dialler has opened the line, so link on goes straight to it.
        gLinkKind = 1;
        gOnLine = false;
        gFirstReply = true;
        gLine.Reset(fuzz::SerialSystemSide(in, MSG_ID_LINK));
        LinkOn();
    } else {
        QByteArray message = in.Rest();
        const QByteArray before = message;
        HandleLinkReply(message);
        if (message.size() != before.size())
            std::abort();
        CheckPasscodeTaken(before, message);
        (void)OtherUserPrompt(before);
    }
    if (gLinkState > LINK_STATE_OTHER_USER)
        std::abort();
    ForgetLinkedSystemPasscode();
    fuzz::DrainEvents();
    return 0;
}

#include "app/Services.h"
#include "app/mduDefine.h"
#include "link/Link.h"

namespace tlm {

void ReceiveReplyBlocks(std::uint8_t) { gLinkState = LINK_STATE_FAILED; }
void LanDataArrival(const QByteArray&) {}
void LanConnected()
{
    StopMsgWait();
    gLinkState = LINK_STATE_OK;
    gWaitDone = true;
}

}  // namespace tlm

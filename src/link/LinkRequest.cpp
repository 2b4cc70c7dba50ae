// The request and reply exchange: RequestMsg, the serial reply loop with its generation
// decision, the LAN receiver and the bookkeeping of an exchange.

#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "platform/LegacyText.h"

#include <QMessageBox>

#include <algorithm>

namespace tlm {

namespace {
constexpr int REQUEST_ROUNDS = 10;
constexpr int RX_FAILURES = 10;
constexpr int ACK_EVERY = 24;
constexpr double PROGRESS_STEP = 0.1;
// The highest block number of a reply (16-bit signed count).
constexpr int MAX_BLOCK_SEQ = 32767;

constexpr int kTextConnectionLost = 2227;
constexpr int kTextLinkErrorTitle = 2228;
constexpr int kTextCheckLan = 9191;
constexpr int kTextReceiveFailed = 2309;
constexpr int kTextCommErrorTitle = 2308;

// The bar's value in tenths, so that steps of 0.1 add up.
double gProgressValue = 0;

void SetProgress(double value)
{
    gProgressValue = value;
    if (QProgressBar* bar = LinkProgressBar(2))
        bar->setValue(static_cast<int>(value));
}

void ProgressToMaximum()
{
    QProgressBar* bar = LinkProgressBar(2);
    gProgressValue = bar ? bar->maximum() : 0;
    if (bar)
        bar->setValue(bar->maximum());
}

void ProgressStep()
{
    QProgressBar* bar = LinkProgressBar(2);
    if (!bar)
        return;
    const double maximum = bar->maximum();
    SetProgress(maximum > gProgressValue + PROGRESS_STEP ? gProgressValue + PROGRESS_STEP : maximum);
}

// Writes the data bytes of a block into gRxBuffer at position at; the buffer ends behind them.
void StoreBlockData(const QByteArray& msg, int at, int length)
{
    gRxBuffer.resize(at + length);
    std::copy_n(msg.constData() + MsgByte::data, length, gRxBuffer.data() + at);
}

void ReportLinkFailure()
{
    HideWaitMessage();
    if (gLinkState == LINK_STATE_LOST)
        ShowMessageBox(QMessageBox::Warning,
                       GetLangText(kTextConnectionLost) + QLatin1Char('\n') + GetLangText(kTextCheckLan),
                       GetLangText(kTextLinkErrorTitle));
    else if (gLinkState == LINK_STATE_FAILED)
        LangMessageBox(QMessageBox::Critical, kTextReceiveFailed, kTextCommErrorTitle);
}

bool IsLinkOffRequest(std::uint8_t msgId, std::uint8_t sub)
{
    return msgId == MSG_ID_LINK && sub == SUB_LINK_OFF;
}
}  // namespace

QProgressBar* LinkProgressBar(std::uint8_t bulkMode)
{
    if (gTransferMode == bulkMode && gBulkProgressBar)
        return gBulkProgressBar;
    frmDispMsg* box = frmDispMsg::Current();
    return box ? box->prgLoad : nullptr;
}

void ResetTransferState()
{
    gAwaitedMsgId = 255;
    gRxDataCount = 0;
    gRxBlockCount = 0;
    gLanPartial = false;
    gLanRxRaw.clear();
    gLanRxRawCount = 0;
    gUploadPartSent = false;
    gUserCancel = false;
    gWaitDone = false;
    gLinkState = LINK_STATE_OK;
    DropReplyDataSoFar();
    if (gServiceCallHook)
        gServiceCallHook(QStringLiteral("ResetTransferState"));
}

void RequestMsg(std::uint8_t msgId, std::uint8_t subFunction, const QString& text)
{
    // A test that follows the service calls stands in for the system here: the call is
    // reported and the test's hook leaves the outcome in gLinkState; nothing is sent.
    if (gServiceCallHook) {
        gLinkState = LINK_STATE_FAILED;
        gServiceCallHook(QStringLiteral("RequestMsg %1 %2 '%3'").arg(msgId).arg(subFunction).arg(text));
        return;
    }
    LinkBusyGuard busy;
    QByteArray msg;
    const int textLength = std::min<int>(static_cast<int>(text.size()), 255);
    BuildGenerationRequest(msg, msgId, subFunction, static_cast<std::uint8_t>(textLength),
                           gNewProtocol);
    ResetTransferState();
    gAwaitedMsgId = msgId;
    if (msgId == MSG_ID_MEMORY_DUMP) {
        const int digits = gDbVersion > 213 ? 8 : 6;
        const QByteArray address = ToLegacyBytes(text.left(digits)).left(digits);
        std::copy(address.begin(), address.end(), msg.begin() + MsgByte::data);
    }
    SetProgress(0);

    if (gLinkKind == 2) {
        LinkPort& port = LinkPort::Instance();
        if (port.SendTcp(msg)) {
            if (IsLinkOffRequest(msgId, subFunction)) {
                YieldEvents();
                return;
            }
            StartMsgWait();
            gWaitDone = false;
            gLinkState = LINK_STATE_OK;
            // While the system reads and sends the table, the decoding of its reply begins.
            TakeReplyDataSoFar(msgId, 0);
            WaitLanReply();
            StopMsgWait();
            DropReplyDataSoFar();
            if (gLinkState == LINK_STATE_OK)
                return;
        } else {
            gLinkState = LINK_STATE_LOST;
        }
    } else if (!SerialLineOpen()) {
        gLinkState = LINK_STATE_FAILED;
    } else {
        for (int round = 0; round < REQUEST_ROUNDS; ++round) {
            if (!SendSerialFrame(msg)) {
                gLinkState = LINK_STATE_FAILED;
                break;
            }
            ReceiveReplyBlocks(msgId);
            if (gLinkState == LINK_STATE_OK)
                return;
            if (gLinkState != LINK_STATE_BUSY)
                break;
        }
    }
    ReportLinkFailure();
}

void ReceiveReplyBlocks(std::uint8_t msgId)
{
    QByteArray ack;
    BuildRequestMsg(ack, msgId, BlockAckSeq(gNewProtocol), 0, BlockAckStatus(gNewProtocol));
    int failures = 0;
    int lastSeq = 0;
    int collected = 0;
    QByteArray msg;
    for (;;) {
        if (failures >= RX_FAILURES) {
            gLinkState = LINK_STATE_FAILED;
            return;
        }
        if (!WaitForEnquiry()) {
            gLinkState = LINK_STATE_BUSY;
            return;
        }
        if (!ReceiveSerialFrame(msg)) {
            ++failures;
            continue;
        }
        failures = 0;
        const int seq = MsgSeq(msg);
        if (gFirstReply) {
            gNewProtocol = true;
            gFirstReply = false;
        }
        LinkMessageHeader header;
        // A frame that is no link message, or claims more data than a message holds, is a
        // bad block; so is one out of order or for another message.
        if (!ReadLinkMessage(msg, &header, nullptr) || (seq != lastSeq + 1 && seq != 0) ||
            header.msg_id != msgId) {
            ++failures;
            continue;
        }
        const std::uint8_t status = ReceivedStatus(header.status, gNewProtocol);
        switch (ClassifyReplyStatus(status)) {
        case ReplyStatus::NoMmc:
            gLinkState = LINK_STATE_NO_MMC;
            return;
        case ReplyStatus::Denied:
            gLinkState = LINK_STATE_DENIED;
            return;
        case ReplyStatus::Busy:
            gLinkState = LINK_STATE_BUSY;
            return;
        case ReplyStatus::Done:
            gLinkState = LINK_STATE_OK;
            if (msgId == MSG_ID_LINK) {
                if (header.sub == SUB_LINK_ON)
                    gNewProtocol = header.status != STATUS_DONE;
                HandleLinkReply(msg);
            }
            return;
        case ReplyStatus::Data:
            break;
        }
        if (seq > MAX_BLOCK_SEQ || lastSeq >= MAX_BLOCK_SEQ) {
            ++failures;
            continue;
        }
        if (header.data_len > 0) {
            StoreBlockData(msg, collected, header.data_len);
            collected += header.data_len;
        }
        ++lastSeq;
        const bool last = gNewProtocol ? seq == 0 : header.status == STATUS_LAST_BLOCK;
        if (last) {
            SendSerialFrame(ack);
            ProgressToMaximum();
            if (collected > 0)
                DecodeReceivedTable(msgId, collected);
            gLinkState = LINK_STATE_OK;
            return;
        }
        if (seq % ACK_EVERY == 0)
            SendSerialFrame(ack);
        ProgressStep();
    }
}

void LanConnected()
{
    StopMsgWait();
    gLinkState = LINK_STATE_OK;
    gWaitDone = true;
}

void LanDataArrival(const QByteArray& bytes)
{
    // The reply wait starts again with every arrival, when a wait is on.
    RestartMsgWait();
    StopLanTick();

    if (gLanPartial)
        gLanRxRaw += bytes;
    else
        gLanRxRaw = bytes;
    const int whole = static_cast<int>(gLanRxRaw.size() / MSG_SIZE) * MSG_SIZE;
    QByteArray blocks;
    if (whole == gLanRxRaw.size()) {
        blocks.swap(gLanRxRaw);
    } else {
        blocks = gLanRxRaw.left(whole);
        // Only an incomplete block (under 80 bytes) waits for the next arrival.
        gLanRxRaw.remove(0, whole);
    }
    gLanPartial = !gLanRxRaw.isEmpty();
    gLanRxRawCount = static_cast<double>(gLanRxRaw.size());

    bool acknowledged = false;  // a block of the reply was acknowledged, and more follow
    for (int at = 0; at < whole; at += MSG_SIZE) {
        // The block where it lies; a link message, which is kept, as a copy of its own.
        const QByteArray msg = QByteArray::fromRawData(blocks.constData() + at, MSG_SIZE);
        const auto header = ReadMsgHeader(msg);
        if (header->msg_id == MSG_ID_LINK) {
            QByteArray own(msg.constData(), msg.size());
            if (header->status == STATUS_OTHER_USER) {
                gLanOtherUserNotice = own;
                gLinkState = LINK_STATE_OTHER_USER;
            } else
                HandleLinkReply(own);
            gWaitDone = true;
            // Blocks behind a link message are dropped.
            gLanRxRaw.clear();
            gLanPartial = false;
            gLanRxRawCount = 0;
            return;
        }
        if (header->seq != gRxBlockCount + 1 || header->msg_id != gAwaitedMsgId)
            continue;
        switch (header->status) {
        case STATUS_NO_MMC:
            gLinkState = LINK_STATE_NO_MMC;
            gWaitDone = true;
            continue;
        case STATUS_DONE:
            gLinkState = LINK_STATE_OK;
            gWaitDone = true;
            continue;
        case STATUS_DENIED:
            gLinkState = LINK_STATE_DENIED;
            gWaitDone = true;
            continue;
        case STATUS_BUSY:
            gLinkState = LINK_STATE_BUSY;
            gWaitDone = true;
            continue;
        default:
            break;
        }
        // An upload block is answered with a status alone: data blocks then (the system's
        // answer to a block it took for a request) are neither stored nor acknowledged, and
        // never taken as the block's acknowledgement.
        if (gUploadPartSent)
            continue;
        // A block claiming more data than a message holds is dropped like a stray one.
        if (header->data_len > MSG_DATA_SIZE || gRxBlockCount >= MAX_BLOCK_SEQ)
            continue;
        if (header->data_len > 0) {
            StoreBlockData(msg, static_cast<int>(gRxDataCount), header->data_len);
            gRxDataCount += header->data_len;
        }
        ++gRxBlockCount;
        const auto ack = [] {
            QByteArray msg;
            BuildRequestMsg(msg, gAwaitedMsgId, 1, 0, BLOCK_ACK_OLD);
            return msg;
        };
        if (header->status == STATUS_LAST_BLOCK) {
            StopMsgWait();
            LinkPort::Instance().SendTcp(ack());
            ProgressToMaximum();
            if (gRxDataCount > 0)
                DecodeReceivedTable(header->msg_id, static_cast<std::int32_t>(gRxDataCount));
            gLinkState = LINK_STATE_OK;
            gWaitDone = true;
        } else {
            if (gRxBlockCount % ACK_EVERY == 0) {
                LinkPort::Instance().SendTcp(ack());
                acknowledged = true;
            }
            ProgressStep();
        }
    }
    // While the system makes the next blocks, the data so far is decoded ahead.
    if (acknowledged && !gWaitDone && gLinkState == LINK_STATE_OK && gRxDataCount > 0)
        TakeReplyDataSoFar(gAwaitedMsgId, static_cast<std::int32_t>(gRxDataCount));
}

}  // namespace tlm

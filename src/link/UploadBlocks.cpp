// Upload blocks: an encoded table image cut into 80-byte messages, each sent and
// acknowledged before the next.
//
// Records of up to 72 bytes travel whole, as many as fit in a block. A longer record is
// cut into blocks of 72 bytes whose part byte counts down from Int(R / 72); the block with
// the record's last bytes carries part 0.

#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"

#include <QMessageBox>

#include <algorithm>

namespace tlm {

namespace {
constexpr int UPLOAD_TRIES = 10;

constexpr int kTextConnectionLost = 2227;
constexpr int kTextLinkErrorTitle = 2228;
constexpr int kTextCheckLan = 9191;
constexpr int kTextSendFailed = 2300;
constexpr int kTextUploadErrorTitle = 2301;

void ReportUploadFailure()
{
    HideWaitMessage();
    // A block that was never acknowledged is a failed upload, whatever state the last
    // attempt left.
    if (gLinkState == LINK_STATE_OK)
        gLinkState = LINK_STATE_FAILED;
    // A bulk upload that this ends says so itself, with the tables it got through.
    if (gTransferMode == 1 && (gLinkState == LINK_STATE_LOST || gLinkState == LINK_STATE_FAILED))
        return;
    QString title;
    const QString text = UploadFailureText(&title);
    ShowMessageBox(gLinkState == LINK_STATE_LOST ? QMessageBox::Warning : QMessageBox::Critical, text, title);
}

bool SendUploadBlockOnce(const QByteArray& block, bool* stop)
{
    if (gLinkKind == 2) {
        LinkPort& port = LinkPort::Instance();
        if (!port.SendTcp(block)) {
            gLinkState = LINK_STATE_LOST;
            *stop = true;
            return false;
        }
        StartMsgWait();
        gWaitDone = false;
        gLinkState = LINK_STATE_OK;
        // Only the system's answer to the block ends the wait: the receiver takes no data
        // blocks meanwhile.
        gUploadPartSent = true;
        WaitLanReply();
        gUploadPartSent = false;
        StopMsgWait();
        if (gLinkState == LINK_STATE_LOST)
            *stop = true;
        return gLinkState == LINK_STATE_OK;
    }
    if (!SendSerialFrame(block)) {
        gLinkState = LINK_STATE_FAILED;
        *stop = true;
        return false;
    }
    QByteArray answer;
    if (!WaitForEnquiry() || !ReceiveSerialFrame(answer))
        return false;
    const std::uint8_t status = MsgByteAt(answer, MsgByte::status);
    if (answer.size() >= MSG_HEADER_SIZE &&
        MsgByteAt(answer, MsgByte::msg_id) == MsgByteAt(block, MsgByte::msg_id) &&
        MsgByteAt(answer, MsgByte::sub) == MsgByteAt(block, MsgByte::sub) &&
        (status == STATUS_DONE || status == BLOCK_ACK_NEW)) {
        gLinkState = LINK_STATE_OK;
        return true;
    }
    return false;
}
}  // namespace

QString UploadFailureText(QString* title)
{
    if (gLinkState == LINK_STATE_LOST) {
        if (title)
            *title = GetLangText(kTextLinkErrorTitle);
        return GetLangText(kTextConnectionLost) + QLatin1Char('\n') + GetLangText(kTextCheckLan);
    }
    if (title)
        *title = GetLangText(kTextUploadErrorTitle);
    return GetLangText(kTextSendFailed);
}

QList<QByteArray> PlanUploadBlocks(std::uint8_t msgId, std::uint8_t uploadCode,
                                   std::uint8_t recordLength, const QByteArray& image,
                                   bool newProtocol)
{
    const int total = static_cast<int>(image.size());
    const int r = recordLength;
    const bool longRecords = r > MSG_DATA_SIZE;
    // Bytes of a full block of short records: as many whole records as fit.
    const int perBlock = r == 0 ? MSG_DATA_SIZE : (MSG_DATA_SIZE / r) * r;
    const int d = r / MSG_DATA_SIZE;

    QList<QByteArray> blocks;
    int pos = 0;
    int left = total;
    int seq = 0;
    int part = longRecords ? d + 1 : SUB_NONE;
    int recordLeft = r;
    bool last = false;
    while (!last) {
        int length = 0;
        if (total <= MSG_DATA_SIZE) {
            length = total;
            last = true;
            part = longRecords ? 0 : SUB_NONE;
        } else if (left <= MSG_DATA_SIZE) {
            length = left;
            last = true;
            if (longRecords)
                part = 0;
        } else if (!longRecords) {
            length = perBlock;
        } else if (recordLeft > MSG_DATA_SIZE) {
            --part;
            length = MSG_DATA_SIZE;
            recordLeft -= MSG_DATA_SIZE;
        } else {
            part = 0;
            length = recordLeft;
        }
        std::uint16_t blockSeq = static_cast<std::uint16_t>(seq + 1);
        std::uint8_t status = STATUS_MORE;
        if (last) {
            blockSeq = newProtocol ? 0 : static_cast<std::uint16_t>(seq + 1);
            status = newProtocol ? STATUS_MORE : STATUS_LAST_BLOCK;
        }
        ++seq;
        if (seq > MAX_UPLOAD_BLOCKS)
            return {};
        QByteArray block(MSG_SIZE, static_cast<char>(MSG_FILLER));
        BuildMsgHeader(block, msgId, static_cast<std::uint8_t>(part), uploadCode, blockSeq,
                       static_cast<std::uint8_t>(length), status);
        std::copy_n(image.constData() + pos, length, block.data() + MsgByte::data);
        blocks.append(block);
        pos += length;
        left -= length;
        if (longRecords && part == 0) {
            part = d + 1;
            recordLeft = r;
        }
    }
    return blocks;
}

bool SendUploadBlock(const QByteArray& block)
{
    bool stop = false;
    for (int attempt = 0; attempt < UPLOAD_TRIES && !stop; ++attempt) {
        if (SendUploadBlockOnce(block, &stop))
            return true;
    }
    ReportUploadFailure();
    return false;
}

void SendUploadImage(std::uint8_t msgId, std::uint8_t uploadCode, std::uint8_t recordLength)
{
    // A test that follows the service calls stands in for the system here (see RequestMsg).
    if (gServiceCallHook) {
        gLinkState = LINK_STATE_FAILED;
        gServiceCallHook(QStringLiteral("SendUploadImage %1 %2 %3")
                             .arg(msgId)
                             .arg(uploadCode)
                             .arg(recordLength));
        return;
    }
    LinkBusyGuard busy;
    ResetTransferState();
    gAwaitedMsgId = msgId;
    // Only bytes the image holds are sent, whatever length is claimed for it.
    const qint64 length = std::clamp<qint64>(static_cast<qint64>(gUploadLength), 0, gUploadImage.size());
    const QList<QByteArray> blocks =
        PlanUploadBlocks(msgId, uploadCode, recordLength, gUploadImage.left(length), gNewProtocol);
    if (blocks.isEmpty()) {
        gLinkState = LINK_STATE_FAILED;
        ReportUploadFailure();
        return;
    }
    // The estimate of the block count that moves the progress bar.
    const int r = recordLength == 0 ? MSG_DATA_SIZE : recordLength;
    double estimate = 1;
    if (length > MSG_DATA_SIZE) {
        estimate = r <= MSG_DATA_SIZE
                       ? static_cast<double>(length / ((MSG_DATA_SIZE / r) * r) + 1)
                       : static_cast<double>((length / r) * (r / MSG_DATA_SIZE + 1));
    }
    for (int sent = 0; sent < blocks.size(); ++sent) {
        gUploadBlock = blocks[sent];
        if (QProgressBar* bar = LinkProgressBar(1)) {
            const bool last = sent + 1 == blocks.size();
            bar->setValue(last ? bar->maximum()
                               : std::min(bar->maximum(), static_cast<int>(sent / estimate * 100)));
        }
        if (!SendUploadBlock(gUploadBlock))
            return;
    }
    gLinkState = LINK_STATE_OK;
}

}  // namespace tlm

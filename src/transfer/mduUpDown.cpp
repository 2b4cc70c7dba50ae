// The table decoder and encoder of the link: a reply in gRxBuffer into the table of its
// message in gCustomerDb, and a table of gCustomerDb into gUploadImage, sent by
// SendUploadImage. A table is replaced only whole (one transaction); a table whose values
// don't all fit their fields is not sent. Every failure is told to the user, but those of a
// bulk download, which goes through its DownloadDecoding and names them at its end.

#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"

namespace tlm {

namespace {

constexpr int kTextSending = 6025;
constexpr int kTextNoRecordMap = 2460;
constexpr int kTextBadRecordMap = 2461;
constexpr int kTextNotStored = 2462;
constexpr int kTextOutOfRange = 2463;
constexpr int kTextTooManyRecords = 2464;
constexpr int kTextNotRead = 2465;

void ReportOutcome(const CodecOutcome& outcome, int msgId, int mmcNo, bool sending)
{
    if (!outcome.Ok())
        ShowMessageBox(QMessageBox::Warning, CodecOutcomeText(outcome, msgId, mmcNo, sending), kProgramTitle);
}

// The language text number of the MMC name of a message (string_id of its first applicable
// TREE_TEXT row); 0 when there is none.
int TreeTextStringId(std::uint8_t msgId)
{
    int stringId = 0;
    if (!gSheetInfoDb.IsOpen())
        return 0;
    gSheetInfoDb.ReadRows(
        QStringLiteral("SELECT string_id, country, \"System\", \"Version\" FROM TREE_TEXT WHERE msg_id = ? "
                       "ORDER BY rowid"),
        {int(msgId)}, [&stringId](const QueryRow& r) {
            if (stringId != 0 || r.IsNull(1) || r.IsNull(2) || r.IsNull(3))
                return;
            if (!IsRowApplicable(TrimBlanks(r.Text(1)), TrimBlanks(r.Text(2)), TrimBlanks(r.Text(3))))
                return;
            stringId = int(NumberFromValue(r.Value(0)).value_or(0));
            if (stringId == 0)
                stringId = -1;  // an applicable row without a name: no wait box
        });
    return stringId;
}

// The decoding of a LAN reply begun while its blocks come: its table's rows deleted and
// the records of the data so far stored, within the table's transaction (or savepoint),
// which stays open until DecodeReceivedTable completes it or it is dropped.
struct ReplyAhead {
    std::uint8_t msgId = 0;
    // What the dictionary row and the plan followed: the same for the whole data, or the
    // whole data is decoded anew.
    int dbVersion = 0;
    int countryId = 0;
    int systemKind = 0;
    sqlite3* connection = nullptr;
    DictionaryRow row;
    QByteArray taken;  // the data decoded from, as it was given
    std::unique_ptr<TableDecoder> decoder;
    std::unique_ptr<TableDecoding> decoding;  // nullptr: the reply is decoded whole at its end

    bool Serves(std::uint8_t id, const QByteArray& data) const
    {
        return id == msgId && gDbVersion == dbVersion && gCountryId == countryId && gSystemKind == systemKind
               && gCustomerDb.Handle() == connection && data.startsWith(taken);
    }
};

// Never destroyed at the program's end: it is dropped when its exchange ends.
ReplyAhead*& CurrentReplyAhead()
{
    static ReplyAhead* ahead = nullptr;
    return ahead;
}

// The records stored at a time between looks at the link (about a few tens of
// microseconds of work), so that the system's next blocks are taken at once.
constexpr int kAheadRecordsPerLook = 64;

constexpr int kSystemInfoTable = 20000;

}  // namespace

void DropReplyDataSoFar()
{
    ReplyAhead*& ahead = CurrentReplyAhead();
    delete ahead;  // a decoding not completed rolls its table back
    ahead = nullptr;
}

void TakeReplyDataSoFar(std::uint8_t msgId, std::int32_t byteCount)
{
    // A bulk download decodes its replies at the turns of the event loop itself; a test
    // that stands in for the link decodes nothing ahead.
    if (gServiceCallHook || DownloadDecoding::Current() || msgId == 0 || msgId == 255 || !gCustomerDb.IsOpen())
        return;
    const QByteArray data = gRxBuffer.left(std::clamp<qint64>(byteCount, 0, gRxBuffer.size()));
    ReplyAhead*& ahead = CurrentReplyAhead();
    if (ahead && !ahead->Serves(msgId, data))
        DropReplyDataSoFar();
    if (!ahead) {
        ahead = new ReplyAhead;
        ahead->msgId = msgId;
        ahead->dbVersion = gDbVersion;
        ahead->countryId = gCountryId;
        ahead->systemKind = gSystemKind;
        ahead->connection = gCustomerDb.Handle();
        // The system's information is one record of the whole reply: decoded at its end.
        if (!LookupRecordDictionary(gSheetInfoDb, msgId, &ahead->row) || ahead->row.mmcNo == kSystemInfoTable)
            return;
        ahead->decoder = std::make_unique<TableDecoder>(gCustomerDb, gSheetInfoDb);
        ahead->decoding = ahead->decoder->BeginGrowing(ahead->row, gDbVersion);
    }
    if (!ahead->decoding || !ahead->decoding->Growing())
        return;
    ahead->taken = data;
    while (ahead->decoding->Grow(data, kAheadRecordsPerLook) > 0 && !LinkInputWaiting()) {
    }
}

QString CodecOutcomeText(const CodecOutcome& outcome, int msgId, int mmcNo, bool sending)
{
    using Error = CodecOutcome::Error;
    // The language text, then which table (or message) it is about.
    QString text;
    switch (outcome.error) {
    case Error::None:
        break;
    case Error::NoDictionaryRow:
        text = GetLangText(kTextNoRecordMap) + QStringLiteral("\n\n(%1)").arg(msgId);
        break;
    case Error::BadDictionaryRow:
    case Error::NoTable:
        text = GetLangText(kTextBadRecordMap) + QStringLiteral("\n\nMMC %1").arg(mmcNo);
        break;
    case Error::DatabaseError:
        text = GetLangText(sending ? kTextNotRead : kTextNotStored) + QStringLiteral("\n\nMMC %1").arg(mmcNo);
        break;
    case Error::ValueOutOfRange:
        text = GetLangText(kTextOutOfRange)
               + QStringLiteral("\n\nMMC %1 [%2, %3]").arg(mmcNo).arg(outcome.record + 1).arg(outcome.column);
        break;
    case Error::TooManyRecords:
        text = GetLangText(kTextTooManyRecords) + QStringLiteral("\n\nMMC %1").arg(mmcNo);
        break;
    }
    return text;
}

void DecodeReceivedTable(std::uint8_t msgId, std::int32_t byteCount)
{
    if (gServiceCallHook)
        gServiceCallHook(QStringLiteral("DecodeReceivedTable %1 %2").arg(msgId).arg(byteCount));
    if (msgId == 0 || msgId == 255)
        return;
    const int count = std::clamp<qint64>(byteCount, 0, gRxBuffer.size());
    if (DownloadDecoding* download = DownloadDecoding::Current()) {
        download->Take(msgId, gRxBuffer.left(count));
        return;
    }
    const QByteArray data = gRxBuffer.left(count);
    // The decoding begun while the reply came is completed with the whole data; one that
    // failed, or began from other data, is dropped and the data decoded whole.
    if (ReplyAhead* ahead = CurrentReplyAhead();
        ahead && ahead->decoding && ahead->decoding->Growing() && ahead->Serves(msgId, data)) {
        ahead->decoding->Complete(data);
        ahead->decoding->Step(-1);
        const CodecOutcome outcome = ahead->decoding->Outcome();
        const int mmcNo = ahead->row.mmcNo;
        DropReplyDataSoFar();
        ReportOutcome(outcome, msgId, mmcNo, false);
        return;
    }
    DropReplyDataSoFar();
    DictionaryRow row;
    const CodecOutcome outcome = DecodeMessageImage(gCustomerDb, msgId, data, &row);
    ReportOutcome(outcome, msgId, row.mmcNo, false);
}

void UploadMmcTable(std::uint8_t msgId, std::uint8_t uploadCode)
{
    // A test that follows the service calls stands in for the link here: the call is
    // reported and the test's hook leaves the outcome in gLinkState; nothing is encoded.
    if (gServiceCallHook) {
        gLinkState = LINK_STATE_FAILED;
        gServiceCallHook(QStringLiteral("UploadMmcTable %1 %2").arg(msgId).arg(uploadCode));
        return;
    }
    if (msgId == 0 || msgId == 255)
        return;
    if (gTransferMode == 0) {
        const int stringId = TreeTextStringId(msgId);
        if (stringId > 0)
            ShowWaitMessage(GetLangText(stringId), GetLangText(kTextSending));
    }
    DictionaryRow row;
    QByteArray image;
    const CodecOutcome outcome = EncodeMessageImage(gCustomerDb, msgId, &image, &row);
    if (!outcome.Ok()) {
        // Nothing is sent, and the caller must not take it as sent.
        HideWaitMessage();
        gLinkState = LINK_STATE_FAILED;
        ReportOutcome(outcome, msgId, row.mmcNo, true);
        return;
    }
    if (outcome.records == 0) {
        HideWaitMessage();
        return;
    }
    gUploadImage = image;
    gUploadLength = double(image.size());
    SendUploadImage(msgId, uploadCode, std::uint8_t(row.recordLength));
}

}  // namespace tlm

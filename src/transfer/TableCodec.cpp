#include "transfer/TableCodec.h"

#include "core/mduDefine.h"
#include "platform/Database.h"
#include "sheet/frmChild.h"
#include "transfer/RecordCodec.h"

#include <QComboBox>
#include <QTimer>

namespace tlm {

namespace {
constexpr int kSystemInfoTable = 20000;
constexpr int kSystemVersionByte = 9;  // bytes 9 and 10: the version value of the system's data

// The item of table 997 that an upload sends: the one the group selector of the sheet in
// front shows (its second entry is item 1), item 1 when no sheet is in front.
int LogItemOfActiveSheet()
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->cboGroup)
        return 1;
    return sheet->cboGroup->currentIndex() == 1 ? 1 : 0;
}
}  // namespace

void SetDbVersionFromSystem(std::int16_t value)
{
    gDbVersion = DbVersionFromSystemValue(value);
}

namespace {
// DecodeMessageImage through decoder (nullptr: one made for this image alone).
CodecOutcome DecodeMessage(Database& db, TableDecoder* decoder, std::uint8_t msgId, const QByteArray& image,
                           DictionaryRow* found)
{
    CodecOutcome outcome;
    DictionaryRow row;
    if (!LookupRecordDictionary(gSheetInfoDb, msgId, &row)) {
        outcome.error = CodecOutcome::Error::NoDictionaryRow;
        return outcome;
    }
    if (found)
        *found = row;
    if (row.mmcNo == kSystemInfoTable) {
        // The whole reply is one record.
        const int bytes = int(image.size());
        row.recordLength = bytes;
        row.fieldsCount = std::max(0, std::min(bytes - 3, int(row.fieldSizes.size())));
        row.fieldSizes.resize(row.fieldsCount);
        if (bytes > kSystemVersionByte + 1)
            SetDbVersionFromSystem(std::int16_t(std::uint8_t(image.at(kSystemVersionByte)) * 100
                                                + std::uint8_t(image.at(kSystemVersionByte + 1))));
    }
    if (decoder)
        return decoder->Decode(row, image, gDbVersion);
    return DecodeRecords(db, gSheetInfoDb, row, image, gDbVersion);
}
}  // namespace

CodecOutcome DecodeMessageImage(Database& db, std::uint8_t msgId, const QByteArray& image,
                                DictionaryRow* found)
{
    return DecodeMessage(db, nullptr, msgId, image, found);
}

CodecOutcome EncodeMessageImage(Database& db, std::uint8_t msgId, QByteArray* image, DictionaryRow* found)
{
    CodecOutcome outcome;
    image->clear();
    DictionaryRow row;
    if (!LookupRecordDictionary(gSheetInfoDb, msgId, &row)) {
        outcome.error = CodecOutcome::Error::NoDictionaryRow;
        return outcome;
    }
    if (found)
        *found = row;
    if (row.mmcNo == kSystemInfoTable) {  // the linked system's information is never sent
        outcome.error = CodecOutcome::Error::BadDictionaryRow;
        outcome.detail = QStringLiteral("table 20000 is not sent");
        return outcome;
    }
    return EncodeRecords(db, row, gDbVersion, LogItemOfActiveSheet(), image);
}

// ---- A download, table after table ------------------------------------------------------

namespace {
DownloadDecoding* sCurrentDownload = nullptr;
}  // namespace

struct DownloadDecoding::Private {
    explicit Private(Database& database) : db(database), tables(database, gSheetInfoDb) {}

    // Decodes the reply that waits, if one does.
    void DecodeWaiting()
    {
        if (!waiting)
            return;
        waiting = false;
        const QByteArray image = std::move(waitingImage);
        waitingImage = QByteArray();
        DictionaryRow row;
        const CodecOutcome outcome = DecodeMessage(db, &tables, waitingId, image, &row);
        if (!outcome.Ok())
            failures.append(Failure{waitingId, row.mmcNo, outcome});
    }

    Database& db;
    TableDecoder tables;
    bool transaction = false;  // the download's transaction is open
    bool waiting = false;      // a reply waits to be decoded
    std::uint8_t waitingId = 0;
    QByteArray waitingImage;
    QVector<Failure> failures;
    // Decodes the waiting reply at the next turn of the event loop: the link's next wait.
    QTimer turn;
};

DownloadDecoding::DownloadDecoding(Database& db) : d(std::make_unique<Private>(db))
{
    d->transaction = !db.InTransaction() && db.BeginTransaction();
    d->turn.setSingleShot(true);
    d->turn.setInterval(0);
    QObject::connect(&d->turn, &QTimer::timeout, [p = d.get()] { p->DecodeWaiting(); });
    sCurrentDownload = this;
}

DownloadDecoding::~DownloadDecoding()
{
    if (sCurrentDownload == this)
        sCurrentDownload = nullptr;
    d->turn.stop();
    if (d->transaction && d->db.IsOpen() && d->db.InTransaction())
        d->db.Rollback();
}

DownloadDecoding* DownloadDecoding::Current()
{
    return sCurrentDownload;
}

void DownloadDecoding::Take(std::uint8_t msgId, const QByteArray& image)
{
    d->DecodeWaiting();
    d->waiting = true;
    d->waitingId = msgId;
    d->waitingImage = image;
    d->turn.start();
}

void DownloadDecoding::Finish()
{
    d->turn.stop();
    d->DecodeWaiting();
}

bool DownloadDecoding::Commit()
{
    Finish();
    if (!d->transaction)
        return false;
    d->transaction = false;
    return d->db.Commit();
}

const QVector<DownloadDecoding::Failure>& DownloadDecoding::Failures() const
{
    return d->failures;
}

bool EncodeTableImage(Database& db, std::uint8_t msgId, QByteArray* image, int* recordLength)
{
    if (msgId == 0 || msgId == 255 || !image)
        return false;
    DictionaryRow row;
    const CodecOutcome outcome = EncodeMessageImage(db, msgId, image, &row);
    if (!outcome.Ok())
        return false;
    if (recordLength)
        *recordLength = row.recordLength;
    return true;
}

bool DecodeTableImage(Database& db, std::uint8_t msgId, const QByteArray& image)
{
    if (msgId == 0 || msgId == 255)
        return false;
    return DecodeMessageImage(db, msgId, image).Ok();
}

}  // namespace tlm

#include "transfer/TableCodec.h"

#include "core/mduDefine.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "sheet/frmChild.h"
#include "transfer/RecordCodec.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>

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
// The dictionary row that decodes the image of message msgId (*found receives it as the
// dictionary has it); false, with the outcome, when there is none. Message 254 (table 20000)
// first sets gDbVersion from the system's data version in the image.
bool MessageRow(std::uint8_t msgId, const QByteArray& image, DictionaryRow* row, DictionaryRow* found,
                CodecOutcome* outcome)
{
    if (!LookupRecordDictionary(gSheetInfoDb, msgId, row)) {
        outcome->error = CodecOutcome::Error::NoDictionaryRow;
        return false;
    }
    if (found)
        *found = *row;
    if (row->mmcNo == kSystemInfoTable) {
        // The whole reply is one record.
        const int bytes = int(image.size());
        row->recordLength = bytes;
        row->fieldsCount = std::max(0, std::min(bytes - 3, int(row->fieldSizes.size())));
        row->fieldSizes.resize(row->fieldsCount);
        if (bytes > kSystemVersionByte + 1)
            SetDbVersionFromSystem(std::int16_t(std::uint8_t(image.at(kSystemVersionByte)) * 100
                                                + std::uint8_t(image.at(kSystemVersionByte + 1))));
    }
    return true;
}
}  // namespace

CodecOutcome DecodeMessageImage(Database& db, std::uint8_t msgId, const QByteArray& image,
                                DictionaryRow* found)
{
    CodecOutcome outcome;
    DictionaryRow row;
    if (!MessageRow(msgId, image, &row, found, &outcome))
        return outcome;
    return DecodeRecords(db, gSheetInfoDb, row, image, gDbVersion);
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

    // The first reply that waits starts its decoding, when no other is being decoded.
    void StartWaiting()
    {
        if (current || waiting.isEmpty())
            return;
        const Reply next = waiting.takeFirst();
        const QByteArray& image = next.image;
        currentId = next.msgId;
        currentRow = DictionaryRow();
        DictionaryRow row;
        CodecOutcome outcome;
        if (!MessageRow(currentId, image, &row, &currentRow, &outcome)) {
            failures.append(Failure{currentId, currentRow.mmcNo, outcome});
            return;
        }
        current = tables.Begin(row, image, gDbVersion);
        EndIfDone();
    }

    // The decoding in hand, once done, leaves its failure (when it failed) and goes.
    void EndIfDone()
    {
        if (!current || !current->Done())
            return;
        if (!current->Outcome().Ok())
            failures.append(Failure{currentId, currentRow.mmcNo, current->Outcome()});
        current.reset();
    }

    // Every reply taken decoded to its end, in the order they came.
    void DecodeAll()
    {
        for (;;) {
            if (current) {
                current->Step(-1);
                EndIfDone();
            }
            if (waiting.isEmpty())
                return;
            StartWaiting();
        }
    }

    // Steps at a turn of the event loop, and another turn while a reply is left: the
    // link's waits take the system's next blocks, and acknowledge them, between the turns.
    // A turn ends early when the system's bytes are waiting (asked after a step at most
    // every kAskNs), so that their acknowledgement does not wait for the rest of the turn.
    void Turn()
    {
        StartWaiting();
        QElapsedTimer clock;
        clock.start();
        qint64 askAt = kAskNs;
        for (int stored = 0; current && stored < kRecordsPerTurn;) {
            // Wide records take a few at a step, so that the link's bytes are looked for
            // about as often as with narrow ones.
            const int step = std::clamp(kValuesPerStep / std::max(1, current->ValuesPerRecord()), 1, kRecordsPerStep);
            current->Step(step);
            stored += step;
            EndIfDone();
            const qint64 elapsed = clock.nsecsElapsed();
            if (elapsed >= kTurnNs)
                break;
            if (elapsed >= askAt) {
                if (LinkInputWaiting())
                    break;
                askAt = elapsed + kAskNs;
            }
        }
        if (current || !waiting.isEmpty())
            turn.start();
    }

    // A turn stores at most 256 records and stops after about a quarter of a millisecond
    // (records of wide tables take some microseconds each), 32 records at a time, fewer
    // where they hold more than 512 values.
    static constexpr int kRecordsPerTurn = 256;
    static constexpr int kRecordsPerStep = 32;
    static constexpr int kValuesPerStep = 512;
    static constexpr qint64 kTurnNs = 250'000;
    static constexpr qint64 kAskNs = 50'000;

    Database& db;
    TableDecoder tables;
    bool transaction = false;  // the download's transaction is open
    struct Reply {
        std::uint8_t msgId = 0;
        QByteArray image;
    };
    QList<Reply> waiting;  // the replies still to be decoded, in the order they came
    // The reply being decoded, its message and its dictionary row.
    std::unique_ptr<TableDecoding> current;
    std::uint8_t currentId = 0;
    DictionaryRow currentRow;
    QVector<Failure> failures;
    // Decodes at the turns of the event loop: the link's next waits.
    QTimer turn;
};

DownloadDecoding::DownloadDecoding(Database& db) : d(std::make_unique<Private>(db))
{
    d->transaction = !db.InTransaction() && db.BeginTransaction();
    d->turn.setSingleShot(true);
    d->turn.setInterval(0);
    QObject::connect(&d->turn, &QTimer::timeout, [p = d.get()] { p->Turn(); });
    sCurrentDownload = this;
}

DownloadDecoding::~DownloadDecoding()
{
    if (sCurrentDownload == this)
        sCurrentDownload = nullptr;
    d->turn.stop();
    // A table cut short keeps its rows; then the whole download is rolled back.
    d->current.reset();
    if (d->transaction && d->db.IsOpen() && d->db.InTransaction())
        d->db.Rollback();
}

DownloadDecoding* DownloadDecoding::Current()
{
    return sCurrentDownload;
}

void DownloadDecoding::Take(std::uint8_t msgId, const QByteArray& image)
{
    d->waiting.append({msgId, image});
    d->turn.start();
}

void DownloadDecoding::Finish()
{
    d->turn.stop();
    d->DecodeAll();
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

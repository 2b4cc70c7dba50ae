#include "transfer/TableCodec.h"

#include "app/mduDefine.h"
#include "platform/Database.h"
#include "sheet/frmChild.h"
#include "transfer/RecordCodec.h"

#include <QComboBox>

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

CodecOutcome DecodeMessageImage(Database& db, std::uint8_t msgId, const QByteArray& image,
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

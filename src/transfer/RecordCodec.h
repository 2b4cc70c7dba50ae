#pragma once
// The codec of one table: the records of a dictionary row between a record image and the
// rows of the customer table, by the table's layout (RecordLayouts.h) and the field rules
// (FieldCodec.h). No message boxes here: the outcome says what went wrong and the callers
// report it.

#include "transfer/RecordDictionary.h"
#include "transfer/RecordLayouts.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tlm {

class Database;

struct CodecOutcome {
    enum class Error {
        None,
        NoDictionaryRow,   // no dictionary row of the message applies to the open data
        BadDictionaryRow,  // sizes, counts or layout disagree with the record length
        NoTable,           // the table is missing from the database
        DatabaseError,     // a read or write failed (a decoded table is left as it was)
        ValueOutOfRange,   // a value doesn't fit its field (nothing is encoded)
        TooManyRecords,    // more than 32767 records to encode
    };
    Error error = Error::None;
    int records = 0;   // records decoded or encoded
    int record = -1;   // ValueOutOfRange: the record (from 0) and the column of the value
    int column = -1;
    QString detail;
    bool Ok() const { return error == Error::None; }
};

// The message that tells the user why a table could not be sent (sending) or stored: its
// language text, then which table or message it is about. "" for an outcome without error.
QString CodecOutcomeText(const CodecOutcome& outcome, int msgId, int mmcNo, bool sending);

// Why the row can't be followed in that direction at that version ("" when it can): the
// dictionary row's own soundness and its layout's fit within the record length.
QString RecordLayoutProblem(const DictionaryRow& row, CodecDirection direction, int dbVersion);

// Replaces every row of the table of `row` in db by the whole records of image, in one
// transaction: Int(image size / record length) records; the bytes after the last whole
// record are ignored. Table 724 gets its device column from table 9991 of db and the
// port_info ranges of sheetInfo. Table 20000 never gets the passcode column.
CodecOutcome DecodeRecords(Database& db, Database& sheetInfo, const DictionaryRow& row,
                           const QByteArray& image, int dbVersion);

// The select that gives the rows of a table in the order they are sent; the one of table
// 997 has one parameter, the item of the log (0 or 1).
QString RecordOrderSql(int mmcNo);

// The record image of the rows of the table of `row` in db, in record order; *image is
// emptied on failure.
CodecOutcome EncodeRecords(Database& db, const DictionaryRow& row, int dbVersion, int logItem,
                           QByteArray* image);

// The table of message msgId between db and an image, with the dictionary row of gCountryId,
// gSystemKind and gDbVersion from gSheetInfoDb (*row receives it when found). Decoding
// message 254 (table 20000) takes the whole image as one record and first sets gDbVersion
// from the system's data version in it. Encoding picks the item of table 997 from the group
// selector of the sheet in front (item 1 when none is).
CodecOutcome DecodeMessageImage(Database& db, std::uint8_t msgId, const QByteArray& image,
                                DictionaryRow* row = nullptr);
CodecOutcome EncodeMessageImage(Database& db, std::uint8_t msgId, QByteArray* image,
                                DictionaryRow* row = nullptr);

// Sets gDbVersion from the version value of the system's data (Database tools' mapping).
void SetDbVersionFromSystem(std::int16_t value);

// The version gDbVersion takes from the value of the system's data (byte 9 * 100 + byte 10
// of the link-on reply).
std::int16_t DbVersionFromSystemValue(int value);

}  // namespace tlm

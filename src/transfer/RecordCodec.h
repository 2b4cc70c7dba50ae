#pragma once
// The codec of one table: the records of a dictionary row between a record image and the
// rows of the customer table, by the table's layout (RecordLayouts.h) and the field rules
// (FieldCodec.h). No message boxes here: the outcome says what went wrong and the callers
// report it.

#include "transfer/RecordDictionary.h"
#include "transfer/RecordLayouts.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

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
// transaction (a savepoint when db is in a transaction already): Int(image size / record
// length) records; the bytes after the last whole record are ignored. Table 724 gets its
// device column from table 9991 of db and the port_info ranges of sheetInfo. Table 20000
// never gets the passcode column. A table that can't be replaced keeps its rows.
CodecOutcome DecodeRecords(Database& db, Database& sheetInfo, const DictionaryRow& row,
                           const QByteArray& image, int dbVersion);

// The decoding of one image into its table in steps, made by TableDecoder::Begin: the
// same rows as TableDecoder::Decode, stored a number of records at a time. Until it is done
// its table's replacement stands open (a savepoint, or the transaction), so nothing else may
// use the database in between, and the decoding must end before the next one begins. Gone
// before it is done, it leaves its table with the rows it had.
class TableDecoding {
public:
    ~TableDecoding();
    TableDecoding(const TableDecoding&) = delete;
    TableDecoding& operator=(const TableDecoding&) = delete;

    // Stores up to `records` more records (a negative count: every record left); after the
    // last one the table's replacement is committed and the decoding is done.
    void Step(int records);
    bool Done() const;
    // The values each record stores (1 when the decoding can't start).
    int ValuesPerRecord() const;

    // A decoding begun before its image came whole (TableDecoder::BeginGrowing) takes the
    // image as it grows; Step stores nothing until Complete. Grow takes the image as far as
    // it has come (the bytes taken before unchanged) and stores up to about `records` more
    // of its records, in whole batches of the inserts: the records stored. Complete takes
    // the whole image; Step then stores the records left.
    int Grow(const QByteArray& image, int records);
    void Complete(const QByteArray& image);
    // Begun growing, not completed, and not ended by a failure.
    bool Growing() const;
    // How it ended, once Done(): the records decoded, or why the table kept its rows.
    const CodecOutcome& Outcome() const;

private:
    friend class TableDecoder;
    struct State;
    explicit TableDecoding(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// DecodeRecords for many images into the tables of one database: what a table's decoding
// needs before its first record (the layout of the dictionary row at the data version, the
// fields of a record, the columns written and the compiled inserts) is made once and kept
// for the next image of that table, for as long as the decoder lives. The database must
// stay open, and its tables keep their columns, while it lives.
class TableDecoder {
public:
    TableDecoder(Database& db, Database& sheetInfo);
    ~TableDecoder();
    TableDecoder(const TableDecoder&) = delete;
    TableDecoder& operator=(const TableDecoder&) = delete;

    CodecOutcome Decode(const DictionaryRow& row, const QByteArray& image, int dbVersion);
    // Decode in steps: the table's rows deleted and its first record not stored yet (or,
    // when the decoding can't start, a decoding done with its outcome).
    std::unique_ptr<TableDecoding> Begin(const DictionaryRow& row, const QByteArray& image, int dbVersion);
    // Begin before the image is there: the table's rows deleted, the decoding growing (or,
    // when it can't start, done with its outcome). The same rows as Begin once completed.
    std::unique_ptr<TableDecoding> BeginGrowing(const DictionaryRow& row, int dbVersion);

private:
    friend class TableDecoding;
    struct Plan;
    CodecOutcome MakePlan(const DictionaryRow& row, int dbVersion, std::unique_ptr<Plan>* plan);
    // The statement that made a table, from the second table asked about on (nullptr before,
    // and for a name the schema spells otherwise).
    const QByteArray* CreateText(const QString& table);
    // The columns of a table in table order (none when it is missing), by its create text
    // when known.
    QStringList ColumnsOf(const QString& table, const QByteArray* createText);

    Database& m_db;
    Database& m_sheetInfo;
    std::unordered_map<int, std::shared_ptr<Plan>> m_plans;  // by table
    // The statement that made each table of the database, by table name, read at the second
    // table's plan: a table's columns follow from it.
    std::optional<QHash<QByteArray, QByteArray>> m_createTexts;
    int m_columnsAsked = 0;
};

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

// A download into one database, table after table, as the bulk run makes it. While it
// lives it is the current one, and DecodeReceivedTable hands it every reply instead of
// decoding it at once:
//  - the reply waits until the link next waits for the system (the next request is then
//    on its way), and is then decoded a few hundred records at a turn of the event loop,
//    so that the link takes and acknowledges the system's next blocks in between; a reply
//    that comes while others still wait queues behind them, so the link never waits for
//    the decoding. Replies are decoded one after the other in the order they came, so a
//    table reads the others as they would stand without the wait;
//  - the whole download is one transaction on the database, each table a savepoint within
//    it: a table that can't be decoded keeps its rows, and nothing is written to the
//    file until Commit;
//  - nothing is told to the user while it runs: the tables that could not be decoded are
//    kept in Failures() for the run to name.
// One at a time; the database must stay open while it lives.
class DownloadDecoding {
public:
    struct Failure {
        std::uint8_t msgId = 0;
        int mmcNo = 0;
        CodecOutcome outcome;
    };

    explicit DownloadDecoding(Database& db);
    // A reply not decoded yet is dropped, and what was decoded is rolled back unless
    // committed.
    ~DownloadDecoding();
    DownloadDecoding(const DownloadDecoding&) = delete;
    DownloadDecoding& operator=(const DownloadDecoding&) = delete;

    // The download in progress, or nullptr.
    static DownloadDecoding* Current();

    // The data of a complete reply to message msgId.
    void Take(std::uint8_t msgId, const QByteArray& image);
    // Decodes the replies still waiting; every reply taken is then decoded.
    void Finish();
    // Finish, then commits the transaction; false (everything rolled back) when the
    // transaction could not be opened or committed.
    bool Commit();
    const QVector<Failure>& Failures() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Sets gDbVersion from the version value of the system's data (Database tools' mapping).
void SetDbVersionFromSystem(std::int16_t value);

// The version gDbVersion takes from the value of the system's data (byte 9 * 100 + byte 10
// of the link-on reply).
std::int16_t DbVersionFromSystemValue(int value);

}  // namespace tlm

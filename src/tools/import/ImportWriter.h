#pragma once
// The writer of the spreadsheet import: the rows of the preview grid into one MMC table of
// gCustomerDb (104, 404, 405 and 105 by station or trunk number; 705 by speed-dial
// number; 707, 708, 714 per tenant and 728 by key, renumbered in key order).
//
// One run is one transaction: a table part emptied on the user's word and every row
// written commit together, and a failed database step (or a stop asked for through the
// progress) rolls all of it back. Rows that fail a check (no number, no such station, a
// device the table doesn't take, a number beyond the allocation, an entry past the
// table's limit) or that the user chose to keep are skipped; the run counts the rows it
// wrote and lists the ones it skipped with the reason.

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace tlm {

class FlexGrid;

// Answers of the overwrite question.
constexpr std::uint8_t kAnswerNo = 0;
constexpr std::uint8_t kAnswerYes = 1;
constexpr std::uint8_t kAnswerNoToAll = 2;
constexpr std::uint8_t kAnswerYesToAll = 3;

// Why a preview row was not written.
enum class ImportSkip {
    NoNumber,       // the key cell is empty or holds no number of the form the table keys by
    NoStation,      // no station or trunk has that number in the tenant
    WrongDevice,    // the port's device is not one the table takes
    OutOfRange,     // a value beyond what the table holds (a speed-dial number, a short code)
    PastLimit,      // a new entry past the last one the table numbers
    Kept,           // the user answered No: the stored data stays
};

struct SkippedRow {
    int row = 0;        // the preview row (1 = the first data row)
    QString key;        // the row's key cell, trimmed
    ImportSkip reason = ImportSkip::NoNumber;
};

// What one run reads from the dialog.
struct ImportRun {
    // The preview: data rows from FixedRows to Rows - 1.
    const FlexGrid* rows = nullptr;
    // Per field row of the target (row 1 first): the preview column, or -1 when the field
    // was given no column.
    QVector<int> fieldColumns;
    // 0 tenant 1, 1 tenant 2: the tenant of the station numbers and of 707, 708, 714.
    int tenantIndex = 0;
    // Titles of field rows 1 and 2, trimmed: the detail line of a per-record question.
    QString fieldTitle1;
    QString fieldTitle2;
    // The overwrite question: the detail line ("" for the question about a whole table)
    // and whether "All" may be ticked; returns one of the answers above.
    std::function<std::uint8_t(const QString& detail, bool allowAll)> ask;
    // The answer so far; a run starts at kAnswerNo.
    std::uint8_t answer = kAnswerNo;
    // Told after every row (rows done, rows in all); returns false to stop the run, which
    // then writes nothing.
    std::function<bool(int done, int total)> progress;

    // What the run did: the rows written, the rows skipped (in preview order; a row wholly
    // empty is passed over without a word), and whether the progress stopped it.
    int written = 0;
    QVector<SkippedRow> skipped;
    bool stopped = false;
    // The rows written with a text cut to its column's width (the reason unused), in
    // preview order.
    QVector<SkippedRow> cut;
};

// Writes the run's rows into table mmc of gCustomerDb. False when a database step failed
// or the progress stopped the run (run.stopped): the transaction was rolled back and the
// table is as it was. Any other MMC number writes nothing and succeeds.
bool WriteImportTable(std::int16_t mmc, ImportRun& run);

// Whether a cell text reads as a number: blanks around it, a sign, digits with an optional
// point and an optional exponent ("12", " 3.5 ", "-1", "2E3"); "" and "12*34" do not.
bool IsNumericText(const QString& text);

// Last entry number the renumbering writes for table 707, 708, 714 or 728 on a system
// kind; -1 when there is no limit.
int ImportEntryLimit(std::int16_t mmc, int systemKind);

}  // namespace tlm

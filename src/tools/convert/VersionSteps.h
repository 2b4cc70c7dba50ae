#pragma once
// The changes of each data version, applied by the conversion to the customer file (or its
// working copy), and written into the version's section of conversion.log.
//
// Every version code from 201 to 309 that a conversion passes gets its heading in the log;
// the codes 201, 202, 204, 206, 208, 209, 210, 214, 220, 300, 301, 303, 304 and 305 carry
// changes. A version's changes run in their order; most of them are logged with a text of
// their own, written once the version's last change is made. The first change that fails
// ends the version and the whole conversion: the log shows the entries made so far and
// the failed step with the reason, and the caller leaves the customer file as it was.

#include "platform/Database.h"
#include "tools/convert/ConversionLog.h"
#include "tools/convert/TableRebuild.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tlm {

// What the steps of one conversion work with.
struct ConversionRun {
    Database& file;          // the customer file (or its working copy), in a transaction
    Database& templateDb;    // the current template, only read
    ConversionLog& log;
    int systemKind = 0;
    QSet<QString> rebuilt;   // tables rebuilt or created so far
    QSet<QString> created = {};   // of those, the ones the file did not have: made from the template
    std::shared_ptr<RebuildSchema> schema = nullptr;   // what the rebuilds read of both schemas, once
    // For each table, the rebuilds of it that the steps still to run will make (counted before
    // the steps run, see CountRebuildsAhead); none counted: each rebuild stands alone.
    QHash<long, int> rebuildsAhead = {};
};

// The outcome of one change: ok, or the reason it failed (a language text, filled in).
// A change without a log text of its own that rebuilt, emptied or carried rows of a table
// tells so in `entry` (the step text, "-- : ..."), with a note when there is more to say;
// the entry is logged after the entries made so far.
struct StepOutcome {
    bool ok = true;
    QString reason;
    QString entry = {};
    QString note = {};
};

// One change of a version: its action (none for an entry made with an earlier change), the
// log text (none for a change that logs itself through StepOutcome::entry, or not at all)
// and the note of its entry.
struct VersionStep {
    std::function<StepOutcome(ConversionRun&)> change;
    QString logText;
    QString note;
};

// Writes the heading of the version, runs the steps in order and writes their entries.
// False when a step failed (its entry and the reason are then in the log) or the log could
// not be written.
bool RunVersionSteps(ConversionRun& run, std::int16_t version, const std::vector<VersionStep>& steps);

// ---- Changes the versions share -------------------------------------------------------------

// RebuildTableFromTemplate(table, 0, last) on the file; laterRebuild when a rebuild of the
// same table is still ahead (ConversionRun::rebuildsAhead). A step without a log text of its
// own logs "-- : Create a new table [MMCn]" or "-- : Rebuild the table [MMCn], its rows kept".

std::function<StepOutcome(ConversionRun&)> Rebuild(long table, int last);

// For each tenant 0 and 1 that already has rows in table 210 (or 501): every number of
// `added` (item_no, or timer_no: column 1) the tenant has no row for is added as (tenant,
// number, value, 255) in columns 0-3. Existing rows stay as they are.
struct AddedRow {
    int number;
    int value;
};
std::function<StepOutcome(ConversionRun&)> AddMissingTenantRows(long table, std::vector<AddedRow> added);

// The reason a change of rows of a table failed.
StepOutcome RowsNotChanged(long table);

// Whether the file has a table of that name (in any case), and the column names of one of
// its tables (empty when there is none), as the rebuilds know the file's schema: a
// table they made from the template, unchanged since, has the template's columns.
bool FileHasTable(ConversionRun& run, const QString& table);
QStringList FileColumnNames(ConversionRun& run, const QString& table);

// ---- The step procedures ---------------------------------------------------------------------

bool ApplyVersionSteps201(ConversionRun& run, std::int16_t version);   // 201-209
bool ApplyVersionSteps210(ConversionRun& run, std::int16_t version);   // 210-299
bool ApplyVersionSteps300(ConversionRun& run, std::int16_t version);   // 300-309

// The steps each procedure runs for a version (none for a code without steps or outside
// 201-309).
std::vector<VersionStep> VersionSteps201(std::int16_t version);
std::vector<VersionStep> VersionSteps210(std::int16_t version);
std::vector<VersionStep> VersionSteps300(std::int16_t version);

// The versions (201-309, ascending) whose steps rebuild each table, by table name: a
// table the file lacks is created there with the current template's statement.
QHash<QString, QList<int>> RebuildVersionsByTable();

// Counts into run.rebuildsAhead the rebuilds of each table that the versions from + 1 to `to`
// will make.
void CountRebuildsAhead(ConversionRun& run, int from, int to);

}  // namespace tlm

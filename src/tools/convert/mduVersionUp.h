#pragma once
// The database version conversion: ConvertDatabaseVersion (declared in core/Services.h, for
// the new-database dialog's copy of a template) and ConvertCheckedDatabaseVersion (for the
// passcode dialog's file opened behind its check) bring the open customer file (gCustomerDb)
// from one data version code to a higher one, version by version, and write conversion.log.
//
// The file is changed in one transaction of gCustomerDb's own connection: the steps, then
// db_info's target version and its label, then the check (CheckConvertedCopy); only a file
// that passed is committed. A gCustomerDb opened read-only converts a copy beside the file
// instead (".NAME.XXXXXX.tmp", a name the clean-up of leftovers knows), through a connection
// of its own, checked the same way, which then takes the place of the file with the file's permissions, as a download does, and
// gCustomerDb is open on the converted file. On any failure every change is rolled back (or
// the copy removed), the file and gCustomerDb are as they were, the log names the step that
// failed and says that the file was not changed, and the result is false: the caller keeps
// the old version and says so.
// No conversion runs without its log: a log that can't be written fails the conversion.
//
// From a code not lower than the target, only the log's header is written and nothing is
// changed (true). Codes above 309 have no steps and no heading.

#include <QSet>
#include <QString>

#include <cstdint>

namespace tlm {

class Database;
class RebuildSchema;

// ConvertDatabaseVersion for a file whose whole integrity check passed when it was opened
// (CheckCustomerFile, as OpenCustomerFile opens it) and that has been changed since only
// through gCustomerDb: the check before the commit leaves out SQLite's integrity check of
// the whole file, which would find again what the opening found. What the conversion writes
// itself, past SQLite's statements (schema entries moved with their pages), is read back
// where it is written.
bool ConvertCheckedDatabaseVersion(std::int16_t fromVersion, std::int16_t toVersion);

// What is wrong with a converted file before its changes are committed, "" when nothing is:
// no root page of the schema's tables and indexes, as the schema table stores them, shared,
// below 2 or past the file's end; with wholeFile SQLite's integrity check of the whole file
// (it follows the schema the connection holds); then no table "n_old"
// left that wasn't there before (leftoversBefore, in lower case), and every table rebuilt
// (rebuilt) with the template's columns in their order.
QString CheckConvertedCopy(Database& copy, Database& templateDb, RebuildSchema& schema, const QSet<QString>& rebuilt,
                           const QSet<QString>& leftoversBefore, bool wholeFile);

// The first line of the wait box of a conversion.
QString ConversionWaitText(std::int16_t fromVersion, std::int16_t toVersion);

}  // namespace tlm

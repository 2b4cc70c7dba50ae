#pragma once
// The database version conversion: ConvertDatabaseVersion (declared in core/Services.h for
// its callers, the new-database and passcode dialogs) brings the open customer file
// (gCustomerDb) from one data version code to a higher one, version by version, and writes
// conversion.log.
//
// The file is changed in one transaction of gCustomerDb's own connection: the steps, then
// db_info's target version and its label, then the check (SQLite's integrity check, no table
// "n_old" left that wasn't there before, every table rebuilt or created with the template's
// columns in their order); only a file that passed is committed. A gCustomerDb opened
// read-only converts a copy beside the file instead (".NAME.XXXXXX.tmp", a name the clean-up
// of leftovers knows), through a connection of its own, checked the same way, which then
// takes the place of the file with the file's permissions, as a download does, and
// gCustomerDb is open on the converted file. On any failure every change is rolled back (or
// the copy removed), the file and gCustomerDb are as they were, the log names the step that
// failed and says that the file was not changed, and the result is false: the caller keeps
// the old version and says so.
// No conversion runs without its log: a log that can't be written fails the conversion.
//
// From a code not lower than the target, only the log's header is written and nothing is
// changed (true). Codes above 309 have no steps and no heading.

#include <QString>

#include <cstdint>

namespace tlm {

// The first line of the wait box of a conversion.
QString ConversionWaitText(std::int16_t fromVersion, std::int16_t toVersion);

}  // namespace tlm

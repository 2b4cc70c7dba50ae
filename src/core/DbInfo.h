#pragma once
// db_info, the one-row header of a customer database (system kind, country, data version,
// version label, passcode), the checks of its values and of the tables every customer file
// holds, and the passcode of a file.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace tlm {

class Database;

// The stored form of a passcode: a salted, slow hash. A passcode that is blank after
// trimming is stored as "" (an empty entry is then accepted).
QString HashPasscode(const QString& passcode);
// True when the stored text is a hash made by HashPasscode (not a clear passcode).
bool IsPasscodeHash(const QString& stored);
// True when the stored passcode can be checked: blank, a clear passcode of an earlier
// release, or a hash record whose salt and key are well formed and whose iteration count
// lies in kMinPasscodeIterations..kMaxPasscodeIterations. A file whose stored passcode is
// not usable could never be opened; it is refused before any passcode is asked for, and no
// key is derived from it.
bool IsUsableStoredPasscode(const QString& stored);
// True when the trimmed entry matches what db_info holds (a hash made by HashPasscode, or
// the clear text of a file written by an earlier release). Null or blank accepts "". A
// stored passcode that is not usable accepts nothing, at once.
bool VerifyPasscode(const QString& stored, const QString& entered);

// The iteration counts a stored hash may name. HashPasscode uses 20,000; one derivation
// at the upper bound takes about a second.
inline constexpr int kMinPasscodeIterations = 1'000;
inline constexpr int kMaxPasscodeIterations = 600'000;

// The newest data version the installed version_info lists (its highest current): the
// version File New offers first and the start dialog names. The version of the current
// template (305) when the table can't be read. Reads the reference database that is open,
// or the installed one while none is open yet (the start dialog).
std::int16_t LatestDataVersion();
// The value LatestDataVersion reads: the highest current of version_info in reference, as
// stored (invalid when the table can't be read).
QVariant ReadLatestDataVersion(Database& reference);

// Writes major, minor and date (the version_label of the version_info row of gDbVersion)
// into the first row of db_info of gCustomerDb. False when it could not be written.
bool WriteDbInfoVersion();

// ---- Checks of a header before its values are used ---------------------------------------

// The header values the program computes with.
enum class HeaderField { SystemKind, Country, Major, Minor };

// The range each of them must lie in: a system kind is a byte; country ids are 0-46; the
// data version major * 100 + minor is a four-digit code (the Version columns of the
// reference data hold such codes), so major and minor are 0-99 each.
struct HeaderRange {
    int low;
    int high;
};
HeaderRange HeaderFieldRange(HeaderField field);
// The language text that names the field in a refusal.
int HeaderFieldText(HeaderField field);

// A value of a db_info number column, as stored: Null gives the fallback; a whole number
// (an integer, or a real without a fraction) within the field's range is taken. Anything
// else (text, a blob, a fraction, a value out of range) gives nothing: the file is not
// used.
std::optional<int> HeaderNumber(const QVariant& stored, HeaderField field, int fallback);

// The MMC tables every customer file holds, whatever its data version: every template
// this program has made files from had them, and opening a file reads them (the option
// flags, the access list of the ADMIN mode, the numbering plan, the cards and their
// ports). A file without one of them is not a customer database.
QStringList RequiredCustomerTables();

}  // namespace tlm

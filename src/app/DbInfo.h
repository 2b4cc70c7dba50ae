#pragma once
// db_info, the one-row header of a customer database (system kind, country, data version,
// version label, passcode), and the passcode of a file.

#include <QString>

namespace tlm {

// The stored form of a passcode: a salted, slow hash. A passcode that is blank after
// trimming is stored as "" (an empty entry is then accepted).
QString HashPasscode(const QString& passcode);
// True when the stored text is a hash made by HashPasscode (not a clear passcode).
bool IsPasscodeHash(const QString& stored);
// True when the trimmed entry matches what db_info holds (a hash made by HashPasscode, or
// the clear text of a file written by an earlier release). Null or blank accepts "".
bool VerifyPasscode(const QString& stored, const QString& entered);

// Writes major, minor and date (the version_label of the version_info row of gDbVersion)
// into the first row of db_info of gCustomerDb. False when it could not be written.
bool WriteDbInfoVersion();

}  // namespace tlm

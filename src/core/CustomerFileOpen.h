#pragma once
// The one way a customer file is opened behind its passcode, for the passcode dialog (File
// Open and the transfer roads), the tests and the tools alike.
//
// CheckCustomerFile reads a file without changing it: a save cut short that left a hot
// journal is first played back (RecoverInterruptedSave); then the file must be a sound
// database (integrity check), hold a header (db_info, or the older file_info, not both)
// whose values lie in their ranges, hold the tables every customer file holds, each table
// with at least the columns its layout has at the file's data version, and store a
// passcode that can be checked. OpenCustomerFile runs the same checks, compares the
// passcode, lets the caller refuse the file by its header, and only then writes: an older
// file_info header becomes db_info, a clear passcode of an earlier release is stored as its
// hash. It gives the file open for writing. A file it refuses is left as it was.

#include "platform/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

namespace tlm {

// What a customer file's header says, read before any passcode is asked for.
struct CustomerFileHeader {
    int systemKind = 30;   // db_info system_id (an older header: 30 for kinds 30-33, else 34)
    int countryId = 1;
    int dataVersion = 0;   // major * 100 + minor
};

enum class CustomerFileOutcome {
    Opened,          // checked, passcode accepted, open (OpenCustomerFile) or readable (CheckCustomerFile)
    NotRecovered,    // a journal left by an interrupted save could not be played back
    Unreadable,      // no sound database, or no header that can be read
    HeaderValue,     // a header value out of its range; the reason names it
    TablesMissing,   // the reason lists the tables
    TableColumns,    // tables lack columns of their layout (damaged); the reason lists them
    PasscodeForm,    // the stored passcode can never be checked
    WrongPasscode,
    NotAdmitted,     // the caller's test of the header refused the file
    WriteFailed,     // the header conversion or re-hash could not be written
};

// The result of a check: the outcome, the user's message for a refusal (language texts;
// "" for Opened and NotAdmitted), and the header when the file was read.
struct CustomerFileCheck {
    CustomerFileOutcome outcome = CustomerFileOutcome::Unreadable;
    QString reason;
    CustomerFileHeader header;

    // As read, for the opening: the stored passcode (a hash, a clear passcode of an
    // earlier release, or ""), and the db_info row to make from an older file_info header.
    QString storedPasscode;
    bool fromFileInfo = false;
    std::array<QVariant, 7> headerFromFileInfo;

    bool Ok() const { return outcome == CustomerFileOutcome::Opened; }
};

struct CustomerFileOpening : CustomerFileCheck {
    Database db;  // the file, open for writing, when the outcome is Opened
};

// Reads and checks the file at path; nothing in it changes (but for the play-back of a hot
// journal).
CustomerFileCheck CheckCustomerFile(const QString& path);

// Checks the file, compares passcode (trimmed) with what it stores, asks admit (when
// given) whether the header is one the caller takes, then writes the header conversion or
// re-hash and opens the file. Nothing is written unless the outcome is Opened.
using CustomerFileAdmission = std::function<bool(const CustomerFileHeader& header)>;
CustomerFileOpening OpenCustomerFile(const QString& path, const QString& passcode,
                                     const CustomerFileAdmission& admit = {});

// The data versions (ascending) at which the version conversion creates or rebuilds each
// table, by table name, from the current template's statement. The conversion's steps sit
// above this floor, so the program and the tests hand them in at their start; without
// them, a file older than the current layout is checked only against the oldest template.
using TableRebuildVersions = std::function<QHash<QString, QList<int>>()>;
void SetTableRebuildVersions(TableRebuildVersions source);

// The numeric value of a stored value: a number as it is, a real without its fraction; a
// text by its leading number (blanks before it allowed, digits after a sign), 0 when it
// starts with none. A value beyond 10^18 either way gives that limit.
qint64 NumericValue(const QVariant& value);

}  // namespace tlm

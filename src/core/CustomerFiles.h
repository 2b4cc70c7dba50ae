#pragma once
// Customer database files: where they and the templates are, the names the file dialog
// offers and takes (app/DatabaseFileDialog.h), and the copy of an installed template into a
// new database.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace tlm {

// The installed templates: current layout (data versions 305 and above) or the layout of
// data version 200.
QString TemplatePath(bool current);
// The work database, the current customer database while the program is on-line.
QString WorkDatabasePath();

// The name of the file to use for a name chosen in the file dialog: ".tlm" is appended
// when the file's own name has no extension. Dots in folder names don't count, nor does
// a leading dot (a hidden file); trailing dots are dropped, so "site1." becomes
// "site1.tlm".
QString WithDefaultExtension(const QString& fileName);

// The name filters of the file dialog: all files, then the customer databases (.WRX and
// .TLM in either case), which is preselected.
QStringList DatabaseFileFilters();
constexpr int kDatabaseFilterIndex = 1;

// Makes path an exact copy of the template (current true: current layout) and opens it as
// gCustomerDb. On failure nothing is opened, gCustomerDb is left as it was, the user is
// told, and the result is false: the caller stops.
bool CopyTemplateDatabase(const QString& path, bool current);

// The byte copy behind CopyTemplateDatabase, in chunks of 1,048,576 bytes: target becomes
// an exact copy of source, or stays as it was when the copy fails (false).
bool CopyTemplateFile(const QString& source, const QString& target);

// ---- Interrupted runs and replaced files ------------------------------------------------

// A save cut short (the program killed, a crash, a power loss) leaves the file with a hot
// rollback journal beside it, which only a connection that may write can play back; a
// read-only open then fails although the file is whole. When a journal ("-journal" or
// "-wal") lies beside path, the file is opened for writing once so that SQLite brings it
// back to its last committed state; a journal that is not hot (SQLite would never play it
// back) is removed once no other connection writes the file; a file without a journal is
// not touched. False only when a journal is left that could not be played back because
// the file or its folder cannot be written; the file is then not to be opened.
bool RecoverInterruptedSave(const QString& path);

// Work files the program makes beside a customer file are hidden and named after it, so
// that they never pass for customer files: ".<name>.XXXXXX.tmp" while a new file is built
// and ".<name>.XXXXXX.download" while a download fills a copy of the file (XXXXXX: six
// letters or digits, as QTemporaryFile makes them). A byte copy into one of them may add
// a further ".XXXXXX" of its own, and SQLite adds "-journal", "-wal" and "-shm". When the
// program is killed or the machine loses power during the build or the download, such a
// file stays behind with the customer's data in it.
//
// Removes the program's own leftovers from folder: hidden files named as above whose
// content is empty or an SQLite database, with their journals, that this process does not
// have open and that no other process holds a lock on (a download in progress keeps its
// copy locked), or that were last written more than kLeftoverAgeSeconds ago (a lock left
// by a process that hangs). Any other file is never touched. Returns the number of files
// removed. Called when File New or File Open opens a folder, and by the download before
// it makes its copy.
int RemoveOwnLeftovers(const QString& folder);
inline constexpr int kLeftoverAgeSeconds = 5 * 60;

// Gives newPath, which is about to take the place of oldPath, the permission bits of
// oldPath and, where the process may, its group: a file that replaces another keeps what
// its user set on it, though its work copy was made private (0600) while it was built.
// When oldPath does not exist, newPath gets the permissions of a newly made file (0666
// less the umask). False when the permissions could not be set; a group the process may
// not give is passed over.
bool KeepFileModeOf(const QString& oldPath, const QString& newPath);

// Marks a work copy as in use for as long as fd stays open, so that RemoveOwnLeftovers in
// another process of the program passes it over: a lock on a byte far from SQLite's own
// locks, owned by the open file rather than the process (SQLite closing its own
// descriptors of the copy doesn't drop it). Without the lock the copy is only less well
// guarded, so a failure is passed over.
void LockWorkCopy(int fd);

// Flushes a file's (or a folder's) contents to the disk; false when it can't be done.
bool SyncToDisk(const QString& path);

}  // namespace tlm

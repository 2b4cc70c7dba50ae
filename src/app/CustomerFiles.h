#pragma once
// Customer database files: the file dialog behind File New and File Open (and the Link
// menu's Download and Upload), and the copy of an installed template into a new database.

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

// menuIndex 0 New, 1 Open. Shows the file dialog in the user files folder, fixes gDbPath
// and goes on to the passcode dialog (existing file) or the new-database dialog. Enables
// the main window again as soon as the file dialog closes. Cancel sets gTransferMode 0.
void SelectDatabaseFile(std::int16_t menuIndex);

// When set, SelectDatabaseFile asks this hook for the file name instead of showing the
// file dialog ("" = cancelled). Tests set it and clear it afterwards.
using FileDialogHook = std::function<QString()>;
inline FileDialogHook gFileDialogHook;

// Makes path an exact copy of the template (current true: current layout) and opens it as
// gCustomerDb. On failure nothing is opened, gCustomerDb is left as it was, the user is
// told, and the result is false: the caller stops.
bool CopyTemplateDatabase(const QString& path, bool current);

// The byte copy behind CopyTemplateDatabase, in chunks of 1,048,576 bytes: target becomes
// an exact copy of source, or stays as it was when the copy fails (false).
bool CopyTemplateFile(const QString& source, const QString& target);

}  // namespace tlm

#pragma once
// The databases that stay open for the whole run: the reference database SheetInfo.mdb,
// the language database LangTable.mdb (both installed, read only), the site book
// LinkInfo.mdb (created and seeded when missing, brought up to the current layout when
// old), and the language recordset gLangRs.
//
// Nothing here shows a window: each step returns false with a message for the user in
// *error (naming the file), and leaves what it found as it was.

#include "core/mduDefine.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

// Names of the item and default tables of a user-interface language.
struct ItemTables {
    QString item;
    QString defaults;
};
// gUseLang -> table names; a language without tables of its own uses the English ones.
ItemTables ItemTablesForLanguage(int language);

// The site book table comm_info in its current layout, columns in order.
QVector<ColumnDef> SiteBookColumns();

// Opens an installed database read only and immutable (Database::OpenImmutable: nothing
// writes to it while it is open) and checks that it is a readable database.
bool OpenReferenceDatabase(Database& db, const QString& path, QString* error);

// Opens the site book at path when it exists and brings it up to the current layout;
// otherwise creates it and seeds it from seedDb's comm_info. A file that can't be opened
// or created, or that has no comm_info, is an error (a file created here is removed again).
bool OpenSiteBook(Database& linkDb, const QString& path, Database& seedDb, QString* error);

// A site book without the column `upgrade` is rebuilt in the current layout, its rows
// kept in order with upgrade True; one transaction. A current site book is left alone.
// *upgraded (when given) tells whether the rebuild ran.
bool UpgradeSiteBook(Database& linkDb, QString* error, bool* upgraded = nullptr);

// Creates a new site book at path (replacing nothing: the file must not exist), with an
// empty comm_info, and copies the rows of seedDb's table named exactly "comm_info".
bool CreateSiteBook(Database& linkDb, const QString& path, Database& seedDb, QString* error);

// Opens gSheetInfoDb, gLangDb, gLinkInfoDb (paths from AppPaths) and gLangRs, in that
// order. On failure everything opened so far is closed again. What ReadRunTimeDatabasesAhead
// opened is taken over where its file is still the one at the same path, unchanged (size and
// time of the last change); anything else is opened here.
bool OpenRunTimeDatabases(QString* error);
// Opens the two installed databases and reads the language recordset, as OpenRunTimeDatabases
// does, on threads of their own (one a database), so that the start dialog is up meanwhile.
// The next OpenRunTimeDatabases waits for them and takes what they opened; a failure there is
// only dropped (OpenRunTimeDatabases opens that database again and tells why it fails). A
// second call drops what the first read and reads again.
void ReadRunTimeDatabasesAhead();
// The newest data version of the reference database (ReadLatestDataVersion) as the thread of
// ReadRunTimeDatabasesAhead read it as soon as the file was open; waits for that read only.
// Nothing when no read ahead was asked since the last take, when the thread could not open
// the file, or when the file at SheetInfoPath() is no longer the one it read. Taken once.
std::optional<QVariant> TakeLatestDataVersionReadAhead();
// Closes gLangRs and the three databases.
void CloseRunTimeDatabases();

}  // namespace tlm

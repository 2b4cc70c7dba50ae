#pragma once
// Where the program finds its installed data and where it writes its own files.
//
//  - The installation folder is the folder of the executable. Its "DB_K70P" folder holds
//    the installed data (reference databases, templates); the program only reads there.
//  - Files the program writes (the site book LinkInfo.mdb, the work database, logs, dumps,
//    print files) go to WritableDataDir(), the user's data folder.
//  - User files (customer databases) default to a "DB_USER" folder under the user's data
//    folder.

#include <QString>

namespace tlm {

// Folder of the executable, or the override set for tests.
QString InstallDir();
// Points the installation folder elsewhere (tests); an empty path removes the override.
void SetInstallDirOverride(const QString& path);

// <installation>/DB_K70P: the installed data, read only.
QString InstalledDataDir();
// The user's own data folder (QStandardPaths::AppLocalDataLocation, or the override set
// for tests), created on demand.
QString UserDataDir();
// Points the user's data folder elsewhere (tests); an empty path removes the override.
void SetUserDataDirOverride(const QString& path);
// Folder for files the program writes: the user's data folder, created on demand.
QString WritableDataDir();
// Default folder for user files: <user data>/DB_USER, created on demand.
QString DefaultUserFilesDir();

// The three databases opened at start.
QString SheetInfoPath();   // installed, read only
QString LangTablePath();   // installed, read only
QString LinkInfoPath();    // the site book, writable

// The wait box's animation clip in the installation folder.
QString WaitAnimationPath();
// The help file of the language in use (gUseLang), in the installation's help folder.
QString HelpFilePath();

}  // namespace tlm

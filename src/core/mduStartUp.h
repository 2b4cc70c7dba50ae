#pragma once
// mduStartUp: what the start (Main, app/frmStart.h) runs before the start dialog: the
// instance lock that refuses a second running instance, the default settings of the first
// run, and the display and link settings read into the shared variables.

#include <QString>

#include <functional>

namespace tlm {

// Sections of the program's settings key.
inline const QString kSectionFormDef = QStringLiteral("FORMDEF");
inline const QString kSectionCommSetup = QStringLiteral("COMMSETUP");
inline const QString kSectionOption = QStringLiteral("OPTION");
// The full sub key of a section, e.g. "SOFTWARE\...\TLM_K70P\FORMDEF".
QString SettingsKey(const QString& section);

// The default modem model.
inline const QString kDefaultModem = QStringLiteral("U.S. Robotics 56K Faxmodem");

// Slots of the dialog registry gDialogs / gDialogOpen; 4 and 7 are free.
namespace DialogSlot {
constexpr int frmAbout = 0;
constexpr int frmCard = 1;
constexpr int frmCompare = 2;
constexpr int frmDetails = 3;
constexpr int frmDisplay = 5;
constexpr int frmFileUpload = 6;
constexpr int frmImport = 8;
constexpr int frmKeyPrint = 9;
constexpr int frmNewPW = 10;
constexpr int frmPrint = 11;
constexpr int frmPrintFile = 12;
constexpr int frmPW = 13;
constexpr int frmSelect = 14;
constexpr int frmSelectItem = 15;
constexpr int frmLogPrint = 16;
}  // namespace DialogSlot

// The lock file that marks a running instance: in the user's runtime folder (or the
// temporary folder where there is none).
QString InstanceLockPath();
// Takes the instance lock at lockPath for the rest of the run; false when another
// process (or an earlier call of this one) holds it.
bool AcquireInstanceLock(const QString& lockPath);
// Gives the lock up again (end of the program, tests).
void ReleaseInstanceLock();

// Steps 2 and 3 of the start: the defaults on the first run (FORMDEF APPRUN missing or
// empty), then ReadDisplaySettings and ReadCommSettings.
void LoadStartSettings();

// Writes one setting: section, value name, text.
using SettingWriter = std::function<void(const QString&, const QString&, const QString&)>;
// The fourteen first-run values, in their order, through the writer given (the settings
// store when none is given).
void WriteDefaultSettings(const SettingWriter& write = {});
// FORMDEF MENUDISPLAY and the OPTION colours and ALTERNATE into their variables.
void ReadDisplaySettings();
// The COMMSETUP values into their variables.
void ReadCommSettings();

// Builds the dialog registry (no dialog in any slot, every open flag False).
void BuildDialogRegistry();
// Fills gMmc822Values and gPartnerCodes.
void FillCodeTables();

// Ends the program with the exit code given: the main event loop returns. When the hook
// is set (tests), it is called instead.
using ProgramEndHook = std::function<void(int)>;
inline ProgramEndHook gEndProgramHook;
void EndProgram(int exitCode);

}  // namespace tlm

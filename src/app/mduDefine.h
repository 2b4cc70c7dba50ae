#pragma once
// The program's shared run-time state. One thread owns all of it (the GUI thread); the
// subsystems read and write these values as the program runs.

#include "platform/Database.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <cstdint>

namespace tlm {

// User modes.
constexpr std::uint8_t SUPER = 0;
constexpr std::uint8_t ADMIN = 1;

// Settings location: organisation and application of the program's own settings file, and
// the sibling launcher's settings (read only).
inline const QString kSettingsOrganisation = QStringLiteral("Korlund Electronics");
inline const QString kSettingsApplication = QStringLiteral("TLM_K70P");
inline const QString kRegKeyBase = QStringLiteral("SOFTWARE\\Korlund Electronics\\TLM_K70P\\");
inline const QString kLauncherKey = QStringLiteral("SOFTWARE\\\\Fennick Launcher");
inline const QString kLauncherCountryValue = QStringLiteral("Country ID");

// ---- Settings read at start (FORMDEF, COMMSETUP, OPTION) -------------------------------
inline bool gMenuDisplay = false;
inline std::int32_t gFixedBack = 0;
inline std::int32_t gFixedFont = 0;
inline std::int32_t gFieldBack = 0;
inline std::int32_t gFieldFont = 0;
inline std::int32_t gAlterColor = 0;
inline bool gAlternate = false;
inline std::int32_t gBaudRate = 19200;
inline std::int32_t gSetupBaudRate = 19200;
inline std::int16_t gComPort = 1;
inline std::uint8_t gLinkKind = 0;  // 0 direct serial, 1 modem, 2 LAN
inline QString gRemoteTelNo;
inline QString gSelectModem;
inline QString gIpAddr;

// ---- Start dialog results --------------------------------------------------------------
inline std::uint8_t gUserMode = SUPER;
inline int gUseLang = 0;                 // language column 0-9 of lang_table
inline QString gItemTable = QStringLiteral("item_english");
inline QString gDefaultTable = QStringLiteral("default_english");

constexpr int kDialogSlots = 17;
// The dialog registry: the dialog in each slot while it exists, and its open flag.
inline std::array<QPointer<QWidget>, kDialogSlots> gDialogs{};
inline std::array<bool, kDialogSlots> gDialogOpen{};

inline std::array<std::uint8_t, 14> gMmc822Values{};
struct CodePair {
    QString code;
    QString partner;
};
inline QVector<CodePair> gPartnerCodes;

// ---- Databases kept open for the whole run ---------------------------------------------
inline Database gSheetInfoDb;   // DB_K70P/SheetInfo.mdb, read only
inline Database gLangDb;        // DB_K70P/LangTable.mdb, read only
inline Database gLinkInfoDb;    // LinkInfo.mdb, the site book
inline Recordset gLangRs;       // SELECT * FROM lang_table, open for the whole run
inline Database gCustomerDb;    // the open customer file, or the work database on-line

// ---- The open data (applicability rule inputs) -----------------------------------------
inline std::uint8_t gCountryId = 0;     // 0-46
inline std::uint8_t gSystemKind = 0;    // 1-37
inline std::int16_t gDbVersion = 305;   // major * 100 + minor

// ---- Link and transfer state used by the wait box --------------------------------------
inline bool gOnLine = false;
inline bool gUserCancel = false;
inline std::uint8_t gTransferMode = 0;  // 0 none, 1 upload, 2 download
inline std::uint8_t gLinkState = 1;

// ---- Per-port bit maps -----------------------------------------------------------------
struct PortBitEntry {
    std::uint8_t listed = 0;
    std::uint8_t bit = 0;
    std::uint8_t bit2 = 0;
};
inline QVector<PortBitEntry> gPortBitTable;

}  // namespace tlm

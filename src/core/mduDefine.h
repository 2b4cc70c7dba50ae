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

// The program's name: the title of its message boxes and windows.
inline const QString kProgramTitle = QStringLiteral("Tarrowline Manager");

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

// ---- The open customer file --------------------------------------------------------
inline QString gDbPath;                 // full path of the customer file chosen last
inline bool gOption5 = false;           // tree group 7 may be opened (table 860 option 5)
inline bool gOption25 = false;          // data version above 205 and table 860 option 25 set
inline bool gOption33 = false;          // message ids 155-159 and 244 may be opened
inline std::uint8_t gWbsType = 0;       // wireless base-station type, 0 or 1
inline std::uint8_t gWbsRowsType = 0;   // base-station type of the stored 8455 rows (its WLAN page)
inline std::int16_t gSystemVersion = 0; // software version of the linked system
inline bool gUpgradeGoOn = false;       // the version choice ended with OK

// ---- Item lists and the current item ---------------------------------------------------
struct TreeItem {
    std::uint16_t index = 0;            // position in its list (the lists outgrow a byte)
    std::uint8_t msg_id = 0;
    std::int16_t mmc_no = 0;
    std::uint8_t mmc_group = 0;
    QString text;
    std::uint8_t marked = 0;
    std::uint8_t selected = 0;          // 255 chosen, 0 not chosen
    std::int16_t string_id = 0;
};
inline QVector<TreeItem> gTreeItems;    // main list (tree), mask 1
inline QVector<TreeItem> gSelectItems;  // transfer selection, mask 4 or 8
inline QString gCurItemIndex;           // decimal index into gTreeItems, "" when none

// ---- Main window and sheets ------------------------------------------------------------
inline std::uint8_t gMainState = 1;     // 1 no file, 2 file open, 3 file closed, 4 on-line
inline std::uint8_t gSheetCount = 0;
inline bool gSheetModified = false;
inline bool gSheetSent = false;
inline bool gCellValid = true;
inline QString gOldCellValue;
inline QString gSql;                    // the last query text opened

// ---- Link timers and flags -------------------------------------------------------------
inline int gLockOutTicks = 0;
inline int gLockOutLimit = 0;
inline bool gCommLogOn = true;
inline bool gFirstReply = true;
inline bool gNewProtocol = false;
inline std::uint8_t gFileListMode = 0;

// ---- Data of the current exchange ------------------------------------------------------
// gRxBuffer: the data bytes of every block of the last reply, in arrival order, sized to the
// byte count handed to DecodeReceivedTable. gUploadImage / gUploadLength: the encoded image
// of the table being sent and its byte count.
inline QByteArray gRxBuffer;
inline QByteArray gUploadImage;
inline double gUploadLength = 0;

// ---- Per-port bit maps -----------------------------------------------------------------
struct PortBitEntry {
    std::uint8_t listed = 0;
    std::uint8_t bit = 0;
    std::uint8_t bit2 = 0;
};
inline QVector<PortBitEntry> gPortBitTable;

}  // namespace tlm

#pragma once
// What the main window and the file dialogs call of the subsystems that come after the
// shell: the sheet window, the link, data transfer, printing and the database tools.
// Each function is declared here once; until its subsystem exists, ServiceStubs.cpp
// answers for it by telling the user that the function isn't available and reporting
// failure, so no caller goes on as if it had worked. A subsystem that arrives removes its
// stubs from ServiceStubs.cpp and defines the functions in its own folder.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace tlm {

// Outcomes of a link exchange in gLinkState, and the upload code of a sheet sent on-line.
constexpr std::uint8_t LINK_STATE_FAILED = 0;
constexpr std::uint8_t LINK_STATE_OK = 1;
constexpr std::uint8_t LINK_STATE_DENIED = 2;
constexpr std::uint8_t LINK_STATE_DROPPED = 3;
constexpr std::uint8_t LINK_STATE_NO_MMC = 4;
constexpr std::uint8_t LINK_STATE_LOST = 5;
constexpr std::uint8_t LINK_STATE_BUSY = 6;
constexpr std::uint8_t LINK_STATE_OTHER_USER = 7;
constexpr std::uint8_t UPLOAD_ONLINE = 0xF1;
constexpr std::uint8_t UPLOAD_FIRST = 0xF2;
constexpr std::uint8_t UPLOAD_MIDDLE = 0xF3;
constexpr std::uint8_t UPLOAD_LAST = 0xF4;

// When set, the stand-ins of ServiceStubs.cpp report each call here as text ("RequestMsg
// 144 255 ''", "UploadMmcTable 12 241", ...) after they have set their failure outcome, so
// a test can follow the calls and put a different outcome (gLinkState) in place.
using ServiceCallHook = std::function<void(const QString& call)>;
inline ServiceCallHook gServiceCallHook;

// Sheet window: opens the sheet of the item gCurItemIndex names, and clears gCurItemIndex.
void OpenMmcSheet();

// System link.
bool LinkOn();
void LinkOff();
void CloseLinkPort();
void OpenCommLog();
bool DialModem(bool test);
void RequestMsg(std::uint8_t msgId, std::uint8_t subFunction, const QString& text);
void ResetTransferState();
// Cuts gUploadLength bytes of gUploadImage into upload messages and sends them; the outcome
// is left in gLinkState.
void SendUploadImage(std::uint8_t msgId, std::uint8_t uploadCode, std::uint8_t recordLength);
void ShowLinkSetupDialog(QWidget* parent);        // frmLink
void ShowModemTestDialog(QWidget* parent);
// frmFileUpload: the connect that asks the system for its list of program files (true when
// the request went out; on failure the wait box is hidden and the user told), the dialog
// shown modal after it, and its unload after a failed connect.
bool RequestFileUploadConnect();
void ShowFileUploadDialog(QWidget* parent);
void UnloadFileUploadDialog();
void ShowTraceWindow();                           // frmTrace

// Data transfer. DecodeReceivedTable writes the first byteCount bytes of gRxBuffer into the
// table of message msgId in gCustomerDb.
void DecodeReceivedTable(std::uint8_t msgId, std::int32_t byteCount);
void UploadMmcTable(std::uint8_t msgId, std::uint8_t uploadCode);
void ShowSelectItemDialog(QWidget* parent);       // frmSelectItem
void ShowCompareDialog(QWidget* parent);          // frmCompare
void ShowCardDialog(QWidget* parent);             // frmCard

// Printing and reports.
void ShowPrintFileDialog(QWidget* parent);        // frmPrintFile
// The print preview of the sheet in front (frmPrint), created when it doesn't exist and
// shown modeless; the key-label print (frmKeyPrint), modeless; the Excel export of the
// sheet in front (MMC 108, 409, 1081).
void ShowPrintPreview(QWidget* parent);
void ShowKeyPrintDialog(QWidget* parent);
void ExportSheetToExcel(std::int16_t mmc);
void ShowConversionLog(QWidget* parent);          // frmLogPrint
// The windows that show what the open file holds (the report window, the sheet's print
// preview) close: the file goes, or another takes its place.
void CloseFileViews();
void ReportForEachMMC(std::int32_t mmc, std::uint8_t reportGroup, std::uint8_t reportNumber);

// Database tools. ConvertDatabaseVersion returns false when the conversion could not be
// made; the caller then leaves the file's version as it was.
bool ConvertDatabaseVersion(std::int16_t fromVersion, std::int16_t toVersion);
void ShowImportDialog(QWidget* parent);           // frmImport

}  // namespace tlm

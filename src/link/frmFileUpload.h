#pragma once
// frmFileUpload: the program-file upload window. It lists the programs stored in the
// system with the storage's total and used size, deletes stored programs, and uploads a
// program file (*.PGM) with the chosen restart option, following the system's writing
// progress. On a LAN link it talks over its own connection to the system's file port; on a
// serial or modem link over the main serial line.
//
// Before a file goes, the window shows its name, size and SHA-256 and the restart option,
// and asks; the bytes sent are the bytes shown. A file shorter than a program header is
// refused.

#include "link/ProgramFileLink.h"
#include "link/ProgramFileMessage.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace tlm {

class frmFileUpload : public QDialog {
    Q_OBJECT
public:
    explicit frmFileUpload(QWidget* parent = nullptr);
    ~frmFileUpload() override;

    // The loaded window, or nullptr.
    static frmFileUpload* Loaded();
    // The loaded window, loading it first when needed.
    static frmFileUpload* Load();

    // Connects and fetches the stored-file list; false after an error box. No list within
    // the wait is no error: gFileListMode becomes 0 and the window works without the list.
    bool RequestFileUploadConnect();
    // Fetches the list again on the open connection; false after an error box.
    bool RequestFileUploadRefresh();
    // Shows the received list in the grid.
    void DispFileListIntoGrid();
    // Reads the header of the file of lblPath into the labels and builds the upload request;
    // name (the file's own name) comes back padded to 14 characters.
    void FetchUploadFile(QString& name);
    // Sends the file and waits for the system's final answer.
    bool UploadToSystemForProgFile();
    // Opens a program file as the Open command does after its file dialog; false (window
    // unchanged) when the file can't be read or is shorter than a program header.
    bool OpenProgramFile(const QString& path);
    // Chooses upload option 1-3 as the pop-up's items do.
    void SelectUploadOption(int option);
    // Closes the connection and unloads the window.
    void Unload();
    // Follows the system's writing of an uploaded file (mFileLength bytes) through its
    // progress records until it has finished, reports an error or goes silent.
    void ShowFileWriteProgress();

    void cmdOpen_Click();
    void cmdUpload_Click();
    void cmdRefresh_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

    // Form state.
    std::uint8_t mFileKind = 0;
    std::uint8_t mSystemFamily = FAMILY_NONE;
    std::uint8_t mUploadOption = FILE_OPTION_UPLOAD_ONLY;
    double mFileLength = 0;
    QString mChosenFileName;
    bool mFirstActivate = true;
    bool mOptionAllowed = false;
    QByteArray mUploadRequest;

    // Controls.
    QGroupBox* fraInfo = nullptr;
    QGroupBox* fraList = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdDelete = nullptr;
    std::array<QLabel*, 4> lblFile{};
    QLabel* lblPath = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTemp = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblUsed = nullptr;
    QTableWidget* grdList = nullptr;
    QMenu* mnuSelect = nullptr;
    std::array<QAction*, 4> mnuSelect1{};  // items 1-3

    ProgramFileLink& Link() { return m_link; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as the Close button does.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FirstActivation();
    bool ListRequestExchange();
    void DeleteStoredFile(const QString& storedName);
    // Reads the whole file, refuses a short or too large one, shows name, size, SHA-256 and
    // the option and asks; true when the user agreed (the bytes are then kept for sending).
    bool ConfirmUpload();
    void FailBeforeTransmission();
    void SendLinkOff();
    void SetProgress(int value, int maximum = -1);
    void SetFirstLine(const QString& text);
    void RenumberRows();
    QString GridName(int row) const;

    ProgramFileLink m_link;
    QByteArray m_fileData;  // the bytes confirmed for sending
};

}  // namespace tlm

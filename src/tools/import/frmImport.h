#pragma once
// frmImport: the import of station, trunk and code lists from a range of cells of a
// spreadsheet workbook into one MMC table of the open customer file.
//
// The user picks a workbook, a worksheet and a start and an end cell; "Import" reads that
// range into the preview grid grdFile. He picks the target MMC (and, except for 705 and
// 728, the tenant), types for each field of the target the number of the preview column
// that holds it, and "Create" checks the numbers and writes the preview rows
// (WriteImportRows, through ImportWriter.h); the closing message counts the rows written
// and names the rows skipped with the reason. A read or a write that runs longer than half
// a second shows its progress with Cancel; a cancelled one changes nothing. Every message
// of the dialog carries the dialog's own title. When stored data would be replaced, the
// writer asks in the dialog's own question frame (AskOverwrite), which waits until Yes or
// No is pressed; the rest of the dialog is disabled meanwhile.

#include "tools/import/ImportWriter.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tlm {

class FlexGrid;
class FlexGridView;

// When set, the file choice asks this hook for the workbook's path instead of showing the
// file dialog ("" = cancelled). Tests set it and clear it afterwards.
using ImportFileHook = std::function<QString()>;
inline ImportFileHook gImportFileHook;

// How long a read of the workbook or a write of the rows runs before its progress window
// (with Cancel) shows, in milliseconds. Tests shorten it.
inline int gImportProgressDelayMs = 500;

class frmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);
    ~frmImport() override;

    // Controls, by the names the rest of the program and the tests know them.
    QGroupBox* fraFile = nullptr;
    QLabel* lblFile = nullptr;
    QPushButton* cmdFile = nullptr;
    QComboBox* cboSheet = nullptr;
    std::array<QLineEdit*, 2> txtCell{};
    std::array<QPushButton*, 3> cmdButton{};  // Import, Create, Close
    FlexGrid* grdFile = nullptr;
    FlexGridView* grdFileView = nullptr;
    QGroupBox* fraField = nullptr;
    QComboBox* cboMmc = nullptr;
    QGroupBox* fraTenant = nullptr;
    std::array<QRadioButton*, 2> optTenant{};
    FlexGrid* grdDatabase = nullptr;
    FlexGridView* grdDatabaseView = nullptr;
    QFrame* fraMsg = nullptr;
    QLabel* lblMsg = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

    // The dialog ended from outside (the registry's unload) while the question waits: the
    // question and every later one of the run are answered No.
    void done(int result) override;

    // Event handlers.
    void cboMmc_Click();
    void optTenant_Click(int index);
    void cmdFile_Click();
    void cmdButton_Click(int index);
    void cmdYes_Click();
    void cmdNo_Click();

    // State read by the tests.
    const QString& FilePath() const { return mFilePath; }
    int TenantIndex() const { return mTenantIndex; }
    const QVector<int>& FieldColumns() const { return mFieldColumns; }
    std::uint8_t OverwriteAnswer() const { return mOverwriteAnswer; }
    bool QuestionWaiting() const { return mWaitLoop != nullptr; }

protected:
    // Closing the window while the question waits answers No; the dialog stays open until
    // the writer is done.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FillFieldGrid(std::int16_t mmc);
    // Fills the sheet list from the workbook at path; false (the list as it was) when the
    // file can't be read as a workbook.
    bool ListSheets(const QString& path);
    void ReadRange();
    void CreateRows();
    bool WriteImportRows(std::int16_t mmc);
    void AskOverwrite(const QString& text, bool allowAll);
    // The closing message of a run that wrote: the rows written and the rows skipped, each
    // named by its row in the sheet and its key, with the reason.
    QString WrittenText() const;
    void EndQuestion(std::uint8_t answer);
    void grdDatabase_KeyPressEdit(int row, int col, int& keyAscii);
    std::int16_t CurrentMmc() const;

    QString mFilePath;
    // The sheet's row of the preview's first data row.
    int mPreviewTop = 1;
    // What the last run of the writer did.
    int mRunWritten = 0;
    QVector<SkippedRow> mRunSkipped;
    QVector<SkippedRow> mRunCut;
    bool mRunStopped = false;
    std::uint8_t mTenantIndex = 0;
    QVector<int> mFieldColumns;
    std::uint8_t mOverwriteAnswer = kAnswerNo;
    bool mAnswerGiven = false;
    bool mEnding = false;
    QEventLoop* mWaitLoop = nullptr;
    // The controls disabled while the question waits, to be enabled again after it.
    QVector<QWidget*> mDisabledForQuestion;
};

}  // namespace tlm

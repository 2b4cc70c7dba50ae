#pragma once
// The passcode dialog, shown modal. Off-line it opens the customer file gDbPath behind its
// passcode; on-line (the link is up, gTransferMode 0) it logs in to the linked system and
// reads the system's information messages into the work database.
//
// On-line with a transfer mode (1 upload, 2 download) it opens the file chosen for the
// transfer behind the file's passcode, tests that file and linked system agree in country,
// model and data version, converts an older file up to the system's version and hands it
// to the card comparison (upload) or the item selection (download). A failed test or
// Cancel makes the work database current again and clears the transfer mode.
//
// Nothing in the file and nothing of the program's state changes before the passcode is
// accepted: the file is checked (CheckCustomerFile, core/CustomerFileOpen.h) and opened on
// OK (OpenCustomerFile), which writes the header conversion and the re-hash of a clear
// passcode of an earlier release; the data version conversion follows. A file the check
// refuses is refused with its message and no passcode is asked for.

#include "core/CustomerFileOpen.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tlm {


class frmPW : public QDialog {
    Q_OBJECT
public:
    explicit frmPW(QWidget* parent = nullptr);
    ~frmPW() override;

    // Off-line preparation: checks and reads gDbPath without changing it (a hot journal
    // left by an interrupted save is played back first). False when the file is refused;
    // the dialog must then not be shown, and RefusalText() tells the user why.
    bool PrepareOffLine();
    // On-line preparation: the linked system's information from table 20000 of the work
    // database (country, kind, lock-out limit, software version, base-station type) and
    // the option flags of table 860. The expected passcode is the system's, held in memory
    // by the link (SUPER), or the tenant passcode of table 201 (ADMIN).
    void PrepareOnLine();
    // Transfer-file preparation: the file gDbPath is read as off-line, without changing
    // it; the module state keeps the linked system's values. False as PrepareOffLine.
    bool PrepareTransfer();
    // The transfer is given up: the work database current again, no transfer mode.
    static void AbandonTransfer();
    // The message for a file the preparation refused.
    QString RefusalText() const { return m_refusal; }

    // OK (also Enter in txtPassword) and Cancel.
    void cmdOk_Click();
    void cmdCancel_Click();

    // The values read from the file's header.
    int FileSystemKind() const { return m_fileKind; }
    int FileCountryId() const { return m_fileCountry; }
    int FileDataVersion() const { return m_fileVersion; }

    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblPassword = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape: the same as Cancel (with its question).
    void reject() override;

private:
    void OnLineOk();
    // What stops the file's header on the road: off-line a model this program does not
    // take; for a transfer a file of another country, model class or a newer data version
    // than the linked system's. "" when nothing does; *title gets the title's text number.
    static QString OffLineProblem(const CustomerFileHeader& header, int* title);
    static QString TransferProblem(const CustomerFileHeader& header, int* title);
    void TransferOk(CustomerFileOpening& opening, const QString& problem, int problemTitle);
    // The messages read after the on-line passcode; false when the log-in ended.
    bool ReadLoginMessages();
    void ShowTree(QWidget* owner);
    // Makes the opened file gCustomerDb; adopt takes its country, kind and version into
    // the module state.
    void TakeFile(CustomerFileOpening& opening, bool adopt = true);
    void ReadOptionFlags();
    void Finish(int result);

    int m_fileKind = 30;
    int m_fileCountry = 1;
    int m_fileVersion = 0;
    bool m_prepared = false;
    QString m_refusal;             // why the preparation refused the file
    bool m_onLine = false;         // the on-line log-in road
    bool m_transfer = false;       // the transfer-file road
    QString m_onLinePasscode;      // expected on-line, compared in memory only
};

// Shows the passcode dialog modal: off-line for gDbPath, on-line for the log-in to the
// linked system, or for the file of a transfer (gTransferMode 1 or 2) while on-line.
void ShowPasscodeDialog(QWidget* parent);

}  // namespace tlm

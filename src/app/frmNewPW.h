#pragma once
// The new-database dialog: the user picks the country and the model of the system, types
// the passcode twice and picks the data version; OK makes the customer file at gDbPath
// from the matching template, lays out its first numbering plan (table 724) and writes
// its header db_info. Off-line the new file is then open in main window state 2; on-line
// (the target of a download) the download's item selection takes over.
//
// The file is built beside gDbPath under a temporary name and moved over gDbPath only
// when every step succeeded, so a failure or a cancelled version choice leaves an
// existing file of that name as it was.

#include "platform/Database.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace tlm {

// Shows frmNewPW modal.
void ShowNewDatabaseDialog(QWidget* parent);

class frmNewPW : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPW(QWidget* parent = nullptr);
    ~frmNewPW() override;

    // Controls (object names "cboCountry", "cboSystem", "txtPassword", "txtConfirm",
    // "cmdOk", "cmdCancel", "lblLabels_0" .. "lblLabels_3").
    QComboBox* cboCountry = nullptr;
    QComboBox* cboSystem = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::array<QLabel*, 4> lblLabels{};

    // The two model names offered for a (trimmed) country name: index 0 is system kind
    // 30, index 1 system kind 34.
    static QStringList ModelNames(const QString& country);

    // Adds the first rows of table 724 to gCustomerDb for gSystemKind, gCountryId and
    // gDbVersion: the ports of the applicable port groups of port_info, the applicable
    // reserved ports of item_info (MMC 724), and the internal music-on-hold and modem
    // ports. Nothing is deleted first. One transaction: false (and nothing added) when a
    // table can't be read or a row can't be written.
    static bool InitialDialNumberPlan();

    void cboCountry_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // Escape and closing the window run Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadCountries();
    // Copies the template, converts, lays out the plan and writes db_info in a file
    // beside gDbPath, then moves it over gDbPath and opens it as gCustomerDb. False
    // (after telling the user, with no file left behind and the customer database
    // that was open before open again) when a step failed.
    bool MakeDatabaseFile(const QString& country, const QString& passcode);
    void RestorePreviousDatabase(const QString& path, bool readOnly);

    Recordset m_countryRs;   // item rows of MMC 812 in the user's language
};

}  // namespace tlm

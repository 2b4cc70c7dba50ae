#pragma once
// frmStart: the first window. The user picks the user mode; OK builds the run-time
// context (settings, code tables, the databases kept open for the run, the language
// recordset, the item tables of the language) and hands over to the main window.
// Not localised: the language table isn't open yet.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tlm {

class mdiOmbri;

// The "/mode:" switch of the command line: the one character after it (exact case,
// anywhere in the command line); a digit other than 0 gives ADMIN, anything else SUPER.
struct ModeSwitch {
    bool present = false;
    std::uint8_t mode = 0;
};
ModeSwitch ParseModeSwitch(const QString& commandLine);

// The program's command line without the program name, as one text.
QString ProgramCommandLine();

class frmStart : public QDialog {
    Q_OBJECT
public:
    // commandLine: the arguments as one text (ProgramCommandLine() when null).
    explicit frmStart(const QString& commandLine = QString(), QWidget* parent = nullptr);
    ~frmStart() override;

    // Controls, named as the program names them (object names "Label1_0", "Label1_1",
    // "cboUser", "cmdButtons_0", "cmdButtons_1", "tmrWait").
    std::array<QLabel*, 2> Label1{};
    QComboBox* cboUser = nullptr;
    std::array<QPushButton*, 2> cmdButtons{};
    QTimer* tmrWait = nullptr;

    // The main window made ahead (mdiOmbri::BuildAhead), which OK opens instead of making
    // one; it goes with the dialog when the start is cancelled.
    void KeepMainWindowBuiltAhead(std::unique_ptr<mdiOmbri> window);

    // OK and Cancel, as the buttons (and Enter, Escape, closing the window) run them.
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CenterOnScreen();
    void cmdButtons_Click(int index);
    void tmrWait_Timer();
    // OK: false (after telling the user and ending the program) when a database can't be
    // opened; nothing is written to the settings then.
    bool ConfirmStart();
    void CancelStart();

    std::unique_ptr<mdiOmbri> m_mainAhead;
};

// Where the program begins: refuses a second instance (message box, result false; no
// setting is read or written then), loads the settings (LoadStartSettings), makes the main
// window's widgets ahead (mdiOmbri::BuildAhead) and shows frmStart, not modal. The caller
// runs the event loop when the result is true and ends otherwise. lockPath is the instance
// lock file (InstanceLockPath() by default).
bool Main(const QString& lockPath = QString());

}  // namespace tlm

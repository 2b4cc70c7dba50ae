#pragma once
// frmModem: the modem test. Three steps, each with a line in the result list: the PC and
// the local modem (a command on the dialog's own serial port, answered within 3 s), the
// local and the remote modem (a test dial, DialModem(true), on the main port), the local
// modem and the system (link on and link off). Stop closes both ports; Exit also closes
// the dialog.

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace tlm {

class SerialTransport;

class frmModem : public QDialog {
    Q_OBJECT
public:
    explicit frmModem(QWidget* parent = nullptr);
    ~frmModem() override;

    // The dialog while it exists, else nullptr.
    static frmModem* Current();

    QLabel* Label1 = nullptr;
    QLineEdit* txtRemote = nullptr;
    QListWidget* lstResult = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExit = nullptr;

    // The lines of the result list, top to bottom.
    QStringList ResultLines() const;
    // The test port (sioModem).
    SerialTransport& TestPort() { return *m_sioModem; }

    void cmdStart_Click();
    void cmdStop_Click();
    void cmdClear_Click();
    void cmdExit_Click();

    // Escape and the window's close button run Exit.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddLine(const QString& line);
    void StopPorts();
    bool WaitModemReply(int ms);
    void sioModem_OnComm();
    void tmrMsgWait_Timer();
    void ShowAgain();
    void Unload();

    std::unique_ptr<SerialTransport> m_sioModem;
    QTimer* m_tmrMsgWait = nullptr;
    QString m_testReply;
    bool m_testWaitDone = false;
    bool m_testWaitOk = false;
    bool m_waiting = false;   // a step-1 wait is running
    bool m_running = false;   // Start is at work
    bool m_unloadWanted = false;
    bool m_centred = false;
};

// Shows the modem test dialog modal and returns when it is closed.
void ShowModemTestDialog(QWidget* parent);

}  // namespace tlm

/*
 * Runs a three-step modem check from one click handler that turns the event loop while it waits,
 * so button clicks and closing are handled in the middle of a test. Step one uses the dialog's own
 * port: WaitModemReply spins until an arriving word, the carrier watch or the timer sets the
 * shared m_testWaitDone flag. Steps two and three hand over to DialModem and LinkOn on the main
 * port, with the dialog hidden. After each of these calls the handler looks at a QPointer before
 * it touches a member. m_running keeps a second test out, and m_unloadWanted keeps a closed dialog
 * from coming back.
 */
#include "link/frmModemTest.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "link/Modem.h"
#include "platform/SerialTransport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tlm {

namespace {

constexpr int kStepOneWaitMs = 3000;
constexpr int kAfterStepOnePauseMs = 2000;

const QString kResultFailed = QStringLiteral("     Result : Failed !!!");
const QString kResultSucceeded = QStringLiteral("     Result : Succeeded !!!");

// Goes to null by itself when the dialog is destroyed, so Current() can't return a dead pointer.
QPointer<frmModem> gCurrentModemTest;

constexpr int kFlushLimitMs = 500;

// Sends a command and lets it leave before the port is closed.
void SendAndFlush(SerialTransport& port, const QString& command)
{
    if (!port.Write((command + QStringLiteral("\r\n")).toLatin1()))
        return;
    QDeadlineTimer limit(kFlushLimitMs);
    // Ends when the output is empty, when an event handler has closed the port, or after 500 ms,
    // so a line that doesn't drain can't hold up Stop or Exit.
    while (port.IsOpen() && port.BytesToWrite() > 0 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

frmModem::frmModem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sioModem(std::make_unique<SerialTransport>())
{
    setObjectName(QStringLiteral("frmModem"));
    setWindowTitle(QStringLiteral("MODEM Test"));

    Label1 = new QLabel(QStringLiteral("Remote MODEM"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtRemote = new QLineEdit(this);
    txtRemote->setObjectName(QStringLiteral("txtRemote"));
    lstResult = new QListWidget(this);
    lstResult->setObjectName(QStringLiteral("lstResult"));
    lstResult->setMinimumSize(420, 160);
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // A QDialog makes its push buttons auto-default, and Enter in the number field would then
    // press one of them.
    for (QPushButton* b : {cmdStart, cmdStop, cmdClear, cmdExit})
        b->setAutoDefault(false);
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    m_tmrMsgWait = new QTimer(this);
    m_tmrMsgWait->setSingleShot(true);
    connect(m_tmrMsgWait, &QTimer::timeout, this, [this] { tmrMsgWait_Timer(); });
    connect(m_sioModem.get(), &SerialTransport::ReadyRead, this, [this] { sioModem_OnComm(); });

    auto* number = new QHBoxLayout;
    number->addWidget(Label1);
    number->addWidget(txtRemote, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdStart, cmdStop, cmdClear, cmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(number);
    layout->addWidget(lstResult, 1);
    layout->addLayout(buttons);

    txtRemote->setText(gRemoteTelNo);
    gCurrentModemTest = this;
}

frmModem::~frmModem()
{
    m_tmrMsgWait->stop();
    m_sioModem->Close();
    // A dialog made later may have taken the pointer over; that one must stay registered.
    if (gCurrentModemTest == this)
        gCurrentModemTest = nullptr;
}

frmModem* frmModem::Current()
{
    return gCurrentModemTest.data();
}

QStringList frmModem::ResultLines() const
{
    QStringList lines;
    for (int i = 0; i < lstResult->count(); ++i)
        lines << lstResult->item(i)->text();
    return lines;
}

void frmModem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres at the first show alone. A test hides the dialog and shows it again, and it should
    // then come back where the user left it.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
    }
}

void frmModem::AddLine(const QString& line)
{
    lstResult->addItem(line);
    lstResult->scrollToBottom();
}

void frmModem::ShowAgain()
{
    // Exit may have been pressed while a step was at work; the finished step must not bring the
    // closed dialog back.
    if (!m_unloadWanted)
        show();
}

void frmModem::cmdStart_Click()
{
    // The waits below process events, so this method can be entered again before the first call
    // has returned.
    if (m_running)
        return;
    const QString number = TrimBlanks(txtRemote->text());
    if (number.isEmpty()) {
        ShowMessageBox(QMessageBox::Information, GetLangText(2144), kProgramTitle, QMessageBox::Ok, this);
        return;
    }
    m_running = true;
    const QPointer<frmModem> alive(this);
    cmdStart->setEnabled(false);

    // Step 1: the PC and the local modem, on the test port.
    m_testReply.clear();
    AddLine(QStringLiteral("[1] Testing between PC and local MODEM ...."));
    QString error;
    // Stays false when the port doesn't open, so that case and a missing answer take the same path
    // to the failed line.
    bool answered = false;
    // The test port runs with RTS on, as the modem's port does.
    if (m_sioModem->Open(SerialDevicePath(gComPort), gBaudRate, &error, true)) {
        m_sioModem->Write((kModemVerbose + QStringLiteral("\r\n")).toLatin1());
        answered = WaitModemReply(kStepOneWaitMs);
    } else {
        ShowMessageBox(QMessageBox::Warning, GetLangText(2452) + QStringLiteral("\r\n") + error,
                       QStringLiteral("Failed Link"), QMessageBox::Ok, this);
    }
    // Both the message box and the wait run events in which the dialog can be destroyed, so no
    // member may be touched before this check.
    if (!alive)
        return;
    // A failed step is written in the list and ends the test (steps 2 and 3 bring the dialog
    // back first).
    const auto stepFailed = [this](bool showAgain) {
        AddLine(kResultFailed);
        if (showAgain)
            ShowAgain();
        // Must come before cmdStop_Click, which enables Start again just when no test is running.
        m_running = false;
        cmdStop_Click();
    };
    if (!answered || m_unloadWanted) {
        stepFailed(false);
        return;
    }
    AddLine(kResultSucceeded);
    // Stop may have closed the port during the wait although an answer had come in.
    if (m_sioModem->IsOpen()) {
        SendAndFlush(*m_sioModem, kModemReset);
        m_sioModem->Close();
    }
    PauseMs(kAfterStepOnePauseMs);
    if (!alive)
        return;
    hide();  // the wait box of the dial stands in its place
    AddLine(QStringLiteral("[2] Testing between local MODEM and remote MODEM ...."));

    // Step 2: the local and the remote modem, on the main port.
    const bool dialled = DialModem(true);
    if (!alive)
        return;
    if (!dialled) {
        stepFailed(true);
        return;
    }
    AddLine(kResultSucceeded);
    AddLine(QStringLiteral("[3] Testing between local MODEM and System RWQ ...."));

    // Step 3: the local modem and the system: link on, then off again.
    const bool linked = LinkOn();
    if (!alive)
        return;
    if (!linked) {
        stepFailed(true);
        return;
    }
    AddLine(kResultSucceeded);
    gOnLine = true;
    LinkOff();
    if (!alive)
        return;
    // A link of another kind leaves the dialled line open; the test is over with it.
    if (LinkPort::Instance().IsSerialOpen())
        LinkPort::Instance().CloseSerial();
    ShowAgain();
    m_testReply.clear();
    cmdStart->setEnabled(true);
    gOnLine = false;
    m_running = false;
}

void frmModem::StopPorts()
{
    // Drops text of the last exchange; left in place, an old "OK" would answer the next test's
    // wait at once.
    m_testReply.clear();
    if (m_sioModem->IsOpen()) {
        SendAndFlush(*m_sioModem, kModemReset);
        m_sioModem->Close();
    }
    if (LinkPort::Instance().IsSerialOpen())
        LinkPort::Instance().CloseSerial();
}

void frmModem::cmdStop_Click()
{
    // Closing the ports doesn't end a wait of cmdStart_Click. The test notices when its current
    // step returns, so until then Start stays disabled.
    StopPorts();
    if (!m_running)
        cmdStart->setEnabled(true);
}

void frmModem::cmdClear_Click()
{
    lstResult->clear();
}

void frmModem::cmdExit_Click()
{
    // The ports come first, because Unload emits finished, which ends the loop in
    // ShowModemTestDialog.
    StopPorts();
    Unload();
}

void frmModem::reject()
{
    cmdExit_Click();
}

void frmModem::Unload()
{
    // A test at work ends at its next step; the dialog closes now.
    m_unloadWanted = true;
    gOnLine = false;
    // The base class is called directly: reject() is overridden to run Exit, which would lead back
    // here without end.
    QDialog::done(QDialog::Rejected);
}

void frmModem::closeEvent(QCloseEvent* event)
{
    // The close is refused at this level because Unload hides the dialog itself through done().
    event->ignore();
    cmdExit_Click();
}

bool frmModem::WaitModemReply(int ms)
{
    m_tmrMsgWait->start(ScaledMs(ms));
    m_testWaitDone = false;
    m_testWaitOk = true;
    // Set before sioModem_OnComm is called below, which otherwise would just collect the bytes and
    // return without judging them.
    m_waiting = true;
    // The carrier coming on answers the wait as the modem's "OK" does.
    // It belongs to the dialog, so it goes with it.
    auto* carrier = new CarrierWatch(*m_sioModem, [this] {
        // The first result stands: a carrier that comes on after an error word must not turn the
        // failure into a success.
        if (!m_waiting || m_testWaitDone)
            return;
        m_tmrMsgWait->stop();
        m_testWaitDone = true;
        m_testWaitOk = true;
    }, this);
    carrier->Start();
    sioModem_OnComm();  // an answer that is already there
    const QPointer<frmModem> alive(this);
    // alive is tested first, since m_testWaitDone is gone with the dialog. The running timer makes
    // sure that the sleeping loop wakes up.
    while (alive && !m_testWaitDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The watch was a child of the dialog and went with it, so it must not be deleted here.
    if (!alive)
        return false;
    delete carrier;
    m_waiting = false;
    m_tmrMsgWait->stop();
    return m_testWaitOk;
}

void frmModem::tmrMsgWait_Timer()
{
    m_tmrMsgWait->stop();
    m_testWaitOk = false;
    m_testWaitDone = true;
}

void frmModem::sioModem_OnComm()
{
    std::uint8_t byte = 0;
    // Bytes are collected even when no wait is running; each becomes one character, so 0x4F is
    // appended as "O".
    while (m_sioModem->ReadByte(&byte))
        m_testReply.append(QChar(byte));
    if (!m_waiting || m_testWaitDone)
        return;
    // Looks at all text since the last clear, because an answer can come in pieces, such as "O"
    // and then "K".
    const ModemWord word = FirstModemWord(m_testReply, true);
    if (word == ModemWord::None)
        return;
    m_tmrMsgWait->stop();
    m_testWaitDone = true;
    m_testWaitOk = IsModemSuccess(word);
    // An error word gets its own line, above the failed line that cmdStart_Click adds.
    if (!m_testWaitOk)
        AddLine(QStringLiteral("     ") + ModemWordText(word) + QStringLiteral("...."));
}

void ShowModemTestDialog(QWidget* parent)
{
    frmModem dialog(parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    // If the dialog is closed during a test, exec returns after the click handler nested in it has
    // returned, so the dialog on the stack outlives the test.
    loop.exec();
}

}  // namespace tlm

// Modem dialling and the modem test against a modem on the other end of a socat pty pair:
// a scripted modem that answers each command as the test says, and the simulator's modem
// stand-in in front of the simulated system for the whole three-step test.

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/Modem.h"
#include "link/SiteBook.h"
#include "link/frmModemTest.h"
#include "platform/SerialTransport.h"
#include "support/AppFixture.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace tlm::test {
namespace {

// Drives DialModem and the frmModem dialog through a real serial device whose far end the test
// controls. PtyPair supplies two linked device paths; the fixture registers one as the device of
// port 1, and ScriptedModem opens the other, records each command line and answers it. The tests
// then compare the recorded commands, the message boxes, the dialog's result lines and whether the
// port is still open. Number, link state and cancel flag travel in globals, so the fixture sets
// them before a test and puts back those it saved. The last test swaps the scripted modem for a
// simulator process.
constexpr int kStartMs = 10000;

// A socat pty pair: the tool opens ToolEnd(), the scripted modem PeerEnd().
class PtyPair {
public:
    // Runs before the members are destroyed, so socat has been stopped by the time its directory
    // is removed.
    ~PtyPair() { Stop(); }

    // Succeeds only once both device paths exist. Starting the process and waiting for the paths
    // have a limit of kStartMs each, so a failing call can take about twice that.
    bool Start()
    {
        m_socat = std::make_unique<QProcess>();
        m_socat->setStandardOutputFile(QProcess::nullDevice());
        m_socat->setStandardErrorFile(QProcess::nullDevice());
        // Raw mode without echo passes bytes through unchanged; with echo on, a side could read
        // back its own commands as if they were replies. The link option makes socat publish each
        // pty under a path known beforehand.
        m_socat->start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + ToolEnd(),
                                                 QStringLiteral("pty,raw,echo=0,link=") + PeerEnd()});
        if (!m_socat->waitForStarted(kStartMs))
            return false;
        // A started process has not necessarily created its ptys yet, so opening a path straight
        // away could fail.
        QDeadlineTimer deadline(kStartMs);
        while (!(QFileInfo::exists(ToolEnd()) && QFileInfo::exists(PeerEnd()))) {
            if (deadline.hasExpired() || m_socat->state() == QProcess::NotRunning)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // Asks socat to end and kills it if it hasn't done so within three seconds. Clearing the
    // pointer makes a further call do nothing, which matters because a test, TearDown and the
    // destructor may each call it.
    void Stop()
    {
        if (!m_socat)
            return;
        m_socat->terminate();
        if (!m_socat->waitForFinished(3000)) {
            m_socat->kill();
            m_socat->waitForFinished(3000);
        }
        m_socat.reset();
    }

    QString ToolEnd() const { return m_dir.filePath(QStringLiteral("tool")); }
    QString PeerEnd() const { return m_dir.filePath(QStringLiteral("peer")); }

private:
    // The directory has a unique name, so test runs side by side don't collide on the link paths.
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_socat;
};

// A modem that answers every command line: "OK" to set-up commands unless told to stay
// silent, and the dial reply given to ATDT (nothing when empty). onDial runs when the dial
// command comes.
class ScriptedModem {
public:
    // Plain text without line ends, since Read() adds them. It is looked up when the dial command
    // arrives, so a test may set it after Open().
    QString dialReply;
    bool answerSetUp = true;
    // Called after any dial reply has been written, from inside Read().
    std::function<void()> onDial;

    bool Open(const QString& device)
    {
        // Connected before the port opens, so that no early signal is lost.
        QObject::connect(&m_line, &SerialTransport::ReadyRead, [this] { Read(); });
        return m_line.Open(device, 19200);
    }

    const QStringList& Commands() const { return m_commands; }

private:
    // Collects bytes into command lines and answers each finished one. A command may arrive in
    // several pieces, so an unfinished line stays in m_pending until a later call completes it.
    void Read()
    {
        std::uint8_t byte = 0;
        while (m_line.ReadByte(&byte)) {
            // Either character ends a line. "ATZ0\r\n" yields "ATZ0" at the \r and an empty line
            // at the \n, which is dropped below without being recorded or answered.
            if (byte != '\r' && byte != '\n') {
                m_pending.append(char(byte));
                continue;
            }
            const QString command = QString::fromLatin1(m_pending).trimmed();
            m_pending.clear();
            if (command.isEmpty())
                continue;
            // Recorded before any reply goes out, so a command is already listed when the tool
            // sees its answer, and silent modems keep a record too.
            m_commands << command;
            if (command.startsWith(QStringLiteral("ATD"))) {
                if (!dialReply.isEmpty())
                    m_line.Write("\r\n" + dialReply.toLatin1() + "\r\n");
                if (onDial)
                    onDial();
            } else if (answerSetUp) {
                m_line.Write("\r\nOK\r\n");
            }
        }
    }

    SerialTransport m_line;
    QByteArray m_pending;
    QStringList m_commands;
};

class ModemTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Saved before the first ASSERT: a fatal failure in SetUp skips the test body, but
        // TearDown still runs and needs these values. The list fills Saved by position, so its
        // order must follow the struct's fields.
        m_saved = {gComPort, gBaudRate, gRemoteTelNo, gLinkState};
        gComPort = 1;
        gBaudRate = 19200;
        gLinkKind = 1;
        ASSERT_TRUE(m_pair.Start()) << "socat made no pty pair";
        UseDevice(m_pair.ToolEnd());
        // A low scale keeps short the waits that must run out, such as a dial answered with
        // nothing but "OK".
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingTimerScale,
                      QStringLiteral("2"));
        ASSERT_TRUE(gLinkInfoDb.Execute(QStringLiteral("DELETE FROM comm_info")));
        // The apostrophe in the name would break an SQL text put together without escaping. After
        // the delete above, this is the sole site, and its number is the one dialled.
        ASSERT_TRUE(AddSite(gLinkInfoDb, SITE_KIND_MODEM, QStringLiteral("Depot's line"), QStringLiteral("5551234")));
        gRemoteTelNo = QStringLiteral("5551234");
    }

    void TearDown() override
    {
        // The tool's port is closed while the pty still exists; socat goes afterwards.
        LinkPort::Instance().CloseSerial();
        m_pair.Stop();
        gComPort = m_saved.comPort;
        gBaudRate = m_saved.baudRate;
        gRemoteTelNo = m_saved.remoteTelNo;
        gLinkState = m_saved.linkState;
        // The cancel test leaves this flag set, and it must not reach the next test.
        gUserCancel = false;
        AppFixture::TearDown();
    }

    // Changes what port 1 stands for without touching gComPort. A test may call it again before
    // opening the port to point the tool at another device.
    static void UseDevice(const QString& device)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), SerialDeviceSettingName(1), device);
    }

    PtyPair m_pair;

private:
    struct Saved {
        std::int16_t comPort;
        std::int32_t baudRate;
        QString remoteTelNo;
        std::uint8_t linkState;
    } m_saved;
};

const QString kFailed = QStringLiteral("Failed connection to remote MODEM.");

// Lets events run until the condition holds (bounded).
bool EventsUntil(const std::function<bool()>& condition)
{
    // Five seconds at most. The condition is evaluated once more on return, so one that came true
    // in the last round still counts.
    QDeadlineTimer limit(5000);
    while (!condition() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// okDecides says whether "OK" ends the search. With it, "OK\r\nBUSY" gives Ok because that word
// comes first; without it, "OK\r\nNO CARRIER" passes over the OK and gives NoCarrier. A cut-off
// word such as "CONN" decides nothing.
TEST(ModemWordTest, FirstDecisiveWordOfTheReply)
{
    struct Case {
        const char* reply;
        bool okDecides;
        ModemWord word;
    };
    const Case cases[] = {
        {"\r\nCONNECT 19200\r\n", false, ModemWord::Connect},
        {"OK\r\n", false, ModemWord::None},
        {"OK\r\n", true, ModemWord::Ok},
        {"OK\r\nBUSY\r\n", true, ModemWord::Ok},
        {"OK\r\nNO CARRIER\r\n", false, ModemWord::NoCarrier},
        {"NO DIALTONE", false, ModemWord::NoDialtone},
        {"CONN", false, ModemWord::None},
        {"connect", false, ModemWord::None},  // case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(FirstModemWord(QString::fromLatin1(c.reply), c.okDecides), c.word);
    }
}

TEST_F(ModemTest, DialEndsOnTheModemsAnswer)
{
    struct Case {
        const char* reply;
        bool connected;
        const char* busyBox;  // the box before the failure box, or nullptr
        const char* word;     // the word the failure box names, or nullptr
    };
    const Case cases[] = {
        {"CONNECT 19200", true, nullptr, nullptr},
        {"BUSY", false, "Busy...", nullptr},
        {"NO CARRIER", false, nullptr, "NO CARRIER"},
        {"NO ANSWER", false, nullptr, "NO ANSWER"},
        {"NO DIALTONE", false, nullptr, "NO DIALTONE"},
        {"ERROR", false, nullptr, "ERROR"},
        {"OK", false, nullptr, nullptr},  // no connection: the dial wait runs out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A fresh modem for each case, so its command list starts empty and the exact comparison
        // below holds.
        ScriptedModem modem;
        ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
        modem.dialReply = QString::fromLatin1(c.reply);
        const int boxesBefore = Boxes().size();

        EXPECT_EQ(DialModem(false), c.connected);
        EXPECT_EQ(LinkPort::Instance().IsSerialOpen(), c.connected);
        // Exact list and order: two set-up commands, then the dial with the number from
        // gRemoteTelNo. A repeated or additional command would fail here.
        EXPECT_EQ(modem.Commands(), QStringList({"ATZ0", "ATS6=0", "ATDT5551234"}));
        if (c.connected) {
            EXPECT_EQ(gLinkState, LINK_STATE_OK);
            EXPECT_EQ(Boxes().size(), boxesBefore);
        } else {
            EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
            // "BUSY" adds two boxes and the other failures one. This has to be an ASSERT, as the
            // lines below index into the boxes.
            ASSERT_EQ(Boxes().size(), boxesBefore + (c.busyBox ? 2 : 1));
            if (c.busyBox)
                EXPECT_EQ(Boxes()[boxesBefore].text, QString::fromLatin1(c.busyBox));
            EXPECT_EQ(Boxes().back().title, QStringLiteral("Failed Link"));
            const QString expected = c.word ? kFailed + QStringLiteral("\r\n") + QString::fromLatin1(c.word) : kFailed;
            EXPECT_EQ(Boxes().back().text, expected);
        }
        // A connected dial leaves the port open, so it is closed here before the next case dials.
        LinkPort::Instance().CloseSerial();
    }
}

TEST_F(ModemTest, NoDialWithoutAModemSite)
{
    // Puts the second number in the site book under the wrong kind. The loop thus covers an empty
    // number, one that belongs to a LAN site and one that is not listed at all.
    ASSERT_TRUE(AddSite(gLinkInfoDb, SITE_KIND_LAN, QStringLiteral("Office"), QStringLiteral("10.0.0.1")));
    for (const QString& number : {QString(), QStringLiteral("10.0.0.1"), QStringLiteral("999")}) {
        SCOPED_TRACE(number.toStdString());
        ScriptedModem modem;
        ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
        gRemoteTelNo = number;
        const int boxesBefore = Boxes().size();
        EXPECT_FALSE(DialModem(false));
        ASSERT_EQ(Boxes().size(), boxesBefore + 1);
        EXPECT_TRUE(BoxShown(2144));
        EXPECT_TRUE(Boxes().back().title.isEmpty());
        EXPECT_FALSE(modem.Commands().contains(QStringLiteral("ATDT") + number));
        EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
    }
}

TEST_F(ModemTest, CancelInTheWaitBoxEndsTheDial)
{
    ScriptedModem modem;
    ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
    // No dial reply is set, so the modem stays silent and the cancel flag, raised once the dial
    // command has arrived, is what ends the wait.
    modem.onDial = [] { gUserCancel = true; };
    EXPECT_FALSE(DialModem(false));
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().back().text, QStringLiteral("Canceled connection to remote MODEM."));
    EXPECT_EQ(Boxes().back().title, QStringLiteral("Canceled Link"));
    EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
}

TEST_F(ModemTest, PortThatCannotOpenIsReported)
{
    UseDevice(m_pair.ToolEnd() + QStringLiteral("-missing"));
    EXPECT_FALSE(DialModem(false));
    EXPECT_TRUE(BoxShown(2452));
}

TEST_F(ModemTest, ModemTestStepOneNeedsAnAnsweringModem)
{
    frmModem dialog;
    // Without a number the test stops at a message box before step one, hence no result lines.
    dialog.txtRemote->clear();
    dialog.cmdStart_Click();
    EXPECT_TRUE(BoxShown(2144));
    EXPECT_TRUE(dialog.ResultLines().isEmpty());

    ScriptedModem modem;
    ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
    modem.answerSetUp = false;  // no modem on the line
    dialog.txtRemote->setText(QStringLiteral("0,777"));
    dialog.cmdStart_Click();
    EXPECT_EQ(dialog.ResultLines(),
              QStringList({"[1] Testing between PC and local MODEM ....", "     Result : Failed !!!"}));
    EXPECT_TRUE(dialog.cmdStart->isEnabled());
    EXPECT_FALSE(dialog.TestPort().IsOpen());
    // Stop resets the modem before it closes the port.
    EXPECT_TRUE(EventsUntil([&modem] { return modem.Commands().size() == 2; }));
    // The step-one query, then the reset. No dial command appears, because a failed first step
    // ends the test.
    EXPECT_EQ(modem.Commands(), QStringList({"ATQ0V1E0", "ATZ0"}));
}

TEST_F(ModemTest, ModemTestStepTwoDialsTheTypedNumber)
{
    ScriptedModem modem;
    ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
    modem.dialReply = QStringLiteral("BUSY");
    frmModem dialog;
    // The blanks around the number are trimmed before dialling, while the comma inside it is kept,
    // as the ATDT check below shows.
    dialog.txtRemote->setText(QStringLiteral(" 0,777 "));  // no site-book entry needed
    dialog.cmdStart_Click();
    // Set-up commands get their "OK", so step one passes; "BUSY" fails step two, and step three is
    // not started.
    EXPECT_EQ(dialog.ResultLines(), QStringList({"[1] Testing between PC and local MODEM ....",
                                                 "     Result : Succeeded !!!",
                                                 "[2] Testing between local MODEM and remote MODEM ....",
                                                 "     Result : Failed !!!"}));
    EXPECT_TRUE(modem.Commands().contains(QStringLiteral("ATDT0,777")));
    EXPECT_TRUE(dialog.cmdStart->isEnabled());
    EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
    dialog.cmdClear_Click();
    EXPECT_TRUE(dialog.ResultLines().isEmpty());
}

TEST_F(ModemTest, ModemTestRunsAllThreeStepsAgainstTheSimulator)
{
    // The simulator brings its own device, so the fixture's pair isn't needed. TearDown's later
    // Stop() finds nothing to do.
    m_pair.Stop();
    // Declared before the simulator so that it is destroyed after it: the customer file's
    // directory outlasts the process.
    QTemporaryDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.StartSerial(SimProcess::MakeCustomerFile(dir.path()), {"--modem"})) << qPrintable(sim.LastError());
    UseDevice(sim.ToolDevice());

    frmModem dialog;
    dialog.txtRemote->setText(QStringLiteral("5551234"));
    dialog.cmdStart_Click();
    EXPECT_EQ(dialog.ResultLines(), QStringList({"[1] Testing between PC and local MODEM ....",
                                                 "     Result : Succeeded !!!",
                                                 "[2] Testing between local MODEM and remote MODEM ....",
                                                 "     Result : Succeeded !!!",
                                                 "[3] Testing between local MODEM and System RWQ ....",
                                                 "     Result : Succeeded !!!"}))
        << qPrintable(sim.Log());
    // Step three reaches the simulated system, yet the tool must not count as on line once the
    // test is over.
    EXPECT_FALSE(gOnLine);
    EXPECT_TRUE(dialog.cmdStart->isEnabled());
    dialog.cmdExit_Click();
    EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
}

}  // namespace
}  // namespace tlm::test

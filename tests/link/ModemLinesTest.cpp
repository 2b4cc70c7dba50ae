// The RTS and carrier-detect lines of the modem's ports: the dial and the modem test open
// their ports with RTS on and the direct link with RTS off; the carrier coming on ends a
// modem wait as a connection. A pty pair has neither line (its driver refuses both), so the
// RTS state is read as the transport asked for it, and the carrier through the transport's
// stand-in for the line.

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "link/Modem.h"
#include "link/SiteBook.h"
#include "link/frmModemTest.h"
#include "platform/SerialTransport.h"
#include "support/AppFixture.h"
#include "support/SimLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tlm::test {
namespace {

constexpr int kStartMs = 10000;

// A socat pty pair: the tool opens ToolEnd(), the modem PeerEnd().
class PtyPair {
public:
    ~PtyPair()
    {
        if (!m_socat)
            return;
        m_socat->terminate();
        if (!m_socat->waitForFinished(3000))
            m_socat->kill();
        m_socat->waitForFinished(3000);
    }

    bool Start()
    {
        m_socat = std::make_unique<QProcess>();
        m_socat->setStandardOutputFile(QProcess::nullDevice());
        m_socat->setStandardErrorFile(QProcess::nullDevice());
        m_socat->start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + ToolEnd(),
                                                 QStringLiteral("pty,raw,echo=0,link=") + PeerEnd()});
        if (!m_socat->waitForStarted(kStartMs))
            return false;
        QDeadlineTimer deadline(kStartMs);
        while (!(QFileInfo::exists(ToolEnd()) && QFileInfo::exists(PeerEnd()))) {
            if (deadline.hasExpired() || m_socat->state() == QProcess::NotRunning)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    QString ToolEnd() const { return m_dir.filePath(QStringLiteral("tool")); }
    QString PeerEnd() const { return m_dir.filePath(QStringLiteral("peer")); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_socat;
};

// A modem that answers set-up commands with "OK" (unless told not to) and the dial with
// dialReply; onCommand runs for every command line as it comes.
class Modem {
public:
    QString dialReply;
    bool answerSetUp = true;
    std::function<void(const QString&)> onCommand;

    bool Open(const QString& device)
    {
        QObject::connect(&m_line, &SerialTransport::ReadyRead, [this] { Read(); });
        return m_line.Open(device, 19200);
    }

private:
    void Read()
    {
        std::uint8_t byte = 0;
        while (m_line.ReadByte(&byte)) {
            if (byte != '\r' && byte != '\n') {
                m_pending.append(char(byte));
                continue;
            }
            const QString command = QString::fromLatin1(m_pending).trimmed();
            m_pending.clear();
            if (command.isEmpty())
                continue;
            if (onCommand)
                onCommand(command);
            if (command.startsWith(QStringLiteral("ATD"))) {
                if (!dialReply.isEmpty())
                    m_line.Write("\r\n" + dialReply.toLatin1() + "\r\n");
            } else if (answerSetUp) {
                m_line.Write("\r\nOK\r\n");
            }
        }
    }

    SerialTransport m_line;
    QByteArray m_pending;
};

class ModemLinesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gComPort = 1;
        gBaudRate = 19200;
        gLinkKind = 1;
        ASSERT_TRUE(m_pair.Start()) << "socat made no pty pair";
        SetCommSetting(SerialDeviceSettingName(1), m_pair.ToolEnd());
        SetCommSetting(kSettingTimerScale, QStringLiteral("2"));
        ASSERT_TRUE(gLinkInfoDb.Execute(QStringLiteral("DELETE FROM comm_info")));
        ASSERT_TRUE(AddSite(gLinkInfoDb, SITE_KIND_MODEM, QStringLiteral("Depot"), QStringLiteral("5551234")));
        gRemoteTelNo = QStringLiteral("5551234");
    }

    void TearDown() override
    {
        LinkPort::Instance().Serial().SetCarrierDetectSource({});
        LinkPort::Instance().CloseSerial();
        gLinkKind = 0;
        gRemoteTelNo.clear();
        gUserCancel = false;
        AppFixture::TearDown();
    }

    PtyPair m_pair;
};

TEST_F(ModemLinesTest, ModemPortsOpenWithRtsOnAndTheDirectLinkWithRtsOff)
{
    SerialTransport& main = LinkPort::Instance().Serial();

    // The dial: the port stays open after CONNECT, with RTS on.
    Modem modem;
    ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
    modem.dialReply = QStringLiteral("CONNECT 19200");
    std::optional<bool> rtsAtReset;
    modem.onCommand = [&main, &rtsAtReset](const QString& command) {
        if (command == QStringLiteral("ATZ0") && !rtsAtReset)
            rtsAtReset = main.RequestToSendWanted();
    };
    ASSERT_TRUE(DialModem(false));
    EXPECT_EQ(rtsAtReset, std::optional<bool>(true));  // before the first command already
    EXPECT_TRUE(main.RequestToSendWanted());
    LinkPort::Instance().CloseSerial();
    EXPECT_FALSE(main.RequestToSendWanted());

    // The direct link opens the same port with RTS off.
    gLinkKind = 0;
    ASSERT_TRUE(OpenLinkPort());
    EXPECT_TRUE(main.IsOpen());
    EXPECT_FALSE(main.RequestToSendWanted());
    CloseLinkPort();

    // The modem test's own port: RTS on while step 1 asks the modem.
    gLinkKind = 1;
    frmModem dialog;
    std::optional<bool> rtsAtStepOne;
    modem.dialReply = QStringLiteral("BUSY");
    modem.onCommand = [&dialog, &rtsAtStepOne](const QString& command) {
        if (command == QStringLiteral("ATQ0V1E0"))
            rtsAtStepOne = dialog.TestPort().RequestToSendWanted();
    };
    dialog.txtRemote->setText(QStringLiteral("777"));
    dialog.cmdStart_Click();
    EXPECT_EQ(rtsAtStepOne, std::optional<bool>(true));
    dialog.cmdExit_Click();
}

TEST_F(ModemLinesTest, APtyHasNoLinesAndThatIsNoFault)
{
    SerialTransport line;
    bool failed = false;
    QObject::connect(&line, &SerialTransport::Failed, [&failed](const QString&) { failed = true; });
    ASSERT_TRUE(line.Open(m_pair.ToolEnd(), 19200, nullptr, true));
    EXPECT_FALSE(line.SetRequestToSend(true));  // the driver has no RTS line
    EXPECT_TRUE(line.RequestToSendWanted());
    EXPECT_EQ(line.CarrierDetect(), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(line.IsOpen());
    EXPECT_TRUE(line.Write("AT\r\n"));
    line.Close();
    EXPECT_EQ(line.CarrierDetect(), std::nullopt);
}

TEST(CarrierWatchTest, OnlyTheCarrierComingOnIsAConnection)
{
    struct Case {
        const char* name;
        std::vector<std::optional<bool>> readings;  // the first at Start, then one per poll
        int fired;
    };
    const std::optional<bool> on = true;
    const std::optional<bool> off = false;
    const std::optional<bool> unknown = std::nullopt;
    const Case cases[] = {
        {"comes on", {off, off, on}, 1},
        {"on from the start", {on, on, on}, 0},
        {"goes off", {on, off, off}, 0},
        {"never readable", {unknown, unknown, unknown}, 0},
        {"first readable on", {unknown, on}, 0},
        {"an unknown reading between", {off, unknown, on}, 1},
        {"fires once", {off, on, off, on}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        int fired = 0;
        CarrierWatch watch([&c, &next] { return next < c.readings.size() ? c.readings[next++] : std::nullopt; },
                           [&fired] { ++fired; });
        watch.Start();
        for (std::size_t poll = 1; poll < c.readings.size(); ++poll)
            watch.Poll();
        EXPECT_EQ(fired, c.fired);
    }
}

TEST_F(ModemLinesTest, TheCarrierComingOnConnectsTheDialAndAnswersTheTestsFirstStep)
{
    // Waits long enough for a few reads of the line (read every 100 ms).
    SetCommSetting(kSettingTimerScale, QStringLiteral("20"));
    Modem modem;
    ASSERT_TRUE(modem.Open(m_pair.PeerEnd()));
    bool carrier = false;
    const auto line = [&carrier]() -> std::optional<bool> { return carrier; };

    // The dial: no word from the modem, only its carrier.
    LinkPort::Instance().Serial().SetCarrierDetectSource(line);
    modem.onCommand = [&carrier](const QString& command) {
        if (command.startsWith(QStringLiteral("ATDT")))
            QTimer::singleShot(150, [&carrier] { carrier = true; });
    };
    const int boxesBefore = Boxes().size();
    EXPECT_TRUE(DialModem(false));
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(Boxes().size(), boxesBefore);
    EXPECT_TRUE(LinkPort::Instance().IsSerialOpen());
    LinkPort::Instance().CloseSerial();

    // The test's first step: a modem that doesn't answer, whose carrier comes on.
    carrier = false;
    modem.answerSetUp = false;
    modem.dialReply = QStringLiteral("BUSY");
    LinkPort::Instance().Serial().SetCarrierDetectSource({});
    frmModem dialog;
    dialog.TestPort().SetCarrierDetectSource(line);
    modem.onCommand = [&carrier](const QString& command) {
        if (command == QStringLiteral("ATQ0V1E0"))
            QTimer::singleShot(150, [&carrier] { carrier = true; });
    };
    dialog.txtRemote->setText(QStringLiteral("777"));
    dialog.cmdStart_Click();
    const QStringList lines = dialog.ResultLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("     Result : Succeeded !!!"));
    dialog.cmdExit_Click();
}

}  // namespace
}  // namespace tlm::test

// Which system kinds the reference data covers, and a link on to a system of a kind it
// doesn't cover: ended at once with one message naming the kind, the link down and the
// tool as it was, against the simulator over the LAN and over a pty in both generations.

#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <chrono>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Kp42");
// A kind the reference data has no record maps for; the new generation names it by its
// family nibble 2.
constexpr std::uint8_t kUncoveredKind = 5;

QVector<int> Range(int first, int last)
{
    QVector<int> kinds;
    for (int k = first; k <= last; ++k)
        kinds << k;
    return kinds;
}

class SystemKindCoverageTest : public AppFixture {};

TEST_F(SystemKindCoverageTest, KindsTheReferenceDataCovers)
{
    for (const std::uint8_t mode : {std::uint8_t(SUPER), std::uint8_t(ADMIN)}) {
        SCOPED_TRACE(int(mode));
        const QVector<int> covered = CoveredSystemKinds(mode);
        // The K70M and K70L kinds are the installation's own; the old families are not.
        for (int kind = 30; kind <= 37; ++kind)
            EXPECT_TRUE(covered.contains(kind)) << kind;
        for (const int kind : {1, int(kUncoveredKind), 0, 38, 200})
            EXPECT_FALSE(SystemKindCovered(std::uint8_t(kind), mode)) << kind;
        std::printf("covered system kinds (%s): %s\n", mode == SUPER ? "SUPER" : "ADMIN",
                    qPrintable(SystemKindRangesText(covered)));
    }
}

TEST_F(SystemKindCoverageTest, AKindNeedsMapsForEveryMessageReadAndTreeItems)
{
    MakeSheetInfoWritable();
    // Gives kind 5 what kind 30 has, then takes one piece away at a time.
    const auto giveKind = [](const QString& table) {
        return gSheetInfoDb.Execute(
            QStringLiteral("UPDATE %1 SET \"System\" = substr(\"System\", 1, 4) || '1' || substr(\"System\", 6) "
                           "WHERE substr(\"System\", 30, 1) = '1'")
                .arg(table));
    };
    const auto takeKind = [](const QString& table, const QString& where, const SqlParams& params = {}) {
        return gSheetInfoDb.Execute(
            QStringLiteral("UPDATE %1 SET \"System\" = substr(\"System\", 1, 4) || '0' || substr(\"System\", 6) "
                           "WHERE %2")
                .arg(table, where),
            params);
    };
    ASSERT_TRUE(giveKind(QStringLiteral("db_info")));
    ASSERT_TRUE(giveKind(QStringLiteral("TREE_TEXT")));
    EXPECT_TRUE(SystemKindCovered(kUncoveredKind, SUPER));
    EXPECT_TRUE(SystemKindCovered(kUncoveredKind, ADMIN));

    // Message 135 is read only in the ADMIN mode.
    ASSERT_TRUE(takeKind(QStringLiteral("db_info"), QStringLiteral("msg_id = ?"), {135}));
    EXPECT_TRUE(SystemKindCovered(kUncoveredKind, SUPER));
    EXPECT_FALSE(SystemKindCovered(kUncoveredKind, ADMIN));

    // A message of the log-in's read list without a map leaves the kind out in both modes.
    ASSERT_TRUE(takeKind(QStringLiteral("db_info"), QStringLiteral("msg_id = ?"), {163}));
    EXPECT_FALSE(SystemKindCovered(kUncoveredKind, SUPER));
    ASSERT_TRUE(giveKind(QStringLiteral("db_info")));
    EXPECT_TRUE(SystemKindCovered(kUncoveredKind, SUPER));

    // Maps without a tree are no cover either.
    ASSERT_TRUE(takeKind(QStringLiteral("TREE_TEXT"), QStringLiteral("1 = 1")));
    EXPECT_FALSE(SystemKindCovered(kUncoveredKind, SUPER));
}

TEST_F(SystemKindCoverageTest, KindsAreNamedAsRanges)
{
    struct Case {
        QVector<int> kinds;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{5}, "5"},
        {Range(30, 37), "30-37"},
        {QVector<int>{17, 18} + Range(30, 37), "17, 18, 30-37"},
        {{1, 3, 4, 5, 9}, "1, 3-5, 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemKindRangesText(c.kinds), QString::fromLatin1(c.text));
}

// ---- Link on to a kind without reference rows ----------------------------------------------

class UncoveredKindLinkOnTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
        m_simFile = SimProcess::MakeCustomerFile(UserDir());
        ASSERT_FALSE(m_simFile.isEmpty());
        gUserMode = SUPER;
        gTransferMode = 0;
        gOnLine = false;
        gNewProtocol = false;
        gFirstReply = true;
        gCommLogOn = false;
        m_window = new mdiOmbri();
        m_window->show();
    }
    void TearDown() override
    {
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        delete m_window;
        m_sim.Stop();
        gLinkKind = 0;
        gIpAddr.clear();
        gOnLine = false;
        gNewProtocol = false;
        ForgetLinkedSystemPasscode();
        AppFixture::TearDown();
    }

    void StartSim(bool lan, const QString& generation)
    {
        const QStringList args{QStringLiteral("--system-kind"), QString::number(kUncoveredKind),
                               QStringLiteral("--generation"), generation};
        if (lan) {
            ASSERT_TRUE(StartLanSimulator(m_sim, m_simFile, kPasscode, args));
            return;
        }
        ASSERT_TRUE(m_sim.StartSerial(m_simFile, QStringList{QStringLiteral("--passcode"), kPasscode} + args))
            << qPrintable(m_sim.LastError());
        SetCommSetting(SerialDeviceSettingName(1), m_sim.ToolDevice());
        gLinkKind = 0;
        gComPort = 1;
        gBaudRate = 19200;
    }

    // Lets events run until the simulator's trace holds text (bounded).
    bool SimLogs(const QString& text) const
    {
        QDeadlineTimer limit(5000);
        while (!m_sim.Log().contains(text) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_sim.Log().contains(text);
    }

    SimProcess m_sim;
    QString m_simFile;
    mdiOmbri* m_window = nullptr;
};

TEST_F(UncoveredKindLinkOnTest, LinkOnEndsWithOneMessageNamingTheKind)
{
    Watchdog watchdog(std::chrono::seconds(90));
    struct Case {
        const char* name;
        bool lan;
        const char* generation;
    };
    const Case cases[] = {
        {"LAN", true, "old"},
        {"serial, old generation", false, "old"},
        {"serial, new generation", false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSim(c.lan, QString::fromLatin1(c.generation));
        gSystemKind = 34;
        gDbVersion = 304;
        const int stateBefore = gMainState;
        const int boxesBefore = Boxes().size();

        // A passcode dialog would mean the link went on: it is cancelled, and counted.
        ModalWatcher watcher([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        m_window->LinkMenuClick(0);

        // One box, naming the kind; no passcode dialog, no read.
        ASSERT_EQ(Boxes().size(), boxesBefore + 1) << qPrintable(m_sim.Log());
        const MessageBoxRequest& box = Boxes().last();
        EXPECT_EQ(box.title, Lang(2508));
        EXPECT_TRUE(box.text.startsWith(Lang(2505)));
        EXPECT_TRUE(box.text.contains(Lang(2506) + QStringLiteral(" : 5\n"))) << qPrintable(box.text);
        EXPECT_TRUE(box.text.contains(Lang(2507) + QStringLiteral(" : ") +
                                      SystemKindRangesText(CoveredSystemKinds(SUPER))));
        EXPECT_FALSE(watcher.Seen().contains(QStringLiteral("tlm::frmPW")));
        EXPECT_FALSE(BoxShown(2460));  // no "no record map" per message
        EXPECT_EQ(LinkedSystemKind(), kUncoveredKind);

        // The link is down, the system told so, and the tool is as it was.
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
        EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
        EXPECT_TRUE(SimLogs(QStringLiteral("logs off"))) << qPrintable(m_sim.Log());
        EXPECT_EQ(gMainState, stateBefore);
        EXPECT_EQ(gSystemKind, 34);
        EXPECT_EQ(gDbVersion, 304);
        EXPECT_EQ(LinkedSystemPasscode(), QString());
        m_sim.Stop();
    }
}

}  // namespace
}  // namespace tlm::test

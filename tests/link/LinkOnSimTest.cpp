// Link on, log-in, a sheet read from the system and link off, end to end against the
// simulated system: over TCP on a loopback port and over a pty pair as a direct serial
// line; and the faults: refusals, the other-user question, a cut connection, corrupted and
// busy answers. Every wait runs on scaled-down timers, and a watchdog ends the run should
// anything hang.

#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "app/MmcTree.h"
#include "core/Services.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "link/Supervision.h"
#include "print/frmReport.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tlm::test {
namespace {

constexpr int kPlanRows = 100;  // 100 records of 10 bytes: a reply of 15 blocks
constexpr int kClipEntries = 50;  // 50 records of 32 bytes: 25 blocks, one acknowledged midway
const QString kPasscode = QStringLiteral("Qz7x");

class LinkOnSimTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A fifth of the real timers: short runs, with room for a slow simulator when the
        // machine is loaded (at a twentieth, link-on replies timed out under load).
        SetComm(kSettingTimerScale, QStringLiteral("20"));
        m_simFile = SimProcess::MakeCustomerFile(UserDir());
        ASSERT_FALSE(m_simFile.isEmpty());
        SeedSystemTables(m_simFile);
        gUserMode = SUPER;
        gTransferMode = 0;
        gOnLine = false;
        gNewProtocol = false;
        gFirstReply = true;
        m_window = new mdiOmbri();
        gCommLogOn = false;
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

    static void SetComm(const QString& name, const QString& value) { SetCommSetting(name, value); }

    // The numbering plan and the CLIP translation table of the system, in place of any rows
    // the template holds of those tables.
    static void SeedSystemTables(const QString& path)
    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.BeginTransaction());
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"728\"")));
        for (int port = 0; port < kPlanRows; ++port) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, ?)"),
                                   {port, QString::number(2000 + port), QString::number(3000 + port)}));
        }
        for (int entry = 0; entry < kClipEntries; ++entry) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (?, ?, ?)"),
                                   {entry, QStringLiteral("0107%1").arg(entry, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("Site %1").arg(entry)}));
        }
        ASSERT_TRUE(db.Commit());
    }

    void StartLan(const QStringList& args = {})
    {
        ASSERT_TRUE(StartLanSimulator(m_sim, m_simFile, kPasscode, args));
    }

    void StartSerial(const QStringList& args = {})
    {
        ASSERT_TRUE(m_sim.StartSerial(m_simFile, QStringList{QStringLiteral("--passcode"), kPasscode} + args))
            << qPrintable(m_sim.LastError());
        SetComm(SerialDeviceSettingName(1), m_sim.ToolDevice());
        gLinkKind = 0;
        gComPort = 1;
        gBaudRate = 19200;
    }

    // The Link menu's On-Line with the passcode dialog answered: each entry in turn, until
    // the dialog closes. The entries typed are recorded with the boxes each one brought.
    void OnLine(const QStringList& entries)
    {
        ModalWatcher watcher([this, entries](QWidget* modal) {
            auto* dialog = qobject_cast<frmPW*>(modal);
            if (!dialog)
                return;
            QTimer::singleShot(0, dialog, [this, dialog, entries] {
                for (const QString& entry : entries) {
                    dialog->txtPassword->setText(entry);
                    ++m_passcodeTries;
                    dialog->cmdOk_Click();
                    if (!dialog->isVisible())
                        break;
                }
            });
        });
        m_window->LinkMenuClick(0);
        m_dialogSeen = watcher.Seen().contains(QStringLiteral("tlm::frmPW"));
    }

    // The customer file opened off-line, behind its empty passcode.
    void OpenOffLine(const QString& path)
    {
        gDbPath = path;
        ModalWatcher open([](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmPW*>(modal))
                QTimer::singleShot(0, dialog, [dialog] { dialog->cmdOk_Click(); });
        });
        ShowPasscodeDialog(m_window);
    }

    // Opens the MMC sheet of the tree item of mmc.
    bool OpenSheet(int mmc)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems[i].mmc_no == mmc) {
                gCurItemIndex = QString::number(i);
                OpenMmcSheet();
                return true;
            }
        }
        return false;
    }

    QString BoxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& box : Boxes())
            texts << box.title + QStringLiteral(": ") + box.text;
        return texts.join(QLatin1Char('|'));
    }

    // The bytes of the communication log's lines, in their order (masked bytes left out).
    static QByteArray LoggedBytes()
    {
        QFile file(CommLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes;
        const QRegularExpression hexByte(QStringLiteral("^[0-9A-Fa-f]{2}$"));
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int at = line.indexOf(" : ");
            const QByteArray body = at >= 0 ? line.mid(at + 3) : line;
            for (const QByteArray& token : body.simplified().split(' ')) {
                if (hexByte.match(QString::fromLatin1(token)).hasMatch())
                    bytes.append(static_cast<char>(token.toInt(nullptr, 16)));
            }
        }
        return bytes;
    }

    int PlanRowsInWorkDb() const
    {
        return gCustomerDb.IsOpen()
                   ? gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"724\"")).toInt()
                   : -1;
    }

    // The whole road: on-line, a wrong passcode then the right one, state 4, the numbering
    // plan sheet read from the system, off-line.
    void LinkOnReadSheetLinkOff(const QString& passcode)
    {
        Watchdog watchdog(std::chrono::seconds(60));
        OnLine({QStringLiteral("0000"), passcode});
        EXPECT_TRUE(m_dialogSeen);
        EXPECT_EQ(m_passcodeTries, 2);
        EXPECT_TRUE(BoxShown(2226));
        ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
        EXPECT_TRUE(gOnLine);
        EXPECT_FALSE(m_window->MenuItem(mdiOmbri::MenuArray::Link_Menu, 0)->isVisible());
        EXPECT_TRUE(m_window->MenuItem(mdiOmbri::MenuArray::Link_Menu, 1)->isVisible());
        EXPECT_FALSE(gTreeItems.isEmpty());

        // The passcode never reached the work database.
        const QString workDb = gCustomerDb.Path();
        const QVariant stored =
            gCustomerDb.Scalar(QStringLiteral("SELECT passcode FROM \"20000\""));
        EXPECT_TRUE(stored.toString().trimmed().isEmpty()) << qPrintable(stored.toString());
        QFile file(workDb);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(kPasscode.toLatin1()));
        EXPECT_EQ(LinkedSystemPasscode(), QString());

        // The log-in read the numbering plan into the work database.
        EXPECT_EQ(PlanRowsInWorkDb(), kPlanRows);
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 42"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("2042"));

        // A sheet read from the system shows the system's rows.
        ASSERT_TRUE(OpenSheet(728));
        EXPECT_EQ(gLinkState, LINK_STATE_OK);
        ASSERT_EQ(gSheetCount, 1);
        auto* sheet = qobject_cast<frmChild*>(m_window->MdiArea()->activeSubWindow()->widget());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Mmc(), 728);
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("01070000"));
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 2), QStringLiteral("Site 0"));
        EXPECT_EQ(sheet->grdForm->TextMatrix(kClipEntries, 2), QStringLiteral("Site %1").arg(kClipEntries - 1));
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"728\"")).toInt(), kClipEntries);

        m_window->LinkMenuClick(1);
        EXPECT_EQ(gMainState, 3);
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(gSheetCount, 0);
        EXPECT_FALSE(gCustomerDb.IsOpen());
        EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
        EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
    }

    SimProcess m_sim;
    QString m_simFile;
    mdiOmbri* m_window = nullptr;
    int m_passcodeTries = 0;
    bool m_dialogSeen = false;
};

// ---- The whole road ----------------------------------------------------------------------

TEST_F(LinkOnSimTest, LanLinkOnLogInSheetAndLinkOff)
{
    StartLan();
    LinkOnReadSheetLinkOff(kPasscode);
    EXPECT_EQ(Boxes().size(), 1) << qPrintable(BoxTexts());
}

TEST_F(LinkOnSimTest, SerialLinkOnLogInSheetAndLinkOff)
{
    struct Case {
        const char* generation;
        QString passcode;  // the new generation's link reply carries no system information
    };
    for (const Case& c : {Case{"old", kPasscode}, Case{"new", QString()}}) {
        SCOPED_TRACE(c.generation);
        StartSerial({QStringLiteral("--generation"), QString::fromLatin1(c.generation)});
        SaveCommLogWanted(true);
        m_passcodeTries = 0;
        LinkOnReadSheetLinkOff(c.passcode);
        EXPECT_EQ(gNewProtocol, QByteArray(c.generation) == "new");

        // The communication log holds the traffic but never the system's passcode.
        const QByteArray logged = LoggedBytes();
        EXPECT_GT(logged.size(), 1000);
        EXPECT_FALSE(logged.contains(kPasscode.toLatin1()));
        m_sim.Stop();
    }
}

// The ADMIN log-in asks the tenant passcode the system keeps for tenant 0 (MMC 201), read
// at link on; the system passcode is not the administrator's.
TEST_F(LinkOnSimTest, AdminLogsInWithTheTenantPasscodeOnly)
{
    Watchdog watchdog(std::chrono::seconds(60));
    {
        Database db;
        ASSERT_TRUE(db.Open(m_simFile));
        // The system's own tenant passcodes and tree rows replace the template's defaults.
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"201\"")));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"802\" WHERE mmc_no IN ('724', '728')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, '5555'), (0, '7391')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"802\" VALUES ('724', 1, 0), ('728', 0, 1)")));
    }
    StartLan();
    gUserMode = ADMIN;
    OnLine({kPasscode, QStringLiteral("5555"), QStringLiteral("7391")});
    gUserMode = SUPER;
    EXPECT_EQ(m_passcodeTries, 3);
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
    int refusals = 0;
    for (const MessageBoxRequest& box : Boxes())
        refusals += box.text == Lang(2226) ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    // The tree holds what table 802 opens to tenant 1.
    QVector<int> mmcs;
    for (const TreeItem& item : gTreeItems)
        mmcs << item.mmc_no;
    EXPECT_TRUE(mmcs.contains(724));
    EXPECT_FALSE(mmcs.contains(728));
}

// A system whose table 802 opens no MMC to tenant 1 takes the administrator's passcode and
// then ends the link, saying so.
TEST_F(LinkOnSimTest, AdminLogInEndsWhenTheSystemOpensNoMmc)
{
    Watchdog watchdog(std::chrono::seconds(60));
    {
        Database db;
        ASSERT_TRUE(db.Open(m_simFile));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"201\"")));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"802\" WHERE mmc_no = '724'")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (0, '7391')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"802\" VALUES ('724', 0, 1)")));
    }
    StartLan();
    gUserMode = ADMIN;
    OnLine({QStringLiteral("7391")});
    gUserMode = SUPER;
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last().text, Lang(9331) + QLatin1Char('\n') + Lang(2279));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Information);
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
}

// The report window shows what the open file holds: it goes when the file does, on File
// Close (before another file is opened) and when the link puts the system's data in its
// place.
TEST_F(LinkOnSimTest, TheReportWindowGoesWithItsFile)
{
    Watchdog watchdog(std::chrono::seconds(90));
    const QString path = SimProcess::MakeCustomerFile(UserDir(), QStringLiteral("customer.tlm"));
    ASSERT_FALSE(path.isEmpty());
    StartLan();
    for (const char* way : {"File Close", "On-Line"}) {
        SCOPED_TRACE(way);
        OpenOffLine(path);
        ASSERT_EQ(gMainState, 2);
        m_window->ReportMenuClick(1, 0);   // Extension List
        ASSERT_NE(frmReport::Existing(), nullptr);
        ASSERT_TRUE(frmReport::Existing()->isVisible());

        if (QByteArray(way) == "File Close") {
            m_window->FileMenuClick(2);
        } else {
            OnLine({kPasscode});
            ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!frmReport::Existing() || !frmReport::Existing()->isVisible());
        if (gOnLine)
            m_window->LinkMenuClick(1);
    }
}

// Going on-line from an open customer file puts the work database in its place; when the
// link or the log-in does not come through, the file is open again as it was.
TEST_F(LinkOnSimTest, OnLineThatDoesNotComeThroughGivesTheOpenFileBack)
{
    Watchdog watchdog(std::chrono::seconds(90));
    const QString path = SimProcess::MakeCustomerFile(UserDir(), QStringLiteral("customer.tlm"));
    ASSERT_FALSE(path.isEmpty());
    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (5, 1, '205', '305')")));
    }
    struct Case {
        const char* name;
        QStringList simArgs;
        bool cancel;  // Cancel in the passcode dialog, else the right passcode
        int box;      // the message the user saw
    };
    const Case cases[] = {
        {"passcode cancelled", {}, true, 2202},  // Cancel asks about the log-in
        {"link refused", {QStringLiteral("--fault"), QStringLiteral("deny-logon")}, false, 2302},
        {"log-in cut", {QStringLiteral("--fault"), QStringLiteral("cut-after-blocks:3")}, false, 2406},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOffLine(path);
        ASSERT_EQ(gMainState, 2);
        ASSERT_EQ(gCustomerDb.Path(), path);
        const QVector<TreeItem> tree = gTreeItems;

        // A system of another country and kind than the file's.
        StartLan(QStringList{QStringLiteral("--country"), QStringLiteral("7"), QStringLiteral("--system-kind"),
                             QStringLiteral("31")} + c.simArgs);
        {
            ModalWatcher onLine([this, &c](QWidget* modal) {
                auto* dialog = qobject_cast<frmPW*>(modal);
                if (!dialog)
                    return;
                QTimer::singleShot(0, dialog, [this, dialog, &c] {
                    if (c.cancel) {
                        AnswerBoxes({QMessageBox::Yes});
                        dialog->cmdCancel_Click();
                    } else {
                        dialog->txtPassword->setText(kPasscode);
                        dialog->cmdOk_Click();
                    }
                });
            });
            m_window->LinkMenuClick(0);
        }
        EXPECT_TRUE(BoxShown(c.box)) << qPrintable(BoxTexts());
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
        EXPECT_EQ(gMainState, 2);
        ASSERT_TRUE(gCustomerDb.IsOpen());
        EXPECT_EQ(gCustomerDb.Path(), path);
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 5")).toString(),
                  QStringLiteral("205"));
        EXPECT_EQ(gCountryId, 1);
        EXPECT_EQ(gSystemKind, 30);
        EXPECT_EQ(gDbVersion, 305);
        EXPECT_EQ(gTreeItems.size(), tree.size());
        EXPECT_GT(m_window->TreeView()->topLevelItemCount(), 0);

        m_window->FileMenuClick(2);
        m_sim.Stop();
    }
}

// ---- Refusals and questions --------------------------------------------------------------

TEST_F(LinkOnSimTest, LinkOnFailuresCloseThePortAndSay)
{
    Watchdog watchdog(std::chrono::seconds(60));

    // No address.
    gLinkKind = 2;
    gIpAddr = QStringLiteral("  ");
    EXPECT_FALSE(LinkOn());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(BoxShown(2150));
    EXPECT_EQ(Boxes().last().title, Lang(2024));

    // Nobody listens on the port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    SetComm(kSettingTcpPort, QString::number(freePort));
    gIpAddr = QStringLiteral("127.0.0.1");
    EXPECT_FALSE(LinkOn());
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes().last().text, Lang(2227) + QLatin1Char('\n') + Lang(9191));
    EXPECT_EQ(Boxes().last().title, Lang(2228));
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);

    // A serial device that isn't there: the system's description of the error.
    gLinkKind = 0;
    gComPort = 7;
    SetComm(SerialDeviceSettingName(7), UserDir() + QStringLiteral("/no-such-tty"));
    EXPECT_FALSE(LinkOn());
    ASSERT_EQ(Boxes().size(), 3);
    EXPECT_FALSE(Boxes().last().text.isEmpty());
    EXPECT_EQ(Boxes().last().title, Lang(2228));

    // The system denies the link.
    StartLan({QStringLiteral("--fault"), QStringLiteral("deny-logon")});
    EXPECT_FALSE(LinkOn());
    EXPECT_TRUE(BoxShown(2302));
    EXPECT_EQ(Boxes().last().title, Lang(2303));
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
    EXPECT_FALSE(gOnLine);
}

TEST_F(LinkOnSimTest, OtherUserQuestionIsTheUsersToAnswer)
{
    Watchdog watchdog(std::chrono::seconds(60));
    StartLan({QStringLiteral("--fault"), QStringLiteral("other-user:10.0.0.7")});
    ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));

    // No: link on ends quietly, the port closed.
    AnswerBoxes({QMessageBox::No});
    EXPECT_FALSE(LinkOn());
    ASSERT_EQ(Boxes().size(), 1) << qPrintable(BoxTexts());
    // The sentence, the other tool's address in parentheses right behind its full stop, and
    // the question on a line of its own.
    EXPECT_EQ(Boxes().last().text,
              QStringLiteral("Another user is using Tarrowline Manager.(10.0.0.7)\nDo you want to continue?"));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Question);
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);

    // Yes: the take-over port frees the system and the link comes up over it.
    AnswerBoxes({QMessageBox::Yes});
    EXPECT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
    EXPECT_EQ(Boxes().size(), 2) << qPrintable(BoxTexts());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CONNECTED);
    EXPECT_EQ(LinkedSystemPasscode(), kPasscode);
    gOnLine = true;
    LinkOff();
    EXPECT_FALSE(gOnLine);
}

TEST_F(LinkOnSimTest, AMemoryDumpFillsTheDumpTable)
{
    Watchdog watchdog(std::chrono::seconds(60));
    StartLan();
    ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
    ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
    gOnLine = true;
    gDbVersion = 305;
    RequestMsg(MSG_ID_MEMORY_DUMP, SUB_NONE, QStringLiteral("0000001a"));
    EXPECT_EQ(gLinkState, LINK_STATE_OK) << qPrintable(m_sim.Log());
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"9901\"")).toInt(), 32);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT * FROM \"9901\" ORDER BY rowid LIMIT 1")).toString(),
              QStringLiteral("0000001A"));
    // Every shown byte is two hex digits: what the dump window joins into one cell.
    Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"9901\" ORDER BY rowid"));
    ASSERT_TRUE(rs.IsOpen());
    ASSERT_GE(rs.FieldCount(), 65);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int c = 1; c <= 64; ++c) {
            const QString digit = rs.Text(c);
            ASSERT_EQ(digit.size(), 1) << qPrintable(rs.Text(0)) << " column " << c;
            ASSERT_TRUE(QStringLiteral("0123456789ABCDEF").contains(digit.at(0)))
                << qPrintable(rs.Text(0)) << " column " << c << ": " << qPrintable(digit);
        }
    }
}

// ---- Faults during exchanges -------------------------------------------------------------

TEST_F(LinkOnSimTest, CutConnectionMidReplyIsALostLink)
{
    Watchdog watchdog(std::chrono::seconds(60));
    StartLan({QStringLiteral("--fault"), QStringLiteral("cut-after-blocks:3")});
    ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
    ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
    gOnLine = true;
    const int before = Boxes().size();
    RequestMsg(118, SUB_NONE, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_LOST);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Boxes().last().text, Lang(2227) + QLatin1Char('\n') + Lang(9191));
    EXPECT_EQ(Boxes().last().title, Lang(2228));
    EXPECT_EQ(PlanRowsInWorkDb(), 0);  // what came is not decoded
}

TEST_F(LinkOnSimTest, LostConnectionEndsTheLogIn)
{
    Watchdog watchdog(std::chrono::seconds(60));
    // The log-in's read of the numbering plan is cut: the log-in fails and the link ends.
    StartLan({QStringLiteral("--fault"), QStringLiteral("cut-after-blocks:3")});
    OnLine({kPasscode});
    EXPECT_TRUE(BoxShown(2227));
    ASSERT_TRUE(BoxShown(2406));
    for (const MessageBoxRequest& box : Boxes()) {
        if (box.text == Lang(2406)) {
            EXPECT_EQ(box.title, Lang(2407));
        }
    }
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
    EXPECT_EQ(LinkPort::Instance().TcpState(), TCP_STATE_CLOSED);
}

TEST_F(LinkOnSimTest, SerialCorruptedAndBusyAnswersAreAskedAgain)
{
    Watchdog watchdog(std::chrono::seconds(90));
    StartSerial({QStringLiteral("--fault"), QStringLiteral("corrupt-checksum:3"), QStringLiteral("--fault"),
                 QStringLiteral("busy:118:2")});
    ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
    ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
    gOnLine = true;
    RequestMsg(118, SUB_NONE, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK) << qPrintable(m_sim.Log());
    EXPECT_EQ(PlanRowsInWorkDb(), kPlanRows);
    EXPECT_TRUE(Boxes().isEmpty());
    LinkOff();
    EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
}

TEST_F(LinkOnSimTest, KeepAliveOnTheSerialLine)
{
    Watchdog watchdog(std::chrono::seconds(60));
    StartSerial();
    ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
    ASSERT_TRUE(LinkOn()) << qPrintable(m_sim.Log());
    gOnLine = true;
    QTimer alive;
    alive.setInterval(60000);
    alive.start();
    tmrAlive_Timer(alive);
    EXPECT_TRUE(alive.isActive());
    EXPECT_TRUE(m_sim.Log().contains(QStringLiteral("<- 01 ff ff f0"))) << qPrintable(m_sim.Log());
    // The line is free for the next exchange.
    RequestMsg(118, SUB_NONE, QString());
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_TRUE(Boxes().isEmpty());

    // Once the link has ended the timer stays off.
    LinkOff();
    alive.start();
    tmrAlive_Timer(alive);
    EXPECT_FALSE(alive.isActive());
}

TEST_F(LinkOnSimTest, SystemLogsTheToolOff)
{
    Watchdog watchdog(std::chrono::seconds(60));
    // A second tool takes the link over: the first is logged off by the system.
    StartLan();
    OnLine({kPasscode});
    ASSERT_EQ(gMainState, 4);

    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, m_sim.TakeoverPort());
    ASSERT_TRUE(other.waitForConnected(5000));
    QByteArray logOff;
    BuildGenerationRequest(logOff, MSG_ID_LINK, SUB_LINK_OFF, 0, false);
    other.write(logOff);
    other.flush();

    // The log-off arrives while the tool is idle; it ends the link with its message.
    for (int i = 0; i < 200 && gOnLine; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    EXPECT_FALSE(gOnLine) << qPrintable(m_sim.Log());
    EXPECT_TRUE(BoxShown(2279));
    EXPECT_EQ(gMainState, 3);
    EXPECT_EQ(gLinkState, LINK_STATE_DROPPED);
}

}  // namespace
}  // namespace tlm::test

// Bulk transfers against the simulated system over loopback TCP: link on, a download into
// a new file through the Link menu and the new-database dialog with every item chosen, an
// upload of that file, and a connection cut in the middle of a download into an existing
// file through the passcode dialog's transfer road. A watchdog ends the run should
// anything hang.

#include "support/AppFixture.h"
#include "support/GarblingRelay.h"
#include "support/FullConfiguration.h"
#include "support/GuiHelpers.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"

#include "app/DatabaseFileDialog.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "platform/Database.h"
#include "transfer/BulkTransfer.h"
#include "transfer/TransferList.h"
#include "transfer/Verify.h"
#include "transfer/frmLoad.h"
#include "transfer/frmSelectItem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tlm::test {
namespace {

constexpr int kPlanRows = 100;    // 100 records of 10 bytes: a reply of 15 blocks
constexpr int kClipEntries = 40;   // 40 records of 32 bytes: 20 blocks
const QString kPasscode = QStringLiteral("Qz7x");

// With TLM_SNAP_DIR set (a run under a real display), the screen is saved there as
// name.png, so the windows of a run can be looked at.
void Snap(const QString& name)
{
    const QString dir = qEnvironmentVariable("TLM_SNAP_DIR");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Saves the progress window once, when the run has reached entry `at`.
class ProgressSnap {
public:
    ProgressSnap(QString name, int at) : m_name(std::move(name)), m_at(at)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            frmLoad* window = frmLoad::Current();
            if (m_done || !window || !window->isVisible() || window->lstLoad->currentRow() < m_at)
                return;
            m_done = true;
            Snap(m_name);
        });
        if (!qEnvironmentVariable("TLM_SNAP_DIR").isEmpty())
            m_timer.start(10);
    }

private:
    QString m_name;
    int m_at;
    bool m_done = false;
    QTimer m_timer;
};

QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

int Count(Database& db, const QString& table)
{
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::QuoteIdentifier(table))).toInt();
}

class BulkSimTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gServiceCallHook = nullptr;
        // No test here waits for a timeout: the link's waits are shortened, but left long
        // enough (3 s for a reply) for a loaded machine running the instrumented simulator.
        SetComm(kSettingTimerScale, QStringLiteral("20"));
        m_simFile = SimProcess::MakeCustomerFile(UserDir());
        ASSERT_FALSE(m_simFile.isEmpty());
        SeedSystemTables(m_simFile);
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
        gFileDialogHook = nullptr;
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        delete m_window;
        m_sim.Stop();
        gLinkKind = 0;
        gIpAddr.clear();
        gOnLine = false;
        gTransferMode = 0;
        gVerifyAfterUpload = false;
        ForgetLinkedSystemPasscode();
        AppFixture::TearDown();
    }

    static void SetComm(const QString& name, const QString& value) { SetCommSetting(name, value); }

    // The system's cards, port devices, numbering plan and CLIP translations, in place of
    // any rows the template holds of those tables.
    static void SeedSystemTables(const QString& path)
    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.BeginTransaction());
        for (const char* table : {"999", "9991", "724", "728"})
            ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(QString::fromLatin1(table)))));
        for (int slot = 0; slot < 4; ++slot)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, ?, ?, 0, 0, 0)"), {slot, 10 + slot}));
        for (int port = 0; port < kPlanRows; ++port) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 1, 0, ?, ?)"), {port, port / 16, port % 16}));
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

    // The Link menu's On-Line with the system's passcode: main window state 4.
    void OnLine()
    {
        ModalWatcher watcher([](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmPW*>(modal)) {
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->txtPassword->setText(kPasscode);
                    dialog->cmdOk_Click();
                });
            }
        });
        m_window->LinkMenuClick(0);
    }

    // Answers the dialogs of a transfer: the passcode of the file (new or existing), and
    // the item selection with every item chosen (verify as given).
    ModalWatcher TransferDialogs(bool verify = false)
    {
        return ModalWatcher([this, verify](QWidget* modal) {
            if (auto* newPw = qobject_cast<frmNewPW*>(modal)) {
                QTimer::singleShot(0, newPw, [newPw] {
                    newPw->txtPassword->setText(QStringLiteral("12"));
                    newPw->txtConfirm->setText(QStringLiteral("12"));
                    newPw->cmdOk_Click();
                });
            } else if (auto* pw = qobject_cast<frmPW*>(modal)) {
                QTimer::singleShot(0, pw, [this, pw] {
                    pw->txtPassword->setText(m_filePasscode);
                    pw->cmdOk_Click();
                });
            } else if (auto* select = qobject_cast<frmSelectItem*>(modal)) {
                QTimer::singleShot(0, select, [this, select, verify] {
                    m_listed = int(gSelectItems.size());
                    select->chkUpload->setChecked(verify);
                    Snap(verify ? QStringLiteral("select-upload") : QStringLiteral("select-download"));
                    select->cmdButton0->click();
                });
            }
        });
    }

    QString BoxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& box : Boxes())
            texts << box.title + QStringLiteral(": ") + box.text;
        return texts.join(QLatin1Char('|'));
    }

    // The message id of a table, from the record dictionary.
    static int MsgIdOf(int mmc)
    {
        return gSheetInfoDb.Scalar(QStringLiteral("SELECT msg_id FROM db_info WHERE mmc_no = ?"), {mmc}).toInt();
    }

    // The user's own file of the same system: a row of its own in the numbering plan and
    // CLIP entries of its own, with the permissions given.
    QString UsersFile(QFile::Permissions permissions)
    {
        const QString file = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
        QFile::remove(file);
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(true), file));
        {
            Database db;
            EXPECT_TRUE(db.Open(file));
            EXPECT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"724\"")));
            EXPECT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"728\"")));
            EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (1, 1, '501', '')")));
            for (int entry = 0; entry < 3; ++entry)
                EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (?, '0200', ?)"),
                                       {entry, QStringLiteral("Mine %1").arg(entry)}));
        }
        EXPECT_TRUE(QFile::setPermissions(file, permissions));
        return file;
    }

    // Download from System into the existing file: No to the new-file question, the file,
    // its passcode, every item; then the answers given to the questions that follow.
    void DownloadInto(const QString& file, std::initializer_list<QMessageBox::StandardButton> answers = {})
    {
        gFileDialogHook = [file] { return file; };
        ModalWatcher watcher = TransferDialogs();
        if (answers.size() == 0)
            AnswerBoxes({QMessageBox::No});
        else
            AnswerBoxes({QMessageBox::No, *answers.begin()});
        m_window->LinkMenuClick(2);
        gFileDialogHook = nullptr;
    }

    // The system holds a few rows in every table that travels (kind 30, country 1, 3.05).
    void FillSimulatorConfiguration()
    {
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        const std::vector<ConfigTable> tables = ConfigurationTables(
            [](Database& layout, int mmc) { return SizeByFirstColumn(layout, mmc, 6, 4, 3); });
        ASSERT_GT(tables.size(), 200u);
        QString error;
        ASSERT_TRUE(FillConfiguration(m_simFile, tables, &error)) << qPrintable(error);
    }

    // Download from System into a new file: Yes to the new-file question, the name, the
    // new passcode, every item; the download's own closing message ends it.
    void DownloadIntoNewFile(const QString& file)
    {
        gFileDialogHook = [file] { return file; };
        {
            ModalWatcher watcher = TransferDialogs();
            AnswerBoxes({QMessageBox::Yes});
            m_window->LinkMenuClick(2);
        }
        ASSERT_EQ(Boxes().last().title, Lang(2261)) << qPrintable(BoxTexts());
    }

    // A group the process may give its files besides its own: any for the superuser, else
    // one it belongs to; -1 when there is none.
    static gid_t OtherGroup()
    {
        if (::geteuid() == 0)
            return ::getegid() + 1;
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i) {
            if (groups[i] != ::getegid())
                return groups[i];
        }
        return gid_t(-1);
    }

    QString LeftOverCopies() const
    {
        return QDir(UserDir()).entryList({QStringLiteral(".*.download*")}, QDir::Files | QDir::Hidden).join(' ');
    }

    static QStringList ClipNames(const QString& file)
    {
        Database db;
        if (!db.Open(file, true))
            return {QStringLiteral("(not opened)")};
        QStringList names;
        db.ReadRows(QStringLiteral("SELECT clip_name FROM \"728\" ORDER BY rowid"), {},
                    [&names](const QueryRow& r) { names << r.Text(0); });
        return names;
    }

    SimProcess m_sim;
    QString m_simFile;
    mdiOmbri* m_window = nullptr;
    int m_listed = 0;
    QString m_filePasscode;   // of the file a transfer opens
};

TEST_F(BulkSimTest, DownloadIntoANewFileThenUploadIt)
{
    Watchdog watchdog(std::chrono::seconds(120));
    StartLan();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    // Download into a new file: Yes to the new-file question, a name, the new passcode,
    // every item.
    const QString file = QDir(UserDir()).filePath(QStringLiteral("fromsystem.tlm"));
    gFileDialogHook = [file] { return file; };
    const int boxesBefore = int(Boxes().size());
    {
        ModalWatcher watcher = TransferDialogs();
        AnswerBoxes({QMessageBox::Yes});
        m_window->LinkMenuClick(2);
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmNewPW")));
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmSelectItem")));
    }
    EXPECT_GT(m_listed, 100);
    ASSERT_GE(Boxes().size(), boxesBefore + 2) << qPrintable(BoxTexts());
    const MessageBoxRequest summary = Boxes().last();
    EXPECT_EQ(summary.title, Lang(2261));
    EXPECT_TRUE(summary.text.startsWith(Lang(2262) + QLatin1Char('\n') + Lang(2310) + QStringLiteral(" [ 0 : ")))
        << qPrintable(summary.text);
    // Tables without a record map are named as refused, never as received; with every
    // listed table mapped, nothing is refused.
    bool unmapped = false;
    for (const std::uint8_t id : gTransferList)
        unmapped = unmapped || GetMmcNoByMsgId(id) == 0;
    EXPECT_EQ(summary.text.contains(Lang(2470)), unmapped) << qPrintable(summary.text);
    EXPECT_EQ(gMainState, 4);
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
    {
        Database db;
        ASSERT_TRUE(db.Open(file, true));
        EXPECT_EQ(Count(db, QStringLiteral("724")), kPlanRows);
        EXPECT_EQ(Count(db, QStringLiteral("999")), 4);
        EXPECT_EQ(Count(db, QStringLiteral("9991")), kPlanRows);
        EXPECT_EQ(Count(db, QStringLiteral("728")), kClipEntries);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 42")).toString().trimmed(),
                  QStringLiteral("2042"));
    }
    EXPECT_TRUE(QDir(UserDir()).entryList({QStringLiteral(".*.download")}, QDir::Files | QDir::Hidden).isEmpty());

    // The system's numbering plan changes; the upload of the file puts it back.
    {
        Database sim;
        ASSERT_TRUE(sim.Open(m_simFile));
        ASSERT_TRUE(sim.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '9999' WHERE port_no = 42")));
    }
    gTransferMode = 1;
    gDbPath = file;
    ASSERT_TRUE(gCustomerDb.Open(file));
    {
        ModalWatcher watcher = TransferDialogs();
        ShowSelectItemDialog(m_window);
    }
    EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2260) + QLatin1Char('\n') + Lang(2310)))
        << qPrintable(Boxes().last().text);
    EXPECT_EQ(gMainState, 4);
    Database sim;
    ASSERT_TRUE(sim.Open(m_simFile, true));
    EXPECT_EQ(sim.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 42")).toString().trimmed(),
              QStringLiteral("2042"));
    EXPECT_EQ(Count(sim, QStringLiteral("724")), kPlanRows);
}

TEST_F(BulkSimTest, DownloadedFileUploadsWithVerification)
{
    Watchdog watchdog(std::chrono::seconds(120));
    StartLan();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
    const QString file = QDir(UserDir()).filePath(QStringLiteral("fromsystem.tlm"));
    gFileDialogHook = [file] { return file; };
    {
        ModalWatcher watcher = TransferDialogs();
        ProgressSnap snap(QStringLiteral("progress-download"), 12);
        AnswerBoxes({QMessageBox::Yes});
        m_window->LinkMenuClick(2);
    }
    ASSERT_EQ(Boxes().last().title, Lang(2261)) << qPrintable(BoxTexts());

    // Upload to System: the file behind its passcode, the card comparison (same cards:
    // straight on), every item with "Verify After Uploading".
    m_filePasscode = QStringLiteral("12");
    gVerifyLogPath = QDir(UserDir()).filePath(QStringLiteral("Verify.txt"));
    {
        ModalWatcher watcher = TransferDialogs(true);
        ProgressSnap snap(QStringLiteral("progress-upload"), 6);
        m_window->LinkMenuClick(3);
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmPW")));
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmSelectItem")));
    }
    EXPECT_TRUE(Boxes().last().text.startsWith(QStringLiteral("Verifying the database was completed.")))
        << qPrintable(BoxTexts());
    EXPECT_EQ(gMainState, 4);
    frmLoad* window = frmLoad::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Close"));
    Snap(QStringLiteral("verify-result"));

    // Every table that has a record map and data in the file reads "Same".
    const QVector<std::uint8_t>& ids = VerifyTransferList();
    ASSERT_EQ(window->grdMMC->rowCount(), ids.size() + 1);
    Database fileDb;
    ASSERT_TRUE(fileDb.Open(file, true));
    int same = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (!HasUploadData(fileDb, ids[i]))
            continue;
        SCOPED_TRACE(window->grdMMC->item(i + 1, 0)->text().toStdString());
        const QTableWidgetItem* result = window->grdMMC->item(i + 1, 1);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->text(), QStringLiteral("Same"));
        ++same;
    }
    EXPECT_GE(same, 5);
    QFile log(gVerifyLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("] Verifying result is same.")), same);
    EXPECT_FALSE(text.contains(QStringLiteral("] Verifying result is not same.")));
    window->cmdCancel->click();
    EXPECT_EQ(frmLoad::Current(), nullptr);
    gVerifyLogPath.clear();
}

TEST_F(BulkSimTest, EveryTableOfAFullConfigurationComesBackTheSame)
{
    Watchdog watchdog(std::chrono::seconds(120));
    ASSERT_NO_FATAL_FAILURE(FillSimulatorConfiguration());
    StartLan();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    const QString file = QDir(UserDir()).filePath(QStringLiteral("fromsystem.tlm"));
    ASSERT_NO_FATAL_FAILURE(DownloadIntoNewFile(file));
    EXPECT_FALSE(Boxes().last().text.contains(Lang(2470))) << qPrintable(Boxes().last().text);

    m_filePasscode = QStringLiteral("12");
    gVerifyLogPath = QDir(UserDir()).filePath(QStringLiteral("Verify.txt"));
    {
        ModalWatcher watcher = TransferDialogs(true);
        m_window->LinkMenuClick(3);
    }
    const QVector<std::uint8_t>& ids = VerifyTransferList();
    EXPECT_EQ(Boxes().last().text,
              QStringLiteral("Verifying the database was completed.\n( Same : %1, Not Same : 0, No Data : 0 )")
                  .arg(ids.size()))
        << qPrintable(BoxTexts());
    frmLoad* window = frmLoad::Current();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(window->grdMMC->item(i + 1, 1)->text(), QStringLiteral("Same")) << window->grdMMC->item(i + 1, 0)->text().toStdString();
    QFile log(gVerifyLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count(QStringLiteral("] Verifying result is same.")), ids.size());
    window->cmdCancel->click();
    gVerifyLogPath.clear();
}

// A full configuration downloaded over the serial line with the communication log on: the
// station and tenant passcodes, the system password and the authorisation codes reach the
// new file, and none of them is in the log, neither as its bytes (the log's hex) nor as text.
TEST_F(BulkSimTest, ASerialDownloadWithTheLogOnLogsNoSecret)
{
    Watchdog watchdog(std::chrono::seconds(300));
    ASSERT_NO_FATAL_FAILURE(FillSimulatorConfiguration());
    // Secrets in lower-case letters, which no other value of the configuration holds.
    struct Secret {
        const char* table;
        const char* column;
        QString value;
    };
    const QVector<Secret> secrets = {
        {"101", "passcode", QStringLiteral("pq58")},       {"201", "tenant_passcode", QStringLiteral("tz41")},
        {"801", "system_password", QStringLiteral("zx82")}, {"707", "auth_code", QStringLiteral("k9137w62")},
    };
    {
        Database db;
        ASSERT_TRUE(db.Open(m_simFile));
        for (const Secret& s : secrets) {
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?")
                                       .arg(Database::QuoteIdentifier(QString::fromLatin1(s.table)),
                                            QString::fromLatin1(s.column)),
                                   {s.value}));
            ASSERT_GT(db.RowsAffected(), 0) << s.table;
        }
    }
    ASSERT_TRUE(m_sim.StartSerial(m_simFile, {QStringLiteral("--passcode"), kPasscode})) << qPrintable(m_sim.LastError());
    SetComm(SerialDeviceSettingName(1), m_sim.ToolDevice());
    gLinkKind = 0;
    gComPort = 1;
    gBaudRate = 19200;
    SaveCommLogWanted(true);
    gCommLogOn = true;
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    const QString file = QDir(UserDir()).filePath(QStringLiteral("fromsystem.tlm"));
    ASSERT_NO_FATAL_FAILURE(DownloadIntoNewFile(file));
    m_window->LinkMenuClick(1);
    {
        Database db;
        ASSERT_TRUE(db.Open(file, true));
        for (const Secret& s : secrets) {
            EXPECT_EQ(db.Scalar(QStringLiteral("SELECT %1 FROM %2")
                                    .arg(QString::fromLatin1(s.column),
                                         Database::QuoteIdentifier(QString::fromLatin1(s.table))))
                          .toString()
                          .trimmed(),
                      s.value)
                << s.table;
        }
    }

    QFile log(CommLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The bytes the log's hex stands for, line by line after each entry's prefix.
    QByteArray bytes;
    for (const QByteArray& line : text.split('\n')) {
        const int at = line.indexOf(" : ");
        for (const QByteArray& token : (at >= 0 ? line.mid(at + 3) : line).simplified().split(' ')) {
            bool hex = false;
            const int value = token.size() == 2 ? token.toInt(&hex, 16) : 0;
            if (hex)
                bytes.append(char(value));
        }
    }
    EXPECT_GT(bytes.size(), 10000);
    for (const Secret& s : secrets) {
        EXPECT_FALSE(bytes.contains(s.value.toLatin1())) << s.table;
        EXPECT_FALSE(text.contains(s.value.toLatin1())) << s.table;
    }
    EXPECT_FALSE(bytes.contains(kPasscode.toLatin1()));
}

TEST_F(BulkSimTest, CutConnectionMidDownloadLeavesTheFileAsItWas)
{
    Watchdog watchdog(std::chrono::seconds(120));
    // The log-in reads replies of up to 15 blocks; the CLIP table's 20 blocks come only
    // with the download. The log-in reads the access list (802) and the station groups (601)
    // whole: the system's list is kept short and it holds no station group, as a new file's
    // full list or its default groups would take more blocks than the cut allows.
    {
        Database db;
        ASSERT_TRUE(db.Open(m_simFile));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"802\" WHERE CAST(mmc_no AS INTEGER) > 110")));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"601\"")));
    }
    StartLan({QStringLiteral("--fault"), QStringLiteral("cut-after-blocks:18")});
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    // An existing file of the same system, with a numbering plan of its own.
    const QString file = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
    ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), file));
    {
        Database db;
        ASSERT_TRUE(db.Open(file));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (1, 1, '501', '')")));
    }
    const QByteArray before = FileHash(file);
    gFileDialogHook = [file] { return file; };
    {
        ModalWatcher watcher = TransferDialogs();
        AnswerBoxes({QMessageBox::No});
        m_window->LinkMenuClick(2);
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmPW")));
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmSelectItem")));
    }
    EXPECT_EQ(FileHash(file), before);
    EXPECT_TRUE(QDir(UserDir()).entryList({QStringLiteral(".*.download")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(BoxShown(2227)) << qPrintable(BoxTexts());   // the link's own message
    EXPECT_EQ(Boxes().last().text, Lang(2473));
    EXPECT_FALSE(BoxShown(2262));
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
}


// A window manager's close (the close button, Alt+F4) of the main window while a download
// and then an upload run, each inside the passcode dialog's OK: the close is refused without
// a question, the transfer runs to its end and the program goes on; afterwards a close asks
// as usual.
TEST_F(BulkSimTest, ClosingTheMainWindowDuringATransferIsRefusedAndTheTransferEndsWhole)
{
    Watchdog watchdog(std::chrono::seconds(180));
    StartLan();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
    const QString file = UsersFile(QFile::ReadOwner | QFile::WriteOwner);
    // The download fills the file with the system's tables; then the system's tables change
    // and the upload puts them back.
    struct Case {
        const char* name;
        int summary;  // the text the run's closing message begins with
        std::function<void()> run;
    };
    const Case cases[] = {
        {"download", 2262, [&] { DownloadInto(file); }},
        {"upload", 2260,
         [&] {
             Database sim;
             ASSERT_TRUE(sim.Open(m_simFile));
             ASSERT_TRUE(sim.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '9999' WHERE port_no = 42")));
             ASSERT_TRUE(sim.Execute(QStringLiteral(
                 "UPDATE \"728\" SET clip_name = 'Changed' WHERE rowid = (SELECT MAX(rowid) FROM \"728\")")));
             sim.Close();
             gFileDialogHook = [file] { return file; };
             ModalWatcher watcher = TransferDialogs();
             m_window->LinkMenuClick(3);
             gFileDialogHook = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int boxes = int(Boxes().size());
        bool sent = false;
        bool accepted = true;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            frmLoad* window = frmLoad::Current();
            if (sent || !window || !window->isVisible() || window->prgAll->value() < 20)
                return;
            sent = true;
            QCloseEvent close;
            QCoreApplication::sendEvent(m_window->windowHandle(), &close);
            accepted = close.isAccepted();
        });
        closer.start(5);
        ASSERT_NO_FATAL_FAILURE(c.run());
        closer.stop();
        EXPECT_TRUE(sent);
        EXPECT_FALSE(accepted);
        ASSERT_GT(Boxes().size(), boxes);
        EXPECT_TRUE(Boxes().last().text.startsWith(Lang(c.summary))) << qPrintable(BoxTexts());
        EXPECT_FALSE(BoxShown(2275)) << qPrintable(BoxTexts());
        EXPECT_EQ(EndCode(), -1);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(gMainState, 4);
    }
    // Both transfers went whole: the file holds the system's tables, and the system the file's.
    {
        Database db;
        ASSERT_TRUE(db.Open(file, true));
        EXPECT_EQ(Count(db, QStringLiteral("724")), kPlanRows);
        EXPECT_EQ(ClipNames(file).size(), kClipEntries);
    }
    Database sim;
    ASSERT_TRUE(sim.Open(m_simFile, true));
    EXPECT_EQ(sim.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 42")).toString().trimmed(),
              QStringLiteral("2042"));
    EXPECT_EQ(ClipNames(m_simFile).value(kClipEntries - 1), QStringLiteral("Site %1").arg(kClipEntries - 1));

    // Once the transfers are over, a close asks first.
    AnswerBoxes({QMessageBox::No});
    m_window->close();
    EXPECT_TRUE(BoxShown(2275));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(EndCode(), -1);
}

// An upload that the link cuts short, after the system took 13 tables whole, says how far it
// got: one message with the link's reason, the tables sent of those that travel and that the
// system may now hold part of the file; a verified upload's progress window shows its upload
// step failed and where it stopped (the plain run's window is gone).
TEST_F(BulkSimTest, AnUploadCutShortSaysHowManyTablesTheSystemTook)
{
    Watchdog watchdog(std::chrono::seconds(180));
    constexpr int kTaken = 13;
    for (const bool verify : {false, true}) {
        SCOPED_TRACE(verify ? "verified upload" : "upload");
        StartLan({QStringLiteral("--fault"), QStringLiteral("cut-after-tables:%1").arg(kTaken)});
        OnLine();
        ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
        // The file holds the system's cards: the upload goes on without the card comparison.
        const QString file = UsersFile(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_NO_FATAL_FAILURE(SeedSystemTables(file));
        gVerifyLogPath = QDir(UserDir()).filePath(QStringLiteral("Verify.txt"));
        const int boxes = int(Boxes().size());
        gFileDialogHook = [file] { return file; };
        // The counts the progress window shows while the run goes on.
        QStringList counts;
        QTimer countWatch;
        QObject::connect(&countWatch, &QTimer::timeout, [&counts] {
            frmLoad* window = frmLoad::Current();
            if (!window || !window->isVisible())
                return;
            const QString text = window->lblCount->text();
            // "123/123" is the form's caption before the run counts.
            if (text != QLatin1String("123/123") && (counts.isEmpty() || counts.last() != text))
                counts << text;
        });
        countWatch.start(5);
        {
            ModalWatcher watcher = TransferDialogs(verify);
            m_window->LinkMenuClick(3);
        }
        countWatch.stop();
        gFileDialogHook = nullptr;
        EXPECT_EQ(m_sim.Log().count(QStringLiteral("upload of message")), kTaken) << qPrintable(m_sim.Log());

        int travelling = 0;
        {
            Database fileDb;
            ASSERT_TRUE(fileDb.Open(file, true));
            for (const std::uint8_t id : gTransferList)
                travelling += HasUploadData(fileDb, id) ? 1 : 0;
        }
        ASSERT_GT(travelling, kTaken);
        // The window counts the tables that travel, as the message does.
        ASSERT_FALSE(counts.isEmpty());
        for (const QString& count : counts)
            EXPECT_TRUE(count.endsWith(QStringLiteral("/%1").arg(travelling))) << qPrintable(counts.join(' '));
        ASSERT_EQ(Boxes().size(), boxes + 1) << qPrintable(BoxTexts());
        const MessageBoxRequest box = Boxes().last();
        EXPECT_EQ(box.title, Lang(2228));
        EXPECT_EQ(box.text, Lang(2227) + QLatin1Char('\n') + Lang(9191) + QStringLiteral("\n\n") +
                                Lang(2487).arg(kTaken).arg(travelling) + QLatin1Char('\n') + Lang(2488));
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(gMainState, 3);

        frmLoad* window = frmLoad::Current();
        if (verify) {
            ASSERT_NE(window, nullptr);
            Snap(QStringLiteral("upload-cut"));
            ASSERT_NE(window->grdStatus->item(1, 2), nullptr);
            EXPECT_EQ(window->grdStatus->item(1, 2)->text(), QStringLiteral("Failed"));
            EXPECT_EQ(window->grdStatus->item(2, 2)->text(), QString());
            EXPECT_EQ(window->lblLoad->text(), Lang(2489).arg(kTaken).arg(travelling));
            EXPECT_EQ(window->lblCount->text(), QStringLiteral("%1/%2").arg(kTaken).arg(travelling));
            EXPECT_TRUE(window->Label1->isHidden());
            EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Close"));
            window->cmdCancel->click();
        } else {
            EXPECT_EQ(window, nullptr);
        }
        CloseLinkPort();
        m_sim.Stop();
    }
    gVerifyLogPath.clear();
}

// A reply without data bytes leaves the file's table as it was, whether the system's table
// is empty (a last block without data) or the system answers with the done status alone
// (as one may for a table it doesn't keep). The rest of the download replaces the file,
// which keeps its permissions.
TEST_F(BulkSimTest, AReplyWithoutDataLeavesTheFilesTableAsItWas)
{
    Watchdog watchdog(std::chrono::seconds(120));
    const int clip = MsgIdOf(728);
    ASSERT_GT(clip, 0);
    struct Case {
        const char* name;
        bool emptyTable;
        QStringList args;
    };
    const Case cases[] = {
        {"the done status alone", false, {QStringLiteral("--fault"), QStringLiteral("empty-reply:%1").arg(clip)}},
        {"the system's table is empty", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.emptyTable) {
            Database sim;
            ASSERT_TRUE(sim.Open(m_simFile));
            ASSERT_TRUE(sim.Execute(QStringLiteral("DELETE FROM \"728\"")));
        }
        StartLan(c.args);
        OnLine();
        ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
        const QString file = UsersFile(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QStringList mine = ClipNames(file);
        ASSERT_EQ(mine.size(), 3);
        // A group of the file's other than the process's own, where the process may give one.
        const gid_t group = OtherGroup();
        if (group != gid_t(-1)) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), uid_t(-1), group), 0);
        }

        DownloadInto(file);
        EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2262))) << qPrintable(BoxTexts());
        EXPECT_FALSE(Boxes().last().text.contains(Lang(2484)));
        EXPECT_EQ(ClipNames(file), mine);
        Database db;
        ASSERT_TRUE(db.Open(file, true));
        EXPECT_EQ(Count(db, QStringLiteral("724")), kPlanRows);
        EXPECT_EQ(QFile::permissions(file) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        if (group != gid_t(-1)) {
            EXPECT_EQ(info.st_gid, group);
        }
        EXPECT_EQ(LeftOverCopies(), QString());

        LinkOff();
        CloseLinkPort();
        m_sim.Stop();
    }
}

// A table that arrives but can't be stored (the user's file refuses one CLIP entry) makes
// the download incomplete: the question names it; No leaves the file byte for byte as it
// was, Yes keeps what did arrive and the file's own rows of that table.
TEST_F(BulkSimTest, ATableThatCannotBeStoredIsNamedAndTheFileKeptUnlessTheUserKeepsTheRest)
{
    Watchdog watchdog(std::chrono::seconds(120));
    StartLan();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
    const QString clipLine = Lang(4159);
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        const QString file = UsersFile(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        {
            Database db;
            ASSERT_TRUE(db.Open(file));
            ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"728\" "
                                                  "WHEN NEW.clip_name = 'Site 7' BEGIN SELECT RAISE(ABORT, 'no'); END")));
        }
        const QByteArray before = FileHash(file);
        const int boxes = int(Boxes().size());
        DownloadInto(file, {answer});
        ASSERT_EQ(Boxes().size(), boxes + 3) << qPrintable(BoxTexts());  // new file?, keep?, the end
        const MessageBoxRequest question = Boxes()[boxes + 1];
        EXPECT_TRUE(question.text.startsWith(Lang(2486))) << qPrintable(question.text);
        EXPECT_TRUE(question.text.contains(Lang(2484) + QLatin1Char('\n') + clipLine)) << qPrintable(question.text);
        EXPECT_EQ(gMainState, 4);
        EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
        EXPECT_EQ(LeftOverCopies(), QString());
        if (answer == QMessageBox::No) {
            EXPECT_EQ(Boxes().last().text, Lang(2473));
            EXPECT_EQ(FileHash(file), before);
        } else {
            EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2486) + QLatin1Char('\n') + Lang(2310)))
                << qPrintable(Boxes().last().text);
            EXPECT_TRUE(Boxes().last().text.contains(clipLine));
            EXPECT_EQ(ClipNames(file), (QStringList{"Mine 0", "Mine 1", "Mine 2"}));
            Database db;
            ASSERT_TRUE(db.Open(file, true));
            EXPECT_EQ(Count(db, QStringLiteral("724")), kPlanRows);
            EXPECT_EQ(Count(db, QStringLiteral("999")), 4);
            EXPECT_EQ(QFile::permissions(file) & 0x7077,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
}

// A download cut at a random block leaves the file as it was, with its permissions, and no
// copy behind; copies a killed run left are gone after the next open of the folder.
TEST_F(BulkSimTest, AnInterruptedDownloadLeavesTheFileItsModeAndNoCopy)
{
    Watchdog watchdog(std::chrono::seconds(120));
    // 200 CLIP entries: a reply of 100 blocks, the only one longer than 16 once the
    // system's access list (802, read whole by the log-in) is kept short and it holds no
    // station group (601, read whole by the log-in too).
    {
        Database sim;
        ASSERT_TRUE(sim.Open(m_simFile));
        ASSERT_TRUE(sim.Execute(QStringLiteral("DELETE FROM \"802\" WHERE CAST(mmc_no AS INTEGER) > 110")));
        ASSERT_TRUE(sim.Execute(QStringLiteral("DELETE FROM \"601\"")));
        for (int entry = kClipEntries; entry < 200; ++entry)
            ASSERT_TRUE(sim.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (?, '0300', ?)"),
                                    {entry, QStringLiteral("Site %1").arg(entry)}));
    }
    const int cut = 16 + int(QRandomGenerator::global()->bounded(84));
    SCOPED_TRACE(cut);
    StartLan({QStringLiteral("--fault"), QStringLiteral("cut-after-blocks:%1").arg(cut)});
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    const QString file = UsersFile(mode);
    // What a run killed during its copy leaves: a full copy and one just reserved; and a
    // file of the user's that only looks alike.
    const QString killed = QDir(UserDir()).filePath(QStringLiteral(".site.tlm.k1LLed.download"));
    ASSERT_TRUE(QFile::copy(file, killed));
    QFile reserved(QDir(UserDir()).filePath(QStringLiteral(".site.tlm.Zz99Yy.download")));
    ASSERT_TRUE(reserved.open(QIODevice::WriteOnly));
    reserved.close();
    QFile notOurs(QDir(UserDir()).filePath(QStringLiteral(".site.tlm.notes.download")));
    ASSERT_TRUE(notOurs.open(QIODevice::WriteOnly));
    notOurs.write("the user's notes");
    notOurs.close();
    const QByteArray before = FileHash(file);

    DownloadInto(file);
    EXPECT_EQ(Boxes().last().text, Lang(2473)) << qPrintable(BoxTexts());
    EXPECT_EQ(FileHash(file), before);
    EXPECT_EQ(QFile::permissions(file) & 0x7077, mode);
    EXPECT_EQ(LeftOverCopies(), QStringLiteral(".site.tlm.notes.download"));
    EXPECT_EQ(gMainState, 3);
}

// Opening a sheet on-line, a reply without data leaves the work database's table as it was.
TEST_F(BulkSimTest, AnOnLineSheetAnsweredWithoutDataKeepsTheWorkDatabasesRows)
{
    Watchdog watchdog(std::chrono::seconds(60));
    StartLan({QStringLiteral("--fault"), QStringLiteral("empty-reply:%1").arg(MsgIdOf(728))});
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"728\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (0, '0400', 'Kept')")));
    int item = -1;
    for (int i = 0; i < gTreeItems.size() && item < 0; ++i) {
        if (gTreeItems[i].mmc_no == 728)
            item = i;
    }
    ASSERT_GE(item, 0);
    gCurItemIndex = QString::number(item);
    OpenMmcSheet();
    EXPECT_EQ(gLinkState, LINK_STATE_OK);
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"728\"")).toInt(), 1);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT clip_name FROM \"728\"")).toString(), QStringLiteral("Kept"));
}

// The rows of every table of a customer file, each table's rows sorted: what the system
// holds, whatever order its stores left the rows in.
QMap<QString, QStringList> TableContents(const QString& path)
{
    QMap<QString, QStringList> contents;
    Database db;
    if (!db.Open(path, true))
        return contents;
    for (const QString& table : db.TableNames()) {
        QStringList rows;
        db.ReadRows(QStringLiteral("SELECT * FROM %1").arg(Database::QuoteIdentifier(table)), {},
                    [&rows](const QueryRow& r) {
                        QStringList values;
                        for (int i = 0; i < r.FieldCount(); ++i)
                            values << (r.IsNull(i) ? QStringLiteral("<null>") : r.Text(i));
                        rows << values.join(QLatin1Char('|'));
                    });
        rows.sort();
        contents.insert(table, rows);
    }
    return contents;
}

// The messages the tool sends garbled on their way (a relay XORs a run of bytes): the
// upload either ends complete with the system holding what a clean upload leaves there,
// or says it stopped, with how many of the tables that travel the system took. It never
// says "complete" while the system lacks rows. Each garble reaches a message's header: a
// message on the LAN carries no check of its data bytes, so a garble of those alone is
// for the verified upload to find.
TEST_F(BulkSimTest, AGarbledUploadEndsCompleteOnlyWhenTheSystemHoldsTheWholeFile)
{
    Watchdog watchdog(std::chrono::seconds(900));
    const QString pristine = m_simFile + QStringLiteral(".pristine");
    ASSERT_TRUE(QFile::copy(m_simFile, pristine));
    struct Run {
        MessageBoxRequest box;
        QMap<QString, QStringList> system;
        qint64 sent = 0;
        qint64 garbled = 0;
        int travelling = 0;
    };
    const auto upload = [this, &pristine](qint64 from, qint64 length, std::uint8_t seed, const QSet<int>& kept,
                                          Run* run) {
        QFile::remove(m_simFile);
        ASSERT_TRUE(QFile::copy(pristine, m_simFile));
        StartLan({QStringLiteral("--delay-ms"), QStringLiteral("5")});
        GarblingRelay relay(m_sim.Port(), from, length, seed, kept);
        ASSERT_TRUE(relay.Listening());
        SetComm(kSettingTcpPort, QString::number(relay.Port()));
        OnLine();
        ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());
        const QString file = UsersFile(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_NO_FATAL_FAILURE(SeedSystemTables(file));
        const int boxes = int(Boxes().size());
        gFileDialogHook = [file] { return file; };
        {
            ModalWatcher watcher = TransferDialogs(false);
            m_window->LinkMenuClick(3);
        }
        gFileDialogHook = nullptr;
        ASSERT_GT(Boxes().size(), boxes) << qPrintable(BoxTexts());
        run->box = Boxes().last();
        run->sent = relay.Sent();
        run->garbled = relay.Garbled();
        {
            Database fileDb;
            ASSERT_TRUE(fileDb.Open(file, true));
            for (const std::uint8_t id : gTransferList)
                run->travelling += HasUploadData(fileDb, id) ? 1 : 0;
        }
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        m_sim.Stop();
        run->system = TableContents(m_simFile);
    };

    Run clean;
    ASSERT_NO_FATAL_FAILURE(upload(0, 0, 0, {}, &clean));
    ASSERT_TRUE(clean.box.text.startsWith(Lang(2260))) << qPrintable(clean.box.text);
    ASSERT_GT(clean.sent, 4000);

    struct Case {
        double at;  // where the garble begins, as a share of what a clean upload sends
        qint64 length;
        std::uint8_t seed;
        QSet<int> kept;  // message offsets left as they were
    };
    // The message header: 0 class, 1 id, 2 part, 3 mode, 4-5 block number, 6 length, 7 status.
    const Case cases[] = {
        {0.5, 256, 1, {}},          // every byte: the block's id and mode
        {0.25, 256, 7, {1}},        // the mode: the block reads as a request for its table
        {0.75, 80, 3, {1, 3}},      // an upload block of its table, out of its place
        {0.4, 160, 9, {1, 3, 7}},   // the same, with the status of a block
    };
    for (const Case& c : cases) {
        // From the first byte of a message: every message travels as its 80 bytes.
        const qint64 from = qint64(clean.sent * c.at) / 80 * 80;
        SCOPED_TRACE(QStringLiteral("%1 bytes from byte %2").arg(c.length).arg(from).toStdString());
        Run garbled;
        ASSERT_NO_FATAL_FAILURE(upload(from, c.length, c.seed, c.kept, &garbled));
        ASSERT_GT(garbled.garbled, 0);
        if (garbled.box.text.startsWith(Lang(2260))) {
            EXPECT_FALSE(garbled.box.text.contains(Lang(2470))) << qPrintable(garbled.box.text);
            QStringList differing;
            for (auto it = clean.system.cbegin(); it != clean.system.cend(); ++it) {
                const QStringList rows = garbled.system.value(it.key());
                if (rows != it.value())
                    differing << QStringLiteral("%1 (%2 rows, clean %3)").arg(it.key()).arg(rows.size()).arg(it.value().size());
            }
            EXPECT_TRUE(differing.isEmpty()) << qPrintable(garbled.box.text) << "\nbut the system's tables differ: "
                                             << qPrintable(differing.join(QStringLiteral(", ")));
        } else {
            EXPECT_TRUE(QRegularExpression(Lang(2487).arg(QStringLiteral("\\d+")).arg(garbled.travelling))
                            .match(garbled.box.text)
                            .hasMatch())
                << qPrintable(garbled.box.text);
        }
    }
}

}  // namespace
}  // namespace tlm::test

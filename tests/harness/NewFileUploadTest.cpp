// A new file travels whole: made through File New with cards set and the ports numbered
// (kind 30, 3.05 layout) and uploaded to the simulated system with "Verify After
// Uploading", it sends every table the default rules fill, none of the tables it sends is
// empty unless kMayBeEmpty lets it, and every table reads "Same". The simulator started on a
// copy of a template serves a whole configuration: a download from it into a new file
// brings every table the template's rules fill, row for row.

#include "harness/NewFiles.h"
#include "harness/SheetHarness.h"

#include "app/DatabaseFileDialog.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "core/CustomerFiles.h"
#include "core/DefaultRows.h"
#include "core/DefaultRules.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"
#include "transfer/TransferList.h"
#include "transfer/Verify.h"
#include "transfer/frmCompare.h"
#include "transfer/frmLoad.h"
#include "transfer/frmSelectItem.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <chrono>
#include <cstdio>
#include <set>

namespace tlm::test {
namespace {

const QString kSystemPasscode = QStringLiteral("Nf70");

int Count(Database& db, const QString& table)
{
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::QuoteIdentifier(table)).toInt();
}

// The tables of the installed default rules: all of them, or only those the templates hold
// (no ports:/devices: set, no @country).
std::set<QString> RuleTables(bool templateOnly)
{
    std::set<QString> tables;
    const std::vector<defaults::Rule> rules = defaults::ReadRulesFolder(QDir(DefaultRulesDir()).filesystemAbsolutePath());
    for (const defaults::RuleGroup& group : defaults::GroupRules(rules))
        if (!templateOnly || !group.NeedsFile())
            tables.insert(QString::fromStdString(group.table));
    return tables;
}

class NewFileUploadTest : public SheetHarness {
protected:
    void SetUp() override
    {
        SheetHarness::SetUp();
        gServiceCallHook = nullptr;
        SetCommSetting(kSettingTimerScale, QStringLiteral("20"));
        gNewProtocol = false;
        gFirstReply = true;
        gCommLogOn = false;
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        if (gOnLine)
            LinkOff();
        CloseLinkPort();
        m_sim.Stop();
        gLinkKind = 0;
        gIpAddr.clear();
        gOnLine = false;
        gTransferMode = 0;
        gVerifyAfterUpload = false;
        gVerifyLogPath.clear();
        ForgetLinkedSystemPasscode();
        SheetHarness::TearDown();
    }

    // The Link menu's On-Line with the system's passcode.
    void OnLine()
    {
        ModalWatcher watcher([](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmPW*>(modal)) {
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->txtPassword->setText(kSystemPasscode);
                    dialog->cmdOk_Click();
                });
            }
        });
        m_window->LinkMenuClick(0);
    }

    // The dialogs of a transfer: the file's passcode (a new file's twice), the card
    // comparison, every item (with verification when asked).
    static ModalWatcher TransferDialogs(const QString& filePasscode, bool verify)
    {
        return ModalWatcher([filePasscode, verify](QWidget* modal) {
            if (auto* newPw = qobject_cast<frmNewPW*>(modal)) {
                QTimer::singleShot(0, newPw, [newPw, filePasscode] {
                    newPw->txtPassword->setText(filePasscode);
                    newPw->txtConfirm->setText(filePasscode);
                    newPw->cmdOk_Click();
                });
            } else if (auto* pw = qobject_cast<frmPW*>(modal)) {
                QTimer::singleShot(0, pw, [pw, filePasscode] {
                    pw->txtPassword->setText(filePasscode);
                    pw->cmdOk_Click();
                });
            } else if (auto* compare = qobject_cast<frmCompare*>(modal)) {
                QTimer::singleShot(0, compare, [compare] { compare->cmdButton[0]->click(); });
            } else if (auto* select = qobject_cast<frmSelectItem*>(modal)) {
                QTimer::singleShot(0, select, [select, verify] {
                    select->chkUpload->setChecked(verify);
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

    SimProcess m_sim;
};

TEST_F(NewFileUploadTest, SendsEveryTableAndVerifiesSame)
{
    Watchdog watchdog(std::chrono::seconds(600));
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kNewFiles[0]));
    ASSERT_NO_FATAL_FAILURE(NumberPorts());
    m_watcher.reset();
    const QString file = gDbPath;
    const std::set<QString> ruled = RuleTables(false);
    ASSERT_FALSE(ruled.empty()) << "no default rules installed";

    // The system: the same file with the ruled tables emptied, so what it holds afterwards
    // is what the upload sent; its cards and ports stay, so the card comparison agrees.
    const QString system = QDir(UserDir()).filePath(QStringLiteral("system.tlm"));
    gCustomerDb.Close();
    ASSERT_TRUE(QFile::copy(file, system));
    QFile::setPermissions(system, QFile::ReadOwner | QFile::WriteOwner);
    {
        Database db;
        ASSERT_TRUE(db.Open(system));
        for (const QString& table : ruled)
            if (db.TableExists(table) && table != QLatin1String("999") && table != QLatin1String("9991"))
                ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ") + Database::QuoteIdentifier(table)));
    }
    ASSERT_TRUE(StartLanSimulator(m_sim, system, kSystemPasscode));
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    gFileDialogHook = [file] { return file; };
    gVerifyLogPath = QDir(UserDir()).filePath(QStringLiteral("Verify.txt"));
    {
        ModalWatcher watcher = TransferDialogs(QStringLiteral("1234"), true);
        m_window->LinkMenuClick(3);
        EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmSelectItem"))) << qPrintable(watcher.Seen().join(' '));
    }
    gFileDialogHook = nullptr;
    ASSERT_TRUE(Boxes().last().text.startsWith(QStringLiteral("Verifying the database was completed.")))
        << qPrintable(BoxTexts());

    // Every table sent holds rows in the file, and the system now holds them.
    Database fileDb, systemDb;
    ASSERT_TRUE(fileDb.Open(file, true));
    ASSERT_TRUE(systemDb.Open(system, true));
    QStringList emptySent, notReceived;
    std::set<QString> sent;
    for (const std::uint8_t id : gTransferList) {
        const int mmc = GetMmcNoByMsgId(id);
        if (mmc == 0)
            continue;
        const QString table = QString::number(mmc);
        sent.insert(table);
        if (!fileDb.TableExists(table))
            continue;
        const int rows = Count(fileDb, table);
        if (rows == 0 && !MayBeEmptyOnANewFile(mmc))
            emptySent << table;
        else if (rows > 0 && systemDb.TableExists(table) && Count(systemDb, table) != rows)
            notReceived << QStringLiteral("%1 (%2 rows, the system %3)").arg(table).arg(rows).arg(Count(systemDb, table));
    }
    EXPECT_TRUE(emptySent.isEmpty()) << "tables sent empty: " << qPrintable(emptySent.join(' '));
    EXPECT_TRUE(notReceived.isEmpty()) << "tables the system did not take whole: " << qPrintable(notReceived.join(", "));
    // Every ruled table that travels is sent.
    QStringList unsent;
    const QVector<std::uint8_t>& verified = VerifyTransferList();
    for (const QString& table : ruled) {
        bool travels = false;
        for (const std::uint8_t id : verified)
            travels = travels || QString::number(GetMmcNoByMsgId(id)) == table;
        if (travels && !sent.count(table))
            unsent << table;
    }
    EXPECT_TRUE(unsent.isEmpty()) << "ruled tables not sent: " << qPrintable(unsent.join(' '));

    // Every table reads "Same"; only a table the file leaves empty, and kMayBeEmpty lets be,
    // may read "No Data".
    frmLoad* window = frmLoad::Current();
    ASSERT_NE(window, nullptr);
    QStringList notSame, noData;
    int same = 0;
    for (int i = 0; i < verified.size(); ++i) {
        const QTableWidgetItem* name = window->grdMMC->item(i + 1, 0);
        const QTableWidgetItem* result = window->grdMMC->item(i + 1, 1);
        ASSERT_TRUE(name && result);
        const int mmc = GetMmcNoByMsgId(verified[i]);
        const QString table = QString::number(mmc);
        const int rows = fileDb.TableExists(table) ? Count(fileDb, table) : 0;
        const MayBeEmpty* allowed = MayBeEmptyOnANewFile(mmc);
        if (result->text() == QLatin1String("Same")) {
            ++same;
        } else if (result->text() == QLatin1String("No Data") && rows == 0 && allowed) {
            noData << QStringLiteral("%1 (%2)").arg(table, QString::fromUtf8(allowed->reason));
        } else {
            notSame << QStringLiteral("%1: %2 (%3 rows in the file)").arg(name->text(), result->text()).arg(rows);
        }
    }
    std::printf("[new-file] upload of N30: %lld tables sent, %d of %lld verified Same, %lld No Data\n",
                qint64(gTransferList.size()), same, qint64(verified.size()), qint64(noData.size()));
    for (const QString& line : noData)
        std::printf("[new-file]   No Data: %s\n", qPrintable(line));
    EXPECT_TRUE(notSame.isEmpty()) << notSame.size() << " tables not Same:\n" << qPrintable(notSame.join('\n'));
    window->cmdCancel->click();
}

TEST_F(NewFileUploadTest, ASystemOnATemplateServesItsRuledTables)
{
    Watchdog watchdog(std::chrono::seconds(300));
    const std::set<QString> ruled = RuleTables(true);
    ASSERT_FALSE(ruled.empty()) << "no default rules installed";
    const QString system = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(system.isEmpty());
    ASSERT_TRUE(StartLanSimulator(m_sim, system, kSystemPasscode));
    m_watcher.reset();
    OnLine();
    ASSERT_EQ(gMainState, 4) << qPrintable(BoxTexts());

    const QString file = QDir(UserDir()).filePath(QStringLiteral("fromsystem.tlm"));
    gFileDialogHook = [file] { return file; };
    {
        ModalWatcher watcher = TransferDialogs(QStringLiteral("12"), false);
        AnswerBoxes({QMessageBox::Yes});
        m_window->LinkMenuClick(2);
    }
    gFileDialogHook = nullptr;
    ASSERT_EQ(Boxes().last().title, Lang(2261)) << qPrintable(BoxTexts());

    // Every ruled table the download carries comes with the template's rows.
    Database templateDb, fileDb;
    ASSERT_TRUE(templateDb.Open(system, true));
    ASSERT_TRUE(fileDb.Open(file, true));
    QStringList short_;
    int carried = 0;
    for (const std::uint8_t id : gTransferList) {
        const QString table = QString::number(GetMmcNoByMsgId(id));
        if (!ruled.count(table) || !templateDb.TableExists(table))
            continue;
        ++carried;
        const int rows = Count(templateDb, table);
        if (rows == 0 || Count(fileDb, table) != rows)
            short_ << QStringLiteral("%1 (the template %2 rows, the download %3)").arg(table).arg(rows).arg(Count(fileDb, table));
    }
    std::printf("[new-file] download from a template: %d ruled tables carried, %lld short\n", carried, qint64(short_.size()));
    EXPECT_GT(carried, 0);
    EXPECT_TRUE(short_.isEmpty()) << short_.size() << " ruled tables not served whole:\n" << qPrintable(short_.join('\n'));
}

}  // namespace
}  // namespace tlm::test

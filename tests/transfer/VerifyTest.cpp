// The verified upload: the run against a stand-in system that keeps what was sent and gives
// it back through the record codec, the verdicts, Verify.txt, the ordered reads and the
// field comparison rules.

#include "support/AppFixture.h"
#include "transfer/VerifyWindowStandIn.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/TransferList.h"
#include "transfer/FieldCodec.h"
#include "transfer/Verify.h"
#include "transfer/frmData.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace tlm {
namespace {

using test::ProgressWindow;

// Message ids of the template's tables: cards 999, ports 9991, plan 724, options 860,
// tenants 201; the record map of 18 is taken out of the fixture's reference data.
constexpr std::uint8_t kCards = 144;
constexpr std::uint8_t kPorts = 145;
constexpr std::uint8_t kPlan = 118;
constexpr std::uint8_t kOptions = 141;
constexpr std::uint8_t kNoMap = 18;
constexpr std::uint8_t kTenants = 135;

// An unreadable file gives an empty array, which can't equal the 32 bytes of a real hash.
QByteArray Sha(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs UploadAndVerify against a system made of the service call hook and a map of encoded tables.
// A test steers a run by editing the file beforehand, by setting a link state for an id, or
// through the two callbacks, and then reads the recorded calls, the window, the boxes and the log.
class VerifyTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeSheetInfoWritable();
        // Without its row in db_info, id 18 still stands in the transfer list but leads to no
        // table, so a normal run here has one entry that can't be judged.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM db_info WHERE msg_id = ?"), {int(kNoMap)}));
        m_file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(QFile::copy(TemplatePath(true), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        SeedFile();
        // The log path and the seeded file must both be ready before Restart, which removes the
        // log and opens the file as gCustomerDb.
        m_log = UserDir() + QStringLiteral("/Verify.txt");
        Restart();
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gOption5 = false;
        gSelectItems = {Item(kTenants, 201)};
        gVerifyLogPath = m_log;
        // A fixed time lets the log be compared byte for byte. Together with the US English locale
        // set next it reads 3/4/26 9:05:07 AM.
        gVerifyClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); };
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        gServiceCallHook = [this](const QString& call) { StandInSystem(call); };
    }
    // A fresh start of a run: the system's work database as the template, the file open,
    // on-line in upload mode, a new window, no calls, no log.
    void Restart()
    {
        // After a run gCustomerDb is open on the work database, so it is closed before that file
        // is deleted and copied anew.
        gCustomerDb.Close();
        QFile::remove(WorkDatabasePath());
        ASSERT_TRUE(QFile::copy(TemplatePath(true), WorkDatabasePath()));
        QFile::setPermissions(WorkDatabasePath(), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(gCustomerDb.Open(m_file));
        gDbPath = m_file;
        // A run ends with the transfer mode at 0, and a lost link also leaves gOnLine false, so
        // both are set again for the next one.
        gOnLine = true;
        gTransferMode = 1;
        gUserCancel = false;
        gLinkState = LINK_STATE_OK;
        QFile::remove(m_log);
        m_calls.clear();
        m_system.clear();
        m_uploadState.clear();
        m_requestState.clear();
        // The states and callbacks are dropped here, so a test that calls Restart in a loop must
        // set its own after the call.
        m_afterRequest = nullptr;
        m_onCall = nullptr;
        m_window = std::make_unique<ProgressWindow>();
    }
    void TearDown() override
    {
        // The hook captures this fixture and must not outlive it.
        gServiceCallHook = nullptr;
        gVerifyLogPath.clear();
        gVerifyClock = nullptr;
        gTransferList.clear();
        // The default locale belongs to the whole process, so it is put back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
        gLinkState = LINK_STATE_OK;
        gUserCancel = false;
        AppFixture::TearDown();
    }

    static TreeItem Item(std::uint8_t msgId, std::int16_t mmc)
    {
        TreeItem item;
        item.msg_id = msgId;
        item.mmc_no = mmc;
        item.text = QStringLiteral("%1 : MMC").arg(mmc);
        item.selected = 255;
        return item;
    }

    // Fills cards, ports and tenants with a few rows and leaves the plan table alone. That table
    // stays empty and gives the runs their "No Data" entry.
    void SeedFile()
    {
        Database db;
        ASSERT_TRUE(db.Open(m_file));
        for (int slot = 0; slot < 3; ++slot)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, ?, ?, 0, 0, 0)"), {slot, 10 + slot}));
        for (int port = 0; port < 3; ++port)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 1, 0, 0, ?)"), {port, port}));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, 'Ab12'), (2, '3456')")));
        // Unset options travel as 255 and come back so.
        const QStringList options = db.ColumnNames(QStringLiteral("860"));
        for (int i = 0; i < 36; ++i) {
            const QString column = Database::QuoteIdentifier(options[i]);
            // The column name stands twice in the statement, and arg replaces both places. Only
            // the first 36 columns are filled.
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"860\" SET %1 = 255 WHERE %1 IS NULL").arg(column)));
        }
    }

    // The system: it keeps every table sent and gives it back when asked, through the codec.
    void StandInSystem(const QString& call)
    {
        // Recorded before the split, so a call without an id is kept as well and Calls can find
        // it.
        m_calls << call;
        const QStringList parts = call.split(QLatin1Char(' '));
        if (parts.size() < 2)
            return;
        const auto id = std::uint8_t(parts[1].toInt());
        if (parts[0] == QLatin1String("UploadMmcTable")) {
            // Reads through gCustomerDb, which is the user's file at this stage. The image is kept
            // whatever link state is reported below.
            QByteArray image;
            EncodeMessageImage(gCustomerDb, id, &image);
            m_system[id] = image;
            gLinkState = m_uploadState.value(id, LINK_STATE_OK);
        } else if (parts[0] == QLatin1String("RequestMsg")) {
            // An id without an entry in the map answers OK. With another state nothing is decoded,
            // so the work database keeps the rows it had.
            gLinkState = m_requestState.value(id, LINK_STATE_OK);
            if (gLinkState == LINK_STATE_OK && m_system.contains(id))
                DecodeMessageImage(gCustomerDb, id, m_system[id]);
            // Runs once the table is back in the work database but before the run compares it,
            // which is the moment to change what came back.
            if (m_afterRequest)
                m_afterRequest(id);
        }
        // Comes last, so a callback that cancels the run does so after the call itself has done
        // its work.
        if (m_onCall)
            m_onCall(call);
    }

    // Finds calls by their leading text, in the order they were made. A short prefix catches more
    // than one id: "UploadMmcTable 14" would match 141, 144 and 145.
    QStringList Calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : m_calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }

    // A missing log reads as empty, so a check that some text is absent passes without a log too.
    QByteArray LogBytes() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_file;
    QString m_log;
    QStringList m_calls;
    QMap<std::uint8_t, QByteArray> m_system;
    // The link state to report for a message id after its upload; m_requestState does the same for
    // a request.
    QMap<std::uint8_t, std::uint8_t> m_uploadState;
    QMap<std::uint8_t, std::uint8_t> m_requestState;
    std::function<void(std::uint8_t)> m_afterRequest;
    std::function<void(const QString&)> m_onCall;
    std::unique_ptr<ProgressWindow> m_window = std::make_unique<ProgressWindow>();
};

TEST_F(VerifyTest, ARoundTripReadsSameAndTheLogHoldsEveryLineByteForByte)
{
    // Taken ahead of the run, to be compared at the end with the hash of the file after it.
    const QByteArray before = Sha(m_file);
    UploadAndVerify(m_window->Controls());

    // 144 145 118 141 18 and the tenants' id; the plan table is empty in the file.
    EXPECT_EQ(gTransferList, (QVector<std::uint8_t>{kCards, kPorts, kPlan, kOptions, kNoMap, kTenants}));
    // The results stand in the order of the transfer list. Index 2 is the empty plan, and index 4
    // is id 18, which has no record map and therefore counts as "Not Same".
    const QStringList expected{QStringLiteral("Same"),     QStringLiteral("Same"), QStringLiteral("No Data"),
                               QStringLiteral("Same"),     QStringLiteral("Not Same"), QStringLiteral("Same")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_window->Result(i), expected[i]) << i;
    EXPECT_EQ(m_window->Back(2, 0), kNoDataColour);
    EXPECT_EQ(m_window->Back(2, 1), kNoDataColour);
    EXPECT_EQ(m_window->Back(4, 1), kNotSameColour);

    // Nothing is sent or asked for a table without data; the codes go to the tables sent.
    EXPECT_EQ(Calls(QStringLiteral("UploadMmcTable")),
              (QStringList{QStringLiteral("UploadMmcTable 144 242"), QStringLiteral("UploadMmcTable 145 243"),
                           QStringLiteral("UploadMmcTable 141 243"), QStringLiteral("UploadMmcTable 135 244")}));
    // One request for each of the four tables sent. The plan has no rows and id 18 no map, so
    // neither is asked for.
    EXPECT_EQ(Calls(QStringLiteral("RequestMsg")).size(), 4);

    // Ids are padded to three digits and table numbers to four, so 18 gives 018 and 724 gives
    // 0724. The line of id 18 names no table, because none was found for it.
    const QByteArray log =
        "[3/4/26 9:05:07 AM] Verifying the database is started.\r\n"
        "\r\n"
        "Database File ( Upload   ): " + m_file.toUtf8() + "\r\n"
        "Database File ( Download ): " + WorkDatabasePath().toUtf8() + "\r\n"
        "\r\n"
        "[Msg ID : 144][MMC No : 0999] Verifying result is same.\r\n"
        "[Msg ID : 145][MMC No : 9991] Verifying result is same.\r\n"
        "[Msg ID : 118][MMC No : 0724] Don't have Data.\r\n"
        "[Msg ID : 141][MMC No : 0860] Verifying result is same.\r\n"
        "[Msg ID : 018] Can't find the MMC No.\r\n"
        "[Msg ID : 135][MMC No : 0201] Verifying result is same.\r\n"
        "\r\n"
        "[3/4/26 9:05:07 AM] Verifying the database is finished.\r\n"
        "\r\n\r\n\r\n";
    EXPECT_EQ(LogBytes(), log);

    ASSERT_FALSE(Boxes().isEmpty());
    // The three counts add up to the six entries of the transfer list; the one without a map is
    // the "Not Same".
    EXPECT_EQ(Boxes().back().text,
              QStringLiteral("Verifying the database was completed.\n( Same : 4, Not Same : 1, No Data : 1 )"));
    EXPECT_EQ(Boxes().back().icon, QMessageBox::NoIcon);

    // The end: on-line with the work database, the button closes the window.
    EXPECT_EQ(m_window->cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_TRUE(m_window->cmdCancel->isEnabled());
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_EQ(gMainState, 4);
    // Canonical paths are compared because the same file can be spelled in more than one way.
    EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(), QFileInfo(WorkDatabasePath()).canonicalFilePath());
    EXPECT_TRUE(m_window->lstLoad->isHidden());
    EXPECT_TRUE(m_window->Label1->isHidden());
    EXPECT_EQ(m_window->lblLoad->text(), QStringLiteral("Verifying the database was completed..."));
    // Minutes and seconds, so "0 : 0" stands for a stage that took less than a full second.
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(m_window->grdStatus->item(stage, 2)->text(), QStringLiteral("0 : 0")) << stage;

    // The file was only read.
    EXPECT_EQ(Sha(m_file), before);
}

TEST_F(VerifyTest, ATableThatCameBackDifferentIsNotSame)
{
    struct Case {
        const char* name;
        std::uint8_t msgId;
        const char* change;  // run on the work database after the table came back
    };
    // Each row spoils one table that would otherwise read "Same". The last one sets the card of
    // slot 0, which is 10 in the file, to Null.
    const Case cases[] = {
        {"changed value", kTenants, "UPDATE \"201\" SET tenant_passcode = '3457' WHERE tenant_no = 2"},
        {"letter case", kTenants, "UPDATE \"201\" SET tenant_passcode = 'AB12' WHERE tenant_no = 1"},
        {"missing row", kPorts, "DELETE FROM \"9991\" WHERE port_no = 1"},
        {"extra row", kCards, "INSERT INTO \"999\" VALUES (1, 0, 7, 0, 0, 0)"},
        {"Null for a number", kCards, "UPDATE \"999\" SET card_id = NULL WHERE slot_no = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the callback is set, since Restart clears it.
        Restart();
        m_afterRequest = [&](std::uint8_t id) {
            if (id == c.msgId) {
                // The assertion leaves only the lambda, not the test, and compiles here because
                // the lambda returns nothing.
                ASSERT_TRUE(gCustomerDb.Execute(QString::fromLatin1(c.change)));
            }
        };
        UploadAndVerify(m_window->Controls());
        // The result rows follow the transfer list, so the place of the id in it is also its row.
        const int entry = int(gTransferList.indexOf(c.msgId));
        EXPECT_EQ(m_window->Result(entry), QStringLiteral("Not Same"));
        EXPECT_EQ(m_window->Back(entry, 0), kNotSameColour);
        EXPECT_TRUE(LogBytes().contains("Verifying result is not same.\r\n"));
        // The undisturbed run gives 4, 1 and 1; the spoiled table moves from the first count to
        // the second.
        EXPECT_TRUE(Boxes().back().text.endsWith(QStringLiteral("( Same : 3, Not Same : 2, No Data : 1 )")));
    }
}

TEST_F(VerifyTest, ATableTheSystemRefusedIsNotSameEvenWhenTheWorkDatabaseHeldTheSameRows)
{
    // The work database already holds the file's tenants; the system refuses to give them.
    Database work;
    // A connection of its own, closed again before the run opens the work database.
    ASSERT_TRUE(work.Open(WorkDatabasePath()));
    ASSERT_TRUE(work.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, 'Ab12'), (2, '3456')")));
    work.Close();
    // The rows alone would compare as equal, so only the answer of the system can make this table
    // "Not Same".
    m_requestState[kTenants] = LINK_STATE_NO_MMC;
    UploadAndVerify(m_window->Controls());
    EXPECT_EQ(m_window->Result(5), QStringLiteral("Not Same"));
    // A refusal concerns one table and leaves the link up, unlike the failed and lost states
    // tested further down.
    EXPECT_EQ(gOnLine, true);
}

TEST_F(VerifyTest, OnKindsThatDontGiveTheFirstTableBackItIsSentButNeitherAskedNorJudged)
{
    MakeSheetInfoWritable();
    // Forty ones in the System column of all the maps, so that the change to kind 17 doesn't by
    // itself rule out a table.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("UPDATE db_info SET \"System\" = ?"), {QString(40, QLatin1Char('1'))}));
    gSystemKind = 17;
    UploadAndVerify(m_window->Controls());
    EXPECT_TRUE(Calls(QStringLiteral("UploadMmcTable 144")).size() == 1);
    EXPECT_TRUE(Calls(QStringLiteral("RequestMsg 144")).isEmpty());
    // The row stays blank, and the log and the counts leave the table out too: 3, 1 and 1 make
    // five, one less than the transfer list.
    EXPECT_EQ(m_window->Result(0), QString());
    EXPECT_FALSE(LogBytes().contains("[Msg ID : 144]"));
    EXPECT_TRUE(Boxes().back().text.endsWith(QStringLiteral("( Same : 3, Not Same : 1, No Data : 1 )")));
}

TEST_F(VerifyTest, ALoneTableWithDataIsSentAsTheLastOne)
{
    Database db;
    ASSERT_TRUE(db.Open(m_file));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"9991\"")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"999\"")));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"860\"")));
    // Tenant 1 stays, so this table still has data, while cards, ports, options and plan are empty
    // and id 18 has no map.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"201\" WHERE tenant_no = 2")));
    db.Close();
    UploadAndVerify(m_window->Controls());
    // One table sent: the system must see the end of the upload.
    EXPECT_EQ(Calls(QStringLiteral("UploadMmcTable")), QStringList{QStringLiteral("UploadMmcTable 135 244")});
}

TEST_F(VerifyTest, CancelDuringTheUploadStopsWithoutLogOrSummary)
{
    // The flag goes up inside the second upload call, so the run can notice it only once that call
    // returns.
    m_onCall = [](const QString& call) {
        if (call.startsWith(QStringLiteral("UploadMmcTable 145")))
            gUserCancel = true;
    };
    UploadAndVerify(m_window->Controls());
    // 144 and 145 went out; 141 and 135 would have been next.
    EXPECT_EQ(Calls(QStringLiteral("UploadMmcTable")).size(), 2);
    EXPECT_TRUE(Calls(QStringLiteral("RequestMsg")).isEmpty());
    EXPECT_FALSE(QFile::exists(m_log));
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(m_window->cmdCancel->text(), QStringLiteral("Close"));
    // The link is still up after a cancel, so the main state is the same as after a full run. A
    // lost link is what clears gOnLine.
    EXPECT_EQ(gMainState, 4);
    EXPECT_EQ(gTransferMode, 0);
    // The first stage didn't reach its end, so its text isn't replaced by an elapsed time.
    EXPECT_EQ(m_window->grdStatus->item(1, 2)->text(), QStringLiteral("Running"));
}

TEST_F(VerifyTest, AFailedOrLostExchangeTakesTheLinkDown)
{
    for (const std::uint8_t state : {LINK_STATE_FAILED, LINK_STATE_LOST}) {
        SCOPED_TRACE(int(state));
        // Puts the link up again after the pass before took it down, and clears the states, so the
        // one for this pass is set afterwards.
        Restart();
        m_requestState[kOptions] = state;
        UploadAndVerify(m_window->Controls());
        EXPECT_EQ(Calls(QStringLiteral("LinkOff")).size(), 1);
        EXPECT_FALSE(gOnLine);
        // 144 and 145 come back, 141 fails as the third request, and 135 isn't asked for any more.
        EXPECT_EQ(Calls(QStringLiteral("RequestMsg")).size(), 3);  // nothing after the failure
        EXPECT_FALSE(QFile::exists(m_log));
        // The window can still be closed.
        EXPECT_EQ(m_window->cmdCancel->text(), QStringLiteral("Close"));
    }
}

TEST_F(VerifyTest, ATableThatCantBeEncodedStopsTheRunBeforeAnythingIsSent)
{
    Database db;
    ASSERT_TRUE(db.Open(m_file));
    // 300 is more than a byte can hold. The value stands in the table of 144, the first to go, so
    // not a single upload call may be made.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"999\" SET card_id = 300 WHERE slot_no = 1")));
    db.Close();
    UploadAndVerify(m_window->Controls());
    EXPECT_TRUE(Calls(QStringLiteral("UploadMmcTable")).isEmpty());
    EXPECT_TRUE(BoxShown(2463));
    EXPECT_FALSE(QFile::exists(m_log));
    // Nothing was exchanged, so the link stays up.
    EXPECT_EQ(gMainState, 4);
}

TEST_F(VerifyTest, AnEarlierLogIsReplaced)
{
    QFile old(m_log);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new log, so writing over the old file without cutting it off would leave a
    // tail of this letter behind.
    old.write(QByteArray(5000, 'x'));
    old.close();
    UploadAndVerify(m_window->Controls());
    const QByteArray log = LogBytes();
    EXPECT_TRUE(log.startsWith("[3/4/26 9:05:07 AM] Verifying the database is started.\r\n"));
    // (Single letters x may stand in the temporary folder names the log quotes.)
    EXPECT_FALSE(log.contains(QByteArray(16, 'x')));
}

TEST_F(VerifyTest, AResultRowOpensTheTableComparisonUnlessItIsSameOrNoData)
{
    m_afterRequest = [](std::uint8_t id) {
        // Emptying the table on the work side makes the last result "Not Same" while its table can
        // still be found, which is what the comparison window needs.
        if (id == kTenants)
            gCustomerDb.Execute(QStringLiteral("DELETE FROM \"201\""));
    };
    UploadAndVerify(m_window->Controls());
    const VerifyControls controls = m_window->Controls();
    // The run has shown its own summary box, so the checks below count from here.
    const int boxes = int(Boxes().size());

    // Rows count from 1 here, while the transfer list counts from 0: row 1 is the cards, row 5 is
    // id 18 and row 6 the tenants.
    OpenVerifyResult(controls, 1);  // Same
    OpenVerifyResult(controls, 3);  // No Data
    EXPECT_TRUE(m_window->window.isEnabled());
    EXPECT_EQ(Boxes().size(), boxes);

    OpenVerifyResult(controls, 5);  // id 18: no record map
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text, QStringLiteral("[Msg ID : 18] Can't find the MMC No."));

    OpenVerifyResult(controls, 6);  // Not Same
    EXPECT_EQ(gDataMmc, 201);
    // The progress window is disabled while the comparison is open. The rows that open nothing
    // left it enabled.
    EXPECT_FALSE(m_window->window.isEnabled());
    // The test has no pointer to the window that was opened, so it is found among the top-level
    // ones and deleted before the fixture ends. The list is a copy, so deleting doesn't change
    // what the loop walks over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmData*>(top))
            delete top;
    }
}

TEST_F(VerifyTest, OrderedReadsQuoteTheNamesOfEachSideAndStopAt128Columns)
{
    EXPECT_EQ(MakeSQL(201), QStringLiteral("SELECT * from \"201\" ORDER BY \"tenant_no\", \"tenant_passcode\""));
    // Each side's own column names.
    Database other;
    const QString path = UserDir() + QStringLiteral("/other.tlm");
    // A database whose tables differ from the customer file's, to show that the column names come
    // from the database passed in. The name with a space works only because it is quoted.
    ASSERT_TRUE(other.Create(path));
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE \"201\" (a1 INTEGER, \"a 2\" TEXT)")));
    EXPECT_EQ(MakeSQL(201, other), QStringLiteral("SELECT * from \"201\" ORDER BY \"a1\", \"a 2\""));
    // A table missing, or with fewer columns than its record map: no query.
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE \"999\" (cabinet_no INTEGER)")));
    // This table has a single column, fewer than the record map for 999 asks for, so the answer is
    // an empty string rather than a query.
    EXPECT_EQ(MakeSQL(999, other), QString());
    // The customer file has this table but the database passed in doesn't, and the latter decides.
    EXPECT_EQ(MakeSQL(860, other), QString());
    EXPECT_EQ(MakeSQL(1234, other), QString());

    MakeSheetInfoWritable();
    // Removes a row that may already use the id, so the lookup at the end can only find the one
    // inserted here.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM db_info WHERE msg_id = 250")));
    ASSERT_TRUE(gSheetInfoDb.Execute(
        QStringLiteral("INSERT INTO db_info (msg_id, mmc_no, fields_cnt, rec_len, country, \"System\", \"Version\") "
                       "VALUES (250, 4321, 130, 130, ?, ?, '0000099999')"),
        {QString(47, QLatin1Char('1')), QString(40, QLatin1Char('1'))}));
    QStringList columns;
    // The columns are c0 to c129, two more than the ordering takes.
    for (int i = 0; i < 130; ++i)
        columns << QStringLiteral("c%1 INTEGER").arg(i);
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE \"4321\" (%1)").arg(columns.join(QStringLiteral(", ")))));
    const QString query = MakeSQL(4321, other);
    EXPECT_TRUE(query.endsWith(QStringLiteral("\"c126\", \"c127\""))) << qPrintable(query);
    // Counts opening quotes followed by the letter c: c0 to c127 are ordered by, while c128 and
    // c129 are left out.
    EXPECT_EQ(query.count(QStringLiteral("\"c")), 128);
    EXPECT_EQ(GetMmcNoByMsgId(250), 4321);
    // An id without a record map gives 0, the value that stands for "not found".
    EXPECT_EQ(GetMmcNoByMsgId(kNoMap), 0);
}

TEST_F(VerifyTest, FieldsCompareNullWithEmptyTextNumbersByValueAndTextsExactly)
{
    struct Case {
        const char* name;
        QVariant file;
        QVariant work;
        bool same;
    };
    // Null equals empty text from either side but differs from 0, so a number that got lost can't
    // pass for a zero.
    const Case cases[] = {
        {"Null and Null", QVariant(), QVariant(), true},
        {"Null and empty text", QVariant(), QString(""), true},
        {"empty text and Null", QString(""), QVariant(), true},
        {"Null and zero", QVariant(), 0, false},
        {"zero and Null", 0, QVariant(), false},
        {"numbers", 300, 300, true},
        {"different numbers", 300, 301, false},
        {"letter case", QString("ab"), QString("AB"), false},
        {"same text", QString("ab"), QString("ab"), true},
    };
    Database file;
    Database work;
    ASSERT_TRUE(file.Create(UserDir() + QStringLiteral("/f.db")));
    ASSERT_TRUE(work.Create(UserDir() + QStringLiteral("/w.db")));
    // The second column has no type, so SQLite keeps numbers and texts as they are bound and
    // doesn't convert them.
    for (Database* db : {&file, &work})
        ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE t (k INTEGER, v)")));
    const QString query = QStringLiteral("SELECT * FROM t ORDER BY k");
    // Two tables without rows count as the same.
    EXPECT_TRUE(CompareTableData(file, query, work, query));  // both empty
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file.Execute(QStringLiteral("DELETE FROM t")));
        ASSERT_TRUE(work.Execute(QStringLiteral("DELETE FROM t")));
        ASSERT_TRUE(file.Execute(QStringLiteral("INSERT INTO t VALUES (1, ?)"), {c.file}));
        ASSERT_TRUE(work.Execute(QStringLiteral("INSERT INTO t VALUES (1, ?)"), {c.work}));
        EXPECT_EQ(CompareTableData(file, query, work, query), c.same);
    }
    // With the column rules, a Null of the file equals the unset value it comes back as
    // (255 in a byte, -32768 in a word); 0 still differs, and without rules 255 does too.
    ASSERT_TRUE(file.Execute(QStringLiteral("CREATE TABLE u (k INTEGER, b, w, x)")));
    ASSERT_TRUE(work.Execute(QStringLiteral("CREATE TABLE u (k INTEGER, b, w, x)")));
    // The file side stays all Null for the checks on this table; only the work side changes.
    ASSERT_TRUE(file.Execute(QStringLiteral("INSERT INTO u VALUES (1, NULL, NULL, NULL)")));
    const QString unsetQuery = QStringLiteral("SELECT * FROM u ORDER BY k");
    // One rule per column in table order, k, b, w and x: whether it is compared, and the value
    // that equals a Null of the file.
    const QVector<CompareColumn> rules{{true, kUnsetWord}, {true, kUnsetByte}, {true, kUnsetWord}, {true, 0}};
    struct Unset {
        const char* values;
        bool same;
    };
    // An unset value counts only in a column of its own width: 255 passes in b but not in w, and
    // -32768 in w but not in b. The column x takes neither rule, so 255 there differs from Null.
    for (const Unset u : {Unset{"1, 255, -32768, NULL", true}, Unset{"1, 255, 255, NULL", false},
                          Unset{"1, 0, -32768, NULL", false}, Unset{"1, -32768, -32768, NULL", false},
                          Unset{"1, 255, -32768, 255", false}}) {
        SCOPED_TRACE(u.values);
        ASSERT_TRUE(work.Execute(QStringLiteral("DELETE FROM u")));
        ASSERT_TRUE(work.Execute(QStringLiteral("INSERT INTO u VALUES (%1)").arg(QLatin1String(u.values))));
        EXPECT_EQ(CompareTableData(file, unsetQuery, work, unsetQuery, {}, rules), u.same);
    }
    ASSERT_TRUE(work.Execute(QStringLiteral("DELETE FROM u")));
    ASSERT_TRUE(work.Execute(QStringLiteral("INSERT INTO u VALUES (1, 255, -32768, NULL)")));
    // The same row passes with the rules, as the first case above shows.
    EXPECT_FALSE(CompareTableData(file, unsetQuery, work, unsetQuery));
    // A column the record doesn't carry, or one the rules don't reach, isn't compared.
    ASSERT_TRUE(work.Execute(QStringLiteral("UPDATE u SET x = 'kept by the system'")));
    EXPECT_FALSE(CompareTableData(file, unsetQuery, work, unsetQuery, {}, rules));
    // The first three rules cover k, b and w, so the text in x goes unnoticed.
    EXPECT_TRUE(CompareTableData(file, unsetQuery, work, unsetQuery, {}, rules.first(3)));
    QVector<CompareColumn> offWire = rules;
    // The rule is still there but switched off, which has the same effect as leaving it out.
    offWire[3].compared = false;
    EXPECT_TRUE(CompareTableData(file, unsetQuery, work, unsetQuery, {}, offWire));

    // More records on the work side; a query the file can't run.
    ASSERT_TRUE(work.Execute(QStringLiteral("INSERT INTO t VALUES (2, 'x')")));
    // The first rows still agree from the last case of the table above, so only the extra row
    // makes the difference.
    EXPECT_FALSE(CompareTableData(file, query, work, query));
    // A query that can't run gives false; it isn't taken for a table without rows.
    EXPECT_FALSE(CompareTableData(file, QStringLiteral("SELECT * FROM t ORDER BY missing"), work, query));
}

TEST_F(VerifyTest, OnlyTheColumnsARecordCarriesBothWaysAreCompared)
{
    // The plan: the device isn't on the wire (it is filled in from the ports on the way back).
    const QVector<CompareColumn> plan = CompareColumnsOf(kPlan);
    // Checked with an assertion because the lines below index up to 3.
    ASSERT_EQ(plan.size(), 4);
    EXPECT_TRUE(plan[0].compared);
    EXPECT_EQ(plan[0].unset, kUnsetWord);
    // The device column. Comparing it would judge something that was not sent.
    EXPECT_FALSE(plan[1].compared);
    EXPECT_TRUE(plan[2].compared && plan[3].compared);
    EXPECT_EQ(plan[2].unset, 0);
    // A byte map shorter than its table: the last two columns stay in the file.
    const QVector<CompareColumn> voip = CompareColumnsOf(244);
    // The list ends at 128 columns, so index 127 is the last one with a rule, and CompareTableData
    // doesn't compare the columns after it.
    ASSERT_EQ(voip.size(), 128);
    EXPECT_EQ(voip[127].unset, kUnsetByte);
    // Without a record map there is nothing to make rules from, so the list is empty.
    EXPECT_TRUE(CompareColumnsOf(kNoMap).isEmpty());
}

TEST(VerifyTextTest, LogLinesAndElapsedTimes)
{
    // A short id and table number are filled with zeros: 18 becomes 018 and 101 becomes 0101.
    EXPECT_EQ(VerifyResultLine(VerifyVerdict::Same, 18, 101),
              QStringLiteral("[Msg ID : 018][MMC No : 0101] Verifying result is same."));
    EXPECT_EQ(VerifyResultLine(VerifyVerdict::NotSame, 141, 860),
              QStringLiteral("[Msg ID : 141][MMC No : 0860] Verifying result is not same."));
    EXPECT_EQ(VerifyResultLine(VerifyVerdict::CantMakeSql, 5, 8455),
              QStringLiteral("[Msg ID : 005][MMC No : 8455] Can't make the SQL."));
    EXPECT_EQ(VerifyResultLine(VerifyVerdict::NoData, 118, 724),
              QStringLiteral("[Msg ID : 118][MMC No : 0724] Don't have Data."));
    // The table number passed is 0, and this verdict leaves the part with the number out.
    EXPECT_EQ(VerifyResultLine(VerifyVerdict::CantFindMmc, 18, 0), QStringLiteral("[Msg ID : 018] Can't find the MMC No."));
    // Milliseconds turn into minutes and seconds without padding: 125000 is 2 minutes and 5
    // seconds.
    EXPECT_EQ(ElapsedText(125000), QStringLiteral("2 : 5"));
    // Parts of a second are cut off, not rounded, or this would read "1 : 0".
    EXPECT_EQ(ElapsedText(59999), QStringLiteral("0 : 59"));
    // There is no hours part, so the minutes go on past 59.
    EXPECT_EQ(ElapsedText(3600000), QStringLiteral("60 : 0"));
}

}  // namespace
}  // namespace tlm

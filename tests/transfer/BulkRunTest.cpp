// The bulk download and upload run with the link stood in for by the service-call hook:
// which tables are sent with which position codes, the summary, refusals, and the ends
// of a run (completed, cancelled, failed) with what each leaves of the user's file.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "transfer/BulkTransfer.h"
#include "transfer/RecordDictionary.h"
#include "transfer/TransferList.h"
#include "transfer/frmLoad.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTableWidget>

#include <functional>

namespace tlm {
namespace {

// The digest covers the bytes of the whole file, so a write that leaves the same rows behind can
// still show up as a change.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The hook set in SetUp plays the linked system: it logs each upload or request, puts the prepared
// result into gLinkState and then lets the test act through m_onCall. A test therefore fills
// m_outcome and m_onCall first, calls RunBulkTransfer, and compares m_calls, the message boxes and
// the file afterwards.
class BulkRunTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The work database has to exist although the runs use the customer file, because a run
        // that keeps the link ends with the work database open again.
        ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), WorkDatabasePath()));
        // Must come before Fresh, which deletes and copies the file at this path.
        gDbPath = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
        Fresh();
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gOption5 = false;
        gOnLine = true;
        gUserMode = SUPER;
        // With this off an upload ends as Completed with a summary; the last test turns it on and
        // gets Verified instead.
        gVerifyAfterUpload = false;
        // Nothing chosen: the leading ids only.
        TreeItem item;
        item.mmc_no = 100;
        item.msg_id = 1;
        item.text = QStringLiteral("100 Station Setting");
        // The item is in the selection list but not chosen, so it adds nothing to the ids that are
        // sent in any case.
        item.selected = 0;
        gSelectItems = {item};
        // A call arrives as words: the service name, the message id and, for an upload, the
        // position code. "UploadMmcTable 144 242" is logged as "U144:242", "RequestMsg 118" as
        // "R118".
        gServiceCallHook = [this](const QString& call) {
            const QStringList words = call.split(QLatin1Char(' '));
            // Other services are logged by name only and leave gLinkState alone, so a LinkOff
            // after a failure doesn't turn the state back to OK.
            if (words[0] != QLatin1String("UploadMmcTable") && words[0] != QLatin1String("RequestMsg")) {
                m_others << words[0];
                return;
            }
            m_calls << words[0].left(1) + words[1] +
                           (words[0] == QLatin1String("UploadMmcTable") ? QStringLiteral(":") + words[2] : QString());
            const int id = words[1].toInt();
            // An id that isn't listed sets LINK_STATE_OK, which also clears the state a refused
            // table before it left behind.
            gLinkState = m_outcome.value(id, LINK_STATE_OK);
            if (m_onCall)
                m_onCall(id, int(m_calls.size()));
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        gServiceCallHook = nullptr;
        // A verified upload leaves the window loaded; the next test must not find it.
        frmLoad::Unload();
        gOnLine = false;
        gTransferMode = 0;
        gSelectItems.clear();
        gTransferList.clear();
        AppFixture::TearDown();
    }

    // A fresh customer file, open as the current database while on-line; no calls yet.
    void Fresh()
    {
        // The connection is closed first, because the file under it is deleted and replaced.
        gCustomerDb.Close();
        QFile::remove(gDbPath);
        ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), gDbPath));
        ASSERT_TRUE(gCustomerDb.Open(gDbPath)) << qPrintable(gCustomerDb.LastError());
        // A failed run leaves gOnLine false, so it is set again for the next case of a loop.
        gOnLine = true;
        gUserCancel = false;
        m_calls.clear();
        m_others.clear();
        // Without this, the results and the callback of one case would reach into the next. The
        // message boxes are not cleared, which is why the loops note their count before a run.
        m_outcome.clear();
        m_onCall = nullptr;
    }

    static void Execute(const QString& sql)
    {
        // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with
        // its next line. The statement goes to whatever gCustomerDb has open, so the customer file
        // must be current.
        ASSERT_TRUE(gCustomerDb.Execute(sql)) << qPrintable(gCustomerDb.LastError());
    }
    // Rows in the tables of 144, 145 and 118 (860 of the template has its row).
    static void FillLeadingTables()
    {
        // In the order of the ids: 999 belongs to 144, 9991 to 145 and 724 to 118. The names need
        // their quotes, since SQL would read bare digits as a number.
        Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, 0, 1, 0, 0, 0)"));
        Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (0, 1, 0, 0, 0)"));
        Execute(QStringLiteral("INSERT INTO \"724\" VALUES (0, 1, '200', '')"));
    }

    QString LeftOverCopies() const
    {
        // The names begin with a dot, so on Unix the Hidden flag is needed for them to be listed
        // at all. An empty string means that no copy is left.
        return QDir(UserDir()).entryList({QStringLiteral(".*.download")}, QDir::Files | QDir::Hidden).join(' ');
    }
    // The common end of each run that keeps the link, whether it completed, was cancelled or never
    // started: the progress window is gone and the work database is current again. After a link
    // failure gMainState is 3 instead of 4 and no database is open.
    void ExpectOnLineWithWorkDatabase()
    {
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(gMainState, 4);
        EXPECT_EQ(gTransferMode, 0);
        EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
        EXPECT_EQ(frmLoad::Current(), nullptr);
    }

    QStringList m_calls;    // "U144:242" (upload, code) or "R118" (request)
    QStringList m_others;   // other service calls (LinkOff, ResetTransferState, ...)
    QHash<int, std::uint8_t> m_outcome;  // link state per message id, OK when not listed
    std::function<void(int id, int call)> m_onCall;
};

TEST_F(BulkRunTest, SummaryText)
{
    const QString head = Lang(2262) + QLatin1Char('\n') + Lang(2310);
    // 125000 ms are 125 s, so 2 minutes and 5 seconds. Parts of a second are dropped, not rounded:
    // 125999 ms below gives the same text. The first argument is the transfer mode and picks the
    // heading, 2262 for a download and 2260 for an upload.
    EXPECT_EQ(BulkSummaryText(2, 125000), head + QStringLiteral(" [ 2 : 5 ]"));
    EXPECT_EQ(BulkSummaryText(1, 125999), Lang(2260) + QLatin1Char('\n') + Lang(2310) + QStringLiteral(" [ 2 : 5 ]"));
    struct Case {
        qint64 ms;
        const char* end;
    };
    // Minutes are not carried into hours: 3600000 ms stay 60 minutes, and 40000000 ms are 40000 s,
    // that is 666 * 60 + 40.
    for (const Case& c : {Case{59000, " [ 0 : 59 ]"}, Case{3600000, " [ 60 : 0 ]"}, Case{999, " [ 0 : 0 ]"},
                          Case{40000000, " [ 666 : 40 ]"}})
        EXPECT_TRUE(BulkSummaryText(2, c.ms).endsWith(QLatin1String(c.end))) << c.ms;

    // Refused tables are named; a long list is cut with the count of the rest.
    QStringList refused;
    // Of the 15 names T0 to T14 the first twelve are shown, up to T11; the other three appear only
    // as the number in 2477.
    for (int i = 0; i < 15; ++i)
        refused << QStringLiteral("T%1").arg(i);
    const QString text = BulkSummaryText(2, 1000, refused, {QStringLiteral("N1")});
    EXPECT_TRUE(text.contains(Lang(2470) + QStringLiteral("\nT0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("T11\n") + Lang(2477).arg(3)));
    EXPECT_FALSE(text.contains(QStringLiteral("T12")));
    // The second list has its own heading, 2471, and comes after the refused tables.
    EXPECT_TRUE(text.endsWith(Lang(2471) + QStringLiteral("\nN1")));
}

TEST_F(BulkRunTest, UploadCodesGoToTheTablesSent)
{
    // Nothing chosen: the leading tables, each sent only when it has rows; the first table
    // sent goes with F2, the last with F4, whichever they are. Message 18 is MMC 217.
    struct Case {
        const char* name;
        bool fill;
        bool fillPairs;
        QStringList calls;
    };
    // 242, 243 and 244 are F2, F3 and F4. The codes follow what is really sent: with 217 empty,
    // 141 becomes the last table and its code changes from 243 to 244. A table sent alone counts
    // as the last one, not the first, and gets 244.
    const Case cases[] = {
        {"every leading table filled", true, true, {"U144:242", "U145:243", "U118:243", "U141:243", "U18:244"}},
        {"217 empty", true, false, {"U144:242", "U145:243", "U118:243", "U141:244"}},
        {"only 860 has rows", false, false, {"U141:244"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the case before would put more tables into the upload, and the run before has
        // left the work database open instead of the file.
        Fresh();
        if (c.fill)
            FillLeadingTables();
        if (c.fillPairs)
            Execute(QStringLiteral("INSERT INTO \"217\" DEFAULT VALUES"));
        gTransferMode = 1;
        EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::Completed);
        // The list holds all five ids in each case; tables without rows are left out only when it
        // comes to sending.
        EXPECT_EQ(gTransferList, (QVector<std::uint8_t>{144, 145, 118, 141, 18}));
        EXPECT_EQ(m_calls, c.calls);
        ASSERT_FALSE(Boxes().isEmpty());
        // The text is compared only up to the minutes, because the seconds depend on how long the
        // run really took.
        EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2260) + QLatin1Char('\n') + Lang(2310) + QStringLiteral(" [ 0 : ")));
        // A table skipped for having no rows is no error and must not appear under the heading
        // 2471.
        EXPECT_FALSE(Boxes().last().text.contains(Lang(2471))) << qPrintable(Boxes().last().text);
        EXPECT_EQ(Boxes().last().title, Lang(2261));
        ExpectOnLineWithWorkDatabase();
    }
}

TEST_F(BulkRunTest, UploadRefusalIsNamedAndAFailureEndsTheLink)
{
    FillLeadingTables();
    gTransferMode = 1;
    // A refusal concerns one table only: the run goes on with 118 and 141, which makes four calls,
    // as 217 is empty. The refused table is named in the summary.
    m_outcome[145] = LINK_STATE_NO_MMC;
    EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::Completed);
    EXPECT_EQ(m_calls.size(), 4);
    EXPECT_TRUE(Boxes().last().text.contains(Lang(2470) + QLatin1Char('\n') + Lang(4205)));
    ExpectOnLineWithWorkDatabase();

    for (const std::uint8_t state : {LINK_STATE_FAILED, LINK_STATE_LOST}) {
        SCOPED_TRACE(state);
        m_calls.clear();
        m_others.clear();
        const int boxes = int(Boxes().size());
        // The run before has reset the mode and left the customer file closed, so both are set up
        // again by hand. Fresh would not do here, as it would throw away the rows filled in above.
        gOnLine = true;
        gTransferMode = 1;
        ASSERT_TRUE(gCustomerDb.Open(gDbPath));
        m_outcome[145] = state;
        EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::Failed);
        // Unlike a refusal, a failed or lost link stops the run at once: 118 and 141 are not tried
        // any more.
        EXPECT_EQ(m_calls, (QStringList{"U144:242", "U145:243"}));
        EXPECT_TRUE(m_others.contains(QStringLiteral("LinkOff")));
        // No summary: one message with the link's reason and the tables the system took.
        ASSERT_EQ(Boxes().size(), boxes + 1);
        const QString text = Boxes().last().text;
        EXPECT_TRUE(text.startsWith(Lang(state == LINK_STATE_LOST ? 2227 : 2300))) << qPrintable(text);
        // 1 of 4: the system had taken 144 when 145 failed, and four of the five leading tables
        // have rows.
        EXPECT_TRUE(text.contains(Lang(2487).arg(1).arg(4))) << qPrintable(text);
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(gMainState, 3);
        EXPECT_FALSE(gCustomerDb.IsOpen());
    }
}

TEST_F(BulkRunTest, UploadOfAValueOutOfRangeSendsNothing)
{
    FillLeadingTables();
    // The values are checked for all tables before the first one goes out. The bad value is in the
    // table of 145, yet 144, which would go first, isn't sent either.
    Execute(QStringLiteral("UPDATE \"9991\" SET device = 4000"));
    gTransferMode = 1;
    EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::NotStarted);
    EXPECT_TRUE(m_calls.isEmpty());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].text.startsWith(Lang(2463)));
    EXPECT_TRUE(Boxes()[0].text.endsWith(Lang(2478)));
    ExpectOnLineWithWorkDatabase();
}

TEST_F(BulkRunTest, DownloadReplacesTheFileWhenTheRunCompletes)
{
    gTransferMode = 2;
    // The refused request doesn't stop the download; it is only named at the end of the summary.
    m_outcome[130] = LINK_STATE_NO_MMC;
    // The file's cards.
    Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, 0, 1, 0, 0, 0)"));
    // The decoder's work: the numbering plan arrives into the current database; every
    // other reply comes without data, which leaves its table as it was.
    m_onCall = [](int id, int) {
        if (id == 118) {
            // A filled buffer stands for a reply that brought data. Its content doesn't matter
            // here, since the row is written directly instead of being decoded from it.
            gRxBuffer = QByteArray(10, '\0');
            gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (7, 1, '207', '')"));
        }
    };
    EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::Completed);
    // A download asks for each id whether the file has rows for it or not, and without position
    // codes. It includes 130, which the upload list doesn't have.
    EXPECT_EQ(m_calls, (QStringList{"R144", "R145", "R118", "R130", "R141", "R18"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].text.startsWith(Lang(2262)));
    EXPECT_TRUE(Boxes()[0].text.endsWith(Lang(2470) + QLatin1Char('\n') + Lang(4164)));
    ExpectOnLineWithWorkDatabase();

    Database file;
    // gCustomerDb is back on the work database by now, so the result is read through a connection
    // of its own.
    ASSERT_TRUE(file.Open(gDbPath, true));
    EXPECT_EQ(file.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 7")).toString(),
              QStringLiteral("207"));
    // The row put in before the run is still there: a reply without data must not empty its table.
    EXPECT_EQ(file.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"999\"")).toInt(), 1);
    EXPECT_EQ(LeftOverCopies(), QString());
}

// A table that arrives but can't be stored (here the file refuses every row of 724) makes
// the download incomplete: the table is named, and the file changes only when the user
// keeps what did arrive, and then keeps its own rows of that table.
TEST_F(BulkRunTest, ATableThatCannotBeStoredLeavesTheFileToTheUser)
{
    DictionaryRow devices;
    // The record length is needed below to build a reply of exactly two records.
    ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, 145, &devices));
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        BulkOutcome outcome;
    };
    for (const Case& c : {Case{"No leaves the file as it was", QMessageBox::No, BulkOutcome::NotStarted},
                          Case{"Yes keeps the tables that did arrive", QMessageBox::Yes, BulkOutcome::Completed}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        // This row has to go in before the trigger is made, which refuses any later insert into
        // 724. It is the row the file must still have at the end, whatever the user answers.
        Execute(QStringLiteral("INSERT INTO \"724\" VALUES (5, 1, '205', '')"));
        Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"724\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
        // Closed for the hash, so that it is taken from a file no connection of this test is still
        // writing to, then opened again for the run.
        gCustomerDb.Close();
        const QByteArray before = FileHash(gDbPath);
        ASSERT_TRUE(gCustomerDb.Open(gDbPath));
        const int boxes = int(Boxes().size());
        gTransferMode = 2;
        // Two ports of 9991 arrive and are stored; the numbering plan arrives and is refused.
        m_onCall = [&devices](int id, int) {
            if (id == 145) {
                // Two records' worth of bytes must end up as two rows of 9991, which are counted
                // at the end. The callback calls the decoder itself, because the hook takes the
                // place of the real request.
                gRxBuffer = QByteArray(2 * devices.recordLength, '\x01');
                DecodeReceivedTable(145, std::int32_t(gRxBuffer.size()));
            } else if (id == 118) {
                gRxBuffer = QByteArray(30, '\x02');
                DecodeReceivedTable(118, std::int32_t(gRxBuffer.size()));
            }
        };
        // Set before the run, because the question is asked inside RunBulkTransfer.
        AnswerBoxes({c.answer});
        EXPECT_EQ(RunBulkTransfer(0), c.outcome);
        // A table that can't be stored doesn't end the run: 130, 141 and 18 are still requested
        // after 118.
        EXPECT_EQ(m_calls, (QStringList{"R144", "R145", "R118", "R130", "R141", "R18"}));
        ExpectOnLineWithWorkDatabase();
        EXPECT_EQ(LeftOverCopies(), QString());

        // The question names the table, and nothing was shown before it.
        ASSERT_GE(Boxes().size(), boxes + 2);
        // The count taken before the run is the index of the first box of this round. The question
        // must be that box and the closing message the second.
        const MessageBoxRequest question = Boxes()[boxes];
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(question.text.startsWith(Lang(2486))) << qPrintable(question.text);
        EXPECT_TRUE(question.text.contains(Lang(2484) + QLatin1Char('\n') + Lang(4128))) << qPrintable(question.text);
        EXPECT_TRUE(question.text.endsWith(Lang(2485)));
        ASSERT_EQ(Boxes().size(), boxes + 2);
        const MessageBoxRequest last = Boxes().last();
        Database file;
        ASSERT_TRUE(file.Open(gDbPath, true));
        if (c.answer == QMessageBox::No) {
            EXPECT_EQ(last.text, Lang(2473));
            // The checking connection is closed before the file is hashed.
            file.Close();
            EXPECT_EQ(FileHash(gDbPath), before);
        } else {
            // The summary says the download is incomplete and names the table again.
            EXPECT_EQ(last.title, Lang(2261));
            // The heading is 2486 in place of the 2262 of a complete download.
            EXPECT_TRUE(last.text.startsWith(Lang(2486) + QLatin1Char('\n') + Lang(2310))) << qPrintable(last.text);
            EXPECT_TRUE(last.text.contains(Lang(2484) + QLatin1Char('\n') + Lang(4128)));
            // Both ports that arrived are in the file, while 724 still has its one row, port 5:
            // the failed table is kept as it was and not left empty or half filled.
            EXPECT_EQ(file.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"9991\"")).toInt(), 2);
            EXPECT_EQ(file.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"724\"")).toInt(), 1);
            EXPECT_EQ(file.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 5")).toString(),
                      QStringLiteral("205"));
        }
    }
}

TEST_F(BulkRunTest, CancelledOrFailedDownloadLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::uint8_t state;  // of the third request
        bool cancel;
        BulkOutcome outcome;
        int text;
    };
    // The cancel case keeps the link state OK, so that only the user's flag can end the run. The
    // other two leave the flag alone and fail through the state.
    const Case cases[] = {
        {"cancel during the third entry", LINK_STATE_OK, true, BulkOutcome::Cancelled, 2472},
        {"failed third request", LINK_STATE_FAILED, false, BulkOutcome::Failed, 2473},
        {"connection lost at the third request", LINK_STATE_LOST, false, BulkOutcome::Failed, 2473},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const int boxes = int(Boxes().size());
        const QByteArray before = FileHash(gDbPath);
        gTransferMode = 2;
        m_outcome[118] = c.state;
        m_onCall = [&c](int id, int call) {
            // Each reply writes a row to the current database, with the message id as its port.
            // The run has thus really changed data when it stops, and an equal hash shows that
            // none of it reached the user's file.
            gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, '200', '')"), {id});
            // The flag goes up while the third request is being handled; it takes effect before a
            // fourth one is made.
            if (call == 3 && c.cancel)
                gUserCancel = true;
        };
        EXPECT_EQ(RunBulkTransfer(0), c.outcome);
        EXPECT_EQ(m_calls, (QStringList{"R144", "R145", "R118"}));
        EXPECT_EQ(FileHash(gDbPath), before);
        EXPECT_EQ(LeftOverCopies(), QString());
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, Lang(c.text));
        // A cancel keeps the link and returns to the work database, while a failure switches the
        // link off and takes the program off-line.
        if (c.cancel) {
            ExpectOnLineWithWorkDatabase();
        } else {
            EXPECT_TRUE(m_others.contains(QStringLiteral("LinkOff")));
            EXPECT_EQ(gMainState, 3);
            EXPECT_FALSE(gOnLine);
        }
    }
}

TEST_F(BulkRunTest, CancelInTheSelectionTransfersNothing)
{
    for (const std::uint8_t mode : {std::uint8_t(1), std::uint8_t(2)}) {
        SCOPED_TRACE(mode);
        gTransferMode = mode;
        // The first round ends with the work database open, so the second needs the customer file
        // opened again.
        ASSERT_TRUE(gCustomerDb.Open(gDbPath));
        // With 1 the run ends as cancelled in the selection, where the other tests pass 0 to go
        // on. Nothing has been transferred yet, so it ends without a message; a cancel during the
        // run shows 2472.
        EXPECT_EQ(RunBulkTransfer(1), BulkOutcome::Cancelled);
        EXPECT_TRUE(m_calls.isEmpty());
        EXPECT_TRUE(Boxes().isEmpty());
        ExpectOnLineWithWorkDatabase();
    }
}

TEST_F(BulkRunTest, VerifiedUploadIsHandedOver)
{
    gTransferMode = 1;
    gVerifyAfterUpload = true;
    EXPECT_EQ(RunBulkTransfer(0), BulkOutcome::Verified);
    // After the other ends the window is gone, but here it has to stay, as the verified upload is
    // handed over in it. The ASSERT also keeps the next line from using a null pointer.
    ASSERT_NE(frmLoad::Current(), nullptr);
    EXPECT_EQ(frmLoad::Current()->grdStatus->rowCount(), 4);
}

}  // namespace
}  // namespace tlm

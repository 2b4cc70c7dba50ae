// The program-file upload window against the simulated system's file storage on a loopback
// port: the list, uploads with their confirmation and options, refusals, writing errors,
// deletion; and the assembly of arriving bytes on the LAN.

#include "link/ProgramFileLink.h"
#include "link/frmFileUpload.h"
#include "sim/SimProgramFiles.h"
#include "support/AppFixture.h"

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/LinkSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace tlm {
namespace {

// Runs the window in one process with a SimProgramFiles server that keeps its files in a real
// directory. A test fills that directory with Store, starts the server with the options it needs,
// connects through Open, and hands the window a file made by WriteProgram. Results are read from
// the widgets, the recorded message boxes, the server's last request and the directory itself.
// StartSim must come before Open, because it writes the port the window connects to.
class ProgramFileUploadTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetComm(kSettingTimerScale, QStringLiteral("2"));
        // Kept because the tests overwrite the global address, with loopback or with nothing;
        // TearDown puts it back.
        m_savedIp = gIpAddr;
        gLinkKind = 2;
        gIpAddr = QStringLiteral("127.0.0.1");
        gOnLine = false;
        gFileListMode = 1;
        StoreDir().mkpath(QStringLiteral("."));
        QDir(UserDir()).mkpath(QStringLiteral("pgm"));
    }

    void TearDown() override
    {
        // The window is unloaded and really deleted before the server goes, so it never sees its
        // connection drop during teardown.
        UnloadFileUploadDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sim.reset();
        gIpAddr = m_savedIp;
        gFileListMode = 0;
        AppFixture::TearDown();
    }

    static void SetComm(const QString& name, const QString& value)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
    }

    QDir StoreDir() const { return QDir(UserDir() + QStringLiteral("/store")); }

    void StartSim(const SimProgramFiles::Options& options = {})
    {
        m_sim = std::make_unique<SimProgramFiles>(StoreDir().path(), options);
        // Port 0 lets the operating system choose a free port, so the number has to be read back
        // and saved for the window to find the server.
        ASSERT_TRUE(m_sim->Listen(QHostAddress::LocalHost, 0));
        SetComm(kSettingFilePort, QString::number(m_sim->Port()));
    }

    // A stored file of the simulated system.
    void Store(const QString& name, int size)
    {
        QFile file(StoreDir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'S'));
    }

    // A program file of the given length whose header names the program.
    QString WriteProgram(const QString& fileName, int length, const QByteArray& programName)
    {
        QByteArray bytes(length, '\0');
        // A pattern of period 256 rather than a constant fill, so that moved or missing bytes
        // change the contents and the hash.
        for (int i = 0; i < length; ++i)
            bytes[i] = char(i * 13 + 1);
        // The name is padded with NULs or cut to 14 bytes, and cut again for a file shorter than
        // that, so the replacement never lengthens the array.
        bytes.replace(0, 14, programName.leftJustified(14, '\0', true).left(std::min(14, length)));
        // The second field takes bytes 32 to 41, so 42 is the shortest length that holds both
        // fields; a shorter file keeps the pattern there.
        if (length >= 42) {
            bytes.replace(16, 10, "  V1.02   ");
            bytes.replace(32, 10, "2026-11-30");
        }
        const QString path = UserDir() + QStringLiteral("/pgm/") + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(length));
        return path;
    }

    // Connects and shows the window as the Option menu does (not modal here).
    frmFileUpload* Open()
    {
        // Null means the connection failed, and callers assert on it. The window is shown with
        // show() instead of a modal call, so control comes back to the test at once.
        if (!RequestFileUploadConnect())
            return nullptr;
        frmFileUpload* form = frmFileUpload::Loaded();
        form->show();
        return form;
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so comparing with this result proves a
        // stored copy only when the expected bytes are not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool BoxWithText(const QString& part) const
    {
        // Searches all the boxes recorded so far, for texts with a variable part and for boxes
        // that need not be the last.
        for (const MessageBoxRequest& box : Boxes()) {
            if (box.text.contains(part))
                return true;
        }
        return false;
    }

    std::unique_ptr<SimProgramFiles> m_sim;
    QString m_savedIp;
};

TEST_F(ProgramFileUploadTest, ListShowsStoredFilesSortedWithTotals)
{
    SimProgramFiles::Options options;
    options.totalSize = 100000;
    StartSim(options);
    // Stored out of order with sizes 100 to 500, which add up to the 1500 expected as used.
    // LAN_A.PGM is second here and second after sorting, so row 1 must show 200.
    const char* names[] = {"RWQ_B.PGM", "LAN_A.PGM", "DJX_C.PGM", "RWQ_A.PGM", "PRI_X.PGM"};
    for (int i = 0; i < 5; ++i)
        Store(names[i], 100 * (i + 1));

    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(gFileListMode, 1);
    EXPECT_EQ(form->mSystemFamily, FAMILY_K70);
    EXPECT_EQ(form->lblTotal->text(), "100000");
    EXPECT_EQ(form->lblUsed->text(), "1500");
    ASSERT_EQ(form->grdList->rowCount(), 5);  // two list records
    const QStringList sorted{"DJX_C.PGM", "LAN_A.PGM", "PRI_X.PGM", "RWQ_A.PGM", "RWQ_B.PGM"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(form->grdList->item(row, 0)->text(), QString::number(row + 1));
        EXPECT_EQ(form->grdList->item(row, 1)->text(), sorted[row]);
    }
    EXPECT_EQ(form->grdList->item(1, 2)->text(), "200");
    EXPECT_TRUE(form->cmdDelete->isEnabled());
    EXPECT_FALSE(form->grdList->isColumnHidden(4));
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmFileUpload]);

    // The upload options are offered to a K30 system only.
    QTest::mousePress(form->fraInfo, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->mnuSelect->isVisible());
}

TEST_F(ProgramFileUploadTest, ModalWindowClosesAndUnloads)
{
    StartSim();
    ASSERT_TRUE(RequestFileUploadConnect());
    QPointer<frmFileUpload> form = frmFileUpload::Loaded();
    bool seen = false;
    // Queued before the dialog is shown, because ShowFileUploadDialog blocks in its modal loop;
    // the timer fires inside that loop and closes the window. Queued later, it would never run and
    // the test would hang.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<frmFileUpload*>(QApplication::activeModalWidget());
        seen = modal == form;
        if (form)
            form->cmdClose_Click();
    });
    ShowFileUploadDialog(nullptr);
    EXPECT_TRUE(seen);
    // The window is deleted through deleteLater, so the QPointer turns null only after these
    // events are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmFileUpload]);
}

TEST_F(ProgramFileUploadTest, ConnectFailuresAreReported)
{
    // No address.
    gIpAddr.clear();
    EXPECT_FALSE(RequestFileUploadConnect());
    EXPECT_TRUE(BoxShown(2150));

    // Nobody listening on the file port.
    gIpAddr = QStringLiteral("127.0.0.1");
    StartSim();
    // The port is read while the server still exists. Destroying the server then leaves a number
    // that was free a moment ago and has no listener, so the connection is refused.
    const QString port = QString::number(m_sim->Port());
    m_sim.reset();
    SetComm(kSettingFilePort, port);
    EXPECT_FALSE(RequestFileUploadConnect());
    EXPECT_TRUE(BoxShown(2157));
}

TEST_F(ProgramFileUploadTest, UploadShowsNameSizeAndHashAsksAndStoresTheFile)
{
    StartSim();
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    const QString path = WriteProgram(QStringLiteral("RWQ_NEW.PGM"), 2500, "Zorv K70-RWQ");
    ASSERT_TRUE(form->OpenProgramFile(path));
    EXPECT_EQ(form->lblName->text(), "Zorv K70-RWQ");
    EXPECT_EQ(form->lblVersion->text(), "  V1.02   ");
    EXPECT_EQ(form->mFileKind, 0);
    EXPECT_TRUE(form->cmdUpload->isEnabled());

    // The hash is worked out here from the file on disk, independently of the window, and must
    // appear in the confirmation as lower-case hex.
    const QByteArray bytes = Contents(path);
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    form->cmdUpload_Click();

    ASSERT_FALSE(Boxes().isEmpty());
    // The confirmation must be the first box: anything shown earlier would take its place at the
    // front and fail the checks on its buttons and text.
    const MessageBoxRequest& confirm = Boxes().front();
    EXPECT_EQ(confirm.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(confirm.text.startsWith(Lang(2440)));
    EXPECT_TRUE(confirm.text.contains("RWQ_NEW.PGM"));
    EXPECT_TRUE(confirm.text.contains("2500"));
    EXPECT_TRUE(confirm.text.contains(sha));
    EXPECT_TRUE(confirm.text.contains(Lang(275)));  // upload only, the default

    EXPECT_EQ(Contents(StoreDir().filePath("RWQ_NEW.PGM")), bytes);
    EXPECT_EQ(m_sim->LastUploadOption(), FILE_OPTION_UPLOAD_ONLY);
    EXPECT_TRUE(BoxShown(2159));
    EXPECT_FALSE(BoxShown(2155));
    // Only the beginning of the text is compared, since the rest depends on how long the run
    // takes.
    EXPECT_TRUE(BoxWithText("Elapsed time for file transmission  [ 0 : "));
    EXPECT_EQ(Boxes().back().title, Lang(2261));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFileUpload::Loaded(), nullptr);  // a finished upload unloads the window
}

TEST_F(ProgramFileUploadTest, DeclinedConfirmationAndShortFileSendNothing)
{
    StartSim();
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);

    // A file shorter than a program header is refused when it is opened.
    const QString shortPath = WriteProgram(QStringLiteral("SHORT.PGM"), 100, "Zorv K70-RWQ");
    EXPECT_FALSE(form->OpenProgramFile(shortPath));
    EXPECT_TRUE(BoxShown(2445));
    EXPECT_FALSE(form->cmdUpload->isEnabled());
    EXPECT_TRUE(form->lblPath->text().isEmpty());

    // A file that was whole when opened and was cut short afterwards is refused at the upload.
    const QString path = WriteProgram(QStringLiteral("RWQ_X.PGM"), 600, "Zorv K70-RWQ");
    ASSERT_TRUE(form->OpenProgramFile(path));
    // Overwrites the same path behind the window's back, so the length check made on opening no
    // longer holds. With 600 bytes accepted and 300 refused, the limit lies between the two.
    WriteProgram(QStringLiteral("RWQ_X.PGM"), 300, "Zorv K70-RWQ");
    form->cmdUpload_Click();
    EXPECT_EQ(Boxes().back().text, Lang(2445));

    // Answering No to the confirmation.
    WriteProgram(QStringLiteral("RWQ_X.PGM"), 600, "Zorv K70-RWQ");
    // The file is whole again, so the queued No is the only thing that can stop this upload.
    AnswerBoxes({QMessageBox::No});
    form->cmdUpload_Click();
    EXPECT_EQ(m_sim->LastUploadOption(), -1);  // no request reached the system
    // An empty directory shows that the two refusals and the declined upload left nothing behind,
    // not even a partial file.
    EXPECT_TRUE(StoreDir().entryList(QDir::Files).isEmpty());
    EXPECT_EQ(frmFileUpload::Loaded(), form);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ProgramFileUploadTest, RestartOptionGoesOnlyWhenChosen)
{
    SimProgramFiles::Options options;
    options.family = QStringLiteral("ZORVK30");
    options.optionFlag = true;
    StartSim(options);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->mSystemFamily, FAMILY_K30);
    EXPECT_FALSE(form->cmdDelete->isEnabled());
    EXPECT_TRUE(form->grdList->isColumnHidden(4));

    ASSERT_TRUE(form->OpenProgramFile(WriteProgram(QStringLiteral("LAN_K30.PGM"), 1000, "Zorv K30-LAN")));
    EXPECT_EQ(form->mFileKind, 1);

    // A right click on the upload frame offers the options, the current one marked.
    QTest::mousePress(form->fraInfo, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form->mnuSelect->isVisible());
    EXPECT_TRUE(form->mnuSelect1[2]->isChecked());
    // An open popup menu grabs the mouse and keyboard, so it is closed first; trigger() runs the
    // action without it.
    form->mnuSelect->hide();
    form->mnuSelect1[1]->trigger();
    EXPECT_EQ(form->mUploadOption, FILE_OPTION_UPLOAD_RESTART);
    // The marks are exclusive: choosing entry 1 must also clear the default mark on entry 2.
    EXPECT_TRUE(form->mnuSelect1[1]->isChecked());
    EXPECT_FALSE(form->mnuSelect1[2]->isChecked());
    form->cmdUpload_Click();
    // The confirmation names the chosen option, so text 274 stands here where the default upload
    // shows 275.
    EXPECT_TRUE(Boxes().front().text.contains(Lang(274)));
    EXPECT_EQ(m_sim->LastUploadOption(), FILE_OPTION_UPLOAD_RESTART);
    EXPECT_EQ(m_sim->LastFileKind(), 1);
    EXPECT_TRUE(BoxShown(2159));
}

TEST_F(ProgramFileUploadTest, RefusedRequestResetsTheOptionAndKeepsTheWindow)
{
    SimProgramFiles::Options options;
    options.family = QStringLiteral("ZORVK30");
    options.refuseUpload = true;
    StartSim(options);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->OpenProgramFile(WriteProgram(QStringLiteral("RWQ_R.PGM"), 800, "Zorv K30-RWQ")));
    // An option other than the default is chosen on purpose; with the default, the check for the
    // reset below would pass even if nothing had been reset.
    form->SelectUploadOption(FILE_OPTION_RESTART_ONLY);
    form->cmdUpload_Click();

    EXPECT_TRUE(BoxShown(2155));
    EXPECT_FALSE(BoxShown(2159));
    EXPECT_EQ(form->mUploadOption, FILE_OPTION_UPLOAD_ONLY);
    EXPECT_EQ(frmFileUpload::Loaded(), form);  // loaded and hidden
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(StoreDir().entryList(QDir::Files).isEmpty());
}

TEST_F(ProgramFileUploadTest, WritingErrorIsShownWithItsText)
{
    SimProgramFiles::Options options;
    options.writeError = 3;
    StartSim(options);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->OpenProgramFile(WriteProgram(QStringLiteral("DJX_E.PGM"), 700, "Zorv K70-DJX")));
    form->cmdUpload_Click();
    // The message number is 9174 plus the error code the server reports, so code 3 gives 9177.
    // Neither the success box 2159 nor the refusal box 2155 may appear with it.
    EXPECT_TRUE(BoxShown(9174 + 3));
    EXPECT_FALSE(BoxShown(2159));
    EXPECT_FALSE(BoxShown(2155));
}

TEST_F(ProgramFileUploadTest, FamilyAndSameNameChecksStopBeforeSending)
{
    StartSim();
    Store(QStringLiteral("RWQ_OLD.PGM"), 10);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);

    // A K30 file for the K70 system that StartSim simulates by default, so the family check must
    // stop it.
    ASSERT_TRUE(form->OpenProgramFile(WriteProgram(QStringLiteral("RWQ_K30.PGM"), 600, "Zorv K30-RWQ")));
    form->cmdUpload_Click();
    EXPECT_EQ(Boxes().back().text, Lang(2169));

    // The family fits this time, and the name differs from the stored RWQ_OLD.PGM in case only, so
    // the name comparison has to ignore case.
    ASSERT_TRUE(form->OpenProgramFile(WriteProgram(QStringLiteral("rwq_old.pgm"), 600, "Zorv K70-RWQ")));
    form->cmdUpload_Click();
    EXPECT_EQ(Boxes().back().text, "Same the file name between upload program and stored program..");
    EXPECT_EQ(m_sim->LastUploadOption(), -1);
    // One box for each of the two refusals; a third would mean that an upload got as far as
    // asking.
    EXPECT_EQ(Boxes().size(), 2);  // no confirmation was asked
}

TEST_F(ProgramFileUploadTest, WithoutListTheShortWindowStillUploads)
{
    SimProgramFiles::Options options;
    options.sendList = false;
    StartSim(options);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    // SetUp had set the mode to 1. When no list arrives, connecting still succeeds but puts the
    // mode at 0, and the list frame stays hidden.
    EXPECT_EQ(gFileListMode, 0);
    EXPECT_FALSE(form->fraList->isVisible());

    // An older file: its header says "ORV PLUS"; the kind comes from its own name.
    const QString path = WriteProgram(QStringLiteral("lan_old.pgm"), 1500, "ORV PLUS");
    ASSERT_TRUE(form->OpenProgramFile(path));
    // The header gives neither family nor kind, so the shown name is put together with xxx for the
    // family and LAN from the lower-case file name.
    EXPECT_EQ(form->lblName->text(), "Zorv xxx-LAN");
    EXPECT_EQ(form->mFileKind, 1);
    form->cmdUpload_Click();
    EXPECT_EQ(Contents(StoreDir().filePath("lan_old.pgm")), Contents(path));
    EXPECT_TRUE(BoxShown(2159));
    EXPECT_FALSE(BoxWithText("Elapsed time"));  // the times go with the list only
}

TEST_F(ProgramFileUploadTest, DeleteKeepsTheLastMainProgram)
{
    StartSim();
    Store(QStringLiteral("RWQ_A.PGM"), 100);
    Store(QStringLiteral("RWQ_B.PGM"), 200);
    Store(QStringLiteral("LAN_A.PGM"), 300);
    frmFileUpload* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->grdList->rowCount(), 3);  // LAN_A, RWQ_A, RWQ_B
    // A click anywhere in the mark cell toggles the mark.
    const QRect cell = form->grdList->visualItemRect(form->grdList->item(1, 4));
    QTest::mouseClick(form->grdList->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    EXPECT_EQ(form->grdList->item(1, 4)->checkState(), Qt::Checked);
    form->grdList->item(2, 4)->setCheckState(Qt::Checked);
    // Both RWQ files are marked. RWQ_A can go because RWQ_B remains; RWQ_B is then the last of its
    // kind and is refused, with its name in the message.
    form->cmdDelete_Click();

    EXPECT_FALSE(StoreDir().exists("RWQ_A.PGM"));
    EXPECT_TRUE(StoreDir().exists("RWQ_B.PGM"));
    EXPECT_TRUE(BoxShown(2164));
    EXPECT_TRUE(BoxWithText("[RWQ_B.PGM] " + Lang(2161)));
    // A deleted row is hidden, not removed, so RWQ_B stays at index 2 while its shown number drops
    // to 2. The used size goes from 600 to 500.
    EXPECT_TRUE(form->grdList->isRowHidden(1));
    EXPECT_EQ(form->grdList->item(2, 0)->text(), "2");  // numbered again
    EXPECT_EQ(form->lblUsed->text(), "500");
    EXPECT_EQ(form->grdList->item(2, 4)->checkState(), Qt::Unchecked);

    // A file the system no longer has: refused, the list stays.
    QFile::remove(StoreDir().filePath("LAN_A.PGM"));
    // The window still lists LAN_A.PGM from the earlier reading, so the request is sent and it is
    // the system that turns it down.
    form->grdList->item(0, 4)->setCheckState(Qt::Checked);
    form->cmdDelete_Click();
    EXPECT_TRUE(BoxShown(2166));
    EXPECT_FALSE(form->grdList->isRowHidden(0));
}

// ---- LAN assembly of arriving bytes -----------------------------------------------------

class ProgramFileAssemblyTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingTimerScale, "1");
        gFileListMode = 1;
    }
    void TearDown() override
    {
        gFileListMode = 0;
        AppFixture::TearDown();
    }

    // Builds one list record: byte 0 is 0xFA, byte 1 the message type, and byte 7 tells the last
    // record (0xEF) from one with more to follow (0xFF). The bytes not set here stay 0xFF.
    static QByteArray Record(bool last)
    {
        QByteArray r(FILE_LIST_RECORD_SIZE, char(0xFF));
        r[0] = char(0xFA);
        r[1] = char(FILE_MSG_LIST);
        r[6] = 20;
        r[7] = char(last ? 0xEF : 0xFF);
        return r;
    }

    // Never connected: the tests pass bytes straight to DataArrival, which lets them choose
    // exactly where the pieces are split.
    ProgramFileLink link;
};

TEST_F(ProgramFileAssemblyTest, ListInPiecesCompletesWithItsLastRecord)
{
    for (bool lastMarked : {true, false}) {
        // Drops the bytes of the previous pass; without it the second pass would not count 344
        // again.
        link.ResetReceive();
        link.ArmWait(FILE_LIST_WAIT_MS);
        const QByteArray list = Record(false) + Record(lastMarked);
        // Two records make 344 bytes, 172 each, arriving as 100, 100, 100 and 44. The last-record
        // mark at offset 179 is already there after the second piece, yet the wait must go on
        // until the record is complete.
        for (int at = 0; at < list.size(); at += 100) {
            EXPECT_FALSE(link.waitDone) << at;
            link.DataArrival(list.mid(at, 100));
        }
        // In the unmarked pass the same 344 bytes leave the wait open, so it is the mark and not
        // the length that ends a list.
        EXPECT_EQ(link.waitDone, lastMarked);
        EXPECT_EQ(link.RxCount(), 344);
    }
}

TEST_F(ProgramFileAssemblyTest, RepliesProgressAndStrayBytes)
{
    // A reply and a progress record in one piece: the reply decides; the next arrival
    // starts afresh.
    link.ArmWait(FILE_REPLY_WAIT_MS);
    link.DataArrival(QByteArray::fromHex("fa13ffff000000e1") + QByteArray::fromHex("fa14ffffffffffef00000010"));
    EXPECT_TRUE(link.waitDone);
    EXPECT_TRUE(link.waitOk);
    EXPECT_FALSE(link.progressUnread);
    link.ArmWait(FILE_REPLY_WAIT_MS);
    // A reply of type 0x15 also ends the wait but leaves waitOk false, where 0x13 set it.
    link.DataArrival(QByteArray::fromHex("fa15ffff000000e0"));
    EXPECT_TRUE(link.waitDone);
    EXPECT_FALSE(link.waitOk);
    // Only the 8 bytes of this reply count; had the earlier 20 been kept, the count would be 28.
    EXPECT_EQ(link.RxCount(), 8);

    // Without the list a reply whose id byte is 0 answers the upload request.
    gFileListMode = 0;
    link.ArmWait(FILE_REPLY_WAIT_MS);
    link.DataArrival(QByteArray::fromHex("fa00ffff00000001"));
    EXPECT_TRUE(link.waitDone);
    EXPECT_TRUE(link.waitOk);

    // Progress records in pieces: complete on whole records only.
    link.ArmWait(FILE_LIST_WAIT_MS);
    link.DataArrival(QByteArray::fromHex("fa14ffffffffff80000000"));
    EXPECT_FALSE(link.waitDone);
    link.DataArrival(QByteArray::fromHex("10"));
    EXPECT_TRUE(link.waitDone);
    EXPECT_TRUE(link.progressSeen);
    const QList<FileWriteProgress> records = link.TakeProgress();
    ASSERT_EQ(records.size(), 1);
    // The last four bytes, 00 00 00 10, are read with the high byte first; the other order would
    // give 0x10000000.
    EXPECT_EQ(records[0].written, 0x10u);

    // A stray message: dropped, and the wait still ends by its timer.
    link.ArmWait(FILE_REPLY_WAIT_MS);
    link.DataArrival(QByteArray::fromHex("01fe01f0000100ef"));
    EXPECT_FALSE(link.waitDone);
    // Nothing more arrives, so this returns only when the timer runs out. That must count as a
    // failure, and the stray bytes must not remain in the buffer.
    link.Wait();
    EXPECT_FALSE(link.waitOk);
    EXPECT_EQ(link.RxCount(), 0);
}

}  // namespace
}  // namespace tlm

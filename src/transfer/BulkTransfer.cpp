#include "transfer/BulkTransfer.h"

#include "core/CustomerFiles.h"
#include "core/MainFrame.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/frmLoad.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tlm {

namespace {

constexpr int kTextUploadDone = 2260;
constexpr int kTextSummaryTitle = 2261;
constexpr int kTextDownloadDone = 2262;
constexpr int kTextElapsed = 2310;
constexpr int kTextRefused = 2470;
constexpr int kTextNotSent = 2471;
constexpr int kTextDownloadCancelled = 2472;
constexpr int kTextDownloadFailed = 2473;
constexpr int kTextNoCopy = 2474;
constexpr int kTextNotReplaced = 2475;
constexpr int kTextMore = 2477;
constexpr int kTextNothingSent = 2478;
constexpr int kTextNotReceived = 2484;
constexpr int kTextKeepArrived = 2485;
constexpr int kTextDownloadIncomplete = 2486;
constexpr int kTextUploadStopped = 2487;
constexpr int kTextPartlyUploaded = 2488;

// Most table names a summary lists under one heading.
constexpr int kMaxListed = 12;

void EnableMainWindow()
{
    SetMainWindowEnabled(true);
}

void DisableMainWindow()
{
    SetMainWindowEnabled(false);
}

void Inform(int textId)
{
    ShowMessageBox(QMessageBox::Information, GetLangText(textId), kProgramTitle);
}

QString Listing(int headingId, const QStringList& names)
{
    QString text = GetLangText(headingId);
    for (int i = 0; i < names.size() && i < kMaxListed; ++i)
        text += QLatin1Char('\n') + names[i];
    if (names.size() > kMaxListed)
        text += QLatin1Char('\n') + GetLangText(kTextMore).arg(names.size() - kMaxListed);
    return text;
}

// The end of every run that stays on-line: the work database current again, on-line
// state, timers armed; the main window enabled.
void EndStep()
{
    if (gOnLine) {
        gCustomerDb.Close();
        gCustomerDb.Open(WorkDatabasePath());
        gTransferMode = 0;
        SetMainState(4);
        ResetTransferState();
        SetLockOutTimer(true);
    }
    EnableMainWindow();
}

// The link failed: it is taken down without the log-off message (state 3).
void FailureStep()
{
    frmLoad::Unload();
    gOnLine = false;
    LinkOff();
    EnableMainWindow();
}

// An exchange that ended the run: a failure, a lost connection, or the link taken down
// meanwhile.
bool RunBroken()
{
    return !gOnLine || gLinkState == LINK_STATE_FAILED || gLinkState == LINK_STATE_LOST;
}

QStringList LinesOf(const QVector<TransferEntry>& list)
{
    QStringList lines;
    for (const TransferEntry& entry : list)
        lines << entry.line;
    return lines;
}

void ShowSummary(qint64 elapsedMs, const QStringList& refused, const QStringList& notSent,
                 const QStringList& notReceived = {})
{
    ShowMessageBox(QMessageBox::Information,
                   BulkSummaryText(gTransferMode, elapsedMs, refused, notSent, notReceived),
                   GetLangText(kTextSummaryTitle));
}

// ---- Download ----------------------------------------------------------------------------

// The copy of the customer file the download writes into: hidden beside the file, named
// after it (".NAME.XXXXXX.download"), private while it is filled. It replaces the file only
// through Commit, with the file's permissions and group; on every other road it is removed.
class DownloadCopy {
public:
    // Copies gDbPath beside it and opens the copy as gCustomerDb.
    bool Start()
    {
        m_target = QFileInfo(gDbPath).absoluteFilePath();
        gCustomerDb.Close();
        const QDir folder = QFileInfo(m_target).absoluteDir();
        RemoveOwnLeftovers(folder.absolutePath());
        m_file = std::make_unique<QTemporaryFile>(
            folder.filePath(QStringLiteral(".") + QFileInfo(m_target).fileName() + QStringLiteral(".XXXXXX.download")));
        m_file->setAutoRemove(false);
        if (m_file->open()) {
            m_copy = m_file->fileName();
            LockWorkCopy(int(m_file->handle()));
        }
        if (m_copy.isEmpty() || !CopyInto() || !gCustomerDb.Open(m_copy)) {
            Discard();
            gCustomerDb.Open(m_target);
            return false;
        }
        // The copy is thrown away unless the whole run completes, so its tables are replaced
        // without a journal file, a sync or a file lock each; Commit makes it durable once,
        // at the end.
        gCustomerDb.Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        gCustomerDb.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // While the link waits for the system, what the copy holds so far starts on its way
        // to the disk (without waiting for it): Commit's sync then finds most of it there.
        m_writeAhead.setInterval(kWriteAheadMs);
        QObject::connect(&m_writeAhead, &QTimer::timeout, [this] { WriteAhead(); });
        m_writeAhead.start();
        return true;
    }
    // What the copy holds so far starts on its way to the disk, without waiting for it.
    void WriteAhead()
    {
        if (m_file)
            ::sync_file_range(int(m_file->handle()), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // The copy replaces the file, keeping the file's permissions and, where the process
    // may, its group; false (the copy removed, the file as it was) when it can't.
    bool Commit()
    {
        m_writeAhead.stop();
        gCustomerDb.Close();
        if (!KeepFileModeOf(m_target, m_copy) || ::fsync(int(m_file->handle())) != 0) {
            Discard();
            return false;
        }
        // The file the copy replaces stays open here until the folder is synced: the rename
        // then only swaps the names, and the replaced file's blocks are freed afterwards,
        // away from the run, when its last descriptor closes.
        const int replaced = ::open(QFile::encodeName(m_target).constData(), O_RDONLY | O_CLOEXEC);
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(m_copy.toStdWString()),
                                std::filesystem::path(m_target.toStdWString()), error);
        if (error) {
            if (replaced >= 0)
                ::close(replaced);
            Discard();
            return false;
        }
        m_copy.clear();
        m_file.reset();
        SyncToDisk(QFileInfo(m_target).absolutePath());  // the folder holds the new name
        if (replaced >= 0) {
            try {
                std::thread([replaced] { ::close(replaced); }).detach();
            } catch (const std::system_error&) {
                ::close(replaced);
            }
        }
        return true;
    }
    void Discard()
    {
        m_writeAhead.stop();
        if (gCustomerDb.IsOpen() && QFileInfo(gCustomerDb.Path()).absoluteFilePath() == m_copy)
            gCustomerDb.Close();
        if (!m_copy.isEmpty())
            QFile::remove(m_copy);
        m_copy.clear();
        m_file.reset();
    }
    ~DownloadCopy() { Discard(); }

private:
    // The bytes of the file into the copy: copied by the kernel where it can, else read and
    // written here.
    bool CopyInto()
    {
        const int out = int(m_file->handle());
        const int in = ::open(QFile::encodeName(m_target).constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return false;
        bool copied = false;
        struct stat source {};
        if (::fstat(in, &source) == 0) {
            off_t left = source.st_size;
            bool kernel = true;
            std::vector<char> buffer;
            while (left > 0) {
                ssize_t n = -1;
                if (kernel) {
                    n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(left), 0);
                    // Not between these files (another file system, an older kernel): the
                    // rest by hand, from where the kernel stopped.
                    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                        kernel = false;
                        continue;
                    }
                } else {
                    buffer.resize(1 << 20);
                    n = ::read(in, buffer.data(), std::min<std::size_t>(buffer.size(), std::size_t(left)));
                    if (n > 0 && ::write(out, buffer.data(), std::size_t(n)) != n)
                        n = -1;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                left -= n;
            }
            copied = left == 0;
        }
        ::close(in);
        return copied;
    }

    static constexpr int kWriteAheadMs = 20;

    QString m_target;
    QString m_copy;
    QTimer m_writeAhead;
    // The copy's own descriptor, which holds its lock until the copy is gone or in place.
    std::unique_ptr<QTemporaryFile> m_file;
};

// The names of the entries whose message is one of ids.
QStringList LinesOfMessages(const QVector<TransferEntry>& list, const QVector<std::uint8_t>& ids)
{
    QStringList lines;
    for (const TransferEntry& entry : list) {
        if (ids.contains(entry.msgId))
            lines << entry.line;
    }
    return lines;
}

// Some tables arrived but could not be stored: Yes replaces the file with the tables that
// did arrive, No (the default, also Escape) leaves the file as it was.
bool KeepWhatArrived(const QStringList& notReceived)
{
    const QString text = GetLangText(kTextDownloadIncomplete) + QStringLiteral("\n\n") +
                         Listing(kTextNotReceived, notReceived) + QStringLiteral("\n\n") +
                         GetLangText(kTextKeepArrived);
    return ShowMessageBox(QMessageBox::Question, text, kProgramTitle, QMessageBox::Yes | QMessageBox::No,
                          MainWindow(), QMessageBox::No)
        == QMessageBox::Yes;
}

BulkOutcome RunDownload()
{
    const QVector<TransferEntry> list = BuildDownloadList(gSelectItems);
    gTransferList = TransferIds(list);

    DownloadCopy copy;
    if (!copy.Start()) {
        Inform(kTextNoCopy);
        EndStep();
        return BulkOutcome::NotStarted;
    }

    frmLoad* window = frmLoad::Show();
    window->SetLines(LinesOf(list));
    QStringList refused;
    QElapsedTimer clock;
    clock.start();
    // Every reply goes into the copy (a reply without data leaves its table as it was);
    // declared after the copy, so that it ends first on every road.
    auto decoding = std::make_unique<DownloadDecoding>(gCustomerDb);
    for (int b = 0; b < list.size(); ++b) {
        if (frmLoad* w = frmLoad::Current())
            w->SetPosition(b);
        RequestMsg(list[b].msgId, 255, QString());
        if (gUserCancel) {
            decoding.reset();
            frmLoad::Unload();
            copy.Discard();
            Inform(kTextDownloadCancelled);
            EndStep();
            return BulkOutcome::Cancelled;
        }
        if (RunBroken()) {
            decoding.reset();
            copy.Discard();
            FailureStep();
            Inform(kTextDownloadFailed);
            return BulkOutcome::Failed;
        }
        if (gLinkState != LINK_STATE_OK)
            refused << list[b].line;
    }
    const bool stored = decoding->Commit();
    // The last pages the commit wrote travel while the window goes and the copy is closed.
    if (stored)
        copy.WriteAhead();
    QVector<std::uint8_t> failed;
    for (const DownloadDecoding::Failure& failure : decoding->Failures())
        failed << failure.msgId;
    decoding.reset();
    const QStringList notReceived = LinesOfMessages(list, failed);
    const qint64 elapsed = clock.elapsed();
    frmLoad::Unload();
    if (!stored) {
        copy.Discard();
        Inform(kTextNotReplaced);
        EndStep();
        return BulkOutcome::NotStarted;
    }
    if (!notReceived.isEmpty() && !KeepWhatArrived(notReceived)) {
        copy.Discard();
        Inform(kTextDownloadFailed);
        EndStep();
        return BulkOutcome::NotStarted;
    }
    if (!copy.Commit()) {
        Inform(kTextNotReplaced);
        EndStep();
        return BulkOutcome::NotStarted;
    }
    ShowSummary(elapsed, refused, {}, notReceived);
    EndStep();
    return BulkOutcome::Completed;
}

// ---- Upload ------------------------------------------------------------------------------

// The encoder's refusal of a table, told before anything is sent.
void ReportNotEncodable(const CodecOutcome& outcome, int msgId, int mmcNo)
{
    ShowMessageBox(QMessageBox::Warning,
                   CodecOutcomeText(outcome, msgId, mmcNo, true) + QStringLiteral("\n\n") +
                       GetLangText(kTextNothingSent),
                   kProgramTitle);
}

BulkOutcome RunUpload()
{
    frmLoad::Unload();
    DisableMainWindow();
    if (gVerifyAfterUpload) {
        frmLoad* window = frmLoad::Show();
        UploadAndVerify(window->Controls());
        return BulkOutcome::Verified;
    }

    const QVector<TransferEntry> list = BuildUploadList(gSelectItems);
    gTransferList = TransferIds(list);

    // Which tables travel: those with a record map and at least one row. A table that
    // can't be encoded stops the run here, before the system has seen anything.
    QVector<bool> sent(list.size(), false);
    QStringList notSent;
    for (int i = 0; i < list.size(); ++i) {
        QByteArray image;
        DictionaryRow row;
        const CodecOutcome outcome = EncodeMessageImage(gCustomerDb, list[i].msgId, &image, &row);
        using Error = CodecOutcome::Error;
        if (outcome.error == Error::NoDictionaryRow || outcome.error == Error::NoTable) {
            notSent << list[i].line;
            continue;
        }
        if (!outcome.Ok()) {
            ReportNotEncodable(outcome, list[i].msgId, row.mmcNo);
            EndStep();
            return BulkOutcome::NotStarted;
        }
        sent[i] = outcome.records > 0;
    }
    const QVector<std::uint8_t> codes = UploadPositionCodes(sent);
    const int travelling = int(std::count(sent.cbegin(), sent.cend(), true));
    int taken = 0;    // tables the system acknowledged whole
    int reached = 0;  // tables that travel, up to the current one

    frmLoad* window = frmLoad::Show();
    window->SetLines(LinesOf(list));
    QStringList refused;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < list.size(); ++i) {
        // The window counts the tables that travel, as the message of a run cut short does.
        if (sent[i])
            ++reached;
        if (frmLoad* w = frmLoad::Current()) {
            w->prgMmc->setValue(0);
            w->SetPosition(i, reached, travelling);
        }
        if (!sent[i])
            continue;
        UploadMmcTable(list[i].msgId, codes[i]);
        if (gUserCancel) {
            frmLoad::Unload();
            EndStep();
            return BulkOutcome::Cancelled;
        }
        if (RunBroken()) {
            QString title;
            const QString text = UploadCutShortText(taken, travelling, &title);
            FailureStep();
            ShowMessageBox(QMessageBox::Warning, text, title);
            return BulkOutcome::Failed;
        }
        if (gLinkState != LINK_STATE_OK)
            refused << list[i].line;
        else
            ++taken;
    }
    const qint64 elapsed = clock.elapsed();
    frmLoad::Unload();
    ShowSummary(elapsed, refused, notSent);
    EndStep();
    return BulkOutcome::Completed;
}

}  // namespace

QString BulkSummaryText(std::uint8_t transferMode, qint64 elapsedMs, const QStringList& refused,
                        const QStringList& notSent, const QStringList& notReceived)
{
    const qint64 seconds = elapsedMs / 1000;
    const int prompt = transferMode == 1 ? kTextUploadDone
                       : notReceived.isEmpty() ? kTextDownloadDone
                                               : kTextDownloadIncomplete;
    QString text = GetLangText(prompt) + QLatin1Char('\n') + GetLangText(kTextElapsed) +
                   QStringLiteral(" [ %1 : %2 ]").arg(seconds / 60).arg(seconds % 60);
    if (!notReceived.isEmpty())
        text += QStringLiteral("\n\n") + Listing(kTextNotReceived, notReceived);
    if (!refused.isEmpty())
        text += QStringLiteral("\n\n") + Listing(kTextRefused, refused);
    if (!notSent.isEmpty())
        text += QStringLiteral("\n\n") + Listing(kTextNotSent, notSent);
    return text;
}

QString UploadCutShortText(int sent, int total, QString* title)
{
    return UploadFailureText(title) + QStringLiteral("\n\n") + GetLangText(kTextUploadStopped).arg(sent).arg(total) +
           QLatin1Char('\n') + GetLangText(kTextPartlyUploaded);
}

bool LinkIsUp()
{
    LinkPort& port = LinkPort::Instance();
    return gLinkKind == 2 ? port.TcpState() == TCP_STATE_CONNECTED : port.IsSerialOpen();
}

BulkOutcome RunBulkTransfer(int button)
{
    SetLockOutTimer(false);
    DisableMainWindow();
    if (button != 0 || (gTransferMode != 1 && gTransferMode != 2)) {
        EndStep();
        return BulkOutcome::Cancelled;
    }
    return gTransferMode == 1 ? RunUpload() : RunDownload();
}

}  // namespace tlm

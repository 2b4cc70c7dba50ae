#include "transfer/BulkTransfer.h"

#include "app/CustomerFiles.h"
#include "app/MainState.h"
#include "app/Services.h"
#include "app/mdiOmbri.h"
#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/frmLoad.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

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

// Most table names a summary lists under one heading.
constexpr int kMaxListed = 12;

void EnableMainWindow()
{
    if (mdiOmbri* main = mdiOmbri::Instance())
        main->setEnabled(true);
}

void DisableMainWindow()
{
    if (mdiOmbri* main = mdiOmbri::Instance())
        main->setEnabled(false);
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

void ShowSummary(qint64 elapsedMs, const QStringList& refused, const QStringList& notSent)
{
    ShowMessageBox(QMessageBox::Information, BulkSummaryText(gTransferMode, elapsedMs, refused, notSent),
                   GetLangText(kTextSummaryTitle));
}

// ---- Download ----------------------------------------------------------------------------

// Flushes a file's (or a folder's) contents to the disk; false when it can't be done.
bool SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The copy of the customer file the download writes into.
class DownloadCopy {
public:
    // Copies gDbPath beside it and opens the copy as gCustomerDb.
    bool Start()
    {
        m_target = QFileInfo(gDbPath).absoluteFilePath();
        gCustomerDb.Close();
        {
            QTemporaryFile reserve(QFileInfo(m_target).absoluteDir().filePath(
                QStringLiteral(".") + QFileInfo(m_target).fileName() + QStringLiteral(".XXXXXX.download")));
            reserve.setAutoRemove(false);
            if (reserve.open())
                m_copy = reserve.fileName();
        }
        if (m_copy.isEmpty() || !CopyTemplateFile(m_target, m_copy) || !gCustomerDb.Open(m_copy)) {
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
        return true;
    }
    // The copy replaces the file; false (the copy removed, the file as it was) when it can't.
    bool Commit()
    {
        gCustomerDb.Close();
        if (!SyncToDisk(m_copy)) {
            Discard();
            return false;
        }
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(m_copy.toStdWString()),
                                std::filesystem::path(m_target.toStdWString()), error);
        if (error) {
            Discard();
            return false;
        }
        m_copy.clear();
        SyncToDisk(QFileInfo(m_target).absolutePath());  // the folder holds the new name
        return true;
    }
    void Discard()
    {
        if (gCustomerDb.IsOpen() && QFileInfo(gCustomerDb.Path()).absoluteFilePath() == m_copy)
            gCustomerDb.Close();
        if (!m_copy.isEmpty())
            QFile::remove(m_copy);
        m_copy.clear();
    }
    ~DownloadCopy() { Discard(); }

private:
    QString m_target;
    QString m_copy;
};

// A reply without data: the system's table is empty, and so becomes the file's, rather
// than keeping rows the system no longer has. False when the table could not be emptied.
bool TakeEmptyTable(std::uint8_t msgId)
{
    DictionaryRow row;
    const CodecOutcome outcome = DecodeMessageImage(gCustomerDb, msgId, QByteArray(), &row);
    using Error = CodecOutcome::Error;
    return outcome.Ok() || outcome.error == Error::NoDictionaryRow || outcome.error == Error::NoTable;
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
    for (int b = 0; b < list.size(); ++b) {
        if (frmLoad* w = frmLoad::Current())
            w->SetPosition(b);
        gRxBuffer.clear();
        RequestMsg(list[b].msgId, 255, QString());
        if (gUserCancel) {
            frmLoad::Unload();
            copy.Discard();
            Inform(kTextDownloadCancelled);
            EndStep();
            return BulkOutcome::Cancelled;
        }
        if (RunBroken()) {
            copy.Discard();
            FailureStep();
            Inform(kTextDownloadFailed);
            return BulkOutcome::Failed;
        }
        if (gLinkState != LINK_STATE_OK || (gRxBuffer.isEmpty() && !TakeEmptyTable(list[b].msgId)))
            refused << list[b].line;
    }
    const qint64 elapsed = clock.elapsed();
    frmLoad::Unload();
    if (!copy.Commit()) {
        Inform(kTextNotReplaced);
        EndStep();
        return BulkOutcome::NotStarted;
    }
    ShowSummary(elapsed, refused, {});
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

    frmLoad* window = frmLoad::Show();
    window->SetLines(LinesOf(list));
    QStringList refused;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < list.size(); ++i) {
        if (frmLoad* w = frmLoad::Current()) {
            w->prgMmc->setValue(0);
            w->SetPosition(i);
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
            FailureStep();
            return BulkOutcome::Failed;
        }
        if (gLinkState != LINK_STATE_OK)
            refused << list[i].line;
    }
    const qint64 elapsed = clock.elapsed();
    frmLoad::Unload();
    ShowSummary(elapsed, refused, notSent);
    EndStep();
    return BulkOutcome::Completed;
}

}  // namespace

QString BulkSummaryText(std::uint8_t transferMode, qint64 elapsedMs, const QStringList& refused,
                        const QStringList& notSent)
{
    const qint64 seconds = elapsedMs / 1000;
    QString text = GetLangText(transferMode == 1 ? kTextUploadDone : kTextDownloadDone) + QLatin1Char('\n') +
                   GetLangText(kTextElapsed) + QStringLiteral(" [ %1 : %2 ]").arg(seconds / 60).arg(seconds % 60);
    if (!refused.isEmpty())
        text += QStringLiteral("\n\n") + Listing(kTextRefused, refused);
    if (!notSent.isEmpty())
        text += QStringLiteral("\n\n") + Listing(kTextNotSent, notSent);
    return text;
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

#include "core/CustomerFiles.h"

#include "core/AppPaths.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tlm {

namespace {

constexpr int kTextAllFiles = 2141;
constexpr int kTextDatabaseFiles = 2143;
constexpr int kTextTemplateFailed = 2410;
constexpr int kTextFileTitle = 2411;

// ---- Leftovers ---------------------------------------------------------------------------

// The hidden work files of the program (see RemoveOwnLeftovers); group 1 holds SQLite's
// suffix of a journal, if any.
const QRegularExpression& LeftoverName()
{
    static const QRegularExpression name(QStringLiteral(
        "^\\..+\\.[A-Za-z0-9]{6}\\.(?:tmp|download)(?:\\.[A-Za-z0-9]{6})?(-journal|-wal|-shm)?$"));
    return name;
}

// An empty file or an SQLite database: what a work copy holds at any moment.
bool HoldsOwnCopy(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() == 0)
        return true;
    static const QByteArray kSqliteHeader("SQLite format 3", 16);  // with its 0 byte
    return file.read(kSqliteHeader.size()) == kSqliteHeader;
}

// True when this process has the file open. Its own connections must not be disturbed:
// closing any descriptor of a file drops every POSIX lock the process holds on it, those of
// SQLite included, so such a file is not even opened to be looked at.
bool OpenInThisProcess(const QString& path)
{
#ifdef Q_OS_LINUX
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(fd)) == canonical)
            return true;
    }
#else
    Q_UNUSED(path);
#endif
    return false;
}

// True when another process holds a lock on part of the file (SQLite locks its database
// while it reads or writes it, and a download keeps its copy locked throughout).
bool LockedElsewhere(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file, and beyond its end where SQLite's lock bytes lie
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
#else
    // Elsewhere a file in use can't be removed: the removal fails and the file stays.
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace

QString TemplatePath(bool current)
{
    return QDir(InstalledDataDir())
        .filePath(current ? QStringLiteral("TLMK70P.mdb") : QStringLiteral("TLMK70P_org.mdb"));
}

QString WorkDatabasePath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("workdb.mdb"));
}

QStringList DatabaseFileFilters()
{
    // Extensions are matched without regard to case, so "*.tlm" finds "A.TLM" on Linux too.
    return {
        GetLangText(kTextAllFiles) + QStringLiteral(" (*)"),
        GetLangText(kTextDatabaseFiles) + QStringLiteral(" (*.WRX *.wrx *.TLM *.tlm)"),
    };
}

QString WithDefaultExtension(const QString& fileName)
{
    // Only the file's own name counts: the folders above it (~/.local/share/...) may hold
    // dots of their own.
    qsizetype start = fileName.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    start = std::max(start, fileName.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    QString name = fileName.mid(start);
    // Trailing dots give no extension; they are dropped ("site1." becomes "site1.tlm").
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty())
        return fileName;
    // A dot after the first character begins an extension; a leading dot only marks a
    // hidden file.
    const QString kept = fileName.left(start) + name;
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return kept;
    return kept + QStringLiteral(".tlm");
}

bool CopyTemplateFile(const QString& source, const QString& target)
{
    constexpr qint64 kChunk = 1'048'576;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The copy goes to a temporary file beside the target, which replaces the target only
    // when the whole copy succeeded: a failed copy leaves an existing file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (;;) {
        chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                out.cancelWriting();
                return false;
            }
            break;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool CopyTemplateDatabase(const QString& path, bool current)
{
    const auto fail = [] {
        LangMessageBox(QMessageBox::Critical, kTextTemplateFailed, kTextFileTitle);
        return false;
    };
    const QString source = TemplatePath(current);
    if (!QFileInfo(source).isFile())
        return fail();
    if (gCustomerDb.IsOpen() &&
        QFileInfo(gCustomerDb.Path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        gCustomerDb.Close();
    if (!CopyTemplateFile(source, path))
        return fail();
    Database opened;
    if (!opened.Open(path))
        return fail();
    gCustomerDb = std::move(opened);
    return true;
}

// ---- Interrupted runs and replaced files ------------------------------------------------

bool RecoverInterruptedSave(const QString& path)
{
    const QString journal = path + QLatin1String("-journal");
    const auto left = [&path](const char* suffix) {
        const QFileInfo file(path + QLatin1String(suffix));
        return file.exists() && file.size() > 0;
    };
    if (!QFileInfo::exists(journal) && !left("-wal"))
        return true;
    // Reading the schema through a connection that may write plays a hot journal back.
    Database db;
    if (db.Open(path, false)) {
        // A journal still there is not hot: SQLite never plays it back (a save killed
        // before it wrote a page leaves one with a zeroed header), or another connection
        // is writing. Once this one holds the file's exclusive lock, nobody is: the
        // journal is debris and goes.
        if (QFileInfo::exists(journal) && db.Execute(QStringLiteral("BEGIN EXCLUSIVE"))) {
            QFile::remove(journal);
            db.Execute(QStringLiteral("ROLLBACK"));
        }
        return true;
    }
    // Not a database at all, or a file this process may not write: only the second is
    // told apart; the first is refused by the checks that follow.
    const QFileInfo file(path);
    return !(file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()));
}

int RemoveOwnLeftovers(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList journals;
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = LeftoverName().match(name);
        if (!match.hasMatch())
            continue;
        if (!match.captured(1).isEmpty()) {
            journals << name;  // goes with its database, below
            continue;
        }
        const QString path = dir.filePath(name);
        if (OpenInThisProcess(path) || !HoldsOwnCopy(path))
            continue;
        const QFileInfo info(path);
        const bool old = info.lastModified().toUTC().secsTo(now) > kLeftoverAgeSeconds;
        if (!old && LockedElsewhere(path))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    // A journal of a work copy that is gone is of no use to anyone.
    for (const QString& name : std::as_const(journals)) {
        const QString base = name.left(name.size() - LeftoverName().match(name).capturedLength(1));
        const QString path = dir.filePath(name);
        if (dir.exists(base) || OpenInThisProcess(path))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

void LockWorkCopy(int fd)
{
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x7FFFFFFF;
    lock.l_len = 1;
    ::fcntl(fd, F_OFD_SETLK, &lock);
#else
    Q_UNUSED(fd);
#endif
}

bool SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool KeepFileModeOf(const QString& oldPath, const QString& newPath)
{
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(oldPath);
    const QByteArray to = QFile::encodeName(newPath);
    struct stat old {};
    if (::stat(from.constData(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        // A new file: the permissions any newly made file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::chmod(to.constData(), 0666 & ~mask) == 0;
    }
    // The group first: giving it may clear bits that chmod then sets again. Only a member
    // of the group (or the superuser) may give it; otherwise the file keeps the process's.
    struct stat now {};
    if (::stat(to.constData(), &now) == 0 && now.st_gid != old.st_gid &&
        ::chown(to.constData(), static_cast<uid_t>(-1), old.st_gid) != 0) {
        // passed over
    }
    return ::chmod(to.constData(), old.st_mode & 0777) == 0;
#else
    if (!QFileInfo::exists(oldPath))
        return true;
    return QFile::setPermissions(newPath, QFile::permissions(oldPath));
#endif
}

}  // namespace tlm

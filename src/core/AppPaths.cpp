#include "core/AppPaths.h"

#include "core/mduDefine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tlm {

namespace {

QString& InstallDirOverride()
{
    static QString path;
    return path;
}

QString& UserDataDirOverride()
{
    static QString path;
    return path;
}

// True when a file can be created in the folder. The permission bits alone don't tell
// (read-only mounts, ACLs), so a short-lived probe file is created and removed.
bool CanWriteIn(const QString& dir)
{
    QFileInfo info(dir);
    if (!info.isDir() || !info.isWritable())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

QString EnsureDir(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

}  // namespace

QString InstallDir()
{
    if (!InstallDirOverride().isEmpty())
        return InstallDirOverride();
    return QCoreApplication::applicationDirPath();
}

void SetInstallDirOverride(const QString& path)
{
    InstallDirOverride() = path;
}

QString InstalledDataDir()
{
    return QDir(InstallDir()).filePath(QStringLiteral("DB_K70P"));
}

void SetUserDataDirOverride(const QString& path)
{
    UserDataDirOverride() = path;
}

QString UserDataDir()
{
    if (!UserDataDirOverride().isEmpty())
        return EnsureDir(UserDataDirOverride());
    return EnsureDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

// The one place that decides where written files live: the installation's DB_K70P folder
// when the program may write there (a copy run from its build or a portable install, where
// the site book sits beside the reference databases), else the user's data folder, so that
// an installation in a system folder never needs write access.
QString WritableDataDir()
{
    const QString installed = InstalledDataDir();
    if (CanWriteIn(installed))
        return installed;
    return UserDataDir();
}

QString DefaultUserFilesDir()
{
    return EnsureDir(QDir(UserDataDir()).filePath(QStringLiteral("DB_USER")));
}

QString SheetInfoPath()
{
    return QDir(InstalledDataDir()).filePath(QStringLiteral("SheetInfo.mdb"));
}

QString LangTablePath()
{
    return QDir(InstalledDataDir()).filePath(QStringLiteral("LangTable.mdb"));
}

QString LinkInfoPath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("LinkInfo.mdb"));
}

QString WaitAnimationPath()
{
    return QDir(InstallDir()).filePath(QStringLiteral("filemove.avi"));
}

QString HelpFilePath()
{
    const QString name = gUseLang == 1 ? QStringLiteral("Help_kor.hlp") : QStringLiteral("Help_eng.hlp");
    return QDir(InstallDir()).filePath(QStringLiteral("help/") + name);
}

}  // namespace tlm

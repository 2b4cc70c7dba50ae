#include "core/AppPaths.h"

#include "core/mduDefine.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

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

// The one place that decides where written files live: the user's data folder, whether or
// not the installation could be written to, so that every file the program writes (the
// site book, the work database, the logs, dumps and reports) is found in one folder.
QString WritableDataDir()
{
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

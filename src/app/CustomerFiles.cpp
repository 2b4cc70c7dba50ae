#include "app/CustomerFiles.h"

#include "app/AppPaths.h"

#include <QDir>

namespace tlm {

QString TemplatePath(bool current)
{
    return QDir(InstalledDataDir())
        .filePath(current ? QStringLiteral("TLMK70P.mdb") : QStringLiteral("TLMK70P_org.mdb"));
}

QString WorkDatabasePath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("workdb.mdb"));
}

void SelectDatabaseFile(std::int16_t menuIndex)
{
    (void)menuIndex;
}

bool CopyTemplateDatabase(const QString& path, bool current)
{
    (void)path;
    (void)current;
    return false;
}

}  // namespace tlm

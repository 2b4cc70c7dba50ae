// The installed reference databases are opened immutable: read without file locks, and
// left byte for byte as they were installed.

#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/mduLogic.h"
#include "support/AppFixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace tlm::test {
namespace {

class ReferenceDatabasesImmutable : public AppFixture {};

QByteArray Digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST_F(ReferenceDatabasesImmutable, OpenedImmutableAndLeftAsInstalled)
{
    const QString paths[] = {SheetInfoPath(), LangTablePath()};
    QByteArray before[2];
    for (int i = 0; i < 2; ++i)
        before[i] = Digest(paths[i]);

    EXPECT_TRUE(gSheetInfoDb.IsImmutable());
    EXPECT_TRUE(gLangDb.IsImmutable());
    EXPECT_FALSE(GetLangText(1).isEmpty());
    EXPECT_GT(gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM port_info WHERE syskind = ?"), {7})
                  .RecordCount(),
              0);
    EXPECT_FALSE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM port_info")));
    EXPECT_FALSE(gLangDb.Execute(QStringLiteral("DELETE FROM lang_table")));

    CloseRunTimeDatabases();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Digest(paths[i]), before[i]) << qPrintable(paths[i]);
        EXPECT_FALSE(QFile::exists(paths[i] + QStringLiteral("-journal")));
    }
    // Opened again, as the fixture leaves them for its tear-down.
    QString error;
    ASSERT_TRUE(OpenRunTimeDatabases(&error)) << qPrintable(error);
    EXPECT_TRUE(gSheetInfoDb.IsImmutable());
}

}  // namespace
}  // namespace tlm::test

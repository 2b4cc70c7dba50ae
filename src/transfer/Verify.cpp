#include "transfer/Verify.h"

#include "app/AppPaths.h"

#include <QDir>

namespace tlm {

namespace {
QVector<std::uint8_t> sTransferList;
}

void UploadAndVerify(const VerifyControls& controls) {}

void OpenVerifyResult(const VerifyControls& controls, int row) {}

const QVector<std::uint8_t>& VerifyTransferList()
{
    return sTransferList;
}

QString MakeSQL(std::int16_t mmc)
{
    return {};
}

QString MakeSQL(std::int16_t mmc, Database& db)
{
    return {};
}

std::int16_t GetMmcNoByMsgId(std::uint8_t msgId)
{
    return 0;
}

bool HasUploadData(Database& db, std::uint8_t msgId)
{
    return false;
}

bool CompareTableData(Database& fileDb, const QString& fileQuery, Database& workDb,
                      const QString& workQuery, const std::function<void(int percent)>& progress)
{
    return false;
}

QString VerifyLogPath()
{
    if (!gVerifyLogPath.isEmpty())
        return gVerifyLogPath;
    return QDir(UserDataDir()).filePath(QStringLiteral("Verify.txt"));
}

QString ElapsedText(qint64 milliseconds)
{
    const qint64 s = milliseconds / 1000;
    return QString::number(s / 60) + QStringLiteral(" : ") + QString::number(s % 60);
}

}  // namespace tlm

#include "core/SecretColumns.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"

#include <QFileInfo>

#include <optional>

namespace tlm {

namespace {

struct SecretMessages {
    QString sheetInfoPath;
    QString templateFolder;
    bool read = false;
    std::optional<QSet<std::uint8_t>> ids;   // nothing: the maps or templates couldn't be read
};

SecretMessages& Cache()
{
    static SecretMessages cache;
    return cache;
}

// The tables of both templates that have a secret column; nothing when neither template
// can be read.
std::optional<QSet<QString>> SecretTables()
{
    QSet<QString> tables;
    bool read = false;
    for (const bool current : {true, false}) {
        const QString path = TemplatePath(current);
        if (!QFileInfo(path).isFile())
            continue;
        Database db;
        if (!db.OpenImmutable(path))
            continue;
        read = true;
        for (const QString& table : db.TableNames()) {
            for (const QString& column : db.ColumnNames(table)) {
                if (IsSecretColumn(column)) {
                    tables.insert(table);
                    break;
                }
            }
        }
    }
    if (!read)
        return std::nullopt;
    return tables;
}

std::optional<QSet<std::uint8_t>> ReadSecretMessageIds()
{
    if (!gSheetInfoDb.IsOpen())
        return std::nullopt;
    const std::optional<QSet<QString>> tables = SecretTables();
    if (!tables)
        return std::nullopt;
    QSet<std::uint8_t> ids;
    const bool read = gSheetInfoDb.ReadRows(
        QStringLiteral("SELECT DISTINCT msg_id, mmc_no FROM db_info"), {}, [&](const QueryRow& row) {
            if (!row.IsInteger(0) || !row.IsInteger(1))
                return;
            const qint64 id = row.Integer(0);
            if (id < 0 || id > 255)
                return;
            if (tables->contains(QString::number(row.Integer(1))))
                ids.insert(static_cast<std::uint8_t>(id));
        });
    if (!read)
        return std::nullopt;
    return ids;
}

const std::optional<QSet<std::uint8_t>>& CurrentSecretMessageIds()
{
    SecretMessages& cache = Cache();
    const QString sheetInfo = gSheetInfoDb.IsOpen() ? gSheetInfoDb.Path() : QString();
    const QString templates = QFileInfo(TemplatePath(true)).absolutePath();
    if (!cache.read || cache.sheetInfoPath != sheetInfo || cache.templateFolder != templates) {
        cache.read = true;
        cache.sheetInfoPath = sheetInfo;
        cache.templateFolder = templates;
        cache.ids = ReadSecretMessageIds();
    }
    return cache.ids;
}

}  // namespace

bool IsSecretColumn(const QString& columnName)
{
    const QString name = columnName.trimmed().toLower();
    return name.contains(QLatin1String("passcode")) || name.contains(QLatin1String("password"))
           || name.contains(QLatin1String("auth_code"));
}

QString SecretMark(const QString& stored)
{
    return stored.trimmed().isEmpty() ? QString() : kSecretMark;
}

QSet<std::uint8_t> SecretMessageIds()
{
    return CurrentSecretMessageIds().value_or(QSet<std::uint8_t>());
}

bool IsSecretMessage(std::uint8_t msgId)
{
    const std::optional<QSet<std::uint8_t>>& ids = CurrentSecretMessageIds();
    return !ids || ids->contains(msgId);
}

}  // namespace tlm

/*
 * Decides which table columns hold secrets and which message ids carry them. For a single table,
 * TableSecrets merges the fixed list in SecretFields with a test on column names, and can narrow
 * the answer by a key value in the record. For messages, the tables with secrets are collected
 * from that list and the template databases, then matched against db_info in gSheetInfoDb. That
 * result is cached until one of the source paths changes, so gSheetInfoDb should be open before
 * message ids are asked for.
 */
#include "core/SecretColumns.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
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

// The tables that hold a secret: those of the list, and those of both templates that
// have a secret column; nothing when neither template can be read.
std::optional<QSet<QString>> SecretTables()
{
    QSet<QString> tables;
    for (const SecretField& field : SecretFields())
        tables.insert(QLatin1String(field.table));
    // One readable template is enough. With neither, the listed tables alone would be an
    // incomplete answer, so the result is nothing.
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
            // The cast below would wrap a larger id: 256 would become 0 and mark the wrong
            // message.
            if (id < 0 || id > 255)
                return;
            // Tables are matched by name, so mmc_no 707 is looked up as "707".
            if (tables->contains(QString::number(row.Integer(1))))
                ids.insert(static_cast<std::uint8_t>(id));
        });
    if (!read)
        return std::nullopt;
    return ids;
}

// Returns a reference into the cache, whose content a later call may replace. A failed read is
// cached too, and is tried again only after a path changes.
const std::optional<QSet<std::uint8_t>>& CurrentSecretMessageIds()
{
    SecretMessages& cache = Cache();
    // A closed database counts as an empty path, so opening or closing one also makes the ids be
    // read again.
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

// Column positions count from 0, and both ends of a range belong to it: 82 to 99 covers 18
// columns.
const QVector<SecretField>& SecretFields()
{
    // The SIP password of the VoIP settings: a text column of 8361 (files up to data
    // version 3.03), one character a byte column in the settings record (item 0) of 8362;
    // the records of items 1-4 hold number lists in the same columns.
    static const QVector<SecretField> fields{
        {"db_info", "the file's passcode", 6, 6, "passcode", "passcode"},
        {"20000", "the linked system's passcode", 4, 4, "passcode", "passcode"},
        {"101", "the station passcodes", 1, 1, "passcode", "passcode"},
        {"201", "the tenant passcodes", 1, 1, "tenant_passcode", "tenant_passcode"},
        {"707", "the authorisation codes", 2, 2, "auth_code", "auth_code"},
        {"801", "the system password", 0, 0, "system_password", "system_password"},
        {"8361", "the SIP password", 14, 14, "string_14", "string_14"},
        {"8362", "the SIP password", 82, 99, "byte_82", "byte_99", 0, 0},
    };
    return fields;
}

// Listed ranges go in first. A column found by name is added only when no range covers it, because
// its key column of -1 would lift the key condition of that range.
TableSecrets::TableSecrets(const QString& table, const QStringList& columnNames)
{
    for (const SecretField& field : SecretFields()) {
        if (table == QLatin1String(field.table))
            m_spans.append({field.firstColumn, field.lastColumn, field.keyColumn, field.keyValue});
    }
    for (int c = 0; c < columnNames.size(); ++c) {
        if (IsSecretColumn(columnNames.at(c)) && !MayHold(c))
            m_spans.append({c, c, -1, 0});
    }
}

// Ignores the key condition, so true means that some record may have a secret here; Holds decides
// for one record.
bool TableSecrets::MayHold(int column) const
{
    for (const Span& span : m_spans) {
        if (column >= span.first && column <= span.last)
            return true;
    }
    return false;
}

bool TableSecrets::Holds(int column, const std::function<QVariant(int)>& valueAt) const
{
    for (const Span& span : m_spans) {
        if (column < span.first || column > span.last)
            continue;
        if (span.keyColumn < 0)
            return true;
        // A key that gives no number counts as a match, so doubt hides the value. In 8362, column
        // 90 is secret when column 0 is 0, but not when it is 3.
        const std::optional<qint64> key = NumberFromValue(valueAt(span.keyColumn));
        if (!key || *key == span.keyValue)
            return true;
    }
    return false;
}

bool TableSecrets::Holds(int column, const QVector<QVariant>& record) const
{
    return Holds(column, [&record](int c) { return c >= 0 && c < record.size() ? record.at(c) : QVariant(); });
}

// Matches parts of names in either case, so "Tenant_Passcode" qualifies. Names such as string_14
// don't, which is why SecretFields lists them.
bool IsSecretColumn(const QString& columnName)
{
    const QString name = columnName.trimmed().toLower();
    return name.contains(QLatin1String("passcode")) || name.contains(QLatin1String("password"))
           || name.contains(QLatin1String("auth_code"));
}

// A blank value stays empty, so the mark also shows that something is stored.
QString SecretMark(const QString& stored)
{
    return stored.trimmed().isEmpty() ? QString() : kSecretMark;
}

// Gives an empty set when the ids couldn't be read, which looks the same as having none;
// IsSecretMessage tells the two apart.
QSet<std::uint8_t> SecretMessageIds()
{
    return CurrentSecretMessageIds().value_or(QSet<std::uint8_t>());
}

// With the ids unknown, each message counts as secret.
bool IsSecretMessage(std::uint8_t msgId)
{
    const std::optional<QSet<std::uint8_t>>& ids = CurrentSecretMessageIds();
    return !ids || ids->contains(msgId);
}

}  // namespace tlm

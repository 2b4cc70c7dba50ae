#include "transfer/RecordDictionary.h"

#include "app/mduLogic.h"
#include "platform/Database.h"

#include <algorithm>

namespace tlm {

namespace {
constexpr int kFirstSizeColumn = 4;
constexpr int kMaxFields = 255;
}  // namespace

int DictionaryRow::SizesTotal() const
{
    int total = 0;
    for (int size : fieldSizes)
        total += size;
    return total;
}

bool LookupRecordDictionary(Database& sheetInfo, int msgId, DictionaryRow* row)
{
    if (!sheetInfo.IsOpen())
        return false;
    // The column names of db_info, read once per database file, connection and schema
    // (schema_version changes with every change of a table's columns).
    struct NamesCache {
        const void* handle = nullptr;
        QString path;
        qint64 schemaVersion = -1;
        QStringList names;
    };
    static NamesCache cache;
    const qint64 schemaVersion = sheetInfo.Scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    if (cache.handle != sheetInfo.Handle() || cache.schemaVersion != schemaVersion
        || cache.path != sheetInfo.Path()) {
        cache.names = sheetInfo.ColumnNames(QStringLiteral("db_info"));
        cache.handle = sheetInfo.Handle();
        cache.path = sheetInfo.Path();
        cache.schemaVersion = schemaVersion;
    }
    const QStringList& names = cache.names;
    const int countryIndex = int(names.indexOf(QStringLiteral("country"), 0));
    const int systemIndex = int(names.indexOf(QStringLiteral("System"), 0));
    const int versionIndex = int(names.indexOf(QStringLiteral("Version"), 0));
    if (names.size() < kFirstSizeColumn || countryIndex < 0 || systemIndex < 0 || versionIndex < 0)
        return false;

    bool found = false;
    sheetInfo.ReadRows(
        QStringLiteral("SELECT * FROM db_info WHERE msg_id = ? ORDER BY rowid"), {msgId},
        [&](const QueryRow& r) {
            if (found || r.IsNull(countryIndex) || r.IsNull(systemIndex) || r.IsNull(versionIndex))
                return;
            if (!IsRowApplicable(TrimBlanks(r.Text(countryIndex)), TrimBlanks(r.Text(systemIndex)),
                                 TrimBlanks(r.Text(versionIndex))))
                return;
            const auto number = [&r](int index) {
                const std::optional<qint64> value = NumberFromValue(r.Value(index));
                return value ? int(std::clamp<qint64>(*value, -1, 1 << 20)) : 0;
            };
            DictionaryRow result;
            result.msgId = msgId;
            result.mmcNo = number(1);
            result.fieldsCount = number(2);
            result.recordLength = number(3);
            const int fields = std::clamp(result.fieldsCount, 0, kMaxFields);
            for (int i = 0; i < fields; ++i) {
                const int column = kFirstSizeColumn + i;
                // Null (or a size column the table lacks) counts as one byte.
                const bool present = column < r.FieldCount() && column < countryIndex
                                     && column < systemIndex && column < versionIndex;
                result.fieldSizes.append(present && !r.IsNull(column) ? number(column) : 1);
            }
            *row = result;
            found = true;
        });
    return found;
}

QString DictionaryRowProblem(const DictionaryRow& row)
{
    if (row.fieldsCount < 1 || row.fieldsCount > kMaxFields)
        return QStringLiteral("field count %1 is not 1-255").arg(row.fieldsCount);
    if (row.recordLength < 1 || row.recordLength > 32767)
        return QStringLiteral("record length %1 is not 1-32767").arg(row.recordLength);
    for (int i = 0; i < row.fieldSizes.size(); ++i) {
        if (row.fieldSizes.at(i) < 0 || row.fieldSizes.at(i) > 255)
            return QStringLiteral("field %1 has the size %2").arg(i).arg(row.fieldSizes.at(i));
    }
    if (row.SizesTotal() != row.recordLength)
        return QStringLiteral("field sizes add up to %1, not the record length %2")
            .arg(row.SizesTotal())
            .arg(row.recordLength);
    return {};
}

}  // namespace tlm

/*
 * Finds the record description that applies to the open data for a message id, and checks whether
 * a description is consistent. A lookup goes through one cache of parsed db_info rows, shared by
 * all calls and grouped by message id, and takes the first row whose masks apply. The masks are
 * tested at each lookup, so a change of country, system or version needs no new read. A lookup
 * doesn't check the row it hands out; that is left to DictionaryRowProblem.
 */
#include "transfer/RecordDictionary.h"

#include "core/mduLogic.h"
#include "platform/Database.h"

#include <QHash>

#include <algorithm>
#include <optional>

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

namespace {

// One row of db_info as the lookup needs it.
struct StoredRow {
    // A row with a Null mask stays in the cache but is passed over by the lookup; blank masks
    // still go to IsRowApplicable.
    bool masksGiven = false;  // country, System and Version all given
    QString country, system, version;
    DictionaryRow row;
};

// The rows of db_info by message id, in stored order, read once per database file and
// connection and read again whenever anything in the file changed (the mark of an
// installed reference file, opened immutable, costs no statement).
class StoredRows {
public:
    // The result points into m_byId and holds only until the next read replaces the rows.
    const QVector<StoredRow>* Rows(Database& sheetInfo, int msgId)
    {
        // Taken before the read, so a change made while reading shows up as a different mark at
        // the next call.
        const DataMark mark = sheetInfo.CurrentDataMark();
        if (!m_read || mark != m_mark || m_path != sheetInfo.Path()) {
            m_read = Read(sheetInfo);
            m_mark = mark;
            m_path = sheetInfo.Path();
        }
        const auto found = m_byId.constFind(msgId);
        return found == m_byId.constEnd() ? nullptr : &found.value();
    }

private:
    bool Read(Database& sheetInfo)
    {
        m_byId.clear();
        const QStringList names = sheetInfo.ColumnNames(QStringLiteral("db_info"));
        const int countryIndex = int(names.indexOf(QStringLiteral("country"), 0));
        const int systemIndex = int(names.indexOf(QStringLiteral("System"), 0));
        const int versionIndex = int(names.indexOf(QStringLiteral("Version"), 0));
        // Columns 0 to 3 must exist, because the row reader takes them by position.
        if (names.size() < kFirstSizeColumn || countryIndex < 0 || systemIndex < 0 || versionIndex < 0)
            return false;
        return sheetInfo.ReadRows(QStringLiteral("SELECT * FROM db_info ORDER BY rowid"), {}, [&](const QueryRow& r) {
            const auto number = [&r](int index) {
                const std::optional<qint64> value = NumberFromValue(r.Value(index));
                // The clamp keeps the conversion to int from overflowing and leaves a negative
                // number visible as -1; a value that is no number gives 0.
                return value ? int(std::clamp<qint64>(*value, -1, 1 << 20)) : 0;
            };
            const std::optional<qint64> msgId = NumberFromValue(r.Value(0));
            if (!msgId)
                return;
            StoredRow stored;
            stored.masksGiven = !r.IsNull(countryIndex) && !r.IsNull(systemIndex) && !r.IsNull(versionIndex);
            if (stored.masksGiven) {
                stored.country = TrimBlanks(r.Text(countryIndex));
                stored.system = TrimBlanks(r.Text(systemIndex));
                stored.version = TrimBlanks(r.Text(versionIndex));
            }
            DictionaryRow& result = stored.row;
            result.mmcNo = number(1);
            result.fieldsCount = number(2);
            result.recordLength = number(3);
            // Only the loop is limited: a count of 300 reads 255 sizes, but fieldsCount stays 300
            // so that DictionaryRowProblem can reject it.
            const int fields = std::clamp(result.fieldsCount, 0, kMaxFields);
            for (int i = 0; i < fields; ++i) {
                // The size columns end at the first mask column. With country at column 10, fields
                // 0 to 5 have sizes, and field 6 (column 10) counts as 1.
                const int column = kFirstSizeColumn + i;
                // Null (or a size column the table lacks) counts as one byte.
                const bool present = column < r.FieldCount() && column < countryIndex
                                     && column < systemIndex && column < versionIndex;
                result.fieldSizes.append(present && !r.IsNull(column) ? number(column) : 1);
            }
            m_byId[int(*msgId)].append(stored);
        });
    }

    bool m_read = false;
    DataMark m_mark;
    QString m_path;
    QHash<int, QVector<StoredRow>> m_byId;
};

}  // namespace

bool LookupRecordDictionary(Database& sheetInfo, int msgId, DictionaryRow* row)
{
    if (!sheetInfo.IsOpen())
        return false;
    static StoredRows stored;
    const QVector<StoredRow>* rows = stored.Rows(sheetInfo, msgId);
    if (!rows)
        return false;
    for (const StoredRow& candidate : *rows) {
        if (!candidate.masksGiven || !IsRowApplicable(candidate.country, candidate.system, candidate.version))
            continue;
        *row = candidate.row;
        // Cached rows don't carry their id. The caller's row is left untouched when nothing
        // applies.
        row->msgId = msgId;
        return true;
    }
    return false;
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
    // Sizes 2, 1 and 1 pass with a record length of 4 and fail with 5.
    if (row.SizesTotal() != row.recordLength)
        return QStringLiteral("field sizes add up to %1, not the record length %2")
            .arg(row.SizesTotal())
            .arg(row.recordLength);
    return {};
}

}  // namespace tlm

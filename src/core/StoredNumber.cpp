#include "core/StoredNumber.h"

#include "core/ColumnTypes.h"
#include "core/mduDefine.h"

#include <algorithm>

namespace tlm {

NumberRange NumberRangeOfType(const QString& declaredType)
{
    // A number beyond 32 bits reads as no number, whatever the column.
    const auto [low, high] = IntegerRangeOfType(declaredType.trimmed().toUpper().toStdString());
    return {std::max(low, kLongColumn.low), std::min(high, kLongColumn.high)};
}

QString StoredNumberText(const QVariant& value, NumberRange range)
{
    const std::optional<qint64> number = NumberFromValue(value);
    return number && range.Holds(*number) ? QString::number(*number) : QString();
}

StoredColumns::StoredColumns(const QString& table)
{
    gCustomerDb.ReadRows(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"), {table},
                         [this](const QueryRow& row) { m_ranges.append(NumberRangeOfType(row.Text(0))); });
}

NumberRange StoredColumns::Range(int position) const
{
    return position >= 0 && position < m_ranges.size() ? m_ranges.at(position) : kLongColumn;
}

}  // namespace tlm

#include "core/StoredNumber.h"

#include "core/mduDefine.h"

namespace tlm {

NumberRange NumberRangeOfType(const QString& declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    if (type.contains(QLatin1String("TINYINT")) || type == QLatin1String("BYTE"))
        return kByteColumn;
    if (type.contains(QLatin1String("SMALLINT")) || type.contains(QLatin1String("INT16")))
        return kWordColumn;
    return kLongColumn;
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

/*
 * Turns raw values of the customer file into display text, bounded by what each column's declared
 * type can hold. StoredColumns reads the declared types of one table once and keeps a range and a
 * width per position, which the text functions then apply to each value. A number outside its
 * range becomes empty text, while a text that is too long is cut.
 */
#include "core/StoredNumber.h"

#include "core/ColumnTypes.h"
#include "core/mduDefine.h"
#include "platform/LegacyText.h"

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

int TextWidthOfType(const QString& declaredType)
{
    const QString upper = declaredType.trimmed().toUpper();
    if (!upper.contains(QLatin1String("CHAR")) && !upper.startsWith(QLatin1String("TEXT")))
        return 0;
    // VARCHAR(20) gives 20; a bare TEXT, a length that is no number and VARCHAR(0) all give 0, no
    // bound.
    const qsizetype open = upper.indexOf(QLatin1Char('('));
    const qsizetype close = upper.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return 0;
    bool ok = false;
    const int width = upper.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok && width > 0 ? width : 0;
}

QString ShownStoredText(const QVariant& value, int width)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString stored = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                    : value.toString();
    // Cut before anything else looks at each character: a text may be stored far beyond its
    // column.
    const QString text = BlankControls(width > 0 ? CutToByteLength(stored, width) : stored);
    return TrimBlanks(text).isEmpty() ? QString() : text;
}

QString TrimmedStoredText(const QVariant& value, int width)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString stored = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                    : value.toString();
    // Trimmed before the cut so that leading blanks don't use up the width, and again after it
    // because the cut can expose a blank: with width 3, "  ab cd" becomes "ab cd", then "ab ",
    // then "ab".
    return TrimBlanks(ShownStoredText(TrimBlanks(stored), width));
}

StoredColumns::StoredColumns(const QString& table)
{
    // Ordering by cid makes the index in both lists the column's position.
    gCustomerDb.ReadRows(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"), {table},
                         [this](const QueryRow& row) {
                             const QString type = row.Text(0);
                             m_ranges.append(NumberRangeOfType(type));
                             m_widths.append(TextWidthOfType(type));
                         });
}

int StoredColumns::Width(int position) const
{
    const int width = position >= 0 && position < m_widths.size() ? m_widths.at(position) : 0;
    // A width of 0 is replaced here, so Text never asks ShownStoredText for an unbounded text.
    return width > 0 ? width : kWidestShownText;
}

NumberRange StoredColumns::Range(int position) const
{
    return position >= 0 && position < m_ranges.size() ? m_ranges.at(position) : kLongColumn;
}

}  // namespace tlm

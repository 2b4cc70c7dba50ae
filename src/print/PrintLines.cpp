#include "print/PrintLines.h"

#include "core/mduLogic.h"
#include "print/PrintSection.h"

#include <algorithm>

namespace tlm {

void AppendFilled(QString& line, QStringView text, int width)
{
    const qsizetype blanks = std::max<qsizetype>(text.size() > width ? 1 : 0, width - text.size());
    line.append(text);
    line.resize(line.size() + blanks, QLatin1Char(' '));
}

void FillFrom(QString& line, qsizetype start, int width)
{
    const qsizetype size = line.size() - start;
    const qsizetype blanks = std::max<qsizetype>(size > width ? 1 : 0, width - size);
    line.resize(line.size() + blanks, QLatin1Char(' '));
}

void AppendRight(QString& line, QStringView text, int width)
{
    const qsizetype blanks = std::max<qsizetype>(0, width - text.size());
    line.resize(line.size() + blanks, QLatin1Char(' '));
    line.append(text);
}

const QString& TextsById::Of(int id)
{
    auto known = m_known.constFind(id);
    if (known == m_known.cend())
        known = m_known.insert(id, GetTextById(m_texts, id));
    return known.value();
}

void ForEachPrintedPortAt(Recordset& plan, Recordset& rows, const QVector<int>& positions,
                          const std::function<void(const QString& number)>& print)
{
    for (const int position : positions) {
        rows.SetAbsolutePosition(position);
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (!number.isEmpty())
            print(number);
    }
}

void StartLine(QString& line, int blanks)
{
    line.resize(0);
    line.resize(blanks, QLatin1Char(' '));
}

void AppendStationTag(QString& line, const QString& number)
{
    line += QLatin1Char('(');
    AppendRight(line, number, 4);
    line += QLatin1Char(')');
}

void AppendNumber(QString& line, qint64 value)
{
    char digits[24];
    int count = 0;
    // The magnitude taken unsigned, so the lowest number has one too.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = '-';
    const qsizetype at = line.size();
    line.resize(at + count);
    QChar* out = line.data() + at;
    for (int i = 0; i < count; ++i)
        out[i] = QLatin1Char(digits[count - 1 - i]);
}

void AppendStoredText(QString& line, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        AppendNumber(line, value.toLongLong());
        return;
    case QMetaType::QByteArray:
        line += TrimBlanks(QString::fromUtf8(value.toByteArray()));
        return;
    default:
        line += TrimBlanks(value.toString());
        return;
    }
}

}  // namespace tlm

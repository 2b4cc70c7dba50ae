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

}  // namespace tlm

// CLIP translation report: one line per entry of table 728 with a number, the stored entry
// number, the number and the text beside it.

#include "print/ReportFrame.h"

#include "core/mduLogic.h"

#include <algorithm>

namespace tlm {

void ReportClipTranslation(ReportBuild& build)
{
    // The report table, read whole by the frame, in entry order.
    Recordset& rs = build.table;
    const QVector<int> rows = build.TableRows(QStringLiteral("entry_no"));
    if (!build.Failed()) {
        // The two captions, the same on every line: read once.
        const QString numberCaption = build.Caption(1) + QStringLiteral(": ");
        const QString textCaption = build.Caption(2) + QStringLiteral(": ");
        for (const int row : rows) {
            rs.SetAbsolutePosition(row);
            const std::optional<qint64> entry = WordValue(rs.Value(0));
            const QString number = TrimBlanks(rs.Text(1));
            if (!entry || number.isEmpty())
                continue;
            const QString text = TrimBlanks(rs.Text(2));
            QString line;
            line.reserve(7 + std::max<qsizetype>(32, numberCaption.size() + number.size()) + textCaption.size()
                         + text.size());
            line += QLatin1Char('(');
            AppendPadded(line, QString::number(*entry), 4);
            line += QLatin1String(") ");
            const qsizetype end = line.size() + 32;
            line += numberCaption;
            line += number;
            if (line.size() < end)
                line.resize(end, QLatin1Char(' '));
            line += textCaption;
            line += text;
            build.EmitText(line);
        }
    }
    build.table.Close();
}

}  // namespace tlm

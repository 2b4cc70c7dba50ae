// CLIP translation report: one line per entry of table 728 with a number, the stored entry
// number, the number and the text beside it.

#include "print/ReportFrame.h"

#include "core/mduLogic.h"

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
            build.EmitText(QStringLiteral("(") + PadTo(QString::number(*entry), 4) + QStringLiteral(") ")
                           + PadTo(numberCaption + number, 32) + textCaption + TrimBlanks(rs.Text(2)));
        }
    }
    build.table.Close();
}

}  // namespace tlm

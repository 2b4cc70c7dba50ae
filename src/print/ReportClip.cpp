// CLIP translation report: one line per entry of table 728 with a number, the stored entry
// number, the number and the text beside it.

#include "print/ReportFrame.h"

#include "core/mduLogic.h"

namespace tlm {

void ReportClipTranslation(ReportBuild& build)
{
    Recordset rs = build.OpenCustomer(QStringLiteral("728"), {}, {}, QStringLiteral("entry_no"));
    if (!build.Failed()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::optional<qint64> entry = WordValue(rs.Value(0));
            const QString number = TrimBlanks(rs.Text(1));
            if (!entry || number.isEmpty())
                continue;
            build.EmitText(QStringLiteral("(") + PadTo(QString::number(*entry), 4) + QStringLiteral(") ")
                           + PadTo(build.Caption(1) + QStringLiteral(": ") + number, 32) + build.Caption(2)
                           + QStringLiteral(": ") + TrimBlanks(rs.Text(2)));
        }
    }
    build.table.Close();
}

}  // namespace tlm

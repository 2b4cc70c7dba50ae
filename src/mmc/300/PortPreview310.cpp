// The preview of the per-port sheets 308, 309, 310, 312, 316-321 and 324, and of the entry
// bit maps of 3041 (their loaders and print file are the 310 range's, and 308's, 309's and
// 3041's this range's).

#include "mmc/300/Stations300.h"

#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"

namespace tlm {

void PreviewPortSheet310(PreviewPage& p, int mmc)
{
    // Row key, then for each shown column its title (row titleRow) + separator + the cell,
    // filled together to width: one line a shown row.
    const auto titled = [&p](int titleRow, const QString& separator, int width) {
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Out(p.StationRowOfShownColumns(
                    r, [&](int c) { return FillTo(p.Cell(titleRow, c) + separator + p.Cell(r, c), width); }));
        }
    };
    switch (mmc) {
    case 308:
    case 309:
    case 317:
        p.StationEntries(8, 6);
        break;
    case 310:
    case 320:
        p.StationEntries(4, 8);
        break;
    case 318:
    case 319:
        p.StationEntries(15, 4);
        break;
    case 312: {
        const int perLine = gCountryId == 1 ? 4 : (gSystemKind == 17 || gSystemKind == 18) ? 1 : 2;
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Append(p.StationRowOfShownColumns(
                             r, [&](int c) { return FillTo(p.Cell(0, c) + QStringLiteral(": ") + p.Cell(r, c), 18); }),
                         perLine);
        }
        p.Flush();
        break;
    }
    case 316:
        titled(0, QStringLiteral(": "), 25);
        break;
    case 321:
        titled(1, QStringLiteral(":"), 21);
        break;
    case 324: {
        // Every row, hidden or not: the card line from the caption row, then a line a port.
        const int caption = p.FirstRow();
        if (caption >= p.EndRow())
            break;
        p.Out(QStringLiteral("( C") + TrimBlanks(p.form.tenantText) + QStringLiteral("-S") + TrimBlanks(p.form.groupText)
              + QStringLiteral(") ") + p.Cell(caption, 2) + QStringLiteral(" : ") + p.Cell(caption, 3));
        for (int r = caption + 1; r < p.EndRow(); ++r) {
            const QString position = p.Cell(r, 1);
            p.Out(FillTo((position.size() < 2 ? QStringLiteral("0") : QString()) + position + QStringLiteral("-") + p.Cell(r, 2), 7)
                  + QStringLiteral(" : ") + p.Cell(r, 3));
        }
        break;
    }
    case 3041:
        p.Out(p.GroupTitle());
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ") + p.Cell(0, 1)
                             + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 7) + p.Cell(0, 2) + QStringLiteral(": ")
                             + FillTo(p.Cell(r, 2), 12),
                         2);
        }
        p.Flush();
        break;
    default:
        break;
    }
}

}  // namespace tlm

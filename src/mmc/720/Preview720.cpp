// The preview formatter of MMC 720-739 and 7261: lays out the grid copy of the preview as
// text lines. Every page walks the data rows in order and leaves out the hidden ones
// (height 0); a left-out row counts for no grouping. Cells are trimmed before use.

#include "mmc/720/Print720.h"
#include "mmc/720/DialPlan.h"

#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/PreviewPage.h"

#include <QString>

namespace tlm {

namespace {

// The working state of one document.
struct Page : PreviewPage {
    using PreviewPage::PreviewPage;

    Recordset captions;  // the MMC's mmc_text rows
    Recordset groups;    // the port groups of the system kind

    QString L(int textId) { return GetTextById(captions, textId); }
};

void Keys(Page& p)
{
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString feature = p.Cell(r, 1) + QStringLiteral(" ") + p.Cell(r, 2);
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ")
                     + FillTo(feature, 16),
                 4);
    }
}

void NumberingPlan(Page& p)
{
    p.Out(p.GroupTitle());
    const QString shown = TrimBlanks(p.form.groupText);
    p.groups.FindFirst([&shown](const Recordset& r) {
        return TrimBlanks(r.Text(QStringLiteral("system"))).compare(shown, Qt::CaseInsensitive) == 0;
    });
    const qint64 type = p.groups.NoMatch() ? 0 : p.groups.Int(3);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ");
        for (int c = 1; c < p.grid.Cols(); ++c) {
            if (p.grid.ColWidth(c) == 0)
                continue;
            const QString value = p.Cell(r, c);
            const QString header = p.Cell(0, c) + QStringLiteral(":");
            if (type >= 200)
                line += header + FillTo(value, (c == 2 || c == 3) ? 3 : (c == 4 ? 14 : 6));
            else if (type == 104)
                line += c == 4 ? QStringLiteral("Feature: ") + FillTo(value, 13) : header + FillTo(value, 7);
            else
                line += header + FillTo(value, c == 4 ? 15 : 7);
        }
        p.Out(line);
    }
}

void TenantTable725(Page& p)
{
    p.Out(FillTo(p.Cell(12, 0), 19) + QStringLiteral(": ") + p.Cell(12, 1));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || r == 12)
            continue;
        p.Append(FillTo(p.Cell(r, 0), 19) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 9), 3);
    }
}

void TenantTable726(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(FillTo(p.Cell(r, 1), 17) + QStringLiteral(": ") + FillTo(p.Cell(r, 2), 10), 3);
    }
}

void CardView(Page& p)
{
    const int first = p.grid.FixedCols();
    const int last = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line;
        for (int c = first; c <= last; ++c)
            line += p.Cell(0, c) + QStringLiteral(": ")
                + FillTo(p.Cell(r, c), (c == first || c == last) ? 9 : 18);
        p.Out(line);
    }
}

void ClipTable(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || (p.Cell(r, 1).isEmpty() && p.Cell(r, 2).isEmpty()))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 25);
        p.Out(line);
    }
}

void RateTable(Page& p)
{
    const int last = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(r, 0) + QStringLiteral(" ) "));
        for (int c = p.grid.FixedCols(); c <= last; c += 2) {
            QString line = FillTo(p.Cell(0, c), 17) + QStringLiteral(": ");
            if (c == last)
                line += p.Cell(r, c);
            else
                line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 10) + p.Cell(1, c + 1)
                    + QStringLiteral(": ") + p.Cell(r, c + 1);
            p.Out(line);
        }
    }
}

void Page730(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + p.Cell(0, 1)
                     + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 13) + p.Cell(0, 2) + QStringLiteral(": ")
                     + FillTo(p.Cell(r, 2), 7),
                 2);
    }
}

void Page732(Page& p)
{
    p.Out(p.GroupTitle());
    p.pending.clear();
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + p.Cell(0, 1)
                     + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 9) + p.Cell(0, 3) + QStringLiteral(": ")
                     + FillTo(p.Cell(r, 3), 7),
                 2);
    }
}

void Page733(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + p.Cell(0, 0) + QStringLiteral(": ") + FillTo(p.Cell(r, 0), 5) + p.L(1)
              + QStringLiteral(" ") + p.L(27) + QStringLiteral(": ") + p.Cell(r, 1) + QStringLiteral(")"));
        QString plan = FillTo(GetLangText(9227) + QStringLiteral(" "), 18) + QStringLiteral(": ");
        for (int k = 1; k <= 6; ++k)
            plan += QString::number(k) + QStringLiteral("(") + FillTo(p.Cell(r, k + 1), 2) + QStringLiteral(")")
                + QString(5, QLatin1Char(' '));
        p.Out(plan);
        p.pending = QStringLiteral(" ");
        p.counter = 1;
        for (int c = 8; c < p.grid.Cols(); ++c) {
            if (p.grid.ColWidth(c) == 0)
                continue;
            p.pending += FillTo(p.L(c) + QStringLiteral(" ") + p.L(c + 26), 17) + QStringLiteral(": ")
                + FillTo(p.Cell(r, c), 10);
            if (p.counter % 3 == 0) {
                p.Out(p.pending);
                p.pending = QStringLiteral(" ");
            }
            ++p.counter;
        }
        if (p.pending.size() > 1)
            p.Out(p.pending);
    }
}

void Page734(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString entry = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            entry += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 4);
        p.pending += entry;
        if (p.counter % 2 == 0) {
            p.Out(p.pending);
            p.pending.clear();
        } else {
            p.pending += QStringLiteral("  ");
        }
        ++p.counter;
    }
}

void Page735(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(")") + FillTo(p.Cell(r, 2), 4), 8);
    }
}

void Page736(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        for (int c = 0; c < p.grid.Cols(); ++c)
            p.pending += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 8);
        p.Out(p.pending);
        p.pending.clear();
    }
}

}  // namespace

void PrintDataOfMmc_720(PrintPreview& form, std::int16_t& mmc)
{
    Page p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    p.captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    gSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? and cabinet >= 200) ");
    p.groups = gSheetInfoDb.OpenQuery(gSql, {DialPlanFamily(gSystemKind)});

    bool flush = false;
    switch (mmc) {
    case 722:
    case 723: Keys(p); flush = true; break;
    case 724: NumberingPlan(p); break;
    case 725: TenantTable725(p); flush = true; break;
    case 726:
    case 7261: TenantTable726(p); flush = true; break;
    case 727: CardView(p); break;
    case 728: ClipTable(p); break;
    case 729: RateTable(p); break;
    case 730: Page730(p); flush = true; break;
    case 732: Page732(p); flush = true; break;
    case 733: Page733(p); break;
    case 734: Page734(p); flush = true; break;
    case 735: Page735(p); flush = true; break;
    case 736:
    case 737: Page736(p); break;
    default: break;
    }
    if (flush && !p.pending.isEmpty())
        p.Out(p.pending);
    p.captions.Close();
    p.groups.Close();
}

}  // namespace tlm

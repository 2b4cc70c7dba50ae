// The preview formatter of MMC 720-739 and 7261: lays out the grid copy of the preview as
// text lines. Every page walks the data rows in order and leaves out the hidden ones
// (height 0); a left-out row counts for no grouping. Cells are trimmed before use.
// Columns are laid out by PreviewLine: a text longer than its column stays apart from the
// next one, and a line stays within the width its columns give it.

#include "mmc/720/Print720.h"
#include "core/DialPlan.h"
#include "mmc/720/PreviewLine.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"

#include <QString>

namespace tlm {

namespace {

// The working state of one document.
struct Page : PreviewPage {
    using PreviewPage::PreviewPage;

    Recordset captions;  // the MMC's mmc_text rows
    Recordset groups;    // the port groups of the system kind
    PreviewLine line;    // the line of entries being filled
    int room = 0;        // the width of that line once full

    // Reads from captions, so that recordset must be open before a page uses it;
    // PrintDataOfMmc_720 opens it before it picks the layout.
    QString L(int textId) { return GetTextById(captions, textId); }

    // Outputs a line of its own.
    void Put(const PreviewLine& text) { Out(text.Text()); }
    // Appends an entry; every n-th entry ends the line. A full line is n entries and
    // `extra` characters wide; a shorter last line may use that room too.
    void Append(const PreviewLine& entry, int n, int extra = 0)
    {
        line.Add(entry);
        // The width is taken from the entry just added, so the entries of one page must be built
        // with the same column widths. It is set before the line can be flushed, which gives a
        // shorter last line the room of a full one.
        room = n * entry.Width() + extra;
        // The n-th entry closes the line as long as the counter stood at 1 for the first: with n =
        // 4 the line goes out after entries 4, 8 and so on.
        if (counter % n == 0)
            Flush();
        ++counter;
    }
    // Outputs the line of entries, when it holds any, and empties it.
    void Flush()
    {
        // The closing flush may follow a line that has just filled up: with 8 entries, 4 to a
        // line, entry 8 has already sent the second line, and this test keeps an empty one from
        // following it.
        if (!line.IsEmpty())
            Out(line.Text(room));
        line.Clear();
    }
};

// The number is right-aligned inside its brackets, so "7" in width 3 gives "(  7) " and entries
// line up whatever their digits.
PreviewLine Numbered(const QString& number, int width)
{
    return PreviewLine().Add(QStringLiteral("(") + AlignRight(number, width) + QStringLiteral(") "));
}

void Keys(Page& p)
{
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // Both cells share one 16-character column; the joining blank stays even when one of them
        // is empty.
        const QString feature = p.Cell(r, 1) + QStringLiteral(" ") + p.Cell(r, 2);
        p.Append(Numbered(p.Cell(r, 0), 3).Field(feature, 16), 4);
    }
}

void NumberingPlan(Page& p)
{
    p.Out(p.GroupTitle());
    const QString shown = TrimBlanks(p.form.groupText);
    // The group is found by its shown name, ignoring case and outer blanks.
    p.groups.FindFirst([&shown](const Recordset& r) {
        return TrimBlanks(r.Text(QStringLiteral("system"))).compare(shown, Qt::CaseInsensitive) == 0;
    });
    // Without a match the type is 0, which takes the last branch below: captions from row 0, 15
    // characters for column 4 and 7 for the others.
    const qint64 type = p.groups.NoMatch() ? 0 : p.groups.Int(3);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        PreviewLine line = Numbered(p.Cell(r, 0), 4);
        for (int c = 1; c < p.grid.Cols(); ++c) {
            if (p.grid.ColWidth(c) == 0)
                continue;
            const QString value = p.Cell(r, c);
            const QString header = p.Cell(0, c) + QStringLiteral(":");
            // From type 200 on, columns 2 and 3 shrink to 3 characters and column 4 gets 14. Type
            // 104 differs from the plain layout in column 4 alone, with a fixed caption and 13
            // characters instead of 15.
            if (type >= 200)
                line.Add(header).Field(value, (c == 2 || c == 3) ? 3 : (c == 4 ? 14 : 6));
            else if (type == 104 && c == 4)
                line.Add(QStringLiteral("Feature: ")).Field(value, 13);
            else
                line.Add(header).Field(value, c == 4 ? 15 : 7);
        }
        p.Put(line);
    }
}

void TenantTable725(Page& p)
{
    // The name goes first on its own line, as up to 16 bytes would overrun the 9-character value
    // column used below. The loop then passes over row 12, so it is neither printed twice nor
    // counted among the three entries of a line.
    p.Put(PreviewLine().Fill(p.Cell(12, 0), 19).Add(QStringLiteral(": ") + p.Cell(12, 1)));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || r == 12)
            continue;
        p.Append(PreviewLine().Fill(p.Cell(r, 0), 19).Add(QStringLiteral(": ")).Field(p.Cell(r, 1), 9), 3);
    }
}

void TenantTable726(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // Here the label stands in column 1 and the value in column 2, one column further right
        // than on the 725 sheet.
        p.Append(PreviewLine().Fill(p.Cell(r, 1), 17).Add(QStringLiteral(": ")).Field(p.Cell(r, 2), 10), 3);
    }
}

void CardView(Page& p)
{
    const int first = p.grid.FixedCols();
    const int last = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        PreviewLine line;
        for (int c = first; c <= last; ++c)
            line.Add(p.Cell(0, c) + QStringLiteral(": ")).Field(p.Cell(r, c), (c == first || c == last) ? 9 : 18);
        p.Put(line);
    }
}

void ClipTable(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // A row with just one of the two cells filled is still printed. The number in brackets is
        // the cell Load728 fills with the grid row, one more than the entry_no.
        if (!p.Shown(r) || (p.Cell(r, 1).isEmpty() && p.Cell(r, 2).isEmpty()))
            continue;
        PreviewLine line = Numbered(p.Cell(r, 0), 4);
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line.Add(p.Cell(0, c) + QStringLiteral(": ")).Field(p.Cell(r, c), 25);
        p.Put(line);
    }
}

void RateTable(Page& p)
{
    const int last = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(r, 0) + QStringLiteral(" ) "));
        // Values go out in pairs, with the pair's caption from row 0 and each value's own from row
        // 1. An odd last column stands alone without the row 1 caption: columns 1 to 5 give 1-2,
        // 3-4 and 5.
        for (int c = p.grid.FixedCols(); c <= last; c += 2) {
            PreviewLine line;
            line.Fill(p.Cell(0, c), 17).Add(QStringLiteral(": "));
            if (c == last)
                line.Add(p.Cell(r, c));
            else
                line.Add(p.Cell(1, c) + QStringLiteral(": "))
                    .Field(p.Cell(r, c), 10)
                    .Add(p.Cell(1, c + 1) + QStringLiteral(": ") + p.Cell(r, c + 1));
            p.Put(line);
        }
    }
}

void Page730(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // The test comes before Append, so an unfilled row takes no place in the line and the next
        // filled one moves up.
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Append(Numbered(p.Cell(r, 0), 4)
                     .Add(p.Cell(0, 1) + QStringLiteral(": "))
                     .Field(p.Cell(r, 1), 13)
                     .Add(p.Cell(0, 2) + QStringLiteral(": "))
                     .Field(p.Cell(r, 2), 7),
                 2);
    }
}

void Page732(Page& p)
{
    p.Out(p.GroupTitle());
    p.line.Clear();
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // An empty column 1 drops the row even when column 3 holds something; column 2 is not
        // printed at all.
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Append(Numbered(p.Cell(r, 0), 4)
                     .Add(p.Cell(0, 1) + QStringLiteral(": "))
                     .Field(p.Cell(r, 1), 9)
                     .Add(p.Cell(0, 3) + QStringLiteral(": "))
                     .Field(p.Cell(r, 3), 7),
                 2);
    }
}

void Page733(Page& p)
{
    const QString lead = QStringLiteral(" ");
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Put(PreviewLine()
                  .Add(QStringLiteral("(") + p.Cell(0, 0) + QStringLiteral(": "))
                  .Field(p.Cell(r, 0), 5)
                  .Add(p.L(1) + QStringLiteral(" ") + p.L(27) + QStringLiteral(": ") + p.Cell(r, 1) + QStringLiteral(")")));
        PreviewLine plan;
        plan.Fill(GetLangText(9227) + QStringLiteral(" "), 18).Add(QStringLiteral(": "));
        // Grid columns 2 to 7 appear as numbers 1 to 6, hence k + 1.
        for (int k = 1; k <= 6; ++k)
            plan.Add(QString::number(k) + QStringLiteral("("))
                .Fill(p.Cell(r, k + 1), 2)
                .Add(QStringLiteral(")") + QString(5, QLatin1Char(' ')));
        p.Put(plan);
        // The line is filled here and not through Append because each line has to begin with the
        // lead. Restarting the counter makes every grid row begin a fresh line.
        p.line = PreviewLine().Add(lead);
        p.counter = 1;
        for (int c = 8; c < p.grid.Cols(); ++c) {
            if (p.grid.ColWidth(c) == 0)
                continue;
            // A column's caption is made of two texts, 26 ids apart: column 8 uses texts 8 and 34.
            const PreviewLine entry = PreviewLine()
                                          .Fill(p.L(c) + QStringLiteral(" ") + p.L(c + 26), 17)
                                          .Add(QStringLiteral(": "))
                                          .Field(p.Cell(r, c), 10);
            p.line.Add(entry);
            p.room = int(lead.size()) + 3 * entry.Width();
            if (p.counter % 3 == 0) {
                p.Flush();
                p.line.Add(lead);
            }
            ++p.counter;
        }
        // After a flush the line already holds the lead again, so Flush would not see it as empty;
        // comparing widths avoids printing a line of nothing but the lead.
        if (p.line.Width() > lead.size())
            p.Flush();
        // Drops a leftover lead, so that it cannot run into the next row's output.
        p.line.Clear();
    }
}

void Page734(Page& p)
{
    const QString separator = QStringLiteral("  ");
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        PreviewLine entry = Numbered(p.Cell(r, 0), 3);
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            entry.Add(p.Cell(1, c) + QStringLiteral(": ")).Field(p.Cell(r, c), 4);
        p.line.Add(entry);
        p.room = 2 * entry.Width() + int(separator.size());
        // The separator goes only after the first entry of a pair, which is why the room counts it
        // once for two entries.
        if (p.counter % 2 == 0)
            p.Flush();
        else
            p.line.Add(separator);
        ++p.counter;
    }
}

void Page735(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(PreviewLine()
                     .Add(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(")"))
                     .Field(p.Cell(r, 2), 4),
                 8);
    }
}

void Page736(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        PreviewLine line;
        for (int c = 0; c < p.grid.Cols(); ++c)
            line.Add(p.Cell(0, c) + QStringLiteral(": ")).Field(p.Cell(r, c), 8);
        p.Put(line);
    }
}

}  // namespace

void PrintDataOfMmc_720(PrintPreview& form, std::int16_t& mmc)
{
    Page p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    p.captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    // Only NumberingPlan reads the groups and only Page733 the captions, yet both are opened and
    // closed for every mmc.
    gSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? and cabinet >= 200) ");
    p.groups = gSheetInfoDb.OpenQuery(gSql, {DialPlanFamily(gSystemKind)});

    // Set for the pages that may return with a partly filled line; the others put out whole lines
    // or, like Page733, flush their own. A new page that uses Append needs it too, or its last
    // entries are lost.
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
    if (flush)
        p.Flush();
    p.captions.Close();
    p.groups.Close();
}

}  // namespace tlm

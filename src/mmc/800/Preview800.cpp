// The preview lines of the sheets of MMC 800-829, 8071, 8201 and 8202, from the grid copy of
// the preview window. Rows of height 0 (and for 807 and 8071 columns of width 0) are left
// out. Each line is made of fields filled with blanks for the fixed-pitch font of the
// preview; a text wider than its field is written whole, and a cell the grid doesn't have
// reads as "". 800, 801, 806, 811, 813-815, 817-819, 827 and 828 have no lines.

#include "mmc/800/Mmc800.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"

namespace tlm {

namespace {

// Appends an entry; every n-th entry of the running count ends the line, which starts
// again as restart.
void AddPreviewEntry(PreviewPage& p, const QString& entry, int n, const QString& restart)
{
    p.pending += entry;
    if (p.counter % n == 0) {
        p.Out(p.pending);
        p.pending = restart;
    }
    ++p.counter;
}

// Writes the line being filled when it holds more than the blanks it started with.
void FlushLongerThan(PreviewPage& p, int start)
{
    if (p.pending.size() > start)
        p.Out(p.pending);
}

// Per shown row one line: for every column, its heading, separator and the cell filled to
// width(c).
template <typename Width>
void HeadedRows(PreviewPage& p, const QString& separator, const Width& width)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line;
        for (int c = 0; c < p.grid.Cols(); ++c)
            line += p.Cell(0, c) + separator + FillTo(p.Cell(r, c), width(c));
        p.Out(line);
    }
}

// Per shown row one line: column a filled to width, ": " and column b.
void LabelValueRows(PreviewPage& p, int a, int b, int width = 23)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, a), width) + QStringLiteral(": ") + p.Cell(r, b));
    }
}

// 802: the shown tenant's column (the tenant 1 column unless its width is 0), six to a line.
void AccessList802(PreviewPage& p)
{
    p.Out(p.GroupTitle());
    p.pending.clear();
    const int column = p.grid.ColWidth(1) == 0 && p.grid.Cols() > 2 ? 2 : 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            AddPreviewEntry(p, QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, column), 6),
                     6, QString());
    }
    FlushLongerThan(p, 0);
}

void IoPorts804(PreviewPage& p, Recordset& captions)
{
    const auto caption = [&captions](int n) { return GetTextById(captions, n); };
    const int last = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("( ") + caption(0) + QStringLiteral(" ") + caption(9) + QStringLiteral(" : ") + p.Cell(r, 0)
              + QStringLiteral(" )"));
        for (int c = p.grid.FixedCols(); c <= last; ++c)
            p.Out(FillTo(caption(c) + QStringLiteral(" ") + caption(c + 9), c == last ? 29 : 12) + QStringLiteral(": ")
                  + p.Cell(r, c));
    }
}

// 805: rows 65-72 hold eight numbers shown on one line; rows from 73 on their own lines.
void Options805(PreviewPage& p)
{
    const auto numbers = [&p](int r) {
        QString line = QStringLiteral("(") + p.Cell(r, 0) + QStringLiteral(") ");
        for (int k = 0; k <= 7; ++k)
            line += QString::number(k) + QStringLiteral(": ") + p.Cell(r + k, 2) + QStringLiteral("   ");
        return line;
    };
    const int lastRow = p.EndRow() - 1;
    if (gSystemKind == 17 || gSystemKind == 18) {
        for (int r = p.FirstRow(); r <= 64; ++r) {
            if (p.Shown(r))
                p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, 1), 5)
                      + QStringLiteral(": ") + p.Cell(r, 2));
        }
        p.Out(numbers(65));
    } else {
        const QString indent(7, QLatin1Char(' '));
        for (int r = p.FirstRow(); r <= lastRow; r += 8) {
            if (!p.Shown(r) || r >= 73)
                continue;
            if (r >= 65) {
                p.Out(numbers(r));
                continue;
            }
            p.pending = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ");
            p.counter = 1;
            for (int k = 0; k <= 7; ++k) {
                if (p.Shown(r + k))
                    AddPreviewEntry(p, FillTo(p.Cell(r + k, 1), 4) + QStringLiteral(": ") + p.Cell(r + k, 2) + QStringLiteral("   "),
                             5, indent);
            }
            FlushLongerThan(p, 7);
        }
    }
    for (int r = 73; r <= lastRow; ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 0) + QStringLiteral(" ") + p.Cell(r, 1), 17) + QStringLiteral(": ") + p.Cell(r, 2));
    }
}

// 807, 8071: a block per shown value column, three entries a line; every value row is
// printed. The FX grid's one block is headed by the selector's text.
void TypeValues807(PreviewPage& p)
{
    const QString restart(2, QLatin1Char(' '));
    const bool fx = TrimBlanks(p.form.groupText) == QLatin1String("FX");
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        if (p.grid.ColWidth(c) == 0)
            continue;
        p.Out(QStringLiteral("( ") + TrimBlanks(p.form.groupCaption) + QStringLiteral(" : ")
              + (fx ? TrimBlanks(p.form.groupText) : p.Cell(1, c)) + QStringLiteral(" )"));
        p.pending = restart;
        p.counter = 1;
        for (int r = p.FirstRow(); r < p.EndRow(); ++r)
            AddPreviewEntry(p, FillTo(p.Cell(r, 0), 15) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 10), 3, restart);
        FlushLongerThan(p, 2);
    }
}

void Halt810(PreviewPage& p)
{
    if (p.grid.Cols() >= 3) {
        HeadedRows(p, QStringLiteral(": "), [](int c) { return c <= 1 ? 6 : 15; });
    } else if (p.grid.Rows() >= 2) {
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Out(p.Cell(0, 0) + QStringLiteral(": ") + FillTo(p.Cell(r, 0), 6) + p.Cell(0, 1) + QStringLiteral(": ")
                      + p.Cell(r, 1));
        }
    } else {
        p.Out(p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(0, 1));
    }
}

void PackedCodes816(PreviewPage& p)
{
    p.Out(p.form.groupCaption + QStringLiteral(" : ") + p.form.groupText);
    const QString blanks(5, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line;
        for (int c = 0; c < p.grid.Cols(); ++c)
            line += p.Cell(0, c) + QStringLiteral(": ") + p.Cell(r, c) + blanks;
        p.Out(line);
    }
}

// Entries of shown rows, n to a line; the last line written when it holds any.
template <typename Entry>
void RowEntries(PreviewPage& p, int n, const Entry& entry)
{
    p.pending.clear();
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            AddPreviewEntry(p, entry(r), n, QString());
    }
}

// 824 (count running over the whole sheet, restart of 6 blanks) and 8201/8202 (count
// reset per row, restart of 9 blanks): per shown row a lead, then one entry per column.
void ColumnEntries(PreviewPage& p, QString (*lead)(PreviewPage&, int), int firstCol, int labelWidth, int valueWidth,
                   int n, int restart, bool resetPerRow)
{
    const QString blanks(restart, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.pending = lead(p, r);
        if (resetPerRow)
            p.counter = 1;
        for (int c = firstCol; c < p.grid.Cols(); ++c)
            AddPreviewEntry(p, FillTo(p.Cell(0, c), labelWidth) + QStringLiteral(": ") + FillTo(p.Cell(r, c), valueWidth), n, blanks);
        FlushLongerThan(p, restart);
    }
}

QString Lead824(PreviewPage& p, int r)
{
    return QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
}

QString Lead8201(PreviewPage& p, int r)
{
    return QStringLiteral("(") + FillTo(p.Cell(r, 0), 6) + QStringLiteral(") ");
}

}  // namespace

void PrintDataOfMmc_800(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    p.pending.clear();
    p.counter = 1;
    switch (mmc) {
    case 802: AccessList802(p); break;
    case 803:
        p.Out(p.GroupTitle());
        HeadedRows(p, QStringLiteral(": "), [](int) { return 18; });
        break;
    case 804: IoPorts804(p, captions); break;
    case 805: Options805(p); break;
    case 807:
    case 8071: TypeValues807(p); break;
    case 808:
    case 821: HeadedRows(p, QStringLiteral(": "), [](int c) { return c <= 1 ? 6 : 12; }); break;
    case 809:
    case 812: p.Out(p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(1, 0)); break;
    case 810: Halt810(p); break;
    case 816: PackedCodes816(p); break;
    case 820:
        RowEntries(p, 3, [&p](int r) {
            return QStringLiteral("(") + FillTo(p.Cell(r, 0), 6) + QStringLiteral(") ") + FillTo(p.Cell(r, 1), 17);
        });
        FlushLongerThan(p, 0);
        break;
    case 822:
        RowEntries(p, 6, [&p](int r) {
            return QStringLiteral("(") + AlignRight(p.Cell(r, 2), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, 3), 8);
        });
        if (!TrimBlanks(p.pending).isEmpty())
            p.Out(p.pending + QLatin1String(kPrintLineEnd));
        break;
    case 823:
        p.Out(p.GroupTitle());
        LabelValueRows(p, 1, 2, 34);
        break;
    case 824: ColumnEntries(p, Lead824, 1, 11, 15, 3, 6, false); break;
    case 825:
        if (p.grid.Cols() >= 3) {
            // The long layout: both captions, then the value of column 2.
            for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
                if (p.Shown(r))
                    p.Out(FillTo(p.Cell(r, 0) + QStringLiteral(" ") + p.Cell(r, 1), 23) + QStringLiteral(": ") + p.Cell(r, 2));
            }
        } else {
            LabelValueRows(p, 0, 1);
        }
        break;
    case 826: HeadedRows(p, QStringLiteral(" : "), [](int) { return 6; }); break;
    case 829:
        p.Out(p.GroupTitle());
        LabelValueRows(p, 0, 1);
        break;
    case 8201:
    case 8202: ColumnEntries(p, Lead8201, p.grid.FixedCols(), 11, 23, 2, 9, true); break;
    default: break;  // 800, 801, 806, 811, 813-815, 817-819, 827, 828
    }
    captions.Close();
}

}  // namespace tlm

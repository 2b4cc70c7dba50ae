// The preview formatter of MMC 740-799: lays out the grid copy of the preview as text
// lines. The row-by-row pages leave out the hidden rows (height 0); 744, 745, 747, 750 and
// 756 always give their line. Cells are trimmed before use.

#include "mmc/740/Mmc740.h"

#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/SheetCells.h"

#include <QString>

namespace tlm {

namespace {

// Builds the bracketed, right-aligned number that starts a station's text, with one blank after
// the bracket.
QString Lead(const QString& number, int width)
{
    return QStringLiteral("(") + AlignRight(number, width) + QStringLiteral(") ");
}

// Stations with their values, n to a line.
void Stations(PreviewPage& p, int width, int n)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(Lead(p.Cell(r, 1), 4) + FillTo(p.Cell(r, 2), width), n);
    }
    // Append gathers n pieces to a line, so a last line with fewer than n has to be flushed.
    p.Flush();
}

// One line per shown station: its number from column 1, then each column after the fixed ones as
// its row 0 caption and the value filled to 8.
void Destinations743(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = Lead(p.Cell(r, 1), 4);
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 8);
        p.Out(line);
    }
}

// The captions stand in row 1 and the values in row 2, all joined into one line. There is no test
// for hidden rows.
void Options744(PreviewPage& p)
{
    QString line;
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
        line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(2, c), 10);
    p.Out(line);
}

// Two lines per shown row: the block's heading from column 0, then its flags. The flag captions
// come from row 1, as row 0 supplies the heading's caption.
void Flags755(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(r, 0) + QStringLiteral(" )"));
        QString line(2, QLatin1Char(' '));
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 7);
        p.Out(line);
    }
}

void Choices757(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString number = p.Cell(r, 0);
        // Numbers below 10 get a leading zero so the labels line up: 7 becomes 07, and 10 stays as
        // it is.
        const QString label = CellNumber(number) >= 10 ? number : QStringLiteral("0") + number;
        p.Append(label + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 10), 5);
    }
    p.Flush();
}

// Two lines per shown row. The first pairs columns 0 and 1 with their row 0 captions; the second
// starts with the row 0 caption of column 2 and takes the captions of the single values from row
// 1.
void Entries760(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + p.Cell(0, 0) + QStringLiteral(" : ") + FillTo(p.Cell(r, 0), 8) + p.Cell(0, 1)
              + QStringLiteral(" : ") + FillTo(p.Cell(r, 1), 12) + QStringLiteral(")"));
        QString line = QStringLiteral(" ") + p.Cell(0, 2) + QStringLiteral("  : ");
        for (int c = 2; c < p.grid.Cols(); ++c)
            line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 5);
        p.Out(line);
    }
}

// One line per shown row, led by column 0 in brackets, with the row 0 captions before the values.
void Entries761(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + p.Cell(r, 0) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 15);
        p.Out(line);
    }
}

}  // namespace

void PrintDataOfMmc_740(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    switch (mmc) {
    case 741:
    case 748: Stations(p, 6, 6); break;
    // The values of 749 are filled to 9 instead of 6, so a line takes five stations instead of
    // six.
    case 749: Stations(p, 9, 5); break;
    case 743: Destinations743(p); break;
    case 744: Options744(p); break;
    case 745:
    case 747:
    case 756: p.Out(p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(1, 0)); break;
    case 750:
        // Rows 1 and 2 each hold a label in column 0 and a value in column 1; both pairs go on one
        // line.
        p.Out(p.Cell(1, 0) + QStringLiteral(": ") + FillTo(p.Cell(1, 1), 10) + p.Cell(2, 0) + QStringLiteral(": ")
              + p.Cell(2, 1));
        break;
    case 755: Flags755(p); break;
    case 757: Choices757(p); break;
    case 760: Entries760(p); break;
    case 761: Entries761(p); break;
    case 762:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Out(p.Cell(r, 1) + QStringLiteral(" : ") + p.Cell(r, 2));
        }
        break;
    case 765:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            // A row with no value is left out as well as a hidden one; 762 above tests only for
            // hidden rows.
            if (p.Shown(r) && !p.Cell(r, 1).isEmpty())
                p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ") + p.Cell(0, 1)
                      + QStringLiteral(" : ") + p.Cell(r, 1));
        }
        break;
    default: break;  // 740, 742, 746, 751-754, 758, 759, 763, 764, 766-799: no lines
    }
}

}  // namespace tlm

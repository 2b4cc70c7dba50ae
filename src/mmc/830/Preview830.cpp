// The preview of the LAN and IP sheets (830-839), of the wireless sheets (840-849, 8455,
// 8480) and of the voice-over-IP sheets 8301, 8311, 8321, 8341, 8351, 8361 and 8362: lines
// built from the grid copy of the sheet; hidden rows (height 0) give none.

#include "mmc/830/Mmc830.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/ValueForms.h"

#include <algorithm>

namespace tlm {

namespace {

// A width of 0 marks a hidden column, as a height of 0 marks a hidden row.
bool ColShown(const PreviewPage& p, int c) { return p.grid.ColWidth(c) != 0; }

// The four cells from first on joined by "."; "" unless all four hold a text.
QString CellAddress(const PreviewPage& p, int r, int first)
{
    QStringList octets;
    for (int c = first; c < first + 4; ++c) {
        // A column past the end of the grid counts as an empty cell, which makes the whole address
        // empty and avoids reading outside the grid.
        const QString cell = c < p.grid.Cols() ? p.Cell(r, c) : QString();
        if (cell.isEmpty())
            return QString();
        octets << cell;
    }
    return octets.join(QLatin1Char('.'));
}

// A setting a row: the name of column 0 filled to width, ": " and the value of valueCol.
void LabelValues(PreviewPage& p, int width, int valueCol = 1, const QString& indent = QString())
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // The indent counts within the width, so the colons stay in line: with width 23 and two
        // blanks, 21 places are left for the name.
        if (p.Shown(r))
            p.Out(FillTo(indent + p.Cell(r, 0), width) + QStringLiteral(": ") + p.Cell(r, valueCol));
    }
}

void Addresses830(PreviewPage& p)
{
    // Column 0 holds the name and columns 1 to 4 the octets. A name whose address isn't complete
    // still gets its line.
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 0), 12) + QStringLiteral(": ") + CellAddress(p, r, 1));
    }
}

void Cards831(PreviewPage& p, Recordset& captions)
{
    const auto t = [&captions](int id) { return GetTextById(captions, id); };
    // A card gives a heading, a line with its three addresses from columns 2, 6 and 10, and then
    // the remaining columns, three to a line.
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + t(0) + QStringLiteral(" ") + t(1) + QStringLiteral(": ") + p.Cell(r, 0)
              + QStringLiteral("     ") + t(2) + QStringLiteral(" ") + t(3) + QStringLiteral(": ") + p.Cell(r, 1)
              + QStringLiteral(")"));
        p.Out(QStringLiteral(" ") + t(4) + QStringLiteral(" ") + t(5) + QStringLiteral(" : ")
              + FillTo(CellAddress(p, r, 2), 19) + t(12) + QStringLiteral(" ") + t(13) + QStringLiteral(" : ")
              + FillTo(CellAddress(p, r, 6), 19) + t(20) + QStringLiteral(": ") + CellAddress(p, r, 10));
        QString line = QStringLiteral(" ");
        // Counts the shown columns and not the grid columns, so a hidden one leaves no gap in the
        // line.
        int n = 1;
        for (int c = 14; c < p.grid.Cols(); ++c) {
            if (!ColShown(p, c))
                continue;
            // Each column has two captions in a row, starting with 28 and 29 for column 14. Column
            // 16 therefore takes 32 and 33.
            const int id = 28 + 2 * (c - 14);
            line += FillTo(t(id) + QStringLiteral(" ") + t(id + 1), n % 3 == 2 ? 12 : 11) + QStringLiteral(": ");
            // The third value ends its line and needs no filling. With columns 14 to 18 shown, the
            // first line takes 14 to 16 and the second 17 and 18.
            line += n % 3 == 0 ? p.Cell(r, c) : FillTo(p.Cell(r, c), 19);
            if (n % 3 == 0) {
                p.Out(line);
                line = QStringLiteral(" ");
            }
            ++n;
        }
        // More than the leading blank means a line was begun but not yet put out, as happens when
        // the count isn't a multiple of three.
        if (line.size() > 1)
            p.Out(line);
    }
}

// A row a table: "(" number ") " then heading-value pairs, `per` to a line, further lines
// indented by six blanks; hiddenCols: whether a column of width 0 is left out.
void Tables(PreviewPage& p, int headWidth, const QString& colon, int valueWidth, int per, bool hiddenCols)
{
    const QString indent(6, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // With a number of up to three digits this start is six characters long, the same as the
        // indent, so values on further lines begin in the same place.
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
        int item = 1;
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
            if (hiddenCols && !ColShown(p, c))
                continue;
            line += FillTo(p.Cell(0, c), headWidth) + colon + FillTo(p.Cell(r, c), valueWidth);
            // The count runs over the columns taken, so a skipped one doesn't use up a place in
            // the line.
            if (item % per == 0) {
                p.Out(line);
                line = indent;
            }
            ++item;
        }
        // A line no longer than the indent holds no pair. That is the case after a full last line,
        // and also for a row without a column to print.
        if (line.size() > indent.size())
            p.Out(line);
    }
}

void Entries833(PreviewPage& p)
{
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // Entries are collected three to a line, and filling the address to 20 keeps the columns
        // straight even where it is empty.
        if (p.Shown(r))
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ")
                         + FillTo(CellAddress(p, r, 1), 20),
                     3);
    }
    // Puts out the last line, which may hold fewer than three entries.
    p.Flush();
}

// A block for every shown card column: its cabinet and slot, then a setting a row.
void CardColumns836(PreviewPage& p)
{
    // The sheet has a card per column, so the outer loop runs over columns. Rows 0 and 1 give
    // cabinet and slot, with their names in column 0.
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        if (!ColShown(p, c))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 0) + QStringLiteral(": ") + p.Cell(0, c) + QStringLiteral("     ")
              + p.Cell(1, 0) + QStringLiteral(": ") + p.Cell(1, c) + QStringLiteral(" )"));
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Out(FillTo(p.Cell(r, 0), 11) + QStringLiteral(": ") + p.Cell(r, c));
        }
    }
}

void List838(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString number = p.Cell(r, 0);
        // Numbers below 10 get a leading zero: 7 becomes 07, and 12 stays as it is.
        const QString entry = (LeadingDigitsValue(number) < 10 ? QStringLiteral("0") : QString()) + number
            + QStringLiteral(": ") + p.Cell(r, 1);
        p.Append(FillTo(entry, 25), 3);
    }
    p.Flush();
}

void Cards8311(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + p.Cell(0, 0) + QStringLiteral(": ") + p.Cell(r, 0) + QStringLiteral("     ")
              + p.Cell(0, 1) + QStringLiteral(": ") + p.Cell(r, 1) + QStringLiteral(")"));
        // Columns 0 and 1 are already in the heading line, so the settings start at column 2.
        for (int c = 2; c < p.grid.Cols(); ++c) {
            if (ColShown(p, c))
                p.Out(FillTo(QStringLiteral(" ") + p.Cell(0, c), 11) + QStringLiteral(": ") + p.Cell(r, c));
        }
    }
}

void Settings8351(PreviewPage& p)
{
    // Below database version 203 the sheet is printed without a group line. From 203 on, the
    // chosen group comes first and the settings are indented under it.
    if (gDbVersion < 203) {
        LabelValues(p, 23);
        return;
    }
    p.Out(p.form.groupCaption + QStringLiteral(" : ") + p.form.groupText);
    LabelValues(p, 23, 1, QStringLiteral("  "));
}

// A block a port: the station, then a setting a shown column, the names filled to the
// longest shown heading.
void PortBlocks(PreviewPage& p)
{
    // A first pass measures the headings, because the width has to be known before the first line
    // is put out. Hidden columns don't count, so they can't widen the block.
    qsizetype longest = 0;
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        if (ColShown(p, c))
            longest = std::max(longest, p.Cell(0, c).size());
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 1) + QStringLiteral(" : ") + p.Cell(r, 1) + QStringLiteral(" )"));
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
            // The 2 added to the width makes room for the two leading blanks, so the longest
            // heading still fits.
            if (ColShown(p, c))
                p.Out(FillTo(QStringLiteral("  ") + p.Cell(0, c), int(longest) + 2) + QStringLiteral(" : ") + p.Cell(r, c));
        }
    }
}

// The system options: from version 2.06 the sheet holds a group, a name and a value.
void Options841(PreviewPage& p)
{
    const bool grouped = gDbVersion >= 206;
    // The measuring pass and the printing pass both use this name, so the width always fits what
    // is printed.
    const auto name = [&p, grouped](int r) {
        return grouped ? p.Cell(r, 0) + QStringLiteral("_") + p.Cell(r, 1) : p.Cell(r, 0);
    };
    qsizetype longest = 0;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            longest = std::max(longest, name(r).size());
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // The value moves from column 1 to column 2 when a group column stands in front of the
        // name.
        if (p.Shown(r))
            p.Out(FillTo(name(r), int(longest) + 2) + QStringLiteral(": ") + p.Cell(r, grouped ? 2 : 1));
    }
}

void Handsets844(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, 2), 20),
                     3);
    }
    // Ends the block with an extra line break, and only when entries are waiting. An empty list
    // therefore adds no blank lines.
    if (!p.pending.trimmed().isEmpty())
        p.Out(p.pending + QStringLiteral("\r\n"));
    // Cleared by hand, since this method doesn't use Flush and the collected text must not be put
    // out twice.
    p.pending.clear();
}

void Entries848(PreviewPage& p, int mmc)
{
    if (mmc == 8480)
        p.Out(p.GroupTitle());
    // With group index 1 the sheet prints as a compact list, the number and column 3 of each row,
    // four to a line. Otherwise each row gets a line with its shown columns and their headings.
    if (p.form.groupIndex == 1) {
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ") + FillTo(p.Cell(r, 3), 16),
                         4);
        }
        p.Flush();
        return;
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
            // Filling the first value to 8 sets it apart from the next heading. The values after
            // it follow each other without filling.
            if (ColShown(p, c))
                line += p.Cell(0, c) + QStringLiteral(": ")
                    + (c == p.grid.FixedCols() ? FillTo(p.Cell(r, c), 8) : p.Cell(r, c));
        }
        p.Out(line);
    }
}

}  // namespace

void PrintDataOfMmc_830(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    // The captions are read for the number at hand, though the 831 preview is the one that uses
    // them. The others take their names from the grid.
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    switch (mmc) {
    case 830: Addresses830(p); break;
    case 831: Cards831(p, captions); break;
    case 832: Tables(p, 12, QStringLiteral(":"), 15, 3, true); break;
    case 833: Entries833(p); break;
    case 834: LabelValues(p, 16); break;
    case 835:
    case 8341: LabelValues(p, 23); break;
    case 836: CardColumns836(p); break;
    case 837:
    case 8361:
    case 8362: LabelValues(p, 30); break;
    case 838: List838(p); break;
    case 845:
        p.Out(p.GroupTitle());
        LabelValues(p, 23);
        break;
    case 8301: LabelValues(p, 14); break;
    case 8311: Cards8311(p); break;
    case 8321:
        p.Out(p.GroupTitle());
        // Passing false keeps columns of width 0 in the lines, unlike the call for 832.
        Tables(p, 7, QStringLiteral(":"), 12, 4, false);
        break;
    case 8351: Settings8351(p); break;
    case 840:
    case 846: PortBlocks(p); break;
    case 841: Options841(p); break;
    case 844: Handsets844(p); break;
    case 848:
    case 8480: Entries848(p, mmc); break;
    case 8455:
        p.Out(p.GroupTitle());
        // The value stands in column 2 on this sheet, so the default column 1 is overridden.
        LabelValues(p, 30, 2);
        break;
    default: break;  // 839, 842, 843, 847, 849: the page frame alone
    }
    captions.Close();
}

}  // namespace tlm

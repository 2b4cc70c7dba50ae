#pragma once
// The working state of one preview document that a range's formatter builds from the grid
// copy of a sheet (print/PrintPreview.h): the cells it reads, the rows it shows, and the
// line of entries being filled with its running count.

#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"

#include <QString>

namespace tlm {

struct PreviewPage {
    explicit PreviewPage(PrintPreview& preview) : form(preview), grid(preview.grdPrint) {}

    PrintPreview& form;
    FlexGrid& grid;
    QString pending;  // the line being filled
    int counter = 1;  // entries so far, the next one included

    QString Cell(int r, int c) const { return TrimBlanks(grid.TextMatrix(r, c)); }
    // A row of height 0 is hidden and left out.
    bool Shown(int r) const { return grid.RowHeight(r) != 0; }
    int FirstRow() const { return grid.FixedRows(); }
    int EndRow() const { return grid.Rows(); }
    void Out(const QString& line) { form.vpPrint.AddText(line); }
    // "( caption : text )" of the sheet's group selector.
    QString GroupTitle() const
    {
        return QStringLiteral("( ") + form.groupCaption + QStringLiteral(" : ") + TrimBlanks(form.groupText)
            + QStringLiteral(" )");
    }
    // The list of the station rows: per shown row the station label (column 1) and
    // column 2 filled to width, n entries a line.
    void StationEntries(int width, int n)
    {
        for (int r = FirstRow(); r < EndRow(); ++r) {
            if (Shown(r))
                Append(StationLead(Cell(r, 1)) + FillTo(Cell(r, 2), width), n);
        }
        Flush();
    }
    // Per shown row: the station label, then per shown column after the fixed ones its two
    // header texts (captions 4 + 2k and 5 + 2k for the k-th column, hidden ones counted)
    // filled to labelWidth, ": " and the cell, filled to entryWidth; three a line, the
    // following lines indented by 7 blanks.
    void LabelledColumns(Recordset& captions, int labelWidth, int entryWidth)
    {
        const QString indent(7, QLatin1Char(' '));
        for (int r = FirstRow(); r < EndRow(); ++r) {
            if (!Shown(r))
                continue;
            QString line = StationLead(Cell(r, 1));
            int count = 1;
            int label = 4;
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c, label += 2) {
                if (grid.ColWidth(c) == 0)
                    continue;
                line += FillTo(FillTo(GetTextById(captions, label) + QStringLiteral(" ") + GetTextById(captions, label + 1),
                                      labelWidth)
                                   + QStringLiteral(": ") + Cell(r, c),
                               entryWidth);
                if (count % 3 == 0) {
                    Out(line);
                    line = indent;
                }
                ++count;
            }
            if (line.size() > indent.size())
                Out(line);
        }
    }
    // The station label of row r (column 1), then entry(c) for each shown column after the
    // fixed ones.
    template <typename Entry>
    QString StationRowOfShownColumns(int r, const Entry& entry) const
    {
        QString line = StationLead(Cell(r, 1));
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (grid.ColWidth(c) != 0)
                line += entry(c);
        }
        return line;
    }
    // "(" + the number right-aligned in four characters + ") ".
    static QString StationLead(const QString& number)
    {
        return QStringLiteral("(") + AlignRight(number, 4) + QStringLiteral(") ");
    }
    // Writes the line being filled, when it holds anything.
    void Flush()
    {
        if (!pending.isEmpty())
            Out(pending);
        pending.clear();
    }
    // Appends an entry; every n-th entry ends the line.
    void Append(const QString& entry, int n)
    {
        pending += entry;
        if (counter % n == 0) {
            Out(pending);
            pending.clear();
        }
        ++counter;
    }
};

}  // namespace tlm

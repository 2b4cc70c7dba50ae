#pragma once
// The working state of one preview document that a range's formatter builds from the grid
// copy of a sheet (print/PrintPreview.h): the cells it reads, the rows it shows, and the
// line of entries being filled with its running count.

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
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

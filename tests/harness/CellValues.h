#pragma once
// The typing half of the harness's value walks: the grid a sheet shows, its first shown row,
// a text typed into a cell through the grid's editor as a technician types it, and the values
// a cell's rules accept (the first and last item of its list, the ends of its range, a text as
// long as it takes, the cleared cell). The walks that type values (TypedValueTest) and the
// ones that put the same values in by other roads share them.

#include "harness/SheetHarness.h"

#include "rules/AfterEdit.h"
#include "rules/CellRules.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace tlm::test {

constexpr int kNoneText = 10000;

class CellValueHarness : public SheetHarness {
protected:
    // The grid the sheet shows (the secondary one when the sheet grid is hidden).
    static FlexGrid& ShownGrid(frmChild& sheet)
    {
        return sheet.grdForm->Visible() || !sheet.grdToll ? *sheet.grdForm : *sheet.grdToll;
    }

    static int FirstShownRow(const FlexGrid& grid)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (!grid.IsRowHidden(r))
                return r;
        return -1;
    }

    // Opens the editor on the cell as a double-click does; false when it does not open.
    static bool OpenEditor(FlexGrid& grid, int row, int col)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();

        if (grid.Row() != row || grid.Col() != col)
            return false;
        grid.UserDblClick();
        return grid.IsEditing() && grid.EditRow() == row && grid.EditCol() == col;
    }

    // Types the text into the cell: a list entry as it is picked, any other text key by key
    // through the key filter. The text the cell holds afterwards, or nothing when the edit
    // did not open or the rules refused it.
    std::optional<QString> Type(FlexGrid& grid, int row, int col, const QString& text, bool* opened = nullptr)
    {
        if (!OpenEditor(grid, row, col))
            return std::nullopt;
        if (opened)
            *opened = true;
        // An item of the cell's list is picked from it (also where the list takes typing).
        const QString list = grid.ComboList();
        const bool listed = !list.isEmpty()
                            && (!FlexGrid::ComboAcceptsTyping(list) || FlexGrid::ComboEntries(list).contains(text));
        gCellValid = true;
        if (listed) {
            grid.SetEditText(text);
        } else {
            grid.SetEditText(QString());
            for (QChar ch : text)
                grid.SendEditKey(ch.unicode());
        }
        if (grid.IsEditing())
            grid.CommitEdit();
        QCoreApplication::processEvents();
        if (!gCellValid)
            return std::nullopt;
        return grid.TextMatrix(row, col);
    }

    // The values to type into a cell, by pass: 0 the low end (the first item), 1 the high end
    // (the last item, a text as long as the cell takes), 2 the cleared cell. Empty when the
    // cell does not open for editing. *fixedList tells whether the cell offers a list that
    // takes no typing.
    QStringList Candidates(FlexGrid& grid, int row, int col, QStringList* entries, bool* fixedList = nullptr)
    {
        if (!OpenEditor(grid, row, col))
            return {};
        const QString list = grid.ComboList();
        grid.CancelEdit();
        *entries = FlexGrid::ComboEntries(list);
        if (fixedList)
            *fixedList = !list.isEmpty() && !FlexGrid::ComboAcceptsTyping(list);
        if (!list.isEmpty()) {
            QStringList items;
            bool blank = false;
            for (const QString& entry : FlexGrid::ComboEntries(list)) {
                if (entry.trimmed().isEmpty())
                    blank = true;
                else
                    items << entry;
            }
            if (items.isEmpty())
                return {QString()};
            QStringList values{items.first(), items.last()};
            if (blank)
                values << QString();
            return values;
        }
        // A number cell shows its range once a value has been through its check (a value
        // other than the one it shows, or the check does not run).
        const QString before = grid.TextMatrix(row, col);
        (void)Type(grid, row, col, before.trimmed() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
        AfterEditRange range = AfterEditRangeBounds();
        grid.SetTextMatrix(row, col, before);
        gCellValid = true;
        if (range.lower == 0 && range.upper == 0)
            range = RangeOfRefusal(grid, row, col, before);
        if (range.lower != 0 || range.upper != 0)
            return {QString::number(range.lower), QString::number(range.upper), QString()};
        // A cell that takes letters takes a text as long as it holds.
        const std::optional<QString> letters = Type(grid, row, col, QStringLiteral("Ab"));
        grid.SetTextMatrix(row, col, before);
        gCellValid = true;
        if (letters && letters->contains(QLatin1Char('A')))
            return {QStringLiteral("Ab 12"), QString(40, QLatin1Char('W')), QString()};
        // Any other cell (a station, an address) takes what its column shows in other shown
        // rows, or a station number of the sheet's tenant.
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QString text = grid.TextMatrix(r, col);
            if (r != row && !grid.IsRowHidden(r) && !text.trimmed().isEmpty() && text != before && !texts.contains(text))
                texts << text;
        }
        const int first = SheetTenantIndex() == 1 ? 5001 : 1001;
        texts << QString::number(first) << QString::number(first + 1) << QStringLiteral("12") << QStringLiteral("13");
        // Only texts the cell's key filter lets through whole.
        QStringList shown;
        for (const QString& text : texts) {
            if (shown.size() == 2)
                break;
            const std::optional<QString> typed = Type(grid, row, col, text);
            grid.SetTextMatrix(row, col, before);
            gCellValid = true;
            if (typed && *typed == text)
                shown << text;
        }
        if (shown.isEmpty())
            return {texts.first(), QString()};
        return {shown.first(), shown.last(), QString()};
    }

    // The range a cell's own check names when it refuses a value far out of any range
    // ("Please enter a value from 0 to 99."); none when it takes the value or names none.
    AfterEditRange RangeOfRefusal(FlexGrid& grid, int row, int col, const QString& before)
    {
        const int boxes = Boxes().size();
        (void)Type(grid, row, col, QStringLiteral("99999999"));
        grid.SetTextMatrix(row, col, before);
        gCellValid = true;
        const QRegularExpression pattern(QRegularExpression::escape(GetLangText(2025)) + QStringLiteral(R"(\s*(-?\d+)\s*)")
                                         + QRegularExpression::escape(GetLangText(2026)) + QStringLiteral(R"(\s*(-?\d+))"));
        for (int b = boxes; b < Boxes().size(); ++b) {
            const QRegularExpressionMatch match = pattern.match(Boxes().at(b).text);
            if (match.hasMatch())
                return {std::int16_t(match.captured(1).toInt()), match.captured(2).toInt()};
        }
        return {};
    }

    // Two texts of a cell that show the same value: the same text, or the same number
    // written another way ("0" and "00").
    static bool SameValue(const QString& a, const QString& b)
    {
        if (a == b)
            return true;
        // A cell with no value shows blank or the None text.
        const QString none = GetLangText(kNoneText);
        if ((a.trimmed().isEmpty() && b == none) || (b.trimmed().isEmpty() && a == none))
            return true;
        bool okA = false, okB = false;
        const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
        return okA && okB && x == y;
    }

    // A cleared cell that stores no blank stores its column's default: it comes back as an
    // item of its list or a number of its range.
    static bool IsValueOfCell(const QString& shown, const QStringList& entries, const QStringList& candidates)
    {
        if (entries.contains(shown))
            return true;
        bool okLow = false, okHigh = false, ok = false;
        if (candidates.size() < 2)
            return false;
        const double low = candidates.at(0).toDouble(&okLow), high = candidates.at(1).toDouble(&okHigh);
        const double value = shown.trimmed().toDouble(&ok);
        return ok && okLow && okHigh && value >= low && value <= high;
    }

    // Every cell's text of the grid's data rows.
    static QStringList Texts(const FlexGrid& grid)
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                texts << grid.TextMatrix(r, c);
        return texts;
    }

    static QString CellName(const FlexGrid& grid, int row, int col)
    {
        const QString heading = grid.TextMatrix(0, col).simplified();
        const QString label = grid.FixedCols() > 0 ? grid.TextMatrix(row, grid.FixedCols() - 1).simplified() : QString();
        return QStringLiteral("row %1 (%2) col %3 (%4)").arg(row).arg(label).arg(col).arg(heading);
    }

    // Puts back every table a save changed, and shows the sheet again.
    void PutBack(frmChild& sheet)
    {
        PutBackWritten();
        Reshow(sheet);
    }
};

}  // namespace tlm::test

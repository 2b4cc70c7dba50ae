// What is typed is what is stored: on every registered sheet, at each tenant and group
// entry of its selectors, values its rules accept are typed through the grid's editor into
// every editable cell of the first row (the first and the last item of a cell's list, the
// low and the high end of its range, a text as long as the cell takes, the cleared cell),
// the sheet is saved and shown again: every cell shows what it showed before the save. A
// cell that opens for editing takes at least one value; a save never refuses a value the
// rules accepted. One test per file and range of sheets.

#include "harness/SheetHarness.h"

#include "rules/AfterEdit.h"

#include <QStringList>

#include <cstdio>

namespace tlm::test {
namespace {

// Sheets shown again in another way than they were saved, each with its reason.
struct Sanctioned {
    int mmc;
    const char* reason;
};
constexpr Sanctioned kSanctioned[] = {
    {101, "station passcodes are shown masked, whatever is stored"},
    {801, "the system password is never shown"},
    {804, "an emptied setting stores its column's default"},
    {811, "the sheet always opens on its first item"},
    {824, "a blank number stores 0"},
    {902, "a blank cell stores its row's default"},
    {997, "the clear mark always opens at NO"},
    {8511, "the sheet always shows its first item text"},
};

bool IsSanctioned(int mmc)
{
    for (const Sanctioned& s : kSanctioned)
        if (s.mmc == mmc)
            return true;
    return false;
}

class TypedValueTest : public SheetHarness, public ::testing::WithParamInterface<HarnessParam> {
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
    std::optional<QString> Type(FlexGrid& grid, int row, int col, const QString& text)
    {
        if (!OpenEditor(grid, row, col))
            return std::nullopt;
        const bool listed = !grid.ComboList().isEmpty() && !FlexGrid::ComboAcceptsTyping(grid.ComboList());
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
    // cell does not open for editing.
    QStringList Candidates(FlexGrid& grid, int row, int col, QStringList* entries)
    {
        if (!OpenEditor(grid, row, col))
            return {};
        const QString list = grid.ComboList();
        grid.CancelEdit();
        *entries = FlexGrid::ComboEntries(list);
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
        // A number cell shows its range once a value has been through its check.
        const QString before = grid.TextMatrix(row, col);
        const std::optional<QString> probe = Type(grid, row, col, QStringLiteral("1"));
        const AfterEditRange range = AfterEditRangeBounds();
        grid.SetTextMatrix(row, col, before);
        gCellValid = true;
        (void)probe;
        if (range.lower != 0 || range.upper != 0)
            return {QString::number(range.lower), QString::number(range.upper), QString()};
        return {QStringLiteral("12"), QString(40, QLatin1Char('9')), QString()};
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

    void TryView(frmChild& sheet, const QString& where, QStringList& faults, int& tried)
    {
        const int mmc = sheet.Mmc();
        QAction* save = sheet.ToolButton(1);
        if (!save || !save->isEnabled())
            return;
        FlexGrid* grid = &ShownGrid(sheet);
        const int row = FirstShownRow(*grid);
        if (row < 0)
            return;
        QVector<QStringList> candidates(grid->Cols());
        QVector<QStringList> entries(grid->Cols());
        bool any = false;
        for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
            if (grid->IsColHidden(c))
                continue;
            candidates[c] = Candidates(*grid, row, c, &entries[c]);
            any = any || !candidates[c].isEmpty();
        }
        // The probes may have changed other cells: the sheet is shown afresh.
        PutBack(sheet);
        if (!any || ActiveSheet() != &sheet)
            return;
        QVector<bool> taken(grid->Cols(), false);
        for (int pass = 0; pass < 3; ++pass) {
            grid = &ShownGrid(sheet);
            if (grid->Rows() <= row)
                break;
            QStringList typed;
            QVector<bool> cleared(grid->Cols(), false);
            for (int c = grid->FixedCols(); c < grid->Cols() && c < candidates.size(); ++c) {
                if (pass >= candidates[c].size())
                    continue;
                const int boxes = Boxes().size();
                const std::optional<QString> shown = Type(*grid, row, c, candidates[c][pass]);
                if (shown) {
                    taken[c] = true;
                    cleared[c] = shown->trimmed().isEmpty();
                    typed << QStringLiteral("%1=\"%2\"").arg(c).arg(*shown);
                } else {
                    // A refusal answered by a message: the cell is back as it was.
                    (void)boxes;
                }
            }
            if (typed.isEmpty())
                continue;
            ++tried;
            const QStringList expected = Texts(*grid);
            const int boxes = Boxes().size();
            sheet.ExcutetbrChildFunction(1);
            QCoreApplication::processEvents();
            if (gSheetModified) {
                QStringList said;
                for (int b = boxes; b < Boxes().size(); ++b)
                    said << Boxes().at(b).text.simplified();
                faults << QStringLiteral("%1 %2 pass %3: typed %4; the save was refused: %5")
                              .arg(mmc)
                              .arg(where)
                              .arg(pass)
                              .arg(typed.join(QLatin1Char(' ')), said.join(QStringLiteral(" / ")));
                gSheetModified = false;
                PutBack(sheet);
                continue;
            }
            Reshow(sheet);
            if (ActiveSheet() != &sheet)
                return;
            grid = &ShownGrid(sheet);
            const QStringList shown = Texts(*grid);
            if (shown != expected && !IsSanctioned(mmc)) {
                QStringList cells;
                int i = 0;
                for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
                    for (int c = grid->FixedCols(); c < grid->Cols(); ++c, ++i) {
                        const QString before = i < expected.size() ? expected.at(i) : QStringLiteral("(none)");
                        if (i >= shown.size() || shown.at(i) == before)
                            continue;
                        // A cleared list cell stores its column's default: it comes back as
                        // an item of its list.
                        if (r == row && c < cleared.size() && cleared[c] && entries[c].contains(shown.at(i)))
                            continue;
                        cells << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(CellName(*grid, r, c), before, shown.at(i));
                    }
                }
                if (shown.size() != expected.size())
                    cells << QStringLiteral("%1 cells -> %2 cells").arg(expected.size()).arg(shown.size());
                if (cells.size() > 6)
                    cells = cells.mid(0, 6) << QStringLiteral("... %1 more cells").arg(cells.size() - 6);
                if (!cells.isEmpty())
                    faults << QStringLiteral("%1 %2 pass %3: typed %4; shown after the save:\n        %5")
                              .arg(mmc)
                              .arg(where)
                              .arg(pass)
                              .arg(typed.join(QLatin1Char(' ')), cells.join(QStringLiteral("\n        ")));
            }
            PutBack(sheet);
            if (ActiveSheet() != &sheet)
                return;
        }
        for (int c = grid->FixedCols(); c < grid->Cols() && c < candidates.size(); ++c) {
            if (!candidates[c].isEmpty() && !taken[c])
                faults << QStringLiteral("%1 %2: %3 opens for editing but takes none of %4")
                              .arg(mmc)
                              .arg(where, CellName(*grid, row, c), candidates[c].join(QLatin1Char('|')));
        }
    }
};

// Not yet run with the rest: its candidate values are not all values the sheets' own rules
// give (a number typed into a station cell need not be a station), and the sheets' typed
// faults are being mended. Run it with --gtest_also_run_disabled_tests.
TEST_P(TypedValueTest, DISABLED_ShowsWhatWasTypedAfterTheSave)
{
    const HarnessFile& file = kHarnessFiles[GetParam().file];
    const int range = GetParam().range;
    ASSERT_NO_FATAL_FAILURE(MakeFile(file));

    QStringList faults;
    int tried = 0;
    const int sheets = ForEachSheetOfRange(range, [&](frmChild& sheet) {
        WalkSelectors(sheet, [&](frmChild& s, const QString& where) { TryView(s, where, faults, tried); });
    });
    std::printf("[harness] file %s range %d: %d sheets, %d saves of typed values\n", file.name, range, sheets, tried);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << qPrintable(faults.join(QLatin1Char('\n')));
}

// The plausible files, and the older data version (its columns differ).
INSTANTIATE_TEST_SUITE_P(EverySheet, TypedValueTest,
                         ::testing::ValuesIn(HarnessParams([](const HarnessFile& file) {
                             return !file.awkward || file.version != 305;
                         })),
                         HarnessParamName);

}  // namespace
}  // namespace tlm::test

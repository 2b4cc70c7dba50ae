// What is typed is what is stored: on every registered sheet, at each tenant and group
// entry of its selectors, values its rules accept are typed through the grid's editor into
// every editable cell of the first row (the first and the last item of a cell's list, the
// low and the high end of its range, a text as long as the cell takes, the cleared cell),
// the sheet is saved and shown again: every cell shows what it showed before the save. A
// cell that opens for editing takes at least one value; a save never refuses a value the
// rules accepted. One test per file and range of sheets.

#include "harness/CellValues.h"

#include <QStringList>

#include <cstdio>
#include <optional>

namespace tlm::test {
namespace {

// Cells shown again in another way than they were typed, each with its reason: the MMC, the
// selector entry it holds at ("" every entry, else a part of the entry's name such as "t30"
// or "(ALL)"), the pass (-1 every pass; 2 the cleared cell).
struct Sanctioned {
    int mmc;
    const char* where;
    int pass;
    const char* reason;
};
constexpr Sanctioned kSanctioned[] = {
    {101, "", -1, "station passcodes are shown masked, whatever is stored"},
    {115, "", -1, "an entry with a blank hour or minute stores none; a cleared message number stores 0 (Cancel)"},
    {1151, "", -1, "an entry with a blank hour or minute stores none; a cleared message number stores 0 (Cancel)"},
    {125, "", -1, "a port listed twice in the table shows twice, both rows showing its first record"},
    {201, "", -1, "the tenant passcode is shown masked, whatever is stored"},
    {406, "", -1, "a destination shows the port's tenant-1 number whatever the sheet's tenant"},
    {407, "", -1, "a trunk set to Not Listed leaves the list"},
    {408, "", -1, "None stores no destination, which shows the default port's number"},
    {303, "", -1, "a list whose first station is cleared is removed and the lists below move up; a station "
                  "shows by its tenant-1 number on every tenant's sheet"},
    {304, "(ALL)", -1, "the all entry always shows every bit set, whatever is stored"},
    {309, "", -1, "None stores the unset destination, which shows as Special Destination"},
    {314, "(ALL)", -1, "the all entry always shows every bit set, whatever is stored"},
    {315, "", -1, "a pair with a cleared station is removed and the next pair shows"},
    {420, "", -1, "a record with no station shows an empty row; once a station is typed its other cells show "
                  "what they store"},
    {433, "(ALL)", -1, "the all entry always shows every bit set, whatever is stored"},
    {501, "", 2, "an emptied timer stores 1"},
    {502, "", 2, "an emptied setting stores its column's default"},
    {503, "", 2, "an emptied setting stores its column's default"},
    {506, "", 2, "an emptied time stores the tone's default"},
    {512, "", -1, "the save packs the filled dates to the front; a half-filled date is stored unset"},
    {513, "", -1, "a time with an empty hour or minute is stored unset"},
    {604, "", -1, "a cleared member closes the list up"},
    {605, "", -1, "a cleared member closes the list up"},
    {701, "t30", -1, "the all-classes entry shows the defaults; its save writes the typed value into every class"},
    {707, "", -1, "authorisation codes are shown masked, whatever is stored"},
    {714, "", 2, "an entry without digits is not stored"},
    {731, "", -1, "only the positions marked Keep are stored"},
    {740, "", -1, "item 0 (Off) empties the table"},
    {752, "", -1, "only the rows marked Keep are stored"},
    {753, "", -1, "only the rows marked Keep are stored"},
    {7531, "", -1, "a clear flag shows the None text, a set one the Disable text"},
    {801, "", -1, "the system password is never shown"},
    {804, "", -1, "an emptied setting stores its column's default"},
    {811, "", -1, "the sheet always opens on its first item"},
    {816, "", 1, "codes 15 and 15 would pack into 255, the unset byte: the save refuses the pair"},
    {823, " g30", -1, "the all-classes entry shows the defaults; its save writes the typed value into every class"},
    {824, "", -1, "a blank number stores 0"},
    {840, "", 2, "a cleared MAC address stores FF in every byte, cleared options 0"},
    {845, "", 2, "a cleared base-station address stores 0.0.0.0"},
    {846, "", 2, "a cleared MAC address stores FF in every byte, a cleared number 0, a cleared mode None"},
    {3041, "(ALL)", -1, "the all entry always shows every bit set, whatever is stored"},
    {3141, "(ALL)", -1, "the all entry always shows every bit set, whatever is stored"},
    {4261, "t1", -1, "destinations are tenant-1 numbers on every tenant's sheet: the tenant-2 numbers typed are "
                     "refused"},
    {4331, "(ALL)", -1, "the all entry always shows code 1, whatever is stored"},
    {8455, "", 2, "a cleared word row stores its row's default"},
    {8471, "", -1, "the sheet always opens with every row at its first item"},
    {8480, "", 2, "a cleared station stores 255, shown as None"},
    {902, "", -1, "a blank cell stores its row's default"},
    {997, "", -1, "the clear mark always opens at NO"},
    {8511, "", -1, "the sheet always shows its first item text"},
};

bool IsSanctioned(int mmc, const QString& where, int pass)
{
    for (const Sanctioned& s : kSanctioned)
        if (s.mmc == mmc && where.contains(QLatin1String(s.where)) && (s.pass < 0 || s.pass == pass))
            return true;
    return false;
}

class TypedValueTest : public CellValueHarness, public ::testing::WithParamInterface<HarnessParam> {
protected:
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
        const PaintHold hold(m_window);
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
        QVector<bool> opens(grid->Cols(), false);
        for (int pass = 0; pass < 3; ++pass) {
            grid = &ShownGrid(sheet);
            if (grid->Rows() <= row)
                break;
            QStringList typed;
            QVector<bool> cleared(grid->Cols(), false);
            for (int c = grid->FixedCols(); c < grid->Cols() && c < candidates.size(); ++c) {
                if (pass >= candidates[c].size())
                    continue;
                // A refused value is answered by a message and the cell is back as it was; a
                // cell another typed value locked is not tried.
                bool opened = false;
                const std::optional<QString> shown = Type(*grid, row, c, candidates[c][pass], &opened);
                opens[c] = opens[c] || opened;
                if (shown) {
                    taken[c] = true;
                    cleared[c] = shown->trimmed().isEmpty();
                    typed << QStringLiteral("%1=\"%2\"").arg(c).arg(*shown);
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
                if (!IsSanctioned(mmc, where, pass))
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
            // A save whose typed values were all cleared cells counts as the cleared pass.
            bool allCleared = true;
            for (int c = grid->FixedCols(); c < grid->Cols() && c < candidates.size(); ++c)
                allCleared = allCleared && (candidates[c].size() <= pass || cleared[c]);
            if (shown != expected && !IsSanctioned(mmc, where, allCleared ? 2 : pass)) {
                QStringList cells;
                int i = 0;
                for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
                    for (int c = grid->FixedCols(); c < grid->Cols(); ++c, ++i) {
                        const QString before = i < expected.size() ? expected.at(i) : QStringLiteral("(none)");
                        if (i >= shown.size() || SameValue(shown.at(i), before))
                            continue;
                        if (r == row && c < cleared.size() && cleared[c] && IsValueOfCell(shown.at(i), entries[c], candidates[c]))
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
            if (!candidates[c].isEmpty() && opens[c] && !taken[c])
                faults << QStringLiteral("%1 %2: %3 opens for editing but takes none of %4")
                              .arg(mmc)
                              .arg(where, CellName(*grid, row, c), candidates[c].join(QLatin1Char('|')));
        }
    }
};

TEST_P(TypedValueTest, ShowsWhatWasTypedAfterTheSave)
{
    const HarnessFile& file = kHarnessFiles[GetParam().file];
    const int range = GetParam().range;
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(file));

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
                             return !file.fresh && (!file.awkward || file.version != 305);
                         })),
                         HarnessParamName);

}  // namespace
}  // namespace tlm::test

// What is pasted or repeated is stored as what is typed: on the plain files of kinds 30 and
// 34, at each tenant and group entry of every registered sheet, the values the typed walk
// (TypedValueTest) types into the editable cells of the first row are typed into them, the
// sheet is saved and the tables it stored are kept and put back; then the same texts are
// pasted into the same cells (the text put on the clipboard, the cell selected, Ctrl+V to the
// shown grid view) and the sheet saved again. Both roads show the same cells and the same
// messages, and store the same rows or refuse the save alike. At the first group entry of
// each tenant, Repeat (Ctrl+R, the start value answered) over the first two shown rows is held
// against typing the texts it puts into them in the same way. A text that a list taking no
// typing does not offer is refused by typing and by the paste: the cell keeps its text and a
// save stores nothing. One test per file and range of sheets.

#include "harness/CellValues.h"

#include "core/DialogSupport.h"
#include "platform/FlexGridView.h"
#include "sheet/SheetLayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <map>
#include <optional>

namespace tlm::test {
namespace {

// Cells whose pasted or repeated value is known to be stored or shown otherwise than the typed
// one, each with its reason: the MMC, the selector entry it holds at ("" every entry, else a
// part of the entry's name), the pass (-1 every pass; 0-2 the pasted low, high and cleared
// values, 3 the refused texts, 4 and 5 the repeated low and high values, kEitherRepeat both).
// The pass of the texts a list does not offer, and the first of Repeat's (4 the low value, 5
// the high one).
constexpr int kRefusedPass = 3;
constexpr int kRepeatPass = 4;
// Both of Repeat's passes, in the exception table.
constexpr int kEitherRepeat = -2;

struct Sanctioned {
    int mmc;
    const char* where;
    int pass;
    const char* reason;
};
constexpr Sanctioned kSanctioned[] = {
    // Not a fault: letters in an address, which both roads refuse: the paste says so and keeps
    // the address, while typing's filter drops every key and the empty editor clears it.
    {8455, "BASIC WBS", 0, "both roads refuse letters in an address; typed, the empty editor clears the cell"},
    // Not a fault: a dotted address both roads refuse, in their own words: typing drops the
    // dots and names the twelve digits the cell takes, a paste names the dot.
    {840, "", 0, "both roads refuse a dotted address; the paste names the dot, typing the length"},
    {846, "", 0, "both roads refuse a dotted address; the paste names the dot, typing the length"},
    {846, "", kRepeatPass, "both roads refuse a dotted address; Repeat names the dot, typing the length"},
    // Not a fault: None empties a card slot on both roads, but the typed stand-in reads the
    // emptied slot as a text the cell's filter dropped and puts the card back.
    {999, "", kRepeatPass, "None empties the slot on both roads; the typed stand-in can't tell it from a dropped text"},
};

bool IsSanctioned(int mmc, const QString& where, int pass)
{
    for (const Sanctioned& s : kSanctioned)
        if (s.mmc == mmc && where.contains(QLatin1String(s.where))
            && (s.pass == -1 || s.pass == pass || (s.pass == kEitherRepeat && pass >= kRepeatPass)))
            return true;
    return false;
}

// The question that offers to cut a text to its cell's length.
constexpr int kTextCutIt = 2394;


// What one road left: the texts of the grid's cells after the entry, the messages shown on the
// way, whether the save was refused (and what it said), and the rows of each table the save
// changed.
struct RoadResult {
    QStringList cells;
    QStringList said;
    bool unsaid = false;  // a refusal was left to the cell's key filter, which says nothing
    bool refused = false;
    QStringList refusal;
    std::map<QString, QStringList> stored;
};

class PastedValueTest : public CellValueHarness, public ::testing::WithParamInterface<HarnessParam> {
protected:
    // The text to enter into each column of a row; a column without one is left alone.
    using Values = QVector<std::optional<QString>>;

    static QString ValuesText(const Values& values)
    {
        QStringList texts;
        for (int c = 0; c < values.size(); ++c)
            if (values[c])
                texts << QStringLiteral("%1=\"%2\"").arg(c).arg(*values[c]);
        return texts.join(QLatin1Char(' '));
    }

    static int NextShownRow(const FlexGrid& grid, int row)
    {
        for (int r = row + 1; r < grid.Rows(); ++r)
            if (!grid.IsRowHidden(r))
                return r;
        return -1;
    }

    static FlexGridView& ShownView(frmChild& sheet)
    {
        return &ShownGrid(sheet) == sheet.grdForm ? *sheet.grdFormView : *sheet.grdTollView;
    }

    // Pastes the text into the cell as a technician does: the text on the clipboard, the cell
    // selected, Ctrl+V to the grid view.
    static void Paste(frmChild& sheet, int row, int col, const QString& text)
    {
        FlexGrid& grid = ShownGrid(sheet);
        FlexGridView& view = ShownView(sheet);
        QGuiApplication::clipboard()->setText(text);
        grid.UserMoveTo(row, col);
        grid.UserClick();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // Repeat as a technician runs it: the cell of the first row selected down to the second
    // row, Ctrl+R to the grid view, the start value answered in the box.
    static void RepeatDown(frmChild& sheet, int row, int nextRow, int col, const QString& start)
    {
        FlexGrid& grid = *sheet.grdForm;
        FlexGridView& view = *sheet.grdFormView;
        grid.UserMoveTo(row, col);
        grid.UserClick();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        if (grid.Row() != row || grid.Col() != col || grid.RowSel() != nextRow || grid.ColSel() != col)
            grid.Select(row, col, nextRow, col);
        gInputBoxHook = [start](const QString&, const QString&) { return start; };
        QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
        QCoreApplication::processEvents();
        gInputBoxHook = nullptr;
    }

    // The text Repeat puts into the row after the one that took `start`: a start that ends in
    // a number (after its first "-" when it has one) counts up by one, any other is the same.
    static QString NextRepeated(const QString& start)
    {
        const int dash = start.indexOf(QLatin1Char('-'));
        const QString prefix = dash >= 0 ? start.left(dash + 1) : QString();
        bool ok = false;
        const qlonglong number = start.mid(dash + 1).trimmed().toLongLong(&ok);
        return ok ? prefix + QString::number(number + 1) : start;
    }

    static QStringList RowTexts(const TableDump& dump)
    {
        QStringList rows;
        for (const auto& row : dump.rows)
            rows << HarnessRowText(row);
        return rows;
    }

    const QStringList& KeptRows(const QString& table)
    {
        auto it = m_keptRows.find(table);
        if (it == m_keptRows.end())
            it = m_keptRows.insert(table, RowTexts(m_baseline[table]));
        return *it;
    }

    // The rows of every table written since the writes were last counted that no longer holds
    // its kept rows; each is put back afterwards and the writes are counted again.
    std::map<QString, QStringList> TakeStored()
    {
        std::map<QString, QStringList> stored;
        for (auto it = m_writes.cbegin(); it != m_writes.cend(); ++it) {
            if (gCustomerDb.TableWrites(it.key()) == it.value())
                continue;
            QStringList rows = RowTexts(Dump(it.key()));
            if (rows == KeptRows(it.key()))
                continue;
            stored[it.key()] = std::move(rows);
            Restore(it.key());
        }
        m_writes = Writes();
        return stored;
    }

    // Saves the sheet and takes what the save stored, then shows the sheet again as the file
    // holds it.
    void SaveAndTake(frmChild& sheet, RoadResult& result)
    {
        const int boxes = Boxes().size();
        sheet.ExcutetbrChildFunction(1);
        QCoreApplication::processEvents();
        if (gSheetModified) {
            result.refused = true;
            for (int b = boxes; b < Boxes().size(); ++b)
                result.refusal << Boxes().at(b).text.simplified();
        }
        result.stored = TakeStored();
        Reshow(sheet);
        // A sheet that reads its rows when it is laid out (not when a selector entry is
        // chosen) is laid out again, at the entries it showed.
        if (Texts(ShownGrid(sheet)) != m_shownBefore) {
            std::int16_t mmc = sheet.Mmc(), tenant = sheet.TenantIndex(), group = sheet.GroupIndex();
            const int t = sheet.cboTenant->currentIndex(), g = sheet.cboGroup->currentIndex();
            RedrawSheetLayout(mmc, tenant, group);
            QCoreApplication::processEvents();
            if (sheet.cboTenant->currentIndex() != t)
                ChooseTenant(sheet, t);
            if (sheet.cboGroup->currentIndex() != g)
                ChooseGroup(sheet, g);
        }
    }

    // The tables two roads stored differently, with the rows that differ; the roads are named
    // `first` and `second`.
    QStringList Contrast(const std::map<QString, QStringList>& typed, const std::map<QString, QStringList>& pasted,
                         const QString& first = QStringLiteral("typed"), const QString& second = QStringLiteral("pasted"))
    {
        std::set<QString> tables;
        for (const auto& [table, rows] : typed)
            tables.insert(table);
        for (const auto& [table, rows] : pasted)
            tables.insert(table);
        QStringList found;
        for (const QString& table : tables) {
            const auto t = typed.find(table);
            const auto p = pasted.find(table);
            const QStringList& a = t != typed.end() ? t->second : KeptRows(table);
            const QStringList& b = p != pasted.end() ? p->second : KeptRows(table);
            if (a == b)
                continue;
            QString text = QStringLiteral("table %1: %2 %3 rows, %4 %5").arg(table, first).arg(a.size()).arg(second).arg(b.size());
            int shown = 0;
            for (int r = 0; r < std::max(a.size(), b.size()) && shown < 3; ++r) {
                const QString x = r < a.size() ? a.at(r) : QStringLiteral("(none)");
                const QString y = r < b.size() ? b.at(r) : QStringLiteral("(none)");
                if (x == y)
                    continue;
                text += QStringLiteral("\n          %1: %2\n          %3: %4").arg(first, x.left(200), second, y.left(200));
                ++shown;
            }
            found << text;
        }
        return found;
    }

    // The cells whose texts differ between two states of the grid, named `first` and `second`.
    static QStringList CellsThatDiffer(const FlexGrid& grid, const QStringList& typed, const QStringList& pasted,
                                       const QString& first = QStringLiteral("typed"),
                                       const QString& second = QStringLiteral("pasted"))
    {
        QStringList cells;
        int i = 0;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c, ++i) {
                if (i < typed.size() && i < pasted.size() && !SameValue(typed.at(i), pasted.at(i)))
                    cells << QStringLiteral("%1: %2 \"%3\", %4 \"%5\"")
                                 .arg(CellName(grid, r, c), first, typed.at(i), second, pasted.at(i));
            }
        }
        if (typed.size() != pasted.size())
            cells << QStringLiteral("%1 %2 cells, %3 %4").arg(first).arg(typed.size()).arg(second).arg(pasted.size());
        return cells;
    }

    // The messages shown since `boxes`.
    QStringList SaidSince(int boxes) const
    {
        QStringList said;
        for (int b = boxes; b < Boxes().size(); ++b)
            said << Boxes().at(b).text.simplified();
        return said;
    }

    // The roads a value takes into a cell.
    enum class Road { Typed, Pasted, Repeated };

    // The texts of `values` (by column; a column without one is left alone) entered into the
    // first row by one road, the sheet saved. With a next row, into both rows: Repeat from the
    // first row down to the next, or typed as Repeat would fill them.
    RoadResult Enter(frmChild& sheet, int row, const Values& values, Road road, int nextRow = -1)
    {
        RoadResult result;
        const int boxes = Boxes().size();
        for (int c = 0; c < values.size(); ++c) {
            if (!values[c] || ShownGrid(sheet).Rows() <= std::max(row, nextRow))
                continue;
            if (road == Road::Pasted) {
                Paste(sheet, row, c, *values[c]);
            } else if (road == Road::Repeated) {
                RepeatDown(sheet, row, nextRow, c, *values[c]);
            } else {
                bool opened = false;
                const std::optional<QString> taken = Type(ShownGrid(sheet), row, c, *values[c], &opened);
                // Repeat stops at a refused row; a row closed to edits uses up no number.
                if (nextRow < 0 || (!taken && opened))
                    continue;
                const QString next = taken ? NextRepeated(*values[c]) : *values[c];
                FlexGrid& grid = ShownGrid(sheet);
                const QString before = grid.TextMatrix(nextRow, c);
                const std::optional<QString> second = Type(grid, nextRow, c, next);
                // A text whose every key the cell's filter drops can't be typed: the cell
                // refuses it, as it refuses it from Repeat (whose message typing can't show).
                if (second && second->isEmpty() && !next.isEmpty()) {
                    grid.SetTextMatrix(nextRow, c, before);
                    result.unsaid = true;
                }
            }
        }
        result.cells = Texts(ShownGrid(sheet));
        result.said = SaidSince(boxes);
        // A text longer than its cell holds is asked about (cut it, or keep the cell as it
        // was) where the editor lets it through; typing mostly stops at the cell's length.
        result.said.removeIf([](const QString& said) { return said.contains(GetLangText(kTextCutIt)); });
        SaveAndTake(sheet, result);
        return result;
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
        const PaintHold hold(m_window);
        QVector<QStringList> candidates(grid->Cols());
        QVector<QStringList> entries(grid->Cols());
        QVector<bool> fixedList(grid->Cols(), false);
        bool any = false;
        for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
            if (grid->IsColHidden(c))
                continue;
            bool fixed = false;
            candidates[c] = Candidates(*grid, row, c, &entries[c], &fixed);
            fixedList[c] = fixed;
            any = any || !candidates[c].isEmpty();
        }
        PutBack(sheet);
        if (!any || ActiveSheet() != &sheet)
            return;
        const QStringList shownBefore = Texts(ShownGrid(sheet));
        m_shownBefore = shownBefore;
        // Some sheets take no paste (the command is off): there only the refused texts are tried.
        QAction* paste = sheet.ToolButton(7);
        const bool pastes = paste && paste->isEnabled();

        // The typed road against another (`other`: "pasted" or "repeated").
        const auto compare = [&](int pass, const Values& values, const RoadResult& typed, const RoadResult& pasted,
                                 const QString& other) {
            QStringList found;
            if (typed.said != pasted.said && !typed.unsaid)
                found << QStringLiteral("typed, it said: %1\n        %2, it said: %3")
                             .arg(typed.said.join(QStringLiteral(" / ")), other, pasted.said.join(QStringLiteral(" / ")));
            found << CellsThatDiffer(ShownGrid(sheet), typed.cells, pasted.cells, QStringLiteral("typed"), other);
            if (typed.refused != pasted.refused)
                found << QStringLiteral("the save of the typed values was %1, of the %2 ones %3: %4")
                             .arg(typed.refused ? QStringLiteral("refused") : QStringLiteral("taken"), other,
                                  pasted.refused ? QStringLiteral("refused") : QStringLiteral("taken"),
                                  (typed.refused ? typed.refusal : pasted.refusal).join(QStringLiteral(" / ")));
            found << Contrast(typed.stored, pasted.stored, QStringLiteral("typed"), other);
            if (found.isEmpty() || IsSanctioned(mmc, where, pass))
                return;
            faults << QStringLiteral("%1 %2 pass %3: %4 %5:\n        %6")
                          .arg(mmc)
                          .arg(where)
                          .arg(pass)
                          .arg(other, ValuesText(values), found.join(QStringLiteral("\n        ")));
        };

        for (int pass = 0; pass < 3 && pastes; ++pass) {
            Values values(candidates.size());
            bool some = false;
            for (int c = 0; c < candidates.size(); ++c) {
                if (pass < candidates[c].size()) {
                    values[c] = candidates[c][pass];
                    some = true;
                }
            }
            if (!some)
                continue;
            ++tried;
            const RoadResult typed = Enter(sheet, row, values, Road::Typed);
            if (ActiveSheet() != &sheet)
                return;
            const RoadResult pasted = Enter(sheet, row, values, Road::Pasted);
            if (ActiveSheet() != &sheet)
                return;
            compare(pass, values, typed, pasted, QStringLiteral("pasted"));
        }

        // Repeat from the first shown row down to the next, on the sheet's own grid, at the
        // first group entry of each tenant: the low value, and the high one (a number starts
        // one below it, so that the second row takes the high end). A start value can't be
        // empty.
        QAction* repeat = sheet.ToolButton(20);
        const int nextRow = &ShownGrid(sheet) == sheet.grdForm ? NextShownRow(*sheet.grdForm, row) : -1;
        const bool firstEntry = where.contains(QLatin1String(" g0 "));
        for (int pass = 0; pass < 2 && firstEntry && nextRow > 0 && repeat && repeat->isEnabled(); ++pass) {
            Values values(candidates.size());
            bool some = false;
            for (int c = 0; c < candidates.size(); ++c) {
                if (pass < candidates[c].size() && !candidates[c][pass].isEmpty()) {
                    values[c] = candidates[c][pass];
                    bool number = false;
                    const qlonglong high = values[c]->toLongLong(&number);
                    if (pass == 1 && number && high > 0 && !values[c]->startsWith(QLatin1Char('-')))
                        values[c] = QString::number(high - 1);
                    some = true;
                }
            }
            if (!some)
                continue;
            ++tried;
            const RoadResult typed = Enter(sheet, row, values, Road::Typed, nextRow);
            if (ActiveSheet() != &sheet)
                return;
            const RoadResult repeated = Enter(sheet, row, values, Road::Repeated, nextRow);
            if (ActiveSheet() != &sheet)
                return;
            compare(kRepeatPass + pass, values, typed, repeated, QStringLiteral("repeated"));
        }

        // A text no fixed list offers: refused on both roads, every cell as it was, and a save
        // afterwards stores nothing.
        Values unoffered(fixedList.size());
        bool some = false;
        for (int c = 0; c < fixedList.size(); ++c) {
            if (!fixedList[c])
                continue;
            QString text = QStringLiteral("Zq9");
            while (entries[c].contains(text, Qt::CaseInsensitive))
                text += QLatin1Char('9');
            unoffered[c] = text;
            some = true;
        }
        if (!some)
            return;
        ++tried;
        for (const bool byPaste : {false, true}) {
            if (byPaste && !pastes)
                break;
            const RoadResult result = Enter(sheet, row, unoffered, byPaste ? Road::Pasted : Road::Typed);
            if (ActiveSheet() != &sheet)
                return;
            QStringList found = CellsThatDiffer(ShownGrid(sheet), shownBefore, result.cells, QStringLiteral("before"),
                                                byPaste ? QStringLiteral("pasted") : QStringLiteral("typed"));
            if (result.refused)
                found << QStringLiteral("the save was refused: ") + result.refusal.join(QStringLiteral(" / "));
            found << Contrast({}, result.stored, QStringLiteral("kept"), QStringLiteral("stored"));
            if (found.isEmpty() || IsSanctioned(mmc, where, kRefusedPass))
                continue;
            faults << QStringLiteral("%1 %2: %3 %4, which no list offers:\n        %5")
                          .arg(mmc)
                          .arg(where, byPaste ? QStringLiteral("pasted") : QStringLiteral("typed"), ValuesText(unoffered),
                               found.join(QStringLiteral("\n        ")));
        }
    }

    QHash<QString, QStringList> m_keptRows;
    QStringList m_shownBefore;
};

TEST_P(PastedValueTest, StoresWhatTypingStores)
{
    const HarnessFile& file = kHarnessFiles[GetParam().file];
    const int range = GetParam().range;
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(file));

    QStringList faults;
    int tried = 0;
    const int sheets = ForEachSheetOfRange(range, [&](frmChild& sheet) {
        WalkSelectors(sheet, [&](frmChild& s, const QString& where) { TryView(s, where, faults, tried); });
    });
    std::printf("[harness] file %s range %d: %d sheets, %d values entered by both roads\n", file.name, range, sheets, tried);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << qPrintable(faults.join(QLatin1Char('\n')));
}

// The plausible files of both kinds.
INSTANTIATE_TEST_SUITE_P(EverySheet, PastedValueTest,
                         ::testing::ValuesIn(HarnessParams([](const HarnessFile& file) {
                             return !file.fresh && !file.awkward && !file.otherCards;
                         })),
                         HarnessParamName);

}  // namespace
}  // namespace tlm::test

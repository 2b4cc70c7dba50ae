// The list cells of sheets shown on a new file, driven as a technician drives them: keys
// typed into the grid view, Ctrl+R over a column, keys into the value pop-up, and the
// headings as the view shows them. A text that is no entry of a cell's list is refused as
// the cell is left, naming what the cell takes, and the cell keeps what it held.

#include "core/DialogSupport.h"
#include "harness/NewFiles.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/ShownSheetFixture.h"
#include "sheet/frmCellSelection.h"

#include <QFontMetricsF>
#include <QListWidget>
#include <QStyle>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tlm::test {
namespace {

constexpr int kTextNoEntryOfList = 2546;

class ShownSheetListCellsTest : public ShownSheetFixture {
protected:
    // A new file of the kind (cards placed through the card sheet), its ports numbered when
    // asked.
    void TakeNewFile(int kind, bool numbered)
    {
        ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kind == 34 ? kNewFiles[1] : kNewFiles[0]));
        if (numbered)
            ASSERT_NO_FATAL_FAILURE(NumberPorts());
    }

    // The list of the cell in column 1 opened by a key typed into it, and the key taken back
    // with Backspace: *entry is the last entry it offers that `wanted` takes, and the editor
    // is open and empty.
    static void PickOffered(frmChild& sheet, int row, const QString& key,
                            const std::function<bool(const QString&)>& wanted, QString* entry)
    {
        FlexGrid& grid = *sheet.grdForm;
        Click(*sheet.grdFormView, row, 1);
        Type(*sheet.grdFormView, key);
        ASSERT_TRUE(grid.IsEditing());
        for (const QString& offered : Offered(grid))
            if (wanted(offered))
                *entry = offered;
        ASSERT_FALSE(entry->isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    }
};

class TypedListCellTest : public ShownSheetListCellsTest, public ::testing::WithParamInterface<int> {};

// A text typed into a list cell that names none of its entries, whether the list takes
// typing or not: the cell keeps what it held, no card is placed and no port changes, and the
// message names the text and the entries the cell takes.
TEST_P(TypedListCellTest, TextThatNamesNoEntryIsRefusedAsTheCellIsLeft)
{
    const int kind = GetParam();
    struct Case {
        int kind;
        int mmc;
        const char* row;  // the caption of its row
        int col;
        const char* typed;
        char leave;  // '\n' Enter, '\t' Tab
    };
    const Case cases[] = {
        // Slot 4 of a kind-30 cabinet offers no digital trunk card; DJX2-OP1 of kind 34 no
        // station card.
        {30, 999, "4", 1, "DTI30", '\n'},
        {30, 999, "4", 1, "DTI24", '\n'},
        {30, 999, "4", 1, "DTI24B", '\n'},
        {30, 999, "4", 1, "XYZ9", '\n'},
        {30, 999, "4", 1, "DTI30", '\t'},
        {34, 999, "DJX2-OP1", 1, "DLI16", '\n'},
        // A list that takes typing: only the start of an entry, or more than it.
        {30, 802, "100", 1, "A", '\n'},
        {30, 802, "100", 1, "Al", '\n'},
        {30, 802, "100", 1, "A", '\t'},
        {30, 802, "100", 1, "Allowedx", '\n'},
    };
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(kind, false));
    for (const Case& c : cases) {
        if (c.kind != kind)
            continue;
        SCOPED_TRACE(std::to_string(c.mmc) + " " + c.row + ": " + c.typed + (c.leave == '\t' ? " Tab" : " Enter"));
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        FlexGridView& view = *sheet->grdFormView;
        const int row = RowLabelled(grid, QString::fromLatin1(c.row));
        ASSERT_GE(row, grid.FixedRows());
        const QString held = grid.TextMatrix(row, c.col);
        const auto cards = gSlotCards;
        const auto devices = gPortDevices;
        const qsizetype boxes = Boxes().size();
        const QString typed = QString::fromLatin1(c.typed);

        Click(view, row, c.col);
        Type(view, typed.left(1));
        ASSERT_TRUE(grid.IsEditing());
        const QStringList offered = Offered(grid);
        ASSERT_FALSE(offered.isEmpty());
        ASSERT_FALSE(offered.contains(typed, Qt::CaseInsensitive)) << qPrintable(offered.join(QLatin1Char(',')));
        Type(view, typed.mid(1) + QLatin1Char(c.leave));

        EXPECT_FALSE(grid.IsEditing());
        EXPECT_EQ(grid.TextMatrix(row, c.col), held);
        EXPECT_TRUE(gSlotCards == cards) << "a card was placed";
        EXPECT_TRUE(gPortDevices == devices) << "the ports' devices changed";
        EXPECT_FALSE(gSheetModified);
        ASSERT_EQ(Boxes().size(), boxes + 1) << "no word of the refusal";
        const QString message = Boxes().last().text;
        EXPECT_EQ(message, Lang(kTextNoEntryOfList).arg(typed, offered.join(QStringLiteral(", "))));
        CloseSheets();
    }
}

INSTANTIATE_TEST_SUITE_P(Kind, TypedListCellTest, ::testing::Values(30, 34),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// A card the slot offers, typed in full in any letter case, is placed as the list spells it.
TEST_F(ShownSheetListCellsTest, CardTheSlotOffersTypedInFullIsPlaced)
{
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(30, false));
    frmChild* sheet = Show(999);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    const int row = RowLabelled(grid, QStringLiteral("4"));
    ASSERT_GE(row, grid.FixedRows());
    const QString held = grid.TextMatrix(row, 1);
    const auto heldCard = gSlotCards[0][std::size_t(row - 1)];
    // Another card than the slot's.
    const auto other = [&](const QString& entry) { return entry != held && entry != Lang(10000); };
    QString card;
    ASSERT_NO_FATAL_FAILURE(PickOffered(*sheet, row, QStringLiteral("X"), other, &card));
    Type(*sheet->grdFormView, card.toLower() + QLatin1Char('\n'));
    EXPECT_EQ(grid.TextMatrix(row, 1), card);
    EXPECT_NE(gSlotCards[0][std::size_t(row - 1)], heldCard);
    EXPECT_TRUE(gSheetModified);
}

// An entry of a list that takes typing, typed in another letter case, is taken and shown as
// the list spells it.
TEST_F(ShownSheetListCellsTest, EntryTypedInAnotherCaseShowsAsTheListSpellsIt)
{
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(30, false));
    frmChild* sheet = Show(802);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    const int row = RowLabelled(grid, QStringLiteral("100"));
    ASSERT_GE(row, grid.FixedRows());
    const QString held = grid.TextMatrix(row, 1);
    // Another entry than the cell's, one its lower case would not spell.
    const auto other = [&](const QString& offered) {
        return offered.compare(held.trimmed(), Qt::CaseInsensitive) != 0 && offered.toLower() != offered;
    };
    QString entry;
    ASSERT_NO_FATAL_FAILURE(PickOffered(*sheet, row, QStringLiteral("x"), other, &entry));
    const qsizetype boxes = Boxes().size();
    Type(*sheet->grdFormView, entry.toLower() + QLatin1Char('\n'));
    EXPECT_EQ(grid.TextMatrix(row, 1), entry);
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_TRUE(gSheetModified);
}

// Repeat (Ctrl+R) over a list column puts in only what the list offers: a number that is no
// entry is refused at the first row, naming the entries, and no row takes a number.
TEST_F(ShownSheetListCellsTest, RepeatOverAListColumnFillsNoNumberTheListDoesNotHold)
{
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(30, true));
    frmChild* sheet = Show(100);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    FlexGridView& view = *sheet->grdFormView;
    constexpr int kStationType = 2;
    const int first = grid.FixedRows();
    ASSERT_GE(grid.Rows(), first + 4);
    QStringList before;
    for (int r = first; r < first + 4; ++r)
        before << grid.TextMatrix(r, kStationType);
    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("7"); };
    const qsizetype boxes = Boxes().size();

    Click(view, first, kStationType);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();

    QStringList after;
    for (int r = first; r < first + 4; ++r)
        after << grid.TextMatrix(r, kStationType);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(gSheetModified);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    const QString message = Boxes().last().text;
    const QString opening = Lang(kTextNoEntryOfList).arg(QStringLiteral("7"), QStringLiteral("\x01")).section(QLatin1Char('\x01'), 0, 0);
    EXPECT_TRUE(message.startsWith(opening)) << qPrintable(message);
    EXPECT_TRUE(message.contains(before.first())) << "the entries are named: " << qPrintable(message);
}

// The value pop-up of the key sheet, after a typed part of a feature name: Enter, Space, or
// Down and Enter pick the row it shows as current.
TEST_F(ShownSheetListCellsTest, ValuePopUpPicksItsCurrentRowWithTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(30, true));
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int row;  // of the list, the last one at most
    };
    const Case cases[] = {
        {"Enter", {Qt::Key_Return}, 0},
        {"Space", {Qt::Key_Space}, 0},
        {"Down, Enter", {Qt::Key_Down, Qt::Key_Return}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = Show(722);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        QStringList shown;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* form = qobject_cast<frmCellSelection*>(modal);
            if (!form) {
                modal->close();
                return;
            }
            for (int i = 0; i < form->lstCellItem->count(); ++i)
                shown << form->lstCellItem->item(i)->text();
            for (Qt::Key key : c.keys) {
                QWidget* target = form->focusWidget() ? form->focusWidget() : form->lstCellItem;
                QTest::keyClick(target, key);
            }
        });
        Click(*sheet->grdFormView, 1, 1);
        Type(*sheet->grdFormView, QStringLiteral("CO\n"));
        ASSERT_EQ(watcher.Seen(), QStringList{QStringLiteral("tlm::frmCellSelection")});
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(grid.TextMatrix(1, 1), shown.at(std::min<int>(c.row, int(shown.size()) - 1)));
        CloseSheets();
    }
}

// The headings of a station sheet show whole on screen: a column is at least as wide as
// every line of its heading (300's "CID Phone" above its number).
TEST_F(ShownSheetListCellsTest, HeadingsOfSeveralLinesShowWhole)
{
    ASSERT_NO_FATAL_FAILURE(TakeNewFile(30, true));
    frmChild* sheet = Show(300);
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    FlexGridView& view = *sheet->grdFormView;
    const QFontMetricsF metrics(view.font());
    // A cell's text stands inside the margins of its focus frame, within the cell the view
    // shows (its grid line aside).
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int multiLine = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        if (view.isColumnHidden(c))
            continue;
        for (int r = 0; r < grid.FixedRows(); ++r) {
            if (view.columnSpan(r, c) > 1)
                continue;
            QString label = grid.TextMatrix(r, c);
            label.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            const QStringList lines = label.split(QLatin1Char('\n'));
            multiLine += lines.size() > 1 ? 1 : 0;
            for (const QString& line : lines)
                EXPECT_GE(view.visualRect(view.model()->index(r, c)).width(), std::ceil(metrics.horizontalAdvance(line)) + margins)
                    << "column " << c << ": " << qPrintable(line);
        }
    }
    EXPECT_GT(multiLine, 0) << "no heading of two lines";
}

}  // namespace
}  // namespace tlm::test

// The captions of shipped sheets as the layout draws them from the installed reference rows:
// the tenant selector's label, the port column's title of the trunk option sheets, header
// cells merged over the columns they name, and header texts that fit their cells.

#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/StandInMainFrame.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QStyle>

#include <memory>
#include <set>
#include <vector>

namespace tlm::test {
namespace {

class SheetCaptionsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gSystemKind = 34;
        gCountryId = 0;
        gDbVersion = 305;
        gSheetModified = false;
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        m_sheet = AddSheetInFront(m_main->MdiArea());
        ASSERT_EQ(ActiveSheet(), m_sheet);
    }
    void TearDown() override
    {
        for (std::int16_t mmc : m_registered)
            UnregisterSheetMmc(mmc);
        gSheetModified = false;
        m_main.reset();
        AppFixture::TearDown();
    }

    // Lays the MMC out as a new sheet with its shipped rows; the loader is a stand-in that
    // loads nothing, so the grid holds what the layout and the MMC's selector set-up wrote
    // (the cells of a sheet laid out before are cleared first).
    void Draw(std::int16_t mmc)
    {
        Grid().Clear();
        if (m_registered.insert(mmc).second)
            RegisterSheetMmc(mmc, [](std::int16_t&, std::int16_t&, std::int16_t&) {}, {});
        std::int16_t tenant = 0;
        std::int16_t group = 0;
        DrawSheetLayout(mmc, tenant, group);
    }

    FlexGrid& Grid() { return *m_sheet->grdForm; }

    // The cells whose text is wider or taller than the cell, or the merged block, that
    // shows it.
    QStringList CutTexts()
    {
        const FlexGrid& grid = Grid();
        const FlexGridView& view = *m_sheet->grdFormView;
        const QFontMetrics metrics(view.font());
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int gridLine = 1;
        const auto pixelsX = [&](int twips) { return FlexGridView::TwipsToPixels(twips, view.logicalDpiX()); };
        const auto pixelsY = [&](int twips) { return FlexGridView::TwipsToPixels(twips, view.logicalDpiY()); };
        QStringList cut;
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = 0; c < grid.Cols(); ++c) {
                const QRect block = grid.MergedRange(r, c);
                if (block.x() != c || block.y() != r)
                    continue;  // shown by the block's first cell
                QString text = grid.TextMatrix(r, c);
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
                if (text.trimmed().isEmpty())
                    continue;
                int width = 0;
                for (int k = block.left(); k <= block.right(); ++k)
                    width += pixelsX(grid.ColWidth(k));
                int height = 0;
                for (int k = block.top(); k <= block.bottom(); ++k)
                    height += pixelsY(grid.RowHeight(k));
                if (width == 0 || height == 0)
                    continue;  // hidden
                const int room = width - gridLine - 2 * margin;
                const QRect needed =
                    metrics.boundingRect(QRect(0, 0, room, 10000), Qt::AlignCenter | Qt::TextWordWrap, text);
                if (needed.width() > room || needed.height() > height - gridLine) {
                    cut << QStringLiteral("(%1, %2) \"%3\": needs %4 x %5, has %6 x %7")
                               .arg(r).arg(c).arg(text).arg(needed.width()).arg(needed.height())
                               .arg(room).arg(height - gridLine);
                }
            }
        }
        return cut;
    }

    std::unique_ptr<StandInMainFrame> m_main;
    frmChild* m_sheet = nullptr;
    std::set<std::int16_t> m_registered;
};

TEST_F(SheetCaptionsTest, PerTenantSheetsLabelTheirTenantSelector)
{
    for (const std::int16_t mmc : {741, 743, 744, 746, 747, 748, 749, 7511, 759, 760, 761}) {
        Draw(mmc);
        EXPECT_FALSE(m_sheet->cboTenant->isHidden()) << mmc;
        EXPECT_FALSE(m_sheet->lblTenant->isHidden()) << mmc;
        EXPECT_EQ(m_sheet->lblTenant->text(), QStringLiteral("Tenant")) << mmc;
    }
}

TEST_F(SheetCaptionsTest, HeaderTextsAndTheBlocksTheyAreMergedInto)
{
    struct Cell {
        int row, col;
        QString text;
        QRect block;  // x = first column, y = first row; 1 x 1 when not merged
    };
    struct Case {
        std::int16_t mmc;
        std::vector<Cell> cells;
    };
    const QString option1 = QStringLiteral("Option\n\r1");
    const std::vector<Case> cases = {
        // The trunk option sheets title their port column too.
        {413, {{0, 0, "Port", {0, 0, 1, 1}}, {0, 1, "Trunk Number", {1, 0, 1, 1}}, {0, 2, option1, {2, 0, 1, 1}}}},
        {415, {{0, 0, "Port", {0, 0, 1, 1}}, {0, 2, option1, {2, 0, 1, 1}}}},
        // Each range's title spans its four columns, each time's title its hour and minute.
        {507,
         {{0, 0, "Day", {0, 0, 1, 1}},
          {0, 1, "Range 1", {1, 0, 4, 1}},
          {0, 5, "Range 2", {5, 0, 4, 1}},
          {0, 24, "Range 6", {21, 0, 4, 1}},
          {1, 1, "Start", {1, 1, 2, 1}},
          {1, 3, "End", {3, 1, 2, 1}},
          {1, 5, "Start", {5, 1, 2, 1}},
          {2, 1, "Hour", {1, 2, 1, 1}},
          {2, 2, "Min", {2, 2, 1, 1}},
          {3, 0, "Sunday", {0, 3, 1, 1}}}},
        // The zone title spans the zone columns; the zone numbers below keep a cell each.
        {604, {{0, 0, "Member", {0, 0, 1, 1}}, {0, 3, "Internal Zone", {1, 0, 5, 1}}, {1, 0, "No.", {0, 1, 1, 1}}}},
        {605, {{0, 1, "External Zone", {1, 0, 4, 1}}, {1, 2, "6", {2, 1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        Draw(c.mmc);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(Grid().TextMatrix(cell.row, cell.col), cell.text)
                << c.mmc << " cell " << cell.row << ", " << cell.col;
            EXPECT_EQ(Grid().MergedRange(cell.row, cell.col), cell.block)
                << c.mmc << " cell " << cell.row << ", " << cell.col;
        }
    }
}

TEST_F(SheetCaptionsTest, HeaderTextsFitTheirCells)
{
    for (const std::int16_t mmc : {309, 413, 415, 506, 507, 510, 604, 605, 741, 743, 744, 746, 747, 748, 749,
                                   7511, 759, 760, 761}) {
        Draw(mmc);
        const QStringList cut = CutTexts();
        EXPECT_TRUE(cut.isEmpty()) << mmc << ":\n" << qPrintable(cut.join(QLatin1Char('\n')));
    }
}

TEST_F(SheetCaptionsTest, DestinationColumnShowsItsFixedChoicesWhole)
{
    // A port of 309 without a destination shows one of two fixed texts in column 2.
    Draw(309);
    FlexGrid& grid = Grid();
    grid.SetRows(grid.FixedRows() + 2);
    grid.SetTextMatrix(grid.FixedRows(), 2, Lang(10000));
    grid.SetTextMatrix(grid.FixedRows() + 1, 2, Lang(10001));
    const QStringList cut = CutTexts();
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace tlm::test

// Rows taken off and added again (also with a column count change in between) come back
// empty: no text, colour or alignment of the rows that were there before.

#include "platform/FlexGrid.h"

#include <gtest/gtest.h>

#include <QColor>

using tlm::FlexGrid;

namespace {

void FormatCell(FlexGrid& grid, int row, int col)
{
    grid.SetTextMatrix(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetCellAlignment(FlexGrid::AlignLeftTop);
    grid.SetCellBackColor(QColor(Qt::red));
    grid.SetCellForeColor(QColor(Qt::blue));
}

void ExpectEmptyFrom(const FlexGrid& grid, int firstRow)
{
    for (int r = firstRow; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " col " << c);
            EXPECT_TRUE(grid.TextMatrix(r, c).isEmpty());
            EXPECT_EQ(grid.CellAlignmentAt(r, c), grid.ColAlignment(c));
            EXPECT_FALSE(grid.CellBackColorAt(r, c).isValid());
            EXPECT_FALSE(grid.CellForeColorAt(r, c).isValid());
        }
    }
}

TEST(FlexGridRowReuseTest, RowsAddedAfterShrinkingComeBackEmpty)
{
    struct Case {
        const char* name;
        int colsInBetween;  // 0: unchanged
    };
    for (const Case& test : {Case{"same columns", 0}, Case{"fewer columns", 2},
                             Case{"more columns", 6}}) {
        SCOPED_TRACE(test.name);
        FlexGrid grid;
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetCols(4);
        grid.SetRows(8);
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 4; ++c)
                FormatCell(grid, r, c);
        grid.SetRows(3);
        if (test.colsInBetween)
            grid.SetCols(test.colsInBetween);
        grid.SetRows(10);
        ASSERT_EQ(grid.Rows(), 10);
        // The rows kept hold what they had.
        EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("r2c1"));
        ExpectEmptyFrom(grid, 3);
        // And again, a second round through the same rows.
        FormatCell(grid, 5, 1);
        grid.SetRows(2);
        grid.SetRows(7);
        ExpectEmptyFrom(grid, 2);
    }
}

}  // namespace

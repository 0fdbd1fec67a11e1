// The cell geometry of the items grid: columns from the client width, gaps
// shared around the columns, hit-testing and the switch to row units of the
// scroll bar.

#include "framework/controls/GridLayout.h"

#include <gtest/gtest.h>

namespace {

CQVGridLayout Layout(int clientWidth, int cellWidth, int cellHeight, int items)
{
    CQVGridLayout layout;
    layout.nCellWidth = cellWidth;
    layout.nCellHeight = cellHeight;
    layout.nColumns = CQVGridLayout::ColumnCount(clientWidth, cellWidth);
    layout.nRows = CQVGridLayout::RowCount(items, layout.nColumns);
    return layout;
}

TEST(GridLayoutTest, ColumnsAndRowsFromClientWidthAndCount)
{
    const struct {
        int clientWidth, cellWidth, items, columns, rows;
    } cases[] = {
        {150, 36, 10, 4, 3},   // 10 items in 4 columns: 3 rows
        {144, 36, 8, 4, 2},    // exact fit
        {143, 36, 8, 3, 3},
        {20, 36, 3, 1, 3},     // narrower than a cell: still one column
        {0, 36, 2, 1, 2},
        {150, 36, 0, 4, 0},
        {150, 0, 1, 150, 1},   // a zero cell width counts as one pixel
    };
    for (const auto& c : cases) {
        const CQVGridLayout layout = Layout(c.clientWidth, c.cellWidth, 36, c.items);
        EXPECT_EQ(c.columns, layout.nColumns) << c.clientWidth << " / " << c.cellWidth;
        EXPECT_EQ(c.rows, layout.nRows) << c.items << " items";
    }
}

TEST(GridLayoutTest, CellsShareTheSpareWidthAsEqualGaps)
{
    // 163 - 4 x 36 = 19 spare: gaps of 3, and half of the 4 left over before the first column.
    const CQVGridLayout layout = Layout(163, 36, 40, 10);
    EXPECT_EQ(3, layout.Gap(163));
    const struct {
        int column, row, offset;
        CRect expected;
    } cases[] = {
        {0, 0, 0, CRect(5, 0, 41, 40)},
        {1, 0, 0, CRect(44, 0, 80, 40)},
        {3, 0, 0, CRect(122, 0, 158, 40)},
        {1, 2, 0, CRect(44, 80, 80, 120)},
        {1, 2, 30, CRect(44, 50, 80, 90)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, layout.CellRect(c.column, c.row, 163, c.offset)) << c.column << "," << c.row;
    // Index 9 of 10 in 4 columns: column 1, row 2.
    EXPECT_EQ(layout.CellRect(1, 2, 163, 0), layout.ItemRect(9, 163, 0));
}

TEST(GridLayoutTest, ItemFromPointCoversCellsGapsAndBeyond)
{
    const CQVGridLayout layout = Layout(163, 36, 40, 10);
    const struct {
        int x, y, offset, index;
    } cases[] = {
        {5, 0, 0, 0},
        {0, 0, 0, 0},        // left margin goes to the first column
        {42, 10, 0, 1},      // the gap between columns 0 and 1 splits at its middle
        {45, 10, 0, 1},
        {162, 10, 0, 3},     // right of the last column: the last column
        {10, 40, 0, 4},
        {10, 0, 40, 4},      // scrolled by one row
        {90, 85, 0, 10},     // right of the last item of the last row: at the count
        {10, 125, 0, 12},    // below the last row
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, layout.ItemFromPoint(CPoint(c.x, c.y), 163, c.offset)) << c.x << "," << c.y;
}

TEST(GridLayoutTest, ScrollRangeSwitchesToRowsAtThirtyTwoThousandPixels)
{
    const struct {
        int rows, cellHeight, clientHeight;
        bool rowModeBefore;
        bool show;
        int maximum;
        bool rowModeAfter;
    } cases[] = {
        {1000, 36, 360, false, true, 990, true},     // 35,640 pixels would not do
        {100, 36, 360, false, true, 3240, false},
        {100, 36, 360, true, true, 90, true},        // row units stay once chosen
        {1010, 32, 320, false, true, 1000, true},    // exactly 32,000
        {1009, 32, 320, false, true, 31968, false},
        {10, 36, 360, false, false, 0, false},       // all rows fit
        {10, 36, 360, true, false, 0, true},
        {11, 36, 360, false, true, 36, false},
    };
    for (const auto& c : cases) {
        CQVGridLayout layout;
        layout.nCellHeight = c.cellHeight;
        layout.nRows = c.rows;
        bool rowMode = c.rowModeBefore;
        const CQVGridLayout::ScrollRange range = layout.VScrollRange(c.clientHeight, rowMode);
        EXPECT_EQ(c.show, range.bShow) << c.rows << " rows";
        EXPECT_EQ(c.maximum, range.nMax) << c.rows << " rows";
        EXPECT_EQ(c.rowModeAfter, rowMode) << c.rows << " rows";
    }
    CQVGridLayout layout;
    layout.nCellHeight = 36;
    EXPECT_EQ(72, layout.Offset(2, true));
    EXPECT_EQ(2, layout.Offset(2, false));
}

}  // namespace

/*
 * Turns cell size, column and row counts and a scrolled offset into cell rectangles, and points
 * back into item indices. CellRect and ItemFromPoint are counterparts and must share the same gap
 * arithmetic. Both take the stored column count as given, so it has to be set for the same client
 * width beforehand, and neither it nor the cell height may be zero.
 */
#include "framework/controls/GridLayout.h"

#include <algorithm>

int CQVGridLayout::ColumnCount(int clientWidth, int cellWidth)
{
    return std::max(1, clientWidth / std::max(1, cellWidth));
}

int CQVGridLayout::RowCount(int itemCount, int columns)
{
    columns = std::max(1, columns);
    // Rounds up: 10 items in 4 columns give 13 / 4 = 3 rows.
    return (std::max(0, itemCount) + columns - 1) / columns;
}

int CQVGridLayout::Gap(int clientWidth) const
{
    return (clientWidth - nColumns * nCellWidth) / (nColumns + 1);
}

int CQVGridLayout::LeftMargin(int clientWidth) const
{
    const int spare = clientWidth - nColumns * nCellWidth;
    // Half of what the equal gaps leave over goes to the left: a client of 202 with three 60-pixel
    // columns has 22 spare, a gap of 5 and a margin of 5 + 2 / 2 = 6.
    return Gap(clientWidth) + spare % (nColumns + 1) / 2;
}

CRect CQVGridLayout::CellRect(int column, int row, int clientWidth, int offset) const
{
    const int left = column * (Gap(clientWidth) + nCellWidth) + LeftMargin(clientWidth);
    const int top = row * nCellHeight - offset;
    return CRect(left, top, left + nCellWidth, top + nCellHeight);
}

CRect CQVGridLayout::ItemRect(int index, int clientWidth, int offset) const
{
    return CellRect(index % nColumns, index / nColumns, clientWidth, offset);
}

int CQVGridLayout::ItemFromPoint(CPoint point, int clientWidth, int offset) const
{
    const int gap = Gap(clientWidth);
    int x = point.x;
    // Points right of the last column are pulled back into it, or they would count as the first
    // item of the next row.
    if (x >= nColumns * (nCellWidth + gap))
        x = nColumns * (gap + nCellWidth) - 1;
    const int column = (x - gap / 2) / std::max(1, gap + nCellWidth);
    const int row = (offset + point.y) / nCellHeight;
    return row * nColumns + column;
}

CQVGridLayout::ScrollRange CQVGridLayout::VScrollRange(int clientHeight, bool& bRowMode) const
{
    ScrollRange range;
    if ((long long)nRows * nCellHeight <= clientHeight)
        return range;
    range.bShow = true;
    // A partly visible row counts as hidden, so the last row can be scrolled fully into view: 5
    // rows of 36 in a client of 100 hide 5 - 2 = 3, a range of 108 pixels.
    const int hiddenRows = nRows - clientHeight / nCellHeight;
    if (!bRowMode && (long long)hiddenRows * nCellHeight >= kRowUnitsFrom)
        bRowMode = true;
    range.nMax = bRowMode ? hiddenRows : hiddenRows * nCellHeight;
    return range;
}

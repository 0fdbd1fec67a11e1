#pragma once
// The geometry of a grid of equal cells filled row by row from the top left:
// the spare width is shared as equal gaps around the columns, rows follow
// each other without a gap, and the grid scrolls vertically by pixels or,
// once that range would pass kRowUnitsFrom, by whole rows.

#include "classlib/Geometry.h"

struct CQVGridLayout {
    // The pixel range at which scroll units become rows.
    static constexpr int kRowUnitsFrom = 32000;

    int nCellWidth = 1;
    int nCellHeight = 1;
    int nColumns = 1;
    int nRows = 0;

    // At least one column, however narrow the client; cells of less than a
    // pixel count as one pixel.
    static int ColumnCount(int clientWidth, int cellWidth);
    static int RowCount(int itemCount, int columns);

    // Pixels from the left of the client to the first column, and between columns.
    int Gap(int clientWidth) const;
    int LeftMargin(int clientWidth) const;
    // offset: the pixels scrolled off the top.
    CRect CellRect(int column, int row, int clientWidth, int offset) const;
    CRect ItemRect(int index, int clientWidth, int offset) const;
    // A point in a gap goes to a neighbouring cell; below the last row or
    // right of the last item of the last row the index is at or past the count.
    int ItemFromPoint(CPoint point, int clientWidth, int offset) const;

    // The vertical scroll bar for this layout in a client clientHeight
    // high: shown exactly when the rows do not fit, with its maximum in
    // scroll units. bRowMode is switched on (never off) when pixel units
    // would reach kRowUnitsFrom.
    struct ScrollRange {
        bool bShow = false;
        int nMax = 0;
    };
    ScrollRange VScrollRange(int clientHeight, bool& bRowMode) const;
    // Pixels scrolled off the top at scroll position position.
    int Offset(int position, bool bRowMode) const { return bRowMode ? position * nCellHeight : position; }
};

#pragma once
// Finding an item of an icon layout by a point that lies between items:
// the first item at or after the point in reading order, rows running left
// to right and top to bottom.

#include <windows.h>

#include <vector>

// items: the items' rectangles in index order. Among them the first whose
// bottom is at or below the point starts the point's row; in that row the
// first whose right edge is at or right of the point answers; when none
// does, the first item of the next row (the first whose bottom lies lower
// than its predecessor's). -1 after the last item, or when no item reaches
// down to the point.
int ItemInReadingOrder(const std::vector<RECT>& items, POINT point);

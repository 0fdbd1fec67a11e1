/*
 * Finds the item in one forward scan, which relies on the rectangles being stored row by row.
 */
#include "framework/controls/ReadingOrder.h"

int ItemInReadingOrder(const std::vector<RECT>& items, POINT point)
{
    const int count = int(items.size());
    int first = 0;
    while (first < count && items[first].bottom < point.y)
        ++first;
    for (int i = first; i < count; ++i) {
        // The first item is exempt: it starts the row, and any predecessor lies above the point.
        if (i > first && items[i].bottom > items[i - 1].bottom)
            return i;
        if (items[i].right >= point.x)
            return i;
    }
    return -1;
}

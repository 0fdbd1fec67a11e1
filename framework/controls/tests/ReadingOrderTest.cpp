// Items found by a point between them, in reading order, over a fixed
// layout of two rows: three items of 40 by 50 with 10-pixel gaps, then two.

#include "framework/controls/ReadingOrder.h"

#include <gtest/gtest.h>

TEST(ReadingOrderTest, PointBetweenItemsFindsTheNextInReadingOrder)
{
    const std::vector<RECT> items = {
        {0, 0, 40, 50}, {50, 0, 90, 50}, {100, 0, 140, 50},  // first row
        {0, 60, 40, 110}, {50, 60, 90, 110},                  // second row
    };
    struct {
        const char* name;
        POINT point;
        int expected;
    } const cases[] = {
        {"inside the first", {10, 10}, 0},
        {"the gap between the first two", {45, 20}, 1},
        {"the gap between the second and third", {95, 49}, 2},
        {"right of the first row's last", {160, 20}, 3},
        {"on a row's bottom edge", {45, 50}, 1},
        {"the gap between the rows", {45, 55}, 4},
        {"the second row's gap", {45, 100}, 4},
        {"right of the last item", {120, 80}, -1},
        {"below every item", {10, 200}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemInReadingOrder(items, c.point), c.expected);
    }
}

TEST(ReadingOrderTest, EmptyListFindsNothing)
{
    EXPECT_EQ(ItemInReadingOrder({}, POINT{0, 0}), -1);
}

/*
 * Checks rectangle arithmetic: when a rectangle is empty, how reversed edges are put in order, how
 * two rectangles are joined, and how one is fitted into another without distortion. Most cases are
 * tables of inputs with the exact edges expected.
 */
#include "base/graphics/Geometry.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const DoubleRect& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

} // namespace

TEST(DoubleRect, EmptyWhenWidthOrHeightIsZero)
{
    EXPECT_TRUE((DoubleRect{}).IsEmpty());
    EXPECT_TRUE((DoubleRect{1, 2, 1, 5}).IsEmpty());
    EXPECT_TRUE((DoubleRect{1, 2, 4, 2}).IsEmpty());
    EXPECT_FALSE((DoubleRect{1, 2, 4, 5}).IsEmpty());
    // Reversed edges do not make a rectangle empty; only a width or height of exactly zero does.
    EXPECT_FALSE((DoubleRect{4, 5, 1, 2}).IsEmpty());
}

TEST(DoubleRect, NormalizeOrdersTheEdges)
{
    DoubleRect r{10, 20, 0, 5};
    r.Normalize();
    ExpectRect(r, 0, 5, 10, 20);
    EXPECT_EQ(r.GetLeft(), 0);
    EXPECT_EQ(r.GetTop(), 5);
    EXPECT_EQ(r.GetBottom(), 20);
    DoubleRect ordered{1, 2, 3, 4};
    ordered.Normalize();
    ExpectRect(ordered, 1, 2, 3, 4);
}

TEST(DoubleRect, UnionIgnoresEmptyRectangles)
{
    struct Case { DoubleRect a, b, result; bool any; };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}, true},
        {{5, 5, 20, 15}, {-1, 2, 3, 4}, {-1, 2, 20, 15}, true},
        {{3, 3, 3, 8}, {1, 1, 2, 2}, {1, 1, 2, 2}, true},
        {{1, 1, 2, 2}, {-50, -50, 100, -50}, {1, 1, 2, 2}, true},
        {{3, 3, 3, 8}, {7, 1, 9, 1}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Starts with values that appear in no expected result, so the case with two empty inputs
        // proves that the edges are reset to zero.
        DoubleRect r{9, 9, 9, 9};
        EXPECT_EQ(r.Union(c.a, c.b), c.any);
        ExpectRect(r, c.result.left, c.result.top, c.result.right, c.result.bottom);
    }
    DoubleRect self{0, 0, 1, 1};
    // The target is also an input, so its old edges must be read before they are overwritten.
    EXPECT_TRUE(self.Union(self, DoubleRect{2, 2, 3, 3}));
    ExpectRect(self, 0, 0, 3, 3);
}

TEST(FitRectProportional, ScalesByOneFactorAndCentres)
{
    struct Case { RECT source, target, fitted; };
    // The smaller of the two ratios is used: 200 x 100 into 100 x 100 scales by 0.5 to 100 x 50,
    // and the spare 50 is halved, giving a top of 25. A source with one zero side is scaled by its
    // other side alone.
    const Case cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {{0, 0, 100, 200}, {10, 10, 110, 110}, {35, 10, 85, 110}},
        {{0, 0, 10, 5}, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {{5, 5, 8, 8}, {0, 0, 10, 5}, {3, 0, 8, 5}},
        {{0, 0, 10, 10}, {-100, -100, -50, -50}, {-100, -100, -50, -50}},
        // Halves round away from zero on both sides of the origin.
        {{0, 0, 10, 10}, {-11, -10, 0, 0}, {-11, -10, -1, 0}},
        {{0, 0, 0, 100}, {0, 0, 50, 50}, {25, 0, 25, 50}},
        // Nothing to fit into, or nothing to fit.
        {{0, 0, 10, 10}, {5, 5, 5, 50}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {5, 5, 50, 5}, {0, 0, 0, 0}},
        {{3, 3, 3, 3}, {0, 0, 50, 50}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Edges are rounded separately. Fitting 3 x 3 into 10 x 5 gives 2.5 and 7.5 across, which
        // become 3 and 8; in the negative case -10.5 and -0.5 become -11 and -1.
        RECT r = FitRectProportional(c.source, c.target);
        EXPECT_EQ(r.left, c.fitted.left);
        EXPECT_EQ(r.top, c.fitted.top);
        EXPECT_EQ(r.right, c.fitted.right);
        EXPECT_EQ(r.bottom, c.fitted.bottom);
    }
}

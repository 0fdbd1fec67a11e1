/*
 * Checks the arithmetic of the rectangle, point and size classes with small hand-computed values,
 * including empty, disjoint and inverted rectangles.
 */
#include "classlib/Afx.h"

#include <gtest/gtest.h>

TEST(Geometry, RectangleMeasuresAndMoves)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 70)));  // right and bottom are outside

    // TopLeft gives a reference into the rectangle, so only that corner moves and the size grows
    // from 100 x 50 to 110 x 70.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 110, 70));
    r.OffsetRect(CSize(5, 5));
    EXPECT_EQ(r, CRect(5, 5, 115, 75));
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(10, 10, 110, 70));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 100, 60));
}

TEST(Geometry, IntersectionAndUnionFollowWin32)
{
    struct Case { CRect a, b, intersection, unionRect; };
    // Disjoint rectangles intersect in the null rectangle, yet their union spans the gap. An empty
    // operand adds nothing to a union, so the last one starts at 2,2 and not at 0,0.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}},
        {{0, 0, 0, 0}, {2, 2, 4, 4}, {0, 0, 0, 0}, {2, 2, 4, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a | c.b, c.unionRect);
    }
}

TEST(Geometry, PointsAndSizesCombine)
{
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 1), CPoint(4, 5));
    EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));
    EXPECT_EQ(-p, CPoint(-3, -4));
    // Packed mouse coordinates are signed words.
    EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-2), 7)), CPoint(-2, 7));
    CRect inverted(10, 10, 0, 0);
    inverted.NormalizeRect();
    EXPECT_EQ(inverted, CRect(0, 0, 10, 10));
    EXPECT_TRUE(CRect().IsRectNull());
    // Zero width is enough to be empty, though the coordinates are not null.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
}

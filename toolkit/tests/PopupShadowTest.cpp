/*
 * Checks the geometry of a popup menu's shadow: how deep it is, whether it may be drawn over the
 * frame, which strips it covers and what a point on the popup hits. Each test feeds plain numbers
 * and rectangles to one free function, so no window is created and the tests share no state.
 */
#include "BarTestSupport.h"

#include "toolkit/menus/ZYSPPopupShadow.h"

#include <gtest/gtest.h>

TEST(PopupShadow, DepthOnlyWithShadowsOnOutsideCustomisationAndWithoutPalette)
{
    struct Case { bool shadows, customizing; int bits; int expected; };
    // The same depth of 6 comes back at 16 and 32 bits per pixel, while 8 bits, customising or
    // shadows switched off give 0.
    const Case cases[] = {
        {true, false, 32, 6}, {true, false, 16, 6}, {true, false, 8, 0},
        {true, true, 32, 0}, {false, false, 32, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPMenuShadowDepth(c.shadows, c.customizing, c.bits, 6), c.expected)
            << c.shadows << c.customizing << c.bits;
}

TEST(PopupShadow, ShadowOnlyWhereTheTopLevelWindowLiesUnderIt)
{
    const CRect frame(100, 100, 600, 500);
    struct Case { const char* what; CRect menu; bool fits; };
    // The shadow's far edge may equal the frame's: 594 + 6 = 600 still fits, 595 + 6 = 601 does
    // not.
    const Case cases[] = {
        {"well inside", {150, 150, 300, 400}, true},
        {"shadow touches the frame's edge", {150, 150, 594, 494}, true},
        {"shadow beyond the right edge", {150, 150, 595, 400}, false},
        {"shadow beyond the bottom edge", {150, 150, 300, 495}, false},
        {"menu starts left of the frame", {90, 150, 300, 400}, false},
        {"menu off the frame", {700, 150, 800, 400}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPShadowFitsInside(c.menu, 6, frame), c.fits) << c.what;
}

TEST(PopupShadow, StripsAreOneDepthAndAPixelWide)
{
    CRect right, bottom;
    // Each strip is 6 + 1 = 7 pixels thick, so the right one starts at 110 - 7 = 103 and the
    // bottom one at 220 - 7 = 213. Both run the full length and share the corner.
    ZYSPShadowStrips(CRect(10, 20, 110, 220), 6, right, bottom);
    EXPECT_EQ(right, CRect(103, 20, 110, 220));
    EXPECT_EQ(bottom, CRect(10, 213, 110, 220));
}

TEST(PopupShadow, HitTestTellsMenuShadowsBandAndTearOffApart)
{
    const CSize client(106, 206);   // a 100 x 200 menu with a 6-pixel shadow
    const CRect tearOff(2, 2, 98, 12);
    struct Case { const char* what; CPoint point; int band, bandPosition; int expected; };
    // Order decides where areas overlap: the right shadow wins the corner, and a side band wins
    // over the tear-off strip. Bands are measured from the menu without its shadow, so a right
    // band of 20 covers x from 80 up to 100.
    const Case cases[] = {
        {"left of the window", {-1, 50}, 0, 0, ZYSPPopupHitOutside},
        {"below the window", {50, 206}, 0, 0, ZYSPPopupHitOutside},
        {"in the menu", {50, 50}, 0, 0, ZYSPPopupHitMenu},
        {"on the tear-off strip", {50, 5}, 0, 0, ZYSPPopupHitTearOff},
        {"right shadow", {101, 50}, 0, 0, ZYSPPopupHitRightShadow},
        {"shadow corner counts as right", {103, 203}, 0, 0, ZYSPPopupHitRightShadow},
        {"bottom shadow", {50, 202}, 0, 0, ZYSPPopupHitBottomShadow},
        {"left band", {10, 50}, 20, ZYSPSideBandLeft, ZYSPPopupHitSideBand},
        {"right of a left band", {25, 50}, 20, ZYSPSideBandLeft, ZYSPPopupHitMenu},
        {"right band", {90, 50}, 20, ZYSPSideBandRight, ZYSPPopupHitSideBand},
        {"top band over the tear-off", {50, 5}, 20, ZYSPSideBandTop, ZYSPPopupHitSideBand},
        {"bottom band", {50, 190}, 20, ZYSPSideBandBottom, ZYSPPopupHitSideBand},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPPopupHitTest(client, c.point, 6, c.band, c.bandPosition, tearOff), c.expected) << c.what;
}

/*
 * Checks where a popup menu lands, which way it opens and whether it must scroll, from rectangles
 * alone and without a window. Small builders fill in a request for one kind of opener, and a table
 * pairs each request with the placement expected for it. The test runs the table through
 * ZYSPPlacePopupMenu and compares field by field. The expected numbers rest on the 1000 x 700 work
 * area set by the base builder, whose top edge one helper lowers.
 */
#include "BarTestSupport.h"

#include "toolkit/menus/ZYSPPopupPlacement.h"

#include <gtest/gtest.h>

namespace {

using Opener = ZYSPPopupPlacementRequest::Opener;

struct PlacementCase {
    const char* what;
    ZYSPPopupPlacementRequest request;
    CRect rect;
    // Stays 0 for a context menu that fits or flips upwards, but becomes ZYSPDropShifted when the
    // menu is cut to the screen.
    int dropDirection;
    bool scrolling;
    bool fromLeft;
    bool fromTop;
};

ZYSPPopupPlacementRequest Request(CPoint at, CSize size, Opener opener = Opener::none, int direction = 0)
{
    ZYSPPopupPlacementRequest request;
    request.workArea = CRect(0, 0, 1000, 700);
    request.requested = at;
    request.size = size;
    request.opener = opener;
    request.dropDirection = direction;
    return request;
}

// Asks for the popup at the button's lower left corner. The button's rectangle goes along because
// opening above needs its top edge: 300 pixels below a button spanning 600 to 620 would reach 920,
// so the popup ends at 600.
ZYSPPopupPlacementRequest FromButton(CRect button, CSize size)
{
    ZYSPPopupPlacementRequest request = Request(CPoint(button.left, button.bottom), size, Opener::barButton,
                                                ZYSPDropBelow);
    request.buttonRect = button;
    return request;
}

// The row height counts when the sub-menu opens upwards: asked for at 600 with 20-pixel rows, it
// ends at 624, one row and 4 pixels further down.
ZYSPPopupPlacementRequest FromPopup(CPoint at, CSize size, CRect parent, int rowHeight = 20)
{
    ZYSPPopupPlacementRequest request = Request(at, size, Opener::parentPopup, ZYSPDropRight);
    request.parentPopupRect = parent;
    request.parentRowHeight = rowHeight;
    return request;
}

// The bar's rectangle gives the edge to fall back to: a 200-pixel popup at 1000 has no room, so it
// ends at 950, where the bar starts.
ZYSPPopupPlacementRequest FromVerticalBar(CPoint at, CSize size, CRect bar)
{
    ZYSPPopupPlacementRequest request = Request(at, size, Opener::barButton, ZYSPDropRight);
    request.verticalBar = true;
    request.barRect = bar;
    request.buttonRect = CRect(bar.left, at.y, bar.right, at.y + 20);
    return request;
}

ZYSPPopupPlacementRequest UnderTopTaskbar(ZYSPPopupPlacementRequest request)
{
    // The request is a copy, so only this case gets the lower top edge; the bottom stays at 700.
    request.workArea.top = 40;
    return request;
}

} // namespace

TEST(PopupPlacement, KeepsThePopupInsideTheWorkArea)
{
    // When a bar button's popup fits on neither side, the larger space wins: a button from 500 to
    // 520 leaves 500 pixels above and 180 below, so a 650-pixel popup is cut to 0 to 500 and
    // scrolls.
    const PlacementCase cases[] = {
        {"fits where asked", Request({100, 100}, {200, 300}), {100, 100, 300, 400}, 0, false, true, true},
        {"button's direction kept when it fits", FromButton({100, 20, 150, 40}, {200, 300}),
         {100, 40, 300, 340}, ZYSPDropBelow, false, true, true},
        {"corner off the screen is clamped, then opens upwards", Request({-50, 800}, {200, 300}),
         {0, 400, 200, 700}, 0, false, true, false},
        {"top above a taskbar's work area is clamped", UnderTopTaskbar(Request({100, 10}, {200, 300})),
         {100, 40, 300, 340}, 0, false, true, true},

        // Too wide.
        {"sub-menu opens left of its parent popup", FromPopup({900, 100}, {200, 300}, {700, 90, 900, 400}),
         {500, 100, 700, 400}, ZYSPDropLeft, false, false, true},
        {"no room left of the parent either: at the work area's left",
         FromPopup({300, 100}, {900, 300}, {100, 90, 300, 400}), {0, 100, 900, 400}, ZYSPDropShifted, false, false,
         true},
        {"menu bar popup shifts to end 1 pixel inside", FromButton({900, 20, 960, 40}, {200, 300}),
         {799, 40, 999, 340}, ZYSPDropShifted, false, false, true},
        {"vertical bar at the right: left of the bar", FromVerticalBar({1000, 100}, {200, 300}, {950, 0, 1000, 700}),
         {750, 100, 950, 400}, ZYSPDropLeft, false, false, true},

        // Too tall.
        {"bar button: above when it fits there", FromButton({100, 600, 150, 620}, {200, 300}),
         {100, 300, 300, 600}, ZYSPDropAbove, false, true, false},
        {"bar button: the larger space above, scrolling", FromButton({100, 500, 150, 520}, {200, 650}),
         {100, 0, 300, 500}, ZYSPDropAbove, true, true, false},
        {"bar button: the larger space below, scrolling from the top", FromButton({100, 100, 150, 120}, {200, 650}),
         {100, 120, 300, 700}, ZYSPDropBelow, true, true, true},
        {"context menu opens upwards from the point", Request({100, 600}, {200, 300}), {100, 300, 300, 600}, 0,
         false, true, false},
        {"context menu taller than the screen: cut, scrolling", Request({100, 200}, {200, 800}), {100, 0, 300, 700},
         ZYSPDropShifted, true, true, false},
        {"sub-menu upwards ends level with its item", FromPopup({500, 600}, {200, 300}, {300, 590, 500, 650}),
         {500, 324, 700, 624}, ZYSPDropRight, false, true, false},
        {"both ways at once", FromPopup({900, 600}, {200, 300}, {700, 590, 900, 650}), {500, 324, 700, 624},
         ZYSPDropLeft, false, false, false},
    };
    // The checks do not stop the loop, so one run reports each case that fails, by its text.
    for (const PlacementCase& c : cases) {
        const ZYSPPopupPlacement placement = ZYSPPlacePopupMenu(c.request);
        EXPECT_EQ(placement.rect, c.rect) << c.what;
        EXPECT_EQ(placement.dropDirection, c.dropDirection) << c.what;
        EXPECT_EQ(placement.scrolling, c.scrolling) << c.what;
        EXPECT_EQ(placement.animateFromLeft, c.fromLeft) << c.what;
        EXPECT_EQ(placement.animateFromTop, c.fromTop) << c.what;
    }
}

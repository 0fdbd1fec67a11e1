/*
 * Does the rectangle arithmetic of a popup's shadow and side band. One depth value sets how far
 * the window extends past the menu, which screen strips lie under the shadow and which part a
 * point hits. A depth of 0 turns off the shadow branches of the hit test.
 */
#include "toolkit/menus/ZYSPPopupShadow.h"

int ZYSPMenuShadowDepth(bool menuShadows, bool customizing, int bitsPerPixel, int lookDepth)
{
    return menuShadows && !customizing && bitsPerPixel > 8 ? lookDepth : 0;
}

bool ZYSPShadowFitsInside(const CRect& menuRect, int depth, const CRect& topLevelRect)
{
    const CRect withShadow(menuRect.left, menuRect.top, menuRect.right + depth, menuRect.bottom + depth);
    CRect both;
    both.IntersectRect(&withShadow, &topLevelRect);
    // Clipping must change nothing: a menu ending at 300 with depth 4 needs 304, so a top-level
    // window ending at 302 gives false.
    return both == withShadow;
}

void ZYSPShadowStrips(const CRect& windowRect, int depth, CRect& right, CRect& bottom)
{
    // The extra pixel reaches into the menu: a window from 0 to 104 with depth 4 gives a strip
    // from 99 to 104. Both strips include the lower right corner.
    right = CRect(windowRect.right - depth - 1, windowRect.top, windowRect.right, windowRect.bottom);
    bottom = CRect(windowRect.left, windowRect.bottom - depth - 1, windowRect.right, windowRect.bottom);
}

CRect ZYSPSideBandRect(const CRect& menuArea, int bandWidth, int bandPosition)
{
    CRect band = menuArea;
    switch (bandPosition) {
    case ZYSPSideBandRight:
        band.left = band.right - bandWidth;
        break;
    case ZYSPSideBandTop:
        band.bottom = band.top + bandWidth;
        break;
    case ZYSPSideBandBottom:
        band.top = band.bottom - bandWidth;
        break;
    default:
        band.right = band.left + bandWidth;
        break;
    }
    return band;
}

int ZYSPPopupHitTest(CSize client, CPoint point, int depth, int bandWidth, int bandPosition, const CRect& tearOff)
{
    const CRect all(0, 0, client.cx, client.cy);
    if (!all.PtInRect(point))
        return ZYSPPopupHitOutside;
    const CRect menuArea(0, 0, client.cx - depth, client.cy - depth);
    if (bandWidth > 0 && ZYSPSideBandRect(menuArea, bandWidth, bandPosition).PtInRect(point))
        return ZYSPPopupHitSideBand;
    // Tested before the bottom, so the corner where both shadows meet counts as right.
    if (depth > 0 && point.x >= client.cx - depth)
        return ZYSPPopupHitRightShadow;
    if (depth > 0 && point.y >= client.cy - depth)
        return ZYSPPopupHitBottomShadow;
    if (tearOff.PtInRect(point))
        return ZYSPPopupHitTearOff;
    return ZYSPPopupHitMenu;
}

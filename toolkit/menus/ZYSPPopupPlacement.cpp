/*
 * Fits a menu rectangle into the work area in one pass: the requested corner is clamped, then
 * horizontal and vertical overflow are settled in turn, each by what opened the menu. The vertical
 * step runs last, so a drop direction it sets replaces the horizontal one. Nothing but the
 * returned placement is changed.
 */
#include "toolkit/menus/ZYSPPopupPlacement.h"

#include <algorithm>

ZYSPPopupPlacement ZYSPPlacePopupMenu(const ZYSPPopupPlacementRequest& request)
{
    using Opener = ZYSPPopupPlacementRequest::Opener;
    const CRect& work = request.workArea;
    ZYSPPopupPlacement placement;
    placement.dropDirection = request.dropDirection;

    int left = std::clamp(static_cast<int>(request.requested.x), static_cast<int>(work.left),
                          static_cast<int>(work.right));
    int top = std::clamp(static_cast<int>(request.requested.y), static_cast<int>(work.top),
                         static_cast<int>(work.bottom));
    const int width = request.size.cx;
    int height = request.size.cy;

    if (left + width > work.right) {
        if (request.opener == Opener::parentPopup) {
            left = request.parentPopupRect.left - width;
            placement.dropDirection = ZYSPDropLeft;
        } else if (request.opener == Opener::barButton && request.verticalBar) {
            left = request.barRect.left - width;
            placement.dropDirection = ZYSPDropLeft;
        } else {
            // Leaves one pixel free at the right: with work.right 1920 and width 200, left becomes
            // 1719 and the menu ends at 1919.
            left = work.right - width - 1;
            placement.dropDirection = ZYSPDropShifted;
        }
        if (left < work.left) {
            left = work.left;
            placement.dropDirection = ZYSPDropShifted;
        }
        placement.animateFromLeft = false;
    }

    if (top + height > work.bottom) {
        placement.animateFromTop = false;
        if (request.opener == Opener::barButton) {
            const int buttonTop = request.buttonRect.top;
            if (buttonTop - height >= work.top) {
                top = buttonTop - height;
                placement.dropDirection = ZYSPDropAbove;
            } else if (buttonTop - work.top > work.bottom - top) {
                // The larger space wins, a tie going below: in a work area from 0 to 1000 with the
                // button at 600 and top at 620, a height of 700 is cut to the 600 above, not the
                // 380 below.
                top = work.top;
                height = buttonTop - work.top;
                placement.dropDirection = ZYSPDropAbove;
                placement.scrolling = true;
            } else {
                height = work.bottom - top;
                // The menu still opens downward from top, so the flag cleared above is set again.
                placement.animateFromTop = true;
                placement.scrolling = true;
            }
        } else {
            top -= height;
            // A sub-menu ends level with the item that opened it.
            if (request.opener == Opener::parentPopup)
                top += request.parentRowHeight + 4;
        }
        if (top < work.top) {
            top = work.top;
            placement.dropDirection = ZYSPDropShifted;
        }
        // A height of 1200 in a work area from 0 to 1000 arrives here with top 0 and is cut to
        // 1000.
        if (top + height > work.bottom) {
            height = work.bottom - top;
            placement.scrolling = true;
        }
    }

    placement.rect = CRect(left, top, left + width, top + height);
    return placement;
}


#pragma once
// Where a popup menu window goes on the screen: kept inside the work area of
// its monitor, to the left of its parent popup when it does not fit to the
// right, above its bar button when it does not fit below, and cut to the
// larger space with scroll buttons when it fits nowhere. A plain function of
// rectangles, so that every case is tested without a window.

#include "classlib/Geometry.h"

#include <windows.h>

// Where a popup lies relative to the item that opened it; the visual managers
// join the border to the button by it.
enum ZYSPDropDirection {
    ZYSPDropShifted = 0,   // moved to fit, joined to nothing
    ZYSPDropBelow = 1,
    ZYSPDropAbove = 2,
    ZYSPDropRight = 3,
    ZYSPDropLeft = 4,
};

struct ZYSPPopupPlacementRequest {
    enum class Opener {
        none,          // a context menu
        barButton,     // a button of a menu bar or toolbar
        parentPopup,   // an item of another popup
    };

    CRect workArea;        // of the monitor nearest the requested corner
    CPoint requested;      // the screen corner asked for
    CSize size;            // the menu without shadow
    Opener opener = Opener::none;
    int dropDirection = ZYSPDropShifted;   // as the opening button set it
    CRect buttonRect;      // barButton: the button, screen coordinates
    bool verticalBar = false;   // barButton: the bar stands vertically
    CRect barRect;         // barButton on a vertical bar: the bar's window
    CRect parentPopupRect; // parentPopup: the parent popup's window
    int parentRowHeight = 0;    // parentPopup: the row height of its bar
};

struct ZYSPPopupPlacement {
    CRect rect;            // the menu's screen rectangle, without shadow
    int dropDirection = ZYSPDropShifted;
    bool scrolling = false;        // cut to the space: the bar scrolls
    bool animateFromLeft = true;   // the animation uncovers from the left edge
    bool animateFromTop = true;    // ... and from the top edge
};

ZYSPPopupPlacement ZYSPPlacePopupMenu(const ZYSPPopupPlacementRequest& request);


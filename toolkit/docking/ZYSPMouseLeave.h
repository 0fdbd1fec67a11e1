#pragma once
// Mouse-leave tracking for the toolbars and their buttons: WM_MOUSELEAVE is
// posted to a window once the cursor is no longer over its own client area,
// a child window in it included.

#include <windows.h>

// FALSE for a structure smaller than 16 bytes, a handle that is no window,
// or flags without TME_LEAVE; otherwise whether the polling could start.
BOOL EmulateTrackMouseEvent(LPTRACKMOUSEEVENT tme);

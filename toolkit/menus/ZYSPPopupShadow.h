#pragma once
// The soft shadow a popup menu casts to its right and below, and the parts of
// its window a point can hit. The shadow is taken from the screen under it
// once, so it is only drawn where that screen belongs to the popup's own
// top-level window; the strips it darkened are kept and drawn back on later
// paints.

#include "toolkit/frames/ZYSPFrameImpl.h"

#include "classlib/Geometry.h"

// The shadow a new popup gets: the look's depth, or 0 when shadows are off,
// the toolbars are being customised or the display has a palette.
int ZYSPMenuShadowDepth(bool menuShadows, bool customizing, int bitsPerPixel, int lookDepth);

// TRUE when the menu with its shadow lies wholly inside the top-level window.
bool ZYSPShadowFitsInside(const CRect& menuRect, int depth, const CRect& topLevelRect);

// The screen strips under the right and bottom shadow of a popup window
// (shadow included), each depth + 1 wide.
void ZYSPShadowStrips(const CRect& windowRect, int depth, CRect& right, CRect& bottom);

// Side band positions.
enum ZYSPSideBand { ZYSPSideBandLeft = 0, ZYSPSideBandRight = 1, ZYSPSideBandTop = 2, ZYSPSideBandBottom = 3 };

// The strip of the side band inside the menu area (client without shadow).
CRect ZYSPSideBandRect(const CRect& menuArea, int bandWidth, int bandPosition);

// A ZYSPPopupHit for a point in client coordinates of a popup window of size
// client whose shadow is depth deep.
int ZYSPPopupHitTest(CSize client, CPoint point, int depth, int bandWidth, int bandPosition, const CRect& tearOff);

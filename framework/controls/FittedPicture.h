#pragma once
// A picture fitted into a window's client area: shrunk with its proportions
// kept when it is larger than the client, else at its own size, and centred.
// The list window's empty-list background and the static window's picture.

#include "classlib/Geometry.h"

#include <windows.h>

// Where a width x height picture goes in a client of clientWidth x clientHeight.
CRect FitPicture(int clientWidth, int clientHeight, int width, int height);

// Draws the bitmap fitted into the client (origin at 0, 0) and answers where
// it went; an empty rectangle, and nothing drawn, when the bitmap cannot be read.
CRect DrawFittedBitmap(HDC hdc, const CRect& client, HBITMAP hBitmap);

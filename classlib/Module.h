#pragma once
// The module handles that resources are loaded from. Both default to the
// program's own module until the application sets them.

#include <windows.h>

HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE hInstance);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);

// A cursor made from a cursor image kept as raw data (RT_RCDATA) in the
// resource module: a program links only one resource file of real cursors.
// Null when the resource is missing or not a cursor image.
HCURSOR AfxLoadCursorImage(UINT nId);

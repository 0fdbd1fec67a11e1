#pragma once
// What a list view item shows, read from the list's image list, for tests
// and benchmarks that check that each item got its picture.

#include <windows.h>

// The centre pixel of the item's picture in the list's normal image list;
// CLR_INVALID when there is no such item.
COLORREF ListItemImageCentre(HWND list, int index);

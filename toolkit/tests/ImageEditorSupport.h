#pragma once
// What the tests of the button image editor and of the appearance dialog
// share: bitmaps to edit and read back, and the mouse on the drawing area.

#include "toolkit/customize/ZYSPImageEditDlg.h"

#include "classlib/GdiObject.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

// A screen-compatible bitmap, filled by pixel (x, y).
inline bool MakeBitmap(CBitmap& bitmap, int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    HDC screen = ::GetDC(nullptr);
    const bool made = bitmap.Attach(::CreateCompatibleBitmap(screen, width, height)) != FALSE;
    ::ReleaseDC(nullptr, screen);
    if (!made)
        return false;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(memory, bitmap.GetSafeHandle());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ::SetPixelV(memory, x, y, pixel(x, y));
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return true;
}

inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const COLORREF color = ::GetPixel(memory, x, y);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return color;
}

// The client point in the middle of the pixel's cell.
inline CPoint CellCentre(CImagePaintArea& area, CPoint pixel)
{
    const CSize cell = area.GetCellSize();
    const CRect grid = area.GetGridRect();
    return CPoint(grid.left + pixel.x * cell.cx + cell.cx / 2, grid.top + pixel.y * cell.cy + cell.cy / 2);
}

// A press on from, a move over every pixel to to, a release on to.
inline void DragOnArea(CImagePaintArea& area, CPoint from, CPoint to)
{
    const CPoint start = CellCentre(area, from);
    area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 1; i <= steps; ++i) {
        const CPoint pixel(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        const CPoint at = CellCentre(area, pixel);
        area.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    const CPoint end = CellCentre(area, to);
    area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
}

inline void ClickOnArea(CImagePaintArea& area, CPoint pixel)
{
    DragOnArea(area, pixel, pixel);
}

// A tool or command of the editor, as its tool bar button sends it.
inline void EditorCommand(CWnd& editor, UINT id)
{
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

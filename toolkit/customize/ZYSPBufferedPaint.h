#pragma once
// Painting of the customisation's owner-drawn controls through a memory
// bitmap, so they do not flicker; straight onto the target when the bitmap
// cannot be made.

#include <windows.h>

#include <functional>

inline void ZYSPPaintBuffered(HDC target, const RECT& client, const std::function<void(HDC)>& paint)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP bitmap = memory && width > 0 && height > 0 ? ::CreateCompatibleBitmap(target, width, height) : nullptr;
    if (!bitmap) {
        if (memory)
            ::DeleteDC(memory);
        paint(target);
        return;
    }
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::SetViewportOrgEx(memory, -client.left, -client.top, nullptr);
    paint(memory);
    ::SetViewportOrgEx(memory, 0, 0, nullptr);
    ::BitBlt(target, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

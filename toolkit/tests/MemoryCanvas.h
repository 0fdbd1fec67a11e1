/*
 * Gives drawing code a GDI target whose result can be read straight from memory. The constructor
 * selects a DIB section into a memory DC and fills it; code under test draws through the DC, while
 * Get and Set reach the same bits through a pointer. Both flush GDI's batch first, so drawing and
 * direct access stay in order. Coordinates are not checked and must lie inside the bitmap.
 */
#pragma once
// A 32-bit top-down memory bitmap with a CDC on it, read and written pixel by
// pixel, for checking what drawing code leaves behind.

#include "classlib/DC.h"

#include <windows.h>

#include <vector>

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        // The negative height puts row 0 first in memory, so a pixel is at y * width + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc.Attach(CreateCompatibleDC(nullptr));
        m_old = SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        m_bits = static_cast<DWORD*>(bits);
        Fill(fill);
    }
    ~MemoryCanvas()
    {
        // The bitmap has to leave the DC first, because a selected bitmap cannot be deleted.
        SelectObject(m_dc.GetSafeHdc(), m_old);
        DeleteObject(m_bitmap);
    }
    void Fill(COLORREF color)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Set(x, y, color);
    }
    COLORREF Get(int x, int y) const
    {
        GdiFlush();
        const DWORD v = m_bits[y * m_width + x];
        return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    }
    void Set(int x, int y, COLORREF c)
    {
        GdiFlush();
        // Memory holds red in the high colour byte, COLORREF in the low one: RGB(200, 0, 0) is
        // 0x0000C8 as a COLORREF and 0xC80000 here.
        m_bits[y * m_width + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    }
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> all;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                all.push_back(Get(x, y));
        return all;
    }
    CDC& Dc() { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
    CDC m_dc;
};

#pragma once
// The client area of a window as it paints itself into a memory bitmap of
// its client size, for pixel checks that no other window can cover.

#include <windows.h>

class CPrintedClient {
public:
    // message: WM_PRINTCLIENT (with lParam's PRF_ flags), or WM_ERASEBKGND
    // for what the window paints as its background.
    explicit CPrintedClient(HWND hWnd, UINT message = WM_PRINTCLIENT, LPARAM lParam = PRF_CLIENT | PRF_ERASEBKGND)
    {
        ::GetClientRect(hWnd, &m_rect);
        HDC hdcScreen = ::GetDC(nullptr);
        m_hdc = ::CreateCompatibleDC(hdcScreen);
        m_hBitmap = ::CreateCompatibleBitmap(hdcScreen, m_rect.right, m_rect.bottom);
        ::ReleaseDC(nullptr, hdcScreen);
        m_hOld = ::SelectObject(m_hdc, m_hBitmap);
        ::SendMessageW(hWnd, message, (WPARAM)m_hdc, lParam);
    }
    ~CPrintedClient()
    {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hdc);
    }
    CPrintedClient(const CPrintedClient&) = delete;
    CPrintedClient& operator=(const CPrintedClient&) = delete;

    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_hdc, x, y); }
    const RECT& Rect() const { return m_rect; }

private:
    RECT m_rect;
    HDC m_hdc;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

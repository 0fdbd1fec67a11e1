#pragma once
// A window's drawing held (WM_SETREDRAW) while it is rearranged, then the
// whole window shown in one update: no pane left blank and nothing half laid
// out or half drawn reaches the screen. A window not shown, or held already
// (it no longer counts as shown), is left alone.

#include <windows.h>

class CHeldDrawing {
public:
    explicit CHeldDrawing(HWND hWnd) : m_hWnd(hWnd && ::IsWindowVisible(hWnd) ? hWnd : nullptr)
    {
        if (m_hWnd)
            ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    ~CHeldDrawing() { Release(); }
    CHeldDrawing(const CHeldDrawing&) = delete;
    CHeldDrawing& operator=(const CHeldDrawing&) = delete;

    // Draws the window anew and shows it, now.
    void Release()
    {
        HWND hWnd = m_hWnd;
        m_hWnd = nullptr;
        if (!hWnd || !::IsWindow(hWnd))
            return;
        ::SendMessageW(hWnd, WM_SETREDRAW, TRUE, 0);
        // The window paints only around its children, each of which paints
        // its own place once: what is pushed to the screen on the way (the
        // system may show a window while it is painted) is never a
        // background where a child's picture goes.
        const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
        if (!(style & WS_CLIPCHILDREN))
            ::SetWindowLongPtrW(hWnd, GWL_STYLE, style | WS_CLIPCHILDREN);
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (!(style & WS_CLIPCHILDREN))
            ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) & ~WS_CLIPCHILDREN);
    }

private:
    HWND m_hWnd;
};

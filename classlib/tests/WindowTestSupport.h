#pragma once
// Small helpers for tests with real windows.

#include "classlib/Afx.h"

#include <windows.h>

// Dispatches whatever is waiting in this thread's queue, through the class
// library's pre-translation.
inline void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || !AfxPumpMessage())
            break;
    }
}

// A plain window class of ours for test windows.
inline LPCWSTR TestWndClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
}

// A top-level window that is created hidden.
inline BOOL CreateTopLevel(CWnd& wnd, DWORD style = WS_OVERLAPPEDWINDOW, int cx = 300, int cy = 200)
{
    return wnd.CreateEx(0, TestWndClass(), L"test", style, 0, 0, cx, cy, nullptr, nullptr);
}

inline BOOL CreateChild(CWnd& wnd, CWnd& parent, UINT id, LPCWSTR className = nullptr, DWORD style = 0,
                        RECT rect = {0, 0, 50, 20}, LPCWSTR text = L"")
{
    return wnd.CreateEx(0, className ? className : TestWndClass(), text, WS_CHILD | WS_VISIBLE | style, rect,
                        &parent, id);
}

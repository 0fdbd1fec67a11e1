#pragma once
// Helpers for the toolkit control tests.

#include "toolkit/controls/ZYSPButton.h"

#include "classlib/String.h"

// The pointer moving over a window at a point of its client area, as the
// message loop shows it to the window first (PreTranslateMessage).
inline void PointerMovesOver(CWnd& window, CPoint point)
{
    MSG move{};
    move.hwnd = window.m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(point.x, point.y);
    window.PreTranslateMessage(&move);
}

// The text a button's tooltip shows for the whole button once the pointer
// came over it (its first move makes the tooltip); empty without one.
inline CString ButtonTooltipText(CZYSPButton& button)
{
    PointerMovesOver(button, CPoint(1, 1));
    CToolTipCtrl* tip = button.GetToolTipCtrl();
    if (!tip || !tip->m_hWnd)
        return CString();
    wchar_t text[256] = L"";
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = ::GetParent(button.m_hWnd);
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(button.m_hWnd);
    info.lpszText = text;
    tip->SendMessage(TTM_GETTEXTW, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(&info));
    return CString(text);
}

/*
 * Builds a pane from a dialog template and moves the controls in it. Create makes the window,
 * adjusts its caption, edge and id, fills the lists and combos, and only then places it and shows
 * it if asked. Afterwards controls are looked up by id and moved one at a time.
 */
#include "framework/controls/ControlsWnd.h"

void CQVControlsWndWin::Show(bool show)
{
    if (m_hWnd)
        ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CQVControlsWndWin::Enable(bool enable)
{
    if (m_hWnd)
        EnableWindow(enable);
}

bool CQVControlsWndWin::Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style,
                               DWORD exStyle)
{
    if (!CreateDlg(MAKEINTRESOURCEW(templateId), parent))
        return false;
    // The first argument clears the caption bit and the second puts it back when style has it, so
    // the caller's choice replaces the template's.
    ModifyStyle(WS_CAPTION, style & WS_CAPTION);
    ModifyStyleEx(WS_EX_CLIENTEDGE, exStyle & WS_EX_CLIENTEDGE);
    SetDlgCtrlID(childId);
    if (!ExecuteDlgInit(MAKEINTRESOURCEW(templateId))) {
        // A pane without its initial contents would pass for a complete one.
        DestroyWindow();
        return false;
    }
    // SWP_FRAMECHANGED makes the caption and edge changes above take effect.
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return true;
}

HWND CQVControlsWnd::GetControlHandle(UINT id) const
{
    return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
}

bool CQVControlsWnd::PlaceControl(HWND child, const RECT& rect, bool repaint) const
{
    if (!child)
        return false;
    const RECT now = AfxGetRectInParent(child);
    if (::EqualRect(&rect, &now))
        return false;
    ::MoveWindow(child, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    return true;
}

// CWnd's passes over its child windows: messages to descendants, control
// updates, and the layout of bars with WM_SIZEPARENT.

#include "classlib/Wnd.h"

// Walks a window's direct children in Z order to pass messages down the tree, refresh controls
// through CCmdUI and lay out bars. A send goes either through Windows or straight to the bound
// objects, and recurses when asked to go deep. For layout, one AFX_SIZEPARENTPARAMS is handed from
// bar to bar and read back afterwards, so sibling order decides who is served first. The window
// left over is placed last, from the rectangle that remains.
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // This call bypasses the window's current procedure. A child without a permanent
            // object in this thread's map gets nothing itself, but its own children are still
            // visited below.
            if (CWnd* pWnd = FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild))
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_pOther = FromHandle(hWndChild);
        // Only 16 bits are kept, so a control id of -1 reaches update handlers as 65535.
        state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hWndChild);

        // A control that updates itself.
        CWnd* pPerm = FromHandlePermanent(hWndChild);
        // The control's own map is asked first, with id 0 and the reflected command in the high
        // word. If it answers, pTarget is not consulted for this control.
        if (pPerm && pPerm->OnCmdMsg(0, MAKELONG(AFX_UPDATE_CODE, WM_REFLECT_BASE + WM_COMMAND), &state, nullptr))
            continue;

        // Only buttons that run commands are disabled for lack of a handler;
        // automatic check boxes and radio buttons keep their own state.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable) {
            UINT code = (UINT)::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0);
            UINT type = (UINT)::GetWindowLongPtrW(hWndChild, GWL_STYLE) & BS_TYPEMASK;
            // The low style bits name a button type only in button classes, so the dialog code has
            // to be tested before type is believed.
            if (!(code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                bDisable = FALSE;
            else if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_GROUPBOX ||
                     type == BS_AUTORADIOBUTTON)
                bDisable = FALSE;
        }
        state.DoUpdate(pTarget, bDisable);
    }
}

RECT AfxGetRectInParent(HWND hWnd)
{
    RECT rect{};
    // A null handle or a failed call leaves the zero rectangle. Mapping two points converts both
    // corners from screen to parent coordinates.
    if (hWnd && ::GetWindowRect(hWnd, &rect))
        ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    const RECT old = AfxGetRectInParent(hWnd);
    if (::EqualRect(&old, lpRect))
        return;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    const int cx = lpRect->right - lpRect->left;
    const int cy = lpRect->bottom - lpRect->top;
    // DeferWindowPos may return a different handle, so the stored one must be replaced before the
    // next window is added.
    if (lpLayout && lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    // Masking reposNoPosLeftOver keeps a query a query when both flags are given.
    const bool query = (nFlags & ~reposNoPosLeftOver) == reposQuery;
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    layout.hDWP = query ? nullptr : ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
        // Tested before the range, so a left-over window whose id lies among the bars is not sent
        // WM_SIZEPARENT.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild))
            ::SendMessageW(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (query) {
        if (lpRectParam) {
            // A stretched query returns the rectangle still free. Otherwise the total is returned
            // from the origin: a sizeTotal of 400 by 30 gives {0, 0, 400, 30}.
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                *lpRectParam = {0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver) {
        // Here lpRectParam holds four margins, not corners: {0, 30, 400, 300} with margins of 2
        // becomes {2, 32, 398, 298}.
        if ((nFlags & reposExtra) && lpRectParam) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        // Converts the wanted client area to an outer rectangle, so borders fall outside the free
        // space.
        pLeftOver->CalcWindowRect(&layout.rect);
        if (!(nFlags & reposNoPosLeftOver))
            AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}


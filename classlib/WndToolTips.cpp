// Tooltips for windows that ask for them: hit testing of child controls and
// the thread's one tooltip control fed from PreTranslateMessage.

#include "classlib/Wnd.h"

#include "classlib/Module.h"
#include "classlib/ThreadState.h"

#include <cstdlib>

// Answers the control ID of the child under the client point, or -1 for a miss, and fills pTI only
// on a hit.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    // The visible child whose window contains the point.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    HWND hWndChild = nullptr;
    // The walk goes down the Z order from the top, so where siblings overlap the first match is
    // the one the user sees.
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT rc;
        if ((::GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE) && ::GetWindowRect(h, &rc) && ::PtInRect(&rc, screen)) {
            hWndChild = h;
            break;
        }
    }
    if (!hWndChild)
        return -1;
    int nID = ::GetDlgCtrlID(hWndChild);
    // Statics commonly share the ID -1, whose low word is 0xFFFF; such children, and those with ID
    // 0, count as a miss.
    if (nID == 0 || (WORD)nID == 0xFFFF)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hWndChild;
        pTI->uFlags |= TTF_IDISHWND | TTF_CENTERTIP;
        // The control asks pTI->hwnd for the text when it shows the tip. The value is a marker,
        // not memory, so FilterToolTipMessage must not free it.
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return nID;
}

namespace {

HWND EnsureToolTip(HWND hWndOwner)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // The tip is destroyed along with its owner window, so a stored handle may be stale; a new
    // control is then made for the current owner.
    if (state->m_hWndToolTip && ::IsWindow(state->m_hWndToolTip))
        return state->m_hWndToolTip;
    state->m_hWndToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                             hWndOwner, nullptr, AfxGetInstanceHandle(), nullptr);
    if (state->m_hWndToolTip)
        ::SendMessageW(state->m_hWndToolTip, TTM_ACTIVATE, FALSE, 0);
    return state->m_hWndToolTip;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    if (!bEnable)
        CancelToolTips();
    return TRUE;
}

void PASCAL CWnd::CancelToolTips(BOOL)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_hWndToolTip && ::IsWindow(state->m_hWndToolTip)) {
        ::SendMessageW(state->m_hWndToolTip, TTM_ACTIVATE, FALSE, 0);
        // TTM_DELTOOL finds the tool by the window and ID in m_lastInfo, and a last hit of -1
        // means none is registered.
        if (state->m_nLastHit != -1)
            ::SendMessageW(state->m_hWndToolTip, TTM_DELTOOLW, 0, (LPARAM)&state->m_lastInfo);
    }
    state->m_nLastHit = -1;
    state->m_hWndLastHit = nullptr;
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const bool mouseMove = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
    // The range also takes in the button releases between the two constants, so they cancel the
    // tip as well.
    const bool pressOrKey = (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
                            message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (!mouseMove && !pressOrKey)
        return;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND hWndTip = EnsureToolTip(::GetAncestor(m_hWnd, GA_ROOT));
    if (!hWndTip)
        return;
    if (pressOrKey) {
        CancelToolTips(TRUE);
        return;
    }

    POINT point = pMsg->pt;
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    INT_PTR nHit = OnToolHitTest(CPoint(point.x, point.y), &ti);
    // Control IDs repeat between windows, so the window is compared along with the hit.
    if (nHit != state->m_nLastHit || state->m_hWndLastHit != m_hWnd) {
        if (state->m_nLastHit != -1)
            ::SendMessageW(hWndTip, TTM_DELTOOLW, 0, (LPARAM)&state->m_lastInfo);
        if (nHit != -1) {
            if (!ti.hwnd)
                ti.hwnd = m_hWnd;
            ::SendMessageW(hWndTip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
            ::SendMessageW(hWndTip, TTM_ACTIVATE, TRUE, 0);
            state->m_lastInfo = ti;
            // The text may be freed below, and deleting the tool later needs only its window and
            // ID.
            state->m_lastInfo.lpszText = nullptr;
        } else {
            ::SendMessageW(hWndTip, TTM_ACTIVATE, FALSE, 0);
        }
        state->m_nLastHit = nHit;
        state->m_hWndLastHit = nHit == -1 ? nullptr : m_hWnd;
    }
    // The control copies the text; a hit test that made one hands it over.
    if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKW)
        free(ti.lpszText);
    // The control times the hover from relayed mouse messages, so they are passed on even while
    // the hit stays the same.
    if (nHit != -1)
        ::SendMessageW(hWndTip, TTM_RELAYEVENT, 0, (LPARAM)pMsg);
}


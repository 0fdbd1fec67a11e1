// How CWnd routes what it receives: the map lookup, commands and
// notifications, reflection back to child controls, pre-translation along the
// parent chain, and the update and layout passes over child windows.

#include "classlib/Wnd.h"

#include "classlib/DC.h"
#include "classlib/Menu.h"
#include "classlib/ThreadState.h"
#include "classlib/WinThread.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Records what update handlers say about a command without showing it.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}
};

// Offers a message from a child control to the child's own object.
BOOL SendChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    if (!pChild)
        return FALSE;
    LRESULT ignored = 0;
    return pChild->OnChildNotify(message, wParam, lParam, pResult ? pResult : &ignored);
}

UINT CtlColorType(UINT message)
{
    if (message >= WM_REFLECT_BASE)
        message -= WM_REFLECT_BASE;
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? message - WM_CTLCOLORMSGBOX : 0;
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        if (!lParam || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message);
        if (!entry)
            return FALSE;
        AFX_MSGCALL call{message, wParam, lParam, 0, 0, CtlColorType(message), nullptr};
        if (!entry->pfn(this, call))
            return FALSE;
        lResult = call.result;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // Menu or accelerator: a command that its update handler disabled
        // is not run.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    } else {
        if (SendChildNotify(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    if (SendChildNotify(hWndCtrl, WM_NOTIFY, pNMHDR->idFrom, lParam, pResult))
        return TRUE;
    // Routed by the sender's control id, so that a tooltip (id 0) reaches
    // handlers for any tool.
    UINT nID = hWndCtrl ? (UINT)::GetDlgCtrlID(hWndCtrl) : (UINT)pNMHDR->idFrom;
    AFX_NOTIFY notify{pResult, pNMHDR};
    return OnCmdMsg(nID, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    if (!pResult)
        pResult = &ignored;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
        if (OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, pNMHDR};
        return OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult) && *pResult != 0;
        return FALSE;
    }
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return SendChildNotify(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    LRESULT ignored = 0;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult ? pResult : &ignored);
}

// ---- Messages that belong to a child control first ----

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDIS->hwndItem)) {
            pMenu->DrawItem(lpDIS);
            return;
        }
    } else if (SendChildNotify(lpDIS->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FindPopupMenuFromID(::GetMenu(m_hWnd), lpMIS->itemID)) {
            pMenu->MeasureItem(lpMIS);
            return;
        }
    } else if (HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl)) {
        // Sent while the control is being created: the creation hook has
        // bound its object already.
        if (SendChildNotify(hWndChild, WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpMIS, nullptr))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCIS)
{
    LRESULT result = 0;
    if (SendChildNotify(lpCIS->hwndItem, WM_COMPAREITEM, (WPARAM)nIDCtl, (LPARAM)lpCIS, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDIS)
{
    if (SendChildNotify(lpDIS->hwndItem, WM_DELETEITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr))
        return;
    Default();
}

int CWnd::OnCharToItem(UINT, CWnd* pListBox, UINT)
{
    LRESULT result = 0;
    if (pListBox && ReflectLastMsg(pListBox->m_hWnd, &result))
        return (int)result;
    return (int)Default();
}

int CWnd::OnVKeyToItem(UINT, CWnd* pListBox, UINT)
{
    LRESULT result = 0;
    if (pListBox && ReflectLastMsg(pListBox->m_hWnd, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) && ReflectLastMsg((HWND)lParam))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    if (pWnd && SendChildNotify(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, (WPARAM)pDC->GetSafeHdc(),
                                (LPARAM)pWnd->m_hWnd, &result))
        return (HBRUSH)result;
    return (HBRUSH)Default();
}

// ---- Pre-translation ----

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_nFlags & WF_TOOLTIPS)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // ::GetParent gives the owner of a popup, so owned popups pass their
    // keys to the window that owns them.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, lpMsg);
}

// ---- Passes over child windows ----

void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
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
        state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hWndChild);

        // A control that updates itself.
        CWnd* pPerm = FromHandlePermanent(hWndChild);
        if (pPerm && pPerm->OnCmdMsg(0, MAKELONG(AFX_UPDATE_CODE, WM_REFLECT_BASE + WM_COMMAND), &state, nullptr))
            continue;

        // Only buttons that run commands are disabled for lack of a handler;
        // automatic check boxes and radio buttons keep their own state.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable) {
            UINT code = (UINT)::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0);
            UINT type = (UINT)::GetWindowLongPtrW(hWndChild, GWL_STYLE) & BS_TYPEMASK;
            if (!(code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                bDisable = FALSE;
            else if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_GROUPBOX ||
                     type == BS_AUTORADIOBUTTON)
                bDisable = FALSE;
        }
        state.DoUpdate(pTarget, bDisable);
    }
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    RECT old;
    ::GetWindowRect(hWnd, &old);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), (LPPOINT)&old, 2);
    if (::EqualRect(&old, lpRect))
        return;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    const int cx = lpRect->right - lpRect->left;
    const int cy = lpRect->bottom - lpRect->top;
    if (lpLayout && lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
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
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild))
            ::SendMessageW(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (query) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                *lpRectParam = {0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver) {
        if ((nFlags & reposExtra) && lpRectParam) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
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

// ---- Tooltips ----

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    // The visible child whose window contains the point.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    HWND hWndChild = nullptr;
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
    if (nID == 0 || (WORD)nID == 0xFFFF)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hWndChild;
        pTI->uFlags |= TTF_IDISHWND | TTF_CENTERTIP;
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return nID;
}

namespace {

HWND EnsureToolTip(HWND hWndOwner)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_hWndToolTip && ::IsWindow(state->m_hWndToolTip))
        return state->m_hWndToolTip;
    state->m_hWndToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                             hWndOwner, nullptr, GetModuleHandleW(nullptr), nullptr);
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
    if (nHit != state->m_nLastHit || state->m_hWndLastHit != m_hWnd) {
        if (state->m_nLastHit != -1)
            ::SendMessageW(hWndTip, TTM_DELTOOLW, 0, (LPARAM)&state->m_lastInfo);
        if (nHit != -1) {
            if (!ti.hwnd)
                ti.hwnd = m_hWnd;
            ::SendMessageW(hWndTip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
            ::SendMessageW(hWndTip, TTM_ACTIVATE, TRUE, 0);
            state->m_lastInfo = ti;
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
    if (nHit != -1)
        ::SendMessageW(hWndTip, TTM_RELAYEVENT, 0, (LPARAM)pMsg);
}

// ---- Modal loop ----

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg{};
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageW(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!AfxPumpMessage()) {
                // Leave the quit, with its code, for the outer loop.
                ::PostQuitMessage((int)AfxGetThreadState()->m_msgCur.wParam);
                if (::IsWindow(hWnd))
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            const MSG* pCur = &AfxGetThreadState()->m_msgCur;
            if (bShowIdle && (pCur->message == 0x118 || pCur->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!::IsWindow(hWnd) || !ContinueModal()) {
                if (::IsWindow(hWnd))
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            if (AfxIsIdleMessage(const_cast<MSG*>(pCur))) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

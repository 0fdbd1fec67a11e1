/*
 * Creates a small-captioned popup frame and handles the messages that decide how its caption is
 * drawn, when it is hidden and what its edges do. The caption is driven by the window's own
 * WM_NCACTIVATE and by WM_FLOATSTATUS. They share m_bActive, which OnFloatStatus sets under
 * MFS_SYNCACTIVE and OnNcActivate sets without it. When activation leaves the owner's family,
 * OnActivate deactivates the owner and has it notify its floating windows.
 */
#include "classlib/MiniFrameWnd.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCACTIVATE()
    ON_WM_ACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_strTitle = lpWindowName ? lpWindowName : L"";
    // Adding 1 to a system colour index lets it stand in for a brush handle, so there is no brush
    // to create or free.
    if (!lpClassName)
        lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    // A popup's "menu" argument is a menu handle, so only a child takes the id there.
    HMENU hMenuOrId = (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : nullptr;
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenuOrId);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // MFS_THICKFRAME is this class's own bit; Windows draws and tracks a sizing border only for
    // WS_THICKFRAME.
    if (cs.style & MFS_THICKFRAME)
        cs.style |= WS_THICKFRAME;
    if (cs.style & WS_CAPTION)
        cs.dwExStyle |= WS_EX_TOOLWINDOW;   // the small caption
    cs.style &= ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // In this case and the synchronised one m_bActive keeps its value. With MFS_SYNCACTIVE, losing
    // activation (bActive FALSE) while m_bActive is TRUE still draws an active caption.
    if (m_nFlags & WF_KEEPMINIACTIVE)
        bActive = TRUE;
    else if (GetStyle() & MFS_SYNCACTIVE)
        bActive = bActive || m_bActive;   // the owner's state rules
    else
        m_bActive = bActive;
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

void CMiniFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE || !(GetStyle() & MFS_SYNCACTIVE))
        return;
    // Leaving the owner's family altogether: the owner and its popups go
    // inactive together.
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    auto* pOwner = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndOwner));
    if (!pOwner)
        return;
    // Climbs the owner chain of the window taking over. Meeting the owner, directly or through a
    // sibling popup, ends the handler with nothing changed. A null pWndOther skips the loop, so
    // the owner is deactivated.
    HWND hWndOther = pWndOther ? ::GetAncestor(pWndOther->m_hWnd, GA_ROOT) : nullptr;
    for (HWND h = hWndOther; h; h = ::GetWindow(h, GW_OWNER)) {
        if (h == hWndOwner)
            return;
    }
    pOwner->m_nFlags &= ~WF_STAYACTIVE;
    pOwner->SendMessage(WM_NCACTIVATE, FALSE);
    pOwner->NotifyFloatingWindows(FS_DEACTIVATE);
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    const bool sync = (GetStyle() & MFS_SYNCACTIVE) != 0;
    // FS_SYNCACTIVE is a question, answered before any state is touched.
    if (wParam & FS_SYNCACTIVE)
        return sync;
    if (wParam & FS_HIDE) {
        // Only a visible window gets WF_TEMPHIDE, so one that was already hidden stays hidden when
        // FS_SHOW arrives.
        if (IsWindowVisible()) {
            ShowWindow(SW_HIDE);
            m_nFlags |= WF_TEMPHIDE;   // shown again with the owner
        }
    } else if ((wParam & FS_SHOW) && (m_nFlags & WF_TEMPHIDE)) {
        m_nFlags &= ~WF_TEMPHIDE;
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_ENABLE) != 0);
    if (sync && (wParam & (FS_ACTIVATE | FS_DEACTIVATE))) {
        m_bActive = (wParam & FS_ACTIVATE) != 0;
        // Goes straight to DefWindowProc, past OnNcActivate, so the keep-active flag must be
        // tested again here.
        DefWindowProc(WM_NCACTIVATE, m_bActive || (m_nFlags & WF_KEEPMINIACTIVE) || ::GetActiveWindow() == m_hWnd, 0);
    }
    return sync;
}

void CMiniFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command itself: 0xF093 masks to 0xF090, SC_MOUSEMENU.
    UINT cmd = nID & 0xFFF0;
    if ((GetStyle() & MFS_BLOCKSYSMENU) && (cmd == SC_MOUSEMENU || cmd == SC_KEYMENU))
        return;
    (void)lParam;
    Default();
}

LRESULT CMiniFrameWnd::OnNcHitTest(CPoint)
{
    LRESULT hit = Default();
    DWORD style = GetStyle();
    // The sizing hit codes run without gaps from HTLEFT (10) to HTBOTTOMRIGHT (17). Reported as
    // caption, they move the window instead of sizing it.
    if ((style & MFS_MOVEFRAME) && hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return HTCAPTION;
    // A corner counts as its top or bottom edge, so dragging it changes the height only.
    if (style & MFS_4THICKFRAME) {
        switch (hit) {
        case HTTOPLEFT:
        case HTTOPRIGHT:
            return HTTOP;
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            return HTBOTTOM;
        default:
            break;
        }
    }
    return hit;
}

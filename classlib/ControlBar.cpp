/*
 * Implements bars that take strips of a frame's client area, and the frame's side of managing
 * them. A bar whose parent is a frame enters that frame's list on creation and leaves it on
 * destruction. During layout each visible, aligned bar answers WM_SIZEPARENT by cutting its strip
 * from a shared rectangle, so the order of the bars decides who gets which space. Delayed show and
 * hide requests wait in m_nStateFlags until a layout or idle time applies them. The frame's
 * methods find bars by control ID and record or restore their state.
 */
#include "classlib/ControlBar.h"

#include "classlib/DockState.h"
#include "classlib/Module.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // A bar object that goes before its window must not stay listed.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Used only when the caller named no class. System colours given as a class brush are written
    // as the index plus one.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CWnd* pParent = GetParent();
    // Under any other kind of parent the bar stays unlisted and m_pDockSite stays null.
    if (pParent && pParent->IsFrameWnd()) {
        m_pDockSite = static_cast<CFrameWnd*>(pParent);
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        // Cleared so that the destructor does not try to remove the bar a second time.
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // An auto-deleting bar must come from new, and nothing may touch the object after this call.
    if (m_bAutoDelete)
        delete this;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT lResult = 0;
        // The bar's own message map has first claim; only what it leaves goes to the owner, whose
        // answer is returned to the control.
        if (OnWndMsg(message, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        // A bar that is its own owner would send the message to itself without end, so it falls
        // through to default handling.
        if (pOwner && pOwner != this)
            return pOwner->SendMessage(message, wParam, lParam);
        return DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CControlBar::IsVisible() const
{
    // A pending request counts as already carried out: a bar still on screen but due to be hidden
    // answers FALSE.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite)
        return m_pDockSite;
    return GetParentFrame();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 stands for the whole side and is cut to the available space in OnSizeParent. The other
    // dimension is 0, so a bar needs an override to get any thickness.
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::DelayShow(BOOL bShow)
{
    // The latest request wins. Asking to show a bar that is still visible just cancels a pending
    // hide and leaves no flag set.
    m_nStateFlags &= ~(delayHide | delayShow);
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    // The borders are named for a horizontal bar and turn with it. With the default 6 and 1, a
    // horizontal bar loses 6 at the left and 1 at the top, a vertical one 1 at the left and 6 at
    // the top.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

DWORD CControlBar::ApplyDelayShow()
{
    UINT swp = 0;
    // The real style is checked again, because the window may have been shown or hidden directly
    // since the request was made.
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if ((m_nStateFlags & delayHide) && bVisible)
        swp = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !bVisible)
        swp = SWP_SHOWWINDOW;
    m_nStateFlags &= ~(delayHide | delayShow);
    if (swp)
        SetWindowPos(nullptr, 0, 0, 0, 0, swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after SetWindowPos, so the caller sees the new visibility.
    return GetStyle();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A query must not show or hide anything.
    const DWORD dwWndStyle = lpLayout->hDWP ? ApplyDelayShow() : (IsVisible() ? WS_VISIBLE : 0);
    // A hidden or unaligned bar leaves the rectangle to the bars after it.
    if (!(dwWndStyle & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;

    CRect rect(lpLayout->rect);
    const CSize sizeAvail = rect.Size();
    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    // A dynamic floating bar is measured horizontally by its last used width, whatever side its
    // alignment names.
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);
    // In an area of 800 by 600, a stretched request of 32767 by 30 becomes 800 by 30.
    size.cx = std::min(size.cx, sizeAvail.cx);
    size.cy = std::min(size.cy, sizeAvail.cy);

    // Horizontal bars add up their heights and keep the greatest width; vertical ones do the
    // reverse. In an 800 by 600 area, a top bar 30 high moves the shared top to 30, while a bottom
    // bar starts at 570 and lowers the shared bottom to 570.
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without a deferred position handle the pass only measures: the rectangle and totals are
    // updated but no window moves.
    if (lpLayout->hDWP)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Applies requests that no layout has picked up, before visibility is tested, so a bar shown
    // here also gets its items updated.
    if (m_nStateFlags & (delayHide | delayShow))
        ApplyDelayShow();
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* pOwner = GetOwner();
    // The owner is preferred as the source of update handlers when it is a frame; otherwise the
    // parent frame serves.
    CFrameWnd* pTarget = pOwner && pOwner->IsFrameWnd() ? static_cast<CFrameWnd*>(pOwner) : GetParentFrame();
    if (pTarget)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

// ---- CDialogBar ----

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCWSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    // Set before the window exists, so a layout message arriving during creation already finds the
    // alignment.
    m_dwStyle = nStyle & CBRS_ALL;
    if (!CreateDlg(lpszTemplateName, pParentWnd))
        return FALSE;
    // The dialog window was not made through CreateEx: list it now.
    if (!m_pDockSite && pParentWnd && pParentWnd->IsFrameWnd()) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
        m_pDockSite->AddControlBar(this);
    }
    CRect rect;
    // Must be read before the window is shrunk to nothing below, as CalcFixedLayout relies on the
    // template's size.
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    // GetControlBar finds the bar by this ID, so it should be nonzero and unique within the frame.
    SetDlgCtrlID((int)nID);
    ModifyStyle(0, WS_CLIPSIBLINGS);
    if (!ExecuteDlgInit(lpszTemplateName))
        return FALSE;
    // The layout gives the bar its place; until then it has no size.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A 200 by 40 template asks for 32767 by 40 when stretched horizontally and 200 by 32767 when
    // stretched vertically.
    if (bStretch)
        return CSize(bHorz ? 32767 : m_sizeDefault.cx, bHorz ? m_sizeDefault.cy : 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- Thin classes ----

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_bDockBar = TRUE;
}

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

// ---- The frame's list of bars ----

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Adding a listed bar again has no effect, so each bar appears once.
    if (!m_listControlBars.Find(pBar))
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    if (POSITION pos = m_listControlBars.Find(pBar))
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // Zero is what a window without an ID reports, so a search for it could match an unrelated
    // bar.
    if (nID == 0)
        return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Bars whose window does not exist yet are passed over; with duplicate IDs the first in
        // the list wins.
        if (pBar->m_hWnd && (UINT)pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    // The layout belongs to the frame that holds the bar, which need not be the frame this was
    // called on.
    CFrameWnd* pFrame = pBar->GetDockingFrame();
    if (bDelay) {
        pBar->DelayShow(bShow);
        if (pFrame)
            pFrame->DelayRecalcLayout();
        return;
    }
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // The style now agrees with bShow, so this call just clears the flags; an older delayed
    // request would otherwise undo the change at the next layout.
    pBar->DelayShow(bShow);   // nothing left pending
    // Hiding a floating bar frees no strip, so no new layout is needed.
    if (pFrame && (bShow || !pBar->IsFloating()))
        pFrame->RecalcLayout(FALSE);
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar->m_hWnd)
            continue;
        CControlBarInfo info;
        info.m_nBarID = (UINT)pBar->GetDlgCtrlID();
        // Records the state the user is about to see, as IsVisible takes pending requests into
        // account.
        info.m_bVisible = pBar->IsVisible();
        info.m_bFloating = pBar->IsFloating();
        info.m_bHorz = (pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        info.m_bDockBar = pBar->IsDockBar();
        info.m_nMRUWidth = pBar->m_nMRUWidth;
        if (info.m_bFloating) {
            CRect rect;
            pBar->GetWindowRect(&rect);
            info.m_pointPos = rect.TopLeft();
        }
        state.m_arrBarInfo.push_back(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        // Bars are matched by ID, and entries without a matching bar are skipped. Only visibility
        // is applied; the recorded position, orientation and width are not used here.
        if (CControlBar* pBar = GetControlBar(info.m_nBarID))
            ShowControlBar(pBar, info.m_bVisible, TRUE);
    }
    DelayRecalcLayout();
}

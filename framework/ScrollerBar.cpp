/*
 * Keeps one scroll-bar control fitted inside a control bar and passes its scroll messages to the
 * bar's owner. Create stores the style bits first, because creating the window runs OnCreate,
 * which picks the control's orientation from them. After that OnSize hands each changed client
 * rectangle to PlaceControl, and OnPaint fills the area left free around the control. A style with
 * no matching side or border bit leaves the bar without a control, which the placing and
 * forwarding code allows for.
 */
#include "framework/ScrollerBar.h"

#include "classlib/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVScrollerBar, CControlBar)

BEGIN_MESSAGE_MAP(CQVScrollerBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CQVScrollerBar::CQVScrollerBar() = default;

CQVScrollerBar::~CQVScrollerBar() = default;

BOOL CQVScrollerBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // This must be set before the window is created: OnCreate runs inside CWnd::Create and reads
    // m_dwStyle.
    m_dwStyle = dwStyle & CBRS_ALL;
    LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    return CWnd::Create(className, nullptr, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CQVScrollerBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CControlBar::OnCreate(lpcs) == -1)
        return -1;
    m_dwStyle &= ~CBRS_BORDER_3D;
    DWORD controlStyle = 0;
    if (m_dwStyle & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT))
        controlStyle = WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN;
    else if (m_dwStyle & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP))
        controlStyle = WS_CHILD | WS_VISIBLE | SBS_BOTTOMALIGN;
    // A style that matched neither test is not an error; the bar exists and m_pScrollBar stays
    // null.
    if (controlStyle) {
        CRect client;
        GetClientRect(&client);
        auto control = std::make_unique<CScrollBar>();
        if (!control->Create(controlStyle, client, this, kControlId))
            return -1;
        // The member is filled only after the control's window was created, so PlaceControl and
        // GetScrollBarCtrl never meet a half-made control.
        m_pScrollBar = std::move(control);
    }
    return 0;
}

CSize CQVScrollerBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const CSize whole = CControlBar::CalcFixedLayout(bStretch, bHorz);
    const int thickness = ::GetSystemMetrics(SM_CYHSCROLL);
    if (bHorz)
        return CSize(whole.cx, thickness + kMargin);
    return CSize(thickness, whole.cy);
}

void CQVScrollerBar::OnSize(UINT, int, int)
{
    CRect client;
    GetClientRect(&client);
    // The control is moved only when the rectangle differs from the last one placed; the
    // remembered one starts out empty, so a first size of zero is skipped too.
    if (client == m_rectLastClient)
        return;
    m_rectLastClient = client;
    PlaceControl(client);
}

void CQVScrollerBar::PlaceControl(const CRect& client)
{
    if (!m_pScrollBar || !m_pScrollBar->GetSafeHwnd())
        return;
    // With a client height of 400 and a scroll-bar width of 17 the control becomes 400 - 4 - 17 =
    // 379 high; a bar shorter than 21 gives zero, not a negative height.
    if (IsVertical()) {
        // The square under the control stays free: the horizontal bar's corner.
        const int length = client.Height() - kMargin - ::GetSystemMetrics(SM_CXVSCROLL);
        m_pScrollBar->MoveWindow(0, 0, client.Width(), std::max(length, 0));
    } else {
        // The control ends at the right edge: a client width of 500 gives a length of 500 - 118 =
        // 382 starting at x = 118. At 118 or less the length is zero. The margin of 4 is split by
        // the top offset of 2.
        const int length = std::max(client.Width() - kFreeStart, 0);
        m_pScrollBar->MoveWindow(client.right - length, 2, length, std::max(client.Height() - kMargin, 0));
    }
}

void CQVScrollerBar::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(&dc.m_ps.rcPaint, ::GetSysColor(COLOR_BTNFACE));
}

void CQVScrollerBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CControlBar::OnWindowPosChanging(lpwndpos);
    if ((lpwndpos->flags & SWP_NOSIZE) || !m_hWnd)
        return;
    // The strip between the narrower and the wider width changes its look
    // (the bar has no border: its window and client widths are the same).
    CRect client;
    GetClientRect(&client);
    const int oldWidth = client.Width();
    const int newWidth = lpwndpos->cx;
    const int narrow = std::min(oldWidth, newWidth);
    const int wide = std::max(oldWidth, newWidth);
    // Widening from 300 to 340 repaints only x from 300 to 340, and narrowing back marks the same
    // strip.
    if (narrow != wide) {
        CRect strip(narrow, 0, wide, client.Height());
        InvalidateRect(&strip, TRUE);
    }
}

LRESULT CQVScrollerBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The sender's handle is compared, so only this control's messages are forwarded; others reach
    // the base class. The owner's result becomes the result here.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && m_pScrollBar &&
        reinterpret_cast<HWND>(lParam) == m_pScrollBar->GetSafeHwnd()) {
        // GetOwner answers the parent when no owner was set.
        CWnd* pOwner = GetOwner();
        if (pOwner && pOwner != this)
            return pOwner->SendMessage(message, wParam, lParam);
        return 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

/*
 * Shows scrollable content through an off-screen bitmap that only grows. The origin, kept in the
 * view tool, is the offset added to the content when drawing, and it moves against the scroll
 * bars: a bar position raised by 10 lowers the origin by 10. Scrolling changes bar and origin
 * together in ScrollAxis, then shifts the window's pixels by the origin's real change and repaints
 * the uncovered bands. UpdateScrollBars afterwards fits the ranges to the content again. InitView
 * has to run first, since without a view tool the origin reads as zero and SetOrigin does nothing.
 */
#include "framework/View.h"

#include "framework/WinBasePageFrame.h"

#include "base/graphics/GdiPlusDraw.h"
#include "classlib/Controls.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CQVView, CQVWinView)

CQVView::CQVView() = default;

CQVView::~CQVView() = default;

// The view tool must exist before ResetView, which stores the centred origin in it. m_pPageFrame
// becomes null when the parent window is not a CQVWinBasePageFrame.
void CQVView::InitView(CQVDocument*)
{
    EnsureBackBuffer(1, 1);
    CreateViewTool();
    m_pPageFrame = dynamic_cast<CQVWinBasePageFrame*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    ResetView();
}

CPoint CQVView::GetOrigin()
{
    CPoint origin(0, 0);
    if (m_pViewTool)
        m_pViewTool->GetPosition(origin);
    return origin;
}

void CQVView::SetOrigin(CPoint point)
{
    if (m_pViewTool)
        m_pViewTool->SetPosition(point);
}

void CQVView::CreateViewTool()
{
    m_pViewTool = std::make_unique<CQVViewTool>();
}

void CQVView::GetScrollRange(CScrollBar* pBar, int& nMin, int& nMax)
{
    // A missing bar reports the empty range 0 to 0.
    nMin = nMax = 0;
    if (pBar && pBar->GetSafeHwnd())
        pBar->GetScrollRange(&nMin, &nMax);
}

void CQVView::SetScrollInfo(CScrollBar* pBar, int nMin, int nMax, int nPage, int nPos, bool)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
    info.nMin = nMin;
    info.nMax = nMax;
    // Windows puts the last reachable position at nMax - (page - 1). For a client of 400 and a
    // range of 0 to 399 the stored page is 399, which leaves a last position of 1 instead of 0.
    // The clamp keeps a page of 0 from turning into a huge unsigned number.
    info.nPage = static_cast<UINT>(std::max(nPage - 1, 0));
    info.nPos = nPos;
    pBar->SetScrollInfo(&info, TRUE);
}

// ---- Back buffer and drawing ----

void CQVView::EnsureBackBuffer(int width, int height)
{
    // Grows each dimension separately and does not shrink: a buffer of 800 x 600 asked for 1000 x
    // 400 becomes 1000 x 600. The contents are not carried over to the new bitmap.
    if (!CanDraw())
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const CSize old = GetBackBufferSize();
    if (m_pBackBuffer && old.cx >= width && old.cy >= height)
        return;
    auto buffer = std::make_unique<CQVBitmapHolder>();
    // On failure the former bitmap and its context stay in use together.
    if (!buffer->Create(std::max(width, int(old.cx)), std::max(height, int(old.cy)), PixelFormat32bppARGB))
        return;
    auto draw = std::make_unique<CQVGdiPlusDraw>();
    draw->ConstructOnBitmap(*buffer);
    // The old context draws on the old bitmap: it goes first.
    m_pBackDraw = std::move(draw);
    m_pBackBuffer = std::move(buffer);
}

CSize CQVView::GetBackBufferSize() const
{
    if (!m_pBackBuffer || !m_pBackBuffer->IsValid())
        return CSize(0, 0);
    return CSize(m_pBackBuffer->GetWidth(), m_pBackBuffer->GetHeight());
}

void CQVView::OnResize(int cx, int cy)
{
    // A size of 0 by 0, as a minimised window reports, leaves the buffer alone. Otherwise the
    // client area counts, not the size passed in.
    if (!CanDraw() || (cx == 0 && cy == 0))
        return;
    CRect client;
    GetClientRect(&client);
    if (!client.IsRectEmpty())
        EnsureBackBuffer(client.Width(), client.Height());
}

void CQVView::ApplyOrigin(IQVGraphics& graphics)
{
    const CPoint origin = GetOrigin();
    graphics.Translate(origin.x, origin.y);
}

void CQVView::FillBackground(IQVGraphics& graphics, const CRect* pRect)
{
    // pRect is in the graphics' current coordinates; null stands for the client rectangle.
    CRect rect;
    if (pRect)
        rect = *pRect;
    else
        GetClientRect(&rect);
    CQVBrush white;
    white.foreground = QVColor::FromRgb(255, 255, 255);
    graphics.BeginPath();
    graphics.AddRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    graphics.FillPath(white);
}

void CQVView::Draw(IQVGraphics& graphics, const CRect&)
{
    // Without a usable buffer the content is drawn straight onto the caller's graphics.
    const bool bBuffered = CanDraw() && m_pBackDraw && m_pBackBuffer && m_pBackBuffer->IsValid();
    IQVGraphics& target = bBuffered ? static_cast<IQVGraphics&>(*m_pBackDraw) : graphics;
    if (bBuffered)
        target.BeginDrawing();
    // The buffer's context lives on between paintings, so the translation has to be undone;
    // otherwise the origins of successive paintings would add up.
    target.SaveTransform();
    ApplyOrigin(target);
    // The area to draw comes from the update region, not from the rectangle argument. When it is
    // empty, neither the content is drawn nor the buffer copied.
    CRect bounds(0, 0, 0, 0);
    ::GetRgnBox(GetUpdateRegion(), &bounds);
    if (!bounds.IsRectEmpty())
        DrawContent(target, bounds);
    target.RestoreTransform();
    if (bBuffered) {
        target.EndDrawing();
        if (!bounds.IsRectEmpty())
            graphics.DrawImage(0, 0, *m_pBackBuffer);
    }
}

// ---- Scrolling ----

void CQVView::OnLButtonDown(CPoint)
{
    // With the capture, the moves and the release reach this window even when the pointer has left
    // it.
    if (::GetCapture() != m_hWnd)
        SetCapture();
}

void CQVView::OnLButtonUp(CPoint)
{
    // Comes before the release because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    EndTracking();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CQVView::InitScrollBars()
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    // The steps are percentages of the client size at this moment, so they keep their values after
    // a resize until this runs again.
    m_nLineStepX = width * kLineStepPercent / 100;
    m_nLineStepY = height * kLineStepPercent / 100;
    m_nPageStepX = width * kPageStepPercent / 100;
    m_nPageStepY = height * kPageStepPercent / 100;
    CSize content;
    GetContentSize(content);
    // The range covers the content with a margin on both sides, but at least the client area.
    // Position 0 is provisional: ResetView lets UpdateScrollBars replace it.
    SetScrollInfo(GetVScrollBar(), 0, std::max(int(content.cy) + 2 * kScrollMargin, height) - 1, height, 0, true);
    SetScrollInfo(GetHScrollBar(), 0, std::max(int(content.cx) + 2 * kScrollMargin, width) - 1, width, 0, true);
}

// Works in client coordinates, where 0 is the window's left or top edge. An extent smaller than
// the client gets the margin that would centre it, a larger one gets kScrollMargin. The content
// and its union with the extra content are measured separately, and the wider reach counts at both
// ends.
void CQVView::UpdateAxis(CScrollBar* pBar, int clientExtent, int contentLow, int contentHigh, int unionLow,
                         int unionHigh)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    const int contentExtent = contentHigh - contentLow;
    const int unionExtent = unionHigh - unionLow;
    const int contentMargin = contentExtent < clientExtent ? (clientExtent - contentExtent) / 2 : kScrollMargin;
    const int unionMargin = unionExtent < clientExtent ? (clientExtent - unionExtent) / 2 : kScrollMargin;
    const int low = std::min(unionLow - unionMargin, contentLow - contentMargin);
    int nMax = 0;
    int nPos = 0;
    // The part before the window edge becomes the position. Client 400 and content from -50 to 150
    // give a margin of 100, low = -150, nMax = 400 + 150 - 1 = 549 and position 150. When low is
    // above 0 nothing lies before the edge, so the range starts at the edge with position 0.
    if (low <= 0) {
        nMax = std::max({clientExtent, contentHigh + contentMargin, unionHigh + unionMargin}) - low - 1;
        nPos = -low;
    } else {
        nMax = std::max(std::max(unionHigh + unionMargin, contentHigh + contentMargin), clientExtent) - 1;
    }
    int nMin = 0;
    int nOldMax = 0;
    // Only the minimum is wanted here; it is handed back unchanged.
    GetScrollRange(pBar, nMin, nOldMax);
    SetScrollInfo(pBar, nMin, nMax, clientExtent, nPos, true);
}

void CQVView::UpdateScrollBars()
{
    CRect content;
    GetContentRect(content);
    CRect all = content;
    CRect extra;
    if (GetExtraContentRect(extra))
        all.UnionRect(&content, &extra);
    CRect client;
    GetClientRect(&client);
    UpdateAxis(GetHScrollBar(), client.Width(), content.left, content.right, all.left, all.right);
    UpdateAxis(GetVScrollBar(), client.Height(), content.top, content.bottom, all.top, all.bottom);
}

void CQVView::ResetView()
{
    InitScrollBars();
    CRect client;
    GetClientRect(&client);
    CSize content;
    GetContentSize(content);
    // Content wider than the client gets a negative x and is cut equally on both sides: client 400
    // and content 600 give -100. Content as high as the client or higher starts near the top
    // instead, so that its beginning is visible.
    const int x = (client.Width() - content.cx) / 2;
    const int y = content.cy < client.Height() ? (client.Height() - content.cy) / 2 : 5;
    SetOrigin(CPoint(x, y));
    UpdateScrollBars();
}

void CQVView::ScrollContent(int dx, int dy)
{
    if (dx != 0 || dy != 0)
        ScrollWindowContent(0, dx, dy);
}

void CQVView::OnScroll(UINT nCodes, int nPosition)
{
    const CPoint before = GetOrigin();
    int change[2] = {0, 0};
    CScrollBar* bars[2] = {GetHScrollBar(), GetVScrollBar()};
    // The low byte is the horizontal code, the high byte the vertical one. SB_LINEUP is 0, so a
    // caller that scrolls one axis must fill the other byte with a code not handled below, or that
    // axis moves a line as well.
    const UINT codes[2] = {LOBYTE(nCodes), HIBYTE(nCodes)};
    const int lineSteps[2] = {m_nLineStepX, m_nLineStepY};
    const int pageSteps[2] = {m_nPageStepX, m_nPageStepY};
    for (int axis = 0; axis < 2; ++axis) {
        CScrollBar* pBar = bars[axis];
        if (!pBar || !pBar->GetSafeHwnd())
            continue;
        const int p = pBar->GetScrollPos();
        int next = p;
        switch (codes[axis]) {
        case SB_LINEUP:
            next = p - lineSteps[axis];
            break;
        case SB_LINEDOWN:
            next = p + lineSteps[axis];
            break;
        case SB_PAGEUP:
            // Page steps stop at the ends of the range, whereas line steps are passed on
            // unclamped.
            next = std::max(p - pageSteps[axis], 0);
            break;
        case SB_PAGEDOWN:
            next = std::min(p + pageSteps[axis], pBar->GetScrollLimit());
            break;
        case SB_THUMBTRACK:
            next = nPosition;
            break;
        default:
            break;
        }
        change[axis] = next - p;
    }
    ScrollBy(change[0], change[1]);
    // The ranges are refitted only when the gesture ends, so they do not change under a thumb that
    // is being dragged.
    if (codes[0] == SB_ENDSCROLL || codes[1] == SB_ENDSCROLL) {
        UpdateScrollBars();
        return;
    }
    // The pixels are shifted by what the origin really moved, which may differ from the change
    // asked for.
    const CPoint after = GetOrigin();
    ScrollContent(after.x - before.x, after.y - before.y);
}

bool CQVView::ScrollAxis(CScrollBar* pBar, int delta, bool bHorizontal)
{
    if (!pBar || !pBar->GetSafeHwnd() || delta == 0)
        return false;
    int p = pBar->GetScrollPos() + delta;
    const int limit = pBar->GetScrollLimit();
    // At position 10 a delta of -30 gives p = -20 and overflow 20: the range grows by 20 and the
    // bar stays at 0. At 90 with limit 100 a delta of 30 gives 120: the grown range has limit 120,
    // so the position fits. The origin takes the full delta in both cases.
    const int overflow = p < 0 ? -p : (p > limit ? p - limit : 0);
    if (overflow > 0) {
        // Scrolling on past either end makes room instead of stopping.
        SCROLLINFO info{sizeof info, SIF_RANGE};
        pBar->GetScrollInfo(&info, SIF_RANGE);
        info.fMask = SIF_RANGE;
        info.nMax += overflow;
        // Not redrawn yet, as SetScrollPos below does that.
        pBar->SetScrollInfo(&info, FALSE);
        p = std::max(p, 0);
    }
    CPoint origin = GetOrigin();
    (bHorizontal ? origin.x : origin.y) -= delta;
    SetOrigin(origin);
    pBar->SetScrollPos(p, TRUE);
    return true;
}

bool CQVView::ScrollX(int dx)
{
    return ScrollAxis(GetHScrollBar(), dx, true);
}

bool CQVView::ScrollY(int dy)
{
    return ScrollAxis(GetVScrollBar(), dy, false);
}

void CQVView::ScrollLines(bool bHorizontal, int nCount)
{
    CScrollBar* pBar = bHorizontal ? GetHScrollBar() : GetVScrollBar();
    // A positive count scrolls towards the start: 3 lines of 40 pixels give a delta of -120, and
    // the origin rises by 120.
    const int delta = -nCount * (bHorizontal ? m_nLineStepX : m_nLineStepY);
    const CPoint before = GetOrigin();
    const int old = pBar && pBar->GetSafeHwnd() ? pBar->GetScrollPos() : 0;
    if (bHorizontal)
        ScrollX(delta);
    else
        ScrollY(delta);
    if (pBar && pBar->GetSafeHwnd())
        pBar->SetScrollPos(old + delta, TRUE);
    const CPoint after = GetOrigin();
    ScrollContent(after.x - before.x, after.y - before.y);
    // Derives range and position from the content again, replacing any room ScrollAxis added.
    UpdateScrollBars();
}

void CQVView::AutoScroll(int dx, int dy)
{
    // One axis beyond the threshold is enough, and the other then scrolls by its small delta too.
    // Unlike the count of ScrollLines, a positive delta scrolls towards the end.
    if (std::abs(dx) <= kAutoScrollThreshold && std::abs(dy) <= kAutoScrollThreshold)
        return;
    const CPoint before = GetOrigin();
    const int deltas[2] = {dx, dy};
    CScrollBar* bars[2] = {GetHScrollBar(), GetVScrollBar()};
    for (int axis = 0; axis < 2; ++axis) {
        CScrollBar* pBar = bars[axis];
        if (deltas[axis] == 0 || !pBar || !pBar->GetSafeHwnd())
            continue;
        const int old = pBar->GetScrollPos();
        ScrollAxis(pBar, deltas[axis], axis == 0);
        pBar->SetScrollPos(old + deltas[axis], TRUE);
    }
    const CPoint after = GetOrigin();
    ScrollContent(after.x - before.x, after.y - before.y);
    UpdateScrollBars();
}

void CQVView::ScrollWindowContent(int, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The bottom or right edge may lie under the frame's scroller bar: its
    // strip is repainted with the band.
    int edge = 0;
    if (dx < 0 && dy == 0)
        edge = ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXHSCROLL);
    else if (dx == 0 && dy < 0)
        edge = ::GetSystemMetrics(SM_CYEDGE) + ::GetSystemMetrics(SM_CYVSCROLL);
    CRect client;
    GetClientRect(&client);
    ScrollWindowArea(client, dx, dy);
    // Each band is what the shift uncovers, widened by edge at the bottom or right. In a 400 x 300
    // client with dy = -30 and edge 20, rows spans 250 to 300 and columns is the strip from 380 to
    // 400. With dy = 30 edge is 0, rows spans 0 to 30 and columns is empty.
    CRect rows = dy > 0 ? CRect(client.left, client.top, client.right, client.top + dy)
                        : CRect(client.left, client.bottom + dy - edge, client.right, client.bottom);
    CRect columns = dx > 0 ? CRect(client.left, client.top, client.left + dx, client.bottom)
                           : CRect(client.right + dx - edge, client.top, client.right, client.bottom);
    if (!rows.IsRectEmpty())
        InvalidateRect(&rows, FALSE);
    if (!columns.IsRectEmpty())
        InvalidateRect(&columns, FALSE);
    // Paints the bands now instead of when the message queue runs empty, so that they do not lag
    // behind the shifted pixels.
    UpdateWindow();
}

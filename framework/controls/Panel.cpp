/*
 * Turns a left press into either a click or a drag, and scrolls the panel by moving its pixels.
 * The mouse capture is the only sign that a press is pending: OnLButtonDown takes it, and release
 * or the start of a drag gives it up.
 */
#include "framework/controls/Panel.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CQVPanel, CQVWinPanel)

void CQVPanel::Redraw(bool invalidate)
{
    if (invalidate)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

bool CQVPanel::OnLButtonDown(CPoint point)
{
    m_ptPress = point;
    ::SetCapture(m_hWnd);
    return true;
}

bool CQVPanel::OnLButtonUp(CPoint /*point*/)
{
    if (::GetCapture() != m_hWnd)
        return false;
    ::ReleaseCapture();
    return true;
}

bool CQVPanel::OnMouseMove(CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return false;
    // Compared squared: the same as the distance, without rounding.
    const long long dx = point.x - m_ptPress.x;
    const long long dy = point.y - m_ptPress.y;
    // With the threshold of 5, a move by (3, 4) gives 25 and is still a click; (4, 4) gives 32 and
    // begins a drag.
    if (dx * dx + dy * dy <= (long long)kDragThreshold * kDragThreshold)
        return false;
    ::ReleaseCapture();
    // The capture is already released, so later moves and the button's release return false and
    // one press begins at most one drag.
    BeginDrag(point);
    return true;
}

void CQVPanel::ScrollBy(int dx, int dy)
{
    if (!dx && !dy)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (std::abs(dx) < rcClient.Width() && std::abs(dy) < rcClient.Height()) {
        // In a client 100 high, dy = 30 uncovers rows 0 to 30 and dy = -30 rows 70 to 100. A
        // diagonal scroll keeps the whole client as the strip.
        CRect strip = rcClient;
        if (!dx) {
            if (dy > 0)
                strip.bottom = strip.top + dy;
            else
                strip.top = strip.bottom + dy;
        } else if (!dy) {
            if (dx > 0)
                strip.right = strip.left + dx;
            else
                strip.left = strip.right + dx;
        }
        ScrollWindow(rcClient, dx, dy);
        ::InvalidateRect(m_hWnd, &strip, TRUE);
    } else {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    ::UpdateWindow(m_hWnd);
}
